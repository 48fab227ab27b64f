#!/usr/bin/env python3
"""Draws the program's pictures into assets/Graphics: the window background
texture Form.png, the logo Logo.png of the splash and about windows, the
window icons (Tarvin.ico for the main window, MsgDlg.ico for the message
window), the scalable icon Tarvin.svg and the menu pictures in Images/, named
after the menu items; and the program's icon at the icon theme's sizes into
packaging/icons. The hard-edged menu pictures have only a few colours, so the
menu tints them; the smooth ones are shown as drawn. Standard library only;
the same run always gives the same bytes."""

import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
GRAPHICS = os.path.join(ROOT, "assets", "Graphics")
# The icon theme's sizes, for the desktop and software centres.
ICONS = os.path.join(ROOT, "packaging", "icons")
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)


# --- file formats -----------------------------------------------------------

def png_bytes(width, height, rows, colour_type, channels, level=9):
    """rows: a list of byte strings, one per row, top first; level: zlib's
    compression level."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + row for row in rows)
    assert all(len(row) == width * channels for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, level))
            + chunk(b"IEND", b""))


def ico_bytes(images):
    """images: (size, pixels) with pixels a list of rows of (r, g, b, a), top
    first; stored as 32-bit device-independent bitmaps with their masks."""
    entries, bodies = [], []
    offset = 6 + 16 * len(images)
    for size, pixels in images:
        info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        colour = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
        mask_row = ((size + 31) // 32) * 4
        mask = bytearray()
        for row in reversed(pixels):
            bits = bytearray(mask_row)
            for x, (_, _, _, a) in enumerate(row):
                if a == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        body = info + colour + bytes(mask)
        entries.append(struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(body), offset))
        bodies.append(body)
        offset += len(body)
    return struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + b"".join(bodies)


# --- the texture --------------------------------------------------------------

def lattice(ix, iy, period, seed):
    """A fixed pseudo-random value in 0 … 1 for a lattice point, repeating every
    period points so that the texture tiles."""
    h = ((ix % period) * 374761393 + (iy % period) * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def value_noise(x, y, cell, size, seed):
    period = size // cell
    fx, fy = x / cell, y / cell
    ix, iy = int(fx), int(fy)
    tx, ty = fx - ix, fy - iy
    tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
    top = lattice(ix, iy, period, seed) * (1 - tx) + lattice(ix + 1, iy, period, seed) * tx
    bottom = lattice(ix, iy + 1, period, seed) * (1 - tx) + lattice(ix + 1, iy + 1, period, seed) * tx
    return top * (1 - ty) + bottom * ty


def form_texture(size=128):
    """A quiet paper grain around a light grey: coarse clouds, finer fibres and
    a touch of single-pixel grain, all periodic in the tile's size."""
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            value = (0.5 * value_noise(x, y, 32, size, 1) + 0.3 * value_noise(x, y, 8, size, 2)
                     + 0.2 * value_noise(x, y, 2, size, 3))
            grain = lattice(x, y, size, 4) - 0.5
            row.append(max(0, min(255, round(150 + 40 * (value - 0.5) + 10 * grain))))
        rows.append(bytes(row))
    # Every start decodes it: stored uncompressed, that is a copy, a tenth of
    # a millisecond sooner, for 6 KiB more on the disk.
    return png_bytes(size, size, rows, 0, 1, level=0)


# --- the icons ----------------------------------------------------------------

