/*
 * Checks single board items on a small test board: their pictures, power, falls, portal passes,
 * touch and wave clips, hints and reset. Each test places an item, calls one of its methods and
 * advances frames, then reads the item's fields, transform and playing clip. Tests that need the
 * clips or the visible part run one frame first, because the item looks these up when it starts.
 * Cells map to local positions 160 units apart with cell (4, 4) at the origin, and the expected
 * coordinates follow from that. The grid and the list of flying items belong to the shared gp.
 */
#include <bit>
#include <cstdint>

#include "board/CornerManager.h"
#include "board/ItemTemplates.h"
#include "engine/Animation.h"
#include "engine/Debug.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/tuning/Vals.h"
#include "support/BoardFixture.h"

using engine::Vector3;

class BoardItems : public BoardTest {
protected:
    static engine::Animation* Clips(ItemManager& im) { return im.animation.get(); }
    // An item without an animation counts as not playing, so a missing component fails the
    // expectation instead of crashing the test.
    static bool Playing(ItemManager& im, const char* clip) {
        auto* a = Clips(im);
        return a && a->IsPlaying(clip);
    }
    // Frames until the item has landed (at most `limit`).
    void UntilLanded(ItemManager& im, int limit = 240) {
        // Running out of frames is not reported here, so the caller checks the landing itself.
        for (int i = 0; i < limit && im._isDrop(); ++i)
            Frames(1);
    }
};

TEST_F(BoardItems, StartTagsTheItemAndFindsItsVisiblePart) {
    ItemManager& im = Candy(2, 3, 4);
    Frames(1);
    EXPECT_EQ(im.gameObject().tag, "Items");
    ASSERT_NE(im.m_itemTransform, nullptr);
    EXPECT_EQ(im.m_itemTransform->gameObject().name, "Item");
    EXPECT_NE(Clips(im), nullptr);
}

// The cell's item follows the grid: another object in the cell, a removed component, an
// empty cell, each answered anew after the cell was asked once.
TEST_F(BoardItems, ItemAtFollowsWhatTheCellHolds) {
    ItemManager& first = Candy(1, 2, 3);
    EXPECT_EQ(gp->ItemAt(2, 3), &first);
    ItemManager& second = Candy(2, 4, 4);
    // The cell is overwritten directly, with no call that announces the change, so ItemAt has to
    // notice it by itself.
    gp->ItemPool[2][3] = &second.gameObject();
    EXPECT_EQ(gp->ItemAt(2, 3), &second);
    engine::DestroyImmediate(&second);
    EXPECT_EQ(gp->ItemAt(2, 3), nullptr); // the object stays, without its item
    gp->ItemPool[2][3] = &first.gameObject();
    EXPECT_EQ(gp->ItemAt(2, 3), &first);
    // Here the cell still refers to an object that is gone, unlike the emptied cell further down.
    engine::DestroyImmediate(&first.gameObject());
    EXPECT_EQ(gp->ItemAt(2, 3), nullptr);
    gp->ItemPool[2][3] = {};
    EXPECT_EQ(gp->ItemAt(2, 3), nullptr);
}

TEST_F(BoardItems, CellComesFromThePositionWhenNotGiven) {
    auto* t = engine::Resources::LoadTemplate(ItemTemplates::CandyPath(1));
    auto& go = engine::Instantiate(*t, &board->transform());
    // Set before the first frame, since the item works out its cell when it starts: -480 / 160 + 4
    // = 1 and 320 / 160 + 4 = 6.
    go.transform().localPosition = Vector3{-480, 320, 0};
    Frames(1);
    auto* im = go.GetComponent<ItemManager>();
    EXPECT_EQ(im->X, 1);
    EXPECT_EQ(im->Y, 6);
}

TEST_F(BoardItems, SpriteFollowsTheColourTable) {
    ItemManager& im = Candy(1, 0, 0);
    ASSERT_GE(im.m_sprites.size(), 7u);
    struct Case {
        int colour, picture;
    };
    // Colours 1 to 7 each have a picture of their own, in an order that does not follow the colour
    // numbers. The other values tried, 0, 12 and 108, fall back to picture 0.
    for (Case c : {Case{1, 1}, Case{2, 5}, Case{3, 0}, Case{4, 3}, Case{5, 4}, Case{6, 2},
                   Case{7, 6}, Case{0, 0}, Case{12, 0}, Case{108, 0}}) {
        im.m_Color = static_cast<M_ItemColor>(c.colour);
        im.setSprite();
        EXPECT_EQ(im.m_spriteRenderer->sprite, im.m_sprites[c.picture]) << c.colour;
    }
}

