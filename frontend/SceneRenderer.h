#pragma once
// Draws the engine's scene tree with SDL2 onto any SDL_Renderer: a window's, or a software
// renderer over an SDL_Surface (tests, screenshots). It knows nothing of windows.
//
// The target is addressed in engine screen pixels (Screen::width x Screen::height, origin at
// the bottom left, flipped here to SDL's top-left): the window sets that as its logical size,
// which letterboxes the reference layout into any window size.
//
// What is drawn, in this order:
//   1. the main camera's background colour
//   2. world renderers (SpriteRenderer, TextMesh, LineRenderer, particle and skeleton marks,
//      the tiles of mark sources that draw nothing else: a tile named after what they are)
//      and graphics of camera/world canvases, by sorting layer, sorting order, then depth (far
//      first), then scene order
//   3. overlay canvases by their sorting order, graphics in hierarchy order
// Pictures come from the art set (ArtSet: an SVG per picture name, rasterised per size); a
// candy without a file falls back to LookOf's shape, colour and mark, and any other picture
// without one is drawn as its name label (logged once, listed in missingPictures()).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "engine/Ui.h"
#include "frontend/Art.h"
#include "frontend/Look.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
typedef struct _TTF_Font TTF_Font;

namespace engine {
class Component;
class Canvas;
class Graphic;
class Image;
class Text;
class SkeletonPlayer;
class Transform;
} // namespace engine

namespace frontend {

// The font the window writes with: FIZZLEPOP_FONT, else DejaVuSans from the usual font
// folders. Empty when none is found.
std::string FindFont();

class SceneRenderer {
public:
    // `renderer` stays owned by the caller and must outlive this object.
    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // False (with error()) when no font could be opened; shapes are still drawn.
    bool hasFont() const { return fontPath_.size() && fontOk_; }
    const std::string& error() const { return error_; }

    // Draws one frame of the whole scene tree (does not present).
    void Draw();

    // Draws nothing outside [0, Screen::width] x [0, Screen::height]. Pixels per screen pixel
    // of the output (for crisp text when the target is scaled), 1 by default.
    void SetOutputScale(float s) { outputScale_ = s > 0 ? s : 1.0f; }

    // Pictures asked for that have no file and were drawn as their name label (or, for large
    // panels, as a plain tile), in the order first drawn.
    const std::vector<std::string>& missingPictures() const { return art_.missing(); }
    void ForgetMissingPictures() { art_.ForgetMissing(); }

    // Each interface text drawn in the last frame: its box and the rectangle its letters took,
    // in target pixels (top-left origin), so a layout check can find a text leaving its box.
    struct DrawnText {
        const engine::Text* text = nullptr;
        float boxX0 = 0, boxY0 = 0, boxX1 = 0, boxY1 = 0;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    const std::vector<DrawnText>& drawnTexts() const { return drawnTexts_; }

private:
    enum class Kind : std::uint8_t { Sprite, TextMesh, Line, Particles, Skeleton, Graphic, Mark };
    struct Item {
        int layer = 0;
        int order = 0;
        float depth = 0;
        int seq = 0;
        Kind kind = Kind::Sprite;
        engine::Component* c = nullptr;
        engine::Mark mark;                  // Kind::Mark: what the component asked for this frame
        const engine::Canvas* ui = nullptr; // the root canvas a world component is laid out in
    };
    // A picture's box on the target: origin of (u, v) = (0, 0) and the two edge vectors; v
    // runs up the picture.
    struct Frame {
        engine::Vector2 o, ax, ay;
        engine::Vector2 At(float u, float v) const { return o + ax * u + ay * v; }
    };
    struct TextEntry {
        std::string text;
        std::string font; // the font file it was drawn with
        int size = 0;
        std::uint32_t rgba = 0;
        int wrap = 0;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
    };

    void Collect();
    void DrawItem(const Item& it);
    void DrawSprite(engine::Component& c);
    void DrawTextMesh(engine::Component& c);
    void DrawLine(engine::Component& c);
    // `ui`: the root canvas the component is laid out in (null: the world camera's view).
    void DrawParticles(engine::Component& c, const engine::Canvas* ui);
    void DrawSkeleton(engine::Component& c, float alpha, const engine::Canvas* ui);
    SDL_Texture* Dot(); // a particle without a picture of its own
    void DrawSlots(engine::Component& c, engine::SkeletonPlayer& player, float alpha,
                   const engine::Canvas* ui);
    void DrawGraphic(engine::Graphic& g);
    void DrawMark(engine::Component& c, const engine::Mark& mark);

