// Boosters on a real level scene: what each booster takes as its target and which cells it
// clears, the board settling after each, the booster buttons' states and the purchase panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/PlatformSeen.h"
#include "engine/Clock.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "foundation/tuning/M_Functions.h"
#include "engine/Render.h"
#include "level/GetMoreTool.h"
#include "board/ToolAnimation.h"
#include "level/ToolManager.h"
#include "mechanics/StoneManager.h"
#include "ui/RewardClaimPopup.h"
#include "board/SquareManager.h"
#include "level_scene_fixture.h"

namespace {

using Cells = std::multiset<std::pair<int, int>>;

class Boosters : public LevelSceneTest {
protected:
    // Level 1 settled with every booster button shown, no swap making a run.
    void OpenSettled(int unlocked = 5) {
        Open(1);
        engine::Prefs::SetInt("Dazev3_Tools_UnclockNum", unlocked);
        engine::Engine::Reset(); // again, with the unlock count written before the scene
        engine::Prefs::OpenInMemory();
        engine::Prefs::SetInt("MapLevel", 1);
        engine::Prefs::SetInt("guide_1", 1);
        engine::Prefs::SetInt("Dazev3_Tools_UnclockNum", unlocked);
        LevelScene::Build();
        gp = M_GamePlay::Instance.get();
        lm = LevelManager::Instance.get();
        mm = MarchManager::Instance.get();
        ASSERT_TRUE(RunToPlaying());
        PaintOneMoveAtTheTopLeft();
    }
    void Arm(M_Tool_Type kind) {
        gp->m_tool_Type = kind;
        gp->m_gameState(M_GameState::useTools);
    }
    engine::GameObject* At(int x, int y) {
        ItemManager* im = gp->ItemAt(x, y);
        return im ? &im->gameObject() : nullptr;
    }
    Cells Listed() const {
        Cells out;
        for (const auto& c : gp->m_toolDestryItem)
            out.insert({static_cast<int>(c.x), static_cast<int>(c.y)});
        return out;
    }
    std::vector<ToolManager*> Buttons() {
        std::vector<ToolManager*> out;
        for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(ToolManager::kTag))
            out.push_back(go->GetComponent<ToolManager>());
        return out;
    }
    ToolManager* Button(M_Tool_Type kind) {
        for (ToolManager* tm : Buttons())
            if (tm->m_toolType == kind) return tm;
        return nullptr;
    }
    void Tap(ToolManager* tm) { tm->OnButtonClick(tm->Button_Tool.get(), engine::Vector3{}); }
    static int GoldCosts() {
        // Gold sink events of the item type "BuyTool".
        int n = 0;
        for (const SdkEvent& e : AnalyticsSink::Of("resource"))
            n += e.fields[0] == "sink" && e.fields[3] == "BuyTool" ? 1 : 0;
        return n;
    }
};

TEST_F(Boosters, CellListsOfTheHammerTheFlyBroomAndTheMagicCap) {
    // The magic cap on a row special: every item of its colour, special or not.
    OpenSettled();
    gp->ItemAt(2, 2)->ItemType = M_ItemType::FourMarch_Row;
    const M_ItemColor c = gp->ItemAt(2, 2)->m_Color;
    Cells colour;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (gp->ItemAt(x, y)->m_Color == c) colour.insert({x, y});
    Arm(M_Tool_Type::MagicCap);
    ASSERT_TRUE(gp->ClickUp(At(2, 2)));
    EXPECT_EQ(gp->m_gameState(), M_GameState::waitToolLaunch);
    gp->LaunchTool();
    EXPECT_EQ(Listed(), colour);
    EXPECT_TRUE(RunToPlaying(15));

    // The fly broom in column 3 whose top row is 6: rows 0..6 of the column and the whole row,
    // the target twice; a dragon on an unlocked square is skipped, on a locked one listed.
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        OpenSettled();
        lm->ColumnTopLine[3] = 6;
        gp->ItemAt(7, 4)->ItemType = M_ItemType::Dragon;
        gp->SquareAt(7, 4)->isLock = locked;
        Arm(M_Tool_Type::FlyBroom);
        ASSERT_TRUE(gp->ClickUp(At(3, 4)));
        gp->LaunchTool();
        Cells broom;
        for (int y = 0; y <= 6; ++y)
            broom.insert({3, y});
        for (int x = 0; x < 9; ++x)
            if (x != 7 || locked) broom.insert({x, 4});
        EXPECT_EQ(Listed(), broom);
        EXPECT_EQ(Listed().count({3, 4}), 2u);
    }
}

