"""Primitive meshes as OBJ text, centred on the origin, Y up, front faces wound outwards (cross(b - a, c - a)
points out of the surface). Normals are left to the loader (smooth, from the faces); flat caps get their own
vertices so they stay flat."""
import math


def _fmt(v):
    v = round(v, 5)
    return "0" if v == 0 else f"{v:g}"


class Builder:
    def __init__(self, title):
        self.title = title
        self.verts = []
        self.faces = []

    def vert(self, p):
        self.verts.append(p)
        return len(self.verts)

    def tri(self, a, b, c):
        pa, pb, pc = self.verts[a - 1], self.verts[b - 1], self.verts[c - 1]
        u = [pb[i] - pa[i] for i in range(3)]
        w = [pc[i] - pa[i] for i in range(3)]
        n = (u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0])
        centre = [(pa[i] + pb[i] + pc[i]) / 3 for i in range(3)]
        # Every shape here is convex around the origin: outward is away from it.
        if sum(n[i] * centre[i] for i in range(3)) < 0:
            b, c = c, b
        self.faces.append((a, b, c))

    def quad(self, a, b, c, d):
        self.tri(a, b, c)
        self.tri(a, c, d)

    def text(self):
        lines = [f"# {self.title}"]
        lines += ["v " + " ".join(_fmt(x) for x in p) for p in self.verts]
        lines += [f"f {a} {b} {c}" for a, b, c in self.faces]
        return "\n".join(lines) + "\n"


def ring(b, radius, y, segments):
    return [b.vert((radius * math.sin(2 * math.pi * i / segments), y, radius * math.cos(2 * math.pi * i / segments)))
            for i in range(segments)]


def band(b, lower, upper):
    n = len(lower)
    for i in range(n):
        j = (i + 1) % n
        b.quad(lower[i], lower[j], upper[j], upper[i])


def cap(b, radius, y, segments):
    centre = b.vert((0, y, 0))
    edge = ring(b, radius, y, segments)
    for i in range(segments):
        b.tri(centre, edge[i], edge[(i + 1) % segments])


def sphere(segments=20, rings=12):
    b = Builder("Sphere of radius 0.5")
    top, bottom = b.vert((0, 0.5, 0)), b.vert((0, -0.5, 0))
    layers = []
    for r in range(1, rings):
        phi = math.pi * r / rings
        layers.append(ring(b, 0.5 * math.sin(phi), 0.5 * math.cos(phi), segments))
    for i in range(segments):
        j = (i + 1) % segments
        b.tri(top, layers[0][i], layers[0][j])
        b.tri(bottom, layers[-1][j], layers[-1][i])
    for upper, lower in zip(layers, layers[1:]):
        band(b, lower, upper)
    return b.text()


def capsule(segments=20, rings_per_cap=6):
    """Radius 0.5, full height 2 (the cylinder part runs from -0.5 to 0.5)."""
    b = Builder("Capsule of radius 0.5 and height 2")
    top, bottom = b.vert((0, 1.0, 0)), b.vert((0, -1.0, 0))
    layers = []
    for r in range(1, rings_per_cap + 1):
        phi = math.pi / 2 * r / rings_per_cap
        layers.append(ring(b, 0.5 * math.sin(phi), 0.5 + 0.5 * math.cos(phi), segments))
    for r in range(rings_per_cap, 0, -1):
        phi = math.pi / 2 * r / rings_per_cap
        layers.append(ring(b, 0.5 * math.sin(phi), -0.5 - 0.5 * math.cos(phi), segments))
    for i in range(segments):
        j = (i + 1) % segments
        b.tri(top, layers[0][i], layers[0][j])
        b.tri(bottom, layers[-1][j], layers[-1][i])
    for upper, lower in zip(layers, layers[1:]):
        band(b, lower, upper)
    return b.text()


def cylinder(segments=20):
    b = Builder("Cylinder of radius 0.5 and height 1")
    band(b, ring(b, 0.5, -0.5, segments), ring(b, 0.5, 0.5, segments))
    cap(b, 0.5, 0.5, segments)
    cap(b, 0.5, -0.5, segments)
    return b.text()


def cone(segments=20):
    b = Builder("Cone of radius 0.5 and height 1, apex up")
    apex = b.vert((0, 0.5, 0))
    base = ring(b, 0.5, -0.5, segments)
    for i in range(segments):
        b.tri(apex, base[i], base[(i + 1) % segments])
    cap(b, 0.5, -0.5, segments)
    return b.text()


MESHES = {"Sphere": sphere, "Capsule": capsule, "Cylinder": cylinder, "Cone": cone}
