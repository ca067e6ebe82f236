#!/usr/bin/env python3
"""Draws the built-in bitmaps and writes them as 8-bit BMP files with a 256-entry colour table.

Run from anywhere: python3 res/bitmaps/make_bitmaps.py. The output files sit beside this
script and are committed, so the build never needs Python.

The ten 32 x 32 actor pictures and status marks are drawn on pure blue (0, 0, 255), the colour
the plan treats as transparent; edges are hard so that no blue-tinted fringe shows. The room
menu marker (16 x 16) is drawn on white.
"""

import math
import os
import struct

BLUE = (0, 0, 255)
WHITE = (255, 255, 255)

# Lit and unlit glass, the screw base, rays and the question mark.
LIT = {"fill": (255, 222, 40), "shine": (255, 250, 190), "edge": (190, 120, 0)}
UNLIT = {"fill": (168, 168, 172), "shine": (222, 222, 226), "edge": (84, 84, 90)}
BASE_LIGHT = (176, 176, 168)
BASE_DARK = (112, 112, 104)
BASE_EDGE = (56, 56, 52)
RAY = (255, 196, 0)
BAR_LIT = (255, 200, 0)
BAR_OFF = (150, 150, 156)
MARK_FILL = WHITE
MARK_EDGE = (24, 24, 24)

QUESTION_MARK = [
    ".XXXX.",
    "XX..XX",
    "XX..XX",
    "...XX.",
    "..XX..",
    "..XX..",
    "......",
    "..XX..",
    "..XX..",
]