TEST_F(Boosters, TargetsEachBoosterRefuses) {
    struct Case {
        const char* name;
        M_Tool_Type tool;
        std::function<engine::GameObject*()> target;
        bool taken;
    };
    auto gemBox = [this](bool open) {
        return [this, open] {
            engine::GameObject* go = At(4, 4);
            go->GetComponent<ItemManager>()->ItemType =
                open ? M_ItemType::GemBoxOpen : M_ItemType::GemBoxClose;
            go->AddComponent<StoneManager>().gemBoxIsClose = !open;
            return go;
        };
    };
    std::function<engine::GameObject*()> gum = [this] {
        engine::GameObject& g = engine::GameObject::Create("TataGum_4_4", &gp->transform());
        g.transform().localPosition = At(4, 4)->transform().localPosition;
        return &g;
    };
    auto kind = [this](M_ItemType type) {
        return [this, type] {
            gp->ItemAt(4, 4)->ItemType = type;
            return At(4, 4);
        };
    };
    const Case cases[] = {
        {"hammer on a closed gem box", M_Tool_Type::Hammer, gemBox(false), false},
        {"hammer on an open gem box", M_Tool_Type::Hammer, gemBox(true), true},
        {"hammer on a dragon", M_Tool_Type::Hammer, kind(M_ItemType::Dragon), false},
        {"hammer on gum", M_Tool_Type::Hammer, gum, true},
        {"magic cap on gum", M_Tool_Type::MagicCap, gum, false},
        {"magic cap on a row special", M_Tool_Type::MagicCap, kind(M_ItemType::FourMarch_Row),
         true},
        {"exchange on a striped candy", M_Tool_Type::ExchangeItems,
         kind(M_ItemType::FourMarch_Column), false},
        {"exchange on gum", M_Tool_Type::ExchangeItems, gum, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSettled();
        Arm(c.tool);
        engine::GameObject* target = c.target();
        EXPECT_EQ(gp->ClickUp(target), c.taken);
        EXPECT_EQ(gp->m_gameState(), c.taken ? M_GameState::waitToolLaunch : M_GameState::useTools);
    }
    // The exchange: the same candy twice is refused; the second candy launches.
    OpenSettled();
    Arm(M_Tool_Type::ExchangeItems);
    ASSERT_TRUE(gp->ClickUp(At(4, 4)));
    EXPECT_EQ(gp->m_gameState(), M_GameState::useTools); // one hand placed, still aiming
    EXPECT_FALSE(gp->ClickUp(At(4, 4)));
    EXPECT_TRUE(gp->ClickUp(At(6, 1)));
    EXPECT_EQ(gp->m_gameState(), M_GameState::waitToolLaunch);
}

// Each booster armed with its button and aimed at a candy: the board waits for its animation,
// clears (or swaps, or shuffles), settles, and one booster is spent.
TEST_F(Boosters, EachBoosterLaunchesThroughItsAnimationAndTheBoardSettles) {
    const M_Tool_Type kinds[] = {M_Tool_Type::Hammer, M_Tool_Type::FlyBroom, M_Tool_Type::MagicCap,
                                 M_Tool_Type::ExchangeItems, M_Tool_Type::ResetAllItems};
    for (M_Tool_Type kind : kinds) {
        SCOPED_TRACE(EnumName(kind));
        OpenSettled();
        ToolManager* tm = Button(kind);
        if (!tm) { // the menu shows no button for the exchange and the mirror
            std::vector<ToolManager*> all = ToolManager::CreateButtons(gp->transform());
            tm = all[static_cast<std::size_t>(kind)];
            tm->gameObject().SetActive(true);
            tm->InitButtonTool(kind);
        }
        const int before = M_GameData::getToolCount(kind);
        const int moves = lm->StepLeft;
        engine::GameObject* a = At(4, 4);
        engine::GameObject* b = At(4, 6);
        Tap(tm);
        ASSERT_EQ(gp->m_gameState(), M_GameState::useTools);
        EXPECT_TRUE(tm->isActive);
        ASSERT_TRUE(gp->ClickUp(a));
        if (kind == M_Tool_Type::ExchangeItems) {
            ASSERT_TRUE(gp->ClickUp(b));
        }
        EXPECT_EQ(gp->m_gameState(), M_GameState::waitToolLaunch);
        ASSERT_TRUE(RunUntil([&] { return gp->m_gameState() != M_GameState::waitToolLaunch; }, 8));
        ASSERT_TRUE(RunToPlaying(20)) << EnumName(gp->m_gameState());
        EXPECT_TRUE(
            RunUntil([] { return !engine::GameObject::FindObjectOfType<ToolAnimation>(); }, 5));
        EXPECT_EQ(M_GameData::getToolCount(kind), before - 1);
        EXPECT_FALSE(tm->isActive);
        EXPECT_EQ(lm->StepLeft, moves);           // a booster is not a move
        if (kind == M_Tool_Type::ExchangeItems) { // the two candies changed places
            EXPECT_EQ(At(4, 4), b);
            EXPECT_EQ(At(4, 6), a);
        }
    }
}

// The exchange called off with one hand placed: the hand puts its candy back and leaves, the
// board plays on, nothing is spent. A hand right of the middle is mirrored; a booster's object
// is hidden on its first frame and whole from its second.
TEST_F(Boosters, ExchangeCalledOffAndTheHandsLook) {
    OpenSettled();
    std::vector<ToolManager*> all = ToolManager::CreateButtons(gp->transform());
    ToolManager* hand = all[3];
    hand->gameObject().SetActive(true);
    hand->InitButtonTool(M_Tool_Type::ExchangeItems);
    Tap(hand);
    engine::GameObject* candy = At(7, 4);
    ASSERT_TRUE(gp->ClickUp(candy));
    ToolAnimation* anim = gp->m_FirtFingerAnim.get();
    ASSERT_NE(anim, nullptr);
    EXPECT_FLOAT_EQ(anim->transform().localEulerAngles.y, 180); // right of x 0
    EXPECT_FLOAT_EQ(anim->transform().localScale.x, 0);
    Frame(); // its first frame: still hidden
    EXPECT_FLOAT_EQ(anim->transform().localScale.x, 0);
    Frame();
    EXPECT_FLOAT_EQ(anim->transform().localScale.x, 1);
    Tap(hand); // disarm
    EXPECT_FALSE(hand->isActive);
    EXPECT_TRUE(gp->m_ExchangeItems.empty());
    EXPECT_TRUE(anim->isExchangeCancle);
    EXPECT_TRUE(RunUntil([] { return !engine::GameObject::FindObjectOfType<ToolAnimation>(); }, 5));
    EXPECT_EQ(At(7, 4), candy); // back in its own cell
    EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::ExchangeItems), 2);
    EXPECT_TRUE(RunToPlaying(5));
}

