#pragma once
// Interface components (state only; the window draws them, tests read them).
//
//   Graphic          colour, raycast target, material; Image, Text, RawImage derive from it
//   Image            sprite, type, fill amount, native size
//   Text             text, font, size, colour, best fit; Shadow / Outline effects
//   CanvasGroup      group alpha, interactable, blocks raycasts
//   Canvas           render mode, sorting order, override sorting; CanvasScaler
//   Selectable       interactable (also through canvas groups); Button, Toggle, Slider,
//                    InputField derive from it
//   ScrollRect       content, viewport, drag scrolling, normalized positions
//   LayoutGroup      padding and spacing (the window lays out)
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Caption.h"
#include "engine/EventSystem.h"
#include "engine/Render.h"
#include "engine/Signal.h"
#include "engine/Uncopied.h"

namespace engine {

class Camera;

class Canvas;
class CanvasGroup;

// One corner of the quads a graphic is drawn from (the window draws them).
struct UIVertex {
    Vector3 position; // local to the graphic's rectangle
    Color color = Color::white();
    Vector2 uv0;
};

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    Material material;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The nearest Canvas on this object or above it, or null.
    Canvas* canvas() const;
    // Marks the graphic for a redraw (the window reads it; kept for callers that ask).
    void SetAllDirty() { ++dirtyCount_; }
    void SetVerticesDirty() { ++dirtyCount_; }
    int dirtyCount() const { return dirtyCount_; }
    // Alpha with every parent CanvasGroup applied.
    float EffectiveAlpha() const;
    // Whether a screen point hits this graphic's rectangle (no raycastTarget test).
    virtual bool HitTest(Vector2 screenPoint, Vector3* worldHit = nullptr) const;

    // Every enabled graphic, in enabling order (for hit tests).
    static const std::vector<Graphic*>& All();

    // The quads the graphic draws (four corners each), after every enabled mesh effect of its
    // object has modified them in component order.
    void BuildMesh(std::vector<UIVertex>& out) const;

protected:
    // The graphic's own quads: its rectangle by default.
    virtual void PopulateMesh(std::vector<UIVertex>& out) const;

private:
    int dirtyCount_ = 0;
    detail::Uncopied<bool> registered_; // a copy registers itself when enabled
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    SpriteRef sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f; // 0..1
    bool preserveAspect = false;
    // Pointer hits where the sprite is more transparent than this are ignored by the window's
    // pixel test; headless hit tests use the rectangle.
    float alphaHitTestMinimumThreshold = 0.0f;

    void SetFillAmount(float v) { fillAmount = v < 0 ? 0 : (v > 1 ? 1 : v); }
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();
};

