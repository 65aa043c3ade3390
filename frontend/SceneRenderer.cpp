#include "frontend/SceneRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <utility>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/Object.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Ui.h"

namespace frontend {

using engine::Color;
using engine::Component;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kCellSize = 160.0f;     // a floor ("Floor") without a picture of its own
constexpr float kSkeletonSize = 130.0f; // world size of a skeleton's stand-in mark
constexpr int kCircleSegments = 28;

// Points of the unit circle, built on the first call and shared. The last entry closes the circle,
// so segment i can read point i + 1 without wrapping.
const std::array<Vector2, kCircleSegments + 1>& UnitCircle() {
    static const auto table = [] {
        std::array<Vector2, kCircleSegments + 1> t{};
        for (int i = 0; i <= kCircleSegments; ++i) {
            const float a = 2.0f * 3.14159265f * static_cast<float>(i) / kCircleSegments;
            t[static_cast<size_t>(i)] = Vector2{std::cos(a), std::sin(a)};
        }
        return t;
    }();
    return table;
}

Uint8 ToByte(float v) {
    // Clamped before the conversion, so a value above 1 cannot wrap round in a byte: 1.5 gives 255
    // and 0.5 gives 128.
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color Scaled(Color c, float k) {
    // Alpha is left alone, so a darker rim fades together with its fill.
    return Color{c.r * k, c.g * k, c.b * k, c.a};
}

Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

bool RichTag(std::string_view s, size_t at, size_t& end) {
    // <b>, </b>, <i>, <color=...>, <size=...>: short tags with no spaces.
    const size_t close = s.find('>', at);
    // Only the form of a tag is checked, not its name. A bracket with no '>' within 32 characters,
    // or with a space or another '<' before it, is ordinary text: "<b>" counts as a tag, the signs
    // in "a < b > c" do not.
    if (close == std::string_view::npos || close - at > 32) return false;
    for (size_t i = at + 1; i < close; ++i)
        if (s[i] == ' ' || s[i] == '<') return false;
    end = close + 1;
    return true;
}

} // namespace

std::string FindFont() {
    // The environment variable comes before the usual places. A value that names no regular file
    // is logged and the search goes on, so a wrong setting still leaves the game with a font when
    // one is installed.
    if (const char* env = std::getenv("FIZZLEPOP_FONT"); env && *env) {
        std::error_code ec;
        // The form with an error code answers false for a path that cannot be examined, where the
        // other form would throw.
        if (std::filesystem::is_regular_file(env, ec)) return env;
        engine::Debug::LogError(std::string("FIZZLEPOP_FONT names no font file: ") + env);
    }
    static const char* const kPlaces[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/local/share/fonts/DejaVuSans.ttf",
    };
    for (const char* p : kPlaces) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

// Opens the font once at size 16 as a test. When a step fails, error_ keeps the reason and fontOk_
// is not set; DrawText then returns at once and the rest of the scene is drawn without text.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : r_(renderer), art_(renderer) {
    fontPath_ = FindFont();
    if (fontPath_.empty()) {
        error_ = "no font found: install fonts-dejavu-core (DejaVuSans.ttf) or set "
                 "FIZZLEPOP_FONT to a .ttf file";
    } else if (!TTF_WasInit() && TTF_Init() != 0) {
        error_ = std::string("font library failed to start: ") + TTF_GetError();
    } else if (TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), 16); !f) {
        error_ = "cannot open font " + fontPath_ + ": " + TTF_GetError();
    } else {
        // Stored as the first entry of the size cache, so FontOfSize can hand it out and the
        // destructor closes it.
        fonts_[fontPath_][16] = f;
        fontOk_ = true;
    }
    verts_.reserve(4096);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

// Releases the dot, the text textures and the fonts; the pictures go with art_. Textures belong to
// their renderer, so it has to outlive this object.
SceneRenderer::~SceneRenderer() {
    if (dot_) SDL_DestroyTexture(dot_);
    for (auto& [key, e] : texts_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [path, sizes] : fonts_)
        for (auto& [size, f] : sizes)
            if (f) TTF_CloseFont(f);
}

// ---- frame --------------------------------------------------------------------------------

void SceneRenderer::Draw() {
    // The frame number stamps each text entry that is used and decides below when the old ones are
    // dropped.
    ++frame_;
    drawnTexts_.clear();
    Color bg{0.12f, 0.12f, 0.16f, 1};
    // The camera's alpha is replaced by 1, because the clear has to cover the last frame
    // completely.
    if (engine::Camera* cam = engine::Camera::main()) bg = WithAlpha(cam->backgroundColor, 1);
    SDL_SetRenderDrawColor(r_, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
    SDL_RenderClear(r_);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);

    Collect();
    // The overlay is drawn after the whole world list, so it covers the board whatever sorting
    // orders the world items have.
    for (const Item& it : world_)
        DrawItem(it);
    for (const Item& it : overlay_)
        DrawItem(it);
    // The last batch of triangles is still waiting in verts_ and would otherwise appear a frame
    // late.
    Flush();
    if (frame_ % 60 == 0) EvictTexts();
}

void SceneRenderer::Collect() {
    world_.clear();
    overlay_.clear();
    // Every component of the active objects in scene order (roots in order, depth first).
    // The engine hands the list over as a new vector: one allocation a frame.
    all_ = engine::GameObject::FindObjectsOfType<Component>(false);
    // A running number in scene order, the last tie-break of the sort. It also counts components
    // that are skipped further down, which does no harm as only the order matters.
    int seq = 0;
    // A world component placed in an interface canvas (an effect or a skeleton in a pop-up):
    // laid out and drawn with the canvas's graphics, in hierarchy order.
    auto InCanvas = [this](Item& it) {
        // Answers false when no enabled canvas lies above the component, and the caller then files
        // it as a plain world item. Otherwise the canvas's layer and order replace those read from
        // a renderer, and it.ui makes the item project like the canvas's graphics.
        auto* canvas = it.c->GetComponentInParent<engine::Canvas>();
        if (!canvas || !canvas->enabled()) return false;
        engine::Canvas& root = canvas->rootCanvas();
        it.ui = &root;
        it.order = canvas->EffectiveSortingOrder();
        // A canvas that has neither a camera of its own nor a main camera cannot be projected, so
        // it is handled as an overlay.
        if (root.renderMode == engine::RenderMode::ScreenSpaceOverlay ||
            !(root.worldCamera ? root.worldCamera.get() : engine::Camera::main())) {
            it.layer = 0;
            overlay_.push_back(it);
        } else {
            it.layer = root.sortingLayerID;
            // Items of a camera canvas share one depth, the plane's distance, so scene order
            // decides among them; a world canvas uses the component's own z.
            it.depth = root.renderMode == engine::RenderMode::ScreenSpaceCamera
                           ? root.planeDistance
                           : it.c->transform().position().z;
            world_.push_back(it);
        }
        return true;
    };
    auto sortingOf = [](const engine::GameObject& go, int& layer, int& order) {
        // Without a renderer on the object both values keep what the caller put there.
        if (auto* r = go.GetComponent<engine::Renderer>()) {
            layer = r->sortingLayerID;
            order = r->sortingOrder;
        }
    };
    for (Component* c : all_) {
        if (!c->enabled()) continue;
        Item it;
        it.c = c;
        it.seq = seq++;
        // Graphics are taken before the other kinds. An interface skeleton is a graphic too, and
        // DrawGraphic passes it on to DrawSkeleton with its canvas.
        if (auto* g = dynamic_cast<engine::Graphic*>(c)) {
            engine::Canvas* canvas = g->canvas();
            // A graphic without an enabled canvas is not drawn at all, unlike a particle system or
            // skeleton, which falls back to the world.
            if (!canvas || !canvas->enabled()) continue;
            it.kind = Kind::Graphic;
            engine::Canvas& root = canvas->rootCanvas();
            it.order = canvas->EffectiveSortingOrder();
            if (root.renderMode == engine::RenderMode::ScreenSpaceOverlay ||
                !(root.worldCamera ? root.worldCamera.get() : engine::Camera::main())) {
                overlay_.push_back(it);
            } else {
                it.layer = root.sortingLayerID;
                it.depth = root.renderMode == engine::RenderMode::ScreenSpaceCamera
                               ? root.planeDistance
                               : g->transform().position().z;
                world_.push_back(it);
            }
            continue;
        }
        if (auto* sr = dynamic_cast<engine::SpriteRenderer*>(c)) {
            it.kind = Kind::Sprite;
            it.layer = sr->sortingLayerID;
            it.order = sr->sortingOrder;
        } else if (dynamic_cast<engine::TextMesh*>(c)) {
            it.kind = Kind::TextMesh;
            sortingOf(c->gameObject(), it.layer, it.order);
        } else if (auto* lr = dynamic_cast<engine::LineRenderer*>(c)) {
            it.kind = Kind::Line;
            it.layer = lr->sortingLayerID;
            it.order = lr->sortingOrder;
        } else if (auto* ps = dynamic_cast<engine::ParticleSystem*>(c)) {
            if (ps->particleCount() == 0) continue;
            // A disabled particle renderer hides the system even while its particles live.
            if (auto* pr = c->gameObject().GetComponent<engine::ParticleSystemRenderer>();
                pr && !pr->enabled())
                continue;
            it.kind = Kind::Particles;
            it.order = 1000; // effects over the board unless a renderer says otherwise
            // Replaces the default of 1000 when the object has a renderer.
            sortingOf(c->gameObject(), it.layer, it.order);
            if (InCanvas(it)) continue;
        } else if (auto* ms = dynamic_cast<engine::MarkSource*>(c)) {
            // Something without a picture of its own that still wants to be seen.
            it.mark = ms->CurrentMark();
            // The mark is sampled once and kept in the item, so DrawMark can count on a label that
            // is not null.
            if (it.mark.style == engine::Mark::Style::None || !it.mark.label) continue;
            it.kind = Kind::Mark;
            it.order = it.mark.order;
        } else if (auto* sk = dynamic_cast<engine::SkeletonAnimation*>(c)) {
            if (!sk->valid()) continue;
            it.kind = Kind::Skeleton;
            sortingOf(c->gameObject(), it.layer, it.order);
            // A disabled mesh renderer on the object hides its skeleton.
            if (auto* mr = c->gameObject().GetComponent<engine::MeshRenderer>();
                mr && !mr->enabled())
                continue;
            if (InCanvas(it)) continue;
        } else {
            continue;
        }
        it.depth = c->transform().position().z;
        world_.push_back(it);
    }
    // Layer first, then order, then depth, then scene order. Of two sprites on the same layer and
    // order with z 2 and z 1, the one at 2 is drawn first and the one at 1 covers it.
    std::stable_sort(world_.begin(), world_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth; // far first
        return a.seq < b.seq;
    });
    // The overlay looks at the sorting order alone. The sort is stable, so graphics of equal order
    // keep the hierarchy order in which they were collected: a child lands on top of its parent.
    std::stable_sort(overlay_.begin(), overlay_.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });
}

