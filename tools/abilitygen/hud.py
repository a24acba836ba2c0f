"""The in-play screen (resources/UI/MenuGame.json) and the monster panel looks (resources/UI/Hubs/*.json).

Laid out on the 1248 x 2688 reference canvas: back in the top left corner with the two zoom discs in a
column below it (along the side wall, where few name tags pass), settings in the top right corner with skip
below it, the monster panel sliding in along the top edge between the corner discs (high enough to leave the
player's body at the centre of a landscape screen clear), the boss warning below, the two ability buttons at the
lower right (the thumb's corner, clear of the banner advert along the bottom edge; the stick takes the lower
left). The corner buttons are icon discs like the home screen's."""
import math

from common.ui import image


def rect(anchor, pos, size, pivot=None):
    fields = {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
              "sizeDelta": list(size)}
    if pivot:
        fields["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": fields}


def stretch(inset=0):
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-inset, -inset]}}


def text(value, size, colour="#FFFFFF"):
    return {"type": "UIText", "fields": {"text": value, "fontSize": size, "bold": True, "alignment": 4, "wrap": False,
                                         "bestFit": True, "minSize": 20, "maxSize": size, "color": colour,
                                         "raycastTarget": False, "richText": False}}


def button(name, id_, anchor, pos, size, colour, label, label_size=64, sprite="UI/Disc"):
    return {"name": name, "id": id_, "components": [rect(anchor, pos, size), image(colour, sprite, True),
                                                  {"type": "Button", "fields": {"pressedScale": 0.92}}],
            "children": [{"name": "Label", "components": [stretch(), text(label, label_size)]}]}


DISC = "#1C2230D8"


def icon_button(name, id_, anchor, pos, size, sprite, inset):
    """A dark disc with a white pictogram, the look of the home screen's corner buttons."""
    return {"name": name, "id": id_, "components": [rect(anchor, pos, (size, size)), image(DISC, "UI/Disc", True),
                                                  {"type": "Button", "fields": {"pressedScale": 0.92}}],
            "children": [{"name": "Icon", "components": [stretch(inset), image("#FFFFFF", sprite, preserveAspect=True)]}]}


def zoom_glyph(x, y, closer):
    """Signed distance (negative inside) of a magnifying glass with a plus (closer) or a minus, in a -1..1
    square (y up)."""
    cx, cy = -0.14, 0.14
    lens = abs(math.hypot(x - cx, y - cy) - 0.5) - 0.1
    dx, dy = 0.85 - 0.48, -0.85 + 0.48
    t = max(0.0, min(1.0, ((x - 0.48) * dx + (y + 0.48) * dy) / (dx * dx + dy * dy)))
    handle = math.hypot(x - 0.48 - t * dx, y + 0.48 - t * dy) - 0.13
    bar = max(abs(x - cx) - 0.26, abs(y - cy) - 0.07)
    if closer:
        bar = min(bar, max(abs(x - cx) - 0.07, abs(y - cy) - 0.26))
    return min(lens, handle, bar)


def ability_button(name, id_, pos, size):
    return {"name": name, "id": id_, "components": [
        rect((1, 0), pos, (size, size)), image("#1C2230E0", "UI/Disc", True),
        {"type": "Button", "fields": {"pressedScale": 0.9}},
        {"type": "UIAbilityButton", "fields": {"abilityIcon": {"ref": id_ + "Icon"},
                                               "cooldownImage": {"ref": id_ + "Cooldown"},
                                               "activeImage": {"ref": id_ + "Active"},
                                               "buttonAbility": {"ref": id_}}}],
        "children": [
            {"name": "Ring", "components": [stretch(), image("#FFFFFF50", "UI/Ring")]},
            # The icon shows once a monster's ability is bound to the button.
            {"name": "Icon", "id": id_ + "Icon", "components": [stretch(size * 0.38),
                                                               dict(image("#FFFFFF", preserveAspect=True), enabled=False)]},
            {"name": "Cooldown", "id": id_ + "Cooldown", "active": False,
             "components": [stretch(), image("#000000A8", "UI/Disc", fillMethod=3, fillOrigin=3, fillAmount=1)]},
            {"name": "Active", "id": id_ + "Active", "active": False,
             "components": [stretch(), image("#FFE45CA0", "UI/Ring", fillMethod=3, fillOrigin=3, fillAmount=1)]},
        ]}


def marker(name, id_, pos):
    return {"name": name, "id": id_, "components": [rect((0.5, 1), pos, (10, 10))]}


def warning_stripe(name, id_, y):
    """Hazard tape along one edge of the boss banner: dark blocks on yellow, so its slide reads."""
    blocks = [{"name": f"Block{i}", "components": [rect((0, 0.5), (30 + i * 90, 0), (44, 30)), image("#1A1A1A")]}
              for i in range(12)]
    return {"name": name, "id": id_, "components": [rect((0.5, y), (0, 0), (1080, 30)), image("#FFD21E")],
            "children": blocks}


