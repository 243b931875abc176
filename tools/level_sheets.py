#!/usr/bin/env python3
"""Contact sheets of all fifty levels: each at its start and once its winning
replay has played, as two small PNGs for the docs.

    tools/level_sheets.py --binary build/release/app/tapstory [--out docs]

Every level runs headless through its own assets/Levels/Level_N.play, on half
the portrait screen (a swipe and a flick are measured in pixels, so a much
smaller screen would not play every replay), and each frame is shrunk to a
quarter of that for the sheet.
Run it again whenever a level changes. The sheets are 10 levels a row, level 1
at the top left; each picture carries its number in the corner.
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib

LEVELS = 50
SHOT = (540, 960)  # the screen the levels play on
SHRINK = 4
W, H = SHOT[0] // SHRINK, SHOT[1] // SHRINK  # one picture on the sheet
COLS, GAP = 10, 4
BACK = (216, 210, 224)
INK, PAPER = (59, 47, 74), (255, 244, 224)

# 3 x 5 digits for the labels, a row of three bits per line.
DIGITS = ["111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
          "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"]


def read_png(path):
    """The pixels of an 8-bit RGB or RGBA PNG as rows of (r, g, b), shrunk SHRINK times."""
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(f'{path} is not a PNG')
    pos, idat, width, height, ctype = 8, b'', 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, ctype = struct.unpack('>IIBB', body[:10])
            if depth != 8 or ctype not in (2, 6):
                raise ValueError(f'{path}: only 8-bit RGB and RGBA are read')
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    bpp = 3 if ctype == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if f == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif f == 2:
            line = bytearray((x + b) & 255 for x, b in zip(line, prev))
        elif f == 3:
            for i in range(stride):
                line[i] = (line[i] + ((line[i - bpp] if i >= bpp else 0) + prev[i]) // 2) & 255
        elif f == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        if y % SHRINK == 0:  # the sheet keeps every SHRINK-th pixel of every SHRINK-th row
            rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(0, width, SHRINK)])
        prev = line
    return rows


def write_png(path, rows):
    width, height = len(rows[0]), len(rows)
    raw = b''.join(b'\x00' + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def label(rows, x0, y0, n):
    text = str(n)
    scale = 2
    w = (len(text) * 4 + 1) * scale
    for y in range(7 * scale):
        for x in range(w):
            rows[y0 + y][x0 + x] = PAPER
    for k, ch in enumerate(text):
        glyph = DIGITS[int(ch)]
        for gy in range(5):
            for gx in range(3):
                if glyph[gy * 3 + gx] == '1':
                    for sy in range(scale):
                        for sx in range(scale):
                            rows[y0 + (gy + 1) * scale + sy][x0 + (k * 4 + gx + 1) * scale + sx] = INK


def sheet(pictures, path):
    lines = (len(pictures) + COLS - 1) // COLS
    width, height = COLS * (W + GAP) + GAP, lines * (H + GAP) + GAP
    rows = [[BACK] * width for _ in range(height)]
    for i, (n, pic) in enumerate(pictures):
        x0, y0 = GAP + (i % COLS) * (W + GAP), GAP + (i // COLS) * (H + GAP)
        if pic:
            for y in range(min(H, len(pic))):
                rows[y0 + y][x0:x0 + min(W, len(pic[y]))] = pic[y][:W]
        label(rows, x0, y0, n)
    write_png(path, rows)


def winning_lines(play):
    """A level's replay without its first wait and its trailing waits."""
    lines = [l for l in open(play).read().splitlines() if l.strip()]
    if lines and lines[0].startswith('wait'):
        lines = lines[1:]
    while lines and lines[-1].startswith('wait'):
        lines.pop()
    return lines


def shoot(binary, n, work):
    start, win = os.path.join(work, f'start{n}.png'), os.path.join(work, f'win{n}.png')
    play = os.path.join('assets', 'Levels', f'Level_{n}.play')
    script = ['wait 0.5', f'screenshot {start}'] + winning_lines(play) + ['wait 1.5', f'screenshot {win}', 'quit']
    with tempfile.TemporaryDirectory() as data:
        run = subprocess.run([binary, '--headless', '--level', str(n), '--screen', f'{SHOT[0]}x{SHOT[1]}', '--script', '-',
                              '--data-dir', data], input='\n'.join(script) + '\n', text=True, capture_output=True,
                             timeout=120)
    if run.returncode != 0:
        print(f'level {n}: the replay failed (exit {run.returncode})', file=sys.stderr)
    pics = []
    for p in (start, win):
        try:
            pics.append(read_png(p))
        except (OSError, ValueError) as e:
            print(f'level {n}: no picture ({e})', file=sys.stderr)
            pics.append(None)
    return pics, run.returncode == 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--binary', required=True)
    ap.add_argument('--out', default='docs')
    args = ap.parse_args()
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    binary = os.path.abspath(args.binary) if os.path.exists(args.binary) else args.binary
    starts, wins, ok = [], [], True
    with tempfile.TemporaryDirectory() as work:
        for n in range(1, LEVELS + 1):
            (start, win), good = shoot(binary, n, work)
            ok = ok and good and start is not None and win is not None
            starts.append((n, start))
            wins.append((n, win))
    os.makedirs(args.out, exist_ok=True)
    for name, pics in (('levels-start.png', starts), ('levels-win.png', wins)):
        sheet(pics, os.path.join(args.out, name))
        print(os.path.join(args.out, name))
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
