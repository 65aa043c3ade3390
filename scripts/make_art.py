#!/usr/bin/env python3
"""Writes the game's pictures: one SVG per picture name into LevelRes/Sprites/.

One style throughout: flat shapes from a small palette, a soft drop shadow under each shape
and a highlight on its upper left. Every file is drawn here; run it again after a change
(python3 scripts/make_art.py) and commit what it writes.
"""
import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "LevelRes", "Sprites")

# The palette. Candy colours match the window's candy colours (frontend/Look.cpp).
P = {
    "G": "#40C738", "Y": "#FFDB1A", "B": "#2E73FF", "R": "#EB1F24", "V": "#9E47EB",
    "O": "#FF8514", "Bless": "#FF99D9", "none": "#8C8C8C",
    "gold": "#FFC233", "goldDark": "#C98A12", "cream": "#F6E7C1", "brown": "#9A5A2B",
    "brownDark": "#5E3418", "ice": "#BFE9FF", "iceDark": "#6FB7E0", "grey": "#9AA3B2",
    "greyDark": "#5B6372", "navy": "#2B3263", "navyLight": "#4A56A6", "sea": "#2FA6C9",
    "seaDark": "#1C6E9A", "grass": "#7BCB4C", "sand": "#F2D58A", "pink": "#FF7FB0",
    "white": "#FFFFFF", "jam": "#C2185B", "jelly": "#F48FB1", "mint": "#7FE0C2",
    "purpleDark": "#55307F", "redDark": "#A3121A", "greenDark": "#2E7D32",
}

HEADER = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}" width="{w}" height="{h}"{more}>\n'


def svg(body, w=100, h=100, slice_=0):
    # `data-slice`: a stretchable picture keeps that many units of each edge at their own
    # size and stretches only its middle (the window draws it in nine parts).
    more = f' data-slice="{slice_}"' if slice_ else ""
    return HEADER.format(w=w, h=h, more=more) + body + "</svg>\n"


def shadowed(shape, fill, stroke=None, sw=3, dx=2.5, dy=3.5, shine=True, shine_at=(36, 34),
             shine_r=(13, 8)):
    """A shape (an SVG element without fill) with its soft shadow, fill, rim and highlight."""
    out = [f'<g transform="translate({dx},{dy})" opacity="0.22">{shape.format(fill="#000000", extra="")}</g>']
    rim = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    out.append(shape.format(fill=fill, extra=rim))
    if shine:
        out.append(f'<ellipse cx="{shine_at[0]}" cy="{shine_at[1]}" rx="{shine_r[0]}" ry="{shine_r[1]}" '
                   f'fill="#FFFFFF" opacity="0.38" transform="rotate(-25 {shine_at[0]} {shine_at[1]})"/>')
    return "\n".join(out) + "\n"


def circle(cx, cy, r):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{{fill}}"{{extra}}/>'


def rect(x, y, w, h, rx=0):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{{fill}}"{{extra}}/>'


def poly(points):
    pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
    return f'<polygon points="{pts}" fill="{{fill}}"{{extra}} stroke-linejoin="round"/>'


def path(d):
    return f'<path d="{d}" fill="{{fill}}"{{extra}} stroke-linejoin="round"/>'


