"""Where the normal arenas put their hazards and props (templates from tools/hazardgen).

Every hazard kind stands in at least two arenas; the later arenas also send in monsters by parachute a
little after play starts. Boss arenas get none of this here. Each placement writes nodes into
`level.hazards`, which the level writes under its "Hazards" node.
"""
import math

# Tuning of the behaviours the levels add to the templates.
WHIRLWIND = {"_speed": 2.0, "_upForce": 0.3, "_attractForce": 0.06}
LIFT_DURATION, LIFT_INTERVAL = 2.5, 5.0
LIFT_REST = 0.22              # the platform's top at rest: its bottom just clear of the floor
DROP_HEIGHT = 16.0
CANOPY_HEIGHT = 2.4


def _vec(*values):
    out = []
    for v in values:
        v = round(float(v), 3)
        if v == 0:
            v = 0.0
        out.append(int(v) if v == int(v) else v)
    return out


def _name(level, prefix):
    index = level.counts.get(prefix, 0)
    level.counts[prefix] = index + 1
    return f"{prefix}{index}"


def turret(level, x, z, yaw, timed=False, base=0.0):
    template = "Hazards/FlameTurretTimed" if timed else "Hazards/FlameTurret"
    level.hazards.append({"name": _name(level, "FlameTurret"), "template": template,
                          "position": _vec(x, base, z), "rotation": _vec(0, yaw, 0)})


def whirlwind(level, points, base=0.0):
    """A whirlwind looping through `points` (x, z), starting on the first one."""
    name = _name(level, "Whirlwind")
    path_id = name[0].lower() + name[1:] + "Path"
    level.hazards.append({"name": f"{name}Path", "id": path_id, "children": [
        {"name": f"Point{i}", "position": _vec(x, base, z),
         "components": [{"type": "PointGizmo", "fields": {"_radius": 0.3, "_color": "#FF3030"}}]}
        for i, (x, z) in enumerate(points)]})
    level.hazards.append({"name": name, "template": "Hazards/Whirlwind", "position": _vec(points[0][0], base, points[0][1]),
                          "components": [{"type": "Whirlwind", "fields": dict(WHIRLWIND, _path={"ref": path_id})}]})


def circle(radius, count, phase=0.0):
    return [(radius * math.sin(phase + i * 2 * math.pi / count), radius * math.cos(phase + i * 2 * math.pi / count))
            for i in range(count)]


def lift(level, x, z, rise):
    """A lift from the floor up `rise` metres (to a deck or platform beside it)."""
    level.hazards.append({"name": _name(level, "Elevator"), "template": "Hazards/Elevator",
                          "position": _vec(x, LIFT_REST, z),
                          "components": [{"type": "Elevator", "fields": {
                              "_moveUpDuration": LIFT_DURATION, "_moveUpDistance": rise,
                              "_moveInterval": LIFT_INTERVAL}}]})


def collapsing_wall(level, x, z, yaw=0.0):
    level.hazards.append({"name": _name(level, "CollapsingWall"), "template": "Hazards/Wall",
                          "position": _vec(x, 0, z), "rotation": _vec(0, yaw, 0)})


def sweeper(level, x, z, base=0.0):
    level.hazards.append({"name": _name(level, "Sweeper"), "template": "Hazards/Sweeper",
                          "position": _vec(x, base, z)})


def air_drop(level, delay, places, roster_size):
    """Monsters under canopies that come in `delay` seconds into play and float down onto `places`."""
    name = _name(level, "AirDrop")
    monsters = []
    for i, (x, z) in enumerate(places):
        monster_id = (level.number * 5 + (len(level.spots) + i) * 7) % roster_size + 1
        canopy_id = f"{name[0].lower() + name[1:]}Canopy{i}"
        yaw = math.degrees(math.atan2(-x, -z)) if (x or z) else 0.0
        monsters.append({"name": f"Parachutist{i}", "active": False, "template": f"Monsters/Monster{monster_id}",
                         "position": _vec(x, DROP_HEIGHT + 1.5 * i, z), "rotation": _vec(0, yaw, 0),
                         "components": [{"type": "Parachute", "fields": {"parachute": {"ref": canopy_id}}}],
                         "children": [{"name": "Canopy", "id": canopy_id, "template": "Hazards/Canopy",
                                       "position": _vec(0, CANOPY_HEIGHT, 0)}]})
    level.hazards.append({"name": name, "components": [{"type": "AirDrop", "fields": {"delay": delay}}],
                          "children": monsters})


def place(levels, roster_size):
    """The hazards of the normal arenas, by name."""
    by_name = {level.name: level for level in levels}
    # Map0, the first arena: only a wall that gives way, harmless, to show that the arenas move.
    collapsing_wall(by_name["Map0"], 0, 4.5)
    # Map1: a whirlwind wanders round the middle, a sweeper turns inside its loop.
    whirlwind(by_name["Map1"], circle(6.0, 8, math.pi / 8))
    sweeper(by_name["Map1"], 0, 0)
    # Map2: a timed turret guards the corner, a wall closes the north wing for the first seconds.
    turret(by_name["Map2"], -4, -10.5, 0, timed=True)
    collapsing_wall(by_name["Map2"], -8, 1.5)
    # Map3: a sweeping turret in the middle of the east island.
    turret(by_name["Map3"], 14, 4, 0)
    # Map4: a lift from the floor to the deck.
    lift(by_name["Map4"], 5, -0.1, 2.8)
    # Map5: timed turrets across two arms; reinforcements drop into the crossing.
    turret(by_name["Map5"], -3.5, 13, 90, timed=True)
    turret(by_name["Map5"], 12, 3.5, 180, timed=True)
    air_drop(by_name["Map5"], 12, ((0, -5), (-5, 0)), roster_size)
    # Map6: a whirlwind circles the outer lane of the ring, clear of the monsters.
    whirlwind(by_name["Map6"], circle(14.0, 12))
    air_drop(by_name["Map6"], 10, ((-11.5, 0), (11.5, 0)), roster_size)
    # Map7: turrets make the bridges into the middle island timed crossings.
    turret(by_name["Map7"], 3.5, -4.2, -90, timed=True)
    turret(by_name["Map7"], -4.2, 3.5, 180, timed=True)
    air_drop(by_name["Map7"], 10, ((0, 16), (0, -16)), roster_size)
    # Map8: a wall of the maze falls; a sweeper turns in the south-west.
    collapsing_wall(by_name["Map8"], -10, 6)
    sweeper(by_name["Map8"], -10, -10)
    air_drop(by_name["Map8"], 14, ((-12, 5), (12, -5)), roster_size)
    # Map9: a whirlwind round the outside, a lift up to the raised centre, monsters dropped onto it.
    whirlwind(by_name["Map9"], circle(10.5, 8, math.pi / 8))
    lift(by_name["Map9"], 0, 5.1, 1.3)
    air_drop(by_name["Map9"], 10, ((1.5, 1.5), (-1.5, -1.5)), roster_size)
    return levels