void SceneRenderer::DrawItem(const Item& it) {
    // The static casts here and in the drawing methods rely on the kind, which Collect sets only
    // after a matching dynamic cast.
    switch (it.kind) {
    case Kind::Sprite:
        DrawSprite(*it.c);
        break;
    case Kind::TextMesh:
        DrawTextMesh(*it.c);
        break;
    case Kind::Line:
        DrawLine(*it.c);
        break;
    case Kind::Particles:
        DrawParticles(*it.c, it.ui);
        break;
    case Kind::Skeleton: {
        auto& sk = static_cast<engine::SkeletonAnimation&>(*it.c);
        DrawSkeleton(*it.c, sk.skeleton().color.a, it.ui);
        break;
    }
    case Kind::Graphic:
        DrawGraphic(static_cast<engine::Graphic&>(*it.c));
        break;
    case Kind::Mark:
        DrawMark(*it.c, it.mark);
        break;
    }
}

// ---- coordinates --------------------------------------------------------------------------

bool SceneRenderer::WorldToTarget(Vector3 world, Vector2& out) const {
    // Without a main camera the answer is false and out is left untouched, so callers must not use
    // it then.
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    const Vector3 s = cam->WorldToScreenPoint(world);
    // Screen points count y from the bottom, the target from the top: on a screen 1920 high, y
    // 1500 becomes 420.
    out = Vector2{s.x, static_cast<float>(engine::Screen::height()) - s.y};
    return true;
}

Vector2 SceneRenderer::UiToTarget(const engine::Canvas& root, Vector3 world) const {
    const float H = static_cast<float>(engine::Screen::height());
    engine::Camera* cam = root.worldCamera ? root.worldCamera.get() : engine::Camera::main();
    if (root.renderMode == engine::RenderMode::ScreenSpaceOverlay || !cam) {
        // As the hit tests see it: the root covers the screen, centred on its position.
        const float s = root.scaleFactor();
        // The world point goes back into the root's own space, is scaled to pixels and shifted to
        // the middle of the screen. With a scale of 0.5 on a 540 x 960 screen, the local point
        // (100, 200) lands at x 320 and y 380.
        const Vector3 local = root.transform().InverseTransformPoint(world);
        const float W = static_cast<float>(engine::Screen::width());
        return Vector2{local.x * s + W * 0.5f, H - (local.y * s + H * 0.5f)};
    }
    // A canvas with a camera projects like the world, through its own camera when it has one.
    const Vector3 sp = cam->WorldToScreenPoint(world);
    return Vector2{sp.x, H - sp.y};
}

bool SceneRenderer::Place(const engine::Canvas* ui, Vector3 world, Vector2& out) const {
    // With a canvas the placing cannot fail; without one it needs the main camera.
    if (ui) {
        out = UiToTarget(*ui, world);
        return true;
    }
    return WorldToTarget(world, out);
}

// ---- drawing components -------------------------------------------------------------------

void SceneRenderer::DrawSprite(Component& c) {
    auto& sr = static_cast<engine::SpriteRenderer&>(c);
    if (sr.color.a <= 0.001f) return;
    Vector2 size, pivot{0.5f, 0.5f};
    Look look;
    const char* label = nullptr;
    if (sr.sprite) {
        size = sr.sprite->worldSize();
        pivot = sr.sprite->pivot;
        look = LookOf(sr.sprite->name);
        label = sr.sprite->name.c_str();
    } else if (c.gameObject().name == "Floor") {
        // A board square's floor: a dark tile, tinted by the floor's flashes.
        size = Vector2{kCellSize, kCellSize};
        look.shape = Shape::RoundRect;
        look.color = Color{0.20f, 0.24f, 0.42f, 0.9f};
        look.inset = 0.02f;
        look.known = true;
    } else {
        // No sprite and not a floor: there is nothing to show.
        return;
    }
    if (look.shape == Shape::None) return;
    const engine::Transform& t = c.transform();
    // The corner left of and below the pivot: a sprite of 100 x 100 with its pivot at (0.5, 0)
    // starts at (-50, 0).
    const Vector3 lo{-pivot.x * size.x, -pivot.y * size.y, 0};
    Vector2 p0, p1, p3;
    // Three corners describe the box: p0 is the frame's origin, p1 and p3 end its u and v axes.
    // The fourth follows from them, and turning and scaling are carried along.
    if (!WorldToTarget(t.TransformPoint(lo), p0) ||
        !WorldToTarget(t.TransformPoint(lo + Vector3{size.x, 0, 0}), p1) ||
        !WorldToTarget(t.TransformPoint(lo + Vector3{0, size.y, 0}), p3))
        return;
    Frame f{p0, p1 - p0, p3 - p0};
    // A flip moves the origin to the far side and reverses the axis, so the box covers the same
    // area: origin 10 with axis 50 becomes origin 60 with axis -50.
    if (sr.flipX) f = Frame{f.o + f.ax, f.ax * -1.0f, f.ay};
    if (sr.flipY) f = Frame{f.o + f.ay, f.ax, f.ay * -1.0f};
    // A floor without a sprite still asks for a picture under its object's name, "Floor", before
    // the dark tile is used.
    const bool drawn = sr.sprite ? DrawArt(sr.sprite->name, f, sr.color)
                                 : DrawArt(std::string(c.gameObject().name), f, sr.color);
    if (drawn) return;
    if (!look.known && label) art_.NoteMissing(label);
    DrawLook(look, f, sr.color, label, c.GetInstanceID());
}

void SceneRenderer::DrawMark(Component& c, const engine::Mark& mark) {
    const engine::Transform& t = c.transform();
    // The mark is a square centred on the object, in its local units, so it turns and scales with
    // it.
    const float half = mark.size * 0.5f;
    Vector2 p0, p1, p3;
    if (!WorldToTarget(t.TransformPoint(Vector3{-half, -half, 0}), p0) ||
        !WorldToTarget(t.TransformPoint(Vector3{half, -half, 0}), p1) ||
        !WorldToTarget(t.TransformPoint(Vector3{-half, half, 0}), p3))
        return;
    const Frame cell{p0, p1 - p0, p3 - p0};
    if (mark.style == engine::Mark::Style::Frame) {
        // Shown over the piece on the cell: the picture is drawn to be seen through.
        if (DrawArt(mark.label, cell, Color::white())) return;
    } else {
        const float in = mark.inset;
        // The inset is taken from all four sides: 0.1 leaves the middle 80 percent of the cell.
        if (DrawArt(mark.label,
                    Frame{cell.At(in, in), cell.ax * (1 - 2 * in), cell.ay * (1 - 2 * in)},
                    Color::white()))
            return;
    }
    art_.NoteMissing(mark.label);
    Look look;
    look.shape = Shape::Label;
    look.color = ColorOfName(mark.label);
    if (mark.style == engine::Mark::Style::Frame) {
        // Something is drawn on the cell: an outline and a name band leave it in sight.
        const Color edge = WithAlpha(look.color, 0.95f);
        // The upper and lower bars run the full width and the side bars fit between them, so the
        // corners are not painted twice in a translucent colour.
        Box(cell, 0.02f, 0.02f, 0.98f, 0.08f, edge);
        Box(cell, 0.02f, 0.92f, 0.98f, 0.98f, edge);
        Box(cell, 0.02f, 0.08f, 0.08f, 0.92f, edge);
        Box(cell, 0.92f, 0.08f, 0.98f, 0.92f, edge);
        // The frame's v runs up, so this band from 0.66 to 0.96 lies near the top of the cell.
        const Frame band{cell.At(0.04f, 0.66f), cell.ax * 0.92f, cell.ay * 0.3f};
        DrawLook(look, band, Color{1, 1, 1, 0.9f}, mark.label, c.GetInstanceID());
    } else {
        look.inset = mark.inset;
        DrawLook(look, cell, Color::white(), mark.label, c.GetInstanceID());
    }
}

void SceneRenderer::DrawTextMesh(Component& c) {
    auto& tm = static_cast<engine::TextMesh&>(c);
    if (tm.text.empty() || tm.color.a <= 0.001f) return;
    engine::Camera* cam = engine::Camera::main();
    Vector2 p;
    if (!cam || !WorldToTarget(c.transform().position(), p)) return;
    // World units per character line, then pixels through the camera.
    const float unitsPerLine = tm.characterSize *
                               static_cast<float>(tm.fontSize > 0 ? tm.fontSize : 13) * 0.1f *
                               std::fabs(c.transform().lossyScale().y);
    // An orthographic camera shows twice its size over the screen's height: 1920 pixels and a size
    // of 960 make one pixel per unit. A size of zero or less counts as 1 to avoid dividing by
    // zero.
    const float pxPerUnit = static_cast<float>(engine::Screen::height()) /
                            (2.0f * (cam->orthographicSize > 0 ? cam->orthographicSize : 1.0f));
    // Text never gets smaller than 18 pixels here, however far out the camera is.
    const float px = std::max(unitsPerLine * pxPerUnit, 18.0f);
    const int a = static_cast<int>(tm.anchor);
    // The anchor says which part of the text sits on the point.
    const float w = 4000, h = px * 4;
    // Anchors count in rows of three, so a % 3 is the column and a / 3, an integer division, the
    // row. The box is placed with that part on the point, and DrawText aligns the text inside it
    // by the same number. For the middle anchor, 4, the box starts 2000 to the left and two lines
    // above, and the text's centre falls on the point.
    const float x0 = p.x - w * (a % 3) * 0.5f, y0 = p.y - h * (a / 3) * 0.5f;
    // DrawText finds the font through face_. It is cleared afterwards, so that labels drawn later
    // use the window's font.
    face_ = &tm.font;
    // The shift frees the low bits of the key. DrawLook sets the lowest one for labels, so a
    // component's text and its label keep separate cached textures.
    DrawText((c.GetInstanceID() << 2), tm.text, px, tm.color, x0, y0, x0 + w, y0 + h, a, false,
             false, 0);
    face_ = nullptr;
}

