#!/usr/bin/env python3
"""Draws the module's pictures and writes them as XPM files beside this script.

The pictures are pixel art: small icons are drawn as character grids, the
larger ones with a few primitives. Run it after changing a picture; the XPM
files it writes are what the build includes.
"""
import os

GREEN = (0x00, 0xFF, 0x00)  # the transparent colour of every item bitmap
WHITE = (0xFF, 0xFF, 0xFF)
NONE = None                 # transparent pixel of an icon

HERE = os.path.dirname(os.path.abspath(__file__))


class Canvas:
    def __init__(self, width, height, fill):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def get(self, x, y):
        return self.pixels[y][x]

    def fill(self, x0, y0, x1, y1, colour):  # inclusive corners
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.set(x, y0, colour)
            self.set(x, y1, colour)
        for y in range(y0, y1 + 1):
            self.set(x0, y, colour)
            self.set(x1, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def stamp(self, grid, palette, x0=0, y0=0):
        """Draws a character grid; characters missing from the palette are skipped."""
        for y, row in enumerate(grid):
            for x, ch in enumerate(row):
                if ch in palette:
                    self.set(x0 + x, y0 + y, palette[ch])

    def paste(self, other, x0, y0, skip=None):
        for y in range(other.height):
            for x in range(other.width):
                colour = other.get(x, y)
                if colour != skip:
                    self.set(x0 + x, y0 + y, colour)

    def map(self, function):
        out = Canvas(self.width, self.height, None)
        for y in range(self.height):
            for x in range(self.width):
                out.pixels[y][x] = function(self.get(x, y))
        return out


def write_xpm(name, comment, canvas):
    colours = []
    for row in canvas.pixels:
        for colour in row:
            if colour not in colours:
                colours.append(colour)
    keys = ".#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    if GREEN in colours:  # the transparent colour reads as '.'
        colours.remove(GREEN)
        colours.insert(0, GREEN)
    if NONE in colours:
        colours.remove(NONE)
        colours.insert(0, NONE)
    key = {colour: keys[i] for i, colour in enumerate(colours)}
    symbol = name + "_xpm"
    lines = ['"%d %d %d 1",' % (canvas.width, canvas.height, len(colours))]
    for colour in colours:
        value = "None" if colour is None else "#%02X%02X%02X" % colour
        lines.append('"%s c %s",' % (key[colour], value))
    for row in canvas.pixels:
        lines.append('"%s",' % "".join(key[c] for c in row))
    lines[-1] = lines[-1].rstrip(",")
    with open(os.path.join(HERE, name + ".xpm"), "w") as out:
        out.write("/* XPM */\n/* %s */\nstatic const char* const %s[] = {\n" % (comment, symbol))
        out.write("\n".join(lines))
        out.write("\n};\n")


# ---- Status icons: 13 of 9 x 12 ------------------------------------------------
# Letters are colours; 'w' is a white detail, which the one-colour strips
# leave out (it becomes background, so transparent once recoloured).
STATUS_PALETTE = {
    "r": (0xD0, 0x10, 0x10),   # red arrows, exclamation mark, overdue
    "g": (0x10, 0x98, 0x10),   # all-day circles
    "b": (0x10, 0x58, 0xD0),   # recurring
    "B": (0x10, 0x30, 0xB8),   # low importance
    "h": (0xA8, 0x50, 0x18),   # house
    "R": (0xC8, 0x20, 0x20),   # roof
    "p": (0x50, 0x70, 0xB0),   # head
    "k": (0xB0, 0x80, 0x00),   # key
    "K": (0x60, 0x40, 0x00),   # key outline
    "y": (0xF8, 0xC0, 0x10),   # bell
    "Y": (0x80, 0x58, 0x00),   # bell outline
    "G": (0x60, 0x60, 0x60),   # page outline
    "l": (0xA0, 0xA0, 0xA0),   # page lines
    "w": WHITE,
}

STATUS_ICONS = [
    # 0 begins on the day: an arrow on from the start time
    [".........",
     ".........",
     ".........",
     ".....r...",
     ".....rr..",
     "rrrrrrrr.",
     "rrrrrrrrr",
     "rrrrrrrr.",
     ".....rr..",
     ".....r...",
     ".........",
     "........."],
    # 1 covers the whole day: arrows both ways
    [".........",
     ".........",
     ".........",
     "..r...r..",
     ".rr...rr.",
     "rrrrrrrrr",
     "rrrrrrrrr",
     "rrrrrrrrr",
     ".rr...rr.",
     "..r...r..",
     ".........",
     "........."],
    # 2 ends on the day: an arrow up to a stop
    [".........",
     ".........",
     ".......r.",
     "...r...r.",
     "...rr..r.",
     "rrrrrr.r.",
     "rrrrrrrr.",
     "rrrrrr.r.",
     "...rr..r.",
     "...r...r.",
     ".......r.",
     "........."],
    # 3 all-day: two linked circles
    [".........",
     ".........",
     ".ggg.....",
     "g...g....",
     "g...g....",
     "g..gggg..",
     ".ggg...g.",
     "...g...g.",
     "...g...g.",
     "....ggg..",
     ".........",
     "........."],
    # 4 recurring: a circular arrow
    [".........",
     ".....b...",
     "..bbbbb..",
     ".bb..bbb.",
     "bb...bb..",
     "bb...b...",
     "bb.......",
     "bb.....bb",
     ".bb...bb.",
     "..bbbbb..",
     ".........",
     "........."],
    # 5 high importance: an exclamation mark (6 pixels wide)
    [".........",
     ".rr......",
     ".rr......",
     ".rr......",
     ".rr......",
     ".rr......",
     ".rr......",
     ".........",
     ".rr......",
     ".rr......",
     ".........",
     "........."],
    # 6 low importance: an arrow down (6 pixels wide)
    [".........",
     "..B......",
     "..B......",
     "..B......",
     "..B......",
     "..B......",
     "BBBBB....",
     ".BBB.....",
     "..B......",
     ".........",
     ".........",
     "........."],
    # 7 house
    [".........",
     ".........",
     "....R....",
     "...RRR...",
     "..RRRRR..",
     ".RRRRRRR.",
     "RRRRRRRRR",
     ".hhhhhhh.",
     ".hhhwwhh.",
     ".hhhwwhh.",
     ".hhhwwhh.",
     "........."],
    # 8 head and shoulders
    [".........",
     "...ppp...",
     "..ppppp..",
     "..ppppp..",
     "..ppppp..",
     "...ppp...",
     ".........",
     ".ppppppp.",
     "ppppppppp",
     "ppppppppp",
     ".........",
     "........."],
    # 9 private: a key
    [".........",
     ".........",
     ".........",
     ".KKK.....",
     "KkkkK....",
     "Kk.kKKKKK",
     "KkkkKkkkK",
     ".KKK.KK.K",
     ".........",
     ".........",
     ".........",
     "........."],
    # 10 page
    [".........",
     "GGGGG....",
     "GwwwGG...",
     "GwllGwG..",
     "GwwwGGGG.",
     "GwllllwG.",
     "GwwwwwwG.",
     "GwllllwG.",
     "GwwwwwwG.",
     "GwllllwG.",
     "GGGGGGGG.",
     "........."],
    # 11 reminder: a bell
    [".........",
     "....Y....",
     "...YyY...",
     "..YyyyY..",
     "..YyyyY..",
     "..YyyyY..",
     ".YyyyyyY.",
     "YyyyyyyyY",
     "YYYYYYYYY",
     "...YYY...",
     ".........",
     "........."],
    # 12 overdue: a return arrow
    [".........",
     ".........",
     "......rr.",
     "......rr.",
     "..r...rr.",
     ".rr...rr.",
     "rrrrrrrr.",
     "rrrrrrrr.",
     ".rr......",
     "..r......",
     ".........",
     "........."],
]


def status_icon(index, background):
    canvas = Canvas(9, 12, background)
    canvas.stamp(STATUS_ICONS[index], STATUS_PALETTE)
    return canvas


def status_strip(mode):
    """mode: 'plain' (colours on green), 'shapes' (green on white), 'white' (white on green)."""
    strip = Canvas(9 * len(STATUS_ICONS), 12, GREEN if mode != "shapes" else WHITE)
    for index, grid in enumerate(STATUS_ICONS):
        assert len(grid) == 12 and all(len(row) == 9 for row in grid), index
        if mode == "plain":
            strip.stamp(grid, STATUS_PALETTE, 9 * index)
        else:
            ink = GREEN if mode == "shapes" else WHITE
            shape = {ch: ink for ch in STATUS_PALETTE if ch != "w"}
            strip.stamp(grid, shape, 9 * index)
    return strip


# ---- More-items mark: 8 x 8 ------------------------------------------------------
def more_items(ink, background):
    canvas = Canvas(8, 8, background)
    for y in range(8):
        canvas.fill(7 - y, y, 7, y, ink)
    return canvas


# ---- Scroll arrows: 16 x 16 icons -------------------------------------------------
def scroll_arrow(up, enabled):
    canvas = Canvas(16, 16, NONE)
    border = (0x70, 0x78, 0x88) if enabled else (0xB0, 0xB4, 0xBC)
    top, bottom = ((0xFA, 0xFB, 0xFD), (0xD8, 0xDE, 0xE8)) if enabled else ((0xF4, 0xF4, 0xF4), (0xE6, 0xE6, 0xE6))
    canvas.fill(1, 1, 14, 7, top)
    canvas.fill(1, 8, 14, 14, bottom)
    canvas.frame(0, 0, 15, 15, border)
    for corner in ((0, 0), (15, 0), (0, 15), (15, 15)):
        canvas.set(*corner, NONE)
    ink = (0x10, 0x18, 0x28) if enabled else (0xB0, 0xB4, 0xBC)
    for row in range(5):
        half = row + 1
        y = 5 + row if up else 10 - row
        canvas.fill(8 - half, y, 7 + half, y, ink)
    return canvas


# ---- Header images: 16 of 20 x 19 ---------------------------------------------------
OUTLINE = (0x40, 0x44, 0x50)
PAGE = WHITE
BAND = (0xD0, 0x28, 0x28)
RING = (0x70, 0x70, 0x70)
GRID = (0xC0, 0xC4, 0xCC)
CHECK = (0x10, 0x90, 0x20)
PLUS = (0x10, 0x90, 0x20)
HIGHLIGHT = (0x20, 0x60, 0xD0)
TRIANGLE = (0x28, 0x30, 0x40)
FUNNEL_EMPTY = WHITE
FUNNEL_FULL = (0xF0, 0xA0, 0x00)
FRAME = (0x30, 0x60, 0xC0)
FRAME_FILL = (0xD8, 0xE4, 0xF8)


def calendar(canvas, x0, y0, x1, y1, grid=True):
    """A wall calendar page: red band with two rings, white body, grid dots."""
    canvas.fill(x0, y0 + 1, x1, y1, PAGE)
    canvas.fill(x0, y0 + 1, x1, y0 + 4, BAND)
    canvas.frame(x0, y0 + 1, x1, y1, OUTLINE)
    for rx in (x0 + 3, x1 - 3):
        canvas.fill(rx, y0, rx, y0 + 2, RING)
    if grid:
        for y in range(y0 + 7, y1 - 1, 3):
            for x in range(x0 + 2, x1 - 1, 3):
                canvas.set(x, y, GRID)
                canvas.set(x + 1, y, GRID)


def check_mark(canvas, x, y, colour, size=4):
    """A bold tick whose lowest point is (x, y)."""
    for i in range(size // 2 + 1):
        canvas.fill(x - i, y - i, x - i, y - i + 1, colour)
        canvas.fill(x - i - 1, y - i, x - i - 1, y - i + 1, colour)
    for i in range(size + 1):
        canvas.fill(x + i, y - i, x + i + 1, y - i, colour)
        canvas.fill(x + i, y - i - 1, x + i + 1, y - i - 1, colour)


def header_logo():
    c = Canvas(20, 19, GREEN)
    calendar(c, 1, 1, 18, 17, grid=False)
    check_mark(c, 8, 14, CHECK, 6)
    return c


def header_new_appointment():
    c = Canvas(20, 19, GREEN)
    calendar(c, 0, 1, 15, 16, grid=False)
    c.fill(7, 7, 8, 14, PLUS)
    c.fill(4, 10, 11, 11, PLUS)
    return c


def header_new_task():
    c = Canvas(20, 19, GREEN)
    c.fill(1, 5, 12, 16, PAGE)
    c.frame(1, 5, 12, 16, OUTLINE)
    c.frame(2, 6, 11, 15, GRID)
    check_mark(c, 5, 13, CHECK, 8)
    return c


def header_today():
    c = Canvas(20, 19, GREEN)
    calendar(c, 0, 1, 15, 16)
    c.fill(6, 9, 10, 13, HIGHLIGHT)
    c.frame(5, 8, 11, 14, OUTLINE)
    return c


def header_triangle(left):
    c = Canvas(20, 19, GREEN)
    for i in range(8):  # tip column to base column
        x = (4 + i) if left else (12 - i)
        c.fill(x, 9 - i, x, 9 + i, TRIANGLE)
    return c


def header_date():
    c = Canvas(20, 19, GREEN)
    calendar(c, 0, 1, 15, 16)
    return c


def header_funnel(fill):
    c = Canvas(20, 19, GREEN)
    rows = [(1, 14), (1, 14), (2, 13), (3, 12), (4, 11), (5, 10), (6, 9)]
    for i, (a, b) in enumerate(rows):
        c.fill(a, 3 + i, b, 3 + i, fill)
        c.set(a, 3 + i, OUTLINE)
        c.set(b, 3 + i, OUTLINE)
    c.fill(1, 3, 14, 3, OUTLINE)
    c.fill(6, 10, 9, 16, fill)
    c.frame(6, 10, 9, 16, OUTLINE)
    c.fill(7, 16, 8, 16, OUTLINE)
    c.set(6, 9, OUTLINE)
    c.set(9, 9, OUTLINE)
    return c


def framed(image):
    c = Canvas(20, 19, GREEN)
    c.fill(1, 1, 18, 17, FRAME_FILL)
    c.frame(0, 0, 19, 18, FRAME)
    for corner in ((0, 0), (19, 0), (0, 18), (19, 18)):
        c.set(*corner, GREEN)
    c.paste(image, 0, 0, skip=GREEN)
    return c


def header_strip():
    images = [header_logo(), header_new_appointment(), header_new_task(), header_today(),
              header_triangle(True), header_triangle(False), header_date()]
    images += [framed(image) for image in images]
    images += [header_funnel(FUNNEL_EMPTY), header_funnel(FUNNEL_FULL)]
    strip = Canvas(20 * len(images), 19, GREEN)
    for index, image in enumerate(images):
        strip.paste(image, 20 * index, 0)
    return strip


# ---- Drag images: 2 of 32 x 21 ---------------------------------------------------------
CARD = (0xFF, 0xF8, 0xD8)
CARD_EDGE = (0x90, 0x88, 0x60)
CARD_TEXT = (0xB0, 0xA8, 0x88)


def drag_card(icon):
    c = Canvas(32, 21, GREEN)
    c.fill(1, 1, 30, 19, CARD)
    c.frame(0, 0, 31, 20, CARD_EDGE)
    for corner in ((0, 0), (31, 0), (0, 20), (31, 20)):
        c.set(*corner, GREEN)
    c.paste(icon, 1, 1, skip=GREEN)
    for y, end in ((6, 29), (10, 27), (14, 28)):
        c.fill(19, y, end, y, CARD_TEXT)
    return c


def drag_strip():
    strip = Canvas(64, 21, GREEN)
    strip.paste(drag_card(header_new_appointment()), 0, 0)
    strip.paste(drag_card(header_new_task()), 32, 0)
    return strip


# ---- Options page bitmaps: 12 x 12 on the page's white ------------------------------------
TAG = (0xE0, 0x70, 0x10)
TAG_EDGE = (0x80, 0x38, 0x00)

TAG_GRID = [
    "............",
    ".TTTTT......",
    ".TttttT.....",
    ".Tt..ttT....",
    ".Tt..tttT...",
    ".TtttttttT..",
    "..TtttttttT.",
    "...TtttttT..",
    "....TtttT...",
    ".....TtT....",
    "......T.....",
    "............",
]


def option_bitmap(indexes):
    c = Canvas(12, 12, WHITE)
    x = 0 if len(indexes) > 1 else 1
    for index in indexes:
        c.stamp(STATUS_ICONS[index], STATUS_PALETTE, x, 0)
        x += 6 if index in (5, 6) else 9
    return c


def option_tag():
    c = Canvas(12, 12, WHITE)
    c.stamp(TAG_GRID, {"T": TAG_EDGE, "t": TAG})
    return c


# ---- About page: the logo (32 x 32) and a side banner (28 x 180) ----------------------------
FONT = {  # 5 x 7 capitals
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "I": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
}


def about_logo():
    c = Canvas(32, 32, WHITE)
    c.fill(2, 4, 29, 29, PAGE)
    c.fill(2, 4, 29, 10, BAND)
    c.frame(2, 4, 29, 29, OUTLINE)
    c.frame(3, 5, 28, 28, OUTLINE)
    for rx in (8, 23):
        c.fill(rx - 1, 1, rx + 1, 7, RING)
    check_mark(c, 13, 24, CHECK, 10)
    return c


def about_banner():
    width, height = 28, 180
    c = Canvas(width, height, WHITE)
    top, bottom = (0x20, 0x48, 0xA0), (0x90, 0xB8, 0xF0)
    for y in range(height):
        t = (y * 24 // height) / 23  # 24 bands keep the palette small
        c.fill(0, y, width - 1, y, tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
    logo = Canvas(20, 19, GREEN)
    logo.paste(header_logo(), 0, 0)
    c.paste(logo, 4, 6, skip=GREEN)
    # The name runs up the banner, read with the head tilted left.
    y = 166
    for letter in "DAYBRITE":
        glyph = FONT[letter]
        for gy, row in enumerate(glyph):
            for gx, ch in enumerate(row):
                if ch == "#":
                    for s in range(2):
                        for t in range(2):
                            c.set(9 + 2 * gy + s, y - 2 * gx - t, WHITE)
        y -= 14
    return c


def main():
    write_xpm("status_icons_131", "status icons, 9 x 12 each, on green", status_strip("plain"))
    write_xpm("status_shapes_130", "status icon shapes in green on white, recoloured per line colour",
              status_strip("shapes"))
    write_xpm("status_shapes_white_143", "status icon shapes in white on green", status_strip("white"))
    write_xpm("more_items_112", "more-items mark in green on white, recoloured per day type",
              more_items(GREEN, WHITE))
    write_xpm("more_items_white_144", "more-items mark in white on green", more_items(WHITE, GREEN))
    write_xpm("scroll_up_150", "upper scroll arrow, enabled", scroll_arrow(True, True))
    write_xpm("scroll_up_disabled_155", "upper scroll arrow, disabled", scroll_arrow(True, False))
    write_xpm("scroll_down_149", "lower scroll arrow, enabled", scroll_arrow(False, True))
    write_xpm("scroll_down_disabled_151", "lower scroll arrow, disabled", scroll_arrow(False, False))
    write_xpm("header_138", "header images, 20 x 19 each: 0 logo, 1 new appointment, 2 new task, 3 today, "
              "4 previous, 5 next, 6 date, 7-13 framed 0-6, 14 filter off, 15 filter on; green transparent",
              header_strip())
    write_xpm("drag_images_132", "drag images: 0 new appointment, 1 new task; 32 x 21 each, green transparent",
              drag_strip())
    write_xpm("option_priority_123", "options page: task priority icons", option_bitmap([5, 6]))
    write_xpm("option_all_day_124", "options page: all-day appointment icon", option_bitmap([3]))
    write_xpm("option_recurring_125", "options page: recurring icon", option_bitmap([4]))
    write_xpm("option_reminder_145", "options page: reminder icon", option_bitmap([11]))
    write_xpm("option_private_146", "options page: private icon", option_bitmap([9]))
    write_xpm("option_overdue_152", "options page: overdue task icon", option_bitmap([12]))
    write_xpm("option_categories_150", "options page: category images", option_tag())
    write_xpm("about_logo_135", "about page: the product logo", about_logo())
    write_xpm("about_banner_136", "about page: side banner", about_banner())


if __name__ == "__main__":
    main()
