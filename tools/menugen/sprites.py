"""White interface sprites drawn from signed distances (tinted by the images that show them)."""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
from common.png import encode as encode_png  # noqa: E402


def png(pixels, width, height):
    """pixels: rows of (r, g, b, a) floats in 0..1."""
    rows = [bytes(round(max(0.0, min(1.0, c)) * 255) for pixel in row for c in pixel) for row in pixels]
    return encode_png(rows, width, height)


def coverage(d, aa=1.0):
    """Alpha of a pixel at signed distance d (pixels, negative inside)."""
    return max(0.0, min(1.0, 0.5 - d / aa))


def rounded_box(px, py, hw, hh, r):
    qx = abs(px) - hw + r
    qy = abs(py) - hh + r
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


def segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def shape(width, height, distance, shade=None):
    """A white sprite whose alpha is the coverage of `distance(x, y)` (pixel units, origin at the centre,
    y up); `shade(x, y)` darkens it (1: white)."""
    rows = []
    for j in range(height):
        row = []
        for i in range(width):
            x = i + 0.5 - width / 2
            y = height / 2 - (j + 0.5)
            a = coverage(distance(x, y))
            s = shade(x, y) if shade else 1.0
            row.append((s, s, s, a))
        rows.append(row)
    return png(rows, width, height)


def pill(width=512, height=160):
    # Lighter towards the top: a button that reads as raised once tinted.
    return shape(width, height, lambda x, y: rounded_box(x, y, width / 2 - 2, height / 2 - 2, height / 2 - 2),
                 lambda x, y: 0.86 + 0.14 * (y / height + 0.5))


def card(width=340, height=420, radius=44):
    return shape(width, height, lambda x, y: rounded_box(x, y, width / 2 - 2, height / 2 - 2, radius))


def frame(width=364, height=444, radius=54, thickness=14):
    return shape(width, height, lambda x, y: abs(rounded_box(x, y, width / 2 - 2 - thickness / 2,
                                                                height / 2 - 2 - thickness / 2, radius)) - thickness / 2)


def lock(size=128):
    def d(x, y):
        s = size / 128
        body = rounded_box(x, y + 18 * s, 40 * s, 32 * s, 10 * s)
        # The shackle: a thick arc above the body, open at the bottom.
        ring = abs(math.hypot(x, y - 18 * s) - 26 * s) - 8 * s
        ring = max(ring, -(y - 18 * s)) if y < 18 * s else ring
        keyhole = min(math.hypot(x, y + 12 * s) - 8 * s, rounded_box(x, y + 26 * s, 4 * s, 12 * s, 2 * s))
        return max(min(body, ring), -keyhole)
    return shape(size, size, d)


def gear(size=128, teeth=8):
    def d(x, y):
        s = size / 128
        r = math.hypot(x, y)
        a = math.atan2(y, x)
        # Teeth: a square wave around the rim, softened.
        tooth = 0.5 + 0.5 * math.tanh(6 * math.cos(a * teeth))
        outer = r - (40 + 14 * tooth) * s
        hole = r - 18 * s
        return max(outer, -hole)
    return shape(size, size, d)


def back_arrow(size=128):
    s = size / 128
    return shape(size, size, lambda x, y: min(segment(x, y, 18 * s, 36 * s, -20 * s, 0), segment(x, y, -20 * s, 0, 18 * s, -36 * s)) - 10 * s)


def video(size=128):
    s = size / 128

    def d(x, y):
        box = rounded_box(x, y, 54 * s, 40 * s, 14 * s)
        # A play triangle cut out of the box.
        tri = max(-x - 14 * s, max(x * 0.6 + y - 18 * s, x * 0.6 - y - 18 * s))
        return max(box, -tri)
    return shape(size, size, d)
