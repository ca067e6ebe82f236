#!/usr/bin/env python3
"""Draws the example house: the floor plans of its rooms and the state pictures of its
switches and dimmers as Windows BMP files, and writes the project template that places them.

Run it from anywhere; it writes into the folder it lives in:

    python3 examples/generate.py            # draws and writes everything
    python3 examples/generate.py --check    # only tells whether the committed files are current

The output is deterministic, so the committed pictures are exactly what this script draws.
Only the Python standard library is used.
"""

import argparse
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = os.path.join(HERE, "pictures")
TEMPLATE = os.path.join(HERE, "Beispielhaus.qvx.in")

# The plan fills the program's client area (240 x 320 in a new window); the pictures are drawn
# at that size, so nothing is scaled on a window of the default size.
PLAN_WIDTH = 240
PLAN_HEIGHT = 320
ICON = 32

# The program takes pixel (0, 0) of a state picture as its transparent colour.
KEY = (255, 0, 255)

# Placeholder that the demo start replaces with the full path of this folder.
DIR_PLACEHOLDER = "@EXAMPLES_DIR@"

# Radio systems by their number in the gateway's list.
FS10, FS20, RS200, AB400, AB601, IT, REV = 1, 2, 3, 4, 5, 6, 7

WALL = (70, 62, 58)
FLOOR_WOOD = (226, 204, 164)
FLOOR_TILE = (214, 220, 222)
FLOOR_CARPET = (196, 208, 226)
FLOOR_STONE = (206, 200, 190)
DOOR = (160, 120, 80)
WINDOW = (150, 200, 235)