def rounded_box(px, py, x0, y0, x1, y1, radius):
    """Signed distance to a rounded rectangle, negative inside."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius
    dx, dy = abs(px - cx) - hx, abs(py - cy) - hy
    outside = math.hypot(max(dx, 0), max(dy, 0))
    return outside + min(max(dx, dy), 0) - radius


def segment(px, py, ax, ay, bx, by, width):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - ax - t * vx, py - ay - t * vy) - width / 2


def disc(px, py, cx, cy, radius):
    return math.hypot(px - cx, py - cy) - radius


def arc(px, py, cx, cy, radius, start, end, width):
    """A stroke along a circle from angle start to end (degrees, clockwise from
    the right, y down)."""
    angle = math.degrees(math.atan2(py - cy, px - cx)) % 360
    span = (end - start) % 360
    if (angle - start) % 360 <= span:
        return abs(math.hypot(px - cx, py - cy) - radius) - width / 2
    ends = [(cx + radius * math.cos(math.radians(a)), cy + radius * math.sin(math.radians(a))) for a in (start, end)]
    return min(math.hypot(px - ex, py - ey) for ex, ey in ends) - width / 2


# The emblem, the one drawing behind the program's icons, its logo and the
# scalable icon: layers bottom first, each a colour and its shapes on a
# 64-unit square.
EMBLEM = [
    ((0x3A, 0x6E, 0xA5), [("box", 4, 10, 60, 54, 8)]),
    ((0xFF, 0xFF, 0xFF), [("arc", 22, 26, 6, 180, 90, 4.5), ("line", 22, 32, 22, 36, 4.5), ("disc", 22, 43, 2.8)]),
    ((0xFF, 0xD2, 0x4A), [("line", 45, 19, 45, 35, 5), ("disc", 45, 43, 2.8)]),
]

SHAPE_DISTANCES = {"box": rounded_box, "arc": arc, "line": segment, "disc": disc}


def tarvin_layers(px, py):
    """The emblem's layers at a point: (distance, colour)."""
    return [(min(SHAPE_DISTANCES[shape[0]](px, py, *shape[1:]) for shape in shapes), colour)
            for colour, shapes in EMBLEM]


def svg_shape(shape, fill):
    kind, *v = shape
    if kind == "box":
        x0, y0, x1, y1, radius = v
        return f'<rect x="{x0:g}" y="{y0:g}" width="{x1 - x0:g}" height="{y1 - y0:g}" rx="{radius:g}" fill="{fill}"/>'
    if kind == "disc":
        return f'<circle cx="{v[0]:g}" cy="{v[1]:g}" r="{v[2]:g}" fill="{fill}"/>'
    stroke = f'fill="none" stroke="{fill}" stroke-width="{v[-1]:g}" stroke-linecap="round"'
    if kind == "line":
        return f'<path d="M{v[0]:g} {v[1]:g}L{v[2]:g} {v[3]:g}" {stroke}/>'
    cx, cy, radius, start, end, _ = v
    ends = [(cx + radius * math.cos(math.radians(a)), cy + radius * math.sin(math.radians(a))) for a in (start, end)]
    large = 1 if (end - start) % 360 > 180 else 0
    return (f'<path d="M{ends[0][0]:g} {ends[0][1]:g}A{radius:g} {radius:g} 0 {large} 1 {ends[1][0]:g} {ends[1][1]:g}" '
            f'{stroke}/>')


def emblem_svg():
    """The emblem as a scalable picture: the same shapes, exactly."""
    lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">']
    for colour, shapes in EMBLEM:
        fill = "#%02x%02x%02x" % colour
        lines += ["  " + svg_shape(shape, fill) for shape in shapes]
    return ("\n".join(lines) + "\n</svg>\n").encode()


def bubble(px, py):
    body = rounded_box(px, py, 4, 8, 60, 46, 10)
    tail = max(segment(px, py, 16, 44, 12, 58, 0.1) - 6, py - 58, 44 - py)
    return min(body, tail)


def msgdlg_layers(px, py):
    return [(bubble(px, py), (0xF2, 0xB1, 0x34)),
            (min(disc(px, py, x, 27, 4.5) for x in (20, 32, 44)), (0xFF, 0xFF, 0xFF))]


def render(layers, size, samples=4):
    """Paints the layers with samples × samples points per pixel."""
    scale = 64 / size
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            red = green = blue = alpha = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    px, py = (x + (sx + 0.5) / samples) * scale, (y + (sy + 0.5) / samples) * scale
                    colour = None
                    for distance, layer_colour in layers(px, py):
                        if distance <= 0:
                            colour = layer_colour
                    if colour:
                        red, green, blue, alpha = red + colour[0], green + colour[1], blue + colour[2], alpha + 1
            if alpha:
                row.append((round(red / alpha), round(green / alpha), round(blue / alpha),
                            round(255 * alpha / samples ** 2)))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


# --- the menu pictures ----------------------------------------------------------

def ring(px, py, cx, cy, radius, width):
    return abs(math.hypot(px - cx, py - cy) - radius) - width / 2


def box(px, py, x0, y0, x1, y1):
    return rounded_box(px, py, x0, y0, x1, y1, 0.01)


