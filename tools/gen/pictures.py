"""Media pictures, quiz answer pictures and preview decorations.

Simple friendly illustrations made of ImageMagick primitives; no text, so
the same pictures serve both languages.
"""

import math

from mvg import Drawing, bezier_quad, blob, new_rng, shade, star_points

# ------------------------------------------------------------ elements


def sun(d, x, y, r):
    for i in range(12):
        a = math.radians(i * 30)
        d.line(x + r * 1.2 * math.cos(a), y + r * 1.2 * math.sin(a), x + r * 1.6 * math.cos(a),
               y + r * 1.6 * math.sin(a), "#ffb300", r * 0.14)
    d.circle(x, y, r, "#ffd23f", "#f0a000", r * 0.08)
    d.circle(x - r * 0.35, y - r * 0.15, r * 0.1, "#5a3a00")
    d.circle(x + r * 0.35, y - r * 0.15, r * 0.1, "#5a3a00")
    d.ellipse(x, y + r * 0.2, r * 0.4, r * 0.3, None, "#5a3a00", r * 0.08, a0=20, a1=160)


def cloud(d, x, y, s, col="#ffffff"):
    for dx, dy, r in ((-0.9, 0.1, 0.55), (-0.3, -0.3, 0.75), (0.45, -0.15, 0.65), (1.0, 0.15, 0.45)):
        d.circle(x + dx * s, y + dy * s, r * s, col)
    d.rect(x - 0.9 * s, y, x + 1.0 * s, y + 0.55 * s, col, None, 0, radius=0.25 * s)


def eye(d, x, y, r, look=(0.2, 0.1)):
    d.circle(x, y, r, "#ffffff", "#2a1a0a", r * 0.12)
    d.circle(x + look[0] * r, y + look[1] * r, r * 0.5, "#2a1a0a")
    d.circle(x + look[0] * r - r * 0.18, y + look[1] * r - r * 0.2, r * 0.16, "#ffffff")


def fish_shape(d, x, y, s, col="#ff8a2a"):
    d.polygon([(x + 0.7 * s, y), (x + 1.35 * s, y - 0.55 * s), (x + 1.35 * s, y + 0.55 * s)], shade(col, -0.15),
              shade(col, -0.4), s * 0.05)
    d.ellipse(x, y, s, s * 0.62, col, shade(col, -0.4), s * 0.05)
    d.ellipse(x - 0.05 * s, y + 0.25 * s, 0.45 * s, 0.18 * s, shade(col, 0.35))
    d.polygon([(x - 0.1 * s, y - 0.55 * s), (x + 0.35 * s, y - 0.95 * s), (x + 0.45 * s, y - 0.5 * s)],
              shade(col, -0.15))
    eye(d, x - 0.55 * s, y - 0.12 * s, s * 0.18)
    d.ellipse(x - 0.9 * s, y + 0.12 * s, 0.08 * s, 0.06 * s, "#7a2a00")


def apple_shape(d, x, y, s, col="#e8312f"):
    d.circle(x - 0.32 * s, y, 0.62 * s, col)
    d.circle(x + 0.32 * s, y, 0.62 * s, col)
    d.circle(x, y + 0.25 * s, 0.6 * s, col)
    d.circle(x - 0.35 * s, y - 0.2 * s, 0.16 * s, shade(col, 0.5))
    d.line(x, y - 0.5 * s, x + 0.08 * s, y - 0.9 * s, "#6b3f16", 0.1 * s)
    d.ellipse(x + 0.3 * s, y - 0.8 * s, 0.28 * s, 0.13 * s, "#3fae3a", angle=-25)


def star(d, x, y, r, col="#ffd23f", edge="#c48a00"):
    d.polygon(star_points(x, y, r, r * 0.45), col, edge, r * 0.08)


def bird_shape(d, x, y, s, col="#4aa8ff"):
    d.ellipse(x, y, s, 0.7 * s, col, shade(col, -0.4), 0.05 * s)
    d.circle(x + 0.75 * s, y - 0.45 * s, 0.45 * s, col, shade(col, -0.4), 0.05 * s)
    d.polygon([(x - 0.3 * s, y - 0.1 * s), (x + 0.3 * s, y - 0.1 * s), (x - 0.2 * s, y - 0.9 * s)],
              shade(col, -0.2), shade(col, -0.45), 0.04 * s)
    d.polygon([(x + 1.15 * s, y - 0.5 * s), (x + 1.55 * s, y - 0.38 * s), (x + 1.15 * s, y - 0.28 * s)], "#ffb300")
    eye(d, x + 0.85 * s, y - 0.55 * s, 0.14 * s)
    d.polygon([(x - 0.95 * s, y - 0.1 * s), (x - 1.5 * s, y - 0.4 * s), (x - 1.4 * s, y + 0.25 * s)],
              shade(col, -0.2))
    d.line(x - 0.1 * s, y + 0.65 * s, x - 0.15 * s, y + 0.95 * s, "#ffb300", 0.08 * s)
    d.line(x + 0.25 * s, y + 0.65 * s, x + 0.3 * s, y + 0.95 * s, "#ffb300", 0.08 * s)