def star_points(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def ngon(cx, cy, r, n, rot=-90):
    return [(cx + r * math.cos(math.radians(rot + i * 360 / n)),
             cy + r * math.sin(math.radians(rot + i * 360 / n))) for i in range(n)]


def darker(hexcol, k=0.6):
    r, g, b = int(hexcol[1:3], 16), int(hexcol[3:5], 16), int(hexcol[5:7], 16)
    return "#%02X%02X%02X" % (int(r * k), int(g * k), int(b * k))


def lighter(hexcol, k=0.45):
    r, g, b = int(hexcol[1:3], 16), int(hexcol[3:5], 16), int(hexcol[5:7], 16)
    return "#%02X%02X%02X" % (int(r + (255 - r) * k), int(g + (255 - g) * k), int(b + (255 - b) * k))


# ---- candies: a shape of its own per colour ------------------------------------------------
CANDY_SHAPES = {
    "R": circle(50, 50, 40),
    "G": poly([(50, 10), (90, 84), (10, 84)]),
    "B": path("M50 8 C64 30 86 48 86 64 A36 30 0 0 1 14 64 C14 48 36 30 50 8 Z"),
    "Y": poly(star_points(50, 53, 44, 21)),
    "V": poly(ngon(50, 50, 42, 6, -90)),
    "O": rect(12, 12, 76, 76, 16),
    "Bless": poly([(50, 8), (90, 50), (50, 92), (10, 50)]),
    "none": circle(50, 50, 38),
}
# Picture slot -> colour (the items' slot table).
SLOT_COLOUR = {0: "B", 1: "G", 2: "O", 3: "R", 4: "V", 5: "Y", 6: "Bless", 7: "none"}


def candy(colour):
    return shadowed(CANDY_SHAPES[colour], P[colour], darker(P[colour]), 3, shine_at=(38, 36))


def overlay(kind):
    """The marks of the specials, drawn over the candy."""
    w = 'fill="#FFFFFF" opacity="0.92"'
    d = 'fill="#1B1B2F" opacity="0.35"'
    if kind == "FourMarch_Row":
        return "".join(f'<rect x="16" y="{y + 1.5}" width="68" height="7" rx="3.5" {d}/>'
                       f'<rect x="16" y="{y}" width="68" height="7" rx="3.5" {w}/>' for y in (33, 47, 61))
    if kind == "FourMarch_Column":
        return "".join(f'<rect x="{x + 1.5}" y="16" width="7" height="68" rx="3.5" {d}/>'
                       f'<rect x="{x}" y="16" width="7" height="68" rx="3.5" {w}/>' for x in (33, 47, 61))
    if kind == "CrossMarch":
        return (f'<circle cx="50" cy="52" r="23" {d}/><circle cx="50" cy="50" r="22" fill="#FFFFFF" opacity="0.35"/>'
                f'<rect x="44" y="22" width="12" height="56" rx="6" {w}/>'
                f'<rect x="22" y="44" width="56" height="12" rx="6" {w}/>')
    if kind == "SquareMarch":
        return (f'<rect x="29" y="31" width="42" height="42" rx="8" fill="none" stroke="#1B1B2F" stroke-width="7" opacity="0.35"/>'
                f'<rect x="29" y="29" width="42" height="42" rx="8" fill="none" stroke="#FFFFFF" stroke-width="7" opacity="0.92"/>')
    raise KeyError(kind)


def colour_bomb():
    body = shadowed(circle(50, 50, 42), "#3A2A22", "#1E140F", 3)
    cols = ["G", "Y", "B", "R", "V", "O"]
    for i, c in enumerate(cols):
        a = math.radians(i * 60 - 90)
        body += f'<circle cx="{50 + 25 * math.cos(a):.1f}" cy="{50 + 25 * math.sin(a):.1f}" r="9" fill="{P[c]}"/>'
    body += '<circle cx="50" cy="50" r="9" fill="#FFFFFF" opacity="0.9"/>'
    return body


# ---- other pieces --------------------------------------------------------------------------
def tile(fill, rim=None, rx=14, inset=6):
    return shadowed(rect(inset, inset, 100 - 2 * inset, 100 - 2 * inset, rx), fill, rim or darker(fill), 3)


def stone(layers, col=None):
    c = col or ["#B8BFCC", "#9AA3B2", "#7C8596", "#5F6878"][min(layers, 4) - 1]
    b = shadowed(poly([(20, 14), (80, 12), (90, 40), (84, 86), (30, 90), (10, 60)]), c, darker(c), 3)
    b += f'<path d="M30 40 L48 50 L44 70 M60 24 L62 44 L78 52" stroke="{darker(c, 0.5)}" stroke-width="3" fill="none" stroke-linecap="round"/>'
    for i in range(layers - 1):
        b += f'<circle cx="{30 + 14 * i}" cy="80" r="4" fill="{darker(c, 0.45)}"/>'
    return b


def lock():
    b = '<path d="M30 46 V32 A20 20 0 0 1 70 32 V46" stroke="#5B6372" stroke-width="10" fill="none" opacity="0.85"/>'
    b += shadowed(rect(20, 42, 60, 46, 10), P["gold"], P["goldDark"], 3, shine_at=(34, 52), shine_r=(9, 5))
    b += '<circle cx="50" cy="61" r="6" fill="#5E3418"/><rect x="47" y="62" width="6" height="14" rx="3" fill="#5E3418"/>'
    return b


def ice_layer(n):
    b = f'<rect x="4" y="4" width="92" height="92" rx="12" fill="{P["ice"]}" opacity="0.55" stroke="#FFFFFF" stroke-width="4"/>'
    b += '<path d="M16 30 L34 14 M20 50 L50 20 M66 86 L86 64" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" opacity="0.8"/>'
    for i in range(n):
        b += f'<circle cx="{84 - 10 * i}" cy="86" r="4" fill="{P["iceDark"]}"/>'
    return b


def jelly():
    return (f'<rect x="3" y="3" width="94" height="94" rx="18" fill="{P["jelly"]}" opacity="0.55"/>'
            '<ellipse cx="30" cy="22" rx="14" ry="6" fill="#FFFFFF" opacity="0.5"/>'
            f'<rect x="3" y="3" width="94" height="94" rx="18" fill="none" stroke="{darker(P["jelly"], 0.75)}" stroke-width="4" opacity="0.8"/>')


def jam():
    return (f'<path d="M8 20 Q20 6 36 14 Q50 4 64 14 Q82 6 92 22 L92 80 Q80 96 62 88 Q48 98 34 88 Q16 96 8 80 Z" fill="{P["jam"]}" opacity="0.78"/>'
            '<ellipse cx="32" cy="28" rx="12" ry="6" fill="#FFFFFF" opacity="0.45"/>'
            '<circle cx="70" cy="70" r="5" fill="#FFFFFF" opacity="0.35"/>')


def bear(colour="#F3F6FA", rim="#9FB3C8", wide=1.0, tall=1.0, ice=True):
    w, h = 38 * wide, 36 * tall
    b = ""
    if ice:
        b += f'<rect x="3" y="3" width="94" height="94" rx="10" fill="{P["ice"]}" opacity="0.6"/>'
    b += shadowed(circle(28, 26, 11), colour, rim, 3, shine=False)
    b += shadowed(circle(72, 26, 11), colour, rim, 3, shine=False)
    b += shadowed(f'<ellipse cx="50" cy="56" rx="{w}" ry="{h}" fill="{{fill}}"{{extra}}/>', colour, rim, 3)
    b += '<circle cx="38" cy="52" r="5" fill="#2B2B3A"/><circle cx="62" cy="52" r="5" fill="#2B2B3A"/>'
    b += '<ellipse cx="50" cy="66" rx="10" ry="7" fill="#D9E2EC"/><ellipse cx="50" cy="63" rx="4" ry="3" fill="#2B2B3A"/>'
    return b


def icon_heart(col=None):
    c = col or P["R"]
    return shadowed(path("M50 86 C20 64 8 48 12 32 C16 16 38 12 50 28 C62 12 84 16 88 32 C92 48 80 64 50 86 Z"), c, darker(c), 3)


def icon_star(col=None, empty=False):
    c = col or P["gold"]
    if empty:
        return shadowed(poly(star_points(50, 54, 44, 20)), "#6B6F86", "#3E4157", 3, shine=False)
    return shadowed(poly(star_points(50, 54, 44, 20)), c, P["goldDark"], 3)


def icon_coin():
    b = shadowed(circle(50, 50, 40), P["gold"], P["goldDark"], 4)
    b += f'<circle cx="50" cy="50" r="27" fill="none" stroke="{P["goldDark"]}" stroke-width="4" opacity="0.7"/>'
    b += f'<rect x="44" y="32" width="12" height="36" rx="5" fill="{P["goldDark"]}" opacity="0.8"/>'
    return b


def icon_key(col=None):
    c = col or P["gold"]
    b = shadowed(circle(32, 38, 20), c, darker(c), 3)
    b += f'<circle cx="32" cy="38" r="8" fill="{darker(c, 0.55)}"/>'
    b += shadowed(rect(46, 34, 44, 10, 4), c, darker(c), 2, shine=False)
    b += shadowed(rect(74, 42, 8, 16, 3), c, darker(c), 2, shine=False)
    b += shadowed(rect(60, 42, 8, 12, 3), c, darker(c), 2, shine=False)
    return b


def icon_gem():
    b = shadowed(poly([(26, 20), (74, 20), (92, 42), (50, 90), (8, 42)]), "#3FD0E8", "#1788A8", 3)
    b += '<path d="M8 42 H92 M26 20 L38 42 L50 90 L62 42 L74 20" stroke="#1788A8" stroke-width="2.5" fill="none" opacity="0.7"/>'
    return b


def icon_box(col, ribbon):
    b = shadowed(rect(14, 38, 72, 52, 8), col, darker(col), 3)
    b += shadowed(rect(8, 26, 84, 18, 6), lighter(col, 0.2), darker(col), 3, shine=False)
    b += f'<rect x="44" y="26" width="12" height="64" fill="{ribbon}"/>'
    b += f'<path d="M50 26 C36 6 22 16 34 26 Z M50 26 C64 6 78 16 66 26 Z" fill="{ribbon}"/>'
    return b


SKINS = ("pf", "pf1", "pf2", "pf3", "pf4", "pf5", "pf6", "summer", "winter")
SKIN_COLOUR = {"pf": "#FF7FB0", "pf1": "#2E73FF", "pf2": "#40C738", "pf3": "#FF8514",
               "pf4": "#9E47EB", "pf5": "#1FB5A8", "pf6": "#EB1F24", "summer": "#FFC233",
               "winter": "#6FB7E0",
               "default": "#40C738"}


def headwear(skin):
    """What the hero wears on its head in a skin."""
    g, gd = P["gold"], P["goldDark"]
    if skin in ("default", None):
        return f'<path d="M30 14 L38 2 L46 14 L54 2 L62 14 L70 2 L72 16 H28 Z" fill="{g}" stroke="{gd}" stroke-width="2"/>'
    if skin == "pf":  # a bow
        return f'<path d="M50 12 L30 2 L30 22 Z M50 12 L70 2 L70 22 Z" fill="{P["pink"]}" stroke="#C2185B" stroke-width="2"/><circle cx="50" cy="12" r="5" fill="#C2185B"/>'
    if skin == "pf1":  # a top hat
        return '<rect x="34" y="0" width="32" height="14" rx="2" fill="#2B2B3A"/><rect x="26" y="12" width="48" height="5" rx="2" fill="#2B2B3A"/><rect x="34" y="9" width="32" height="3" fill="#EB1F24"/>'
    if skin == "pf2":  # glasses
        return f'<path d="M30 14 L38 2 L46 14 L54 2 L62 14 L70 2 L72 16 H28 Z" fill="{g}" stroke="{gd}" stroke-width="2"/><circle cx="42" cy="30" r="8" fill="none" stroke="#2B2B3A" stroke-width="3"/><circle cx="58" cy="30" r="8" fill="none" stroke="#2B2B3A" stroke-width="3"/><path d="M50 30 H50" stroke="#2B2B3A" stroke-width="3"/>'
    if skin == "pf3":  # a cap
        return f'<path d="M28 16 Q30 0 50 0 Q70 0 72 16 Z" fill="{P["B"]}"/><rect x="50" y="12" width="30" height="6" rx="3" fill="{P["B"]}"/>'
    if skin == "pf4":  # a wizard's hat
        return f'<path d="M28 16 L50 -10 L72 16 Z" fill="{P["V"]}"/><circle cx="50" cy="6" r="3" fill="{P["Y"]}"/>'
    if skin == "pf5":  # a flower
        return "".join(f'<circle cx="{66 + 7 * math.cos(math.radians(a)):.1f}" cy="{10 + 7 * math.sin(math.radians(a)):.1f}" r="5" fill="#FFFFFF"/>' for a in range(0, 360, 72)) + f'<circle cx="66" cy="10" r="4" fill="{P["Y"]}"/>'
    if skin == "pf6":  # headphones
        return '<path d="M26 32 Q26 4 50 4 Q74 4 74 32" stroke="#2B2B3A" stroke-width="5" fill="none"/><rect x="20" y="26" width="10" height="16" rx="4" fill="#EB1F24"/><rect x="70" y="26" width="10" height="16" rx="4" fill="#EB1F24"/>'
    if skin == "winter":  # a knitted hat with a bobble
        return (f'<path d="M28 18 Q30 0 50 0 Q70 0 72 18 Z" fill="{P["R"]}"/>'
                '<rect x="26" y="14" width="48" height="8" rx="4" fill="#FFFFFF"/>'
                '<circle cx="50" cy="-2" r="6" fill="#FFFFFF"/>'
                '<path d="M36 6 V14 M44 3 V14 M56 3 V14 M64 6 V14" stroke="#A3121A" stroke-width="2"/>')
    # summer: a straw hat and shades
    return f'<ellipse cx="50" cy="14" rx="32" ry="6" fill="{P["sand"]}" stroke="#C98A12" stroke-width="2"/><path d="M36 14 Q38 0 50 0 Q62 0 64 14 Z" fill="{P["sand"]}"/><rect x="34" y="25" width="32" height="9" rx="4" fill="#2B2B3A"/>'


def hero(col, skin=None):
    b = shadowed(f'<ellipse cx="50" cy="60" rx="34" ry="32" fill="{{fill}}"{{extra}}/>', col, darker(col), 3)
    b += shadowed(circle(50, 32, 24), lighter(col, 0.25), darker(col), 3)
    b += '<circle cx="42" cy="30" r="5" fill="#FFFFFF"/><circle cx="58" cy="30" r="5" fill="#FFFFFF"/>'
    b += '<circle cx="43" cy="31" r="2.5" fill="#1B1B2F"/><circle cx="59" cy="31" r="2.5" fill="#1B1B2F"/>'
    b += '<path d="M42 42 Q50 48 58 42" stroke="#1B1B2F" stroke-width="3" fill="none" stroke-linecap="round"/>'
    b += headwear(skin)
    return b


def button(col):
    return (f'<rect x="4" y="10" width="92" height="84" rx="26" fill="#000000" opacity="0.22"/>'
            f'<rect x="2" y="4" width="96" height="84" rx="26" fill="{darker(col, 0.75)}"/>'
            f'<rect x="2" y="2" width="96" height="78" rx="26" fill="{col}"/>'
            f'<rect x="14" y="10" width="72" height="18" rx="9" fill="#FFFFFF" opacity="0.35"/>')


def panel(fill="#FFF4DA", rim="#C98A4B"):
    return (f'<rect x="3" y="5" width="94" height="94" rx="10" fill="#000000" opacity="0.22"/>'
            f'<rect x="1" y="1" width="98" height="96" rx="10" fill="{rim}"/>'
            f'<rect x="4" y="4" width="92" height="90" rx="8" fill="{fill}"/>'
            f'<rect x="8" y="7" width="84" height="10" rx="5" fill="#FFFFFF" opacity="0.45"/>')


def edge(p):
    """A board edge tile centred on a cell corner: quadrants TL 1, TR 2, BL 4, BR 8 hold
    squares; a rim runs round them on the empty side, a soft shadow under it."""
    filled = {"TL": p & 1, "TR": p & 2, "BL": p & 4, "BR": p & 8}
    quad = {"TL": (0, 0), "TR": (50, 0), "BL": (0, 50), "BR": (50, 50)}
    rim, t = "#F6E7C1", 9
    body = ""
    for q, (x, y) in quad.items():
        if filled[q]:
            continue
        hx = "TR" if q[1] == "L" else "TL"
        hx = q[0] + hx[1]
        vy = ("B" if q[0] == "T" else "T") + q[1]
        diag = ("B" if q[0] == "T" else "T") + ("R" if q[1] == "L" else "L")
        parts = []
        if filled[hx]:  # the neighbour across the vertical line
            sx = x + 50 - t if q[1] == "L" else x
            parts.append((sx, y, t, 50))
        if filled[vy]:
            sy = y + 50 - t if q[0] == "T" else y
            parts.append((x, sy, 50, t))
        if not parts and filled[diag]:
            cx = x + 50 - t if q[1] == "L" else x
            cy = y + 50 - t if q[0] == "T" else y
            parts.append((cx, cy, t, t))
        for (rx, ry, rw, rh) in parts:
            body += f'<rect x="{rx + 1.5}" y="{ry + 2.5}" width="{rw}" height="{rh}" fill="#000000" opacity="0.25"/>'
            body += f'<rect x="{rx}" y="{ry}" width="{rw}" height="{rh}" fill="{rim}"/>'
    return body


# ---- map and scenes ------------------------------------------------------------------------
def sea(kind):
    b = f'<rect width="100" height="100" fill="{P["sea"]}"/>'
    if kind == "far":
        b = f'<rect width="100" height="100" fill="#7FD3F0"/><rect y="40" width="100" height="60" fill="{P["sea"]}"/>'
    for i in range(6):
        y = 12 + i * 16
        b += f'<path d="M{(i * 13) % 30} {y} q6 -4 12 0 t12 0" stroke="#FFFFFF" stroke-width="2" fill="none" opacity="0.35"/>'
        b += f'<path d="M{50 + (i * 17) % 30} {y + 6} q6 -4 12 0 t12 0" stroke="#FFFFFF" stroke-width="2" fill="none" opacity="0.3"/>'
    if kind == "clip":
        b += f'<ellipse cx="30" cy="60" rx="26" ry="14" fill="{P["sand"]}"/><ellipse cx="30" cy="56" rx="18" ry="8" fill="{P["grass"]}"/>'
        b += f'<ellipse cx="78" cy="26" rx="18" ry="10" fill="{P["sand"]}"/><ellipse cx="78" cy="23" rx="12" ry="5" fill="{P["grass"]}"/>'
    return b


def road():
    return (f'<rect x="30" width="40" height="100" fill="{darker(P["sand"], 0.85)}"/>'
            f'<rect x="34" width="32" height="100" fill="{P["sand"]}"/>'
            + "".join(f'<circle cx="50" cy="{y}" r="3" fill="#FFFFFF" opacity="0.7"/>' for y in range(8, 100, 16)))


def title_cover():
    # In the picture's own units: a renderer that takes plain fractions for lengths would
    # squeeze the whole sky into its first unit and paint the rest in the last colour.
    b = '<defs><linearGradient id="sky" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="192">' \
        '<stop offset="0" stop-color="#7E5BEF"/><stop offset="0.6" stop-color="#FF8FCF"/>' \
        '<stop offset="1" stop-color="#FFD27A"/></linearGradient></defs>'
    b += '<rect width="108" height="192" fill="url(#sky)"/>'
    b += '<ellipse cx="54" cy="196" rx="90" ry="40" fill="#7BCB4C"/><ellipse cx="20" cy="186" rx="40" ry="20" fill="#5FB23A"/>'
    cols = ["R", "G", "B", "Y", "V", "O"]
    for i, c in enumerate(cols):
        x, y = 14 + i * 16, 150 + (i % 2) * 10
        b += f'<g transform="translate({x - 7},{y - 7}) scale(0.14)">{candy(c)}</g>'
    for i, c in enumerate(("R", "O", "Y", "G", "B", "V")):
        r = 46 - i * 3.5
        s_ = f'<path d="M{54 - r:.1f} 120 A{r:.1f} {r:.1f} 0 0 1 {54 + r:.1f} 120" stroke="{P[c]}" stroke-width="3.5" fill="none" opacity="0.7"/>'
        b = b.replace('<ellipse cx="54" cy="196"', s_ + '<ellipse cx="54" cy="196"', 1)
    return b


def item_pool():
    """The victory's item pool: a glass candy jar, full of the six candies, with a red lid."""
    body = [f'<path d="M24 30 Q14 36 14 52 L14 82 Q14 96 30 96 L70 96 Q86 96 86 82 L86 52 Q86 36 76 30 Z" '
            f'transform="translate(2.5,3.5)" fill="#000000" opacity="0.22"/>',
            '<path d="M24 30 Q14 36 14 52 L14 82 Q14 96 30 96 L70 96 Q86 96 86 82 L86 52 Q86 36 76 30 Z" '
            f'fill="{P["ice"]}" opacity="0.55" stroke="{P["iceDark"]}" stroke-width="3"/>']
    for c, x, y in (("R", 18, 66), ("G", 40, 68), ("B", 62, 66), ("Y", 28, 46), ("V", 50, 46),
                    ("O", 38, 26)):
        body.append(small(candy(c), x, y, 0.26))
    body.append('<path d="M22 36 Q20 60 24 86" stroke="#FFFFFF" stroke-width="5" fill="none" '
                'stroke-linecap="round" opacity="0.6"/>')
    body.append(shadowed(rect(20, 14, 60, 18, 7), P["R"], P["redDark"], 3, shine_at=(36, 20),
                         shine_r=(10, 4)))
    body.append(f'<rect x="44" y="6" width="12" height="10" rx="4" fill="{P["redDark"]}"/>')
    return "\n".join(body) + "\n"


def level_button(col, ring, locked=False, current=False):
    b = shadowed(circle(50, 50, 40), col, ring, 6)
    if current:
        b = f'<circle cx="50" cy="50" r="48" fill="{P["gold"]}" opacity="0.55"/>' + b
    if locked:
        b += lock_small()
    return b


def lock_small():
    return ('<path d="M38 50 V42 A12 12 0 0 1 62 42 V50" stroke="#5B6372" stroke-width="6" fill="none"/>'
            f'<rect x="32" y="48" width="36" height="28" rx="6" fill="{P["gold"]}" stroke="{P["goldDark"]}" stroke-width="2"/>')


def booster(kind):
    b = shadowed(circle(50, 50, 42), P["navyLight"], P["navy"], 3)
    if kind == 0:  # hammer
        b += '<rect x="46" y="36" width="8" height="46" rx="3" fill="#9A5A2B" transform="rotate(35 50 50)"/>'
        b += '<rect x="30" y="20" width="40" height="18" rx="4" fill="#B8BFCC" transform="rotate(35 50 50)"/>'
    elif kind == 1:  # broom
        b += '<rect x="47" y="14" width="6" height="46" rx="3" fill="#9A5A2B" transform="rotate(-30 50 50)"/>'
        b += f'<path d="M36 58 H64 L70 84 H30 Z" fill="{P["Y"]}" transform="rotate(-30 50 50)"/>'
    elif kind == 2:  # magic cap
        b += f'<path d="M26 72 L50 16 L74 72 Z" fill="{P["V"]}"/><rect x="20" y="68" width="60" height="10" rx="5" fill="{P["purpleDark"]}"/>'
        b += '<circle cx="50" cy="44" r="5" fill="#FFDB1A"/>'
    elif kind == 3:  # exchange
        b += '<path d="M26 40 H66 L58 30 M74 60 H34 L42 70" stroke="#FFFFFF" stroke-width="7" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'
    else:  # reset all
        b += '<path d="M70 40 A22 22 0 1 0 72 58" stroke="#FFFFFF" stroke-width="7" fill="none" stroke-linecap="round"/><path d="M62 30 L74 40 L62 48 Z" fill="#FFFFFF"/>'
    return b


# ---- the table of names --------------------------------------------------------------------
def pieces():
    art = {}
    for slot, c in SLOT_COLOUR.items():
        art[f"Normal_{slot}"] = candy(c)
        for k in ("FourMarch_Row", "FourMarch_Column", "CrossMarch", "SquareMarch"):
            art[f"{k}_{slot}"] = candy(c) + overlay(k)
        art[f"FiveMarch_{slot}"] = colour_bomb()
    # The square special by colour letter (the tuning's sprite table), and its three frames:
    # the white frame breathing in and out.
    for c in ("G", "Y", "B", "R", "V", "O"):
        art[f"SquareMarch_{c}"] = candy(c) + overlay("SquareMarch")
        for k, grow in ((1, -3), (2, 0), (3, 3)):
            art[f"SquareMarch_{c}_{k}"] = candy(c) + overlay("SquareMarch").replace(
                'x="29" y="29" width="42" height="42"',
                f'x="{29 - grow}" y="{29 - grow}" width="{42 + 2 * grow}" height="{42 + 2 * grow}"')
    art["Edge_1"] = None
    for p in range(1, 15):
        art[f"Edge_{p}"] = edge(p)
    for k in (1, 2, 3):
        art[f"Block{k}"] = stone(k)
    art["BossBlock"] = stone(4, "#6E5A8A") + '<circle cx="38" cy="46" r="6" fill="#FFDB1A"/><circle cx="62" cy="46" r="6" fill="#FFDB1A"/>'
    art["StoneMaker"] = tile("#7C8596") + stone(1)
    for i in range(1, 4):
        art[f"Lock{i}"] = lock()
    art["Lock"] = lock()
    for n in range(1, 5):
        art[f"Frozen{n}"] = ice_layer(n)
    art["Ice"] = ice_layer(1)
    art["JellyFloor"] = jelly()
    # The jelly piece: a wobbling pink dome with stripes, no candy's shape.
    art["Jelly"] = (shadowed(path("M14 82 Q10 40 30 24 Q50 10 70 24 Q90 40 86 82 Q70 90 50 84 Q30 90 14 82 Z"),
                             P["jelly"], darker(P["jelly"], 0.7), 3)
                    + '<path d="M26 60 Q50 50 74 60 M22 74 Q50 64 78 74" stroke="#FFFFFF" stroke-width="4" fill="none" opacity="0.6"/>')
    art["Jam"] = jam()
    art["Jamdd"] = jam()
    for i in range(0, 34):
        art[f"IceBear_{i}"] = bear()
    art["IceBear"] = bear(ice=False)
    art["Big_Col_IceBear"] = bear(wide=1.15, tall=1.15, ice=False)
    art["Small_Col_IceBear"] = bear(wide=0.8, tall=1.0, ice=False)
    art["Small_Row_IceBear"] = bear(wide=1.1, tall=0.8, ice=False)
    for i in (91, 92, 93, 94):
        art[f"Bone{i}"] = shadowed(path("M22 36 A10 10 0 1 1 34 26 L66 58 A10 10 0 1 1 76 70 A10 10 0 1 1 64 76 L30 44 A10 10 0 1 1 22 36 Z"), "#FFF6E0", "#C7B28A", 3)
    art["Bone"] = art["Bone91"]
    for i in range(0, 7):
        art[f"BoneCookieCover{i}"] = tile("#D9A35F", "#9A5A2B", 16, 4) + "".join(
            f'<circle cx="{x}" cy="{y}" r="4" fill="#7A4620"/>' for x, y in ((30, 30), (70, 36), (40, 68), (68, 72)))
    art["Cookie"] = art["BoneCookieCover0"]
    art["Cookie1"] = art["BoneCookieCover0"]
    art["Cookie2"] = art["BoneCookieCover0"] + '<circle cx="50" cy="50" r="10" fill="#7A4620"/>'
    art["BoneCookie"] = art["BoneCookieCover0"]
    art["Book"] = shadowed(rect(18, 14, 64, 74, 6), "#3A7BF0", "#1F4FA8", 3) + '<rect x="26" y="14" width="8" height="74" fill="#1F4FA8"/><rect x="42" y="30" width="30" height="6" rx="3" fill="#FFFFFF" opacity="0.8"/><rect x="42" y="42" width="24" height="6" rx="3" fill="#FFFFFF" opacity="0.6"/>'
    # A book by the hits it still takes ("_bookSpr" in the tuning): the book, then one and two
    # gold straps round it.
    strap = (f'<rect x="14" y="{{y}}" width="72" height="9" rx="3" fill="{P["gold"]}" stroke="{P["goldDark"]}" '
             'stroke-width="2"/>')
    art["Book1"] = art["Book"]
    art["Book2"] = art["Book"] + strap.format(y=56)
    art["Book3"] = (art["Book"] + strap.format(y=50) + strap.format(y=66)
                    + f'<rect x="78" y="52" width="10" height="22" rx="3" fill="{P["goldDark"]}"/>')
    art["BombBox"] = shadowed(rect(14, 20, 72, 66, 10), "#8A4B2A", "#5E3418", 3) + '<circle cx="50" cy="52" r="16" fill="#2B2B3A"/><path d="M56 38 Q64 26 72 28" stroke="#FFDB1A" stroke-width="4" fill="none"/>'
    art["ChemicalBottle"] = shadowed(path("M40 10 H60 V34 L80 80 A8 8 0 0 1 72 90 H28 A8 8 0 0 1 20 80 L40 34 Z"), "#E8F7FF", "#6FB7E0", 3) + f'<path d="M28 64 H72 L78 80 A6 6 0 0 1 72 86 H28 A6 6 0 0 1 22 80 Z" fill="{P["mint"]}"/>'
    art["Bottle"] = art["ChemicalBottle"]
    for i in range(0, 29):
        g = min(i % 10, 8)
        art[f"CocoField{i}"] = (f'<rect x="2" y="2" width="96" height="96" rx="8" fill="#8B5A2B" opacity="0.85"/>'
                                + "".join(f'<ellipse cx="{20 + 20 * (k % 4)}" cy="{24 + 26 * (k // 4)}" rx="6" ry="3" fill="#5E3418"/>' for k in range(12))
                                + (f'<circle cx="50" cy="50" r="{10 + g * 3}" fill="{P["grass"]}" opacity="0.8"/>' if i % 10 else ""))
    art["CocoFieldCross"] = art["CocoField0"] + '<path d="M20 20 L80 80 M80 20 L20 80" stroke="#5E3418" stroke-width="6"/>'
    art["CocoFieldLink"] = '<rect x="0" y="38" width="100" height="24" fill="#8B5A2B" opacity="0.85"/>'
    art["CocoPetal"] = shadowed(path("M50 10 C70 30 70 60 50 90 C30 60 30 30 50 10 Z"), P["pink"], darker(P["pink"]), 3)
    flower = "".join(f'<g transform="rotate({a} 50 50)">' + shadowed(f'<ellipse cx="50" cy="26" rx="13" ry="20" fill="{{fill}}"{{extra}}/>', "#FFFFFF", "#E0C2D4", 2, shine=False) + "</g>" for a in range(0, 360, 72))
    flower += shadowed(circle(50, 50, 13), P["Y"], darker(P["Y"]), 2)
    art["Flower"] = flower
    art["YellowFlower"] = flower
    art["FlowerStringUp"] = '<path d="M50 0 V100" stroke="#4CAF50" stroke-width="8"/>' + f'<g transform="translate(20,20) scale(0.6)">{flower}</g>'
    art["FlowerStringDown"] = art["FlowerStringUp"]
    art["ColorBomb"] = colour_bomb()
    art["ColorBombSlice"] = '<path d="M50 50 L50 4 A46 46 0 0 1 90 27 Z" fill="#FFFFFF" opacity="0.85"/>'
    art["Colour Bomb"] = colour_bomb()
    art["CookieDog"] = shadowed(circle(50, 54, 36), "#D9A35F", "#9A5A2B", 3) + '<ellipse cx="22" cy="40" rx="10" ry="18" fill="#7A4620"/><ellipse cx="78" cy="40" rx="10" ry="18" fill="#7A4620"/><circle cx="40" cy="50" r="5" fill="#2B2B3A"/><circle cx="60" cy="50" r="5" fill="#2B2B3A"/><ellipse cx="50" cy="64" rx="7" ry="5" fill="#2B2B3A"/>'
    art["CookieClown"] = shadowed(circle(50, 54, 36), "#F6E7C1", "#C7A46A", 3) + f'<path d="M24 30 L50 0 L76 30 Z" fill="{P["R"]}"/><circle cx="50" cy="64" r="7" fill="{P["R"]}"/><circle cx="40" cy="48" r="5" fill="#2B2B3A"/><circle cx="60" cy="48" r="5" fill="#2B2B3A"/>'
    art["DeriveBox"] = icon_box("#4A56A6", P["Y"])
    art["Donut"] = shadowed(f'<path d="M50 12 A38 38 0 1 1 49.9 12 Z M50 36 A14 14 0 1 0 50.1 36 Z" fill-rule="evenodd" fill="{{fill}}"{{extra}}/>', "#E2A35C", "#9A5A2B", 3) + f'<path d="M20 40 Q30 20 50 18 Q74 18 82 44" stroke="{P["pink"]}" stroke-width="10" fill="none" stroke-linecap="round"/>'
    art["Doughnut"] = art["Donut"]
    art["Dragon"] = shadowed(f'<ellipse cx="50" cy="56" rx="36" ry="30" fill="{{fill}}"{{extra}}/>', P["G"], P["greenDark"], 3) + f'<path d="M24 34 L30 14 L40 30 L50 10 L60 30 L70 14 L76 34" fill="{P["O"]}"/><circle cx="38" cy="50" r="6" fill="#FFFFFF"/><circle cx="62" cy="50" r="6" fill="#FFFFFF"/><circle cx="39" cy="51" r="3" fill="#1B1B2F"/><circle cx="63" cy="51" r="3" fill="#1B1B2F"/>'
    art["Egg"] = shadowed('<ellipse cx="50" cy="54" rx="30" ry="38" fill="{fill}"{extra}/>', "#FFF8EC", "#D9C6A0", 3) + '<circle cx="40" cy="66" r="4" fill="#8ED1F0"/><circle cx="60" cy="44" r="5" fill="#8ED1F0"/>'
    art["BirdEgg"] = art["Egg"]
    art["Hen"] = shadowed('<ellipse cx="50" cy="58" rx="34" ry="30" fill="{fill}"{extra}/>', "#FFFFFF", "#C8CCD6", 3) + f'<path d="M40 22 Q44 10 50 20 Q56 10 60 22 Z" fill="{P["R"]}"/><circle cx="50" cy="36" r="14" fill="#FFFFFF" stroke="#C8CCD6" stroke-width="2"/><circle cx="46" cy="34" r="3" fill="#1B1B2F"/><path d="M56 38 L66 40 L56 44 Z" fill="{P["O"]}"/>'
    art["ExtendBomb"] = shadowed(circle(50, 56, 34), "#2B2B3A", "#111118", 3) + f'<path d="M62 26 Q70 12 82 16" stroke="{P["O"]}" stroke-width="5" fill="none"/><circle cx="84" cy="14" r="6" fill="{P["Y"]}"/>'
    art["ExtendBombPicture"] = art["ExtendBomb"]
    frame_col = "#9A5A2B"
    for k in ("BL", "BR", "TL", "TR"):
        art[f"ExtendFlat_{k}"] = f'<rect x="0" y="0" width="100" height="100" fill="{P["cream"]}" opacity="0.6"/>'
        x = 0 if "L" in k else 60
        y = 60 if "B" in k else 0
        art[f"ExtendHorn_{k}"] = f'<circle cx="{x + 20}" cy="{y + 20}" r="18" fill="{frame_col}"/>'
    for k in ("B", "BL", "BR", "L", "R", "T", "TL", "TR"):
        r = ""
        if "T" in k: r += f'<rect x="0" y="0" width="100" height="14" fill="{frame_col}"/>'
        if "B" in k: r += f'<rect x="0" y="86" width="100" height="14" fill="{frame_col}"/>'
        if "L" in k: r += f'<rect x="0" y="0" width="14" height="100" fill="{frame_col}"/>'
        if "R" in k: r += f'<rect x="86" y="0" width="14" height="100" fill="{frame_col}"/>'
        art[f"ExtendFrame_{k}"] = r
    for k, (a, b) in {"RightAndBottom": ("R", "B"), "RightAndTop": ("R", "T"), "UpAndLeft": ("T", "L"), "UpAndRight": ("T", "R")}.items():
        art[f"Extend_{k}Edge"] = art[f"ExtendFrame_{a}{b}" if f"ExtendFrame_{a}{b}" in art else f"ExtendFrame_{b}{a}"]
    art["Fish"] = shadowed(path("M14 50 Q40 20 70 40 L90 24 L86 50 L90 76 L70 60 Q40 80 14 50 Z"), P["O"], darker(P["O"]), 3) + '<circle cx="30" cy="46" r="4" fill="#1B1B2F"/>'
    art["Gem box"] = icon_box("#1788A8", "#FFFFFF") + '<g transform="translate(34,44) scale(0.32)">' + icon_gem() + "</g>"
    art["GemBox"] = art["Gem box"]
    art["GoldKey"] = icon_key()
    art["Key"] = icon_key()
    art["GoldenPig"] = shadowed('<ellipse cx="50" cy="56" rx="38" ry="32" fill="{fill}"{extra}/>', "#FFB6C8", "#D9778F", 3) + '<ellipse cx="72" cy="58" rx="10" ry="8" fill="#D9778F"/><circle cx="40" cy="46" r="4" fill="#1B1B2F"/><rect x="40" y="22" width="20" height="5" rx="2" fill="#5E3418"/><path d="M24 30 L30 16 L38 28 Z" fill="#FFB6C8"/>'
    art["Gopher"] = shadowed('<ellipse cx="50" cy="58" rx="30" ry="34" fill="{fill}"{extra}/>', "#A9753F", "#6B4322", 3) + '<circle cx="40" cy="46" r="5" fill="#1B1B2F"/><circle cx="60" cy="46" r="5" fill="#1B1B2F"/><rect x="44" y="60" width="12" height="10" fill="#FFFFFF"/><ellipse cx="50" cy="56" rx="6" ry="4" fill="#E48FA0"/>'
    art["GopherBaseHole"] = '<ellipse cx="50" cy="60" rx="42" ry="24" fill="#5E3418"/><ellipse cx="50" cy="62" rx="32" ry="16" fill="#2B1A0C"/>'
    art["GopherBaseCandy"] = art["GopherBaseHole"] + f'<g transform="translate(25,18) scale(0.5)">{candy("R")}</g>'
    art["GopherCandy"] = art["GopherBaseCandy"]
    art["IceCream"] = f'<path d="M32 48 L50 94 L68 48 Z" fill="#E2A35C" stroke="#9A5A2B" stroke-width="3"/>' + shadowed(circle(50, 38, 24), P["pink"], darker(P["pink"]), 3)
    art["ItemMachine"] = shadowed(rect(10, 16, 80, 72, 12), "#5B6372", "#3A404C", 3) + '<rect x="24" y="30" width="52" height="30" rx="8" fill="#BFE9FF"/><circle cx="50" cy="74" r="6" fill="#FFDB1A"/>'
    art["PuddingMechine"] = shadowed(rect(10, 16, 80, 72, 12), "#9E47EB", "#55307F", 3) + '<path d="M30 66 L36 36 H64 L70 66 Z" fill="#FFD27A"/><rect x="34" y="30" width="32" height="8" rx="4" fill="#7A4620"/>'
    art["Pudding"] = '<path d="M22 80 L32 30 H68 L78 80 Z" fill="#FFD27A" stroke="#C98A12" stroke-width="3"/><path d="M32 30 Q50 18 68 30 L70 42 Q50 50 30 42 Z" fill="#7A4620"/>'
    art["Lamp"] = shadowed(path("M50 10 A26 26 0 0 1 66 58 V70 H34 V58 A26 26 0 0 1 50 10 Z"), P["Y"], P["goldDark"], 3) + '<rect x="36" y="72" width="28" height="8" rx="3" fill="#5B6372"/><rect x="40" y="82" width="20" height="8" rx="3" fill="#5B6372"/>'
    art["Macaroon"] = shadowed(rect(14, 22, 72, 24, 12), P["pink"], darker(P["pink"]), 3) + '<rect x="16" y="44" width="68" height="10" fill="#FFF6E0"/>' + shadowed(rect(14, 52, 72, 24, 12), P["pink"], darker(P["pink"]), 3, shine=False)
    art["MacaroonCake"] = art["Macaroon"]
    art["MacaroonPlate"] = '<ellipse cx="50" cy="56" rx="46" ry="36" fill="#FFFFFF" opacity="0.9" stroke="#C8CCD6" stroke-width="3"/><ellipse cx="50" cy="56" rx="32" ry="24" fill="none" stroke="#C8CCD6" stroke-width="2"/>'
    for i in (0, 1, 2, 3, 4, 5):
        art[f"MachineIcon_Special{i}"] = shadowed(circle(50, 50, 40), "#5B6372", "#3A404C", 3) + overlay(["FourMarch_Row", "FourMarch_Column", "CrossMarch", "SquareMarch", "FourMarch_Row", "CrossMarch"][i])
    art["PassDoor"] = shadowed(rect(18, 10, 64, 84, 30), "#7E5BEF", "#4B2F9C", 3) + '<ellipse cx="50" cy="56" rx="20" ry="28" fill="#2B1A5C"/><circle cx="50" cy="56" r="8" fill="#FFDB1A" opacity="0.8"/>'
    art["PearlShell"] = shadowed(path("M10 60 Q50 0 90 60 Q70 86 50 86 Q30 86 10 60 Z"), "#FFC9D8", "#D9778F", 3) + '<circle cx="50" cy="60" r="10" fill="#FFFFFF"/>'
    art["PendCloud"] = shadowed(path("M20 70 A16 16 0 0 1 26 40 A20 20 0 0 1 62 30 A18 18 0 0 1 84 52 A14 14 0 0 1 80 80 H26 A12 12 0 0 1 20 70 Z"), "#FFFFFF", "#C8CCD6", 3)
    art["PendSun"] = "".join(f'<rect x="47" y="4" width="6" height="18" rx="3" fill="{P["O"]}" transform="rotate({a} 50 50)"/>' for a in range(0, 360, 45)) + shadowed(circle(50, 50, 26), P["Y"], P["O"], 3)
    art["Pending_Normal"] = art["PendCloud"]
    art["PushRocket"] = shadowed(path("M50 6 Q74 26 70 64 L80 84 H20 L30 64 Q26 26 50 6 Z"), "#E8EDF5", "#8E97A6", 3) + f'<circle cx="50" cy="40" r="9" fill="{P["B"]}"/><path d="M38 84 L50 98 L62 84 Z" fill="{P["O"]}"/>'
    art["Rocket"] = art["PushRocket"]
    for c in ("G", "R", "B", "Y", "V", "O"):
        art[f"PushRocket_{c}"] = art["PushRocket"].replace("#E8EDF5", lighter(P[c], 0.35))
    art["SantaGift"] = icon_box(P["R"], P["gold"])
    art["Sea Floor"] = f'<rect width="100" height="100" rx="10" fill="{P["seaDark"]}" opacity="0.55"/>'
    art["Floor"] = '<rect x="3" y="3" width="94" height="94" rx="12" fill="#33406B" opacity="0.92"/><rect x="8" y="8" width="84" height="12" rx="6" fill="#FFFFFF" opacity="0.07"/>'
    art["TataGum"] = shadowed(circle(50, 50, 40), "#FF7FB0", "#C2185B", 3) + '<path d="M50 50 m-24 0 a24 24 0 1 0 24 -24 a16 16 0 1 1 -16 16" stroke="#C2185B" stroke-width="5" fill="none"/>'
    art["Gum"] = art["TataGum"]
    art["MagicGrass"] = '<rect x="3" y="3" width="94" height="94" rx="12" fill="#59B845" opacity="0.8"/>' + "".join(f'<path d="M{x} 90 L{x + 4} 70 L{x + 8} 90" fill="#3E8E2E"/>' for x in range(10, 90, 14))
    art["symbol_watering"] = shadowed(circle(50, 50, 22), "#4DA8FF", "#1F6FBF", 2)
    art["symbol_fertilizer"] = shadowed(circle(50, 50, 22), "#9A6A33", "#5E3418", 2)
    art["Specail"] = candy("none") + overlay("CrossMarch")
    art["Wrapped"] = candy("none") + overlay("SquareMarch")
    art["Lollipop"] = '<rect x="46" y="50" width="8" height="46" rx="4" fill="#FFFFFF" stroke="#C8CCD6" stroke-width="2"/>' + shadowed(circle(50, 34, 28), P["pink"], darker(P["pink"]), 3) + '<path d="M50 34 m-16 0 a16 16 0 1 0 16 -16" stroke="#FFFFFF" stroke-width="5" fill="none"/>'
    art["FlyingSaucer"] = shadowed('<ellipse cx="50" cy="60" rx="44" ry="16" fill="{fill}"{extra}/>', "#B8BFCC", "#5B6372", 3) + '<ellipse cx="50" cy="46" rx="20" ry="16" fill="#BFE9FF" opacity="0.9"/>'
    art["Dust"] = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFFFFF" opacity="0.7"/>' for x, y, r in ((30, 40, 14), (60, 34, 18), (50, 64, 16), (74, 60, 10)))
    art["Dust Big"] = art["Dust"]
    art["FailLight"] = '<circle cx="50" cy="50" r="48" fill="#FFFFFF" opacity="0.12"/><circle cx="50" cy="50" r="30" fill="#FFFFFF" opacity="0.12"/>'
    return art


def interface():
    art = {}
    art["TitleCover"] = (title_cover(), 108, 192)
    art["Title Normal"] = panel("#FF4F8B", "#B81E5A")
    art["Title Hard"] = panel("#7E5BEF", "#4B2F9C")
    art["Bg_Far Sea"] = sea("far")
    art["Bg_Clip1 Sea"] = sea("clip")
    art["Bg_Clip2 Sea"] = sea("clip")
    art["Road1 Sea"] = road()
    art["Road2 Sea"] = road()
    art["Hard Path"] = road().replace(P["sand"], "#D9B3FF")
    art["Hard Plate"] = panel("#D9B3FF", "#7E5BEF")
    art["Level Passed"] = level_button(P["G"], P["greenDark"])
    art["Level Passed Hard"] = level_button(P["V"], P["purpleDark"])
    art["Level Current"] = level_button(P["B"], "#1F4FA8", current=True)
    art["Level Current Hard"] = level_button(P["V"], P["purpleDark"], current=True)
    art["Level Lock"] = level_button("#9AA3B2", "#5B6372", locked=True)
    art["Level Lock Hard"] = level_button("#8C7AA8", "#55307F", locked=True)
    art["Star Got"] = icon_star()
    art["Star_Lit"] = icon_star()
    art["Star Empty"] = icon_star(empty=True)
    art["Star_Unlit"] = icon_star(empty=True)
    art["Heart"] = icon_heart()
    art["HeartTime"] = icon_heart() + '<circle cx="70" cy="70" r="16" fill="#FFFFFF" stroke="#5B6372" stroke-width="3"/><path d="M70 60 V70 H78" stroke="#5B6372" stroke-width="3" fill="none"/>'
    art["Gold"] = icon_coin()
    art["MoneyButton"] = button(P["G"])
    art["ToolButton"] = booster(0)
    # The booster buttons' skeleton wears its booster's skin: its body shows that booster.
    for i, kind in enumerate(("Hammer", "FlyBroom", "MagicCap", "ExchangeItems", "ResetAllItems")):
        art[f"ToolButton_{kind}"] = booster(i)
    for i in range(5):
        art[f"SkillIcon {i}"] = booster(i)
        art[f"Tool_{i}"] = booster(i)
    for c in ("G", "Y", "B", "R", "V", "O"):
        art[f"Hero_{c}"] = hero(P[c])
    for r in range(0, 8):
        art[f"RoleLocked {r}"] = (hero("#9AA3B2") + lock_small(), 100, 140)
    art["SkinItem Owned"] = panel("#DFF5D8", P["greenDark"])
    art["SkinItem Locked"] = panel("#E3E6EC", "#5B6372") + lock_small()
    art["VictoryItemPool"] = item_pool()
    art["DailyBox"] = icon_box(P["B"], P["Y"])
    art["DailyPrize"] = icon_box(P["R"], P["gold"])
    art["PackInMap_OpenVideo"] = shadowed(rect(10, 20, 80, 60, 12), P["navyLight"], P["navy"], 3) + '<path d="M42 36 L64 50 L42 64 Z" fill="#FFFFFF"/>'
    art["FormatRight"] = shadowed(circle(50, 50, 40), P["G"], P["greenDark"], 3) + '<path d="M30 52 L44 66 L72 36" stroke="#FFFFFF" stroke-width="9" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'
    art["FormatWrong"] = shadowed(circle(50, 50, 40), P["R"], P["redDark"], 3) + '<path d="M34 34 L66 66 M66 34 L34 66" stroke="#FFFFFF" stroke-width="9" stroke-linecap="round"/>'
    for name in ("Gold", "Heart", "Tool_Hammer", "Tool_FlyBroom", "Tool_MagicCap", "Tool_ExchangeItems", "Tool_ResetAllItems"):
        pass
    # Hero skins: the same hero with the skin's own headwear (the skeleton's skin picks
    # "<hero>_<skin>"; the skin screen shows "Skin <skin>", greyed or locked).
    for c in ("G", "Y", "B", "R", "V", "O"):
        for skin in SKINS:
            art[f"Hero_{c}_{skin}"] = hero(P[c], skin)
    for skin in SKINS:
        art[f"Skin {skin}"] = hero(SKIN_COLOUR[skin], skin)
        art[f"Skin {skin} Grey"] = hero("#A7ADB8", skin)
        art[f"Skin {skin} Locked"] = hero("#A7ADB8", skin) + lock_small()
        art[f"SkillBall_{skin}"] = shadowed(circle(50, 50, 40), SKIN_COLOUR[skin], darker(SKIN_COLOUR[skin]), 3)
    art["Skin pf"] = hero(SKIN_COLOUR["pf"], "pf")
    art["SkillBall"] = shadowed(circle(50, 50, 40), P["V"], P["purpleDark"], 3) + '<path d="M50 22 L58 44 L80 46 L62 60 L68 82 L50 70 L32 82 L38 60 L20 46 L42 44 Z" fill="#FFDB1A"/>'
    art["Joker"] = (shadowed('<ellipse cx="50" cy="62" rx="30" ry="30" fill="{fill}"{extra}/>', "#FFFFFF", "#C8CCD6", 3)
                    + f'<path d="M20 40 L32 8 L50 32 L68 8 L80 40 Z" fill="{P["V"]}" stroke="{P["purpleDark"]}" stroke-width="2"/>'
                    + f'<circle cx="32" cy="8" r="5" fill="{P["Y"]}"/><circle cx="68" cy="8" r="5" fill="{P["Y"]}"/>'
                    + f'<circle cx="40" cy="56" r="4" fill="#1B1B2F"/><circle cx="60" cy="56" r="4" fill="#1B1B2F"/><circle cx="50" cy="66" r="6" fill="{P["R"]}"/>'
                    + '<path d="M36 76 Q50 86 64 76" stroke="#1B1B2F" stroke-width="3" fill="none" stroke-linecap="round"/>')
    art["Loading"] = (f'<rect width="100" height="100" fill="{P["pink"]}"/>'
                      + "".join(f'<rect x="{x}" width="8" height="100" fill="#FFFFFF" opacity="0.25"/>' for x in range(4, 100, 16))
                      + '<circle cx="50" cy="50" r="16" fill="#FFFFFF" opacity="0.85"/>'
                      + f'<path d="M50 38 A12 12 0 1 1 38 50" stroke="{P["V"]}" stroke-width="5" fill="none" stroke-linecap="round"/>')
    # The chapter's door at the top of the map: closed, open, and the ring that turns round it.
    door = "M20 96 L20 44 A30 30 0 0 1 80 44 L80 96 Z"
    art["MapDoor"] = (shadowed(path(door), "#B0703A", P["brownDark"], 3)
                      + '<path d="M50 18 L50 96" stroke="#7A4620" stroke-width="3"/>'
                      + "".join(f'<path d="M24 {y} L76 {y}" stroke="#7A4620" stroke-width="2" opacity="0.6"/>' for y in (52, 68, 84))
                      + shadowed(circle(62, 62, 5), P["gold"], P["goldDark"], 1.5, shine=False))
    art["MapDoorOpen"] = (shadowed(path(door), "#3B2466", P["purpleDark"], 3, shine=False)
                          + '<path d="M26 96 L26 46 A24 24 0 0 1 74 46 L74 96 Z" fill="#FFE9A8" opacity="0.85"/>'
                          + '<path d="M34 96 L34 50 A16 16 0 0 1 66 50 L66 96 Z" fill="#FFFFFF" opacity="0.8"/>')
    art["MapDoorRing"] = ('<circle cx="50" cy="50" r="44" fill="none" stroke="#000000" stroke-width="9" opacity="0.18" transform="translate(2,3)"/>'
                          + f'<circle cx="50" cy="50" r="44" fill="none" stroke="{P["V"]}" stroke-width="9"/>'
                          + f'<circle cx="50" cy="50" r="44" fill="none" stroke="#D9B3FF" stroke-width="3"/>'
                          + "".join(shadowed(circle(round(50 + 44 * math.cos(math.radians(a)), 1), round(50 + 44 * math.sin(math.radians(a)), 1), 6), P["gold"], P["goldDark"], 1.5, shine=False)
                                    for a in range(0, 360, 45)))
    art["MapFinger"] = shadowed(path("M40 90 L36 50 Q34 40 42 40 L44 16 Q46 8 52 10 Q56 12 56 20 L56 44 L70 46 Q78 48 76 60 L72 84 Q70 92 62 92 Z"), "#FFE0C2", "#C98A5B", 3)
    art["Lightning"] = shadowed(poly([(58, 4), (22, 56), (46, 56), (36, 96), (80, 38), (54, 38), (66, 4)]), P["Y"], P["O"], 3)
    art["MultyExplosionEffect"] = (poly(star_points(50, 50, 48, 22, 8)).format(fill="#FFF3B0", extra=' opacity="0.75"')
                                   + '<circle cx="50" cy="50" r="18" fill="#FFFFFF" opacity="0.85"/>')
    art["BoneFly"] = shadowed(path("M22 36 A10 10 0 1 1 34 26 L66 58 A10 10 0 1 1 76 70 A10 10 0 1 1 64 76 L30 44 A10 10 0 1 1 22 36 Z"), "#FFF6E0", "#C7B28A", 3)
    art["CookieMaker"] = shadowed(rect(10, 16, 80, 72, 12), "#9A5A2B", "#5E3418", 3) + '<circle cx="50" cy="52" r="20" fill="#D9A35F"/><circle cx="44" cy="46" r="3" fill="#7A4620"/><circle cx="56" cy="58" r="3" fill="#7A4620"/>'
    art["DoubleSweetStage"] = panel("#FFE3F0", P["pink"])
    art["DragonEggBreak"] = shadowed('<ellipse cx="50" cy="56" rx="30" ry="36" fill="{fill}"{extra}/>', "#DFF5D8", P["greenDark"], 3) + '<path d="M22 50 L34 42 L44 54 L56 42 L68 54 L78 46" stroke="#2E7D32" stroke-width="3" fill="none"/>'
    art["GiftBoard"] = panel("#FFF4DA", "#C98A4B")
    art["GiftBox"] = icon_box(P["R"], P["gold"])
    art["PreGiftBox"] = icon_box(P["B"], P["Y"])
    art["RewardGiftPack"] = icon_box(P["V"], P["gold"])
    art["NovicePack"] = icon_box(P["G"], P["Y"])
    art["PackInMap"] = icon_box(P["O"], "#FFFFFF")
    art["GoldChest"] = shadowed(rect(12, 36, 76, 52, 8), "#9A5A2B", "#5E3418", 3) + shadowed(path("M12 40 Q12 14 50 14 Q88 14 88 40 Z"), "#B8733A", "#5E3418", 3, shine=False) + f'<rect x="12" y="36" width="76" height="8" fill="{P["gold"]}"/><rect x="44" y="40" width="12" height="16" rx="3" fill="{P["gold"]}"/>'
    for k in (1, 2, 3):
        art[f"GoldChest_liwu_{k}"] = art["GoldChest"]
    art["GoldPack"] = shadowed(path("M24 30 Q50 10 76 30 L84 84 Q50 96 16 84 Z"), "#9A5A2B", "#5E3418", 3) + '<g transform="translate(30,40) scale(0.4)">' + icon_coin() + "</g>"
    art["MagicBottle"] = shadowed(path("M40 10 H60 V34 L80 80 A8 8 0 0 1 72 90 H28 A8 8 0 0 1 20 80 L40 34 Z"), "#E8F7FF", "#6FB7E0", 3) + f'<path d="M28 64 H72 L78 80 A6 6 0 0 1 72 86 H28 A6 6 0 0 1 22 80 Z" fill="{P["V"]}"/>'
    art["Tool"] = booster(0)
    art["VictoryChoiceBg"] = panel("#FFF4DA", "#C98A4B")
    return art


def goals(pieces_art):
    """Goal icons: the very picture of the board piece the goal counts."""
    table = {9: "GoldKey", 10: "Specail", 34: "ColorBomb", 36: "CookieDog", 37: "PearlShell",
             39: "CookieClown", 44: "IceCream", 48: "FlowerStringUp", 61: "Block1",
             67: "ChemicalBottle", 73: "Big_Col_IceBear", 79: "TataGum", 80: "Pudding",
             84: "Lamp", 91: "Bone91", 99: "CocoPetal", 100: "GopherBaseCandy"}
    art = {f"Goal {n}": pieces_art[name] for n, name in table.items()}
    # The goals by the names the level's curtain shows them by.
    named = {"Stone": "Block1", "FlowerString": "FlowerStringUp", "CocoFlower": "CocoPetal",
             "Special P": "Specail", "Special B": "Wrapped", "Bottle": "ChemicalBottle"}
    art.update({goal: pieces_art[name] for goal, name in named.items()})
    for word, c in (("Red", "R"), ("Green", "G"), ("Blue", "B"), ("Yellow", "Y"),
                    ("Purple", "V"), ("Orange", "O"), ("Bless", "Bless")):
        art[word] = candy(c)
    # Board pieces by their kind's name, for a piece whose view draws nothing.
    kinds = {"Item_Hen": "Hen", "FlowerState1": "Flower", "FlowerState2": "Flower",
             "FlowerState3": "Flower", "FlowerCollect": "Flower", "Bottle_Item": "ChemicalBottle",
             "IceBlock": "Ice", "GemBoxClose": "GemBox", "GemBoxOpen": "GemBox",
             "Extend": "ExtendBomb", "Pudding_Mechine": "PuddingMechine",
             "BoneCookie1": "BoneCookie", "BoneCookie2": "Cookie2", "Bone2_Row": "Bone",
             "Bone2_Col": "Bone", "Bone4": "Bone", "Bone6_Row": "Bone", "Bone6_Col": "Bone",
             "Bone8_Row": "Bone", "Bone8_Col": "Bone", "CocoField": "CocoField0", "Boss": "BossBlock"}
    art.update({kind: pieces_art[name] for kind, name in kinds.items()})
    for c in ("G", "Y", "B", "R", "V", "O"):
        art[f"Book_{c}"] = pieces_art["Book"].replace("#3A7BF0", P[c]).replace("#1F4FA8", darker(P[c]))
        art[f"Stone_{c}"] = stone(1, lighter(P[c], 0.3))
    art["Scoreched"] = tile("#4A3A30", "#2B211B")
    art["Book G"] = pieces_art["Book"].replace("#3A7BF0", P["G"]).replace("#1F4FA8", P["greenDark"])
    art["Cream"] = (shadowed(path("M18 80 Q14 60 34 56 Q26 40 44 34 Q40 18 56 14 Q60 28 70 34 Q88 40 80 56 Q92 64 84 80 Z"),
                             "#FFF8EC", "#D9C6A0", 3)
                    + f'<circle cx="56" cy="12" r="7" fill="{P["R"]}"/>')
    return art


def widgets():
    """The widget kit's frames, buttons and bars: near-white shapes that the window tints with
    each widget's own colour, stretchable (nine parts) so one picture fits every size. Only the
    middle third of each picture stretches, so rims, shadows and highlights stay in the edges."""
    art = {}
    # A panel: rounded body, thin darker rim, soft shadow under it, a highlight along the top.
    art["UiPanel"] = (
        '<rect x="4" y="9" width="88" height="85" rx="22" fill="#000000" opacity="0.10"/>'
        '<rect x="4" y="7" width="88" height="83" rx="22" fill="#000000" opacity="0.14"/>'
        '<rect x="4" y="3" width="88" height="84" rx="22" fill="#C4C4C4"/>'
        '<rect x="6" y="5" width="84" height="79" rx="20" fill="#EFEFEF"/>'
        '<rect x="14" y="8" width="68" height="9" rx="4.5" fill="#FFFFFF" opacity="0.8"/>', 96, 96, 32)
    # A pop-up's frame: a wider rim round a lighter face, a deeper shadow.
    art["UiFrame"] = (
        '<rect x="6" y="14" width="148" height="144" rx="38" fill="#000000" opacity="0.12"/>'
        '<rect x="6" y="10" width="148" height="142" rx="38" fill="#000000" opacity="0.16"/>'
        '<rect x="6" y="4" width="148" height="144" rx="38" fill="#BDBDBD"/>'
        '<rect x="13" y="11" width="134" height="130" rx="31" fill="#F4F4F4"/>'
        '<rect x="26" y="15" width="108" height="12" rx="6" fill="#FFFFFF" opacity="0.85"/>', 160, 160, 56)
    # A button: a face over a darker lip (it reads as raised), a gloss band on the face.
    art["UiButton"] = (
        '<rect x="4" y="12" width="88" height="82" rx="24" fill="#000000" opacity="0.20"/>'
        '<rect x="3" y="8" width="90" height="82" rx="24" fill="#8E8E8E"/>'
        '<rect x="3" y="3" width="90" height="80" rx="24" fill="#E6E6E6"/>'
        '<rect x="12" y="8" width="72" height="14" rx="7" fill="#FFFFFF" opacity="0.6"/>', 96, 96, 34)
    # A bar (track or fill): a pill with a shine along its upper half and a shade below.
    art["UiBar"] = (
        '<rect x="0" y="2" width="96" height="46" rx="23" fill="#000000" opacity="0.16"/>'
        '<rect x="0" y="0" width="96" height="44" rx="22" fill="#E4E4E4"/>'
        '<rect x="0" y="30" width="96" height="14" rx="7" fill="#000000" opacity="0.08"/>'
        '<rect x="10" y="6" width="76" height="10" rx="5" fill="#FFFFFF" opacity="0.6"/>', 96, 48, 24)
    # A strip across the whole screen (top and bottom bars): no side edges, a shadow below.
    art["UiStrip"] = (
        '<rect x="0" y="0" width="96" height="96" fill="#000000" opacity="0.12"/>'
        '<rect x="0" y="0" width="96" height="92" fill="#000000" opacity="0.14"/>'
        '<rect x="0" y="0" width="96" height="88" fill="#EDEDED"/>'
        '<rect x="0" y="84" width="96" height="4" fill="#BDBDBD"/>'
        '<rect x="0" y="0" width="96" height="5" fill="#FFFFFF" opacity="0.7"/>', 96, 96, 32)
    # The curtain's spinner: a ring of dots fading round it (it turns as a whole).
    dots = []
    for i in range(10):
        a = math.radians(-90 + 36 * i)
        dots.append(f'<circle cx="{50 + 34 * math.cos(a):.1f}" cy="{50 + 34 * math.sin(a):.1f}" '
                    f'r="{5 + 0.6 * i:.1f}" fill="#FFFFFF" opacity="{0.25 + 0.075 * i:.2f}"/>')
    art["UiSpinner"] = ('<circle cx="51" cy="53" r="36" fill="none" stroke="#000000" stroke-width="4" '
                        'opacity="0.08"/>' + "".join(dots))
    # A soft round shadow on the ground.
    art["UiShadow"] = ('<ellipse cx="50" cy="20" rx="48" ry="18" fill="#000000" opacity="0.25"/>'
                       '<ellipse cx="50" cy="20" rx="36" ry="12" fill="#000000" opacity="0.35"/>'
                       '<ellipse cx="50" cy="20" rx="22" ry="7" fill="#000000" opacity="0.4"/>', 100, 40)
    return art



# ---- the activities ------------------------------------------------------------------------
def tick_badge(cx=74, cy=74, r=15):
    """A green round badge with a white tick: a step or a day that is done."""
    return (shadowed(circle(cx, cy, r), P["G"], P["greenDark"], 2, shine=False)
            + f'<path d="M{cx - 8} {cy} L{cx - 2} {cy + 6} L{cx + 8} {cy - 6}" stroke="#FFFFFF" '
              'stroke-width="4.5" fill="none" stroke-linecap="round" stroke-linejoin="round"/>')


def glow(col=None, r=48):
    c = col or P["gold"]
    return (f'<circle cx="50" cy="52" r="{r}" fill="{c}" opacity="0.35"/>'
            f'<circle cx="50" cy="52" r="{r - 7}" fill="{c}" opacity="0.35"/>')


def sparkle(cx, cy, r, col="#FFFFFF", op=0.9):
    return poly(star_points(cx, cy, r, r * 0.3, 4, -90)).format(fill=col, extra=f' opacity="{op}"')


def small(body, x, y, k):
    """A picture of the 100-unit box drawn at (x, y), scaled by k."""
    return f'<g transform="translate({x},{y}) scale({k})">{body}</g>'


def ice_step(state):
    shape = poly(ngon(50, 52, 40, 8, -67.5))
    if state == "Ahead":
        b = shadowed(shape, "#D5E4F0", "#8FA9C0", 3)
    else:
        b = glow() if state == "Current" else ""
        b += shadowed(shape, P["ice"], P["iceDark"], 3)
    b += ('<path d="M30 40 L42 30 M30 58 L54 34 M60 74 L74 60" stroke="#FFFFFF" stroke-width="4" '
          'stroke-linecap="round" opacity="0.75"/>')
    if state == "Current":
        b += sparkle(70, 28, 9) + sparkle(28, 72, 6)
    if state == "Passed":
        b += tick_badge()
    return b


def shell_closed(fill, rim):
    b = shadowed(path("M50 88 L14 52 A38 36 0 0 1 86 52 Z"), fill, rim, 3)
    for a in (-60, -30, 0, 30, 60):
        x = 50 + 34 * math.sin(math.radians(a))
        y = 52 - 30 * math.cos(math.radians(a))
        b += (f'<path d="M50 84 L{x:.1f} {y:.1f}" stroke="{rim}" stroke-width="2.5" '
              'stroke-linecap="round" opacity="0.6"/>')
    b += f'<rect x="40" y="82" width="20" height="10" rx="4" fill="{rim}"/>'
    return b


def shell_open(fill, rim, pearl=True):
    # The lid raised behind, the bowl in front with the pearl in it.
    b = shadowed(path("M50 54 L18 30 A34 26 0 0 1 82 30 Z"), lighter(fill, 0.25), rim, 3, shine=False)
    b += ('<path d="M50 52 L34 26 M50 52 L50 18 M50 52 L66 26" stroke="' + rim
          + '" stroke-width="2" opacity="0.5"/>')
    if pearl:
        b += shadowed(circle(50, 60, 13), "#FFFFFF", "#D9C6D9", 2, shine_at=(46, 56), shine_r=(5, 3))
    b += shadowed(path("M10 62 Q50 54 90 62 Q80 92 50 92 Q20 92 10 62 Z"), fill, rim, 3, shine=False)
    b += (f'<path d="M26 70 Q30 84 40 88 M50 66 V90 M74 70 Q70 84 60 88" stroke="{rim}" '
          'stroke-width="2" fill="none" opacity="0.55"/>')
    return b


def pearl_step(state):
    if state == "Ahead":
        return shell_closed("#E7D3DC", "#A98A9A")
    b = glow() if state == "Current" else ""
    b += shell_open("#FFC9D8", "#D9778F")
    if state == "Current":
        b += sparkle(74, 22, 8)
    if state == "Passed":
        b += tick_badge(78, 78, 14)
    return b


def chest(body, lid, band, open_=False):
    b = ""
    if open_:
        b += glow(P["Y"], 46)
        b += shadowed(path("M14 44 Q14 12 50 12 Q86 12 86 44 Z"), lid, darker(lid, 0.6), 3, shine=False)
        b += '<ellipse cx="50" cy="46" rx="34" ry="8" fill="#3A2410"/>'
        b += "".join(f'<circle cx="{x}" cy="{y}" r="8" fill="{P["gold"]}" stroke="{P["goldDark"]}" stroke-width="2"/>'
                     for x, y in ((38, 44), (52, 40), (64, 45)))
        b += sparkle(72, 24, 8) + sparkle(28, 28, 6)
    b += shadowed(rect(12, 44, 76, 44, 8), body, darker(body, 0.6), 3, shine=False)
    b += f'<rect x="12" y="54" width="76" height="7" fill="{band}"/>'
    if not open_:
        b += shadowed(path("M12 48 Q12 20 50 20 Q88 20 88 48 Z"), lid, darker(lid, 0.6), 3)
        b += f'<rect x="12" y="44" width="76" height="7" fill="{band}"/>'
    b += f'<rect x="43" y="48" width="14" height="18" rx="4" fill="{band}" stroke="{darker(band, 0.7)}" stroke-width="2"/>'
    return b


def marker():
    b = shadowed(path("M50 94 C38 74 18 60 18 38 A32 32 0 0 1 82 38 C82 60 62 74 50 94 Z"), P["R"], P["redDark"], 3)
    b += '<circle cx="50" cy="38" r="20" fill="#FFFFFF"/>'
    b += poly(star_points(50, 39, 14, 6)).format(fill=P["gold"], extra=f' stroke="{P["goldDark"]}" stroke-width="1.5"')
    return b


def head_frame(big, vip):
    rim, face = (P["gold"], P["goldDark"]) if vip else ("#D9A35F", "#9A5A2B")
    if big:
        b = shadowed(rect(6, 6, 88, 88, 24), rim, face, 3)
        b += f'<rect x="16" y="16" width="68" height="68" rx="16" fill="#FFF4DA" stroke="{face}" stroke-width="2"/>'
        if vip:
            b += "".join(f'<circle cx="{x}" cy="{y}" r="5" fill="{c}" stroke="#FFFFFF" stroke-width="1.5"/>'
                         for (x, y), c in zip(((50, 8), (8, 50), (92, 50), (50, 92)), ("#3FD0E8", P["R"], P["R"], "#3FD0E8")))
        return b
    b = shadowed(circle(50, 50, 40), rim, face, 4)
    b += f'<circle cx="50" cy="50" r="26" fill="{lighter(rim, 0.35)}"/>'
    if vip:
        b += f'<path d="M30 60 L32 38 L42 48 L50 32 L58 48 L68 38 L70 60 Z" fill="{P["goldDark"]}"/>'
    else:
        b += poly(star_points(50, 52, 20, 9)).format(fill=face, extra="")
    return b


PIPS = {1: [(50, 50)], 2: [(34, 34), (66, 66)], 3: [(32, 32), (50, 50), (68, 68)],
        4: [(33, 33), (67, 33), (33, 67), (67, 67)],
        5: [(32, 32), (68, 32), (50, 50), (32, 68), (68, 68)],
        6: [(33, 30), (67, 30), (33, 50), (67, 50), (33, 70), (67, 70)]}


def die(face, rot=0.0, sx=1.0, sy=1.0, trail=False):
    b = shadowed(rect(14, 14, 72, 72, 18), "#FFFFFF", "#B8BFCC", 3, shine_at=(32, 28), shine_r=(10, 5))
    for x, y in PIPS[face]:
        r, c = (10, P["R"]) if face == 1 else (7, "#2B2B3A")
        b += f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c}"/>'
    g = f'<g transform="translate(50 54) rotate({rot}) scale({sx} {sy}) translate(-50 -54)">{b}</g>'
    if trail:
        g = ('<path d="M8 70 Q4 46 16 28 M92 30 Q96 54 84 72" stroke="#FFFFFF" stroke-width="5" '
             'fill="none" stroke-linecap="round" opacity="0.55"/>') + g
    return g


