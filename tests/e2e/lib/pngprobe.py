#!/usr/bin/env python3
"""Reads a PNG (8-bit grey, RGB, RGBA or palette) with the standard library only and answers
questions about its pixels, for the end-to-end scripts.

  pngprobe.py FILE size                     -> "W H"
  pngprobe.py FILE count X1 Y1 X2 Y2        -> number of non-black pixels in the rectangle
  pngprobe.py FILE dark X1 X2 Y1 Y2 [Y1 Y2]  -> for each band of rows Y1..Y2 between columns
                                               X1..X2, the number of black pixels, one a line
  pngprobe.py FILE rgb X Y                   -> "R G B" of one pixel
  pngprobe.py FILE colours STEP              -> number of colours among every STEP-th pixel
                                               of every STEP-th row
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("not a PNG: " + path)
    pos, idat, palette = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if depth != 8:
        raise SystemExit("only 8-bit PNG files are read here")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, p = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[p]
        line = bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        previous = line

    def rgb(x, y):
        line = rows[y]
        if colour == 3:
            return palette[line[x]]
        if colour in (0, 4):
            v = line[x * channels]
            return (v, v, v)
        return tuple(line[x * channels:x * channels + 3])

    return width, height, rgb


def main():
    width, height, rgb = read_png(sys.argv[1])
    if sys.argv[2] == "size":
        print(width, height)
    elif sys.argv[2] == "count":
        x1, y1, x2, y2 = (int(v) for v in sys.argv[3:7])
        print(sum(1 for y in range(max(0, y1), min(height, y2 + 1))
                  for x in range(max(0, x1), min(width, x2 + 1)) if rgb(x, y) != (0, 0, 0)))
    elif sys.argv[2] == "dark":
        x1, x2 = int(sys.argv[3]), int(sys.argv[4])
        bands = [int(v) for v in sys.argv[5:]]
        for y1, y2 in zip(bands[0::2], bands[1::2]):
            print(sum(1 for y in range(max(0, y1), min(height, y2 + 1))
                      for x in range(max(0, x1), min(width, x2 + 1)) if rgb(x, y) == (0, 0, 0)))
    elif sys.argv[2] == "rgb":
        print(*rgb(int(sys.argv[3]), int(sys.argv[4])))
    elif sys.argv[2] == "colours":
        step = int(sys.argv[3])
        print(len({rgb(x, y) for y in range(0, height, step) for x in range(0, width, step)}))


if __name__ == "__main__":
    main()