void SceneRenderer::DrawLine(Component& c) {
    auto& lr = static_cast<engine::LineRenderer&>(c);
    const auto& pts = lr.positions();
    if (pts.size() < 2) return;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const float pxPerUnit = static_cast<float>(engine::Screen::height()) /
                            (2.0f * (cam->orthographicSize > 0 ? cam->orthographicSize : 1.0f));
    scratch_.clear();
    for (const Vector3& p : pts) {
        Vector2 s;
        // The result needs no check, as the camera was tested above.
        WorldToTarget(lr.useWorldSpace ? p : c.transform().TransformPoint(p), s);
        scratch_.push_back(s);
    }
    const size_t n = scratch_.size();
    Use(nullptr);
    for (size_t i = 0; i + 1 < n; ++i) {
        // Width and colour run by point number, not by length: with five points the second segment
        // goes from 0.25 to 0.5.
        const float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
        const Vector2 a = scratch_[i], b = scratch_[i + 1];
        Vector2 d = b - a;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // A segment with no length has no direction, and the division below would fail.
        if (len < 0.01f) continue;
        const Vector2 nrm{-d.y / len, d.x / len};
        // At least one pixel wide, then halved, because the edge is moved by this much to either
        // side of the line.
        const float w0 =
            std::max(1.0f, (lr.startWidth + (lr.endWidth - lr.startWidth) * t0) * pxPerUnit) * 0.5f;
        const float w1 =
            std::max(1.0f, (lr.startWidth + (lr.endWidth - lr.startWidth) * t1) * pxPerUnit) * 0.5f;
        const SDL_Color c0 = ToSdl(Color::Lerp(lr.startColor, lr.endColor, t0));
        const SDL_Color c1 = ToSdl(Color::Lerp(lr.startColor, lr.endColor, t1));
        // The corners go round the segment, so triangles 0 1 2 and 0 2 3 share its diagonal.
        const Vector2 q[4] = {a + nrm * w0, a - nrm * w0, b - nrm * w1, b + nrm * w1};
        const SDL_Color qc[4] = {c0, c0, c1, c1};
        static constexpr int kTri[6] = {0, 1, 2, 0, 2, 3};
        for (int k : kTri)
            verts_.push_back(SDL_Vertex{{q[k].x, q[k].y}, qc[k], {0, 0}});
    }
}

void SceneRenderer::DrawParticles(Component& c, const engine::Canvas* ui) {
    auto& ps = static_cast<engine::ParticleSystem&>(c);
    // The buffer is a member and keeps its storage between systems and frames.
    ps.GetParticles(particles_);
    // Each particle is its picture (the renderer's material names it), else a soft dot.
    static const std::string kNone;
    const auto* pr = c.gameObject().GetComponent<engine::ParticleSystemRenderer>();
    const std::string& picture = pr ? pr->material().name : kNone;
    // Looked up once for the whole system, since its particles share one picture.
    const bool art = !picture.empty() && art_.Has(picture);
    if (!picture.empty() && !art) art_.NoteMissing(picture);
    for (const engine::ParticleSystem::Particle& p : particles_) {
        if (p.color.a <= 0.001f || p.size <= 0) continue;
        const float h = p.size * 0.5f;
        Vector2 p0, p1, p3;
        // The box is built along the x and y axes around the particle's position, without any
        // turning. Placing fails only for want of a camera, which holds for the remaining
        // particles too, hence the return.
        if (!Place(ui, p.position + Vector3{-h, -h, 0}, p0) ||
            !Place(ui, p.position + Vector3{h, -h, 0}, p1) ||
            !Place(ui, p.position + Vector3{-h, h, 0}, p3))
            return;
        const Frame f{p0, p1 - p0, p3 - p0};
        if (art)
            DrawArt(picture, f, p.color);
        else if (SDL_Texture* dot = Dot())
            DrawTexPart(dot, f, 0, 0, 1, 1, 0, 0, 1, 1, p.color);
    }
}

// A soft white dot, made once: a bright core fading out to its rim.
SDL_Texture* SceneRenderer::Dot() {
    // A failed attempt is remembered, otherwise it would be repeated for every particle of every
    // frame.
    if (dot_ || dotFailed_) return dot_;
    constexpr int kSize = 32;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) {
        auto* px = static_cast<Uint8*>(s->pixels);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Samples the centre of each pixel on a scale from -1 to 1: the first of 32 lies
                // at -0.96875.
                const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1,
                            dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Opaque up to 0.6 of the radius; outside it the alpha starts at 0.45 and falls to
                // zero at the rim. At 0.8 it is 0.225.
                const float a = d < 0.6f ? 1.0f : std::max(0.0f, (1.0f - d) / 0.4f) * 0.45f;
                // Rows are stepped by the pitch, which may be wider than 32 pixels.
                Uint8* q = px + y * s->pitch + x * 4;
                // White in all three channels, so the particle's colour comes through unchanged as
                // a tint.
                q[0] = q[1] = q[2] = 255;
                q[3] = ToByte(a);
            }
        dot_ = SDL_CreateTextureFromSurface(r_, s);
        SDL_FreeSurface(s);
    }
    if (dot_) SDL_SetTextureBlendMode(dot_, SDL_BLENDMODE_BLEND);
    dotFailed_ = dot_ == nullptr;
    return dot_;
}

// Tries three ways in turn: the posed slots when the data has any, one picture for the whole
// skeleton, and last a labelled tile. The caller passes the alpha, so DrawGraphic can include the
// fading of its canvas groups.
void SceneRenderer::DrawSkeleton(Component& c, float alpha, const engine::Canvas* ui) {
    if (alpha <= 0.001f) return;
    auto* player = dynamic_cast<engine::SkeletonPlayer*>(&c);
    if (player && player->skeleton().data() && !player->skeleton().data()->slots.empty()) {
        const auto* g = dynamic_cast<engine::Graphic*>(&c);
        if (g) {
            engine::Canvas* cv = g->canvas();
            if (!cv) return;
            // A graphic is placed by its own canvas, whatever the caller passed.
            ui = &cv->rootCanvas();
        }
        DrawSlots(c, *player, alpha, ui);
        return;
    }
    // Declared out here because name may refer to it and has to stay valid to the end of the
    // method.
    std::string objectName; // the object's own name, when the skeleton has none
    const std::string& name = player && player->skeletonData && !player->skeletonData->name.empty()
                                  ? player->skeletonData->name
                                  : (objectName = c.gameObject().name);
    Frame f;
    if (auto* g = dynamic_cast<engine::Graphic*>(&c)) {
        // In the interface: its rectangle.
        engine::Canvas* cv = g->canvas();
        if (!cv || !c.transform().isRect()) return;
        const auto& rt = static_cast<const engine::RectTransform&>(c.transform());
        const engine::Rect r = rt.rect();
        engine::Canvas& root = cv->rootCanvas();
        const Vector2 p0 = UiToTarget(root, rt.TransformPoint({r.xMin(), r.yMin(), 0}));
        const Vector2 p1 = UiToTarget(root, rt.TransformPoint({r.xMax(), r.yMin(), 0}));
        const Vector2 p3 = UiToTarget(root, rt.TransformPoint({r.xMin(), r.yMax(), 0}));
        f = Frame{p0, p1 - p0, p3 - p0};
    } else {
        const engine::Transform& t = c.transform();
        const float h = kSkeletonSize * 0.5f;
        Vector2 p0, p1, p3;
        // Outside the interface there is no rectangle to fill, so a square of 130 local units
        // around the object's origin is used.
        if (!Place(ui, t.TransformPoint({-h, -h, 0}), p0) ||
            !Place(ui, t.TransformPoint({h, -h, 0}), p1) ||
            !Place(ui, t.TransformPoint({-h, h, 0}), p3))
            return;
        f = Frame{p0, p1 - p0, p3 - p0};
    }
    // The skeleton's picture, in its skin's version when it wears one that has a picture.
    Color tint{1, 1, 1, alpha};
    if (player) {
        const engine::Skeleton& sk = player->skeleton();
        tint = Color{sk.color.r, sk.color.g, sk.color.b, alpha};
        // Only the sign of the scale counts here: a negative one mirrors the picture inside the
        // same box.
        if (sk.scaleX < 0) f = Frame{f.o + f.ax, f.ax * -1.0f, f.ay};
        if (sk.scaleY < 0) f = Frame{f.o + f.ay, f.ax, f.ay * -1.0f};
        const std::string& skin = sk.skinName();
        // A skeleton "cat" in the skin "red" asks for "cat_red" first and then for "cat". A
        // missing skin version is not reported, only a missing plain picture.
        if (!skin.empty() && skin != "default") {
            skinned_.assign(name).append("_").append(skin);
            if (DrawArt(skinned_, f, tint)) return;
        }
    }
    if (DrawArt(name, f, tint)) return;
    art_.NoteMissing(name);
    Look look;
    look.shape = Shape::Label;
    look.color = ColorOfName(name);
    look.mark = Mark::Dot;
    look.inset = 0.05f;
    DrawLook(look, f, Color{1, 1, 1, alpha}, name.c_str(), c.GetInstanceID());
}

