/*
 * Puts single special items on a board and drives them through ItemManager calls, checking power,
 * colour, active parts, clip names and level flags. A call changes some state at once, while the
 * rest follows as animation plays, so the tests check once right after the call and again after
 * Frames or Seconds have run engine time. Bomb boxes also act on state shared through the level
 * and gp: the bomb count, the game-over flag and the two bombing flags, which decide whether an
 * exploded box stays or is destroyed.
 */
#include "activities/ZQ_TaskManager.h"
#include "board/ItemTemplates.h"
#include "engine/Debug.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"
#include "mechanics/DragonManager.h"
#include "support/BoardFixture.h"

using engine::Vector3;

class Elements : public BoardTest {
protected:
    // Gives an empty string when the item has no skeleton or nothing plays on track 0, so a wrong
    // state fails a comparison instead of dereferencing null.
    static std::string Anim(ItemManager& im) {
        auto* sk = im.m_ItemAnimation.get();
        return sk ? AnimationOn(*sk) : std::string();
    }
    static std::string AnimationOn(engine::SkeletonAnimation& sk) {
        const engine::TrackEntry* e = sk.state().GetCurrent(0);
        return e ? e->animationName() : std::string();
    }
    // The dragon's collect animation runs on the skeleton of its "Dragon" part.
    static std::string DragonAnim(ItemManager& im) {
        auto* sk =
            im.m_DragonBaby ? im.m_DragonBaby->GetComponent<engine::SkeletonAnimation>() : nullptr;
        return sk ? AnimationOn(*sk) : std::string();
    }
    // The frame run after SetBombBox lets the box update once before a test reads it. The returned
    // reference dangles once the box is destroyed, so tests that expect destruction watch a Ref to
    // its game object instead.
    ItemManager& BombBox(int power, bool isNew) {
        ItemManager& box = Item(ItemTemplates::kBombBox, 4, 4);
        box.SetBombBox(power, isNew);
        Frames(1);
        return box;
    }
    // "?" marks a missing label, which keeps it distinct from the empty text an exploding box
    // shows.
    std::string BombText(ItemManager& im) { return im.m_BombPower ? im.m_BombPower->text : "?"; }
};

// The first count only uses up isNewCreate and leaves the power at 3; the second takes it to 2.
TEST_F(Elements, NewBombBoxSkipsOneCountdown) {
    ItemManager& box = BombBox(3, true);
    EXPECT_EQ(BombText(box), "3");
    box.ChangeBombPower();
    Seconds(2);
    EXPECT_EQ(box.m_Power, 3);
    EXPECT_FALSE(box.isNewCreate);
    box.ChangeBombPower();
    Seconds(2);
    EXPECT_EQ(box.m_Power, 2);
    EXPECT_EQ(BombText(box), "2");
    EXPECT_EQ(Anim(box), "xiangzi_1_XH");
}

// Counts 4, 3, 2, 1 with a wait after each call, because the number drops during the count clip
// and not inside ChangeBombPower. The call made at power 1 takes the explosion branch instead.
TEST_F(Elements, BombBoxAtTwoCountsIntoDangerThenExplodes) {
    ItemManager& box = BombBox(4, false);
    box.ChangeBombPower();
    Seconds(2);
    EXPECT_EQ(box.m_Power, 3);
    EXPECT_EQ(box.m_BombPower->color, box.ColorBomb_Danger); // danger colour from 3 on
    box.ChangeBombPower();
    Seconds(2);
    EXPECT_EQ(box.m_Power, 2);
    box.ChangeBombPower();
    Seconds(2);
    EXPECT_EQ(box.m_Power, 1);
    EXPECT_EQ(Anim(box), "xiangzi_2_XH");
    EXPECT_FALSE(gp->isBombing);

    level->BombsInLevel = 1;
    box.ChangeBombPower(); // power 1: no more counting, it goes off
    EXPECT_EQ(box.m_Power, 1);
    EXPECT_TRUE(gp->isBombing);
    EXPECT_EQ(level->BombsInLevel, 0);
    EXPECT_EQ(box.gameObject().tag, "Item_Bomb");
    EXPECT_EQ(BombText(box), "");
    EXPECT_EQ(Anim(box), "xiangzi_BZ_RC");
    Seconds(3);
    // Its "UI" event loses the level; the first box to finish exploding stays and loops.
    EXPECT_TRUE(level->isGameOver);
    // isBombing covers only the running explosion, while isDeadBombing stays set to record that a
    // box has already finished one.
    EXPECT_FALSE(gp->isBombing);
    EXPECT_TRUE(gp->isDeadBombing);
    EXPECT_EQ(Anim(box), "xiangzi_BZ_XH");
}

