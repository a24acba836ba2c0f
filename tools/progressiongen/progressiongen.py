"""The rank badges, the challenge and skin pictures, and the rank, achievement and skin shop screens.

Writes, under resources/:
- UI/Ranks/Rank<n>.png: one badge per rank of Progression/Ranks.json (a crest in the rank's colour with one
  chevron per rank step, a star from the fifth rank on);
- UI/Progression/{Trophy,Check,Cup,Ghost,Eyes}.png: a challenge's open and done marks, the home menu's cup,
  the shop's ghost swatch; UI/Progression/Part<kind>.png: the parts a skin wears;
- UI/RankPanel.json, UI/MenuAchievement.json, UI/ChallengeRow.json, UI/MenuSkins.json, UI/SkinCard.json.

The screens are laid out with anchors as fractions of the screen (the 1248 x 2688 reference canvas is only
the scale), so they keep their shape in portrait and landscape."""

import json
import math
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from common import generated, png  # noqa: E402
from common.ui import image  # noqa: E402
ICON = 128

# Rank colours, from the first rank up.
RANK_COLOURS = [(0.62, 0.66, 0.72), (0.78, 0.5, 0.28), (0.78, 0.82, 0.88), (0.98, 0.78, 0.25),
                (0.3, 0.85, 0.78), (0.62, 0.45, 0.95), (0.92, 0.3, 0.38), (1.0, 0.55, 0.95)]


# Pictures ----------------------------------------------------------------------------------------------------

