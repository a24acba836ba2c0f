#!/usr/bin/env python3
"""Generates the monsters, the ghosts, the visual effects and what they are built from:

- resources/Meshes/{Sphere,Capsule,Cylinder,Cone}.obj: the primitives the rigs are made of;
- resources/Materials/Monsters/*.json: one body colour per monster and form;
- resources/Animations/{Monster,Ghost}.json: the animator controllers (idle, walk, run, attack, hit, death);
- resources/Monsters/Monster<id>.json and Monster<id>Evolved.json: rigs of rigid parts (body, head, horns,
  arms, legs, tails, wings) on a skinned renderer, with hit points, speed, target range, outline, name tag,
  health bar and the two (empty) ability slots;
- resources/Ghosts/{PlayerGhost,RivalGhost}.json;
- resources/Effects/*.json: particle systems that remove themselves when done;
- resources/Bosses/Boss<n>.json, their shots and resources/Animations/Boss.json: the boss of each boss
  arena (tools/monstergen/bosses.py).

Output is deterministic: run it after changing a design and commit the files. `--check` compares instead of
writing and fails when a committed file is out of date.

    python3 tools/monstergen/monstergen.py [--out resources] [--check]
"""
import json
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import meshes  # noqa: E402
from roster import ROSTER  # noqa: E402

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "abilitygen"))
import loadout  # noqa: E402

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
from common import generated  # noqa: E402

FREEZE_TILT = 8 | 32  # rotation about x and z frozen: bodies turn, never topple
LIMBS = ["Body/Head", "Body/ArmL", "Body/ArmR", "LegL", "LegR", "Body/Tail", "Body/WingL", "Body/WingR"]


def num(v):
    v = round(float(v), 4)
    if v == 0:
        v = 0.0
    return int(v) if v == int(v) else v


def vec(*values):
    return [num(v) for v in values]


def hex_colour(rgb, alpha=None):
    text = "#" + "".join(f"{max(0, min(255, round(c * 255))):02X}" for c in rgb)
    return text + (f"{max(0, min(255, round(alpha * 255))):02X}" if alpha is not None else "")


def shade(rgb, factor):
    return tuple(min(1.0, c * factor) for c in rgb)


# Animation ---------------------------------------------------------------------------------------------------

def rot(node, keys, interpolation="smooth"):
    return {"node": node, "property": "rotation", "interpolation": interpolation,
            "keys": [{"t": num(t), "v": vec(*v)} for t, v in keys]}


def scl(node, keys, interpolation="smooth"):
    return {"node": node, "property": "scale", "interpolation": interpolation,
            "keys": [{"t": num(t), "v": vec(*v)} for t, v in keys]}


