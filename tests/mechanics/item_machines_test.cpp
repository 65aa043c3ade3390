// Item machines: the release count, the machine's own item every Steps-th release, the stop
// in the bonus phase, and a machine above a column's top row feeding that column.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/ItemManager.h"
#include "board/level_scene_fixture.h"
#include "level/LevelFileReader.h"
#include "rules/ItemMachineInfo.h"
#include "mechanics/ItemMachineManager.h"

TEST(ItemMachineCount, EveryStepsThReleaseIsTheMachinesItem) {
    struct Case {
        int steps, releases;
        std::vector<int> machineItems; // 1-based releases that make the machine's item
    } cases[] = {{1, 4, {1, 2, 3, 4}},
                 {0, 2, {1, 2}},
                 {3, 12, {3, 6, 9, 12}},
                 // Nine of its own items in one move at most; the rest are ordinary ones.
                 {1, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                 {2, 24, {2, 4, 6, 8, 10, 12, 14, 16, 18}}};
    for (const Case& c : cases) {
        engine::GameObject& go = engine::GameObject::Create("Machine");
        auto& m = go.AddComponent<ItemMachineManager>();
        m.Text_Step = &go.AddComponent<engine::TextMesh>();
        auto info = std::make_shared<ItemMachineInfo>();
        info->Steps = c.steps;
        m.InitMachine(info);
        std::vector<int> made;
        for (int r = 1; r <= c.releases; ++r)
            if (m.PassStep()) made.push_back(r);
        EXPECT_EQ(made, c.machineItems) << "steps " << c.steps;
        m.NewMove();
        EXPECT_EQ(m.PassStep(), c.steps <= 1) << "steps " << c.steps;
        m.StopCreate();
        EXPECT_EQ(m.Text_Step->text, "x");
        for (int r = 0; r < 5; ++r)
            EXPECT_FALSE(m.PassStep());
        engine::DestroyImmediate(go);
    }
}

TEST(ItemMachineReader, OneRowAboveTheColumnTopOnly) {
    auto read = [](const std::string& machine, const std::string& topRow) {
        std::string text = "GM 1\nLMT 0/25\nSSC 1/2/3\nCIN1 1/9/0\nITR 1/1/1/1/1/1/0/0/0\n" +
                           machine + "\nMATRIX_UP\n" + topRow + "\n";
        for (int r = 0; r < 8; ++r)
            text += "1 1 1 1 1 1 1 1 1\n";
        LevelReadContext ctx;
        return ReadLevelText(text, ctx);
    };
    EXPECT_TRUE(read("MOD_IM 1010/3/4/9", "1 1 1 1 1 1 1 1 1").ok);
    const LevelReadResult gap = read("MOD_IM 1010/3/4/9", "1 1 1 1 0 1 1 1 1");
    EXPECT_FALSE(gap.ok); // column 4 tops out at row 7: row 9 is two above it
    EXPECT_NE(gap.error.find("MOD_IM y 9 is off the board"), std::string::npos) << gap.error;
    EXPECT_FALSE(read("MOD_IM 1010/3/4/10", "1 1 1 1 1 1 1 1 1").ok);
}

class ItemMachines : public LevelSceneTest {
public:
    ItemMachineManager* Machine() {
        return gp->Level_ItemMachines.empty() ? nullptr : gp->Level_ItemMachines[0]->Manager.get();
    }
    // Empties (4, 8) as a clear would and runs the refill.
    void FreeTopAndRefill() {
        if (engine::GameObject* go = gp->ItemPool[4][8].get()) engine::DestroyImmediate(*go);
        gp->ItemPool[4][8] = {};
        Refill();
    }
    void Refill() {
        gp->waitTime = 0;
        gp->m_gameState(M_GameState::waitToCreateNew);
        ASSERT_TRUE(RunToPlaying(5));
    }
};

TEST_F(ItemMachines, TopMachineReleasesOnlyIntoAFreeCellAndMakesItsItemEveryThirdTime) {
    OpenText(FullBoard("MOD_IM 1010/3/4/9\n"));
    ASSERT_TRUE(RunToPlaying(5));
    PaintNoMatch();
    ItemMachineManager* m = Machine();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->step, 3);
    EXPECT_EQ(m->Text_Step->text, "3");
    Refill(); // the cell below is occupied: no release
    EXPECT_EQ(m->step, 3);
    std::vector<M_ItemType> released;
    for (int k = 0; k < 3; ++k) {
        FreeTopAndRefill();
        ASSERT_NE(gp->ItemAt(4, 8), nullptr);
        released.push_back(gp->ItemAt(4, 8)->ItemType);
        PaintNoMatch();
    }
    EXPECT_EQ(released, (std::vector<M_ItemType>{M_ItemType::Normal, M_ItemType::Normal,
                                                 M_ItemType::FiveMarch}));
    EXPECT_EQ(m->step, 3);
    lm->waitToHarvest(0); // the bonus phase starts: the machine makes its item no more
    Frames(2);
    EXPECT_TRUE(m->isStop);
    EXPECT_EQ(m->Text_Step->text, "x");
}
