#!/usr/bin/env python3
"""Draws the program's images (no external tools): the window icon as ICO and PNG, status and button pictures,
passport placeholders, and the watermarks and title pictures of the game sheet as JPEG."""
import math
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent / "images"


def logo_pixels(size):
    """RGBA rows: a blue disc with a white rim, a white 'T' and a black puck."""
    rows = []
    c = (size - 1) / 2.0
    r = size * 0.48
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - c, y - c)
            px = (0, 0, 0, 0)
            if d <= r:
                px = (20, 60, 140, 255)
                if d > r - size * 0.06:
                    px = (240, 240, 240, 255)
                u, v = x / size, y / size
                if 0.25 <= u <= 0.75 and 0.22 <= v <= 0.34:
                    px = (255, 255, 255, 255)
                if 0.44 <= u <= 0.56 and 0.22 <= v <= 0.66:
                    px = (255, 255, 255, 255)
                if 0.30 <= u <= 0.70 and 0.70 <= v <= 0.80:
                    px = (10, 10, 10, 255)
            row.append(px)
        rows.append(row)
    return rows


def png(rows):
    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico(rows):
    h, w = len(rows), len(rows[0])
    xor = b"".join(bytes((p[2], p[1], p[0], p[3])) for row in reversed(rows) for p in row)
    mask_row = ((w + 31) // 32) * 4
    andmask = b"\x00" * (mask_row * h)
    bmp = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(andmask), 0, 0, 0, 0) + xor + andmask
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(bmp), 6 + 16)
    return header + entry + bmp


def disc(size, fill, mark):
    """A status picture: a coloured disc with a white mark drawn by mark(u, v)."""
    rows = []
    c = (size - 1) / 2.0
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - c, y - c)
            px = (0, 0, 0, 0)
            if d <= size * 0.47:
                px = fill + (255,)
                if mark((x + 0.5) / size, (y + 0.5) / size):
                    px = (255, 255, 255, 255)
            row.append(px)
        rows.append(row)
    return rows


def near_line(u, v, a, b, width):
    (x1, y1), (x2, y2) = a, b
    dx, dy = x2 - x1, y2 - y1
    t = max(0.0, min(1.0, ((u - x1) * dx + (v - y1) * dy) / (dx * dx + dy * dy)))
    return math.hypot(u - (x1 + t * dx), v - (y1 + t * dy)) <= width


def tick(u, v):
    return near_line(u, v, (0.27, 0.52), (0.43, 0.68), 0.07) or near_line(u, v, (0.43, 0.68), (0.74, 0.33), 0.07)


def cross(u, v):
    return near_line(u, v, (0.3, 0.3), (0.7, 0.7), 0.07) or near_line(u, v, (0.7, 0.3), (0.3, 0.7), 0.07)


def bang(u, v):
    return (abs(u - 0.5) < 0.07 and 0.2 < v < 0.6) or math.hypot(u - 0.5, v - 0.75) < 0.08


def ring(u, v):
    d = math.hypot(u - 0.5, v - 0.5)
    return 0.18 < d < 0.3 and not (u > 0.5 and v < 0.5 and abs(u - 0.5) < 0.12)


def bars(u, v):
    return any(abs(u - x) < 0.06 and v > 0.75 - h for x, h in ((0.3, 0.2), (0.5, 0.35), (0.7, 0.5))) and v < 0.75


STATUS = {
    "internet.png": ((30, 140, 60), bars),
    "no-internet.png": ((190, 40, 40), cross),
    "syncing.png": ((220, 140, 20), ring),
    "not-syncing.png": ((30, 140, 60), tick),
    "error.png": ((190, 40, 40), bang),
}