TEST_F(Elements, ASecondExplodingBoxIsDestroyed) {
    // Stands in for an earlier box that has finished exploding, so this one must not stay and loop
    // as well.
    gp->isDeadBombing = true;
    ItemManager& box = BombBox(1, false);
    engine::Ref<engine::GameObject> go = &box.gameObject();
    box.ChangeBombPower();
    Seconds(3);
    EXPECT_FALSE(go);
}

TEST_F(Elements, DefusedBoxIgnoresItsEvents) {
    ItemManager& box = BombBox(2, false);
    level->BombsInLevel = 2;
    auto& tasks = ZQ_TaskManager::GetInstance();
    // The task buffer belongs to a singleton and may already hold a count, so the test compares
    // the difference.
    const long long bombs = tasks.TaskData_Buffer[ZQ_TaskDataType::Collect_Bomb];
    box.ChangeBombPower(); // a count step is under way
    box.BombClearance();
    EXPECT_TRUE(box.isBeenClean);
    EXPECT_EQ(level->BombsInLevel, 1);
    EXPECT_EQ(tasks.TaskData_Buffer[ZQ_TaskDataType::Collect_Bomb], bombs + 1);
    engine::SkeletonEvent count, lose;
    count.name = "shuzi";
    lose.name = "UI";
    // Hands over both events directly, as a clip already under way could still do. After
    // BombClearance neither may act: "shuzi" would take the power from 2 to 1 and "UI" would lose
    // the level.
    box.state_Event(nullptr, count);
    box.state_Event(nullptr, lose);
    EXPECT_EQ(box.m_Power, 2);
    EXPECT_FALSE(level->isGameOver);
    engine::Ref<engine::GameObject> go = &box.gameObject();
    Seconds(3);
    EXPECT_FALSE(go); // its exit clip ends by destroying it
}

// tryChangePower adds its argument, so 3 - 2 gives 1 and later 3 - 5 gives -2. Both resets return
// to the 3 given to SetBombBox. A 3 reached by reset is in the safe colour, whereas a 3 counted
// down from 4 is in the danger colour.
TEST_F(Elements, ResetPowerRestoresTheCountdownInTheSafeColour) {
    ItemManager& box = BombBox(3, false);
    box.tryChangePower(-2);
    EXPECT_EQ(box.m_Power, 1);
    box.resetPower();
    EXPECT_EQ(box.m_Power, 3);
    EXPECT_EQ(box.m_BombPower->color, box.ColorBomb_Safe);
    EXPECT_EQ(BombText(box), "3");
    box.tryChangePower(-5); // the countdown has no floor
    EXPECT_EQ(box.m_Power, -2);
    box.reSetBombPower();
    EXPECT_EQ(box.m_Power, 3);
}

TEST_F(Elements, NonBombItemsIgnoreSetBombBox) {
    ItemManager& im = Candy(1, 0, 0);
    im.SetBombBox(5, true);
    EXPECT_EQ(im.m_Power, 1);
    EXPECT_FALSE(im.isNewCreate);
}

// Each of the first two AddMagic calls ends in the idle clip of the next fill level. The third
// starts the board clear inside the call, before any frame runs, and the bottle is destroyed
// afterwards.
TEST_F(Elements, GreenBottleFillsAndClearsTheBoardAtThree) {
    ItemManager& bottle = Item(ItemTemplates::kMagicBottle, 2, 2);
    bottle.setSpecialAnim(M_SpecialAnim::PCItem_G);
    Frames(1);
    EXPECT_EQ(bottle.m_Color, M_ItemColor::Color_G);
    EXPECT_EQ(Anim(bottle), "pingzi_XH_lv");
    bottle.AddMagic();
    EXPECT_EQ(Anim(bottle), "pingzi_XH_lv_TZ");
    Seconds(2);
    EXPECT_EQ(Anim(bottle), "pingzi_XH_lv2");
    bottle.AddMagic();
    Seconds(2);
    EXPECT_EQ(Anim(bottle), "pingzi_XH_lv3");
    EXPECT_EQ(gp->explosionCount(), 0);
    engine::Ref<engine::GameObject> go = &bottle.gameObject();
    bottle.AddMagic();
    EXPECT_EQ(bottle.magicPower, 3);
    EXPECT_EQ(gp->explosionCount(), 1); // the board clear has started
    bottle.AddMagic();                  // full: nothing more
    EXPECT_EQ(bottle.magicPower, 3);
    Seconds(2);
    EXPECT_FALSE(go);
}

