// Settings, accounts and one-time flags: sound and music, display language, privacy consent,
// the social-login and cloud-save ids, tutorial and tip flags, small screen indexes, and the
// keys of the older account and college screens.
#include <string>

#include "engine/Prefs.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/saved/M_GameData.h"

namespace {

using engine::Prefs;

// Sound and music each have two saved switches: the state in force now, and under the "Real" keys
// the state to return to. resumeAudiostates copies the second over the first.
const std::string kIsAudioOpen = "Dazev3_IsAudioOpen";
const std::string kIsMusicOpen = "Dazev3_IsMusicOpen";
const std::string kRealAudioOpen = "Dazev3_RealAudioOpen";
const std::string kRealMusicOpen = "Dazev3_RealMusicOpen";
const std::string kLanguageSelectType = "LanguageSelectType";
const std::string kIsPrivacyProvided = "IsPrivacyProvided_mopub";

const std::string kFBID = "Dazev3_FBID";
const std::string kPlayerFBID = "PlayerFBID";
const std::string kIsNewRecord = "IsNewRecord";
const std::string kHistoryID = "HistoryID";

const std::string kHasGiftAdsGuided = "HasGiftAdsGuided";
const std::string kHasTaskGuided = "HasTaskGuided";
const std::string kTatagum = "Tatagum";
// Holds the value of BuildModeNewTips, despite the different name. Renaming a key to match its
// method would lose what is already saved.
const std::string kCompensateTips = "CompensateTips";
const std::string kHasShowTaskToday = "HasShowTaskToday";
const std::string kIsFirstOpenGame = "IsFirstOpenGame";
const std::string kRwOwnStar = "rwOwnStar";
const std::string kLoadingIndex = "March_3_LoadingIndex";
const std::string kCurrentDecorateIndex = "CurrentDecorateIndex";
const std::string kCurrentSurplusGiftIndex = "CurrentSurplusGiftIndex";

const std::string kUserName = "Dazev3_UserName";
const std::string kUserMail = "Dazev3_UserMail";
const std::string kUserCollege = "Dazev3_UserCollege";
// The misspelled text is the saved key, so it has to stay as it is.
const std::string kIsCollegeUnlock = "Dazev3_IsCollegeUnlcok";
const std::string kFirstUnlockCollege = "FirstUnlockCollege";
const std::string kIsCollegeOpen = "Dazev3_IsCollegeOpen";
const std::string kIsCollegeActive = "Dazev3_IsCollegeActive";
const std::string kChallengeRound = "Dazev3_ChallengeRound";
const std::string kWinnerName = "Dazev3_WinnerName";
const std::string kWinnerScore = "Dazev3_WinnerScore";
const std::string kWinnerTime = "Dazev3_WinnerTime";
const std::string kWinnerCollege = "Dazev3_WinnerCollege";
const std::string kWinnerFBID = "Dazev3_WinnerFBID";

// The format "guide_{0}" filled with the level.
std::string GuideKey(int level) {
    // Each level has its own key, such as "guide_7". isGuideOpened and guideEnd must both build it
    // here, or the guide would show as not done.
    return "guide_" + std::to_string(level);
}

} // namespace

// ---- sound and music ------------------------------------------------------------------------

bool M_GameData::getIsAudioOpen() {
    // Sound counts as on until something is saved; the music switch and both "Real" switches start
    // the same way.
    return GetFlagNonZero(kIsAudioOpen, 1);
}

bool M_GameData::getIsMusicOpen() {
    return GetFlagNonZero(kIsMusicOpen, 1);
}

void M_GameData::setIsAudioOpen(bool open, bool isReal) {
    SetFlag(kIsAudioOpen, open);
    // With isReal false only the present state changes, so a passing mute doesn't overwrite the
    // state that resumeAudiostates brings back.
    if (isReal) SetFlag(kRealAudioOpen, open);
}

void M_GameData::setIsMusicOpen(bool open, bool isReal) {
    SetFlag(kIsMusicOpen, open);
    if (isReal) SetFlag(kRealMusicOpen, open);
}

bool M_GameData::isAudioOpen() {
    // Reads the "Real" key, not the one getIsAudioOpen reads, so the two can differ during a
    // passing mute.
    return GetFlagNonZero(kRealAudioOpen, 1);
}

void M_GameData::isAudioOpen(bool open) {
    // Changes only the state to return to. The present state keeps its value until
    // resumeAudiostates or setIsAudioOpen runs.
    SetFlag(kRealAudioOpen, open);
}

bool M_GameData::isMusicOpen() {
    return GetFlagNonZero(kRealMusicOpen, 1);
}

void M_GameData::isMusicOpen(bool open) {
    SetFlag(kRealMusicOpen, open);
}