// Each slot's picture in its box on its bone, bone by bone as the animation posed them, in the
// skeleton's space (its object's local space: world units, or layout units in a canvas).
void SceneRenderer::DrawSlots(Component& c, engine::SkeletonPlayer& player, float alpha,
                              const engine::Canvas* ui) {
    engine::Skeleton& sk = player.skeleton();
    const engine::SkeletonData& data = *sk.data();
    const auto& bones = sk.bones();
    const engine::Transform& t = c.transform();
    const Color tint{sk.color.r, sk.color.g, sk.color.b, alpha};
    const std::string& skin = sk.skinName();
    // The skeleton's own box, for slots that take its size.
    engine::Rect box{-kSkeletonSize * 0.5f, -kSkeletonSize * 0.5f, kSkeletonSize, kSkeletonSize};
    // On an interface object the layout rectangle takes the place of the default square.
    if (t.isRect()) box = static_cast<const engine::RectTransform&>(t).rect();
    for (size_t i = 0; i < data.slots.size(); ++i) {
        const engine::SlotData& slot = data.slots[i];
        const std::string& picture = sk.attachment(i);
        // An empty attachment means the slot shows nothing at this moment of the animation.
        if (picture.empty()) continue;
        // Used when the slot names no existing bone: it then hangs at the skeleton's origin with
        // the skeleton's own scale.
        float bx = 0, by = 0, br = 0, bsx = sk.scaleX, bsy = sk.scaleY;
        if (slot.boneIndex >= 0 && static_cast<size_t>(slot.boneIndex) < bones.size()) {
            const engine::Bone& b = bones[static_cast<size_t>(slot.boneIndex)];
            bx = b.worldX;
            by = b.worldY;
            br = b.worldRotation;
            bsx = b.worldScaleX;
            bsy = b.worldScaleY;
        }
        // A point of the attachment's box (corner offsets from its centre) in skeleton space.
        const float ar = slot.rotation * engine::Mathf::Deg2Rad, rr = br * engine::Mathf::Deg2Rad;
        // The order counts: the corner is turned by the attachment's rotation and moved to its
        // place, then scaled, turned and moved by the bone, and last taken through the object's
        // transform. An attachment centred at (10, 0) on a bone at (5, 5) with scale 2 and a
        // quarter turn ends at (5, 25) in skeleton space.
        auto point = [&](float du, float dv) {
            const float lx = slot.x + du * std::cos(ar) - dv * std::sin(ar);
            const float ly = slot.y + du * std::sin(ar) + dv * std::cos(ar);
            const float sx = lx * bsx, sy = ly * bsy;
            return t.TransformPoint(Vector3{bx + sx * std::cos(rr) - sy * std::sin(rr),
                                            by + sx * std::sin(rr) + sy * std::cos(rr), 0});
        };
        // A slot without a full size of its own fills the skeleton's box.
        const bool own = slot.width <= 0 || slot.height <= 0;
        const float hw = (own ? box.width : slot.width) * 0.5f,
                    hh = (own ? box.height : slot.height) * 0.5f;
        // That box need not be centred on the origin. With xMin 0 and width 100 the centre is
        // shifted by 50, so the corners fall on 0 and 100.
        const float ox = own ? box.xMin() + hw : 0, oy = own ? box.yMin() + hh : 0;
        Vector2 p0, p1, p3;
        if (!Place(ui, point(ox - hw, oy - hh), p0) || !Place(ui, point(ox + hw, oy - hh), p1) ||
            !Place(ui, point(ox - hw, oy + hh), p3))
            return;
        const Frame f{p0, p1 - p0, p3 - p0};
        // The skin's version of the slot's picture goes first, as for a whole skeleton.
        if (!skin.empty() && skin != "default") {
            skinned_.assign(picture).append("_").append(skin);
            if (DrawArt(skinned_, f, tint)) continue;
        }
        if (DrawArt(picture, f, tint)) continue;
        art_.NoteMissing(picture);
        Look look;
        look.shape = Shape::Label;
        look.color = ColorOfName(picture);
        // Sixty-four numbers for each skeleton keep the labels of its first 64 slots in separate
        // cache entries.
        DrawLook(look, f, tint, picture.c_str(), c.GetInstanceID() * 64 + static_cast<int>(i % 64));
    }
}

