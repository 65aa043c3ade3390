// The names of M_Functions: defined here once, rather than in every file that includes the
// header, whose start-up code would then build its own copies' guards and strings.
// They are made before the other static objects of the program (whose start-up code may
// read them), and so go after them at the end.

#include "foundation/tuning/M_Functions.h"

// Gives the static strings of M_Functions and of its nested AniamtionAction, M_AudioName and
// ItemString their values. Each definition builds one std::string during start-up, and const keeps
// it unchanged afterwards, so readers share one object per name. The definitions do not read one
// another and stand in runs that follow the members' prefixes. Member name and text often differ
// in case, word order or wording, so a text cannot in general be worked out from the name.
[[gnu::init_priority(1000)]] const std::string M_Functions::APPURL =
    "market://details?id=com.fizzlepop.match3";
// The attribute covers one object only, which is why each definition repeats it. Lower numbers run
// first and objects without the attribute run after those that have it, so a new name added
// without it could still be unbuilt when another file's start-up code reads it. Within this file
// equal priorities follow the order of the definitions.
[[gnu::init_priority(1000)]] const std::string M_Functions::LastLevel = "Dazev3_LastLevel";
// Neither this text nor the one before matches its member: the H is missing here, and LastLevel
// gains a "Dazev3_" prefix. Code that looks a value up by text has to use the text as written.
[[gnu::init_priority(1000)]] const std::string M_Functions::HupdateFilesCount = "UpdateFilesCount";
[[gnu::init_priority(1000)]] const std::string M_Functions::LastPoint_RichMan = "LastPoint_RichMan";
[[gnu::init_priority(1000)]] const std::string M_Functions::PrizeLevelPoint_RichMan =
    "PrizeLevelPoint_RichMan";
[[gnu::init_priority(1000)]] const std::string M_Functions::CompleteLastLevel_RichMan =
    "CompleteLastLevel_RichMan";
[[gnu::init_priority(1000)]] const std::string M_Functions::RepeatPutHouse = "RepeatPutHouse";
[[gnu::init_priority(1000)]] const std::string M_Functions::OnApplicationResume_ads =
    "OnApplicationResume_ads";
// The Event_Count_ prefix belongs to the C++ name only; the text begins at what follows it, here
// "OpenShop". Renaming the member leaves the event text as it was, while editing the text makes a
// different event name.
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_OpenShop = "OpenShop";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_PreStartLevel =
    "PreStartLevel";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_StartALevel = "StartALevel";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_ClickLevelPack =
    "ClickLevelPack";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Fabulous_Show =
    "Fabulous_Show";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Fabulous_Click =
    "Fabulous_Click";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_OutOfHeart = "OutOfHeart";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_PageRevive_Show =
    "RevivePage_Show";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Revive_Gold = "Revive_Gold";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Revive_Ads = "Revive_Ads";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Tool_Hammer = "Tool_Hammer";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Tool_FlyBroom =
    "Tool_FlyBroom";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Tool_MagicCap =
    "Tool_MagicCap";
// In the four coin entries the number is part of both name and text, and the order is 100, 550,
// 1200, 320. Position therefore says nothing about size, and an entry has to be picked by name.
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Click_Buy_Coin100 =
    "TryBuyCoin100";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Click_Buy_Coin550 =
    "TryBuyCoin550";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Click_Buy_Coin1200 =
    "TryBuyCoin1200";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Click_Buy_Coin320 =
    "TryBuyCoin320";
