// Interface components: graphics registry and hit tests, canvases, selectables, scrolling.
#include "engine/Ui.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <ostream>
#include <unordered_set>

#include "engine/Camera.h"
#include "engine/EngineHooks.h"

namespace engine {
namespace {

// Room from the start for what a level enables at once (105 over all shipped levels), so that a
// pop-up's graphics do not grow the list in play.
std::vector<Graphic*> g_graphics = [] {
    // A lambda builds the list because reserve has to run during the initialisation of the global.
    // Above 256 entries the list still grows by itself, so the figure costs memory and limits
    // nothing.
    std::vector<Graphic*> list;
    list.reserve(256);
    return list;
}();
int g_rebuildMarks = 0;

// Walks from t to the top of the hierarchy and returns the first live, enabled component of type
// T, in component order on each object. The search includes t itself, so a caller that wants only
// ancestors passes the parent; a null t gives null.
template <class T> T* FindUp(const Transform* t) {
    for (; t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* x = dynamic_cast<T*>(c.get()); x && x->alive() && x->enabled()) return x;
    return nullptr;
}

// Byte length of the UTF-8 character that starts with byte c.
size_t Utf8Length(unsigned char c) {
    // The leading bits give the length: 0xC3 >> 5 is 6, so two bytes; 0xE4 >> 4 is 14, so three.
    // What matches no test counts as four.
    return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
}

// With rich text on, steps over a whole tag starting at i; true when it did.
bool SkipTag(std::string_view s, size_t& i, bool rich) {
    // The caller must keep i below s.size(), since s[i] is read here. For "<b>x" with i at 0 the
    // '>' is found at 2 and i becomes 3, the position of the x.
    if (!rich || s[i] != '<') return false;
    const size_t end = s.find('>', i);
    // A '<' that is never closed is no tag: i stays put and the caller treats it as an ordinary
    // character.
    if (end == std::string_view::npos) return false;
    i = end + 1;
    return true;
}

// UTF-8 characters of a text, rich-text tags left out; wide counts CJK and other characters
// of three or more bytes.
void CountChars(std::string_view s, bool rich, int& narrow, int& wide) {
    narrow = wide = 0;
    for (size_t i = 0; i < s.size();) {
        if (SkipTag(s, i, rich)) continue;
        const size_t len = Utf8Length(static_cast<unsigned char>(s[i]));
        if (len >= 3)
            ++wide;
        else
            ++narrow;
        i += len;
    }
}

} // namespace

// --- graphics ---------------------------------------------------------------------------------

void Graphic::OnEnable() {
    // Runs before the graphic enters the list, on each enabling and not just the first.
    detail::InstallEngineHooks();
    // The flag keeps a graphic from being listed twice when it is enabled again without a disable
    // in between.
    if (!registered_) g_graphics.push_back(this);
    registered_ = true;
}
void Graphic::OnDisable() {
    // Compares by pointer and closes the gap, so the remaining graphics keep their enabling order.
    // The flag spares a search through the list for a graphic that isn't in it.
    if (registered_) std::erase(g_graphics, this);
    registered_ = false;
}
void Graphic::OnDestroy() {
    // Unregisters here too, so the list holds no pointer to a destroyed graphic; after an earlier
    // disable this does nothing.
    OnDisable();
}
const std::vector<Graphic*>& Graphic::All() {
    return g_graphics;
}

Canvas* Graphic::canvas() const {
    return FindUp<Canvas>(&transform());
}

// Multiplies the colour's alpha by each live, enabled group from this object upwards. Colour alpha
// 1 under two nested groups of 0.5 gives 0.25.
float Graphic::EffectiveAlpha() const {
    float a = color.a;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject().components()) {
            auto* cg = dynamic_cast<CanvasGroup*>(c.get());
            if (!cg || !cg->alive() || !cg->enabled()) continue;
            a *= cg->alpha;
            // Only notes the stop: the other groups on the same object still count, and the walk
            // ends once that object is done.
            if (cg->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return a;
}

// Turns the screen point into a world point on the root canvas, then into this rectangle's own
// space, so moved, scaled or rotated parents are accounted for. Without an enabled canvas above,
// or without a rectangle, nothing is hit.
bool Graphic::HitTest(Vector2 sp, Vector3* worldHit) const {
    const Canvas* c = canvas();
    if (!c || !transform().isRect()) return false;
    // The cast is needed because rootCanvas() is not const; it only walks the parents and changes
    // nothing.
    Canvas& root = const_cast<Canvas*>(c)->rootCanvas();
    const auto& rt = static_cast<const RectTransform&>(transform());
    Vector3 world;
    Camera* cam = root.worldCamera ? root.worldCamera.get() : Camera::main();
    // A canvas that is not an overlay also takes this path when it has no camera of its own and
    // there is no main one.
    if (root.renderMode == RenderMode::ScreenSpaceOverlay || !cam) {
        // The root canvas covers the screen, centred on its position; one interface unit is
        // scaleFactor pixels.
        const float s = root.scaleFactor();
        // With a screen 1080 wide and s = 2, sp.x = 1080 gives (1080 - 540) / 2 = 270 units right
        // of the centre.
        const Vector3 local((sp.x - Screen::width() * 0.5f) / s,
                            (sp.y - Screen::height() * 0.5f) / s, 0);
        world = root.transform().TransformPoint(local);
    } else {
        world = cam->ScreenToWorldPoint(Vector3(sp.x, sp.y, root.planeDistance));
    }
    const Vector3 local = rt.InverseTransformPoint(world);
    const Rect r = rt.rect();
    // The edges count as inside, so a point on the border shared by two graphics hits both.
    const bool in =
        local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
    // On a miss worldHit is left untouched, so the caller may read it only after a true result.
    if (in && worldHit) *worldHit = world;
    return in;
}

void Graphic::PopulateMesh(std::vector<UIVertex>& out) const {
    if (!transform().isRect()) return;
    const Rect r = static_cast<const RectTransform&>(transform()).rect();
    // Corner order is bottom left, top left, top right, bottom right. Text uses the same order,
    // and mesh effects receive the vertices in these groups of four.
    const Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i)
        out.push_back({Vector3(corners[i].x, corners[i].y, 0), color, uvs[i]});
}

void Graphic::BuildMesh(std::vector<UIVertex>& out) const {
    // Clearing first lets a caller reuse one buffer; PopulateMesh only appends.
    out.clear();
    PopulateMesh(out);
    for (const auto& c : gameObject().components()) {
        auto* fx = dynamic_cast<BaseMeshEffect*>(c.get());
        // Effects share one buffer, so each sees the result of those before it, and their
        // component order can change the picture.
        if (fx && fx->alive() && fx->enabled()) fx->ModifyMesh(out);
    }
}

void Text::PopulateMesh(std::vector<UIVertex>& out) const {
    const Rect r = transform().isRect() ? static_cast<const RectTransform&>(transform()).rect()
                                        : Rect(0, 0, 0, 0);
    float x = r.xMin();
    // y is the bottom of the current line; one fontSize below the top edge, so the first line's
    // quads end exactly at yMax.
    float y = r.yMax() - static_cast<float>(fontSize);
    for (size_t i = 0; i < text.size();) {
        if (SkipTag(text, i, supportRichText)) continue;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t len = Utf8Length(c);
        // Moves past the character before the newline and space cases, so neither can leave the
        // loop standing still.
        i += len;
        if (c == '\n') {
            x = r.xMin();
            y -= fontSize * lineSpacing;
            continue;
        }
        const float w = fontSize * (len >= 3 ? 1.0f : 0.5f);
        // A space makes no quad but still advances x below.
        if (c != ' ') {
            const float h = static_cast<float>(fontSize);
            out.push_back({Vector3(x, y, 0), color, {0, 0}});
            out.push_back({Vector3(x, y + h, 0), color, {0, 1}});
            out.push_back({Vector3(x + w, y + h, 0), color, {1, 1}});
            out.push_back({Vector3(x + w, y, 0), color, {1, 0}});
        }
        x += w;
    }
}

void Image::SetNativeSize() {
    if (!sprite || !transform().isRect()) return;
    static_cast<RectTransform&>(transform()).sizeDelta = sprite->size;
}

namespace {

// Calls fn(width) for each line of a text (split at '\n'), with its estimated laid-out width.
template <class Fn> void ForEachLineWidth(std::string_view text, bool rich, int fontSize, Fn&& fn) {
    // Empty text still gives one line of width 0, because the loop runs while start equals the
    // size. Likewise "a\n" gives two lines, the second empty. The step to end + 1 passes the size
    // after the last line and ends the loop.
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        int narrow, wide;
        CountChars(text.substr(start, end - start), rich, narrow, wide);
        // At fontSize 20, one wide and three narrow characters give 20 * (1 + 1.5) = 50.
        fn(fontSize * (wide + narrow * 0.5f));
        start = end + 1;
    }
}

} // namespace

