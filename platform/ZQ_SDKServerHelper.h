#pragma once
// The player's progress kept on the data server, and feedback sent there.
//
// A snapshot of the progress (level, gold, boosters, stars, piggy bank, owned skins) lives
// under the data id "Data_Fizzlepop". After a won level and after a purchase it is uploaded
// when the local progress is ahead of the server's copy (or at once, after the first upload
// that succeeded: the saved flag IsNewRecord). A restore replaces the local save with the
// snapshot of this process's last good fetch. Only a logged-in player (a social-login id)
// has cloud data; feedback goes out for everybody.
//
// `calls` keeps what the game asked of the helper (name and arguments), for tests; nothing
// personal is logged.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Object.h"
#include "platform/DataExecuteType.h"
#include "platform/PlatformCall.h"

namespace ZQ_SDK {

enum class SyncResult { SyncFail = 0, NoData = 1, SyncSuccess = 2 };

struct GameData {
    int LastLevel = 1;
    int PlayerGold = 0;
    int ToolHammer = 0, ToolFlyBroom = 0, ToolMagicCap = 0;
    int GoldenPigCoinNum = 0;
    bool IsGoldPigBuy = false;
    std::vector<int> LevelStars;
    std::string OwnSkinsSaveInfoStr;
};

} // namespace ZQ_SDK

class ZQ_SDKServerHelper : public engine::Component {
public:
    static constexpr const char* ZQ_SDK_SERVER_NAME = "ZQ_SDK_Server";
    static constexpr const char* ZQ_SDK_GAMEDATA_ID = "Data_Fizzlepop";
    static constexpr const char* DATA_LASTLEVEL = "LastLevel";
    static constexpr const char* DATA_PLAYERGOLD = "PlayerGold";
    static constexpr const char* DATA_TOOLHAMMER = "ToolHammer";
    static constexpr const char* DATA_TOOLFLYBROOM = "ToolFlyBroom";
    static constexpr const char* DATA_TOOLMAGICCAP = "ToolMagicCap";
    static constexpr const char* DATA_LEVELSTARS = "LevelStars";
    static constexpr const char* BOOL_ISGOLDPIGBUY = "IsGoldPigBuy";
    static constexpr const char* DATA_GOLDENPIGCOINNUM = "GoldenPigCoinNum";
    static constexpr const char* DATA_OWNSKINS = "OwnSkins";

    static ZQ_SDKServerHelper& Instance();

    void Init();
    void SetPlayerDataToServer();
    // Restores the snapshot of this process's last good fetch; refused (false) without one,
    // or when the snapshot does not hold a playable progress.
    void SyncPlayerData(std::function<void(bool)> completion);
    void SendComment(const std::string& Content, int starCount);
    void CheckPlayerDataFromServer(std::function<void()> EndCall);
    void CheckPlayerDataFromServerWhileLogin(std::function<void(DataExecuteType)> completion);
    void DoSetPlayerDataToServer(std::function<void()> OnSavedCall);
    // The snapshot of the saved state now, as the compact JSON text the server keeps.
    std::string GetGameData() const;
    // Reads a snapshot text into a record; false (with the reason) when it does not read.
    static bool ReadGameData(const std::string& text, ZQ_SDK::GameData& into, std::string* why);
    // The problem with a snapshot as a save, or empty when it can be restored.
    static std::string ValidateGameData(const ZQ_SDK::GameData& data);

    static bool GetJsonData(const nlohmann::json& data, const std::string& key, bool def);
    static int GetJsonData(const nlohmann::json& data, const std::string& key, int def);
    static std::string GetJsonData(const nlohmann::json& data, const std::string& key,
                                   const std::string& def);

    const ZQ_SDK::GameData& gameData() const { return _gameData; }
    ZQ_SDK::SyncResult syncResult() const { return _syncResult; }

    std::vector<PlatformCall> calls;
    // Tests of the synchronisation pop-up hold the restore's answer and give it themselves
    // with AnswerSync.
    bool holdSyncForTests = false;
    std::function<void(bool)> pendingSync;
    bool AnswerSync(bool ok);

private:
    void Restore(const std::function<void(bool)>& completion);

    ZQ_SDK::GameData _gameData;
    ZQ_SDK::SyncResult _syncResult = ZQ_SDK::SyncResult::SyncFail;
};