def gold_ball(kind=None):
    b = shadowed(circle(50, 50, 40), P["gold"], P["goldDark"], 3)
    return b + (overlay(kind) if kind else "")


def moves_badge():
    b = shadowed(circle(50, 50, 40), P["G"], P["greenDark"], 3)
    b += '<path d="M24 50 H44 M34 40 V60" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round"/>'
    b += ('<path d="M54 32 H74 L62 48 Q76 48 76 59 Q76 72 62 72 Q55 72 51 67" stroke="#FFFFFF" '
          'stroke-width="7" fill="none" stroke-linecap="round" stroke-linejoin="round"/>')
    return b


def lollipop_head(c):
    col = P[c]
    b = shadowed(circle(50, 50, 38), col, darker(col), 3, shine=False)
    b += ('<path d="M50 50 m-6 0 a6 6 0 1 1 12 0 a12 12 0 1 1 -24 0 a18 18 0 1 1 36 0 '
          'a24 24 0 1 1 -48 0" stroke="#FFFFFF" stroke-width="5" fill="none" opacity="0.85" stroke-linecap="round"/>')
    b += '<ellipse cx="36" cy="32" rx="10" ry="6" fill="#FFFFFF" opacity="0.45" transform="rotate(-30 36 32)"/>'
    return b