class RawImage : public Graphic {
public:
    std::string texture;
    Rect uvRect{0, 0, 1, 1};
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A text's font name. The names are kept once in a table that lives as long as the program
// (a game names a handful of fonts), so setting one on each new text, or copying a text, only
// copies a pointer; every reader still sees the same characters.
class FontName {
public:
    FontName() : name_(&Default()) {}
    FontName(std::string_view name) : name_(&Keep(name)) {}
    FontName& operator=(std::string_view name) {
        if (*name_ != name) name_ = &Keep(name);
        return *this;
    }
    // Stays valid, and holds the same text, for the rest of the program.
    const std::string& str() const { return *name_; }
    operator const std::string&() const { return *name_; }
    operator std::string_view() const { return *name_; }
    bool empty() const { return name_->empty(); }
    friend bool operator==(const FontName& a, const FontName& b) { return a.name_ == b.name_; }
    friend bool operator==(const FontName& a, std::string_view b) { return *a.name_ == b; }
    friend bool operator==(const FontName& a, const char* b) { return *a.name_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const FontName& name);

private:
    static const std::string& Keep(std::string_view name);
    static const std::string& Default() {
        static const std::string& name = Keep("Default");
        return name;
    }
    const std::string* name_;
};

class Text : public Graphic {
public:
    Caption text;
    FontName font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    // Estimated laid-out size: a wide (CJK) character is fontSize wide, others half of it;
    // lines wrap at the rectangle's width when wrapping; rich-text tags take no room.
    float preferredWidth() const;
    float preferredHeight() const;

protected:
    // One quad per visible character, laid out left to right, line by line.
    void PopulateMesh(std::vector<UIVertex>& out) const override;
};

// A hook that changes a graphic's quads before drawing (outlines and shadows drawn as extra
// copies of the quads, colour effects).
class BaseMeshEffect : public Component {
public:
    virtual void ModifyMesh(std::vector<UIVertex>& vertices) = 0;
};

// Shadow / Outline effects of a text or image (the window draws them).
class Shadow : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true;
};
class Outline : public Shadow {};

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    std::string sortingLayerName = "Default";
    int sortingLayerID = 0;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;

    bool isRootCanvas() const;
    Canvas& rootCanvas();
    // The sorting order that applies: this canvas's when root or overriding, else its
    // parent canvas's.
    int EffectiveSortingOrder() const;
    // Interface units per screen pixel is 1 / scaleFactor (from a CanvasScaler on the root).
    float scaleFactor() const;
};

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.0f; // 0 width, 1 height
    float scaleFactor = 1.0f;        // ConstantPixelSize
    // Screen pixels per interface unit.
    float ComputedScale() const;
};

class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    // interactable, and every parent CanvasGroup is interactable (up to one that ignores its
    // parents).
    bool IsInteractable() const;
};

class Button : public Selectable, public PointerClickHandler {
public:
    Signal<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    // A click from code (as a keyboard submit would do): only when interactable.
    void Press();
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
};

class Toggle : public Selectable, public PointerClickHandler {
public:
    Signal<bool> onValueChanged;
    Ref<ToggleGroup> group;
    Ref<Graphic> graphic; // the check mark: shown while on

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on); // notifies; other toggles of the group switch off
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(PointerEventData& e) override;

private:
    void Set(bool on, bool notify);
    bool isOn_ = true;
};

class Slider : public Selectable, public PointerDownHandler, public DragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Signal<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v); // clamped (and rounded with wholeNumbers); notifies on change
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v) { SetValue(minValue + (maxValue - minValue) * v); }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    void FromPointer(const PointerEventData& e);
    float Clamp(float v) const;
    float value_ = 0.0f;
};

class InputField : public Selectable, public PointerClickHandler {
public:
    int characterLimit = 0; // 0: none
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string text); // cut to characterLimit (whole UTF-8 characters)
    bool isFocused() const { return focused_; }
    void ActivateInputField() { focused_ = IsInteractable(); }
    // Ends editing: onEndEdit with the text.
    void DeactivateInputField();
    // What typing does: replaces the text while focused (tests and the window call it).
    void TypeText(std::string text);
    void OnPointerClick(PointerEventData& e) override;

private:
    std::string text_;
    bool focused_ = false;
};

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // null: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float scrollSensitivity = 1.0f;
    bool inertia = true;
    Vector2 velocity;
    Signal<Vector2> onValueChanged;

    // 0..1: horizontal 0 = left end, vertical 0 = bottom end (content anchored at the top).
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);
    void StopMovement() { velocity = Vector2{}; }
    bool dragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

private:
    Vector2 Scrollable() const; // content size beyond the view, per axis (>= 0)
    void MoveContent(Vector2 delta);
    bool dragging_ = false;
};

class LayoutGroup : public Component {
public:
    struct Padding {
        int left = 0, right = 0, top = 0, bottom = 0;
    } padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
};
class HorizontalLayoutGroup : public LayoutGroup {};
class VerticalLayoutGroup : public LayoutGroup {};
class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacingXY{0, 0};
};

struct LayoutRebuilder {
    // Marks a rectangle for the window's next layout pass (counted for tests).
    static void MarkLayoutForRebuild(RectTransform& rect);
    static int rebuildMarks();
};

} // namespace engine