void SceneRenderer::DrawGraphic(engine::Graphic& g) {
    if (!g.transform().isRect()) return;
    // This alpha replaces the colour's own in the tint below, and a graphic that has faded out is
    // skipped before any layout work.
    const float alpha = g.EffectiveAlpha();
    if (alpha <= 0.001f) return;
    engine::Canvas* cv = g.canvas();
    if (!cv) return;
    engine::Canvas& root = cv->rootCanvas();
    const auto& rt = static_cast<const engine::RectTransform&>(g.transform());
    const engine::Rect r = rt.rect();
    const Vector2 p0 = UiToTarget(root, rt.TransformPoint({r.xMin(), r.yMin(), 0}));
    const Vector2 p1 = UiToTarget(root, rt.TransformPoint({r.xMax(), r.yMin(), 0}));
    const Vector2 p3 = UiToTarget(root, rt.TransformPoint({r.xMin(), r.yMax(), 0}));
    const Vector2 p2 = p1 + (p3 - p0);
    Frame f{p0, p1 - p0, p3 - p0};
    Color tint = WithAlpha(g.color, alpha);

    if (auto* sg = dynamic_cast<engine::SkeletonGraphic*>(&g)) {
        // The skeleton's own alpha comes on top of the graphic's.
        if (sg->valid()) DrawSkeleton(g, alpha * sg->skeleton().color.a, &root);
        return;
    }
    if (auto* img = dynamic_cast<engine::Image*>(&g)) {
        // A material that shines ("_Bright", tweened by the callers that give it) adds its
        // amount of light over the image: its own picture's (a glint, a glow), else the
        // image's.
        const float bright = img->material.HasProperty("_Bright")
                                 ? std::clamp(img->material.GetFloat("_Bright"), 0.0f, 1.0f)
                                 : 0.0f;
        // Draws the image a second time, adding light in proportion to bright. SetBlend flushes on
        // both changes, so neither the shapes before nor those after the shine are drawn with the
        // wrong mode.
        auto shine = [&](auto&& draw) {
            if (bright <= 0.001f) return;
            SetBlend(SDL_BLENDMODE_ADD);
            draw(WithAlpha(tint, tint.a * bright));
            SetBlend(SDL_BLENDMODE_BLEND);
        };
        if (img->sprite && art_.Has(img->sprite->name)) {
            DrawFilledArt(*img, f, tint);
            shine([&](Color c) {
                // The material's picture is drawn whole, while the image's own picture is cut to
                // its fill again.
                if (!img->material.name.empty() && art_.Has(img->material.name))
                    DrawArt(img->material.name, f, c);
                else
                    DrawFilledArt(*img, f, c);
            });
            return;
        }
        // Without a sprite the material names the picture: the kit's frame, or the one of a
        // material a caller put in its place.
        if (!img->sprite && !img->material.name.empty() &&
            DrawDressed(*img, f, Vector2{r.width, r.height}, tint)) {
            shine([&](Color c) { DrawDressed(*img, f, Vector2{r.width, r.height}, c); });
            return;
        }
        Look look;
        const char* label = nullptr;
        if (img->sprite) {
            look = LookOf(img->sprite->name);
            label = img->sprite->name.c_str();
            // Panels and icons: quiet tiles; small ones without a text of their own (buttons,
            // icons) say their picture's name.
            if (!look.known) {
                // For an upright box these sums are the side lengths; for a turned one they are
                // the sides of the upright box around it.
                const float bw = std::fabs((p1 - p0).x) + std::fabs((p1 - p0).y);
                const float bh = std::fabs((p3 - p0).x) + std::fabs((p3 - p0).y);
                const bool small = bw < 400 && bh < 400;
                // A text among the children already says what the tile is, so no label is put over
                // it.
                look.shape = small && !g.gameObject().GetComponentInChildren<engine::Text>()
                                 ? Shape::Label
                                 : Shape::RoundRect;
                art_.NoteMissing(img->sprite->name);
            }
        } else {
            // An image with neither sprite nor picture is a plain rectangle, coloured by the tint
            // alone.
            look.shape = Shape::Rect;
            look.color = Color::white();
            look.known = true;
        }
        if (look.shape == Shape::None) return;
        if (img->type == engine::Image::Type::Filled && img->fillAmount < 0.999f) {
            const float fa = std::clamp(img->fillAmount, 0.0f, 1.0f);
            if (fa <= 0.0f) return;
            using FM = engine::Image::FillMethod;
            if (img->fillMethod == FM::Horizontal) {
                f = img->fillOrigin == 1 ? Frame{f.At(1 - fa, 0), f.ax * fa, f.ay}
                                         : Frame{f.o, f.ax * fa, f.ay};
            } else if (img->fillMethod == FM::Vertical) {
                f = img->fillOrigin == 1 ? Frame{f.At(0, 1 - fa), f.ax, f.ay * fa}
                                         : Frame{f.o, f.ax, f.ay * fa};
            } else {
                // Radial fills: a pie from the top, clockwise unless told otherwise.
                RadialFan(*img, fa);
                // A radial fill is drawn as a plain pie, without the look's shape or mark.
                // RadialFan has left the hub in scratch_[0] and the rim after it.
                const Color col = look.color * tint;
                for (size_t i = 1; i + 1 < scratch_.size(); ++i) {
                    const Vector2 tri[3] = {scratch_[0], scratch_[i], scratch_[i + 1]};
                    Poly(f, tri, 3, col);
                }
                return;
            }
        }
        // A known look speaks for itself, so only unknown names are passed on as labels.
        DrawLook(look, f, tint, look.known ? nullptr : label, g.GetInstanceID());
        return;
    }
    if (auto* raw = dynamic_cast<engine::RawImage*>(&g)) {
        if (!raw->texture.empty()) {
            if (DrawArt(raw->texture, f, tint)) return;
            art_.NoteMissing(raw->texture);
        }
        Look look;
        look.shape = Shape::Rect;
        // A missing texture shows as a rectangle in its name's steady colour, an unset one as
        // plain white.
        look.color = raw->texture.empty() ? Color::white() : ColorOfName(raw->texture);
        DrawLook(look, f, tint, nullptr, g.GetInstanceID());
        return;
    }
    if (auto* text = dynamic_cast<engine::Text*>(&g)) {
        if (text->text.empty()) return;
        const float s = root.scaleFactor();
        // The text is laid out in the upright box around the four corners, so it stays level even
        // when its rectangle is turned.
        const float x0 = std::min({p0.x, p1.x, p2.x, p3.x}),
                    x1 = std::max({p0.x, p1.x, p2.x, p3.x});
        const float y0 = std::min({p0.y, p1.y, p2.y, p3.y}),
                    y1 = std::max({p0.y, p1.y, p2.y, p3.y});
        // The scale of the object relative to the root alone, because the root's scale factor is
        // already in s.
        const float scaleY =
            std::fabs(rt.lossyScale().y / std::max(1e-6f, root.transform().lossyScale().y));
        const bool fit = text->resizeTextForBestFit;
        // With best fit the largest size is the starting point, and DrawText shrinks it to the
        // box.
        const float size =
            static_cast<float>(fit ? text->resizeTextMaxSize : text->fontSize) * s * scaleY;
        const bool wrap = text->horizontalOverflow == engine::HorizontalWrapMode::Wrap;
        std::string_view shown = text->text;
        // Tags are removed, not applied. Text without a '<' skips the copying.
        if (text->supportRichText && text->text.find('<') != std::string::npos) {
            plain_.clear();
            const std::string_view src = text->text;
            for (size_t i = 0; i < src.size();) {
                size_t end = 0;
                if (src[i] == '<' && RichTag(src, i, end)) {
                    i = end;
                } else {
                    plain_.push_back(src[i++]);
                }
            }
            // The view points into plain_, so that buffer must stay unchanged until the last
            // DrawText below.
            shown = plain_;
        }
        const int key = g.GetInstanceID() << 2;
        face_ = &text->font.str(); // the language's font, when the text names one
        // Outlines and shadows: copies of the text under it.
        for (const auto& comp : g.gameObject().components()) {
            auto* sh = dynamic_cast<engine::Shadow*>(comp.get());
            if (!sh || !sh->alive() || !sh->enabled()) continue;
            Color ec = sh->effectColor;
            if (sh->useGraphicAlpha) ec.a *= alpha;
            // Effect distances count y up and the target counts it down: (2, -2) at scale 1 moves
            // the copy 2 right and 2 down.
            const Vector2 d{sh->effectDistance.x * s, -sh->effectDistance.y * s};
            // An outline is a kind of shadow as well; it makes four copies, one towards each
            // corner, where a plain shadow makes one. They share the text's key, so in the usual
            // case all of them reuse one texture in different colours.
            if (dynamic_cast<engine::Outline*>(sh)) {
                for (Vector2 o : {d, Vector2{-d.x, d.y}, Vector2{d.x, -d.y}, d * -1.0f})
                    DrawText(key, shown, size, ec, x0 + o.x, y0 + o.y, x1 + o.x, y1 + o.y,
                             static_cast<int>(text->alignment), wrap, fit,
                             static_cast<int>(text->resizeTextMinSize * s));
            } else {
                DrawText(key, shown, size, ec, x0 + d.x, y0 + d.y, x1 + d.x, y1 + d.y,
                         static_cast<int>(text->alignment), wrap, fit,
                         static_cast<int>(text->resizeTextMinSize * s));
            }
        }
        // Mesh effects (an outline's shifted copies, a recolouring) work on the text's quads,
        // and the letters here come from one texture: the effects are shown one quad of the
        // text's box and each quad they hand back is a copy of the letters, moved and coloured
        // as that quad is, drawn in their order (the last on top).
        probe_.clear();
        // The lower left corner comes first. The copies are placed by the first corner of their
        // quad, so this order and the reference point below belong together.
        for (Vector2 q : {Vector2{r.xMin(), r.yMin()}, Vector2{r.xMax(), r.yMin()},
                          Vector2{r.xMax(), r.yMax()}, Vector2{r.xMin(), r.yMax()}})
            probe_.push_back(engine::UIVertex{engine::Vector3{q.x, q.y, 0}, g.color, {}});
        for (const auto& comp : g.gameObject().components()) {
            auto* fx = dynamic_cast<engine::BaseMeshEffect*>(comp.get());
            // The effects run in component order, each on the result of the one before. One
            // CustomOutline turns the quad into nine: eight copies and, last, the text itself.
            if (fx && fx->alive() && fx->enabled()) fx->ModifyMesh(probe_);
        }
        // The canvas groups over the text fade every copy as they fade the text.
        const float groups = g.color.a > 0.001f ? alpha / g.color.a : 0.0f;
        // Where the lower left corner falls without any effect; the shift of each copy is measured
        // from it.
        const Vector2 from = UiToTarget(root, rt.TransformPoint({r.xMin(), r.yMin(), 0}));
        float letters[4] = {0, 0, 0, 0};
        for (std::size_t i = 0; i < probe_.size(); i += 4) {
            const engine::UIVertex& q = probe_[i];
            const Vector2 o = UiToTarget(root, rt.TransformPoint(q.position)) - from;
            // DrawText writes a width only when it really draws, so a zero here shows afterwards
            // that this copy left nothing.
            lastText_[2] = 0;
            DrawText(key, shown, size, WithAlpha(q.color, q.color.a * groups), x0 + o.x, y0 + o.y,
                     x1 + o.x, y1 + o.y, static_cast<int>(text->alignment), wrap, fit,
                     static_cast<int>(text->resizeTextMinSize * s));
            if (lastText_[2] > 0) {
                // The copy's shift is taken off again, so the stored place is the text's own
                // whichever copy came last.
                letters[0] = lastText_[0] - o.x;
                letters[1] = lastText_[1] - o.y;
                letters[2] = lastText_[2];
                letters[3] = lastText_[3];
            }
        }
        face_ = nullptr;
        // Only texts of which at least one copy was drawn are listed, with their box and the box
        // of their letters.
        if (letters[2] > 0)
            drawnTexts_.push_back(DrawnText{text, x0, y0, x1, y1, letters[0], letters[1],
                                            letters[0] + letters[2], letters[1] + letters[3]});
    }
}

// ---- looks --------------------------------------------------------------------------------

void SceneRenderer::DrawLook(const Look& look, const Frame& frame, Color tint, const char* label,
                             int labelKey) {
    if (tint.a <= 0.001f) return;
    // The inset shrinks the frame on all sides. Shapes and marks are then given in fractions of
    // the smaller frame, from 0 to 1 with v running up.
    const float in = look.inset;
    const Frame f{frame.At(in, in), frame.ax * (1 - 2 * in), frame.ay * (1 - 2 * in)};
    const Color base = look.color * tint;
    // The marks' white follows the tint's alpha, so a fading candy loses its mark with it.
    const Color white{1, 1, 1, 0.92f * base.a};
    switch (look.shape) {
    case Shape::None:
        return;
    case Shape::Rect:
        Box(f, 0, 0, 1, 1, base);
        break;
    case Shape::RoundRect:
    case Shape::Label: {
        static constexpr float k = 0.16f;
        // A square with its corners cut off at 16 percent of the side.
        const Vector2 oct[8] = {{k, 0},     {1 - k, 0}, {1, k},     {1, 1 - k},
                                {1 - k, 1}, {k, 1},     {0, 1 - k}, {0, k}};
        // The darker shape goes first and the lighter one, at 90 percent of its size, on top; what
        // stays visible is a rim.
        Poly(f, oct, 8, Scaled(base, 0.6f));
        const Frame inner{f.At(0.05f, 0.05f), f.ax * 0.9f, f.ay * 0.9f};
        Poly(inner, oct, 8, base);
        break;
    }
    case Shape::Circle:
        Ellipse(f, {0.5f, 0.5f}, {0.5f, 0.5f}, Scaled(base, 0.55f));
        Ellipse(f, {0.5f, 0.5f}, {0.44f, 0.44f}, base);
        // A highlight in the upper left.
        Ellipse(f, {0.36f, 0.66f}, {0.13f, 0.09f}, Color{1, 1, 1, 0.45f * base.a});
        break;
    case Shape::Diamond: {
        const Vector2 d[4] = {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}};
        Poly(f, d, 4, Scaled(base, 0.55f));
        const Vector2 d2[4] = {{0.5f, 0.07f}, {0.93f, 0.5f}, {0.5f, 0.93f}, {0.07f, 0.5f}};
        Poly(f, d2, 4, base);
        break;
    }
    }
    switch (look.mark) {
    case Mark::None:
        break;
    case Mark::StripesRow:
        // Three stripes 0.08 thick and 0.16 apart cover 0.30 to 0.70, centred on the shape.
        for (float v : {0.30f, 0.46f, 0.62f})
            Box(f, 0.14f, v, 0.86f, v + 0.08f, white);
        break;
    case Mark::StripesColumn:
        for (float u : {0.30f, 0.46f, 0.62f})
            Box(f, u, 0.14f, u + 0.08f, 0.86f, white);
        break;
    case Mark::Cross:
        Box(f, 0.42f, 0.16f, 0.58f, 0.84f, white);
        Box(f, 0.16f, 0.42f, 0.84f, 0.58f, white);
        break;
    case Mark::Rainbow:
        // Six dots, 60 degrees apart, in the candy colours of codes 1 to 6.
        for (int i = 0; i < 6; ++i) {
            const float a = 2.0f * 3.14159265f * static_cast<float>(i) / 6.0f;
            Ellipse(f, {0.5f + 0.27f * std::cos(a), 0.5f + 0.27f * std::sin(a)}, {0.1f, 0.1f},
                    WithAlpha(CandyColor(i + 1), base.a));
        }
        Ellipse(f, {0.5f, 0.5f}, {0.1f, 0.1f}, white);
        break;
    case Mark::InnerSquare:
        // A hollow square of four bars. The side bars stop where the other two begin, so the
        // translucent white does not double at the corners.
        Box(f, 0.26f, 0.26f, 0.74f, 0.33f, white);
        Box(f, 0.26f, 0.67f, 0.74f, 0.74f, white);
        Box(f, 0.26f, 0.33f, 0.33f, 0.67f, white);
        Box(f, 0.67f, 0.33f, 0.74f, 0.67f, white);
        break;
    case Mark::Layers:
        for (int i = 0; i < look.count; ++i) {
            // Bars start 0.19 apart; a fourth one ends at 0.84 and still fits the tile.
            const float u = 0.14f + 0.19f * static_cast<float>(i);
            Box(f, u, 0.08f, u + 0.13f, 0.17f, WithAlpha(Scaled(base, 0.5f), base.a));
        }
        break;
    case Mark::Dot:
        Ellipse(f, {0.5f, 0.5f}, {0.14f, 0.14f}, Color{1, 1, 1, 0.7f * base.a});
        break;
    }
    if (look.shape == Shape::Label && label && *label) {
        // On the target v 0 usually has the larger y, and a flipped frame swaps x too, so the box
        // is sorted into smallest and largest.
        const Vector2 a = f.At(0, 0), b = f.At(1, 1);
        const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        // Boxes under 24 by 16 get no label, as it could not be read.
        if (x1 - x0 >= 24 && y1 - y0 >= 16) {
            // About a fifth of the height, within limits: 100 gives 22, and from about 118 upwards
            // it stays at 26.
            const float px = std::clamp((y1 - y0) * 0.22f, 10.0f, 26.0f);
            DrawText((labelKey << 2) | 1, label, px, Color{1, 1, 1, 0.95f * tint.a}, x0, y0, x1, y1,
                     static_cast<int>(engine::TextAnchor::MiddleCenter), true, true, 8);
        }
    }
}

