"""The monsters: silhouette, colours and tuning of each base form and what its evolved form adds.

Parts are (bone, mesh, position, rotation in degrees, scale) in the bone's space; eyes are (bone, position,
size). Bones: Body (above the root), Body/Head, Body/ArmL, Body/ArmR, Body/Tail, Body/WingL, Body/WingR, LegL,
LegR. A bone that carries no part still animates (and costs nothing to draw)."""


def legs(y=0.3, x=0.28, length=0.5, width=0.26):
    return [("legL", "Capsule", (0, -length / 2, 0), (0, 0, 0), (width, length / 2, width)),
            ("legR", "Capsule", (0, -length / 2, 0), (0, 0, 0), (width, length / 2, width))]


def arms(length=0.55, width=0.22, spread=10):
    return [("armL", "Capsule", (-0.05, -length / 2, 0), (0, 0, -spread), (width, length / 2, width)),
            ("armR", "Capsule", (0.05, -length / 2, 0), (0, 0, spread), (width, length / 2, width))]


def horns(y=0.22, x=0.16, size=0.16, height=0.32, tilt=20):
    return [("head", "Cone", (-x, y, 0), (0, 0, tilt), (size, height, size)),
            ("head", "Cone", (x, y, 0), (0, 0, -tilt), (size, height, size))]


def wings(span=0.9, height=0.5):
    return [("wingL", "Sphere", (-span / 2, 0.1, 0), (0, 0, 20), (span, height, 0.08)),
            ("wingR", "Sphere", (span / 2, 0.1, 0), (0, 0, -20), (span, height, 0.08))]


def tail(length=0.8, width=0.2):
    return [("tail", "Cone", (0, 0, -length / 2), (-90, 0, 0), (width, length, width))]


def spikes(n=3, y=0.45, z=-0.1, size=0.14):
    return [("body", "Cone", (0, y - i * 0.18, z - i * 0.12), (-35, 0, 0), (size, size * 2, size)) for i in range(n)]


def eyes(y=0.05, z=0.28, x=0.13, size=0.14):
    return [("head", (-x, y, z), size), ("head", (x, y, z), size)]


