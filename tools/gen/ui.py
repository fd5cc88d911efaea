"""Interface pictures under ui/: token, trail marks, info symbols, seats, die faces, frames."""

import math

from mvg import Drawing, blob, new_rng, shade, star_points
from pictures import cloud, sun

PIPS = {
    1: [(0, 0)],
    2: [(-1, -1), (1, 1)],
    3: [(-1, -1), (0, 0), (1, 1)],
    4: [(-1, -1), (1, -1), (-1, 1), (1, 1)],
    5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
    6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)],
}


def die_face(n, size=256):
    d = Drawing(size, size)
    m = size * 0.04
    d.rect(m, m, size - m, size - m, "#ffffff", "#c8c8c8", size * 0.02, radius=size * 0.14)
    d.rect(m * 2.2, m * 2.2, size - m * 2.2, size - m * 2.2, None, "#eeeeee", size * 0.012, radius=size * 0.11)
    step = size * 0.26
    for ox, oy in PIPS[n]:
        x, y = size / 2 + ox * step, size / 2 + oy * step
        d.circle(x + 2, y + 3, size * 0.085, "#bbbbbb")
        d.circle(x, y, size * 0.085, "#e8312f" if n == 1 else "#1a1a1a")
    return d


def token(size=128):
    """White, so the seat colour tints it; dark rim and shading stay dark."""
    d = Drawing(size, size)
    c = size / 2
    d.ellipse(c + 4, c + 8, size * 0.42, size * 0.4, "#00000055")
    d.circle(c, c, size * 0.42, "#d8d8d8", "#303030", size * 0.04)
    d.circle(c, c - size * 0.03, size * 0.34, "#ffffff")
    d.circle(c, c - size * 0.03, size * 0.22, None, "#c0c0c0", size * 0.03)
    d.polygon(star_points(c, c - size * 0.03, size * 0.14, size * 0.065), "#e0e0e0")
    d.ellipse(c - size * 0.14, c - size * 0.2, size * 0.1, size * 0.05, "#ffffffdd", angle=-30)
    return d


def trail_point(size=32):
    d = Drawing(size, size)
    d.circle(size / 2, size / 2, size * 0.4, "#ffffff", "#00000066", size * 0.08)
    return d


def trail_arrow(size=48):
    """Points up (+y of the world): the trail rotates it along its direction."""
    d = Drawing(size, size)
    s = size
    d.polygon([(s * 0.5, s * 0.08), (s * 0.9, s * 0.55), (s * 0.64, s * 0.55), (s * 0.64, s * 0.92),
               (s * 0.36, s * 0.92), (s * 0.36, s * 0.55), (s * 0.1, s * 0.55)], "#ffffff", "#00000088", s * 0.06)
    return d


