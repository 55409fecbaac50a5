#!/usr/bin/env python3
"""Draws the 320x200 playing-screen backdrop of both sprite sets and writes
game/art/ega_backdrop.art and game/art/cga_backdrop.art (image 21).

The .art files are the sources the build converts; this script is how they
were first drawn and can redraw them after a layout change. Every element is
painted with a pair of characters, one for each set, so the CGA picture is
designed in its own four colours rather than folded from the EGA one.
The frame tiles come from the *_tiles.art files, so the panels in the
picture match the panels the widget kit draws.
"""
import math
import os
import random
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
ART = os.path.join(ROOT, 'game', 'art')
W, H = 320, 200

EGA_PAL = [('.', 0), ('b', 1), ('g', 2), ('c', 3), ('r', 4), ('m', 5), ('n', 6), ('w', 7), ('k', 8),
           ('B', 9), ('G', 10), ('C', 11), ('R', 12), ('M', 13), ('y', 14), ('W', 15)]
CGA_PAL = [('.', 0), ('g', 1), ('r', 2), ('y', 3)]

# Paints: (EGA character, CGA character).
BLACK = ('.', '.')
SKY = ('b', '.')
STAR = ('W', 'y')
STAR_DIM = ('w', '.')
MOON = ('W', 'y')
BRICK = ('r', 'r')
BRICK_LIGHT = ('n', 'r')
MORTAR = ('k', '.')
STEEL = ('k', 'g')
STEEL_LIGHT = ('w', 'y')
STEEL_DARK = ('.', '.')
RIVET = ('W', 'y')
WINDOW_FRAME = ('.', '.')
WINDOW_GLOW = ('y', 'y')
WINDOW_FIRE = ('R', '.')
STREET = ('k', '.')
STREET_LINE = ('y', 'y')
KERB = ('w', 'g')
PANEL = ('M', 'g')
ITEM = ('w', 'y')        # the left panel items: role 7 on EGA, role 14 on CGA
ITEM_LIGHT = ('W', 'y')
ITEM_DARK = ('k', '.')
KEY_TEXT = ('r', 'r')
ITEM_TEXT = ('.', '.')
LABEL = ('.', '.')
LABEL_HI = ('y', 'y')
FIELD = ('w', 'y')       # the numeric fields: filled with role 7 / role 14 at run time
TITLE = ('y', 'y')
TITLE_SHADOW = ('r', 'r')
FIRE_OUT = ('r', 'r')
FIRE_MID = ('R', 'r')
FIRE_CORE = ('y', 'y')
SMOKE = ('k', '.')

