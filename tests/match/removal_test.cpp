// Item removal: counts, the lock test, the death, the combo sound and its mute, the relive
// queue and the board-edge test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClearFixture.h"
#include "engine/Debug.h"
#include "foundation/helpers/Common_Expand.h"
#include "mechanics/rockets/ChargedRockets.h"

namespace {

using clearfix::Board;
using fixture::V;

MoveEffectManager& Effects() {
    return *MoveEffectManager::Instance;
}

TEST(Removal, CandyUnderALockStaysAndTakesOnlyTheLockHit) {
    Board b;
    b.Set({"1L"});
    b.square(0, 0)->SquareState_Down = M_SquareState::Frozen2;
    engine::GameObject* go = &b.item(0, 0)->gameObject();
    b.gp().ItemPool[0][0] = {}; // the caller empties the cell
    Effects().removeItem(go, V(0, 0), 1, false, true, true);
    // Counted and scored before the lock test...
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Collect_Item_G), 1);
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Collect_Item_All), 1);
    // The explicit arguments matter: this call adds 100 to the pending score, while the
    // two-argument call in the next test adds nothing.
    EXPECT_EQ(b.level().m_pendingScore, 100);
    // ...then the lock took the hit: the candy is back in its cell, standing, and the floor
    // below is left alone.
    EXPECT_EQ(b.square(0, 0)->SquareState_Top, M_SquareState::Normal);
    ASSERT_EQ(b.gp().ItemPool[0][0].get(), go);
    EXPECT_EQ(b.item(0, 0)->AnimState, M_ItemAnimState::stay);
    EXPECT_EQ(b.square(0, 0)->SquareState_Down, M_SquareState::Frozen2);
    EXPECT_EQ(Effects().m_CleanedLocks.size(), 1u);
    EXPECT_TRUE(b.gp().flyItems.empty());
    Board::Run(0.5f);
    EXPECT_NE(b.item(0, 0), nullptr);
    EXPECT_EQ(Board::Started("event:/UI/combo"), 0);
}

TEST(Removal, FreeCandyDiesAndItsFloorTakesAHit) {
    Board b;
    b.Set({". . 2"});
    b.square(2, 0)->SquareState_Down = M_SquareState::Frozen2;
    engine::GameObject* go = &b.item(2, 0)->gameObject();
    // The Ref turns false once its object is destroyed, which a raw pointer cannot show. It is how
    // the test sees the death after the cell has been emptied.
    engine::Ref<engine::GameObject> ref(go);
    b.gp().ItemPool[2][0] = {};
    Effects().removeItem(go, V(2, 0));
    EXPECT_EQ(b.level().m_pendingScore, 0); // no blast, no score
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Collect_Item_Y), 1);
    // One removal takes one layer off: Frozen2 becomes Frozen1, not Normal.
    EXPECT_EQ(b.square(2, 0)->SquareState_Down, M_SquareState::Frozen1);
    EXPECT_EQ(b.gp().flyItems.size(), 1u);
    Board::Run(0.1f);
    EXPECT_FALSE(ref);
}

TEST(Removal, IcedCandyCountsIceCreamOnly) {
    Board b;
    b.Set({"3"});
    b.item(0, 0)->isIcing = true;
    Effects().removeItem(&b.item(0, 0)->gameObject(), V(0, 0));
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Collect_IceCream), 1);
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Collect_Item_B), 0);
    EXPECT_EQ(Board::Task(ZQ_TaskDataType::Collect_Item_All), 0);
}

