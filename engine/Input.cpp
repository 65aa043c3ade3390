// Input state per frame, the fed event queue, collider presses.
#include "engine/Input.h"

#include <algorithm>
#include <array>

#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/EngineHooks.h"
#include "engine/EventSystemInternal.h"
#include "engine/Object.h"

namespace engine {
namespace {

// ProcessFrame has one case for each kind, so a new kind needs a case there as well as a feed
// method.
enum class EvKind { Down, Move, Up, Scroll, KeyDown, KeyUp, TouchDown, TouchMove, TouchUp };
struct Ev {
    EvKind kind;
    // For Scroll this holds the scroll delta, not a position; key events leave it zero.
    Vector2 pos;
    int code; // button, key or finger
};

constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(KeyCode::Count);

// One touch, listed from its press until the ProcessFrame after its release. Several moves in one
// frame add up in delta.
struct Finger {
    int id = 0;
    Vector2 pos;
    Vector2 delta;
    TouchPhase phase = TouchPhase::Ended;
    bool active = false; // listed this frame
};

struct InputState {
    std::vector<Ev> queue;   // fed, waiting for the next Input stage
    std::vector<Ev> current; // being processed (swapped, so feeding in a handler is safe)
    std::array<bool, kButtons> held{}, down{}, up{};
    std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
    Vector2 position;
    Vector2 frameDelta;
    Vector2 scroll;
    bool multiTouch = true;
    std::vector<Finger> fingers;  // finger 0 first when present
    Ref<GameObject> mousePressed; // object whose collider took the press
    Ref<GameObject> mouseOver;    // object whose collider is under the pointer
    // A pointer was fed since the last reset; without one nothing can be under it, and the
    // per-frame hover test over every collider is skipped (headless runs).
    bool pointerSeen = false;
};

// A local static is built on first use, so events can be fed before any other set-up of this
// state.
InputState& S() {
    static InputState s;
    return s;
}

bool ValidButton(int b) {
    return b >= 0 && b < kButtons;
}
// Shuts out None and Count; a key that passes is a valid index into the key arrays.
bool ValidKey(KeyCode k) {
    return k > KeyCode::None && k < KeyCode::Count;
}

// Only queues the event; the state that the getters read changes when ProcessFrame takes it.
// Scroll, key and extra finger events leave pointerSeen alone, so they do not switch on the hover
// test.
void Feed(EvKind kind, Vector2 pos, int code) {
    detail::InstallEngineHooks();
    if (kind == EvKind::Down || kind == EvKind::Move || kind == EvKind::Up) S().pointerSeen = true;
    S().queue.push_back({kind, pos, code});
}

// Handlers may add or remove components or destroy the object. So the list is read again by index
// at every step, and keep is tested after every call, before go is touched again.
template <class Fn> void ForEachComponent(GameObject& go, Fn&& fn) {
    Ref<GameObject> keep(go);
    for (size_t i = 0; i < go.components().size(); ++i) {
        Component* c = go.components()[i].get();
        if (c && c->alive() && c->isActiveAndEnabled()) fn(*c);
        if (!keep) return;
    }
}

// Null when there is no main camera or no collider at the point, which callers treat as empty
// space. Nothing is cached: each call tests the colliders as they stand now.
GameObject* ColliderUnder(Vector2 screen) {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    const Vector3 w = cam->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0));
    Collider2D* c = Physics2D::OverlapPoint(Vector2(w.x, w.y));
    return c ? &c->gameObject() : nullptr;
}

Finger* FindFinger(int id) {
    for (Finger& f : S().fingers)
        if (f.id == id) return &f;
    return nullptr;
}