def car_shape(d, x, y, s, col="#e84545"):
    d.rect(x - 1.1 * s, y - 0.2 * s, x + 1.1 * s, y + 0.35 * s, col, shade(col, -0.4), 0.05 * s, radius=0.15 * s)
    d.polygon([(x - 0.6 * s, y - 0.2 * s), (x - 0.35 * s, y - 0.7 * s), (x + 0.45 * s, y - 0.7 * s),
               (x + 0.75 * s, y - 0.2 * s)], col, shade(col, -0.4), 0.05 * s)
    d.polygon([(x - 0.45 * s, y - 0.25 * s), (x - 0.28 * s, y - 0.6 * s), (x + 0.02 * s, y - 0.6 * s),
               (x + 0.02 * s, y - 0.25 * s)], "#bfe8ff")
    d.polygon([(x + 0.12 * s, y - 0.25 * s), (x + 0.12 * s, y - 0.6 * s), (x + 0.4 * s, y - 0.6 * s),
               (x + 0.6 * s, y - 0.25 * s)], "#bfe8ff")
    for wx in (-0.6, 0.6):
        d.circle(x + wx * s, y + 0.38 * s, 0.28 * s, "#333333")
        d.circle(x + wx * s, y + 0.38 * s, 0.12 * s, "#cccccc")
    d.circle(x + 1.0 * s, y, 0.08 * s, "#ffe14a")


def boat_shape(d, x, y, s):
    d.polygon([(x - 1.1 * s, y), (x + 1.1 * s, y), (x + 0.75 * s, y + 0.5 * s), (x - 0.75 * s, y + 0.5 * s)],
              "#b8652e", "#5a2a0a", 0.05 * s)
    d.line(x, y, x, y - 1.3 * s, "#5a3a18", 0.08 * s)
    d.polygon([(x + 0.06 * s, y - 1.25 * s), (x + 0.06 * s, y - 0.15 * s), (x + 0.9 * s, y - 0.15 * s)],
              "#ffffff", "#9aa8b8", 0.03 * s)
    d.polygon([(x - 0.06 * s, y - 1.0 * s), (x - 0.06 * s, y - 0.15 * s), (x - 0.7 * s, y - 0.15 * s)],
              "#ffe14a", "#c8a020", 0.03 * s)


def house_shape(d, x, y, s):
    d.rect(x - 0.8 * s, y - 0.3 * s, x + 0.8 * s, y + 0.8 * s, "#ffe0a8", "#8a5a2b", 0.05 * s)
    d.polygon([(x - 1.0 * s, y - 0.25 * s), (x, y - 1.0 * s), (x + 1.0 * s, y - 0.25 * s)], "#d84a4a",
              "#7a1414", 0.05 * s)
    d.rect(x - 0.2 * s, y + 0.2 * s, x + 0.2 * s, y + 0.8 * s, "#8a5a2b", None, 0, radius=0.05 * s)
    d.rect(x + 0.35 * s, y - 0.1 * s, x + 0.65 * s, y + 0.2 * s, "#9fd8ff", "#8a5a2b", 0.04 * s)
    d.rect(x - 0.65 * s, y - 0.1 * s, x - 0.35 * s, y + 0.2 * s, "#9fd8ff", "#8a5a2b", 0.04 * s)


def rocket_shape(d, x, y, s, angle=0):
    inner = Drawing(0, 0)
    inner.polygon([(-0.35 * s, 0.9 * s), (0, 1.5 * s), (0.35 * s, 0.9 * s)], "#ff9a2a")
    inner.polygon([(-0.2 * s, 0.9 * s), (0, 1.25 * s), (0.2 * s, 0.9 * s)], "#ffe14a")
    inner.polygon([(-0.4 * s, 0.3 * s), (-0.8 * s, 1.0 * s), (-0.35 * s, 0.85 * s)], "#e84545", "#7a1414", 0.04 * s)
    inner.polygon([(0.4 * s, 0.3 * s), (0.8 * s, 1.0 * s), (0.35 * s, 0.85 * s)], "#e84545", "#7a1414", 0.04 * s)
    inner.path(
        f"M 0,{-1.3 * s:.1f} C {0.55 * s:.1f},{-0.8 * s:.1f} {0.45 * s:.1f},{0.5 * s:.1f} {0.35 * s:.1f},{0.9 * s:.1f} "
        f"L {-0.35 * s:.1f},{0.9 * s:.1f} C {-0.45 * s:.1f},{0.5 * s:.1f} {-0.55 * s:.1f},{-0.8 * s:.1f} 0,{-1.3 * s:.1f} Z",
        "#f2f4f8",
        "#5a6a80",
        0.05 * s,
    )
    inner.circle(0, -0.3 * s, 0.22 * s, "#6cc8ff", "#3a5a80", 0.06 * s)
    inner.polygon([(0, -1.3 * s), (0.28 * s, -0.95 * s), (-0.28 * s, -0.95 * s)], "#e84545")
    # one item: the nested contexts all share the outer translation
    d.raw(f"translate {x:.1f},{y:.1f} rotate {angle:.1f} " + " ".join(inner.items))


