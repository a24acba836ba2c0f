"""The home, lose, win and monster menus (resources/UI/Menu*.json, resources/UI/MonsterButton.json), the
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
from common.ui import image  # noqa: E402
import portraits  # noqa: E402
import sprites  # noqa: E402

DARK = "#1C2230D8"
CARD = "#2A3552F0"
GREEN = "#3BD06A"
GOLD = "#FFD54A"
COIN = "#F0A020"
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


def text(value, size, colour="#FFFFFF", translated=True, align=4):
    label = {"type": "UIText", "fields": {"text": value, "fontSize": size, "bold": True, "alignment": align,
                                          "wrap": False, "bestFit": True, "minSize": 18, "maxSize": size,
                                          "color": colour, "raycastTarget": False, "richText": False}}
    return [label, {"type": "I18nElement"}] if translated else [label]


def label(value, size, box=None, colour="#FFFFFF", translated=True, name="Label", id_=None, align=4):
    node = {"name": name, "components": [box or stretch(16)] + text(value, size, colour, translated, align)}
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


def coin_counter(box, name="Balance", id_="balance"):
    """The coin balance on a dark pill: a coin and the figure, which pops when the balance changes."""
    return {"name": name, "id": id_, "components": [
        box, image(DARK, SPRITES + "Pill"),
        {"type": "CoinAnimated", "fields": {"_scaler": {"ref": id_}, "_tCoin": {"ref": id_ + "Text"}}}],
        "children": [
            icon("Coin", "UI/Disc", span((0.05, 0.14), (0.3, 0.86)), COIN),
            icon("Face", "UI/Disc", span((0.1, 0.27), (0.25, 0.73)), GOLD),
            label("Coins", 70, span((0.3, 0.08), (0.92, 0.92)), translated=False, name="Text", id_=id_ + "Text"),
        ]}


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
        coin_counter(rect((0.5, 1), (0, -340), (320, 110))),
        # The achievement screen and the skin shop side by side on the right, opposite the monster card, below
        # the settings button on a wide window and above the arena's edge on a tall phone.
        screen_button("Achievements", "achievements", (-370, 800), "UI/Progression/Cup", "#FFFFFF", "Ranks"),
        screen_button("Skins", "skins", (-150, 800), "UI/Progression/Ghost", "#7FF4FF", "Skins"),
        # The bonus offer (tools/chestgen), over the buttons it covers while it is open.
        {"name": "BonusPanel", "id": "bonus", "template": "UI/BonusPanel"},
    ], {"firstSelected": {"ref": "play"}, "backButton": None, "ring": {"ref": "focusRing"}})


def screen_button(name, screen, pos, sprite, tint, caption):
    b = button(name, name.lower(), rect((1, 0), pos, (200, 200)), DARK, "UI/Disc",
               [icon("Icon", sprite, stretch(50), tint),
                # On a backing of its own: the caption sits over the arena, whatever its colour there.
                {"name": "Caption", "components": [span((0.02, -0.3), (0.98, -0.04)), image(DARK, SPRITES + "Pill")],
                 "children": [label(caption, 40, stretch(10), translated=False)]}])
    b["components"].append({"type": "ScreenButton", "fields": {"button": {"ref": name.lower()}, "screen": screen}})
    return b


def menu_lose():
    return canvas("MenuLose", 20, {"type": "MenuLose", "fields": {"bRetry": {"ref": "retry"}}}, [
        {"name": "Dim", "components": [stretch(), image("#0A0E18B0", None, True)]},
        label("Defeat", 160, rect((0.5, 0.5), (0, 330), (1100, 220)), "#FF6B5E"),
        button("Retry", "retry", rect((0.5, 0.5), (0, -20), (760, 240)), GREEN, SPRITES + "Pill", [label("Retry", 110)], 0.9),
        coin_counter(rect((0.5, 1), (0, -340), (320, 110))),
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
        coin_counter(rect((0.5, 0), (0, 205), (320, 100))),
    ], {"firstSelected": None, "backButton": {"ref": "back"}, "ring": {"ref": "focusRing"}})


def menu_win():
    """A card between the banner strip (150 units) and the settings button whose parts sit at fractions of
    its height, so it fills a tall phone and still fits a landscape window."""
    panel = CARD
    xp = {"name": "MonsterXP", "id": "monsterXP", "active": False, "components": [
        span((0, 0.575), (1, 0.845)), image(panel),
        {"type": "UI_MonsterXP", "fields": {
            "_monsterImage": {"ref": "xpImage"}, "_xpText": {"ref": "xpText"}, "_damageText": {"ref": "damageText"},
            "_healthText": {"ref": "healthText"}, "_xpFill": {"ref": "xpFill"}, "_addColor": "#6CF26C",
            "_menuWin": {"ref": "menuWin"}}}],
        "children": [
            {"name": "Portrait", "components": [span((0.03, 0.08), (0.33, 0.92)), image("#1C2236", "UI/Disc", preserveAspect=True)],
             "children": [icon("Image", None, span((0.08, 0.08), (0.92, 0.92)), id_="xpImage")]},
            label("Experience", 54, span((0.37, 0.74), (0.97, 0.92)), "#9FB3C8", name="Title"),
            {"name": "XPBar", "components": [span((0.37, 0.52), (0.97, 0.72)), image("#0E121B", SPRITES + "Pill")],
             "children": [
                 {"name": "Fill", "id": "xpFill", "components": [
                     stretch(6), image("#4FC3F7", SPRITES + "Pill", fillMethod=1, fillOrigin=0, fillAmount=0)]},
                 label("0 / 100", 56, stretch(10), translated=False, name="Text", id_="xpText")]},
            label("Health", 50, span((0.37, 0.28), (0.62, 0.48)), "#FF8A80", name="HealthLabel", align=3),
            rich_label("0", 62, span((0.62, 0.28), (0.97, 0.48)), "healthText"),
            label("Damage", 50, span((0.37, 0.06), (0.62, 0.26)), "#FFCC80", name="DamageLabel", align=3),
            rich_label("0", 62, span((0.62, 0.06), (0.97, 0.26)), "damageText"),
        ]}
    unlocking = {"name": "MonsterUnlocking", "id": "unlocking", "components": [
        span((0, 0.295), (1, 0.555)), image(panel)], "children": [
        label("New monster soon", 60, span((0.05, 0.8), (0.95, 0.96)), "#9FB3C8", name="Title"),
        icon("FillBack", None, span((0.12, 0.06), (0.5, 0.78)), "#20263A", id_="fillBack"),
        {"name": "Fill", "id": "fill", "components": [
            span((0.12, 0.06), (0.5, 0.78)),
            image("#FFFFFF", None, preserveAspect=True, fillMethod=2, fillOrigin=2, fillAmount=0)]},
        label("0%", 170, span((0.52, 0.1), (0.95, 0.74)), GOLD, translated=False, name="Percent", id_="percent"),
    ]}
    popup = {"name": "PopupWin", "id": "popup", "active": False, "components": [
        span((0, 0.295), (1, 0.555)), image("#2E7D32F0")], "children": [
        label("All monsters unlocked!", 80, span((0.05, 0.3), (0.95, 0.7)))]}
    coins = {"name": "Coins", "components": [span((0, 0.165), (1, 0.28)), image(panel)], "children": [
        icon("Coin", "UI/Disc", span((0.03, 0.15), (0.15, 0.85)), COIN),
        icon("Face", "UI/Disc", span((0.055, 0.3), (0.125, 0.7)), GOLD),
        label("+0", 110, span((0.17, 0.34), (0.5, 0.98)), GOLD, translated=False, name="Earned", id_="earned", align=3),
        label("", 44, span((0.17, 0.04), (0.62, 0.36)), "#C8D2DE", translated=False, name="Detail", id_="detail", align=3),
        coin_counter(span((0.6, 0.2), (0.97, 0.8))),
    ]}
    card = {"name": "Card", "components": [span((0.5, 0), (0.5, 1), (1180, -370), (0, 10))], "children": [
        label("Victory!", 150, span((0, 0.905), (1, 1)), GOLD, name="Title"),
        label("Level 1", 70, span((0, 0.86), (1, 0.91)), translated=False, name="Level", id_="level"),
        xp, unlocking, popup, coins,
        button("Next", "next", span((0.2, 0.025), (0.8, 0.14)), GREEN, SPRITES + "Pill", [label("Next", 100)], 0.9),
        {"name": "FastUnlock", "id": "fastUnlock", "active": False, "components": [
            span((0.2, 0.025), (0.8, 0.14)), image(ORANGE, SPRITES + "Pill", True),
            {"type": "Button", "fields": {"pressedScale": 0.92}}], "children": []},
    ]}
    root = canvas("MenuWin", 20, {"type": "MenuWin", "id": "menuWin", "fields": {
        "bNext": {"ref": "next"}, "bFastUnlock": {"ref": "fastUnlock"}, "ADD": 0.5, "iFillBack": {"ref": "fillBack"},
        "iFill": {"ref": "fill"}, "tFill": {"ref": "percent"}, "monsterUnlocking": {"ref": "unlocking"},
        "popupWin": {"ref": "popup"}, "monsterXP": {"ref": "monsterXP"}, "tCoinsEarned": {"ref": "earned"},
        "tCoinsDetail": {"ref": "detail"}, "coinCounter": {"ref": "balance"}, "tLevel": {"ref": "level"}}}, [
        {"name": "Dim", "components": [stretch(), image("#0A0E18B0", None, True)]},
        card,
    ], {"firstSelected": {"ref": "next"}, "backButton": None, "ring": {"ref": "focusRing"}})
    return root


def rich_label(value, size, box, id_):
    """A figure with coloured inline parts (the bonus after a value)."""
    node = label(value, size, box, translated=False, name=id_[0].upper() + id_[1:], id_=id_, align=5)
    node["components"][1]["fields"]["richText"] = True
    return node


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
        "UI/MenuWin.json": render(menu_win()),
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