// Returns the one stored copy of a name, adding it on first use. Entries are never removed, which
// keeps the references valid, and equal names share an address, which is what lets FontName
// compare two names by pointer.
const std::string& FontName::Keep(std::string_view name) {
    // Node-based, so a kept name never moves; looked up without building a string.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    static std::mutex lock;
    static std::unordered_set<std::string, Hash, std::equal_to<>> names;
    // Held over both the search and the insertion, so two threads asking for a new name can't
    // change the table at once.
    std::lock_guard<std::mutex> hold(lock);
    auto it = names.find(name);
    if (it == names.end()) it = names.emplace(name).first;
    return *it;
}

std::ostream& operator<<(std::ostream& out, const FontName& name) {
    return out << name.str();
}

// Picks one of three stores: the built-in room for up to kRoom bytes, the present heap block if it
// is large enough, or a new block. A non-null heap_ means the text lives there, so each branch
// must leave heap_ matching where it wrote.
Caption& Caption::assign(std::string_view s) {
    const std::size_t n = s.size();
    if (n <= kRoom) {
        // memmove, because s may be a view into this caption's own room.
        if (n != 0) std::memmove(room_, s.data(), n); // an empty view may hold no pointer
        room_[n] = '\0';
        // Freed only after the copy, since s may point into the old heap block.
        delete[] heap_;
        heap_ = nullptr;
    } else if (heap_ && n <= heapRoom_) {
        // s may overlap this block, for instance when a caption is assigned a part of itself.
        std::memmove(heap_, s.data(), n);
        heap_[n] = '\0';
    } else {
        // The new block is filled before the old one is freed, so a view of the old text can still
        // be read. If the allocation throws, the caption is unchanged.
        char* grown = new char[n + 1];
        std::memcpy(grown, s.data(), n);
        grown[n] = '\0';
        delete[] heap_;
        heap_ = grown;
        heapRoom_ = static_cast<std::uint32_t>(n);
    }
    size_ = static_cast<std::uint32_t>(n);
    return *this;
}