def lollipop_wrapped(c):
    col = P[c]
    b = small(lollipop_head(c), 14, 14, 0.72)
    # The wrapper: twisted ends either side, clear film over the sweet, creases.
    for side in (-1, 1):
        x0 = 50 + side * 30
        x1 = 50 + side * 48
        b += shadowed(poly([(x0, 50), (x1, 34), (x1 - side * 4, 50), (x1, 66)]), lighter(col, 0.55), darker(col, 0.8), 2, shine=False)
    b += f'<circle cx="50" cy="50" r="32" fill="#FFFFFF" opacity="0.35" stroke="{lighter(col, 0.3)}" stroke-width="3"/>'
    b += '<path d="M30 36 L40 44 M60 30 L64 40 M62 66 L70 58" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round" opacity="0.8"/>'
    return b


def egg_broken(dot):
    shell, rim = "#FFF8EC", "#D9C6A0"
    b = shadowed(path("M20 58 L30 50 L38 60 L48 48 L58 60 L66 50 L80 58 A30 34 0 0 1 20 58 Z"), shell, rim, 3, shine=False)
    b += f'<circle cx="40" cy="74" r="4" fill="{dot}"/><circle cx="62" cy="80" r="3.5" fill="{dot}"/>'
    # The top of the shell, knocked off and tipping away.
    b += ('<g transform="rotate(24 66 24)">'
          + shadowed(path("M40 36 A26 28 0 0 1 92 36 L84 42 L76 34 L66 44 L56 34 L48 42 Z"), shell, rim, 3)
          + f'<circle cx="70" cy="22" r="4" fill="{dot}"/></g>')
    b += '<path d="M28 40 L22 34 M50 30 L48 22" stroke="#FFDB1A" stroke-width="4" stroke-linecap="round"/>'
    return b


