#!/usr/bin/env python3
"""Draws the Whirligram icon (32x32, 16 colours) and writes saver/whirl.ico.

A five-lobed inside curve coloured by its angle round the centre, running red, yellow,
green, cyan, blue, magenta, with a white pen point, on black. Run it again only to change the icon."""
import math
import struct
import sys

# The 16 colours of a VGA display, as the icon's palette.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
FADE = [9, 11, 10, 14, 12, 13]  # red, yellow, green, cyan, blue, magenta

pix = [[0] * 32 for _ in range(32)]
R, r, d = 10.0, 4.0, 3.5
scale = 15.4 / (R - r + d)
steps = 720 * 3
for i in range(steps):
    t = i * math.pi / 180  # two turns close the curve
    x = (R - r) * math.cos(t) + d * math.cos((R - r) * t / r)
    y = (R - r) * math.sin(t) - d * math.sin((R - r) * t / r)
    px = int(round(15.5 + x * scale))
    py = int(round(15.5 - y * scale))
    if 0 <= px < 32 and 0 <= py < 32:
        hue = (math.atan2(y, x) + math.pi) / (2 * math.pi)
        pix[py][px] = FADE[int(hue * len(FADE)) % len(FADE)]
for dy in (-1, 0, 1):
    for dx in (-1, 0, 1):
        if abs(dx) + abs(dy) < 2:
            pix[15 + dy][15 + dx] = 15

xor = bytearray()
for row in reversed(pix):
    for c in range(0, 32, 2):
        xor.append(row[c] << 4 | row[c + 1])
andmask = bytes(4 * 32)  # every pixel opaque
header = struct.pack('<IiiHHIIiiII', 40, 32, 64, 1, 4, 0, len(xor) + len(andmask), 0, 0, 16, 0)
pal = b''.join(struct.pack('<BBBB', b, g, r_, 0) for (r_, g, b) in PALETTE)
image = header + pal + bytes(xor) + andmask
ico = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', 32, 32, 16, 0, 1, 4, len(image), 22) + image
out = sys.argv[1] if len(sys.argv) > 1 else 'saver/whirl.ico'
with open(out, 'wb') as f:
    f.write(ico)
