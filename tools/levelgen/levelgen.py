#!/usr/bin/env python3
"""Generates the arena templates: resources/Maps/Map0..Map9 and resources/BossMaps/Map0..Map2.

Every arena is static box geometry the navigation bake reads (walkable tops tagged "Ground", everything
else an obstacle; walls and pillars carry invisible caps so no body rests on their tops), a kill zone below its edges, a player spawn point, a bonus spawn point next to it,
named monster spots on walkable ground with an inanimate monster of the roster standing on each, and the
rival ghosts (three on the first levels, up to six as the level number grows). Output is deterministic: run it after changing a layout and commit
the files. `--check` compares instead of writing and fails when a committed file is out of date.

    python3 tools/levelgen/levelgen.py [--out resources] [--check]
"""
import json
import math
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
from common import generated  # noqa: E402

import hazards  # noqa: E402

WALL_HEIGHT = 2.0
WALL_THICKNESS = 1.0
FLOOR_THICKNESS = 1.0
# The kill zone's top lies just under the floor slabs' bottom: a body squeezed through a floor (pressed down
# by a flyer rising over it) is caught there instead of walking beneath the arena, out of every path and
# blow, for good. It reaches far down, so that whatever ends up anywhere below the arena is inside it (a ghost
# thrown out of a body that sank past a thinner zone would float there for good).
KILL_ZONE_TOP = -(FLOOR_THICKNESS + 0.5)
KILL_ZONE_HEIGHT = 100.0
# Invisible blocks stand on every wall and pillar up to this height, so nothing can come to rest on a top
# no path reaches (a whirlwind or a blast can toss a body that high), where it would hold the level for good.
CAP_TOP = 12.0
ROSTER_SIZE = 12          # monster ids 1..12 (tools/monstergen/roster.py)
RIVALS_MIN, RIVALS_MAX = 3, 6
RIVAL_HEIGHT = 0.2
RAMP_FILL_STEP = 0.4      # greatest gap between a ramp's slab and the blocks filling the space below it
MATERIALS = {"Ground": "Materials/Ground", "Wall": "Materials/Wall", "Obstacle": "Materials/Obstacle"}


def num(value):
    """A float rounded for stable text: 3 decimals, no negative zero."""
    value = round(float(value), 3)
    if value == 0:
        value = 0.0
    return int(value) if value == int(value) else value


def vec(*values):
    return [num(v) for v in values]


def yaw_pitch_quat(yaw, pitch):
    """[x, y, z, w] of a turn by `yaw` degrees about +Y applied after `pitch` degrees about +X."""
    hy, hp = math.radians(yaw) / 2, math.radians(pitch) / 2
    cy, sy, cp, sp = math.cos(hy), math.sin(hy), math.cos(hp), math.sin(hp)
    # (cy + sy j)(cp + sp i) = cy cp + cy sp i + sy cp j - sy sp k
    return [num(cy * sp), num(sy * cp), num(-sy * sp), num(cy * cp)]


