// Resource root, templates, text assets and async loads.
#include "engine/Resources.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Debug.h"
#include "engine/Transform.h"
#include "engine/detail/Core.h"

#ifndef FIZZLEPOP_SOURCE_DIR
#define FIZZLEPOP_SOURCE_DIR "."
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kExtensions[] = {".txt", ".json", ".xml", ".bytes"};

// A text file as last read, and the size and change time it had then.
struct KeptText {
    off_t size = 0;
    timespec changed{};
    std::string text;
};

// Not noexcept: the table then keeps each path's hash beside it, so that a look-up compares
// only paths of the same hash and never hashes a path it passes on the way.
struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view path) const {
        return std::hash<std::string_view>{}(path);
    }
};

using TemplateTable =
    std::unordered_map<std::string, std::unique_ptr<Template>, PathHash, std::equal_to<>>;

struct ResourceState {
    std::optional<fs::path> explicitRoot;
    std::optional<fs::path> resolved;
    // The installed or source tree root, worked out once: the executable does not move.
    std::optional<fs::path> builtIn;
    // Text files by path, kept over engine resets: every level reads its file and the same
    // tables again, and opening a file costs more than the rest of the read.
    std::unordered_map<std::string, KeptText> texts;
    // Templates by path, looked up by a hash of the path: every level registers its
    // templates again and looks them up, and a tree's compares walked the paths' long shared
    // beginnings ("LevelRes/Board/...") at every node.
    TemplateTable templates{1024};
    std::vector<std::shared_ptr<detail::AsyncState>> pending;
    // Room for the file names a look-up tries, kept from one look-up to the next.
    std::string lookup;
};

ResourceState& S() {
    static ResourceState s;
    return s;
}

fs::path BuiltInRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path installed = exe.parent_path().parent_path() / "share" / "fizzlepop" / "LevelRes";
        if (fs::is_directory(installed, ec)) return installed;
    }
    return fs::path(FIZZLEPOP_SOURCE_DIR) / "LevelRes";
}

fs::path ResolveRoot() {
    if (S().explicitRoot) return *S().explicitRoot;
    if (const char* env = std::getenv("FIZZLEPOP_RES"); env && *env) return fs::path(env);
    if (!S().builtIn) S().builtIn = BuiltInRoot();
    return *S().builtIn;
}

