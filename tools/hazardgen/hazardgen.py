#!/usr/bin/env python3
"""Generates the hazard and prop templates: resources/Hazards/*.json and their materials.

Each template is the look and the colliders of one hazard, built from the primitive meshes: a flame turret
(always burning with a sweeping head, or timed with a fixed one), the whirlwind's spinning funnel, the lift
platform, a wall of loose bricks, the parachute canopy and a spinning sweeper bar. Levels place them
(tools/levelgen/hazards.py) and add the behaviour whose tuning differs per level (the whirlwind's path, the
lift's travel). Output is deterministic: run it after changing a design and commit the files. `--check`
compares instead of writing and fails when a committed file is out of date.

    python3 tools/hazardgen/hazardgen.py [--out resources] [--check]
"""
import json
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
from common import generated  # noqa: E402

MATERIALS = {
    "Metal": {"shader": "Lit", "color": "#5E6670", "floats": {"specular": 0.5, "rimStrength": 0.15}},
    "Nozzle": {"shader": "Lit", "color": "#30343A", "floats": {"specular": 0.6}},
    "Warning": {"shader": "Unlit", "color": "#FFC21A"},
    "WarningDark": {"shader": "Unlit", "color": "#1E1E1E"},
    "Funnel": {"shader": "Unlit", "color": "#D8E4EC70", "blend": "Transparent", "depthWrite": False,
               "queue": 3000, "doubleSided": True},
    "FunnelCore": {"shader": "Unlit", "color": "#B0C0CC90", "blend": "Transparent", "depthWrite": False,
                   "queue": 3001, "doubleSided": True},
    "Lift": {"shader": "Lit", "color": "#3D7CC9", "floats": {"specular": 0.3}},
    "Brick": {"shader": "Lit", "color": "#B5653E", "floats": {"rimStrength": 0.1}},
    "Canopy": {"shader": "Lit", "color": "#E8413C", "doubleSided": True, "floats": {"rimStrength": 0.3}},
    "CanopyStripe": {"shader": "Lit", "color": "#F4F1E8", "doubleSided": True},
    "Rope": {"shader": "Unlit", "color": "#E6DCC8"},
    "Sweeper": {"shader": "Lit", "color": "#C73A52", "floats": {"specular": 0.4}},
}

FLAME_RANGE = 4.5
FLAME_HALF_ANGLE = 18
FLAME_HEIGHT = 0.8


def num(value):
    value = round(float(value), 3)
    if value == 0:
        value = 0.0
    return int(value) if value == int(value) else value


def vec(*values):
    return [num(v) for v in values]


def mesh(name, mesh_name, material, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, **extra):
    node = {"name": name, "position": vec(*position), "scale": vec(*scale),
            "components": [{"type": "MeshRenderer",
                            "fields": {"mesh": f"Meshes/{mesh_name}", "material": f"Materials/Hazards/{material}"}}]}
    if rotation:
        node["rotation"] = vec(*rotation)
    node.update(extra)
    return node


def box(size, center=(0, 0, 0), trigger=False):
    fields = {"size": vec(*size), "center": vec(*center)}
    if trigger:
        fields["isTrigger"] = True
    return {"type": "BoxCollider", "fields": fields}


def particles(rate, lifetime, speed, size, colour, shape, gravity=0.0, max_particles=100, space="World",
              fade_colour="#FFFFFF00", material="Materials/Effects/Additive", play=True):
    return {"type": "ParticleSystem", "fields": {
        "duration": 1.0, "looping": True, "playOnEnable": play, "stopAction": "None",
        "startLifetime": {"min": lifetime[0], "max": lifetime[1]},
        "startSpeed": {"min": speed[0], "max": speed[1]},
        "startSize": {"min": size[0], "max": size[1]},
        "startColor": {"min": colour, "max": colour},
        "gravityModifier": gravity, "rateOverTime": rate, "bursts": [], "simulationSpace": space,
        "maxParticles": max_particles, "shape": shape,
        "sizeOverLifetime": {"keys": [{"time": 0, "value": 0.6}, {"time": 0.4, "value": 1.2}, {"time": 1, "value": 0.2}]},
        "colorOverLifetime": {"keys": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 0.6, "color": [1, 0.55, 0.35, 0.85]},
                                       {"time": 1, "color": fade_colour}]},
        "material": material}}


def warning_sign(height):
    """A yellow diamond on a post that always shows its face to the camera."""
    return {"name": "Sign", "position": vec(0, height, 0), "components": [{"type": "TurnToCam"}], "children": [
        mesh("Plate", "Cube", "Warning", (0, 0, 0), (0.55, 0.55, 0.06), rotation=(0, 0, 45)),
        mesh("Mark", "Cube", "WarningDark", (0, 0.06, -0.04), (0.08, 0.24, 0.02)),
        mesh("Dot", "Cube", "WarningDark", (0, -0.14, -0.04), (0.08, 0.08, 0.02)),
    ]}