Caption& Caption::append(std::string_view s) {
    if (s.empty()) return *this;
    // Appends in place only while the text is in the built-in room and the result still fits
    // there; size_ + s.size() may equal kRoom, as assign keeps a further byte for the terminator.
    if (!heap_ && size_ + s.size() <= kRoom) {
        std::memmove(room_ + size_, s.data(), s.size());
        size_ += static_cast<std::uint32_t>(s.size());
        room_[size_] = '\0';
        return *this;
    }
    // Joined in a separate string, so s may be a view of this caption, and assign then chooses the
    // store.
    std::string joined;
    joined.reserve(size_ + s.size());
    joined.append(view()).append(s);
    return assign(joined);
}

std::ostream& operator<<(std::ostream& out, const Caption& caption) {
    return out << caption.view();
}

float Text::preferredWidth() const {
    float widest = 0;
    ForEachLineWidth(text, supportRichText, fontSize,
                     [&](float w) { widest = std::max(widest, w); });
    return widest;
}

float Text::preferredHeight() const {
    const float width =
        transform().isRect() ? static_cast<const RectTransform&>(transform()).rect().width : 0.0f;
    int lines = 0;
    ForEachLineWidth(text, supportRichText, fontSize, [&](float w) {
        int n = 1;
        // A width of zero or less turns wrapping off here, which also avoids dividing by it.
        if (horizontalOverflow == HorizontalWrapMode::Wrap && width > 0 && w > width)
            n = static_cast<int>(std::ceil(w / width));
        lines += n;
    });
    return lines * fontSize * lineSpacing;
}

// --- canvases ---------------------------------------------------------------------------------

bool Canvas::isRootCanvas() const {
    // Starting at the parent keeps the canvas from finding itself; with no parent the search gets
    // null and the canvas is a root.
    const Transform* p = transform().parent();
    return FindUp<Canvas>(p) == nullptr;
}
Canvas& Canvas::rootCanvas() {
    // Keeps overwriting root on the way up, so the outermost enabled canvas wins, unlike FindUp,
    // which stops at the nearest. With none above, the canvas is its own root.
    Canvas* root = this;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* x = dynamic_cast<Canvas*>(c.get()); x && x->alive() && x->enabled()) root = x;
    return *root;
}
int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    const Canvas* parent = FindUp<Canvas>(transform().parent());
    // Each call starts from a canvas higher up, so the recursion ends at the first one that
    // overrides sorting or is a root.
    return parent ? parent->EffectiveSortingOrder() : sortingOrder;
}
float Canvas::scaleFactor() const {
    // A scaler on a nested canvas has no effect: only the root's first enabled one is asked, and
    // without one a unit is a pixel.
    const Canvas& root = const_cast<Canvas*>(this)->rootCanvas();
    for (const auto& c : root.gameObject().components())
        if (auto* s = dynamic_cast<CanvasScaler*>(c.get()); s && s->alive() && s->enabled())
            return s->ComputedScale();
    return 1.0f;
}