def planet_shape(d, x, y, r, col="#f0a24a", ring="#ffe0a8"):
    d.ellipse(x, y, r * 1.75, r * 0.45, None, ring, r * 0.12, angle=-15, a0=180, a1=360)
    d.circle(x, y, r, col, shade(col, -0.35), r * 0.05)
    d.ellipse(x - r * 0.2, y - r * 0.25, r * 0.8, r * 0.18, shade(col, 0.25), angle=-15)
    d.ellipse(x + r * 0.1, y + r * 0.35, r * 0.75, r * 0.14, shade(col, -0.15), angle=-15)
    d.ellipse(x, y, r * 1.75, r * 0.45, None, ring, r * 0.12, angle=-15, a0=0, a1=180)


def alien_shape(d, x, y, s, col="#7ad34a"):
    d.line(x - 0.35 * s, y - 0.8 * s, x - 0.55 * s, y - 1.3 * s, shade(col, -0.3), 0.07 * s)
    d.line(x + 0.35 * s, y - 0.8 * s, x + 0.55 * s, y - 1.3 * s, shade(col, -0.3), 0.07 * s)
    d.circle(x - 0.55 * s, y - 1.3 * s, 0.12 * s, "#ff78b4")
    d.circle(x + 0.55 * s, y - 1.3 * s, 0.12 * s, "#ff78b4")
    d.ellipse(x, y + 0.9 * s, 0.55 * s, 0.7 * s, col, shade(col, -0.4), 0.05 * s)
    d.ellipse(x, y - 0.3 * s, 0.85 * s, 0.7 * s, col, shade(col, -0.4), 0.05 * s)
    eye(d, x - 0.32 * s, y - 0.35 * s, 0.22 * s, (0, 0.2))
    eye(d, x + 0.32 * s, y - 0.35 * s, 0.22 * s, (0, 0.2))
    d.ellipse(x, y + 0.05 * s, 0.3 * s, 0.15 * s, "#2a4a1a", a0=0, a1=180)
    d.line(x - 0.5 * s, y + 0.7 * s, x - 0.95 * s, y + 0.3 * s, col, 0.16 * s)
    d.line(x + 0.5 * s, y + 0.7 * s, x + 0.95 * s, y + 0.3 * s, col, 0.16 * s)


def starfield(d, rng, w, h, n):
    for _ in range(n):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        r = rng.choice([1.2, 1.6, 2.2, 3.0])
        d.circle(x, y, r, rng.choice(["#ffffff", "#fff6c8", "#c8dcff", "#ffffffaa"]))


def grass_strip(d, w, y, col="#5aae3e"):
    d.rect(0, y, w, y + 400, col)
    for i in range(0, int(w), 14):
        d.polyline([(i, y + 4), (i + 5, y - 12), (i + 9, y + 4)], shade(col, -0.2), 3)


# ------------------------------------------------------------ illustrations


def pic_fox(w=640, h=480):
    d = Drawing(w, h)
    sun(d, 540, 90, 45)
    cloud(d, 160, 90, 40)
    grass_strip(d, w, 380)
    cx, cy = 320, 260
    # tail
    d.path(f"M {cx + 60},{cy + 110} C {cx + 230},{cy + 90} {cx + 230},{cy - 40} {cx + 170},{cy - 60} "
           f"C {cx + 180},{cy + 20} {cx + 120},{cy + 70} {cx + 60},{cy + 80} Z", "#f07a1a", "#8a3a00", 4)
    d.path(f"M {cx + 170},{cy - 60} C {cx + 200},{cy - 20} {cx + 190},{cy + 10} {cx + 175},{cy + 10} "
           f"C {cx + 180},{cy - 20} {cx + 170},{cy - 40} {cx + 150},{cy - 45} Z", "#ffffff")
    d.ellipse(cx + 20, cy + 95, 85, 70, "#f07a1a", "#8a3a00", 4)
    d.ellipse(cx + 20, cy + 110, 45, 45, "#fff2e0")
    # head
    d.polygon([(cx - 110, cy - 20), (cx + 110, cy - 20), (cx, cy + 90)], "#f07a1a", "#8a3a00", 4)
    d.polygon([(cx - 100, cy - 25), (cx - 70, cy - 130), (cx - 25, cy - 40)], "#f07a1a", "#8a3a00", 4)
    d.polygon([(cx + 100, cy - 25), (cx + 70, cy - 130), (cx + 25, cy - 40)], "#f07a1a", "#8a3a00", 4)
    d.polygon([(cx - 78, cy - 40), (cx - 68, cy - 100), (cx - 42, cy - 45)], "#5a2a0a")
    d.polygon([(cx + 78, cy - 40), (cx + 68, cy - 100), (cx + 42, cy - 45)], "#5a2a0a")
    d.ellipse(cx, cy - 20, 112, 70, "#f07a1a", None, 0, a0=180, a1=360)
    d.polygon([(cx - 60, cy + 20), (cx + 60, cy + 20), (cx, cy + 88)], "#fff2e0")
    d.circle(cx, cy + 80, 12, "#2a1a0a")
    eye(d, cx - 42, cy - 5, 17)
    eye(d, cx + 42, cy - 5, 17)
    # waving paw
    d.line(cx - 40, cy + 130, cx - 130, cy + 40, "#f07a1a", 30)
    d.circle(cx - 135, cy + 35, 20, "#fff2e0", "#8a3a00", 3)
    return [(d, 0)], "gradient:#bfe8ff-#e8f8ff"