ROSTER = [
    {"id": 1, "name": "Blob", "colour": (0.35, 0.82, 0.36), "hps": 200, "speed": 9, "range": 8, "mass": 2,
     "radius": 0.6, "height": 1.3, "bodyY": 0.6, "bones": {"Head": (0, 0.25, 0.1), "ArmL": (-0.5, 0, 0), "ArmR": (0.5, 0, 0)},
     "parts": [("body", "Sphere", (0, 0, 0), (0, 0, 0), (1.2, 1.0, 1.1))] + arms(0.4, 0.2, 25),
     "eyes": eyes(0.1, 0.45, 0.17, 0.2),
     "evolved": {"scale": 1.25, "colour": (0.15, 0.7, 0.35), "hpsFactor": 1.6,
                 "extra": horns(0.45, 0.2, 0.16, 0.3) + spikes(3, 0.45, -0.25)}},
    {"id": 2, "name": "Brute", "colour": (0.86, 0.25, 0.2), "hps": 320, "speed": 7, "range": 7, "mass": 4,
     "radius": 0.75, "height": 1.8, "bodyY": 0.95, "bones": {"Head": (0, 0.55, 0.12), "ArmL": (-0.62, 0.25, 0),
                                                             "ArmR": (0.62, 0.25, 0), "LegL": (-0.3, 0.45, 0),
                                                             "LegR": (0.3, 0.45, 0)},
     "parts": [("body", "Sphere", (0, 0, 0), (0, 0, 0), (1.2, 1.0, 0.9)), ("head", "Sphere", (0, 0, 0), (0, 0, 0), (0.55, 0.5, 0.5))]
     + horns(0.22, 0.18, 0.14, 0.35, 30) + arms(0.8, 0.32, 8) + legs(length=0.45, width=0.3),
     "eyes": eyes(0.05, 0.22, 0.11, 0.11),
     "evolved": {"scale": 1.2, "colour": (0.6, 0.1, 0.12), "hpsFactor": 1.5,
                 "extra": [("head", "Cone", (0, 0.3, 0.05), (0, 0, 0), (0.14, 0.4, 0.14))] + spikes(4, 0.4, -0.35, 0.16)}},
    {"id": 3, "name": "Bat", "colour": (0.55, 0.35, 0.8), "hps": 160, "speed": 11, "range": 9, "mass": 1.5,
     "radius": 0.55, "height": 1.4, "bodyY": 0.85, "bones": {"Head": (0, 0.4, 0.05), "WingL": (-0.3, 0.15, -0.1),
                                                             "WingR": (0.3, 0.15, -0.1)},
     "parts": [("body", "Sphere", (0, 0, 0), (0, 0, 0), (0.75, 0.8, 0.7)), ("head", "Sphere", (0, 0, 0), (0, 0, 0), (0.5, 0.45, 0.45)),
               ("head", "Cone", (-0.15, 0.25, 0), (0, 0, 15), (0.14, 0.3, 0.08)),
               ("head", "Cone", (0.15, 0.25, 0), (0, 0, -15), (0.14, 0.3, 0.08))] + wings(1.1, 0.6) + legs(0.3, 0.2, 0.35, 0.12),
     "eyes": eyes(0.05, 0.2, 0.1, 0.12),
     "evolved": {"scale": 1.25, "colour": (0.35, 0.15, 0.6), "hpsFactor": 1.5,
                 "extra": wings(1.5, 0.4) + [("tail", "Cone", (0, 0, -0.3), (-90, 0, 0), (0.12, 0.5, 0.12))]}},
    {"id": 4, "name": "Lizard", "colour": (0.2, 0.72, 0.7), "hps": 220, "speed": 10, "range": 8, "mass": 2,
     "radius": 0.6, "height": 1.1, "bodyY": 0.55, "bones": {"Head": (0, 0.15, 0.6), "Tail": (0, 0, -0.55),
                                                            "ArmL": (-0.35, -0.05, 0.3), "ArmR": (0.35, -0.05, 0.3),
                                                            "LegL": (-0.3, 0.35, -0.2), "LegR": (0.3, 0.35, -0.2)},
     "parts": [("body", "Capsule", (0, 0, 0), (90, 0, 0), (0.6, 0.45, 0.55)), ("head", "Sphere", (0, 0, 0.1), (0, 0, 0), (0.5, 0.4, 0.6))]
     + tail(1.0, 0.3) + arms(0.35, 0.16, 20) + legs(length=0.35, width=0.18),
     "eyes": [("head", (-0.17, 0.15, 0.25), 0.13), ("head", (0.17, 0.15, 0.25), 0.13)],
     "evolved": {"scale": 1.3, "colour": (0.1, 0.5, 0.55), "hpsFactor": 1.6, "extra": spikes(4, 0.3, 0.2, 0.14)}},
    {"id": 5, "name": "Golem", "colour": (0.85, 0.55, 0.25), "hps": 380, "speed": 6, "range": 6, "mass": 5,
     "radius": 0.8, "height": 1.9, "bodyY": 1.0, "bones": {"Head": (0, 0.6, 0), "ArmL": (-0.75, 0.3, 0),
                                                           "ArmR": (0.75, 0.3, 0), "LegL": (-0.32, 0.5, 0),
                                                           "LegR": (0.32, 0.5, 0)},
     "parts": [("body", "Cylinder", (0, 0, 0), (0, 0, 0), (1.2, 1.0, 0.9)), ("head", "Cylinder", (0, 0.05, 0), (0, 0, 0), (0.55, 0.4, 0.5)),
               ("armL", "Cylinder", (0, -0.4, 0), (0, 0, 5), (0.35, 0.9, 0.35)),
               ("armR", "Cylinder", (0, -0.4, 0), (0, 0, -5), (0.35, 0.9, 0.35))] + legs(length=0.5, width=0.38),
     "eyes": [("head", (-0.12, 0.05, 0.24), 0.1), ("head", (0.12, 0.05, 0.24), 0.1)],
     "evolved": {"scale": 1.2, "colour": (0.6, 0.35, 0.15), "hpsFactor": 1.5,
                 "extra": [("body", "Cone", (-0.45, 0.55, 0), (0, 0, 30), (0.25, 0.5, 0.25)),
                           ("body", "Cone", (0.45, 0.55, 0), (0, 0, -30), (0.25, 0.5, 0.25))]}},
    {"id": 6, "name": "Spider", "colour": (0.95, 0.8, 0.15), "hps": 180, "speed": 10.5, "range": 9, "mass": 2,
     "radius": 0.6, "height": 1.0, "bodyY": 0.55, "bones": {"Head": (0, 0.05, 0.45), "ArmL": (-0.4, 0, 0.15),
                                                            "ArmR": (0.4, 0, 0.15), "LegL": (-0.4, 0.5, -0.15),
                                                            "LegR": (0.4, 0.5, -0.15)},
     "parts": [("body", "Sphere", (0, 0.05, -0.15), (0, 0, 0), (0.9, 0.7, 1.0)), ("head", "Sphere", (0, 0, 0), (0, 0, 0), (0.45, 0.4, 0.4)),
               ("armL", "Capsule", (-0.25, -0.2, 0), (0, 0, 55), (0.1, 0.35, 0.1)),
               ("armR", "Capsule", (0.25, -0.2, 0), (0, 0, -55), (0.1, 0.35, 0.1)),
               ("legL", "Capsule", (-0.25, -0.2, 0), (0, 0, 55), (0.1, 0.35, 0.1)),
               ("legR", "Capsule", (0.25, -0.2, 0), (0, 0, -55), (0.1, 0.35, 0.1))],
     "eyes": [("head", (-0.1, 0.08, 0.17), 0.1), ("head", (0.1, 0.08, 0.17), 0.1), ("head", (0, 0.15, 0.16), 0.08)],
     "evolved": {"scale": 1.3, "colour": (0.85, 0.45, 0.05), "hpsFactor": 1.5,
                 "extra": [("body", "Sphere", (0, 0.4, -0.2), (0, 0, 0), (0.5, 0.25, 0.6))] + spikes(2, 0.45, -0.3, 0.12)}},
    {"id": 7, "name": "Bird", "colour": (1.0, 0.88, 0.3), "hps": 150, "speed": 11.5, "range": 10, "mass": 1.2,
     "radius": 0.55, "height": 1.3, "bodyY": 0.8, "bones": {"Head": (0, 0.45, 0.15), "WingL": (-0.35, 0.05, 0),
                                                            "WingR": (0.35, 0.05, 0), "Tail": (0, -0.1, -0.35),
                                                            "LegL": (-0.15, 0.4, 0), "LegR": (0.15, 0.4, 0)},
     "parts": [("body", "Sphere", (0, 0, 0), (0, 0, 0), (0.7, 0.75, 0.8)), ("head", "Sphere", (0, 0, 0), (0, 0, 0), (0.45, 0.45, 0.45)),
               ("head", "Cone", (0, -0.02, 0.3), (90, 0, 0), (0.14, 0.3, 0.14))] + wings(0.6, 0.45)
     + [("tail", "Sphere", (0, 0.05, -0.15), (20, 0, 0), (0.35, 0.1, 0.4))] + legs(0.4, 0.15, 0.4, 0.09),
     "eyes": [("head", (-0.14, 0.06, 0.17), 0.11), ("head", (0.14, 0.06, 0.17), 0.11)],
     "evolved": {"scale": 1.25, "colour": (1.0, 0.55, 0.15), "hpsFactor": 1.5,
                 "extra": wings(1.2, 0.35) + [("head", "Cone", (0, 0.3, -0.05), (-20, 0, 0), (0.12, 0.35, 0.06))]}},
    {"id": 8, "name": "Yeti", "colour": (0.75, 0.88, 1.0), "hps": 300, "speed": 8, "range": 7, "mass": 3.5,
     "radius": 0.7, "height": 2.0, "bodyY": 1.0, "bones": {"Head": (0, 0.7, 0.05), "ArmL": (-0.55, 0.4, 0),
                                                           "ArmR": (0.55, 0.4, 0), "LegL": (-0.25, 0.45, 0),
                                                           "LegR": (0.25, 0.45, 0)},
     "parts": [("body", "Capsule", (0, 0, 0), (0, 0, 0), (0.95, 0.6, 0.8)), ("head", "Sphere", (0, 0, 0), (0, 0, 0), (0.55, 0.5, 0.5))]
     + arms(1.0, 0.26, 6) + legs(length=0.45, width=0.3),
     "eyes": eyes(0.05, 0.22, 0.1, 0.1),
     "evolved": {"scale": 1.2, "colour": (0.45, 0.7, 1.0), "hpsFactor": 1.5, "extra": horns(0.22, 0.2, 0.14, 0.3, 45)}},
    {"id": 9, "name": "Shroom", "colour": (1.0, 0.45, 0.65), "hps": 190, "speed": 8.5, "range": 8, "mass": 2,
     "radius": 0.6, "height": 1.5, "bodyY": 0.5, "bones": {"Head": (0, 0.55, 0), "ArmL": (-0.3, 0.05, 0),
                                                           "ArmR": (0.3, 0.05, 0), "LegL": (-0.15, 0.25, 0),
                                                           "LegR": (0.15, 0.25, 0)},
     "parts": [("body", "Cylinder", (0, 0, 0), (0, 0, 0), (0.55, 0.8, 0.55)), ("head", "Sphere", (0, 0.05, 0), (0, 0, 0), (1.3, 0.6, 1.3))]
     + arms(0.3, 0.12, 30) + legs(0.25, 0.15, 0.25, 0.14),
     "eyes": [("body", (-0.1, 0.12, 0.26), 0.11), ("body", (0.1, 0.12, 0.26), 0.11)],
     "evolved": {"scale": 1.25, "colour": (0.85, 0.2, 0.5), "hpsFactor": 1.6,
                 "extra": [("head", "Sphere", (-0.3, 0.2, 0.2), (0, 0, 0), (0.2, 0.12, 0.2)),
                           ("head", "Sphere", (0.25, 0.22, -0.25), (0, 0, 0), (0.22, 0.12, 0.22)),
                           ("head", "Sphere", (0.05, 0.3, 0.1), (0, 0, 0), (0.18, 0.1, 0.18))]}},
    {"id": 10, "name": "Crab", "colour": (0.95, 0.4, 0.2), "hps": 260, "speed": 9, "range": 7, "mass": 3,
     "radius": 0.7, "height": 0.9, "bodyY": 0.5, "bones": {"Head": (0, 0.2, 0.3), "ArmL": (-0.6, 0.05, 0.2),
                                                           "ArmR": (0.6, 0.05, 0.2), "LegL": (-0.45, 0.35, -0.1),
                                                           "LegR": (0.45, 0.35, -0.1)},
     "parts": [("body", "Sphere", (0, 0, 0), (0, 0, 0), (1.3, 0.5, 0.9)),
               ("armL", "Sphere", (-0.15, 0, 0.3), (0, 20, 0), (0.35, 0.25, 0.5)),
               ("armR", "Sphere", (0.15, 0, 0.3), (0, -20, 0), (0.35, 0.25, 0.5)),
               ("legL", "Capsule", (-0.2, -0.15, 0), (0, 0, 50), (0.1, 0.3, 0.1)),
               ("legR", "Capsule", (0.2, -0.15, 0), (0, 0, -50), (0.1, 0.3, 0.1))],
     "eyes": [("head", (-0.12, 0.1, 0.05), 0.12), ("head", (0.12, 0.1, 0.05), 0.12)],
     "evolved": {"scale": 1.25, "colour": (0.7, 0.15, 0.1), "hpsFactor": 1.5,
                 "extra": [("armL", "Cone", (-0.15, 0.1, 0.6), (90, 0, 0), (0.18, 0.35, 0.18)),
                           ("armR", "Cone", (0.15, 0.1, 0.6), (90, 0, 0), (0.18, 0.35, 0.18))] + spikes(3, 0.25, 0.0, 0.12)}},
    {"id": 11, "name": "Dragon", "colour": (0.25, 0.55, 0.25), "hps": 280, "speed": 9.5, "range": 10, "mass": 3,
     "radius": 0.7, "height": 1.6, "bodyY": 0.8, "bones": {"Head": (0, 0.5, 0.4), "Tail": (0, -0.1, -0.5),
                                                           "WingL": (-0.35, 0.3, -0.1), "WingR": (0.35, 0.3, -0.1),
                                                           "ArmL": (-0.4, 0, 0.25), "ArmR": (0.4, 0, 0.25),
                                                           "LegL": (-0.3, 0.4, -0.1), "LegR": (0.3, 0.4, -0.1)},
     "parts": [("body", "Capsule", (0, 0, 0), (70, 0, 0), (0.75, 0.5, 0.7)), ("head", "Capsule", (0, 0, 0.1), (80, 0, 0), (0.4, 0.3, 0.35))]
     + horns(0.2, 0.12, 0.1, 0.3, 15) + wings(1.0, 0.55) + tail(1.1, 0.32) + arms(0.35, 0.16, 10) + legs(length=0.4, width=0.22),
     "eyes": [("head", (-0.14, 0.1, 0.22), 0.1), ("head", (0.14, 0.1, 0.22), 0.1)],
     "evolved": {"scale": 1.3, "colour": (0.1, 0.35, 0.2), "hpsFactor": 1.6,
                 "extra": wings(1.6, 0.45) + spikes(4, 0.45, -0.1, 0.15)}},
    {"id": 12, "name": "Cyclops", "colour": (0.35, 0.4, 0.9), "hps": 240, "speed": 8.5, "range": 9, "mass": 2.5,
     "radius": 0.65, "height": 1.6, "bodyY": 0.75, "bones": {"Head": (0, 0.3, 0.05), "ArmL": (-0.55, 0.1, 0),
                                                             "ArmR": (0.55, 0.1, 0)},
     "parts": [("body", "Sphere", (0, 0, 0), (0, 0, 0), (1.0, 1.15, 0.95)),
               ("head", "Cone", (0, 0.45, 0), (0, 0, 0), (0.2, 0.4, 0.2))] + arms(0.6, 0.2, 15) + legs(length=0.4, width=0.24),
     "eyes": [("head", (0, 0.05, 0.42), 0.34)],
     "evolved": {"scale": 1.25, "colour": (0.2, 0.15, 0.65), "hpsFactor": 1.5,
                 "extra": horns(0.3, 0.3, 0.14, 0.35, 35) + [("body", "Sphere", (0, -0.15, 0.4), (0, 0, 0), (0.5, 0.18, 0.2))]}},
]