def seg(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def cover(d, aa=2.0 / ICON):
    return max(0.0, min(1.0, 0.5 - d / aa))


def picture(shade):
    """`shade(x, y)` gives (r, g, b, a) in 0..1 for x, y in -1..1 (y up)."""
    rows = []
    for j in range(ICON):
        row = bytearray()
        for i in range(ICON):
            x = (i + 0.5) / ICON * 2 - 1
            y = 1 - (j + 0.5) / ICON * 2
            r, g, b, a = shade(x, y)
            row += bytes(round(max(0.0, min(1.0, c)) * 255) for c in (r, g, b, a))
        rows.append(bytes(row))
    return png.encode(rows, ICON, ICON)


def crest(x, y):
    """Signed distance of a shield: flat top, pointed bottom."""
    top = max(abs(x) - 0.78, y - 0.8)
    if y >= -0.1:
        return top
    tip = (abs(x) * 1.0 + (-y - 0.1) * 0.85) - 0.78
    return max(top, tip)


def star(x, y, cx, cy, r):
    a = math.atan2(y - cy, x - cx)
    d = math.hypot(x - cx, y - cy)
    k = math.cos(2.5 * a - math.pi / 2) * 0.5 + 0.5
    return d - r * (0.5 + 0.5 * k)


def badge(rank):
    cr, cg, cb = RANK_COLOURS[rank % len(RANK_COLOURS)]
    chevrons = min(rank, 4)

    def shade(x, y):
        d = crest(x, y)
        body = cover(d)
        rim = cover(d + 0.1) if d > -0.1 else 0.0
        light = 0.75 + 0.25 * y
        mark = 0.0
        for k in range(chevrons):
            oy = -0.35 + k * 0.22
            mark = max(mark, cover(min(seg(x, y, -0.38, oy - 0.12, 0, oy + 0.06), seg(x, y, 0, oy + 0.06, 0.38, oy - 0.12)) - 0.055))
        if rank >= 5:
            mark = max(mark, cover(star(x, y, 0, 0.48, 0.2)))
        if rank >= 6:
            mark = max(mark, cover(star(x, y, -0.42, 0.5, 0.12)), cover(star(x, y, 0.42, 0.5, 0.12)))
        if rank == 0:
            mark = cover(math.hypot(x, y - 0.05) - 0.2)
        edge = body - cover(d + 0.09)
        r = cr * light * (1 - edge * 0.5)
        g = cg * light * (1 - edge * 0.5)
        b = cb * light * (1 - edge * 0.5)
        r, g, b = (r * (1 - mark) + mark, g * (1 - mark) + mark, b * (1 - mark) + mark)
        del rim
        return r, g, b, body

    return picture(shade)


def trophy(colour=(0.55, 0.6, 0.7)):
    def shade(x, y):
        cup = max(math.hypot(x, y - 0.25) - 0.55, y - 0.6)
        stem = max(abs(x) - 0.1, abs(y + 0.35) - 0.25)
        base = max(abs(x) - 0.4, abs(y + 0.65) - 0.1)
        d = min(cup, stem, base)
        a = cover(d)
        light = 0.8 + 0.2 * y
        return colour[0] * light, colour[1] * light, colour[2] * light, a

    return picture(shade)


def check():
    def shade(x, y):
        disc = cover(math.hypot(x, y) - 0.9)
        tick = cover(min(seg(x, y, -0.45, 0.0, -0.12, -0.35), seg(x, y, -0.12, -0.35, 0.48, 0.35)) - 0.11)
        return (0.23 * (1 - tick) + tick, 0.78 * (1 - tick) + tick, 0.42 * (1 - tick) + tick, disc)

    return picture(shade)


def ghost():
    """White ghost shape (tinted in the shop), a round top and a wavy hem."""
    def shade(x, y):
        head = math.hypot(x, y - 0.15) - 0.62
        body = max(abs(x) - 0.62, y - 0.15, -0.75 - y + 0.08 * math.cos(x * 9.0))
        return 1.0, 1.0, 1.0, cover(min(head, body))

    return picture(shade)


def part(kind):
    """The part a skin wears, as a white shape the shop tints in the part's colour."""
    def sd(x, y):
        if kind == "Hat":
            return min(max(abs(x) - 0.85, abs(y + 0.45) - 0.08), max(abs(x) - 0.5, abs(y - 0.05) - 0.45))
        if kind == "Crown":
            band = max(abs(x) - 0.7, abs(y + 0.45) - 0.18)
            spikes = min(max(abs(x - cx) * 2.2 + (y + 0.3) * 0.8 - 0.55, -(y + 0.3)) for cx in (-0.5, 0, 0.5))
            return min(band, spikes)
        if kind == "Horns":
            return min(seg(x, y, -0.5, -0.6, -0.7, 0.5) - 0.16 + (y + 0.6) * 0.1,
                       seg(x, y, 0.5, -0.6, 0.7, 0.5) - 0.16 + (y + 0.6) * 0.1)
        if kind == "Halo":
            return abs(math.hypot(x, y * 2.6) - 0.65) - 0.1
        if kind == "Bow":
            wing = min(math.hypot((x + 0.42) / 1.2, y) - 0.35, math.hypot((x - 0.42) / 1.2, y) - 0.35)
            return min(wing, math.hypot(x, y) - 0.2)
        if kind == "Antenna":
            return min(seg(x, y, 0, -0.8, 0, 0.3) - 0.07, math.hypot(x, y - 0.45) - 0.28)
        raise KeyError(kind)

    def shade(x, y):
        return 1.0, 1.0, 1.0, cover(sd(x, y))

    return picture(shade)


PARTS = ["Hat", "Crown", "Horns", "Halo", "Bow", "Antenna"]


def eyes():
    def shade(x, y):
        d = min(math.hypot((x + 0.22) / 0.6, (y - 0.2)) - 0.13, math.hypot((x - 0.22) / 0.6, (y - 0.2)) - 0.13)
        return 1.0, 1.0, 1.0, cover(d)

    return picture(shade)


# Screens -----------------------------------------------------------------------------------------------------

def span(a0, a1, inset=(0, 0)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(a0), "anchorMax": list(a1),
                                                "sizeDelta": [-inset[0], -inset[1]]}}


def band(top, height, side=30):
    """A strip `height` canvas units high, `top` units below the top edge: the fixed-size screen furniture
    (the settings button, the banner advert) is as many canvas units tall in portrait as in landscape."""
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                "anchoredPosition": [0, -top], "sizeDelta": [-2 * side, height]}}


def between(top, bottom, side=30):
    """Everything from `top` canvas units below the top edge to `bottom` units above the bottom edge."""
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                "anchoredPosition": [0, (bottom - top) / 2],
                                                "sizeDelta": [-2 * side, -(top + bottom)]}}