// The only TryBuy text whose item part starts in lower case: "TryBuybeginner" against
// "TryBuySweet" and "TryBuyGiant", though all three members end in lower case. std::string
// comparison heeds case, so the difference matters.
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Click_Buy_beginner =
    "TryBuybeginner";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Click_Buy_sweet =
    "TryBuySweet";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Click_Buy_giant =
    "TryBuyGiant";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Click_Buy_pack4 =
    "TryBuyPack4";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Click_Buy_pack5 =
    "TryBuyPack5";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Click_Buy_pack6 =
    "TryBuyPack6";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Click_Buy_piggy =
    "TryBuyPiggy";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Click_Buy_noads =
    "TryBuyNoads";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Click_Buy_vip499 =
    "TryBuyVip499";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Click_Buy_Novice =
    "TryBuyNovice";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Click_Buy_Weekly =
    "TryBuyWeekly";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Click_Buy_HeartHalfh =
    "TryBuyHeartHalfh";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Click_Buy_ItemPack =
    "TryBuyItemPack";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Click_Buy_SkinPack =
    "TryBuySkinPack";
// From here the ad event texts are paths of parts split by colons: "Ads", then "Video" or "Inter",
// then usually a place, then what happened. "Ads:Video:Daily:Appear" has four parts.
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsAppear_Video_Daily =
    "Ads:Video:Daily:Appear";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsShow_Video_Daily =
    "Ads:Video:Daily:Show";
// Adds a fifth part to the Show text above, so "Ads:Video:Daily:Show" is a prefix of this one.
// Counting by prefix would count clicks as shows; an exact match keeps them apart.
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsShow_Video_Daily_Click =
    "Ads:Video:Daily:Show:Click";
// The member says DailyBonus but the path says "Daily", so these three states sit under the same
// branch as the Appear and Show texts above. AdsReady, AdsNoReady and AdsNoNet are separate texts
// rather than one text with a value.
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_DailyBonus_AdsReady =
    "Ads:Video:Daily:AdsReady";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_DailyBonus_AdsNoReady =
    "Ads:Video:Daily:AdsNoReady";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_DailyBonus_AdsNoNet =
    "Ads:Video:Daily:AdsNoNet";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_PreGift_AdsReady =
    "Ads:Video:PreGift:AdsReady";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_PreGift_AdsNoReady =
    "Ads:Video:PreGift:AdsNoReady";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_PreGift_AdsNoNet =
    "Ads:Video:PreGift:AdsNoNet";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsAppear_Video_PreGift =
    "Ads:Video:PreGift:Appear";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsShow_Video_PreGift =
    "Ads:Video:PreGift:Show";
// The replay forms add "_Replay" to the last part instead of opening a new one, so they keep four
// parts: "AdsReady_Replay" is one ending. AdsNoNet has no replay form in this group, while the
// other four PreGift texts do.
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_PreGift_AdsReady_Replay =
    "Ads:Video:PreGift:AdsReady_Replay";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_PreGift_AdsNoReady_Replay =
    "Ads:Video:PreGift:AdsNoReady_Replay";
[[gnu::init_priority(
    1000)]] const std::string M_Functions::Event_Count_AdsAppear_Video_PreGift_Replay =
    "Ads:Video:PreGift:Appear_Replay";
[[gnu::init_priority(
    1000)]] const std::string M_Functions::Event_Count_AdsShow_Video_PreGift_Replay =
    "Ads:Video:PreGift:Show_Replay";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsAppear_Video_InLevel =
    "Ads:Video:Add1Step:Appear";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsShow_Video_InLevel =
    "Ads:Video:Add1Step:Show";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsAppear_Video_AddHeart =
    "Ads:Video:AddHeart:Appear";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsShow_Video_AddHeart =
    "Ads:Video:AddHeart:Show";
[[gnu::init_priority(
    1000)]] const std::string M_Functions::Event_Count_AdsShow_Video_AddHeart_Click =
    "Ads:Video:AddHeart:Show:Click";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsShow_Video_JokerPack =
    "Ads:Video:JokerPack:Show";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsShow_Video_Revive =
    "Ads:Video:Revive:Show";
// Show is in the member but not in the path: the last part is "X2" here and "Buy" in the next. A
// filter on paths ending in ":Show" misses both.
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsShow_Video_VictoryX2 =
    "Ads:Video:Victory:X2";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsShow_Video_VictoryBuy =
    "Ads:Video:Victory:Buy";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsShow_Video_TryAgain =
    "Ads:Video:Add2Step:TryAgain";