def lucky_item(k):
    g, gd = P["gold"], P["goldDark"]
    if k == 0:  # a crown
        b = shadowed(path("M16 76 L12 32 L32 50 L50 22 L68 50 L88 32 L84 76 Z"), g, gd, 3)
        b += f'<rect x="16" y="70" width="68" height="10" rx="3" fill="{gd}"/>'
        return b + "".join(f'<circle cx="{x}" cy="60" r="5" fill="{c}"/>' for x, c in ((32, P["R"]), (50, "#3FD0E8"), (68, P["G"])))
    if k == 1:
        return icon_gem()
    if k == 2:
        return icon_key()
    if k == 3:  # a four-leaf clover
        b = f'<path d="M50 56 Q56 76 70 90" stroke="{P["greenDark"]}" stroke-width="6" fill="none" stroke-linecap="round"/>'
        for a in (0, 90, 180, 270):
            b += f'<g transform="rotate({a} 50 48)">' + shadowed(path("M50 48 C34 40 32 16 44 14 C48 14 50 18 50 22 C50 18 52 14 56 14 C68 16 66 40 50 48 Z"), P["G"], P["greenDark"], 2, shine=False) + "</g>"
        return b + '<circle cx="50" cy="48" r="5" fill="#2E7D32"/>'
    if k == 4:  # a bell
        b = shadowed(path("M50 14 C30 14 26 34 26 50 C26 62 18 68 14 74 H86 C82 68 74 62 74 50 C74 34 70 14 50 14 Z"), g, gd, 3)
        b += f'<circle cx="50" cy="82" r="8" fill="{gd}"/><rect x="46" y="6" width="8" height="10" rx="3" fill="{gd}"/>'
        return b
    # a horseshoe
    b = shadowed(path("M22 86 L16 50 A34 34 0 0 1 84 50 L78 86 L62 86 L66 52 A16 16 0 0 0 34 52 L38 86 Z"), "#B8BFCC", "#5B6372", 3)
    return b + "".join(f'<circle cx="{x}" cy="{y}" r="3" fill="#5B6372"/>' for x, y in ((25, 74), (22, 56), (30, 36), (75, 74), (78, 56), (70, 36)))


