// Board elements: what an item id builds, the element factory at set-up (cell codes, the dog's
// second square, goal counts, the pop-in), and the element views' reactions to hits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/ItemManager.h"
#include "board/level_scene_fixture.h"
#include "engine/Skeleton.h"
#include "mechanics/StoneManager.h"

using engine::GameObject;

namespace {

// Records the names of the animations a skeleton starts.
struct Played {
    std::vector<std::string> names;
    void Watch(engine::SkeletonAnimation* sk) {
        ASSERT_NE(sk, nullptr);
        sk->state().Start.AddListener(
            [this](engine::TrackEntry& e) { names.push_back(e.animationName()); });
    }
    int Count(const std::string& n) const {
        int c = 0;
        for (const auto& s : names)
            if (s == n) ++c;
        return c;
    }
};

} // namespace

class Elements : public LevelSceneTest {
protected:
    // A plain level whose board is built and handed to play.
    void OpenPlain(const std::string& rows = "") {
        OpenText(rows.empty() ? FullBoard() : Board(rows));
        ASSERT_TRUE(RunToPlaying(5));
    }
    StoneManager* Element(int x, int y) {
        GameObject* go = gp->ItemPool[x][y].get();
        return go ? go->GetComponent<StoneManager>() : nullptr;
    }
    engine::SkeletonAnimation* Skeleton(StoneManager* s) {
        return s ? s->m_animation.get() : nullptr;
    }
};

