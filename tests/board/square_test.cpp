/*
 * Feeds raw state codes to one board square and pins what its setters make of them. A square has
 * three layers, main, floor and top, set together by setState in that order or one at a time by
 * setState_Upper and setState_Bottom. The layers share four movement flags, so the tests compare
 * the stored code, the flags and the visible parts after each call. The clean and create calls
 * then step a layer from its current state. Within a test the same square is reused, so each step
 * starts from what the last one left.
 */
#include <string>

#include "activities/ZQ_TaskManager.h"
#include "engine/Debug.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "mechanics/jam/JamManager.h"
#include "mechanics/jam/JamSpread.h"
#include "mechanics/LockManager.h"
#include "mechanics/pudding/PuddingMechineManager.h"
#include "mechanics/gum/TataGum.h"
#include "support/BoardFixture.h"

using S = M_SquareState;

// Squares from other cells are taken only where a test needs a floor that an earlier step has not
// touched.
class Squares : public BoardTest {
protected:
    SquareManager& sq() { return Square(4, 4); }
    // Lets the tables name states by number, including codes that the setter replaces with another
    // one.
    static S St(int code) { return static_cast<S>(code); }

    // The four movement flags as "empty lock blocked canMove".
    static std::string Flags(const SquareManager& s) {
        // One string for all four flags makes a failed comparison show the whole combination, not
        // just the flag that differs.
        std::string f;
        f += s.isEmpty ? '1' : '0';
        f += s.isLock ? '1' : '0';
        f += s.isBlocked ? '1' : '0';
        f += s.CanMove ? '1' : '0';
        return f;
    }
    // Digits follow the order of Flags: only CanMove is set here, so "0001".
    static constexpr const char* kPlayable = "0001";
    static constexpr const char* kBlocked = "0010";
    // Differs from kBlocked by the lock flag alone; a held square is both locked and blocked.
    static constexpr const char* kHeld = "0110";
    // Empty and blocked together. Whether the square is also hidden is separate: code 79 is a hole
    // that stays visible, code 0 one that does not.
    static constexpr const char* kHole = "1010";
};

TEST_F(Squares, MainLayerTable) {
    struct Case {
        int code;
        // The code read back afterwards. Codes 14, 8, 80, 13 and 27 are replaced by 1, while 22
        // plays the same way but is kept as 22.
        int stored;
        const char* flags;
        bool shown;
    };
    const Case cases[] = {
        {0, 0, kHole, false},
        {1, 1, kPlayable, true},
        {11, 11, kPlayable, true},
        {14, 1, kPlayable, true},
        {2, 2, kBlocked, true},
        {4, 4, kBlocked, true},
        {12, 12, kBlocked, true},
        {36, 36, kBlocked, true},
        {75, 75, kBlocked, true},
        {84, 84, kBlocked, true},
        {8, 1, kPlayable, true},
        {80, 1, kPlayable, true},
        // A book plays as Normal and keeps its level in the main layer.
        {22, 22, kPlayable, true},
        {23, 23, kPlayable, true},
        {24, 24, kPlayable, true},
        {9, 9, kHeld, true},
        {10, 10, kHeld, true},
        {99, 99, kHeld, true},
        {79, 79, kHole, true},
        {13, 1, kPlayable, true},
        {27, 1, kPlayable, true},
        {212, 212, kPlayable, true},
        {218, 218, kPlayable, true},
        {312, 312, kHole, false},
        {201, 201, kHole, false},
    };
    for (const Case& c : cases) {
        // Every row hits the same square, so a flag left over from the row before shows up: 84
        // leaves it blocked and the next row, 8, must make it playable again.
        SquareManager& s = sq();
        s.setState_Upper(St(c.code));
        EXPECT_EQ(static_cast<int>(s.SquareState), c.stored) << c.code;
        EXPECT_EQ(Flags(s), c.flags) << c.code;
        EXPECT_EQ(s.gameObject().activeSelf(), c.shown) << c.code;
        EXPECT_FALSE(s.CanPass);
    }
}