[[gnu::init_priority(
    1000)]] const std::string M_Functions::Event_Count_AdsShow_Video_TryAgain_Click =
    "Ads:Video:Add2Step:TryAgain:Click";
[[gnu::init_priority(
    1000)]] const std::string M_Functions::Event_Count_AdsShow_Video_UseToolForNoCol =
    "Ads:Video:UseTool:NoCollection";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsShow_Video_OnceMore =
    "Ads:Video:OnceMore:Show";
[[gnu::init_priority(
    1000)]] const std::string M_Functions::Event_Count_AdsShow_Video_OnceMore_Click =
    "Ads:Video:OnceMore:Show:Click";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsAppear_Video_GoldAds =
    "Ads:Video:GoldAds:Appear";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsShow_Video_GoldAds =
    "Ads:Video:GoldAds:Show";
// These four have three parts and no place, so on their own they do not tell which offer a video
// belonged to. The paths with a place, such as "Ads:Video:GoldAds:Show", carry that.
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Ads_Video_ReadyToShow =
    "Ads:Video:ReadyToShow";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Ads_Video_OnShow =
    "Ads:Video:OnShow";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Ads_Video_OnClose =
    "Ads:Video:OnClose";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Ads_Video_OnComplete =
    "Ads:Video:OnComplete";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Ads_Inter_OnShow =
    "Ads:Inter:OnShow";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Ads_Inter_OnClose =
    "Ads:Inter:OnClose";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Ads_Inter_Ready =
    "Ads:Inter:Ready";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Ads_Inter_NotReady =
    "Ads:Inter:NotReady";
// The victory offers are not under "Ads" but under "OfferVictory", with the offer second and the
// step last. The steps held here differ by offer: Double_Gold has Appear only, Use_Gold has Appear
// and Click, and Buy has Appear, Click and Complete.
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Victory_Double_Gold_Appear =
    "OfferVictory:Double_Gold:Appear";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Victory_Use_Gold_Appear =
    "OfferVictory:Use_Gold:Appear";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Victory_Buy_Appear =
    "OfferVictory:Buy:Appear";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Victory_Use_Gold_Click =
    "OfferVictory:Use_Gold:Click";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Victory_Buy_Click =
    "OfferVictory:Buy:Click";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Victory_Buy_Complete =
    "OfferVictory:Buy:Complete";
// Among the fail offers Revive1 has Appear and Click, while Revive2, Revive3 and the plain Revive
// have Click and Complete. A loop that builds "Revive" plus a number plus a step would therefore
// make texts with no member here, such as "OfferFail:Revive1:Complete".
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Fail_Revive1_Appear =
    "OfferFail:Revive1:Appear";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Fail_Revive1_Click =
    "OfferFail:Revive1:Click";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Fail_Revive2_Click =
    "OfferFail:Revive2:Click";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Fail_Revive3_Click =
    "OfferFail:Revive3:Click";
// Without a number this is a path of its own, not a total of the numbered ones. Since a colon
// follows "Revive" at once, "OfferFail:Revive:" is not a prefix of "OfferFail:Revive1:Click", but
// "OfferFail:Revive" is.
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Fail_Revive_Click =
    "OfferFail:Revive:Click";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Fail_Revive2_Complete =
    "OfferFail:Revive2:Complete";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Fail_Revive3_Complete =
    "OfferFail:Revive3:Complete";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Fail_Revive_Complete =
    "OfferFail:Revive:Complete";
// Ends in a colon, so the last part is still empty. Text joined straight after it becomes that
// part: adding "2" gives "Values:FailTimes_Pass:2". Without the colon the two would run together
// as "FailTimes_Pass2".
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Values_FailTimes_Pass =
    "Values:FailTimes_Pass:";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Values_StepLeft_Pass =
    "Values:StepLeft_Pass:";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Activity = "Activity:";
