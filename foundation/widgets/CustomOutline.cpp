/*
 * Switches an image's sprite or a set of texts' colour by index, and builds a text outline by
 * putting eight shifted, recoloured copies of a mesh before the original.
 */
#include "foundation/widgets/CustomOutline.h"

void UIImg_Spr_Pairs::RefreshSpr(int index, bool isReset) {
    engine::Image* img = _image.get();
    // An index outside the list leaves the current picture in place.
    if (!img || index < 0 || index >= static_cast<int>(_sprites.size())) return;
    img->sprite = _sprites[static_cast<std::size_t>(index)];
    if (isReset && img->sprite) img->SetNativeSize();
}

void UIText_Color_Pairs::RefreshColor(int index) {
    if (index < 0 || index >= static_cast<int>(_colors.size())) return;
    for (auto& t : _texts)
        if (engine::Text* text = t.get()) text->color = _colors[static_cast<std::size_t>(index)];
}

void CustomOutline::ModifyMesh(std::vector<engine::UIVertex>& v) {
    if (!enabled()) return;
    const std::size_t n = v.size();
    std::vector<engine::UIVertex> out;
    // Eight copies and the original: a quad of 4 vertices becomes 36.
    out.reserve(n * 9);
    const float s = m_size;
    // With a size of 3 the corner copies land about 4.24 units away and the side copies 4.5, so
    // the ring is nearly round.
    const engine::Vector2 offsets[8] = {{s, s},         {s, -s},       {-s, s},
                                        {-s, -s},       {0, 1.5f * s}, {1.5f * s, 0},
                                        {-1.5f * s, 0}, {0, -1.5f * s}};
    // Each copy goes where the text was and the text comes after it, so the text ends on top.
    for (const engine::Vector2& o : offsets)
        for (const engine::UIVertex& vert : v) {
            engine::UIVertex c = vert;
            c.position =
                engine::Vector3{vert.position.x + o.x, vert.position.y + o.y, vert.position.z};
            c.color = effectColor;
            // Letters at half alpha get an outline at half its own alpha.
            if (useGraphicAlpha) c.color.a *= vert.color.a;
            out.push_back(c);
        }
    out.insert(out.end(), v.begin(), v.end());
    v = std::move(out);
}
