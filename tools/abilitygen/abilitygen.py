#!/usr/bin/env python3
"""Generates the ability catalogue and what it is built from:

- resources/Abilities/<Name>.json and <Name>Evolved.json: one data file per configured ability (its kind,
  timings, range and the kind's own values); evolved versions are stronger;
- resources/Combat/*.json: the projectile, beam and shield templates the abilities spawn, the explosive
  crate and the loose pieces the level generator places;
- resources/Materials/Combat/*.json: their colours;
- resources/UI/Icons/<Kind>.png: the ability button icons, and Evolved<id>.png, the evolved form's badge on the
  monster panel, all drawn procedurally;
- resources/UI/MenuGame.json: the in-play screen; resources/UI/Hubs/Monster<id>[Evolved].json: the panel's
  colour and pictures for each monster (hud.py).

Output is deterministic: run it after changing a design and commit the files. `--check` compares instead of
writing and fails when a committed file is out of date.

    python3 tools/abilitygen/abilitygen.py [--out resources] [--check]
"""
import json
import math
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "monstergen"))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
import hud  # noqa: E402
import loadout  # noqa: E402
from roster import ROSTER  # noqa: E402
from common import generated, png  # noqa: E402

SHOT_LAYERS = ["Default", "Monsters", "Ghosts", "Possessable"]


def num(v):
    v = round(float(v), 4)
    if v == 0:
        v = 0.0
    return int(v) if v == int(v) else v


# Abilities -------------------------------------------------------------------------------------------------

def melee(cooldown, rng=2.5, trigger="Attack"):
    return {"kind": "MeleeAttack", "cooldownTime": cooldown, "activeTime": 0, "range": rng,
            "meleeAttackAnimationTrigger": trigger, "hitDelay": 0.15, "hitWindow": 0.25}


def projectile(cooldown, shot, speed, rng=12, sound="Shoot"):
    return {"kind": "Projectile", "cooldownTime": cooldown, "activeTime": 0, "range": rng,
            "projectile": f"Combat/{shot}", "SoundProjectile": sound, "projectileSpeed": speed}


def beam(cooldown, active, size, damage, rng=10):
    return {"kind": "Beam", "cooldownTime": cooldown, "activeTime": active, "range": rng,
            "beamPrefab": "Combat/Beam", "size": size, "damage": damage, "_prefabSound": "Beam"}


def heal(cooldown, amount):
    return {"kind": "Heal", "cooldownTime": cooldown, "activeTime": 0, "range": 0, "healAnimationTrigger": "",
            "healAmount": amount, "sound": "Heal"}


def dash(cooldown, length, duration=0.25):
    return {"kind": "Dash", "cooldownTime": cooldown, "activeTime": 0, "range": length,
            "dashLength": length, "dashDuration": duration, "dashAnimationTrigger": "RunFast",
            "dashEffect": "DashTrail", "sound": "Dash"}


def shield(cooldown, active, size):
    return {"kind": "Shield", "cooldownTime": cooldown, "activeTime": active, "range": 4, "shieldSize": size,
            "shieldPrefab": "Combat/Shield", "_prefabSound": "Shield"}


def fly(cooldown, active, altitude):
    return {"kind": "Fly", "cooldownTime": cooldown, "activeTime": active, "range": 6, "altitude": altitude,
            "_prefabSound": "Dash"}


def ghostify(cooldown, active):
    return {"kind": "Ghostify", "cooldownTime": cooldown, "activeTime": active, "range": 6,
            "_prefabSound": "Possess"}


def sprint(cooldown, active, multiplier):
    return {"kind": "SpeedBuff", "cooldownTime": cooldown, "activeTime": active, "range": 8,
            "boostMultiplier": multiplier, "prefabSound": "Dash"}