TEST_F(Squares, ItemNullReadsBackAsNormal) {
    sq().setState(S::ItemNull, S::Normal, S::Normal);
    EXPECT_EQ(sq().SquareState, S::Normal);
    EXPECT_EQ(Flags(sq()), kPlayable);
}

TEST_F(Squares, ModeLevelsBlockRocketsAndGophersWithoutHidingThem) {
    // The mode has to be on before the state is set, because the setter's result depends on it.
    level->isMod_PushRocket = true;
    sq().setState_Upper(St(203));
    EXPECT_EQ(Flags(sq()), kBlocked);
    EXPECT_TRUE(sq().gameObject().activeSelf());
    level->isMod_GopherCandy = true;
    sq().setState_Upper(St(211));
    EXPECT_EQ(Flags(sq()), kBlocked);
}

TEST_F(Squares, ExtendAreaCellsAreShownHolesWithANormalFloor) {
    level->isMod_Extend = true;
    // The floor argument is dropped: Frozen2 is passed, yet the floor reads Normal and isFrozen
    // stays false. The top layer keeps its value but gets no lock view.
    sq().setState(St(1003), S::Frozen2, S::Lock1);
    EXPECT_TRUE(sq().gameObject().activeSelf());
    EXPECT_EQ(Flags(sq()), kHole);
    EXPECT_EQ(sq().SquareState_Down, S::Normal);
    EXPECT_FALSE(sq().isFrozen);
    EXPECT_EQ(sq().SquareState_Top, S::Lock1); // stored, nothing else
    EXPECT_EQ(sq().transform().Find("Lock(Clone)"), nullptr);

    // Even in an extend level not every high code is visible: 1003 is a shown hole, 2003 a hidden
    // one.
    sq().setState_Upper(St(2003));
    EXPECT_FALSE(sq().gameObject().activeSelf());
    EXPECT_EQ(Flags(sq()), kHole);
    // Outside extend levels the same "1"/"3" codes are plain hidden holes.
    level->isMod_Extend = false;
    sq().setState_Upper(St(312));
    EXPECT_FALSE(sq().gameObject().activeSelf());
}

TEST_F(Squares, FloorLayerTable) {
    struct Case {
        int code, stored;
        bool frozen;
    };
    for (Case c :
         {Case{5, 5, true}, Case{18, 18, true}, Case{29, 29, false}, Case{30, 30, true},
          Case{31, 31, true}, Case{32, 1, false}, Case{89, 89, false}, Case{12, 1, false}}) {
        // Starts from the opposite of the expected value, so the check passes only if the setter
        // writes the flag. For code 5 it is false here and must come back true.
        sq().isFrozen = !c.frozen;
        sq().setState_Bottom(St(c.code));
        EXPECT_EQ(static_cast<int>(sq().SquareState_Down), c.stored) << c.code;
        // For 89 only the stored code is checked; this table makes no claim about its frozen flag.
        if (c.code != 89) {
            EXPECT_EQ(sq().isFrozen, c.frozen) << c.code;
        }
    }
    // A floor state can override the main layer's flags: Block1 alone gives "0010", and the
    // scorched floor on top of it turns that into "0001".
    sq().setState_Upper(S::Block1);
    sq().setState_Bottom(S::ScorchedPlace);
    EXPECT_EQ(Flags(sq()), kPlayable);
}

