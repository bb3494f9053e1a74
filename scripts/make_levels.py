#!/usr/bin/env python3
"""Writes the fight's content: the weapon, monster hit-point, level checkpoint and level
reward tables under data/CSV, the level files data/Datas/Lv<n>.txt and the level editor's
spawn-node presets. Deterministic: the same script gives the same files.

    scripts/make_levels.py [data folder]

Design of the normal levels:
- The eight monster kinds arrive one by one: level 1 kind 2 (small chaser), 2 kind 1
  (splits in two), 3 kind 3 (rests and rushes), 5 kind 7 (fast wall-bouncer), 7 kind 8
  (heavier bouncer), 8 kind 4 (shield carrier), 9 kind 5 (tough chaser), 10 kind 6 (the
  laser boss). A kind's first level features it; every 10th level ends with a boss wave.
- Waves grow with the level and within a level; later waves come in more formations at once.
- Hit points grow about 7 % a level; gold grows with the level, diamonds every 5th level.
"""
import json
import math
import os
import random
import sys

LEVELS = 50
HALF_W, HALF_H = 8.0, 13.5  # spawn area (the arena's walls stand at 9 x 15)

BUG_NAMES = ["火球甲虫", "冰晶蜻蜓", "毒牙蜘蛛", "雷光萤火虫", "喷火椿象", "熔岩瓢虫", "霜甲天牛", "旋风飞蛾",
             "电球金龟", "爆裂步甲", "激光螳螂", "黏菌蚁后", "声波蝉", "孢子飞虱", "黑洞圣甲虫"]

# kind: [(attPoint, attSpeed, shotRange, aoe, attCount) for levels 0, 1, 2, 3]; level 0 serves
# the fight skills (fire and ice fields, the tornado burst, the black hole).
WEAPONS = {
    1: [(1, 0.45, 2.6, 100, 0), (1, 0.45, 2.6, 100, 0), (3, 0.4, 2.8, 100, 0), (7, 0.35, 3.0, 100, 0)],
    2: [(1, 0.7, 2.5, 100, 0), (1, 0.7, 2.5, 100, 0), (3, 0.65, 2.7, 120, 0), (6, 0.6, 2.9, 140, 0)],
    3: [(1, 0.8, 2.5, 100, 0), (1, 0.8, 2.5, 100, 0), (2, 0.75, 2.7, 100, 0), (5, 0.7, 2.9, 100, 0)],
    4: [(1, 0.5, 2.6, 100, 1), (1, 0.5, 2.6, 100, 1), (3, 0.45, 2.8, 100, 2), (6, 0.4, 3.0, 100, 3)],
    5: [(1, 0.5, 2.4, 80, 0), (1, 0.5, 2.4, 80, 0), (3, 0.45, 2.6, 100, 0), (6, 0.4, 2.8, 120, 0)],
    6: [(3, 1.0, 2.6, 150, 0), (2, 1.0, 2.6, 100, 0), (4, 0.9, 2.8, 120, 0), (8, 0.8, 3.0, 150, 0)],
    7: [(3, 1.0, 2.6, 150, 0), (2, 1.1, 2.6, 100, 0), (4, 1.0, 2.8, 120, 0), (8, 0.9, 3.0, 150, 0)],
    8: [(1, 1.2, 2.6, 100, 0), (1, 1.2, 2.6, 100, 0), (2, 1.1, 2.8, 120, 0), (4, 1.0, 3.0, 150, 0)],
    9: [(1, 1.0, 2.4, 100, 0), (1, 1.0, 2.4, 100, 0), (3, 1.0, 2.6, 100, 0), (6, 1.0, 2.8, 100, 0)],
    10: [(2, 1.0, 2.2, 100, 0), (2, 1.0, 2.2, 100, 0), (5, 0.9, 2.4, 125, 0), (10, 0.8, 2.6, 150, 0)],
    11: [(2, 1.0, 2.8, 100, 0), (2, 1.0, 2.8, 100, 0), (4, 0.9, 3.0, 120, 0), (9, 0.8, 3.1, 140, 0)],
    12: [(80, 2.0, 2.6, 100, 0), (80, 2.0, 2.6, 100, 0), (60, 1.8, 2.8, 120, 0), (45, 1.6, 3.0, 150, 0)],
    13: [(2, 1.0, 2.6, 100, 0), (2, 1.0, 2.6, 100, 0), (4, 0.9, 2.8, 120, 0), (9, 0.8, 3.0, 140, 0)],
    14: [(1, 0.15, 2.4, 100, 0), (1, 0.15, 2.4, 100, 0), (2, 0.15, 2.6, 120, 0), (4, 0.15, 2.8, 150, 0)],
    15: [(10, 3.0, 2.6, 100, 0), (8, 3.0, 2.6, 100, 0), (15, 2.8, 2.8, 120, 0), (30, 2.5, 3.0, 140, 0)],
}

