#pragma once

// Game-wide constants and small stateless helpers: board size and timings, the collection
// rate table, analytics ids, animation and sound names, process-wide flags, random draws,
// wall-clock stamps (local seconds since 1970) and number/time texts.
//
// Sections: numeric constants · process flags · tables · saved-key names · analytics ids ·
// animation names · nested tables · plain records · operations.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Camera;
}

// Legacy language index of the loading curtain, title scene and star evaluation.
enum class LanguageIndex : std::int32_t { English = 0, Chinese = 1 };

// Hero college of a stored best result.
enum class M_CollegeName : std::int32_t { nonCollege = 0, Hepathet = 1, Duggly = 3, Kilysicy = 5 };

// Map (chapter) of a level's place on the world map; its members belong to the map.
enum class M_FightMaps : std::int32_t {};

class M_Functions {
public:
    M_Functions() = delete;

    // --- Numeric and build constants ---
    static constexpr int MaxRow = 9;
    static constexpr int MaxColumn = 9;
    static constexpr int targetFrameRate = 60;
    static constexpr int DailyTaskRefreshTimeInSeconds = 86400;
    static constexpr int AdsCDTimeInSeconds = 1800;
    static constexpr int MaxReviveTime = 5;
    static constexpr int BonusBoxCount = 9;
    static constexpr int MacaroonCount_Default = 9;
    static constexpr int RandomLoading = 100;
    static inline const engine::Vector2 Pos_Unavailable{0.0f, 1000.0f};
    // A missing cell in the match finder's special-cell lists and the square special's
    // answer when it has no target.
    static inline const engine::Vector2 Pos_NoCell{10000.0f, 10000.0f};
    static constexpr float CollectionRateChange_LastStep = 1.4f;
    static constexpr bool IsVersion_CN = false;
    static inline const std::string APPURL = "market://details?id=com.fizzlepop.match3";

    // --- Process-wide state (reset only by a new process) ---
    static inline bool isPlan_TestMap = true;
    static inline int TitleTime = 0;
    static inline LanguageIndex m_GameLanguage = LanguageIndex::English;
    static inline bool isHardLevel = false;
    static inline bool isAdsSelfShow = false;
    static inline bool isShopOpen = false;
    static inline bool IsScreenshotMod = false;
    static inline engine::Vector2 GamePosOffset_Orig{0.0f, 0.0f};
    static inline engine::Vector2 GamePosOffset_Level{0.0f, 0.0f};
    static inline engine::Vector2 GamePosOffset{0.0f, 0.0f};
    static inline engine::Vector3 GamePosOffsetV3{0.0f, 0.0f, 0.0f};
    static inline float MaxScale = 1.0f;
    static inline int ThemeIndex = 0;
    static inline std::int64_t BuildUsedTime = 0;
    static inline std::int64_t NoobGuideTime = 0;
    static inline std::int64_t FriendUsedTime = 0;
    static inline engine::Ref<engine::Camera> _MainCamera;
    static inline engine::Vector3 _CameraPos{0.0f, 0.0f, -200.0f};

    // --- Tables ---
    // Collection rate by level band (row: up to 20, 21-50, 51+) and failures so far (0-5).
    static constexpr std::array<std::array<float, 6>, 3> CollectionRateChange_FailTime{{
        {1.0f, 1.3f, 1.3f, 1.3f, 1.3f, 1.35f},
        {1.0f, 1.1f, 1.15f, 1.25f, 1.25f, 1.25f},
        {1.0f, 1.1f, 1.13f, 1.16f, 1.2f, 1.25f},
    }};
    // Chance in percent that the magic grass adds power 0..4.
    static inline std::array<float, 5> GrassAddRate{40.0f, 30.0f, 10.0f, 10.0f, 10.0f};

