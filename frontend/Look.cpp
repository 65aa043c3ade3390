/*
 * Turns a picture name into the shape, colour, mark and inset it is drawn with when there is no
 * art. LookOf tries the candy names first: it splits off a trailing number and takes it through
 * ColourCodeOfSlot to CandyColor. A numbered name of another kind goes on to the named floors and
 * layers, and what is left becomes a labelled tile coloured by ColorOfName, with known left false.
 * An empty name gives a shape that draws nothing.
 */
#include "frontend/Look.h"

#include <array>
#include <charconv>
#include <string>

namespace frontend {
namespace {

using engine::Color;

bool StartsWith(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(0, p.size()) == p;
}

// "<kind>_<digits>": the kind and the slot, or false.
bool SplitSlot(std::string_view name, std::string_view& kind, int& slot) {
    // The last underscore is the split, so "FourMarch_Row_3" gives the kind "FourMarch_Row" and
    // slot 3.
    const auto us = name.rfind('_');
    if (us == std::string_view::npos || us + 1 >= name.size()) return false;
    const std::string_view digits = name.substr(us + 1);
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), slot);
    // The number must reach the end of the name: "Normal_3a" is refused.
    if (ec != std::errc() || p != digits.data() + digits.size()) return false;
    kind = name.substr(0, us);
    return true;
}

} // namespace

Color CandyColor(int code) {
    static constexpr std::array<Color, 8> kColors = {{
        {0.55f, 0.55f, 0.55f, 1}, // none
        {0.25f, 0.78f, 0.22f, 1}, // G
        {1.00f, 0.86f, 0.10f, 1}, // Y
        {0.18f, 0.45f, 1.00f, 1}, // B
        {0.92f, 0.12f, 0.14f, 1}, // R
        {0.62f, 0.28f, 0.92f, 1}, // V
        {1.00f, 0.52f, 0.08f, 1}, // O
        {1.00f, 0.60f, 0.85f, 1}, // Bless
    }};
    // A code outside the table gets the grey of code 0.
    return (code >= 0 && code < 8) ? kColors[static_cast<size_t>(code)] : kColors[0];
}

// Inverts the items' table: code 2 picks slot 5, so slot 5 answers 2. Codes 0 and 3 both pick slot
// 0, and the inverse answers 3. No code picks slot 7, which answers 0. The two tables must change
// together.
int ColourCodeOfSlot(int slot) {
    // The items pick slot kTable[code] with kTable = {0, 1, 5, 0, 3, 4, 2, 6}.
    static constexpr int kCodeOfSlot[8] = {3, 1, 6, 4, 5, 2, 7, 0};
    return (slot >= 0 && slot < 8) ? kCodeOfSlot[slot] : 0;
}

Color ColorOfName(std::string_view name) {
    // A 32-bit FNV-1a hash, so a name gets the same colour in every run.
    std::uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // Muted colours so that named tiles never pass for candies.
    const float r = 0.35f + 0.35f * static_cast<float>(h & 0xff) / 255.0f;
    // Each channel takes its own byte of the hash and stays between 0.35 (byte 0) and 0.70 (byte
    // 255).
    const float g = 0.35f + 0.35f * static_cast<float>((h >> 8) & 0xff) / 255.0f;
    const float b = 0.35f + 0.35f * static_cast<float>((h >> 16) & 0xff) / 255.0f;
    return Color{r, g, b, 1};
}

Look LookOf(std::string_view name) {
    Look look;
    if (name.empty()) {
        look.shape = Shape::None;
        return look;
    }
    std::string_view kind;
    int slot = 0;
    if (SplitSlot(name, kind, slot)) {
        const int code = ColourCodeOfSlot(slot);
        look.color = CandyColor(code);
        look.known = true;
        look.inset = 0.06f;
        if (kind == "Normal") {
            look.shape = Shape::Circle;
            return look;
        }
        if (kind == "FourMarch_Row") {
            look.shape = Shape::Circle;
            look.mark = Mark::StripesRow;
            return look;
        }
        if (kind == "FourMarch_Column") {
            look.shape = Shape::Circle;
            look.mark = Mark::StripesColumn;
            return look;
        }
        if (kind == "CrossMarch") {
            look.shape = Shape::Diamond;
            look.mark = Mark::Cross;
            return look;
        }
        if (kind == "SquareMarch") {
            look.shape = Shape::RoundRect;
            look.mark = Mark::InnerSquare;
            return look;
        }
        if (kind == "FiveMarch") {
            // The colour bomb has no colour of its own.
            look.shape = Shape::Circle;
            // Replaces the slot colour set above.
            look.color = Color{0.22f, 0.16f, 0.12f, 1};
            look.mark = Mark::Rainbow;
            return look;
        }
        look.known = false; // another "<name>_<n>": falls through to the named looks
    }
    look.known = true;
    if (StartsWith(name, "Frozen")) {
        // Ice layers: the number is the layer count.
        look.shape = Shape::RoundRect;
        look.color = Color{0.70f, 0.90f, 1.0f, 0.85f};
        look.mark = Mark::Layers;
        // "Frozen3" gives 3 bars. A bare "Frozen", or a seventh character outside 1 to 4 as in
        // "Frozen_3", gives 1.
        look.count = name.size() > 6 ? (name[6] - '0') : 1;
        if (look.count < 1 || look.count > 4) look.count = 1;
        look.inset = 0.03f;
        return look;
    }
    if (name == "MagicGrass") {
        look.shape = Shape::RoundRect;
        look.color = Color{0.35f, 0.75f, 0.30f, 0.8f};
        look.inset = 0.03f;
        return look;
    }
    if (StartsWith(name, "Cookie")) {
        look.shape = Shape::RoundRect;
        look.color = Color{0.65f, 0.42f, 0.20f, 0.95f};
        look.mark = Mark::Layers;
        // Only the exact name "Cookie2" has two bars; other names that start with "Cookie" have
        // one.
        look.count = name == "Cookie2" ? 2 : 1;
        look.inset = 0.03f;
        return look;
    }
    if (name == "BoneCookie") {
        look.shape = Shape::RoundRect;
        look.color = Color{0.90f, 0.82f, 0.62f, 0.95f};
        look.mark = Mark::Dot;
        look.inset = 0.03f;
        return look;
    }
    if (StartsWith(name, "symbol_")) {
        look.shape = Shape::Circle;
        look.color =
            name == "symbol_watering" ? Color{0.3f, 0.7f, 1.0f, 1} : Color{0.6f, 0.45f, 0.2f, 1};
        look.mark = Mark::Dot;
        look.inset = 0.3f;
        return look;
    }
    // Nothing matched: the caller may log the name as missing and writes it on the tile.
    look.known = false;
    look.shape = Shape::Label;
    look.color = ColorOfName(name);
    look.inset = 0.04f;
    return look;
}

} // namespace frontend