TEST_F(Elements, ItemIdBuildsWhatItNames) {
    OpenPlain();
    struct Case {
        int id;
        bool made;
        M_ItemType type;
        int colour; // 0: any candy colour 1..6; -1: not checked
    } cases[] = {
        {1023, true, M_ItemType::CrossMarch, 3},    {1040, true, M_ItemType::FourMarch_Column, 0},
        {1031, true, M_ItemType::FourMarch_Row, 1}, {1000, true, M_ItemType::Normal, 0},
        {1010, true, M_ItemType::FiveMarch, -1},    {1050, false, M_ItemType::Normal, -1},
        {0, false, M_ItemType::Normal, -1},         {37, true, M_ItemType::PearlShell, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        if (GameObject* old = gp->ItemPool[4][4].get()) engine::DestroyImmediate(old);
        gp->ItemPool[4][4] = {};
        gp->SquareAt(4, 4)->setState_Upper(M_SquareState::Normal);
        engine::Debug::Capture log;
        gp->CreateItemById(c.id, 4, 4);
        ItemManager* im = gp->ItemAt(4, 4);
        EXPECT_EQ(im != nullptr, c.made);
        EXPECT_EQ(c.id == 0, log.ContainsError("未获取到正确ID，不生成新元件"));
        if (!im) continue;
        EXPECT_EQ(im->ItemType, c.type);
        if (c.colour > 0) {
            EXPECT_EQ(static_cast<int>(im->m_Color), c.colour);
        }
        if (c.colour == 0) {
            EXPECT_GE(static_cast<int>(im->m_Color), 1);
            EXPECT_LE(static_cast<int>(im->m_Color), 6);
        }
        if (c.id < 1000) {
            EXPECT_EQ(static_cast<int>(gp->SquareAt(4, 4)->SquareState), c.id);
        }
        // Built at once, without the board's entrance or the pop-in.
        EXPECT_TRUE(im->gameObject().activeSelf());
        EXPECT_FLOAT_EQ(im->transform().localScale.x, 1.0f);
    }
}

TEST_F(Elements, SetUpCodesDogAndGoalCounts) {
    std::string rows = "1 1 1 1 1 1 1 1 1\n" // row 8
                       "1 1 1 1 1 1 1 1 1\n"
                       "1 1 1 1 1 1 1 1 1\n"
                       "1 1 1 1 1 1 1 1 1\n"
                       "1 1 1 1 14 1 1 1 1\n" // row 4: code 14 at (4, 4)
                       "1 1 1 36 1 1 1 1 1\n" // row 3: a dog at (3, 3)
                       "1 1 115 1 1 1 1 1 1\n"
                       "1 1 1 1 1 1 1 1 1\n"
                       "1 37 1 1 1 1 1 1 139\n";
    OpenText(Board(rows));
    ASSERT_TRUE(RunToPlaying(5));
    // 14 is stored as an open square and builds no element, like 1.
    EXPECT_EQ(gp->SquareAt(4, 4)->SquareState, M_SquareState::Normal);
    EXPECT_EQ(Element(4, 4), nullptr);
    gp->TryCreateASquareItem(14, 4, 4, true);
    EXPECT_EQ(Element(4, 4), nullptr);
    // The dog takes its cell and the one to its right, which gets no candy of its own.
    EXPECT_EQ(gp->SquareAt(4, 3)->SquareState, M_SquareState::CookieDog);
    EXPECT_TRUE(gp->IsPreLoadPos(4, 3));
    ASSERT_EQ(gp->CookieDogPoses.size(), 1u);
    EXPECT_EQ(gp->CookieDogPoses[0]->X, 3);
    EXPECT_EQ(static_cast<int>(gp->CookieDogPoses[0]->m_Color), 52); // no dog goal: slot 2
    EXPECT_EQ(gp->ItemAt(4, 3), nullptr);
    // Cloud-covered goal items with no slot of their kind charge slot 1.
    EXPECT_EQ(lm->SpecialNeeds[0], -2);
    EXPECT_EQ(lm->m_specailItemInGame, 2);
    // The shell is registered with its view.
    ASSERT_EQ(gp->PearlShells.size(), 1u);
    EXPECT_EQ(gp->PearlShells[0].get(), Element(1, 0));
}

TEST_F(Elements, PopInAtSetUpNoneForADeriveRelease) {
    OpenText(FullBoard());
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(gp->ItemPool[0][0]); }, 2));
    // Books are made in place (no board entrance): one as the set-up makes it, one as a derive
    // box releases it; a released shell gets the board's entrance at once, without a delay.
    gp->TryCreateASquareItem(22, 2, 2, true);
    gp->TryCreateASquareItem(22, 6, 6, false);
    gp->TryCreateASquareItem(37, 4, 6, false);
    engine::Transform& a = gp->ItemPool[2][2]->transform();
    engine::Transform& b = gp->ItemPool[6][6]->transform();
    engine::GameObject& c = *gp->ItemPool[4][6];
    EXPECT_TRUE(c.activeSelf());
    const float y0 = (2 - 4) * 160.0f;
    EXPECT_FLOAT_EQ(a.localScale.x, 0.0f);
    EXPECT_FLOAT_EQ(a.localPosition.z, 2 - 9.0f);
    const double t0 = engine::Time::timeAsDouble();
    float top = -1e9f, maxScale = 0;
    while (engine::Time::timeAsDouble() - t0 < 0.5) {
        Frame();
        top = std::max(top, a.localPosition.y);
        maxScale = std::max(maxScale, a.localScale.x);
        EXPECT_FLOAT_EQ(b.localScale.x, 1.0f);
        EXPECT_FLOAT_EQ(b.localPosition.y, (6 - 4) * 160.0f);
        EXPECT_GT(c.transform().localScale.x, 0.5f);
    }
    // Up toward 80 above the cell and scale 1.2 (cut at 0.18 s), then back to rest.
    EXPECT_GT(top, y0 + 40);
    EXPECT_LE(top, y0 + 80.01f);
    EXPECT_GT(maxScale, 1.05f);
    EXPECT_LE(maxScale, 1.2001f);
    EXPECT_NEAR(a.localPosition.y, y0, 0.01f);
    EXPECT_NEAR(a.localScale.x, 1.0f, 0.001f);
}

TEST_F(Elements, PearlShellTwoHitsCollectOneHitClosesAfterAQuietTurn) {
    OpenPlain();
    gp->TryCreateASquareItem(37, 2, 2, false);
    gp->TryCreateASquareItem(37, 5, 5, false);
    StoneManager* collected = Element(2, 2);
    StoneManager* closing = Element(5, 5);
    ASSERT_TRUE(collected && closing);
    Played p;
    p.Watch(Skeleton(closing));
    engine::Ref<GameObject> collectedGo(&collected->gameObject());

    collected->ClearBlock();
    collected->ClearBlock();
    EXPECT_TRUE(collected->isPearlCollected);
    EXPECT_EQ(gp->flyItems.size(), 1u); // held until the "exit" animation ends
    closing->ClearBlock();
    EXPECT_TRUE(closing->GetPearlIsOpen());
    Frames(120);
    EXPECT_FALSE(collectedGo); // gone when "exit" ended
    EXPECT_TRUE(gp->flyItems.empty());

    // End of the turn of the hit: stays open; end of the next turn without a hit: closes.
    closing->ClosePearlShell();
    EXPECT_TRUE(closing->GetPearlIsOpen());
    closing->ClosePearlShell();
    EXPECT_FALSE(closing->GetPearlIsOpen());
    Frames(60);
    EXPECT_EQ(p.Count("open"), 1);
    EXPECT_EQ(p.Count("close"), 1);
    EXPECT_GE(p.Count("close_wait"), 1);
}