def monster_controller():
    idle = [scl("Body", [(0, (1, 1, 1)), (0.8, (1.04, 0.96, 1.04)), (1.6, (1, 1, 1))]),
            rot("Body/ArmL", [(0, (0, 0, 6)), (0.8, (0, 0, -4)), (1.6, (0, 0, 6))]),
            rot("Body/ArmR", [(0, (0, 0, -6)), (0.8, (0, 0, 4)), (1.6, (0, 0, -6))]),
            rot("Body/Tail", [(0, (0, -10, 0)), (0.8, (0, 10, 0)), (1.6, (0, -10, 0))]),
            rot("Body/WingL", [(0, (0, 0, 10)), (0.8, (0, 0, 25)), (1.6, (0, 0, 10))]),
            rot("Body/WingR", [(0, (0, 0, -10)), (0.8, (0, 0, -25)), (1.6, (0, 0, -10))]),
            rot("Body/Head", [(0, (0, 0, 0)), (0.8, (4, 0, 0)), (1.6, (0, 0, 0))]),
            rot("LegL", [(0, (0, 0, 0)), (1.6, (0, 0, 0))]), rot("LegR", [(0, (0, 0, 0)), (1.6, (0, 0, 0))])]

    def stride(length, swing):
        h = length / 2
        return [scl("Body", [(0, (1, 1, 1)), (h / 2, (1.03, 0.95, 1.03)), (h, (1, 1, 1)), (h * 1.5, (1.03, 0.95, 1.03)),
                             (length, (1, 1, 1))]),
                rot("LegL", [(0, (swing, 0, 0)), (h, (-swing, 0, 0)), (length, (swing, 0, 0))]),
                rot("LegR", [(0, (-swing, 0, 0)), (h, (swing, 0, 0)), (length, (-swing, 0, 0))]),
                rot("Body/ArmL", [(0, (-swing, 0, 8)), (h, (swing, 0, 8)), (length, (-swing, 0, 8))]),
                rot("Body/ArmR", [(0, (swing, 0, -8)), (h, (-swing, 0, -8)), (length, (swing, 0, -8))]),
                rot("Body/Tail", [(0, (0, -18, 0)), (h, (0, 18, 0)), (length, (0, -18, 0))]),
                rot("Body/WingL", [(0, (0, 0, 0)), (h, (0, 0, 45)), (length, (0, 0, 0))]),
                rot("Body/WingR", [(0, (0, 0, 0)), (h, (0, 0, -45)), (length, (0, 0, 0))]),
                rot("Body/Head", [(0, (3, 0, 0)), (length, (3, 0, 0))])]

    attack = [rot("Body/ArmL", [(0, (0, 0, 0)), (0.15, (40, 0, 10)), (0.3, (-100, 0, 0)), (0.6, (0, 0, 0))]),
              rot("Body/ArmR", [(0, (0, 0, 0)), (0.15, (40, 0, -10)), (0.3, (-100, 0, 0)), (0.6, (0, 0, 0))]),
              rot("Body/Head", [(0, (0, 0, 0)), (0.3, (15, 0, 0)), (0.6, (0, 0, 0))]),
              scl("Body", [(0, (1, 1, 1)), (0.15, (0.94, 1.08, 0.94)), (0.3, (1.08, 0.92, 1.08)), (0.6, (1, 1, 1))])]
    hit = [rot("Body/Head", [(0, (0, 0, 0)), (0.1, (-20, 0, 0)), (0.35, (0, 0, 0))]),
           scl("Body", [(0, (1, 1, 1)), (0.1, (1.12, 0.88, 1.12)), (0.35, (1, 1, 1))])]
    death = [scl("Body", [(0, (1, 1, 1)), (0.2, (1.15, 0.8, 1.15)), (0.8, (1.2, 0.55, 1.2))]),
             rot("Body/Head", [(0, (0, 0, 0)), (0.8, (35, 0, 0))]),
             rot("Body/ArmL", [(0, (0, 0, 0)), (0.8, (0, 0, 60))]),
             rot("Body/ArmR", [(0, (0, 0, 0)), (0.8, (0, 0, -60))])]
    return {
        "parameters": [{"name": "Moving", "type": "bool"}, {"name": "RunFast", "type": "bool"},
                       {"name": "Attack", "type": "trigger"}, {"name": "Hit", "type": "trigger"},
                       {"name": "Death", "type": "trigger"}, {"name": "Shoot", "type": "trigger"}],
        "clips": [{"name": "Idle", "length": 1.6, "curves": idle},
                  {"name": "Walk", "length": 0.7, "curves": stride(0.7, 28)},
                  {"name": "Run", "length": 0.45, "curves": stride(0.45, 42)},
                  {"name": "Attack", "length": 0.6, "loop": False, "curves": attack,
                   "events": [{"time": 0.2, "method": "SoundSwoosh"}, {"time": 0.3, "method": "FireAnimationEvent"}]},
                  {"name": "Hit", "length": 0.35, "loop": False, "curves": hit},
                  {"name": "Death", "length": 0.8, "loop": False, "curves": death},
                  {"name": "Shoot", "length": 0.5, "loop": False, "curves": attack,
                   "events": [{"time": 0.2, "method": "FireAnimationEvent"}]}],
        "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk"}, {"name": "Run", "clip": "Run"},
                   {"name": "Attack", "clip": "Attack"}, {"name": "Hit", "clip": "Hit"},
                   {"name": "Death", "clip": "Death"}, {"name": "Shoot", "clip": "Shoot"}],
        "defaultState": "Idle",
        "transitions": [
            {"from": "*", "to": "Death", "duration": 0.1, "conditions": [{"param": "Death"}]},
            {"from": "*", "to": "Hit", "duration": 0.05, "conditions": [{"param": "Hit"}]},
            {"from": "*", "to": "Attack", "duration": 0.05, "conditions": [{"param": "Attack"}]},
            {"from": "*", "to": "Shoot", "duration": 0.05, "conditions": [{"param": "Shoot"}]},
            {"from": "Idle", "to": "Run", "duration": 0.15, "conditions": [{"param": "RunFast", "mode": "if"}]},
            {"from": "Idle", "to": "Walk", "duration": 0.15, "conditions": [{"param": "Moving", "mode": "if"}]},
            {"from": "Walk", "to": "Run", "duration": 0.15, "conditions": [{"param": "RunFast", "mode": "if"}]},
            {"from": "Walk", "to": "Idle", "duration": 0.15, "conditions": [{"param": "Moving", "mode": "ifNot"}]},
            {"from": "Run", "to": "Idle", "duration": 0.15, "conditions": [{"param": "Moving", "mode": "ifNot"},
                                                                          {"param": "RunFast", "mode": "ifNot"}]},
            {"from": "Attack", "to": "Idle", "exitTime": 1.0, "duration": 0.1},
            {"from": "Hit", "to": "Idle", "exitTime": 1.0, "duration": 0.1},
            {"from": "Shoot", "to": "Idle", "exitTime": 1.0, "duration": 0.1},
        ],
    }


