// Pointer input: frame state, collider presses, interface hit tests and pointer events.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Debug.h"
#include "engine/Input.h"
#include "engine/Ui.h"

using namespace engine;

namespace {

// Feeds simulated pointer, touch and key input to the engine, runs frames, and compares the
// resulting state and event order with expected values. Components on the test objects append
// "<object>.<event>" strings through this pointer to the running fixture's list, so one list holds
// the order across several objects. Input takes effect when a frame runs, so tests feed first,
// call Frames, then check. Other tests cover widgets, text meshes, copied objects, and the camera
// and screen size, the last of these without the fixture.
std::vector<std::string>* g_events = nullptr;

// Records every pointer event it gets as "<object>.<event>".
struct Recorder : Component,
                  PointerDownHandler,
                  PointerUpHandler,
                  PointerClickHandler,
                  PointerEnterHandler,
                  PointerExitHandler,
                  BeginDragHandler,
                  DragHandler,
                  EndDragHandler,
                  DropHandler {
    void Note(const char* e) {
        // The name comes from the object that owns the component, so one Recorder type serves many
        // boxes. With no list attached the event is dropped.
        if (g_events) g_events->push_back(gameObject().name + "." + e);
    }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void OnDrop(PointerEventData&) override { Note("drop"); }
};

// Counterpart of Recorder for objects hit through a Collider2D instead of a canvas. "up" is logged
// wherever the release happens, while "tap" needs the release over the pressed object.
struct Touchable : Component {
    void OnMouseDown() override { Note("down"); }
    void OnMouseUp() override { Note("up"); }
    void OnMouseUpAsButton() override { Note("tap"); }
    void Note(const char* e) {
        if (g_events) g_events->push_back(gameObject().name + "." + e);
    }
};

class UiInputTest : public enginetest::EngineTest {
protected:
    std::vector<std::string> events;
    void SetUp() override {
        EngineTest::SetUp();
        // The list is a fixture member, and gtest builds a new fixture for each test, so logs
        // start empty. The base set-up runs first.
        g_events = &events;
    }
    void TearDown() override {
        // Cleared before the base teardown, so a handler running during it records nothing, and
        // the pointer does not outlive the list it refers to.
        g_events = nullptr;
        EngineTest::TearDown();
    }
    // An overlay canvas covering the 1080 x 1920 screen, its centre at the screen centre.
    GameObject& MakeCanvas(const char* name, int order = 0) {
        GameObject& go = GameObject::Create(name);
        go.AddComponent<RectTransform>().sizeDelta = {1080, 1920};
        go.AddComponent<Canvas>().sortingOrder = order;
        return go;
    }
    // Adds a box with an Image as its hit area and a Recorder that logs its pointer events. pos is
    // the local position under the parent, so a box at {-200, 0} with size 100 spans x -250 to
    // -150 on a centred canvas. With raycast false the pointer passes through it.
    GameObject& MakeBox(const char* name, Transform& parent, Vector2 pos, Vector2 size,
                        bool raycast = true) {
        GameObject& go = GameObject::Create(name, &parent);
        auto& rt = go.AddComponent<RectTransform>();
        rt.sizeDelta = size;
        rt.localPosition = Vector3(pos.x, pos.y, 0);
        go.AddComponent<Image>().raycastTarget = raycast;
        go.AddComponent<Recorder>();
        return go;
    }
    // Screen point of a canvas-local point (canvas centre = screen centre).
    static Vector2 Screen(Vector2 local) { return {540 + local.x, 960 + local.y}; }
    // Press and release are fed before the single frame, so that one frame has to deliver the
    // whole tap. Both use the same point, which is what makes it a click.
    void Tap(Vector2 p) {
        Input::FeedPointerDown(p);
        Input::FeedPointerUp(p);
        Frames(1);
    }
};

TEST_F(UiInputTest, PointerStateAxesAndKeysPerFrame) {
    Input::FeedPointerDown({100, 100});
    // The move lands in the same frame as the press, so the axes report the distance from the
    // press point: 130 - 100 = 30 and 80 - 100 = -20, each times axisScale.
    Input::FeedPointerMove({130, 80});
    Input::FeedKeyDown(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 80, 0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 30 * Input::axisScale);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -20 * Input::axisScale);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // With nothing new fed, the one-frame flags and the axes fall back, while the button and key
    // still count as held because no release came.
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    // press and release within one frame: both seen, not held
    Input::FeedPointerUp({130, 80});
    Input::FeedPointerDown({10, 10});
    Input::FeedPointerUp({10, 10});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(UiInputTest, MultiTouchSwitchIgnoresExtraFingers) {
    // Finger 1 is dropped while the switch is off, leaving the pointer as the one touch. It has to
    // be fed again after the switch is turned on, and then joins the pointer that is still held.
    Input::SetMultiTouchEnabled(false);
    Input::FeedPointerDown({10, 10});
    Input::FeedTouchDown(1, {500, 500});
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 1);
    Input::SetMultiTouchEnabled(true);
    Input::FeedTouchDown(1, {500, 500});
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
}

