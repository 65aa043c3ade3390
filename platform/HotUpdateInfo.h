#pragma once
// The game's door to hot-updated level files. The first level-file read of a process makes
// the hidden object "HotUpdateInfo", whose start runs the process's one hot update and logs
// its progress. SynRead answers what is stored at that moment: a file the running update has
// already written is seen at once.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "platform/HUpdater.h"

class HotUpdateInfo : public engine::Component {
public:
    static constexpr const char* kObjectName = "HotUpdateInfo";
    static HotUpdateInfo& Instance();

    // The stored file's text, or "0" when there is none (or it does not read).
    std::string SynRead(std::string_view fileName);
    const std::vector<std::string>& GetHupdateFileNameList() const { return hupdateFilesNameList; }
    void ClearHupdateFileNameList() { hupdateFilesNameList.clear(); }

    void Start() override;

    // "512B", "1.5KB", "3MB".
    static std::string SizeText(std::int64_t bytes);
    static std::string ProgressText(const HUpdateTrackData& track, const std::string& totalText);

    std::shared_ptr<HUpdateTrackData> track;
    std::vector<std::string> hupdateFilesNameList;
    bool finished = false;

private:
    engine::Routine Watch();
    std::string totalSizeText_;
};
