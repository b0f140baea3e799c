#!/usr/bin/env python3
r"""Writes the characters the game can draw, for subsetting its fonts: every printable ASCII
character, and every other character that the given source files hold, written as itself in UTF-8
or as an escape in a string (\u2212, \U0001F600, or UTF-8 bytes such as \xe2\x88\x92).

    font_text.py OUT SOURCE...
"""
import re
import sys


def escaped(text):
    for m in re.finditer(r'\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})', text):
        yield chr(int(m.group(1) or m.group(2), 16))
    for m in re.finditer(r'(?:\\x[0-9A-Fa-f]{2})+', text):
        raw = bytes(int(h, 16) for h in re.findall(r'[0-9A-Fa-f]{2}', m.group(0).replace('\\x', ' ')))
        yield from raw.decode('utf-8', errors='ignore')


def main(out, sources):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in sources:
        with open(path, encoding='utf-8') as f:
            text = f.read()
        chars.update(c for c in text if ord(c) > 0x7F and c.isprintable())
        chars.update(c for c in escaped(text) if ord(c) > 0x7F and c.isprintable())
    with open(out, 'w', encoding='utf-8') as f:
        f.write(''.join(sorted(chars)))


if __name__ == '__main__':
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
