"""Pictures of the monsters for the menus, drawn from the same parts as their 3D models (tools/monstergen):
each part is ray-cast exactly (ellipsoids, capsules, cylinders and cones under their scale and rotation),
seen from the front and a little to the side, lit from the upper left, with a dark outline so the picture
reads on any card."""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "monstergen"))
import roster  # noqa: E402

SIZE = 160
SUPER = 2
OUTLINE = 4
YAW = -28.0
PITCH = 12.0
LIGHT = (-0.45, 0.65, 0.62)
EYE = (0.97, 0.97, 0.97)
PUPIL = (0.08, 0.08, 0.1)
EDGE = (0.07, 0.08, 0.12)

DEFAULT_BONES = {"Head": (0, 0.6, 0.1), "ArmL": (-0.55, 0.05, 0), "ArmR": (0.55, 0.05, 0), "Tail": (0, -0.1, -0.45),
                 "WingL": (-0.35, 0.3, -0.25), "WingR": (0.35, 0.3, -0.25), "LegL": (-0.28, 0.35, 0),
                 "LegR": (0.28, 0.35, 0)}


# Small vector and quaternion helpers -----------------------------------------------------------------------

def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def norm(a):
    length = math.sqrt(dot(a, a)) or 1.0
    return mul(a, 1.0 / length)


def quat_euler(deg):
    """The engine's rotation from Euler degrees (the maths library's pitch, yaw, roll order)."""
    hx, hy, hz = (math.radians(d) * 0.5 for d in deg)
    cx, cy, cz = math.cos(hx), math.cos(hy), math.cos(hz)
    sx, sy, sz = math.sin(hx), math.sin(hy), math.sin(hz)
    return (cx * cy * cz + sx * sy * sz, sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz,
            cx * cy * sz - sx * sy * cz)


def rotate(q, v):
    w, x, y, z = q
    u = (x, y, z)
    t = mul((u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]), 2.0)
    return add(add(v, mul(t, w)), (u[1] * t[2] - u[2] * t[1], u[2] * t[0] - u[0] * t[2], u[0] * t[1] - u[1] * t[0]))


def conj(q):
    return (q[0], -q[1], -q[2], -q[3])


# Unit shapes, ray-cast in their own space: (t, normal) of the nearest hit or None -------------------------

def hit_sphere(o, d):
    b = dot(o, d)
    c = dot(o, o) - 0.25
    a = dot(d, d)
    h = b * b - a * c
    if h < 0:
        return None
    t = (-b - math.sqrt(h)) / a
    return t, add(o, mul(d, t))


def hit_capsule(o, d, half=0.5, r=0.5):
    best = None
    # The side: an infinite cylinder along y, kept between the caps' centres.
    a = d[0] * d[0] + d[2] * d[2]
    if a > 1e-12:
        b = o[0] * d[0] + o[2] * d[2]
        c = o[0] * o[0] + o[2] * o[2] - r * r
        h = b * b - a * c
        if h >= 0:
            t = (-b - math.sqrt(h)) / a
            y = o[1] + d[1] * t
            if -half <= y <= half:
                best = (t, (o[0] + d[0] * t, 0.0, o[2] + d[2] * t))
    for cy in (-half, half):
        oc = (o[0], o[1] - cy, o[2])
        b = dot(oc, d)
        c = dot(oc, oc) - r * r
        aa = dot(d, d)
        h = b * b - aa * c
        if h >= 0:
            t = (-b - math.sqrt(h)) / aa
            p = add(oc, mul(d, t))
            if (cy < 0 and p[1] <= 0) or (cy > 0 and p[1] >= 0):
                if best is None or t < best[0]:
                    best = (t, p)
    return best


def hit_cylinder(o, d):
    best = None
    a = d[0] * d[0] + d[2] * d[2]
    if a > 1e-12:
        b = o[0] * d[0] + o[2] * d[2]
        c = o[0] * o[0] + o[2] * o[2] - 0.25
        h = b * b - a * c
        if h >= 0:
            t = (-b - math.sqrt(h)) / a
            if -0.5 <= o[1] + d[1] * t <= 0.5:
                best = (t, (o[0] + d[0] * t, 0.0, o[2] + d[2] * t))
    if abs(d[1]) > 1e-12:
        for cy in (-0.5, 0.5):
            t = (cy - o[1]) / d[1]
            x, z = o[0] + d[0] * t, o[2] + d[2] * t
            if x * x + z * z <= 0.25 and (best is None or t < best[0]):
                best = (t, (0.0, cy, 0.0))
    return best