// Each kind of candy shows its own eight pictures, and a normal candy its colour's row and
// column pictures for a line special made in place.
TEST_F(BoardItems, EachKindTakesItsOwnPictures) {
    struct Case {
        M_ItemType type;
        const char* kind;
    };
    for (Case c :
         {Case{M_ItemType::FiveMarch, "FiveMarch"}, Case{M_ItemType::CrossMarch, "CrossMarch"},
          Case{M_ItemType::FourMarch_Row, "FourMarch_Row"},
          Case{M_ItemType::FourMarch_Column, "FourMarch_Column"},
          Case{M_ItemType::SquareMarch, "SquareMarch"}}) {
        auto* t = engine::Resources::LoadTemplate(ItemTemplates::SpecialPath(c.type));
        ASSERT_NE(t, nullptr) << c.kind;
        auto* im = engine::Instantiate(*t, &board->transform()).GetComponent<ItemManager>();
        ASSERT_NE(im, nullptr) << c.kind;
        ASSERT_EQ(im->m_sprites.size(), 8u) << c.kind;
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_EQ(im->m_sprites[i]->name, std::string(c.kind) + "_" + std::to_string(i));
    }
    ItemManager& normal = Candy(2, 0, 0); // colour 2 takes the pictures numbered 5
    ASSERT_EQ(normal.m_sprites.size(), 8u);
    EXPECT_EQ(normal.m_sprites[5]->name, "Normal_5");
    // The line pictures carry the picture number 5, not the colour number 2. Index 0 is the row
    // picture and index 1 the column picture.
    EXPECT_EQ(normal.m_newSprChange[0]->name, "FourMarch_Row_5");
    EXPECT_EQ(normal.m_newSprChange[1]->name, "FourMarch_Column_5");
}

TEST_F(BoardItems, PowerNeverDropsBelowOneAndTheBadgeGoes) {
    ItemManager& im = Candy(1, 0, 0);
    Frames(1);
    const engine::Template* badgeT = engine::Resources::LoadTemplate(ItemTemplates::kCorner);
    ASSERT_NE(badgeT, nullptr);
    auto& badge = engine::Instantiate(*badgeT);
    // The badge's 2 comes on top of the base power of 1, which gives 3.
    badge.GetComponent<CornerManager>()->setCorner(&im.gameObject(), 2);
    EXPECT_EQ(im.m_Power, 3);
    // The reference turns false once the badge is destroyed, so it can be tested afterwards where
    // a plain pointer would dangle.
    engine::Ref<engine::GameObject> b = &badge;
    ASSERT_NE(im.m_itemTransform->Find("Corner(Clone)"), nullptr);

    // 3 - 5 would be -2; the power stops at 1.
    im.tryChangePower(-5);
    EXPECT_EQ(im.m_Power, 1);
    // The badge's removal is only checked after a frame has run.
    Frames(1);
    EXPECT_FALSE(b);
    im.tryGrow(); // no badge any more: ignored
    EXPECT_EQ(im.m_Power, 2);
    im.TryCleanPower();
    EXPECT_EQ(im.m_Power, 1);
}

TEST_F(BoardItems, FirstFrameAfterAFallStartsMovesNothing) {
    ItemManager& im = Candy(1, 4, 8);
    Frames(1);
    // Path points are cells, not positions: this one is column 4, row 4.
    im.droping({Vector3{4, 4, 0}}, false, nullptr);
    EXPECT_TRUE(im._isDrop());
    EXPECT_TRUE(Playing(im, "Droping"));
    const Vector3 start = im.transform().localPosition;
    Frames(1);
    EXPECT_EQ(im.transform().localPosition, start);
    Frames(1);
    EXPECT_LT(im.transform().localPosition.y, start.y);
    // The first moving frame covers a sixtieth of 600 units per second, which is 10 units.
    EXPECT_NEAR(start.y - im.transform().localPosition.y, 600.f / 60.f, 0.01f);
}

