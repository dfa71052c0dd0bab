#!/usr/bin/env python3
"""Generates the screens' sprite sheet: panels, buttons, bars, a shadow and the icons.

Standard library only; the output is byte-for-byte the same on every run, so the committed PNG and
JSON description change only when this file does. Run from the repository root:

    python3 tools/screens_content/ui_sprites.py

Writes resources/Screens/Sprites.json with resources/Screens/SpritesTexture.png. A sheet's "rect" is
[x, y, width, height] in pixels from the bottom-left corner, as the engine's sprite atlases read it.

Every sprite is drawn in white and greys: the images that show it tint it with a colour of the
screens' palette (game/content/ui_palette.h), so a grey of 0.6 becomes a darker shade of that
colour. Faces are pure white, so that a button's face shows exactly its palette colour.

To add a sprite, append it to SLICED or ICONS (never reorder them): each takes the next free cell,
so the sprites already placed keep their rectangles. Cells are kept apart by a clear gutter.
"""

import json
import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

SHEET_W, SHEET_H = 1024, 1024
CELL = 128
# Clear pixels between cells: a sprite drawn larger than its pixels samples half a pixel past its
# edge, which must read as nothing rather than as the neighbouring cell's edge.
GUTTER = 2
# Samples per pixel along each axis: edges are smoothed by the share of samples inside.
SUPERSAMPLE = 3


def png(width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


class Sheet:
    """An RGBA raster addressed from the top-left corner, as PNG rows are stored."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = bytearray(width * height * 4)

    def paint(self, x0, y0, w, h, shade):
        """Fills a w x h box from a function of (u, v) in 0..1 (v down) giving a grey level and an
        alpha, or None where the sprite is clear; each pixel averages its samples."""
        n = SUPERSAMPLE
        for y in range(h):
            for x in range(w):
                grey_sum = alpha_sum = 0.0
                for sy in range(n):
                    for sx in range(n):
                        value = shade((x + (sx + 0.5) / n) / w, (y + (sy + 0.5) / n) / h)
                        if value is None:
                            continue
                        grey, alpha = value
                        grey_sum += grey * alpha
                        alpha_sum += alpha
                if alpha_sum <= 0.0:
                    continue
                grey = grey_sum / alpha_sum
                alpha = alpha_sum / (n * n)
                i = ((y0 + y) * self.width + x0 + x) * 4
                level = int(round(grey * 255))
                self.pixels[i:i + 4] = bytes((level, level, level, int(round(alpha * 255))))


# --- Shapes: predicates over (u, v) in 0..1, v down -----------------------------------------------

def circle(cx, cy, r):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda u, v: r0 * r0 <= (u - cx) ** 2 + (v - cy) ** 2 <= r1 * r1


def box(x0, y0, x1, y1):
    return lambda u, v: x0 <= u <= x1 and y0 <= v <= y1


def rounded(x0, y0, x1, y1, r):
    def inside(u, v):
        cx = min(max(u, x0 + r), x1 - r)
        cy = min(max(v, y0 + r), y1 - r)
        return x0 <= u <= x1 and y0 <= v <= y1 and (u - cx) ** 2 + (v - cy) ** 2 <= r * r
    return inside


def polygon(points):
    def inside(u, v):
        crossings = 0
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            if (y1 > v) != (y2 > v) and u < x1 + (v - y1) * (x2 - x1) / (y2 - y1):
                crossings += 1
        return crossings % 2 == 1
    return inside


def segment(ax, ay, bx, by, width):
    """A stroke of the given width with round ends."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def inside(u, v):
        t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / length2))
        return (u - ax - t * dx) ** 2 + (v - ay - t * dy) ** 2 <= (width / 2) ** 2
    return inside


def polyline(points, width):
    parts = [segment(a[0], a[1], b[0], b[1], width) for a, b in zip(points, points[1:])]
    return lambda u, v: any(p(u, v) for p in parts)


def arc(cx, cy, r, width, start, end):
    """Part of a ring between two angles in degrees (0 to the right, counter-clockwise, v down)."""
    def inside(u, v):
        d = math.hypot(u - cx, v - cy)
        if abs(d - r) > width / 2:
            return False
        angle = math.degrees(math.atan2(cy - v, u - cx)) % 360
        return (start <= angle <= end) if start <= end else (angle >= start or angle <= end)
    return inside


