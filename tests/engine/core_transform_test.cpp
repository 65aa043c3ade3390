/*
 * Checks how local placement, parents and rectangles combine into world placement. Tests build
 * small hierarchies, set local fields directly, and read back computed values such as position,
 * eulerAngles and rect. Expected numbers are worked out by hand, and most are compared within a
 * tolerance, but the unturned-parent test compares exact values and zero signs. Refused hierarchy
 * changes are checked through captured errors.
 */
#include <cmath>
#include <limits>

#include "core_fixture.h"
#include "engine/Debug.h"
#include "engine/Object.h"
#include "engine/Transform.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

using Transforms = EngineTest;

// The tolerance is absolute and per axis. Angles are compared as plain numbers, so 0 and 360 would
// count as different.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.z, b.z, 1e-3);
}

TEST_F(Transforms, WorldPlacementThroughParents) {
    GameObject& board = GameObject::Create("Board");
    board.transform().localPosition = {100, 50, 0};
    board.transform().localEulerAngles = {0, 0, 90};
    board.transform().localScale = {2, 2, 1};
    GameObject& item = GameObject::Create("Item", &board.transform());
    item.transform().localPosition = {10, 0, -3};
    // Scale applies first, then rotation, then translation: (10, 0, -3) scales to (20, 0, -3),
    // turns by 90 degrees to (0, 20, -3), and moves by (100, 50, 0) to (100, 70, -3).
    ExpectNear(item.transform().position(), {100, 70, -3});
    ExpectNear(item.transform().eulerAngles(), {0, 0, 90});
    ExpectNear(item.transform().lossyScale(), {2, 2, 1});

    // SetPosition takes a world point. This one is the board's own origin, so the local position
    // must come out as zero.
    item.transform().SetPosition({100, 50, 0});
    ExpectNear(item.transform().localPosition, {0, 0, 0});
    // The inverse undoes the steps in reverse: subtracting the position gives (0, 20, -3), turning
    // back gives (20, 0, -3), and dividing by the scale gives (10, 0, -3).
    ExpectNear(board.transform().InverseTransformPoint({100, 70, -3}), {10, 0, -3});
}

// Unturned parents skip the rotation; the points they give must be the very bits the rotation
// gives, zero signs and infinities included.
TEST_F(Transforms, UnturnedParentsGiveTheRotationsBits) {
    GameObject& canvas = GameObject::Create("Canvas");
    GameObject& bar = GameObject::Create("Bar", &canvas.transform());
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Vector3 local, expected;
    } cases[] = {
        {{-0.0f, 5, 0}, {0, 5, 0}}, // -0 comes out +0
        {{0, -0.0f, -0.0f}, {0, 0, 0}},
        {{-3, 0, 2}, {-3, 0, 2}},
        {{inf, 1, 1}, {NAN, NAN, NAN}}, // an infinity turns the whole point into NaN
    };
    // Each point goes through two routes, a child's position and the parent's TransformPoint, and
    // both must give the same result.
    for (const Case& c : cases) {
        bar.transform().localPosition = c.local;
        for (const Vector3& p :
             {bar.transform().position(), canvas.transform().TransformPoint(c.local)}) {
            for (int i = 0; i < 3; ++i) {
                // NaN compares unequal even to itself, so it needs its own test, and its sign is
                // not looked at.
                if (std::isnan(c.expected[i])) {
                    EXPECT_TRUE(std::isnan(p[i]));
                    continue;
                }
                EXPECT_EQ(p[i], c.expected[i]);
                // The equality above treats -0 and +0 as the same, so the sign bit has to be
                // compared separately.
                EXPECT_EQ(std::signbit(p[i]), std::signbit(c.expected[i])) << c.local[i];
            }
        }
    }
    EXPECT_FALSE(std::signbit(canvas.transform().InverseTransformPoint({-0.0f, 1, 1}).x));
}