def hit_cone(o, d):
    """Apex at y = 0.5, base of radius 0.5 at y = -0.5."""
    best = None
    # Radius at height y: (0.5 - y) / 2, so x² + z² = ((0.5 - y) / 2)².
    k = 0.25
    oy = 0.5 - o[1]
    a = d[0] * d[0] + d[2] * d[2] - k * d[1] * d[1]
    b = o[0] * d[0] + o[2] * d[2] + k * oy * d[1]
    c = o[0] * o[0] + o[2] * o[2] - k * oy * oy
    if abs(a) > 1e-12:
        h = b * b - a * c
        if h >= 0:
            for t in sorted(((-b - math.sqrt(h)) / a, (-b + math.sqrt(h)) / a)):
                y = o[1] + d[1] * t
                if -0.5 <= y <= 0.5:
                    p = add(o, mul(d, t))
                    best = (t, (p[0], 0.25 * (0.5 - y) * 1.0, p[2]))
                    break
    if abs(d[1]) > 1e-12:
        t = (-0.5 - o[1]) / d[1]
        x, z = o[0] + d[0] * t, o[2] + d[2] * t
        if x * x + z * z <= 0.25 and (best is None or t < best[0]):
            best = (t, (0.0, -1.0, 0.0))
    return best


SHAPES = {"Sphere": (hit_sphere, 0.5), "Capsule": (hit_capsule, 1.0), "Cylinder": (hit_cylinder, 0.71),
          "Cone": (hit_cone, 0.71)}


# The model --------------------------------------------------------------------------------------------------

def parts_of(entry, evolved):
    form = entry["evolved"] if evolved else {}
    k = form.get("scale", 1.0)
    colour = form.get("colour", entry["colour"])
    bones = dict(DEFAULT_BONES)
    bones.update(entry["bones"])
    body = (0.0, entry["bodyY"] * k, 0.0)

    def bone_at(bone):
        key = {"body": None, "head": "Head", "armL": "ArmL", "armR": "ArmR", "tail": "Tail", "wingL": "WingL",
               "wingR": "WingR", "legL": "LegL", "legR": "LegR"}[bone]
        if key is None:
            return body
        offset = mul(bones[key], k)
        return offset if key.startswith("Leg") else add(body, offset)

    solids = []
    for bone, mesh, pos, rotation, size in entry["parts"] + (form.get("extra", []) if evolved else []):
        solids.append((mesh, add(bone_at(bone), mul(pos, k)), quat_euler(rotation), mul(size, k), colour))
    for bone, pos, size in entry["eyes"]:
        centre = add(bone_at(bone), mul(pos, k))
        solids.append(("Sphere", centre, (1, 0, 0, 0), (size * k,) * 3, EYE))
        pupil = add(bone_at(bone), mul((pos[0], pos[1], pos[2] + size * 0.3), k))
        solids.append(("Sphere", pupil, (1, 0, 0, 0), (size * 0.55 * k,) * 3, PUPIL))
    return solids


