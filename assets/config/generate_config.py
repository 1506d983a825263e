#!/usr/bin/env python3
"""Writes VT_config.sql, the source of the configuration database VT_config.sqlite.

Deterministic: the same script always writes the same file. The build executes only the committed
VT_config.sql, so run this after changing it and commit both:

    python3 assets/config/generate_config.py
"""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "VT_config.sql")

SCHEMA = """
CREATE TABLE luckyconfig (id INTEGER PRIMARY KEY, reward_id INTEGER, reward_num INTEGER, reward_weight INTEGER);
CREATE TABLE gp_purchase (id TEXT PRIMARY KEY, price TEXT);
CREATE TABLE ios_purchase (id TEXT PRIMARY KEY, price TEXT);
CREATE TABLE tolva_purchase (id TEXT PRIMARY KEY, price TEXT, tolva_id TEXT, name TEXT, "desc" TEXT);
CREATE TABLE coinconfig (id INTEGER PRIMARY KEY, price INTEGER, real_num INTEGER, "desc" TEXT);
CREATE TABLE cashconfig (id INTEGER PRIMARY KEY, price REAL, real_num INTEGER, android_id TEXT, ios_id TEXT,
    hot TEXT, product_name TEXT, product_desc TEXT);
CREATE TABLE category (id INTEGER PRIMARY KEY, name TEXT, quality INTEGER, price INTEGER, max_level INTEGER);
CREATE TABLE sight_level (id INTEGER PRIMARY KEY, cate_id INTEGER, zoom INTEGER, aim_speed REAL, zoom_show REAL,
    aim_speed_show REAL, exp_to_next INTEGER, coin_to_next INTEGER);
CREATE TABLE bow_level (id INTEGER PRIMARY KEY, cate_id INTEGER, controllability REAL, pull_speed REAL,
    controllability_show REAL, pull_speed_show REAL, exp_to_next INTEGER, coin_to_next INTEGER);
CREATE TABLE arrow_level (id INTEGER PRIMARY KEY, cate_id INTEGER, defend REAL, bonus REAL, defend_show REAL,
    bonus_show REAL, exp_to_next INTEGER, coin_to_next INTEGER);
CREATE TABLE match_config (id INTEGER PRIMARY KEY, name TEXT, fee INTEGER, target TEXT,
    speed_1 TEXT, speed_2 TEXT, speed_3 TEXT, speed_4 TEXT,
    distance_1 INTEGER, distance_2 INTEGER, distance_3 INTEGER, distance_4 INTEGER);
CREATE TABLE star (id INTEGER PRIMARY KEY, star INTEGER, quality INTEGER);
CREATE TABLE heroconfig (id INTEGER PRIMARY KEY, name TEXT, price INTEGER);
"""

BOW_NAMES = [
    "Willow Bow", "Hunter Bow", "Oak Longbow", "Ash Recurve", "Yew Longbow", "Ranger Bow", "Birch Flatbow",
    "Maple Recurve", "Cedar Bow", "Field Bow", "Silver Recurve", "Falcon Bow", "Storm Bow", "Thorn Bow",
    "Frost Bow", "Ember Bow", "Tide Bow", "Raven Bow", "Dragon Bow", "Phoenix Bow", "Thunder Bow",
    "Shadow Bow", "Lotus Bow", "Titan Bow", "Celestial Bow", "Eclipse Bow", "Tempest Bow", "Sovereign Bow",
]
ARROW_NAMES = [
    "Wooden Arrow", "Feather Arrow", "Iron Arrow", "Field Arrow", "Hunting Arrow", "Carbon Arrow",
    "Steel Arrow", "Silver Arrow", "Falcon Arrow", "Frost Arrow", "Ember Arrow", "Storm Arrow", "Raven Arrow",
    "Dragon Arrow", "Phoenix Arrow", "Thunder Arrow", "Shadow Arrow", "Celestial Arrow", "Eclipse Arrow",
]
SIGHT_NAMES = [
    "Pin Sight", "Ring Sight", "Bead Sight", "Hunter Sight", "Field Sight", "Glass Sight", "Scope Sight",
    "Silver Sight", "Falcon Sight", "Frost Sight", "Ember Sight", "Storm Sight", "Raven Sight", "Dragon Sight",
    "Phoenix Sight", "Thunder Sight", "Shadow Sight", "Celestial Sight", "Eclipse Sight",
]