def clock_badge(cx=72, cy=72):
    return (f'<circle cx="{cx}" cy="{cy}" r="17" fill="#FFFFFF" stroke="#5B6372" stroke-width="3"/>'
            f'<path d="M{cx} {cy - 10} V{cy} H{cx + 8}" stroke="#5B6372" stroke-width="3.5" fill="none" stroke-linecap="round"/>')


def emblem(name):
    """An activity's own sign, drawn in the 100-unit box (the calendar shows it on a badge)."""
    if name == "Ice":
        b = ""
        for a in (0, 60, 120):
            b += (f'<g transform="rotate({a} 50 50)"><path d="M50 14 V86 M50 26 L40 18 M50 26 L60 18 M50 74 L40 82 '
                  'M50 74 L60 82" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round" fill="none"/></g>')
        return b
    if name == "Pearl":
        return shell_open("#FFC9D8", "#D9778F")
    if name == "RichMan":
        return die(5, -12)
    if name == "OneWin":  # a flame: wins in a row
        return (shadowed(path("M50 90 C26 90 18 70 24 54 C28 44 36 40 36 26 C48 34 52 44 50 54 C58 48 60 36 58 24 C76 36 84 58 76 74 C72 84 62 90 50 90 Z"), P["O"], "#C2410C", 3)
                + shadowed(path("M50 86 C40 86 36 76 40 68 C44 62 48 60 48 52 C56 58 62 66 60 74 C58 82 54 86 50 86 Z"), P["Y"], P["O"], 2, shine=False))
    if name == "TotalWin":  # a cup
        b = shadowed(path("M28 16 H72 V40 A22 22 0 0 1 28 40 Z"), P["gold"], P["goldDark"], 3)
        b += f'<path d="M28 24 H16 Q14 44 32 48 M72 24 H84 Q86 44 68 48" stroke="{P["goldDark"]}" stroke-width="5" fill="none"/>'
        b += f'<rect x="44" y="60" width="12" height="16" fill="{P["goldDark"]}"/>'
        b += shadowed(rect(30, 74, 40, 12, 4), P["gold"], P["goldDark"], 2, shine=False)
        return b + poly(star_points(50, 36, 10, 4)).format(fill="#FFFFFF", extra=' opacity="0.85"')
    if name == "DeliciousCandy":
        return '<rect x="46" y="56" width="8" height="38" rx="4" fill="#FFFFFF" stroke="#C8CCD6" stroke-width="2"/>' + small(lollipop_head("R"), 18, 6, 0.64)
    if name == "LuckyEggs":
        return shadowed('<ellipse cx="50" cy="54" rx="30" ry="38" fill="{fill}"{extra}/>', "#FFE58A", P["goldDark"], 3) + f'<path d="M22 56 L32 48 L42 58 L52 48 L62 58 L72 48 L79 54" stroke="{P["R"]}" stroke-width="5" fill="none" stroke-linejoin="round"/>'
    if name == "CandyBoom":  # a wrapped candy
        b = ""
        for side in (-1, 1):
            b += shadowed(poly([(50 + side * 22, 50), (50 + side * 46, 30), (50 + side * 40, 50), (50 + side * 46, 70)]), P["pink"], darker(P["pink"]), 2, shine=False)
        b += shadowed(circle(50, 50, 24), P["R"], P["redDark"], 3)
        return b + '<path d="M36 42 Q50 34 64 42 M34 56 Q50 48 66 56" stroke="#FFFFFF" stroke-width="4" fill="none" opacity="0.8"/>'
    if name == "Joker":
        return small(interface_joker(), 0, 0, 1)
    if name == "LilySale":  # a lily and a price tag
        b = ""
        for a in (-50, 0, 50):
            b += f'<g transform="rotate({a} 46 60)">' + shadowed('<ellipse cx="46" cy="36" rx="11" ry="24" fill="{fill}"{extra}/>', "#FFFFFF", "#E0C2D4", 2, shine=False) + "</g>"
        b += f'<circle cx="46" cy="58" r="7" fill="{P["Y"]}"/>'
        b += shadowed(path("M62 62 L80 62 L90 74 L80 86 L62 86 Z"), P["R"], P["redDark"], 2, shine=False) + '<circle cx="82" cy="74" r="3" fill="#FFFFFF"/>'
        return b
    if name == "ChallengeUnFullLevel":  # a star played again
        b = '<path d="M80 36 A34 34 0 1 0 84 58" stroke="#FFFFFF" stroke-width="7" fill="none" stroke-linecap="round"/>'
        b += '<path d="M72 22 L86 38 L68 42 Z" fill="#FFFFFF"/>'
        return b + shadowed(poly(star_points(50, 52, 22, 10)), P["gold"], P["goldDark"], 2, shine=False)
    if name == "Watering":  # a watering can
        b = shadowed(path("M24 40 H66 V80 A6 6 0 0 1 60 86 H30 A6 6 0 0 1 24 80 Z"), "#4DA8FF", "#1F6FBF", 3)
        b += '<path d="M66 54 L88 34" stroke="#1F6FBF" stroke-width="8" stroke-linecap="round"/><path d="M84 28 L94 38" stroke="#1F6FBF" stroke-width="6" stroke-linecap="round"/>'
        b += '<path d="M30 40 Q46 18 62 40" stroke="#1F6FBF" stroke-width="6" fill="none"/>'
        return b + '<circle cx="92" cy="50" r="3" fill="#BFE9FF"/><circle cx="86" cy="56" r="3" fill="#BFE9FF"/>'
    if name == "Fertilizer":  # a sprouting flower
        b = f'<path d="M50 88 V46" stroke="{P["greenDark"]}" stroke-width="6" stroke-linecap="round"/>'
        b += shadowed(path("M50 66 C36 66 26 58 24 46 C38 46 48 54 50 66 Z"), P["G"], P["greenDark"], 2, shine=False)
        b += shadowed(path("M50 60 C64 60 74 52 76 40 C62 40 52 48 50 60 Z"), P["G"], P["greenDark"], 2, shine=False)
        b += "".join(f'<g transform="rotate({a} 50 30)">' + shadowed('<ellipse cx="50" cy="16" rx="8" ry="13" fill="{fill}"{extra}/>', P["pink"], darker(P["pink"]), 2, shine=False) + "</g>" for a in range(0, 360, 72))
        return b + f'<circle cx="50" cy="30" r="8" fill="{P["Y"]}"/>'
    raise KeyError(name)


