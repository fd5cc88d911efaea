"""Q73100001 — "Forest Trail": the classic race board (50 points, every point type)."""

import math

import pictures
from board import (
    CAROUSEL,
    EXTRA,
    FINAL,
    MISS,
    PLAIN5,
    PLAIN8,
    START_OVER,
    Board,
    Media,
    draw_bridges,
    draw_carousel,
    draw_jump_arrows,
    draw_point_shadows,
    draw_points,
    draw_road,
    flowers,
    grass_tuft,
    hill,
    scatter,
    tree,
    var,
)
from common import check_media_keys, write_game
from mvg import Drawing, blob, catmull_rom, new_rng, resample

GID = "Q73100001"
W, H = 2048, 1536  # the real picture; stored at the bottom of a 2048 x 2048 image
STORED_H = 2048

IMAGES = ["fox.jpg", "mushroom.jpg", "rainbow.jpg", "fish.jpg", "owl.png", "castle.jpg", "cup.jpg"]
SOUNDS = ["bird.wav", "bell.wav", "splash.wav", "hoot.wav", "pop.wav", "whoosh.wav", "fanfare.wav"]

RING_C = (1270, 930)
RING_R = 165


def layout():
    seg_a = catmull_rom(
        [(150, 1410), (600, 1432), (1100, 1392), (1600, 1420), (1880, 1330), (1866, 1110), (1700, 985), (1560, 930)],
        samples=30,
    )
    a = resample(seg_a, 20)
    ring = []
    for i in range(8):  # points 21..28, clockwise on the picture, starting east
        ang = math.radians(i * 45)
        ring.append((RING_C[0] + RING_R * math.cos(ang), RING_C[1] + RING_R * math.sin(ang)))
    exit_dir = math.radians(315)
    start_b = (RING_C[0] + 290 * math.cos(exit_dir), RING_C[1] + 290 * math.sin(exit_dir))
    seg_b = catmull_rom(
        [start_b, (1380, 612), (1150, 590), (900, 628), (650, 652), (420, 612), (262, 470), (268, 292),
         (460, 178), (800, 196), (1150, 212), (1470, 270)],
        samples=30,
    )
    b = resample(seg_b, 24)
    return a + ring + b


def build_board():
    bd = Board(W, H, layout())
    bd.ring = (RING_C[0], RING_C[1], RING_R, 21, 28)
    bd[1].radius = 48
    bd[52].radius = 60

    for k in (6, 17, 23, 34, 45):
        bd[k].type = EXTRA
    for k in (11, 27, 38):
        bd[k].type = MISS
    bd.jump(2, 7, "d")
    bd.jump(14, 19, "d")
    bd.jump(16, 10, "s")
    bd.jump(25, 33, "d")  # a way off the carousel
    bd.jump(26, 32, "w")  # another way off the carousel
    bd.jump(30, 34, "w", bend=0.4)  # lands on an extra throw: throw again
    bd.jump(44, 38, "a")  # lands on a missed turn: the turn is lost too
    bd.jump(51, 46, "s")
    bd[42].type = START_OVER
    bd[42].target = 1  # the return to the start jumps to the point's move target
    bd[20].type = CAROUSEL
    bd[20].carousel = "21|28"
    bd[8].type = PLAIN5
    bd[29].type = PLAIN8
    bd[52].type = FINAL

    m = {}
    m[3] = Media([var(3, pic="fox", time=3, ru="Лисичка машет лапкой", en="A fox waves hello")])
    m[2] = Media([var(2, time=2, ru="Короткая тропинка!", en="A shortcut!", first_end="1")])
    m[8] = Media([var(3, pic="mushroom", sound="pop", time=3, ru="Грибной домик", en="A mushroom house")])
    m[13] = Media([var(1, sound="bird", ru="Птички поют", en="Birds are singing")])
    m[16] = Media([var(1, sound="whoosh", ru="Ой, назад!", en="Oops, back you go!")])
    m[21] = Media([var(1, sound="bell", ru="Карусель!", en="Merry-go-round!")])
    m[29] = Media([var(4, pic="rainbow", time=3, ru="Радуга!", en="A rainbow!")])
    m[37] = Media([var(3, pic="fish", sound="splash", time=3, ru="Рыбка плещется", en="A fish splashes")])
    m[40] = Media(
        [
            var(3, pic="owl", sound="hoot", time=0, ru="Сова не спит", en="The owl is awake"),
            var(4, pic="owl", time=2, ru="Угу!", en="Hoo-hoo!"),
        ]
    )
    m[47] = Media([var(5, pic="fox", time=2.5, ru="Опять лисичка", en="The fox again")], repeat_pause=1)
    m[50] = Media([var(4, pic="castle", time=3, ru="Замок уже близко", en="The castle is near")])
    m[52] = Media([var(3, pic="cup", sound="fanfare", time=0, ru="Победа!", en="Victory!")])
    for k, media in m.items():
        bd[k].media = media
    bd.check_layout()
    check_media_keys(bd, IMAGES, SOUNDS)
    return bd


def river_line():
    return catmull_rom([(560, -40), (650, 300), (560, 620), (720, 900), (600, 1200), (700, 1580)], samples=30)