# Quality by rank within a kind: (count of Normal, Rare, Epic, Legend).
BOW_QUALITIES = [1] * 10 + [2] * 8 + [3] * 6 + [4] * 4
SMALL_QUALITIES = [1] * 7 + [2] * 6 + [3] * 4 + [4] * 2
MAX_LEVEL = {1: 12, 2: 15, 3: 18, 4: 20}
PRICE = {1: 200, 2: 1000, 3: 5000, 4: 20000}
EXP = [5, 10, 20, 50, 100, 200, 400, 600, 800, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 5000, 6000, 8000]
COIN = [20, 50, 100, 200, 500, 1000, 2000, 4000, 8000, 12000, 16000, 20000, 25000, 30000, 35000, 40000, 50000,
        60000, 80000]
COIN_FACTOR = {1: 1.0, 2: 1.5, 3: 2.0, 4: 3.0}

ANDROID = "vantoril.shooting.free.game.android"
IOS = "vantoril.shooting.free.game.ios"
EPIC = [(ANDROID + ".bow.epic.1999", "$19.99", "Epic bow"), (ANDROID + ".arrow.epic.999", "$9.99", "Epic arrow"),
        (ANDROID + ".sight.epic.999", "$9.99", "Epic sight")]
CASH_PACKS = [  # price, cash, hot
    (0.99, 60, "null"), (4.99, 330, "null"), (9.99, 700, "hot"), (19.99, 1500, "null"), (49.99, 4000, "best"),
    (99.99, 8500, "null"),
]
COIN_PACKS = [  # cash, coins, desc
    (20, 2000, "A handful of coins"), (50, 5500, "A pouch of coins"), (100, 12000, "A bag of coins"),
    (250, 32000, "A chest of coins"), (500, 70000, "A cart of coins"), (1000, 150000, "A vault of coins"),
]
ARENAS = [  # name, fee, target pairs, four speed ranges, four distances
    ("Training Field", 50, "1,0", ["0,0", "0,0", "0,0", "0,0"], [18, 20, 25, 25]),
    ("Forest Range", 200, "1,0;2,0.5", ["0,0", "0,0.5", "0.5,1", "0.5,1"], [25, 30, 35, 35]),
    ("Desert Range", 500, "2,0.8;4,1;6,10", ["0,0.5", "0.5,1", "1,1.5", "1,1.5"], [30, 40, 45, 45]),
    ("Snow Range", 1000, "3,1;5,1.2;7,20;22,15", ["0.5,1", "1,1.5", "1.5,2", "1.5,2"], [40, 50, 55, 55]),
    ("Castle Range", 2500, "8,25;9,25;10,1.5;11,1.5", ["1,1.5", "1.5,2", "2,2.5", "2,2.5"], [50, 60, 65, 65]),
    ("Champion Arena", 5000, "12,1.8;13,30;14,30;16,2;17,2;19,2", ["1.5,2", "2,2.5", "2.5,3", "3,3"],
     [60, 70, 80, 80]),
]
LUCKY = [  # reward id, amount, weight
    (800, 500, 30), (900, 10, 10), (10201, 3, 10), (800, 1000, 20), (21101, 2, 8), (900, 50, 2), (30201, 3, 10),
    (800, 2000, 10),
]
HEROES = [("hero_archer", 0), ("hero_ranger", 500), ("hero_hunter", 1500)]


def q(text):
    return "'" + str(text).replace("'", "''") + "'"


def num(value):
    """A REAL literal: shortest text with at least one decimal."""
    text = repr(round(float(value), 4))
    return text if "." in text or "e" in text else text + ".0"


def insert(table, columns, rows):
    lines = []
    for row in rows:
        lines.append("INSERT INTO %s (%s) VALUES (%s);" % (table, ", ".join(columns), ", ".join(row)))
    return "\n".join(lines)


def kinds():
    yield "bow", 100, BOW_NAMES, BOW_QUALITIES
    yield "arrow", 200, ARROW_NAMES, SMALL_QUALITIES
    yield "sight", 300, SIGHT_NAMES, SMALL_QUALITIES


def level_costs(quality, level, max_level):
    if level == max_level:
        return 0, 0
    return EXP[level - 1], int(round(COIN[level - 1] * COIN_FACTOR[quality]))