TEST_F(BoardItems, AFallLandsOnItsLastPointWithTheClipOfItsHeight) {
    ItemManager& im = Candy(1, 4, 8);
    Frames(1);
    im.droping({Vector3{4, 5, 0}}, false, nullptr);
    UntilLanded(im);
    EXPECT_FALSE(im._isDrop());
    EXPECT_NEAR(im.transform().localPosition.x, 0, 1e-3f);
    // Row 5 is one row above the centre, so y is (5 - 4) * 160 = 160. The fall from row 8 to row 5
    // covers three rows, hence the clip Drop3 below.
    EXPECT_NEAR(im.transform().localPosition.y, 160, 1e-3f);
    EXPECT_FLOAT_EQ(im.transform().localPosition.z, 5 - 9); // drawn by its row
    EXPECT_TRUE(Playing(im, "Drop3"));
    EXPECT_TRUE(im.Path_DropList.empty());
    EXPECT_EQ(im.X, 4);
    EXPECT_EQ(im.Y, 5);
}

TEST_F(BoardItems, ABadDropHeightLogsAndLandsWithTheFirstClip) {
    ItemManager& im = Candy(1, 4, 4);
    Frames(1);
    engine::Debug::Capture log;
    // The path ends in the item's own cell, so the drop height is 0. That is below the smallest
    // valid height, and the landing falls back to index 0, the clip Drop1.
    im.droping({Vector3{4, 4, 0}}, false, nullptr);
    EXPECT_TRUE(log.Contains("错误掉落：", engine::Debug::Level::Log));
    UntilLanded(im, 5);
    EXPECT_TRUE(log.Contains("drop height out of range! ->0", engine::Debug::Level::Log));
    EXPECT_TRUE(Playing(im, "Drop1"));
    EXPECT_FALSE(im._isDrop());
}

TEST_F(BoardItems, SidewaysMovementSwitchesTheFallClip) {
    ItemManager& im = Candy(1, 4, 8);
    Frames(1);
    // One row straight down, one diagonal step to the right, then straight down again in column 5.
    im.droping({Vector3{4, 7, 0}, Vector3{5, 6, 0}, Vector3{5, 2, 0}}, false, nullptr);
    // At 600 units per second the first 160 units take about 0.27 s, so 0.35 s falls inside the
    // diagonal step.
    Seconds(0.35f); // straight part done, now sliding right
    EXPECT_EQ(im.DropState, 2);
    EXPECT_TRUE(Playing(im, "DropingR"));
    Seconds(0.4f);
    // State 0 is the straight fall, taken up again once the item is in column 5.
    EXPECT_EQ(im.DropState, 0);
}

TEST_F(BoardItems, TwoSegmentPortalPathPlacesTheItemAtTheExitAndSinksACopy) {
    Square(4, 5).isDoorIn = true;
    Square(6, 3).isDoorOut = true;
    ItemManager& im = Candy(1, 4, 8);
    Frames(1);
    // The two calls queue two segments. The first ends on the door-in cell and the second begins
    // on the door-out cell, and that break makes the item jump instead of sliding across.
    im.droping({Vector3{4, 5, 0}}, false, nullptr);
    im.droping({Vector3{6, 3, 0}, Vector3{6, 1, 0}}, false, nullptr);
    const Vector3 out = Vals::Inst().passDoorInfo.OutPosOffset;

    engine::GameObject* copy = nullptr;
    // The copy appears only when the item reaches the door, so the board's children are searched
    // after every frame, for at most 60 frames.
    for (int i = 0; i < 60 && !copy; ++i) {
        Frames(1);
        for (auto* t : board->transform().children())
            if (t->gameObject().name.find("(Clone)(Clone)") != std::string::npos)
                copy = &t->gameObject();
    }
    ASSERT_NE(copy, nullptr);
    // The copy is only a picture of the item sinking into the door, so it must not carry the logic
    // of a board item.
    EXPECT_EQ(copy->GetComponent<ItemManager>(), nullptr);
    // The item stands above the exit, growing from nothing.
    EXPECT_NEAR(im.transform().localPosition.x, 2 * 160, 0.01f);
    // The exit in row 3 lies at (3 - 4) * 160 = -160, and the item starts from there shifted by
    // OutPosOffset.
    EXPECT_NEAR(im.transform().localPosition.y, -160 + out.y, 0.01f);
    EXPECT_LT(im.transform().localScale.x, 0.5f);
    // The segment up to the door is used up; only the one from the exit is left.
    EXPECT_EQ(im.Path_DropList.size(), 1u);

    // The copy destroyed later would leave the plain pointer dangling, so the end of its life is
    // read through this reference.
    engine::Ref<engine::GameObject> c = copy;
    const float copyY = copy->transform().localPosition.y;
    Frames(2);
    ASSERT_TRUE(c);
    EXPECT_LT(c->transform().localPosition.y, copyY);
    Seconds(0.5f);
    EXPECT_FALSE(c); // sunk by InPosOffset and gone
    Seconds(1.0f);
    EXPECT_FALSE(im._isDrop());
    EXPECT_EQ(im.transform().localPosition.x, 320);
    // The path ends in cell (6, 1): x is 2 * 160 = 320 and y is -3 * 160 = -480.
    EXPECT_NEAR(im.transform().localPosition.y, -480, 0.01f);
    EXPECT_NEAR(im.transform().localScale.x, 1, 0.01f);
}

