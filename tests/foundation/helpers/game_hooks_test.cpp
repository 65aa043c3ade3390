// What foundation asks of the other modules: every program that links the game has each
// module's answers, and foundation without them does what a game without that module would.
#include <typeinfo>

#include "tests/foundation/saved/saved_fixture.h"

#include "engine/Object.h"
#include "foundation/enums/PackType.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/GameHooks.h"

namespace {

TEST(GameHooks, EveryModuleRegistersItsAnswers) {
    // Each answer read once, then its dynamic type compared.
    const auto& platform = GameHooks::Platform();
    const auto& activities = GameHooks::Activities();
    const auto& map = GameHooks::Map();
    const auto& ui = GameHooks::Ui();
    const auto& board = GameHooks::Board();
    EXPECT_NE(typeid(platform), typeid(PlatformHooks));
    EXPECT_NE(typeid(activities), typeid(ActivityHooks));
    EXPECT_NE(typeid(map), typeid(MapHooks));
    EXPECT_NE(typeid(ui), typeid(UiHooks));
    EXPECT_NE(typeid(board), typeid(BoardHooks));
}

// The modules' answers taken away for one test, and put back after it.
class WithoutModules : public SavedStateTest {
protected:
    void SetUp() override {
        SavedStateTest::SetUp();
        GameHooks::Register(static_cast<PlatformHooks*>(nullptr));
        GameHooks::Register(static_cast<ActivityHooks*>(nullptr));
        GameHooks::Register(static_cast<MapHooks*>(nullptr));
        GameHooks::Register(static_cast<UiHooks*>(nullptr));
        GameHooks::Register(static_cast<BoardHooks*>(nullptr));
    }
    void TearDown() override {
        GameHooks::Register(platform);
        GameHooks::Register(activities);
        GameHooks::Register(map);
        GameHooks::Register(ui);
        GameHooks::Register(board);
        SavedStateTest::TearDown();
    }
    PlatformHooks* platform = &GameHooks::Platform();
    ActivityHooks* activities = &GameHooks::Activities();
    MapHooks* map = &GameHooks::Map();
    UiHooks* ui = &GameHooks::Ui();
    BoardHooks* board = &GameHooks::Board();
};

TEST_F(WithoutModules, SavedStateStillKeepsEverything) {
    M_GameData::setLastLevel(31); // a milestone: no platform to tell, the level is kept
    EXPECT_EQ(M_GameData::getLastLevel(), 31);
    EXPECT_EQ(Sent("attribution"), 0);
    EXPECT_EQ(DesignEvents(), 0);

    engine::GameObject::Create("UIHead"); // a bar the map does not answer for
    M_GameData::GetGiftInPackReward({{ActivityRewardType::Gold, 60}}, PackType::Default, true);
    EXPECT_EQ(M_GameData::GetPlayerGold(), 60) << "no flight: the gold is booked at once";

    EXPECT_EQ(GameHooks::Activities().GetActivityInfo(ActivityName::Joker), nullptr);
    EXPECT_TRUE(M_GameData::GetMapsActivtyEnergyReward().empty());
    EXPECT_EQ(M_GameData::GetChestLevel(40), 40); // no map item on level 40

    engine::GameObject& candy = engine::GameObject::Create("candy");
    EXPECT_EQ(Common_Expand::getScoreColor(&candy), Common_Expand::getScoreColor(0));
}

TEST_F(WithoutModules, AClosingPopUpIsDestroyedAfterItsTime) {
    engine::GameObject& panel = engine::GameObject::Create("panel");
    const engine::Ref<engine::GameObject> ref(&panel);
    GameHooks::Ui().UI_MoveOut(&panel, true, 0.5f);
    for (int i = 0; i < 20; ++i)
        engine::Engine::Tick(1.0f / 60.0f);
    EXPECT_TRUE(ref);
    for (int i = 0; i < 20; ++i)
        engine::Engine::Tick(1.0f / 60.0f);
    EXPECT_FALSE(ref);
}

} // namespace