def pic_mushroom(w=640, h=480):
    d = Drawing(w, h)
    grass_strip(d, w, 390)
    cx = 320
    d.rect(cx - 85, 230, cx + 85, 400, "#fff2d8", "#a87a4a", 5, radius=30)
    d.rect(cx - 30, 300, cx + 30, 400, "#8a5a2b", None, 0, radius=26)
    d.circle(cx + 18, 355, 5, "#ffd23f")
    d.circle(cx - 55, 270, 20, "#9fd8ff", "#a87a4a", 4)
    d.circle(cx + 55, 270, 20, "#9fd8ff", "#a87a4a", 4)
    d.ellipse(cx, 240, 230, 170, "#e8312f", "#7a1414", 6, a0=180, a1=360)
    d.rect(cx - 230, 232, cx + 230, 248, "#e8312f", None, 0, radius=8)
    for x, y, r in ((-140, 190, 26), (-50, 120, 32), (60, 150, 24), (150, 195, 28), (-10, 205, 18), (120, 110, 18)):
        d.circle(cx + x, y, r, "#ffffff")
    for x in (90, 540):
        d.circle(x, 380, 22, "#ff7fb5")
        d.circle(x, 380, 9, "#ffe14a")
    d.line(cx + 120, 260, cx + 150, 330, "#5a3a18", 3)
    return [(d, 0)], "gradient:#c8f0ff-#f0fff0"


def pic_rainbow(w=800, h=400):
    d = Drawing(w, h)
    colours = ["#e8312f", "#ff8a2a", "#ffd23f", "#4fc94f", "#3d8ff0", "#3f4fc0", "#9a4fd6"]
    for i, c in enumerate(colours):
        r = 330 - i * 26
        d.ellipse(400, 400, r, r, None, c, 27, a0=180, a1=360)
    cloud(d, 100, 330, 60)
    cloud(d, 700, 330, 60)
    sun(d, 700, 80, 40)
    for x, y in ((200, 80), (260, 140), (560, 60)):
        d.polygon(star_points(x, y, 12, 5, n=4), "#ffffff")
    return [(d, 0)], "gradient:#7cc8ff-#d8f0ff"


def pic_fish(w=640, h=480):
    d = Drawing(w, h)
    rng = new_rng(11)
    d.rect(0, 420, w, h, "#e9c98d")
    for x in (80, 130, 520, 570):
        d.polyline([(x, 430), (x + 20, 360), (x - 10, 300), (x + 15, 240)], "#2f9a3a", 14)
    fish_shape(d, 300, 230, 110)
    fish_shape(d, 520, 120, 40, "#ffd23f")
    for _ in range(9):
        x, y = rng.uniform(100, 560), rng.uniform(40, 200)
        d.circle(x, y, rng.uniform(6, 14), None, "#e8f8ff", 3)
    return [(d, 0)], "gradient:#6cc8f0-#1f6fb0"


def pic_owl(w=400, h=600):
    d = Drawing(w, h)
    rng = new_rng(5)
    starfield(d, rng, w, 350, 40)
    d.circle(300, 90, 50, "#fff6c8")
    d.circle(320, 80, 45, "#2a3a70")
    d.polyline([(-10, 470), (150, 455), (420, 480)], "#6b3f16", 34)
    cx, cy = 200, 330
    d.ellipse(cx, cy, 110, 140, "#a86a32", "#4a2a0c", 5)
    d.ellipse(cx, cy + 40, 70, 90, "#e9c98d")
    for i in range(4):
        for j in range(3):
            d.ellipse(cx - 40 + j * 40, cy + 10 + i * 28, 12, 6, None, "#a86a32", 3, a0=0, a1=180)
    d.polygon([(cx - 95, cy - 100), (cx - 70, cy - 175), (cx - 40, cy - 120)], "#a86a32", "#4a2a0c", 4)
    d.polygon([(cx + 95, cy - 100), (cx + 70, cy - 175), (cx + 40, cy - 120)], "#a86a32", "#4a2a0c", 4)
    for ex in (-45, 45):
        d.circle(cx + ex, cy - 65, 40, "#fff6dc", "#4a2a0c", 4)
        d.circle(cx + ex, cy - 62, 22, "#ffb300")
        d.circle(cx + ex, cy - 62, 12, "#1a1a1a")
        d.circle(cx + ex - 5, cy - 68, 5, "#ffffff")
    d.polygon([(cx - 12, cy - 35), (cx + 12, cy - 35), (cx, cy - 5)], "#ffb300", "#8a5a00", 2)
    d.ellipse(cx - 105, cy + 20, 30, 90, "#8a5226", "#4a2a0c", 4, angle=15)
    d.ellipse(cx + 105, cy + 20, 30, 90, "#8a5226", "#4a2a0c", 4, angle=-15)
    for fx in (-35, 35):
        for t in (-12, 0, 12):
            d.line(cx + fx + t, cy + 130, cx + fx + t * 1.5, cy + 152, "#ffb300", 7)
    return [(d, 0)], "gradient:#1a2550-#2a3a70"