    // --- Saved-key names (read and written by M_GameData) ---
    static inline const std::string LastLevel = "Dazev3_LastLevel";
    static inline const std::string HupdateFilesCount = "UpdateFilesCount";
    static inline const std::string LastPoint_RichMan = "LastPoint_RichMan";
    static inline const std::string PrizeLevelPoint_RichMan = "PrizeLevelPoint_RichMan";
    static inline const std::string CompleteLastLevel_RichMan = "CompleteLastLevel_RichMan";
    static inline const std::string RepeatPutHouse = "RepeatPutHouse";
    static inline const std::string OnApplicationResume_ads = "OnApplicationResume_ads";

    // Analytics event ids.
    static inline const std::string Event_Count_OpenShop = "OpenShop";
    static inline const std::string Event_Count_PreStartLevel = "PreStartLevel";
    static inline const std::string Event_Count_StartALevel = "StartALevel";
    static inline const std::string Event_Count_ClickLevelPack = "ClickLevelPack";
    static inline const std::string Event_Count_Fabulous_Show = "Fabulous_Show";
    static inline const std::string Event_Count_Fabulous_Click = "Fabulous_Click";
    static inline const std::string Event_Count_OutOfHeart = "OutOfHeart";
    static inline const std::string Event_Count_PageRevive_Show = "RevivePage_Show";
    static inline const std::string Event_Count_Revive_Gold = "Revive_Gold";
    static inline const std::string Event_Count_Revive_Ads = "Revive_Ads";
    static inline const std::string Event_Count_Tool_Hammer = "Tool_Hammer";
    static inline const std::string Event_Count_Tool_FlyBroom = "Tool_FlyBroom";
    static inline const std::string Event_Count_Tool_MagicCap = "Tool_MagicCap";
    static inline const std::string Event_Count_Click_Buy_Coin100 = "TryBuyCoin100";
    static inline const std::string Event_Count_Click_Buy_Coin550 = "TryBuyCoin550";
    static inline const std::string Event_Count_Click_Buy_Coin1200 = "TryBuyCoin1200";
    static inline const std::string Event_Count_Click_Buy_Coin320 = "TryBuyCoin320";
    static inline const std::string Event_Count_Click_Buy_beginner = "TryBuybeginner";
    static inline const std::string Event_Count_Click_Buy_sweet = "TryBuySweet";
    static inline const std::string Event_Count_Click_Buy_giant = "TryBuyGiant";
    static inline const std::string Event_Count_Click_Buy_pack4 = "TryBuyPack4";
    static inline const std::string Event_Count_Click_Buy_pack5 = "TryBuyPack5";
    static inline const std::string Event_Count_Click_Buy_pack6 = "TryBuyPack6";
    static inline const std::string Event_Count_Click_Buy_piggy = "TryBuyPiggy";
    static inline const std::string Event_Count_Click_Buy_noads = "TryBuyNoads";
    static inline const std::string Event_Count_Click_Buy_vip499 = "TryBuyVip499";
    static inline const std::string Event_Count_Click_Buy_Novice = "TryBuyNovice";
    static inline const std::string Event_Count_Click_Buy_Weekly = "TryBuyWeekly";
    static inline const std::string Event_Count_Click_Buy_HeartHalfh = "TryBuyHeartHalfh";
    static inline const std::string Event_Count_Click_Buy_ItemPack = "TryBuyItemPack";
    static inline const std::string Event_Count_Click_Buy_SkinPack = "TryBuySkinPack";
    static inline const std::string Event_Count_AdsAppear_Video_Daily = "Ads:Video:Daily:Appear";
    static inline const std::string Event_Count_AdsShow_Video_Daily = "Ads:Video:Daily:Show";
    static inline const std::string Event_Count_AdsShow_Video_Daily_Click =
        "Ads:Video:Daily:Show:Click";
    static inline const std::string Event_Count_DailyBonus_AdsReady = "Ads:Video:Daily:AdsReady";
    static inline const std::string Event_Count_DailyBonus_AdsNoReady =
        "Ads:Video:Daily:AdsNoReady";
    static inline const std::string Event_Count_DailyBonus_AdsNoNet = "Ads:Video:Daily:AdsNoNet";
    static inline const std::string Event_Count_PreGift_AdsReady = "Ads:Video:PreGift:AdsReady";
    static inline const std::string Event_Count_PreGift_AdsNoReady = "Ads:Video:PreGift:AdsNoReady";
    static inline const std::string Event_Count_PreGift_AdsNoNet = "Ads:Video:PreGift:AdsNoNet";
    static inline const std::string Event_Count_AdsAppear_Video_PreGift =
        "Ads:Video:PreGift:Appear";
    static inline const std::string Event_Count_AdsShow_Video_PreGift = "Ads:Video:PreGift:Show";
    static inline const std::string Event_Count_PreGift_AdsReady_Replay =
        "Ads:Video:PreGift:AdsReady_Replay";
    static inline const std::string Event_Count_PreGift_AdsNoReady_Replay =
        "Ads:Video:PreGift:AdsNoReady_Replay";
    static inline const std::string Event_Count_AdsAppear_Video_PreGift_Replay =
        "Ads:Video:PreGift:Appear_Replay";
    static inline const std::string Event_Count_AdsShow_Video_PreGift_Replay =
        "Ads:Video:PreGift:Show_Replay";
    static inline const std::string Event_Count_AdsAppear_Video_InLevel =
        "Ads:Video:Add1Step:Appear";
    static inline const std::string Event_Count_AdsShow_Video_InLevel = "Ads:Video:Add1Step:Show";
    static inline const std::string Event_Count_AdsAppear_Video_AddHeart =
        "Ads:Video:AddHeart:Appear";
    static inline const std::string Event_Count_AdsShow_Video_AddHeart = "Ads:Video:AddHeart:Show";
    static inline const std::string Event_Count_AdsShow_Video_AddHeart_Click =
        "Ads:Video:AddHeart:Show:Click";
    static inline const std::string Event_Count_AdsShow_Video_JokerPack =
        "Ads:Video:JokerPack:Show";
    static inline const std::string Event_Count_AdsShow_Video_Revive = "Ads:Video:Revive:Show";
    static inline const std::string Event_Count_AdsShow_Video_VictoryX2 = "Ads:Video:Victory:X2";
    static inline const std::string Event_Count_AdsShow_Video_VictoryBuy = "Ads:Video:Victory:Buy";
    static inline const std::string Event_Count_AdsShow_Video_TryAgain =
        "Ads:Video:Add2Step:TryAgain";
    static inline const std::string Event_Count_AdsShow_Video_TryAgain_Click =
        "Ads:Video:Add2Step:TryAgain:Click";
    static inline const std::string Event_Count_AdsShow_Video_UseToolForNoCol =
        "Ads:Video:UseTool:NoCollection";
    static inline const std::string Event_Count_AdsShow_Video_OnceMore = "Ads:Video:OnceMore:Show";
    static inline const std::string Event_Count_AdsShow_Video_OnceMore_Click =
        "Ads:Video:OnceMore:Show:Click";
    static inline const std::string Event_Count_AdsAppear_Video_GoldAds =
        "Ads:Video:GoldAds:Appear";
    static inline const std::string Event_Count_AdsShow_Video_GoldAds = "Ads:Video:GoldAds:Show";
    static inline const std::string Event_Count_Ads_Video_ReadyToShow = "Ads:Video:ReadyToShow";
    static inline const std::string Event_Count_Ads_Video_OnShow = "Ads:Video:OnShow";
    static inline const std::string Event_Count_Ads_Video_OnClose = "Ads:Video:OnClose";
    static inline const std::string Event_Count_Ads_Video_OnComplete = "Ads:Video:OnComplete";
    static inline const std::string Event_Count_Ads_Inter_OnShow = "Ads:Inter:OnShow";
    static inline const std::string Event_Count_Ads_Inter_OnClose = "Ads:Inter:OnClose";
    static inline const std::string Event_Count_Ads_Inter_Ready = "Ads:Inter:Ready";
    static inline const std::string Event_Count_Ads_Inter_NotReady = "Ads:Inter:NotReady";
    static inline const std::string Event_Victory_Double_Gold_Appear =
        "OfferVictory:Double_Gold:Appear";
    static inline const std::string Event_Victory_Use_Gold_Appear = "OfferVictory:Use_Gold:Appear";
    static inline const std::string Event_Victory_Buy_Appear = "OfferVictory:Buy:Appear";
    static inline const std::string Event_Victory_Use_Gold_Click = "OfferVictory:Use_Gold:Click";
    static inline const std::string Event_Victory_Buy_Click = "OfferVictory:Buy:Click";
    static inline const std::string Event_Victory_Buy_Complete = "OfferVictory:Buy:Complete";
    static inline const std::string Event_Fail_Revive1_Appear = "OfferFail:Revive1:Appear";
    static inline const std::string Event_Fail_Revive1_Click = "OfferFail:Revive1:Click";
    static inline const std::string Event_Fail_Revive2_Click = "OfferFail:Revive2:Click";
    static inline const std::string Event_Fail_Revive3_Click = "OfferFail:Revive3:Click";
    static inline const std::string Event_Fail_Revive_Click = "OfferFail:Revive:Click";
    static inline const std::string Event_Fail_Revive2_Complete = "OfferFail:Revive2:Complete";
    static inline const std::string Event_Fail_Revive3_Complete = "OfferFail:Revive3:Complete";
    static inline const std::string Event_Fail_Revive_Complete = "OfferFail:Revive:Complete";
    static inline const std::string Event_Values_FailTimes_Pass = "Values:FailTimes_Pass:";
    static inline const std::string Event_Values_StepLeft_Pass = "Values:StepLeft_Pass:";
    static inline const std::string Event_Count_Activity = "Activity:";
    static inline const std::string Event_Count_Activity_IconClick = "IconClick";
    static inline const std::string Event_Count_SkinGain = "SkinGain:";
    static inline const std::string IAP_ItemPack = "itempack";
    static inline const std::string IAP_HeartHalfHour = "hearthalfhour";
    static inline const std::string Event_Count_AdsShow_Inter_IapCancel =
        "Ads:Inter:ShowType:IapCancel";
    static inline const std::string Event_Count_AdsShow_Inter_LevelFail =
        "Ads:Inter:ShowType:LevelFail";
    static inline const std::string Event_Count_AdsShow_Inter_LevelPass =
        "Ads:Inter:ShowType:LevelPass";
    static inline const std::string Event_Count_AdsShow_Inter_TitleESC =
        "Ads:Inter:ShowType:TitleESC";
    static inline const std::string Event_Count_AdsShow_Inter_MeunClick =
        "Ads:Inter:ShowType:MeunClick";
    static inline const std::string Event_Count_AdsShow_Inter_LevelESC =
        "Ads:Inter:ShowType:LevelESC";
    static inline const std::string Event_Count_AdsShow_Inter_LevelExit =
        "Ads:Inter:ShowType:LevelExit";
    static inline const std::string Event_Count_AdsShow_Inter_WakeUp = "Ads:Inter:ShowType:WakeUp";