float CanvasScaler::ComputedScale() const {
    // Callers divide by this scale, so a zero or negative setting falls back to 1.
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // Blending the logarithms makes equal growth and shrinkage cancel out. With a width ratio of
    // 2, a height ratio of 0.5 and m = 0.5, the logs 1 and -1 average to 0 and the scale is 1,
    // where a plain average would give 1.25.
    const float lw = std::log2(Screen::width() / referenceResolution.x);
    const float lh = std::log2(Screen::height() / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::pow(2.0f, lw + (lh - lw) * m);
}

// --- selectables ------------------------------------------------------------------------------

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject().components()) {
            auto* cg = dynamic_cast<CanvasGroup*>(c.get());
            if (!cg || !cg->alive() || !cg->enabled()) continue;
            // Tested before ignoreParentGroups, so a group that ignores its parents can still
            // block its own children.
            if (!cg->interactable) return false;
            if (cg->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return true;
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    Press();
}
void Button::Press() {
    // Clicks from the pointer pass through here as well, so this one test covers both ways in.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Toggle::Set(bool on, bool notify) {
    // Setting the present state does nothing, not even notify, which also ends loops between
    // listeners that set each other.
    if (on == isOn_) return;
    if (!on && group && !group->allowSwitchOff) {
        // The last toggle on in a group that may not switch off stays on.
        bool anotherOn = false;
        // Searches all toggles found, since a group keeps no list of its members; membership is
        // the toggle's own group reference.
        for (Toggle* t : GameObject::FindObjectsOfType<Toggle>())
            if (t != this && t->group == group && t->isOn_) anotherOn = true;
        if (!anotherOn) return;
    }
    // Set before any listener runs, so a listener of a toggle being switched off already sees this
    // one on.
    isOn_ = on;
    if (graphic) graphic->gameObject().SetActive(on);
    if (on && group) {
        for (Toggle* t : GameObject::FindObjectsOfType<Toggle>())
            if (t != this && t->group == group && t->isOn_) {
                // Written directly instead of through Set, whose rule about the last toggle on is
                // not wanted while another takes over. These listeners hear false before this
                // toggle's own hear true.
                t->isOn_ = false;
                if (t->graphic) t->graphic->gameObject().SetActive(false);
                if (notify) t->onValueChanged.Invoke(false);
            }
    }
    if (notify) onValueChanged.Invoke(on);
}
void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}
void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
    Set(!isOn_, true);
}

float Slider::Clamp(float v) const {
    // Sorting the limits keeps std::clamp's precondition that the low bound is not above the high
    // one, even when minValue exceeds maxValue.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp unchanged, so it becomes the lower limit; so does either
    // infinity.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::nearbyint(v) : v;
}
void Slider::SetValue(float v) {
    v = Clamp(v);
    // Compared after clamping, so dragging on past an end does not notify again.
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke(value_);
}
void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
}
float Slider::normalizedValue() const {
    // Equal limits would divide by zero, so they read as 0.
    return maxValue != minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}
void Slider::FromPointer(const PointerEventData& e) {
    if (!IsInteractable() || !transform().isRect()) return;
    const auto& rt = static_cast<const RectTransform&>(transform());
    const Vector3 local = rt.InverseTransformPoint(e.worldPosition);
    const Rect r = rt.rect();
    if (r.width <= 0) return;
    // With xMin = -50 and width 100, a local x of 0 gives 0.5. Pointers beyond the ends give
    // values outside 0..1, which SetValue clamps.
    SetNormalizedValue((local.x - r.xMin()) / r.width);
}
void Slider::OnPointerDown(PointerEventData& e) {
    FromPointer(e);
}
void Slider::OnDrag(PointerEventData& e) {
    FromPointer(e);
}