// Which floor picture each floor state shows (-1: first picture hidden) and whether the
// second one shows; cookies and bone cookies reset the first picture's scale to 1.
TEST_F(Squares, FloorLayerPictures) {
    auto& first = engine::GameObject::Create("Lower", &sq().transform());
    auto& second = engine::GameObject::Create("Lower2", &sq().transform());
    sq().m_lowerSpriteRender = &first.AddComponent<engine::SpriteRenderer>();
    sq().m_lowerSpriteRender2 = &second.AddComponent<engine::SpriteRenderer>();
    // Nine pictures, because the highest index in the table is 8.
    for (int i = 0; i < 9; ++i)
        sq().m_lowerSprites.push_back(engine::Sprite::Create("floor" + std::to_string(i)));
    struct Case {
        int code, picture;
        bool second, scaled;
    };
    for (Case c : {Case{5, 0, false, false}, Case{6, 1, false, false}, Case{7, 2, false, false},
                   Case{18, 3, false, false}, Case{29, 5, false, false}, Case{30, 6, false, true},
                   Case{31, 7, false, true}, Case{89, 8, false, true}, Case{90, 8, true, true},
                   Case{51, -1, true, false}, Case{32, -1, false, false}}) {
        // A zero scale makes the reset visible: rows marked scaled must end at 1, the others must
        // leave the zero alone.
        first.transform().localScale = engine::Vector3{0, 0, 0};
        // Cleared so that a picture from the previous row cannot pass for this one; 89 and 90 both
        // expect picture 8.
        sq().m_lowerSpriteRender->sprite = nullptr;
        sq().setState_Bottom(St(c.code));
        const auto* r = sq().m_lowerSpriteRender.get();
        EXPECT_EQ(r->enabled(), c.picture >= 0) << c.code;
        if (c.picture >= 0) {
            EXPECT_EQ(r->sprite, sq().m_lowerSprites[c.picture]) << c.code;
        }
        EXPECT_EQ(sq().m_lowerSpriteRender2->enabled(), c.second) << c.code;
        const engine::Vector3 scale = c.scaled ? engine::Vector3{1, 1, 1} : engine::Vector3{};
        EXPECT_EQ(first.transform().localScale, scale) << c.code;
    }
}

TEST_F(Squares, Lock3CleanedDownToNormalRestoresTheMainLayerFlags) {
    engine::Resources::RegisterTemplate(
        "LevelRes/Test/Lock", [](engine::GameObject& root) { root.AddComponent<LockManager>(); });
    // The lock view is built from entry 1 of this list, so entry 0 can stay null.
    gp->m_Blocks = {nullptr, engine::Resources::LoadTemplate("LevelRes/Test/Lock")};
    // The main layer is Block1 rather than Normal, so the end of the test can tell restored flags
    // ("0010") from plain playable ones ("0001").
    sq().setState(S::Block1, S::Normal, S::Lock3);
    EXPECT_EQ(Flags(sq()), kHeld);
    sq().cleanLock();
    EXPECT_EQ(sq().SquareState_Top, S::Lock2);
    EXPECT_EQ(Flags(sq()), kHeld);
    EXPECT_EQ(sq().transform().Find("Lock(Clone)"), nullptr);
    sq().cleanLock();
    EXPECT_EQ(sq().SquareState_Top, S::Lock1);
    EXPECT_EQ(Flags(sq()), kHeld);
    EXPECT_NE(sq().transform().Find("Lock(Clone)"), nullptr); // the rope view appears at 8
    EXPECT_TRUE(sq().IsInLock());
    sq().cleanLock();
    EXPECT_EQ(sq().SquareState_Top, S::Normal);
    EXPECT_FALSE(sq().IsInLock());
    EXPECT_EQ(Flags(sq()), kBlocked); // Block1's flags are back
}

TEST_F(Squares, ChemicalLockCleansToNormal) {
    // Writes the field without the setter: cleanLock must work from the stored state alone, and
    // here one call is enough.
    sq().SquareState_Top = S::ChemicalLockState;
    sq().cleanLock();
    EXPECT_EQ(sq().SquareState_Top, S::Normal);
    EXPECT_EQ(Flags(sq()), kPlayable);
}