class Canvas:
    def __init__(self, width, height, colour):
        self.width = width
        self.height = height
        self.pixels = [list(colour) for _ in range(width * height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = list(colour)

    def get(self, x, y):
        return tuple(self.pixels[y * self.width + x])

    def rect(self, x0, y0, x1, y1, colour):
        """Fills the rectangle with corners (x0, y0) inclusive and (x1, y1) exclusive."""
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.pixels[y * self.width + x] = list(colour)

    def outline(self, x0, y0, x1, y1, colour, thickness=1):
        self.rect(x0, y0, x1, y0 + thickness, colour)
        self.rect(x0, y1 - thickness, x1, y1, colour)
        self.rect(x0, y0, x0 + thickness, y1, colour)
        self.rect(x1 - thickness, y0, x1, y1, colour)

    def disc(self, cx, cy, radius, colour):
        r2 = radius * radius
        for y in range(int(cy - radius) - 1, int(cy + radius) + 2):
            for x in range(int(cx - radius) - 1, int(cx + radius) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r2:
                    self.put(x, y, colour)

    def ring(self, cx, cy, radius, colour, thickness=1.0):
        outer = radius * radius
        inner = (radius - thickness) ** 2
        for y in range(int(cy - radius) - 1, int(cy + radius) + 2):
            for x in range(int(cx - radius) - 1, int(cx + radius) + 2):
                d = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2
                if inner <= d <= outer:
                    self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, colour, thickness=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            half = thickness // 2
            self.rect(round(x) - half, round(y) - half, round(x) - half + thickness,
                      round(y) - half + thickness, colour)

    def stripes(self, x0, y0, x1, y1, colour, every):
        """Floor boards: thin lines across the area."""
        for y in range(y0 + every, y1, every):
            self.rect(x0, y, x1, y + 1, colour)

    def tiles(self, x0, y0, x1, y1, colour, every):
        for y in range(y0 + every, y1, every):
            self.rect(x0, y, x1, y + 1, colour)
        for x in range(x0 + every, x1, every):
            self.rect(x, y0, x + 1, y1, colour)

    def bmp(self):
        """A 24-bit uncompressed BMP, rows stored bottom-up as the format has them."""
        row_size = (self.width * 3 + 3) & ~3
        image_size = row_size * self.height
        header = struct.pack("<2sIHHI", b"BM", 54 + image_size, 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, image_size,
                           2835, 2835, 0, 0)
        rows = []
        for y in range(self.height - 1, -1, -1):
            row = bytearray()
            for x in range(self.width):
                r, g, b = self.pixels[y * self.width + x]
                row += bytes((b, g, r))
            row += b"\0" * (row_size - len(row))
            rows.append(bytes(row))
        return header + info + b"".join(rows)


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour)


# ---------------------------------------------------------------------------------------------
# State pictures, 32 x 32 on the key colour.

LIT = (255, 214, 40)
LIT_EDGE = (196, 140, 0)
RAY = (255, 170, 0)
DARK = (150, 150, 150)
DARK_EDGE = (90, 90, 90)
WAIT = (40, 90, 200)


QUESTION = ["01110",
            "10001",
            "00001",
            "00110",
            "00100",
            "00000",
            "00100"]


def unknown_badge(c):
    """The sign of a state the gateway has not confirmed yet (never answered, or a command on
    its way): a question mark on a blue disc in the top-right corner."""
    c.disc(25.5, 6.5, 6.5, (255, 255, 255))
    c.disc(25.5, 6.5, 5.5, WAIT)
    for row, bits in enumerate(QUESTION):
        for col, bit in enumerate(bits):
            if bit == "1":
                c.put(23 + col, 3 + row, (255, 255, 255))


def ceiling_lamp(on, waiting):
    c = Canvas(ICON, ICON, KEY)
    if on:
        for x0, y0, x1, y1 in ((16, 1, 16, 5), (4, 6, 7, 9), (28, 6, 25, 9), (1, 17, 5, 17),
                               (31, 17, 27, 17)):
            c.line(x0, y0, x1, y1, RAY, 2)
    body = LIT if on else DARK
    edge = LIT_EDGE if on else DARK_EDGE
    c.disc(16, 16, 9.5, edge)
    c.disc(16, 16, 8, body)
    if on:
        c.disc(13, 13, 2.5, (255, 250, 210))
    c.rect(13, 26, 19, 30, edge)
    c.rect(14, 30, 18, 31, edge)
    if waiting:
        unknown_badge(c)
    return c


def socket(on, waiting):
    c = Canvas(ICON, ICON, KEY)
    plate = (250, 250, 246) if on else (220, 220, 216)
    c.rect(4, 4, 28, 28, DARK_EDGE)
    c.rect(5, 5, 27, 27, plate)
    c.disc(16, 16, 8.5, (200, 200, 196))
    c.disc(12.5, 16, 1.8, (40, 40, 40))
    c.disc(19.5, 16, 1.8, (40, 40, 40))
    c.rect(15, 7, 17, 9, (120, 120, 120))
    c.rect(15, 23, 17, 25, (120, 120, 120))
    lamp = (40, 200, 60) if on else (110, 110, 110)
    c.disc(24, 24, 2.5, lamp)
    if waiting:
        unknown_badge(c)
    return c


def dimmer_lamp(on, waiting):
    """A standing lamp with level bars beside it."""
    c = Canvas(ICON, ICON, KEY)
    shade_colour = LIT if on else DARK
    edge = LIT_EDGE if on else DARK_EDGE
    for row in range(10):
        half = 4 + row // 2
        c.rect(12 - half, 4 + row, 12 + half, 5 + row, shade_colour)
    c.rect(3, 14, 22, 15, edge)
    c.rect(11, 15, 13, 27, DARK_EDGE)
    c.rect(6, 27, 18, 29, DARK_EDGE)
    if on:
        c.line(12, 16, 6, 24, (255, 236, 150), 1)
        c.line(12, 16, 18, 24, (255, 236, 150), 1)
    bar_on = (255, 170, 0) if on else (120, 120, 120)
    for i in range(4):
        filled = on or i == 0
        c.rect(21 + 3 * i, 24 - 4 * i, 23 + 3 * i, 27, bar_on if filled else (190, 190, 190))
    if waiting:
        unknown_badge(c)
    return c


def status_mark(good):
    c = Canvas(ICON, ICON, KEY)
    colour = (30, 170, 60) if good else (210, 40, 40)
    c.disc(26, 26, 5, (255, 255, 255))
    c.disc(26, 26, 4, colour)
    return c


# Slots as the plan draws them: 0 on and settled, 1 off and settled, 2 on and not confirmed
# yet, 3 off and not confirmed yet; 4 and 5 are the status marks.
def picture_set(draw):
    return [draw(True, False), draw(False, False), draw(True, True), draw(False, True),
            status_mark(True), status_mark(False)]


ACTOR_PICTURES = {
    "lampe": picture_set(ceiling_lamp),
    "steckdose": picture_set(socket),
    "dimmer": picture_set(dimmer_lamp),
}
SLOT_SUFFIX = ["an", "aus", "an-sendet", "aus-sendet", "status-ok", "status-fehler"]


def slot_file(kind, slot):
    if slot >= 4:
        return "status-%s.bmp" % ("ok" if slot == 4 else "fehler")
    return "%s-%s.bmp" % (kind, SLOT_SUFFIX[slot])


# ---------------------------------------------------------------------------------------------
# Floor plans.


def walls(c, doors=(), windows=()):
    c.outline(0, 0, c.width, c.height, WALL, 6)
    for x0, y0, x1, y1 in windows:
        c.rect(x0, y0, x1, y1, WINDOW)
        c.outline(x0, y0, x1, y1, (90, 130, 160))
    for x0, y0, x1, y1 in doors:
        c.rect(x0, y0, x1, y1, DOOR)


def sofa(c, x, y, w, h, colour):
    c.rect(x, y, x + w, y + h, shade(colour, 0.75))
    c.rect(x + 4, y + 6, x + w - 4, y + h, colour)
    for i in range(1, 3):
        c.rect(x + 4 + (w - 8) * i // 3, y + 6, x + 5 + (w - 8) * i // 3, y + h, shade(colour, 0.8))


def table(c, x, y, w, h, colour, chairs=True):
    if chairs:
        for cx in range(x + 6, x + w - 6, 18):
            c.rect(cx, y - 8, cx + 10, y - 1, shade(colour, 0.8))
            c.rect(cx, y + h + 1, cx + 10, y + h + 8, shade(colour, 0.8))
    c.rect(x, y, x + w, y + h, colour)
    c.outline(x, y, x + w, y + h, shade(colour, 0.7))


def living_room():
    c = Canvas(PLAN_WIDTH, PLAN_HEIGHT, FLOOR_WOOD)
    c.stripes(6, 6, 234, 314, shade(FLOOR_WOOD, 0.93), 12)
    walls(c, doors=[(0, 210, 6, 250)], windows=[(60, 0, 180, 6), (234, 60, 240, 140)])
    c.rect(40, 160, 200, 266, (180, 70, 60))  # carpet
    c.outline(44, 164, 196, 262, (210, 150, 90), 2)
    sofa(c, 50, 272, 140, 34, (90, 110, 150))
    table(c, 95, 198, 50, 30, (150, 110, 70), chairs=False)
    c.rect(80, 8, 160, 20, (60, 60, 60))  # television bench
    c.rect(90, 10, 150, 14, (20, 20, 24))
    c.disc(214, 294, 12, (70, 140, 70))  # plant
    c.disc(214, 294, 6, (50, 110, 50))
    return c


def kitchen():
    c = Canvas(PLAN_WIDTH, PLAN_HEIGHT, FLOOR_TILE)
    c.tiles(6, 6, 234, 314, shade(FLOOR_TILE, 0.9), 20)
    walls(c, doors=[(100, 314, 140, 320)], windows=[(234, 160, 240, 240)])
    counter = (236, 236, 230)
    c.rect(6, 6, 234, 34, counter)  # worktop along the top wall
    c.rect(6, 34, 34, 216, counter)  # and down the left wall
    c.outline(6, 6, 234, 34, (160, 160, 150))
    c.outline(6, 34, 34, 216, (160, 160, 150))
    for cx in (150, 172):  # hob
        for cy in (13, 27):
            c.ring(cx, cy, 5, (50, 50, 50), 1.5)
    c.rect(90, 10, 124, 30, (190, 200, 210))  # sink
    c.outline(90, 10, 124, 30, (120, 130, 140))
    c.rect(200, 8, 232, 34, (250, 250, 252))  # fridge
    c.outline(200, 8, 232, 34, (140, 140, 150))
    table(c, 110, 184, 90, 54, (170, 130, 90))
    return c


def bedroom():
    c = Canvas(PLAN_WIDTH, PLAN_HEIGHT, FLOOR_CARPET)
    walls(c, doors=[(234, 260, 240, 300)], windows=[(0, 86, 6, 172)])
    c.rect(60, 76, 180, 238, (245, 245, 240))  # bed
    c.outline(60, 76, 180, 238, (150, 150, 160), 2)
    c.rect(70, 84, 115, 106, (255, 255, 255))  # pillows
    c.rect(125, 84, 170, 106, (255, 255, 255))
    c.rect(62, 116, 178, 236, (120, 150, 190))  # blanket
    c.rect(62, 116, 178, 120, (100, 130, 170))
    c.rect(30, 78, 56, 102, (150, 110, 70))  # bedside tables
    c.rect(184, 78, 210, 102, (150, 110, 70))
    c.rect(6, 272, 150, 314, (180, 150, 110))  # wardrobe
    c.outline(6, 272, 150, 314, (120, 90, 60))
    c.rect(78, 272, 79, 314, (120, 90, 60))
    return c


def hallway():
    c = Canvas(PLAN_WIDTH, PLAN_HEIGHT, FLOOR_STONE)
    c.tiles(6, 6, 234, 314, shade(FLOOR_STONE, 0.9), 30)
    walls(c, doors=[(100, 314, 140, 320), (0, 64, 6, 104), (234, 64, 240, 104), (0, 194, 6, 234),
                    (234, 194, 240, 234)])
    c.rect(90, 274, 150, 304, (150, 60, 50))  # door mat
    c.outline(92, 276, 148, 302, (110, 40, 35), 2)
    c.rect(180, 216, 232, 276, (160, 120, 80))  # shoe cabinet
    c.outline(180, 216, 232, 276, (110, 80, 50))
    for step in range(7):  # stairs going up along the top wall
        c.rect(60 + step * 18, 8, 60 + step * 18 + 17, 50, shade((190, 160, 120), 1 - step * 0.04))
    c.line(60, 30, 190, 30, (120, 90, 60), 1)
    return c


# ---------------------------------------------------------------------------------------------
# The project: rooms and their actors.

# (name, plan drawing, plan file, actors); each actor is (element, name, pictures, x, y,
# system, hc, hc2, address). Dimmers keep 20 pixels free on their left and 15 above and below
# for their controls.
ROOMS = [
    ("Wohnzimmer", living_room, "wohnzimmer.bmp", [
        ("schalter", "Deckenlampe", "lampe", 104, 110, FS20, 11, 11, 1),
        ("schalter", "Fernseher", "steckdose", 184, 24, AB400, 2, 0, 3),
        ("dimmer", "Stehlampe", "dimmer", 32, 190, FS20, 11, 11, 2),
        ("dimmer", "Leselampe", "dimmer", 190, 190, IT, 1, 0, 4),
    ]),
    ("Küche", kitchen, "kueche.bmp", [
        ("schalter", "Arbeitslicht", "lampe", 100, 60, FS10, 3, 1, 1),
        ("schalter", "Kaffeemaschine", "steckdose", 60, 110, RS200, 7, 0, 2),
        ("dimmer", "Esstisch", "dimmer", 150, 134, FS20, 12, 12, 1),
    ]),
    ("Schlafzimmer", bedroom, "schlafzimmer.bmp", [
        ("schalter", "Deckenlampe", "lampe", 104, 24, FS20, 13, 13, 1),
        ("schalter", "Heizlüfter", "steckdose", 190, 250, AB601, 4, 0, 5),
        ("dimmer", "Nachtlicht", "dimmer", 28, 120, REV, 2, 3, 1),
    ]),
    ("Flur", hallway, "flur.bmp", [
        ("schalter", "Flurlicht", "lampe", 104, 130, IT, 1, 0, 1),
        ("schalter", "Außenlicht", "lampe", 40, 250, FS20, 14, 14, 1),
        ("dimmer", "Treppe", "dimmer", 120, 60, FS20, 14, 14, 2),
    ]),
]

# The gateway the actors name: an address set aside for documentation (RFC 5737), which no
# machine has, so frames to it can never come back to the program itself. Connected to a real
# Q-40, the program offers to move the actors to its address; run.sh's demo writes its copy
# with the simulator's.
GATEWAY = "198.51.100.40"


def xml_attr(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;").replace("'", "&apos;"))


def picture_path(file_name):
    return DIR_PLACEHOLDER + "/pictures/" + file_name


def project_text():
    """The project in the program's saved layout: four spaces per level, attributes in the
    order the program writes them, so a save without changes rewrites it byte for byte."""
    lines = ['<?xml version="0.1" standalone="no" ?>', "<config>"]
    for room, _, plan, actors in ROOMS:
        lines.append('    <raum name="%s">' % xml_attr(room))
        lines.append('        <picture name="%s" />' % xml_attr(picture_path(plan)))
        for element, name, kind, x, y, system, hc, hc2, address in actors:
            lines.append('        <%s name="%s">' % (element, xml_attr(name)))
            lines.append('            <position x="%d" y="%d" />' % (x, y))
            lines.append('            <q40actor ip="%s" system="%d" hc="%d" hc2="%d" address="%d" '
                         'value="0" />' % (GATEWAY, system, hc, hc2, address))
            for slot in range(6):
                lines.append('            <picture id="%d" name="%s" />'
                             % (slot, xml_attr(picture_path(slot_file(kind, slot)))))
            lines.append("        </%s>" % element)
        lines.append("    </raum>")
    lines.append("</config>")
    return "\n".join(lines) + "\n"


def outputs():
    """Every file this script makes, by its path, with its bytes."""
    files = {}
    for _, draw, plan, _ in ROOMS:
        files[os.path.join(PICTURES, plan)] = draw().bmp()
    for kind, pictures in ACTOR_PICTURES.items():
        for slot, picture in enumerate(pictures):
            files[os.path.join(PICTURES, slot_file(kind, slot))] = picture.bmp()
    # The program reads and writes project files one byte per character.
    files[TEMPLATE] = project_text().encode("latin-1")
    return files


def main():
    parser = argparse.ArgumentParser(description="Draws the example house.")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when a committed file differs from its drawing")
    args = parser.parse_args()
    files = outputs()
    if args.check:
        stale = []
        for path, data in sorted(files.items()):
            try:
                with open(path, "rb") as existing:
                    if existing.read() == data:
                        continue
            except OSError:
                pass
            stale.append(os.path.relpath(path, HERE))
        for name in stale:
            print("examples/%s is not what generate.py draws; run it and commit the result" % name)
        return 1 if stale else 0
    os.makedirs(PICTURES, exist_ok=True)
    for path, data in files.items():
        with open(path, "wb") as out:
            out.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