class Level:
    def __init__(self, name):
        self.name = name
        self.number = 0           # position in its series, for the cast of monsters and rivals
        self.rivals = RIVALS_MIN
        self.geometry = []
        self.spots = []
        self.spawn = None
        self.bonus = None
        self.bounds = [math.inf, math.inf, -math.inf, -math.inf]  # min x, min z, max x, max z
        self.counts = {}
        self.props = []
        self.hazards = []         # tools/levelgen/hazards.py

    def _box(self, prefix, tag, center, size, rotation=None, visible=True):
        index = self.counts.get(prefix, 0)
        self.counts[prefix] = index + 1
        node = {"name": f"{prefix}{index}", "tag": tag, "position": vec(*center)}
        if rotation and abs(rotation[0]) > 1e-9:
            node["rotation"] = yaw_pitch_quat(rotation[1], rotation[0])
        elif rotation and abs(rotation[1]) > 1e-9:
            node["rotation"] = vec(0, rotation[1], 0)
        node["components"] = [{"type": "BoxCollider", "fields": {"size": vec(*size)}}]
        # The look is a child scaled to the box, so the collider keeps the node's unit scale.
        if visible:
            node["children"] = [{"name": "Visual", "scale": vec(*size), "components": [
                {"type": "MeshRenderer", "fields": {"mesh": "Meshes/Cube", "material": MATERIALS[tag]}}]}]
        self.geometry.append(node)
        half = math.hypot(size[0], size[2]) / 2 if rotation else 0
        hx = size[0] / 2 if not rotation else half
        hz = size[2] / 2 if not rotation else half
        self.bounds = [min(self.bounds[0], center[0] - hx), min(self.bounds[1], center[2] - hz),
                       max(self.bounds[2], center[0] + hx), max(self.bounds[3], center[2] + hz)]

    def floor(self, x, z, width, depth, top=0.0, yaw=0.0):
        self._box("Floor", "Ground", (x, top - FLOOR_THICKNESS / 2, z), (width, FLOOR_THICKNESS, depth),
                  (0, yaw, 0) if yaw else None)

    def wall(self, x, z, length, yaw=0.0, base=0.0, height=WALL_HEIGHT):
        self._box("Wall", "Wall", (x, base + height / 2, z), (length, height, WALL_THICKNESS),
                  (0, yaw, 0) if yaw else None)
        self._cap(x, z, (length, WALL_THICKNESS), base + height, yaw)

    def pillar(self, x, z, size=1.5, height=3.0, base=0.0):
        self._box("Pillar", "Obstacle", (x, base + height / 2, z), (size, height, size))
        self._cap(x, z, (size, size), base + height)

    def _cap(self, x, z, footprint, bottom, yaw=0.0):
        if bottom < CAP_TOP:
            self._box("Cap", "Wall", (x, (bottom + CAP_TOP) / 2, z), (footprint[0], CAP_TOP - bottom, footprint[1]),
                      (0, yaw, 0) if yaw else None, visible=False)

    def ramp(self, start, end, width, thickness=0.5):
        """A walkable slab whose top runs from `start` to `end` (points on its centre line, y = height)."""
        dx, dy, dz = (end[i] - start[i] for i in range(3))
        run = math.hypot(dx, dz)
        length = math.hypot(run, dy)
        yaw = math.degrees(math.atan2(dx, dz))
        pitch = -math.degrees(math.atan2(dy, run))
        # The slab's centre sits half its thickness below the middle of its top line, along the top's normal.
        p = math.radians(pitch)
        y_ = math.radians(yaw)
        normal = (math.sin(y_) * math.sin(p), math.cos(p), math.cos(y_) * math.sin(p))
        mid = [(start[i] + end[i]) / 2 - normal[i] * thickness / 2 for i in range(3)]
        self._box("Ramp", "Ground", mid, (width, thickness, length), (pitch, yaw, 0))
        self._ramp_fill(start, end, width, thickness, yaw)

    def _ramp_fill(self, start, end, width, thickness, yaw):
        """Blocks under a ramp's slab, so nothing walks or is knocked into the wedge below it, where a body
        is pinned between slab and floor, off the navigation mesh and out of everyone's sight."""
        low, high = (start, end) if start[1] <= end[1] else (end, start)
        rise = high[1] - low[1]
        run = math.hypot(high[0] - low[0], high[2] - low[2])
        if rise <= 0 or run <= 0:
            return
        under = thickness * math.hypot(run, rise) / run   # the slab's vertical thickness
        steps = max(1, math.ceil(rise / RAMP_FILL_STEP))
        for i in range(steps):
            t0, t1 = i / steps, (i + 1) / steps
            top = low[1] + rise * t0 - under - 0.02       # clear of the slab at the block's lower end
            if top - low[1] < 0.1:
                continue
            t = (t0 + t1) / 2
            centre = (low[0] + (high[0] - low[0]) * t, (low[1] + top) / 2, low[2] + (high[2] - low[2]) * t)
            self._box("RampFill", "Obstacle", centre, (width, top - low[1], run / steps), (0, yaw, 0))

    def spot(self, x, y, z):
        self.spots.append((x, y, z))

    def crate(self, x, z, base=0.0, pieces=4):
        """An explosive crate with a few loose pieces stacked beside it for its blast to scatter."""
        n = len([p for p in self.props if p["template"] == "Combat/Crate"])
        self.props.append({"name": f"Crate{n}", "template": "Combat/Crate", "position": vec(x, base, z)})
        for i in range(pieces):
            angle = i * 2 * math.pi / max(1, pieces) + 0.4
            self.props.append({"name": f"Crate{n}Piece{i}", "template": "Combat/Piece",
                               "position": vec(x + 1.4 * math.cos(angle), base, z + 1.4 * math.sin(angle)),
                               "rotation": vec(0, (i * 37) % 90, 0)})

    def to_json(self):
        assert self.spawn and self.bonus and self.spots, self.name
        margin = 12.0
        min_x, min_z, max_x, max_z = self.bounds
        kill = {
            "name": "KillZone", "tag": "KillZone",
            "position": vec((min_x + max_x) / 2, KILL_ZONE_TOP - KILL_ZONE_HEIGHT / 2, (min_z + max_z) / 2),
            "components": [
                {"type": "BoxCollider", "fields": {"isTrigger": True,
                                                   "size": vec(max_x - min_x + 2 * margin, KILL_ZONE_HEIGHT,
                                                               max_z - min_z + 2 * margin)}},
                {"type": "KillZone"},
            ],
        }
        return {
            "name": self.name,
            "components": [{"type": "Map", "fields": {"spawnPoint": {"ref": "spawn"},
                                                      "bonusSpawnPoint": {"ref": "bonus"}}}],
            "children": [
                {"name": "Geometry", "children": self.geometry},
                {"name": "SpawnPoint", "id": "spawn", "position": vec(*self.spawn)},
                {"name": "BonusSpawnPoint", "id": "bonus", "position": vec(*self.bonus)},
                {"name": "MonsterSpots", "children": [
                    {"name": f"MonsterSpot{i}", "position": vec(*p)} for i, p in enumerate(self.spots)]},
                {"name": "Monsters", "children": self.monsters()},
                {"name": "Rivals", "children": self.rival_ghosts()},
                {"name": "KillZones", "children": [kill]},
                {"name": "Props", "children": self.props},
            ] + ([{"name": "Hazards", "children": self.hazards}] if self.hazards else []),
        }


    def monster_id(self, spot):
        # Each level shows a different mix; neighbouring spots never repeat a monster.
        return (self.number * 5 + spot * 7) % ROSTER_SIZE + 1

    def monsters(self):
        nodes = []
        for i, (x, y, z) in enumerate(self.spots):
            yaw = math.degrees(math.atan2(-x, -z)) if (x or z) else 0.0   # facing the middle
            nodes.append({"name": f"Monster{i}", "template": f"Monsters/Monster{self.monster_id(i)}",
                          "position": vec(x, y, z), "rotation": vec(0, yaw, 0)})
        return nodes

    def rival_ghosts(self):
        """Rivals start beside the monster spots farthest from the player, a little towards the middle."""
        sx, _, sz = self.spawn
        far = sorted(range(len(self.spots)), key=lambda i: -math.hypot(self.spots[i][0] - sx, self.spots[i][2] - sz))
        nodes = []
        for n in range(min(self.rivals, len(far))):
            x, y, z = self.spots[far[n]]
            length = math.hypot(x, z) or 1.0
            step = min(2.0, length / 2)
            nodes.append({"name": f"Rival{n}", "template": "Ghosts/RivalGhost",
                          "position": vec(x - x / length * step, y + RIVAL_HEIGHT, z - z / length * step)})
        return nodes