def flame_turret(timed):
    """Base, head and nozzle; the head sweeps round on the always-burning turret."""
    flame_object = {"name": "FlameObject", "id": "flameObject", "active": False,
                    "position": vec(0, FLAME_HEIGHT, 0.55),
                    "components": [{"type": "FlameCone", "fields": {
                        "damage": 3, "range": FLAME_RANGE, "halfAngle": FLAME_HALF_ANGLE}}],
                    "children": [
                        # Blended, not added: fire must read as orange and red over the light ground.
                        {"name": "Flame", "id": "flame", "components": [particles(
                            90, (0.45, 0.6), (7, 9), (0.35, 0.65), "#FF6A1CE6",
                            {"type": "Cone", "radius": 0.12, "angle": FLAME_HALF_ANGLE - 4}, gravity=-0.15,
                            max_particles=80, fade_colour="#A01E0A00", material="Materials/Effects/Transparent")]},
                        {"name": "Core", "components": [particles(
                            50, (0.15, 0.25), (6, 8), (0.18, 0.3), "#FFD040C0",
                            {"type": "Cone", "radius": 0.06, "angle": 6}, max_particles=24)]},
                    ]}
    head_children = [
        mesh("Housing", "Cylinder", "Metal", (0, FLAME_HEIGHT, 0), (0.7, 0.5, 0.7)),
        mesh("Barrel", "Cylinder", "Nozzle", (0, FLAME_HEIGHT, 0.35), (0.26, 0.5, 0.26), rotation=(90, 0, 0)),
        mesh("Stripe", "Cylinder", "Warning", (0, FLAME_HEIGHT + 0.27, 0), (0.72, 0.05, 0.72)),
        {"name": "PilotLight", "position": vec(0, FLAME_HEIGHT, 0.62), "components": [particles(
            12, (0.2, 0.35), (0.2, 0.5), (0.08, 0.14), "#60B0FFC0", {"type": "Sphere", "radius": 0.04},
            max_particles=12)]},
        flame_object,
    ]
    head = {"name": "Head", "children": head_children}
    if not timed:
        head["components"] = [{"type": "AutoRotate", "fields": {"_speed": 40}}]
    return {
        "name": "FlameTurretTimed" if timed else "FlameTurret",
        "tag": "Obstacle",
        "components": [
            box((0.9, 0.6, 0.9), (0, 0.3, 0)),
            {"type": "FlameTurret", "fields": {"flame": {"ref": "flame"}, "fireRate": 2, "TimedTurret": timed,
                                               "isActivated": False}},
        ],
        "children": [
            mesh("Base", "Cylinder", "Metal", (0, 0.3, 0), (0.9, 0.6, 0.9)),
            mesh("Band", "Cylinder", "Warning", (0, 0.5, 0), (0.92, 0.08, 0.92)),
            head,
            warning_sign(1.9),
        ],
    }


