/*
 * Brings the stored files of one content version in line with a server's list, and reads them back
 * as text. Run drives the update: it compares the lists, awaits Download for one file at a time,
 * and reports through a shared HUpdateTrackData that the caller polls or hooks with onFinish. The
 * new list is written last, so a run that breaks off leaves the old list and the next run fetches
 * the differing files again. The reader shares paths, key and name check with the downloader
 * through InfoFileUtil, and keeps texts in a process-wide map that an update does not empty.
 */
#include "platform/HUpdater.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "engine/App.h"
#include "engine/Crypto.h"
#include "engine/Debug.h"
#include "engine/WebRequest.h"

namespace fs = std::filesystem;

namespace {

// Empty until HUpdateSetting::Get fills it; Reload empties it again.
std::optional<HUpdateSetting>& Cached() {
    static std::optional<HUpdateSetting> setting;
    return setting;
}

engine::Ref<HUpdater>& LiveUpdater() {
    static engine::Ref<HUpdater> live;
    return live;
}

engine::Ref<HUpdateFileReader>& LiveReader() {
    static engine::Ref<HUpdateFileReader> live;
    return live;
}

// Keyed by file name. An entry holding nullopt records a read that failed, so AsynReadFile keeps
// answering "none" for that name until the entry is unloaded or replaced by a later read.
std::unordered_map<std::string, std::optional<std::string>>& FileMap() {
    static std::unordered_map<std::string, std::optional<std::string>> map;
    return map;
}

std::string Trim(std::string_view s) {
    const char* ws = " \t\r\n\v\f";
    const std::size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    const std::size_t e = s.find_last_not_of(ws);
    return std::string(s.substr(b, e - b + 1));
}

// An empty file gives an empty string; nullopt means the file did not open or broke off while
// being read.
std::optional<std::string> ReadWhole(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return s;
}

// Written to a temporary name beside the file and moved into place: a reader sees the old
// file or the whole new one. Throws on failure.
void WriteWhole(const fs::path& p, std::span<const std::uint8_t> bytes) {
    // Makes the sub-folders of a name such as "lv/1.txt". A failure throws filesystem_error, which
    // the callers catch as std::exception.
    fs::create_directories(p.parent_path());
    fs::path tmp = p;
    // Appends to the name, so "1.txt" becomes "1.txt.part" in the same folder and the later rename
    // does not cross file systems.
    tmp += ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot open " + tmp.string());
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so a full disk shows in the stream state tested next and
        // not in the destructor, which would hide it.
        out.flush();
        if (!out) {
            // Closed before the removal because some platforms refuse to delete an open file.
            out.close();
            std::error_code ec;
            fs::remove(tmp, ec);
            throw std::runtime_error("cannot write " + tmp.string());
        }
    }
    // Runs after the block has closed the stream; an existing file of that name is replaced.
    fs::rename(tmp, p);
}

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// A missing list and a malformed one both give nullopt, but the malformed one is logged too. Run
// then falls back from the device's list to the shipped one, or from that to having no list.
std::optional<std::vector<FileData>> ReadList(const fs::path& p) {
    auto text = ReadWhole(p);
    if (!text) return std::nullopt;
    try {
        return InfoFileUtil::ParseFileCodes(*text);
    } catch (const std::exception&) {
        engine::Debug::LogError("hot update: the list " + p.string() + " does not read");
        return std::nullopt;
    }
}

} // namespace

// --- settings and lists --------------------------------------------------------------------

const HUpdateSetting& HUpdateSetting::Get() {
    // Settings are read at the first call and then kept, so a changed setting shows after Reload.
    if (!Cached()) {
        HUpdateSetting s;
        s.version = engine::Settings::GetString("hot_update_version", "1");
        s.serverUrl = engine::Settings::GetString("hot_update_url", "");
        // Request addresses are joined with "/", so trailing slashes are dropped here, however
        // many there are.
        while (!s.serverUrl.empty() && s.serverUrl.back() == '/')
            s.serverUrl.pop_back();
        s.buidPath = engine::Settings::GetString("hot_update_build_path", "Assets/HUpdate/Build");
        Cached() = s;
    }
    return *Cached();
}

// References handed out by Get point into the cache and end here.
void HUpdateSetting::Reload() {
    Cached().reset();
}

// Read afresh at each call, unlike the cached settings, so a new key applies from the next Encrypt
// or Decrypt.
std::string InfoFileUtil::SECURITY_KEY() {
    return engine::Settings::GetString("hot_update_key", "quoxbalT");
}