def walls_around(level, x0, z0, x1, z1, gaps=(), height=WALL_HEIGHT):
    """Walls on the four sides of a rectangle; `gaps` lists sides ("n", "s", "e", "w") left open."""
    w, d = x1 - x0, z1 - z0
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    if "s" not in gaps:
        level.wall(cx, z0 - WALL_THICKNESS / 2, w + 2 * WALL_THICKNESS, height=height)
    if "n" not in gaps:
        level.wall(cx, z1 + WALL_THICKNESS / 2, w + 2 * WALL_THICKNESS, height=height)
    if "w" not in gaps:
        level.wall(x0 - WALL_THICKNESS / 2, cz, d, yaw=90, height=height)
    if "e" not in gaps:
        level.wall(x1 + WALL_THICKNESS / 2, cz, d, yaw=90, height=height)


def square(name, size, pillars):
    level = Level(name)
    h = size / 2
    level.floor(0, 0, size, size)
    walls_around(level, -h, -h, h, h)
    for x, z in pillars:
        level.pillar(x, z)
    level.spawn, level.bonus = (0, 0, -h + 3), (2.5, 0, -h + 4)
    for x, z in ((-h + 4, h - 4), (h - 4, h - 4), (0, h - 5), (-h + 4, 0), (h - 4, 0), (0, 2)):
        level.spot(x, 0, z)
    return level