TEST(BoosterHands, CarryPathAndTime) {
    // Two neighbours 160 apart take 0.12 s; opposite corners of the board about 1.36 s.
    EXPECT_NEAR(ToolAnimation::ExchangeDuration(160), 0.12f, 1e-6f);
    EXPECT_NEAR(ToolAnimation::ExchangeDuration(std::hypot(1280.f, 1280.f)), 1.36f, 0.01f);
    // The path bends to the left of the direction of travel.
    const engine::Vector2 m = ToolAnimation::ExchangeMiddle({0, 0}, {1000, 0});
    EXPECT_FLOAT_EQ(m.x, 300);
    EXPECT_FLOAT_EQ(m.y, 200);
}

TEST_F(Boosters, ButtonStates) {
    OpenSettled();
    ToolManager* hammer = Button(M_Tool_Type::Hammer);
    ToolManager* broom = Button(M_Tool_Type::FlyBroom);
    ASSERT_NE(hammer, nullptr);
    ASSERT_NE(broom, nullptr);
    EXPECT_EQ(Buttons().size(), 3u); // unlock count 5: hammer, fly broom, magic cap
    EXPECT_EQ(hammer->CurrentAnimation(), "chuizi_huang_XH");

    // Arming and disarming; arming another sends the first home.
    Tap(hammer);
    EXPECT_EQ(gp->m_gameState(), M_GameState::useTools);
    EXPECT_EQ(gp->m_tool_Type, M_Tool_Type::Hammer);
    EXPECT_EQ(hammer->CurrentAnimation(), "chuizi_huang_XZ_XH");
    Tap(broom);
    EXPECT_TRUE(broom->isActive);
    EXPECT_FALSE(hammer->isActive);
    EXPECT_EQ(gp->m_tool_Type, M_Tool_Type::FlyBroom);
    Tap(broom);
    EXPECT_FALSE(broom->isActive);
    EXPECT_EQ(gp->m_gameState(), M_GameState::playing);

    // One free use (a watched video) is spent before the stock.
    hammer->RefreshFreeUseThisTool();
    EXPECT_EQ(hammer->CurrentAnimation(), "chuizi_huang_XH_free");
    hammer->TryUseTool(M_Tool_Type::Hammer);
    EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::Hammer), 2);
    EXPECT_FALSE(hammer->bHasOneFreeTime);
    hammer->TryUseTool(M_Tool_Type::Hammer);
    EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::Hammer), 1);
    broom->TryUseTool(M_Tool_Type::Hammer); // another kind's use spends nothing here
    EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::FlyBroom), 2);

    // Empty, no free time, no video: the tap opens the purchase panel, the board plays on.
    M_GameData::ResetTool(M_Tool_Type::Hammer, 0);
    hammer->ResetAnimation(false);
    EXPECT_EQ(hammer->CurrentAnimation(), "chuizi_lan_XH");
    Tap(hammer);
    EXPECT_EQ(gp->m_gameState(), M_GameState::playing);
    EXPECT_NE(engine::GameObject::FindObjectOfType<GetMoreTool>(), nullptr);

    // A video offer: the tap asks for the video; its end grants one free use.
    hammer->GuideAdsUseThisTool();
    EXPECT_EQ(hammer->CurrentAnimation(), "chuizi_GG_XH_ads");
    Tap(hammer);
    EXPECT_FALSE(hammer->bCanAdsUseTools);
    ASSERT_TRUE(Aux_PlatformAndroid::AnswerVideo(true, true));
    Frames(20); // the reward comes a quarter second after the video's answer
    EXPECT_TRUE(hammer->bHasOneFreeTime);
    Tap(hammer);
    EXPECT_TRUE(hammer->isActive);
    EXPECT_EQ(hammer->CurrentAnimation(), "huang_XZ_XH2_chuizi_free");
}