TEST_F(Squares, CleanBlockLowersTheMainLayerOneStep) {
    struct Case {
        int from, to;
    };
    // Steps are not always one number down: 4, 3 and 2 each drop by one, 24 goes to 23, but 23
    // goes straight to 1. Codes 38, 36 and 1 are left as they are.
    for (Case c : {Case{4, 3}, Case{3, 2}, Case{2, 1}, Case{24, 23}, Case{23, 1}, Case{22, 1},
                   Case{37, 1}, Case{64, 1}, Case{70, 1}, Case{73, 1}, Case{76, 1}, Case{77, 1},
                   Case{38, 38}, Case{36, 36}, Case{1, 1}}) {
        // Set directly, so the row starts from exactly this code and not from what setState_Upper
        // would store for it.
        sq().SquareState = St(c.from);
        sq().cleanBlock();
        EXPECT_EQ(static_cast<int>(sq().SquareState), c.to) << c.from;
    }
}

TEST_F(Squares, JamGrowsOnlyOnANormalFloor) {
    // The value 101 is listed twice, yet one new jam raises the counter below by 1, not 2.
    level->m_Collections = {static_cast<Collections>(3), static_cast<Collections>(101),
                            static_cast<Collections>(101)};
    auto& tasks = ZQ_TaskManager::GetInstance();
    // Only the change is compared, so whatever the counter held before this test does not matter.
    const long long before = tasks.TaskData_Buffer[ZQ_TaskDataType::Collect_Jam];

    sq().setState_Bottom(S::Frozen1);
    sq().CreateJam(S::Jam_G);
    EXPECT_EQ(sq().SquareState_Down, S::Frozen1);
    EXPECT_EQ(tasks.TaskData_Buffer[ZQ_TaskDataType::Collect_Jam], before);

    // The first square now has a frozen floor, which refuses jam, so the accepted case needs
    // another square.
    SquareManager& other = Square(2, 2);
    other.CreateJam(S::Jam_G);
    EXPECT_EQ(other.SquareState_Down, S::Jam_G);
    EXPECT_TRUE(gp->JamMechanic()->m_hasJam);
    EXPECT_EQ(tasks.TaskData_Buffer[ZQ_TaskDataType::Collect_Jam], before + 1);
}

TEST_F(Squares, CookieGrowsOnce) {
    sq().CreateCookie();
    EXPECT_EQ(sq().SquareState_Down, S::Cookie1);
    EXPECT_TRUE(sq().isFrozen);
    sq().CreateCookie(); // already a cookie: nothing
    EXPECT_EQ(sq().SquareState_Down, S::Cookie1);
}

TEST_F(Squares, GumPiecesAreRemovedOneByOne) {
    auto& a = engine::GameObject::Create("gumA").AddComponent<TataGum>();
    auto& b = engine::GameObject::Create("gumB").AddComponent<TataGum>();
    sq().AddTataGum(&a);
    sq().AddTataGum(&b);
    EXPECT_EQ(sq().GetTataGumHead().get(), a.HeadGum.get());
    sq().TataGumCleaned({4, 4});
    EXPECT_EQ(sq().m_tataGums.size(), 1u);
    sq().TataGumCleaned({4, 4});
    EXPECT_TRUE(sq().m_tataGums.empty());
    sq().TataGumCleaned({4, 4}); // an empty list is left alone
    EXPECT_TRUE(sq().m_tataGums.empty());
}