def ring_walls(level, radius, segments):
    """A regular polygon of walls whose inner faces are `radius` from the centre."""
    r = radius + WALL_THICKNESS / 2
    for i in range(segments):
        angle = i * 2 * math.pi / segments
        length = 2 * (radius + WALL_THICKNESS) * math.tan(math.pi / segments) + 0.2
        level.wall(r * math.sin(angle), r * math.cos(angle), length, yaw=math.degrees(angle))


def round_arena(name, radius, segments, pillars=0, raised_centre=0.0):
    level = Level(name)
    # The disc is a fan of slabs from the centre to each wall: together they cover the whole polygon.
    for i in range(segments):
        angle = i * 2 * math.pi / segments
        chord = 2 * radius * math.tan(math.pi / segments) + 0.1
        level.floor(radius / 2 * math.sin(angle), radius / 2 * math.cos(angle), chord, radius,
                    yaw=math.degrees(angle))
    ring_walls(level, radius, segments)
    for i in range(pillars):
        angle = (i + 0.5) * 2 * math.pi / pillars
        level.pillar(radius * 0.5 * math.sin(angle), radius * 0.5 * math.cos(angle))
    if raised_centre > 0:
        level._box("Platform", "Ground", (0, raised_centre / 2, 0), (6, raised_centre, 6))
        level.ramp((0, 0, -9), (0, raised_centre, -3), 3)
    level.spawn, level.bonus = (0, 0, -radius + 3), (2.5, 0, -radius + 4)
    for i in range(6):
        angle = math.pi / 6 + i * 2 * math.pi / 6
        level.spot(radius * 0.72 * math.sin(angle), 0, radius * 0.72 * math.cos(angle))
    return level


def l_shape(name):
    level = Level(name)
    # Two wings: south-west block 28 x 12 and north-west block 12 x 16 on top of it.
    level.floor(0, -8, 28, 12)
    level.floor(-8, 6, 12, 16)
    level.wall(0, -14.5, 30)                 # south
    level.wall(-14.5, 0, 30, yaw=90)         # west, both wings
    level.wall(14.5, -8, 12, yaw=90)         # east of the south wing
    level.wall(6.5, -1.5, 17)                # north of the south wing, east part
    level.wall(-1.5, 6, 17, yaw=90)          # east of the north wing
    level.wall(-8, 14.5, 14)                 # north
    level.pillar(6, -8)
    level.pillar(-8, 6)
    level.spawn, level.bonus = (10, 0, -11), (10, 0, -8)
    for x, z in ((-10, -11), (0, -5), (-8, 0), (-11, 11), (-5, 11), (4, -12)):
        level.spot(x, 0, z)
    return level