def icon(size, draw):
    """A button picture on a transparent ground: draw(u, v) gives a colour or None."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            px = draw((x + 0.5) / size, (y + 0.5) / size)
            row.append(px + (255,) if px else (0, 0, 0, 0))
        rows.append(row)
    return rows


GREEN = (30, 140, 60)
RED = (190, 40, 40)
BLUE = (20, 60, 140)
GREY = (90, 90, 90)


def draw_add(u, v):
    if (abs(u - 0.5) < 0.1 and 0.15 < v < 0.85) or (abs(v - 0.5) < 0.1 and 0.15 < u < 0.85):
        return GREEN
    return None


def draw_delete(u, v):
    if abs(v - 0.5) < 0.1 and 0.15 < u < 0.85:
        return RED
    return None


def draw_edit(u, v):
    # A pencil from the lower left to the upper right, its tip dark.
    if near_line(u, v, (0.22, 0.78), (0.3, 0.7), 0.07):
        return (40, 40, 40)
    if near_line(u, v, (0.3, 0.7), (0.78, 0.22), 0.1):
        return (220, 160, 30)
    return None


def draw_passport(u, v):
    # A card with a head and shoulders on the left and lines on the right.
    if not (0.1 < u < 0.9 and 0.22 < v < 0.78):
        return None
    if math.hypot(u - 0.32, v - 0.42) < 0.09 or (math.hypot(u - 0.32, v - 0.7) < 0.16 and v < 0.72):
        return (255, 255, 255)
    if 0.52 < u < 0.82 and any(abs(v - y) < 0.03 for y in (0.38, 0.5, 0.62)):
        return (255, 255, 255)
    return BLUE


def draw_refresh(u, v):
    # Three quarters of a ring with an arrow head at its open end.
    d = math.hypot(u - 0.5, v - 0.5)
    if 0.22 < d < 0.34 and not (u > 0.5 and v < 0.5):
        return BLUE
    if 0.5 <= u < 0.72 and 0.08 < v < 0.38 and (v - 0.08) > abs(u - 0.5) * 1.3 - 0.0 and u - 0.5 < (0.38 - v) * 0.9:
        return BLUE
    return None


def draw_sign(u, v):
    # A wavy signature above a base line.
    wave = 0.45 + 0.12 * math.sin((u - 0.15) * 14.0)
    if 0.12 < u < 0.88 and abs(v - wave) < 0.06:
        return BLUE
    if 0.1 < u < 0.9 and abs(v - 0.8) < 0.035:
        return GREY
    return None


TAB_ICONS = {
    "add.png": draw_add,
    "edit.png": draw_edit,
    "delete.png": draw_delete,
    "passport.png": draw_passport,
    "refresh.png": draw_refresh,
    "sign.png": draw_sign,
}


def draw_print(u, v):
    # A printer: a sheet coming out of a grey body with a paper tray.
    if 0.28 < u < 0.72 and 0.12 < v < 0.42:
        return (255, 255, 255) if not (0.3 < u < 0.7 and 0.14 < v < 0.4) else (245, 245, 245)
    if 0.1 < u < 0.9 and 0.4 < v < 0.72:
        if 0.72 < u < 0.8 and 0.47 < v < 0.53:
            return GREEN
        return GREY
    if 0.28 < u < 0.72 and 0.72 <= v < 0.9:
        return (255, 255, 255) if not (0.34 < u < 0.66 and abs(v - 0.8) < 0.02) else (40, 40, 40)
    return None


WINDOW_ICONS = {
    "print.png": draw_print,
}


def placeholder(width, height, ground, figure):
    """The passport picture of a person without a photo: a grey silhouette."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            u, v = (x + 0.5) / width, (y + 0.5) / height
            px = ground
            if math.hypot((u - 0.5) * width / height, v - 0.36) < 0.17:
                px = figure
            elif v > 0.6 and math.hypot((u - 0.5) * width / height * 0.8, v - 1.0) < 0.36:
                px = figure
            row.append(px + (255,))
        rows.append(row)
    return rows


PLACEHOLDERS = {
    "placeholder-1.png": ((225, 230, 240), (150, 160, 180)),
    "placeholder-2.png": ((240, 232, 220), (180, 160, 140)),
}


def draw_no_image(u, v):
    # A small picture frame, crossed out.
    frame = 0.15 < u < 0.85 and 0.2 < v < 0.8 and not (0.22 < u < 0.78 and 0.27 < v < 0.73)
    if near_line(u, v, (0.2, 0.8), (0.8, 0.2), 0.05):
        return RED
    return GREY if frame else None


def draw_has_image(u, v):
    # A framed picture with a head and shoulders.
    if not (0.15 < u < 0.85 and 0.2 < v < 0.8):
        return None
    if not (0.22 < u < 0.78 and 0.27 < v < 0.73):
        return GREY
    if math.hypot(u - 0.5, v - 0.43) < 0.1 or (math.hypot(u - 0.5, v - 0.78) < 0.2 and v < 0.73):
        return BLUE
    return (235, 240, 250)


def mask(bars_from):
    """A goalie or player face: an oval head with cage bars from a height on."""
    def draw(u, v):
        d = math.hypot((u - 0.5) / 0.32, (v - 0.5) / 0.4)
        if d > 1.0:
            return None
        if d > 0.82:
            return GREY
        if v > bars_from and (abs(u - 0.38) < 0.035 or abs(u - 0.5) < 0.035 or abs(u - 0.62) < 0.035
                              or any(abs(v - y) < 0.03 for y in (0.55, 0.7))):
            return (40, 40, 40)
        return (240, 210, 180)
    return draw