// Splits the text into lines and lines into fields. White space is trimmed at the line's ends and
// around the length; a space beside the first comma stays part of the name or code.
std::vector<FileData> InfoFileUtil::ParseFileCodes(std::string_view infoStr) {
    std::vector<FileData> out;
    std::string text(infoStr);
    // The search resumes at the replaced spot, so "\n\r\r" shrinks to a single "\n". The "\r" of
    // an ordinary "\r\n" ending is left to Trim.
    for (std::size_t at = text.find("\n\r"); at != std::string::npos; at = text.find("\n\r", at))
        text.replace(at, 2, "\n");
    std::size_t start = 0;
    // With "<=", text ending in a newline gives one last empty line, which is skipped; start then
    // becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trim(std::string_view(text).substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::size_t f = 0;
        // A trailing comma yields an empty last field: "a.txt,9f," has three fields and so reaches
        // the length check, where the empty length throws.
        while (true) {
            const std::size_t comma = line.find(',', f);
            fields.push_back(
                line.substr(f, comma == std::string::npos ? std::string::npos : comma - f));
            if (comma == std::string::npos) break;
            f = comma + 1;
        }
        if (fields.size() != 3) continue;
        const std::string digits = Trim(fields[2]);
        std::int64_t length = 0;
        const char* last = digits.data() + digits.size();
        auto [p, ec] = std::from_chars(digits.data(), last, length);
        // The whole field must be consumed: "120" passes, while "120b", "+120" and a number beyond
        // 64 bits throw. One bad length rejects the entire list, not just its line.
        if (digits.empty() || ec != std::errc() || p != last)
            throw std::invalid_argument(std::string(infoStr));
        out.push_back({fields[0], fields[1], length});
    }
    return out;
}

// The key's bytes serve as both DES key and initialisation vector, and Decrypt must use the same
// pair. A key of the wrong size throws, which Download turns into an Error state.
std::vector<std::uint8_t> InfoFileUtil::Encrypt(std::span<const std::uint8_t> bytes) {
    const std::string key = SECURITY_KEY();
    const auto k = engine::crypto::AsBytes(key);
    auto out = engine::crypto::DesCbcEncrypt(bytes, k, k);
    if (!out) throw std::runtime_error("the stored files' key is not 8 bytes");
    return *out;
}

std::optional<std::vector<std::uint8_t>>
InfoFileUtil::Decrypt(std::span<const std::uint8_t> bytes) {
    const std::string key = SECURITY_KEY();
    const auto k = engine::crypto::AsBytes(key);
    return engine::crypto::DesCbcDecrypt(bytes, k, k);
}

// Content versions live side by side, version "1" in HUpdate/1, so a new version starts with an
// empty folder until Run fills it.
std::string InfoFileUtil::VersionFolder() {
    return (engine::Application::persistentDataPath() / LOCAL_DIRECTORY /
            HUpdateSetting::Get().version)
        .string();
}

// Joining with an absolute path would discard the folder on the left, so names from outside must
// pass IsSafeName before they come here.
std::string InfoFileUtil::GetPersistentDataPath(std::string_view fileName) {
    return (fs::path(VersionFolder()) / fs::path(std::string(fileName))).string();
}

// The shipped copy has no version folder, unlike the device's.
std::string InfoFileUtil::GetStreamingAssetsPath(std::string_view fileName) {
    return (engine::Application::streamingAssetsPath() / LOCAL_DIRECTORY /
            fs::path(std::string(fileName)))
        .string();
}

bool InfoFileUtil::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    for (char c : name) {
        // Without the cast, bytes of 0x80 and above could be negative where char is signed, and
        // UTF-8 names would be refused as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '\\' || c == ':') return false;
    }
    std::size_t start = 0;
    // Checks the name part by part: "lv/1.txt" passes, "lv//1.txt" fails on its empty part and
    // "lv/../1.txt" on "..". A name like "a..b" passes, since whole parts are compared.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// --- the downloader ------------------------------------------------------------------------

HUpdater& HUpdater::instance() {
    // Once the component is gone the reference gives null, and the next call builds a new object.
    if (HUpdater* u = LiveUpdater().get()) return *u;
    // Belongs to the current scene: a scene change ends a run under way.
    engine::GameObject& go = engine::GameObject::Create(kObjectName);
    go.SetHideFlags(engine::HideFlags::HideInHierarchy);
    HUpdater& u = go.AddComponent<HUpdater>();
    LiveUpdater() = &u;
    return u;
}

// An address set on this component wins over the setting.
std::string HUpdater::GetServerPath() const {
    return serverUrl.empty() ? HUpdateSetting::Get().serverUrl : serverUrl;
}