def union(*shapes):
    return lambda u, v: any(s(u, v) for s in shapes)


def minus(shape, *holes):
    return lambda u, v: shape(u, v) and not any(h(u, v) for h in holes)


def star_points(cx, cy, outer, inner, spikes=5):
    points = []
    for k in range(spikes * 2):
        r = outer if k % 2 == 0 else inner
        angle = -math.pi / 2 + k * math.pi / spikes
        points.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
    return points


def layers(*pairs):
    """Shapes painted in order, each with its grey level: the last one a sample falls in wins."""
    def shade(u, v):
        result = None
        for shape, grey in pairs:
            if shape(u, v):
                result = (grey, 1.0)
        return result
    return shade


# Two tones for the icons: the body, and its details drawn a shade darker of the same tint.
BODY = 1.0
DETAIL = 0.62
DEEP = 0.42


# --- Nine-sliced shapes --------------------------------------------------------------------------

def panel(u, v):
    return (1.0, 1.0) if rounded(0.0, 0.0, 1.0, 1.0, 0.3)(u, v) else None


def panel_outline(u, v):
    outer = rounded(0.0, 0.0, 1.0, 1.0, 0.3)
    inner = rounded(0.06, 0.06, 0.94, 0.94, 0.24)
    return (1.0, 1.0) if outer(u, v) and not inner(u, v) else None


def button(u, v):
    # A raised face over a darker lip at the bottom, framed by a thin darker line.
    if not rounded(0.0, 0.0, 1.0, 1.0, 0.3)(u, v):
        return None
    if not rounded(0.035, 0.035, 0.965, 0.965, 0.27)(u, v):
        return (DEEP, 1.0)
    if not rounded(0.035, 0.035, 0.965, 0.86, 0.26)(u, v):
        return (DETAIL, 1.0)
    # A soft highlight along the top of the face.
    if v < 0.3 and rounded(0.12, 0.09, 0.88, 0.3, 0.1)(u, v):
        return (1.0, 1.0)
    return (1.0, 1.0)


def button_round(u, v):
    if not circle(0.5, 0.5, 0.5)(u, v):
        return None
    if not circle(0.5, 0.5, 0.465)(u, v):
        return (DEEP, 1.0)
    if not circle(0.5, 0.46, 0.43)(u, v):
        return (DETAIL, 1.0)
    return (1.0, 1.0)


def shadow(u, v):
    # Black is the tint's job: the sprite is a white cloud fading out over its outer third.
    x = min(max(u, 0.45), 0.55)
    y = min(max(v, 0.45), 0.55)
    d = math.hypot(u - x, v - y)
    alpha = max(0.0, min(1.0, (0.45 - d) / 0.4))
    alpha = alpha * alpha * (3 - 2 * alpha)
    return (1.0, alpha) if alpha > 0 else None


# The bars are twice as wide as they are high: their shapes are drawn in (2u, v) so that the round
# ends stay round.
def bar_frame(u, v):
    # A pill: a darker frame round a white track that the tint colours.
    if not rounded(0.0, 0.0, 2.0, 1.0, 0.5)(2 * u, v):
        return None
    if not rounded(0.08, 0.08, 1.92, 0.92, 0.42)(2 * u, v):
        return (DETAIL, 1.0)
    return (1.0, 1.0)


def bar_fill(u, v):
    if not rounded(0.0, 0.0, 2.0, 1.0, 0.5)(2 * u, v):
        return None
    # A lighter upper half reads as a rounded tube.
    return (1.0, 1.0) if v < 0.55 else (0.82, 1.0)


# name, width, height, shade, border [left, bottom, right, top]
SLICED = [
    ("Panel", 128, 128, panel, [40, 40, 40, 40]),
    ("PanelOutline", 128, 128, panel_outline, [40, 40, 40, 40]),
    ("Button", 128, 128, button, [40, 40, 40, 40]),
    ("ButtonRound", 128, 128, button_round, None),
    ("Shadow", 128, 128, shadow, [56, 56, 56, 56]),
    ("BarFrame", 128, 64, bar_frame, [30, 30, 30, 30]),
    ("BarFill", 128, 64, bar_fill, [30, 30, 30, 30]),
]


# --- Icons ----------------------------------------------------------------------------------------