TEST_F(Transforms, SetParentKeepsOrResetsTheWorldPlacement) {
    GameObject& a = GameObject::Create("A");
    a.transform().localPosition = {5, 5, 0};
    a.transform().localEulerAngles = {0, 0, 30};
    GameObject& b = GameObject::Create("B");
    b.transform().localPosition = {1, 2, 0};
    b.transform().localEulerAngles = {0, 0, 45};

    b.transform().SetParent(&a.transform(), true);
    ExpectNear(b.transform().position(), {1, 2, 0});
    ExpectNear(b.transform().eulerAngles(), {0, 0, 45});
    // Keeping the world placement rewrites the local one: 45 degrees in the world under a parent
    // at 30 leaves 15.
    ExpectNear(b.transform().localEulerAngles, {0, 0, 15});

    GameObject& c = GameObject::Create("C");
    c.transform().localPosition = {1, 0, 0};
    // With false the local values stay as they are, and the world placement changes to follow the
    // new parent.
    c.transform().SetParent(&a.transform(), false);
    ExpectNear(c.transform().localPosition, {1, 0, 0});
    EXPECT_EQ(a.transform().childCount(), 2);
    EXPECT_EQ(a.transform().GetChild(1), &c.transform());

    Debug::Capture capture;
    a.transform().SetParent(&b.transform()); // would make a cycle
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(a.transform().GetChild(5), nullptr);
    // One error comes from the refused cycle, since B is already a child of A, and one from asking
    // for child 5 of two.
    EXPECT_EQ(capture.Count(Debug::Level::Error), 2);
}

TEST_F(Transforms, SiblingOrderAndActivityFollowTheParent) {
    GameObject& p = GameObject::Create("P");
    GameObject& x = GameObject::Create("X", &p.transform());
    GameObject& y = GameObject::Create("Y", &p.transform());
    GameObject& z = GameObject::Create("Z", &p.transform());
    // The order goes from X, Y, Z to Y, Z, X. Moving Z to index 0 below then gives Z, Y, X.
    x.transform().SetAsLastSibling();
    EXPECT_EQ(p.transform().GetChild(0), &y.transform());
    EXPECT_EQ(x.transform().GetSiblingIndex(), 2);
    z.transform().SetSiblingIndex(0);
    EXPECT_EQ(p.transform().GetChild(0), &z.transform());

    GameObject& hidden = GameObject::Create("Hidden");
    hidden.SetActive(false);
    x.transform().SetParent(&hidden.transform());
    // Reparenting leaves the object's own flag alone; only the hierarchy state takes the inactive
    // parent into account.
    EXPECT_TRUE(x.activeSelf());
    EXPECT_FALSE(x.activeInHierarchy());
}

TEST_F(Transforms, RectTransformAnchorsPivotAndEdges) {
    GameObject& canvas = GameObject::Create("Canvas");
    RectTransform& root = canvas.AddComponent<RectTransform>();
    root.sizeDelta = {1080, 1920};
    GameObject& panel = GameObject::Create("Panel", &root);
    RectTransform& rt = panel.AddComponent<RectTransform>();
    EXPECT_EQ(panel.GetComponent<RectTransform>(), &rt);
    // The added RectTransform takes the place of the object's transform instead of sitting beside
    // it, so both accessors must return the same object.
    EXPECT_EQ(&panel.transform(), &rt);

    rt.anchorMin = {0, 1};
    rt.anchorMax = {0, 1};
    rt.sizeDelta = {200, 100};
    // The 1080 by 1920 parent is centred on its pivot, so the expected local position is -540 +
    // 150 = -390 and 960 - 60 = 900.
    rt.SetAnchoredPosition({150, -60});
    // Anchor reference at the parent's top-left corner (-540, 960).
    ExpectNear(rt.localPosition, {-390, 900, 0});
    EXPECT_EQ(rt.anchoredPosition(), Vector2(150, -60));

    // Only the horizontal axis changes: both the right inset and the size are along x, giving -20
    // - 300 * 0.5 = -170, while y keeps -60.
    rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 20, 300);
    EXPECT_EQ(rt.anchorMin.x, 1.0f);
    EXPECT_EQ(rt.sizeDelta.x, 300.0f);
    EXPECT_EQ(rt.anchoredPosition(), Vector2(-170, -60)); // -inset - size * (1 - pivot)
    // The rect is measured from the pivot, not the parent, so its corner is -300 * 0.5 and -100 *
    // 0.5.
    EXPECT_EQ(rt.rect(), Rect(-150, -50, 300, 100));

    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    // With stretched anchors sizeDelta is added to the parent's size: 1080 - 40 = 1040 and 1920 -
    // 40 = 1880.
    rt.sizeDelta = {-40, -40};
    EXPECT_EQ(rt.rect().width, 1040.0f);
    EXPECT_EQ(rt.rect().height, 1880.0f);
}

} // namespace