TEST_F(BoardItems, TouchClipsRunInOrder) {
    ItemManager& im = Candy(1, 0, 0);
    Frames(1);
    im.ClickedStart();
    EXPECT_TRUE(im.isClickStart);
    // Long enough for the start clip to finish and hand over to ItemClicked.
    Seconds(0.5f);
    EXPECT_FALSE(im.isClickStart);
    EXPECT_TRUE(im.isItemClicked);
    EXPECT_TRUE(Playing(im, "ItemClicked"));
    im.ClickedEnd();
    EXPECT_TRUE(Playing(im, "ClickEnd"));
}

TEST_F(BoardItems, WavesPickTheirClipAndStonesIgnoreThem) {
    ItemManager& im = Candy(1, 0, 0);
    Frames(1);
    im.explosionWave(0);
    EXPECT_TRUE(Playing(im, "ExplosionWave3"));
    im.explosionWave(1);
    EXPECT_TRUE(Playing(im, "ExplosionWave2"));
    // The clips count down with distance: 0 plays the third, 1 the second, and 7 the first.
    im.explosionWave(7);
    EXPECT_TRUE(Playing(im, "ExplosionWave1"));
    im.ItemType = M_ItemType::Stone;
    im.explosionWave(0);
    // Still the clip of the previous wave; a wave at distance 0 would have switched a candy to
    // ExplosionWave3.
    EXPECT_TRUE(Playing(im, "ExplosionWave1"));
}

