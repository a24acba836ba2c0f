"""The bosses: one giant per boss arena, built like the monsters from rigid parts on a skinned rig but several
times their size, with their own animator controller (idle, and the "Shoot" gesture whose key frame releases
the shot), their projectile and their tuning.

Parts are (bone, mesh, position, rotation in degrees, scale) in the bone's space. Bones: Body, Body/Head,
Body/ArmL, Body/ArmR, Body/Crest, LegL, LegR. The "glow" parts use the boss's bright accent material.

The muzzle sits inside the body's collider, its shot's radius and half a metre deep, at the height of the
monsters' bodies: the shot flies level, its sweep ignores the body it starts in (so the boss never hits
itself), and a monster pressed against the giant is still ahead of the shot after its first physics step
rather than already touching it (which a sweep does not report).

Tuning: a roster monster possessed by the player has about 250 to 550 hit points and strikes for 12 to 30 every
second or so; the bosses take 40 to 60 s of that, and their shots take a monster down in 16 to 45 hits. The
player's free ghost (20 hit points) survives one shot: a boss never ends a level with its first hit.
"""

import monstergen as mg

SHOT_LAYERS = ["Default", "Monsters", "Ghosts", "Possessable"]
# Seconds from the start of "Shoot" to its key frame; every fire rate stays above the whole gesture.
SHOOT_KEY = 0.4
SHOOT_LENGTH = 0.9

