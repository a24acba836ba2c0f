#!/usr/bin/env python3
"""Draws the language button's flags, simplified to read at button size, as PNG files.

    python3 tools/flaggen/languageflags.py resources/Sprites/I18n

Each flag is a function of the pixel's position (u, v in 0..1, v down) returning an RGB colour, sampled
4x4 per pixel so edges are smooth. Only the standard library is used.
"""
import math
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 96, 64

RED = (206, 17, 38)
WHITE = (255, 255, 255)
BLUE = (0, 36, 125)
BLACK = (0, 0, 0)
GOLD = (255, 206, 0)
GREEN = (0, 140, 69)
YELLOW = (255, 222, 0)


def stripes(colours, vertical):
    def draw(u, v):
        t = u if vertical else v
        return colours[min(int(t * len(colours)), len(colours) - 1)]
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
    x, y = u * 1.5, v  # height units
    if star(0.25, 0.25, 0.15)(x, y):
        return GOLD
    for sx, sy in ((0.5, 0.1), (0.6, 0.2), (0.6, 0.35), (0.5, 0.45)):
        if star(sx, sy, 0.05, math.atan2(0.25 - sy, 0.25 - sx))(x, y):
            return GOLD
    return (222, 41, 16)


def japan(u, v):
    return (188, 0, 45) if math.hypot((u - 0.5) * 1.5, v - 0.5) < 0.3 else WHITE


def korea(u, v):
    x, y = (u - 0.5) * 1.5, v - 0.5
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
    x, y = u * 1.5, v
    outer = math.hypot(x - 0.5, y - 0.5) < 0.25
    inner = math.hypot(x - 0.5625, y - 0.5) < 0.2
    if (outer and not inner) or star(0.87, 0.5, 0.125, math.pi)(x, y):
        return WHITE
    return (227, 10, 23)


def spain(u, v):
    return (198, 11, 30) if v < 0.25 or v >= 0.75 else (255, 196, 0)


def portugal(u, v):
    if math.hypot((u - 0.4) * 1.5, v - 0.5) < 0.17 and math.hypot((u - 0.4) * 1.5, v - 0.5) > 0.12:
        return GOLD
    return (0, 102, 0) if u < 0.4 else (255, 0, 0)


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
}


def render(draw):
    rows = []
    samples = 4
    for py in range(HEIGHT):
        row = bytearray([0])  # filter: none
        for px in range(WIDTH):
            acc = [0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = draw((px + (sx + 0.5) / samples) / WIDTH, (py + (sy + 0.5) / samples) / HEIGHT)
                    for i in range(3):
                        acc[i] += c[i]
            row += bytes(int(a / samples ** 2 + 0.5) for a in acc)
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "resources/Sprites/I18n"
    os.makedirs(out, exist_ok=True)
    for code, draw in FLAGS.items():
        with open(os.path.join(out, code + ".png"), "wb") as f:
            f.write(png(render(draw)))
    print(f"{len(FLAGS)} flags written to {out}")


if __name__ == "__main__":
    main()