// While multi-touch is off only finger 0 gets in. Pressing an id that is still listed restarts
// that entry as Began instead of adding a second one.
void FingerDown(int id, Vector2 pos) {
    InputState& s = S();
    if (id != 0 && !s.multiTouch) return;
    Finger* f = FindFinger(id);
    if (!f) {
        Finger added;
        added.id = id;
        s.fingers.push_back(added);
        // Sorting by id keeps finger 0 first and gives GetTouch a steady order. Both push_back and
        // the sort can move entries, so the pointer is looked up again afterwards.
        std::stable_sort(s.fingers.begin(), s.fingers.end(),
                         [](const Finger& a, const Finger& b) { return a.id < b.id; });
        f = FindFinger(id);
    }
    f->id = id;
    f->pos = pos;
    f->delta = Vector2{};
    f->phase = TouchPhase::Began;
    f->active = true;
}
void FingerMove(int id, Vector2 pos) {
    Finger* f = FindFinger(id);
    if (!f || f->phase == TouchPhase::Ended) return;
    // Adds up over the frame: from x = 10 to 12 and then 15 gives a delta of 5.
    f->delta = f->delta + (pos - f->pos);
    f->pos = pos;
    // A finger pressed this frame stays Began even if it also moved, so readers do not miss the
    // start of the touch.
    if (f->phase != TouchPhase::Began) f->phase = TouchPhase::Moved;
}
// The finger stays listed as Ended so that this frame can still report it; the next ProcessFrame
// removes it.
void FingerUp(int id, Vector2 pos) {
    Finger* f = FindFinger(id);
    if (!f) return;
    f->delta = f->delta + (pos - f->pos);
    f->pos = pos;
    f->phase = TouchPhase::Ended;
}

void PointerDown(Vector2 pos, int button) {
    InputState& s = S();
    // A touch lands where it lands: the jump from the last pointer position is no motion.
    s.position = pos;
    // An invalid button still moves the pointer but presses nothing. Only button 0 goes on to
    // finger 0, the colliders and the interface.
    if (!ValidButton(button)) return;
    s.held[button] = true;
    s.down[button] = true;
    if (button != 0) return;
    FingerDown(0, pos);
    if (GameObject* go = ColliderUnder(pos)) {
        s.mousePressed = Ref<GameObject>(go);
        ForEachComponent(*go, [](Component& c) { c.OnMouseDown(); });
    } else {
        // A press on empty space forgets the earlier target, so no drag or release reaches it.
        s.mousePressed.reset();
    }
    detail::UiPointerDown(pos);
}

void PointerMove(Vector2 pos) {
    InputState& s = S();
    s.frameDelta = s.frameDelta + (pos - s.position);
    s.position = pos;
    // Finger 0 exists as a touch only through button 0; hovering without a press moves no finger.
    if (s.held[0]) FingerMove(0, pos);
    detail::UiPointerMove(pos, s.held[0]);
}

void PointerUp(Vector2 pos, int button) {
    InputState& s = S();
    // A release at a new place counts as a move first, so its travel enters frameDelta and the
    // interface sees the move before the release.
    if (pos != s.position) PointerMove(pos);
    // A release without a matching press ends here and sets no up flag.
    if (!ValidButton(button) || !s.held[button]) return;
    s.held[button] = false;
    s.up[button] = true;
    if (button != 0) return;
    FingerUp(0, pos);
    if (GameObject* go = s.mousePressed.get()) {
        s.mousePressed.reset();
        // Tested before OnMouseUp runs, because that handler may move or disable the collider and
        // change the answer.
        const bool over = ColliderUnder(pos) == go;
        ForEachComponent(*go, [](Component& c) { c.OnMouseUp(); });
        if (over && Ref<GameObject>(go))
            ForEachComponent(*go, [](Component& c) { c.OnMouseUpAsButton(); });
    }
    detail::UiPointerUp(pos);
}

// Runs once per frame on the final position, so a collider crossed between two moves of one frame
// gets neither enter nor exit. Exit goes out before enter.
void UpdateMouseOver() {
    InputState& s = S();
    GameObject* now = ColliderUnder(s.position);
    GameObject* before = s.mouseOver.get();
    if (now != before) {
        if (before) ForEachComponent(*before, [](Component& c) { c.OnMouseExit(); });
        s.mouseOver = Ref<GameObject>(now);
        if (now) ForEachComponent(*now, [](Component& c) { c.OnMouseEnter(); });
    }
}

} // namespace