def ghost_controller():
    float_ = [{"node": "Model", "property": "position", "interpolation": "smooth",
               "keys": [{"t": 0, "v": [0, 0.6, 0]}, {"t": 1.2, "v": [0, 0.85, 0]}, {"t": 2.4, "v": [0, 0.6, 0]}]},
              scl("Model", [(0, (1, 1, 1)), (1.2, (0.95, 1.06, 0.95)), (2.4, (1, 1, 1))])]
    drift = [{"node": "Model", "property": "position", "interpolation": "smooth",
              "keys": [{"t": 0, "v": [0, 0.7, 0]}, {"t": 0.3, "v": [0, 0.8, 0]}, {"t": 0.6, "v": [0, 0.7, 0]}]},
             rot("Model", [(0, (12, 0, 0)), (0.6, (12, 0, 0))])]
    return {
        "parameters": [{"name": "Moving", "type": "bool"}, {"name": "RunFast", "type": "bool"}],
        "clips": [{"name": "Float", "length": 2.4, "curves": float_}, {"name": "Drift", "length": 0.6, "curves": drift}],
        "states": [{"name": "Float", "clip": "Float"}, {"name": "Drift", "clip": "Drift"}],
        "defaultState": "Float",
        "transitions": [
            {"from": "Float", "to": "Drift", "duration": 0.2, "conditions": [{"param": "Moving", "mode": "if"}]},
            {"from": "Drift", "to": "Float", "duration": 0.3, "conditions": [{"param": "Moving", "mode": "ifNot"}]},
        ],
    }


# Shared pieces of templates ----------------------------------------------------------------------------------

