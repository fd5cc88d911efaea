"""Board model (points, types, media) and the board picture drawing.

Coordinates here are picture pixels of the board picture (origin top-left,
y down).  `world()` converts them to the game's world units: 100 pixels per
unit, picture centred on the origin, y up.
"""

import math

from mvg import bezier_quad, blob, catmull_rom, dist_to_polyline, shade, star_points

PIXELS_PER_UNIT = 100.0

# Point types of the board strings.
PLAIN, EXTRA, MISS, JUMP, START_OVER, PLAIN5, QUIZ, CAROUSEL, PLAIN8, FINAL = range(10)

NO_MEDIA = "0|0|0|0|0||||||"


class Media:
    """One point's media: a list of variants plus timing and choice."""

    def __init__(self, variants, start_pause=0, repeat_pause=0, random_choice=False, note="m"):
        # variant: dict(kind, pic, sound, time, title_ru, title_en, first_end)
        self.variants = variants
        self.start_pause = start_pause
        self.repeat_pause = repeat_pause
        self.random_choice = random_choice
        self.note = note

    def entry(self, lang):
        def items(key, default=""):
            return "^".join(str(v.get(key, default)) for v in self.variants)

        titles = "^".join(v.get("title_" + lang, "") for v in self.variants)
        for t in titles.split("^"):
            assert not any(c in t for c in "|;^"), t
        fields = [
            self.note,
            "0",
            str(self.start_pause),
            str(self.repeat_pause),
            "1" if self.random_choice else "0",
            items("pic"),
            items("sound"),
            items("kind"),
            items("time", "0"),
            titles,
            items("first_end", "0"),
        ]
        return "|".join(fields)


def var(kind, pic="", sound="", time="0", ru="", en="", first_end="0"):
    return dict(kind=str(kind), pic=pic, sound=sound, time=str(time), title_ru=ru, title_en=en, first_end=first_end)


class Point:
    def __init__(self, x, y):
        self.x = x
        self.y = y
        self.type = PLAIN
        self.target = 0
        self.move = "0"
        self.media = None
        self.quiztype = "0"
        self.quizresult = "0"
        self.carousel = "0"
        self.radius = 40
        self.bend = None


class Board:
    def __init__(self, width, height, positions):
        self.width = width
        self.height = height
        self.points = [None] + [Point(x, y) for x, y in positions]
        self.ring = None  # (cx, cy, r, first, last) for a drawn carousel

    @property
    def n(self):
        return len(self.points) - 1

    def __getitem__(self, k):
        return self.points[k]

    def jump(self, src, dst, letter, bend=None):
        """A jump from src to dst; bend (signed) fixes how its arrow is drawn."""
        p = self.points[src]
        p.bend = bend
        p.type = JUMP
        p.target = dst
        p.move = f"{letter}{min(9, abs(dst - src))}"
        forward = dst > src
        assert (letter in "wd") == forward, (src, dst, letter)

    def world(self, k):
        p = self.points[k]
        return (p.x - self.width / 2) / PIXELS_PER_UNIT, (self.height / 2 - p.y) / PIXELS_PER_UNIT

    # -------------------------------------------------------- board strings

    def strings(self, lang):
        pts = self.points[1:]
        out = {
            "struct": ";".join(str(p.type) for p in pts) + ";",
            "eventsmove": ";".join(str(p.target) for p in pts) + ";",
            "eventsmedia": ";".join(p.media.entry(lang) if p.media else NO_MEDIA for p in pts) + ";",
            "typemove": ";".join(p.move for p in pts) + ";",
            "quiztype": ";".join(p.quiztype for p in pts) + ";",
            "quizresult": ";".join(p.quizresult for p in pts) + ";",
            "carousel": ";".join(p.carousel for p in pts) + ";",
        }
        pos, size = [], []
        for k in range(1, self.n + 1):
            x, y = self.world(k)
            pos.append(f"{x:.2f}|{y:.2f}")
            z = 2 * self.points[k].radius / PIXELS_PER_UNIT + 0.1
            size.append(f"{z:.2f}|{z:.2f}")
        out["pointpos"] = ";".join(pos) + ";"
        out["sizezone"] = ";".join(size) + ";"
        return out

    def check_layout(self):
        """No two drawn points may touch."""
        for i in range(1, self.n + 1):
            for j in range(i + 1, self.n + 1):
                a, b = self.points[i], self.points[j]
                d = math.hypot(a.x - b.x, a.y - b.y)
                assert d >= a.radius + b.radius + 8, f"points {i} and {j} overlap ({d:.0f} px)"
            p = self.points[i]
            assert p.radius + 10 <= p.x <= self.width - p.radius - 10, f"point {i} outside"
            assert p.radius + 10 <= p.y <= self.height - p.radius - 10, f"point {i} outside"