TEST_F(UiInputTest, ColliderPressGoesToTheFrontmostObject) {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    auto& c = cam.AddComponent<Camera>();
    // The orthographic size is half the view height, so 960 spans the 1920 pixel screen and
    // collider sizes can be read as pixels.
    c.orthographicSize = 960; // one world unit per pixel
    // From z -10 the camera is 9 units from Front at z -1 and 10 from Back at z 0, which decides
    // who gets a press where both overlap.
    cam.transform().localPosition = {0, 0, -10};
    GameObject& back = GameObject::Create("Back");
    back.AddComponent<BoxCollider2D>().size = {200, 200};
    back.AddComponent<Touchable>();
    back.transform().localPosition = {0, 0, 0};
    GameObject& front = GameObject::Create("Front");
    front.AddComponent<BoxCollider2D>().size = {100, 100};
    front.AddComponent<Touchable>();
    front.transform().localPosition = {0, 0, -1}; // nearer the camera
    Frames(1);
    Tap({540, 960});      // screen centre: both hold it
    // 80 lies outside Front's half width of 50 but inside Back's 100.
    Tap({540 + 80, 960}); // only the back one
    Input::FeedPointerDown({540, 960});
    Input::FeedPointerUp({540 + 300, 960}); // released off it: no tap
    Frames(1);
    // The last press ends with Front.up and no Front.tap: the pressed object still hears the
    // release although the pointer is 300 pixels away.
    EXPECT_EQ(events, (std::vector<std::string>{"Front.down", "Front.up", "Front.tap", "Back.down",
                                                "Back.up", "Back.tap", "Front.down", "Front.up"}));
}

TEST_F(UiInputTest, HitTestPicksTheTopmostRaycastTarget) {
    GameObject& canvas = MakeCanvas("Canvas");
    Transform& root = canvas.transform();
    MakeBox("Bottom", root, {0, 0}, {400, 400});
    GameObject& top = MakeBox("Top", root, {0, 0}, {200, 200}); // later sibling: drawn on top
    MakeBox("Glass", root, {0, 0}, {300, 300}, false); // above both but not a raycast target
    Frames(1);
    EXPECT_EQ(EventSystem::RaycastTop(Screen({0, 0})), &top);
    // Half widths are 200 for Bottom, 100 for Top and 150 for Glass, so at x 150 Bottom is the
    // raycast target that remains. At x 300 the point is outside all three.
    EXPECT_EQ(EventSystem::RaycastTop(Screen({150, 0}))->name, "Bottom");
    EXPECT_EQ(EventSystem::RaycastTop(Screen({300, 0})), nullptr);
    // moving Top first puts Bottom above it
    top.transform().SetSiblingIndex(0);
    EXPECT_EQ(EventSystem::RaycastTop(Screen({0, 0}))->name, "Bottom");
    // a canvas with a higher sorting order wins over drawing order
    GameObject& popup = MakeCanvas("Popup", 5);
    // No frame runs between these changes and the checks, so the hit test must use the hierarchy
    // and sorting orders as they are at the call.
    MakeBox("Dialog", popup.transform(), {0, 0}, {100, 100});
    EXPECT_EQ(EventSystem::RaycastTop(Screen({0, 0}))->name, "Dialog");
    // a group that does not block raycasts lets the pointer through
    popup.AddComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(EventSystem::RaycastTop(Screen({0, 0}))->name, "Bottom");
    // a child drawn over its parent, and an inactive one not at all
    GameObject& child = MakeBox("Child", top.transform(), {0, 0}, {50, 50});
    // Top was moved to the first place earlier, so it has to go last again to cover Bottom. Child
    // moves along with it and is drawn above it.
    top.transform().SetAsLastSibling();
    EXPECT_EQ(EventSystem::RaycastTop(Screen({0, 0})), &child);
    child.SetActive(false);
    EXPECT_EQ(EventSystem::RaycastTop(Screen({0, 0})), &top);
}