TEST(Removal, BonusPhaseCountsNoTasksButStillTakesAreaCounts) {
    Board b;
    b.gp().isHarvest = true;
    auto& lm = b.level();
    lm.isMod_Extend = true;
    lm.extendVectorDic = {{"1", {{8, 8}}}, {"2", {{8, 7}}}};
    // Colour and number are parallel lists: index 0 asks for three yellow candies, so removing the
    // one "2" brings it to 2 even though the task buffer stays empty.
    lm.extendNeedColor = {M_ItemColor::Color_Y};
    lm.extendNeedNum = {3};
    b.Set({"2"});
    engine::Ref<engine::GameObject> ref(&b.item(0, 0)->gameObject());
    Effects().removeItem(ref.get(), V(0, 0));
    EXPECT_TRUE(ZQ_TaskManager::GetInstance().TaskData_Buffer.empty());
    EXPECT_EQ(lm.extendNeedNum[0], 2);
    Board::Run(0.1f);
    EXPECT_FALSE(ref); // died in place
}

TEST(Removal, MissingItemIsOnlyLogged) {
    Board b;
    b.square(3, 4)->SquareState_Down = M_SquareState::Frozen2;
    engine::Debug::Capture capture;
    // A null item ends the call before the floor hit: Frozen2 keeps both layers, unlike under a
    // real candy. The position alone is not enough to damage a square.
    Effects().removeItem(nullptr, V(3, 4));
    EXPECT_TRUE(capture.Contains("@(", engine::Debug::Level::Log));
    EXPECT_EQ(b.square(3, 4)->SquareState_Down, M_SquareState::Frozen2);
}

TEST(Removal, SquareSpecialIsLaunchedAndItsFloorStillTakesAHit) {
    Board b;
    b.Set({"1Q"});
    b.square(0, 0)->SquareState_Down = M_SquareState::Frozen2;
    engine::GameObject* square = &b.item(0, 0)->gameObject();
    Effects().removeItem(square, V(0, 0));
    EXPECT_EQ(b.square(0, 0)->SquareState_Down, M_SquareState::Frozen1);
    // In the air toward the one candy left: out of the grid, held by the level's end.
    EXPECT_FALSE(b.gp().ItemPool[0][0]);
    ASSERT_EQ(b.gp().flyItems.size(), 1u);
    EXPECT_EQ(b.gp().flyItems[0].get(), square);
}

// Waits until the combo sound's 0.15 s lock (shared by the whole program) is open.
void OpenComboLock() {
    while (Common_Expand::isTimeLock("Audio_Combo", 0.15f))
        Board::Run(0.05f);
    // 0.2 s is more than the 0.15 s window, so the lock is open on return even if the query that
    // ended the loop closed it again.
    Board::Run(0.2f);
}

TEST(Removal, TwoRemovalsWithin015SecondsPlayComboOnce) {
    Board b;
    OpenComboLock();
    b.Set({"1 2 3"});
    b.gp().soundCombo = 5;
    Effects().removeItem(&b.item(0, 0)->gameObject(), V(0, 0));
    // 0.1 s is inside the 0.15 s window, so the second removal is silent.
    Board::Run(0.1f);
    Effects().removeItem(&b.item(1, 0)->gameObject(), V(1, 0));
    EXPECT_EQ(Board::Started("event:/UI/combo"), 1);
    EXPECT_FLOAT_EQ(Board::LastParameter("combo"), 5.0f);
    // This makes 0.2 s since the first sound but 0.1 s since the silent second removal. The third
    // one sounds, so an attempt that meets a closed lock does not restart the window.
    Board::Run(0.1f);
    b.gp().soundCombo = 1; // below 2 plays step 1
    Effects().removeItem(&b.item(2, 0)->gameObject(), V(2, 0));
    EXPECT_EQ(Board::Started("event:/UI/combo"), 2);
    EXPECT_FLOAT_EQ(Board::LastParameter("combo"), 1.0f);
}