def pic_castle(w=640, h=480):
    d = Drawing(w, h)
    rng = new_rng(3)
    cloud(d, 120, 90, 45)
    cloud(d, 500, 60, 35)
    d.polygon(blob(160, 470, 260, 120, rng, bumps=7, jitter=0.05), "#6fbf4f")
    d.polygon(blob(500, 480, 260, 140, rng, bumps=7, jitter=0.05), "#5aae3e")
    cx = 330
    d.rect(cx - 140, 200, cx + 140, 400, "#d9d2c3", "#6b6356", 5)
    for i in range(7):
        d.rect(cx - 140 + i * 42, 180, cx - 120 + i * 42, 202, "#d9d2c3", "#6b6356", 4)
    for tx in (cx - 190, cx + 130):
        d.rect(tx, 140, tx + 60, 400, "#cfc6b4", "#6b6356", 5)
        d.polygon([(tx - 12, 140), (tx + 30, 60), (tx + 72, 140)], "#3d8ff0", "#123f7a", 4)
        d.line(tx + 30, 60, tx + 30, 20, "#4a2a0c", 4)
        d.polygon([(tx + 30, 20), (tx + 70, 32), (tx + 30, 44)], "#e84545")
        d.rect(tx + 20, 200, tx + 40, 240, "#4a5a70", None, 0, radius=10)
    d.rect(cx - 45, 290, cx + 45, 400, "#7a4a1e", "#4a2a0c", 4, radius=40)
    d.rect(cx - 80, 240, cx - 50, 275, "#ffe14a", "#6b6356", 3, radius=12)
    d.rect(cx + 50, 240, cx + 80, 275, "#ffe14a", "#6b6356", 3, radius=12)
    d.polygon([(cx - 70, 480), (cx + 70, 480), (cx + 45, 400), (cx - 45, 400)], "#e9c98d")
    return [(d, 0)], "gradient:#8fd0ff-#e0f4ff"


def pic_cup(w=640, h=480):
    d = Drawing(w, h)
    rng = new_rng(8)
    for _ in range(70):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        d.rotated_rect(x, y, 14, 8, rng.uniform(0, 180),
                       rng.choice(["#e8312f", "#3d8ff0", "#4fc94f", "#ffd23f", "#ff78b4", "#9a4fd6"]))
    cx = 320
    d.rect(cx - 110, 400, cx + 110, 440, "#8a5a2b", "#4a2a0c", 4, radius=6)
    d.rect(cx - 60, 350, cx + 60, 400, "#d9a520", "#7a5a00", 4)
    d.rect(cx - 18, 280, cx + 18, 350, "#d9a520", "#7a5a00", 4)
    d.ellipse(cx - 150, 170, 60, 55, None, "#d9a520", 18)
    d.ellipse(cx + 150, 170, 60, 55, None, "#d9a520", 18)
    d.path(f"M {cx - 150},90 L {cx + 150},90 C {cx + 150},230 {cx + 80},290 {cx},290 "
           f"C {cx - 80},290 {cx - 150},230 {cx - 150},90 Z", "#ffd23f", "#7a5a00", 5)
    d.ellipse(cx, 90, 150, 26, "#f0c020", "#7a5a00", 5)
    d.ellipse(cx - 80, 180, 16, 60, "#fff2a8")
    star(d, cx, 185, 52, "#fff2a8", "#c48a00")
    return [(d, 0)], "gradient:#fff2c8-#ffd8a8"


# ---- quiz answer pictures (square tiles)


def tile(fn, bg="#ffffff"):
    d = Drawing(256, 256)
    fn(d)
    return [(d, 0)], f"xc:{bg}"


def pic_apple():
    return tile(lambda d: apple_shape(d, 128, 140, 95), "#eefaf0")


def pic_banana():
    def f(d):
        d.path("M 50,90 C 60,200 190,230 225,130 C 200,170 110,185 70,80 Z", "#ffd83a", "#a88a00", 5)
        d.line(48, 92, 60, 70, "#6b4a16", 10)
        d.ellipse(140, 170, 40, 8, "#fff2a8", angle=-15)

    return tile(f, "#fff8e0")


def pic_pear():
    def f(d):
        d.circle(128, 170, 70, "#a8d83a", "#5a7a10", 5)
        d.circle(128, 100, 44, "#a8d83a")
        d.ellipse(128, 130, 50, 40, "#a8d83a")
        d.circle(105, 150, 14, "#d8f08a")
        d.line(128, 60, 138, 30, "#6b3f16", 8)
        d.ellipse(160, 45, 26, 12, "#3fae3a", angle=-25)

    return tile(f, "#f4ffe8")


def pic_cherry():
    def f(d):
        d.polyline(bezier_quad((90, 170), (110, 70), (150, 40), 12), "#3f8a2a", 7)
        d.polyline(bezier_quad((170, 180), (160, 90), (150, 40), 12), "#3f8a2a", 7)
        d.ellipse(175, 55, 34, 14, "#3fae3a", angle=20)
        for x, y in ((90, 185), (170, 195)):
            d.circle(x, y, 42, "#c8102e", "#6a0a18", 4)
            d.circle(x - 14, y - 14, 9, "#ff8a9a")

    return tile(f, "#fff0f2")


