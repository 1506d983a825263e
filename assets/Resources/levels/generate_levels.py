#!/usr/bin/env python3
"""Writes the 240 campaign level files level_<n>.json beside this script.

Deterministic (no random module): the same script always writes the same files. Difficulty rises along the
map: longer distances, more and faster moving targets, sideways offsets and wind. Run it after changing it
and commit its output:

    python3 assets/Resources/levels/generate_levels.py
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
OFFSETS = [0.0, 1.5, -1.5, 3.0, -3.0]


def rounded(value, step):
    return round(round(value / step) * step, 2)


def level(n):
    t = (n - 1) / (COUNT - 1)
    hit_chance = 5 + (1 if n % 10 == 0 else 0) + (1 if n > 160 else 0)

    distance = 10 + 60 * t ** 1.1 + ((n * 7) % 5 - 2) * 0.5
    distance = max(8.0, rounded(distance, 0.5))

    if n <= 20:
        target = "Basic"
    else:
        pool = min(len(TARGET_TYPES), 2 + (n - 21) // 10)
        # Every fifth level of a stretch rests on the still target.
        target = "Basic" if n % 5 == 1 else TARGET_TYPES[1 + (n * 37) % (pool - 1)]
    move_speed = 1.0 if target == "Basic" else rounded(0.5 + 1.5 * t, 0.1)

    offset = 0.0 if n <= 30 else rounded(OFFSETS[n % 5] * min(1.0, (n - 30) / 100), 0.5)

    if n <= 15:
        wind_min = wind_max = 0.0
    else:
        wind_max = rounded(min(6.0, 0.5 + 5.5 * t), 0.05)
        wind_min = rounded(max(0.0, wind_max - 2.0), 0.05)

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
        "TargetOffset": offset,
        "WindMin": wind_min,
        "WindMax": wind_max,
    }


def main():
    for n in range(1, COUNT + 1):
        with open(os.path.join(HERE, "level_%d.json" % n), "w", newline="\n") as f:
            f.write(json.dumps(level(n), indent=4) + "\n")


if __name__ == "__main__":
    main()