def render(entry, evolved):
    view = quat_euler((PITCH, YAW, 0.0))
    solids = []
    for mesh, centre, q, scale, colour in parts_of(entry, evolved):
        # Into view space: the camera looks along -z from in front of the monster.
        solids.append((mesh, rotate(view, centre), quat_mul(view, q), scale, colour))
    # Frame the picture on the parts' bounds.
    lo = [1e9, 1e9]
    hi = [-1e9, -1e9]
    for mesh, centre, q, scale, colour in solids:
        reach = SHAPES[mesh][1] * max(scale)
        for axis in (0, 1):
            lo[axis] = min(lo[axis], centre[axis] - reach)
            hi[axis] = max(hi[axis], centre[axis] + reach)
    n = SIZE * SUPER
    margin = (OUTLINE + 4) * SUPER
    span = max(hi[0] - lo[0], hi[1] - lo[1])
    scale_px = (n - 2 * margin) / span
    cx, cy = (lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2
    light = norm(LIGHT)
    colour_buf = [[None] * n for _ in range(n)]
    depth = [[-1e9] * n for _ in range(n)]
    for mesh, centre, q, scale, colour in solids:
        hit, reach = SHAPES[mesh]
        reach *= max(scale)
        inv = conj(q)
        i0 = max(0, int((centre[0] - reach - cx) * scale_px + n / 2) - 1)
        i1 = min(n, int((centre[0] + reach - cx) * scale_px + n / 2) + 2)
        j0 = max(0, int(n / 2 - (centre[1] + reach - cy) * scale_px) - 1)
        j1 = min(n, int(n / 2 - (centre[1] - reach - cy) * scale_px) + 2)
        d_local = rotate(inv, (0.0, 0.0, -1.0))
        d_local = (d_local[0] / scale[0], d_local[1] / scale[1], d_local[2] / scale[2])
        for j in range(j0, j1):
            y = cy + (n / 2 - (j + 0.5)) / scale_px
            for i in range(i0, i1):
                x = cx + (i + 0.5 - n / 2) / scale_px
                origin = rotate(inv, sub((x, y, 10.0), centre))
                origin = (origin[0] / scale[0], origin[1] / scale[1], origin[2] / scale[2])
                found = hit(origin, d_local)
                if not found:
                    continue
                t, local_normal = found
                z = 10.0 - t
                if z <= depth[j][i]:
                    continue
                depth[j][i] = z
                normal = norm(rotate(q, (local_normal[0] / scale[0], local_normal[1] / scale[1],
                                         local_normal[2] / scale[2])))
                lambert = max(0.0, dot(normal, light))
                rim = (1.0 - max(0.0, normal[2])) ** 3 * 0.25
                shine = max(0.0, dot(normal, norm(add(light, (0, 0, 1))))) ** 24 * 0.35
                f = 0.42 + 0.68 * lambert
                colour_buf[j][i] = tuple(min(1.0, c * f + rim + shine) for c in colour)
    return downsample(colour_buf, n)


def quat_mul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz, aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx, aw * bz + ax * by - ay * bx + az * bw)


def downsample(buf, n):
    size = n // SUPER
    rows = []
    alpha = [[0.0] * size for _ in range(size)]
    colours = [[(0.0, 0.0, 0.0)] * size for _ in range(size)]
    for j in range(size):
        for i in range(size):
            acc = [0.0, 0.0, 0.0]
            covered = 0
            for dj in range(SUPER):
                for di in range(SUPER):
                    c = buf[j * SUPER + dj][i * SUPER + di]
                    if c is not None:
                        covered += 1
                        acc = [acc[0] + c[0], acc[1] + c[1], acc[2] + c[2]]
            if covered:
                colours[j][i] = (acc[0] / covered, acc[1] / covered, acc[2] / covered)
                alpha[j][i] = covered / (SUPER * SUPER)
    # A dark outline around the silhouette, under the picture.
    for j in range(size):
        row = []
        for i in range(size):
            edge = 0.0
            for dj in range(-OUTLINE, OUTLINE + 1):
                for di in range(-OUTLINE, OUTLINE + 1):
                    jj, ii = j + dj, i + di
                    if 0 <= jj < size and 0 <= ii < size and alpha[jj][ii] > 0:
                        reach = math.hypot(di, dj)
                        edge = max(edge, alpha[jj][ii] * max(0.0, min(1.0, OUTLINE + 0.5 - reach)))
            a = alpha[j][i]
            c = colours[j][i]
            out_a = a + edge * (1 - a)
            if out_a <= 0:
                row.append((0.0, 0.0, 0.0, 0.0))
                continue
            mix = tuple((c[k] * a + EDGE[k] * edge * (1 - a)) / out_a for k in range(3))
            row.append((mix[0], mix[1], mix[2], out_a))
        rows.append(row)
    return rows


def outputs(png):
    files = {}
    for entry in roster.ROSTER:
        for evolved in (False, True):
            name = f"UI/Monsters/Monster{entry['id']}" + ("Evolved" if evolved else "") + ".png"
            files[name] = png(render(entry, evolved), SIZE, SIZE)
    return files