def name_tag(height, width=320):
    """A tag node (PlayerMulti) whose first child is the panel: a world-space canvas facing the camera."""
    return {
        "name": "Tag", "id": "tag", "position": vec(0, height, 0),
        "components": [{"type": "PlayerMulti", "fields": {"_flagImage": {"ref": "tagFlag"},
                                                           "_pseudoText": {"ref": "tagName"}}}],
        "children": [{
            "name": "Panel",
            "components": [
                {"type": "Canvas", "fields": {"mode": 1, "worldSize": vec(width, 84), "worldUnitsPerCanvasUnit": 0.005,
                                              "faceCamera": True, "sortOrder": 5}},
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                {"type": "UIImage", "fields": {"color": "#10141C99", "raycastTarget": False}},
            ],
            "children": [
                {"name": "Flag", "id": "tagFlag", "components": [
                    {"type": "RectTransform", "fields": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                                                         "anchoredPosition": [10, 0], "sizeDelta": [90, 60]}},
                    {"type": "UIImage", "fields": {"raycastTarget": False, "preserveAspect": True}}]},
                {"name": "Name", "id": "tagName", "components": [
                    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                         "anchoredPosition": [56, 0], "sizeDelta": [-124, 0]}},
                    {"type": "UIText", "fields": {"fontSize": 50, "bold": True, "alignment": 3, "wrap": False,
                                                  "bestFit": True, "minSize": 24, "maxSize": 50, "color": "#FFFFFF",
                                                  "raycastTarget": False, "richText": False}}]},
            ],
        }],
    }


def hp_bar(height, colour):
    """The monster's bar: the front fill shows the hit points, the light trail behind it catches up (HpBar).
    It turns about the vertical only, so it is drawn taller than it reads under the camera's downward view."""
    def fill(name, colour_):
        return {"name": name, "id": "hp" + name, "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-8, -8]}},
            {"type": "UIImage", "fields": {"color": colour_, "fillMethod": 1, "fillAmount": 1, "raycastTarget": False}}]}
    return {
        "name": "HpBar", "id": "hpbar", "position": vec(0, height, 0), "active": False,
        "components": [
            {"type": "Canvas", "fields": {"mode": 1, "worldSize": [240, 44], "worldUnitsPerCanvasUnit": 0.0065,
                                          "faceCamera": False, "sortOrder": 4}},
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "UIImage", "fields": {"color": "#1A1A1ACC", "raycastTarget": False}},
            {"type": "HpBar", "fields": {"directFill": {"ref": "hpFill"}, "followFill": {"ref": "hpTrail"}}},
        ],
        "children": [fill("Trail", "#F4F0C8"), fill("Fill", colour)],
    }


def part(bone, mesh, position=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1)):
    return {"bone": {"ref": bone}, "mesh": f"Meshes/{mesh}", "position": vec(*position),
            "rotation": vec(*rotation), "scale": vec(*scale)}


# Monsters ----------------------------------------------------------------------------------------------------

