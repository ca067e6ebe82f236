#!/usr/bin/env python3
"""Draws the application icon: a house with a lit window under three radio waves on a blue
tile. Writes res/icons/quorvel-mobile.svg, quorvel-mobile.png (256 pixels) and the smaller
quorvel-mobile-<size>.png next to them. Standard library only,
so it runs on a bare machine; the output is committed, so the build never needs it.

Usage: tools/make-icon.py [output-folder]   (default: res/icons beside this script's parent)
"""
import math
import os
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256)
SUPERSAMPLE = 4

# Geometry on a 256 x 256 canvas.
TILE_RADIUS = 44
TILE_TOP = (0x2f, 0x86, 0xd8)
TILE_BOTTOM = (0x14, 0x4c, 0x96)
WHITE = (0xff, 0xff, 0xff)
LIGHT = (0xff, 0xc8, 0x3a)
HOUSE = [(40, 132), (112, 68), (184, 132), (166, 132), (166, 214), (58, 214), (58, 132)]
WINDOW = (92, 148, 132, 188)  # left, top, right, bottom
WAVE_CENTRE = (164, 96)
WAVES = [(18, 28), (38, 48), (58, 68)]  # inner and outer radius of each arc
WAVE_FROM, WAVE_TO = -80.0, 10.0  # degrees, 0 = right, negative = up


def inside_tile(x, y):
    r = TILE_RADIUS
    cx = min(max(x, r), 256 - r)
    cy = min(max(y, r), 256 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and 0 <= x <= 256 and 0 <= y <= 256


def inside_polygon(x, y, points):
    inside = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def inside_wave(x, y):
    dx, dy = x - WAVE_CENTRE[0], y - WAVE_CENTRE[1]
    distance = math.hypot(dx, dy)
    angle = math.degrees(math.atan2(dy, dx))
    if not WAVE_FROM <= angle <= WAVE_TO:
        return False
    return any(inner <= distance <= outer for inner, outer in WAVES)


def colour_at(x, y):
    """The colour of one canvas point, or None outside the tile."""
    if not inside_tile(x, y):
        return None
    left, top, right, bottom = WINDOW
    if left <= x <= right and top <= y <= bottom:
        return LIGHT
    if inside_polygon(x, y, HOUSE) or inside_wave(x, y):
        return WHITE
    t = y / 256.0
    return tuple(round(a + (b - a) * t) for a, b in zip(TILE_TOP, TILE_BOTTOM))


def render(size):
    rows = []
    scale = 256.0 / size
    step = scale / SUPERSAMPLE
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    c = colour_at(px * scale + (sx + 0.5) * step, py * scale + (sy + 0.5) * step)
                    if c is not None:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            samples = SUPERSAMPLE * SUPERSAMPLE
            if a:
                row += bytes((r // a, g // a, b // a, 255 * a // samples))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def write_png(path, size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def arc_path(inner, outer):
    cx, cy = WAVE_CENTRE

    def point(radius, degrees):
        return cx + radius * math.cos(math.radians(degrees)), cy + radius * math.sin(math.radians(degrees))

    x0, y0 = point(outer, WAVE_FROM)
    x1, y1 = point(outer, WAVE_TO)
    x2, y2 = point(inner, WAVE_TO)
    x3, y3 = point(inner, WAVE_FROM)
    return (f"M{x0:.2f},{y0:.2f} A{outer},{outer} 0 0 1 {x1:.2f},{y1:.2f} "
            f"L{x2:.2f},{y2:.2f} A{inner},{inner} 0 0 0 {x3:.2f},{y3:.2f} Z")


def write_svg(path):
    def hex_colour(c):
        return "#%02x%02x%02x" % c

    house = " ".join(f"{x},{y}" for x, y in HOUSE)
    left, top, right, bottom = WINDOW
    waves = "\n".join(f'  <path d="{arc_path(i, o)}" fill="#ffffff"/>' for i, o in WAVES)
    with open(path, "w") as out:
        out.write(f"""<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <defs>
    <linearGradient id="tile" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{hex_colour(TILE_TOP)}"/>
      <stop offset="1" stop-color="{hex_colour(TILE_BOTTOM)}"/>
    </linearGradient>
  </defs>
  <rect width="256" height="256" rx="{TILE_RADIUS}" fill="url(#tile)"/>
  <polygon points="{house}" fill="#ffffff"/>
  <rect x="{left}" y="{top}" width="{right - left}" height="{bottom - top}" fill="{hex_colour(LIGHT)}"/>
{waves}
</svg>
""")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "res", "icons")
    os.makedirs(folder, exist_ok=True)
    write_svg(os.path.join(folder, "quorvel-mobile.svg"))
    for size in SIZES:
        # The largest size is the plain name that packaging and the about box use.
        name = "quorvel-mobile.png" if size == SIZES[-1] else f"quorvel-mobile-{size}.png"
        write_png(os.path.join(folder, name), size, render(size))


if __name__ == "__main__":
    main()