def draw_unknown(u, v):
    # A question mark.
    d = math.hypot(u - 0.5, v - 0.35)
    if 0.12 < d < 0.2 and not (u < 0.45 and v > 0.35):
        return GREY
    if abs(u - 0.5) < 0.05 and 0.5 < v < 0.65:
        return GREY
    if math.hypot(u - 0.5, v - 0.78) < 0.06:
        return GREY
    return None


MEMBER_ICONS = {
    "no-image.png": draw_no_image,
    "has-image.png": draw_has_image,
    "unknown.png": draw_unknown,
    "fullMask.png": mask(0.3),
    "halfMask.png": mask(0.55),
    "noMask.png": mask(2.0),
}


# ---------------------------------------------------------------- game sheet pictures
# Baseline JPEG (4:4:4, one fixed-length Huffman code per table, which every
# decoder reads: the sheet's pictures are small, so size hardly matters).

def _zigzag():
    order = sorted(((x, y) for y in range(8) for x in range(8)),
                   key=lambda p: (p[0] + p[1], p[0] if (p[0] + p[1]) % 2 == 0 else p[1]))
    return [y * 8 + x for x, y in order]


ZIGZAG = _zigzag()
LUMA_Q = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56,
          14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
          49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
CHROMA_Q = [17, 18, 24, 47] + [99] * 4 + [18, 21, 26, 66] + [99] * 4 + [24, 26, 56] + [99] * 5 + [47, 66] \
    + [99] * 6 + [99] * 32
DCT = [[(math.sqrt(0.5) if u == 0 else 1.0) * 0.5 * math.cos((2 * x + 1) * u * math.pi / 16) for x in range(8)]
       for u in range(8)]
DC_SYMBOLS = list(range(12))
AC_SYMBOLS = [0x00, 0xF0] + [(run << 4) | size for run in range(16) for size in range(1, 11)]