def icon_close():
    cross = union(segment(0.22, 0.22, 0.78, 0.78, 0.17), segment(0.78, 0.22, 0.22, 0.78, 0.17))
    return layers((cross, BODY))


def icon_coin():
    return layers((circle(0.5, 0.5, 0.44), BODY), (ring(0.5, 0.5, 0.3, 0.36), DETAIL),
                  (box(0.45, 0.3, 0.55, 0.7), DETAIL))


def icon_gem():
    outline = polygon([(0.28, 0.18), (0.72, 0.18), (0.92, 0.4), (0.5, 0.88), (0.08, 0.4)])
    crown = polygon([(0.28, 0.18), (0.72, 0.18), (0.92, 0.4), (0.08, 0.4)])
    middle = polygon([(0.34, 0.4), (0.66, 0.4), (0.5, 0.88)])
    return layers((outline, DETAIL), (crown, BODY), (middle, 0.8))


def icon_trophy():
    cup = polygon([(0.24, 0.14), (0.76, 0.14), (0.7, 0.42), (0.58, 0.56), (0.42, 0.56), (0.3, 0.42)])
    handles = union(ring(0.24, 0.3, 0.07, 0.13), ring(0.76, 0.3, 0.07, 0.13))
    stem = box(0.44, 0.54, 0.56, 0.72)
    base = rounded(0.28, 0.72, 0.72, 0.86, 0.03)
    return layers((handles, DETAIL), (cup, BODY), (stem, DETAIL), (base, BODY),
                  (box(0.36, 0.76, 0.64, 0.8), DETAIL))


def icon_star_empty():
    outer = polygon(star_points(0.5, 0.54, 0.46, 0.2))
    inner = polygon(star_points(0.5, 0.54, 0.3, 0.12))
    return layers((minus(outer, inner), BODY))


def icon_star_full():
    outer = polygon(star_points(0.5, 0.54, 0.46, 0.2))
    inner = polygon(star_points(0.5, 0.54, 0.3, 0.12))
    return layers((outer, DETAIL), (inner, BODY))


def icon_lock():
    shackle = minus(arc(0.5, 0.42, 0.2, 0.1, 0, 180), box(0, 0.42, 1, 1))
    legs = union(box(0.25, 0.4, 0.35, 0.5), box(0.65, 0.4, 0.75, 0.5))
    body = rounded(0.18, 0.46, 0.82, 0.9, 0.08)
    hole = union(circle(0.5, 0.62, 0.07), box(0.47, 0.62, 0.53, 0.76))
    return layers((union(shackle, legs), DETAIL), (body, BODY), (hole, DEEP))


def icon_play():
    return layers((polygon([(0.28, 0.14), (0.86, 0.5), (0.28, 0.86)]), BODY))


def icon_video():
    body = rounded(0.08, 0.28, 0.68, 0.76, 0.08)
    lens = polygon([(0.64, 0.46), (0.94, 0.28), (0.94, 0.76), (0.64, 0.58)])
    reels = union(circle(0.24, 0.2, 0.1), circle(0.48, 0.2, 0.1))
    return layers((reels, DETAIL), (body, BODY), (lens, BODY), (circle(0.24, 0.5, 0.06), DETAIL))


def icon_gear():
    def teeth(u, v):
        angle = math.atan2(v - 0.5, u - 0.5)
        r = math.hypot(u - 0.5, v - 0.5)
        tooth = math.cos(8 * angle) > 0.2
        return r <= (0.45 if tooth else 0.35)
    return layers((minus(teeth, circle(0.5, 0.5, 0.14)), BODY), (ring(0.5, 0.5, 0.14, 0.2), DETAIL))


def speaker():
    return polygon([(0.08, 0.38), (0.26, 0.38), (0.5, 0.16), (0.5, 0.84), (0.26, 0.62), (0.08, 0.62)])


def icon_sound_on():
    waves = union(arc(0.5, 0.5, 0.18, 0.07, 300, 60), arc(0.5, 0.5, 0.32, 0.07, 305, 55))
    return layers((speaker(), BODY), (waves, BODY))


def icon_sound_off():
    cross = union(segment(0.62, 0.36, 0.9, 0.64, 0.08), segment(0.9, 0.36, 0.62, 0.64, 0.08))
    return layers((speaker(), BODY), (cross, BODY))