# name: (base, evolved)
ABILITIES = {
    "BlobSlam": (melee(1.0), melee(0.8)),
    "BlobHeal": (heal(8, 60), heal(7, 110)),
    "BruteSmash": (melee(1.3), melee(1.0)),
    "BruteShield": (shield(10, 3, 3.2), shield(9, 4.5, 3.8)),
    "BatSonic": (projectile(0.9, "SonicShot", 550), projectile(0.7, "SonicShotEvolved", 650)),
    "BatFlight": (fly(7, 2.5, 3), fly(6, 3.5, 4)),
    "LizardBite": (melee(0.9), melee(0.7)),
    "LizardDash": (dash(4, 7), dash(3, 9)),
    "GolemBoulder": (projectile(2.2, "Boulder", 700, 10), projectile(1.8, "BoulderEvolved", 800, 11)),
    "GolemShield": (shield(11, 3, 3.6), shield(9, 4.5, 4.2)),
    "SpiderSpit": (projectile(1.0, "Spit", 500), projectile(0.8, "SpitEvolved", 600)),
    "SpiderDash": (dash(3.5, 6), dash(2.8, 8)),
    "BirdFeather": (projectile(0.6, "Feather", 600, 13), projectile(0.45, "FeatherEvolved", 700, 14)),
    "BirdFlight": (fly(6, 3, 3.5), fly(5, 4, 4.5)),
    "YetiPunch": (melee(1.1), melee(0.85)),
    "YetiSprint": (sprint(8, 3, 1.7), sprint(7, 4, 2.0)),
    "ShroomSpore": (projectile(1.8, "Spore", 450, 10), projectile(1.4, "SporeEvolved", 500, 11)),
    "ShroomPhase": (ghostify(9, 2.5), ghostify(8, 3.5)),
    "CrabPinch": (melee(0.8), melee(0.65)),
    "CrabShield": (shield(9, 2.5, 3.2), shield(8, 3.5, 3.8)),
    "DragonFlame": (beam(5, 2.0, 0.45, 6), beam(4, 2.6, 0.6, 9)),
    "DragonFlight": (fly(7, 3, 3.5), fly(6, 4, 4.5)),
    "CyclopsLaser": (beam(4.5, 1.8, 0.3, 7), beam(3.8, 2.4, 0.4, 10)),
    "CyclopsPhase": (ghostify(9, 2.5), ghostify(7.5, 3.5)),
}


# Templates ---------------------------------------------------------------------------------------------------