def symbol(n, size=128):
    """Info symbols 1..8 (see tools/README.md for their meaning)."""
    d = Drawing(size, size)
    c = size / 2
    colours = {1: "#3fb93f", 2: "#e03c3c", 3: "#7c4ccc", 4: "#f08a24", 5: "#2f86e8", 6: "#f08a24",
               7: "#2f86e8", 8: "#ff5fa8"}
    col = colours[n]
    d.circle(c + 3, c + 5, size * 0.45, "#00000055")
    d.circle(c, c, size * 0.45, col, "#ffffff", size * 0.05)
    d.circle(c, c, size * 0.36, None, shade(col, 0.3), size * 0.025)
    s = size
    if n == 1:  # extra throw: a die with a plus
        d.rotated_rect(c - s * 0.05, c + s * 0.03, s * 0.42, s * 0.42, -12, "#ffffff", "#1f6b1f", s * 0.02,
                       radius=s * 0.07)
        for ox, oy in ((-0.1, -0.1), (0.08, 0.12), (-0.01, 0.01)):
            d.circle(c - s * 0.05 + ox * s, c + s * 0.03 + oy * s, s * 0.035, "#1f6b1f")
        d.circle(c + s * 0.22, c - s * 0.22, s * 0.11, "#ffffff", "#1f6b1f", s * 0.02)
        d.line(c + s * 0.16, c - s * 0.22, c + s * 0.28, c - s * 0.22, "#1f6b1f", s * 0.035)
        d.line(c + s * 0.22, c - s * 0.28, c + s * 0.22, c - s * 0.16, "#1f6b1f", s * 0.035)
    elif n == 2:  # missed turn: pause bars
        d.rect(c - s * 0.17, c - s * 0.2, c - s * 0.05, c + s * 0.2, "#ffffff", None, 0, radius=s * 0.03)
        d.rect(c + s * 0.05, c - s * 0.2, c + s * 0.17, c + s * 0.2, "#ffffff", None, 0, radius=s * 0.03)
    elif n == 3:  # back to the start: a house with a return arrow
        d.polygon([(c, c - s * 0.24), (c + s * 0.22, c - s * 0.04), (c - s * 0.22, c - s * 0.04)], "#ffffff")
        d.rect(c - s * 0.15, c - s * 0.05, c + s * 0.15, c + s * 0.2, "#ffffff")
        d.rect(c - s * 0.04, c + s * 0.06, c + s * 0.04, c + s * 0.2, col)
    elif n in (4, 5, 6, 7):  # move symbols s, w, a, d: down, up, left, right
        angle = {4: 90, 5: -90, 6: 180, 7: 0}[n]
        a = math.radians(angle)

        def rot(x, y):
            return c + x * math.cos(a) - y * math.sin(a), c + x * math.sin(a) + y * math.cos(a)

        shape = [(0.26, 0), (0.02, -0.22), (0.02, -0.09), (-0.24, -0.09), (-0.24, 0.09), (0.02, 0.09),
                 (0.02, 0.22)]
        d.polygon([rot(x * s, y * s) for x, y in shape], "#ffffff", shade(col, -0.3), s * 0.015)
    elif n == 8:  # carousel
        d.ellipse(c, c, s * 0.2, s * 0.2, None, "#ffffff", s * 0.06, a0=40, a1=320)
        d.polygon([(c + s * 0.19, c - s * 0.2), (c + s * 0.3, c - s * 0.02), (c + s * 0.08, c - s * 0.04)], "#ffffff")
        d.circle(c, c, s * 0.06, "#ffffff")
    return d


def seat(kind, size=256):
    """Seat pictures: light glyphs with a dark outline, so a seat colour can tint them."""
    d = Drawing(size, size)
    c = size / 2
    s = size
    edge, w = "#333333", s * 0.025
    if kind == "person":
        d.circle(c, c - s * 0.17, s * 0.15, "#ffffff", edge, w)
        d.path(f"M {c - s * 0.3},{c + s * 0.34} C {c - s * 0.3},{c + s * 0.02} {c + s * 0.3},{c + s * 0.02} "
               f"{c + s * 0.3},{c + s * 0.34} Z", "#ffffff", edge, w)
        d.circle(c - s * 0.05, c - s * 0.19, s * 0.018, edge)
        d.circle(c + s * 0.05, c - s * 0.19, s * 0.018, edge)
        d.ellipse(c, c - s * 0.12, s * 0.06, s * 0.035, None, edge, s * 0.014, a0=10, a1=170)
    elif kind == "computer":
        d.line(c, c - s * 0.3, c, c - s * 0.22, edge, w * 1.4)
        d.circle(c, c - s * 0.33, s * 0.035, "#ffffff", edge, w)
        d.rect(c - s * 0.26, c - s * 0.22, c + s * 0.26, c + s * 0.14, "#ffffff", edge, w, radius=s * 0.06)
        d.circle(c - s * 0.11, c - s * 0.06, s * 0.055, "#9fd8ff", edge, w * 0.7)
        d.circle(c + s * 0.11, c - s * 0.06, s * 0.055, "#9fd8ff", edge, w * 0.7)
        d.rect(c - s * 0.12, c + s * 0.05, c + s * 0.12, c + s * 0.09, edge, None, 0, radius=s * 0.01)
        d.rect(c - s * 0.2, c + s * 0.18, c + s * 0.2, c + s * 0.36, "#ffffff", edge, w, radius=s * 0.05)
        d.rect(c - s * 0.33, c - s * 0.1, c - s * 0.26, c + s * 0.02, "#ffffff", edge, w * 0.7, radius=s * 0.02)
        d.rect(c + s * 0.26, c - s * 0.1, c + s * 0.33, c + s * 0.02, "#ffffff", edge, w * 0.7, radius=s * 0.02)
    else:  # off: an empty seat, crossed out
        d.rect(c - s * 0.2, c - s * 0.3, c + s * 0.2, c + s * 0.02, "#ffffff", edge, w, radius=s * 0.05)
        d.rect(c - s * 0.26, c + s * 0.02, c + s * 0.26, c + s * 0.12, "#ffffff", edge, w, radius=s * 0.03)
        d.line(c - s * 0.2, c + s * 0.12, c - s * 0.2, c + s * 0.34, edge, w * 1.2)
        d.line(c + s * 0.2, c + s * 0.12, c + s * 0.2, c + s * 0.34, edge, w * 1.2)
        d.circle(c, c, s * 0.42, None, "#e03c3c", s * 0.05)
        d.line(c - s * 0.3, c + s * 0.3, c + s * 0.3, c - s * 0.3, "#e03c3c", s * 0.05)
    return d


