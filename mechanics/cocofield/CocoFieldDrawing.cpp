// How a coco field piece draws itself: each quadrant, link, junction mark and dividing line
// follows only from which of the eight neighbouring cells belong to the same field.
#include <algorithm>

#include "mechanics/cocofield/CocoFieldManager.h"

namespace {

bool In(const CocoCells& cells, int x, int y) {
    const engine::Vector2 p{static_cast<float>(x), static_cast<float>(y)};
    return std::find(cells.begin(), cells.end(), p) != cells.end();
}

// Sprite of quadrant q by (V, H, D) in the field, bit 2 = V, bit 1 = H, bit 0 = D.
constexpr int kQuadrant[8][4] = {
    {5, 6, 7, 8},     // out out out
    {5, 6, 7, 8},     // out out in  (and the link)
    {1, 1, 4, 4},     // out in  out
    {16, 14, 20, 18}, // out in  in
    {2, 3, 2, 3},     // in  out out
    {17, 19, 13, 15}, // in  out in
    {9, 10, 11, 12},  // in  in  out
    {0, 0, 0, 0},     // in  in  in  (quadrant 1 shows the junction mark)
};

void SetLine(std::span<const engine::Ref<engine::SpriteRenderer>> lines, std::size_t slot,
             engine::SpriteRef sprite) {
    if (slot >= lines.size()) return;
    if (engine::SpriteRenderer* r = lines[slot].get()) r->sprite = std::move(sprite);
}

} // namespace

engine::SpriteRef SingleCocoManager::Image(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= cocoImage.size()) return nullptr;
    return cocoImage[static_cast<std::size_t>(index)];
}

void SingleCocoManager::ImageSetting(const CocoCells& occupyPos, int) {
    if (!In(occupyPos, X, Y)) return;
    static const int kV[4] = {1, 1, -1, -1};
    static const int kH[4] = {-1, 1, -1, 1};
    for (int q = 0; q < 4; ++q) {
        const bool v = In(occupyPos, X, Y + kV[q]);
        const bool h = In(occupyPos, X + kH[q], Y);
        const bool d = In(occupyPos, X + kH[q], Y + kV[q]);
        const int key = (v ? 4 : 0) | (h ? 2 : 0) | (d ? 1 : 0);
        if (engine::SpriteRenderer* r = objImg[static_cast<std::size_t>(q)].get())
            r->sprite = Image(kQuadrant[key][q]);
        if (key == 1)
            if (engine::GameObject* l = links[static_cast<std::size_t>(q)].get())
                l->SetActive(true);
        if (key == 7 && q == 1)
            if (engine::GameObject* c = cross.get()) c->SetActive(true);
    }
    // Each sprite's inner corner sits on the cell centre.
    static const float kSx[4] = {-1, 1, -1, 1};
    static const float kSy[4] = {1, 1, -1, -1};
    for (int q = 0; q < 4; ++q) {
        engine::SpriteRenderer* r = objImg[static_cast<std::size_t>(q)].get();
        if (!r || !r->sprite) continue;
        const engine::Sprite& s = *r->sprite;
        const engine::Vector2 size = s.worldSize();
        const float mx = size.x * (1.0f - s.pivot.x), my = size.y * (1.0f - s.pivot.y);
        r->transform().localPosition = {kSx[q] * mx, kSy[q] * my, 0.0f};
    }
    LinesSetting(occupyPos);
}

void SingleCocoManager::LinesSetting(const CocoCells& occupyPos) {
    // Slot 0: the line between this cell and the one above, drawn by the lower cell.
    if (!In(occupyPos, X, Y + 1)) {
        SetLine(lines, 0, nullptr);
    } else {
        const bool left = In(occupyPos, X - 1, Y + 1) && In(occupyPos, X - 1, Y);
        const bool right = In(occupyPos, X + 1, Y + 1) && In(occupyPos, X + 1, Y);
        SetLine(lines, 0, Image(left && right ? 27 : right ? 23 : left ? 24 : 26));
    }
    // Slot 1: the line between this cell and the one to its right, drawn by the left cell.
    if (!In(occupyPos, X + 1, Y)) {
        SetLine(lines, 1, nullptr);
    } else {
        const bool above = In(occupyPos, X, Y + 1) && In(occupyPos, X + 1, Y + 1);
        const bool below = In(occupyPos, X, Y - 1) && In(occupyPos, X + 1, Y - 1);
        SetLine(lines, 1, Image(above && below ? 28 : above ? 22 : below ? 21 : 25));
    }
}

void CocoFieldManager::LinesImageSetting() {
    struct Edge {
        int piece;
        int first, second;        // its two junctions
        int sideSlot[2];          // side slots, toward ...
        int sideNeighbour[2];     // ... these pieces, through ...
        int sideJunction[2];      // ... these junctions
        int inner;                // the slot toward the centre piece
        int sideSprite, isolated; // side line into its junction; a side line alone
        int innerBoth, innerFirst, innerSecond, innerNone;
    };
    static const Edge kEdges[4] = {
        {1, 0, 1, {1, 2}, {0, 2}, {0, 1}, 3, 21, 25, 27, 24, 23, 26},
        {3, 0, 2, {0, 3}, {0, 6}, {0, 2}, 2, 23, 26, 28, 22, 21, 25},
        {5, 1, 3, {0, 3}, {2, 8}, {1, 3}, 1, 24, 26, 28, 22, 21, 25},
        {7, 2, 3, {1, 2}, {6, 8}, {2, 3}, 0, 22, 25, 27, 24, 23, 26},
    };
    auto shown = [this](int piece) {
        const SingleCocoManager* p = cocoFields[static_cast<std::size_t>(piece)].get();
        return p && p->gameObject().activeSelf();
    };
    auto junction = [this](int j) {
        const engine::GameObject* c = cross[static_cast<std::size_t>(j)].get();
        return c && c->activeSelf();
    };
    for (const Edge& e : kEdges) {
        SingleCocoManager* p = cocoFields[static_cast<std::size_t>(e.piece)].get();
        if (!p || !shown(e.piece)) continue;
        auto sprite = [&](int index) { return index < 0 ? nullptr : p->Image(index); };
        for (int s = 0; s < 2; ++s) {
            const int own = e.sideJunction[s];
            const int other = own == e.first ? e.second : e.first;
            int index = -1;
            if (junction(own))
                index = e.sideSprite;
            else if (!junction(other) && shown(e.sideNeighbour[s]))
                index = e.isolated;
            SetLine(p->lines, static_cast<std::size_t>(e.sideSlot[s]), sprite(index));
        }
        const bool a = junction(e.first), b = junction(e.second);
        const int inner = a && b     ? e.innerBoth
                          : a        ? e.innerFirst
                          : b        ? e.innerSecond
                          : shown(4) ? e.innerNone
                                     : -1;
        SetLine(p->lines, static_cast<std::size_t>(e.inner), sprite(inner));
    }
}