def monster(entry, evolved):
    m = dict(entry)
    form = m["evolved"] if evolved else {}
    k = form.get("scale", 1.0)
    colour = form.get("colour", m["colour"])
    name = f"Monster{m['id']}" + ("Evolved" if evolved else "")
    body_y = m["bodyY"] * k
    parts, eye_parts = [], []
    for p in m["parts"] + (form.get("extra", []) if evolved else []):
        bone, mesh, pos, rotation, size = p
        parts.append(part(bone, mesh, [c * k for c in pos], rotation, [c * k for c in size]))
    for p in m["eyes"]:
        bone, pos, size = p
        eye_parts.append(part(bone, "Sphere", [c * k for c in pos], (0, 0, 0), [size * k] * 3))
    pupils = [part(bone, "Sphere", [pos[0] * k, pos[1] * k, (pos[2] + size * 0.3) * k], (0, 0, 0), [size * 0.55 * k] * 3)
              for bone, pos, size in m["eyes"]]

    def bone(name_, id_, position, children=()):
        return {"name": name_, "id": id_, "position": vec(*[c * k for c in position]), "children": list(children)}

    bones = m["bones"]
    body = bone("Body", "body", (0, m["bodyY"], 0), [
        bone("Head", "head", bones.get("Head", (0, 0.6, 0.1))),
        bone("ArmL", "armL", bones.get("ArmL", (-0.55, 0.05, 0))),
        bone("ArmR", "armR", bones.get("ArmR", (0.55, 0.05, 0))),
        bone("Tail", "tail", bones.get("Tail", (0, -0.1, -0.45))),
        bone("WingL", "wingL", bones.get("WingL", (-0.35, 0.3, -0.25))),
        bone("WingR", "wingR", bones.get("WingR", (0.35, 0.3, -0.25))),
    ])
    legs = [bone("LegL", "legL", bones.get("LegL", (-0.28, 0.35, 0))),
            bone("LegR", "legR", bones.get("LegR", (0.28, 0.35, 0)))]
    top = (m["height"] + 0.3) * k
    radius = m["radius"] * k
    hps = m["hps"] * (form.get("hpsFactor", 1.0) if evolved else 1.0)
    fields = {
        "baseHps": num(hps), "mvtController": {"ref": "root"}, "ID": m["id"], "comeToLife": {"ref": "root"},
        "fxPos": {"ref": "fx"}, "monsterAnimator": {"ref": "root"}, "highlighter": {"ref": "root"},
        "indicator": {"ref": "indicator"}, "hpBar": {"ref": "hpbar"}, "aTargetDetector": {"ref": "root"},
        "primaryAbility": {"ref": "primary"}, "secondAbility": {"ref": "second"},
        "monsterFirePoint": {"ref": "fire"}, "playerMulti": {"ref": "tag"}, "hub": f"UI/Hubs/{name}",
    }
    if not evolved:
        fields["evolvedMonsterPrefab"] = f"Monsters/{name}Evolved"
    mat = f"Materials/Monsters/{name}"
    return name, {
        "name": name, "id": "root", "tag": "Monster", "layer": "Possessable",
        "components": [
            {"type": "RigidBody", "fields": {"mass": num(m["mass"] * k), "useGravity": True,
                                             "constraints": FREEZE_TILT, "drag": 0.5}},
            {"type": "SphereCollider", "fields": {"radius": num(radius), "center": vec(0, radius, 0)}},
            {"type": "Monster", "fields": fields},
            {"type": "MvtController", "fields": {"speedPlayer": num(m["speed"] * (1.1 if evolved else 1.0)),
                                                 "SPEED_ROTATION": 25}},
            {"type": "ComeToLife", "fields": {"holeOject": {"ref": "model"}, "greyMat": "Materials/Monsters/Grey",
                                              "damageColor": "#FF4030", "VFX_On": True}},
            {"type": "Outline", "fields": {"color": "#34F5FF", "width": 3}},
            {"type": "Animator", "fields": {"controller": "Animations/Monster"}},
            {"type": "AnimationTrigger"},
            {"type": "RadiusTargetDetector", "fields": {"targetedLayers": ["Monsters", "Ghosts"],
                                                        "aggroRadius": num(m["range"]), "excludeSelf": True,
                                                        "seeThroughWalls": False}},
        ],
        "children": [
            body, *legs,
            {"name": "Model", "id": "model", "children": [
                {"name": "Skin", "components": [{"type": "SkinnedMeshRenderer", "fields": {"parts": parts,
                                                                                           "material": mat}}]},
                {"name": "Eyes", "components": [{"type": "SkinnedMeshRenderer", "fields": {
                    "parts": eye_parts, "material": "Materials/Monsters/Eye"}}]},
                {"name": "Pupils", "components": [{"type": "SkinnedMeshRenderer", "fields": {
                    "parts": pupils, "material": "Materials/Monsters/Pupil"}}]},
            ]},
            {"name": "Indicator", "id": "indicator", "position": vec(0, top + 0.6, 0), "rotation": [180, 0, 0],
             "scale": [0.35, 0.45, 0.35],
             "components": [{"type": "MeshRenderer", "fields": {"mesh": "Meshes/Cone",
                                                                "material": "Materials/Monsters/Indicator"}}]},
            {"name": "FxPos", "id": "fx", "position": vec(0, 0.1, 0)},
            {"name": "FirePoint", "id": "fire", "position": vec(0, body_y, radius + 0.2)},
            *ability_slots(m["id"], evolved),
            melee_volume(m["id"], evolved, body_y, radius),
            hp_bar(top + 0.45, "#4CE06A"),
            name_tag(top + 1.35),
        ],
    }, {"shader": "Lit", "color": hex_colour(colour), "floats": {"rimStrength": 0.35, "specular": 0.25}}


