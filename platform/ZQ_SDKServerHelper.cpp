/*
 * Turns the saved progress into a JSON text, exchanges it with the data server, and writes a
 * fetched one back over the local save. A fetch leaves its outcome in _syncResult and its record
 * in _gameData; the upload check, the login decision and the restore all read those two fields, so
 * a fetch has to come first. The server calls answer through callbacks, and those that need the
 * helper hold a Ref to it and stop if it is gone. Feedback takes a separate path that uses neither
 * field.
 */
#include "platform/ZQ_SDKServerHelper.h"

#include <exception>
#include <filesystem>
#include <stdexcept>

#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/Prefs.h"
#include "foundation/enums/M_Tool_Type.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/Vals.h"
#include "foundation/helpers/GameHooks.h"
#include "platform/DataNetManager.h"

using ZQ_SDK::GameData;
using ZQ_SDK::SyncResult;

namespace {

// The single reference to the helper in use. Instance() makes a new helper whenever this one is
// empty.
engine::Ref<ZQ_SDKServerHelper>& Live() {
    static engine::Ref<ZQ_SDKServerHelper> live;
    return live;
}

// The save belongs to another account than the one logged in.
bool SaveOfAnotherAccount() {
    const std::string owner = M_GameData::PlayerFBID();
    // A save without an owner counts as the current player's: an empty owner gives false, owner
    // "A" with "B" logged in gives true.
    return !owner.empty() && owner != M_GameData::GetFBID();
}

} // namespace

ZQ_SDKServerHelper& ZQ_SDKServerHelper::Instance() {
    if (ZQ_SDKServerHelper* h = Live().get()) return *h;
    engine::GameObject& go = engine::GameObject::Create(ZQ_SDK_SERVER_NAME);
    go.SetHideFlags(engine::HideFlags::HideAndDontSave);
    // The object has to outlive scene changes, since the fetched snapshot lives in its fields.
    engine::DontDestroyOnLoad(go);
    ZQ_SDKServerHelper& h = go.AddComponent<ZQ_SDKServerHelper>();
    Live() = &h;
    return h;
}

void ZQ_SDKServerHelper::Init() {
    calls.push_back({"Init", {}});
    const std::string id = M_GameData::GetFBID();
    engine::Debug::Log("初始化登录服务器：" + DataNet::LogTag(id));
    DataNetManager::Init("", id);
}

// --- snapshot ------------------------------------------------------------------------------

std::string ZQ_SDKServerHelper::GetGameData() const {
    // The ordered variant keeps the keys in the order they are written here.
    nlohmann::ordered_json j;
    const int last = M_GameData::getLastLevel();
    j[DATA_LASTLEVEL] = last;
    j[DATA_PLAYERGOLD] = M_GameData::GetPlayerGold();
    j[DATA_TOOLHAMMER] = M_GameData::getToolCount(M_Tool_Type::Hammer);
    j[DATA_TOOLFLYBROOM] = M_GameData::getToolCount(M_Tool_Type::FlyBroom);
    j[DATA_TOOLMAGICCAP] = M_GameData::getToolCount(M_Tool_Type::MagicCap);
    nlohmann::json stars = nlohmann::json::array();
    // Stars cover the levels below the last one, so entry i belongs to level i + 1. With last = 4
    // the list has three entries, for levels 1 to 3; with last = 1 it is empty.
    for (int level = 1; level < last; ++level)
        stars.push_back(M_GameData::getLevelStar(level));
    // The list goes in as a text holding JSON, not as a nested array, which is why ReadGameData
    // parses it a second time.
    j[DATA_LEVELSTARS] = stars.dump();
    // Written as texts; a value that cannot be written is left out, and the log names the
    // property, never its value.
    const std::pair<const char*, std::string> texts[] = {
        {BOOL_ISGOLDPIGBUY, M_GameData::GetIsDestroyGoldenPigBtn() ? "True" : "False"},
        {DATA_GOLDENPIGCOINNUM, std::to_string(M_GameData::GetGoldenPigCoinNum())},
        {DATA_OWNSKINS, GameHooks::Map().OwnSkinInfoForSaveData()},
    };
    for (const auto& [name, value] : texts) {
        // The trial dump throws on a bad text here, inside its own try, so one property is lost.
        // Without it the final dump of the whole object would throw and there would be no snapshot
        // at all. ReadGameData gives a property left out here its default.
        try {
            (void)nlohmann::json(value).dump(); // refuses text that is not UTF-8
            j[name] = value;
        } catch (const std::exception&) {
            engine::Debug::LogError(std::string("同步数据出错:") + name);
        }
    }
    return j.dump();
}