// During a tutorial step a booster takes only what lies in the step's zone (the middle 3 x 3
// cells here): a target candy, by its place on the board whatever the board's offset, and the
// tap on a button, by the touch's world point.
TEST_F(Boosters, ATutorialStepTakesOnlyWhatLiesInItsZone) {
    struct Case {
        const char* name;
        engine::Vector2 offset; // the board's offset on the screen
        int x, y;               // the target candy
        bool taken;
    };
    const Case cases[] = {
        {"the middle candy", {0, 0}, 4, 4, true},
        {"a candy at the zone's edge", {0, 0}, 5, 4, true},
        {"a candy outside the zone", {0, 0}, 6, 4, false},
        {"an edge candy on a shifted board", {80, 0}, 3, 4, true},
        {"a candy outside, on a shifted board", {80, 0}, 2, 4, false},
    };
    const engine::Vector2 offset = M_Functions::GamePosOffset;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSettled();
        M_Functions::GamePosOffset = c.offset;
        lm->isGuiding = true;
        lm->ActivePosMin_Guide = {-160, -160};
        lm->ActivePosMax_Guide = {160, 160};
        Arm(M_Tool_Type::Hammer);
        EXPECT_EQ(gp->ClickUp(At(c.x, c.y)), c.taken);
        EXPECT_EQ(gp->m_gameState(), c.taken ? M_GameState::waitToolLaunch : M_GameState::useTools);
        M_Functions::GamePosOffset = offset;
    }

    OpenSettled();
    lm->isGuiding = true;
    lm->ActivePosMin_Guide = {-160, -160};
    lm->ActivePosMax_Guide = {160, 160};
    ToolManager* hammer = Button(M_Tool_Type::Hammer);
    ASSERT_NE(hammer, nullptr);
    hammer->OnButtonClick(hammer->Button_Tool.get(), engine::Vector3{0, -1200, 0}); // off the zone
    EXPECT_FALSE(hammer->isActive);
    EXPECT_EQ(gp->m_gameState(), M_GameState::playing);
    hammer->OnButtonClick(hammer->Button_Tool.get(), engine::Vector3{100, -100, 0});
    EXPECT_TRUE(hammer->isActive);
    EXPECT_EQ(gp->m_gameState(), M_GameState::useTools);
}