def main():
    out = ["-- Generated by generate_config.py; edit the script, not this file.", SCHEMA.strip(), ""]

    out.append(insert("luckyconfig", ["id", "reward_id", "reward_num", "reward_weight"],
                      [[str(i + 1), str(r), str(n), str(w)] for i, (r, n, w) in enumerate(LUCKY)]))

    gp, ios, tolva = [], [], []
    for i, (price, cash, _) in enumerate(CASH_PACKS):
        label = "$%.2f" % price
        gp.append([q("%s.cash.%d" % (ANDROID, i + 1)), q(label)])
        ios.append([q("%s.cash.%d" % (IOS, i + 1)), q(label)])
        tolva.append([q("%s.cash.%d" % (ANDROID, i + 1)), q("%.2f" % (price * 7)), q("tolva_cash_%d" % (i + 1)),
                      q("%d Cash" % cash), q("A pack of %d cash" % cash)])
    for pid, label, name in EPIC:
        gp.append([q(pid), q(label)])
        ios.append([q(pid), q(label)])
        yuan = "%.2f" % (float(label[1:]) * 7)
        tolva.append([q(pid), q(yuan), q("tolva_" + pid.rsplit(".", 3)[1] + "_epic"), q(name), q("Get an " + name.lower())])
    out.append(insert("gp_purchase", ["id", "price"], gp))
    out.append(insert("ios_purchase", ["id", "price"], ios))
    out.append(insert("tolva_purchase", ["id", "price", "tolva_id", "name", '"desc"'], tolva))

    out.append(insert("coinconfig", ["id", "price", "real_num", '"desc"'],
                      [[str(i + 1), str(p), str(c), q(d)] for i, (p, c, d) in enumerate(COIN_PACKS)]))
    out.append(insert("cashconfig", ["id", "price", "real_num", "android_id", "ios_id", "hot", "product_name",
                                     "product_desc"],
                      [[str(i + 1), num(p), str(c), q("%s.cash.%d" % (ANDROID, i + 1)), q("%s.cash.%d" % (IOS, i + 1)),
                        q(h), q("%d Cash" % c), q("A pack of %d cash" % c)]
                       for i, (p, c, h) in enumerate(CASH_PACKS)]))

    categories = []
    for kind, base, names, qualities in kinds():
        for rank, (name, quality) in enumerate(zip(names, qualities)):
            cid = base + 1 + rank
            price = 0 if rank == 0 else PRICE[quality]
            categories.append([str(cid), q(name), str(quality), str(price), str(MAX_LEVEL[quality])])
    out.append(insert("category", ["id", "name", "quality", "price", "max_level"], categories))

    sights, bows, arrows = [], [], []
    for kind, base, names, qualities in kinds():
        for rank, quality in enumerate(qualities):
            cid = base + 1 + rank
            top = MAX_LEVEL[quality]
            for level in range(1, top + 1):
                rid = cid * 100 + level
                exp, coin = level_costs(quality, level, top)
                step = level - 1
                if kind == "bow":
                    control_show = 40 + 8 * rank + 3.5 * step
                    pull_show = 100 + 5 * rank + 2.5 * step
                    bows.append([str(rid), str(cid), num(control_show / 100), num(pull_show / 100), num(control_show),
                                 num(pull_show), str(exp), str(coin)])
                elif kind == "arrow":
                    defend_show = 10 + 4 * rank + 2 * step
                    bonus_show = 5 + 2 * rank + step
                    arrows.append([str(rid), str(cid), num(defend_show / 2), num(bonus_show / 2), num(defend_show),
                                   num(bonus_show), str(exp), str(coin)])
                else:
                    zoom_show = 8 + 3.5 * rank + 2 * step
                    aim_show = 30 + 3 * rank + 2 * step
                    sights.append([str(rid), str(cid), str(int(zoom_show // 3)), num(aim_show / 100), num(zoom_show),
                                   num(aim_show), str(exp), str(coin)])
    out.append(insert("sight_level", ["id", "cate_id", "zoom", "aim_speed", "zoom_show", "aim_speed_show",
                                      "exp_to_next", "coin_to_next"], sights))
    out.append(insert("bow_level", ["id", "cate_id", "controllability", "pull_speed", "controllability_show",
                                    "pull_speed_show", "exp_to_next", "coin_to_next"], bows))
    out.append(insert("arrow_level", ["id", "cate_id", "defend", "bonus", "defend_show", "bonus_show", "exp_to_next",
                                      "coin_to_next"], arrows))

    arenas = []
    for i, (name, fee, target, speeds, distances) in enumerate(ARENAS):
        arenas.append([str(i + 1), q(name), str(fee), q(target)] + [q(s) for s in speeds] + [str(d) for d in distances])
    out.append(insert("match_config", ["id", "name", "fee", "target", "speed_1", "speed_2", "speed_3", "speed_4",
                                       "distance_1", "distance_2", "distance_3", "distance_4"], arenas))

    stars = []
    for n in range(1, 41):
        quality = 4 if n % 12 == 0 else (3 if n % 3 == 0 else (2 if n % 3 == 2 else 1))
        stars.append([str(n), str(18 * n), str(quality)])
    out.append(insert("star", ["id", "star", "quality"], stars))

    out.append(insert("heroconfig", ["id", "name", "price"],
                      [[str(i + 1), q(n), str(p)] for i, (n, p) in enumerate(HEROES)]))

    with open(OUT, "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