def at(anchor, pos, size):
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor),
                                                "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def text(value, size, colour="#FFFFFF", alignment=4, bold=True):
    return {"type": "UIText", "fields": {"text": value, "fontSize": size, "bold": bold, "alignment": alignment,
                                         "wrap": False, "bestFit": True, "minSize": 12, "maxSize": size,
                                         "color": colour, "raycastTarget": False, "richText": False}}


def node(name, *components, id_=None, children=(), active=True):
    n = {"name": name}
    if id_:
        n["id"] = id_
    if not active:
        n["active"] = False
    n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def button(name, id_, rect, colour, label, size=60, sprite=None):
    return node(name, rect, image(colour, sprite, True), {"type": "Button", "fields": {"pressedScale": 0.93}}, id_=id_,
                children=[node("Label", span((0, 0), (1, 1), (24, 8)), text(label, size))])


def rank_block(prefix):
    """The badges, rank name, experience and bar; ids carry `prefix`."""
    return [
        node("Badge", span((0, 0), (0.24, 1)), image("#FFFFFF", "UI/Ranks/Rank0", preserveAspect=True), id_=prefix + "badge"),
        node("RankName", span((0.27, 0.55), (0.72, 1)), text("", 72, alignment=3), id_=prefix + "name"),
        node("BarBack", span((0.36, 0.12), (0.86, 0.46)), image("#0B0F18E0"), children=[
            node("Fill", span((0, 0), (1, 1), (10, 10)), image("#FFD24A", fillMethod=1, fillOrigin=0, fillAmount=0),
                 id_=prefix + "fill")]),
        node("MiniCurrent", span((0.26, 0.06), (0.35, 0.52)), image("#FFFFFF", "UI/Ranks/Rank0", preserveAspect=True),
             id_=prefix + "miniCurrent"),
        node("MiniNext", span((0.87, 0.06), (0.96, 0.52)), image("#FFFFFF", "UI/Ranks/Rank1", preserveAspect=True),
             id_=prefix + "miniNext"),
    ]


# Canvas units kept clear at the top (back button, title, the settings button) and at the bottom (the banner).
HEADER = 190
BANNER = 175


def rank_panel():
    """The rank panel shown on the win screen: a card with the rank block and the rewarded button."""
    return node(
        "RankPanel",
        at((0.5, 0.6), (0, 0), (1160, 400)),
        image("#161D2BEE", None, True),
        {"type": "RankXp", "fields": {
            "expText": {"ref": "expText"}, "xpAmount": 100, "bDoubleXp": {"ref": "double"},
            "currentRankIcon": {"ref": "badge"}, "miniCurrentRankIcon": {"ref": "miniCurrent"},
            "miniNextRankIcon": {"ref": "miniNext"}, "ifillRank": {"ref": "fill"},
            "rankTable": "Progression/Ranks", "tRankName": {"ref": "name"}, "bClose": {"ref": "close"}}},
        children=[
            node("Block", span((0.02, 0.3), (0.98, 0.96)), children=rank_block("")),
            node("Exp", span((0.04, 0.03), (0.5, 0.28)), text("", 60, "#FFE07A"), id_="expText"),
            button("DoubleXp", "double", span((0.52, 0.03), (0.97, 0.28)), "#F0A020F0", "GET IT  (VIDEO)", 52),
            button("Close", "close", at((1, 1), (-10, -10), (90, 90)), "#2A3448F0", "X", 56),
        ])


RING = "#FFE45C"


def focus_ring():
    """Four bars around the button the keyboard or gamepad has reached, as on the other menus."""
    t = 12
    bars = [("Top", (0, 1), (1, 1), (0, t), (0, -t / 2)), ("Bottom", (0, 0), (1, 0), (0, t), (0, t / 2)),
            ("Left", (0, 0), (0, 1), (t, 0), (t / 2, 0)), ("Right", (1, 0), (1, 1), (t, 0), (-t / 2, 0))]
    return node("FocusRing", at((0, 0), (0, 0), (100, 100)), id_="focusRing", active=False, children=[
        node(n, {"type": "RectTransform", "fields": {"anchorMin": list(lo), "anchorMax": list(hi),
                                                     "anchoredPosition": list(pos), "sizeDelta": list(size)}},
             image(RING)) for n, lo, hi, size, pos in bars])


