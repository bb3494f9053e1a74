#!/usr/bin/env python3
"""Writes the skill table data/Datas/jineng_lv.csv: six main skills, each with three
sub-skills of five levels. Deterministic; edit this script and run it again rather than
editing the table by hand.

    scripts/make_skills.py [DATA_FOLDER]

A row's `number` is the value at that level; `goldtype` and `gold` are the currency (1 gold,
2 diamonds) and the price of the upgrade from that level to the next (0 at the last level).
Sub-skills 1 and 2 are paid with gold, sub-skill 3 (the strongest effect) with diamonds.
"""
import os
import sys

GOLD_PRICES = [300, 800, 1800, 4000, 0]
DIAMOND_PRICES = [5, 12, 25, 50, 0]

# main id: (name, icon, description, [(name, description, [numbers per level])] * 3)
SKILLS = {
    1001: ("烈焰", "skill_fire", "在目标处连续燃起火焰，灼烧踏入的怪物", [
        ("火焰伤害", "火焰伤害提高百分比", ["0", "20", "40", "70", "100"]),
        ("火焰范围", "火焰尺寸提高百分比", ["0", "15", "30", "45", "60"]),
        ("火焰数量", "一次燃起的火焰个数", ["3", "4", "5", "6", "7"]),
    ]),
    1002: ("冰霜", "skill_ice", "召唤冰原冻住怪物，并有几率再次召唤", [
        ("冰冻伤害", "冰原伤害提高百分比", ["0", "20", "40", "70", "100"]),
        ("冰原范围", "冰原尺寸提高百分比", ["0", "15", "30", "45", "60"]),
        ("连环冰原", "再次召唤的几率|次数", ["30|1", "40|2", "50|2", "60|3", "70|3"]),
    ]),
    1003: ("风球", "skill_tornado", "领头伙伴连续射出旋风", [
        ("旋风伤害", "旋风伤害提高百分比", ["0", "20", "40", "70", "100"]),
        ("旋风尺寸", "旋风尺寸提高百分比", ["0", "10", "20", "30", "40"]),
        ("旋风数量", "一次射出的旋风个数", ["3", "4", "5", "6", "8"]),
    ]),
    1004: ("射击", "skill_shot", "领头伙伴三向射击一段时间", [
        ("射击伤害", "每发技能弹的伤害", ["10", "15", "22", "30", "40"]),
        ("射击时长", "额外持续秒数", ["0", "1", "2", "3", "4"]),
        ("射击速度", "射击间隔缩短", ["0", "20", "40", "60", "80"]),
    ]),
    1005: ("冲锋", "skill_charge", "全队冲锋，撞伤沿途怪物", [
        ("冲锋伤害", "每次撞击的伤害", ["5", "8", "12", "16", "22"]),
        ("冲锋时长", "额外冲锋秒数", ["0", "0.5", "1", "1.5", "2"]),
        ("冲锋范围", "撞击范围提高百分比", ["0", "10", "20", "30", "40"]),
    ]),
    1006: ("黑洞", "skill_blackhole", "在目标处打开黑洞吞噬怪物，首领受到伤害", [
        ("黑洞伤害", "对首领的伤害提高百分比", ["0", "20", "40", "70", "100"]),
        ("黑洞范围", "黑洞尺寸提高百分比", ["0", "15", "30", "45", "60"]),
        ("连环黑洞", "再次打开的几率|次数", ["20|1", "30|2", "40|2", "50|3", "60|3"]),
    ]),
}

COLUMNS = ["id", "lv", "name", "icon", "miaoshu", "type", "number", "goldtype", "gold", "unlock"]


def rows():
    for main, (name, icon, desc, subs) in SKILLS.items():
        yield [f"{main}000", 0, name, icon, desc, 0, "", 0, 0, 0]
        for s, (sname, sdesc, numbers) in enumerate(subs, start=1):
            goldtype = 2 if s == 3 else 1
            prices = DIAMOND_PRICES if goldtype == 2 else GOLD_PRICES
            for lv, number in enumerate(numbers, start=1):
                yield [f"{main}{s:03d}", lv, sname, icon, sdesc, s, number, goldtype, prices[lv - 1], 0]


USAGE = """usage: scripts/make_skills.py [DATA_FOLDER]

Writes the skill table (Datas/jineng_lv.csv) under DATA_FOLDER (default: the data/ folder next to
this script). The folder must exist."""


def main():
    args = sys.argv[1:]
    if args and args[0] in ("-h", "--help"):
        print(USAGE)
        return 0
    if len(args) > 1 or (args and args[0].startswith("-")):
        print(USAGE, file=sys.stderr)
        return 2
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "data")
    if not os.path.isdir(root):
        print(f"make_skills.py: the data folder {root} does not exist", file=sys.stderr)
        return 2
    os.makedirs(os.path.join(root, "Datas"), exist_ok=True)
    lines = [",".join(COLUMNS)] + [",".join(str(c) for c in r) for r in rows()]
    path = os.path.join(root, "Datas", "jineng_lv.csv")
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
    os.replace(tmp, path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
