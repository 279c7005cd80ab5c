#!/usr/bin/env python3
"""Draws the program's pictures: the toolbar strip, the pause and play button
images and the two icons. The generated files are committed next to this
script; run it again after changing a drawing:

    python3 res/pictures/make_pictures.py

Every picture is drawn on a small pixel grid by the functions below and
written as a plain BMP or ICO file (no imaging package needed).
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# The 16-colour palette every 4-bit picture uses (the system's VGA colours).
VGA = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)


class Canvas:
    """A grid of palette indices, row 0 at the top."""

    def __init__(self, w, h, ground=SILVER):
        self.w, self.h = w, h
        self.px = [[ground] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):  # inclusive corners
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.put(x, y0, c)
            self.put(x, y1, c)
        for y in range(y0, y1 + 1):
            self.put(x0, y, c)
            self.put(x1, y, c)

    def paste(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                self.put(ox + x, oy + y, other.px[y][x])


# 16 x 15 button drawings -------------------------------------------------

def open_folder():
    c = Canvas(16, 15)
    # back of the folder with its tab
    c.rect(1, 3, 5, 3, BLACK)
    c.rect(1, 4, 12, 12, BLACK)
    c.rect(2, 5, 11, 11, OLIVE)
    c.rect(6, 4, 6, 4, BLACK)
    # the opened front flap, slanting to the lower left
    for i, y in enumerate(range(7, 13)):
        x0 = 5 - i // 2 + 1
        for x in range(x0, 15 - i // 2):
            c.put(x, y, YELLOW)
        c.put(x0 - 1, y, BLACK)
        c.put(15 - i // 2, y, BLACK)
    c.rect(4, 6, 15, 6, BLACK)
    c.rect(1, 12, 12, 12, BLACK)
    # the arrow that says "open"
    c.rect(9, 1, 12, 1, BLACK)
    c.put(13, 2, BLACK)
    c.put(13, 3, BLACK)
    c.put(12, 3, BLACK)
    c.put(14, 3, BLACK)
    return c


def question():
    c = Canvas(16, 15)
    rows = [
        "...XXXXX...",
        "..XXX.XXX..",
        "..XX...XX..",
        ".......XX..",
        "......XXX..",
        ".....XXX...",
        "....XXX....",
        "....XX.....",
        "....XX.....",
        "...........",
        "....XX.....",
        "....XX.....",
    ]
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == "X":
                c.put(3 + x, 1 + y, NAVY)
    return c


def play():
    c = Canvas(16, 15)
    # a black triangle pointing right, 11 rows high
    for y in range(2, 13):
        half = 5 - abs(y - 7)
        for x in range(5, 5 + 2 * half + 1):
            c.put(x, y, BLACK)
    return c


def stop():
    c = Canvas(16, 15)
    c.rect(3, 2, 12, 11, BLACK)
    return c


def pause():
    c = Canvas(16, 15)
    c.rect(4, 2, 6, 12, BLACK)
    c.rect(9, 2, 11, 12, BLACK)
    return c


# Icons --------------------------------------------------------------------

def app_icon(size):
    """A film frame with a large Z: the enlarged picture."""
    c = Canvas(size, size, ground=None)
    s = size / 32.0

    def R(v):
        return int(round(v * s))

    c.rect(R(1), R(4), R(30), R(27), BLACK)
    c.rect(R(2), R(5), R(29), R(26), NAVY)
    # sprocket holes along the top and the bottom edge
    for i in range(7):
        x = R(3 + 4 * i)
        c.rect(x, R(5), x + max(1, R(2)) - 1, R(6), WHITE)
        c.rect(x, R(25), x + max(1, R(2)) - 1, R(26) - 0, WHITE)
    # the picture area with a bold Z
    c.rect(R(5), R(9), R(26), R(22), BLUE)
    t = max(1, R(2.5))
    c.rect(R(9), R(10), R(22), R(10) + t - 1, YELLOW)
    c.rect(R(9), R(21) - t + 1, R(22), R(21), YELLOW)
    y0, y1 = R(10) + t, R(21) - t
    for y in range(y0, y1 + 1):
        f = (y - y0) / max(1, (y1 - y0))
        x = int(round(R(21) - f * (R(21) - R(9))))
        c.rect(x - t // 2, y, x - t // 2 + t, y, YELLOW)
    return c


def doc_icon(size):
    """A page with a folded corner and a small film frame on it."""
    c = Canvas(size, size, ground=None)
    s = size / 32.0

    def R(v):
        return int(round(v * s))

    c.rect(R(6), R(2), R(25), R(29), BLACK)
    c.rect(R(7), R(3), R(24), R(28), WHITE)
    fold = R(6)
    for i in range(fold):
        for x in range(R(25) - fold + i + 1, R(25) + 1):
            c.put(x, R(2) + i, None)
        c.put(R(25) - fold + i, R(2) + i, BLACK)
    c.rect(R(25) - fold, R(2) + fold, R(25), R(2) + fold, BLACK)
    c.rect(R(10), R(12), R(21), R(22), NAVY)
    c.rect(R(12), R(14), R(19), R(20), BLUE)
    return c


# File writers -------------------------------------------------------------

def palette_bytes(colours, count):
    out = bytearray()
    for i in range(count):
        r, g, b = colours[i] if i < len(colours) else (0, 0, 0)
        out += bytes((b, g, r, 0))
    return bytes(out)


def pixel_rows(canvas, bpp, colours, ground=SILVER):
    """Bottom-up rows of the canvas at 4, 8 or 24 bits, each padded to 4 bytes."""
    rows = []
    for y in range(canvas.h - 1, -1, -1):
        idx = [ground if p is None else p for p in canvas.px[y]]
        if bpp == 4:
            data = bytearray()
            for x in range(0, canvas.w, 2):
                hi = idx[x]
                lo = idx[x + 1] if x + 1 < canvas.w else 0
                data.append((hi << 4) | lo)
        elif bpp == 8:
            data = bytearray(idx)
        else:
            data = bytearray()
            for i in idx:
                r, g, b = colours[i]
                data += bytes((b, g, r))
        while len(data) % 4:
            data.append(0)
        rows.append(bytes(data))
    return b"".join(rows)


def info_header(w, h, bpp, image_size, colours_used):
    return struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, 0, image_size, 0, 0, colours_used, 0)


def write_bmp(path, canvas):
    pal = palette_bytes(VGA, 16)
    bits = pixel_rows(canvas, 4, VGA)
    header = info_header(canvas.w, canvas.h, 4, len(bits), 16)
    offset = 14 + len(header) + len(pal)
    filehdr = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    with open(path, "wb") as f:
        f.write(filehdr + header + pal + bits)


def palette_256():
    """The VGA colours first, then a 6 x 6 x 6 colour cube and greys."""
    cols = list(VGA)
    for r in range(6):
        for g in range(6):
            for b in range(6):
                cols.append((r * 51, g * 51, b * 51))
    while len(cols) < 256:
        v = (len(cols) - 232) * 10 + 8
        cols.append((v, v, v))
    return cols[:256]


def and_mask(canvas):
    rows = []
    for y in range(canvas.h - 1, -1, -1):
        data = bytearray()
        for x0 in range(0, canvas.w, 8):
            byte = 0
            for bit in range(8):
                x = x0 + bit
                transparent = x >= canvas.w or canvas.px[y][x] is None
                if transparent:
                    byte |= 0x80 >> bit
            data.append(byte)
        while len(data) % 4:
            data.append(0)
        rows.append(bytes(data))
    return b"".join(rows)


def icon_image(canvas, bpp):
    if bpp == 4:
        colours, count = VGA, 16
    elif bpp == 8:
        colours, count = palette_256(), 256
    else:
        colours, count = VGA, 0
    xor = pixel_rows(canvas, bpp, colours, ground=BLACK)
    mask = and_mask(canvas)
    header = info_header(canvas.w, canvas.h * 2, bpp, len(xor) + len(mask), 0)
    return header + (palette_bytes(colours, count) if count else b"") + xor + mask, count


def write_ico(path, images):
    """images: list of (canvas, bpp)."""
    entries, blobs = [], []
    offset = 6 + 16 * len(images)
    for canvas, bpp in images:
        blob, count = icon_image(canvas, bpp)
        entries.append(struct.pack("<BBBBHHII", canvas.w % 256, canvas.h % 256,
                                   count if count < 256 else 0, 0, 1, bpp, len(blob), offset))
        blobs.append(blob)
        offset += len(blob)
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, len(images)))
        for e in entries:
            f.write(e)
        for b in blobs:
            f.write(b)


def main():
    strip = Canvas(64, 15)
    for i, draw in enumerate((open_folder, question, play, stop)):
        strip.paste(draw(), 16 * i, 0)
    write_bmp(os.path.join(HERE, "toolbar.bmp"), strip)
    write_bmp(os.path.join(HERE, "pause.bmp"), pause())
    write_bmp(os.path.join(HERE, "play.bmp"), play())
    write_ico(os.path.join(HERE, "zarn.ico"),
              [(app_icon(s), b) for s in (48, 32, 16) for b in (4, 8, 24)])
    write_ico(os.path.join(HERE, "zarndoc.ico"), [(doc_icon(s), 4) for s in (32, 16)])


if __name__ == "__main__":
    main()