// Cuts, compares, stores, updates the visible parts and only then notifies, so a listener finds
// the field and its text component in agreement.
void InputField::SetText(std::string t) {
    if (characterLimit > 0) {
        size_t i = 0;
        int count = 0;
        while (i < t.size() && count < characterLimit) {
            // Steps by whole characters: with a limit of 2, "aéb" stops after 1 + 2 = 3 bytes, not
            // in the middle of the é.
            i += Utf8Length(static_cast<unsigned char>(t[i]));
            ++count;
        }
        if (i < t.size()) t.resize(i);
    }
    // Compared after the cut, so typing past the limit raises no change.
    if (t == text_) return;
    text_ = std::move(t);
    if (textComponent) textComponent->text = text_;
    if (placeholder) placeholder->SetEnabled(text_.empty());
    onValueChanged.Invoke(text_);
}
void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the signal, so a listener that calls this again returns at once and onEndEdit
    // is not raised twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}
void InputField::TypeText(std::string t) {
    if (!focused_) ActivateInputField();
    // Activation fails while the field is not interactable, and the text is then dropped.
    if (!focused_) return;
    SetText(std::move(t));
}
void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

// --- scrolling --------------------------------------------------------------------------------

Vector2 ScrollRect::Scrollable() const {
    if (!content) return {};
    const RectTransform* view = viewport.get();
    if (!view && transform().isRect()) view = static_cast<const RectTransform*>(&transform());
    const Rect vr = view ? view->rect() : Rect{};
    const Rect cr = content->rect();
    // Content smaller than the view gives 0, not a negative range, which the clamps in MoveContent
    // rely on.
    return {std::max(0.0f, cr.width - vr.width), std::max(0.0f, cr.height - vr.height)};
}

Vector2 ScrollRect::normalizedPosition() const {
    if (!content) return {};
    const Vector2 s = Scrollable();
    const Vector2 p = content->anchoredPosition();
    // Content anchored at the top left: x runs 0 .. -s.x, y runs 0 (top) .. s.y (bottom).
    return {s.x > 0 ? std::clamp(-p.x / s.x, 0.0f, 1.0f) : 0.0f,
            s.y > 0 ? std::clamp(1.0f - p.y / s.y, 0.0f, 1.0f) : 1.0f};
}

// The inverse of normalizedPosition: with s.y = 400, n.y = 0.75 puts the content at y = 100, which
// reads back as 1 - 100 / 400 = 0.75. On an axis with no room to scroll the position becomes 0.
void ScrollRect::SetNormalizedPosition(Vector2 n) {
    if (!content) return;
    const Vector2 s = Scrollable();
    Vector2 p = content->anchoredPosition();
    p.x = -std::clamp(n.x, 0.0f, 1.0f) * s.x;
    p.y = (1.0f - std::clamp(n.y, 0.0f, 1.0f)) * s.y;
    content->SetAnchoredPosition(p);
    // Sends the position read back from the content, not n, so listeners get clamped values. It is
    // sent even if nothing moved.
    onValueChanged.Invoke(normalizedPosition());
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalizedPosition({v, verticalNormalizedPosition()});
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalizedPosition({horizontalNormalizedPosition(), v});
}

void ScrollRect::MoveContent(Vector2 delta) {
    if (!content) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vector2 p = content->anchoredPosition() + delta;
    // Elastic and Clamped are treated alike here: both stop at the ends.
    if (movementType != MovementType::Unrestricted) {
        const Vector2 s = Scrollable();
        p.x = std::clamp(p.x, -s.x, 0.0f);
        p.y = std::clamp(p.y, 0.0f, s.y);
    }
    content->SetAnchoredPosition(p);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity = Vector2{};
}
void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != 0 || !isActiveAndEnabled()) return;
    // OnDrag requires this flag, so a drag begun with another button or while disabled moves
    // nothing.
    dragging_ = true;
}
void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != 0) return;
    Canvas* c = FindUp<Canvas>(&transform());
    const float s = c ? c->scaleFactor() : 1.0f;
    // e.delta is divided by pixels per unit so the content keeps up with the pointer: at scale 2,
    // a 10 pixel drag moves it 5 units.
    MoveContent(e.delta / s);
}
void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}
void ScrollRect::OnScroll(PointerEventData& e) {
    Vector2 d = e.scrollDelta * scrollSensitivity;
    // Content y grows towards the bottom end, so a positive wheel step has to lower it: with
    // sensitivity 20, one step takes y from 100 to 80.
    d.y = -d.y; // wheel up shows the content above
    MoveContent(d);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform&) {
    // Only the count is kept; the rectangle itself is not recorded.
    ++g_rebuildMarks;
}
int LayoutRebuilder::rebuildMarks() {
    return g_rebuildMarks;
}

} // namespace engine