// The order matters: flags of the last frame are cleared, fingers age, events apply in fed order,
// then hover and drag see the final state. Held buttons and keys carry over between frames.
void Input::ProcessFrame() {
    InputState& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.frameDelta = Vector2{};
    s.scroll = Vector2{};
    // Fingers that ended last frame leave; the others rest until moved.
    std::erase_if(s.fingers, [](const Finger& f) { return f.phase == TouchPhase::Ended; });
    for (Finger& f : s.fingers) {
        f.delta = Vector2{};
        f.phase = TouchPhase::Stationary;
    }
    // Events fed by a handler land in the other vector and wait for the next frame, so the loop
    // below is not disturbed.
    std::swap(s.queue, s.current);
    for (const Ev& e : s.current) {
        switch (e.kind) {
        case EvKind::Down:
            PointerDown(e.pos, e.code);
            break;
        case EvKind::Move:
            PointerMove(e.pos);
            break;
        case EvKind::Up:
            PointerUp(e.pos, e.code);
            break;
        case EvKind::Scroll:
            s.scroll = s.scroll + e.pos;
            detail::UiScroll(e.pos);
            break;
        case EvKind::KeyDown:
            // Repeated key-downs while the key is held do not count as new presses.
            if (!s.keyHeld[e.code]) s.keyDown[e.code] = true;
            s.keyHeld[e.code] = true;
            break;
        case EvKind::KeyUp:
            if (s.keyHeld[e.code]) s.keyUp[e.code] = true;
            s.keyHeld[e.code] = false;
            break;
        case EvKind::TouchDown:
            FingerDown(e.code, e.pos);
            break;
        case EvKind::TouchMove:
            FingerMove(e.code, e.pos);
            break;
        case EvKind::TouchUp:
            FingerUp(e.code, e.pos);
            break;
        }
    }
    s.current.clear();
    if (s.pointerSeen) UpdateMouseOver();
    // Runs every frame while held, even without motion, and already in the frame of the press. A
    // press released within the same frame gets no drag.
    if (s.held[0]) {
        if (GameObject* go = s.mousePressed.get())
            ForEachComponent(*go, [](Component& c) { c.OnMouseDrag(); });
    }
    detail::UiFrameEnd();
}

bool Input::GetMouseButton(int b) {
    return ValidButton(b) && S().held[b];
}
bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && S().down[b];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && S().up[b];
}
Vector3 Input::mousePosition() {
    return Vector3(S().position.x, S().position.y, 0);
}
Vector2 Input::mouseScrollDelta() {
    return S().scroll;
}

// A move from x = 100 to 130 within the frame reads 30 * 0.1 = 3 on "Mouse X".
float Input::GetAxis(std::string_view axis) {
    if (axis == "Mouse X") return S().frameDelta.x * axisScale;
    if (axis == "Mouse Y") return S().frameDelta.y * axisScale;
    if (axis == "Mouse ScrollWheel") return S().scroll.y * axisScale;
    return 0.0f;
}