BOSSES = [
    {"name": "Colossus", "colour": (0.55, 0.52, 0.48), "accent": "#FF8A2A", "shot": "#FF9A30",
     "hps": 1100, "fireRate": 1.1, "damage": 12, "shotRadius": 0.5, "projectileSpeed": 650, "turn": 25,
     "radius": 2.2, "height": 5.6, "bodyY": 2.7,
     "bones": {"Head": (0, 1.55, 0.1), "ArmL": (-1.75, 0.75, 0), "ArmR": (1.75, 0.75, 0), "Crest": (0, 2.2, 0),
               "LegL": (-0.75, 1.4, 0), "LegR": (0.75, 1.4, 0)},
     "parts": [("body", "Cylinder", (0, 0, 0), (0, 0, 0), (2.7, 2.3, 2.1)),
               ("body", "Sphere", (0, 0.9, 0), (0, 0, 0), (3.1, 1.2, 2.3)),
               ("head", "Cylinder", (0, 0.1, 0), (0, 0, 0), (1.3, 1.0, 1.2)),
               ("armL", "Cylinder", (-0.1, -1.0, 0), (0, 0, 6), (0.95, 2.1, 0.95)),
               ("armR", "Cylinder", (0.1, -1.0, 0), (0, 0, -6), (0.95, 2.1, 0.95)),
               ("armL", "Sphere", (-0.25, -2.15, 0.1), (0, 0, 0), (1.35, 1.2, 1.3)),
               ("armR", "Sphere", (0.25, -2.15, 0.1), (0, 0, 0), (1.35, 1.2, 1.3)),
               ("legL", "Cylinder", (0, -0.7, 0), (0, 0, 0), (1.1, 1.45, 1.1)),
               ("legR", "Cylinder", (0, -0.7, 0), (0, 0, 0), (1.1, 1.45, 1.1)),
               ("crest", "Cone", (-0.45, 0, 0), (0, 0, 20), (0.35, 0.7, 0.35)),
               ("crest", "Cone", (0.45, 0, 0), (0, 0, -20), (0.35, 0.7, 0.35))],
     "glow": [("body", "Sphere", (0, 0.35, 1.0), (0, 0, 0), (0.85, 0.85, 0.4)),
              ("head", "Sphere", (-0.3, 0.15, 0.58), (0, 0, 0), (0.28, 0.2, 0.12)),
              ("head", "Sphere", (0.3, 0.15, 0.58), (0, 0, 0), (0.28, 0.2, 0.12))],
     "muzzle": (0, 0.75, 1.2)},
    {"name": "Tidewarden", "colour": (0.16, 0.55, 0.62), "accent": "#B8FFF4", "shot": "#40E0FF",
     "hps": 700, "fireRate": 1.0, "damage": 15, "shotRadius": 0.45, "projectileSpeed": 700, "turn": 20,
     "radius": 2.4, "height": 4.6, "bodyY": 2.2,
     "bones": {"Head": (0, 0.6, 1.15), "ArmL": (-1.9, -0.5, 0.6), "ArmR": (1.9, -0.5, 0.6), "Crest": (0, 1.5, -0.2),
               "LegL": (-1.2, 1.2, -0.9), "LegR": (1.2, 1.2, -0.9)},
     "parts": [("body", "Sphere", (0, 0.2, 0), (0, 0, 0), (4.0, 3.0, 3.6)),
               ("body", "Sphere", (0, -0.9, 0), (0, 0, 0), (4.4, 0.9, 4.0)),
               ("armL", "Capsule", (-0.5, -0.9, 0.4), (25, 0, 30), (0.55, 1.3, 0.55)),
               ("armR", "Capsule", (0.5, -0.9, 0.4), (25, 0, -30), (0.55, 1.3, 0.55)),
               ("legL", "Capsule", (-0.3, -0.6, -0.3), (-25, 0, 35), (0.5, 1.1, 0.5)),
               ("legR", "Capsule", (0.3, -0.6, -0.3), (-25, 0, -35), (0.5, 1.1, 0.5)),
               ("crest", "Cone", (0, 0.3, 0), (-20, 0, 0), (0.5, 1.3, 0.5)),
               ("crest", "Cone", (-0.8, -0.1, 0), (-15, 0, 30), (0.35, 0.9, 0.35)),
               ("crest", "Cone", (0.8, -0.1, 0), (-15, 0, -30), (0.35, 0.9, 0.35))],
     "glow": [("head", "Sphere", (0, 0, 0.35), (0, 0, 0), (1.3, 1.3, 0.6))],
     "pupil": [("head", "Sphere", (0, 0, 0.62), (0, 0, 0), (0.55, 0.7, 0.2))],
     "muzzle": (0, 0.75, 1.45)},
    {"name": "Hexking", "colour": (0.42, 0.22, 0.62), "accent": "#FFD24A", "shot": "#C070FF",
     "hps": 750, "fireRate": 1.0, "damage": 14, "shotRadius": 0.45, "projectileSpeed": 750, "turn": 25,
     "radius": 2.0, "height": 6.2, "bodyY": 2.4,
     "bones": {"Head": (0, 2.1, 0), "ArmL": (-1.3, 1.3, 0.1), "ArmR": (1.3, 1.3, 0.1), "Crest": (0, 2.8, 0),
               "LegL": (-1.9, 3.2, -0.4), "LegR": (1.9, 3.2, -0.4)},
     "parts": [("body", "Cone", (0, 0, 0), (0, 0, 0), (3.6, 4.6, 3.6)),
               ("body", "Sphere", (0, 1.4, 0), (0, 0, 0), (2.2, 1.3, 1.8)),
               ("head", "Sphere", (0, 0.1, 0), (0, 0, 0), (1.2, 1.3, 1.15)),
               ("armL", "Capsule", (-0.2, -0.8, 0.2), (-15, 0, 15), (0.5, 0.95, 0.5)),
               ("armR", "Capsule", (0.2, -0.8, 0.2), (-15, 0, -15), (0.5, 0.95, 0.5)),
               ("armR", "Cylinder", (0.35, -0.6, 0.6), (0, 0, 0), (0.18, 3.6, 0.18))],
     "glow": [("crest", "Cone", (-0.4, 0, 0), (0, 0, 12), (0.3, 0.8, 0.3)),
              ("crest", "Cone", (0, 0.1, 0), (0, 0, 0), (0.3, 1.0, 0.3)),
              ("crest", "Cone", (0.4, 0, 0), (0, 0, -12), (0.3, 0.8, 0.3)),
              ("armR", "Sphere", (0.35, 1.3, 0.6), (0, 0, 0), (0.7, 0.7, 0.7)),
              ("legL", "Sphere", (0, 0, 0), (0, 0, 0), (0.8, 0.8, 0.8)),
              ("legR", "Sphere", (0, 0, 0), (0, 0, 0), (0.8, 0.8, 0.8)),
              ("head", "Sphere", (-0.25, 0.15, 0.52), (0, 0, 0), (0.22, 0.16, 0.1)),
              ("head", "Sphere", (0.25, 0.15, 0.52), (0, 0, 0), (0.22, 0.16, 0.1))],
     "muzzle": (0.4, 0.75, 1.0)},
]


