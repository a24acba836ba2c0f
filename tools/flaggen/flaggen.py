#!/usr/bin/env python3
"""Draws the country flags in two sizes from one set of designs:

- resources/Flags/<CODE>.png (48 x 32): the name tags' flags, one per language code the publisher's store
  keeps (the tag of a player whose device speaks that language);
- resources/Sprites/I18n/<CODE>.png (96 x 64): the settings panel's language button, one per interface
  language.

Also the round pictures of the on-screen stick: resources/UI/Disc.png and resources/UI/Ring.png (white,
soft-edged, tinted in use). A flag is a function of the point (u, v), both 0..1 with v down, returning an
RGB colour; it is sampled 4 x 4 per pixel so edges are smooth at either size, and simplified so it reads at
tag size. Output is deterministic: run it after changing a design and commit the files. `--check` compares
instead of writing and fails when a committed file is out of date.

    python3 tools/flaggen/flaggen.py [--out resources] [--check]
"""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
from common import generated, png  # noqa: E402

TAG_SIZE = (48, 32)
BUTTON_SIZE = (96, 64)
# Every flag is drawn 3 x 2: x = u * ASPECT runs in units of the flag's height.
ASPECT = 1.5
SAMPLES = 4

RED = (206, 17, 38)
WHITE = (255, 255, 255)
BLUE = (0, 36, 125)
NAVY = (1, 33, 105)
BLACK = (0, 0, 0)
GOLD = (255, 206, 0)
YELLOW = (255, 222, 0)
GREEN = (0, 140, 69)
DARK_GREEN = (0, 102, 51)
SAFFRON = (255, 153, 51)
SKY = (0, 87, 183)


# Designs --------------------------------------------------------------------------------------------------

def stripes(colours, vertical, weights=None):
    weights = weights or [1] * len(colours)
    total = sum(weights)

    def draw(u, v):
        t = (u if vertical else v) * total
        edge = 0
        for colour, weight in zip(colours, weights):
            edge += weight
            if t < edge:
                return colour
        return colours[-1]
    return draw


def field(colour):
    return lambda u, v: colour


def disc(base, colour, cx, cy, r):
    """A disc centred at (cx, cy) in flag units (height 1), radius r."""
    def draw(u, v):
        return colour if math.hypot(u * ASPECT - cx, v - cy) <= r else base(u, v)
    return draw


def hoist_bar(base, colour, width):
    """A vertical bar at the hoist, `width` a fraction of the flag's length."""
    return lambda u, v: colour if u < width else base(u, v)


def nordic(base, colour, width, outline=None, outline_width=0.0):
    """The off-centre cross, bar `width` in flag units, with an optional outline around it."""
    def draw(u, v):
        dx, dy = abs((u - 0.36) * ASPECT), abs(v - 0.5)
        if dx < width / 2 or dy < width / 2:
            return colour
        if outline and (dx < width / 2 + outline_width or dy < width / 2 + outline_width):
            return outline
        return base(u, v)
    return draw


def star(cx, cy, r, angle=-math.pi / 2):
    """The five-pointed star centred at (cx, cy), outer radius r (in height units), as a test."""
    points = []
    for i in range(10):
        rad = r if i % 2 == 0 else r * 0.382
        a = angle + i * math.pi / 5
        points.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))

    def inside(x, y):
        hit = False
        for i in range(10):
            (x1, y1), (x2, y2) = points[i], points[(i + 1) % 10]
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit
    return inside


def union(u, v):
    x, y = u * 3.0, v * 2.0  # flag units: 3 x 2

    def near_diagonal(width):
        d1 = abs(y - x * 2 / 3) / math.hypot(1, 2 / 3)
        d2 = abs(y - (2 - x * 2 / 3)) / math.hypot(1, 2 / 3)
        return min(d1, d2) < width
    if abs(x - 1.5) < 0.2 or abs(y - 1.0) < 0.2:
        return RED
    if abs(x - 1.5) < 0.33 or abs(y - 1.0) < 0.33:
        return WHITE
    if near_diagonal(0.07):
        return RED
    if near_diagonal(0.2):
        return WHITE
    return BLUE


def china(u, v):
    x, y = u * ASPECT, v
    if star(0.25, 0.25, 0.15)(x, y):
        return GOLD
    for sx, sy in ((0.5, 0.1), (0.6, 0.2), (0.6, 0.35), (0.5, 0.45)):
        if star(sx, sy, 0.05, math.atan2(0.25 - sy, 0.25 - sx))(x, y):
            return GOLD
    return (222, 41, 16)


def japan(u, v):
    return (188, 0, 45) if math.hypot((u - 0.5) * ASPECT, v - 0.5) < 0.3 else WHITE


def korea(u, v):
    x, y = (u - 0.5) * ASPECT, v - 0.5
    r = math.hypot(x, y)
    if r < 0.25:
        # The two commas: the upper half red, the lower blue, with the S-curve of two small circles.
        if math.hypot(x + 0.125, y) < 0.125:
            return RED
        if math.hypot(x - 0.125, y) < 0.125:
            return (0, 71, 160)
        return RED if y < 0 else (0, 71, 160)
    # The four trigrams, as three bars at each corner along the diagonals.
    for sx, sy in ((-1, -1), (1, 1), (1, -1), (-1, 1)):
        ax, ay = sx * 0.45, sy * 0.33
        dx, dy = x - ax, y - ay
        along = (dx * sy - dy * sx) / math.sqrt(2)   # across the diagonal
        across = (dx * sx + dy * sy) / math.sqrt(2)  # along the diagonal, from the corner group's centre
        if abs(along) < 0.09 and abs(across) < 0.09 and (abs(across) % 0.066) < 0.04:
            return BLACK
    return WHITE


