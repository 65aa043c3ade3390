/*
 * Starts the hot update when this component starts, then follows the shared track frame by frame,
 * logging progress and finally the outcome. Names of updated files gather in a list for the game
 * to query and clear. SynRead goes straight to the stored files and does not wait for the update.
 */
#include "platform/HotUpdateInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Debug.h"

namespace {

engine::Ref<HotUpdateInfo>& Live() {
    static engine::Ref<HotUpdateInfo> live;
    return live;
}

// One decimal at most, in the shortest form: 1.5, 3, 12.3.
std::string OneDecimal(double v) {
    const double r = std::round(v * 10.0) / 10.0;
    char buf[64];
    // Tested after rounding, so 2.96 becomes 3.0 and prints as "3".
    if (r == std::floor(r))
        std::snprintf(buf, sizeof buf, "%.0f", r);
    else
        std::snprintf(buf, sizeof buf, "%.1f", r);
    return buf;
}

} // namespace

HotUpdateInfo& HotUpdateInfo::Instance() {
    if (HotUpdateInfo* h = Live().get()) return *h;
    engine::GameObject& go = engine::GameObject::Create(kObjectName);
    go.SetHideFlags(engine::HideFlags::HideAndDontSave);
    // Lives on through scene changes, unlike the updater it watches.
    engine::DontDestroyOnLoad(go);
    HotUpdateInfo& h = go.AddComponent<HotUpdateInfo>();
    if (!Live()) Live() = &h;
    return h;
}

// A file whose text is itself "0" cannot be told from a missing one.
std::string HotUpdateInfo::SynRead(std::string_view fileName) {
    std::optional<std::string> text = HUpdateFileReader::SynReadFile(fileName);
    return text ? *text : std::string("0");
}

void HotUpdateInfo::Start() {
    // Keeps a repeated Start from leaving two watches running.
    StopAllCoroutines();
    StartCoroutine("Watch", Watch());
}

std::string HotUpdateInfo::SizeText(std::int64_t b) {
    const float k = static_cast<float>(b) / 1024.0f;
    if (k < 1) return std::to_string(b) + "B";
    // The bound is strict: 1048576 bytes print as "1024KB", and MB begins just above that.
    if (k > 1024) return OneDecimal(k / 1024.0f) + "MB";
    return OneDecimal(k) + "KB";
}

std::string HotUpdateInfo::ProgressText(const HUpdateTrackData& t, const std::string& totalText) {
    return "正在更新(" + OneDecimal(static_cast<double>(t.totalProgress) * 100.0) +
           "%):" + std::to_string(t.updatingIndex + 1) + "/" +
           std::to_string(t.updateFiles.size()) + "(" + SizeText(t.nowSize) + "/" + totalText + ")";
}

engine::Routine HotUpdateInfo::Watch() {
    finished = false;
    track = HUpdater::instance().BeginUpdate();
    // The callback holds a Ref, not a bare this, so it does nothing if this object is gone by
    // then. It is set before the first suspension, ahead of Run's first possible Finish.
    engine::Ref<HotUpdateInfo> self(this);
    track->onFinish = [self](HUpdateTrackData&) {
        if (self) self->finished = true;
    };
    totalSizeText_.clear();
    while (!finished) {
        if (track->state == HUpdateState::Updating) {
            // Worked out once, because the total is fixed before the state becomes Updating.
            if (totalSizeText_.empty()) totalSizeText_ = SizeText(track->totalSize);
            engine::Debug::Log(ProgressText(*track, totalSizeText_));
        } else if (track->state == HUpdateState::ReadingFileInfo) {
            engine::Debug::Log("正在读取配置文件信息...");
        }
        co_await engine::NextFrame{};
    }
    if (track->state == HUpdateState::Complete) {
        if (track->updateFiles.empty()) {
            engine::Debug::Log("无可更新的内容");
        } else {
            for (const UpdateFileData& f : track->updateFiles) {
                std::string name = f.name;
                // Removes ".txt" wherever it occurs, so "lv/1.txt" is listed as "lv/1".
                for (std::size_t at = name.find(".txt"); at != std::string::npos;
                     at = name.find(".txt", at))
                    name.erase(at, 4);
                // The list carries over between updates until cleared, so repeated names are left
                // out.
                if (std::find(hupdateFilesNameList.begin(), hupdateFilesNameList.end(), name) ==
                    hupdateFilesNameList.end())
                    hupdateFilesNameList.push_back(name);
            }
            const std::string n = std::to_string(track->updateFiles.size());
            engine::Debug::Log("完成更新:" + n + "/" + n + "(共" + totalSizeText_ + ")");
        }
    } else if (track->state == HUpdateState::Error) {
        engine::Debug::Log("更新出错了:" + track->error);
    }
}