TEST_F(UiInputTest, ClickNeedsReleaseOverThePressedObject) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& a = MakeBox("A", canvas.transform(), {-200, 0}, {100, 100});
    auto& button = a.AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    MakeBox("B", canvas.transform(), {200, 0}, {100, 100});
    Frames(1);
    // Canvas point {-200, 0} is screen point {340, 960}, the centre of A.
    Tap(Screen({-200, 0}));
    EXPECT_EQ(clicks, 1);
    Input::FeedPointerDown(Screen({-200, 0}));
    // Pressed on A but released on B, so the count stays at 1.
    Input::FeedPointerUp(Screen({200, 0}));
    Frames(1);
    EXPECT_EQ(clicks, 1);
    button.interactable = false;
    Tap(Screen({-200, 0}));
    EXPECT_EQ(clicks, 1);
    button.interactable = true;
    // The button itself is enabled again here, so the CanvasGroup alone has to block the click.
    a.AddComponent<CanvasGroup>().interactable = false;
    Tap(Screen({-200, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, DragSendsBeginDragEndAndDrop) {
    GameObject& canvas = MakeCanvas("Canvas");
    MakeBox("Card", canvas.transform(), {-200, 0}, {100, 100});
    MakeBox("Slot", canvas.transform(), {200, 0}, {100, 100});
    Frames(1);
    Input::FeedPointerDown(Screen({-200, 0}));
    Frames(1);
    // A move of 5 pixels from the press point, still inside Card, so this frame adds nothing to
    // the log.
    Input::FeedPointerMove(Screen({-195, 0})); // under the 10 px threshold
    Frames(1);
    // 200 pixels from the press and over neither box: Card gets its exit, then begin and the first
    // drag in one frame.
    Input::FeedPointerMove(Screen({0, 0}));
    Frames(1);
    // Move and release share a frame, and the move is still handled first: Slot is entered and
    // Card dragged before the release. Card keeps receiving the drag events, Slot gets the drop,
    // and Card's end comes last. No click follows, since the release is not over Card.
    Input::FeedPointerMove(Screen({200, 0}));
    Input::FeedPointerUp(Screen({200, 0}));
    Frames(1);
    // hover changes come before the drag of the same move
    EXPECT_EQ(events, (std::vector<std::string>{"Card.enter", "Card.down", "Card.exit",
                                                "Card.begin", "Card.drag", "Slot.enter",
                                                "Card.drag", "Card.up", "Slot.drop", "Card.end"}));
}

TEST_F(UiInputTest, ScrollRectFollowsDragsAndNormalizedPosition) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& view = GameObject::Create("View", &canvas.transform());
    view.AddComponent<RectTransform>().sizeDelta = {600, 800};
    view.AddComponent<Image>();
    auto& scroll = view.AddComponent<ScrollRect>();
    GameObject& content = GameObject::Create("Content", &view.transform());
    auto& crt = content.AddComponent<RectTransform>();
    // Anchor and pivot both sit at the top left, so an anchored y of 0 shows the top of the
    // content and a larger y moves it up to reveal what is below.
    crt.anchorMin = crt.anchorMax = {0, 1};
    crt.pivot = {0, 1};
    crt.sizeDelta = {600, 2000};
    crt.SetAnchoredPosition({0, 0});
    scroll.content = Ref<RectTransform>(&crt);
    scroll.horizontal = false;
    scroll.movementType = ScrollRect::MovementType::Clamped;
    Frames(1);
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1); // at the top
    scroll.SetVerticalNormalizedPosition(0);                 // "starts at its lower end"
    // The scroll range is content height minus view height, 2000 - 800 = 1200. Normalized 1 maps
    // to y 0 and normalized 0 to y 1200.
    EXPECT_FLOAT_EQ(crt.anchoredPosition().y, 1200);
    scroll.SetVerticalNormalizedPosition(1);
    Input::FeedPointerDown(Screen({0, 0}));
    Frames(1);
    Input::FeedPointerMove(Screen({0, 300}));
    Input::FeedPointerUp(Screen({0, 300}));
    Frames(1);
    // The content follows the full 300 pixels, with nothing taken off for the drag threshold, and
    // 300 lies within the clamped range of 0 to 1200.
    EXPECT_FLOAT_EQ(crt.anchoredPosition().y, 300);
    EXPECT_FALSE(scroll.dragging());
}