def whirlwind():
    """Three stacked funnels spinning at different rates, dust swirling at the foot. A kinematic trigger:
    the level adds the Whirlwind component with its path."""
    funnels = []
    for i, (y, radius, height, speed) in enumerate(((0.9, 1.0, 1.8, 420), (2.3, 1.6, 1.6, 300),
                                                     (3.6, 2.1, 1.4, 220))):
        funnels.append({"name": f"Funnel{i}", "position": vec(0, y, 0),
                        "components": [{"type": "AutoRotate", "fields": {"_speed": speed}}],
                        "children": [
                            mesh("Cone", "Cone", "Funnel", (0, 0, 0), (radius * 2, height, radius * 2), rotation=(180, 0, 0)),
                            mesh("Streak", "Cube", "FunnelCore", (radius * 0.55, 0.1, 0), (0.12, height * 0.8, 0.4),
                                 rotation=(0, 0, -12)),
                        ]})
    return {
        "name": "Whirlwind",
        "components": [
            {"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}},
            {"type": "CapsuleCollider", "fields": {"isTrigger": True, "radius": 1.6, "height": 5.0,
                                                   "center": [0, 2.5, 0]}},
        ],
        "children": funnels + [
            {"name": "Dust", "position": vec(0, 0.1, 0), "rotation": vec(-90, 0, 0), "components": [particles(
                40, (0.8, 1.2), (1.5, 2.5), (0.4, 0.8), "#C8B89A90", {"type": "Cone", "radius": 1.4, "angle": 35},
                gravity=-0.1, max_particles=60, fade_colour="#C8B89A00",
                material="Materials/Effects/Transparent")]},
        ],
    }


def elevator():
    """A blue platform with a warning rim; bodies standing on it ride along."""
    return {
        "name": "Elevator",
        "tag": "Ground",
        "components": [
            {"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False, "mass": 50}},
            box((4, 0.2, 4), (0, -0.1, 0)),
        ],
        "children": [
            mesh("Deck", "Cube", "Lift", (0, -0.1, 0), (4, 0.2, 4)),
            mesh("RimN", "Cube", "Warning", (0, -0.08, 1.95), (4, 0.22, 0.12)),
            mesh("RimS", "Cube", "Warning", (0, -0.08, -1.95), (4, 0.22, 0.12)),
            mesh("RimE", "Cube", "Warning", (1.95, -0.08, 0), (0.12, 0.22, 4)),
            mesh("RimW", "Cube", "Warning", (-1.95, -0.08, 0), (0.12, 0.22, 4)),
            mesh("Arrow", "Cube", "WarningDark", (0, 0.005, 0), (0.5, 0.02, 1.6)),
            mesh("ArrowHead", "Cube", "WarningDark", (0, 0.005, 0.8), (1.0, 0.02, 1.0), rotation=(0, 45, 0)),
        ],
    }


def wall(width=6, rows=4):
    """Rows of bricks held still until the Wall lets them go; a running bond, so it topples in pieces."""
    bricks = []
    for row in range(rows):
        offset = 0.5 if row % 2 else 0.0
        count = width if row % 2 == 0 else width - 1
        for i in range(count):
            x = -width / 2 + 0.5 + i + offset
            bricks.append({"name": f"Brick{row}_{i}", "tag": "Piece", "position": vec(x, 0.25 + row * 0.5, 0),
                           "components": [
                               {"type": "RigidBody", "fields": {"isKinematic": True, "mass": 0.6}},
                               box((0.98, 0.48, 0.6)),
                               {"type": "BOX"},
                           ],
                           "children": [mesh("Visual", "Cube", "Brick", (0, 0, 0), (0.98, 0.48, 0.6))]})
    return {"name": "Wall", "components": [{"type": "Wall", "fields": {"scatter": 2.5}}], "children": bricks}


def canopy():
    """The parachute: a striped dome on four ropes, turning slowly as it drifts down."""
    ropes = []
    for i, (x, z) in enumerate(((0.8, 0.8), (-0.8, 0.8), (0.8, -0.8), (-0.8, -0.8))):
        ropes.append(mesh(f"Rope{i}", "Cylinder", "Rope", (x * 0.5, -0.75, z * 0.5), (0.03, 1.7, 0.03),
                          rotation=(z * 30, 0, -x * 30)))
    return {
        "name": "Canopy",
        "components": [{"type": "AutoRotate", "fields": {"_speed": 25}}],
        "children": [
            mesh("Dome", "Sphere", "Canopy", (0, 0.2, 0), (2.6, 1.1, 2.6)),
            mesh("Stripe", "Cylinder", "CanopyStripe", (0, 0.05, 0), (2.55, 0.12, 2.55)),
        ] + ropes,
    }


def sweeper(length=7.0):
    """A bar turning about a hub, held at its speed whatever it hits."""
    return {
        "name": "Sweeper",
        "components": [
            {"type": "RigidBody", "fields": {"mass": 80, "useGravity": False, "angularDrag": 0,
                                             "constraints": "FreezePosition"}},
            box((length, 0.35, 0.35), (0, 0.5, 0)),
            {"type": "AutoRotatePhysics", "fields": {"_angularVelocity": [0, 1.2, 0]}},
        ],
        "children": [
            mesh("Bar", "Cube", "Sweeper", (0, 0.5, 0), (length, 0.35, 0.35)),
            mesh("Hub", "Cylinder", "Metal", (0, 0.45, 0), (0.8, 0.9, 0.8)),
            mesh("TipA", "Cube", "Warning", (length / 2 - 0.3, 0.5, 0), (0.6, 0.37, 0.37)),
            mesh("TipB", "Cube", "Warning", (-length / 2 + 0.3, 0.5, 0), (0.6, 0.37, 0.37)),
        ],
    }


def render(value):
    text = json.dumps(value, indent=1)
    text = re.sub(r"\[\s+([-0-9.e, \n]+?)\s+\]", lambda m: "[" + ", ".join(p.strip() for p in m.group(1).split(",")) + "]", text)
    text = re.sub(r'\{\s+("ref": "[^"]+")\s+\}', r"{\1}", text)
    return text + "\n"


def outputs():
    files = {}
    for name, material in MATERIALS.items():
        files[f"Materials/Hazards/{name}.json"] = render(material)
    for template in (flame_turret(False), flame_turret(True), whirlwind(), elevator(), wall(), canopy(), sweeper()):
        files[f"Hazards/{template['name']}.json"] = render(template)
    return files


def main():
    return generated.main(__doc__, outputs, "tools/hazardgen/hazardgen.py")


if __name__ == "__main__":
    sys.exit(main())