def pic_sun():
    return tile(lambda d: sun(d, 128, 128, 62), "#dff2ff")


def pic_moon():
    def f(d):
        rng = new_rng(2)
        starfield(d, rng, 256, 256, 25)
        d.circle(128, 128, 80, "#fff2a8")
        d.circle(168, 108, 74, "#1d2a5b")
        d.circle(92, 160, 8, "#e8d88a")
        d.circle(80, 110, 5, "#e8d88a")

    return tile(f, "#1d2a5b")


def pic_cloud():
    return tile(lambda d: cloud(d, 128, 128, 62, "#ffffff"), "#8fd0ff")


def pic_bird():
    return tile(lambda d: bird_shape(d, 118, 140, 62), "#e8f6ff")


def pic_fish_tile():
    return tile(lambda d: fish_shape(d, 110, 128, 72), "#cfeeff")


def pic_car():
    return tile(lambda d: car_shape(d, 128, 140, 95), "#f2f2f2")


def pic_boat():
    def f(d):
        d.rect(0, 190, 256, 256, "#3f97d6")
        boat_shape(d, 128, 175, 90)
        d.polyline([(0, 200), (40, 192), (80, 200), (120, 192), (160, 200), (200, 192), (256, 200)], "#bfe8ff", 4)

    return tile(f, "#dff2ff")


def pic_house():
    return tile(lambda d: house_shape(d, 128, 140, 90), "#e8f8e0")


def pic_circle():
    return tile(lambda d: d.circle(128, 128, 85, "#3d8ff0", "#123f7a", 6), "#ffffff")


def pic_square():
    return tile(lambda d: d.rect(43, 43, 213, 213, "#4fc94f", "#1f6b1f", 6), "#ffffff")


def pic_triangle():
    return tile(lambda d: d.polygon([(128, 35), (225, 210), (31, 210)], "#f39226", "#7a3d07", 6), "#ffffff")


def pic_stars(n):
    spots = {2: [(80, 128), (176, 128)], 3: [(70, 95), (186, 95), (128, 185)],
             4: [(75, 75), (181, 75), (75, 181), (181, 181)]}[n]
    return lambda: tile(lambda d: [star(d, x, y, 46) for x, y in spots], "#2a3a80")


# ---- island media


def pic_chest(w=640, h=480):
    d = Drawing(w, h)
    d.rect(0, 360, w, h, "#e9c98d")
    cx, cy = 320, 300
    for i in range(14):
        a = math.radians(200 + i * 10)
        d.line(cx, cy - 60, cx + 300 * math.cos(a), cy - 60 + 300 * math.sin(a), "#fff6b055", 16)
    d.rect(cx - 150, cy - 40, cx + 150, cy + 90, "#a86a32", "#4a2a0c", 6, radius=10)
    d.path(f"M {cx - 150},{cy - 40} C {cx - 150},{cy - 150} {cx + 150},{cy - 150} {cx + 150},{cy - 40} Z",
           "#8a5226", "#4a2a0c", 6)
    for x in (cx - 110, cx + 90):
        d.rect(x, cy - 130, x + 20, cy + 90, "#d9a520", "#7a5a00", 3)
    d.rect(cx - 22, cy - 50, cx + 22, cy, "#ffd23f", "#7a5a00", 4, radius=6)
    for x, y in ((cx - 60, cy - 70), (cx + 30, cy - 80), (cx - 10, cy - 95), (cx + 60, cy - 60)):
        d.circle(x, y, 18, "#ffd23f", "#c48a00", 3)
    d.polygon(star_points(cx - 40, cy - 100, 14, 5, n=4), "#ffffff")
    return [(d, 0)], "gradient:#8fd0ff-#ffe8b0"


def pic_ship(w=800, h=400):
    d = Drawing(w, h)
    sun(d, 680, 80, 40)
    cloud(d, 150, 70, 40)
    d.rect(0, 290, w, h, "#2f8fcf")
    cx = 380
    d.polygon([(cx - 220, 270), (cx + 220, 270), (cx + 170, 340), (cx - 170, 340)], "#8a5226", "#4a2a0c", 5)
    for mx, top in ((cx - 80, 60), (cx + 80, 90)):
        d.line(mx, 270, mx, top, "#4a2a0c", 8)
        d.polygon([(mx + 6, top + 10), (mx + 6, 250), (mx + 120, 250)], "#ffffff", "#9aa8b8", 3)
        d.polygon([(mx - 6, top + 30), (mx - 6, 250), (mx - 90, 250)], "#ffe8c8", "#9aa8b8", 3)
    d.polygon([(cx - 80, 60), (cx - 30, 72), (cx - 80, 84)], "#e84545")
    for i in range(0, 800, 60):
        d.polyline([(i, 320), (i + 20, 312), (i + 40, 320)], "#bfe8ff", 4)
    return [(d, 0)], "gradient:#8fd0ff-#e0f4ff"