def shot(name, colour, radius, damage, explosive=False, blast=0.0, size=1.0):
    handler = {"damage": damage, "isExplosive": explosive}
    if explosive:
        handler.update({"radius": blast, "power": 12, "upForce": 1})
    return {
        "name": name, "tag": "DamagingAbility",
        "components": [
            {"type": "RigidBody", "fields": {"mass": 1, "useGravity": False, "drag": 0}},
            {"type": "SphereCollider", "fields": {"radius": radius, "isTrigger": True}},
            {"type": "ProjectileFlight", "fields": {
                "size": size, "collidableLayers": SHOT_LAYERS, "impactParticle": "Effects/Impact",
                "projectileParticle": "Combat/ShotGlow", "muzzleParticle": "Effects/Muzzle",
                "colliderRadius": radius, "collideOffset": 0.15}},
            {"type": "ProjectileDamageHandler", "fields": handler},
            {"type": "TimedDestroy", "fields": {"seconds": 6}},
        ],
        "children": [{"name": "Ball", "scale": num(radius * 2), "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "Meshes/Sphere", "material": f"Materials/Combat/{colour}"}}]}],
    }


SHOTS = {
    "SonicShot": ("Violet", 0.25, 14), "SonicShotEvolved": ("Violet", 0.3, 22),
    "Boulder": ("Stone", 0.4, 24, True, 3.0), "BoulderEvolved": ("Stone", 0.5, 34, True, 3.8),
    "Spit": ("Venom", 0.22, 12), "SpitEvolved": ("Venom", 0.26, 19),
    "Feather": ("Gold", 0.18, 9), "FeatherEvolved": ("Gold", 0.22, 14),
    "Spore": ("Spore", 0.3, 16, True, 2.8), "SporeEvolved": ("Spore", 0.36, 24, True, 3.5),
}

MATERIALS = {
    "Violet": "#B070FF", "Stone": "#A08060", "Venom": "#80F040", "Gold": "#FFD040", "Spore": "#FF70B0",
    "Beam": "#80E0FF", "Shield": "#60C8FF60", "Crate": "#C0702A", "CrateBand": "#3A2A1A", "Piece": "#8A6A4A",
}


def templates():
    t = {}
    for name, design in SHOTS.items():
        colour, radius, damage, *rest = design
        explosive = bool(rest and rest[0])
        t[name] = shot(name, colour, radius, damage, explosive, rest[1] if len(rest) > 1 else 0)
    t["ShotGlow"] = {"name": "ShotGlow", "components": [{"type": "ParticleSystem", "fields": {
        "looping": True, "duration": 1, "startLifetime": {"min": 0.2, "max": 0.35}, "startSpeed": {"min": 0, "max": 0.3},
        "startSize": {"min": 0.2, "max": 0.35}, "startColor": {"min": "#FFFFFFB0", "max": "#FFFFFF60"},
        "rateOverTime": 30, "simulationSpace": "World", "maxParticles": 20, "material": "Materials/Effects/Additive",
        "sizeOverLifetime": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}}}]}
    t["Beam"] = {"name": "Beam", "components": [{"type": "Beam", "fields": {
        "beamLineRendererPrefab": "Combat/BeamLine", "beamStartPrefab": "Effects/BeamStart",
        "beamEndPrefab": "Combat/BeamEnd", "beamEndOffset": 0.3, "textureScrollSpeed": 8, "textureLengthScale": 3,
        "collidable": SHOT_LAYERS}}]}
    t["BeamLine"] = {"name": "BeamLine", "components": [{"type": "LineRenderer", "fields": {
        "startWidth": 0.4, "endWidth": 0.4, "startColor": "#FFFFFF", "endColor": "#A0F0FF",
        "material": "Materials/Combat/Beam"}}]}
    t["BeamEnd"] = {"name": "BeamEnd", "tag": "DamagingAbility", "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.8, "isTrigger": True}},
        {"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "BeamDamageTrigger", "fields": {"damage": 6}}],
        "children": [{"name": "Glow", "template": "Effects/BeamEnd"}]}
    t["Shield"] = {"name": "Shield", "position": [0, 0.8, 0], "scale": 0.1, "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "Meshes/Sphere", "material": "Materials/Combat/Shield"}}]}
    t["Crate"] = {"name": "Crate", "components": [
        {"type": "BoxCollider", "fields": {"size": [1.2, 1.2, 1.2], "center": [0, 0.6, 0]}},
        {"type": "ExplosiveBox", "fields": {"damage": 35, "power": 14, "radius": 4.5, "upForce": 1}}],
        "children": [
            {"name": "Fuse", "components": [{"type": "BoxCollider", "fields": {
                "size": [1.6, 1.6, 1.6], "center": [0, 0.6, 0], "isTrigger": True}}]},
            {"name": "Box", "position": [0, 0.6, 0], "scale": 1.2, "components": [
                {"type": "MeshRenderer", "fields": {"mesh": "Meshes/Cube", "material": "Materials/Combat/Crate"}}]},
            {"name": "Band", "position": [0, 0.6, 0], "scale": [1.25, 0.2, 1.25], "components": [
                {"type": "MeshRenderer", "fields": {"mesh": "Meshes/Cube", "material": "Materials/Combat/CrateBand"}}]}]}
    t["Piece"] = {"name": "Piece", "tag": "Piece", "components": [
        {"type": "RigidBody", "fields": {"mass": 0.4, "isKinematic": True, "useGravity": True}},
        {"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5], "center": [0, 0.25, 0]}}],
        "children": [{"name": "Box", "position": [0, 0.25, 0], "scale": 0.5, "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "Meshes/Cube", "material": "Materials/Combat/Piece"}}]}]}
    return t


# Icons --------------------------------------------------------------------------------------------------------

ICON_SIZE = 128
KIND_COLOURS = {"MeleeAttack": (1.0, 0.45, 0.3), "Dash": (0.4, 0.85, 1.0), "Heal": (0.4, 1.0, 0.5),
                "Projectile": (1.0, 0.8, 0.3), "Beam": (0.5, 0.9, 1.0), "Shield": (0.45, 0.65, 1.0),
                "Fly": (0.85, 0.9, 1.0), "Ghostify": (0.8, 0.6, 1.0), "SpeedBuff": (1.0, 0.6, 0.2)}


def seg(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def shape(kind, x, y):
    """Signed distance (negative inside) of the kind's glyph, in a -1..1 square (y up)."""
    if kind == "MeleeAttack":  # a fist-like claw: three slashes
        return min(seg(x, y, -0.5 + i * 0.35, -0.55, -0.2 + i * 0.35, 0.55) for i in range(3)) - 0.09
    if kind == "Dash":  # a chevron pair
        return min(min(seg(x, y, ox - 0.25, 0.45, ox + 0.2, 0), seg(x, y, ox + 0.2, 0, ox - 0.25, -0.45))
                   for ox in (-0.2, 0.25)) - 0.1
    if kind == "Heal":  # a cross
        return min(max(abs(x) - 0.16, abs(y) - 0.55), max(abs(x) - 0.55, abs(y) - 0.16))
    if kind == "Projectile":  # a ball with a streak
        return min(math.hypot(x - 0.25, y - 0.15) - 0.28, seg(x, y, -0.6, -0.35, 0.15, 0.08) - 0.07)
    if kind == "Beam":  # an eye shooting a ray
        return min(math.hypot(x + 0.45, y) - 0.22, max(abs(y) - 0.09, abs(x - 0.2) - 0.45))
    if kind == "Shield":  # a crest
        top = max(abs(x) - 0.5, y - 0.55)
        tip = math.hypot(x, y + 0.05) - 0.6
        return max(min(top, tip), -0.6 - y + abs(x) * 0.4) if y < 0 else top
    if kind == "Fly":  # a wing
        return max(math.hypot(x + 0.1, y + 0.35) - 0.85, -(math.hypot(x + 0.35, y + 0.6) - 0.75), y - 0.5)
    if kind == "Ghostify":  # a ghost with eyes
        body = min(math.hypot(x, y - 0.1) - 0.45, max(abs(x) - 0.45, abs(y + 0.25) - 0.35))
        eyes = min(math.hypot(x + 0.17, y - 0.12) - 0.09, math.hypot(x - 0.17, y - 0.12) - 0.09)
        return max(body, -eyes)
    if kind == "SpeedBuff":  # a lightning bolt
        return min(seg(x, y, 0.2, 0.6, -0.2, 0.0), seg(x, y, -0.2, 0.0, 0.25, 0.0), seg(x, y, 0.25, 0.0, -0.15, -0.6)) - 0.1
    raise KeyError(kind)


AA = 2.0 / ICON_SIZE  # one pixel in icon units: the width of an anti-aliased edge


def icon_rows(paint):
    """Rows of RGBA bytes of an ICON_SIZE square: `paint(x, y)`, both -1..1 with y up, gives red, green,
    blue and alpha from 0 to 1."""
    rows = []
    n = ICON_SIZE
    for j in range(n):
        row = bytearray()
        for i in range(n):
            x = (i + 0.5) / n * 2 - 1
            y = 1 - (j + 0.5) / n * 2
            row += bytes(round(min(1.0, c) * 255) for c in paint(x, y))
        rows.append(bytes(row))
    return rows


def icon_pixels(kind):
    r, g, b = KIND_COLOURS[kind]

    def paint(x, y):
        d = shape(kind, x * 1.15, y * 1.15)
        inside = max(0.0, min(1.0, 0.5 - d / AA))
        outline = max(0.0, min(1.0, 0.5 - (d - 0.06) / AA)) - inside
        light = 0.85 + 0.15 * y
        cr = inside * min(1.0, r * light + 0.25) + outline * 0.1
        cg = inside * min(1.0, g * light + 0.25) + outline * 0.1
        cb = inside * min(1.0, b * light + 0.25) + outline * 0.15
        alpha = inside + outline * 0.85
        if alpha > 0:
            cr, cg, cb = cr / alpha, cg / alpha, cb / alpha
        return cr, cg, cb, alpha
    return icon_rows(paint)


def white_icon_pixels(distance):
    """A white pictogram (tinted by the image that shows it) from a signed distance in the -1..1 square."""
    def paint(x, y):
        return 1.0, 1.0, 1.0, max(0.0, min(1.0, 0.5 - distance(x, y) / AA))
    return icon_rows(paint)


def badge_pixels(rgb):
    """A round badge in the evolved form's colour with a rising chevron."""
    r, g, b = rgb

    def paint(x, y):
        disc = max(0.0, min(1.0, 0.5 - (math.hypot(x, y) - 0.92) / AA))
        chevron = min(seg(x, y, -0.4, -0.1, 0, 0.3), seg(x, y, 0, 0.3, 0.4, -0.1),
                      seg(x, y, -0.4, -0.45, 0, -0.05), seg(x, y, 0, -0.05, 0.4, -0.45)) - 0.09
        mark = max(0.0, min(1.0, 0.5 - chevron / AA))
        light = 0.8 + 0.2 * y
        return ((1 - mark) * r * light + mark, (1 - mark) * g * light + mark, (1 - mark) * b * light + mark, disc)
    return icon_rows(paint)


# Output ------------------------------------------------------------------------------------------------------

def render(document):
    text = json.dumps(document, indent=1, ensure_ascii=False)
    text = re.sub(r"\[\s+([-0-9.e, \n\"A-Za-z]+?)\s+\]",
                  lambda m: "[" + ", ".join(p.strip() for p in m.group(1).split(",")) + "]", text)
    return text + "\n"


def hex_colour(rgb):
    return "#" + "".join(f"{max(0, min(255, round(c * 255))):02X}" for c in rgb)


def clean(fields):
    return {k: (num(v) if isinstance(v, (int, float)) and not isinstance(v, bool) else v) for k, v in fields.items()}


def outputs():
    files = {}
    for name, (base, evolved) in ABILITIES.items():
        files[f"Abilities/{name}.json"] = render(clean(base))
        files[f"Abilities/{name}Evolved.json"] = render(clean(evolved))
    for name, template in templates().items():
        files[f"Combat/{name}.json"] = render(template)
    for name, colour in MATERIALS.items():
        material = {"shader": "Unlit", "color": colour}
        if len(colour) > 7:
            material.update({"blend": "Transparent", "depthWrite": False, "queue": 3000})
        files[f"Materials/Combat/{name}.json"] = render(material)
    for kind in KIND_COLOURS:
        files[f"UI/Icons/{kind}.png"] = png.encode(icon_pixels(kind), ICON_SIZE, ICON_SIZE)
    for name, closer in (("ZoomIn", True), ("ZoomOut", False)):
        files[f"UI/Icons/{name}.png"] = png.encode(white_icon_pixels(lambda x, y, c=closer: hud.zoom_glyph(x, y, c)),
                                                   ICON_SIZE, ICON_SIZE)
    files["UI/MenuGame.json"] = render(hud.menu_game())
    for entry in ROSTER:
        mid = entry["id"]
        files[f"UI/Icons/Evolved{mid}.png"] = png.encode(badge_pixels(entry["evolved"]["colour"]), ICON_SIZE, ICON_SIZE)
        for evolved in (False, True):
            colour = entry["evolved"]["colour"] if evolved else entry["colour"]
            kinds = [ABILITIES[p.split("/")[1].removesuffix("Evolved")][1 if evolved else 0]["kind"]
                     for p in loadout.slots(mid, evolved)]
            badge = None if evolved else f"UI/Icons/Evolved{mid}"
            name = f"Monster{mid}" + ("Evolved" if evolved else "")
            files[f"UI/Hubs/{name}.json"] = render(hud.hub(hex_colour(colour), kinds[0], kinds[1], badge))
    return files


def main():
    return generated.main(__doc__, outputs, "tools/abilitygen/abilitygen.py")


if __name__ == "__main__":
    sys.exit(main())