    // Skeletal animation names of map buttons, stars and boosters.
    static inline const std::string Star_Shining_in_map = "XX_RC";
    static inline const std::string Star_Shining_loop_map = "XX_XH";
    static inline const std::string Level_Normal_P_in = "putongGQ_ruchang";
    static inline const std::string Level_Normal_P_out = "putongGQ_tuichang";
    static inline const std::string Level_Normal_N_out = "putongGQ_tuichang";
    static inline const std::string Level_Normal_unlock = "putongGQ_jiesuo";
    static inline const std::string Level_BOSS_P_in = "bossGQ_ruchang";
    static inline const std::string Level_BOSS_P_out = "bossGQ_tuichang";
    static inline const std::string Level_BOSS_N_in = "bossGQ_W_ruchang";
    static inline const std::string Level_BOSS_N_out = "bossGQ_W_tuichang";
    static inline const std::string Level_BOSS_unlock = "bossGQ_jiesuo";
    static inline const std::string Level_BOSS_P_loop = "bossGQ_xunhuan";
    static inline const std::string Level_BOSS_N_loop = "bossGQ_W_xunhuan";
    static inline const std::string Tool_Mirror_Launch_Top = "jingzi_shifa1";
    static inline const std::string Tool_Mirror_Launch_Middle = "jingzi_shifa2";
    static inline const std::string Tool_Mirror_Launch_Bottom = "jingzi_shifa3";
    static inline const std::string Tool_Mirror_Supply = "jingzi_lan_JS";
    static inline const std::string Tool_Mirror_Loop_Active = "jingzi_huang_XZ_XH";
    static inline const std::string Tool_Mirror_Loop_Guide = "huang_XZ_XH2_jingzi";
    static inline const std::string Tool_Mirror_Loop_Normal = "jingzi_huang_XH";
    static inline const std::string Tool_Mirror_Loop_Empty = "jingzi_lan_XH";
    static inline const std::string Tool_Hand_Launch_In = "shou_RC";
    static inline const std::string Tool_Hand_Move_In = "shou_Z_RC";
    static inline const std::string Tool_Hand_Move_Loop = "shou_Z_XH";
    static inline const std::string Tool_Hand_Move_Out = "shou_Z_TC";
    static inline const std::string Tool_Hand_Supply = "shou_lan_JS";
    static inline const std::string Tool_Hand_Loop_Active = "shou_huang_XZ_XH";
    static inline const std::string Tool_Hand_Loop_Guide = "huang_XZ_XH2_shou";
    static inline const std::string Tool_Hand_Loop_Normal = "shou_huang_XH";
    static inline const std::string Tool_Hand_Loop_Empty = "shou_lan_XH";
    static inline const std::string Tool_FlyBroom_Launch = "shaoba_shifa2";
    static inline const std::string Tool_FlyBroom_Supply = "shaoba_lan_JS";
    static inline const std::string Tool_FlyBroom_Loop_Active = "shaoba_huang_XZ_XH";
    static inline const std::string Tool_FlyBroom_Loop_Guide = "huang_XZ_XH2_shaoba_try";
    static inline const std::string Tool_FlyBroom_Free_Use = "shaoba_huang_XH_free";
    static inline const std::string Tool_FlyBroom_Free_Use_Active = "huang_XZ_XH2_shaoba_free";
    static inline const std::string Tool_FlyBroom_Ads_Use = "shaoba_GG_XH_ads";
    static inline const std::string Tool_FlyBroom_Loop_Normal = "shaoba_huang_XH";
    static inline const std::string Tool_FlyBroom_Loop_Empty = "shaoba_lan_XH";
    static inline const std::string Tool_MagicCap_Launch_In = "maozi_shifa_RC";
    static inline const std::string Tool_MagicCap_Launch_Loop = "maozi_shifa_XH";
    static inline const std::string Tool_MagicCap_Launch_Out = "maozi_shifa_TC";
    static inline const std::string Tool_MagicCap_Supply = "maozi_lan_JS";
    static inline const std::string Tool_MagicCap_Loop_Active = "maozi_huang_XZ_XH";
    static inline const std::string Tool_MagicCap_Loop_Guide = "huang_XZ_XH2_maozi_try";
    static inline const std::string Tool_MagicCap_Free_Use = "maozi_huang_XH_free";
    static inline const std::string Tool_MagicCap_Free_Use_Active = "huang_XZ_XH2_maozi_free";
    static inline const std::string Tool_MagicCap_Ads_Use = "maozi_GG_XH_ads";
    static inline const std::string Tool_MagicCap_Loop_Normal = "maozi_huang_XH";
    static inline const std::string Tool_MagicCap_Loop_Empty = "maozi_lan_XH";
    static inline const std::string Tool_Hammer_Launch = "chuizi_shifa";
    static inline const std::string Tool_Hammer_Supply = "chuizi_lan_JS";
    static inline const std::string Tool_Hammer_Loop_Active = "chuizi_huang_XZ_XH";
    static inline const std::string Tool_Hammer_Loop_Guide = "huang_XZ_XH2_chuizi_try";
    static inline const std::string Tool_Hammer_Free_Use = "chuizi_huang_XH_free";
    static inline const std::string Tool_Hammer_Free_Use_Active = "huang_XZ_XH2_chuizi_free";
    static inline const std::string Tool_Hammer_Ads_Use = "chuizi_GG_XH_ads";
    static inline const std::string Tool_Hammer_Buy_Guide = "chuizi_GG_XH_buy";
    static inline const std::string Tool_Hammer_Loop_Normal = "chuizi_huang_XH";
    static inline const std::string Tool_Hammer_Loop_Empty = "chuizi_lan_XH";