// Mouse codes are answered from the button state, since pointer events do not touch the key
// arrays.
bool Input::GetKey(KeyCode k) {
    if (k == KeyCode::Mouse0) return GetMouseButton(0);
    if (k == KeyCode::Mouse1) return GetMouseButton(1);
    if (k == KeyCode::Mouse2) return GetMouseButton(2);
    return ValidKey(k) && S().keyHeld[static_cast<int>(k)];
}
bool Input::GetKeyDown(KeyCode k) {
    if (k == KeyCode::Mouse0) return GetMouseButtonDown(0);
    if (k == KeyCode::Mouse1) return GetMouseButtonDown(1);
    if (k == KeyCode::Mouse2) return GetMouseButtonDown(2);
    return ValidKey(k) && S().keyDown[static_cast<int>(k)];
}
bool Input::GetKeyUp(KeyCode k) {
    if (k == KeyCode::Mouse0) return GetMouseButtonUp(0);
    if (k == KeyCode::Mouse1) return GetMouseButtonUp(1);
    if (k == KeyCode::Mouse2) return GetMouseButtonUp(2);
    return ValidKey(k) && S().keyUp[static_cast<int>(k)];
}
// Mouse buttons count as keys here, and so does finger 0 through button 0; further fingers do not.
bool Input::anyKey() {
    const InputState& s = S();
    return std::any_of(s.keyHeld.begin(), s.keyHeld.end(), [](bool b) { return b; }) ||
           std::any_of(s.held.begin(), s.held.end(), [](bool b) { return b; });
}
bool Input::anyKeyDown() {
    const InputState& s = S();
    return std::any_of(s.keyDown.begin(), s.keyDown.end(), [](bool b) { return b; }) ||
           std::any_of(s.down.begin(), s.down.end(), [](bool b) { return b; });
}

int Input::touchCount() {
    int n = 0;
    // Fingers pressed before multi-touch was turned off may still be listed, so they are left out
    // here, just as in GetTouch.
    for (const Finger& f : S().fingers)
        n += (f.id == 0 || S().multiTouch) ? 1 : 0;
    return n;
}
// The index counts visible fingers, not ids: with fingers 0, 2 and 3 down, index 1 is finger 2.
Touch Input::GetTouch(int index) {
    int n = 0;
    for (const Finger& f : S().fingers) {
        if (f.id != 0 && !S().multiTouch) continue;
        if (n++ == index) return Touch{f.id, f.pos, f.delta, f.phase, 1};
    }
    return Touch{};
}
bool Input::multiTouchEnabled() {
    return S().multiTouch;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    S().multiTouch = enabled;
}

// The button is not checked here but in PointerDown, so a bad one still updates the position.
void Input::FeedPointerDown(Vector2 p, int button) {
    Feed(EvKind::Down, p, button);
}
void Input::FeedPointerMove(Vector2 p) {
    Feed(EvKind::Move, p, 0);
}
void Input::FeedPointerUp(Vector2 p, int button) {
    Feed(EvKind::Up, p, button);
}
void Input::FeedScroll(Vector2 d) {
    Feed(EvKind::Scroll, d, 0);
}
void Input::FeedKeyDown(KeyCode k) {
    // Checked before queueing, because ProcessFrame indexes the key arrays with the code directly.
    if (ValidKey(k)) Feed(EvKind::KeyDown, {}, static_cast<int>(k));
}
void Input::FeedKeyUp(KeyCode k) {
    if (ValidKey(k)) Feed(EvKind::KeyUp, {}, static_cast<int>(k));
}
void Input::FeedTouchDown(int id, Vector2 p) {
    // Id 0 is refused because finger 0 follows button 0 of the pointer.
    if (id > 0) Feed(EvKind::TouchDown, p, id);
}
void Input::FeedTouchMove(int id, Vector2 p) {
    if (id > 0) Feed(EvKind::TouchMove, p, id);
}
void Input::FeedTouchUp(int id, Vector2 p) {
    if (id > 0) Feed(EvKind::TouchUp, p, id);
}

namespace detail {
// Returns every field to its starting value without calling exit or release handlers. A field
// added to InputState needs its reset here too.
void ResetInput() {
    InputState& s = S();
    s.pointerSeen = false;
    s.queue.clear();
    s.current.clear();
    s.held.fill(false);
    s.down.fill(false);
    s.up.fill(false);
    s.keyHeld.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.position = Vector2{};
    s.frameDelta = Vector2{};
    s.scroll = Vector2{};
    s.multiTouch = true;
    s.fingers.clear();
    s.mousePressed.reset();
    s.mouseOver.reset();
}
} // namespace detail

} // namespace engine