// The yellow bottle reaches full at three like the green one, but keeps its idle clip and starts
// no board clear.
TEST_F(Elements, YellowBottleOnlyCounts) {
    ItemManager& bottle = Item(ItemTemplates::kMagicBottle, 2, 2);
    bottle.setSpecialAnim(M_SpecialAnim::PCItem_Y);
    Frames(1);
    EXPECT_EQ(Anim(bottle), "pingzi_xunhuan_huang");
    for (int i = 0; i < 3; ++i)
        bottle.AddMagic();
    EXPECT_EQ(bottle.magicPower, 3);
    EXPECT_EQ(Anim(bottle), "pingzi_xunhuan_huang");
    EXPECT_EQ(gp->explosionCount(), 0);
    EXPECT_TRUE(bottle.isMagicFull());
}

TEST_F(Elements, SkeletalItemsFallLandAndIdle) {
    ItemManager& dog = Item(ItemTemplates::kCookieDog, 4, 8);
    Frames(1);
    dog.droping({Vector3{4, 6, 0}}, false, nullptr);
    EXPECT_EQ(Anim(dog), "gou_diaoluo");
    Seconds(1);
    EXPECT_FALSE(dog._isDrop());
    EXPECT_FALSE(dog.needLuoDi);
    Seconds(2); // the landing clip, then one of the idles
    // Several idle clips can follow the landing, so any of the four is accepted.
    const std::string idle = Anim(dog);
    EXPECT_TRUE(idle == "gou_xh" || idle == "gou_xh2" || idle == "gou_xh3" || idle == "gou_xh4")
        << idle;
}

// m_Color carries the growth stage, and each step switches the visible parts: the nest goes first,
// then the egg gives way to the baby.
TEST_F(Elements, DragonGrowsThroughItsStagesAndThenCollects) {
    ItemManager& dragon = Item(ItemTemplates::kDragon, 3, 3);
    Frames(1);
    EXPECT_EQ(dragon.m_Color, M_ItemColor::Color_Dragon1);
    EXPECT_TRUE(dragon.m_DragonEgg->activeSelf());
    EXPECT_TRUE(dragon.m_DragonNest->activeSelf());
    EXPECT_FALSE(dragon.m_DragonBaby->activeSelf());
    dragon.DragonLevelUp();
    EXPECT_EQ(dragon.m_Color, M_ItemColor::Color_Dragon2);
    EXPECT_FALSE(dragon.m_DragonNest->activeSelf());
    dragon.DragonLevelUp();
    EXPECT_EQ(dragon.m_Color, M_ItemColor::Color_Dragon3);
    EXPECT_TRUE(dragon.m_DragonBaby->activeSelf());
    EXPECT_FALSE(dragon.m_DragonEgg->activeSelf());
    // Makes sure the collect clip seen below comes from the last DragonLevelUp and was not already
    // playing.
    EXPECT_NE(DragonAnim(dragon), "baoza_2");
    dragon.DragonLevelUp(); // last stage: collected, colour unchanged
    EXPECT_EQ(dragon.m_Color, M_ItemColor::Color_Dragon3);
    EXPECT_EQ(DragonAnim(dragon), "baoza_2");
    EXPECT_FLOAT_EQ(dragon.transform().localPosition.z, 3 - 9);
}