def islands(name, centres, island_size, bridges, bridge_width=2.5):
    level = Level(name)
    for x, z in centres:
        level.floor(x, z, island_size, island_size)
    for a, b in bridges:
        (ax, az), (bx, bz) = centres[a], centres[b]
        dx, dz = bx - ax, bz - az
        length = math.hypot(dx, dz)
        level.floor((ax + bx) / 2, (az + bz) / 2, bridge_width, length, yaw=math.degrees(math.atan2(dx, dz)))
    for i, (x, z) in enumerate(centres):
        if i % 2 == 1:
            level.pillar(x, z)
    sx, sz = centres[0]
    level.spawn, level.bonus = (sx, 0, sz - island_size / 4), (sx + 2.5, 0, sz - island_size / 4)
    q = island_size / 4
    for x, z in centres[1:]:
        level.spot(x - q, 0, z + q)
        level.spot(x + q, 0, z - q)
    level.spot(sx - q, 0, sz + q)
    return level


def two_floors(name, upper_height, mirrored=False):
    level = Level(name)
    s = -1 if mirrored else 1
    level.floor(0, 0, 32, 32)
    # The arena walls stand above the deck's rails: level with the deck they would leave a ledge outside it,
    # a step below the deck, where a body that tumbles over a rail is stranded for good.
    walls_around(level, -16, -16, 16, 16, height=upper_height + 2.0)
    # Upper deck on the north half, held up by its own block, reached by two ramps from the south.
    level._box("Deck", "Ground", (0, upper_height / 2, s * 9), (32, upper_height, 14))
    for x in (-11, 11):
        level.ramp((x, 0, s * -8), (x, upper_height, s * 2), 3)
    # Rails keep the deck's outer edges, which stand above the arena walls, from dropping off the level.
    level.wall(0, s * 15.5, 32, base=upper_height, height=1.0)
    for x in (-15.5, 15.5):
        level.wall(x, s * 9, 14, yaw=90, base=upper_height, height=1.0)
    level.pillar(-4, s * -6)
    level.pillar(4, s * -6)
    level.spawn, level.bonus = (0, 0, s * -13), (2.5, 0, s * -12)
    for x, z, y in ((-8, -10, 0), (8, -10, 0), (0, -2, 0), (-9, 10, upper_height), (9, 10, upper_height),
                    (0, 13, upper_height)):
        level.spot(x, y, s * z)
    return level


def cross(name, arm, width):
    level = Level(name)
    h = width / 2
    level.floor(0, 0, width, 2 * arm + width)
    level.floor(0, 0, 2 * arm + width, width)
    reach = arm + h
    for sign in (-1, 1):
        level.wall(0, sign * (reach + 0.5), width + 2)
        level.wall(sign * (reach + 0.5), 0, width, yaw=90)
        for side in (-1, 1):
            level.wall(sign * (h + arm / 2), side * (h + 0.5), arm)
            level.wall(side * (h + 0.5), sign * (h + arm / 2), arm, yaw=90)
    level.pillar(0, 0, size=2.0)
    level.spawn, level.bonus = (0, 0, -reach + 2), (1.5, 0, -reach + 3)
    for x, z in ((0, reach - 2), (-reach + 2, 0), (reach - 2, 0), (-2.5, 2.5), (2.5, -2.5), (0, reach - 6)):
        level.spot(x, 0, z)
    return level


def donut(name, outer, inner, segments):
    """A ring of floor round a hole that drops into the kill zone."""
    level = Level(name)
    ring = outer - inner
    r = (outer + inner) / 2
    for i in range(segments):
        angle = i * 2 * math.pi / segments
        chord = 2 * outer * math.tan(math.pi / segments) + 0.3
        level.floor(r * math.sin(angle), r * math.cos(angle), chord, ring, yaw=math.degrees(angle))
    ring_walls(level, outer, segments)
    level.spawn = (0, 0, -r)
    level.bonus = (2.5, 0, -r)
    for i in range(1, 7):
        angle = math.pi + i * 2 * math.pi / 7
        level.spot(r * math.sin(angle), 0, r * math.cos(angle))
    return level