TEST_F(Boosters, TimedFreeUseCountsDownAndIsSpentOncePerLevel) {
    engine::Clock::Set(1.0e9);
    OpenSettled();
    ToolManager* cap = Button(M_Tool_Type::MagicCap);
    ASSERT_NE(cap, nullptr);
    M_GameData::SetToolFreeTimeStamp(M_Tool_Type::MagicCap, 60);
    cap->ResetAnimation(false);
    EXPECT_TRUE(cap->isToolFree);
    EXPECT_EQ(cap->obscuredToolTime, "1:0");
    Frames(61);
    EXPECT_EQ(cap->obscuredToolTime, "0:59");
    EXPECT_FALSE(cap->Text_Count->activeSelf());
    cap->TryUseTool(M_Tool_Type::MagicCap);
    EXPECT_TRUE(cap->isFreeToolUsed);
    EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::MagicCap), 2);
    cap->TryUseTool(M_Tool_Type::MagicCap); // once per level: the stock now
    EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::MagicCap), 1);
    EXPECT_TRUE(cap->Text_Count->activeSelf());
    for (auto [seconds, text] :
         {std::pair{307, "5:7"}, std::pair{21600, "360:0"}, std::pair{0, "0:0"}})
        EXPECT_EQ(ToolManager::FreeTimeText(seconds), text);
    engine::Clock::Set(-1);
}

TEST_F(Boosters, PurchasePanel) {
    struct Case {
        const char* name;
        int gold;
        bool vip;
        bool buys;
        int price;
    };
    const Case cases[] = {
        {"exact gold buys", 190, false, true, 190},
        {"one gold less opens the shop", 189, false, false, 190},
        {"VIP pays 80 %", 152, true, true, 152},
    };
    bool shopOpened = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSettled();
        shopOpened = false;
        engine::Resources::RegisterTemplate(
            GetMoreTool::kShopTemplate, [&shopOpened](engine::GameObject&) { shopOpened = true; });
        if (c.vip) M_GameData::SetVIPState(VIPState::Subscribe);
        M_GameData::SetPlayerGold(c.gold);
        M_GameData::ResetTool(M_Tool_Type::Hammer, 0);
        ToolManager* hammer = Button(M_Tool_Type::Hammer);
        hammer->ResetAnimation(false);
        Tap(hammer);
        GetMoreTool* panel = engine::GameObject::FindObjectOfType<GetMoreTool>();
        ASSERT_NE(panel, nullptr);
        Frame();
        EXPECT_EQ(panel->m_GoldNeed, c.price);
        EXPECT_EQ(panel->m_GoldCount->text, std::to_string(c.price));
        Frames(40); // the store pack comes in after 0.5 s when the gold is short
        EXPECT_EQ(panel->m_IAPObj->activeSelf(), !c.buys);
        panel->OnButtonClick(panel->Button_Buy.get());
        // Gold and boosters are saved together at the press.
        EXPECT_EQ(M_GameData::GetPlayerGold(), c.buys ? 0 : c.gold);
        EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::Hammer), c.buys ? 3 : 0);
        EXPECT_EQ(shopOpened, !c.buys);
        EXPECT_EQ(panel->isEnd, c.buys);
        if (c.buys) {
            panel->OnButtonClick(panel->Button_Buy.get()); // a second press does nothing
            EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::Hammer), 3);
            // The reward shows what was granted; its claim refills the button and books the
            // spend.
            ASSERT_NE(engine::GameObject::FindObjectOfType<RewardClaimPopup>(), nullptr);
            EXPECT_EQ(GoldCosts(), 0);
            ASSERT_TRUE(RunUntil([&] { return hammer->CurrentAnimation() == "chuizi_lan_JS"; }, 4));
            EXPECT_EQ(GoldCosts(), 1);
            EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::Hammer), 3);
            EXPECT_TRUE(
                RunUntil([] { return !engine::GameObject::FindObjectOfType<GetMoreTool>(); }, 1.5f))
                << "the panel goes after the claim";
        }
    }
}

TEST_F(Boosters, StorePackIsGrantedOnce) {
    OpenSettled();
    M_GameData::SetPlayerGold(0);
    M_GameData::ResetTool(M_Tool_Type::FlyBroom, 0);
    ToolManager* broom = Button(M_Tool_Type::FlyBroom);
    broom->ResetAnimation(false);
    Tap(broom);
    GetMoreTool* panel = engine::GameObject::FindObjectOfType<GetMoreTool>();
    ASSERT_NE(panel, nullptr);
    panel->OnItemPackIPABuy();
    ASSERT_TRUE(PlatformSeen::AnswerPurchase(true));
    panel->OnItemPackIPABuy(); // bought: the button no longer acts
    EXPECT_FALSE(PlatformSeen::PurchaseWaiting());
    EXPECT_EQ(M_GameData::GetPlayerGold(), 100);
    EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::FlyBroom), 5);
}

} // namespace