# hit points at level 1 by monster kind (one entry per kind of the game's kind table)
BASE_HP = {1: 3, 2: 2, 3: 6, 4: 22, 5: 18, 6: 160, 7: 6, 8: 9}
INTRO = {1: 2, 2: 1, 3: 3, 5: 7, 7: 8, 8: 4, 9: 5, 10: 6}  # level -> kind first seen there
# level -> reward id: 1..15 a companion of that kind, 2001 and 4001 reward boxes
REWARDS = {2: 2, 4: 3, 6: 4, 8: 5, 10: 2001, 12: 6, 14: 7, 16: 8, 18: 9, 20: 2001, 23: 10, 26: 11,
           28: 12, 30: 4001, 33: 13, 36: 14, 40: 4001, 44: 15, 47: 2001, 50: 4001}
BOXES = {2001: "幸运宝箱", 4001: "豪华宝箱"}


def hp_growth(level):
    return 1.065 ** (level - 1) * (1 + 0.01 * (level - 1))


def is_boss(level):
    return level % 10 == 0


def kinds_at(level):
    return [k for lv, k in sorted(INTRO.items()) if lv <= level and k != 6]


def clamp_pt(x, y):
    return (round(max(-HALF_W, min(HALF_W, x)), 2), round(max(-HALF_H, min(HALF_H, y)), 2))


# ---- formations: lists of spawn points ------------------------------------------------------
def ring(n, r, phase=0.0):
    return [clamp_pt(r * math.sin(phase + 2 * math.pi * i / n), r * math.cos(phase + 2 * math.pi * i / n))
            for i in range(n)]


def row(n, y, span=HALF_W * 0.9):
    if n == 1:
        return [clamp_pt(0, y)]
    return [clamp_pt(-span + 2 * span * i / (n - 1), y) for i in range(n)]


def column(n, x, span=HALF_H * 0.8):
    if n == 1:
        return [clamp_pt(x, 0)]
    return [clamp_pt(x, -span + 2 * span * i / (n - 1)) for i in range(n)]


def corners(n):
    pts = [(-HALF_W, HALF_H), (HALF_W, HALF_H), (HALF_W, -HALF_H), (-HALF_W, -HALF_H)]
    return [clamp_pt(*pts[i % 4]) for i in range(n)]


def vee(n, top=True):
    s = 1 if top else -1
    pts = []
    for i in range(n):
        side = -1 if i % 2 else 1
        step = (i + 1) // 2
        pts.append(clamp_pt(side * step * 1.6, s * (HALF_H - 1 - step * 1.4)))
    return pts


def cluster(n, rnd):
    cx, cy = rnd.choice([(-5, 9), (5, 9), (-5, -9), (5, -9), (0, 11), (0, -11), (-6, 0), (6, 0)])
    return [clamp_pt(cx + rnd.uniform(-1.6, 1.6), cy + rnd.uniform(-1.6, 1.6)) for _ in range(n)]