// Holds an ending alone. Joined to Event_Count_Activity, which ends in a colon, it reads
// "Activity:IconClick"; used by itself it says nothing of activities.
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_Activity_IconClick =
    "IconClick";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_SkinGain = "SkinGain:";
// The IAP_ texts are all lower case and have no "TryBuy", so they differ from the click events
// with like names: "itempack" here, "TryBuyItemPack" there.
[[gnu::init_priority(1000)]] const std::string M_Functions::IAP_ItemPack = "itempack";
[[gnu::init_priority(1000)]] const std::string M_Functions::IAP_HeartHalfHour = "hearthalfhour";
// The eight ShowType texts share "Ads:Inter:ShowType:" and differ in the last part, which keeps
// them side by side under one branch. The shared start has no member of its own, so a new ending
// needs the whole path typed again.
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsShow_Inter_IapCancel =
    "Ads:Inter:ShowType:IapCancel";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsShow_Inter_LevelFail =
    "Ads:Inter:ShowType:LevelFail";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsShow_Inter_LevelPass =
    "Ads:Inter:ShowType:LevelPass";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsShow_Inter_TitleESC =
    "Ads:Inter:ShowType:TitleESC";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsShow_Inter_MeunClick =
    "Ads:Inter:ShowType:MeunClick";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsShow_Inter_LevelESC =
    "Ads:Inter:ShowType:LevelESC";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsShow_Inter_LevelExit =
    "Ads:Inter:ShowType:LevelExit";
[[gnu::init_priority(1000)]] const std::string M_Functions::Event_Count_AdsShow_Inter_WakeUp =
    "Ads:Inter:ShowType:WakeUp";
// The member's in and loop show up as the endings "_RC" and "_XH". The same two endings mark in
// and loop for Tool_Hand_Move and Tool_MagicCap_Launch below.
[[gnu::init_priority(1000)]] const std::string M_Functions::Star_Shining_in_map = "XX_RC";
[[gnu::init_priority(1000)]] const std::string M_Functions::Star_Shining_loop_map = "XX_XH";
// Level texts put "putongGQ" or "bossGQ" first and the action last: "ruchang" for in, "tuichang"
// for out, "jiesuo" for unlock. The boss set adds "xunhuan" for loop, which the normal set has no
// member for.
[[gnu::init_priority(1000)]] const std::string M_Functions::Level_Normal_P_in = "putongGQ_ruchang";
[[gnu::init_priority(1000)]] const std::string M_Functions::Level_Normal_P_out =
    "putongGQ_tuichang";
// Same text as Level_Normal_P_out, so at run time the P and N outs of a normal level cannot be
// told apart by text. They are still two objects: changing one text leaves the other as it was.
// There is also no Level_Normal_N_in in this list.
[[gnu::init_priority(1000)]] const std::string M_Functions::Level_Normal_N_out =
    "putongGQ_tuichang";
[[gnu::init_priority(1000)]] const std::string M_Functions::Level_Normal_unlock = "putongGQ_jiesuo";
[[gnu::init_priority(1000)]] const std::string M_Functions::Level_BOSS_P_in = "bossGQ_ruchang";
[[gnu::init_priority(1000)]] const std::string M_Functions::Level_BOSS_P_out = "bossGQ_tuichang";
// The N forms of a boss level put "W" between stem and action, so in, out and loop each have two
// texts, such as "bossGQ_ruchang" and "bossGQ_W_ruchang". Unlock has a single text with no P or N.
[[gnu::init_priority(1000)]] const std::string M_Functions::Level_BOSS_N_in = "bossGQ_W_ruchang";
[[gnu::init_priority(1000)]] const std::string M_Functions::Level_BOSS_N_out = "bossGQ_W_tuichang";
[[gnu::init_priority(1000)]] const std::string M_Functions::Level_BOSS_unlock = "bossGQ_jiesuo";
[[gnu::init_priority(1000)]] const std::string M_Functions::Level_BOSS_P_loop = "bossGQ_xunhuan";
[[gnu::init_priority(1000)]] const std::string M_Functions::Level_BOSS_N_loop = "bossGQ_W_xunhuan";
// Top, middle and bottom are numbered 1, 2 and 3 in the texts. The three are separate members and
// not an array, so a position has to be mapped to its member by hand.
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Mirror_Launch_Top =
    "jingzi_shifa1";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Mirror_Launch_Middle =
    "jingzi_shifa2";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Mirror_Launch_Bottom =
    "jingzi_shifa3";