TEST_F(Elements, BirdEggHatchesOnce) {
    ItemManager& egg = Item(ItemTemplates::kBirdEgg, 3, 3);
    Frames(1);
    egg.BirdEggHatch();
    EXPECT_TRUE(egg.isHatched);
    EXPECT_FALSE(egg.m_DragonEgg->activeSelf());
    EXPECT_TRUE(egg.m_DragonBaby->activeSelf());
    EXPECT_EQ(DragonAnim(egg), "baoza_2");
    egg.BirdEggHatch(); // once hatched nothing happens
    EXPECT_TRUE(egg.isHatched);

    ItemManager& candy = Candy(1, 0, 0);
    // Must exist before the call so that it catches the error logged when a candy is asked to
    // hatch.
    engine::Debug::Capture log;
    candy.BirdEggHatch();
    EXPECT_TRUE(log.ContainsError("这不是一个新鸡蛋元件!"));
    EXPECT_FALSE(candy.isHatched);
}

TEST_F(Elements, ClownLaunchesOnItsThirdTurnThenEverySecond) {
    ItemManager& clown = Item(ItemTemplates::kCookieClown, 4, 8);
    Frames(1);
    clown.droping({Vector3{4, 7, 0}}, false, nullptr);
    std::string turns;
    for (int turn = 1; turn <= 7; ++turn) {
        // The query itself advances the clown's turn count, since nothing else runs on turns 1 and
        // 2. Ask it exactly once per turn: an extra call would shift the launches away from 3, 5
        // and 7.
        if (clown.IsCookieClownReadyFly()) {
            turns += std::to_string(turn);
            clown.CookieClownFly();
            EXPECT_EQ(Anim(clown), "chufa");
        }
    }
    EXPECT_EQ(turns, "357");
    Seconds(3);
    EXPECT_EQ(Anim(clown), "huxi");
}

TEST_F(Elements, IcingScorchingAndTheDoughnutEffect) {
    ItemManager& im = Candy(1, 0, 0);
    im.m_sprite_Icing = engine::Sprite::Create("iced");
    im.m_ScorechedSprite = engine::Sprite::Create("burnt");
    im.SetIcing(false);
    EXPECT_NE(im.m_spriteRenderer->sprite, im.m_sprite_Icing);
    im.SetIcing(true);
    EXPECT_EQ(im.m_spriteRenderer->sprite, im.m_sprite_Icing);
    im.BeScoreched();
    EXPECT_EQ(im.m_Color, M_ItemColor::Color_specail_Scoreched);
    EXPECT_EQ(im.m_spriteRenderer->sprite, im.m_ScorechedSprite);

    ItemManager& donut = Item(ItemTemplates::kDoughnut, 1, 1);
    Frames(1);
    ASSERT_TRUE(donut.m_kEffectObj);
    EXPECT_FALSE(donut.m_kEffectObj->activeSelf()); // hidden at start
    donut.SetCommonEffectObjState(true);
    EXPECT_TRUE(donut.m_kEffectObj->activeSelf());
}

// Turns can come quicker than the count clip: a count step still running when the next turn
// sets the box off must not take the explosion's place, or the level is never lost.
TEST_F(Elements, ACountStepCutOffByTheExplosionLetsItPlayOut) {
    ItemManager& box = BombBox(2, false);
    box.ChangeBombPower();
    // Steps by single frames to stop just after the power falls from 2 to 1, while the count clip
    // is still playing. A fixed wait could run past that clip and miss the overlap.
    for (int i = 0; i < 60 && box.m_Power != 1; ++i) // until this step's "shuzi"
        Frames(1);
    ASSERT_EQ(box.m_Power, 1);
    ASSERT_EQ(Anim(box), "xiangzi_1_TZ");
    box.ChangeBombPower(); // the next turn, before the count clip ends
    Frames(2);
    EXPECT_EQ(Anim(box), "xiangzi_BZ_RC");
    Seconds(3);
    // The loss comes from an event in the explosion clip, so it shows that the clip really played
    // on.
    EXPECT_TRUE(level->isGameOver);
    EXPECT_FALSE(gp->isBombing);
    EXPECT_EQ(Anim(box), "xiangzi_BZ_XH");
}

TEST_F(Elements, AnExplosionCutOffByTheReviveVanishes) {
    ItemManager& box = BombBox(1, false);
    engine::Ref<engine::GameObject> go = &box.gameObject();
    box.ChangeBombPower();
    // Long enough for the explosion to be under way, but too short for it to finish.
    Frames(5);
    box.CleanBombFrog();
    Seconds(2);
    EXPECT_FALSE(go);
    // If the flag were left set, the next box to explode would be destroyed instead of staying.
    EXPECT_FALSE(gp->isDeadBombing) << "a vanished box is not the level's exploded one";
}