def pic_parrot(w=400, h=600):
    d = Drawing(w, h)
    d.polyline([(-10, 430), (200, 420), (420, 445)], "#6b3f16", 30)
    for x, y, a in ((60, 120, -30), (330, 180, 30), (80, 520, 10)):
        d.ellipse(x, y, 70, 24, "#2f9a3a", angle=a)
    cx, cy = 200, 290
    d.polygon([(cx - 30, cy + 100), (cx + 10, cy + 100), (cx - 40, cy + 280), (cx - 70, cy + 260)], "#3d8ff0",
              "#123f7a", 4)
    d.ellipse(cx, cy + 30, 80, 120, "#e8312f", "#7a1414", 5)
    d.ellipse(cx + 30, cy + 40, 45, 95, "#ffd23f", "#a88a00", 4, angle=-12)
    d.ellipse(cx + 40, cy + 80, 30, 60, "#3d8ff0", None, 0, angle=-12)
    d.circle(cx - 5, cy - 110, 70, "#e8312f", "#7a1414", 5)
    d.circle(cx + 20, cy - 125, 26, "#ffffff")
    d.circle(cx + 26, cy - 124, 12, "#1a1a1a")
    d.path(f"M {cx + 45},{cy - 110} C {cx + 110},{cy - 110} {cx + 100},{cy - 40} {cx + 60},{cy - 50} "
           f"L {cx + 45},{cy - 80} Z", "#333333", "#111111", 3)
    for t in (-14, 0, 14):
        d.line(cx - 20 + t, cy + 140, cx - 20 + t, cy + 130 + 12, "#6b6356", 8)
    return [(d, 0)], "gradient:#c8f0ff-#f0fff0"


def pic_shell(w=640, h=480):
    d = Drawing(w, h)
    rng = new_rng(4)
    d.rect(0, 300, w, h, "#f0d8a0")
    d.rect(0, 260, w, 300, "#3f97d6")
    for _ in range(40):
        d.circle(rng.uniform(0, w), rng.uniform(310, h), 2.5, "#c8a878")
    cx, cy = 320, 340
    for i in range(9):
        a = math.radians(200 + i * 17.5)
        d.polygon([(cx, cy + 60), (cx + 170 * math.cos(a - 0.16), cy + 60 + 170 * math.sin(a - 0.16)),
                   (cx + 170 * math.cos(a + 0.16), cy + 60 + 170 * math.sin(a + 0.16))],
                  "#ffb8c8" if i % 2 else "#ffd0dc", "#c86a88", 3)
    d.ellipse(cx, cy + 60, 40, 22, "#ffb8c8", "#c86a88", 3)
    star(d, 120, 380, 40, "#ff8a2a", "#a84a00")
    return [(d, 0)], "gradient:#8fd0ff-#e0f4ff"


# ---- space media


def pic_rocket(w=800, h=400):
    d = Drawing(w, h)
    rng = new_rng(21)
    starfield(d, rng, w, h, 120)
    planet_shape(d, 650, 300, 60, "#4a8ff0", "#c8dcff")
    d.circle(120, 90, 40, "#e8e8e8")
    d.circle(105, 80, 8, "#c8c8c8")
    d.polyline([(120, 360), (280, 270), (360, 220)], "#ffb30066", 26)
    rocket_shape(d, 420, 180, 90, angle=60)
    return [(d, 0)], "gradient:#0b1030-#1d2a6b"


def pic_planet(w=640, h=480):
    d = Drawing(w, h)
    rng = new_rng(22)
    starfield(d, rng, w, h, 100)
    planet_shape(d, 320, 240, 130)
    d.circle(540, 90, 26, "#c8c8d8")
    return [(d, 0)], "gradient:#0b1030-#2a1d6b"


def pic_alien(w=400, h=600):
    d = Drawing(w, h)
    rng = new_rng(23)
    starfield(d, rng, w, h, 70)
    d.ellipse(200, 560, 260, 90, "#8a7a9a")
    for x, y, r in ((90, 540, 20), (300, 560, 26), (210, 585, 14)):
        d.ellipse(x, y, r, r * 0.5, "#6a5a7a")
    alien_shape(d, 200, 340, 130)
    return [(d, 0)], "gradient:#0b1030-#3a1d6b"


def pic_comet(w=640, h=480):
    d = Drawing(w, h)
    rng = new_rng(24)
    starfield(d, rng, w, h, 90)
    for i, (wd, col) in enumerate(((90, "#6cc8ff33"), (60, "#9fe0ff55"), (30, "#ffffff88"))):
        d.polyline([(60, 420), (250, 300), (430, 170)], col, wd)
    d.circle(450, 155, 46, "#ffffff", "#9fe0ff", 8)
    d.circle(440, 145, 14, "#e0f4ff")
    return [(d, 0)], "gradient:#0b1030-#1d2a6b"