class Canvas:
    def __init__(self, width, height, background):
        self.width = width
        self.height = height
        self.pixels = [[background] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill_mask(self, mask, fill, edge):
        """Fills a set of pixels and draws its outline (pixels with an outside 4-neighbour)."""
        for (x, y) in mask:
            outside = any((x + dx, y + dy) not in mask for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            self.set(x, y, edge if outside else fill)


def disc(cx, cy, r):
    return {(x, y) for y in range(int(cy - r) - 1, int(cy + r) + 2)
            for x in range(int(cx - r) - 1, int(cx + r) + 2)
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r}


def rect(x0, y0, x1, y1):
    return {(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)}


def draw_bulb(canvas, cx, cy, r, lit):
    """A light bulb: round glass, a short neck and a screw base with a contact tip."""
    glass = LIT if lit else UNLIT
    neck_top = int(cy + r * 0.55)
    neck_bottom = int(cy + r) + 1
    half = max(2, int(r * 0.55))
    shape = disc(cx, cy, r) | rect(int(cx) - half, neck_top, int(cx) + half - 1, neck_bottom)
    canvas.fill_mask(shape, glass["fill"], glass["edge"])
    # Shine in the upper left of the glass.
    for (x, y) in disc(cx - r * 0.38, cy - r * 0.38, max(1.2, r * 0.28)):
        canvas.set(x, y, glass["shine"])
    # Screw base: alternating bands, then the contact.
    base_top = neck_bottom + 1
    base = rect(int(cx) - half, base_top, int(cx) + half - 1, base_top + 4)
    canvas.fill_mask(base, BASE_LIGHT, BASE_EDGE)
    for y in (base_top + 2,):
        for x in range(int(cx) - half + 1, int(cx) + half - 1):
            canvas.set(x, y, BASE_DARK)
    tip = rect(int(cx) - 1, base_top + 5, int(cx), base_top + 5)
    canvas.fill_mask(tip, BASE_EDGE, BASE_EDGE)
    return base_top + 5


def draw_rays(canvas, cx, cy, inner, outer, skip_upper_right=False):
    for step in range(8):
        angle = math.radians(step * 45 - 90)
        if math.sin(angle) > 0.1:
            continue  # none downwards, where the base is
        if skip_upper_right and math.cos(angle) > 0.1 and math.sin(angle) < -0.1:
            continue
        length = outer - inner
        for i in range(int(length * 4) + 1):
            t = inner + i / 4.0
            canvas.set(int(cx + math.cos(angle) * t), int(cy + math.sin(angle) * t), RAY)


def draw_bars(canvas, x0, bottom, lit_count):
    """Four rising level bars; the first lit_count of them lit."""
    for i in range(4):
        x = x0 + i * 3
        height = 4 + i * 4
        bar = rect(x, bottom - height + 1, x + 1, bottom)
        # Two pixels wide: an outline would leave no fill, so the bars are solid.
        colour = BAR_LIT if i < lit_count else BAR_OFF
        canvas.fill_mask(bar, colour, colour)


def draw_question_mark(canvas, x0, y0):
    glyph = {(x0 + x, y0 + y) for y, row in enumerate(QUESTION_MARK) for x, c in enumerate(row) if c == "X"}
    halo = {(x + dx, y + dy) for (x, y) in glyph for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
    for (x, y) in halo - glyph:
        canvas.set(x, y, MARK_EDGE)
    for (x, y) in glyph:
        canvas.set(x, y, MARK_FILL)


def switch_picture(lit, unsettled):
    canvas = Canvas(32, 32, BLUE)
    if lit:
        draw_rays(canvas, 15.5, 11.5, 10.5, 14.5, skip_upper_right=unsettled)
    draw_bulb(canvas, 15.5, 11.5, 8.0, lit)
    if unsettled:
        draw_question_mark(canvas, 24, 1)
    return canvas


def dimmer_picture(lit, unsettled):
    canvas = Canvas(32, 32, BLUE)
    if lit:
        draw_rays(canvas, 9.5, 12.5, 8.0, 10.5)
    draw_bulb(canvas, 9.5, 12.5, 6.0, lit)
    draw_bars(canvas, 19, 29, 3 if lit else 0)
    if unsettled:
        draw_question_mark(canvas, 24, 1)
    return canvas


# The marks differ in shape as well as in colour: a tick for an answer, a cross for none.
TICK = [(23, 26), (24, 27), (25, 28), (26, 27), (27, 26), (28, 25), (29, 24)]
CROSS = [(24 + i, 23 + i) for i in range(6)] + [(24 + i, 28 - i) for i in range(6)]


def status_mark(fill, edge, symbol):
    canvas = Canvas(32, 32, BLUE)
    canvas.fill_mask(disc(26.5, 26.5, 5.4), fill, edge)
    for (x, y) in symbol:
        canvas.set(x, y, WHITE)
        # Two pixels thick, so the shape reads at the mark's size.
        canvas.set(x, y + 1, WHITE)
    return canvas


def house_marker():
    canvas = Canvas(16, 16, WHITE)
    front = rect(3, 8, 12, 14)
    canvas.fill_mask(front, (255, 214, 40), (120, 84, 0))
    roof = {(x, y) for y in range(1, 9) for x in range(16) if abs(x + 0.5 - 8) <= (y - 0.5) * 1.0 + 0.5}
    canvas.fill_mask(roof, (216, 32, 24), (120, 12, 8))
    door = rect(7, 11, 8, 14)
    canvas.fill_mask(door, (120, 70, 20), (120, 70, 20))
    window = rect(4, 10, 5, 11)
    canvas.fill_mask(window, (120, 190, 255), (120, 190, 255))
    window = rect(10, 10, 11, 11)
    canvas.fill_mask(window, (120, 190, 255), (120, 190, 255))
    return canvas


def write_bmp(path, canvas):
    colours = []
    for row in canvas.pixels:
        for colour in row:
            if colour not in colours:
                colours.append(colour)
    assert len(colours) <= 256
    index = {colour: i for i, colour in enumerate(colours)}
    palette = colours + [(0, 0, 0)] * (256 - len(colours))
    row_bytes = (canvas.width + 3) // 4 * 4
    pixel_data = bytearray()
    for row in reversed(canvas.pixels):  # BMP rows are stored bottom-up
        line = bytes(index[colour] for colour in row)
        pixel_data += line + b"\0" * (row_bytes - len(line))
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixel_data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 8, 0, len(pixel_data),
                       2835, 2835, 256, 0)
    with open(path, "wb") as out:
        out.write(header + info + table + pixel_data)


PICTURES = {
    145: lambda: switch_picture(lit=True, unsettled=False),
    146: lambda: switch_picture(lit=False, unsettled=False),
    155: lambda: switch_picture(lit=True, unsettled=True),
    156: lambda: switch_picture(lit=False, unsettled=True),
    151: lambda: dimmer_picture(lit=True, unsettled=False),
    152: lambda: dimmer_picture(lit=False, unsettled=False),
    153: lambda: dimmer_picture(lit=True, unsettled=True),
    154: lambda: dimmer_picture(lit=False, unsettled=True),
    148: lambda: status_mark((40, 200, 40), (0, 110, 0), TICK),
    149: lambda: status_mark((230, 30, 20), (130, 0, 0), CROSS),
    163: house_marker,
}


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for number, draw in sorted(PICTURES.items()):
        write_bmp(os.path.join(folder, "%d.bmp" % number), draw())


if __name__ == "__main__":
    main()