// The ending "_lan_JS" after the tool's stem marks Supply for all five tools: "jingzi", "shou",
// "shaoba", "maozi" and "chuizi". Loop_Empty shares the "lan" part, as "_lan_XH".
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Mirror_Supply = "jingzi_lan_JS";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Mirror_Loop_Active =
    "jingzi_huang_XZ_XH";
// Guide texts put the tool's stem at the end and use "XH2", so they cannot be made by adding an
// ending to the stem, as Supply and the Active, Normal and Empty loops could.
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Mirror_Loop_Guide =
    "huang_XZ_XH2_jingzi";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Mirror_Loop_Normal =
    "jingzi_huang_XH";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Mirror_Loop_Empty =
    "jingzi_lan_XH";
// The hand's launch is "shou_RC" alone, with no loop or out beside it; the move set adds "Z" and
// runs in, loop, out as "RC", "XH", "TC". Without the "Z" the move-in would name the launch.
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Hand_Launch_In = "shou_RC";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Hand_Move_In = "shou_Z_RC";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Hand_Move_Loop = "shou_Z_XH";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Hand_Move_Out = "shou_Z_TC";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Hand_Supply = "shou_lan_JS";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Hand_Loop_Active =
    "shou_huang_XZ_XH";
// The hand and mirror guides end in the bare stem, while those of the broom, cap and hammer add
// "_try". The hand and mirror also have no Free_Use or Ads_Use members.
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Hand_Loop_Guide =
    "huang_XZ_XH2_shou";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Hand_Loop_Normal = "shou_huang_XH";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Hand_Loop_Empty = "shou_lan_XH";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_FlyBroom_Launch = "shaoba_shifa2";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_FlyBroom_Supply = "shaoba_lan_JS";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_FlyBroom_Loop_Active =
    "shaoba_huang_XZ_XH";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_FlyBroom_Loop_Guide =
    "huang_XZ_XH2_shaoba_try";
// The free loop is the normal loop's text plus "_free"; the active one is the guide's text with
// "_free" in place of "_try". So "shaoba_huang_XH" gives "shaoba_huang_XH_free", and
// "huang_XZ_XH2_shaoba_try" gives "huang_XZ_XH2_shaoba_free". The cap and hammer follow the same
// rule.
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_FlyBroom_Free_Use =
    "shaoba_huang_XH_free";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_FlyBroom_Free_Use_Active =
    "huang_XZ_XH2_shaoba_free";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_FlyBroom_Ads_Use =
    "shaoba_GG_XH_ads";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_FlyBroom_Loop_Normal =
    "shaoba_huang_XH";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_FlyBroom_Loop_Empty =
    "shaoba_lan_XH";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_MagicCap_Launch_In =
    "maozi_shifa_RC";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_MagicCap_Launch_Loop =
    "maozi_shifa_XH";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_MagicCap_Launch_Out =
    "maozi_shifa_TC";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_MagicCap_Supply = "maozi_lan_JS";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_MagicCap_Loop_Active =
    "maozi_huang_XZ_XH";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_MagicCap_Loop_Guide =
    "huang_XZ_XH2_maozi_try";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_MagicCap_Free_Use =
    "maozi_huang_XH_free";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_MagicCap_Free_Use_Active =
    "huang_XZ_XH2_maozi_free";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_MagicCap_Ads_Use =
    "maozi_GG_XH_ads";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_MagicCap_Loop_Normal =
    "maozi_huang_XH";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_MagicCap_Loop_Empty =
    "maozi_lan_XH";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Hammer_Launch = "chuizi_shifa";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Hammer_Supply = "chuizi_lan_JS";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Hammer_Loop_Active =
    "chuizi_huang_XZ_XH";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Hammer_Loop_Guide =
    "huang_XZ_XH2_chuizi_try";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Hammer_Free_Use =
    "chuizi_huang_XH_free";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Hammer_Free_Use_Active =
    "huang_XZ_XH2_chuizi_free";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Hammer_Ads_Use =
    "chuizi_GG_XH_ads";
