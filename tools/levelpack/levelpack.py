#!/usr/bin/env python3
"""Packs the game's text resources into one file, for the browser build to fetch in one request:
every FOLDER/NAME.txt under the assets folder becomes the resource "FOLDER/NAME" (the name the game
loads it by). A level text is stored as its cells rather than as text, a fifth of its size before
compression and a third after; any other text, or a level text that would not come back byte for
byte, is stored as it is. digitfit::LevelPack (src/data) reads the file.

    levelpack.py --assets DIR --out FILE [FOLDER ...]     (default folder: Data)

The format (all integers unsigned LEB128 varints unless marked u8):
    "DFLP" u8:1  count  { name-length name u8:codec size } * count  then the entries' bytes, in order
    codec 0 (text): the text's bytes
    codec 1 (level): rows cols lines  { row col u8:(cells | 0x80 when vertical) } * lines
                     then one u8 (digit + 10 * state) for each cell not given by an earlier line
The text of a level is "ROWS,COLS" and one line for each number, "r,c,d,s|r,c,d,s|...", its cells
in reading order, the lines joined by line feeds, with none at the end.
"""
import argparse
import os
import sys

MAGIC = b'DFLP'
VERSION = 1
TEXT, LEVEL = 0, 1


def varint(n):
    out = bytearray()
    while True:
        byte = n & 0x7F
        n >>= 7
        if n:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def canonical(field):
    """The integer a field writes, when it is written the one way the decoder writes it back."""
    if not field.isdigit() or not field.isascii() or (len(field) > 1 and field[0] == '0'):
        raise ValueError(field)
    return int(field)


def encode_level(text):
    """The level's cells, or None when the text is not a level that decodes back to the same bytes."""
    try:
        lines = text.decode('ascii').split('\n')
        size = lines[0].split(',')
        if len(size) != 2:
            return None
        rows, cols = canonical(size[0]), canonical(size[1])
        if rows < 1 or cols < 1:
            return None
        head = bytearray(varint(rows) + varint(cols) + varint(len(lines) - 1))
        cells = bytearray()
        known = {}
        for line in lines[1:]:
            parts = [piece.split(',') for piece in line.split('|')]
            if len(parts) < 2 or len(parts) > 127 or any(len(p) != 4 for p in parts):
                return None
            values = [tuple(canonical(f) for f in p) for p in parts]
            row, col = values[0][0], values[0][1]
            vertical = values[1][0] != row
            for i, (r, c, d, s) in enumerate(values):
                if (r, c) != ((row + i, col) if vertical else (row, col + i)) or r >= rows or c >= cols:
                    return None
                if d > 9 or s > 1:
                    return None
                if (r, c) in known:
                    if known[(r, c)] != (d, s):
                        return None
                else:
                    known[(r, c)] = (d, s)
                    cells.append(d + 10 * s)
            head += varint(row) + varint(col) + bytes([len(values) | (0x80 if vertical else 0)])
        return bytes(head + cells)
    except (UnicodeDecodeError, ValueError):
        return None


def read_varint(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def decode_level(data):
    """The text of an encoded level, as engine::PackedResources writes it."""
    rows, at = read_varint(data, 0)
    cols, at = read_varint(data, at)
    count, at = read_varint(data, at)
    lines = []
    for _ in range(count):
        row, at = read_varint(data, at)
        col, at = read_varint(data, at)
        lines.append((row, col, data[at] & 0x7F, data[at] & 0x80 != 0))
        at += 1
    known = {}
    out = [f'{rows},{cols}']
    for row, col, length, vertical in lines:
        cells = []
        for i in range(length):
            r, c = (row + i, col) if vertical else (row, col + i)
            if (r, c) not in known:
                known[(r, c)] = data[at]
                at += 1
            value = known[(r, c)]
            cells.append(f'{r},{c},{value % 10},{value // 10}')
        out.append('|'.join(cells))
    if at != len(data):
        raise ValueError('cells left over')
    return '\n'.join(out).encode('ascii')


def entry(text):
    level = encode_level(text)
    if level is not None and decode_level(level) == text:
        return LEVEL, level
    return TEXT, text


def pack(resources):
    """The pack of (name, text) pairs."""
    index = bytearray(MAGIC + bytes([VERSION]) + varint(len(resources)))
    body = bytearray()
    for name, text in resources:
        codec, data = entry(text)
        raw = name.encode('utf-8')
        index += varint(len(raw)) + raw + bytes([codec]) + varint(len(data))
        body += data
    return bytes(index + body)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--assets', required=True)
    parser.add_argument('--out', required=True)
    parser.add_argument('folders', nargs='*', default=['Data'])
    args = parser.parse_args()

    resources = []
    for folder in args.folders:
        path = os.path.join(args.assets, folder)
        for name in sorted(os.listdir(path)):
            if name.endswith('.txt') and os.path.isfile(os.path.join(path, name)):
                with open(os.path.join(path, name), 'rb') as f:
                    resources.append((f'{folder}/{name[:-4]}', f.read()))
    if not resources:
        raise SystemExit(f'levelpack: no .txt file in {args.assets}/{",".join(args.folders)}')
    data = pack(resources)
    tmp = args.out + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, args.out)
    levels = sum(1 for _, t in resources if entry(t)[0] == LEVEL)
    print(f'levelpack: {len(resources)} resources ({levels} as levels), {sum(len(t) for _, t in resources)} bytes '
          f'-> {len(data)} bytes in {args.out}')


if __name__ == '__main__':
    sys.exit(main())