    // Loading curtain guide texts and the social login result text.
    static inline const std::string Loading_GuideText_0 =
        "Bless 5 target runes more quantities randomly";
    static inline const std::string Loading_GuideText_1 = "Change 3 other runes to target runes";
    static inline const std::string Loading_GuideText_2 = "Change a normal rune to a bat";
    static inline const std::string Loading_GuideText_3 = "Change a normal rune to a beam rune";
    static inline const std::string Loading_GuideText_4 = "Hint the hidden sun location";
    static inline const std::string Loading_GuideText_5 = "Break 3 ices";
    static inline const std::string Loading_GuideText_6 = "Break 2 rocks";
    static inline const std::string Loading_GuideText_7 = "Hit 2 books";
    static inline const std::string Loading_GuideText_8 = "Hit 2 Chrismas Gifts";
    static inline const std::string Loading_GuideText_9 = "Untie two runes";
    static inline const std::string Loading_GuideText_10 = "Clear 3 scorched earth";
    static inline const std::string Loading_GuideText_11 = "Crack 2 eggs randomly";
    static inline const std::string Loading_GuideText_default = "Bats Aim at the Target Directly";
    static inline const std::string Success = "SUCCESS";

    struct AniamtionAction {
        static inline const std::string baozha_5 = "5_baozha";
        static inline const std::string xunhuan_5 = "5_xunhuan";
        static inline const std::string hint_5 = "hint_5";
        static inline const std::string baozha_xunhuan_5 = "5_baozha_xunhuan";
        static inline const std::string putong_xunhuan_5 = "5_putong_xunhuan";
        static inline const std::string lighting_5 = "jiesuan_shandian";
        static inline const std::string harvestLightning = "jiesuan_shandian";
        static inline const std::string bless = "zhufu_ruchang";
        static inline const std::string Boss_AddBlood = "BOSS_JX";
        static inline const std::string CollegeSkill_ShootItem = "JN_TH";
        static inline const std::string CollegeSkill_FindKey = "JN_YS";
    };