// The hammer alone has a Buy_Guide, and despite Guide in its name the text follows Ads_Use:
// "chuizi_GG_XH_" with "buy" in place of "ads". It does not have the "XH2" of the guides.
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Hammer_Buy_Guide =
    "chuizi_GG_XH_buy";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Hammer_Loop_Normal =
    "chuizi_huang_XH";
[[gnu::init_priority(1000)]] const std::string M_Functions::Tool_Hammer_Loop_Empty =
    "chuizi_lan_XH";
// Whole English phrases, not keys. The thirteen texts are separate members and not an array, so
// code that goes from an index to a text must name each one, and a new Loading_GuideText_12 would
// have no effect until such code names it too.
[[gnu::init_priority(1000)]] const std::string M_Functions::Loading_GuideText_0 =
    "Bless 5 target runes more quantities randomly";
// The amount is typed into the phrase, here 3 and above 5. Nothing in these definitions links it
// to the rule that does the changing, so a change of amount means editing this text as well.
[[gnu::init_priority(1000)]] const std::string M_Functions::Loading_GuideText_1 =
    "Change 3 other runes to target runes";
[[gnu::init_priority(1000)]] const std::string M_Functions::Loading_GuideText_2 =
    "Change a normal rune to a bat";
[[gnu::init_priority(1000)]] const std::string M_Functions::Loading_GuideText_3 =
    "Change a normal rune to a beam rune";
[[gnu::init_priority(1000)]] const std::string M_Functions::Loading_GuideText_4 =
    "Hint the hidden sun location";
[[gnu::init_priority(1000)]] const std::string M_Functions::Loading_GuideText_5 = "Break 3 ices";
[[gnu::init_priority(1000)]] const std::string M_Functions::Loading_GuideText_6 = "Break 2 rocks";
[[gnu::init_priority(1000)]] const std::string M_Functions::Loading_GuideText_7 = "Hit 2 books";
[[gnu::init_priority(1000)]] const std::string M_Functions::Loading_GuideText_8 =
    "Hit 2 Chrismas Gifts";
[[gnu::init_priority(1000)]] const std::string M_Functions::Loading_GuideText_9 = "Untie two runes";
[[gnu::init_priority(1000)]] const std::string M_Functions::Loading_GuideText_10 =
    "Clear 3 scorched earth";
[[gnu::init_priority(1000)]] const std::string M_Functions::Loading_GuideText_11 =
    "Crack 2 eggs randomly";
[[gnu::init_priority(1000)]] const std::string M_Functions::Loading_GuideText_default =
    "Bats Aim at the Target Directly";
[[gnu::init_priority(1000)]] const std::string M_Functions::Success = "SUCCESS";
// A C++ name cannot start with a digit, so the 5 that opens the text goes to the end of the
// member: "5_baozha" becomes baozha_5. hint_5 below needs no such turn, as its text starts with a
// letter.
[[gnu::init_priority(1000)]] const std::string M_Functions::AniamtionAction::baozha_5 = "5_baozha";
[[gnu::init_priority(1000)]] const std::string M_Functions::AniamtionAction::xunhuan_5 =
    "5_xunhuan";