def draw(bd, seed=7):
    rng = new_rng(seed)
    ground = Drawing(W, H)
    shadows = Drawing(W, H)
    top = Drawing(W, H)
    road = [(bd[k].x, bd[k].y) for k in range(1, bd.n + 1)]
    road_dense = catmull_rom(road, samples=12)
    river = river_line()
    ring_line = [
        (RING_C[0] + RING_R * math.cos(a / 20 * math.tau), RING_C[1] + RING_R * math.sin(a / 20 * math.tau))
        for a in range(21)
    ]

    # meadow patches and hills
    for _ in range(26):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        ground.polygon(blob(x, y, rng.uniform(90, 220), rng.uniform(60, 140), rng), "#b4e07f66")
    for cx, cy, rx, ry in ((240, 980, 220, 150), (700, 420, 160, 90), (1020, 1180, 150, 90), (1900, 110, 220, 120)):
        hill(ground, cx, cy, rx, ry, "#6fbf4f", rng)
    # ponds
    ground.polygon(blob(1760, 560, 170, 90, rng, bumps=9, jitter=0.12), "#3f97d6", "#2a6ea3", 6)
    ground.polygon(blob(1740, 550, 110, 50, rng, bumps=9, jitter=0.12), "#6cb8ea")
    ground.polygon(blob(330, 1170, 150, 80, rng, bumps=9, jitter=0.12), "#3f97d6", "#2a6ea3", 6)
    ground.polygon(blob(310, 1160, 100, 45, rng, bumps=9, jitter=0.12), "#6cb8ea")
    for lx, ly in ((260, 1150), (390, 1190), (350, 1130)):
        ground.circle(lx, ly, 14, "#4fa84a", "#2f7a2a", 2)
    # river
    ground.polyline(river, "#2a6ea3", 110)
    ground.polyline(river, "#3f97d6", 90)
    ground.polyline(river, "#6cb8ea", 40)
    for i in range(0, len(river) - 3, 9):
        x, y = river[i]
        ground.polyline([(x - 14, y), (x - 4, y - 5), (x + 6, y), (x + 16, y - 5)], "#d8efff", 3)
    # grass and flowers away from the road
    avoid = [(road_dense, 60), (river, 70), (ring_line, 70)]
    for x, y in scatter(rng, 260, avoid, W, H):
        grass_tuft(ground, x, y, rng.choice(["#4f9a3a", "#5aa842", "#3f8a32"]))
    for x, y in scatter(rng, 60, avoid, W, H):
        flowers(ground, rng, x, y, rng.randint(3, 6))

    # road, bridges, carousel
    shadows.polyline(road_dense, "#00000055", 80)
    draw_road(top, bd, ("#a8773f", "#e9c98d", "#f7e4bb"))
    draw_bridges(top, road_dense, river, 55)
    draw_carousel(top, bd)

    # trees
    avoid_trees = [(road_dense, 95), (river, 90), (ring_line, 110), ([RING_C, RING_C], 240)]
    spots = scatter(rng, 95, avoid_trees, W, H, edge=40, min_sep=70)
    for x, y in sorted(spots, key=lambda p: p[1]):
        if (180 < x < 480 and 1090 < y < 1250) or (1580 < x < 1940 and 470 < y < 650) or (1540 < x < 1800 and 120 < y < 420):
            continue  # keep the ponds clear
        tree(top, shadows, x, y, rng, size=rng.uniform(0.8, 1.25))

    # castle next to the final point
    fx, fy = bd[52].x, bd[52].y
    cx, cy = fx + 190, fy + 40
    top.rect(cx - 70, cy - 40, cx + 70, cy + 60, "#d9d2c3", "#6b6356", 4)
    for tx in (cx - 80, cx + 50):
        top.rect(tx, cy - 80, tx + 30, cy + 60, "#cfc6b4", "#6b6356", 4)
        top.polygon([(tx - 6, cy - 80), (tx + 15, cy - 120), (tx + 36, cy - 80)], "#d84a4a", "#7a1414", 3)
    top.rect(cx - 16, cy + 14, cx + 16, cy + 60, "#7a4a1e", None, 0, radius=8)
    top.line(cx, cy - 40, cx, cy - 95, "#4a2a0c", 4)
    top.polygon([(cx, cy - 95), (cx + 34, cy - 85), (cx, cy - 75)], "#ffd23f", "#9a6a00", 2)

    draw_point_shadows(shadows, bd)
    draw_jump_arrows(top, bd)
    draw_points(top, bd)
    return [(ground, 0), (shadows, 5), (top, 0)]


def build(out):
    bd = build_board()
    meta = {
        "ru": dict(
            name="Лесная тропинка",
            author="Команда Velmora",
            link="https://example.org/velmora",
            date="23.12.2026",
            description=(
                "Классическая гонка по лесной тропинке на 52 клетки. Зелёные клетки дают ещё один бросок, "
                "красные заставляют пропустить ход, синие стрелки ведут вперёд, оранжевые — назад, "
                "фиолетовая клетка возвращает на старт. На розовой карусели можно кататься по кругу, "
                "пока стрелка не уведёт с неё. Кто первым дойдёт до замка, тот и победил!"
            ),
        ),
        "en": dict(
            name="Forest Trail",
            author="Velmora team",
            link="https://example.org/velmora",
            date="23.12.2026",
            description=(
                "A classic race along a forest trail of 52 points. Green points give another throw, red ones "
                "make you miss a turn, blue arrows lead forward and orange ones back, and the purple point "
                "sends you back to the start. The pink merry-go-round keeps you riding in a circle until an "
                "arrow takes you off. The first to reach the castle wins!"
            ),
        ),
    }
    write_game(out, GID, bd, meta, IMAGES, SOUNDS, height=H, quiz=None, with_carousel=True)
    out.job(
        f"{GID}/game_sprite.jpg",
        f"{W}x{H}",
        "gradient:#a6dc76-#74bd55",
        draw(bd),
        "-quality 86",
        extent=f"{W}x{STORED_H}:#1e2a1e",
    )
    out.job(
        f"{GID}/game_preview.jpg",
        "512x384",
        f"file:{GID}/game_sprite.jpg|crop:{W}x{H}+0+{STORED_H - H}",
        [(pictures.preview_overlay("forest"), 0)],
        "-quality 85",
    )
    pictures.forest_media(out, GID)
    return bd