def screen_frame(name, title, component, children, first=None):
    focus = {"type": "FocusGroup", "fields": {"firstSelected": {"ref": first} if first else None,
                                              "backButton": {"ref": "back"}, "ring": {"ref": "focusRing"}}}
    return {
        "name": name,
        "components": [{"type": "Canvas", "fields": {"mode": 0, "sortOrder": 30}}, span((0, 0), (1, 1)), component,
                       focus],
        "children": [
            node("Backdrop", span((0, 0), (1, 1)), image("#101622F4", None, True)),
            # The publisher's settings button holds the top right corner.
            node("Title", at((0.5, 1), (-60, -90), (640, 130)), text(title, 84)),
            button("Back", "back", at((0, 1), (110, -90), (160, 130)), "#2A3448F0", "<", 90),
        ] + children + [focus_ring()],
    }


def menu_achievement():
    return screen_frame("MenuAchievement", "ACHIEVEMENTS", {"type": "MenuAchievement", "fields": {
        "bBack": {"ref": "back"}, "currentRankIcon": {"ref": "badge"}, "miniCurrentRankIcon": {"ref": "miniCurrent"},
        "miniNextRankIcon": {"ref": "miniNext"}, "ifillRank": {"ref": "fill"}, "content": {"ref": "content"},
        "testEXP": 100, "rankTable": "Progression/Ranks", "tRankName": {"ref": "name"},
        "challenges": "Progression/Challenges", "rowPrefab": "UI/ChallengeRow", "tTotalExp": {"ref": "total"}}}, [
        node("Rank", band(HEADER, 300), image("#1A2233E8"), children=rank_block("") + [
            node("Total", span((0.72, 0.55), (0.98, 1)), text("", 56, "#FFE07A", alignment=5), id_="total")]),
        # Above the banner advert along the bottom edge.
        node("Content", between(HEADER + 320, BANNER), id_="content"),
    ])


def challenge_row():
    return node(
        "ChallengeRow",
        span((0, 0), (1, 1)),
        {"type": "CanvasGroup", "id": "group"},
        image("#1E2738EE", None, True),
        {"type": "Challenge", "id": "challenge", "fields": {
            "targetCounter": 1, "ifill": {"ref": "fill"}, "tRewardExp": {"ref": "reward"},
            "currentImage": {"ref": "icon"}, "currentSpriteGreen": "UI/Progression/Check", "bClaim": {"ref": "claim"},
            "bar": {"ref": "bar"}, "tTitle": {"ref": "title"}, "tProgress": {"ref": "progress"}}},
        {"type": "FadeItem", "fields": {"canvasGroup": {"ref": "group"}, "challenge": {"ref": "challenge"}}},
        children=[
            node("Icon", span((0.01, 0.12), (0.13, 0.88)), image("#FFFFFF", "UI/Progression/Trophy", preserveAspect=True),
                 id_="icon"),
            node("Title", span((0.15, 0.52), (0.72, 0.94)), text("", 56, alignment=3), id_="title"),
            node("Bar", span((0.15, 0.1), (0.72, 0.44)), image("#0B0F18E0"), id_="bar", children=[
                node("Fill", span((0, 0), (1, 1), (8, 8)), image("#5BC0FF", fillMethod=1, fillOrigin=0, fillAmount=0),
                     id_="fill"),
                node("Progress", span((0, 0), (1, 1)), text("", 40), id_="progress")]),
            node("Reward", span((0.73, 0.42), (0.85, 0.94)), text("0", 56, "#FFE07A"), id_="reward"),
            node("RewardUnit", span((0.73, 0.06), (0.85, 0.42)), text("EXP", 36, "#FFE07A")),
            button("Claim", "claim", span((0.86, 0.12), (0.99, 0.88)), "#3BD06AF0", "CLAIM", 44),
        ])