    // The look inside a frame, with a fill fraction (1: whole) cutting it as an image fills.
    void DrawLook(const Look& look, const Frame& f, engine::Color tint, const char* label,
                  int labelKey);
    // The named picture over the frame, tinted, with (u, v) of the frame cut to [u0, u1] x
    // [v0, v1] (fills); false when there is no such picture.
    bool DrawArt(const std::string& name, const Frame& f, engine::Color tint, float u0 = 0,
                 float v0 = 0, float u1 = 1, float v1 = 1);
    // The part [s0, s1] x [t0, t1] of the picture `tex` over the part [u0, u1] x [v0, v1] of
    // the frame (both in the frame's (u, v), v up).
    void DrawTexPart(SDL_Texture* tex, const Frame& f, float u0, float v0, float u1, float v1,
                     float s0, float t0, float s1, float t1, engine::Color tint);
    // A kit image drawn with the picture its material names (no sprite of its own): a
    // stretchable picture in nine parts over `size` layout units, its fill shrinking the box
    // or cutting a pie of it (radial). False when that picture is missing.
    bool DrawDressed(const engine::Image& img, Frame f, engine::Vector2 size, engine::Color tint);
    // An image's picture, cut by its fill as the image fills.
    void DrawFilledArt(const engine::Image& img, const Frame& f, engine::Color tint);
    void RadialFan(const engine::Image& img, float fa);
    void FanPart(SDL_Texture* tex, const Frame& f, const float* u, const float* v, const float* s,
                 const float* t, engine::Color tint);
    // A polygon of the picture `tex` (frame points (u, v) are also its texture points).
    void TexPoly(SDL_Texture* tex, const Frame& f, const engine::Vector2* uv, int n,
                 engine::Color c);
    // Starts a batch of triangles with that texture (null: plain colours).
    void Use(SDL_Texture* tex);
    // How what follows is laid over the target (SDL_BlendMode): blended, or added as light.
    void SetBlend(int mode);
    void Poly(const Frame& f, const engine::Vector2* uv, int n, engine::Color c);
    void Ellipse(const Frame& f, engine::Vector2 centre, engine::Vector2 radius, engine::Color c);
    void Box(const Frame& f, float u0, float v0, float u1, float v1, engine::Color c);
    void Flush();

    // Text drawn centred (alignment 0..8 as TextAnchor) in an axis-aligned box of the target.
    void DrawText(int key, std::string_view text, float pixelSize, engine::Color color, float x0,
                  float y0, float x1, float y1, int alignment, bool wrap, bool fit, int minSize);
    TextEntry* TextTexture(int key, std::string_view text, int size, int wrap);
    // A size of the font file of the text being drawn (face_), else of the window's font.
    TTF_Font* FontOfSize(int size);
    const std::string& FacePath();
    void EvictTexts();

    // World (camera) point to the target; false without a camera.
    bool WorldToTarget(engine::Vector3 world, engine::Vector2& out) const;
    // Interface point (world space of the canvas objects) to the target.
    engine::Vector2 UiToTarget(const engine::Canvas& root, engine::Vector3 world) const;
    // A point of a component laid out in the canvas `ui`, else seen by the camera.
    bool Place(const engine::Canvas* ui, engine::Vector3 world, engine::Vector2& out) const;

    SDL_Renderer* r_;
    ArtSet art_;
    SDL_Texture* batchTexture_ = nullptr; // texture of the triangles in verts_
    int blend_ = 1;                       // SDL_BLENDMODE_BLEND
    std::string fontPath_;
    bool fontOk_ = false;
    std::string error_;
    float outputScale_ = 1.0f;
    std::uint64_t frame_ = 0;
    std::vector<engine::Component*> all_;
    std::vector<Item> world_;
    std::vector<Item> overlay_;
    std::vector<SDL_Vertex> verts_;
    std::vector<engine::Vector2> scratch_;
    std::vector<engine::UIVertex> probe_; // a text's box as its mesh effects leave it (reused)
    std::vector<engine::ParticleSystem::Particle> particles_; // of the system being drawn
    SDL_Texture* dot_ = nullptr;
    bool dotFailed_ = false;
    // Opened fonts by file and size; a text's font names a file (its language's font) or
    // nothing the window knows ("Default"), which draws with the window's font.
    std::unordered_map<std::string, std::unordered_map<int, TTF_Font*>> fonts_;
    std::unordered_map<std::string, bool> fontFiles_; // font name -> is an openable file
    const std::string* face_ = nullptr;               // font of the text being drawn
    std::unordered_map<std::uint64_t, TextEntry> texts_;
    std::string plain_;   // rich text without its tags (reused)
    std::string measure_; // text being measured for best fit (reused)
    std::string skinned_; // a skeleton's picture name with its skin (reused)
    std::vector<DrawnText> drawnTexts_;
    float lastText_[4] = {0, 0, 0, 0}; // where DrawText put its last text: x, y, w, h
};

} // namespace frontend