TEST_F(UiInputTest, ToggleGroupSliderAndInputField) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& g = GameObject::Create("Group", &canvas.transform());
    auto& group = g.AddComponent<ToggleGroup>();
    GameObject& a = MakeBox("En", canvas.transform(), {-200, 0}, {100, 100});
    GameObject& b = MakeBox("Zh", canvas.transform(), {200, 0}, {100, 100});
    auto& ta = a.AddComponent<Toggle>();
    auto& tb = b.AddComponent<Toggle>();
    ta.group = Ref<ToggleGroup>(&group);
    tb.group = Ref<ToggleGroup>(&group);
    // Set silently and before the listener is added, so the list of changes holds what the taps
    // cause.
    tb.SetIsOnWithoutNotify(false);
    std::vector<bool> changes;
    tb.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    Frames(1);
    Tap(Screen({200, 0}));
    EXPECT_TRUE(tb.isOn());
    EXPECT_FALSE(ta.isOn());
    Tap(Screen({200, 0})); // the last one on stays on
    EXPECT_TRUE(tb.isOn());
    // The single entry shows that the second tap, which leaves the toggle on, raises no change
    // event.
    EXPECT_EQ(changes, (std::vector<bool>{true}));

    GameObject& s = GameObject::Create("Slider", &canvas.transform());
    auto& slider = s.AddComponent<Slider>();
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    // Whole numbers round 3.6 to 4, and a value past the end, such as 99, is clamped to maxValue.
    slider.SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider.value(), 4);
    slider.SetValue(99);
    EXPECT_FLOAT_EQ(slider.value(), 10);

    GameObject& f = GameObject::Create("Field", &canvas.transform());
    auto& field = f.AddComponent<InputField>();
    field.characterLimit = 3;
    std::string ended;
    field.onEndEdit.AddListener([&](const std::string& t) { ended = t; });
    // The limit counts characters, not bytes: the three kept characters take 3 + 3 + 1 = 7 bytes
    // in UTF-8, and the trailing 2 is cut. Ending the edit passes the shortened text to the
    // listener.
    field.TypeText("关卡12");
    field.DeactivateInputField();
    EXPECT_EQ(field.text(), "关卡1");
    EXPECT_EQ(ended, "关卡1");
}

TEST(CameraScreen, ConversionsAndSafeArea) {
    // A plain TEST has no fixture to prepare the engine, so it resets by hand. Here Screen is the
    // engine class, while inside UiInputTest the name means the point helper.
    Engine::Reset();
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 1920));
    GameObject& go = GameObject::Create("Main Camera");
    go.tag = "MainCamera";
    auto& cam = go.AddComponent<Camera>();
    cam.orthographicSize = 10;
    go.transform().localPosition = {5, 0, -10};
    ASSERT_EQ(Camera::main(), &cam);
    const Vector3 w = cam.ScreenToWorldPoint({1080, 1920, 10});
    // The top right corner is half a view from the camera: 10 up and 10 * 1080 / 1920 = 5.625
    // across, so x is 10.625. Depth 10 from z -10 gives z 0.
    EXPECT_NEAR(w.x, 5 + 10 * 1080.0f / 1920, 1e-4);
    EXPECT_NEAR(w.y, 10, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    const Vector3 s = cam.WorldToScreenPoint({5, 0, 0});
    EXPECT_NEAR(s.x, 540, 1e-3);
    EXPECT_NEAR(s.y, 960, 1e-3);
    Screen::Configure(720, 1280, Rect(0, 0, 720, 1200));
    EXPECT_EQ(Screen::safeArea().height, 1200);
    Screen::Configure(0, 100); // refused
    EXPECT_EQ(Screen::width(), 720);
    go.SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Brings back the default size, so the 720 x 1280 set above does not reach later tests.
    Engine::Reset();
    EXPECT_EQ(Screen::width(), 1080);
}

} // namespace