void M_GameData::resumeAudiostates() {
    // After setIsAudioOpen(false, false) the present switch is 0 while the "Real" one may still be
    // 1; this line then sets the present one back to 1. If the "Real" switch is off, sound stays
    // off.
    SetFlag(kIsAudioOpen, isAudioOpen());
    SetFlag(kIsMusicOpen, isMusicOpen());
}

// ---- language and consent -------------------------------------------------------------------

int M_GameData::LanguageSelectType() {
    // The default of -1 keeps "nothing chosen yet" apart from a saved type 0.
    return Prefs::GetInt(kLanguageSelectType, -1);
}

void M_GameData::LanguageSelectType(int type) {
    Prefs::SetInt(kLanguageSelectType, type);
}

bool M_GameData::IsPrivacyProvided() {
    // Consent counts as not given until it is saved.
    return GetFlagIsOne(kIsPrivacyProvided, 0);
}

void M_GameData::IsPrivacyProvided(bool provided) {
    SetFlag(kIsPrivacyProvided, provided);
}

// ---- accounts and cloud save ----------------------------------------------------------------

std::string M_GameData::GetFBID() {
    return Prefs::GetString(kFBID, "");
}

void M_GameData::SetFBID(const std::string& id) {
    // Runs before the save, so code that calls GetFBID during this call still gets the previous
    // id. The new one is handed over as an argument.
    GameHooks::Platform().InitDataNet("", id);
    Prefs::SetString(kFBID, id);
}

std::string M_GameData::PlayerFBID() {
    return Prefs::GetString(kPlayerFBID, "");
}

void M_GameData::PlayerFBID(const std::string& id) {
    // A separate key from the one SetFBID writes. Setting it only saves the text and doesn't call
    // the platform, and neither id updates the other.
    Prefs::SetString(kPlayerFBID, id);
}

bool M_GameData::IsNewRecord() {
    return GetFlagIsOne(kIsNewRecord, 0);
}

void M_GameData::IsNewRecord(bool hold) {
    SetFlag(kIsNewRecord, hold);
}

int M_GameData::AiDataCollectHistoryID() {
    // Starts at 0 when no id was saved, so a saved 0 looks the same as none.
    return Prefs::GetInt(kHistoryID, 0);
}

void M_GameData::AiDataCollectHistoryID(int id) {
    Prefs::SetInt(kHistoryID, id);
}

// ---- one-time flags, tips and indexes -------------------------------------------------------

bool M_GameData::isGuideOpened(int level) {
    return GetFlagNonZero(GuideKey(level), 0);
}

void M_GameData::guideEnd(int level) {
    // Marks the guide as done for this level only; other levels keep their own flags. Calling it
    // again writes the same 1.
    Prefs::SetInt(GuideKey(level), 1);
}

bool M_GameData::HasGiftAdsGuided() {
    // The guided flags start as not shown, and the matching setter can also clear them again.
    return GetFlagIsOne(kHasGiftAdsGuided, 0);
}

void M_GameData::HasGiftAdsGuided(bool shown) {
    SetFlag(kHasGiftAdsGuided, shown);
}

bool M_GameData::HasTaskGuided() {
    return GetFlagIsOne(kHasTaskGuided, 0);
}

void M_GameData::HasTaskGuided(bool shown) {
    SetFlag(kHasTaskGuided, shown);
}

int M_GameData::TatagumTips() {
    return Prefs::GetInt(kTatagum, 0);
}

void M_GameData::TatagumTips(int value) {
    Prefs::SetInt(kTatagum, value);
}

int M_GameData::BuildModeNewTips() {
    return Prefs::GetInt(kCompensateTips, 0);
}

void M_GameData::BuildModeNewTips(int value) {
    Prefs::SetInt(kCompensateTips, value);
}

bool M_GameData::IfHasShowTaskToday() {
    return true;
}

void M_GameData::IfHasShowTaskToday(bool shown) {
    SetFlag(kHasShowTaskToday, shown);
}

bool M_GameData::IsFirstOpenGame() {
    // Unlike most flags here this one starts as true, so a fresh profile counts as a first opening
    // until the setter saves false.
    return GetFlagIsOne(kIsFirstOpenGame, 1);
}

void M_GameData::IsFirstOpenGame(bool first) {
    SetFlag(kIsFirstOpenGame, first);
}

int M_GameData::rwOwnStar() {
    return Prefs::GetInt(kRwOwnStar, 0);
}

void M_GameData::rwOwnStar(int stars) {
    Prefs::SetInt(kRwOwnStar, stars);
}

void M_GameData::SetLoadingIndex(int index) {
    Prefs::SetInt(kLoadingIndex, index);
}

int M_GameData::GetLoadingIndex() {
    return Prefs::GetInt(kLoadingIndex, 0);
}

