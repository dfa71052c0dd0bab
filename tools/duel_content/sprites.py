#!/usr/bin/env python3
"""Generates the duel's sprite sheets: the opponents' country flags and the in-match display's shapes.

Standard library only; the output is byte-for-byte the same on every run, so the committed PNGs and
JSON descriptions change only when this file does. Run from the repository root:

    python3 tools/duel_content/sprites.py

Writes resources/Player/Flags.json with resources/Player/FlagsTexture.png, and resources/Hud/Sprites.json
with resources/Hud/SpritesTexture.png. A sheet's "rect" is [x, y, width, height] in pixels from the
bottom-left corner, as the engine's sprite atlases read it.
"""

import json
import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


class Canvas:
    """An RGBA raster addressed from the top-left corner, as PNG rows are stored."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = bytearray(width * height * 4)

    def put(self, x, y, rgba):
        if 0 <= x < self.width and 0 <= y < self.height:
            i = (y * self.width + x) * 4
            self.pixels[i:i + 4] = bytes(rgba)

    def fill(self, x0, y0, w, h, rgba):
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                self.put(x, y, rgba)

    def shape(self, x0, y0, w, h, coverage, rgba):
        """Paints the pixels of a w x h box whose centre sample (u, v in 0..1) the test accepts."""
        for y in range(h):
            for x in range(w):
                if coverage((x + 0.5) / w, (y + 0.5) / h):
                    self.put(x0 + x, y0 + y, rgba)

    def png(self):
        raw = b"".join(b"\x00" + bytes(self.pixels[y * self.width * 4:(y + 1) * self.width * 4])
                       for y in range(self.height))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as out:
        out.write(data)


def sheet_json(texture, sprites, pixels_per_unit=100):
    return (json.dumps({"texture": texture, "pixelsPerUnit": pixels_per_unit, "sprites": sprites}, indent=2) +
            "\n").encode("utf-8")


def rect_from_bottom(canvas, x, top, w, h):
    return [x, canvas.height - (top + h), w, h]


# --- Flags ---------------------------------------------------------------------------------------

FLAG_W, FLAG_H = 60, 40
FLAG_COLUMNS, FLAG_ROWS = 6, 4

RED = (206, 17, 38, 255)
WHITE = (255, 255, 255, 255)
BLUE = (0, 56, 168, 255)
GREEN = (0, 122, 61, 255)
YELLOW = (252, 209, 22, 255)
BLACK = (20, 20, 20, 255)
ORANGE = (255, 136, 62, 255)
SKY = (108, 172, 228, 255)
MAROON = (128, 24, 48, 255)
TEAL = (0, 128, 128, 255)

# Invented flags: stripes, crosses, discs and chevrons in a few colours. Each entry is a list of
# (coverage test, colour), painted in order over the flag's box.
def stripes(colours, vertical):
    n = len(colours)
    return [((lambda k: (lambda u, v: int((u if vertical else v) * n) == k))(k), c) for k, c in enumerate(colours)]


def cross(field, colour, nordic):
    cx = 0.36 if nordic else 0.5
    return [(lambda u, v: True, field), (lambda u, v: abs(u - cx) < 0.08 or abs(v - 0.5) < 0.12, colour)]


def disc(field, colour, radius=0.28):
    return [(lambda u, v: True, field),
            (lambda u, v: (u - 0.5) ** 2 * (FLAG_W / FLAG_H) ** 2 + (v - 0.5) ** 2 < radius ** 2, colour)]


def chevron(background, colour):
    return background + [(lambda u, v: u < 0.4 * (1.0 - abs(v - 0.5) * 2.0), colour)]


def star(field, colour):
    def inside(u, v):
        x = (u - 0.5) * FLAG_W / FLAG_H
        y = 0.5 - v
        angle = math.atan2(y, x)
        r = math.hypot(x, y)
        spike = 0.5 + 0.5 * math.cos(5 * (angle - math.pi / 2))
        return r < 0.12 + 0.16 * spike
    return [(lambda u, v: True, field), (inside, colour)]


FLAGS = [
    stripes([RED, WHITE, BLUE], False),
    stripes([GREEN, WHITE, RED], True),
    stripes([BLACK, RED, YELLOW], False),
    stripes([BLUE, WHITE, RED], True),
    stripes([ORANGE, WHITE, GREEN], True),
    stripes([WHITE, RED], False),
    cross(RED, WHITE, True),
    cross(BLUE, YELLOW, True),
    cross(WHITE, RED, False),
    disc(WHITE, RED),
    disc(GREEN, RED),
    disc(SKY, YELLOW, 0.22),
    chevron(stripes([BLACK, WHITE, GREEN], False), RED),
    chevron(stripes([BLUE, YELLOW], False), WHITE),
    star(RED, YELLOW),
    star(BLUE, WHITE),
    stripes([SKY, WHITE, SKY], False),
    stripes([MAROON, WHITE], True),
    stripes([TEAL, YELLOW, TEAL], True),
    stripes([GREEN, YELLOW, RED], True),
    cross(GREEN, WHITE, False),
    disc(BLACK, YELLOW, 0.25),
    chevron(stripes([RED, WHITE], False), BLUE),
    star(GREEN, WHITE),
]


def build_flags():
    canvas = Canvas(FLAG_W * FLAG_COLUMNS, FLAG_H * FLAG_ROWS)
    sprites = []
    for index, layers in enumerate(FLAGS):
        column, row = index % FLAG_COLUMNS, index // FLAG_COLUMNS
        x0, y0 = column * FLAG_W, row * FLAG_H
        for coverage, colour in layers:
            canvas.shape(x0, y0, FLAG_W, FLAG_H, coverage, colour)
        # A thin dark frame keeps light flags visible over a light road.
        for x in range(FLAG_W):
            canvas.put(x0 + x, y0, BLACK)
            canvas.put(x0 + x, y0 + FLAG_H - 1, BLACK)
        for y in range(FLAG_H):
            canvas.put(x0, y0 + y, BLACK)
            canvas.put(x0 + FLAG_W - 1, y0 + y, BLACK)
        sprites.append({"name": "Flag_%02d" % index, "rect": rect_from_bottom(canvas, x0, y0, FLAG_W, FLAG_H)})
    write("resources/Player/FlagsTexture.png", canvas.png())
    write("resources/Player/Flags.json", sheet_json("Player/FlagsTexture", sprites))


# --- The in-match display ------------------------------------------------------------------------

CLEAR = (0, 0, 0, 0)


def rounded_box(size, radius):
    def inside(u, v):
        x, y = u * size, v * size
        cx = min(max(x, radius), size - radius)
        cy = min(max(y, radius), size - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def ring(inner):
    def inside(u, v):
        r = math.hypot(u - 0.5, v - 0.5) * 2.0
        return inner <= r <= 1.0
    return inside


BOLT = [(0.62, 0.02), (0.18, 0.58), (0.46, 0.58), (0.34, 0.98), (0.84, 0.40), (0.55, 0.40), (0.74, 0.02)]


def polygon(points):
    def inside(u, v):
        crossings = 0
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            if (y1 > v) != (y2 > v) and u < x1 + (v - y1) * (x2 - x1) / (y2 - y1):
                crossings += 1
        return crossings % 2 == 1
    return inside


# Clear pixels between the display's sprites: a sprite drawn larger than its pixels samples half a
# pixel past its edge, which must read as nothing rather than as its neighbour's edge.
GUTTER = 2


def build_hud():
    canvas = Canvas(512, 384)
    sprites = []

    def add(name, x0, y0, w, h, coverage, border=None, colour=WHITE):
        canvas.shape(x0, y0, w, h, coverage, colour)
        entry = {"name": name, "rect": rect_from_bottom(canvas, x0, y0, w, h)}
        if border:
            entry["border"] = border
        sprites.append(entry)

    # Sliced panels and bars: white, tinted by the images that use them.
    step = 64 + GUTTER
    add("Panel", 0, 0, 64, 64, rounded_box(64, 16), [16, 16, 16, 16])
    add("Bar", step, 0, 64, 32, lambda u, v: rounded_box(64, 14)(u, 0.25 + v * 0.5), [14, 14, 14, 14])
    add("Circle", 2 * step, 0, 64, 64, lambda u, v: math.hypot(u - 0.5, v - 0.5) <= 0.5)
    add("Bolt", 3 * step, 0, 64, 64, polygon(BOLT))
    # The RPM dial's ring (filled radially by its red and green sections) and its needle.
    add("Ring", 0, step, 256, 256, ring(0.72))
    add("Needle", 256 + GUTTER, step, 16, 64, lambda u, v: abs(u - 0.5) <= 0.5 * (0.3 + 0.7 * v))
    # The start needle's half circle: green in the middle, red towards both edges.
    half_x = 256 + 16 + 2 * GUTTER
    for y in range(64):
        for x in range(128):
            u, v = (x + 0.5) / 128, (y + 0.5) / 64
            dx, dy = (u - 0.5) * 2.0, (1.0 - v)
            r = math.hypot(dx, dy)
            if 0.6 <= r <= 1.0:
                edge = min(1.0, abs(math.atan2(dx, dy)) / (math.pi / 2))
                colour = (int(60 + 180 * edge), int(200 - 140 * edge), 60, 255)
                canvas.put(half_x + x, step + y, colour)
    sprites.append({"name": "HalfCircle", "rect": rect_from_bottom(canvas, half_x, step, 128, 64)})
    write("resources/Hud/SpritesTexture.png", canvas.png())
    write("resources/Hud/Sprites.json", sheet_json("Hud/SpritesTexture", sprites))


if __name__ == "__main__":
    build_flags()
    build_hud()