def icon_vibration():
    phone = rounded(0.32, 0.12, 0.68, 0.88, 0.07)
    screen = rounded(0.37, 0.2, 0.63, 0.74, 0.02)
    zig_left = polyline([(0.22, 0.3), (0.12, 0.4), (0.22, 0.5), (0.12, 0.6), (0.22, 0.7)], 0.05)
    zig_right = polyline([(0.78, 0.3), (0.88, 0.4), (0.78, 0.5), (0.88, 0.6), (0.78, 0.7)], 0.05)
    return layers((phone, BODY), (screen, DETAIL), (union(zig_left, zig_right), BODY))


def icon_cart():
    handle = polyline([(0.06, 0.2), (0.2, 0.2), (0.3, 0.64), (0.8, 0.64)], 0.07)
    basket = polygon([(0.24, 0.3), (0.92, 0.3), (0.82, 0.58), (0.3, 0.58)])
    wheels = union(circle(0.36, 0.8, 0.08), circle(0.74, 0.8, 0.08))
    slats = union(box(0.45, 0.3, 0.49, 0.58), box(0.63, 0.3, 0.67, 0.58))
    return layers((handle, BODY), (basket, BODY), (slats, DETAIL), (wheels, BODY))


def icon_car():
    body = rounded(0.06, 0.44, 0.94, 0.72, 0.08)
    cabin = polygon([(0.24, 0.46), (0.34, 0.24), (0.66, 0.24), (0.78, 0.46)])
    windows = union(polygon([(0.32, 0.44), (0.38, 0.3), (0.49, 0.3), (0.49, 0.44)]),
                    polygon([(0.53, 0.44), (0.53, 0.3), (0.63, 0.3), (0.7, 0.44)]))
    wheels = union(circle(0.27, 0.72, 0.12), circle(0.73, 0.72, 0.12))
    hubs = union(circle(0.27, 0.72, 0.05), circle(0.73, 0.72, 0.05))
    return layers((cabin, BODY), (windows, DETAIL), (body, BODY), (wheels, DEEP), (hubs, BODY))


def icon_garage():
    house = polygon([(0.5, 0.08), (0.94, 0.4), (0.94, 0.9), (0.06, 0.9), (0.06, 0.4)])
    door = box(0.22, 0.46, 0.78, 0.9)
    lines = union(*[box(0.22, y, 0.78, y + 0.04) for y in (0.54, 0.64, 0.74, 0.84)])
    return layers((house, BODY), (door, DETAIL), (lines, DEEP))


def icon_gift():
    lid = rounded(0.1, 0.3, 0.9, 0.46, 0.03)
    boxed = box(0.16, 0.46, 0.84, 0.9)
    ribbon = union(box(0.44, 0.3, 0.56, 0.9))
    bow = union(ring(0.38, 0.22, 0.03, 0.09), ring(0.62, 0.22, 0.03, 0.09))
    return layers((bow, BODY), (boxed, BODY), (lid, BODY), (ribbon, DETAIL), (box(0.16, 0.46, 0.84, 0.5), DETAIL))


def icon_chest():
    lid = union(minus(circle(0.5, 0.5, 0.4), box(0, 0.44, 1, 1)), box(0.1, 0.4, 0.9, 0.46))
    lid = lambda u, v, _lid=lid: _lid(u, v) and 0.1 <= u <= 0.9
    body = box(0.1, 0.48, 0.9, 0.86)
    bands = union(box(0.22, 0.14, 0.3, 0.86), box(0.7, 0.14, 0.78, 0.86))
    plate = rounded(0.42, 0.4, 0.58, 0.6, 0.03)
    return layers((lid, BODY), (body, BODY), (box(0.1, 0.45, 0.9, 0.49), DEEP),
                  (lambda u, v: bands(u, v) and (lid(u, v) or body(u, v)), DETAIL), (plate, DEEP),
                  (circle(0.5, 0.48, 0.03), BODY))


def icon_arrow():
    return layers((union(box(0.1, 0.42, 0.6, 0.58), polygon([(0.5, 0.18), (0.92, 0.5), (0.5, 0.82)])), BODY))


def icon_check():
    return layers((polyline([(0.16, 0.52), (0.4, 0.76), (0.84, 0.26)], 0.16), BODY))