# ------------------------------------------------------------ path drawing

STYLE = {
    "plain": ("#fff6dc", "#7a4e22", "#3a2a1a"),
    "start": ("#b6f06a", "#3f7a1a", "#1f3a0a"),
    EXTRA: ("#4fc94f", "#1f6b1f", "#ffffff"),
    MISS: ("#e84545", "#7a1414", "#ffffff"),
    "fwd": ("#3d8ff0", "#123f7a", "#ffffff"),
    "back": ("#f39226", "#7a3d07", "#ffffff"),
    START_OVER: ("#7c4ccc", "#2f1566", "#ffffff"),
    QUIZ: ("#c04fd6", "#4d1260", "#ffffff"),
    CAROUSEL: ("#ff78b4", "#8a1f52", "#ffffff"),
    FINAL: ("#ffd23f", "#9a6a00", "#5a3a00"),
}


def point_style(board, k):
    p = board[k]
    if k == 1:
        return STYLE["start"]
    if p.type == JUMP:
        return STYLE["fwd" if p.target > k else "back"]
    return STYLE.get(p.type, STYLE["plain"])


def road_line(board):
    positions = [(board[k].x, board[k].y) for k in range(1, board.n + 1)]
    return catmull_rom(positions, samples=12)


def draw_road(d, board, colours, width=64):
    """Road through all points; returns the dense centre line."""
    line = road_line(board)
    edge, body, mid = colours
    d.polyline(line, edge, width + 12)
    d.polyline(line, body, width)
    d.polyline(line, mid, 6, dash=(18, 22))
    if board.ring:
        cx, cy, r, first, last = board.ring
        d.circle(cx, cy, r, None, edge, width + 12)
        d.circle(cx, cy, r, None, body, width)
    return line


def draw_bridges(d, road, river, river_half):
    """Wooden planks where the road crosses a river."""
    near = [dist_to_polyline(p, river, stride=2) < river_half + 18 for p in road]
    runs, cur = [], []
    for p, flag in zip(road, near):
        if flag:
            cur.append(p)
        elif cur:
            runs.append(cur)
            cur = []
    if cur:
        runs.append(cur)
    for run in runs:
        if len(run) < 2:
            continue
        a, b = run[0], run[-1]
        ext = 0.35
        a2 = (a[0] + (a[0] - b[0]) * ext, a[1] + (a[1] - b[1]) * ext)
        b2 = (b[0] + (b[0] - a[0]) * ext, b[1] + (b[1] - a[1]) * ext)
        line = [a2] + run + [b2]
        d.polyline(line, "#5a3311", 96, cap="butt")
        d.polyline(line, "#a86a32", 80, cap="butt")
        # planks across the bridge
        ang = math.atan2(b2[1] - a2[1], b2[0] - a2[0])
        length = math.dist(a2, b2)
        steps = max(2, int(length / 16))
        for i in range(1, steps):
            t = i / steps
            x = a2[0] + (b2[0] - a2[0]) * t
            y = a2[1] + (b2[1] - a2[1]) * t
            nx, ny = -math.sin(ang), math.cos(ang)
            d.line(x - nx * 38, y - ny * 38, x + nx * 38, y + ny * 38, "#6e4218", 3)
        for side in (-1, 1):
            nx, ny = -math.sin(ang) * 44 * side, math.cos(ang) * 44 * side
            d.line(a2[0] + nx, a2[1] + ny, b2[0] + nx, b2[1] + ny, "#4a2a0c", 8)


