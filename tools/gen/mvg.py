"""Small helpers that write ImageMagick MVG drawing primitives.

Every drawing item is emitted as one self-contained line (it sets its own
fill and stroke), so the renderer may split a long drawing into several
`-draw` arguments at any line boundary.
"""

import math
import random


def fmt(v):
    """Format a coordinate compactly with at most one decimal."""
    s = f"{v:.1f}"
    if s.endswith(".0"):
        s = s[:-2]
    return "0" if s == "-0" else s


def pts(points):
    return " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)


class Drawing:
    """A list of MVG items plus the picture size it is meant for."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.items = []

    def raw(self, text):
        # Each item runs in its own graphic context, so no setting (dash
        # pattern, line cap, font) leaks into the next one.
        self.items.append("push graphic-context " + " ".join(text.split()) + " pop graphic-context")

    @staticmethod
    def _paint(fill, stroke, sw, extra=""):
        s = f"fill {fill or 'none'} stroke {stroke or 'none'}"
        if stroke:
            s += f" stroke-width {fmt(sw)}"
        return s + (" " + extra if extra else "")

    def circle(self, cx, cy, r, fill, stroke=None, sw=0):
        self.raw(f"{self._paint(fill, stroke, sw)} circle {fmt(cx)},{fmt(cy)} {fmt(cx + r)},{fmt(cy)}")

    def ellipse(self, cx, cy, rx, ry, fill, stroke=None, sw=0, angle=0.0, a0=0, a1=360):
        if angle:
            self.raw(
                f"push graphic-context translate {fmt(cx)},{fmt(cy)} rotate {fmt(angle)} "
                f"{self._paint(fill, stroke, sw)} ellipse 0,0 {fmt(rx)},{fmt(ry)} {a0},{a1} pop graphic-context"
            )
        else:
            self.raw(f"{self._paint(fill, stroke, sw)} ellipse {fmt(cx)},{fmt(cy)} {fmt(rx)},{fmt(ry)} {a0},{a1}")

    def rect(self, x0, y0, x1, y1, fill, stroke=None, sw=0, radius=0):
        if radius:
            self.raw(
                f"{self._paint(fill, stroke, sw)} roundrectangle {fmt(x0)},{fmt(y0)} {fmt(x1)},{fmt(y1)} "
                f"{fmt(radius)},{fmt(radius)}"
            )
        else:
            self.raw(f"{self._paint(fill, stroke, sw)} rectangle {fmt(x0)},{fmt(y0)} {fmt(x1)},{fmt(y1)}")

    def rotated_rect(self, cx, cy, w, h, angle, fill, stroke=None, sw=0, radius=0):
        shape = (
            f"roundrectangle {fmt(-w / 2)},{fmt(-h / 2)} {fmt(w / 2)},{fmt(h / 2)} {fmt(radius)},{fmt(radius)}"
            if radius
            else f"rectangle {fmt(-w / 2)},{fmt(-h / 2)} {fmt(w / 2)},{fmt(h / 2)}"
        )
        self.raw(
            f"push graphic-context translate {fmt(cx)},{fmt(cy)} rotate {fmt(angle)} "
            f"{self._paint(fill, stroke, sw)} {shape} pop graphic-context"
        )

    def polygon(self, points, fill, stroke=None, sw=0, join="round"):
        self.raw(f"{self._paint(fill, stroke, sw, f'stroke-linejoin {join}')} polygon {pts(points)}")

    def polyline(self, points, stroke, sw, cap="round", join="round", dash=None):
        extra = f"stroke-linecap {cap} stroke-linejoin {join}"
        if dash:
            extra += " stroke-dasharray " + ",".join(fmt(d) for d in dash)
        self.raw(f"{self._paint(None, stroke, sw, extra)} polyline {pts(points)}")

    def line(self, x0, y0, x1, y1, stroke, sw, cap="round"):
        self.raw(
            f"{self._paint(None, stroke, sw, f'stroke-linecap {cap}')} line {fmt(x0)},{fmt(y0)} {fmt(x1)},{fmt(y1)}"
        )

    def path(self, d, fill=None, stroke=None, sw=0, cap="round", join="round"):
        self.raw(f"{self._paint(fill, stroke, sw, f'stroke-linecap {cap} stroke-linejoin {join}')} path '{d}'")

    def text(self, x, y, s, size, fill, font="DejaVu-Sans-Bold", anchor="middle", stroke=None, sw=0):
        # Baseline shifted so that the text is vertically centred on y.
        safe = s.replace("\\", "").replace("'", "")
        self.raw(
            f"{self._paint(fill, stroke, sw)} font {font} font-size {fmt(size)} text-anchor {anchor} "
            f"text {fmt(x)},{fmt(y + size * 0.36)} '{safe}'"
        )

    def save(self, path):
        with open(path, "w", encoding="utf-8") as f:
            for item in self.items:
                f.write(item + "\n")


# ---------------------------------------------------------------- geometry


def catmull_rom(points, samples=24, closed=False):
    """Dense polyline through `points` (centripetal-free uniform Catmull-Rom)."""
    if len(points) < 2:
        return list(points)
    p = list(points)
    if closed:
        ext = [p[-1]] + p + [p[0], p[1]]
    else:
        ext = [p[0]] + p + [p[-1]]
    out = []
    segs = len(p) if closed else len(p) - 1
    for i in range(segs):
        p0, p1, p2, p3 = ext[i], ext[i + 1], ext[i + 2], ext[i + 3]
        for k in range(samples):
            t = k / samples
            t2, t3 = t * t, t * t * t
            x = 0.5 * (
                2 * p1[0] + (-p0[0] + p2[0]) * t + (2 * p0[0] - 5 * p1[0] + 4 * p2[0] - p3[0]) * t2
                + (-p0[0] + 3 * p1[0] - 3 * p2[0] + p3[0]) * t3
            )
            y = 0.5 * (
                2 * p1[1] + (-p0[1] + p2[1]) * t + (2 * p0[1] - 5 * p1[1] + 4 * p2[1] - p3[1]) * t2
                + (-p0[1] + 3 * p1[1] - 3 * p2[1] + p3[1]) * t3
            )
            out.append((x, y))
    out.append(p[0] if closed else p[-1])
    return out


def polyline_length(line):
    return sum(math.dist(line[i], line[i + 1]) for i in range(len(line) - 1))


def resample(line, count):
    """`count` points spaced evenly by arc length along `line`, both ends included."""
    total = polyline_length(line)
    if count == 1:
        return [line[0]]
    step = total / (count - 1)
    out = [line[0]]
    acc = 0.0
    target = step
    for i in range(len(line) - 1):
        a, b = line[i], line[i + 1]
        seg = math.dist(a, b)
        while seg > 0 and acc + seg >= target - 1e-9 and len(out) < count - 1:
            t = (target - acc) / seg
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
            target += step
        acc += seg
    out.append(line[-1])
    return out


def dist_point_segment(p, a, b):
    ax, ay = a
    bx, by = b
    px, py = p
    dx, dy = bx - ax, by - ay
    l2 = dx * dx + dy * dy
    if l2 == 0:
        return math.dist(p, a)
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / l2))
    return math.dist(p, (ax + dx * t, ay + dy * t))


def dist_to_polyline(p, line, stride=1):
    best = 1e18
    for i in range(0, len(line) - 1, stride):
        d = dist_point_segment(p, line[i], line[min(i + stride, len(line) - 1)])
        if d < best:
            best = d
    return best


def bezier_quad(a, c, b, n=32):
    out = []
    for k in range(n + 1):
        t = k / n
        u = 1 - t
        out.append((u * u * a[0] + 2 * u * t * c[0] + t * t * b[0], u * u * a[1] + 2 * u * t * c[1] + t * t * b[1]))
    return out


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def blob(cx, cy, rx, ry, rng, bumps=10, jitter=0.18):
    """Irregular closed outline, for bushes, lakes, islands."""
    base = []
    phase = rng.random() * math.tau
    for i in range(bumps):
        a = phase + i * math.tau / bumps
        k = 1 + rng.uniform(-jitter, jitter)
        base.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return catmull_rom(base, samples=8, closed=True)


def shade(hex_colour, k):
    """Lighten (k > 0) or darken (k < 0) an #rrggbb colour."""
    h = hex_colour.lstrip("#")
    r, g, b = int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)
    if k >= 0:
        r, g, b = (int(c + (255 - c) * k) for c in (r, g, b))
    else:
        r, g, b = (int(c * (1 + k)) for c in (r, g, b))
    return f"#{r:02x}{g:02x}{b:02x}"


def new_rng(seed):
    return random.Random(seed)