// Fills a convex polygon given in the frame's fractions, as a fan from its first corner: n corners
// make n - 2 triangles, so eight make six.
void SceneRenderer::Poly(const Frame& f, const Vector2* uv, int n, Color c) {
    if (n < 3 || c.a <= 0.001f) return;
    // Has to come before the first vertex is added, since it may flush what an earlier texture
    // left in the batch.
    Use(nullptr);
    const SDL_Color col = ToSdl(c);
    const Vector2 p0 = f.At(uv[0].x, uv[0].y);
    for (int i = 1; i + 1 < n; ++i) {
        const Vector2 p1 = f.At(uv[i].x, uv[i].y), p2 = f.At(uv[i + 1].x, uv[i + 1].y);
        verts_.push_back(SDL_Vertex{{p0.x, p0.y}, col, {0, 0}});
        verts_.push_back(SDL_Vertex{{p1.x, p1.y}, col, {0, 0}});
        verts_.push_back(SDL_Vertex{{p2.x, p2.y}, col, {0, 0}});
    }
}

// Centre and radius are fractions of the frame, so a circle becomes an ellipse in a box that is
// not square and turns with it.
void SceneRenderer::Ellipse(const Frame& f, Vector2 centre, Vector2 radius, Color c) {
    if (c.a <= 0.001f) return;
    Use(nullptr);
    const SDL_Color col = ToSdl(c);
    const Vector2 pc = f.At(centre.x, centre.y);
    const auto& circle = UnitCircle();
    for (int i = 0; i < kCircleSegments; ++i) {
        const Vector2 a = circle[static_cast<size_t>(i)], b = circle[static_cast<size_t>(i + 1)];
        const Vector2 pa = f.At(centre.x + a.x * radius.x, centre.y + a.y * radius.y);
        const Vector2 pb = f.At(centre.x + b.x * radius.x, centre.y + b.y * radius.y);
        verts_.push_back(SDL_Vertex{{pc.x, pc.y}, col, {0, 0}});
        verts_.push_back(SDL_Vertex{{pa.x, pa.y}, col, {0, 0}});
        verts_.push_back(SDL_Vertex{{pb.x, pb.y}, col, {0, 0}});
    }
}