def boss_controller():
    rot, scl = mg.rot, mg.scl
    idle = [scl("Body", [(0, (1, 1, 1)), (1.2, (1.03, 0.97, 1.03)), (2.4, (1, 1, 1))]),
            rot("Body/ArmL", [(0, (0, 0, 4)), (1.2, (0, 0, -3)), (2.4, (0, 0, 4))]),
            rot("Body/ArmR", [(0, (0, 0, -4)), (1.2, (0, 0, 3)), (2.4, (0, 0, -4))]),
            rot("Body/Head", [(0, (0, 0, 0)), (1.2, (3, 0, 0)), (2.4, (0, 0, 0))]),
            rot("Body/Crest", [(0, (0, 0, 0)), (1.2, (0, 8, 0)), (2.4, (0, 0, 0))]),
            rot("LegL", [(0, (0, 0, 0)), (2.4, (0, 0, 0))]), rot("LegR", [(0, (0, 0, 0)), (2.4, (0, 0, 0))])]
    k, end = SHOOT_KEY, SHOOT_LENGTH
    # Rears back with both arms raised, then thrusts forward as the shot leaves.
    shoot = [rot("Body/ArmL", [(0, (0, 0, 0)), (k * 0.7, (-120, 0, 15)), (k, (-80, 0, 0)), (end, (0, 0, 0))]),
             rot("Body/ArmR", [(0, (0, 0, 0)), (k * 0.7, (-120, 0, -15)), (k, (-80, 0, 0)), (end, (0, 0, 0))]),
             rot("Body/Head", [(0, (0, 0, 0)), (k * 0.7, (-12, 0, 0)), (k, (14, 0, 0)), (end, (0, 0, 0))]),
             scl("Body", [(0, (1, 1, 1)), (k * 0.7, (0.95, 1.07, 0.95)), (k, (1.08, 0.93, 1.08)), (end, (1, 1, 1))])]
    return {
        "parameters": [{"name": "Shoot", "type": "trigger"}],
        "clips": [{"name": "Idle", "length": 2.4, "curves": idle},
                  {"name": "Shoot", "length": end, "loop": False, "curves": shoot,
                   "events": [{"time": k, "method": "FireAnimationEvent"}]}],
        "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Shoot", "clip": "Shoot"}],
        "defaultState": "Idle",
        "transitions": [
            {"from": "*", "to": "Shoot", "duration": 0.05, "conditions": [{"param": "Shoot"}]},
            {"from": "Shoot", "to": "Idle", "exitTime": 1.0, "duration": 0.15},
        ],
    }


def hp_bar(height, colour):
    """A wide bar over the boss; HpBar turns it to the camera."""
    def fill(name, colour_):
        return {"name": name, "id": name.lower(), "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-10, -10]}},
            {"type": "UIImage", "fields": {"color": colour_, "fillMethod": 1, "fillAmount": 1, "raycastTarget": False}}]}
    return {
        "name": "HpBar", "position": mg.vec(0, height, 0),
        "components": [
            {"type": "Canvas", "fields": {"mode": 1, "worldSize": [420, 46], "worldUnitsPerCanvasUnit": 0.012,
                                          "faceCamera": False, "sortOrder": 4}},
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "UIImage", "fields": {"color": "#1A1A1AD8", "raycastTarget": False}},
            {"type": "HpBar", "id": "hpbar", "fields": {"directFill": {"ref": "front"}, "followFill": {"ref": "trail"}}},
        ],
        "children": [fill("Trail", "#FFE6A0"), fill("Front", colour)],
    }