def leaderboard(size=256):
    """The leaderboard button while signed in: a podium of three steps under a star."""
    d = Drawing(size, size)
    s = size
    c = s / 2
    edge, w = "#2b2b2b", s * 0.02
    d.circle(c, c, s * 0.46, "#2f6fb8", "#ffffff", s * 0.03)
    d.rect(c - s * 0.3, c + s * 0.02, c - s * 0.1, c + s * 0.3, "#c9ced6", edge, w)
    d.rect(c - s * 0.1, c - s * 0.08, c + s * 0.1, c + s * 0.3, "#ffd23f", edge, w)
    d.rect(c + s * 0.1, c + s * 0.08, c + s * 0.3, c + s * 0.3, "#d9904a", edge, w)
    d.polygon(star_points(c, c - s * 0.24, s * 0.12, s * 0.055), "#ffd23f", edge, w)
    return d


def sign_in(size=256):
    """The sign-in button: a person in a ring with a small key."""
    d = Drawing(size, size)
    s = size
    c = s / 2
    edge, w = "#2b2b2b", s * 0.02
    d.circle(c, c, s * 0.46, "#3a9d5d", "#ffffff", s * 0.03)
    d.circle(c, c - s * 0.12, s * 0.13, "#ffffff", edge, w)
    d.path(f"M {c - s * 0.26},{c + s * 0.3} C {c - s * 0.26},{c + s * 0.02} {c + s * 0.26},{c + s * 0.02} "
           f"{c + s * 0.26},{c + s * 0.3} Z", "#ffffff", edge, w)
    d.circle(c + s * 0.2, c + s * 0.2, s * 0.07, "#ffd23f", edge, w)
    d.line(c + s * 0.2, c + s * 0.27, c + s * 0.2, c + s * 0.38, edge, w * 1.5)
    return d