[[gnu::init_priority(1000)]] const std::string M_Functions::AniamtionAction::hint_5 = "hint_5";
[[gnu::init_priority(1000)]] const std::string M_Functions::AniamtionAction::baozha_xunhuan_5 =
    "5_baozha_xunhuan";
[[gnu::init_priority(1000)]] const std::string M_Functions::AniamtionAction::putong_xunhuan_5 =
    "5_putong_xunhuan";
// The same text as harvestLightning below, held in two objects. Code that compares texts sees them
// as one name, and an edit here does not reach the other.
[[gnu::init_priority(1000)]] const std::string M_Functions::AniamtionAction::lighting_5 =
    "jiesuan_shandian";
[[gnu::init_priority(1000)]] const std::string M_Functions::AniamtionAction::harvestLightning =
    "jiesuan_shandian";
[[gnu::init_priority(1000)]] const std::string M_Functions::AniamtionAction::bless =
    "zhufu_ruchang";
[[gnu::init_priority(1000)]] const std::string M_Functions::AniamtionAction::Boss_AddBlood =
    "BOSS_JX";
[[gnu::init_priority(
    1000)]] const std::string M_Functions::AniamtionAction::CollegeSkill_ShootItem = "JN_TH";
[[gnu::init_priority(1000)]] const std::string M_Functions::AniamtionAction::CollegeSkill_FindKey =
    "JN_YS";
// Differs from AniamtionAction::hint_5 in the capital H: "Hint_5" here, "hint_5" there. Both
// members are std::string, so passing the wrong one still compiles.
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Hint5 = "Hint_5";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::LevelFail = "Fail";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Big_Bomb = "big_bomb";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Task_Progress_Show =
    "task_progress_show";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Task_Progress_Out =
    "task_progress_out";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Rolling_dice =
    "rolling_dice";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Collect_Coin =
    "collect_coin";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::End_Start = "end_start";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Secret_Gift =
    "secret_gift";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::FlowerField_Hit =
    "Item_flowerField_hit";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::FlowerField_Collect =
    "Item_flowerField_collect";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Star_Light =
    "Item_star_light";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Star_Collect =
    "Item_star_collect";
// A plus sign cannot stand in a C++ name, so Add takes its place in the member; the text keeps "+"
// and a lower-case "moves".
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Add3Moves = "+3moves";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Boss_Hurt = "BOSS_Hurt";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Combo = "combo";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Skill_fly = "skill_fly";
// Name and text share nothing here: the text is "Item_diamond_Collected", not a form of
// "SpecialItemDrop_Start", which has a member of its own further down. This definition is what
// ties the two together.
[[gnu::init_priority(
    1000)]] const std::string M_Functions::M_AudioName::SpecialItemDrop_Start_GemBox =
    "Item_diamond_Collected";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Item_UnlockNewArea =
    "Item_unlockNewArea";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Item_Donut_Creamed =
    "Item_donut_Creamed";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Monthly_Refresh =
    "new_event_refreshed";
// The colour in the six members from green to red is left out of their texts, which name the
// effect instead: Skill_VioletBall is "skill_bubble" and Skill_Orange_Magic is "skill_magicHat".
// These definitions are where each colour is tied to its text.
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Skill_GreenBall_Hit =
    "skill_ball_hit";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Skill_BlueBall_Emit =
    "skill_baseball_hit";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Skill_VioletBall =
    "skill_bubble";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Skill_Yellow_ButterFly =
    "skill_butterfly_fly";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Skill_Orange_Magic =
    "skill_magicHat";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Skill_Red_ThrowBall =
    "skill_king_throwBall";
// From here to Item_Worm_Collect the text repeats the member name letter for letter, case
// included. Renaming a member does not call for a new text, and a new text would no longer match
// anything stored under the old one.
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Voice_Skill_Launch =
    "Voice_Skill_Launch";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Voice_Skill_Show =
    "Voice_Skill_Show";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Voice_Guide =
    "Voice_Guide";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Item_DeriveBox_Open =
    "Item_DeriveBox_Open";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Item_Macaron_Out =
    "Item_Macaron_Out";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Item_Icecream_Blast =
    "Item_Icecream_Blast";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Item_Machine_Create =
    "Item_Machine_Create";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Voice_Lose = "Voice_Lose";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Voice_Egg = "Voice_Egg";