# A 5x7 font for the labels painted into the picture.
FONT = {
    'A': ['.###.', '#...#', '#...#', '#####', '#...#', '#...#', '#...#'],
    'C': ['.###.', '#...#', '#....', '#....', '#....', '#...#', '.###.'],
    'E': ['#####', '#....', '#....', '####.', '#....', '#....', '#####'],
    'F': ['#####', '#....', '#....', '####.', '#....', '#....', '#....'],
    'H': ['#...#', '#...#', '#...#', '#####', '#...#', '#...#', '#...#'],
    'L': ['#....', '#....', '#....', '#....', '#....', '#....', '#####'],
    'M': ['#...#', '##.##', '#.#.#', '#.#.#', '#...#', '#...#', '#...#'],
    'N': ['#...#', '##..#', '#.#.#', '#..##', '#...#', '#...#', '#...#'],
    'O': ['.###.', '#...#', '#...#', '#...#', '#...#', '#...#', '.###.'],
    'P': ['####.', '#...#', '#...#', '####.', '#....', '#....', '#....'],
    'R': ['####.', '#...#', '#...#', '####.', '#.#..', '#..#.', '#...#'],
    'S': ['.####', '#....', '#....', '.###.', '....#', '....#', '####.'],
    'T': ['#####', '..#..', '..#..', '..#..', '..#..', '..#..', '..#..'],
    'Y': ['#...#', '#...#', '.#.#.', '..#..', '..#..', '..#..', '..#..'],
    '1': ['..#..', '.##..', '..#..', '..#..', '..#..', '..#..', '.###.'],
    '2': ['.###.', '#...#', '....#', '...#.', '..#..', '.#...', '#####'],
    '4': ['...#.', '..##.', '.#.#.', '#..#.', '#####', '...#.', '...#.'],
    '6': ['..##.', '.#...', '#....', '####.', '#...#', '#...#', '.###.'],
    '9': ['.###.', '#...#', '#...#', '.####', '....#', '...#.', '.##..'],
    'a': ['.....', '.....', '.###.', '....#', '.####', '#...#', '.####'],
    'b': ['#....', '#....', '####.', '#...#', '#...#', '#...#', '####.'],
    'c': ['.....', '.....', '.###.', '#....', '#....', '#...#', '.###.'],
    'd': ['....#', '....#', '.####', '#...#', '#...#', '#...#', '.####'],
    'e': ['.....', '.....', '.###.', '#...#', '#####', '#....', '.###.'],
    'i': ['..#..', '.....', '.##..', '..#..', '..#..', '..#..', '.###.'],
    'l': ['.##..', '..#..', '..#..', '..#..', '..#..', '..#..', '.###.'],
    'm': ['.....', '.....', '##.#.', '#.#.#', '#.#.#', '#.#.#', '#.#.#'],
    'n': ['.....', '.....', '#.##.', '##..#', '#...#', '#...#', '#...#'],
    'o': ['.....', '.....', '.###.', '#...#', '#...#', '#...#', '.###.'],
    'p': ['.....', '####.', '#...#', '#...#', '####.', '#....', '#....'],
    'r': ['.....', '.....', '#.##.', '##..#', '#....', '#....', '#....'],
    's': ['.....', '.....', '.####', '#....', '.###.', '....#', '####.'],
    't': ['.#...', '.#...', '####.', '.#...', '.#...', '.#..#', '..##.'],
    'u': ['.....', '.....', '#...#', '#...#', '#...#', '#..##', '.##.#'],
    'v': ['.....', '.....', '#...#', '#...#', '#...#', '.#.#.', '..#..'],
    'x': ['.....', '.....', '#...#', '.#.#.', '..#..', '.#.#.', '#...#'],
    'y': ['.....', '#...#', '#...#', '#...#', '.####', '....#', '.###.'],
    ' ': ['.....'] * 7,
}


class Canvas:
    def __init__(self):
        self.ega = [['.'] * W for _ in range(H)]
        self.cga = [['.'] * W for _ in range(H)]

    def put(self, x, y, paint):
        if 0 <= x < W and 0 <= y < H:
            self.ega[y][x], self.cga[y][x] = paint

    def bar(self, x1, y1, x2, y2, paint):
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                self.put(x, y, paint)

    def text(self, x, y, s, paint, scale=1):
        for ch in s:
            glyph = FONT[ch]
            for gy, row in enumerate(glyph):
                for gx, c in enumerate(row):
                    if c == '#':
                        self.bar(x + gx * scale, y + gy * scale, x + gx * scale + scale - 1,
                                 y + gy * scale + scale - 1, paint)
            x += 6 * scale

    def blit_tile(self, x0, y0, tile_ega, tile_cga):
        for y in range(11):
            for x in range(11):
                self.put(x0 + x, y0 + y, (tile_ega[y][x], tile_cga[y][x]))


def text_width(s, scale=1):
    return (6 * len(s) - 1) * scale


def read_tiles(path):
    tiles, cur = {}, None
    for line in open(path):
        line = line.rstrip('\n')
        if line.startswith('image '):
            cur = int(line.split()[1])
            tiles[cur] = []
        elif not line.strip() or line.startswith('#') or line.startswith('colour'):
            cur = None
        elif cur is not None:
            tiles[cur].append(line)
    return tiles


def tiled_panel(cv, tiles, cx, cy, width, height):
    """The widget kit's DrawTiledPanel, painted into the picture."""
    ega, cga = tiles
    left, top = cx - width // 2, cy - height // 2
    right, bottom = left + width, top + height
    cv.bar(left - 1, top - 1, right, bottom, BLACK)
    cv.bar(left + 7, top + 8, right - 7, bottom - 7, PANEL)
    t = lambda n, x, y: cv.blit_tile(x, y, ega[n], cga[n])
    for y in range(top + 11, bottom - 11 + 1, 11):
        t(20, left, y)
        t(16, right - 11, y)
    for x in range(left, right - 11 + 1, 11):
        if x == left:
            t(13, x, top)
            t(19, x, bottom - 11)
        else:
            t(14, x, top)
            t(18, x, bottom - 11)
    t(15, right - 11, top)
    t(17, right - 11, bottom - 11)