def shot(name, design):
    radius = design["shotRadius"]
    return {
        "name": name, "tag": "DamagingAbility",
        "components": [
            {"type": "RigidBody", "fields": {"mass": 1, "useGravity": False, "drag": 0}},
            {"type": "SphereCollider", "fields": {"radius": radius, "isTrigger": True}},
            {"type": "ProjectileFlight", "fields": {
                "size": mg.num(radius * 3), "collidableLayers": SHOT_LAYERS, "impactParticle": "Effects/Impact",
                "projectileParticle": "Combat/ShotGlow", "muzzleParticle": "Effects/Muzzle",
                "colliderRadius": radius, "collideOffset": 0.15}},
            {"type": "ProjectileDamageHandler", "fields": {"damage": design["damage"], "isExplosive": False}},
            {"type": "TimedDestroy", "fields": {"seconds": 6}},
        ],
        "children": [{"name": "Ball", "scale": mg.num(radius * 2), "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "Meshes/Sphere", "material": f"Materials/Bosses/{name}"}}]}],
    }


def boss(design):
    name = design["name"]
    radius, height = design["radius"], design["height"]
    bones = design["bones"]

    def bone(name_, id_, key, children=()):
        return {"name": name_, "id": id_, "position": mg.vec(*bones[key]), "children": list(children)}

    body = {"name": "Body", "id": "body", "position": mg.vec(0, design["bodyY"], 0), "children": [
        bone("Head", "head", "Head"), bone("ArmL", "armL", "ArmL"), bone("ArmR", "armR", "ArmR"),
        bone("Crest", "crest", "Crest")]}
    legs = [bone("LegL", "legL", "LegL"), bone("LegR", "legR", "LegR")]

    def renderer(node, parts, material):
        return {"name": node, "components": [{"type": "SkinnedMeshRenderer", "fields": {
            "parts": [mg.part(*p) for p in parts], "material": material}}]}

    model = [renderer("Skin", design["parts"], f"Materials/Bosses/{name}"),
             renderer("Glow", design["glow"], f"Materials/Bosses/{name}Glow")]
    if design.get("pupil"):
        model.append(renderer("Pupil", design["pupil"], "Materials/Monsters/Pupil"))
    fields = {
        "baseHps": design["hps"], "comeToLife": {"ref": "root"}, "hpBar": {"ref": "hpbar"},
        "SPEED_ROTATION": design["turn"], "bossAnimator": {"ref": "root"}, "projectile": f"Bosses/{name}Shot",
        "firePoint": {"ref": "fire"}, "SoundProjectile": "Shoot", "projectileSpeed": design["projectileSpeed"],
        "cdShoot": 0, "fireRate": design["fireRate"],
    }
    template = {
        "name": name, "id": "root", "tag": "Boss",
        "components": [
            {"type": "RigidBody", "fields": {"mass": 50, "isKinematic": True, "useGravity": False}},
            # Straight-sided down to the feet: the lower cap is sunk below them, so nothing walks in under it.
            {"type": "CapsuleCollider", "fields": {"radius": radius, "height": mg.num(height + radius),
                                                   "center": mg.vec(0, (height - radius) / 2, 0)}},
            {"type": "Boss", "fields": fields},
            {"type": "ComeToLife", "fields": {"holeOject": {"ref": "model"}, "damageColor": "#FF4030",
                                              "VFX_On": False}},
            {"type": "Animator", "fields": {"controller": "Animations/Boss"}},
            {"type": "AnimationTrigger"},
        ],
        "children": [
            body, *legs,
            {"name": "Model", "id": "model", "children": model},
            {"name": "FirePoint", "id": "fire", "position": mg.vec(*design["muzzle"])},
            hp_bar(height + 0.9, "#FF3A2A"),
        ],
    }
    materials = {
        name: {"shader": "Lit", "color": mg.hex_colour(design["colour"]),
               "floats": {"rimStrength": 0.4, "specular": 0.2}},
        f"{name}Glow": {"shader": "Unlit", "color": design["accent"]},
        f"{name}Shot": {"shader": "Unlit", "color": design["shot"]},
    }
    return template, shot(f"{name}Shot", design), materials


def outputs():
    files = {"Animations/Boss.json": mg.render(boss_controller())}
    for index, design in enumerate(BOSSES):
        template, projectile, materials = boss(design)
        files[f"Bosses/Boss{index}.json"] = mg.render(template)
        files[f"Bosses/{design['name']}Shot.json"] = mg.render(projectile)
        for material, fields in materials.items():
            files[f"Materials/Bosses/{material}.json"] = mg.render(fields)
    return files