    // Sound event names passed to LevelSounds.PlayAudio.
    struct M_AudioName {
        static inline const std::string Hint5 = "Hint_5";
        static inline const std::string LevelFail = "Fail";
        static inline const std::string Big_Bomb = "big_bomb";
        static inline const std::string Task_Progress_Show = "task_progress_show";
        static inline const std::string Task_Progress_Out = "task_progress_out";
        static inline const std::string Rolling_dice = "rolling_dice";
        static inline const std::string Collect_Coin = "collect_coin";
        static inline const std::string End_Start = "end_start";
        static inline const std::string Secret_Gift = "secret_gift";
        static inline const std::string FlowerField_Hit = "Item_flowerField_hit";
        static inline const std::string FlowerField_Collect = "Item_flowerField_collect";
        static inline const std::string Star_Light = "Item_star_light";
        static inline const std::string Star_Collect = "Item_star_collect";
        static inline const std::string Add3Moves = "+3moves";
        static inline const std::string Boss_Hurt = "BOSS_Hurt";
        static inline const std::string Combo = "combo";
        static inline const std::string Skill_fly = "skill_fly";
        static inline const std::string SpecialItemDrop_Start_GemBox = "Item_diamond_Collected";
        static inline const std::string Item_UnlockNewArea = "Item_unlockNewArea";
        static inline const std::string Item_Donut_Creamed = "Item_donut_Creamed";
        static inline const std::string Monthly_Refresh = "new_event_refreshed";
        static inline const std::string Skill_GreenBall_Hit = "skill_ball_hit";
        static inline const std::string Skill_BlueBall_Emit = "skill_baseball_hit";
        static inline const std::string Skill_VioletBall = "skill_bubble";
        static inline const std::string Skill_Yellow_ButterFly = "skill_butterfly_fly";
        static inline const std::string Skill_Orange_Magic = "skill_magicHat";
        static inline const std::string Skill_Red_ThrowBall = "skill_king_throwBall";
        static inline const std::string Voice_Skill_Launch = "Voice_Skill_Launch";
        static inline const std::string Voice_Skill_Show = "Voice_Skill_Show";
        static inline const std::string Voice_Guide = "Voice_Guide";
        static inline const std::string Item_DeriveBox_Open = "Item_DeriveBox_Open";
        static inline const std::string Item_Macaron_Out = "Item_Macaron_Out";
        static inline const std::string Item_Icecream_Blast = "Item_Icecream_Blast";
        static inline const std::string Item_Machine_Create = "Item_Machine_Create";
        static inline const std::string Voice_Lose = "Voice_Lose";
        static inline const std::string Voice_Egg = "Voice_Egg";
        static inline const std::string EndPop = "EndPop";
        static inline const std::string Cover_in = "Cover_in";
        static inline const std::string GetItemReward = "GetItemReward";
        static inline const std::string UI_PushButton = "UI_PushButton";
        static inline const std::string PopShow = "PopShow";
        static inline const std::string PopEnd = "PopEnd";
        static inline const std::string Item_shell_open = "Item_shell_open";
        static inline const std::string Item_shell_collected = "Item_shell_collected";
        static inline const std::string Item_belt_start = "Item_belt_start";
        static inline const std::string Item_cookiePack_blast = "Item_cookiePack_blast";
        static inline const std::string Item_chocolateMachine_create =
            "Item_chocolateMachine_create";
        static inline const std::string Item_mushroom_creat = "Item_mushroom_creat";
        static inline const std::string Item_mushroom_collect = "Item_mushroom_collect";
        static inline const std::string Item_cookieGhost_clean = "Item_cookieGhost_clean";
        static inline const std::string Item_cookieGhost_collect = "Item_cookieGhost_collect";
        static inline const std::string Clean = "Clean";
        static inline const std::string CollectItem = "CollectItem";
        static inline const std::string CollectPCItem = "CollectPCItem";
        static inline const std::string MultyItemCreate = "MultyItemCreate";
        static inline const std::string Voice_VictoryTag = "Voice_VictoryTag";
        static inline const std::string Voice_Judge = "Voice_Judge";
        static inline const std::string ResetMap = "ResetMap";
        static inline const std::string Skill_Bless = "Skill_Bless";
        static inline const std::string Explosion = "Explosion";
        static inline const std::string ToolItem = "ToolItem";
        static inline const std::string FoundSun = "FoundSun";
        static inline const std::string SpecialItemDrop_Start = "SpecialItemDrop_Start";
        static inline const std::string SpecialItemDrop_End = "SpecialItemDrop_End";
        static inline const std::string Item_Jelly_Copy = "Item_Jelly_Copy";
        static inline const std::string Item_CandyBox_Open = "Item_CandyBox_Open";
        static inline const std::string Item_donut_Collected = "Item_donut_Collected";
        static inline const std::string Voice_CollectFish = "Voice_CollectFish";
        static inline const std::string Voice_CollectFishBig = "Voice_CollectFishBig";
        static inline const std::string Item_Jam = "Item_Jam";
        static inline const std::string VictoryCollectionsShow = "VictoryCollectionsShow";
        static inline const std::string TataGumActive = "TataGumActive";
        static inline const std::string VictoryCardShow = "VictoryCardShow";
        static inline const std::string JokerDropChest = "JokerDropChest";
        static inline const std::string CandyShow = "CandyShow";
        static inline const std::string Voice_Haha = "Voice_Haha";
        static inline const std::string Voice_OpenGift = "Voice_OpenGift";
        static inline const std::string Item_Worm_Show = "Item_Worm_Show";
        static inline const std::string Item_Worm_Collect = "Item_Worm_Collect";
    };

