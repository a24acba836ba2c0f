#!/usr/bin/env python3
"""Draws the name tags' country flags: resources/Flags/<CODE>.png, one per language code the publisher's
store keeps (the tag of a player whose device speaks that language; the settings panel's language button
has its own, larger flags from tools/flaggen). Each flag is built from stripes,
crosses and discs, small (48 x 32) and simplified so it reads at tag size. Also the round pictures of the
on-screen stick: resources/UI/Disc.png and resources/UI/Ring.png (white, soft-edged, tinted in use). Output is deterministic: run it
after changing a design and commit the files. `--check` compares instead of writing and fails when a
committed file is out of date.

    python3 tools/tagflags/tagflags.py [--out resources] [--check]
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
from common import generated, png  # noqa: E402

W, H = 48, 32

RED = (206, 17, 38)
WHITE = (255, 255, 255)
BLUE = (0, 56, 168)
NAVY = (1, 33, 105)
BLACK = (0, 0, 0)
GOLD = (255, 206, 0)
YELLOW = (255, 222, 0)
GREEN = (0, 146, 70)
DARK_GREEN = (0, 102, 51)
SAFFRON = (255, 153, 51)
SKY = (0, 87, 183)
ORANGE = (255, 130, 0)


def hstripes(*colours, weights=None):
    weights = weights or [1] * len(colours)
    total = sum(weights)

    def paint(x, y):
        edge = 0
        for colour, weight in zip(colours, weights):
            edge += weight
            if y * total < edge * H:
                return colour
        return colours[-1]
    return paint


def vstripes(*colours, weights=None):
    weights = weights or [1] * len(colours)
    total = sum(weights)

    def paint(x, y):
        edge = 0
        for colour, weight in zip(colours, weights):
            edge += weight
            if x * total < edge * W:
                return colour
        return colours[-1]
    return paint


def field(colour):
    return lambda x, y: colour


def disc(base, colour, cx, cy, r):
    def paint(x, y):
        if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
            return colour
        return base(x, y)
    return paint


def split_disc(base, top, bottom, cx, cy, r):
    def paint(x, y):
        if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
            return top if y + 0.5 < cy else bottom
        return base(x, y)
    return paint


def nordic(base, colour, width, outline=None, outline_width=0):
    cx = W * 0.36

    def paint(x, y):
        dx, dy = abs(x + 0.5 - cx), abs(y + 0.5 - H / 2)
        if dx < width / 2 or dy < width / 2:
            return colour
        if outline and (dx < width / 2 + outline_width or dy < width / 2 + outline_width):
            return outline
        return base(x, y)
    return paint


def union(x, y):
    """A simplified saltire-and-cross flag for English."""
    u, v = (x + 0.5) / W - 0.5, (y + 0.5) / H - 0.5
    if abs(u) < 0.06 or abs(v) < 0.09:
        return RED
    if abs(u) < 0.11 or abs(v) < 0.16:
        return WHITE
    d1, d2 = abs(u * H / W * 1.5 - v), abs(u * H / W * 1.5 + v)
    if min(d1, d2) < 0.04:
        return RED
    if min(d1, d2) < 0.09:
        return WHITE
    return NAVY


def bar(base, colour, x0, x1):
    return lambda x, y: colour if x0 <= x < x1 else base(x, y)


FLAGS = {
    "EN": union,
    "FR": vstripes(BLUE, WHITE, RED),
    "DE": hstripes(BLACK, RED, GOLD),
    "ES": hstripes(RED, YELLOW, RED, weights=[1, 2, 1]),
    "IT": vstripes(GREEN, WHITE, RED),
    "PT": disc(vstripes(DARK_GREEN, RED, weights=[2, 3]), YELLOW, W * 0.4, H / 2, 7),
    "RU": hstripes(WHITE, BLUE, RED),
    "ZH": disc(field(RED), YELLOW, 10, 9, 5),
    "JA": disc(field(WHITE), (188, 0, 45), W / 2, H / 2, 9.5),
    "KO": split_disc(field(WHITE), (205, 46, 58), (0, 71, 160), W / 2, H / 2, 8),
    "TR": disc(disc(field(RED), WHITE, 18, 16, 8), RED, 20.5, 16, 6.5),
    "AR": bar(field(DARK_GREEN), WHITE, 0, 12),
    "PL": hstripes(WHITE, RED),
    "NL": hstripes((174, 28, 40), WHITE, (33, 70, 139)),
    "SV": nordic(field((0, 106, 167)), (254, 204, 0), 6),
    "ID": hstripes(RED, WHITE),
    "TH": hstripes(RED, WHITE, NAVY, WHITE, RED, weights=[1, 1, 2, 1, 1]),
    "VI": disc(field((218, 37, 29)), YELLOW, W / 2, H / 2, 7),
    "HI": disc(hstripes(SAFFRON, WHITE, (19, 136, 8)), NAVY, W / 2, H / 2, 4.5),
    "UK": hstripes(SKY, (255, 215, 0)),
    "NO": nordic(field((186, 12, 47)), NAVY, 4, WHITE, 2),
    "FI": nordic(field(WHITE), (0, 47, 108), 7),
    "DA": nordic(field((200, 16, 46)), WHITE, 5),
    "EL": nordic(hstripes(*([(13, 94, 175), WHITE] * 4 + [(13, 94, 175)])), WHITE, 0),
    "HU": hstripes((205, 42, 62), WHITE, (67, 111, 77)),
    "RO": vstripes((0, 43, 127), (252, 209, 22), (206, 17, 38)),
    "CS": hstripes(WHITE, (215, 20, 26)),
    "MS": hstripes(*([(204, 0, 1), WHITE] * 4)),
}


def round_picture(size, inner):
    """White disc (inner 0) or ring (inner: the hole's radius as a fraction), alpha-antialiased edges."""
    def paint(x, y):
        r = ((x + 0.5 - size / 2) ** 2 + (y + 0.5 - size / 2) ** 2) ** 0.5 / (size / 2)
        outer_alpha = max(0.0, min(1.0, (1.0 - r) * size / 2))
        inner_alpha = 1.0 if inner == 0 else max(0.0, min(1.0, (r - inner) * size / 2))
        return (255, 255, 255, round(255 * outer_alpha * inner_alpha))
    return paint


def picture(paint, width=W, height=H):
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            c = paint(x, y)
            row.extend(c[:3])
            row.append(c[3] if len(c) > 3 else 255)
        rows.append(bytes(row))
    return png.encode(rows, width, height)


def outputs():
    pictures = {f"Flags/{code}.png": picture(paint) for code, paint in FLAGS.items()}
    pictures["UI/Disc.png"] = picture(round_picture(64, 0), 64, 64)
    pictures["UI/Ring.png"] = picture(round_picture(128, 0.86), 128, 128)
    return pictures


def main():
    return generated.main(__doc__, outputs, "tools/tagflags/tagflags.py")


if __name__ == "__main__":
    sys.exit(main())
