#!/usr/bin/env python3
"""Writes every character the game can show into one text file, for pyftsubset: the printable
ASCII range and every other character in the given folders' files (the game's texts live in its
sources, its text table and its data)."""
import os
import sys

out, folders = sys.argv[1], sys.argv[2:]
chars = {chr(c) for c in range(0x20, 0x7F)}
chars |= set("…—–·•×÷←→↑↓◀▶▲▼★☆♥❚、。，！？：；（）《》「」【】“”‘’￥％＋－")
for folder in folders:
    for root, _, files in os.walk(folder):
        for name in files:
            try:
                with open(os.path.join(root, name), encoding="utf-8") as f:
                    text = f.read()
            except (UnicodeDecodeError, OSError):
                continue
            chars |= {c for c in text if ord(c) >= 0x80 and c.isprintable()}
with open(out, "w", encoding="utf-8") as f:
    f.write("".join(sorted(chars)))
print(f"font_text: {len(chars)} characters")