// Restarts from scratch: a run under way is stopped and its onFinish is not called. The returned
// track stays valid for its holders after the updater drops its own pointer.
std::shared_ptr<HUpdateTrackData> HUpdater::BeginUpdate() {
    StopUpdate();
    track_ = std::make_shared<HUpdateTrackData>();
    routine_ = StartCoroutine("HUpdate", Run(track_));
    return track_;
}

void HUpdater::StopUpdate() {
    if (routine_) StopCoroutine(routine_);
    routine_ = {};
    track_.reset();
}

void HUpdater::Update() {
    // A one-shot trigger, cleared first so that setting it once starts one run and not one per
    // frame.
    if (debug) {
        debug = false;
        BeginUpdate();
    }
}

void HUpdater::OnDestroy() {
    // A scene change cuts the run: it ends in Error, so whoever watches it stops watching.
    if (track_ && (track_->state == HUpdateState::ReadingFileInfo ||
                   track_->state == HUpdateState::Updating)) {
        track_->state = HUpdateState::Error;
        track_->error = "更新被场景切换中断";
        Finish(*track_);
    }
    track_.reset();
}

// Empties the callback before calling it, so a track reports its end at most once even if Finish
// is reached again. The explicit nullptr is needed because a moved-from std::function has an
// unspecified value.
void HUpdater::Finish(HUpdateTrackData& track) {
    if (auto cb = std::move(track.onFinish)) {
        track.onFinish = nullptr;
        cb(track);
    }
}

// Runs in a fixed order: remove other versions' folders, load the local list, fetch the server's,
// download the differences, save the server's list. Failures before or during the downloads return
// early and keep the game object, so BeginUpdate can be called on it again.
engine::Routine HUpdater::Run(std::shared_ptr<HUpdateTrackData> track) {
    track->state = HUpdateState::ReadingFileInfo;
    const HUpdateSetting& setting = HUpdateSetting::Get();
    const std::string server = GetServerPath();
    co_await engine::NextFrame{}; // the caller sets onFinish first
    if (server.empty()) {
        // No file server: nothing on the device is read, removed or written.
        track->state = HUpdateState::Error;
        track->error = "拉取服务器配置文件信息出错：no file server address";
        Finish(*track);
        co_return;
    }
    const fs::path root = engine::Application::persistentDataPath() / InfoFileUtil::LOCAL_DIRECTORY;
    engine::Debug::Log(root.string());
    {
        std::error_code ec;
        if (fs::is_directory(root, ec)) {
            for (const auto& entry : fs::directory_iterator(root, ec)) {
                // Loose files beside the version folders are kept, as is the current version's
                // folder.
                if (!entry.is_directory() || entry.path().filename() == setting.version) continue;
                // Has its own error code, so one folder that cannot be removed is logged and the
                // sweep goes on.
                std::error_code rm;
                fs::remove_all(entry.path(), rm);
                if (rm)
                    engine::Debug::LogError("hot update: " + entry.path().string() + ": " +
                                            rm.message());
            }
        }
    }
    co_await engine::NextFrame{};

    std::optional<std::vector<FileData>> local =
        ReadList(InfoFileUtil::GetPersistentDataPath(InfoFileUtil::INFO_FILE));
    // With no readable list on the device, the shipped list is the baseline: files whose code
    // matches it are not downloaded.
    if (!local) local = ReadList(InfoFileUtil::GetStreamingAssetsPath(InfoFileUtil::INFO_FILE));

    auto listReq =
        engine::WebRequest::Get(server + "/" + setting.version + "/" + InfoFileUtil::INFO_FILE);
    listReq->Send();
    while (!listReq->isDone())
        co_await engine::NextFrame{};
    if (!listReq->succeeded()) {
        track->state = HUpdateState::Error;
        track->error = "拉取服务器配置文件信息出错：" + listReq->error();
        Finish(*track);
        co_return;
    }
    // Copied because the request is released next, while this text is still to be parsed and
    // finally saved unchanged.
    const std::string serverText(listReq->text());
    listReq.reset();
    std::vector<FileData> serverList;
    try {
        serverList = InfoFileUtil::ParseFileCodes(serverText);
    } catch (const std::exception&) {
        track->state = HUpdateState::Error;
        track->error = "拉取服务器配置文件信息出错：a length is not a number";
        Finish(*track);
        co_return;
    }

    // If the local list names a file twice, its last code counts.
    std::unordered_map<std::string, std::string> codes;
    if (local)
        for (const FileData& f : *local)
            codes[f.name] = f.code;
    std::vector<UpdateFileData> collect;
    track->totalSize = 0;
    for (const FileData& f : serverList) {
        if (!InfoFileUtil::IsSafeName(f.name)) {
            engine::Debug::LogError("hot update: refused the list name \"" + f.name + "\"");
            continue;
        }
        // Without any local list all accepted names are collected. Otherwise the code alone
        // decides: with a=1, b=9 stored and a=1, b=2 on the server, just b is fetched. A differing
        // length with the same code does not count.
        if (local) {
            auto it = codes.find(f.name);
            if (it != codes.end() && it->second == f.code) continue;
        }
        collect.push_back({f.name, f.length});
        track->totalSize += f.length;
    }

    // When nothing differs, the stored list is not rewritten and the run completes with an empty
    // updateFiles, which is how a watcher tells "nothing to do" from a real update.
    if (!collect.empty()) {
        track->updateFiles.insert(track->updateFiles.end(), collect.begin(), collect.end());
        track->state = HUpdateState::Updating;
        for (std::size_t i = 0; i < track->updateFiles.size(); ++i) {
            track->updatingIndex = static_cast<int>(i);
            co_await Download(track, i);
            // Download reports failure through the state. Files already written stay, but leaving
            // here skips saving the list, so they still count as changed next time.
            if (track->state == HUpdateState::Error) {
                Finish(*track);
                co_return;
            }
        }
        // Saved unencrypted although its name ends in ".txt", because ReadList and ReadAll parse
        // it without decrypting.
        try {
            WriteWhole(InfoFileUtil::GetPersistentDataPath(InfoFileUtil::INFO_FILE),
                       engine::crypto::AsBytes(serverText));
        } catch (const std::exception& e) {
            track->state = HUpdateState::Error;
            track->error = std::string("将服务器文件信息文件写到本地出错:") + e.what();
        }
    }
    if (track->state != HUpdateState::Error) {
        track->state = HUpdateState::Complete;
        // Set by hand, since Download's last progress value may be below 1 and a run without files
        // never sets one.
        track->totalProgress = 1;
        track->smallProgress = 1;
    }
    Finish(*track);
    track_.reset();
    // The callback's frame ends before the updater removes its own object; a later instance() call
    // makes a fresh one.
    co_await engine::NextFrame{};
    engine::Destroy(gameObject());
}