def pic_ufo(w=640, h=480):
    d = Drawing(w, h)
    rng = new_rng(25)
    starfield(d, rng, w, h, 90)
    cx, cy = 320, 200
    d.polygon([(cx - 60, cy + 40), (cx + 60, cy + 40), (cx + 150, cy + 260), (cx - 150, cy + 260)], "#fff6a855")
    d.ellipse(cx, cy - 10, 80, 70, "#9fe0ff", "#3a6a90", 5, a0=180, a1=360)
    alien_shape(d, cx, cy - 20, 28)
    d.ellipse(cx, cy + 10, 200, 50, "#c8ccd8", "#5a6070", 5)
    for i in range(7):
        d.circle(cx - 150 + i * 50, cy + 14, 10, ["#ffd23f", "#ff78b4", "#7ad34a"][i % 3])
    return [(d, 0)], "gradient:#0b1030-#1d2a6b"


def pic_astronaut(w=640, h=480):
    d = Drawing(w, h)
    rng = new_rng(26)
    starfield(d, rng, w, h, 90)
    planet_shape(d, 120, 380, 70, "#7ad34a", "#e0ffc8")
    cx, cy = 360, 230
    d.line(cx - 80, cy + 10, cx - 150, cy - 60, "#f2f4f8", 40)
    d.line(cx + 80, cy + 10, cx + 150, cy + 70, "#f2f4f8", 40)
    d.rect(cx - 90, cy - 20, cx + 90, cy + 130, "#f2f4f8", "#5a6a80", 5, radius=40)
    d.rect(cx - 75, cy + 110, cx - 15, cy + 220, "#f2f4f8", "#5a6a80", 5, radius=20)
    d.rect(cx + 15, cy + 110, cx + 75, cy + 220, "#f2f4f8", "#5a6a80", 5, radius=20)
    d.rect(cx - 40, cy + 20, cx + 40, cy + 70, "#3d8ff0", "#123f7a", 3, radius=8)
    d.circle(cx - 20, cy + 45, 8, "#e84545")
    d.circle(cx + 5, cy + 45, 8, "#ffd23f")
    d.circle(cx, cy - 80, 80, "#f2f4f8", "#5a6a80", 5)
    d.ellipse(cx, cy - 78, 58, 46, "#2a3a70", "#5a6a80", 3)
    d.ellipse(cx - 20, cy - 95, 16, 10, "#9fb8ff")
    return [(d, 0)], "gradient:#0b1030-#1d2a6b"


def preview_overlay(theme):
    """Frame and a die for a 512 x 384 preview."""
    d = Drawing(512, 384)
    edge = {"forest": "#3f7a1a", "island": "#1f5f9a", "space": "#5a3ab0"}[theme]
    d.rect(6, 6, 506, 378, None, "#ffffff", 12, radius=24)
    d.rect(6, 6, 506, 378, None, edge, 5, radius=24)
    # a die in the corner
    d.rotated_rect(452, 320, 70, 70, -12, "#ffffff", "#333333", 4, radius=12)
    for ox, oy in ((-16, -16), (16, 16), (0, 0), (16, -16), (-16, 16)):
        a = math.radians(-12)
        x = 452 + ox * math.cos(a) - oy * math.sin(a)
        y = 320 + ox * math.sin(a) + oy * math.cos(a)
        d.circle(x, y, 6, "#222222")
    for i, col in enumerate(("#ff0000", "#0000ff", "#00c800")):
        x, y = 50 + i * 44, 330
        d.circle(x + 3, y + 5, 18, "#00000066")
        d.circle(x, y, 18, col, "#ffffff", 4)
    return d


def emit(out, gid, items):
    """items: list of (file name, maker)."""
    for name, maker in items:
        layers, base = maker()
        w, h = layers[0][0].width, layers[0][0].height
        opts = "-quality 88" if name.endswith(".jpg") else ""
        out.job(f"{gid}/images/{name}", f"{w}x{h}", base, layers, opts)


def forest_media(out, gid):
    emit(out, gid, [("fox.jpg", pic_fox), ("mushroom.jpg", pic_mushroom), ("rainbow.jpg", pic_rainbow),
                    ("fish.jpg", pic_fish), ("owl.png", pic_owl), ("castle.jpg", pic_castle), ("cup.jpg", pic_cup)])


QUIZ_PICTURES = [
    ("apple.jpg", pic_apple), ("banana.jpg", pic_banana), ("pear.jpg", pic_pear), ("cherry.jpg", pic_cherry),
    ("sun.jpg", pic_sun), ("moon.jpg", pic_moon), ("cloud.jpg", pic_cloud), ("bird.jpg", pic_bird),
    ("fish.jpg", pic_fish_tile), ("car.jpg", pic_car), ("boat.jpg", pic_boat), ("house.jpg", pic_house),
    ("circle.png", pic_circle), ("square.png", pic_square), ("triangle.png", pic_triangle),
    ("stars2.jpg", pic_stars(2)), ("stars3.jpg", pic_stars(3)), ("stars4.jpg", pic_stars(4)),
]

ISLAND_MEDIA = [("chest.jpg", pic_chest), ("ship.jpg", pic_ship), ("parrot.png", pic_parrot), ("shell.jpg", pic_shell)]

SPACE_MEDIA = [("rocket.jpg", pic_rocket), ("planet.jpg", pic_planet), ("alien.png", pic_alien),
               ("comet.jpg", pic_comet), ("ufo.jpg", pic_ufo), ("astronaut.jpg", pic_astronaut)]