def boss_warning():
    """Shown by the HUD when a boss level starts; WarningBoss slides the stripes and puts it away."""
    return {"name": "BossWarning", "id": "warning", "active": False,
            "components": [rect((0.5, 1), (0, -560), (980, 190)), image("#C0202AE8"),
                           {"type": "WarningBoss", "fields": {"warningUp": {"ref": "warningUp"},
                                                              "warningDown": {"ref": "warningDown"},
                                                              "slideDistance": 45}}],
            "children": [warning_stripe("WarningUp", "warningUp", 1), warning_stripe("WarningDown", "warningDown", 0),
                         {"name": "Label", "components": [stretch(60), text("BOSS INCOMING!", 84)]}]}


def menu_game():
    panel_y = -150
    return {
        "name": "MenuGame",
        "components": [
            {"type": "Canvas", "fields": {"mode": 0, "sortOrder": 10}},
            stretch(),
            {"type": "MenuGame", "fields": {
                "hideJoystick": False, "bBack": {"ref": "back"}, "bSkip": {"ref": "skip"},
                "monsterWarningPanel": {"ref": "warning"}, "monsterHUD": {"ref": "hud"}, "bExit": {"ref": "exit"},
                "hubColorR": {"ref": "hubR"}, "hubColorL": {"ref": "hubL"}, "evolvedMonsterImage": {"ref": "evolved"},
                "primaryAbilityButton": {"ref": "primary"}, "secondaryAbilityButton": {"ref": "secondary"},
                "bZoomPlus": {"ref": "zoomIn"}, "bZoomMinus": {"ref": "zoomOut"},
                "bSetting": {"ref": "settings"}}},
        ],
        "children": [
            icon_button("Back", "back", (0, 1), (115, -130), 160, "UI/Menus/Back", 64),
            # While this screen shows, its own settings disc stands in for the publisher's corner button.
            icon_button("Settings", "settings", (1, 1), (-115, -130), 160, "UI/Menus/Gear", 64),
            button("Skip", "skip", (1, 1), (-190, -320), (300, 130), "#F0A020F0", "SKIP", 60, "UI/Menus/Pill"),
            boss_warning(),
            {"name": "MonsterPanel", "id": "hud", "components": [
                stretch(), {"type": "Hud", "fields": {
                    "holderR": {"ref": "holderR"}, "holderL": {"ref": "hubL"}, "evolveButton": {"ref": "evolve"},
                    "duration": 0.22, "hidePoint": {"ref": "hidePoint"}, "midPointR": {"ref": "midPoint"},
                    "endPointR": {"ref": "endPoint"}}}],
             "children": [
                 marker("HidePoint", "hidePoint", (2600, panel_y)),
                 marker("MidPoint", "midPoint", (900, panel_y)),
                 marker("EndPoint", "endPoint", (0, panel_y)),
                 # A slim accent in the monster's colour along the left edge.
                 {"name": "SideL", "id": "hubL", "components": [rect((0, 0.5), (6, 0), (12, 520)), image("#FFFFFF00")]},
                 {"name": "HolderR", "id": "holderR",
                  "components": [rect((0.5, 1), (2600, panel_y), (760, 200)), image("#FFFFFFFF", None, True)],
                  "children": [
                      {"name": "Tint", "id": "hubR", "components": [stretch(16), image("#FFFFFF")]},
                      {"name": "Evolved", "id": "evolved", "components": [
                          rect((0, 0.5), (110, 0), (150, 150)), image("#FFFFFF", preserveAspect=True)]},
                      {"name": "Exit", "id": "exit", "components": [
                          rect((1, 0.5), (-130, 0), (220, 130)), image("#1C2230E0", None, True),
                          {"type": "Button", "fields": {"pressedScale": 0.92}}],
                       "children": [{"name": "Label", "components": [stretch(20), text("LEAVE", 52)]}]},
                      {"name": "Evolve", "id": "evolve", "components": [
                          rect((0.5, 0.5), (-20, 0), (260, 130)), image("#3BD06AF0", None, True),
                          {"type": "Button", "fields": {"pressedScale": 0.92}}],
                       "children": [{"name": "Label", "components": [stretch(20), text("EVOLVE", 52)]}]},
                  ]},
             ]},
            icon_button("ZoomIn", "zoomIn", (0, 1), (115, -300), 130, "UI/Icons/ZoomIn", 44),
            icon_button("ZoomOut", "zoomOut", (0, 1), (115, -450), 130, "UI/Icons/ZoomOut", 44),
            ability_button("Primary", "primary", (-230, 540), 300),
            ability_button("Secondary", "secondary", (-540, 340), 230),
        ],
    }


def hub(colour_hex, primary_kind, secondary_kind, evolved_icon):
    h = {"hubColor": colour_hex, "monsterIcon": None, "primaryAbilityIcon": f"UI/Icons/{primary_kind}",
         "secondaryAbilityIcon": f"UI/Icons/{secondary_kind}", "evolvedMonsterIcon": evolved_icon,
         "abPrimaryAbilityIcon": None, "abSecondaryAbilityIcon": None}
    return h
