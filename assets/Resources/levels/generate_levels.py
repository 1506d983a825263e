#!/usr/bin/env python3
"""Writes the 240 campaign level files level_<n>.json beside this script.

Deterministic (no random module): the same script always writes the same files. Run it after changing it
and commit its output:

    python3 assets/Resources/levels/generate_levels.py

The curve. Level 1 is the first lesson after the tutorial: a still target straight ahead, no wind, so the
shot the tutorial taught wins it. From level 2 the target stands to one side and the player has to turn
the aim onto it; wind comes in small steps from level 4 (its push on the arrow is small, so it matters
for the inner rings first); the first moving targets come at level 8. Along the map the distance grows
from 10 to about 65 m, the sideways offset from half a metre to two and a half, the wind to its full 5,
and the movers get more kinds and more speed. The level after every fifth (11, 16, 21, ...) is a rest:
a still target a little nearer, with half the wind.

Every level stays winnable with three stars by an archer who puts every arrow in the X, and the offset
always exceeds the wind's largest push by more than the 9 ring, so an archer who never aims cannot do the
ring tasks of a still target. The campaign bot's sweep test proves both on every level.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
COUNT = 240

# Suffixes of the target templates "prefab/Target/Target_<type>", in the order of their target ids 1..22.
TARGET_TYPES = [
    "Basic", "Vertical", "S", "BarMove", "TriangleYeg", "Circle", "Windmill", "ChineseKnot", "Flower", "Curve1",
    "Curve2", "Curve3", "SixPointStar", "Star", "FiveStarH", "Hourglass", "DoubleTS", "DoubleTH", "CrossH",
    "FiveSquareH", "FiveSquareS", "Snow",
]
FIRST_WIND = 4
FIRST_MOVER = 8
# The wind's push on the shot: world units per wind unit (before the arrow's resistance).
WIND_SHIFT = 0.06
# A shot further than this from the centre scores 8 or less.
RING_9 = 0.155
# Where an unaimed shot goes: this far beside the line straight ahead of the archer.
SIGHT_X = 0.05
# A windmill turns its faces (0.81 m round) on arms 1.3 m long about a hub 2.3 m up, while the line straight
# ahead runs 1.7 m up: set this far aside, that line passes outside the ring the faces sweep, so they never
# carry themselves into an unaimed shot.
WINDMILL_CLEAR = 2.2


def rounded(value, step):
    return round(round(value / step) * step, 2)


def is_rest(n):
    return n > 10 and n % 5 == 1


def wind_range(n, t):
    if n < FIRST_WIND:
        return 0.0, 0.0
    wind_max = min(5.0, 0.5 + 4.5 * ((n - FIRST_WIND) / (COUNT - FIRST_WIND)) ** 0.8)
    if is_rest(n):
        wind_max /= 2
    wind_max = max(0.5, rounded(wind_max, 0.25))
    wind_min = rounded(max(0.0, wind_max - 1.5), 0.25)
    return wind_min, wind_max


def target_of(n):
    if n < FIRST_MOVER or is_rest(n):
        return "Basic"
    # The kinds open up along the map, the easy ones (up and down, sliding, swinging in place) first.
    pool = min(len(TARGET_TYPES) - 1, 4 + (n - FIRST_MOVER) // 10)
    return TARGET_TYPES[1 + (n * 37) % pool]


def offset_of(n, t, wind_max, target):
    if n == 1:
        return 0.0
    side = 1 if (n * 7) % 4 < 2 else -1
    size = 0.5 + 2.0 * t ** 0.7
    # Never so small that the strongest wind could carry an unaimed shot into the 9 ring.
    size = max(size, SIGHT_X + RING_9 + WIND_SHIFT * wind_max + 0.1)
    if target == "Windmill":
        size = max(size, WINDMILL_CLEAR)
    return side * rounded(size, 0.1)


def level(n):
    t = (n - 1) / (COUNT - 1)
    hit_chance = 5 + (1 if n % 10 == 0 else 0) + (1 if n > 160 else 0)

    distance = 10 + 55 * t ** 1.1 + ((n * 7) % 5 - 2) * 0.5
    if is_rest(n):
        distance *= 0.85
    distance = max(8.0, rounded(distance, 0.5)) if n > 1 else 10.0

    target = target_of(n)
    move_speed = 1.0 if target in ("Basic", "Snow") else rounded(0.3 + 1.5 * t, 0.1)
    wind_min, wind_max = wind_range(n, t)

    return {
        "levelId": n,
        "sceneId": 1 + ((n - 1) // 40) % 6,
        "hitChance": hit_chance,
        "TargetType": target,
        "TargetDistance": distance,
        "taskOneScore": int(round(hit_chance * (5 + 3 * t))),
        "taskTwoType": 2,
        "taskTwoNum": 1 + int(3 * t),
        "taskThreeType": 3 if n <= 120 else 4,
        "taskThreeNum": 1 + int(2 * t),
        "targetMoveSpeed": move_speed,
        "unlockStar": 0 if n <= 10 else int((n - 1) * 1.5),
        "TargetOffset": offset_of(n, t, wind_max, target),
        "WindMin": wind_min,
        "WindMax": wind_max,
    }


def main():
    for n in range(1, COUNT + 1):
        with open(os.path.join(HERE, "level_%d.json" % n), "w", newline="\n") as f:
            f.write(json.dumps(level(n), indent=4) + "\n")


if __name__ == "__main__":
    main()