engine::Routine HUpdater::Download(std::shared_ptr<HUpdateTrackData> track, std::size_t i) {
    // A copy, so it holds across the suspensions below whatever happens to the track's vector.
    const UpdateFileData file = track->updateFiles[i];
    // Sum of the listed lengths before this file, the base for the overall progress.
    std::int64_t done = 0;
    for (std::size_t k = 0; k < i; ++k)
        done += track->updateFiles[k].length;
    auto req = engine::WebRequest::Get(GetServerPath() + "/" + HUpdateSetting::Get().version + "/" +
                                       file.name);
    req->Send();
    while (!req->isDone()) {
        // With 400 bytes in total, 100 done and a 200-byte file half loaded, nowSize is 100 + 100
        // = 200 and totalProgress 0.5. A total of 0, as when all files are empty, would divide by
        // zero and gives 0.
        track->smallProgress = req->downloadProgress();
        track->nowSize =
            done + static_cast<std::int64_t>(static_cast<double>(track->smallProgress) *
                                             static_cast<double>(file.length));
        track->totalProgress = track->totalSize > 0 ? static_cast<float>(track->nowSize) /
                                                          static_cast<float>(track->totalSize)
                                                    : 0.0f;
        co_await engine::NextFrame{};
    }
    if (!req->succeeded()) {
        track->state = HUpdateState::Error;
        track->error = "加载服务器文件" + file.name + "出错:" + req->error();
        co_return;
    }
    const auto body = req->data();
    if (static_cast<std::int64_t>(body.size()) != file.length) {
        // A cut or swapped body never replaces the stored file.
        track->state = HUpdateState::Error;
        track->error = "加载服务器文件" + file.name + "出错:" + std::to_string(body.size()) +
                       " bytes, the list says " + std::to_string(file.length);
        co_return;
    }
    try {
        // The length was checked on the plain body above, because the encrypted form may differ in
        // size. The match is case-sensitive, so "1.TXT" is stored as it came.
        if (EndsWith(file.name, ".txt")) {
            const std::vector<std::uint8_t> sealed = InfoFileUtil::Encrypt(body);
            WriteWhole(InfoFileUtil::GetPersistentDataPath(file.name), sealed);
        } else {
            WriteWhole(InfoFileUtil::GetPersistentDataPath(file.name), body);
        }
    } catch (const std::exception& e) {
        track->state = HUpdateState::Error;
        track->error = "将服务器文件" + file.name + "写到本地出错:" + e.what();
    }
}