/// The path below the root (a part of `path`), or nullopt (with an error) for a path that could
/// leave it.
std::optional<std::string_view> Relative(std::string_view path, const char* what) {
    auto refuse = [&](const char* why) -> std::optional<std::string_view> {
        Debug::LogError(std::string(what) + ": refused resource path '" + std::string(path) +
                        "' (" + why + ")");
        return std::nullopt;
    };
    if (path.empty()) return refuse("empty");
    if (path.front() == '/') return refuse("absolute");
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
        return refuse("bad character");
    }
    std::string_view rest = path;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view seg = rest.substr(0, slash);
        if (seg == "..") return refuse("'..'");
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    constexpr std::string_view prefix = "LevelRes/";
    if (path == "LevelRes") return std::string_view();
    if (path.substr(0, prefix.size()) == prefix) path.remove_prefix(prefix.size());
    while (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

std::string LastSegment(std::string_view path) {
    while (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The whole file into `out`, read straight into its room (a skeleton or clip file is first read
// in play, so the read makes no buffers of its own).
bool ReadFile(const char* file, std::string& out) {
    const int fd = ::open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    out.resize(::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0);
    std::size_t got = 0;
    bool ok = true;
    auto readInto = [&](char* to, std::size_t room) -> std::size_t {
        for (;;) {
            const ssize_t n = ::read(fd, to, room);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) {
                ok = false;
                return 0;
            }
        }
    };
    while (got < out.size()) {
        const std::size_t n = readInto(out.data() + got, out.size() - got);
        if (n == 0) break;
        got += n;
    }
    out.resize(got);
    char more[4096]; // a file that grew since its size was read
    while (ok) {
        const std::size_t n = readInto(more, sizeof more);
        if (n == 0) break;
        out.append(more, n);
    }
    ::close(fd);
    return ok;
}

bool ReadFile(const fs::path& file, std::string& out) {
    return ReadFile(file.c_str(), out);
}

// The file of a path below the root, with the first of the extensions that exists, written
// into the resources' kept room, and what the file system says of it; false when there is none.
bool LocateRelative(std::string_view rel, std::string& file, struct stat* info = nullptr) {
    if (rel.empty()) return false;
    const std::string& root = Resources::root().native();
    struct stat st {};
    for (const char* ext : kExtensions) {
        file.assign(root);
        if (!file.empty() && file.back() != '/') file += '/';
        file.append(rel).append(ext);
        if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            if (info) *info = st;
            return true;
        }
    }
    return false;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The file's text: the kept copy while the file has the size and change time it had when it
// was read, else read anew. A file changed less than two seconds before it is read is not
// kept: the file system's clock is coarse, so a second change that soon, to the same size,
// could leave its time as it was.
bool ReadKept(const std::string& file, const struct stat& info, std::string& out) {
    auto& texts = S().texts;
    auto it = texts.find(file);
    if (it != texts.end() && it->second.size == info.st_size &&
        SameTime(it->second.changed, info.st_mtim)) {
        out = it->second.text;
        return true;
    }
    if (!ReadFile(file.c_str(), out)) return false;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec - info.st_mtim.tv_sec < 2) {
        if (it != texts.end()) texts.erase(it);
        return true;
    }
    KeptText& kept = texts[file];
    kept.size = info.st_size;
    kept.changed = info.st_mtim;
    kept.text = out;
    return true;
}

struct RequestState : detail::AsyncState {
    std::string path;
    const Template* asset = nullptr;
    std::optional<TextAsset> text;
};

} // namespace

// ---- templates -----------------------------------------------------------------------------

Template::Template(std::string path, Builder builder)
    : path_(std::move(path)), name_(LastSegment(path_)), builder_(std::move(builder)) {}

GameObject& Template::asset() const {
    if (GameObject* go = asset_.get()) return *go;
    GameObject& root =
        detail::CoreAccess::CreateIn(detail::AssetScene(), name_, nullptr, /*asset=*/true);
    asset_ = &root;
    try {
        if (builder_) builder_(root);
    } catch (const std::exception& e) {
        Debug::LogError("Template '" + path_ + "' failed to build: " + e.what());
    }
    return root;
}

namespace {
GameObject& Build(const Template& t, Transform* parent, const Vector3* position,
                  const Vector3* euler, const Template::Builder& builder) {
    if (parent && detail::CoreAccess::IsDestroying(parent->gameObject())) parent = nullptr;
    detail::BuildScope scope;
    GameObject& root = GameObject::Create(t.name(), parent);
    try {
        if (builder) builder(root);
    } catch (const std::exception& e) {
        Debug::LogError("Template '" + t.path() + "' failed to build: " + e.what());
    }
    root.name += "(Clone)";
    if (position) root.transform().SetPosition(*position);
    if (euler) root.transform().SetEulerAngles(*euler);
    return root;
}
} // namespace

GameObject& Instantiate(const Template& t, Transform* parent) {
    return Build(t, parent, nullptr, nullptr, t.builder_);
}

GameObject& Instantiate(const Template& t, const Vector3& position, const Vector3& eulerAngles,
                        Transform* parent) {
    return Build(t, parent, &position, &eulerAngles, t.builder_);
}

void Resources::RegisterTemplate(std::string path, Template::Builder builder) {
    if (path.empty()) {
        Debug::LogError("Resources::RegisterTemplate: empty path");
        return;
    }
    auto& templates = S().templates;
    if (auto it = templates.find(path); it != templates.end()) {
        // Registered again (each level registers its own): the same path and name, a new
        // builder, and its object built anew at its next use.
        Template& t = *it->second;
        if (t.asset_) DestroyImmediate(t.asset_.get());
        t.builder_ = std::move(builder);
        t.asset_ = {};
        return;
    }
    auto t = std::make_unique<Template>(path, std::move(builder));
    templates.emplace(std::move(path), std::move(t));
}

const Template* Resources::FindTemplate(std::string_view path) {
    auto it = S().templates.find(path);
    return it == S().templates.end() ? nullptr : it->second.get();
}

const Template* Resources::LoadTemplate(std::string_view path) {
    const Template* t = FindTemplate(path);
    if (!t) Debug::LogError("Resources: no template at '" + std::string(path) + "'");
    return t;
}

// ---- text assets ---------------------------------------------------------------------------

std::optional<fs::path> Resources::Locate(std::string_view path) {
    auto rel = Relative(path, "Resources::Locate");
    if (!rel || !LocateRelative(*rel, S().lookup)) return std::nullopt;
    return fs::path(S().lookup);
}

bool Resources::Exists(std::string_view path) {
    auto rel = Relative(path, "Resources::Exists");
    return rel && LocateRelative(*rel, S().lookup);
}

std::optional<TextAsset> Resources::LoadText(std::string_view path) {
    auto rel = Relative(path, "Resources::LoadText");
    if (!rel) return std::nullopt;
    struct stat info {};
    const bool found = LocateRelative(*rel, S().lookup, &info);
    TextAsset asset{LastSegment(*rel), std::string(path), {}};
    if (!found || !ReadKept(S().lookup, info, asset.text)) {
        Debug::LogError("Resources: no text asset at '" + std::string(path) + "'");
        return std::nullopt;
    }
    return asset;
}

std::vector<TextAsset> Resources::LoadAllText(std::string_view folder) {
    std::vector<TextAsset> out;
    auto rel = Relative(folder, "Resources::LoadAllText");
    if (!rel) return out;
    fs::path dir = rel->empty() ? root() : root() / fs::path(*rel);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string ext = it->path().extension().string();
        if (std::find(std::begin(kExtensions), std::end(kExtensions), ext) == std::end(kExtensions))
            continue;
        files.push_back(fs::relative(it->path(), dir, ec));
    }
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return a.generic_string() < b.generic_string();
    });
    std::string base(folder);
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    for (const fs::path& f : files) {
        TextAsset asset;
        asset.name = f.stem().string();
        fs::path noExt = f;
        noExt.replace_extension();
        asset.path = base.empty() ? noExt.generic_string() : base + "/" + noExt.generic_string();
        if (ReadFile(dir / f, asset.text)) out.push_back(std::move(asset));
    }
    return out;
}