TEST_F(Squares, BossMarks) {
    // Marks the square and replaces its main layer in one call; the reset undoes both.
    sq().setBossPosition();
    EXPECT_TRUE(sq().isBossPosition);
    EXPECT_EQ(sq().SquareState, S::BossBlock);
    EXPECT_EQ(Flags(sq()), kBlocked);
    engine::Debug::Capture log;
    sq().resetBossPosition();
    EXPECT_FALSE(sq().isBossPosition);
    EXPECT_EQ(sq().SquareState, S::Normal);
    EXPECT_TRUE(log.Contains("reset a boss pos:", engine::Debug::Level::Log));
    log.Clear();
    sq().resetBossPosition(); // unmarked: nothing
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Squares, FloorShineNeverReadsPastTheColourTable) {
    auto& floor = engine::GameObject::Create("Floor", &sq().transform());
    auto& r = floor.AddComponent<engine::SpriteRenderer>();
    sq().m_floorSprite = &r;
    // Red is a tenth of the index, so the colour on screen tells which entry was read: 0.8 means
    // entry 8.
    for (int i = 0; i < 9; ++i)
        sq().FloorColors.push_back(engine::Color{i / 10.f, 0, 0, 1});
    engine::Debug::Capture log;
    // 13 lies past the nine entries. The call must log the error and start no tween.
    sq().FloorShine(static_cast<M_ItemColor>(13));
    EXPECT_TRUE(log.ContainsError("没找到颜色！"));
    EXPECT_FALSE(engine::Tweens::IsTweening(r));

    sq().FloorShine(M_ItemColor::Color_Multy); // reads entry 8
    // The shine peaks after about 6 frames and has faded back to zero red 12 frames later.
    Frames(6);
    EXPECT_NEAR(r.color.r, 0.8f, 0.05f);
    Frames(12);
    EXPECT_NEAR(r.color.r, 0.0f, 0.01f);

    sq().FloorColors.resize(3); // a short table is refused the same way
    // Without this, the error from the first call would satisfy the check below.
    log.Clear();
    sq().FloorShine(M_ItemColor::Color_R);
    EXPECT_TRUE(log.ContainsError("没找到颜色！"));
}

TEST_F(Squares, PuddingMachineAndJamViewsAreMadeOnTheFloor) {
    engine::Resources::RegisterTemplate("LevelRes/Test/Pudding", [](engine::GameObject& root) {
        root.AddComponent<PuddingMechineManager>();
    });
    engine::Resources::RegisterTemplate(
        "LevelRes/Test/Jam", [](engine::GameObject& root) { root.AddComponent<JamManager>(); });
    // 23 slots make 22, the jam's index, the last valid one; the pudding machine uses 15.
    gp->m_SpecialItems.assign(23, nullptr);
    gp->m_SpecialItems[15] = engine::Resources::LoadTemplate("LevelRes/Test/Pudding");
    gp->m_SpecialItems[22] = engine::Resources::LoadTemplate("LevelRes/Test/Jam");

    // Blocked first, so the playable flags afterwards can only come from the machine's floor
    // state.
    sq().setState_Upper(S::Block1);
    sq().setState_Bottom(S::Pudding_Mechine);
    EXPECT_EQ(Flags(sq()), kPlayable);
    ASSERT_EQ(gp->tmpPuddingMechines.size(), 1u);
    PuddingMechineManager* machine = gp->tmpPuddingMechines[0].get();
    EXPECT_EQ(machine->transform().parent(), &sq().transform());
    EXPECT_EQ(machine->m_SquareManager.get(), &sq());

    SquareManager& other = Square(1, 1);
    // Checked before the jam is placed, so the true value later is known to come from
    // setState_Bottom.
    EXPECT_FALSE(gp->JamMechanic()->m_hasJam);
    other.setState_Bottom(S::Jam_R);
    ASSERT_TRUE(other.m_jam);
    EXPECT_EQ(other.m_jam->Square.get(), &other);
    EXPECT_TRUE(gp->JamMechanic()->m_hasJam);
    JamManager* view = other.m_jam.get();
    // Changing the jam's colour must reuse the existing view; both the pointer and the child count
    // would reveal a second one.
    other.setState_Bottom(S::Jam_B); // one view per square
    EXPECT_EQ(other.m_jam.get(), view);
    EXPECT_EQ(other.gameObject().GetComponentsInChildren<JamManager>(true).size(), 1u);
}