TEST_F(Elements, BookLevelsSantaGiftOncePerFrame) {
    OpenPlain();
    // A level-3 book needs three hits; the fourth is not a hit any more.
    gp->TryCreateASquareItem(24, 3, 3, false);
    StoneManager* book = Element(3, 3);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->BookPower, 2);
    engine::Ref<GameObject> bookGo(&book->gameObject());
    book->ClearBlock();
    book->ClearBlock();
    EXPECT_EQ(book->BookPower, 0);
    Frames(2);
    EXPECT_TRUE(bookGo);
    book->ClearBlock(); // the last level: no book goal in this level, so it goes
    EXPECT_EQ(book->BookPower, -1);
    Frames(3);
    EXPECT_FALSE(bookGo);

    gp->TryCreateASquareItem(26, 6, 6, false);
    StoneManager* gift = Element(6, 6);
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(lm->isMod_SantaGift);
    Played p;
    p.Watch(Skeleton(gift));
    gift->ClearBlock();
    gift->ClearBlock();
    Frames(2);
    EXPECT_EQ(p.Count("hezi_3_TC"), 1);
    gift->ClearBlock(); // a later frame reacts again
    Frames(2);
    EXPECT_EQ(p.Count("hezi_3_TC"), 2);
}

TEST_F(Elements, DoughnutColouredBySixCandies) {
    OpenPlain();
    gp->TryCreateASquareItem(69, 4, 4, false);
    StoneManager* d = Element(4, 4);
    ASSERT_NE(d, nullptr);
    Played p;
    p.Watch(Skeleton(d));
    d->SetDoughnutColor(M_ItemColor::Color_B);
    EXPECT_EQ(Skeleton(d)->skeleton().skinName(), "B");
    const engine::Vector2 cells[] = {{1, 4}, {2, 4}, {3, 4}, {5, 4}, {6, 4}, {7, 4}};
    d->SetDoughnutAnim(cells);
    EXPECT_EQ(d->posListCount, 6);
    Frames(240);
    EXPECT_EQ(d->posListCount, 0);
    EXPECT_EQ(p.Count("souji"), 6);
    EXPECT_EQ(p.Count("Create"), 1);
    EXPECT_EQ(d->CurrentAnimation(), "ColorLoop");
    // Its "bianse" event showed the doughnut's common effect.
    ItemManager* im = d->gameObject().GetComponent<ItemManager>();
    ASSERT_TRUE(im && im->m_kEffectObj);
    EXPECT_TRUE(im->m_kEffectObj->activeSelf());
}

TEST_F(Elements, DeriveBoxReleasesTheDrawnElementAndGoes) {
    OpenText(FullBoard("DERIVE 0.03/37/1\n"));
    ASSERT_TRUE(RunToPlaying(5));
    gp->TryCreateASquareItem(35, 4, 4, false);
    StoneManager* box = Element(4, 4);
    ASSERT_NE(box, nullptr);
    engine::Ref<GameObject> boxGo(&box->gameObject());
    box->SetDerivePostion(4, 4);
    box->ClearBlock();
    box->ClearBlock(); // same frame: once
    ASSERT_TRUE(RunUntil(
        [&] {
            return gp->ItemAt(4, 4) &&
                   gp->ItemAt(4, 4) != box->gameObject().GetComponent<ItemManager>();
        },
        2));
    EXPECT_EQ(gp->ItemAt(4, 4)->ItemType, M_ItemType::PearlShell);
    EXPECT_EQ(gp->SquareAt(4, 4)->SquareState, M_SquareState::PearlShell);
    Frames(150); // 2 s after the event
    EXPECT_FALSE(boxGo);
}