def ability_slots(monster_id, evolved):
    primary, secondary = loadout.slots(monster_id, evolved)
    return [{"name": "PrimaryAbility", "id": "primary",
             "components": [{"type": "AbilityHolder", "fields": {"ability": primary}}]},
            {"name": "SecondAbility", "id": "second",
             "components": [{"type": "AbilityHolder", "fields": {"ability": secondary}}]}]


def melee_volume(monster_id, evolved, body_y, radius):
    """The melee hit volume in front of the body; closed until a strike opens it for the swing."""
    return {"name": "MeleeVolume", "tag": "DamagingAbility", "active": False,
            "position": vec(0, body_y, radius + 0.45),
            "components": [{"type": "SphereCollider", "fields": {"radius": num(radius + 0.25), "isTrigger": True}},
                           {"type": "DamageTrigger", "fields": {"damage": loadout.melee_damage(monster_id, evolved),
                                                                "fxOnContact": "Effects/Hit", "fxSize": 1}}]}


# Ghosts ------------------------------------------------------------------------------------------------------

def ghost(kind):
    player = kind == "PlayerGhost"
    colour = "#7FF4FF" if player else "#FF8C8C"
    fields = {"baseHps": 20 if player else 15, "ghostModel": {"ref": "model"}, "aTargetDetector": {"ref": "root"},
              "mvtController": {"ref": "root"}, "playerMulti": {"ref": "tag"}}
    if player:
        fields["_fxEvolve"] = "Effects/Evolve"
    return {
        "name": kind, "id": "root", "tag": "Ghost", "layer": "Ghosts",
        "components": [
            {"type": "RigidBody", "fields": {"mass": 0.5, "useGravity": False, "constraints": FREEZE_TILT,
                                             "drag": 2}},
            {"type": "SphereCollider", "fields": {"radius": 0.45, "center": [0, 0.7, 0]}},
            {"type": kind, "fields": fields},
            {"type": "MvtController", "fields": {"speedPlayer": 9 if player else 8, "SPEED_ROTATION": 30}},
            {"type": "RadiusTargetDetector", "fields": {"targetedLayers": ["Possessable"], "aggroRadius": 1.6,
                                                        "excludeSelf": True, "seeThroughWalls": True}},
            {"type": "Animator", "fields": {"controller": "Animations/Ghost"}},
        ] + ([{"type": "GhostSkin", "fields": {"sheet": {"ref": "sheet"}, "eyes": [{"ref": "eyeL"}, {"ref": "eyeR"}],
                                                "head": {"ref": "model"}}}] if player else []),
        "children": [
            {"name": "Model", "id": "model", "position": [0, 0.6, 0], "children": [
                {"name": "Sheet", "id": "sheet", "scale": [0.9, 1.1, 0.9], "components": [
                    {"type": "MeshRenderer", "fields": {"mesh": "Meshes/Capsule",
                                                        "material": f"Materials/Ghosts/{kind}"}}]},
                {"name": "EyeL", "id": "eyeL", "position": [-0.16, 0.45, 0.33], "scale": [0.13, 0.2, 0.1], "components": [
                    {"type": "MeshRenderer", "fields": {"mesh": "Meshes/Sphere", "material": "Materials/Monsters/Pupil"}}]},
                {"name": "EyeR", "id": "eyeR", "position": [0.16, 0.45, 0.33], "scale": [0.13, 0.2, 0.1], "components": [
                    {"type": "MeshRenderer", "fields": {"mesh": "Meshes/Sphere", "material": "Materials/Monsters/Pupil"}}]},
                {"name": "Glow", "components": [{"type": "ParticleSystem", "fields": {
                    "looping": True, "duration": 1, "startLifetime": {"min": 0.6, "max": 1.0},
                    "startSpeed": {"min": 0.2, "max": 0.6}, "startSize": {"min": 0.12, "max": 0.25},
                    "startColor": {"min": colour + "AA", "max": colour + "55"}, "rateOverTime": 14,
                    "simulationSpace": "World", "maxParticles": 40,
                    "shape": {"type": "Sphere", "radius": 0.4},
                    "sizeOverLifetime": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}}}]},
            ]},
            name_tag(3.0, 320),
        ],
    }, {"shader": "Transparent", "color": colour + "EE", "floats": {"rimStrength": 0.9, "rimPower": 2}}


