/*
 * Draws one cover block of an extend area from the area's cell list and later takes it down.
 * ChangeSprite stores the cell, sets the drawing orders and tests the eight surrounding cells;
 * that one set of answers then picks the quarter pieces, frame corners and connectors. DestroySelf
 * builds its key from the stored X and Y, so ChangeSprite has to run first.
 */
#include "mechanics/ExtendBlock.h"

#include <algorithm>

#include "mechanics/Extend_Config.h"

using engine::Ref;
using engine::SpriteRenderer;
using engine::Vector3;

namespace {
bool Holds(const std::vector<LevelCell>& cells, int x, int y) {
    return std::any_of(cells.begin(), cells.end(),
                       [&](const LevelCell& c) { return c.x == x && c.y == y; });
}
// A missing object is skipped, and the tint is applied only when switching on.
void Show(const Ref<engine::GameObject>& go, bool on, const engine::Color* tint = nullptr) {
    engine::GameObject* g = go.get();
    if (!g) return;
    g->SetActive(on);
    if (on && tint)
        if (auto* sr = g->GetComponent<SpriteRenderer>()) sr->color = *tint;
}
} // namespace

void ExtendBlock::ChangeSprite(int x, int y, const std::vector<LevelCell>& posList, int needColor,
                               int orderOffset, LevelPoint bombCell) {
    X = x;
    Y = y;
    // Colours 1 to 6 become indexes 0 to 5; values outside are clamped, so 0 gives index 0 and 9
    // gives index 5.
    const int c = std::clamp(needColor, 1, 6) - 1;
    const int a = orderOffset;
    // Quarter pieces share 103 in every area, while the layers above them rise by 2 per area: area
    // 1 gets frame 106, decoration 107 and picture 108.
    for (auto& r : spriteRenderer)
        if (r) r->sortingOrder = 103;
    for (auto& r : frameRenderer)
        if (r) r->sortingOrder = 2 * a + 104;
    for (auto& r : decorateRenderer)
        if (r) r->sortingOrder = 2 * a + 105;
    if (m_ColorPicture) m_ColorPicture->sortingOrder = 2 * a + 106;

    const bool UL = Holds(posList, x - 1, y + 1), U = Holds(posList, x, y + 1),
               UR = Holds(posList, x + 1, y + 1), L = Holds(posList, x - 1, y),
               R = Holds(posList, x + 1, y), DL = Holds(posList, x - 1, y - 1),
               D = Holds(posList, x, y - 1), DR = Holds(posList, x + 1, y - 1);

    // Quarter pieces: rounded outer corners, straight where a neighbour continues the area.
    std::array<engine::SpriteRef, 4> piece = haveHorn;
    // A neighbour on one side straightens both quarters touching that side. With only U and L set,
    // pieces 0, 1 and 2 are straight and 3 stays rounded.
    auto straight = [&](int p, int q) {
        piece[static_cast<std::size_t>(p)] = notHorn[static_cast<std::size_t>(p)];
        piece[static_cast<std::size_t>(q)] = notHorn[static_cast<std::size_t>(q)];
    };
    if (U) straight(0, 1);
    if (L) straight(0, 2);
    if (R) straight(1, 3);
    if (D) straight(2, 3);
    for (std::size_t j = 0; j < 4; ++j)
        if (SpriteRenderer* r = spriteRenderer[j].get()) {
            r->sprite = piece[j];
            r->color = imageColor[static_cast<std::size_t>(c)];
        }

    // Frame corners: (vertical, horizontal, diagonal neighbour) and their four pictures.
    struct Corner {
        bool v, h, diag;
        int alone, onlyH, onlyV, inside;
        float sx, sy;
    };
    // With only a right neighbour, the top-left corner takes abroadFrame 0, the top-right 1 (top
    // edge), the bottom-left 5 and the bottom-right 6 (bottom edge).
    const Corner corners[4] = {
        {U, L, UL, 0, 1, 3, 0, -1, 1},
        {U, R, UR, 2, 1, 4, 1, 1, 1},
        {D, L, DL, 5, 6, 3, 2, -1, -1},
        {D, R, DR, 7, 6, 4, 3, 1, -1},
    };
    for (std::size_t k = 0; k < 4; ++k) {
        SpriteRenderer* r = frameRenderer[k].get();
        if (!r) continue;
        const Corner& q = corners[k];
        engine::SpriteRef s;
        if (!q.v && !q.h)
            s = abroadFrame[static_cast<std::size_t>(q.alone)];
        else if (!q.v)
            s = abroadFrame[static_cast<std::size_t>(q.onlyH)];
        else if (!q.h)
            s = abroadFrame[static_cast<std::size_t>(q.onlyV)];
        else if (!q.diag)
            s = insideFrame[static_cast<std::size_t>(q.inside)];
        // When both sides and the diagonal belong to the area, s stays empty and the corner keeps
        // its sprite and active state.
        if (s) {
            r->sprite = s;
            r->gameObject().SetActive(true);
        }
        if (const engine::Sprite* held = r->sprite.get()) {
            // Distance in pixels from the pivot to the sprite's upper right, turned into units
            // below. A 40 pixel square with a centred pivot at 100 pixels per unit gives 0.2, so
            // the top-left corner sits at (-0.2, 0.2).
            const engine::Vector2 ext{held->size.x * (1 - held->pivot.x),
                                      held->size.y * (1 - held->pivot.y)};
            const float ppu = held->pixelsPerUnit > 0 ? held->pixelsPerUnit : 1.0f;
            r->transform().localPosition = Vector3(q.sx * ext.x / ppu, q.sy * ext.y / ppu, 0);
        }
    }

    // Connectors where the frame turns round a diagonal neighbour.
    const engine::Color& fc = frameColor[static_cast<std::size_t>(c)];
    // Connectors are only switched on here, so they must start inactive. Checking the upper
    // diagonals is enough, because a pair such as (3, 4) and (4, 5) is joined by the lower block.
    if (UL && !U && !L) Show(upAndLeftConnect, true, &fc);
    if (UR && !U && !R) Show(upAndRightConnect, true, &fc);
    if (U && !UR && !R) Show(m_kUpAndYbian, true);
    if (U && !UL && !L) Show(m_kUpAndZbian, true);
    if (R && !U && !UR) Show(m_kRightAndSbian, true);
    if (R && !D && !DR) Show(m_kRightAndXbian, true);

    // The bomb's cell and its left neighbour share the picture of (0, 8).
    const int bx = static_cast<int>(bombCell.x), by = static_cast<int>(bombCell.y);
    // For a bomb at (4, 3), the blocks (4, 3) and (3, 3) both ask for the picture of (0, 8).
    const bool onBomb = y == by && (x == bx || x == bx - 1);
    if (SpriteRenderer* pic = m_ColorPicture.get())
        if (engine::SpriteRef s =
                Extend_Config::Inst().GetExtendDecorateSprite(onBomb ? 0 : x, onBomb ? 8 : y, c))
            pic->sprite = s;

    // Runs last because the corner step above decides which frame renderers are active.
    for (auto& r : frameRenderer)
        if (r && r->gameObject().activeSelf()) r->color = fc;
}

std::vector<engine::GameObject*> ExtendBlock::GetAllSprites() const {
    std::vector<engine::GameObject*> out;
    for (const auto& r : spriteRenderer)
        if (r) out.push_back(&r->gameObject());
    for (const auto& r : frameRenderer)
        if (r) out.push_back(&r->gameObject());
    return out;
}

// The caller must not be iterating over blockDic, since the entry is erased here. The key of (3,
// 4) is 34; keys stay distinct only while Y is 0 to 9.
void ExtendBlock::DestroySelf(std::map<int, Ref<ExtendBlock>>& blockDic) {
    blockDic.erase(X * 10 + Y);
    engine::Destroy(gameObject());
}
