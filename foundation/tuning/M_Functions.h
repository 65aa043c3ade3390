/*
 * Holds the shared values and stateless helpers that other code reaches through one class name,
 * with no object behind them. Constants with a value in the class are visible to the compiler
 * wherever the header is included; the strings declared without a value get theirs in a source
 * file. The mutable flags and offsets are inline statics, so the whole program reads and writes
 * one copy, with no lock here, and a value stays until code writes it again. The helpers take what
 * they need as arguments or read those shared values at the moment of the call, so a flag has to
 * be set before the helper that depends on it.
 */
#pragma once

// Game-wide constants and small stateless helpers: board size and timings, the collection
// rate table, analytics ids, animation and sound names, process-wide flags, random draws,
// wall-clock stamps (local seconds since 1970) and number/time texts.
//
// Sections: numeric constants · process flags · tables · saved-key names · analytics ids ·
// animation names · nested tables · plain records · operations.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
// A forward declaration is enough for the Ref held in _MainCamera; code that calls the camera
// through it has to include the camera's own header.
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
    // Makes the class a pure scope: its members are reached as M_Functions::name, and trying to
    // create an object is a compile error.
    M_Functions() = delete;

    // --- Numeric and build constants ---
    static constexpr int MaxRow = 9;
    // Rows and columns are numbered 0 to 8. SetItemLayer counts on this size: its z of y - 9 ends
    // at -1 for row 8, so a tenth row would land on z 0 unless that offset changes too.
    static constexpr int MaxColumn = 9;
    static constexpr int targetFrameRate = 60;
    // 24 * 60 * 60, one full day.
    static constexpr int DailyTaskRefreshTimeInSeconds = 86400;
    // 30 * 60, half an hour.
    static constexpr int AdsCDTimeInSeconds = 1800;
    static constexpr int MaxReviveTime = 5;
    // This nine and the one of MacaroonCount_Default are not derived from MaxRow or MaxColumn, so
    // a new board size leaves them as they are.
    static constexpr int BonusBoxCount = 9;
    static constexpr int MacaroonCount_Default = 9;
    static constexpr int RandomLoading = 100;
    // A marker, not a place: y 1000 is far beyond the board's cells. It differs from Pos_NoCell,
    // so a test against one does not catch the other.
    static inline const engine::Vector2 Pos_Unavailable{0.0f, 1000.0f};
    // A missing cell in the match finder's special-cell lists and the square special's
    // answer when it has no target.
    static inline const engine::Vector2 Pos_NoCell{10000.0f, 10000.0f};
    // Higher than the whole CollectionRateChange_FailTime table, whose largest rate is 1.35
    // (levels up to 20, five failures). For comparison, level 30 after two failures reads row 1,
    // column 2 there: 1.15.
    static constexpr float CollectionRateChange_LastStep = 1.4f;
    // A compile-time switch: a plain if on it is decided while building, so a change takes effect
    // only in files that are compiled again.
    static constexpr bool IsVersion_CN = false;
    // Only declared, like the other strings without inline: the value comes from a single
    // definition in a source file. It is built during start-up, so a static initialiser in another
    // source file must not read it, as it may not be built yet.
    static const std::string APPURL;

    // --- Process-wide state (reset only by a new process) ---
    static inline bool isPlan_TestMap = true;
    static inline int TitleTime = 0;
    // A different type from LanguageUtil's LanguageType, so neither converts to the other without
    // a cast. Assigning it tells nobody, whereas LanguageUtil::SetLanguageType raises
    // onLanguageChange.
    static inline LanguageIndex m_GameLanguage = LanguageIndex::English;
    // Statics are not tied to a scene: a value set for one level is still there in the next until
    // code writes it again. The flags below follow the same rule.
    static inline bool isHardLevel = false;
    static inline bool isAdsSelfShow = false;
    static inline bool isShopOpen = false;
    static inline bool IsScreenshotMod = false;
    static inline engine::Vector2 GamePosOffset_Orig{0.0f, 0.0f};
    static inline engine::Vector2 GamePosOffset_Level{0.0f, 0.0f};
    static inline engine::Vector2 GamePosOffset{0.0f, 0.0f};
    // Stored on its own, not computed from GamePosOffset: assigning one leaves the other as it
    // was.
    static inline engine::Vector3 GamePosOffsetV3{0.0f, 0.0f, 0.0f};
    static inline float MaxScale = 1.0f;
    static inline int ThemeIndex = 0;
    // 64 bits wide because stamps in seconds since 1970 outgrow a signed 32-bit number
    // (2147483647) in 2038. The two times below have the same width for the same reason.
    static inline std::int64_t BuildUsedTime = 0;
    static inline std::int64_t NoobGuideTime = 0;
    static inline std::int64_t FriendUsedTime = 0;
    // Lives as long as the process, while a camera can go away with its scene, so check the
    // reference before using it.
    static inline engine::Ref<engine::Camera> _MainCamera;
    // On the negative side of the item layers, which SetItemLayer puts at local z -9 to -1. Seen
    // from here the smaller z is the nearer one, which is why row 0 covers row 8.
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
    static const std::string LastLevel;
    // The text of a saved key is part of the player's stored data: if it changes, the value kept
    // under the old text is no longer found.
    static const std::string HupdateFilesCount;
    static const std::string LastPoint_RichMan;
    static const std::string PrizeLevelPoint_RichMan;
    static const std::string CompleteLastLevel_RichMan;
    static const std::string RepeatPutHouse;
    static const std::string OnApplicationResume_ads;

    // Analytics event ids.
    static const std::string Event_Count_OpenShop;
    // Reports group events by the text of the id, so changing one splits its history into two
    // series. Add a new id rather than giving an old one a new meaning.
    static const std::string Event_Count_PreStartLevel;
    static const std::string Event_Count_StartALevel;
    static const std::string Event_Count_ClickLevelPack;
    static const std::string Event_Count_Fabulous_Show;
    static const std::string Event_Count_Fabulous_Click;
    static const std::string Event_Count_OutOfHeart;
    static const std::string Event_Count_PageRevive_Show;
    static const std::string Event_Count_Revive_Gold;
    static const std::string Event_Count_Revive_Ads;
    static const std::string Event_Count_Tool_Hammer;
    static const std::string Event_Count_Tool_FlyBroom;
    static const std::string Event_Count_Tool_MagicCap;
    static const std::string Event_Count_Click_Buy_Coin100;
    static const std::string Event_Count_Click_Buy_Coin550;
    static const std::string Event_Count_Click_Buy_Coin1200;
    static const std::string Event_Count_Click_Buy_Coin320;
    static const std::string Event_Count_Click_Buy_beginner;
    static const std::string Event_Count_Click_Buy_sweet;
    static const std::string Event_Count_Click_Buy_giant;
    static const std::string Event_Count_Click_Buy_pack4;
    static const std::string Event_Count_Click_Buy_pack5;
    static const std::string Event_Count_Click_Buy_pack6;
    static const std::string Event_Count_Click_Buy_piggy;
    static const std::string Event_Count_Click_Buy_noads;
    static const std::string Event_Count_Click_Buy_vip499;
    static const std::string Event_Count_Click_Buy_Novice;
    static const std::string Event_Count_Click_Buy_Weekly;
    static const std::string Event_Count_Click_Buy_HeartHalfh;
    static const std::string Event_Count_Click_Buy_ItemPack;
    static const std::string Event_Count_Click_Buy_SkinPack;
    static const std::string Event_Count_AdsAppear_Video_Daily;
    static const std::string Event_Count_AdsShow_Video_Daily;
    static const std::string Event_Count_AdsShow_Video_Daily_Click;
    static const std::string Event_Count_DailyBonus_AdsReady;
    static const std::string Event_Count_DailyBonus_AdsNoReady;
    static const std::string Event_Count_DailyBonus_AdsNoNet;
    static const std::string Event_Count_PreGift_AdsReady;
    static const std::string Event_Count_PreGift_AdsNoReady;
    static const std::string Event_Count_PreGift_AdsNoNet;
    static const std::string Event_Count_AdsAppear_Video_PreGift;
    static const std::string Event_Count_AdsShow_Video_PreGift;
    // The _Replay ids are separate from the plain PreGift ones above, so a total over both has to
    // add the two counts.
    static const std::string Event_Count_PreGift_AdsReady_Replay;
    static const std::string Event_Count_PreGift_AdsNoReady_Replay;
    static const std::string Event_Count_AdsAppear_Video_PreGift_Replay;
    static const std::string Event_Count_AdsShow_Video_PreGift_Replay;
    static const std::string Event_Count_AdsAppear_Video_InLevel;
    static const std::string Event_Count_AdsShow_Video_InLevel;
    static const std::string Event_Count_AdsAppear_Video_AddHeart;
    static const std::string Event_Count_AdsShow_Video_AddHeart;
    static const std::string Event_Count_AdsShow_Video_AddHeart_Click;
    static const std::string Event_Count_AdsShow_Video_JokerPack;
    static const std::string Event_Count_AdsShow_Video_Revive;
    static const std::string Event_Count_AdsShow_Video_VictoryX2;
    static const std::string Event_Count_AdsShow_Video_VictoryBuy;
    static const std::string Event_Count_AdsShow_Video_TryAgain;
    static const std::string Event_Count_AdsShow_Video_TryAgain_Click;
    static const std::string Event_Count_AdsShow_Video_UseToolForNoCol;
    static const std::string Event_Count_AdsShow_Video_OnceMore;
    static const std::string Event_Count_AdsShow_Video_OnceMore_Click;
    static const std::string Event_Count_AdsAppear_Video_GoldAds;
    static const std::string Event_Count_AdsShow_Video_GoldAds;
    static const std::string Event_Count_Ads_Video_ReadyToShow;
    static const std::string Event_Count_Ads_Video_OnShow;
    static const std::string Event_Count_Ads_Video_OnClose;
    static const std::string Event_Count_Ads_Video_OnComplete;
    static const std::string Event_Count_Ads_Inter_OnShow;
    static const std::string Event_Count_Ads_Inter_OnClose;
    static const std::string Event_Count_Ads_Inter_Ready;
    static const std::string Event_Count_Ads_Inter_NotReady;
    static const std::string Event_Victory_Double_Gold_Appear;
    static const std::string Event_Victory_Use_Gold_Appear;
    static const std::string Event_Victory_Buy_Appear;
    static const std::string Event_Victory_Use_Gold_Click;
    static const std::string Event_Victory_Buy_Click;
    static const std::string Event_Victory_Buy_Complete;
    static const std::string Event_Fail_Revive1_Appear;
    static const std::string Event_Fail_Revive1_Click;
    static const std::string Event_Fail_Revive2_Click;
    static const std::string Event_Fail_Revive3_Click;
    static const std::string Event_Fail_Revive_Click;
    static const std::string Event_Fail_Revive2_Complete;
    static const std::string Event_Fail_Revive3_Complete;
    static const std::string Event_Fail_Revive_Complete;
    static const std::string Event_Values_FailTimes_Pass;
    static const std::string Event_Values_StepLeft_Pass;
    static const std::string Event_Count_Activity;
    static const std::string Event_Count_Activity_IconClick;
    static const std::string Event_Count_SkinGain;
    static const std::string IAP_ItemPack;
    static const std::string IAP_HeartHalfHour;
    static const std::string Event_Count_AdsShow_Inter_IapCancel;
    static const std::string Event_Count_AdsShow_Inter_LevelFail;
    static const std::string Event_Count_AdsShow_Inter_LevelPass;
    static const std::string Event_Count_AdsShow_Inter_TitleESC;
    static const std::string Event_Count_AdsShow_Inter_MeunClick;
    static const std::string Event_Count_AdsShow_Inter_LevelESC;
    static const std::string Event_Count_AdsShow_Inter_LevelExit;
    static const std::string Event_Count_AdsShow_Inter_WakeUp;

    // Skeletal animation names of map buttons, stars and boosters.
    static const std::string Star_Shining_in_map;
    // An animation is found by its exact name in the skeleton's exported data, so a text here and
    // the animation in the asset have to change together.
    static const std::string Star_Shining_loop_map;
    static const std::string Level_Normal_P_in;
    static const std::string Level_Normal_P_out;
    static const std::string Level_Normal_N_out;
    static const std::string Level_Normal_unlock;
    static const std::string Level_BOSS_P_in;
    static const std::string Level_BOSS_P_out;
    static const std::string Level_BOSS_N_in;
    static const std::string Level_BOSS_N_out;
    static const std::string Level_BOSS_unlock;
    static const std::string Level_BOSS_P_loop;
    static const std::string Level_BOSS_N_loop;
    static const std::string Tool_Mirror_Launch_Top;
    static const std::string Tool_Mirror_Launch_Middle;
    static const std::string Tool_Mirror_Launch_Bottom;
    static const std::string Tool_Mirror_Supply;
    static const std::string Tool_Mirror_Loop_Active;
    static const std::string Tool_Mirror_Loop_Guide;
    static const std::string Tool_Mirror_Loop_Normal;
    static const std::string Tool_Mirror_Loop_Empty;
    static const std::string Tool_Hand_Launch_In;
    static const std::string Tool_Hand_Move_In;
    static const std::string Tool_Hand_Move_Loop;
    static const std::string Tool_Hand_Move_Out;
    static const std::string Tool_Hand_Supply;
    static const std::string Tool_Hand_Loop_Active;
    static const std::string Tool_Hand_Loop_Guide;
    static const std::string Tool_Hand_Loop_Normal;
    static const std::string Tool_Hand_Loop_Empty;
    static const std::string Tool_FlyBroom_Launch;
    static const std::string Tool_FlyBroom_Supply;
    static const std::string Tool_FlyBroom_Loop_Active;
    static const std::string Tool_FlyBroom_Loop_Guide;
    static const std::string Tool_FlyBroom_Free_Use;
    static const std::string Tool_FlyBroom_Free_Use_Active;
    static const std::string Tool_FlyBroom_Ads_Use;
    static const std::string Tool_FlyBroom_Loop_Normal;
    static const std::string Tool_FlyBroom_Loop_Empty;
    static const std::string Tool_MagicCap_Launch_In;
    static const std::string Tool_MagicCap_Launch_Loop;
    static const std::string Tool_MagicCap_Launch_Out;
    static const std::string Tool_MagicCap_Supply;
    static const std::string Tool_MagicCap_Loop_Active;
    static const std::string Tool_MagicCap_Loop_Guide;
    static const std::string Tool_MagicCap_Free_Use;
    static const std::string Tool_MagicCap_Free_Use_Active;
    static const std::string Tool_MagicCap_Ads_Use;
    static const std::string Tool_MagicCap_Loop_Normal;
    static const std::string Tool_MagicCap_Loop_Empty;
    static const std::string Tool_Hammer_Launch;
    static const std::string Tool_Hammer_Supply;
    static const std::string Tool_Hammer_Loop_Active;
    static const std::string Tool_Hammer_Loop_Guide;
    static const std::string Tool_Hammer_Free_Use;
    static const std::string Tool_Hammer_Free_Use_Active;
    static const std::string Tool_Hammer_Ads_Use;
    static const std::string Tool_Hammer_Buy_Guide;
    static const std::string Tool_Hammer_Loop_Normal;
    static const std::string Tool_Hammer_Loop_Empty;

    // Loading curtain guide texts and the social login result text.
    static const std::string Loading_GuideText_0;
    static const std::string Loading_GuideText_1;
    static const std::string Loading_GuideText_2;
    static const std::string Loading_GuideText_3;
    static const std::string Loading_GuideText_4;
    static const std::string Loading_GuideText_5;
    static const std::string Loading_GuideText_6;
    static const std::string Loading_GuideText_7;
    static const std::string Loading_GuideText_8;
    static const std::string Loading_GuideText_9;
    static const std::string Loading_GuideText_10;
    static const std::string Loading_GuideText_11;
    // The numbered texts, 0 to 11, are separate members and not an array, so code that picks one
    // by number needs a case for each; a new text needs its case as well.
    static const std::string Loading_GuideText_default;
    static const std::string Success;

    // Used as a scope only: short names such as bless or hint_5 cannot clash with the members of
    // M_Functions itself.
    struct AniamtionAction {
        static const std::string baozha_5;
        static const std::string xunhuan_5;
        static const std::string hint_5;
        static const std::string baozha_xunhuan_5;
        static const std::string putong_xunhuan_5;
        static const std::string lighting_5;
        static const std::string harvestLightning;
        static const std::string bless;
        static const std::string Boss_AddBlood;
        static const std::string CollegeSkill_ShootItem;
        static const std::string CollegeSkill_FindKey;
    };

    // Sound event names passed to LevelSounds.PlayAudio.
    struct M_AudioName {
        // The compiler checks that the member exists, not that its text names a real sound event,
        // so a wrong text still builds and shows up only when the sound is due.
        static const std::string Hint5;
        static const std::string LevelFail;
        static const std::string Big_Bomb;
        static const std::string Task_Progress_Show;
        static const std::string Task_Progress_Out;
        static const std::string Rolling_dice;
        static const std::string Collect_Coin;
        static const std::string End_Start;
        static const std::string Secret_Gift;
        static const std::string FlowerField_Hit;
        static const std::string FlowerField_Collect;
        static const std::string Star_Light;
        static const std::string Star_Collect;
        static const std::string Add3Moves;
        static const std::string Boss_Hurt;
        static const std::string Combo;
        static const std::string Skill_fly;
        static const std::string SpecialItemDrop_Start_GemBox;
        static const std::string Item_UnlockNewArea;
        static const std::string Item_Donut_Creamed;
        static const std::string Monthly_Refresh;
        static const std::string Skill_GreenBall_Hit;
        static const std::string Skill_BlueBall_Emit;
        static const std::string Skill_VioletBall;
        static const std::string Skill_Yellow_ButterFly;
        static const std::string Skill_Orange_Magic;
        static const std::string Skill_Red_ThrowBall;
        static const std::string Voice_Skill_Launch;
        static const std::string Voice_Skill_Show;
        static const std::string Voice_Guide;
        static const std::string Item_DeriveBox_Open;
        static const std::string Item_Macaron_Out;
        static const std::string Item_Icecream_Blast;
        static const std::string Item_Machine_Create;
        static const std::string Voice_Lose;
        static const std::string Voice_Egg;
        static const std::string EndPop;
        static const std::string Cover_in;
        static const std::string GetItemReward;
        static const std::string UI_PushButton;
        static const std::string PopShow;
        // PopEnd and EndPop are two separate members. Both are strings, so the compiler accepts
        // one in place of the other.
        static const std::string PopEnd;
        static const std::string Item_shell_open;
        static const std::string Item_shell_collected;
        static const std::string Item_belt_start;
        static const std::string Item_cookiePack_blast;
        static const std::string Item_chocolateMachine_create;
        static const std::string Item_mushroom_creat;
        static const std::string Item_mushroom_collect;
        static const std::string Item_cookieGhost_clean;
        static const std::string Item_cookieGhost_collect;
        static const std::string Clean;
        static const std::string CollectItem;
        static const std::string CollectPCItem;
        static const std::string MultyItemCreate;
        static const std::string Voice_VictoryTag;
        static const std::string Voice_Judge;
        static const std::string ResetMap;
        static const std::string Skill_Bless;
        static const std::string Explosion;
        static const std::string ToolItem;
        static const std::string FoundSun;
        static const std::string SpecialItemDrop_Start;
        static const std::string SpecialItemDrop_End;
        static const std::string Item_Jelly_Copy;
        static const std::string Item_CandyBox_Open;
        // Written with a small d, unlike Item_Donut_Creamed: a case-sensitive search for one
        // spelling misses the other.
        static const std::string Item_donut_Collected;
        static const std::string Voice_CollectFish;
        static const std::string Voice_CollectFishBig;
        static const std::string Item_Jam;
        static const std::string VictoryCollectionsShow;
        static const std::string TataGumActive;
        static const std::string VictoryCardShow;
        static const std::string JokerDropChest;
        static const std::string CandyShow;
        static const std::string Voice_Haha;
        static const std::string Voice_OpenGift;
        static const std::string Item_Worm_Show;
        static const std::string Item_Worm_Collect;
    };

    // Tags of special items in level files.
    struct ItemString {
        // Level files carry these tags as text, so a value changed here needs the same change in
        // the files that use it, or their items no longer match.
        static const std::string YellowFlower;
        static const std::string CocoField;
        static const std::string PushRocket;
        static const std::string GopherCandy;
    };

    // --- Plain records ---
    struct LevelTarget {
        // Both counts start at 0, so a fresh record already owns as much as it needs. Set
        // NeedCount before comparing the two.
        int NeedCount = 0;
        int OwnCount = 0;
        std::string m_TargetSprite;             // sprite name
        engine::Vector3 ImageRotation{0, 0, 0}; // Euler angles; identity when made
    };
    // One shock wave queued for the board motion effects.
    struct MoveTerm {
        // The defaults make a complete wave: setting only the centre keeps power 1, time 1 and
        // range 2. The order of the fields matters to code that fills the record with a braced
        // list.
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
        // Kept as text, so comparing two records by it goes character by character: "9" comes
        // after "10".
        std::string Time;
        // The named values are 0, 1, 3 and 5. A number cast to this type is not checked, so a
        // stored 2 would give a value that matches no name.
        M_CollegeName College = M_CollegeName::nonCollege;
    };
    struct FriendLevelScore {
        std::string FBID;
        std::string m_HeadImg; // sprite name
        std::string Name;
        int Level = 1;
        // Level and rank start at 1, so a record that has not been filled looks like first place
        // on level 1. Fill it before showing or sorting it.
        int rank = 1;
        int Score = 0;
    };
    struct MapLevelData {
        std::string MapName;
        // The empty braces give 0. That is no map by the numbering of GetMapIndexFromLevel, which
        // starts at 1: level 30 gives (30 + 9) / 20 + 1 = 2, and level 31 gives 3.
        M_FightMaps MapIndex{};
        int LevelIndex = 0;
        engine::Vector2 LevelPos{0.0f, 0.0f};
    };

    // --- Modes ---
    static bool IsTestMod();
    // Fixed to false, so branches that wait for it stay off. It is an ordinary function and not
    // constexpr, so it cannot be used in a constant expression.
    static bool IsEditorMod() { return false; }
    // Reads isPlan_TestMap at each call: true, the starting value, gives "Test003_LvUp1" and false
    // gives "Normal003". The name is not stored, so changing the flag during a run changes the
    // group reported from then on.
    static std::string ABTestGroupName();

    // --- Random draws (the engine's one shared generator) ---
    static int RandomInt(int n);
    // The span borrows the caller's weights without copying them, so a vector or std::array of int
    // can be passed directly. The float rates of GrassAddRate do not fit this parameter.
    static int GetIndexByWeight(std::span<const int> weightArray);
    // Reseeds the shared generator with the second (0 to 59) of the local clock.
    static void SeedRandomFromClock();
    static void RefreshGrassRate();
    // GrassAddRate starts as 40, 30, 10, 10 and 10, which add up to 100. The entries are
    // percentages, so raising one means lowering another to keep that sum.
    static int GetRandomPowerOfGrass();

    // --- Wall-clock stamps: local seconds since 1970-01-01 00:00 ---
    static std::int64_t GetTimeStampToInt64();
    // Local stamps move with the time zone and with daylight saving. Two stamps taken ten minutes
    // apart across a one-hour change differ by 70 minutes or by -50, so do not mix them with UTC
    // times or take such a difference as elapsed time.
    static std::string GetTimeStamp();
    static int GetTodaysDate();
    // A double holds whole seconds of this size exactly; near 1.7 billion, neighbouring floats are
    // 128 seconds apart, so do not pass a stamp through a float on the way. The int result can
    // span about 68 years.
    static int GetSecondsSpan(double time);
    static int GetTimeLastToday();
    static int GetNextNoonTime();
    // By ISO 8601 a week belongs to the year that holds its Thursday. A 1 January that falls on a
    // Friday is therefore in week 53 of the year before, so the number alone does not tell the
    // year.
    static int GetIso8601WeekOfYear(double time);
    // Goes with GetBuildUsedTime: mark the start before asking for the time used. The NoobGuide
    // and Friend pairs below are to be called in the same order.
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
    // The larger of the two axis differences, each cut to a whole number first. Cells (2,3) and
    // (5,4) differ by 3 and 1, which gives 3; a diagonal neighbour is at distance 1. Pass cell
    // indexes, as a difference of 0.9 counts as 0. Pos_NoCell comes out near 10000, beyond the
    // reach of a board of nine cells.
    static int CheckDistanceByIndex(engine::Vector2 centerPos, engine::Vector2 checkPos);
    // Does nothing for a null item or one that is no longer alive, but the pointer must still be
    // valid, since alive() is called on it. Only z is written, so x and y stay. The row is not
    // clamped: row 3 gives z -6, and a row of 9 would give 0.
    static void SetItemLayer(engine::GameObject* m_item, int y);
    static void ShakeCamera(int power);
    static int GetSafeAreaHeight();

    // --- Clock guard of the solo activity: a clock set before the activity's start ends it ---
    static void CheatingInTesting();

    static int BoolToInt(bool value) { return value ? 1 : 0; }
    // Takes any non-zero number as true. What BoolToInt wrote reads back unchanged, but the other
    // way round loses the number: 2 becomes true, and then 1.
    static bool IntToBool(int value) { return value != 0; }
    // Stores the index without a range check and notifies nobody: the caller has to pass one that
    // exists and refresh what is already on screen. Until the first call the index is 0.
    static void SetThemeIndex(int index) { ThemeIndex = index; }
    static int GetThemeIndex() { return ThemeIndex; }
};