TEST(Removal, ComboSoundComesBackWhenTheMutingEffectEnds) {
    Board b;
    b.Set({"1 2 3 1 2"});
    OpenComboLock();
    // The mute is counted, not a flag: two Begin calls need two End calls, and after the first End
    // the sound is still off.
    Effects().BeginDefaultAudioMute();
    Effects().BeginDefaultAudioMute();
    Effects().removeItem(&b.item(0, 0)->gameObject(), V(0, 0));
    Effects().EndDefaultAudioMute();
    Board::Run(0.2f);
    Effects().removeItem(&b.item(1, 0)->gameObject(), V(1, 0));
    EXPECT_EQ(Board::Started("event:/UI/combo"), 0); // one effect still runs
    Effects().EndDefaultAudioMute();
    Board::Run(0.2f);
    Effects().removeItem(&b.item(2, 0)->gameObject(), V(2, 0));
    EXPECT_EQ(Board::Started("event:/UI/combo"), 1);
    // A muted removal still closes the lock: a sounding one right after it stays silent.
    Board::Run(0.2f);
    Effects().BeginDefaultAudioMute();
    Effects().removeItem(&b.item(3, 0)->gameObject(), V(3, 0));
    // The mute ends before the last removal and no time runs in between, so what keeps the candy
    // at x = 4 silent is the lock.
    Effects().EndDefaultAudioMute();
    Effects().removeItem(&b.item(4, 0)->gameObject(), V(4, 0));
    EXPECT_EQ(Board::Started("event:/UI/combo"), 1);
}

TEST(Removal, ExtendAreaOfLowestIndexStillOpenTakesTheCandy) {
    Board b;
    auto& lm = b.level();
    lm.isMod_Extend = true;
    lm.extendVectorDic = {{"1", {{8, 8}}}, {"2", {{8, 7}}}};
    // Both indices want blue, but index 0 already stands at 0. The candy passes it by and takes
    // index 1 from 2 to 1; index 0 must not drop to -1.
    lm.extendNeedColor = {M_ItemColor::Color_B, M_ItemColor::Color_B};
    lm.extendNeedNum = {0, 2};
    b.Set({"3"});
    Effects().removeItem(&b.item(0, 0)->gameObject(), V(0, 0));
    EXPECT_EQ(lm.extendNeedNum, (std::vector<int>{0, 1}));
    EXPECT_TRUE(lm.canOpenIndex.empty());
}

// Records what the extend area's bomb view is told.
class BombRecorder : public engine::Component {
public:
    std::vector<std::string> told;
    void Awake() override {
        RegisterMessage("CollectItem", [this](const engine::MessageArg& a) {
            // The number goes into the text, so the expected strings check the message, its
            // argument and the order of arrival together.
            told.push_back("CollectItem " + std::to_string(a.AsInt(-1)));
        });
        RegisterMessage("RefreshText",
                        [this](const engine::MessageArg&) { told.push_back("RefreshText"); });
    }
};

TEST(Removal, ExtendBombTakesEachPieceAndRefreshesWhenThePieceFliesToAGoal) {
    Board b;
    auto& lm = b.level();
    lm.isMod_Extend = true;
    lm.extendVectorDic = {{"1", {{8, 8}}}, {"2", {{8, 7}}}};
    lm.extendNeedColor = {M_ItemColor::Color_B};
    lm.extendNeedNum = {5};
    auto& bomb = engine::GameObject::Create("ExtendBomb").AddComponent<BombRecorder>();
    lm.extendBomb = {engine::Ref<engine::GameObject>(&bomb.gameObject())};
    b.Set({"3 3"});
    // Blue is no goal: the candy flies to the bomb, which counts on the flight's landing.
    Effects().removeItem(&b.item(0, 0)->gameObject(), V(0, 0));
    EXPECT_EQ(bomb.told, (std::vector<std::string>{"CollectItem 1"}));
    // Blue is an open goal: the candy flies to the goal and the bomb shows its new number.
    lm.isMod_Collect = true;
    lm.m_Collections[0] = Collections::Item_B;
    bomb.told.clear();
    Effects().removeItem(&b.item(1, 0)->gameObject(), V(1, 0));
    EXPECT_EQ(bomb.told, (std::vector<std::string>{"CollectItem 1", "RefreshText"}));
    // Both candies count, whichever way they fly: 5 - 1 - 1 = 3.
    EXPECT_EQ(lm.extendNeedNum, (std::vector<int>{3}));
}