// EndPop here and PopEnd a few lines down are two names with the same halves in opposite order,
// and "end_start" above is a third.
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::EndPop = "EndPop";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Cover_in = "Cover_in";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::GetItemReward =
    "GetItemReward";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::UI_PushButton =
    "UI_PushButton";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::PopShow = "PopShow";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::PopEnd = "PopEnd";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Item_shell_open =
    "Item_shell_open";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Item_shell_collected =
    "Item_shell_collected";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Item_belt_start =
    "Item_belt_start";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Item_cookiePack_blast =
    "Item_cookiePack_blast";
[[gnu::init_priority(
    1000)]] const std::string M_Functions::M_AudioName::Item_chocolateMachine_create =
    "Item_chocolateMachine_create";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Item_mushroom_creat =
    "Item_mushroom_creat";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Item_mushroom_collect =
    "Item_mushroom_collect";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Item_cookieGhost_clean =
    "Item_cookieGhost_clean";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Item_cookieGhost_collect =
    "Item_cookieGhost_collect";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Clean = "Clean";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::CollectItem =
    "CollectItem";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::CollectPCItem =
    "CollectPCItem";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::MultyItemCreate =
    "MultyItemCreate";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Voice_VictoryTag =
    "Voice_VictoryTag";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Voice_Judge =
    "Voice_Judge";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::ResetMap = "ResetMap";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Skill_Bless =
    "Skill_Bless";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Explosion = "Explosion";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::ToolItem = "ToolItem";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::FoundSun = "FoundSun";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::SpecialItemDrop_Start =
    "SpecialItemDrop_Start";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::SpecialItemDrop_End =
    "SpecialItemDrop_End";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Item_Jelly_Copy =
    "Item_Jelly_Copy";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Item_CandyBox_Open =
    "Item_CandyBox_Open";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Item_donut_Collected =
    "Item_donut_Collected";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Voice_CollectFish =
    "Voice_CollectFish";
// The text for the plain fish is the start of this one, so a lookup by prefix would find both
// where an exact one finds a single name.
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Voice_CollectFishBig =
    "Voice_CollectFishBig";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Item_Jam = "Item_Jam";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::VictoryCollectionsShow =
    "VictoryCollectionsShow";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::TataGumActive =
    "TataGumActive";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::VictoryCardShow =
    "VictoryCardShow";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::JokerDropChest =
    "JokerDropChest";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::CandyShow = "CandyShow";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Voice_Haha = "Voice_Haha";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Voice_OpenGift =
    "Voice_OpenGift";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Item_Worm_Show =
    "Item_Worm_Show";
[[gnu::init_priority(1000)]] const std::string M_Functions::M_AudioName::Item_Worm_Collect =
    "Item_Worm_Collect";
// Item codes are upper case with no separators, and only some keep the whole name: "COCOFIELD" and
// "GOPHERCANDY" do, "YELLOWFL" is cut short and "PUSH" drops Rocket. Upper-casing a member name
// therefore does not give its code.
[[gnu::init_priority(1000)]] const std::string M_Functions::ItemString::YellowFlower = "YELLOWFL";
[[gnu::init_priority(1000)]] const std::string M_Functions::ItemString::CocoField = "COCOFIELD";
[[gnu::init_priority(1000)]] const std::string M_Functions::ItemString::PushRocket = "PUSH";
// Built last of this file's strings and, by the language's rule of reverse order, destroyed first
// at exit. Static objects built after these strings are destroyed before them, so their
// destructors can still read the names here.
[[gnu::init_priority(1000)]] const std::string M_Functions::ItemString::GopherCandy = "GOPHERCANDY";