def sides(n):
    left = column((n + 1) // 2, -HALF_W)
    right = column(n // 2, HALF_W)
    return left + right


def arc(n, top=True):
    s = 1 if top else -1
    if n == 1:
        return [clamp_pt(0, s * 11)]
    return [clamp_pt(9.5 * math.sin(-1.1 + 2.2 * i / (n - 1)), s * 11 * math.cos(-1.1 + 2.2 * i / (n - 1)))
            for i in range(n)]


def formation(n, rnd, first_wave):
    kinds = ["ring", "row", "column", "corners", "vee", "cluster", "sides", "arc"]
    name = rnd.choice(kinds)
    if name == "ring":
        return ring(n, rnd.uniform(5.5, 7.5) if first_wave else rnd.uniform(4.5, 7.5), rnd.uniform(0, math.pi))
    if name == "row":
        return row(n, rnd.choice([-1, 1]) * rnd.uniform(8, HALF_H))
    if name == "column":
        return column(n, rnd.choice([-1, 1]) * rnd.uniform(5, HALF_W))
    if name == "corners":
        return corners(n)
    if name == "vee":
        return vee(n, rnd.random() < 0.5)
    if name == "cluster":
        return cluster(n, rnd)
    if name == "sides":
        return sides(n)
    return arc(n, rnd.random() < 0.5)


# ---- levels -----------------------------------------------------------------------------------
def wave_count(level):
    return min(6, 3 + level // 10)


# the first levels teach: a handful of monsters, one more each wave
GENTLE = {1: [2, 3, 4], 2: [3, 3, 4]}


def wave_size(level, w, waves):
    if level in GENTLE:
        return GENTLE[level][w - 1]
    f = 0.85 + 0.3 * (w - 1) / max(1, waves - 1)
    return max(3, round((3.5 + 0.4 * level) * f))


def pick_kind(level, rnd, counts):
    avail = kinds_at(level)
    newest = INTRO.get(level)
    weights = []
    for k in avail:
        wgt = {2: 5, 1: 3, 3: 3, 7: 3, 8: 2.5, 4: 1.2, 5: 1.5}[k]
        if k == newest:
            wgt *= 2
        # heavy kinds stay few in one wave
        cap = {4: 1 + level // 12, 5: 1 + level // 10}.get(k)
        if cap is not None and counts.get(k, 0) >= cap:
            wgt = 0
        weights.append(wgt)
    return rnd.choices(avail, weights)[0]


def make_wave(level, w, waves, rnd):
    size = wave_size(level, w, waves)
    entries = []
    counts = {}
    birth = 0.0
    left = size
    newest = INTRO.get(level)
    while left > 0:
        # on the level that brings a new kind, every wave opens with it
        kind = newest if newest and newest != 6 and not entries else pick_kind(level, rnd, counts)
        heavy = kind in (4, 5)
        n = 1 if heavy else min(left, rnd.randint(1 if level in GENTLE else 2, 6))
        counts[kind] = counts.get(kind, 0) + n
        left -= n
        if n >= 3 and rnd.random() < 0.3:
            # a stream: a few points that send several copies one after another
            pts = formation(rnd.randint(1, 2), rnd, w == 1)
            per = [n // len(pts) + (1 if i < n % len(pts) else 0) for i in range(len(pts))]
            for (x, y), c in zip(pts, per):
                entries.append(entry(w, kind, birth, x, y, c, round(rnd.uniform(0.8, 1.5), 1)))
        else:
            for x, y in formation(n, rnd, w == 1):
                entries.append(entry(w, kind, birth, x, y, 0, 0.0))
        birth = round(birth + rnd.uniform(1.5, 4.0), 1)
    return entries, size


def entry(w, kind, birth, x, y, repeat, repeat_time):
    return {"bo_ID": w, "MonID": kind, "MonAI": 0, "BirthTime": float(birth), "x": float(x), "y": float(y),
            "repeatCount": repeat, "repeatCountTime": float(repeat_time)}


def first_level():
    # The first fight a new player sees: the first chaser comes in view of the leader, then
    # short streams keep one or two on the field the whole time, so the fight is never empty.
    # Streams count all their copies at once, so a quick player cannot cancel the later ones.
    mons = [
        entry(1, 2, 0.0, 0.0, 7.0, 0, 0.0),
        entry(1, 2, 1.0, -5.0, 9.0, 3, 3.0),
        entry(2, 2, 0.0, -7.0, 2.0, 2, 3.5),
        entry(2, 2, 1.5, 7.0, -2.0, 2, 3.5),
        entry(2, 2, 4.0, 0.0, -9.0, 0, 0.0),
        entry(3, 2, 0.0, 6.0, 6.0, 0, 0.0),
        entry(3, 2, 0.0, -6.0, -6.0, 0, 0.0),
        entry(3, 2, 2.0, 0.0, 11.0, 3, 2.5),
        entry(3, 2, 4.0, -7.0, 8.0, 0, 0.0),
    ]
    return {"lv": 1, "beijing": 0, "WarringBO": 0, "lv_bo": [0.0, 16.0, 18.0], "Mons": mons}


def make_level(level):
    if level == 1:
        return first_level()
    rnd = random.Random(1000 + level)
    waves = wave_count(level)
    mons = []
    waits = [0.0]
    for w in range(1, waves + 1):
        if is_boss(level) and w == waves:
            mons.append(entry(w, 6, 0.0, 0.0, 9.0, 0, 0.0))
            escorts = kinds_at(level)
            n = 2 + level // 10
            for i, (x, y) in enumerate(ring(n, 6.0, 0.3)):
                mons.append(entry(w, escorts[i % len(escorts)] if level > 10 else 2, 2.0, x, y, 0, 0.0))
            size = n + 1
        else:
            wave, size = make_wave(level, w, waves, rnd)
            mons.extend(wave)
        if w < waves:
            waits.append(round(min(40.0, 12.0 + 1.2 * size), 1))
    return {"lv": level, "beijing": ((level - 1) // 5) % 3, "WarringBO": waves if is_boss(level) else 0,
            "lv_bo": waits, "Mons": mons}


# ---- tables -----------------------------------------------------------------------------------
def weapon_table():
    lines = ["id,name,level,attPoint,attSpeed,shotRange,aoe,attCount"]
    for kind in sorted(WEAPONS):
        for level, (att, speed, rng, aoe, count) in enumerate(WEAPONS[kind]):
            lines.append(f"{kind},{BUG_NAMES[kind - 1]},{level},{att},{speed},{rng},{aoe},{count}")
    return "\n".join(lines) + "\n"


def hp_table():
    lines = ["level," + ",".join(f"hp{k}" for k in sorted(BASE_HP))]
    for level in range(1, LEVELS + 1):
        g = hp_growth(level)
        lines.append(f"{level}," + ",".join(str(max(1, round(BASE_HP[k] * g))) for k in sorted(BASE_HP)))
    return "\n".join(lines) + "\n"


def checkpoint_table():
    lines = ["LevelID,name,type,gold,diamond,jiangli"]
    for level in range(1, LEVELS + 1):
        boss = is_boss(level)
        gold = 80 + 20 * level
        if boss:
            gold = int(round(gold * 2.5, -1))
        diamond = 30 + level if boss else (10 + level // 5 * 2 if level % 5 == 0 else 0)
        name = f"第{level}关"
        lines.append(f"{level},{name},{2 if boss else 1},{gold},{diamond},{REWARDS.get(level, 0)}")
    return "\n".join(lines) + "\n"


def reward_table():
    lines = ["id,miaoshu,name,type,heroID,count,probability"]
    for kind in range(1, 16):
        lines.append(f"{kind},{BUG_NAMES[kind - 1]},{BUG_NAMES[kind - 1]},1,{kind},1,100")
    for box, name in BOXES.items():
        lines.append(f"{box},{name},宝箱,2,0,3,100")
    return "\n".join(lines) + "\n"


def presets():
    def node(kind, pts, birth=0.0, repeat=0, repeat_time=0.0):
        return {"MonID": kind, "MonAI": 0, "BirthTime": birth, "repeatCount": repeat,
                "repeatCountTime": repeat_time, "MonsPosS": [{"x": x, "y": y} for x, y in pts]}
    return [
        {"name": "圆阵", "jiedianStateS": [node(2, ring(8, 6.5))]},
        {"name": "上方横排", "jiedianStateS": [node(1, row(6, 12.0))]},
        {"name": "四角涌出", "jiedianStateS": [node(2, corners(4), 0.0, 3, 1.0)]},
        {"name": "两翼", "jiedianStateS": [node(7, sides(6), 1.0)]},
    ]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(tmp, path)


USAGE = """usage: scripts/make_levels.py [DATA_FOLDER]

Writes the weapon, monster hit-point, level checkpoint and level reward tables (CSV/), the
level files (Datas/Lv<n>.txt) and the level editor's presets (Datas/jiedian/jiedianS.txt)
under DATA_FOLDER (default: the data/ folder next to this script). The folder must exist."""


def main():
    args = sys.argv[1:]
    if args and args[0] in ("-h", "--help"):
        print(USAGE)
        return 0
    if len(args) > 1 or (args and args[0].startswith("-")):
        print(USAGE, file=sys.stderr)
        return 2
    data = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "data")
    if not os.path.isdir(data):
        print(f"make_levels.py: the data folder {data} does not exist", file=sys.stderr)
        return 2
    write(os.path.join(data, "CSV", "role_BB_AttLv.csv"), weapon_table())
    write(os.path.join(data, "CSV", "monster_hp.csv"), hp_table())
    write(os.path.join(data, "CSV", "levelcheckpoint.csv"), checkpoint_table())
    write(os.path.join(data, "CSV", "rewardputong.csv"), reward_table())
    for level in range(1, LEVELS + 1):
        text = json.dumps(make_level(level), ensure_ascii=False, separators=(",", ":"))
        write(os.path.join(data, "Datas", f"Lv{level}.txt"), text)
    write(os.path.join(data, "Datas", "jiedian", "jiedianS.txt"),
          json.dumps(presets(), ensure_ascii=False, separators=(",", ":")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