def background(w=1920, h=1080):
    rng = new_rng(31)
    d = Drawing(w, h)
    sun(d, 1650, 180, 80)
    for x, y, s in ((300, 160, 70), (900, 110, 50), (1250, 230, 60)):
        cloud(d, x, y, s)
    d.polygon(blob(400, 1150, 800, 380, rng, bumps=9, jitter=0.05), "#7cc85a")
    d.polygon(blob(1500, 1180, 900, 420, rng, bumps=9, jitter=0.05), "#6bb84c")
    d.polygon(blob(960, 1300, 1300, 420, rng, bumps=9, jitter=0.04), "#5aa842")
    # a winding path with points
    path = [(120, 1000), (500, 900), (900, 960), (1300, 870), (1750, 930)]
    from mvg import catmull_rom, resample

    line = catmull_rom(path, samples=20)
    d.polyline(line, "#a8773f", 70)
    d.polyline(line, "#e9c98d", 56)
    cols = ["#fff6dc", "#4fc94f", "#fff6dc", "#e84545", "#fff6dc", "#3d8ff0", "#fff6dc", "#ffd23f"]
    for i, (x, y) in enumerate(resample(line, 12)):
        d.circle(x, y, 30, cols[i % len(cols)], "#7a4e22", 4)
    # big die and tokens
    d.rotated_rect(1500, 600, 220, 220, 14, "#ffffff", "#555555", 6, radius=36)
    a = math.radians(14)
    for ox, oy in ((-55, -55), (55, 55), (0, 0), (55, -55), (-55, 55)):
        d.circle(1500 + ox * math.cos(a) - oy * math.sin(a), 600 + ox * math.sin(a) + oy * math.cos(a), 20,
                 "#1a1a1a")
    for x, y, col in ((380, 620, "#ff0000"), (520, 660, "#0000ff"), (660, 610, "#00c800"), (800, 650, "#ff00ff")):
        d.circle(x + 6, y + 10, 48, "#00000044")
        d.circle(x, y, 48, col, "#ffffff", 8)
        d.circle(x, y, 30, None, shade(col, 0.4), 5)
    return d


def button_frame(w=256, h=96):
    d = Drawing(w, h)
    d.rect(4, 6, w - 2, h - 1, "#00000044", None, 0, radius=26)
    d.rect(2, 2, w - 6, h - 8, "#ffffff", "#2f5f9a", 5, radius=24)
    d.rect(12, 10, w - 16, h / 2 - 4, "#ffffff", None, 0, radius=16)
    return d


def answer_frame(size=256):
    d = Drawing(size, size)
    d.rect(6, 6, size - 6, size - 6, None, "#ffd23f", 12, radius=22)
    d.rect(6, 6, size - 6, size - 6, None, "#ff9a00", 4, radius=22)
    return d


def point_ring(size=128):
    d = Drawing(size, size)
    d.circle(size / 2, size / 2, size * 0.44, None, "#ffffff", size * 0.07)
    return d


def shadow(size=256):
    d = Drawing(size, size)
    d.rect(size * 0.12, size * 0.12, size * 0.88, size * 0.88, "#000000aa", None, 0, radius=size * 0.06)
    return d


def panel(w=512, h=384):
    d = Drawing(w, h)
    d.rect(6, 10, w - 2, h - 2, "#00000055", None, 0, radius=34)
    d.rect(2, 2, w - 8, h - 10, "#fffaf0f0", "#8a5a2b", 6, radius=32)
    return d


def build(out):
    for n in range(1, 7):
        out.job(f"ui/kubic_{n}.png", "256x256", "xc:none", [(die_face(n), 0)])
    for n in range(1, 9):
        out.job(f"ui/symbol_{n}.png", "128x128", "xc:none", [(symbol(n), 0)])
    for kind in ("person", "computer", "off"):
        out.job(f"ui/seat_{kind}.png", "256x256", "xc:none", [(seat(kind), 0)])
    out.job("ui/token.png", "128x128", "xc:none", [(token(), 0)])
    out.job("ui/leaderboard.png", "128x128", "xc:none", [(leaderboard(128), 0)])
    out.job("ui/sign_in.png", "128x128", "xc:none", [(sign_in(128), 0)])
    out.job("ui/trail_point.png", "32x32", "xc:none", [(trail_point(), 0)])
    out.job("ui/trail_arrow.png", "48x48", "xc:none", [(trail_arrow(), 0)])
    out.job("ui/button_frame.png", "256x96", "xc:none", [(button_frame(), 0)])
    out.job("ui/answer_frame.png", "256x256", "xc:none", [(answer_frame(), 0)])
    out.job("ui/point_ring.png", "128x128", "xc:none", [(point_ring(), 0)])
    out.job("ui/shadow.png", "256x256", "xc:none", [(shadow(), 10)])
    out.job("ui/panel.png", "512x384", "xc:none", [(panel(), 0)])
    out.job("ui/background.jpg", "1920x1080", "gradient:#8fd0ff-#e8f8ff", [(background(), 0)], "-quality 86")
