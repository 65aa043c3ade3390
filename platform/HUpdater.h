#pragma once
// Hot update of level files: once per process the downloader compares the file server's list
// of a content version with the device's list, downloads what is new or changed into
// HUpdate/<version>/ under the data folder (".txt" files DES-encrypted), and then keeps the
// server's list as the device's. HUpdateFileReader gives the stored files back.
//
// File list "fileInfo.txt" (server, device and the one shipped under the packaged raw assets'
// HUpdate/): lines "name,code,length"; "#" starts a comment line; lines with another number
// of fields are ignored. A changed code means a changed file.
//
// Settings: "hot_update_url" (the file server; empty: no update runs, nothing is touched),
// "hot_update_version" ("1"), "hot_update_key" (the stored files' key, "quoxbalT").
//
// Downloaded names are outside input: a name that would leave the version folder (absolute,
// "..", "\\", ":", control characters) is refused and logged; "/" sub-folders are fine. A file
// whose body is shorter or longer than its listed length is refused, and every file is
// written to a temporary name and moved into place, so a stored level is never a damaged one.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

struct HUpdateSetting {
    std::string version = "1";
    std::string serverUrl;
    std::string buidPath = "Assets/HUpdate/Build";
    static const HUpdateSetting& Get();
    static void Reload();
};

struct FileData {
    std::string name;
    std::string code;
    std::int64_t length = 0;
};

class InfoFileUtil {
public:
    static constexpr const char* INFO_FILE = "fileInfo.txt";
    static constexpr const char* LOCAL_DIRECTORY = "HUpdate";
    static constexpr const char* SPLIT_CHAR = ",";
    static std::string SECURITY_KEY(); // the "hot_update_key" setting

    // Throws std::invalid_argument (its message: the whole list) when a length field is not a
    // decimal 64-bit integer.
    static std::vector<FileData> ParseFileCodes(std::string_view infoStr);
    static std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> bytes);
    // None when the bytes do not decrypt under the key.
    static std::optional<std::vector<std::uint8_t>> Decrypt(std::span<const std::uint8_t> bytes);
    static std::string GetPersistentDataPath(std::string_view fileName);
    static std::string GetStreamingAssetsPath(std::string_view fileName);
    // The version folder on the device.
    static std::string VersionFolder();
    // A list name stays inside the version folder.
    static bool IsSafeName(std::string_view name);
};

enum class HUpdateState { ReadingFileInfo = 0, Error = 1, Updating = 2, Complete = 3 };

struct UpdateFileData {
    std::string name;
    std::int64_t length = 0;
};

struct HUpdateTrackData {
    HUpdateState state = HUpdateState::ReadingFileInfo;
    std::string error;
    std::vector<UpdateFileData> updateFiles;
    int updatingIndex = 0;
    float totalProgress = 0;
    float smallProgress = 0;
    std::int64_t totalSize = 0;
    std::int64_t nowSize = 0;
    std::function<void(HUpdateTrackData&)> onFinish;
};

class HUpdater : public engine::Component {
public:
    static constexpr const char* kObjectName = "HUpdater";
    static HUpdater& instance();

    std::shared_ptr<HUpdateTrackData> BeginUpdate();
    void StopUpdate();
    std::string GetServerPath() const;

    void Update() override;
    void OnDestroy() override;

    std::string serverUrl;
    bool debug = false;

private:
    engine::Routine Run(std::shared_ptr<HUpdateTrackData> track);
    engine::Routine Download(std::shared_ptr<HUpdateTrackData> track, std::size_t i);
    void Finish(HUpdateTrackData& track);

    std::shared_ptr<HUpdateTrackData> track_;
    engine::RoutineHandle routine_;
};

class HUpdateFileReader : public engine::Component {
public:
    static constexpr const char* kObjectName = "HUpdateFileReader";
    static HUpdateFileReader& instance();

    // The decrypted text of HUpdate/<version>/fileName, less a leading byte-order mark; none
    // when there is no such file or it does not read.
    static std::optional<std::string> SynReadFile(std::string_view fileName);

    using OnText = std::function<void(const std::optional<std::string>&)>;
    static void AsynReadFile(const std::string& fileName, OnText onFinish);
    static void AsynReadAllFiles(std::function<void()> onFinish);
    static void UnLoadAll();
    static void UnLoadFile(const std::string& fileName);
    static const std::unordered_map<std::string, std::optional<std::string>>& cache();

private:
    engine::Routine ReadOne(std::string fileName, OnText onFinish);
    engine::Routine ReadAll(std::function<void()> onFinish);
    engine::RoutineHandle readAll_;
};