TEST_F(Elements, SpecialItemOnADropPointIsCollectedAtSetUp) {
    std::string rows;
    for (int r = 8; r >= 0; --r)
        rows += r == 4   ? "1 1 1 1 15 1 1 1 1\n"
                : r == 0 ? "1 1 1 1 15 1 1 1 1\n"
                         : "1 1 1 1 1 1 1 1 1\n";
    OpenText(Board(rows), [this](LevelManager&) { gp->m_DropPoses = {{4, 0}}; });
    ASSERT_TRUE(RunUntil([&] { return gp->isReadyToStart; }, 2));
    // The one on the drop point has left the grid before the first move; the other stays.
    const ItemManager* atExit = gp->ItemAt(4, 0);
    EXPECT_TRUE(!atExit || atExit->ItemType != M_ItemType::Specail);
    ASSERT_NE(gp->ItemAt(4, 4), nullptr);
    EXPECT_EQ(gp->ItemAt(4, 4)->ItemType, M_ItemType::Specail);
    EXPECT_EQ(static_cast<int>(gp->ItemAt(4, 4)->m_Color), 51); // no goal of its kind: slot 1
    EXPECT_EQ(lm->SpecialNeeds[0], -2);
    EXPECT_EQ(lm->m_specailItemInGame, 1); // both counted at set-up, the collected one gone
}

// A portal leaves a sinking copy of the element at its entrance; when that copy goes, the
// element that came out of the exit still hears its own animations: a collected gem box
// leaves the flying list when its "jumpbox" ends.
TEST_F(Elements, GemBoxCopiedByAPortalStillHearsItsJump) {
    OpenPlain();
    gp->TryCreateASquareItem(76, 3, 3, false);
    StoneManager* box = Element(3, 3);
    ASSERT_NE(box, nullptr);
    GameObject& copy = engine::Instantiate(box->gameObject(), box->transform().parent());
    Frames(2);
    engine::Destroy(copy);
    Frames(2);

    engine::Ref<GameObject> boxGo(&box->gameObject());
    box->ClearBlock();
    EXPECT_TRUE(box->isGemBoxCollected);
    EXPECT_EQ(gp->flyItems.size(), 1u);
    Frames(240);
    EXPECT_FALSE(boxGo);
    EXPECT_TRUE(gp->flyItems.empty());
}

// An element carries its element code as its colour: three of a kind in a line, or three
// different ones, are no run of colourless candies and stay on the board.
TEST_F(Elements, ThreeElementsInALineAreNoRun) {
    struct Case {
        const char* cells; // the three codes of cells (3, 4) to (5, 4)
        const char* header;
    } cases[] = {
        {"40 40 40", ""}, // hens
        {"44 44 44", ""}, // ice creams
        {"37 37 37", ""}, // pearl shells
        {"76 76 76", ""}, // gem boxes
        {"71 71 71", ""}, // cookie makers
        {"98 98 98", ""}, // yellow flowers
        {"35 35 35", ""}, // derive boxes
        {"27 27 27", ""}, // bomb boxes
        {"26 26 26", ""}, // santa gifts
        {"83 83 83", ""}, // chemical bottles
        {"40 76 27", ""}, // three different ones
        {"201_1 201_2 201_3", "PUSH 1/1/3/2/1/3/3/1/3\n"},
    };
    for (const Case& c : cases) {
        std::string rows;
        for (int r = 0; r < 9; ++r)
            rows += r == 4 ? std::string("1 1 1 ") + c.cells + " 1 1 1\n" : "1 1 1 1 1 1 1 1 1\n";
        OpenText(Board(rows, c.header));
        ASSERT_TRUE(RunToPlaying(5)) << c.cells;
        mm->checkMatch(false);
        for (int x = 3; x <= 5; ++x) {
            ItemManager* im = gp->ItemAt(x, 4);
            ASSERT_NE(im, nullptr) << c.cells << " at x " << x;
            EXPECT_NE(im->m_Color, M_ItemColor::Color_Null) << c.cells << " at x " << x;
            for (const auto& cell : mm->wholeMarch())
                EXPECT_FALSE(cell.x == x && cell.y == 4) << c.cells << " matched at x " << x;
        }
    }
}