TEST(Removal, RocketStartsOnceWhenItsCountReachesZero) {
    Board b;
    auto& lm = b.level();
    lm.isMod_PushRocket = true;
    PushRocketInfo rocket;
    rocket.needColor = M_ItemColor::Color_R;
    // One red candy is enough. The first removal brings the count to 0 and starts the rocket; the
    // second brings it to -1 and must not start it again, so the start hangs on reaching 0 and not
    // on being at or below it.
    rocket.needNum = 1;
    rocket.pushObj = &engine::GameObject::Create("Rocket"); // only a built rocket counts
    lm.PushRocketInfoDic = {rocket};
    b.Set({"4 4"});
    Effects().removeItem(&b.item(0, 0)->gameObject(), V(0, 0));
    Effects().removeItem(&b.item(1, 0)->gameObject(), V(1, 0));
    EXPECT_EQ(lm.PushRocketInfoDic.front().needNum, -1);
    EXPECT_EQ(b.gp().FindMechanic<ChargedRockets>()->activePushRockets.size(), 1u);
    EXPECT_GT(b.gp().FindMechanic<ChargedRockets>()->m_IsWaitForRocketFX, 1.5f);
}

TEST(Removal, ReliveQueueHandsBackEveryOtherCopyPerFrame) {
    Board b;
    auto& q = Effects().m_ReLiveStones;
    std::vector<engine::Ref<engine::GameObject>> copies;
    for (int i = 0; i < 3; ++i) {
        auto& go = engine::GameObject::Create("Copy");
        go.AddComponent<ItemManager>().ItemType = M_ItemType::Stone;
        // A cell converts to a position as (cell - 4) * 160, so the copies stand at -480, -320 and
        // -160, which are the columns 1, 2 and 3.
        go.transform().localPosition = {(i + 1 - 4) * 160.0f, (i + 1 - 4) * 160.0f, 0};
        q.push_back(&go);
        copies.push_back(&go);
    }
    // One frame handles the entries at 0 and 2 and leaves the middle one, as a walk does that
    // steps on after erasing: with copy 0 gone, copy 1 slides into its place and copy 2 is next.
    Board::Run(1.0f / 60.0f);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].get(), copies[1].get());
    EXPECT_FALSE(copies[0]);
    EXPECT_FALSE(copies[2]);
    Board::Run(1.0f / 60.0f);
    EXPECT_TRUE(q.empty());
    EXPECT_FALSE(copies[1]);
    // m_pos keeps the cell of the last copy handled: copy 1 at -320 gives -320 / 160 + 4 = 2.
    EXPECT_EQ(Effects().m_pos.x, 2.0f);
}

TEST(Removal, OutOfEdge) {
    // The board's cells run from 0 to 8 on both axes. The last case fixes the lower bound: -0.5
    // still counts as inside, while -1 is out.
    for (const auto& [cell, out] :
         {std::pair{V(-1, 4), true}, std::pair{V(9, 0), true}, std::pair{V(4, 9), true},
          std::pair{V(4, -1), true}, std::pair{V(0, 0), false}, std::pair{V(8, 8), false},
          std::pair{V(-0.5f, 4), false}})
        EXPECT_EQ(MoveEffectManager::checkOutEdge(cell), out) << cell.x << "," << cell.y;
}

TEST(Removal, DestroyItemWaitsItsVisibleShareThenFadesAndGoes) {
    Board b;
    b.Set({"1"});
    engine::Ref<engine::GameObject> go(&b.item(0, 0)->gameObject());
    // The first time is the whole life, fade included: the object is there at 0.9 s and gone by
    // 1.1 s. Were 0.5 s added on top, it would live to 1.5 s.
    Effects().StartCoroutine(Effects().destroyItem(go, 1.0f, 0.5f));
    Board::Run(0.9f);
    EXPECT_TRUE(go);
    Board::Run(0.2f);
    EXPECT_FALSE(go);
}

} // namespace
