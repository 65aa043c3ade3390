// The carousel: offsets by item count, centring, the arrows' wrap, drags and taps during a turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "map/EnhanceScrollView.h"
#include "support/Frames.h"

using testkit::Frames;

namespace {

// Counts the calls the view makes on an item, so a test can tell one centring from several and see
// which item is marked as selected.
struct CountingItem : EnhanceItem {
    int centred = 0, animOff = 0;
    bool selected = false;
    void UpdateCenterUI() override { ++centred; }
    void CenterAnimOff() override { ++animOff; }
    void SetSelectState(bool isCenter) override { selected = isCenter; }
};

class Carousel : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
    }
    void TearDown() override { engine::Engine::Reset(); }
    // Builds a view of n items under one root. StartScrollView has to come last, because it works
    // out the step, the offsets and the centre from the list, width and curves set before it.
    EnhanceScrollView& Make(int n, int startCenter) {
        engine::GameObject& root = engine::GameObject::Create("Carousel");
        auto& view = root.AddComponent<EnhanceScrollView>();
        // A straight line makes positions easy to work out: curve time times total width. Looping
        // brings times outside 0 to 1 round to the other side.
        view.positionCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        view.positionCurve.preWrapMode = view.positionCurve.postWrapMode = engine::WrapMode::Loop;
        view.scaleCurve = engine::AnimationCurve::Constant(0, 1, 1);
        view.startCenterIndex = startCenter;
        view.cellWidth = 100;
        // One test calls Make several times, and the engine reset in between has ended the earlier
        // items.
        items.clear();
        for (int i = 0; i < n; ++i) {
            engine::GameObject& go =
                engine::GameObject::Create("Item" + std::to_string(i), &root.transform());
            items.push_back(&go.AddComponent<CountingItem>());
            view.listEnhanceItems.emplace_back(items.back());
        }
        view.StartScrollView(view.startCenterIndex, true);
        return view;
    }
    // Borrowed pointers, good until the next engine reset. Index i is the same item as in
    // listEnhanceItems.
    std::vector<CountingItem*> items;
};