def exit_layers(px, py):
    arrow = min(segment(px, py, 30, 32, 58, 32, 7), segment(px, py, 58, 32, 46, 20, 7),
                segment(px, py, 58, 32, 46, 44, 7))
    return [(box(px, py, 8, 4, 38, 60), (0x60, 0x60, 0x60)), (box(px, py, 13, 9, 33, 55), (0xE0, 0xE0, 0xE0)),
            (arrow, (0x20, 0x20, 0x20))]


def view_layers(px, py):
    eye = max(disc(px, py, 32, 60, 36), disc(px, py, 32, 4, 36))
    return [(eye, (0x30, 0x30, 0x30)), (eye + 4, (0xFF, 0xFF, 0xFF)), (disc(px, py, 32, 32, 10), (0x30, 0x30, 0x30))]


def page(px, py):
    return box(px, py, 12, 4, 52, 60)


def text_lines(px, py, top, count, x0=20, x1=44):
    return min(segment(px, py, x0, top + 10 * i, x1, top + 10 * i, 4) for i in range(count))


def viewlog_layers(px, py):
    return [(page(px, py), (0x40, 0x40, 0x40)), (page(px, py) + 3, (0xFF, 0xFF, 0xFF)),
            (text_lines(px, py, 16, 4), (0x40, 0x40, 0x40))]


def log_layers(px, py):
    cover = box(px, py, 10, 4, 54, 60)
    rings = min(disc(px, py, 10, y, 4) for y in (14, 26, 38, 50))
    return [(cover, (0x50, 0x50, 0x50)), (box(px, py, 18, 8, 50, 56), (0xFF, 0xFF, 0xFF)),
            (text_lines(px, py, 18, 4, 24, 44), (0x50, 0x50, 0x50)), (rings, (0x50, 0x50, 0x50))]


def parameters_layers(px, py):
    bullets = min(disc(px, py, 12, 14 + 18 * i, 5) for i in range(3))
    return [(bullets, (0x30, 0x30, 0x30)), (text_lines(px, py, 14, 3, 24, 56) - 0.5, (0x30, 0x30, 0x30))]


def gear_layers(px, py):
    angle = math.atan2(py - 32, px - 32)
    teeth = 22 + 6 * max(0.0, min(1.0, 2.5 * math.cos(8 * angle)))
    return [(math.hypot(px - 32, py - 32) - teeth, (0x5A, 0x6B, 0x80)), (disc(px, py, 32, 32, 8), (0xE8, 0xEC, 0xF0))]


def sounds_layers(px, py):
    body = min(box(px, py, 6, 22, 18, 42), max(segment(px, py, 14, 32, 32, 32, 0.1) - 20, px - 32, 14 - px))
    waves = min(max(ring(px, py, 30, 32, r, 4), 34 - px, abs(py - 32) - 0.6 * (px - 30)) for r in (14, 24))
    return [(body, (0x3A, 0x4A, 0x5C)), (waves, (0x2E, 0x8B, 0x57))]


def globe_layers(px, py):
    lines = min(ring(px, py, 32, 32, 26, 3), segment(px, py, 6, 32, 58, 32, 3), segment(px, py, 32, 6, 32, 58, 3),
                abs(math.hypot((px - 32) * 2.2, py - 32) - 26) - 2.5)
    return [(disc(px, py, 32, 32, 27), (0x4A, 0x90, 0xD9)), (lines, (0xFF, 0xFF, 0xFF))]


def house_layers(px, py):
    roof = max(py - 32, (abs(px - 32) - (py - 6) * 28 / 26))
    return [(box(px, py, 12, 30, 52, 58), (0xE8, 0xD8, 0xB0)), (roof, (0xB0, 0x3A, 0x2E)),
            (box(px, py, 27, 40, 37, 58), (0x6B, 0x4A, 0x2B))]


def update_layers(px, py):
    arc_part = max(ring(px, py, 32, 32, 20, 7), -(math.degrees(math.atan2(py - 32, px - 32)) % 360 - 30))
    head = max(py - 34, abs(px - 52) - (34 - py) * 0.7 - 0.1, 20 - py)
    return [(min(arc_part, head), (0x2E, 0x8B, 0x57))]


def about_layers(px, py):
    letter = min(segment(px, py, 32, 28, 32, 48, 8), disc(px, py, 32, 17, 5))
    return [(disc(px, py, 32, 32, 28), (0x3A, 0x6E, 0xA5)), (letter, (0xFF, 0xFF, 0xFF))]