def icon_leaderboard():
    return layers((box(0.36, 0.24, 0.64, 0.88), BODY), (box(0.08, 0.46, 0.36, 0.88), DETAIL),
                  (box(0.64, 0.58, 0.92, 0.88), DETAIL), (box(0.46, 0.36, 0.54, 0.54), DEEP))


def icon_crown():
    crown = polygon([(0.1, 0.3), (0.32, 0.52), (0.5, 0.22), (0.68, 0.52), (0.9, 0.3), (0.82, 0.76), (0.18, 0.76)])
    band = box(0.18, 0.68, 0.82, 0.8)
    jewels = union(circle(0.1, 0.28, 0.06), circle(0.5, 0.2, 0.06), circle(0.9, 0.28, 0.06))
    return layers((crown, BODY), (band, DETAIL), (jewels, BODY), (circle(0.5, 0.74, 0.04), BODY))


def icon_key():
    bow = minus(circle(0.28, 0.5, 0.2), circle(0.28, 0.5, 0.08))
    shaft = box(0.42, 0.45, 0.92, 0.55)
    teeth = union(box(0.72, 0.55, 0.8, 0.7), box(0.84, 0.55, 0.92, 0.66))
    return layers((bow, BODY), (shaft, BODY), (teeth, DETAIL))


BOLT = [(0.62, 0.02), (0.18, 0.58), (0.46, 0.58), (0.34, 0.98), (0.84, 0.40), (0.55, 0.40), (0.74, 0.02)]


def icon_bolt():
    return layers((polygon(BOLT), BODY))


def icon_edit():
    body = segment(0.34, 0.66, 0.8, 0.2, 0.2)
    tip = polygon([(0.12, 0.88), (0.2, 0.6), (0.4, 0.8)])
    return layers((body, BODY), (tip, DETAIL), (segment(0.74, 0.26, 0.82, 0.18, 0.2), DEEP))


ICONS = [
    ("IconClose", icon_close),
    ("IconCoin", icon_coin),
    ("IconGem", icon_gem),
    ("IconTrophy", icon_trophy),
    ("IconStarEmpty", icon_star_empty),
    ("IconStarFull", icon_star_full),
    ("IconLock", icon_lock),
    ("IconPlay", icon_play),
    ("IconVideo", icon_video),
    ("IconSettings", icon_gear),
    ("IconSoundOn", icon_sound_on),
    ("IconSoundOff", icon_sound_off),
    ("IconVibration", icon_vibration),
    ("IconShop", icon_cart),
    ("IconCar", icon_car),
    ("IconGarage", icon_garage),
    ("IconGift", icon_gift),
    ("IconChest", icon_chest),
    ("IconArrow", icon_arrow),
    ("IconCheck", icon_check),
    ("IconLeaderboard", icon_leaderboard),
    ("IconCrown", icon_crown),
    ("IconKey", icon_key),
    ("IconBolt", icon_bolt),
    ("IconEdit", icon_edit),
]


def build():
    sheet = Sheet(SHEET_W, SHEET_H)
    sprites = []
    pitch = CELL + GUTTER
    columns = SHEET_W // pitch

    def place(index, name, w, h, shade, border=None):
        x0, y0 = (index % columns) * pitch, (index // columns) * pitch
        sheet.paint(x0, y0, w, h, shade)
        entry = {"name": name, "rect": [x0, SHEET_H - (y0 + h), w, h]}
        if border:
            entry["border"] = border
        sprites.append(entry)

    # The shapes fill the first cells in order, then the icons: one cell each.
    for index, (name, w, h, shade, border) in enumerate(SLICED):
        place(index, name, w, h, shade, border)
    first_icon = len(SLICED)
    for offset, (name, make) in enumerate(ICONS):
        place(first_icon + offset, name, CELL, CELL, make())

    os.makedirs(os.path.join(ROOT, "resources/Screens"), exist_ok=True)
    with open(os.path.join(ROOT, "resources/Screens/SpritesTexture.png"), "wb") as out:
        out.write(png(SHEET_W, SHEET_H, sheet.pixels))
    with open(os.path.join(ROOT, "resources/Screens/Sprites.json"), "wb") as out:
        out.write((json.dumps({"texture": "Screens/SpritesTexture", "pixelsPerUnit": 100, "sprites": sprites},
                              indent=2) + "\n").encode("utf-8"))


if __name__ == "__main__":
    build()