    // Tags of special items in level files.
    struct ItemString {
        static inline const std::string YellowFlower = "YELLOWFL";
        static inline const std::string CocoField = "COCOFIELD";
        static inline const std::string PushRocket = "PUSH";
        static inline const std::string GopherCandy = "GOPHERCANDY";
    };

    // --- Plain records ---
    struct LevelTarget {
        int NeedCount = 0;
        int OwnCount = 0;
        std::string m_TargetSprite;             // sprite name
        engine::Vector3 ImageRotation{0, 0, 0}; // Euler angles; identity when made
    };
    // One shock wave queued for the board motion effects.
    struct MoveTerm {
        engine::Vector2 CenterPos{0.0f, 0.0f};
        float Power = 1.0f;
        float time = 1.0f;
        int range = 2;
        bool isScale = false;
    };
    struct WinnerInfo {
        std::string Name;
        int score = 0;
        std::string WinnerFBID;
        std::string Time;
        M_CollegeName College = M_CollegeName::nonCollege;
    };
    struct FriendLevelScore {
        std::string FBID;
        std::string m_HeadImg; // sprite name
        std::string Name;
        int Level = 1;
        int rank = 1;
        int Score = 0;
    };
    struct MapLevelData {
        std::string MapName;
        M_FightMaps MapIndex{};
        int LevelIndex = 0;
        engine::Vector2 LevelPos{0.0f, 0.0f};
    };