BADGE = {"Ice": ("#6FB7E0", "#2F7CB0"), "Pearl": ("#7FD3F0", P["seaDark"]), "RichMan": (P["G"], P["greenDark"]),
         "OneWin": ("#FF5A5F", P["redDark"]), "TotalWin": (P["V"], P["purpleDark"]),
         "DeliciousCandy": (P["pink"], "#C2185B"), "LuckyEggs": ("#FF9E40", "#C25E0B"),
         "CandyBoom": ("#FFD27A", P["goldDark"]), "Joker": (P["navyLight"], P["navy"]),
         "LilySale": (P["mint"], "#2E9C7E"), "ChallengeUnFullLevel": ("#4A56A6", P["navy"]),
         "Watering": (P["grass"], P["greenDark"]), "Fertilizer": ("#C98A4B", "#5E3418")}


def calendar_icon(name, locked):
    col, rim = BADGE[name]
    b = shadowed(circle(50, 50, 44), col, rim, 4, shine=False)
    b += small(emblem(name), 16, 16, 0.68)
    if locked:
        b += '<circle cx="50" cy="50" r="44" fill="#7C8596" opacity="0.6"/>'
        b += small(lock_small(), 40, 40, 0.6)
    return b


def calendar_button():
    b = shadowed(rect(12, 18, 76, 72, 12), "#FFFFFF", "#B8BFCC", 3, shine=False)
    b += f'<path d="M12 30 A12 12 0 0 1 24 18 H76 A12 12 0 0 1 88 30 V40 H12 Z" fill="{P["R"]}"/>'
    b += "".join(f'<rect x="{x}" y="10" width="8" height="18" rx="4" fill="#5B6372"/>' for x in (30, 62))
    for r_ in range(3):
        for c_ in range(4):
            b += f'<rect x="{22 + 15 * c_}" y="{48 + 12 * r_}" width="10" height="8" rx="2" fill="#C8CCD6"/>'
    return b + poly(star_points(72, 72, 13, 6)).format(fill=P["gold"], extra=f' stroke="{P["goldDark"]}" stroke-width="2"')


def interface_joker():
    return (shadowed('<ellipse cx="50" cy="62" rx="30" ry="30" fill="{fill}"{extra}/>', "#FFFFFF", "#C8CCD6", 3)
            + f'<path d="M20 40 L32 8 L50 32 L68 8 L80 40 Z" fill="{P["V"]}" stroke="{P["purpleDark"]}" stroke-width="2"/>'
            + f'<circle cx="32" cy="8" r="5" fill="{P["Y"]}"/><circle cx="68" cy="8" r="5" fill="{P["Y"]}"/>'
            + f'<circle cx="40" cy="56" r="4" fill="#1B1B2F"/><circle cx="60" cy="56" r="4" fill="#1B1B2F"/><circle cx="50" cy="66" r="6" fill="{P["R"]}"/>'
            + '<path d="M36 76 Q50 86 64 76" stroke="#1B1B2F" stroke-width="3" fill="none" stroke-linecap="round"/>')


def candy_tree():
    b = '<ellipse cx="50" cy="92" rx="34" ry="6" fill="#000000" opacity="0.2"/>'
    b += shadowed(path("M44 92 L46 60 L38 50 L44 48 L50 56 L56 46 L62 50 L54 60 L56 92 Z"), "#9A5A2B", "#5E3418", 3, shine=False)
    for cx, cy, r in ((50, 34, 26), (28, 46, 18), (72, 46, 18)):
        b += shadowed(circle(cx, cy, r), P["grass"], P["greenDark"], 3, shine=False)
    b += '<ellipse cx="40" cy="22" rx="10" ry="6" fill="#FFFFFF" opacity="0.35" transform="rotate(-25 40 22)"/>'
    for (cx, cy), c in zip(((36, 30), (60, 24), (26, 50), (50, 46), (72, 52), (64, 36)), ("R", "Y", "V", "O", "B", "R")):
        b += shadowed(circle(cx, cy, 6), P[c], darker(P[c]), 1.5, dx=1, dy=1.5, shine=False)
    return b


def potted_flower():
    b = f'<path d="M50 62 V30" stroke="{P["greenDark"]}" stroke-width="5"/>'
    b += shadowed(path("M50 52 C38 52 30 46 28 36 C40 36 48 42 50 52 Z"), P["G"], P["greenDark"], 2, shine=False)
    b += "".join(f'<g transform="rotate({a} 50 26)">' + shadowed('<ellipse cx="50" cy="12" rx="8" ry="13" fill="{fill}"{extra}/>', P["pink"], darker(P["pink"]), 2, shine=False) + "</g>" for a in range(0, 360, 72))
    b += f'<circle cx="50" cy="26" r="8" fill="{P["Y"]}"/>'
    b += shadowed(path("M24 62 H76 L70 92 H30 Z"), "#D9733A", "#8A3E16", 3)
    return b + '<rect x="20" y="60" width="60" height="9" rx="3" fill="#B85A26"/>'


def claw_machine():
    b = shadowed(rect(14, 6, 72, 88, 10), P["pink"], "#C2185B", 3, shine=False)
    b += '<rect x="22" y="16" width="56" height="46" rx="6" fill="#BFE9FF" opacity="0.9"/>'
    b += '<path d="M50 16 V32 M42 40 L50 32 L58 40 M42 40 L40 46 M58 40 L60 46" stroke="#5B6372" stroke-width="3.5" fill="none" stroke-linecap="round"/>'
    for (cx, cy), c in zip(((32, 56), (44, 54), (56, 56), (68, 55)), ("R", "Y", "G", "V")):
        b += f'<circle cx="{cx}" cy="{cy}" r="6" fill="{P[c]}"/>'
    b += '<rect x="22" y="68" width="34" height="16" rx="4" fill="#FFFFFF" opacity="0.8"/>'
    return b + f'<circle cx="68" cy="76" r="7" fill="{P["Y"]}" stroke="{P["goldDark"]}" stroke-width="2"/>'


def big_heart(locked=True):
    b = glow(P["pink"], 46)
    b += icon_heart(P["pink"]).replace(darker(P["pink"]), "#C2185B")
    b += '<path d="M50 30 V84 M14 40 Q50 52 86 40" stroke="#FFDB1A" stroke-width="5" fill="none" opacity="0.9"/>'
    if locked:
        b += small(lock_small(), 36, 30, 0.55)
    return b


def cake(tiers):
    b = '<ellipse cx="50" cy="90" rx="40" ry="6" fill="#000000" opacity="0.18"/>'
    cols = [P["pink"], "#FFF8EC", P["mint"]]
    for i in range(tiers):
        w = 70 - 16 * i
        y = 70 - 20 * i
        b += shadowed(rect(50 - w / 2, y, w, 20, 6), cols[i % 3], darker(cols[i % 3], 0.75), 2, shine=False)
        b += f'<path d="M{50 - w / 2 + 2} {y + 4} Q{50 - w / 4} {y + 10} {50} {y + 4} Q{50 + w / 4} {y + 10} {50 + w / 2 - 2} {y + 4}" stroke="#FFFFFF" stroke-width="4" fill="none"/>'
    top = 70 - 20 * (tiers - 1)
    return b + f'<circle cx="50" cy="{top - 6}" r="7" fill="{P["R"]}"/>'


def hammer(col=None):
    c = col or P["gold"]
    b = '<rect x="46" y="40" width="10" height="54" rx="4" fill="#9A5A2B" stroke="#5E3418" stroke-width="2" transform="rotate(-30 50 50)"/>'
    b += '<g transform="rotate(-30 50 50)">' + shadowed(rect(22, 14, 58, 30, 8), c, darker(c), 3) + "</g>"
    return b


def activities(art):
    for state in ("Ahead", "Current", "Passed"):
        art[f"Ice_Step_{state}"] = ice_step(state)
        art[f"Pearl_Step_{state}"] = pearl_step(state)
    art["Pearl_GiftBox"] = shell_closed("#FFE3F0", "#D9778F") + small(icon_box(P["pink"], "#FFFFFF"), 32, 30, 0.36)
    art["Pearl_GiftBox_Open"] = glow() + shell_open("#FFE3F0", "#D9778F")
    art["RichMan_Box_Close"] = chest("#8A4B2A", "#B8733A", P["gold"])
    art["RichMan_Box_Open"] = chest("#8A4B2A", "#B8733A", P["gold"], open_=True)
    art["Activity_Marker"] = marker()
    for vip in (False, True):
        for big in (True, False):
            art["HeadFrame" + ("Vip" if vip else "") + ("Big" if big else "Small")] = head_frame(big, vip)
    # The die: four tumbling frames, then each face landing in three (squashed, bouncing, at rest).
    for i, (face, rot) in enumerate(((2, 18), (5, 42), (3, 66), (6, 84))):
        art[f"Dice_Roll_{i}"] = die(face, rot, 0.92, 0.92, trail=True)
    for face in range(1, 7):
        for i, (rot, sx, sy) in enumerate(((8, 1.1, 0.88), (-4, 0.95, 1.06), (0, 1, 1))):
            art[f"Dice_Face_{face}_{i}"] = die(face, rot, sx, sy)
    # The gifts a level start can hand out: specials of no colour yet, by colour, and moves.
    art["Gift Five"] = colour_bomb()
    art["Gift Cross"] = gold_ball("CrossMarch")
    art["Gift Line"] = gold_ball("FourMarch_Row")
    art["Gift Moves"] = moves_badge()
    for c in ("G", "Y", "B", "R", "V", "O"):
        art[f"Gift Cross {c}"] = candy(c) + overlay("CrossMarch")
        art[f"Gift Row {c}"] = candy(c) + overlay("FourMarch_Row")
        art[f"Gift Column {c}"] = candy(c) + overlay("FourMarch_Column")
    # Lollipops by the event's colour order, bare and in their wrappers.
    for i, c in enumerate(("G", "Y", "B", "R", "V", "O")):
        art[f"Lollipop {i}"] = lollipop_head(c)
        art[f"Lollipop Locked {i}"] = lollipop_wrapped(c)
    art["Egg Broken"] = egg_broken("#8ED1F0")
    art["Egg Pink Broken"] = egg_broken("#FF99C8")
    for k in range(6):
        art[f"LuckyItem {k}"] = lucky_item(k)
        art[f"Item_{k}"] = lucky_item(k)
    # The monthly calendar.
    art["Calendar_Item_Unfinish"] = panel("#FFF4DA", "#C98A4B")
    art["Calendar_Item_Finish"] = panel("#E3F7D6", P["greenDark"]) + sparkle(84, 16, 7) + sparkle(14, 86, 5)
    art["Calendar_Finished"] = (f'<path d="M30 60 L22 94 L36 86 L44 96 L50 64 Z M70 60 L78 94 L64 86 L56 96 L50 64 Z" fill="{P["R"]}"/>'
                                + shadowed(circle(50, 44, 36), P["G"], P["greenDark"], 4)
                                + '<path d="M32 44 L46 58 L70 32" stroke="#FFFFFF" stroke-width="9" fill="none" stroke-linecap="round" stroke-linejoin="round"/>')
    art["Calendar_Button"] = calendar_button()
    for name in BADGE:
        art[f"Calendar_{name}"] = calendar_icon(name, False)
        art[f"Calendar_{name}_Lock"] = calendar_icon(name, True)
    # Rewards by kind (the tips' icons) and the claim's own kinds.
    art["Reward_Gold"] = icon_coin()
    art["Reward_Lollipop"] = art["Lollipop"]
    art["Reward_Rocket"] = art["Rocket"]
    art["Reward_FlyingSaucer"] = art["FlyingSaucer"]
    art["Reward_Heart"] = icon_heart()
    art["Reward_FreeHeart"] = icon_heart() + clock_badge()
    art["Reward_PreItemCol"] = gold_ball("FourMarch_Column")
    art["Reward_PreItemCross"] = gold_ball("CrossMarch")
    art["Reward_PreItemFive"] = colour_bomb()
    art["Reward_Step"] = moves_badge()
    art["FreeHeart"] = art["Reward_FreeHeart"]
    for k in ("Lollipop", "Rocket", "FlyingSaucer"):
        art[f"Free{k}"] = small(art[k], 0, 0, 0.9) + clock_badge()
    art["ValentineDay"] = (icon_heart(P["pink"])
                           + '<path d="M50 40 L32 30 L32 50 Z M50 40 L68 30 L68 50 Z" fill="#FFFFFF" stroke="#C2185B" stroke-width="2"/>'
                           + '<circle cx="50" cy="40" r="5" fill="#C2185B"/>')
    art["NoAds"] = (shadowed(rect(16, 28, 68, 46, 8), P["navyLight"], P["navy"], 3, shine=False)
                    + '<path d="M44 40 L60 51 L44 62 Z" fill="#FFFFFF"/>'
                    + f'<circle cx="50" cy="51" r="38" fill="none" stroke="{P["R"]}" stroke-width="8"/>'
                    + f'<path d="M24 24 L76 78" stroke="{P["R"]}" stroke-width="8" stroke-linecap="round"/>')
    # Skeletons of the activities, one picture each (and one per skin that changes its look).
    art["ActivityGiftBox"] = icon_box(P["V"], P["gold"])
    for k, (col, rib, sc) in enumerate(((P["B"], P["Y"], 0.8), (P["R"], P["gold"], 0.9), (P["gold"], P["R"], 1.0)), 1):
        off = 50 * (1 - sc)
        art[f"ActivityGiftBox_liwu_{k}"] = small(icon_box(col, rib), off, off * 2 if sc < 1 else 0, sc)
    art["CandyBoomClaw"] = claw_machine()
    art["WateringTree"] = candy_tree()
    art["FertilizerFlower"] = potted_flower()
    art["FertilizerLineReward"] = glow(P["Y"], 44) + small(icon_box(P["G"], P["Y"]), 14, 14, 0.72)
    art["ValentineCenter"] = big_heart()
    art["DoubleSweetClaim"] = (small(emblem("CandyBoom"), -8, 8, 0.8) + small(emblem("DeliciousCandy"), 28, -2, 0.8)
                               + sparkle(80, 16, 8) + sparkle(16, 20, 6))
    art["DoubleSweetRun"] = cake(3)
    art["IceGiftPack"] = (icon_box("#6FB7E0", "#FFFFFF")
                          + '<path d="M8 30 Q20 18 34 26 Q50 16 66 26 Q80 18 92 30 L92 36 H8 Z" fill="#FFFFFF"/>'
                          + sparkle(78, 62, 7))
    art["IceSnowSugar"] = (shadowed(circle(50, 54, 38), "#F3F8FC", "#9FB3C8", 3)
                           + small(emblem("CandyBoom"), 26, 30, 0.48)
                           + '<path d="M20 40 Q30 30 40 34 M60 80 Q70 80 78 70" stroke="#BFE9FF" stroke-width="4" fill="none" stroke-linecap="round"/>')
    for skin, col in (("", "#FFF8EC"), ("_fen", "#FFC9D8"), ("_huang", "#FFE58A")):
        art[f"LuckyEgg{skin}"] = (shadowed('<ellipse cx="50" cy="54" rx="32" ry="40" fill="{fill}"{extra}/>', col, darker(col, 0.7), 3)
                                  + f'<path d="M20 56 L30 48 L40 58 L50 48 L60 58 L70 48 L80 56" stroke="{P["R"]}" stroke-width="5" fill="none" stroke-linejoin="round"/>'
                                  + f'<circle cx="38" cy="74" r="4" fill="{P["B"]}"/><circle cx="62" cy="74" r="4" fill="{P["G"]}"/><circle cx="50" cy="30" r="4" fill="{P["V"]}"/>')
    art["LuckyHammer"] = hammer()
    art["MonthlyHand"] = art["MapFinger"]
    art["PearlGiftBox"] = art["Pearl_GiftBox"]
    art["PearlShellStep"] = shell_open("#FFC9D8", "#D9778F")
    # The map's own slots before a chapter's style re-draws them.
    art["Bg_Far"] = sea("far")
    art["Bg_Clip1"] = sea("clip")
    art["Bg_Clip2"] = sea("clip")
    art["Road1"] = road()
    art["Road2"] = road()
    # Board skeletons by their colour skins: the doughnut's icing, the colour board and the
    # macaroon cake by the colour they ask for.
    for c, letter in zip(("G", "Y", "B", "R", "V", "O"), ("G", "Y", "B", "R", "P", "O")):
        art[f"Doughnut_{letter}"] = art["Donut"].replace(P["pink"], P[c])
    for c, skin in zip(("G", "Y", "B", "R", "V", "O"), ("lv", "huang", "lan", "hong", "zi", "cheng")):
        art[f"ExtendBomb_{skin}"] = (shadowed(circle(50, 56, 34), P[c], darker(P[c]), 3)
                                     + f'<path d="M62 26 Q70 12 82 16" stroke="#5E3418" stroke-width="5" fill="none"/><circle cx="84" cy="14" r="6" fill="{P["Y"]}"/>')
    for k, c in ((1, P["pink"]), (2, P["mint"]), (3, "#FFD27A")):
        art[f"MacaroonCake_{k}"] = art["Macaroon"].replace(P["pink"], c).replace(darker(P["pink"]), darker(c))
    return art