def png_picture(layers, size=16, samples=4):
    pixels = render(layers, size, samples)
    rows = [bytes(channel for pixel in row for channel in pixel) for row in pixels]
    return png_bytes(size, size, rows, 6, 4)


# Hard-edged ones (one sample per pixel) keep to their few layer colours.
MENU_PICTURES = {
    "Exit.png": (exit_layers, 1), "View.png": (view_layers, 1), "ViewLog.png": (viewlog_layers, 1),
    "Log.png": (log_layers, 1), "Parameters.png": (parameters_layers, 1),
    "GlobalOptions.png": (gear_layers, 4), "Sounds.png": (sounds_layers, 4), "WebHomepage.png": (globe_layers, 4),
    "LocalHomepage.png": (house_layers, 4), "Messages.png": (msgdlg_layers, 4),
    "CheckForUpdate.png": (update_layers, 4), "About.png": (about_layers, 4),
}


# --- the logo ----------------------------------------------------------------------

LOGO_SIZE = (480, 320)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def logo_ground(x, y):
    """A calm evening sky: blue above, sea green below, brighter round the
    middle where the emblem sits, with a few faint stars."""
    width, height = LOGO_SIZE
    colour = mix((0x3B, 0x5B, 0x9A), (0x1F, 0x6F, 0x78), y / (height - 1))
    glow = max(0.0, 1 - math.hypot((x - width / 2) / 210, (y - 175) / 150))
    colour = mix(colour, (0x9C, 0xC8, 0xE0), 0.45 * glow * glow)
    if lattice(x, y, 1 << 16, 5) > 0.9985:
        colour = mix(colour, (0xFF, 0xFF, 0xFF), 0.35 + 0.4 * lattice(x, y, 1 << 16, 6))
    return colour


def logo(samples=3):
    """The program's emblem, the icon's question and exclamation marks on
    their box, large over the sky with a soft shadow below it; the top and
    bottom are left quiet for the name and the date that the program writes
    over the picture."""
    width, height = LOGO_SIZE
    scale, left, top = 2.6, width / 2 - 32 * 2.6, 180 - 32 * 2.6
    shadow_x, shadow_y, blur = 7, 10, 14
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            colour = logo_ground(x, y)
            u, v = (x + 0.5 - left - shadow_x) / scale, (y + 0.5 - top - shadow_y) / scale
            depth = rounded_box(u, v, 4, 10, 60, 54, 8) * scale
            if depth < blur:
                colour = mix(colour, (0x10, 0x18, 0x30), 0.5 * min(1.0, (blur - depth) / (2 * blur)))
            u, v = (x - left) / scale, (y - top) / scale
            if -2 < u < 66 and -2 < v < 66:
                total = [0.0, 0.0, 0.0]
                for sy in range(samples):
                    for sx in range(samples):
                        pu = (x + (sx + 0.5) / samples - left) / scale
                        pv = (y + (sy + 0.5) / samples - top) / scale
                        here = colour
                        for distance, layer_colour in tarvin_layers(pu, pv):
                            if distance <= 0:
                                here = layer_colour
                        total = [t + c for t, c in zip(total, here)]
                colour = tuple(t / samples ** 2 for t in total)
            row += bytes(max(0, min(255, round(c))) for c in colour)
        rows.append(bytes(row))
    return png_bytes(width, height, rows, 2, 3)


def icon(layers):
    return ico_bytes([(size, render(layers, size)) for size in (16, 32, 48)])


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)
    print(os.path.relpath(os.path.join(folder, name), ROOT), len(data), "bytes")


def main():
    outputs = {"Form.png": form_texture(), "Tarvin.ico": icon(tarvin_layers), "MsgDlg.ico": icon(msgdlg_layers),
               "Logo.png": logo(), "Tarvin.svg": emblem_svg()}
    for name, data in outputs.items():
        write(GRAPHICS, name, data)
    # Four samples a pixel smooth the small sizes; the large ones need fewer.
    for size in ICON_SIZES:
        write(ICONS, f"tarvin-{size}.png", png_picture(tarvin_layers, size, 4 if size <= 64 else 2))
    for name, (layers, samples) in MENU_PICTURES.items():
        write(os.path.join(GRAPHICS, "Images"), name, png_picture(layers, samples=samples))


if __name__ == "__main__":
    main()