def maze(name):
    level = square(name, 34, [])
    level.spots.clear()
    for x, z, length, yaw in ((-8, -6, 12, 0), (8, 6, 12, 0), (-4, 6, 8, 90), (4, -6, 8, 90), (0, 0, 6, 0)):
        level.wall(x, z, length, yaw=yaw)
    for x, z in ((-12, 12), (12, 12), (-12, -2), (12, -12), (0, 10), (0, -10)):
        level.spot(x, 0, z)
    return level


def cast(levels, rivals_of):
    for number, level in enumerate(levels):
        level.number = number
        level.rivals = rivals_of(number)
    return levels


def with_crates(level, *places):
    for x, z in places:
        level.crate(x, z)
    return level


def normal_levels():
    return hazards.place(plain_normal_levels(), ROSTER_SIZE)


def plain_normal_levels():
    return cast([
        with_crates(square("Map0", 24, [(-5, 3), (5, 3)]), (-7, -6), (7, -6)),
        round_arena("Map1", 14, 16),
        l_shape("Map2"),
        islands("Map3", [(0, -14), (-14, 4), (14, 4)], 12, [(0, 1), (0, 2), (1, 2)]),
        two_floors("Map4", 3.0),
        with_crates(cross("Map5", 12, 10), (0, -9), (9, 0)),
        donut("Map6", 16, 7, 16),
        islands("Map7", [(0, -16), (0, 0), (0, 16), (-16, 0)], 10, [(0, 1), (1, 2), (1, 3)], bridge_width=3),
        maze("Map8"),
        with_crates(round_arena("Map9", 16, 8, pillars=4, raised_centre=1.5), (-9, -4), (9, -4)),
    ], lambda n: min(RIVALS_MAX, RIVALS_MIN + n // 3))


BOSS_DAIS_HEIGHT = 0.3


def with_boss(level, template, x, z, radius):
    """The level's boss (tools/monstergen/bosses.py) on a low dais facing the player's spawn point. The dais is
    an obstacle for the navigation bake, so walkers path round the giant instead of into it."""
    level._box("Dais", "Obstacle", (x, BOSS_DAIS_HEIGHT / 2, z), (2 * radius + 0.4, BOSS_DAIS_HEIGHT, 2 * radius + 0.4))
    sx, _, sz = level.spawn
    yaw = math.degrees(math.atan2(sx - x, sz - z))
    level.props.append({"name": "Boss", "template": template, "position": vec(x, BOSS_DAIS_HEIGHT, z),
                        "rotation": vec(0, yaw, 0)})
    return level


def boss_levels():
    return cast([
        with_boss(round_arena("Map0", 20, 24, pillars=6), "Bosses/Boss0", 0, 7, 2.2),
        with_boss(with_crates(square("Map1", 36, [(-10, -10), (10, -10), (-10, 10), (10, 10)]), (0, -8), (-12, 0),
                              (12, 0)), "Bosses/Boss1", 0, 7.5, 2.4),
        with_boss(islands("Map2", [(0, -18), (0, 4), (-18, 4), (18, 4)], 14, [(0, 1), (1, 2), (1, 3)], bridge_width=4),
                  "Bosses/Boss2", -18, 4, 2.0),
    ], lambda n: RIVALS_MIN)


def render(level):
    text = json.dumps(level.to_json(), indent=1)
    # Short arrays of numbers and single-member objects ({"ref": ...}) on one line keep the files readable.
    text = re.sub(r"\[\s+([-0-9.e, \n]+?)\s+\]", lambda m: "[" + ", ".join(p.strip() for p in m.group(1).split(",")) + "]", text)
    text = re.sub(r'\{\s+("ref": "[^"]+")\s+\}', r"{\1}", text)
    return text + "\n"


def outputs():
    return {f"{folder}/{level.name}.json": render(level)
            for folder, levels in (("Maps", normal_levels()), ("BossMaps", boss_levels())) for level in levels}


def main():
    return generated.main(__doc__, outputs, "tools/levelgen/levelgen.py")


if __name__ == "__main__":
    sys.exit(main())