def booster_special(inner):
    return shadowed(circle(50, 50, 42), P["navyLight"], P["navy"], 3) + small(inner, 18, 18, 0.64)


def goal_flag():
    b = '<rect x="24" y="10" width="7" height="82" rx="3" fill="#5B6372"/>'
    b += shadowed(path("M31 14 H80 L68 32 L80 50 H31 Z"), P["R"], P["redDark"], 3)
    b += '<ellipse cx="28" cy="92" rx="18" ry="5" fill="#000000" opacity="0.2"/>'
    return b + poly(star_points(52, 32, 10, 4.5)).format(fill="#FFFFFF", extra="")


def shop_and_level(art):
    """Icons the level's pop-ups, the map's packs and the daily bonus show."""
    kinds = ("Gold", "Lollipop", "Rocket", "FlyingSaucer", "Heart", "FreeHeart", "PreItemCol",
             "PreItemCross", "PreItemFive", "Step")
    for k in kinds:
        art[f"OnceMore_{k}"] = art[f"Reward_{k}"]
        art[f"PackInMap_{k}"] = art[f"Reward_{k}"]
    # The daily bonus's prize boxes, day by day: a new colour each day, the last one golden.
    for t, (col, rib) in enumerate(((P["B"], P["Y"]), (P["G"], P["Y"]), (P["O"], "#FFFFFF"),
                                    (P["V"], P["gold"]), (P["R"], P["gold"]), (P["gold"], P["R"])), 1):
        art[f"DailyPrize{t}"] = icon_box(col, rib) + (sparkle(82, 20, 9) if t == 6 else "")
    art["Booster Row"] = booster_special(candy("R") + overlay("FourMarch_Row"))
    art["Booster Bomb"] = booster_special(candy("O") + overlay("SquareMarch"))
    art["Booster Five"] = booster_special(colour_bomb())
    # The activities' icons on the level's result and leave pop-ups.
    for icon, name in (("Pearl", "Pearl"), ("RichMan", "RichMan"), ("OneWin", "OneWin"),
                       ("TotalWin", "TotalWin"), ("Candy", "DeliciousCandy"),
                       ("LuckyEggs", "LuckyEggs"), ("CandyBoom", "CandyBoom"),
                       ("Watering", "Watering"), ("Fertilizer", "Fertilizer")):
        art[icon] = calendar_icon(name, False)
    art["Valentine"] = big_heart(locked=False)
    art["Goal"] = goal_flag()
    # The map's new-element signs, by the names the map's sources give them.
    for sign, piece in (("Row Stripe", "FourMarch_Row_3"), ("Ice Cream", "IceCream"),
                        ("Gem Box", "Gem box"), ("Cookie Dog", "CookieDog"), ("Clown", "CookieClown"),
                        ("Coco", "CocoPetal"), ("Ice Bear", "IceBear"), ("Sun", "PendSun"),
                        ("Rope", "Lock"), ("Cookie Maker", "CookieMaker"),
                        ("Yellow Flower", "YellowFlower"), ("Flower String", "FlowerStringUp"),
                        ("Calendar", "Calendar_Button")):
        art[sign] = art[piece]
    # A player's picture before (or without) one of their own.
    art["PlayerHead"] = (f'<rect width="100" height="100" rx="18" fill="{P["sea"]}"/>'
                         + '<circle cx="50" cy="40" r="18" fill="#FFFFFF" opacity="0.9"/>'
                         + '<path d="M18 94 Q20 62 50 62 Q80 62 82 94 Z" fill="#FFFFFF" opacity="0.9"/>')
    return art


def map_looks(art):
    """The map's slots in each chapter style but the sea's (drawn above), its clouds and its
    style icons."""
    def far(sky, ground, extra=""):
        return (f'<rect width="100" height="100" fill="{sky}"/>'
                f'<ellipse cx="20" cy="96" rx="40" ry="26" fill="{ground}"/>'
                f'<ellipse cx="78" cy="100" rx="44" ry="30" fill="{darker(ground, 0.85)}"/>' + extra)

    def puffs(y, col="#FFFFFF", op=0.9):
        return "".join(f'<circle cx="{x}" cy="{y + (x % 3) * 2}" r="{r}" fill="{col}" opacity="{op}"/>'
                       for x, r in ((10, 10), (26, 14), (44, 11), (60, 15), (78, 12), (94, 10)))

    palm = ('<path d="M62 60 Q64 40 60 26" stroke="#9A5A2B" stroke-width="4" fill="none"/>'
            f'<path d="M60 26 Q48 18 38 26 M60 26 Q72 16 82 24 M60 26 Q56 14 48 10 M60 26 Q66 12 74 10" stroke="{P["greenDark"]}" stroke-width="5" fill="none" stroke-linecap="round"/>')
    hearts = "".join(f'<g transform="translate({x},{y}) scale(0.16)">{icon_heart(P["pink"])}</g>'
                     for x, y in ((8, 12), (60, 8), (30, 40), (76, 52)))
    looks = {
        "Island": (far("#9BE3F5", P["grass"], '<circle cx="80" cy="22" r="9" fill="#FFE58A"/>'),
                   sea("clip").replace('<ellipse cx="78" cy="23"', palm + '<ellipse cx="78" cy="23"', 1),
                   road().replace(darker(P["sand"], 0.85), P["greenDark"])),
        "Sky": (far("#8FC8FF", "#FFFFFF", puffs(30, "#FFFFFF", 0.6)),
                f'<rect width="100" height="100" fill="#A9D6FF"/>' + puffs(70) + puffs(24, "#FFFFFF", 0.7),
                road().replace(P["sand"], "#FFFFFF").replace(darker(P["sand"], 0.85), "#BFD9F2")),
        "Valentine": (far("#FFC2DD", P["pink"], hearts),
                      sea("clip").replace(P["sea"], "#FF9CC6").replace(P["grass"], P["pink"]) + hearts,
                      road().replace(P["sand"], "#FFE3F0").replace(darker(P["sand"], 0.85), "#D9778F")),
    }
    for look, (bg, clip, path_) in looks.items():
        art[f"Bg_Far {look}"] = bg
        art[f"Bg_Clip1 {look}"] = clip
        art[f"Bg_Clip2 {look}"] = clip
        art[f"Road1 {look}"] = path_
        art[f"Road2 {look}"] = path_
    icon = {"Sea": ("#7FD3F0", P["sea"], '<path d="M30 58 q6 -4 12 0 t12 0 t12 0" stroke="#FFFFFF" stroke-width="3" fill="none"/>'),
            "Island": ("#9BE3F5", P["grass"], f'<g transform="translate(6,20) scale(0.72)">{palm}</g>'),
            "Sky": ("#8FC8FF", "#FFFFFF", "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFFFFF"/>'
                                                 for x, y, r in ((38, 42, 9), (50, 37, 12), (62, 42, 9)))),
            "Valentine": ("#FFC2DD", P["pink"], f'<g transform="translate(34,24) scale(0.32)">{icon_heart(P["R"])}</g>')}
    for look, (sky, ground, sign) in icon.items():
        art[f"Map {look}"] = (shadowed(circle(50, 50, 40), sky, P["goldDark"], 5, shine=False)
                              + f'<path d="M12 62 A40 40 0 0 0 88 62 Z" fill="{ground}"/>' + sign
                              + f'<circle cx="50" cy="50" r="40" fill="none" stroke="{P["goldDark"]}" stroke-width="5"/>')
    cloud = ("M24 86 A18 18 0 0 1 30 52 A24 24 0 0 1 74 40 A22 22 0 0 1 108 44 A26 26 0 0 1 150 54 "
             "A18 18 0 0 1 176 86 Z")
    art["Cloud"] = (shadowed(path(cloud), "#FFFFFF", "#D5E4F0", 3, shine_at=(70, 56), shine_r=(18, 6)), 200, 100)
    art["Big Cloud"] = (shadowed(path("M14 92 A22 22 0 0 1 22 50 A30 30 0 0 1 78 30 A30 30 0 0 1 132 30 "
                                      "A30 30 0 0 1 180 52 A22 22 0 0 1 186 92 Z"), "#FFFFFF", "#D5E4F0", 3,
                                 shine_at=(80, 44), shine_r=(24, 8)), 200, 100)
    art["Sky Floor"] = (f'<rect y="20" width="216" height="60" fill="#E8F3FF"/>'
                        + "".join(f'<circle cx="{x}" cy="{24 + (x % 5)}" r="{r}" fill="#FFFFFF"/>'
                                  for x, r in ((10, 16), (38, 20), (70, 16), (100, 22), (134, 18), (166, 21), (200, 18))), 216, 80)
    return art


def glows(art):
    """Pictures a caller puts on an image as its material for a moment: a light that swells
    and fades (the flower bed's light, a step's shine)."""
    def soft(col, rings):
        return "".join(f'<circle cx="50" cy="50" r="{r}" fill="{col}" opacity="{o}"/>' for r, o in rings)

    art["Shine"] = (soft(P["Y"], ((48, 0.18), (40, 0.22), (30, 0.3), (20, 0.45)))
                    + poly(star_points(50, 50, 46, 8, 4, -90)).format(fill="#FFFFFF", extra=' opacity="0.85"')
                    + poly(star_points(50, 50, 30, 6, 4, -45)).format(fill="#FFFFFF", extra=' opacity="0.6"')
                    + '<circle cx="50" cy="50" r="9" fill="#FFFFFF"/>')
    art["FlowerGlow"] = (soft(P["pink"], ((48, 0.16), (40, 0.2), (32, 0.24)))
                         + "".join(f'<g transform="rotate({a} 50 50)"><ellipse cx="50" cy="26" rx="10" ry="18" '
                                   'fill="#FFFFFF" opacity="0.55"/></g>' for a in range(0, 360, 72))
                         + soft(P["Y"], ((14, 0.5), (8, 0.8))))
    return art

def main():
    os.makedirs(OUT, exist_ok=True)
    art = {k: v for k, v in pieces().items() if v is not None}
    art.update(goals(art))
    art.update(interface())
    art.update(widgets())
    activities(art)
    shop_and_level(art)
    map_looks(art)
    glows(art)
    written = 0
    for name, v in sorted(art.items()):
        if not isinstance(v, tuple):
            v = (v, 100, 100)
        body, w, h, cut = (v + (0,))[:4]
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(svg(body, w, h, cut))
        written += 1
    print(f"{written} pictures in {os.path.normpath(OUT)}")


if __name__ == "__main__":
    sys.exit(main())
