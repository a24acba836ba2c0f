"""Which abilities each roster monster carries: (primary, secondary) for the base form and for the evolved
form. Every ability kind is carried by some monster; evolved forms carry the stronger versions."""

LOADOUT = {
    1: ("BlobSlam", "BlobHeal"),
    2: ("BruteSmash", "BruteShield"),
    3: ("BatSonic", "BatFlight"),
    4: ("LizardBite", "LizardDash"),
    5: ("GolemBoulder", "GolemShield"),
    6: ("SpiderSpit", "SpiderDash"),
    7: ("BirdFeather", "BirdFlight"),
    8: ("YetiPunch", "YetiSprint"),
    9: ("ShroomSpore", "ShroomPhase"),
    10: ("CrabPinch", "CrabShield"),
    11: ("DragonFlame", "DragonFlight"),
    12: ("CyclopsLaser", "CyclopsPhase"),
}

# Damage of each base monster's melee volume; evolved forms hit 1.5 times harder.
MELEE_DAMAGE = {1: 22, 2: 30, 3: 14, 4: 24, 5: 28, 6: 16, 7: 12, 8: 27, 9: 15, 10: 25, 11: 18, 12: 20}
EVOLVED_MELEE_FACTOR = 1.5


def slots(monster_id, evolved):
    primary, secondary = LOADOUT[monster_id]
    suffix = "Evolved" if evolved else ""
    return f"Abilities/{primary}{suffix}", f"Abilities/{secondary}{suffix}"


def melee_damage(monster_id, evolved):
    return round(MELEE_DAMAGE[monster_id] * (EVOLVED_MELEE_FACTOR if evolved else 1.0), 1)