TEST_F(Carousel, OffsetsByItemCount) {
    struct Case {
        int n;
        // One item's share of the curve, 1/n rounded to four decimals. The rounding carries on
        // into the offsets: 3 * 0.1667 is 0.5001, not 0.5.
        float dFactor;
        // The middle index, and with an even count the lower of the two: 2 of six.
        int center;
        // Each offset is dFactor * (i - n / 2) in whole division. With six items the zero
        // therefore falls on item 3, one after the centre index.
        std::vector<float> offsets;
        // This is 0.5 minus the item's offset: for six items 0.5 + 0.1667 = 0.6667.
        float centreValue; // carousel value centring item 2
    };
    const Case cases[] = {
        {6, 0.1667f, 2, {-0.5001f, -0.3334f, -0.1667f, 0, 0.1667f, 0.3334f}, 0.6667f},
        {5, 0.2f, 2, {-0.4f, -0.2f, 0, 0.2f, 0.4f}, 0.5f},
        {3, 0.3333f, 1, {-0.3333f, 0, 0.3333f}, 0.1667f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // The framework runs SetUp once per test, so each case after the first needs its own call
        // to clear the previous view.
        SetUp();
        EnhanceScrollView& v = Make(c.n, 2);
        EXPECT_FLOAT_EQ(v.dFactor, c.dFactor);
        EXPECT_EQ(v.mCenterIndex, c.center);
        for (int i = 0; i < c.n; ++i)
            EXPECT_NEAR(items[i]->CenterOffSet(), c.offsets[i], 1e-5f) << i;
        EXPECT_NEAR(v.curHorizontalValue, c.centreValue, 1e-5f);
        EXPECT_FLOAT_EQ(v.totalHorizontalWidth, 100.0f * c.n);
    }
}

TEST_F(Carousel, StartIndexOutsideTheListTakesTheMiddle) {
    // Index 9 is past the end of six items. The view falls back to the middle and also writes it
    // into startCenterIndex.
    EnhanceScrollView& v = Make(6, 9);
    EXPECT_EQ(v.startCenterIndex, 2);
    EXPECT_EQ(v.curCenterItem.get(), items[2]);
}

TEST_F(Carousel, TurnEndsOnTheCentredItem) {
    EnhanceScrollView& v = Make(6, 2);
    // Enough frames for the opening turn to finish, after which the centre item has been told
    // once.
    Frames(15);
    EXPECT_FALSE(v.enableLerpTween);
    EXPECT_EQ(items[2]->centred, 1);
    EXPECT_TRUE(items[2]->selected);
    // The middle item stands at curve time 0.5.
    EXPECT_NEAR(items[2]->transform().localPosition.x, 300, 0.1f);
    items[4]->OnClickEnhanceItem();
    items[5]->OnClickEnhanceItem(); // a second tap during the turn is ignored
    v.OnBtnRightClick();            // and so is an arrow
    Frames(15);
    EXPECT_EQ(v.curCenterItem.get(), items[4]);
    EXPECT_EQ(items[4]->centred, 1);
    EXPECT_EQ(items[5]->centred, 0);
    // Moving two items to the right lowers the value by two steps, to 0.3333, which is also 0.5
    // minus item 4's offset of 0.1667.
    EXPECT_NEAR(v.curHorizontalValue, 0.6667f - 2 * 0.1667f, 1e-4f);
    EXPECT_TRUE(items[4]->selected);
    EXPECT_FALSE(items[2]->selected);
    items[4]->OnClickEnhanceItem(); // the middle item: nothing
    EXPECT_TRUE(v.canChangeItem);
}

TEST_F(Carousel, ArrowsWrapAround) {
    EnhanceScrollView& v = Make(6, 5);
    Frames(15);
    ASSERT_EQ(v.curCenterItem.get(), items[5]);
    // The frames after each arrow are needed, because an arrow pressed during a turn is ignored.
    v.OnBtnRightClick();
    Frames(15);
    EXPECT_EQ(v.curCenterItem.get(), items[0]);
    EXPECT_EQ(items[0]->centred, 1);
    v.OnBtnLeftClick();
    Frames(15);
    EXPECT_EQ(v.curCenterItem.get(), items[5]);
    v.OnBtnLeftClick();
    Frames(15);
    EXPECT_EQ(v.curCenterItem.get(), items[4]);
}

TEST_F(Carousel, DragsFollowTheFingerAndSnap) {
    EnhanceScrollView& v = Make(6, 2);
    Frames(15);
    const float before = v.curHorizontalValue;
    const float x2 = items[2]->transform().localPosition.x;
    // Taking hold is enough to switch off the centred item's animation, before any movement.
    v.OnDragEnhanceViewBegin();
    EXPECT_EQ(items[2]->animOff, 1);
    v.OnDragEnhanceViewMove({0, 40}); // no horizontal movement: nothing
    EXPECT_FLOAT_EQ(v.curHorizontalValue, before);
    EXPECT_FLOAT_EQ(items[2]->transform().localPosition.x, x2);
    // A movement adds a thousandth of its x to the value, so -170 gives -0.17, just over one step
    // of 0.1667. The centre item doesn't change until release.
    v.OnDragEnhanceViewMove({-170, 0}); // about one item to the left
    EXPECT_NEAR(v.curHorizontalValue, before - 0.17f, 1e-5f);
    EXPECT_EQ(v.curCenterItem.get(), items[2]);
    // Release turns to the nearest item. The value is 0.6667 - 0.17 = 0.4967, closest to item 3,
    // which is centred at 0.5.
    v.OnDragEnhanceViewEnd();
    Frames(15);
    EXPECT_EQ(v.curCenterItem.get(), items[3]);
    EXPECT_NEAR(v.curHorizontalValue, 0.5f - items[3]->CenterOffSet(), 1e-5f);
    EXPECT_EQ(items[3]->centred, 1);
}

} // namespace
