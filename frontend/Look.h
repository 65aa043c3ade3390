#pragma once
// How a picture is drawn without art: a shape, a colour and a mark, chosen from the sprite's
// name. Candies are "<kind>_<index>" (kind Normal, FourMarch_Row, FourMarch_Column,
// CrossMarch, FiveMarch, SquareMarch; the index is the picture slot of the colour table the
// items use); floors and layers go by their picture names; anything else is a labelled tile
// in a colour of its own.
#include <string_view>

#include "engine/Math.h"

namespace frontend {

enum class Shape {
    None,      // draw nothing
    Rect,      // fills the picture's box
    RoundRect, // a tile with cut corners
    Circle,    // a round candy
    Diamond,
    Label, // a tile with the picture's name written on it
};

enum class Mark {
    None,
    StripesRow,    // horizontal stripes: clears its row
    StripesColumn, // vertical stripes: clears its column
    Cross,         // a plus: clears row and column
    Rainbow,       // dots of every colour: the five-match
    InnerSquare,   // a square in a square: the square special
    Layers,        // 1..4 bars for layered floors (count in Look::count)
    Dot,
};

struct Look {
    Shape shape = Shape::Label;
    engine::Color color{0.6f, 0.6f, 0.6f, 1};
    Mark mark = Mark::None;
    int count = 0;   // layers of a layered floor
    float inset = 0; // 0..0.5 of the box left empty around the shape
    bool known = false;
};

// The candy colours in the order of the item colour codes 1..7 (G, Y, B, R, V, O, Bless).
engine::Color CandyColor(int colourCode);
// The picture slot of a candy picture back to its colour code (0 when not a candy slot).
int ColourCodeOfSlot(int slot);

Look LookOf(std::string_view spriteName);

// A steady colour for a name that has no look of its own.
engine::Color ColorOfName(std::string_view name);

} // namespace frontend