// Takes a real boolean or the words true and false in any letter case, because GetGameData writes
// "True" and "False". A missing or null value gives the default; anything else, such as the number
// 1, throws.
bool ZQ_SDKServerHelper::GetJsonData(const nlohmann::json& data, const std::string& key, bool def) {
    auto it = data.find(key);
    if (it == data.end() || it->is_null()) return def;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_string()) {
        std::string t = it->get<std::string>();
        for (char& c : t)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (t == "true") return true;
        if (t == "false") return false;
    }
    throw std::runtime_error(key + " is not a boolean");
}

int ZQ_SDKServerHelper::GetJsonData(const nlohmann::json& data, const std::string& key, int def) {
    auto it = data.find(key);
    if (it == data.end() || it->is_null()) return def;
    if (it->is_number_integer()) return it->get<int>();
    if (it->is_string()) {
        const std::string t = it->get<std::string>();
        std::size_t used = 0;
        int v = 0;
        try {
            v = std::stoi(t, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // The whole text has to be the number: "12" uses 2 of 2 characters and gives 12, while
        // "12x" uses 2 of 3 and throws. An empty text makes stoi fail with used = 0, which equals
        // its size, so the emptiness test is needed as well.
        if (used == t.size() && !t.empty()) return v;
    }
    throw std::runtime_error(key + " is not a number");
}

// Callers must pass a std::string as the default. A plain literal would convert to bool first and
// pick the boolean overload.
std::string ZQ_SDKServerHelper::GetJsonData(const nlohmann::json& data, const std::string& key,
                                            const std::string& def) {
    auto it = data.find(key);
    if (it == data.end() || it->is_null()) return def;
    if (it->is_string()) return it->get<std::string>();
    throw std::runtime_error(key + " is not a text");
}

bool ZQ_SDKServerHelper::ReadGameData(const std::string& text, GameData& into, std::string* why) {
    // Everything is read into a local record that is moved out only at the end, so a failure
    // halfway leaves the caller's record untouched.
    GameData d;
    try {
        std::string err;
        nlohmann::json j = engine::ParseJson(text, &err);
        if (!err.empty() || !j.is_object()) throw std::runtime_error("not a JSON object");
        // The level, gold and booster counts have no default: a missing one, or one written as a
        // text, rejects the whole snapshot.
        auto number = [&j](const char* key) {
            auto it = j.find(key);
            if (it == j.end() || !it->is_number_integer())
                throw std::runtime_error(std::string(key) + " is missing or not a number");
            return it->get<int>();
        };
        d.LastLevel = number(DATA_LASTLEVEL);
        d.PlayerGold = number(DATA_PLAYERGOLD);
        d.ToolHammer = number(DATA_TOOLHAMMER);
        d.ToolFlyBroom = number(DATA_TOOLFLYBROOM);
        d.ToolMagicCap = number(DATA_TOOLMAGICCAP);
        engine::Debug::Log("获取到您上次游玩到第" + std::to_string(d.LastLevel) +
                           "关的游戏记录，是不是需要同步到该记录？");
        const std::string starsText = GetJsonData(j, DATA_LEVELSTARS, std::string());
        nlohmann::json stars = engine::ParseJson(starsText, &err);
        if (!err.empty() || !stars.is_array()) throw std::runtime_error("LevelStars is not a list");
        // Stars at or above LastLevel are dropped, matching the range GetGameData writes. With
        // LastLevel = 3 and five entries, i = 0 and 1 pass and two stars are kept. A shorter list
        // is accepted as it is.
        for (std::size_t i = 0; i < stars.size() && static_cast<int>(i) + 1 < d.LastLevel; ++i) {
            if (!stars[i].is_number_integer())
                throw std::runtime_error("LevelStars holds a value that is not a number");
            d.LevelStars.push_back(stars[i].get<int>());
        }
        // These three may be absent, since GetGameData can leave them out; their defaults equal
        // those of a fresh GameData.
        d.IsGoldPigBuy = GetJsonData(j, BOOL_ISGOLDPIGBUY, false);
        d.GoldenPigCoinNum = GetJsonData(j, DATA_GOLDENPIGCOINNUM, 0);
        d.OwnSkinsSaveInfoStr = GetJsonData(j, DATA_OWNSKINS, std::string());
    } catch (const std::exception& e) {
        if (why) *why = e.what();
        return false;
    }
    into = std::move(d);
    return true;
}

std::string ZQ_SDKServerHelper::ValidateGameData(const GameData& d) {
    const int total = Vals::Inst()._totalLevelCount;
    // One past the level count is allowed, as stars exist only below LastLevel and a finished game
    // has them for every level. With total = 500, 501 passes and 502 is refused. A total of 0 or
    // less switches the upper limit off.
    if (d.LastLevel < 1 || (total > 0 && d.LastLevel > total + 1)) return "LastLevel out of range";
    if (d.PlayerGold < 0 || d.ToolHammer < 0 || d.ToolFlyBroom < 0 || d.ToolMagicCap < 0 ||
        d.GoldenPigCoinNum < 0)
        return "a negative amount";
    for (int s : d.LevelStars)
        if (s < 0 || s > 3) return "LevelStars out of range";
    return {};
}

// --- fetch and upload ----------------------------------------------------------------------

void ZQ_SDKServerHelper::CheckPlayerDataFromServer(std::function<void()> EndCall) {
    // Without a login no request is sent, but EndCall still runs, and both result fields stay as
    // they were.
    if (!DataNetManager::IsPlayerLogin()) {
        engine::Debug::LogError("玩家未登录状态获取服务器数据？");
        if (EndCall) EndCall();
        return;
    }
    engine::Ref<ZQ_SDKServerHelper> self(this);
    DataNetManager::GetData(ZQ_SDK_GAMEDATA_ID, [self, EndCall = std::move(EndCall)](
                                                    int code,
                                                    const std::optional<std::string>& msg) {
        if (!self) return;
        const std::string text = msg.value_or("");
        // Only a readable snapshot or an empty answer changes _syncResult. An error code or an
        // unreadable text keeps what an earlier fetch left.
        if (code != DataNet::DataNetResult::SUCCESS) {
            engine::Debug::LogError("服务器获取数据失败！  " + std::to_string(code) + ":" + text);
        } else {
            // The snapshot is the player's progress: only its size reaches the log.
            engine::Debug::Log("获取数据:" + std::to_string(text.size()) + " bytes");
            // A missing message became an empty text above and lands here too. A real snapshot is
            // longer than this, as the quoted LastLevel key alone takes 11 bytes.
            if (text.size() < 10) {
                self->_syncResult = SyncResult::NoData;
            } else {
                std::string why;
                GameData read;
                if (ReadGameData(text, read, &why)) {
                    self->_gameData = std::move(read);
                    self->_syncResult = SyncResult::SyncSuccess;
                } else {
                    engine::Debug::LogError("服务器数据读取出错:" + why);
                }
            }
        }
        // Runs after the fields are set and carries no result, so the callers look at _syncResult
        // themselves.
        if (EndCall) EndCall();
    });
}

void ZQ_SDKServerHelper::DoSetPlayerDataToServer(std::function<void()> OnSavedCall) {
    // The snapshot is taken now, before the request goes out, so progress made while it is under
    // way is not in it. OnSavedCall runs only on code 0; a failed upload is just logged.
    DataNetManager::SetData(ZQ_SDK_GAMEDATA_ID, GetGameData(),
                            [OnSavedCall = std::move(OnSavedCall)](int code) {
                                engine::Debug::Log("设置数据:" + std::to_string(code));
                                if (code == 0 && OnSavedCall) OnSavedCall();
                            });
}

void ZQ_SDKServerHelper::SetPlayerDataToServer() {
    calls.push_back({"SetPlayerDataToServer", {}});
    if (!DataNetManager::IsPlayerLogin()) return;
    // With the flag set the upload skips the comparison with the server's copy, which saves a
    // fetch.
    if (M_GameData::IsNewRecord()) {
        DoSetPlayerDataToServer(nullptr);
        return;
    }
    engine::Ref<ZQ_SDKServerHelper> self(this);
    CheckPlayerDataFromServer([self] {
        if (!self) return;
        // IsNewRecord is set once an upload has been taken by the server.
        auto markNew = [] { M_GameData::IsNewRecord(true); };
        switch (self->_syncResult) {
        case SyncResult::SyncSuccess: {
            // The level decides and gold only breaks a tie. Server level 12 with 300 gold against
            // local 12 with 350 uploads; local level 11 does not, however much gold it has. An
            // equal or better server copy is left alone and the flag stays unset, so the next call
            // compares again.
            const int local = M_GameData::getLastLevel();
            const GameData& server = self->_gameData;
            if (server.LastLevel < local ||
                (server.LastLevel == local && server.PlayerGold < M_GameData::GetPlayerGold()))
                self->DoSetPlayerDataToServer(markNew);
            break;
        }
        case SyncResult::NoData:
            self->DoSetPlayerDataToServer(markNew);
            break;
        // What the server holds is unknown, so nothing is overwritten.
        case SyncResult::SyncFail:
            break;
        }
    });
}

void ZQ_SDKServerHelper::CheckPlayerDataFromServerWhileLogin(
    std::function<void(DataExecuteType)> completion) {
    engine::Ref<ZQ_SDKServerHelper> self(this);
    CheckPlayerDataFromServer([self, completion = std::move(completion)] {
        if (!self || !completion) return;
        // The owner of the save outweighs the levels. For another account's save, a snapshot is
        // taken even at a lower level, and without one a new game starts. For the player's own
        // save, server level 20 against local 15 means SyncServerData, while 15 against 15 keeps
        // the local one.
        const bool other = SaveOfAnotherAccount();
        if (self->_syncResult != SyncResult::SyncSuccess) {
            completion(other ? DataExecuteType::StartANewGame : DataExecuteType::KeyCurrentData);
            return;
        }
        if (other || self->_gameData.LastLevel > M_GameData::getLastLevel()) {
            completion(DataExecuteType::SyncServerData);
            return;
        }
        // The local save has just been compared and kept, so later uploads can go out without
        // another fetch.
        M_GameData::IsNewRecord(true);
        completion(DataExecuteType::KeyCurrentData);
    });
}

// --- restore -------------------------------------------------------------------------------

bool ZQ_SDKServerHelper::AnswerSync(bool ok) {
    std::function<void(bool)> cb = std::move(pendingSync);
    // Cleared before the call, so a callback that asks for another sync can store a new answer
    // here without losing it. A moved-from std::function has no guaranteed state, hence the
    // explicit null.
    pendingSync = nullptr;
    if (!cb) return false;
    cb(ok);
    return true;
}

void ZQ_SDKServerHelper::SyncPlayerData(std::function<void(bool)> completion) {
    calls.push_back({"SyncPlayerData", {}});
    if (holdSyncForTests) {
        pendingSync = std::move(completion);
        return;
    }
    Restore(completion);
}

// Checks the fetched record, sets the old save aside, wipes the store and writes the record's
// values. Each path answers the completion once, and both refusals happen before anything is
// touched.
void ZQ_SDKServerHelper::Restore(const std::function<void(bool)>& completion) {
    auto done = [&completion](bool ok) {
        if (completion) completion(ok);
    };
    // Only a snapshot fetched in this process, and a sound one, replaces the save: the
    // default record would put the player back to level 1.
    if (_syncResult != SyncResult::SyncSuccess) {
        engine::Debug::LogError("同步数据出错: no server snapshot was fetched");
        done(false);
        return;
    }
    if (const std::string why = ValidateGameData(_gameData); !why.empty()) {
        engine::Debug::LogError("同步数据出错: " + why);
        done(false);
        return;
    }
    const GameData d = _gameData;
    try {
        // The id and the VIP state are not part of the snapshot, so they are read before the wipe
        // and put back after it.
        const std::string id = M_GameData::GetFBID();
        const VIPState vip = M_GameData::GetVIPState();
        // The old save stays aside, beside the store, until the next restore.
        engine::Prefs::KeepBackup();
        const engine::PrefsOpenReport& open = engine::Prefs::LastOpen();
        // A store held in memory has no file to copy. A failed copy only warns and the restore
        // goes on.
        if (!open.inMemory && !open.path.empty()) {
            std::error_code ec;
            std::filesystem::copy_file(engine::Prefs::BackupPath(open.path),
                                       open.path.string() + ".before-sync",
                                       std::filesystem::copy_options::overwrite_existing, ec);
            if (ec)
                engine::Debug::LogWarning("sync: the old save was not kept aside: " + ec.message());
        }
        // The wipe and the snapshot's values reach the file in one transaction.
        engine::PrefsBatch batch;
        engine::Prefs::DeleteAll();
        M_GameData::SetFBID(id);
        // Makes the logged-in account the owner, so SaveOfAnotherAccount no longer reports this
        // save as foreign.
        M_GameData::PlayerFBID(id);
        M_GameData::SetVIPState(vip);
        // The wipe also removed the ads setting, so it is derived again from the VIP state that
        // was kept.
        if (vip == VIPState::Cancelled_Subscription || vip == VIPState::Subscribe)
            M_GameData::SetIsPlayAds(false);
        M_GameData::IsPrivacyProvided(true);
        M_GameData::setLastLevel(d.LastLevel);
        M_GameData::SetPlayerGold(d.PlayerGold);
        M_GameData::SetIsDestroyGoldenPigBtn(d.IsGoldPigBuy);
        M_GameData::SetGoldenPigCoinNum(d.GoldenPigCoinNum);
        M_GameData::ResetTool(M_Tool_Type::Hammer, d.ToolHammer);
        M_GameData::ResetTool(M_Tool_Type::FlyBroom, d.ToolFlyBroom);
        M_GameData::ResetTool(M_Tool_Type::MagicCap, d.ToolMagicCap);
        // Levels count from 1 and the list from 0: level 1 takes entry 0. An empty list writes
        // nothing.
        for (int k = 1; k <= static_cast<int>(d.LevelStars.size()) && k < d.LastLevel; ++k)
            M_GameData::setLevelStar(k, d.LevelStars[static_cast<std::size_t>(k - 1)]);
        if (!d.OwnSkinsSaveInfoStr.empty()) {
            std::size_t start = 0;
            // Splits the skins at spaces. For "a b", start goes 0, 2, 4 and the loop ends once it
            // passes the size of 3. Doubled spaces give empty parts, which are skipped.
            while (start <= d.OwnSkinsSaveInfoStr.size()) {
                std::size_t end = d.OwnSkinsSaveInfoStr.find(' ', start);
                if (end == std::string::npos) end = d.OwnSkinsSaveInfoStr.size();
                const std::string part = d.OwnSkinsSaveInfoStr.substr(start, end - start);
                if (!part.empty())
                    M_GameData::SetPlayerOwnSkin(
                        M_GameData::GetPlayerOwnSkinKeyByRoleSkinKey(part));
                start = end + 1;
            }
        }
        M_GameData::IsPrivacyProvided(true);
        M_GameData::IsNewItemUnlock(true);
        // Uses the level written above, so it has to come after setLastLevel.
        M_GameData::GameMapID(M_GameData::GetMapIdFromMapLevel(M_GameData::getLastLevel()));
        M_GameData::IsFirstOpenGame(false);
        // An unfinished write is only logged; the completion still gets true.
        if (!batch.End()) engine::Debug::LogWarning("sync: the restored save waits to be written");
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("同步数据出错: ") + e.what());
        done(false);
        return;
    }
    // Called outside the try, so an exception from the completion is not taken for a failed
    // restore and answered a second time.
    done(true);
}

// --- feedback ------------------------------------------------------------------------------

void ZQ_SDKServerHelper::SendComment(const std::string& Content, int starCount) {
    calls.push_back({"SendComment", {Content, std::to_string(starCount)}});
    // Players without an id stay "guest", and the Windows editor uses its own name even when an id
    // exists.
    std::string contact = "guest";
    if (engine::Application::platform() == engine::RuntimePlatform::WindowsEditor)
        contact = "EditorTest";
    else if (const std::string id = M_GameData::GetFBID(); !id.empty())
        contact = id;
    std::string text = "玩家等级: " + std::to_string(M_GameData::getLastLevel());
    try {
        // The right side is built in full before it is appended, so if a device query throws, text
        // still holds just the level and the feedback goes out without the device part.
        text += ";设备：" + engine::Application::deviceModel() + ";语言：" +
                std::string(engine::ToString(engine::Application::systemLanguage())) +
                ";评星数: " + std::to_string(starCount) + " ;";
    } catch (const std::exception&) {
        engine::Debug::LogError("提取设备信息失败！");
    }
    text += "反馈信息：" + Content;
    engine::Debug::Log("向服务器传数据：" + text + " @ " + DataNet::LogTag(contact));
    // The callback captures nothing, so it needs no Ref to the helper and may arrive after the
    // helper is gone.
    DataNetManager::SendView(engine::Application::productName(), text, contact, [](int code) {
        engine::Debug::Log(code == 0 ? "提交评论成功" : "提交评论失败");
    });
}