# Effects -----------------------------------------------------------------------------------------------------

def burst_effect(name, colour, count, speed, size, lifetime, shape="Sphere", radius=0.3, gravity=0.0, angle=25,
                 extra=None, blend="Additive"):
    system = {
        "duration": 1.0, "looping": False, "playOnEnable": True, "stopAction": "Destroy",
        "startLifetime": {"min": lifetime * 0.6, "max": lifetime}, "startSpeed": {"min": speed * 0.5, "max": speed},
        "startSize": {"min": size * 0.6, "max": size}, "startColor": {"min": colour, "max": colour},
        "gravityModifier": gravity, "rateOverTime": 0, "bursts": [{"time": 0, "count": count}],
        "simulationSpace": "World", "maxParticles": count * 2,
        "shape": {"type": shape, "radius": radius, "angle": angle},
        "sizeOverLifetime": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
        "colorOverLifetime": {"keys": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 1, 1, 0]}]},
        "material": f"Materials/Effects/{blend}",
    }
    system.update(extra or {})
    for key in ("startLifetime", "startSpeed", "startSize"):
        system[key] = {k: num(v) for k, v in system[key].items()}
    return {"name": name, "components": [{"type": "ParticleSystem", "fields": system}]}


def effects():
    e = {}
    e["Pocess2"] = burst_effect("Pocess2", "#FFFFFFB0", 40, 2.5, 0.35, 0.8, shape="Cone", radius=0.2, angle=35)
    e["PocessGround"] = burst_effect("PocessGround", "#FFFFFF80", 30, 3.0, 0.25, 0.5, shape="Sphere", radius=0.5,
                                     extra={"shape": {"type": "Sphere", "radius": 0.5, "fromShell": True}})
    e["Exit"] = burst_effect("Exit", "#FFFFFFC0", 30, 4.0, 0.6, 0.6, shape="Cone", radius=0.3, angle=45)
    e["Heal"] = burst_effect("Heal", "#60FF80C0", 24, 0.6, 0.14, 1.0, shape="Sphere", radius=0.35, gravity=-0.15)
    e["AiGhostExplosion"] = burst_effect("AiGhostExplosion", "#FF5A3CE0", 50, 1.2, 0.12, 0.7)
    e["PlayerGhostExplosion"] = burst_effect("PlayerGhostExplosion", "#60F0FFE0", 50, 1.5, 0.16, 0.8)
    e["Explosion"] = burst_effect("Explosion", "#FFA030F0", 60, 1.8, 0.22, 0.7)
    e["Fly"] = burst_effect("Fly", "#DDEEFFB0", 30, 1.0, 0.15, 0.6, shape="Cone", radius=0.3, angle=30)
    e["Hit"] = burst_effect("Hit", "#FFF0A0F0", 14, 5.0, 0.2, 0.3, shape="Sphere", radius=0.1)
    e["Death"] = burst_effect("Death", "#B0B0B0C0", 40, 2.0, 0.45, 1.0, shape="Sphere", radius=0.6, gravity=-0.1,
                              blend="Transparent")
    e["Spawn"] = burst_effect("Spawn", "#FFFFFFC0", 36, 3.0, 0.3, 0.7, shape="Cone", radius=0.5, angle=10)
    e["Evolve"] = burst_effect("Evolve", "#FFE060F0", 70, 4.0, 0.4, 1.0, shape="Sphere", radius=0.5)
    e["DashTrail"] = burst_effect("DashTrail", "#E0F0FFA0", 0, 0.3, 0.4, 0.4, shape="Sphere", radius=0.3,
                                  extra={"looping": True, "rateOverTime": 40, "bursts": [], "maxParticles": 60,
                                         "stopAction": "None"})
    e["Impact"] = burst_effect("Impact", "#FFD080F0", 20, 4.0, 0.25, 0.35, shape="Sphere", radius=0.1)
    e["Muzzle"] = burst_effect("Muzzle", "#FFFFFFE0", 10, 3.0, 0.25, 0.2, shape="Cone", radius=0.05, angle=15)
    e["BeamStart"] = burst_effect("BeamStart", "#80E0FFE0", 0, 1.0, 0.4, 0.3, shape="Sphere", radius=0.15,
                                  extra={"looping": True, "rateOverTime": 30, "bursts": [], "maxParticles": 30,
                                         "stopAction": "None"})
    e["BeamEnd"] = burst_effect("BeamEnd", "#80E0FFE0", 0, 2.0, 0.35, 0.3, shape="Sphere", radius=0.25,
                                extra={"looping": True, "rateOverTime": 40, "bursts": [], "maxParticles": 40,
                                       "stopAction": "None"})
    e["Flame"] = burst_effect("Flame", "#FF7020E0", 0, 6.0, 0.5, 0.6, shape="Cone", radius=0.1, angle=12,
                              extra={"looping": True, "rateOverTime": 60, "bursts": [], "maxParticles": 80,
                                     "stopAction": "None", "gravityModifier": -0.2})
    return e