// ---- async loads ---------------------------------------------------------------------------

ResourceRequest Resources::LoadAsync(std::string_view path) {
    auto state = std::make_shared<RequestState>();
    state->path = std::string(path);
    S().pending.push_back(state);
    return ResourceRequest(state);
}

const Template* ResourceRequest::asset() const {
    auto* s = static_cast<const RequestState*>(state_.get());
    return s && s->done ? s->asset : nullptr;
}

const TextAsset* ResourceRequest::text() const {
    auto* s = static_cast<const RequestState*>(state_.get());
    return s && s->done && s->text ? &*s->text : nullptr;
}

// ---- root ----------------------------------------------------------------------------------

void Resources::SetRoot(fs::path root) {
    if (root.empty()) {
        S().explicitRoot.reset();
    } else {
        S().explicitRoot = std::move(root);
    }
    S().resolved.reset();
}

const fs::path& Resources::root() {
    if (!S().resolved) S().resolved = ResolveRoot();
    return *S().resolved;
}

namespace detail {

void ProcessResourceRequests() {
    auto pending = std::move(S().pending);
    S().pending.clear();
    for (auto& base : pending) {
        auto& s = static_cast<RequestState&>(*base);
        s.asset = Resources::FindTemplate(s.path);
        if (!s.asset) {
            if (Resources::Exists(s.path)) {
                s.text = Resources::LoadText(s.path);
            } else {
                Debug::LogError("Resources::LoadAsync: nothing at '" + s.path + "'");
            }
        }
        s.progress = 1.0f;
        s.done = true;
    }
}

void ResetResources() {
    for (auto& p : S().pending) {
        p->progress = 1.0f;
        p->done = true;
    }
    S().pending.clear();
    S().resolved.reset();
}

} // namespace detail
} // namespace engine