def _quant(table, quality=90):
    scale = 200 - quality * 2
    return [max(1, min(255, (q * scale + 50) // 100)) for q in table]


class _Bits:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc = 0
                self.n = 0

    def flush(self):
        while self.n:
            self.put(1, 1)
        return bytes(self.out)


def _category(v):
    v = abs(v)
    n = 0
    while v:
        v >>= 1
        n += 1
    return n


def _amplitude(v, size):
    return v if v >= 0 else v + (1 << size) - 1


def jpeg(rows):
    """JPEG bytes of RGB(A) rows (alpha ignored)."""
    h, w = len(rows), len(rows[0])
    planes = [[[0.0] * w for _ in range(h)] for _ in range(3)]
    for y, row in enumerate(rows):
        for x, p in enumerate(row):
            r, g, b = p[0], p[1], p[2]
            planes[0][y][x] = 0.299 * r + 0.587 * g + 0.114 * b - 128
            planes[1][y][x] = -0.168736 * r - 0.331264 * g + 0.5 * b
            planes[2][y][x] = 0.5 * r - 0.418688 * g - 0.081312 * b
    quants = [_quant(LUMA_Q), _quant(CHROMA_Q)]
    bits = _Bits()
    last_dc = [0, 0, 0]
    dc_code = {s: (i, 4) for i, s in enumerate(DC_SYMBOLS)}
    ac_code = {s: (i, 8) for i, s in enumerate(AC_SYMBOLS)}
    for by in range(0, h, 8):
        for bx in range(0, w, 8):
            for c in range(3):
                plane = planes[c]
                block = [[plane[min(by + y, h - 1)][min(bx + x, w - 1)] for x in range(8)] for y in range(8)]
                tmp = [[sum(DCT[u][x] * block[y][x] for x in range(8)) for u in range(8)] for y in range(8)]
                coef = [sum(DCT[v][y] * tmp[y][u] for y in range(8)) for v in range(8) for u in range(8)]
                q = quants[0 if c == 0 else 1]
                zz = [int(round(coef[ZIGZAG[i]] / q[i])) for i in range(64)]
                diff = zz[0] - last_dc[c]
                last_dc[c] = zz[0]
                size = _category(diff)
                bits.put(*dc_code[size])
                bits.put(_amplitude(diff, size), size)
                run = 0
                for v in zz[1:]:
                    if v == 0:
                        run += 1
                        continue
                    while run > 15:
                        bits.put(*ac_code[0xF0])
                        run -= 16
                    size = _category(v)
                    bits.put(*ac_code[(run << 4) | size])
                    bits.put(_amplitude(v, size), size)
                    run = 0
                if run:
                    bits.put(*ac_code[0x00])
    data = bits.flush()

    def segment(marker, payload):
        return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload

    def dht(cls_id, length, symbols):
        counts = [0] * 16
        counts[length - 1] = len(symbols)
        return bytes([cls_id]) + bytes(counts) + bytes(symbols)

    out = b"\xff\xd8" + segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    for i, q in enumerate(quants):
        out += segment(0xDB, bytes([i]) + bytes(q))
    out += segment(0xC0, struct.pack(">BHHB", 8, h, w, 3) + bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    out += segment(0xC4, dht(0x00, 4, DC_SYMBOLS) + dht(0x10, 8, AC_SYMBOLS))
    out += segment(0xDA, bytes([3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0]))
    return out + data + b"\xff\xd9"


# 5 x 7 letters of the title pictures.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    " ": ["00000"] * 7,
}


def _lettered(text, u0, v0, cell):
    """The set of (column, row) cells of a text in 6-cell steps from (u0, v0)."""
    cells = set()
    for i, ch in enumerate(text):
        for r, line in enumerate(GLYPHS[ch]):
            for c, on in enumerate(line):
                if on == "1":
                    cells.add((u0 + (i * 6 + c) * cell, v0 + r * cell))
    return cells


def _in_text(x, y, text, left, top, cell):
    col, row = (x - left) // cell, (y - top) // cell
    if row < 0 or row >= 7 or col < 0:
        return False
    i, c = divmod(col, 6)
    return i < len(text) and c < 5 and GLYPHS[text[i]][row][c] == "1"


SHEET_TEMPLATES = {1: ("ICE HOCKEY", (20, 60, 140), (232, 240, 250)),
                   2: ("INLINE HOCKEY", (170, 70, 20), (250, 238, 228))}


def title_pixels(number, w=256, h=128):
    """The title picture: a coloured band with the name and the sport in white."""
    sport, colour, _ = SHEET_TEMPLATES[number]
    big, small = 6, 2
    name_left = (w - (6 * 6 - 1) * big) // 2
    sport_left = (w - (len(sport) * 6 - 1) * small) // 2
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            px = (255, 255, 255)
            if 8 <= y < h - 8:
                px = colour
                if _in_text(x, y, "TAVLON", name_left, 26, big) or _in_text(x, y, sport, sport_left, 88, small):
                    px = (255, 255, 255)
            row.append(px)
        rows.append(row)
    return rows


def watermark_pixels(number, size=300):
    """The watermark: a pale ring round two crossed sticks and a puck (ice) or a ball (inline)."""
    _, colour, pale = SHEET_TEMPLATES[number]
    mark = tuple(int(p + (c - p) * 0.10) for p, c in zip(pale, colour))
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            u, v = (x + 0.5) / size, (y + 0.5) / size
            d = math.hypot(u - 0.5, v - 0.5)
            on = 0.40 < d < 0.46
            on = on or near_line(u, v, (0.28, 0.22), (0.62, 0.74), 0.025) or near_line(u, v, (0.72, 0.22),
                                                                                          (0.38, 0.74), 0.025)
            on = on or near_line(u, v, (0.62, 0.74), (0.72, 0.74), 0.03) or near_line(u, v, (0.38, 0.74),
                                                                                       (0.28, 0.74), 0.03)
            if number == 1:
                on = on or (abs(u - 0.5) < 0.08 and abs(v - 0.80) < 0.03)
            else:
                on = on or math.hypot(u - 0.5, v - 0.80) < 0.04
            row.append(mark if on else (255, 255, 255) if d >= 0.46 else pale)
        rows.append(row)
    return rows


if __name__ == "__main__":
    for name, (fill, mark) in STATUS.items():
        (HERE / name).write_bytes(png(disc(16, fill, mark)))
    HERE.mkdir(exist_ok=True)
    rows = logo_pixels(64)
    (HERE / "logo.ico").write_bytes(ico(rows))
    (HERE / "logo.png").write_bytes(png(rows))
    for name, draw in TAB_ICONS.items():
        (HERE / name).write_bytes(png(icon(32, draw)))
    for name, draw in MEMBER_ICONS.items():
        (HERE / name).write_bytes(png(icon(20, draw)))
    for name, draw in WINDOW_ICONS.items():
        (HERE / name).write_bytes(png(icon(32, draw)))
    for name, (ground, figure) in PLACEHOLDERS.items():
        (HERE / name).write_bytes(png(placeholder(120, 150, ground, figure)))
    for number in SHEET_TEMPLATES:
        (HERE / ("watermark-%d.jpg" % number)).write_bytes(jpeg(watermark_pixels(number)))
        (HERE / ("Tavlon-%d.jpg" % number)).write_bytes(jpeg(title_pixels(number)))