namespace {

struct DoubleQuads : BaseMeshEffect {
    void ModifyMesh(std::vector<UIVertex>& v) override {
        // The count is taken before the loop because push_back grows the vector, and reading
        // v.size() each time would never end.
        const size_t n = v.size();
        for (size_t i = 0; i < n; ++i) {
            // Copied by value, since push_back may reallocate and leave a reference into the
            // vector dangling. Copies go behind the originals, whose indices stay the same.
            UIVertex copy = v[i];
            copy.position = copy.position + Vector3(6, -6, 0);
            copy.color = Color::black();
            v.push_back(copy);
        }
    }
};

TEST_F(UiInputTest, MeshEffectsChangeTheQuadsOfAText) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& go = GameObject::Create("Label", &canvas.transform());
    go.AddComponent<RectTransform>().sizeDelta = {400, 100};
    auto& text = go.AddComponent<Text>();
    text.text = "<color=#ff0000ff>关卡</color> 7";
    text.fontSize = 40;
    std::vector<UIVertex> quads;
    text.BuildMesh(quads);
    EXPECT_EQ(quads.size(), 3u * 4); // tags and the space draw nothing
    go.AddComponent<DoubleQuads>();
    text.BuildMesh(quads);
    // The same vector is passed twice and ends with 24 vertices, so BuildMesh replaces the old
    // contents and then applies the effect. Index 12 is the copy of vertex 0.
    ASSERT_EQ(quads.size(), 6u * 4);
    EXPECT_EQ(quads[12].position, quads[0].position + Vector3(6, -6, 0));
    // Two wide characters at the full font size of 40, plus the space and the digit at half of it,
    // give 120. The space draws no quad but still takes width, and the effect's copies add none.
    EXPECT_FLOAT_EQ(text.preferredWidth(), 40 * 2 + 20 * 2);
}

} // namespace

namespace {

TEST_F(UiInputTest, ACopiedButtonIsHitOnItsOwnAndHasNoListeners) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& a = MakeBox("A", canvas.transform(), {-200, 0}, {100, 100});
    int clicks = 0;
    a.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    Frames(1);
    GameObject& copy = Instantiate(a, &canvas.transform());
    // The copy starts where A is, so it is moved to keep the two hit areas apart.
    copy.transform().localPosition = {200, 0, 0};
    Frames(1);
    EXPECT_EQ(EventSystem::RaycastTop(Screen({200, 0})), &copy);
    // The lambda captures this test's counter. The copy has its own Button without that listener,
    // so tapping it leaves the count at 0 while A still counts.
    EXPECT_EQ(copy.GetComponent<Button>()->onClick.listenerCount(), 0);
    Tap(Screen({200, 0}));
    EXPECT_EQ(clicks, 0);
    Tap(Screen({-200, 0}));
    EXPECT_EQ(clicks, 1);
}

} // namespace

TEST(CameraScreen, SizeAndSafeAreaFromTheEnvironment) {
    ::setenv("FIZZLEPOP_SCREEN", "720x1280", 1);
    ::setenv("FIZZLEPOP_SAFE_AREA", "0,40,720,1200", 1);
    // The environment is read during the reset, so the variables must be set before it.
    Engine::Reset();
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 40, 720, 1200));
    ::setenv("FIZZLEPOP_SCREEN", "wide", 1);
    ::unsetenv("FIZZLEPOP_SAFE_AREA");
    {
        // The capture must exist before the reset that logs the error. An unreadable size is
        // reported under the variable's name, and the default size is used instead.
        Debug::Capture capture;
        Engine::Reset();
        EXPECT_TRUE(capture.ContainsError("FIZZLEPOP_SCREEN"));
    }
    EXPECT_EQ(Screen::width(), 1080);
    ::unsetenv("FIZZLEPOP_SCREEN");
    // Environment variables last for the whole process, so both are removed before this reset to
    // leave the default screen for other tests. With no safe area given, it covers the full
    // screen.
    Engine::Reset();
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 1920));
}
