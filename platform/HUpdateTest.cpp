/*
 * Drives the hot-update code by hand and shows the outcome in a label. BeginUpdate starts an
 * update and a routine that follows its shared track record frame by frame until it leaves the
 * reading and updating states. The read methods try the synchronous, asynchronous and plain-file
 * ways to a config file, and Compare sets the built file against the stored one. All but Compare
 * report through Show.
 */
#include "platform/HUpdateTest.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "platform/HotUpdateInfo.h"

namespace HUpdate {

namespace {

// Nothing is returned if the file cannot be opened; an empty file gives an empty string. Binary
// mode keeps line endings as they are, which the comparison in Compare depends on.
std::optional<std::string> ReadPlain(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

void Test::Show(const std::string& text) {
    // Either label may be absent. The second one shows the current record, so a method that resets
    // the record must do so before calling Show.
    if (message) message->text = text;
    if (dataText)
        dataText->text = nlohmann::json{{"info", record.info}, {"value", record.value}}.dump();
}

void Test::Update() {
    if (debugUpdate) {
        debugUpdate = false;
        BeginUpdate();
    }
    if (debug) {
        debug = false;
        Compare();
    }
}

void Test::BeginUpdate() {
    // Ends an earlier watch first, otherwise two routines would write to the same label in turn.
    StopAllCoroutines();
    StartCoroutine("Watch", Watch(HUpdater::instance().BeginUpdate()));
}

engine::Routine Test::Watch(std::shared_ptr<HUpdateTrackData> track) {
    std::string total;
    while (track->state == HUpdateState::ReadingFileInfo ||
           track->state == HUpdateState::Updating) {
        if (track->state == HUpdateState::Updating) {
            // The size text is built on the first frame seen in the updating state and then
            // reused, also for the closing message.
            if (total.empty()) total = HotUpdateInfo::SizeText(track->totalSize);
            Show(HotUpdateInfo::ProgressText(*track, total));
        } else {
            Show("正在读取配置文件信息...");
        }
        co_await engine::NextFrame{};
    }
    // The loop ends in an error or a finished update; with an empty file list the latter means
    // there was nothing to fetch.
    if (track->state == HUpdateState::Error) {
        Show("更新出错了:" + track->error);
    } else if (track->updateFiles.empty()) {
        Show("无可更新的内容\n读取文件:" + HotUpdateInfo::Instance().SynRead(fileName));
    } else {
        const std::string n = std::to_string(track->updateFiles.size());
        Show("完成更新:" + n + "/" + n + "(共" + total +
             ")\n读取文件:" + HotUpdateInfo::Instance().SynRead(fileName));
    }
}

void Test::ClearAllAsynLoad() {
    HUpdateFileReader::UnLoadAll();
    Show("卸载所有异步加载的配置");
}

void Test::AsyReadAll() {
    Show("正在异步加载所有配置");
    // The load may finish after this object is destroyed, so the callback holds a Ref and tests it
    // instead of using a bare this.
    engine::Ref<Test> self(this);
    HUpdateFileReader::AsynReadAllFiles([self] {
        if (self) self->Show("完成异步加载所有配置");
    });
}

void Test::ASynRead() {
    record = {};
    Show("正在异步加载:" + fileName);
    engine::Ref<Test> self(this);
    // A copy, because fileName may be changed before the load ends and the message must name the
    // file that was asked for.
    const std::string name = fileName;
    HUpdateFileReader::AsynReadFile(name, [self, name](const std::optional<std::string>& text) {
        if (!self) return;
        self->Show(text ? "异步加载完成:" + name : "异步加载未找到更新的配置文件：" + name);
    });
}

void Test::SynRead() {
    record = {};
    const std::optional<std::string> text = HUpdateFileReader::SynReadFile(fileName);
    Show(text ? "同步加载完成:" + fileName : "同步加载未找到更新的配置文件：" + fileName);
}

void Test::ReadStreamingFile() {
    Show("正在读取StreamingFile");
    const std::string path = InfoFileUtil::GetStreamingAssetsPath(InfoFileUtil::INFO_FILE);
    if (auto text = ReadPlain(path))
        Show("完成StreamingFile读取:" + *text);
    else
        Show("读取StreamingFile读取出错:cannot read " + path);
}

void Test::ReadPersistentDataPathFile() {
    Show("正在读取PersistentDataPathFile");
    const std::string path = InfoFileUtil::GetPersistentDataPath(InfoFileUtil::INFO_FILE);
    if (auto text = ReadPlain(path))
        Show("完成PersistentDataPathFile读取:" + *text);
    else
        Show("读取PersistentDataPathFile读取出错:cannot read " + path);
}

void Test::Compare() {
    const std::string built =
        (std::filesystem::path(HUpdateSetting::Get().buidPath) / fileName).string();
    // A file that cannot be read counts as empty text, so a logged length of 0 can mean either a
    // missing or an empty file, and two such files compare as equal.
    const std::string fresh = ReadPlain(built).value_or("");
    const std::string stored = HUpdateFileReader::SynReadFile(fileName).value_or("");
    engine::Debug::Log("www读取旧文件:" + built);
    engine::Debug::Log("新长度:" + std::to_string(fresh.size()));
    engine::Debug::Log("旧长度:" + std::to_string(stored.size()));
    engine::Debug::Log("新旧对比****************");
    engine::Debug::Log(std::string("result:") + (fresh == stored ? "True" : "False"));
}

} // namespace HUpdate