    // --- Modes ---
    static bool IsTestMod();
    static bool IsEditorMod() { return false; }
    static std::string ABTestGroupName();

    // --- Random draws (the engine's one shared generator) ---
    static int RandomInt(int n);
    static int GetIndexByWeight(const std::vector<int>& weightArray);
    // Reseeds the shared generator with the second (0 to 59) of the local clock.
    static void SeedRandomFromClock();
    static void RefreshGrassRate();
    static int GetRandomPowerOfGrass();

    // --- Wall-clock stamps: local seconds since 1970-01-01 00:00 ---
    static std::int64_t GetTimeStampToInt64();
    static std::string GetTimeStamp();
    static int GetTodaysDate();
    static int GetSecondsSpan(double time);
    static int GetTimeLastToday();
    static int GetNextNoonTime();
    static int GetIso8601WeekOfYear(double time);
    static void SetBuildStartTime();
    static std::int64_t GetBuildUsedTime();
    static void SetNoobGuideStartTime();
    static std::int64_t GetNoobGuideTime();
    static void SetFriendStartTime();
    static std::int64_t GetFriendUsedTime();

    // --- Number and time texts ---
    static std::string GetTimerInHMS(int timeInSeconds);
    static std::string IntToTimeType_Hour(int time);
    static std::string IntToTimeType_Minute(int time);
    static std::string IntToShortString(int value);
    static std::string commafy(int num);
    static std::string Chinese2Number(const std::string& text);
    static std::string Number2Chinese(const std::string& number);
    // Analytics id of the level played: "LV" + level, "_Challenge" in challenge mode.
    static std::string getDClevelID();

    // --- Board ---
    static int GetMapIndexFromLevel(int level);
    static int CheckDistanceByIndex(engine::Vector2 centerPos, engine::Vector2 checkPos);
    static void SetItemLayer(engine::GameObject* m_item, int y);
    static void ShakeCamera(int power);
    static int GetSafeAreaHeight();

    // --- Clock guard of the solo activity: a clock set before the activity's start ends it ---
    static void CheatingInTesting();

    static int BoolToInt(bool value) { return value ? 1 : 0; }
    static bool IntToBool(int value) { return value != 0; }
    static void SetThemeIndex(int index) { ThemeIndex = index; }
    static int GetThemeIndex() { return ThemeIndex; }
};
