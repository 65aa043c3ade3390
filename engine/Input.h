#pragma once
// Pointer, touch and key input for the frame.
//
// Tests and the window feed raw events (Input::Feed...); they queue up and take effect in the
// Input stage of the next Engine::Tick, in the order fed. Within that frame:
//   GetMouseButtonDown / Up     true in the frame a press / release was fed (both when fed
//                               in the same frame); GetMouseButton is the held state after it
//   mousePosition               last fed pointer position, screen pixels, (0, 0) bottom left
//   GetAxis("Mouse X"/"Mouse Y")  pointer motion of this frame in pixels x axisScale (0.1),
//                               moves only (a press does not count its jump from the last
//                               position); "Mouse ScrollWheel" the scroll of this frame
//   GetKeyDown(KeyCode::Escape) the back key
// The primary pointer also drives (1) the 2D colliders: a press on the topmost collider under
// the pointer (the smallest world z; among equals the one enabled last) calls OnMouseDown on
// every component of that object, then OnMouseDrag each frame while held, OnMouseUp on release
// (and OnMouseUpAsButton when released over it); objects on layer 2 ("Ignore Raycast") are
// skipped; and (2) the interface pointer events of EventSystem.h.
// Touches: the primary pointer is finger 0; further fingers count only while
// multiTouchEnabled is on.
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class KeyCode {
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift,
    LeftControl,
    Mouse0,
    Mouse1,
    Mouse2,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

class Input {
public:
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static float GetAxis(std::string_view axis); // unknown axes read 0
    static float GetAxisRaw(std::string_view axis) { return GetAxis(axis); }
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    static int touchCount();
    static Touch GetTouch(int index); // index outside 0..touchCount-1: a default touch
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    static constexpr float axisScale = 0.1f;

    // --- feed (tests and the window) ---------------------------------------------------------
    static void FeedPointerDown(Vector2 screen, int button = 0);
    static void FeedPointerMove(Vector2 screen);
    static void FeedPointerUp(Vector2 screen, int button = 0);
    static void FeedScroll(Vector2 delta);
    static void FeedKeyDown(KeyCode key);
    static void FeedKeyUp(KeyCode key);
    // Extra fingers (1, 2, ...); finger 0 is the primary pointer.
    static void FeedTouchDown(int fingerId, Vector2 screen);
    static void FeedTouchMove(int fingerId, Vector2 screen);
    static void FeedTouchUp(int fingerId, Vector2 screen);

    // The Input stage of the frame loop (installed automatically).
    static void ProcessFrame();
};

} // namespace engine