def arrow_curve(board, src, dst):
    """A bent arrow from src to dst that keeps clear of the other points."""
    a = (board[src].x, board[src].y)
    b = (board[dst].x, board[dst].y)
    mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    dx, dy = b[0] - a[0], b[1] - a[1]
    ra, rb = board[src].radius + 6, board[dst].radius + 10
    others = [(board[k].x, board[k].y, board[k].radius) for k in range(1, board.n + 1) if k not in (src, dst)]
    best, best_score = None, -1e9
    fixed = board[src].bend
    for bend in (0.12, 0.2, 0.3, 0.42) if fixed is None else (abs(fixed),):
        for sign in (1, -1) if fixed is None else ((1 if fixed > 0 else -1),):
            c = (mx - dy * bend * sign, my + dx * bend * sign)
            curve = bezier_quad(a, c, b, 40)
            curve = [p for p in curve if math.dist(p, a) > ra and math.dist(p, b) > rb]
            clear = min((math.dist(p, (x, y)) - r for p in curve for x, y, r in others), default=999)
            inside = all(20 < p[0] < board.width - 20 and 20 < p[1] < board.height - 20 for p in curve)
            score = min(clear, 60) - (0 if inside else 1000) - bend * 20
            if score > best_score:
                best, best_score = curve, score
    return best


def draw_arrow(d, curve, colour, width=16):
    if len(curve) < 2:
        return
    d.polyline(curve, "#ffffffcc", width + 8)
    d.polyline(curve, colour, width)
    # arrow head at the end
    (x0, y0), (x1, y1) = curve[-3], curve[-1]
    ang = math.atan2(y1 - y0, x1 - x0)
    L, W = 40, 26
    tip = (x1 + math.cos(ang) * 14, y1 + math.sin(ang) * 14)
    left = (tip[0] - L * math.cos(ang) + W * math.sin(ang), tip[1] - L * math.sin(ang) - W * math.cos(ang))
    right = (tip[0] - L * math.cos(ang) - W * math.sin(ang), tip[1] - L * math.sin(ang) + W * math.cos(ang))
    d.polygon([tip, left, right], colour, "#ffffff", 4)


def draw_jump_arrows(d, board):
    """Blue arrows forward, orange back. A return to the start gets a badge, not an arrow."""
    for k in range(1, board.n + 1):
        p = board[k]
        if p.type == JUMP and p.target:
            colour = "#1f6fd6" if p.target > k else "#e0531f"
            draw_arrow(d, arrow_curve(board, k, p.target), colour)


def badge(d, kind, x, y, s=1.0):
    """Small icon drawn on a point."""
    r = 17 * s
    if kind == "media":
        d.circle(x, y, r, "#ffffff", "#b58a00", 3)
        d.polygon(star_points(x, y, r * 0.8, r * 0.36), "#ffc21a", "#9a6a00", 1.5)
    elif kind == "die":
        d.circle(x, y, r, "#ffffff", "#1f6b1f", 3)
        d.rect(x - r * 0.6, y - r * 0.6, x + r * 0.6, y + r * 0.6, "#1f6b1f", None, 0, radius=3)
        for ox, oy in ((-0.3, -0.3), (0.3, 0.3), (0, 0)):
            d.circle(x + ox * r, y + oy * r, r * 0.12, "#ffffff")
    elif kind == "pause":
        d.circle(x, y, r, "#ffffff", "#7a1414", 3)
        d.rect(x - r * 0.45, y - r * 0.5, x - r * 0.12, y + r * 0.5, "#c42020")
        d.rect(x + r * 0.12, y - r * 0.5, x + r * 0.45, y + r * 0.5, "#c42020")
    elif kind == "home":
        d.circle(x, y, r, "#ffffff", "#2f1566", 3)
        d.polygon([(x, y - r * 0.65), (x + r * 0.6, y - r * 0.05), (x - r * 0.6, y - r * 0.05)], "#5b2ea6")
        d.rect(x - r * 0.4, y - r * 0.1, x + r * 0.4, y + r * 0.55, "#5b2ea6")
    elif kind == "quiz":
        d.circle(x, y, r, "#ffffff", "#4d1260", 3)
        d.text(x, y, "?", r * 1.4, "#8a1fa6")
    elif kind == "spin":
        d.circle(x, y, r, "#ffffff", "#8a1f52", 3)
        d.ellipse(x, y, r * 0.55, r * 0.55, None, "#d43a80", 4, a0=30, a1=330)
        d.polygon([(x + r * 0.5, y - r * 0.45), (x + r * 0.85, y - r * 0.05), (x + r * 0.2, y - r * 0.05)], "#d43a80")


