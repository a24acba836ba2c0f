#!/usr/bin/env python3
"""Generates the chest room and the bonus offer, and what they are drawn with:

- resources/Chests/Chest.json: one chest (wooden body, golden bands, a lid hinged at the back, a lock, a glow
  inside, a stone pedestal) with the reward pop-up above it; resources/Animations/Chest.json: its lid opening on
  the trigger "Open"; resources/Materials/Chest/*.json: its colours;
- resources/UI/ChestRoom.json: the room (manager, rewards, overlay with the leave button and the special
  reward's picture, the room's camera); resources/UI/ChestButton.json: the button under each chest;
- resources/UI/BonusPanel.json and resources/UI/BonusButton.json: the bonus offer of the home screen;
- resources/UI/Icons/{Coins,Gem,Video,BonusMonster,BonusBrute}.png and resources/UI/RoundRect.png and
  RoundCard.png, drawn procedurally.

Output is deterministic: run it after changing a design and commit the files. `--check` compares instead of
writing and fails when a committed file is out of date.

    python3 tools/chestgen/chestgen.py [--out resources] [--check]
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
from common import generated, png  # noqa: E402
from common.ui import image  # noqa: E402


# Pictures --------------------------------------------------------------------------------------------------

def picture(pixels, width, height):
    return png.encode((pixels[y * width * 4:(y + 1) * width * 4] for y in range(height)), width, height)


def hexrgba(h):
    h = h.lstrip("#")
    if len(h) == 6:
        h += "FF"
    return [int(h[i:i + 2], 16) / 255.0 for i in range(0, 8, 2)]


def paint(width, height, layers, samples=4):
    """layers: list of (inside(x, y) -> bool, colour) in drawing order, in a unit square (0..1, y down)."""
    out = []
    for py in range(height):
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / width
                    y = (py + (sy + 0.5) / samples) / height
                    c = [0.0, 0.0, 0.0, 0.0]
                    for inside, colour in layers:
                        if inside(x, y):
                            a = colour[3]
                            c = [colour[i] * a + c[i] * (1 - a) for i in range(3)] + [a + c[3] * (1 - a)]
                    # premultiplied accumulate
                    for i in range(4):
                        acc[i] += c[i]
            n = samples * samples
            a = acc[3] / n
            rgb = [acc[i] / n / a if a > 0 else 0.0 for i in range(3)]
            out += [round(min(1.0, v) * 255) for v in rgb] + [round(a * 255)]
    return out


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def coins_icon():
    gold, rim, shine = hexrgba("#F7C844"), hexrgba("#C98A16"), hexrgba("#FFF1B0")
    layers = []
    for i, (cx, cy) in enumerate([(0.36, 0.70), (0.36, 0.58), (0.36, 0.46), (0.66, 0.70), (0.66, 0.58)]):
        layers.append((ellipse(cx, cy + 0.035, 0.25, 0.11), rim))
        layers.append((ellipse(cx, cy, 0.25, 0.11), gold))
        layers.append((ellipse(cx, cy, 0.16, 0.06), rim if i % 2 else shine))
    layers.append((circle(0.52, 0.30, 0.2), rim))
    layers.append((circle(0.52, 0.29, 0.17), gold))
    layers.append((box(0.49, 0.18, 0.55, 0.40), rim))
    return layers


def gem_icon():
    top, left, right, low, edge = (hexrgba(c) for c in ("#B9F3FF", "#39C6F0", "#1E8FD0", "#7A3CE6", "#FFFFFF"))
    return [
        (polygon([(0.2, 0.36), (0.34, 0.16), (0.66, 0.16), (0.8, 0.36)]), top),
        (polygon([(0.2, 0.36), (0.5, 0.36), (0.5, 0.88)]), left),
        (polygon([(0.5, 0.36), (0.8, 0.36), (0.5, 0.88)]), right),
        (polygon([(0.36, 0.36), (0.64, 0.36), (0.5, 0.88)]), low),
        (polygon([(0.36, 0.2), (0.44, 0.2), (0.3, 0.33)]), edge),
    ]


def video_icon():
    white, dark = hexrgba("#FFFFFF"), hexrgba("#1B2A41")
    return [
        (rounded(0.08, 0.22, 0.72, 0.78, 0.1), white),
        (polygon([(0.7, 0.5), (0.94, 0.3), (0.94, 0.7)]), white),
        (polygon([(0.3, 0.36), (0.3, 0.64), (0.52, 0.5)]), dark),
    ]


def monster_icon(body, horns):
    b, dark, white = hexrgba(body), hexrgba("#1B2A41"), hexrgba("#FFFFFF")
    layers = []
    if horns:
        layers += [(polygon([(0.26, 0.34), (0.2, 0.1), (0.4, 0.28)]), white),
                   (polygon([(0.74, 0.34), (0.8, 0.1), (0.6, 0.28)]), white)]
    layers += [
        (ellipse(0.5, 0.58, 0.34, 0.32), b),
        (circle(0.38, 0.5, 0.09), white), (circle(0.62, 0.5, 0.09), white),
        (circle(0.39, 0.52, 0.045), dark), (circle(0.61, 0.52, 0.045), dark),
        (ellipse(0.5, 0.72, 0.12, 0.04), dark),
        (circle(0.82, 0.2, 0.15), hexrgba("#2EC45A")),
        (box(0.8, 0.11, 0.84, 0.29), white), (box(0.73, 0.18, 0.91, 0.22), white),
    ]
    return layers


def round_rect():
    return [(rounded(0.02, 0.04, 0.98, 0.96, 0.22), hexrgba("#FFFFFF"))]


def round_card():
    """For large panels: small corners, so that a stretched card stays a card."""
    return [(rounded(0.01, 0.01, 0.99, 0.99, 0.06), hexrgba("#FFFFFF"))]


# Templates -------------------------------------------------------------------------------------------------

def rect(anchor, pos, size, pivot=None):
    fields = {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
              "sizeDelta": list(size)}
    if pivot:
        fields["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": fields}


def stretch():
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}


def text(value, size, colour="#FFFFFF", align=4, rich=False):
    return {"type": "UIText", "fields": {"text": value, "fontSize": size, "bold": True, "alignment": align,
                                          "wrap": True, "bestFit": True, "minSize": 20, "maxSize": size,
                                          "color": colour, "raycastTarget": False, "richText": rich}}


def part(name, mesh, material, position, scale, **extra):
    node = {"name": name, "position": position, "scale": scale,
            "components": [{"type": "MeshRenderer", "fields": {"mesh": "Meshes/" + mesh,
                                                                "material": "Materials/Chest/" + material}}]}
    node.update(extra)
    return node


MATERIALS = {
    "Wood": {"shader": "Lit", "color": "#A8642E", "floats": {"rimStrength": 0.25}},
    "WoodDark": {"shader": "Lit", "color": "#7A4320"},
    "Trim": {"shader": "Lit", "color": "#F2C14E", "floats": {"specular": 0.8, "rimStrength": 0.3}},
    "Glow": {"shader": "Unlit", "color": "#FFE27A"},
    "Stone": {"shader": "Lit", "color": "#8D97A8", "floats": {"rimStrength": 0.2}},
}

# The chest stands on its foot at its node's origin, its front (the lock) towards +Z. Lid hinged at the back.
W, H, D = 1.6, 0.85, 1.0
LID_H = 0.42


def chest():
    lid = {"name": "Lid", "position": [0, H, -D / 2], "children": [
        part("LidTop", "Cube", "Wood", [0, LID_H / 2, D / 2], [W, LID_H, D]),
        part("LidRim", "Cube", "Trim", [0, 0.05, D / 2], [W + 0.06, 0.1, D + 0.06]),
        part("LidBandL", "Cube", "Trim", [-W * 0.34, LID_H / 2 + 0.01, D / 2], [0.14, LID_H + 0.04, D + 0.04]),
        part("LidBandR", "Cube", "Trim", [W * 0.34, LID_H / 2 + 0.01, D / 2], [0.14, LID_H + 0.04, D + 0.04]),
        part("Lock", "Cube", "Trim", [0, 0.02, D + 0.04], [0.26, 0.3, 0.1]),
    ]}
    model = {"name": "Model", "components": [{"type": "Animator", "fields": {"controller": "Animations/Chest"}}],
             "children": [
                 part("Body", "Cube", "Wood", [0, H / 2, 0], [W, H, D]),
                 part("Base", "Cube", "WoodDark", [0, 0.06, 0], [W + 0.08, 0.12, D + 0.08]),
                 part("BandL", "Cube", "Trim", [-W * 0.34, H / 2, 0], [0.14, H + 0.02, D + 0.04]),
                 part("BandR", "Cube", "Trim", [W * 0.34, H / 2, 0], [0.14, H + 0.02, D + 0.04]),
                 part("Glow", "Cube", "Glow", [0, H - 0.02, 0], [W - 0.16, 0.04, D - 0.16]),
                 lid,
             ]}
    pedestal = part("Pedestal", "Cylinder", "Stone", [0, -0.15, 0], [2.1, 0.3, 1.7])
    reward = {"name": "Reward", "id": "reward", "position": [0, H + D + 1.35, 0], "children": [
        {"name": "Panel", "components": [
            {"type": "Canvas", "fields": {"mode": 1, "worldSize": [420, 330], "worldUnitsPerCanvasUnit": 0.0055,
                                          "faceCamera": True, "sortOrder": 6}},
            stretch(), image("#1B2A41E6", "UI/RoundRect")],
         "children": [
             {"name": "Icon", "id": "rewardIcon", "components": [
                 rect([0.5, 1], [0, -24], [190, 190], [0.5, 1]), image("#FFFFFF", preserveAspect=True)]},
             {"name": "Title", "id": "rewardTitle", "components": [
                 rect([0.5, 0], [0, 18], [400, 100], [0.5, 0]), text("", 56, "#FFFFFF", rich=True)]},
         ]},
    ]}
    return {"name": "Chest", "components": [
        {"type": "Chest", "fields": {"_rewardContainer": {"ref": "reward"}, "_image": {"ref": "rewardIcon"},
                                     "_text": {"ref": "rewardTitle"}}}],
            "children": [pedestal, model, reward]}


def chest_animation():
    return {
        "parameters": [{"name": "Open", "type": "trigger"}],
        "clips": [
            {"name": "Closed", "length": 2.0, "loop": True, "curves": [
                {"node": "Lid", "property": "rotation", "interpolation": "smooth",
                 "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1.7, "v": [0, 0, 0]}, {"t": 1.8, "v": [-6, 0, 0]},
                          {"t": 2.0, "v": [0, 0, 0]}]}]},
            {"name": "Open", "length": 0.6, "loop": False, "curves": [
                {"node": "Lid", "property": "rotation", "interpolation": "smooth",
                 "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.12, "v": [8, 0, 0]}, {"t": 0.45, "v": [-118, 0, 0]},
                          {"t": 0.6, "v": [-105, 0, 0]}]},
                {"node": "", "property": "scale", "interpolation": "smooth",
                 "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.12, "v": [1.08, 0.9, 1.08]},
                          {"t": 0.3, "v": [0.96, 1.06, 0.96]}, {"t": 0.6, "v": [1, 1, 1]}]}]},
        ],
        "states": [{"name": "Closed", "clip": "Closed"}, {"name": "Open", "clip": "Open"}],
        "defaultState": "Closed",
        "transitions": [{"from": "Closed", "to": "Open", "duration": 0, "conditions": [{"param": "Open"}]}],
    }


def chest_button():
    return {"name": "ChestButton", "components": [
        rect([0.5, 0.5], [0, 0], [300, 116], [0.5, 1]),
        {"type": "UI_ChestButton", "fields": {"_videoImage": {"ref": "video"}}}],
            "children": [
                {"name": "Content", "components": [
                    stretch(), image("#FF8A3D", "UI/RoundRect", raycast=True),
                    {"type": "Button", "fields": {}}],
                 "children": [
                     {"name": "Label", "components": [rect([0.5, 0.5], [0, 0], [300, 110]), text("OPEN", 60)]},
                     # A badge on the button's corner: the chest costs a video.
                     {"name": "Video", "id": "video", "components": [
                         rect([0, 1], [14, -6], [100, 100]), image("#1B2A41", "UI/Disc")],
                      "children": [{"name": "Icon", "components": [
                          rect([0.5, 0.5], [0, 0], [76, 76]), image("#FFFFFF", "UI/Icons/Video", preserveAspect=True)]}]},
                 ]},
            ]}


def focus_ring():
    """Four bars around the focused button, as on the menus."""
    t = 12
    bars = [("Top", (0, 1), (1, 1), (0, t), (0, -t / 2)), ("Bottom", (0, 0), (1, 0), (0, t), (0, t / 2)),
            ("Left", (0, 0), (0, 1), (t, 0), (t / 2, 0)), ("Right", (1, 0), (1, 1), (t, 0), (-t / 2, 0))]
    return {"name": "FocusRing", "id": "focusRing", "active": False, "components": [rect((0, 0), (0, 0), (100, 100))],
            "children": [{"name": n, "components": [
                {"type": "RectTransform", "fields": {"anchorMin": list(lo), "anchorMax": list(hi),
                                                     "anchoredPosition": list(pos), "sizeDelta": list(size)}},
                image("#FFE45C")]} for n, lo, hi, size, pos in bars]}


def chest_room():
    manager = {"type": "ChestManager", "fields": {
        "_levelInterval": 2, "_chestCount": 3, "_freeCount": 1, "_height": -1, "_distance": 14, "_space": 2.5,
        "_chestPrefab": "Chests/Chest", "_buttonPrefab": "UI/ChestButton",
        "_buttonsContainer": {"ref": "buttons"}, "_nextButton": {"ref": "next"}, "_nextText": {"ref": "nextLabel"},
        "_itemImage": {"ref": "item"}, "_roomCamera": {"ref": "roomCamera"}}}
    # Keys and pad: arrows move between the chests' buttons and the leave button, confirm presses, back leaves.
    focus = {"type": "FocusGroup", "fields": {"firstSelected": None, "backButton": {"ref": "next"},
                                              "ring": {"ref": "focusRing"}}}
    overlay = {"name": "Overlay", "components": [{"type": "Canvas", "fields": {"mode": 0, "sortOrder": 30}}, stretch(),
                                                 focus],
               "children": [
                   # Taps beside the buttons stop here instead of steering the ghost behind the room.
                   {"name": "Blocker", "components": [stretch(), image("#00000000", raycast=True)]},
                   {"name": "Title", "components": [rect([0.5, 0.93], [0, 0], [1100, 170], [0.5, 1]),
                                                    text("OPEN YOUR CHESTS!", 96, "#FFFFFF")]},
                   {"name": "Item", "id": "item", "components": [
                       rect([0.5, 0.82], [-250, 0], [170, 170], [0.5, 1]), image("#FFFFFF", "UI/Icons/Gem",
                                                                                  preserveAspect=True)],
                    "children": [{"name": "Caption", "components": [
                        rect([1, 0.5], [24, 0], [520, 100], [0, 0.5]),
                        text("IN THE LAST CHEST", 56, "#FFE27A", align=3)]}]},
                   {"name": "Buttons", "id": "buttons", "components": [stretch()]},
                   {"name": "Next", "id": "next", "components": [
                       rect([0.5, 0.12], [0, 0], [640, 170], [0.5, 0]), image("#FFC93C", "UI/RoundRect", raycast=True),
                       {"type": "Button", "fields": {}}],
                    "children": [{"name": "Label", "id": "nextLabel", "components": [
                        stretch(), text("NO THANKS", 76, "#1B2A41")]}]},
                   focus_ring(),
               ]}
    camera = {"name": "RoomCamera", "position": [0, 30, -24], "rotation": [4, 0, 0], "components": [
        {"type": "VirtualCamera", "id": "roomCamera",
         "fields": {"priority": 0, "fieldOfView": 50, "blendIn": 0}}]}
    return {"name": "ChestRoom", "components": [
        manager, {"type": "RewardController", "fields": {"_rewardTable": "Progression/ChestRewards"}}],
            "children": [overlay, camera]}


def bonus_button():
    return {"name": "BonusButton", "components": [
        rect([0.5, 0.5], [0, 0], [420, 460]), image("#24365A", "UI/RoundRect"),
        {"type": "BonusButton", "fields": {"bActivate": {"ref": "take"}, "tName": {"ref": "name"},
                                           "iIcon": {"ref": "icon"}}}],
            "children": [
                {"name": "Icon", "id": "icon", "components": [rect([0.5, 1], [0, -20], [200, 200], [0.5, 1]),
                                                             image("#FFFFFF", preserveAspect=True)]},
                {"name": "Name", "id": "name", "components": [rect([0.5, 1], [0, -232], [390, 80], [0.5, 1]),
                                                             text("", 52)]},
                {"name": "Take", "id": "take", "components": [
                    rect([0.5, 0], [0, 22], [340, 120], [0.5, 0]), image("#2EC45A", "UI/RoundRect", raycast=True),
                    {"type": "Button", "fields": {}}],
                 "children": [
                     {"name": "Video", "components": [rect([0, 0.5], [20, 0], [84, 84], [0, 0.5]),
                                                      image("#FFFFFF", "UI/Icons/Video", preserveAspect=True)]},
                     {"name": "Label", "components": [rect([1, 0.5], [-16, 0], [210, 96], [1, 0.5]),
                                                      text("TAKE", 58)]}]},
            ]}


def bonus_panel():
    # One card in the middle of the screen, clear of the level plate above it and of the banner below it on
    # a wide screen too; the decline button at its foot.
    return {"name": "BonusPanel", "active": False, "components": [
        {"type": "Canvas", "fields": {"mode": 0, "sortOrder": 20}}, stretch(),
        {"type": "BMReward", "fields": {"bNoThanks": {"ref": "noThanks"}, "_content": {"ref": "content"},
                                        "_pfBonusButton": "UI/BonusButton", "persistence": 2}}],
            "children": [
                {"name": "Card", "components": [rect([0.5, 0.5], [0, -40], [1100, 900]),
                                                image("#101A2EE8", "UI/RoundCard", raycast=True)],
                 "children": [
                     {"name": "Title", "components": [rect([0.5, 1], [0, -24], [1000, 116], [0.5, 1]),
                                                      text("BONUS!", 96, "#FFE27A")]},
                     {"name": "Subtitle", "components": [rect([0.5, 1], [0, -140], [1000, 76], [0.5, 1]),
                                                         text("FOR YOUR NEXT 2 LEVELS", 50)]},
                     {"name": "Content", "id": "content", "components": [rect([0.5, 0.5], [0, 10], [1000, 460])]},
                     {"name": "NoThanks", "id": "noThanks", "components": [
                         rect([0.5, 0], [0, 28], [520, 116], [0.5, 0]), image("#FFFFFF2E", "UI/RoundRect", raycast=True),
                         {"type": "Button", "fields": {}}],
                      "children": [{"name": "Label", "components": [stretch(), text("NO THANKS", 60)]}]},
                 ]},
            ]}


# Output ----------------------------------------------------------------------------------------------------

HEADER = "// Generated by tools/chestgen/chestgen.py: edit the generator, not this file.\n"


def as_json(value, comment=True):
    body = json.dumps(value, indent=1, ensure_ascii=False) + "\n"
    return (HEADER + body) if comment else body


def outputs():
    files = {
        "Chests/Chest.json": as_json(chest()),
        "Animations/Chest.json": as_json(chest_animation(), comment=False),
        "UI/ChestButton.json": as_json(chest_button()),
        "UI/ChestRoom.json": as_json(chest_room()),
        "UI/BonusButton.json": as_json(bonus_button()),
        "UI/BonusPanel.json": as_json(bonus_panel()),
    }
    for name, material in MATERIALS.items():
        files["Materials/Chest/%s.json" % name] = as_json(material, comment=False)
    icons = {"UI/Icons/Coins.png": (coins_icon(), 128, 128), "UI/Icons/Gem.png": (gem_icon(), 128, 128),
             "UI/Icons/Video.png": (video_icon(), 96, 96),
             "UI/Icons/BonusMonster.png": (monster_icon("#7BD389", False), 128, 128),
             "UI/Icons/BonusBrute.png": (monster_icon("#E5735C", True), 128, 128),
             "UI/RoundRect.png": (round_rect(), 128, 64), "UI/RoundCard.png": (round_card(), 128, 128)}
    for path, (layers, w, h) in icons.items():
        files[path] = picture(paint(w, h, layers), w, h)
    return files


if __name__ == "__main__":
    sys.exit(generated.main(__doc__, outputs, "tools/chestgen/chestgen.py"))
