"""The home, lose and monster menus (resources/UI/Menu*.json, resources/UI/MonsterButton.json), the
sprites they draw with (resources/UI/Menus/*.png) and the monsters' pictures (resources/UI/Monsters/*.png).

Laid out on the 1248 x 2688 reference canvas, anchored to the screen's edges and corners so that the same
layout holds on a phone held upright and on a wide window: the play button low in the middle (clear of the
banner advert along the bottom edge), the selected monster's card low on the left with the monster-menu
button under it, the level at the top and the settings button in the top right corner."""
import json
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
from common import generated  # noqa: E402
import portraits  # noqa: E402
import sprites  # noqa: E402

DARK = "#1C2230D8"
CARD = "#2A3552F0"
GREEN = "#3BD06A"
ORANGE = "#F5A524"
RING = "#FFE45C"
SPRITES = "UI/Menus/"


def rect(anchor, pos, size, pivot=None):
    fields = {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
              "sizeDelta": list(size)}
    if pivot:
        fields["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": fields}


def span(lo, hi, size=(0, 0), pos=(0, 0)):
    """A box between the fractions `lo` and `hi` of its parent."""
    return {"type": "RectTransform", "fields": {"anchorMin": list(lo), "anchorMax": list(hi),
                                                "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def stretch(inset=0):
    return span((0, 0), (1, 1), (-2 * inset, -2 * inset))


def image(colour, sprite=None, raycast=False, **extra):
    fields = {"color": colour, "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = sprite
    fields.update(extra)
    return {"type": "UIImage", "fields": fields}


def text(value, size, colour="#FFFFFF", translated=True):
    label = {"type": "UIText", "fields": {"text": value, "fontSize": size, "bold": True, "alignment": 4,
                                          "wrap": False, "bestFit": True, "minSize": 18, "maxSize": size,
                                          "color": colour, "raycastTarget": False, "richText": False}}
    return [label, {"type": "I18nElement"}] if translated else [label]


def label(value, size, box=None, colour="#FFFFFF", translated=True, name="Label", id_=None):
    node = {"name": name, "components": [box or stretch(16)] + text(value, size, colour, translated)}
    if id_:
        node["id"] = id_
    return node


def button(name, id_, box, colour, sprite, children, pressed=0.93):
    return {"name": name, "id": id_, "components": [box, image(colour, sprite, True),
                                                  {"type": "Button", "fields": {"pressedScale": pressed}}],
            "children": children}


def icon(name, sprite, box, colour="#FFFFFF", id_=None):
    node = {"name": name, "components": [box, image(colour, sprite, preserveAspect=True)]}
    if id_:
        node["id"] = id_
    return node


def focus_ring():
    """Four bars around the focused button: they keep their thickness on buttons of any shape."""
    t = 12
    bars = [("Top", (0, 1), (1, 1), (0, t), (0, -t / 2)), ("Bottom", (0, 0), (1, 0), (0, t), (0, t / 2)),
            ("Left", (0, 0), (0, 1), (t, 0), (t / 2, 0)), ("Right", (1, 0), (1, 1), (t, 0), (-t / 2, 0))]
    return {"name": "FocusRing", "id": "focusRing", "active": False,
            "components": [rect((0, 0), (0, 0), (100, 100))],
            "children": [{"name": n, "components": [span(lo, hi, size, pos), image(RING)]} for n, lo, hi, size, pos in bars]}


def canvas(name, order, menu, children, focus):
    return {"name": name, "components": [{"type": "Canvas", "fields": {"mode": 0, "sortOrder": order}}, stretch(), menu,
                                         {"type": "FocusGroup", "fields": focus}],
            "children": children + [focus_ring()]}


def menu_home():
    return canvas("MenuHome", 20, {"type": "MenuHome", "fields": {
        "bPlay": {"ref": "play"}, "bSetting": {"ref": "settings"}, "bonusMenu": {"ref": "bonus"},
        "bMonsterMenu": {"ref": "monsters"}, "iMonster": {"ref": "monster"}, "tLevel": {"ref": "level"}}}, [
        {"name": "LevelPlate", "components": [rect((0.5, 1), (0, -190), (600, 140)), image(DARK, SPRITES + "Pill")],
         "children": [label("Level", 84, stretch(24), translated=False, name="Level", id_="level")]},
        button("Settings", "settings", rect((1, 1), (-130, -190), (170, 170)), DARK, "UI/Disc",
               [icon("Gear", SPRITES + "Gear", stretch(34))]),
        {"name": "MonsterCard", "components": [rect((0, 0), (250, 900), (380, 420)), image(DARK, SPRITES + "Card")],
         "children": [icon("Monster", None, stretch(40), id_="monster")]},
        button("Monsters", "monsters", rect((0, 0), (250, 610), (400, 130)), ORANGE, SPRITES + "Pill",
               [label("Monsters", 60)]),
        button("Play", "play", rect((0.5, 0), (0, 360), (760, 240)), GREEN, SPRITES + "Pill", [label("Play", 120)], 0.9),
        # The bonus offer (tools/chestgen), over the buttons it covers while it is open.
        {"name": "BonusPanel", "id": "bonus", "template": "UI/BonusPanel"},
    ], {"firstSelected": {"ref": "play"}, "backButton": None, "ring": {"ref": "focusRing"}})


def menu_lose():
    return canvas("MenuLose", 20, {"type": "MenuLose", "fields": {"bRetry": {"ref": "retry"}}}, [
        {"name": "Dim", "components": [stretch(), image("#0A0E18B0", None, True)]},
        label("Defeat", 160, rect((0.5, 0.5), (0, 330), (1100, 220)), "#FF6B5E"),
        button("Retry", "retry", rect((0.5, 0.5), (0, -20), (760, 240)), GREEN, SPRITES + "Pill", [label("Retry", 110)], 0.9),
    ], {"firstSelected": {"ref": "retry"}, "backButton": {"ref": "retry"}, "ring": {"ref": "focusRing"}})


def menu_monster():
    # The grid sits between the title row and the banner advert's strip.
    top, bottom = 330, 260
    return canvas("MenuMonster", 30, {"type": "MenuMonster", "fields": {
        "_content": {"ref": "grid"}, "_monsterButtonPrefab": "UI/MonsterButton", "_backButton": {"ref": "back"}}}, [
        {"name": "Backdrop", "components": [stretch(), image("#0E1424F4", None, True)]},
        label("Monsters", 110, rect((0.5, 1), (0, -190), (900, 160))),
        button("Back", "back", rect((0, 1), (130, -190), (170, 170)), DARK, "UI/Disc",
               [icon("Arrow", SPRITES + "Back", stretch(40))]),
        {"name": "Grid", "id": "grid", "components": [span((0, 0), (1, 1), (-80, -(top + bottom)), (0, (bottom - top) / 2))]},
    ], {"firstSelected": None, "backButton": {"ref": "back"}, "ring": {"ref": "focusRing"}})


def monster_button():
    """One cell of the grid; every part is placed by fractions of the cell, which the grid may shrink."""
    evolve = button("Evolve", "evolve", span((0.05, 0.025), (0.95, 0.2)), ORANGE, SPRITES + "Pill", [
        icon("Video", SPRITES + "Video", span((0.05, 0.18), (0.27, 0.82))),
        label("Evolve", 48, span((0.26, 0.08), (0.76, 0.92))),
        icon("Reward", None, span((0.74, -0.1), (1.0, 1.1)), id_="reward"),
    ], 0.92)
    lock = {"name": "Lock", "id": "lock", "children": [
        icon("Silhouette", None, span((0.08, 0.24), (0.92, 0.96)), "#06080EE0", id_="silhouette"),
        icon("Padlock", SPRITES + "Lock", span((0.3, 0.42), (0.7, 0.76))),
        label("Level", 52, span((0.05, 0.04), (0.95, 0.2)), "#C8D0E0", translated=False, name="UnlockLevel",
              id_="unlockLevel"),
    ], "components": [stretch()]}
    return {"name": "MonsterButton", "components": [
        rect((0.5, 0.5), (0, 0), (340, 420)), image(CARD, SPRITES + "Card", True),
        {"type": "Button", "fields": {"pressedScale": 0.95}},
        {"type": "UI_MonsterButton", "fields": {
            "_lockObj": {"ref": "lock"}, "_monsterImage": {"ref": "picture"}, "_monsterLockImage": {"ref": "silhouette"},
            "_selectImage": {"ref": "frame"}, "_monsterRewardImage": {"ref": "reward"},
            "_unlockEvolutionButton": {"ref": "evolve"}, "_lockLevelText": {"ref": "unlockLevel"}}}],
        "children": [
            {"name": "Frame", "id": "frame", "components": [stretch(-12), image("#FFFFFF", SPRITES + "Frame")]},
            icon("Picture", None, span((0.08, 0.22), (0.92, 0.96)), id_="picture"),
            lock,
            evolve,
        ]}


def render(document):
    data = json.dumps(document, indent=1, ensure_ascii=False)
    data = re.sub(r"\[\s+([-0-9.e, \n\"A-Za-z]+?)\s+\]",
                  lambda m: "[" + ", ".join(p.strip() for p in m.group(1).split(",")) + "]", data)
    return data + "\n"


def outputs():
    files = {
        "UI/MenuHome.json": render(menu_home()),
        "UI/MenuLose.json": render(menu_lose()),
        "UI/MenuMonster.json": render(menu_monster()),
        "UI/MonsterButton.json": render(monster_button()),
        SPRITES + "Pill.png": sprites.pill(),
        SPRITES + "Card.png": sprites.card(),
        SPRITES + "Frame.png": sprites.frame(),
        SPRITES + "Lock.png": sprites.lock(),
        SPRITES + "Gear.png": sprites.gear(),
        SPRITES + "Back.png": sprites.back_arrow(),
        SPRITES + "Video.png": sprites.video(),
    }
    files.update(portraits.outputs(sprites.png))
    return files


if __name__ == "__main__":
    sys.exit(generated.main(__doc__, outputs, "tools/menugen/menugen.py"))