# Output ------------------------------------------------------------------------------------------------------

def render(document):
    text = json.dumps(document, indent=1, ensure_ascii=False)
    text = re.sub(r"\[\s+([-0-9.e, \n]+?)\s+\]", lambda m: "[" + ", ".join(p.strip() for p in m.group(1).split(",")) + "]",
                  text)
    text = re.sub(r'\{\s+("ref": "[^"]+")\s+\}', r"{\1}", text)
    return text + "\n"


RIVAL_SIGHT = 40


def outputs():
    files = {}
    for name, make in meshes.MESHES.items():
        files[f"Meshes/{name}.obj"] = make()
    files["Animations/Monster.json"] = render(monster_controller())
    files["Animations/Ghost.json"] = render(ghost_controller())
    files["Materials/Monsters/Grey.json"] = render({"shader": "Lit", "color": "#8E9096", "floats": {"rimStrength": 0.1}})
    files["Materials/Monsters/Eye.json"] = render({"shader": "Lit", "color": "#F4F4F0", "floats": {"specular": 0.6}})
    files["Materials/Monsters/Pupil.json"] = render({"shader": "Unlit", "color": "#151520"})
    files["Materials/Monsters/Indicator.json"] = render({"shader": "Unlit", "color": "#FFE14D"})
    files["Materials/Effects/Additive.json"] = render({"shader": "Unlit", "blend": "Additive", "depthWrite": False,
                                                       "queue": 3000})
    files["Materials/Effects/Transparent.json"] = render({"shader": "Unlit", "blend": "Transparent",
                                                          "depthWrite": False, "queue": 3000})
    for entry in ROSTER:
        for evolved in (False, True):
            name, template, material = monster(entry, evolved)
            files[f"Monsters/{name}.json"] = render(template)
            files[f"Materials/Monsters/{name}.json"] = render(material)
    for kind in ("PlayerGhost", "RivalGhost"):
        template, material = ghost(kind)
        if kind == "RivalGhost":
            template["components"][2]["type"] = "EnemyGhost"
            # Rivals look for monsters across the arena and take one on touch, as the player's ghost does.
            detector = next(c for c in template["components"] if c["type"] == "RadiusTargetDetector")
            detector["fields"]["aggroRadius"] = RIVAL_SIGHT
            template["components"].append({"type": "AIGhost", "fields": {"possessRange": 1.6}})
        files[f"Ghosts/{kind}.json"] = render(template)
        files[f"Materials/Ghosts/{kind}.json"] = render(material)
    for name, template in effects().items():
        files[f"Effects/{name}.json"] = render(template)
    import bosses  # noqa: E402  (builds on the helpers above)
    files.update(bosses.outputs())
    return files


def main():
    return generated.main(__doc__, outputs, "tools/monstergen/monstergen.py")


if __name__ == "__main__":
    sys.exit(main())