def flame(cv, rnd, x0, base, width, height):
    """A ragged flame standing on (x0..x0+width-1, base), tips upwards."""
    for x in range(x0, x0 + width):
        u = (x - x0 + 0.5) / width
        h = height * math.sin(math.pi * u) ** 0.8 * (0.65 + 0.35 * rnd.random())
        for y in range(base, int(base - h) - 1, -1):
            v = (base - y) / max(h, 1)
            edge = min(u, 1 - u)
            if v > 0.75 or edge < 0.12:
                paint = FIRE_OUT
            elif v > 0.45 or edge < 0.25:
                paint = FIRE_MID
            else:
                paint = FIRE_CORE
            cv.put(x, y, paint)


def draw():
    rnd = random.Random(1993)
    cv = Canvas()
    ega_tiles = read_tiles(os.path.join(ART, 'ega_tiles.art'))
    cga_tiles = read_tiles(os.path.join(ART, 'cga_tiles.art'))
    tiles = (ega_tiles, cga_tiles)

    # Night sky with stars, a moon and smoke.
    for y in range(H):
        for x in range(W):
            if (y > 40 or (x + y) % 2 == 0) and y > 12:
                cv.put(x, y, SKY)
    for _ in range(70):
        x, y = rnd.randrange(W), rnd.randrange(120)
        cv.put(x, y, STAR if rnd.random() < 0.4 else STAR_DIM)
    # A crescent moon.
    for y in range(4, 26):
        for x in range(280, 304):
            if math.hypot(x - 292, y - 14) < 8.5 and math.hypot(x - 296, y - 11) >= 7:
                cv.put(x, y, MOON)
    # Smoke rising from the roof fires, in dithered puffs.
    for cx, cy, r in ((232, 14, 7), (242, 8, 8), (254, 4, 7), (222, 6, 5), (98, 12, 6), (88, 5, 7),
                      (76, 1, 6)):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                d = math.hypot(x - cx, y - cy)
                if d < r and ((x + y) % 2 == 0 or d < r * 0.5):
                    cv.put(x, y, SMOKE)

    # The street.
    cv.bar(0, 192, W - 1, H - 1, STREET)
    cv.bar(0, 191, W - 1, 191, KERB)
    for x in range(0, W, 16):
        cv.bar(x, 196, x + 7, 196, STREET_LINE)

    # The building: brick walls round the shaft, a parapet, the chimney.
    def brick_wall(x1, y1, x2, y2):
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                row = (y - y1) // 4
                if (y - y1) % 4 == 3 or (x + (4 if row % 2 else 0)) % 8 == 0:
                    cv.put(x, y, MORTAR)
                else:
                    cv.put(x, y, BRICK_LIGHT if (x // 8 + row) % 5 == 0 else BRICK)

    brick_wall(86, 24, 234, 190)
    brick_wall(137, 0, 183, 23)
    cv.bar(135, 0, 185, 1, STEEL)       # chimney cap
    cv.bar(84, 22, 236, 23, STEEL)      # roof edge
    cv.bar(84, 22, 236, 22, STEEL_LIGHT)

    # Windows of the front wall, some of them on fire.
    for wx in (90, 222):
        for wy in range(36, 180, 20):
            cv.bar(wx, wy, wx + 9, wy + 11, WINDOW_FRAME)
            burning = rnd.random() < 0.5
            cv.bar(wx + 1, wy + 1, wx + 8, wy + 10, WINDOW_FIRE if burning else WINDOW_GLOW)
            cv.bar(wx + 1, wy + 6, wx + 8, wy + 6, WINDOW_FRAME)
            cv.bar(wx + 4, wy + 1, wx + 5, wy + 10, WINDOW_FRAME)
            if burning:
                flame(cv, rnd, wx + 1, wy, 8, 7)

    # The steel frame of the shaft and the chimney's mouth.
    cv.bar(103, 24, 217, 190, STEEL)
    cv.bar(103, 24, 103, 190, STEEL_LIGHT)
    cv.bar(217, 24, 217, 190, STEEL_DARK)
    cv.bar(103, 190, 217, 190, STEEL_DARK)
    for y in range(30, 188, 11):
        cv.put(106, y, RIVET)
        cv.put(214, y, RIVET)
    cv.bar(137, 0, 183, 23, BRICK)
    brick_wall(137, 2, 183, 23)
    cv.bar(135, 0, 185, 1, STEEL)

    # The shaft and the chimney are black (the game draws into them).
    cv.bar(111, 30, 209, 185, BLACK)
    cv.bar(110, 31, 210, 184, BLACK)
    cv.bar(143, 0, 177, 30, BLACK)

    # Flames on the roof.
    flame(cv, rnd, 86, 21, 16, 16)
    flame(cv, rnd, 218, 21, 18, 20)
    flame(cv, rnd, 118, 21, 14, 11)
    flame(cv, rnd, 190, 21, 12, 9)

    # The title over the left panel.
    for i, word in enumerate(('PYRO', 'CATA', 'CLYSM')):
        tx = 40 - text_width(word, 2) // 2
        cv.text(tx + 1, 4 + i * 17 + 1, word, TITLE_SHADOW, 2)
        cv.text(tx, 4 + i * 17, word, TITLE, 2)

    # The left panel with its six items.
    tiled_panel(cv, tiles, 40, 108, 81, 96)
    items = [('F1', 'Help', 71, 11), ('F2', 'Sound', 83, 11), ('F4', 'Play', 95, 11),
             ('F6', 'Scores', 107, 11), ('F9', 'About', 119, 11), ('Esc', 'Exit', 131, 13)]
    for key, name, top, height in items:
        bottom = top + height - 1
        cv.bar(11, top, 69, bottom, ITEM)
        cv.bar(11, top, 69, top, ITEM_LIGHT)
        cv.bar(11, top, 11, bottom, ITEM_LIGHT)
        cv.bar(11, bottom, 69, bottom, ITEM_DARK)
        cv.bar(69, top, 69, bottom, ITEM_DARK)
        ty = top + (height - 7) // 2
        key_text = key if key != 'Esc' else 'E'
        cv.text(13, ty, key_text, KEY_TEXT)
        if key == 'Esc':
            cv.text(19, ty, 'sc', KEY_TEXT)
        cv.text(33, ty, name, ITEM_TEXT)

    # The right panel: labels above the four fields and the Next box.
    tiled_panel(cv, tiles, 278, 110, 81, 160)
    fields = [('Flames', 263, 54, 293, 64), ('Level', 263, 78, 293, 88), ('Score', 258, 102, 298, 112),
              ('Top Score', 263, 126, 293, 136)]
    for label, x1, y1, x2, y2 in fields:
        lx = 278 - text_width(label) // 2
        cv.text(lx + 1, y1 - 9 + 1, label, LABEL_HI)
        cv.text(lx, y1 - 9, label, LABEL)
        cv.bar(x1 - 1, y1 - 1, x2 + 1, y2 + 1, ITEM_DARK)
        cv.bar(x1, y2 + 1, x2 + 1, y2 + 1, ITEM_LIGHT)
        cv.bar(x2 + 1, y1, x2 + 1, y2 + 1, ITEM_LIGHT)
        cv.bar(x1, y1, x2, y2, FIELD)
    lx = 277 - text_width('Next') // 2
    cv.text(lx + 1, 142, 'Next', LABEL_HI)
    cv.text(lx, 141, 'Next', LABEL)
    cv.bar(264, 151, 289, 176, ITEM_DARK)
    cv.bar(265, 177, 290, 177, ITEM_LIGHT)
    cv.bar(290, 151, 290, 177, ITEM_LIGHT)
    cv.bar(265, 152, 288, 175, BLACK)
    return cv


def write(cv):
    for name, grid, pal in (('ega', cv.ega, EGA_PAL), ('cga', cv.cga, CGA_PAL)):
        lines = ['# PYROCATACLYSM sprite set, %s: image 21, the 320x200 playing-screen backdrop.' % name.upper(),
                 '# Drawn by tools/art/draw-backdrop.py; one character a pixel.',
                 '# Shaft (111,31)-(209,184) and chimney (144,9)-(176,30) are black; the left',
                 '# panel items sit at left 11, tops 71..131; the right panel fields at x 258..298.', '']
        lines += ['colour %s %d' % (c, n) for c, n in pal]
        lines += ['', 'image 21 backdrop']
        lines += [''.join(r) for r in grid]
        with open(os.path.join(ART, '%s_backdrop.art' % name), 'w') as f:
            f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    write(draw())
    sys.exit(0)