def turkey(u, v):
    x, y = u * ASPECT, v
    outer = math.hypot(x - 0.5, y - 0.5) < 0.25
    inner = math.hypot(x - 0.5625, y - 0.5) < 0.2
    if (outer and not inner) or star(0.87, 0.5, 0.125, math.pi)(x, y):
        return WHITE
    return (227, 10, 23)


def spain(u, v):
    return (198, 11, 30) if v < 0.25 or v >= 0.75 else (255, 196, 0)


def portugal(u, v):
    if math.hypot((u - 0.4) * ASPECT, v - 0.5) < 0.17 and math.hypot((u - 0.4) * ASPECT, v - 0.5) > 0.12:
        return GOLD
    return (0, 102, 0) if u < 0.4 else (255, 0, 0)


def vietnam(u, v):
    return YELLOW if star(0.75, 0.5, 0.3)(u * ASPECT, v) else (218, 37, 29)


# Every language code the store keeps; the interface languages come first.
FLAGS = {
    "EN": union,
    "FR": stripes([(0, 85, 164), WHITE, (239, 65, 53)], True),
    "DE": stripes([BLACK, (221, 0, 0), GOLD], False),
    "IT": stripes([GREEN, WHITE, (205, 33, 42)], True),
    "RU": stripes([WHITE, (0, 57, 166), (213, 43, 30)], False),
    "ES": spain,
    "PT": portugal,
    "ZH": china,
    "JA": japan,
    "KO": korea,
    "TR": turkey,
    "AR": hoist_bar(field(DARK_GREEN), WHITE, 0.25),
    "PL": stripes([WHITE, RED], False),
    "NL": stripes([(174, 28, 40), WHITE, (33, 70, 139)], False),
    "SV": nordic(field((0, 106, 167)), (254, 204, 0), 6 / 32),
    "ID": stripes([RED, WHITE], False),
    "TH": stripes([RED, WHITE, NAVY, WHITE, RED], False, weights=[1, 1, 2, 1, 1]),
    "VI": vietnam,
    "HI": disc(stripes([SAFFRON, WHITE, (19, 136, 8)], False), NAVY, 0.75, 0.5, 4.5 / 32),
    "UK": stripes([SKY, (255, 215, 0)], False),
    "NO": nordic(field((186, 12, 47)), NAVY, 4 / 32, WHITE, 2 / 32),
    "FI": nordic(field(WHITE), (0, 47, 108), 7 / 32),
    "DA": nordic(field((200, 16, 46)), WHITE, 5 / 32),
    "EL": stripes([(13, 94, 175), WHITE] * 4 + [(13, 94, 175)], False),
    "HU": stripes([(205, 42, 62), WHITE, (67, 111, 77)], False),
    "RO": stripes([(0, 43, 127), (252, 209, 22), (206, 17, 38)], True),
    "CS": stripes([WHITE, (215, 20, 26)], False),
    "MS": stripes([(204, 0, 1), WHITE] * 4, False),
}
# The languages of the interface: each has its button flag.
BUTTON_LANGUAGES = ["EN", "FR", "DE", "IT", "RU", "ES", "PT", "ZH", "JA", "KO", "TR"]


def flag_rows(draw, width, height, alpha):
    rows = []
    for py in range(height):
        row = bytearray()
        for px in range(width):
            acc = [0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = draw((px + (sx + 0.5) / SAMPLES) / width, (py + (sy + 0.5) / SAMPLES) / height)
                    for i in range(3):
                        acc[i] += c[i]
            row += bytes(int(a / SAMPLES ** 2 + 0.5) for a in acc)
            if alpha:
                row.append(255)
        rows.append(bytes(row))
    return rows


def flag(draw, size, alpha):
    width, height = size
    return png.encode(flag_rows(draw, width, height, alpha), width, height, 4 if alpha else 3)


# The stick ---------------------------------------------------------------------------------------------------

def round_picture(size, inner):
    """White disc (inner 0) or ring (inner: the hole's radius as a fraction), alpha-antialiased edges."""
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            r = ((x + 0.5 - size / 2) ** 2 + (y + 0.5 - size / 2) ** 2) ** 0.5 / (size / 2)
            outer_alpha = max(0.0, min(1.0, (1.0 - r) * size / 2))
            inner_alpha = 1.0 if inner == 0 else max(0.0, min(1.0, (r - inner) * size / 2))
            row += bytes((255, 255, 255, round(255 * outer_alpha * inner_alpha)))
        rows.append(bytes(row))
    return png.encode(rows, size, size)


def outputs():
    pictures = {f"Flags/{code}.png": flag(draw, TAG_SIZE, True) for code, draw in FLAGS.items()}
    for code in BUTTON_LANGUAGES:
        pictures[f"Sprites/I18n/{code}.png"] = flag(FLAGS[code], BUTTON_SIZE, False)
    pictures["UI/Disc.png"] = round_picture(64, 0)
    pictures["UI/Ring.png"] = round_picture(128, 0.86)
    return pictures


def main():
    return generated.main(__doc__, outputs, "tools/flaggen/flaggen.py")


if __name__ == "__main__":
    sys.exit(main())