// --- the reader ----------------------------------------------------------------------------

HUpdateFileReader& HUpdateFileReader::instance() {
    if (HUpdateFileReader* r = LiveReader().get()) return *r;
    engine::GameObject& go = engine::GameObject::Create(kObjectName);
    go.SetHideFlags(engine::HideFlags::HideInHierarchy);
    HUpdateFileReader& r = go.AddComponent<HUpdateFileReader>();
    LiveReader() = &r;
    return r;
}

// Reads from disk at each call and neither consults nor fills the cache. A refused name or missing
// file gives none silently; a file that fails to read or decrypt is logged as well.
std::optional<std::string> HUpdateFileReader::SynReadFile(std::string_view fileName) {
    if (!InfoFileUtil::IsSafeName(fileName)) return std::nullopt;
    const fs::path p = InfoFileUtil::GetPersistentDataPath(fileName);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return std::nullopt;
    auto raw = ReadWhole(p);
    if (!raw) {
        engine::Debug::LogError("读取文件出错:" + std::string(fileName) + " cannot be read");
        return std::nullopt;
    }
    auto plain = InfoFileUtil::Decrypt(engine::crypto::AsBytes(*raw));
    if (!plain) {
        engine::Debug::LogError("读取文件出错:" + std::string(fileName) + " does not decrypt");
        return std::nullopt;
    }
    std::string text = engine::crypto::ToString(*plain);
    // rfind with position 0 tests just the start of the text, so the same three bytes further in
    // are kept.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

// Takes the name by value because the coroutine outlives the caller's string. The result is cached
// before the callback runs, failures included.
engine::Routine HUpdateFileReader::ReadOne(std::string fileName, OnText onFinish) {
    co_await engine::NextFrame{};
    std::optional<std::string> text = SynReadFile(fileName);
    FileMap()[fileName] = text;
    if (onFinish) onFinish(text);
}

void HUpdateFileReader::AsynReadFile(const std::string& fileName, OnText onFinish) {
    // On a hit the callback runs before this call returns; on a miss it comes at least a frame
    // later. A hit passes the cache's own entry, so a callback that unloads the file must copy the
    // text first.
    if (auto it = FileMap().find(fileName); it != FileMap().end()) {
        if (onFinish) onFinish(it->second);
        return;
    }
    HUpdateFileReader& r = instance();
    r.StartCoroutine(r.ReadOne(fileName, std::move(onFinish)));
}

engine::Routine HUpdateFileReader::ReadAll(std::function<void()> onFinish) {
    std::vector<FileData> list;
    if (auto text = ReadWhole(InfoFileUtil::GetPersistentDataPath(InfoFileUtil::INFO_FILE))) {
        try {
            list = InfoFileUtil::ParseFileCodes(*text);
        } catch (const std::exception&) {
            // An unreadable list counts as empty: the cache ends up empty and onFinish is still
            // called.
            list.clear();
        }
    }
    // Filled aside, one file per frame, and swapped in at the end. Until then lookups see the old
    // cache, and entries ReadOne adds meanwhile are lost in the swap.
    std::unordered_map<std::string, std::optional<std::string>> map;
    for (const FileData& f : list) {
        co_await engine::NextFrame{};
        map[f.name] = SynReadFile(f.name);
    }
    FileMap() = std::move(map);
    // Cleared before the callback, so the callback may start another full read without stopping
    // this one.
    readAll_ = {};
    if (onFinish) onFinish();
}

// A second call replaces the read under way, whose onFinish is then not called.
void HUpdateFileReader::AsynReadAllFiles(std::function<void()> onFinish) {
    HUpdateFileReader& r = instance();
    if (r.readAll_) r.StopCoroutine(r.readAll_);
    r.readAll_ = r.StartCoroutine(r.ReadAll(std::move(onFinish)));
}

// Needed after an update for AsynReadFile to see changed files. A full read under way is not
// stopped and fills the cache again when it ends.
void HUpdateFileReader::UnLoadAll() {
    FileMap().clear();
}

void HUpdateFileReader::UnLoadFile(const std::string& fileName) {
    FileMap().erase(fileName);
}

const std::unordered_map<std::string, std::optional<std::string>>& HUpdateFileReader::cache() {
    return FileMap();
}