def menu_skins():
    return screen_frame("MenuSkins", "SKINS", {"type": "MenuSkins", "fields": {
        "bBack": {"ref": "back"}, "bVideo": {"ref": "video"}, "tCoins": {"ref": "coins"}, "tMessage": {"ref": "message"},
        "content": {"ref": "content"}, "cardPrefab": "UI/SkinCard"}}, [
        node("Status", band(HEADER, 100), children=[
            node("Message", span((0, 0), (0.62, 1)), text("", 52, "#BFD4FF", alignment=3), id_="message"),
            node("Coins", span((0.62, 0), (1, 1)), text("", 64, "#FFD24A", alignment=5), id_="coins")]),
        node("Content", between(HEADER + 120, BANNER + 150), id_="content"),
        # Above the banner advert along the bottom edge.
        button("Video", "video", {"type": "RectTransform", "fields": {
            "anchorMin": [0.15, 0], "anchorMax": [0.85, 0], "pivot": [0.5, 0], "anchoredPosition": [0, BANNER],
            "sizeDelta": [0, 130]}}, "#F0A020F0", "RANDOM SKIN  (VIDEO)", 64),
    ], first="video")


def skin_card():
    return node(
        "SkinCard",
        span((0, 0), (1, 1)),
        dict(image("#202A3CF0", None, True), id="back"),
        {"type": "Button", "id": "button", "fields": {"pressedScale": 0.95}},
        {"type": "SkinCard", "fields": {"bCard": {"ref": "button"}, "iBody": {"ref": "body"}, "iEyes": {"ref": "eyes"},
                                        "iPart": {"ref": "part"}, "tName": {"ref": "name"}, "tAction": {"ref": "action"},
                                        "iBack": {"ref": "back"}}},
        children=[
            node("Body", span((0.2, 0.3), (0.8, 0.86)), image("#7FF4FF", "UI/Progression/Ghost", preserveAspect=True),
                 id_="body", children=[
                     node("Eyes", span((0, 0), (1, 1)), image("#101018", "UI/Progression/Eyes", preserveAspect=True),
                          id_="eyes")]),
            node("Part", span((0.38, 0.72), (0.62, 0.94)), image("#FFFFFF", None, preserveAspect=True), id_="part"),
            node("Name", span((0.04, 0.16), (0.96, 0.3)), text("", 52), id_="name"),
            node("Action", span((0.04, 0.02), (0.96, 0.16)), text("", 44, "#FFE07A"), id_="action"),
        ])


# Output ------------------------------------------------------------------------------------------------------

def render(document):
    text_ = json.dumps(document, indent=1, ensure_ascii=False)
    text_ = re.sub(r"\[\s+([-0-9.e, \n\"A-Za-z]+?)\s+\]",
                   lambda m: "[" + ", ".join(p.strip() for p in m.group(1).split(",")) + "]", text_)
    return text_ + "\n"


def rank_count():
    raw = (ROOT / "resources/Progression/Ranks.json").read_text()
    raw = re.sub(r"^\s*//.*$", "", raw, flags=re.M)
    return len(json.loads(raw)["levelsTreshholds"])


def outputs():
    files = {f"UI/Ranks/Rank{n}.png": badge(n) for n in range(rank_count())}
    files["UI/Progression/Trophy.png"] = trophy()
    files["UI/Progression/Cup.png"] = trophy((1.0, 0.82, 0.3))
    files["UI/Progression/Check.png"] = check()
    files["UI/Progression/Ghost.png"] = ghost()
    files["UI/Progression/Eyes.png"] = eyes()
    for kind in PARTS:
        files[f"UI/Progression/Part{kind}.png"] = part(kind)
    files["UI/RankPanel.json"] = render(rank_panel())
    files["UI/MenuAchievement.json"] = render(menu_achievement())
    files["UI/ChallengeRow.json"] = render(challenge_row())
    files["UI/MenuSkins.json"] = render(menu_skins())
    files["UI/SkinCard.json"] = render(skin_card())
    return files


def main():
    return generated.main(__doc__, outputs, "tools/progressiongen/progressiongen.py")


if __name__ == "__main__":
    sys.exit(main())