def draw_points(d, board, number_font_size=32):
    for k in range(1, board.n + 1):
        p = board[k]
        fill, edge, text = point_style(board, k)
        r = p.radius
        d.circle(p.x, p.y, r + 5, "#ffffff")
        d.circle(p.x, p.y, r, fill, edge, 5)
        if p.type == FINAL:
            d.polygon(star_points(p.x, p.y, r * 0.92, r * 0.42), "#fff2a8", "#c48a00", 3)
        d.circle(p.x, p.y, r * 0.72, None, shade(fill, 0.35) if p.type != FINAL else None, 3)
        d.text(p.x, p.y, str(k), number_font_size if k < 100 else number_font_size * 0.85, text)
        bx, by = p.x + r * 0.78, p.y - r * 0.78
        kind = None
        if p.type == EXTRA:
            kind = "die"
        elif p.type == MISS:
            kind = "pause"
        elif p.type == START_OVER:
            kind = "home"
        elif p.type == QUIZ:
            kind = "quiz"
        elif p.type == CAROUSEL:
            kind = "spin"
        elif p.media and p.type in (PLAIN, PLAIN5, PLAIN8):
            kind = "media"
        if kind:
            badge(d, kind, bx, by)
        if k == 1:
            # a little flag on the start
            fx, fy = p.x - r * 0.2, p.y - r - 4
            d.line(fx, fy, fx, fy - 52, "#4a2a0c", 5)
            d.polygon([(fx, fy - 52), (fx + 38, fy - 42), (fx, fy - 30)], "#e83a3a", "#7a1414", 2)


def draw_point_shadows(d, board):
    for k in range(1, board.n + 1):
        p = board[k]
        d.ellipse(p.x + 5, p.y + 8, p.radius + 6, p.radius + 4, "#00000066")


def draw_carousel(d, board):
    """A merry-go-round platform under the carousel ring."""
    if not board.ring:
        return
    cx, cy, r, first, last = board.ring
    rin = r - 62
    n = 16
    for i in range(n):
        a0 = i * 360 / n
        a1 = a0 + 360 / n
        col = "#ff9cc8" if i % 2 == 0 else "#fff0f7"
        d.raw(
            f"fill {col} stroke none path 'M {cx:.1f},{cy:.1f} "
            f"L {cx + rin * math.cos(math.radians(a0)):.1f},{cy + rin * math.sin(math.radians(a0)):.1f} "
            f"A {rin:.1f},{rin:.1f} 0 0,1 {cx + rin * math.cos(math.radians(a1)):.1f},"
            f"{cy + rin * math.sin(math.radians(a1)):.1f} Z'"
        )
    d.circle(cx, cy, rin, None, "#c2336f", 6)
    d.circle(cx, cy, 34, "#ffd23f", "#9a6a00", 4)
    d.circle(cx, cy, 12, "#c2336f")
    # little horses (stylised) around the platform
    for i in range(4):
        a = math.radians(45 + i * 90)
        hx, hy = cx + (rin - 38) * math.cos(a), cy + (rin - 38) * math.sin(a)
        d.line(hx, hy - 26, hx, hy + 26, "#c48a00", 4)
        d.ellipse(hx, hy, 20, 12, ["#ffffff", "#9fd8ff", "#ffe08a", "#c6f5a0"][i], "#5a3a00", 2)
        d.circle(hx + 17, hy - 10, 8, ["#ffffff", "#9fd8ff", "#ffe08a", "#c6f5a0"][i], "#5a3a00", 2)


# ------------------------------------------------------------ landscape