int M_GameData::CurrentDecorateIndex() {
    return Prefs::GetInt(kCurrentDecorateIndex, 0);
}

void M_GameData::CurrentDecorateIndex(int index) {
    Prefs::SetInt(kCurrentDecorateIndex, index);
}

int M_GameData::CurrentSurplusGiftIndex() {
    // The default of -1 sets "none yet" apart from index 0, while the decorate and loading indexes
    // start at 0.
    return Prefs::GetInt(kCurrentSurplusGiftIndex, -1);
}

void M_GameData::CurrentSurplusGiftIndex(int index) {
    Prefs::SetInt(kCurrentSurplusGiftIndex, index);
}

bool M_GameData::IsScreenTall() {
    return isTall;
}

void M_GameData::IsScreenTall(bool tall) {
    // Held in memory only, unlike the saved settings around it, so it has to be set again after
    // each start.
    isTall = tall;
}

void M_GameData::CheckIsScreenTall() {
    isTall = false;
}

// ---- older account and college keys ---------------------------------------------------------

std::string M_GameData::GetUserName() {
    return Prefs::GetString(kUserName, "");
}

void M_GameData::SetUserName(const std::string& name) {
    Prefs::SetString(kUserName, name);
}

std::string M_GameData::GetUserMail() {
    return Prefs::GetString(kUserMail, "");
}

void M_GameData::SetUserMail(const std::string& mail) {
    Prefs::SetString(kUserMail, mail);
}

int M_GameData::GetUserCollege() {
    // A player without a saved college reads as 0, so 0 can't be told from a saved value of 0.
    return Prefs::GetInt(kUserCollege, 0);
}

void M_GameData::SetUserCollege(int college) {
    Prefs::SetInt(kUserCollege, college);
}

bool M_GameData::GetIsCollegeUnlock() {
    return GetFlagNonZero(kIsCollegeUnlock, 0);
}

void M_GameData::SetIsCollegeUnlock(bool unlocked) {
    SetFlag(kIsCollegeUnlock, unlocked);
}

bool M_GameData::IsFirsTimeUnlockCollege() {
    // True until RecordFirsTimeUnlockCollege stores 0. The test changes nothing by itself, so the
    // caller has to record the unlock or the next test is true again.
    return GetFlagNonZero(kFirstUnlockCollege, 1);
}

void M_GameData::RecordFirsTimeUnlockCollege() {
    Prefs::SetInt(kFirstUnlockCollege, 0);
}

bool M_GameData::GetIsCollegeOpen() {
    return GetFlagNonZero(kIsCollegeOpen, 0);
}

void M_GameData::SetIsCollegeOpen(bool open) {
    SetFlag(kIsCollegeOpen, open);
}

bool M_GameData::GetIsCollegeActive() {
    // Starts as active, whereas the unlocked and open flags start as false, so a fresh profile
    // reads active but neither unlocked nor open.
    return GetFlagNonZero(kIsCollegeActive, 1);
}

void M_GameData::SetIsCollegeActive(bool active) {
    SetFlag(kIsCollegeActive, active);
}

int M_GameData::GetChallengeRound() {
    return Prefs::GetInt(kChallengeRound, 0);
}

void M_GameData::SetChallengeRound(int round) {
    Prefs::SetInt(kChallengeRound, round);
}

M_Functions::WinnerInfo M_GameData::getWinnerInfo(int level) {
    // The level is added to each of the five keys, so level 7 keeps its name under
    // "Dazev3_WinnerName7". Without a record the result has empty texts, score 0 and the college
    // of value 0.
    const std::string n = std::to_string(level);
    M_Functions::WinnerInfo info;
    info.Name = Prefs::GetString(kWinnerName + n, "");
    info.score = Prefs::GetInt(kWinnerScore + n, 0);
    info.Time = Prefs::GetString(kWinnerTime + n, "");
    // The college is saved as its number, so the values of M_CollegeName must not be reordered, or
    // old records would show another college.
    info.College = static_cast<M_CollegeName>(Prefs::GetInt(kWinnerCollege + n, 0));
    info.WinnerFBID = Prefs::GetString(kWinnerFBID + n, "");
    return info;
}

void M_GameData::setWinnerInfo(int level, const M_Functions::WinnerInfo& info) {
    const std::string n = std::to_string(level);
    // Replaces the whole record of the level in five separate writes, empty fields included,
    // without comparing scores. The keys and types must match those getWinnerInfo reads, so a new
    // field needs a line in both methods.
    Prefs::SetString(kWinnerName + n, info.Name);
    Prefs::SetInt(kWinnerScore + n, info.score);
    Prefs::SetString(kWinnerTime + n, info.Time);
    Prefs::SetInt(kWinnerCollege + n, static_cast<int>(info.College));
    Prefs::SetString(kWinnerFBID + n, info.WinnerFBID);
}