void SceneRenderer::Box(const Frame& f, float u0, float v0, float u1, float v1, Color c) {
    const Vector2 q[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    Poly(f, q, 4, c);
}

namespace {
// Half a texel of a picture w x h (or of the texture), in texture coordinates: how far points
// stay inside it, since the software renderer reads the texel at a coordinate of 1 past the
// last row.
std::pair<float, float> HalfTexel(int w, int h) {
    // A width of 64 gives 0.0078125. The minimum of 1 avoids a division by zero.
    return {0.5f / static_cast<float>(std::max(w, 1)), 0.5f / static_cast<float>(std::max(h, 1))};
}
std::pair<float, float> HalfTexel(SDL_Texture* tex) {
    int w = 1, h = 1;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    return HalfTexel(w, h);
}
} // namespace

void SceneRenderer::Use(SDL_Texture* tex) {
    // Neighbouring shapes with the same texture, null for plain colour, go out in one call. A
    // change sends the waiting triangles first, which keeps the painting order.
    if (tex == batchTexture_) return;
    Flush();
    batchTexture_ = tex;
}

// The textured counterpart of Poly: each corner is both a place in the frame and the same place in
// the picture, so a cut shape shows the matching cut of the picture.
void SceneRenderer::TexPoly(SDL_Texture* tex, const Frame& f, const Vector2* uv, int n, Color c) {
    if (n < 3 || c.a <= 0.001f) return;
    Use(tex);
    const SDL_Color col = ToSdl(c);
    // Texture rows run down, the frame's v up. Points stay half a texel inside the picture:
    // the software renderer reads the texel at a coordinate of 1 past the last row.
    // Named copies, not a structured binding: the lambda below captures them.
    const auto half = HalfTexel(tex);
    const float hu = half.first, hv = half.second;
    auto vert = [&](Vector2 q) {
        const Vector2 p = f.At(q.x, q.y);
        return SDL_Vertex{{p.x, p.y},
                          col,
                          {std::clamp(q.x, hu, 1.0f - hu), std::clamp(1.0f - q.y, hv, 1.0f - hv)}};
    };
    const SDL_Vertex v0 = vert(uv[0]);
    for (int i = 1; i + 1 < n; ++i) {
        verts_.push_back(v0);
        verts_.push_back(vert(uv[i]));
        verts_.push_back(vert(uv[i + 1]));
    }
}

bool SceneRenderer::DrawArt(const std::string& name, const Frame& f, Color tint, float u0, float v0,
                            float u1, float v1) {
    if (name.empty() || !art_.Has(name)) return false;
    if (tint.a <= 0.001f) return true;
    // The lengths of the frame's sides, right for a turned frame as well. The longer one, in
    // output pixels, picks the texture's size step.
    const float w = std::hypot(f.ax.x, f.ax.y), h = std::hypot(f.ay.x, f.ay.y);
    SDL_Texture* tex = art_.Texture(name, std::max(w, h) * outputScale_);
    if (!tex) return false;
    // The same part of the frame and of the picture: a partial range cuts the picture and does not
    // squeeze it.
    DrawTexPart(tex, f, u0, v0, u1, v1, u0, v0, u1, v1, tint);
    return true;
}

void SceneRenderer::DrawTexPart(SDL_Texture* tex, const Frame& f, float u0, float v0, float u1,
                                float v1, float s0, float t0, float s1, float t1, Color tint) {
    int tw = 1, th = 1;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    // Each axis strays less than a hundredth of a pixel from upright.
    if (std::fabs(f.ax.y) < 0.01f && std::fabs(f.ay.x) < 0.01f) {
        // Upright (the usual case): one copy, which every renderer does fastest.
        Flush();
        const Vector2 a = f.At(u0, v0), b = f.At(u1, v1);
        // Picture rows count from the top, hence 1 - t1: with 100 rows, the part from 0.25 to 0.75
        // starts at row 25 and takes 50. A very thin part still reads one texel.
        const SDL_Rect src{
            static_cast<int>(std::lround(s0 * static_cast<float>(tw))),
            static_cast<int>(std::lround((1 - t1) * static_cast<float>(th))),
            std::max(1, static_cast<int>(std::lround((s1 - s0) * static_cast<float>(tw)))),
            std::max(1, static_cast<int>(std::lround((t1 - t0) * static_cast<float>(th))))};
        // The target rectangle needs positive sides, so mirroring is taken out of it here and
        // given back through the flip flags.
        const SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                            std::fabs(b.y - a.y)};
        // The frame's v runs up the picture; on the target y runs down.
        const int flip =
            (f.ax.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (f.ay.y > 0 ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureColorMod(tex, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
        SDL_SetTextureAlphaMod(tex, ToByte(tint.a));
        SDL_SetTextureBlendMode(tex, static_cast<SDL_BlendMode>(blend_));
        SDL_RenderCopyExF(r_, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        // The texture is shared with later draws, so this tint must not stay on it.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        return;
    }
    // The exact comparison works because DrawArt passes the same values through untouched.
    if (s0 == u0 && s1 == u1 && t0 == v0 && t1 == v1) {
        const Vector2 q[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        TexPoly(tex, f, q, 4, tint);
        return;
    }
    // Turned: two triangles whose texture points differ from their frame points.
    Use(tex);
    const SDL_Color col = ToSdl(tint);
    const auto half = HalfTexel(tw, th);
    const float hu = half.first, hv = half.second;
    auto vert = [&](float u, float v, float s, float t) {
        const Vector2 p = f.At(u, v);
        return SDL_Vertex{
            {p.x, p.y}, col, {std::clamp(s, hu, 1.0f - hu), std::clamp(1.0f - t, hv, 1.0f - hv)}};
    };
    // The frame's corners are paired with the picture's corners in the same order round the box.
    const SDL_Vertex c[4] = {vert(u0, v0, s0, t0), vert(u1, v0, s1, t0), vert(u1, v1, s1, t1),
                             vert(u0, v1, s0, t1)};
    for (int k : {0, 1, 2, 0, 2, 3})
        verts_.push_back(c[k]);
}

// Draws the picture that the image's material names. True means that nothing is left to draw, also
// when the image is invisible or its fill empty; false sends the caller on to the plain rectangle.
bool SceneRenderer::DrawDressed(const engine::Image& img, Frame f, Vector2 size, Color tint) {
    const std::string& name = img.material.name;
    if (!art_.Has(name)) {
        art_.NoteMissing(name);
        return false;
    }
    if (tint.a <= 0.001f) return true;
    bool radial = false; // scratch_ holds the fill's pie
    if (img.type == engine::Image::Type::Filled && img.fillAmount < 0.999f) {
        // A filling bar: the box shrinks along its fill, the picture's ends stay whole.
        const float fa = std::clamp(img.fillAmount, 0.0f, 1.0f);
        using FM = engine::Image::FillMethod;
        if (img.fillMethod == FM::Horizontal) {
            f = img.fillOrigin == 1 ? Frame{f.At(1 - fa, 0), f.ax * fa, f.ay}
                                    : Frame{f.o, f.ax * fa, f.ay};
            // The size shrinks along with the frame, so the edges worked out below keep their
            // thickness while the bar fills.
            size.x *= fa;
        } else if (img.fillMethod == FM::Vertical) {
            f = img.fillOrigin == 1 ? Frame{f.At(0, 1 - fa), f.ax, f.ay * fa}
                                    : Frame{f.o, f.ax, f.ay * fa};
            size.y *= fa;
        } else {
            // Timers, rings and cooldowns: a pie of the framed picture.
            if (fa <= 0.0f) return true;
            // The frame stays whole for a pie. The pie waits in scratch_ until FanPart reads it,
            // so nothing in between may use that buffer.
            RadialFan(img, fa);
            radial = true;
        }
    }
    if (size.x <= 0.01f || size.y <= 0.01f) return true;
    float edge = 0, pw = 0, ph = 0;
    if (!art_.Slice(name, edge, pw, ph)) {
        // A picture without a slice is stretched over the box as a whole.
        if (!radial) return DrawArt(name, f, tint);
        const float w = std::hypot(f.ax.x, f.ax.y), h = std::hypot(f.ay.x, f.ay.y);
        SDL_Texture* tex = art_.Texture(name, std::max(w, h) * outputScale_);
        if (!tex) return false;
        const float whole[2] = {0, 1};
        // One part that covers the whole frame and the whole picture.
        FanPart(tex, f, whole, whole, whole, whole, tint);
        return true;
    }
    // Pixels per layout unit; the edges shrink together on a box too small for two of them.
    const float unit = std::hypot(f.ax.x, f.ax.y) / size.x;
    // With an edge of 20 on a box of 200 x 30 the factor is 0.75: the edges become 15 each and
    // together just fill the height.
    const float k = std::min({1.0f, size.x / (2 * edge), size.y / (2 * edge)});
    // The picture is rasterised at the scale of its edges, not of the box. A 64-unit picture at
    // half a pixel per unit asks for 32 pixels even on a wide panel.
    SDL_Texture* tex = art_.Texture(name, std::max(pw, ph) * unit * k * outputScale_);
    if (!tex) return false;
    // The same edge as two fractions: 16 units are 0.1 of a box 160 wide but 0.25 of a picture 64
    // wide. The middle takes up the difference, so it alone is stretched.
    const float bu = edge * k / size.x, bv = edge * k / size.y; // of the box
    const float su = edge / pw, sv = edge / ph;                 // of the picture
    const float du[4] = {0, bu, 1 - bu, 1}, dv[4] = {0, bv, 1 - bv, 1};
    const float ss[4] = {0, su, 1 - su, 1}, st[4] = {0, sv, 1 - sv, 1};
    if (radial) {
        // Parts without width or height are left out; FanPart would divide by that zero.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (du[i + 1] - du[i] > 1e-4f && dv[j + 1] - dv[j] > 1e-4f)
                    FanPart(tex, f, du + i, dv + j, ss + i, st + j, tint);
        return true;
    }
    // The nine parts share their corners: each edge between two parts is one line of the
    // triangles on the target, so neighbours meet exactly at any window scale (drawn as
    // rectangles of their own, each part had its own position and size rounded, and a row or
    // column of pixels between two of them could stay empty).
    Vector2 at[4][4];
    // Each of the sixteen corners is worked out once and used by all the parts that touch it.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            at[j][i] = f.At(du[i], dv[j]);
    Use(tex);
    const auto half = HalfTexel(tex);
    const float hu = half.first, hv = half.second;
    const SDL_Color col = ToSdl(tint);
    auto vert = [&](int i, int j) {
        return SDL_Vertex{
            {at[j][i].x, at[j][i].y},
            col,
            {std::clamp(ss[i], hu, 1.0f - hu), std::clamp(1.0f - st[j], hv, 1.0f - hv)}};
    };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // On a box just two edges high the middle row has no height and drops out here.
            if (du[i + 1] - du[i] <= 1e-4f || dv[j + 1] - dv[j] <= 1e-4f) continue;
            const SDL_Vertex c[4] = {vert(i, j), vert(i + 1, j), vert(i + 1, j + 1),
                                     vert(i, j + 1)};
            for (int n : {0, 1, 2, 0, 2, 3})
                verts_.push_back(c[n]);
        }
    return true;
}

// Shows a filled image by cutting the picture at the fill, where DrawDressed shrinks the box and
// keeps the picture's ends. The caller has checked that the sprite is set and its picture exists.
void SceneRenderer::DrawFilledArt(const engine::Image& img, const Frame& f, Color tint) {
    const std::string& name = img.sprite->name;
    const float fa =
        img.type == engine::Image::Type::Filled ? std::clamp(img.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (fa <= 0.0f) return;
    using FM = engine::Image::FillMethod;
    if (fa >= 0.999f) {
        DrawArt(name, f, tint);
    } else if (img.fillMethod == FM::Horizontal) {
        // A fill of 0.3 shows the picture from 0.7 to 1 with origin 1, and from 0 to 0.3 with
        // another origin.
        if (img.fillOrigin == 1)
            DrawArt(name, f, tint, 1 - fa, 0, 1, 1);
        else
            DrawArt(name, f, tint, 0, 0, fa, 1);
    } else if (img.fillMethod == FM::Vertical) {
        if (img.fillOrigin == 1)
            DrawArt(name, f, tint, 0, 1 - fa, 1, 1);
        else
            DrawArt(name, f, tint, 0, 0, 1, fa);
    } else {
        // Radial fills: a pie from the top, clockwise unless told otherwise.
        const float w = std::hypot(f.ax.x, f.ax.y), h = std::hypot(f.ay.x, f.ay.y);
        // Fetched directly and not through DrawArt, which can cut only rectangles.
        SDL_Texture* tex = art_.Texture(name, std::max(w, h) * outputScale_);
        if (!tex) return;
        RadialFan(img, fa);
        for (size_t i = 1; i + 1 < scratch_.size(); ++i) {
            const Vector2 tri[3] = {scratch_[0], scratch_[i], scratch_[i + 1]};
            TexPoly(tex, f, tri, 3, tint);
        }
    }
}

// The part [u[0], u[1]] x [v[0], v[1]] of the frame that the pie in scratch_ covers, showing the
// part [s[0], s[1]] x [t[0], t[1]] of the picture: each of the pie's triangles cut to the part.
void SceneRenderer::FanPart(SDL_Texture* tex, const Frame& f, const float* u, const float* v,
                            const float* s, const float* t, Color tint) {
    if (scratch_.size() < 3) return;
    Use(tex);
    const auto half = HalfTexel(tex);
    const float hu = half.first, hv = half.second;
    const SDL_Color col = ToSdl(tint);
    auto vert = [&](Vector2 q) {
        const Vector2 p = f.At(q.x, q.y);
        // Maps the point's place within the frame's part to the same place within the picture's
        // part. Neither range of the frame may be empty.
        const float ps = s[0] + (q.x - u[0]) / (u[1] - u[0]) * (s[1] - s[0]);
        const float pt = t[0] + (q.y - v[0]) / (v[1] - v[0]) * (t[1] - t[0]);
        return SDL_Vertex{
            {p.x, p.y}, col, {std::clamp(ps, hu, 1.0f - hu), std::clamp(1.0f - pt, hv, 1.0f - hv)}};
    };
    // A triangle cut by the part's four sides keeps at most seven corners.
    std::array<Vector2, 8> a{}, b{};
    // Cuts each triangle of the pie by one side of the part after another. What remains is convex,
    // so it can be drawn as a fan.
    for (size_t k = 1; k + 1 < scratch_.size(); ++k) {
        a[0] = scratch_[0];
        a[1] = scratch_[k];
        a[2] = scratch_[k + 1];
        int n = 3;
        // Sides 0 and 1 are the lower and upper limits of u, 2 and 3 those of v. The loop ends
        // early once nothing remains.
        for (int side = 0; side < 4 && n > 0; ++side) {
            const bool alongU = side < 2;
            const float lim = alongU ? u[side] : v[side - 2];
            const bool keepAbove = side % 2 == 0;
            auto inside = [&](Vector2 q) {
                const float c = alongU ? q.x : q.y;
                return keepAbove ? c >= lim : c <= lim;
            };
            int m = 0;
            for (int i = 0; i < n; ++i) {
                const Vector2 p = a[static_cast<size_t>(i)],
                              q = a[static_cast<size_t>((i + 1) % n)];
                // A corner inside is kept. An edge with one end inside and one outside adds the
                // point where it meets the limit.
                const bool pin = inside(p), qin = inside(q);
                if (pin) b[static_cast<size_t>(m++)] = p;
                if (pin != qin) {
                    const float cp = alongU ? p.x : p.y, cq = alongU ? q.x : q.y;
                    // From 0.2 to 0.8 with the limit at 0.5 the cut lies halfway. The ends are on
                    // different sides of the limit, so the divisor is not zero.
                    const float k2 = (lim - cp) / (cq - cp);
                    b[static_cast<size_t>(m++)] = p + (q - p) * k2;
                }
            }
            n = m;
            // The result becomes the input for the next side.
            a = b;
        }
        // This triangle lies outside the part.
        if (n < 3) continue;
        const SDL_Vertex v0 = vert(a[0]);
        for (int i = 1; i + 1 < n; ++i) {
            verts_.push_back(v0);
            verts_.push_back(vert(a[static_cast<size_t>(i)]));
            verts_.push_back(vert(a[static_cast<size_t>(i + 1)]));
        }
    }
}

// A radial fill's pie in the unit box, from its centre out to the box's edge, starting at the
// top and turning clockwise unless told otherwise: the fan's hub first, then its rim.
void SceneRenderer::RadialFan(const engine::Image& img, float fa) {
    using FM = engine::Image::FillMethod;
    // A quarter fill at 0.5 spans 45 degrees. The methods other than Radial90 and Radial180 share
    // the full turn.
    const float span = (img.fillMethod == FM::Radial90    ? 0.25f
                        : img.fillMethod == FM::Radial180 ? 0.5f
                                                          : 1.0f) *
                       2.0f * 3.14159265f * fa;
    // The steps grow with the fill: 0.5 gives 15, and a very small fill still gets 2.
    const int steps = std::max(2, static_cast<int>(kCircleSegments * fa) + 1);
    scratch_.clear();
    scratch_.push_back(Vector2{0.5f, 0.5f});
    for (int i = 0; i <= steps; ++i) {
        // The angle starts at the top, as v runs up; clockwise means that it falls.
        const float a = 3.14159265f * 0.5f + (img.fillClockwise ? -1.0f : 1.0f) * span * i / steps;
        const float cx = std::cos(a), cy = std::sin(a);
        // Lengthens the ray until its larger component reaches 0.5, the edge of the unit box. At
        // 45 degrees that is the corner (1, 1), so the pie follows a square and not a circle.
        const float k = 0.5f / std::max(std::fabs(cx), std::fabs(cy));
        scratch_.push_back(Vector2{0.5f + cx * k, 0.5f + cy * k});
    }
}

static_assert(SDL_BLENDMODE_BLEND == 1, "blend_ starts blended");

void SceneRenderer::SetBlend(int mode) {
    if (mode == blend_) return;
    // The waiting triangles were meant for the old mode and must leave before blend_ changes.
    Flush();
    blend_ = mode;
    // Triangles without a texture take their blending from the renderer; those with one get it in
    // Flush.
    SDL_SetRenderDrawBlendMode(r_, static_cast<SDL_BlendMode>(mode));
}

void SceneRenderer::Flush() {
    if (verts_.empty()) return;
    // Set on every flush, because the texture is shared and an earlier draw may have left another
    // mode on it.
    if (batchTexture_) SDL_SetTextureBlendMode(batchTexture_, static_cast<SDL_BlendMode>(blend_));
    SDL_RenderGeometry(r_, batchTexture_, verts_.data(), static_cast<int>(verts_.size()), nullptr,
                       0);
    // Keeps the storage for the next batch. The current texture stays set, so more shapes of the
    // same kind can follow without a change.
    verts_.clear();
}

// ---- text ---------------------------------------------------------------------------------

const std::string& SceneRenderer::FacePath() {
    if (!face_ || face_->empty()) return fontPath_;
    auto it = fontFiles_.find(*face_);
    // The disk is asked once for each font name and the answer kept, since this runs for every
    // text of every frame.
    if (it == fontFiles_.end()) {
        std::error_code ec;
        const bool file = std::filesystem::is_regular_file(*face_, ec);
        it = fontFiles_.emplace(*face_, file).first;
    }
    // Answers a reference, not a copy: FontOfSize compares its address to tell the window's own
    // font from a text's.
    return it->second ? it->first : fontPath_;
}

TTF_Font* SceneRenderer::FontOfSize(int size) {
    if (!fontOk_) return nullptr;
    // Applied before the look-up, so all sizes beyond a limit share one cached font.
    size = std::clamp(size, 4, 400);
    const std::string& path = FacePath();
    auto& sizes = fonts_[path];
    auto it = sizes.find(size);
    if (it != sizes.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (!f && &path != &fontPath_) {
        engine::Debug::LogError("cannot open font " + path + ": " + TTF_GetError());
        // From here on FacePath answers the window's font for this name, so the call at the end
        // goes one level deeper and no further.
        fontFiles_[path] = false; // written with the window's font from now on
    }
    // A failure is stored as null too, so the same size is not tried again.
    sizes[size] = f;
    return f ? f : (&path != &fontPath_ ? FontOfSize(size) : nullptr);
}

SceneRenderer::TextEntry* SceneRenderer::TextTexture(int key, std::string_view text, int size,
                                                     int wrap) {
    // Widened through an unsigned type, so a negative key does not spread its sign over the upper
    // half.
    const std::uint64_t k = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key)) << 1);
    TextEntry& e = texts_[k];
    // Stamped before the comparison, so a text that stays the same is not evicted while it is on
    // screen.
    e.lastUsed = frame_;
    const std::string& facePath = FacePath();
    // Reused only when everything that shapes the letters is unchanged; colour is not part of it.
    if (e.texture && e.size == size && e.wrap == wrap && e.text == text && e.font == facePath)
        return &e;
    // Each key holds one texture. A changing counter replaces its own instead of adding one for
    // each value.
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
    e.text = text;
    e.font = facePath;
    e.size = size;
    e.wrap = wrap;
    TTF_Font* font = FontOfSize(size);
    if (!font) return nullptr;
    // White glyphs; colour and alpha are applied when drawing (shadows reuse them).
    const SDL_Color white{255, 255, 255, 255};
    // A wrap of 0 means a single unwrapped line. The entry's own copy of the text is used because
    // the library needs a terminated string, which a view does not promise.
    SDL_Surface* s = wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, e.text.c_str(), white,
                                                               static_cast<Uint32>(wrap))
                              : TTF_RenderUTF8_Blended(font, e.text.c_str(), white);
    if (!s) return nullptr;
    e.texture = SDL_CreateTextureFromSurface(r_, s);
    e.w = s->w;
    e.h = s->h;
    SDL_FreeSurface(s);
    if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    return e.texture ? &e : nullptr;
}

// Fits, wraps, aligns and draws one text in the box. Sizes and places are in target units; glyphs
// are rasterised at outputScale_ times the size, so they stay sharp on a larger window. The
// alignment counts in rows of three from the upper left.
void SceneRenderer::DrawText(int key, std::string_view text, float pixelSize, Color color, float x0,
                             float y0, float x1, float y1, int alignment, bool wrap, bool fit,
                             int minSize) {
    if (!fontOk_ || text.empty() || color.a <= 0.001f || pixelSize < 1) return;
    // At least 1 each way, so an empty or inverted box still gives usable sizes.
    const float boxW = std::max(1.0f, x1 - x0), boxH = std::max(1.0f, y1 - y0);
    float px = pixelSize;
    if (fit) {
        // Shrink to the box (from a measure at the largest size), not below the minimum.
        TTF_Font* probe = FontOfSize(static_cast<int>(std::lround(px * outputScale_)));
        int w = 0, h = 0;
        measure_.assign(text); // reused: no allocation once it is long enough
        if (probe && TTF_SizeUTF8(probe, measure_.c_str(), &w, &h) == 0 && w > 0 && h > 0) {
            // At scale 1, a text measured 400 wide for a box of 200 gives 0.5, so 64 becomes 32.
            // Text that already fits is not enlarged.
            const float k = std::min({1.0f, boxW * outputScale_ / static_cast<float>(w),
                                      boxH * outputScale_ / static_cast<float>(h)});
            px = std::max(px * k, static_cast<float>(std::max(minSize, 4)));
            // Letters do not scale exactly with the size: step down while the chosen size
            // still comes out wider or taller than the box.
            const float floorPx = static_cast<float>(std::max(minSize, 4));
            // One output pixel at a time, at most 16 times, and never below the floor.
            for (int tries = 0; tries < 16 && px > floorPx; ++tries) {
                TTF_Font* f =
                    FontOfSize(std::max(4, static_cast<int>(std::lround(px * outputScale_))));
                if (!f || TTF_SizeUTF8(f, measure_.c_str(), &w, &h) != 0) break;
                if (w <= boxW * outputScale_ && h <= boxH * outputScale_) break;
                px = std::max(floorPx, px - 1.0f / outputScale_);
            }
        }
        // Fitted text was measured as one line and has to be drawn as one.
        wrap = false;
    }
    const int size = std::max(4, static_cast<int>(std::lround(px * outputScale_)));
    const int wrapPx = wrap ? std::max(1, static_cast<int>(boxW * outputScale_)) : 0;
    if (wrap) {
        TTF_Font* f = FontOfSize(size);
        if (f) {
            const int col = alignment % 3;
            // Aligns the lines inside the wrapped texture. It is a setting of the font, so it must
            // come before TextTexture renders.
            TTF_SetFontWrappedAlign(f, col == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                       : col == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                  : TTF_WRAPPED_ALIGN_RIGHT);
        }
    }
    Flush(); // shapes drawn so far go under the text
    TextEntry* e = TextTexture(key, text, size, wrapPx);
    if (!e) return;
    // From output pixels back to target units.
    const float w = static_cast<float>(e->w) / outputScale_,
                h = static_cast<float>(e->h) / outputScale_;
    const int col = alignment % 3, row = alignment / 3;
    // The spare width is given to the left by column: with a box of 200 and a text of 120 the text
    // starts at 0, 40 or 80. The rows work the same way downwards.
    const float x = x0 + (boxW - w) * 0.5f * static_cast<float>(col);
    const float y = y0 + (boxH - h) * 0.5f * static_cast<float>(row);
    SDL_SetTextureColorMod(e->texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(e->texture, ToByte(color.a));
    const SDL_FRect dst{x, y, w, h};
    // Left for DrawGraphic, which reads where the letters landed right after the call.
    lastText_[0] = x;
    lastText_[1] = y;
    lastText_[2] = w;
    lastText_[3] = h;
    SDL_RenderCopyF(r_, e->texture, nullptr, &dst);
}

void SceneRenderer::EvictTexts() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // The unsigned-looking age test is plain frame counting: an entry last used 121 or more
        // frames ago goes at the next sweep, and its text is rendered anew if it returns.
        if (frame_ - it->second.lastUsed > 120) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace frontend