def tree(d, s, x, y, rng, size=1.0, kind=None):
    kind = kind or rng.choice(["round", "round", "pine"])
    if kind == "round":
        s.ellipse(x + 10 * size, y + 26 * size, 36 * size, 16 * size, "#00000055")
        d.rect(x - 6 * size, y, x + 6 * size, y + 26 * size, "#7a4a1e")
        base = rng.choice(["#2f8f3a", "#3a9e44", "#287a34", "#4aa84a"])
        d.circle(x, y - 8 * size, 34 * size, base, shade(base, -0.35), 3)
        d.circle(x - 12 * size, y - 18 * size, 16 * size, shade(base, 0.25))
        if rng.random() < 0.3:
            for _ in range(3):
                d.circle(x + rng.uniform(-20, 20) * size, y + rng.uniform(-26, 6) * size, 4 * size, "#e83a3a")
    else:
        s.ellipse(x + 10 * size, y + 30 * size, 30 * size, 12 * size, "#00000055")
        d.rect(x - 5 * size, y + 10 * size, x + 5 * size, y + 30 * size, "#6b3f16")
        base = rng.choice(["#1f6e3a", "#23804a", "#1a5e32"])
        for i, (w, top) in enumerate(((34, -10), (28, -34), (20, -56))):
            yy = y + 14 * size - i * 22 * size
            d.polygon(
                [(x, y + top * size - 18 * size), (x + w * size, yy), (x - w * size, yy)],
                shade(base, i * 0.1),
                shade(base, -0.35),
                2,
            )


def palm(d, s, x, y, rng, size=1.0):
    s.ellipse(x + 24 * size, y + 8 * size, 40 * size, 12 * size, "#00000044")
    trunk = [(x, y), (x + 6 * size, y - 30 * size), (x + 14 * size, y - 62 * size), (x + 26 * size, y - 90 * size)]
    d.polyline(trunk, "#8a5a2b", 12 * size)
    for i in range(4):
        d.line(trunk[i][0] - 6 * size, trunk[i][1], trunk[i][0] + 6 * size, trunk[i][1] - 3 * size, "#5a3a18", 2)
    tx, ty = trunk[-1]
    for a in (-160, -120, -70, -20, 20, 70):
        ang = math.radians(a)
        ex, ey = tx + 58 * size * math.cos(ang), ty + 58 * size * math.sin(ang) + 18 * size
        cx, cy = tx + 34 * size * math.cos(ang), ty + 34 * size * math.sin(ang) - 12 * size
        d.polyline(bezier_quad((tx, ty), (cx, cy), (ex, ey), 10), "#2f9a3a", 12 * size)
    d.circle(tx - 4 * size, ty + 6 * size, 6 * size, "#6b3f16")
    d.circle(tx + 6 * size, ty + 8 * size, 6 * size, "#6b3f16")


def flowers(d, rng, x, y, n=5):
    for _ in range(n):
        fx, fy = x + rng.uniform(-30, 30), y + rng.uniform(-20, 20)
        col = rng.choice(["#ffffff", "#ffe14a", "#ff7fb5", "#b58aff", "#ff9a3a"])
        for a in range(0, 360, 72):
            d.circle(fx + 4 * math.cos(math.radians(a)), fy + 4 * math.sin(math.radians(a)), 3, col)
        d.circle(fx, fy, 2.2, "#ffb000")


def grass_tuft(d, x, y, col):
    d.polyline([(x - 6, y - 10), (x - 2, y), (x, y - 14), (x + 2, y), (x + 7, y - 9)], col, 2.5)


def hill(d, cx, cy, rx, ry, base, rng):
    outline = blob(cx, cy, rx, ry, rng, bumps=7, jitter=0.08)
    d.polygon(outline, base, shade(base, -0.2), 3)
    d.polygon(blob(cx - rx * 0.15, cy - ry * 0.2, rx * 0.6, ry * 0.5, rng, bumps=7, jitter=0.1), shade(base, 0.18))


def scatter(rng, count, avoid_lines, width, height, edge=20, others=None, min_sep=0):
    """Random spots away from the given polylines (and from each other)."""
    found = []
    tries = 0
    others = others if others is not None else []
    while len(found) < count and tries < count * 60:
        tries += 1
        x, y = rng.uniform(edge, width - edge), rng.uniform(edge, height - edge)
        ok = True
        for line, m in avoid_lines:
            if dist_to_polyline((x, y), line, stride=3) < m:
                ok = False
                break
        if not ok:
            continue
        if any(math.dist((x, y), o) < min_sep for o in others + found):
            continue
        found.append((x, y))
    return found