TEST_F(BoardItems, BlastWavePushesThePictureAndRestoresIt) {
    ItemManager& im = Candy(1, 4, 4);
    Frames(1);
    auto* pic = im.m_spriteRenderer.get();
    const int order = pic->sortingOrder;
    im.explosionWave(0, {1, 0}, 1, 1011);
    EXPECT_TRUE(im.bWave);
    // The pushed picture is drawn 60 orders higher until the push ends.
    EXPECT_EQ(pic->sortingOrder, order + 60);
    im.explosionWave(0, {1, 0}, 1, 1011); // a running push is not restarted
    Seconds(0.1f);
    EXPECT_GT(pic->transform().localPosition.x, 10);
    EXPECT_GT(pic->transform().localScale.x, 1.01f);
    // The scale and the move come back on the frame the push ends, and not before.
    int frames = 0;
    // The frame limit keeps the test from hanging if the push never ends.
    while (im.bWave && frames < 60) {
        // While bWave is set, the move or the scale must still be visible, so neither may be
        // restored early and leave the flag behind.
        EXPECT_TRUE(pic->transform().localPosition.x > 0 || pic->transform().localScale.x > 1);
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(im.bWave);
    EXPECT_EQ(pic->sortingOrder, order);
    EXPECT_EQ(pic->transform().localPosition.x, 0.0f);
    EXPECT_EQ(pic->transform().localScale.x, 1.0f);

    Square(4, 4).isLock = true; // held items are not pushed
    im.explosionWave(0, {1, 0}, 1, 1);
    EXPECT_FALSE(im.bWave);
}

// Turning the picture back upright: a picture exactly upright with nothing turning it is left
// alone; one turned (or at -0, which the turn writes as +0) is turned back; an upright one that
// a tween of its own is about to turn still gets the turn back, which then wins over it.
TEST_F(BoardItems, ThePictureTurnsBackUprightOnlyWhenSomethingCanTurnIt) {
    ItemManager& im = Candy(1, 4, 4);
    Frames(1);
    engine::Transform& pic = *im.m_itemTransform;
    im.resetRotation();
    EXPECT_FALSE(engine::Tweens::IsTweening(pic));

    for (const float z : {30.0f, -0.0f}) {
        pic.localEulerAngles = Vector3{0, 0, z};
        im.resetRotation();
        EXPECT_TRUE(engine::Tweens::IsTweening(pic)) << z;
        Seconds(0.2f);
        // Compared by bits because -0 == 0 holds as a float comparison and would hide a sign that
        // was left over.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(pic.localEulerAngles.z), 0u) << z;
    }

    // The same turn on the picture and on a bare object beside it; only the picture is turned
    // back, so it lags the bare object.
    engine::Transform& bare = engine::GameObject::Create("Bare").transform();
    engine::Tweens::LocalRotate(bare, Vector3{0, 0, 25}, 1.2f);
    engine::Tweens::LocalRotate(pic, Vector3{0, 0, 25}, 1.2f);
    // The picture is still exactly upright here, as its tween has not run a frame yet. Only the
    // pending tween tells this case from the first one, where nothing was started.
    im.resetRotation();
    Frames(3);
    EXPECT_GT(bare.localEulerAngles.z, 0.0f);
    EXPECT_LT(pic.localEulerAngles.z, bare.localEulerAngles.z);
}

TEST_F(BoardItems, HintsRunOnceAndStop) {
    ItemManager& im = Candy(1, 0, 0);
    Frames(1);
    im.hint();
    im.hint();
    // The frame turns the request into a running hint and clears isHintStart; stopping works the
    // same way with isHintStop.
    Frames(1);
    EXPECT_TRUE(im.isHinting);
    EXPECT_FALSE(im.isHintStart);
    im.stopAnimaiton();
    Frames(1);
    EXPECT_FALSE(im.isHinting);
    EXPECT_FALSE(im.isHintStop);
}

TEST_F(BoardItems, WaitFlyingAddsOnceAndDestructionLeavesTheList) {
    ItemManager& im = Candy(1, 0, 0);
    // The first call already puts the candy in the list, and the second must not add it again.
    im.waitFlying(false);
    im.waitFlying(true);
    EXPECT_EQ(gp->flyItems.size(), 1u);
    ItemManager& box = Item(ItemTemplates::kBombBox, 1, 1);
    box.waitFlying(false); // kinds above 6 only on the last state
    EXPECT_EQ(gp->flyItems.size(), 1u);
    // Set well above 0.3 so that the shortening on the last item's departure can be seen.
    gp->gameoverWaitTime = 2;
    engine::Destroy(im.gameObject());
    Frames(1);
    EXPECT_TRUE(gp->flyItems.empty());
    EXPECT_FLOAT_EQ(gp->gameoverWaitTime, 0.3f);
}

TEST_F(BoardItems, ResetMakesAPlainIdleCandy) {
    ItemManager& im = Candy(1, 0, 0);
    // Each of these fields is given a value that a plain idle candy does not have, so a reset that
    // forgets one shows up.
    im.ItemType = M_ItemType::CrossMarch;
    im.m_Power = 4;
    im.isHinting = true;
    im.DropState = 2;
    im.Path_DropList.push_back({Vector3{}});
    im.ResetNormalItem();
    EXPECT_EQ(im.ItemType, M_ItemType::Normal);
    EXPECT_EQ(im.m_Power, 1);
    EXPECT_FALSE(im.isHinting);
    EXPECT_EQ(im.DropState, 0);
    EXPECT_TRUE(im.Path_DropList.empty());
    EXPECT_FALSE(im._isDrop());
}

TEST_F(BoardItems, AColourBombWhoseViewCannotHintRetriesEveryTwoSeconds) {
    ItemManager& bomb = Item(ItemTemplates::SpecialPath(M_ItemType::FiveMarch).c_str(), 2, 2);
    Frames(1);
    EXPECT_FALSE(bomb.isFirstHint);
    EXPECT_FLOAT_EQ(bomb.HintTime, 5);
    // With the first frame this is just over 4.5 s, still short of the 5 s wait. The next second
    // passes it, the hint fails, and the wait becomes 2 s.
    Seconds(4.5f);
    EXPECT_FLOAT_EQ(bomb.HintTime, 5);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(bomb.HintTime, 2);
}
