"""The in-play screen (resources/UI/MenuGame.json) and the monster panel looks (resources/UI/Hubs/*.json).

Laid out on the 1248 x 2688 reference canvas: back and zoom along the top left, skip top right, the boss
warning below them, the monster panel sliding in below it, the two ability buttons at the lower right
(the thumb's corner, clear of the banner advert along the bottom edge; the stick takes the lower left)."""


def rect(anchor, pos, size, pivot=None):
    fields = {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
              "sizeDelta": list(size)}
    if pivot:
        fields["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": fields}


def stretch(inset=0):
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-inset, -inset]}}


def image(colour, sprite=None, raycast=False, **extra):
    fields = {"color": colour, "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = sprite
    fields.update(extra)
    return {"type": "UIImage", "fields": fields}


def text(value, size, colour="#FFFFFF"):
    return {"type": "UIText", "fields": {"text": value, "fontSize": size, "bold": True, "alignment": 4, "wrap": False,
                                         "bestFit": True, "minSize": 20, "maxSize": size, "color": colour,
                                         "raycastTarget": False, "richText": False}}


def button(name, id_, anchor, pos, size, colour, label, label_size=64, sprite="UI/Disc"):
    return {"name": name, "id": id_, "components": [rect(anchor, pos, size), image(colour, sprite, True),
                                                  {"type": "Button", "fields": {"pressedScale": 0.92}}],
            "children": [{"name": "Label", "components": [stretch(), text(label, label_size)]}]}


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
    panel_y = -800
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
                "bZoomPlus": {"ref": "zoomIn"}, "bZoomMinus": {"ref": "zoomOut"}}},
        ],
        "children": [
            button("Back", "back", (0, 1), (130, -150), (170, 170), "#1C2230D0", "<", 90),
            # Below the publisher's settings button, which holds the top right corner.
            button("Skip", "skip", (1, 1), (-190, -330), (300, 150), "#F0A020F0", "SKIP", 64, None),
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
                 {"name": "SideL", "id": "hubL", "components": [rect((0, 0.5), (14, 0), (28, 700)), image("#FFFFFF00")]},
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
            button("ZoomIn", "zoomIn", (0, 1), (330, -150), (140, 140), "#1C2230C0", "+", 90),
            button("ZoomOut", "zoomOut", (0, 1), (500, -150), (140, 140), "#1C2230C0", "-", 90),
            ability_button("Primary", "primary", (-230, 540), 300),
            ability_button("Secondary", "secondary", (-540, 340), 230),
        ],
    }


def hub(colour_hex, primary_kind, secondary_kind, evolved_icon):
    h = {"hubColor": colour_hex, "monsterIcon": None, "primaryAbilityIcon": f"UI/Icons/{primary_kind}",
         "secondaryAbilityIcon": f"UI/Icons/{secondary_kind}", "evolvedMonsterIcon": evolved_icon,
         "abPrimaryAbilityIcon": None, "abSecondaryAbilityIcon": None}
    return h
