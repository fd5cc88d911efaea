"""Q73100003 — "Space Voyage": the large board (100 points) whose media use every kind."""

import math

import pictures
from board import (
    EXTRA,
    FINAL,
    MISS,
    PLAIN5,
    PLAIN8,
    START_OVER,
    Board,
    Media,
    draw_jump_arrows,
    draw_point_shadows,
    draw_points,
    draw_road,
    scatter,
    var,
)
from common import check_media_keys, write_game
from mvg import Drawing, blob, catmull_rom, new_rng, resample, star_points

GID = "Q73100003"
W, H = 2048, 2048
ROWS = [1880, 1630, 1380, 1130, 880, 630, 380]
X0, X1 = 260, 1790

IMAGES = ["rocket.jpg", "planet.jpg", "alien.png", "comet.jpg", "ufo.jpg", "astronaut.jpg"]
SOUNDS = ["beep.wav", "rocket.ogg", "twinkle.wav", "zap.wav", "warp.ogg", "radio.wav"]


def track():
    """A serpentine of seven wavy rows joined by half circles."""
    line = []
    for i, y in enumerate(ROWS):
        xs = [X0 + (X1 - X0) * t / 60 for t in range(61)]
        if i % 2:
            xs = xs[::-1]
        for x in xs:
            line.append((x, y + 24 * math.sin((x - X0) / 170 + i)))
        if i < len(ROWS) - 1:
            r = (ROWS[i] - ROWS[i + 1]) / 2
            cy = (ROWS[i] + ROWS[i + 1]) / 2
            cx = xs[-1]
            side = 1 if i % 2 == 0 else -1
            for s in range(1, 30):
                a = math.pi / 2 - s * math.pi / 30
                line.append((cx + side * r * math.cos(a), cy + r * math.sin(a)))
    return line


def build_board():
    bd = Board(W, H, resample(track(), 100))
    bd[1].radius = 48
    bd[100].radius = 60
    for k in (6, 22, 36, 51, 65, 81, 94):
        bd[k].type = EXTRA
    for k in (19, 44, 58, 73, 87):
        bd[k].type = MISS
    bd.jump(10, 18, "w")
    bd.jump(32, 25, "s")
    bd.jump(40, 47, "d")
    bd.jump(61, 55, "a")
    bd.jump(69, 76, "w")
    bd.jump(91, 84, "s")
    bd.jump(98, 90, "a", bend=0.22)
    bd[79].type = START_OVER
    bd[79].target = 1
    bd[28].type = PLAIN5
    bd[66].type = PLAIN8
    bd[100].type = FINAL

    m = {}
    m[3] = Media([var(1, sound="beep", ru="Центр управления: старт разрешён", en="Mission control: ready for launch")])
    m[7] = Media([var(3, pic="rocket", sound="rocket", time=3, ru="Ракета взлетает!", en="Lift-off!")])
    m[10] = Media([var(2, sound="warp", time=2, ru="Прыжок через пространство!", en="A warp jump!", first_end="1")])
    m[12] = Media([var(4, pic="planet", time=3, ru="Планета с кольцами", en="A planet with rings")])
    m[15] = Media([var(3, pic="alien", sound="radio", time=3, ru="Привет, землянин!", en="Hello, Earthling!")],
                  start_pause=2, repeat_pause=1)
    m[24] = Media(
        [
            var(3, pic="ufo", sound="beep", time=2.5, ru="Летающая тарелка", en="A flying saucer"),
            var(4, pic="astronaut", time=2.5, ru="Выход в открытый космос", en="A space walk"),
            var(1, sound="twinkle", ru="Звёзды мерцают", en="The stars twinkle"),
        ]
    )
    m[30] = Media(
        [
            var(3, pic="planet", sound="twinkle", time=2, ru="Новая планета", en="A new planet"),
            var(3, pic="comet", sound="zap", time=2, ru="Комета!", en="A comet!"),
            var(5, pic="rocket", time=2, ru="Ракета летит дальше", en="The rocket flies on"),
        ],
        random_choice=True,
    )
    m[32] = Media([var(2, sound="zap", time=2, ru="Метеоритный дождь!", en="A meteor shower!", first_end="0")])
    m[45] = Media([var(1, sound="radio", time=0, ru="Сигнал с Земли", en="A signal from Earth")])
    m[50] = Media([var(3, pic="astronaut", time=0, ru="Половина пути позади", en="Halfway there")])
    m[55] = Media([var(4, pic="ufo", sound="radio", time=0, ru="Нас зовут в гости", en="They invite us over")])
    m[60] = Media([var(3, pic="alien", sound="beep", time=2, ru="Инопланетянин машет", en="An alien waves")],
                  start_pause=1, repeat_pause=2)
    m[66] = Media([var(5, pic="planet", time=2.5, ru="Голубая планета", en="A blue planet")])
    m[72] = Media(
        [
            var(2, time=2, ru="Посмотрим вокруг", en="Let us look around", first_end="0"),
            var(3, pic="comet", sound="twinkle", time=2, ru="Хвостатая комета", en="A comet with a tail"),
        ]
    )
    m[83] = Media([var(3, pic="rocket", time=2, ru="Полный вперёд!", en="Full speed ahead!")], repeat_pause=1)
    m[88] = Media([var(1, sound="twinkle", ru="Станция уже видна", en="The station is in sight")])
    m[95] = Media([var(4, pic="comet", sound="warp", time=0, ru="Последний рывок!", en="The last dash!")])
    m[100] = Media([var(3, pic="astronaut", sound="twinkle", time=3, ru="Добро пожаловать на станцию!",
                        en="Welcome to the space station!")])
    for k, media in m.items():
        bd[k].media = media
    bd.check_layout()
    check_media_keys(bd, IMAGES, SOUNDS)
    return bd


def draw(bd, seed=33):
    rng = new_rng(seed)
    nebula = Drawing(W, H)
    ground = Drawing(W, H)
    shadows = Drawing(W, H)
    top = Drawing(W, H)
    road = catmull_rom([(bd[k].x, bd[k].y) for k in range(1, bd.n + 1)], samples=8)

    for _ in range(14):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        col = rng.choice(["#7a3ab055", "#3a6ad055", "#c04a9a44", "#2a9ab044"])
        nebula.polygon(blob(x, y, rng.uniform(200, 420), rng.uniform(120, 260), rng), col)
    for _ in range(900):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        r = rng.choice([1.0, 1.4, 1.8, 2.4])
        ground.circle(x, y, r, rng.choice(["#ffffff", "#fff6c8", "#c8dcff", "#ffffffaa", "#ffffff77"]))
    for _ in range(30):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        ground.polygon(star_points(x, y, rng.uniform(7, 12), 2.5, n=4, rot=0), "#ffffffcc")

    # big things in the free band at the top
    pictures.planet_shape(top, 300, 150, 95, "#f0a24a", "#ffe0a8")
    top.circle(760, 120, 46, "#d8d8e8", "#9a9ab0", 4)
    top.circle(745, 105, 10, "#b8b8c8")
    top.circle(780, 135, 7, "#b8b8c8")
    pictures.rocket_shape(top, 1180, 150, 55, angle=70)
    # the space station beside the final point
    sx, sy = bd[100].x + 40, 150
    top.rect(sx - 150, sy - 12, sx + 150, sy + 12, "#9aa8c8", "#4a5a80", 3)
    for px in (sx - 150, sx + 110):
        top.rect(px, sy - 50, px + 40, sy + 50, "#3a6ad0", "#c8dcff", 3)
        for j in range(1, 4):
            top.line(px, sy - 50 + j * 25, px + 40, sy - 50 + j * 25, "#c8dcff", 2)
    top.circle(sx, sy, 42, "#e8ecf8", "#4a5a80", 4)
    top.circle(sx, sy, 18, "#6cc8ff", "#3a5a80", 3)

    # small planets, asteroids and satellites between the rows
    spots = scatter(rng, 26, [(road, 105)], W, H, edge=60, min_sep=220)
    for i, (x, y) in enumerate(spots):
        if y < 300:
            continue
        kind = i % 4
        if kind == 0:
            col = rng.choice(["#7ad34a", "#4a8ff0", "#ff78b4", "#f0c04a", "#b07ad8"])
            top.circle(x, y, 34, col, "#ffffff55", 3)
            top.ellipse(x - 8, y - 10, 16, 8, "#ffffff55", angle=-20)
        elif kind == 1:
            top.polygon(blob(x, y, 24, 18, rng, bumps=7, jitter=0.25), "#8a7a6a", "#5a4a3a", 3)
            top.circle(x + 6, y - 2, 4, "#6a5a4a")
        elif kind == 2:
            top.rect(x - 8, y - 8, x + 8, y + 8, "#c8ccd8", "#5a6070", 2)
            top.rect(x - 38, y - 6, x - 12, y + 6, "#3a6ad0", "#c8dcff", 2)
            top.rect(x + 12, y - 6, x + 38, y + 6, "#3a6ad0", "#c8dcff", 2)
        else:
            top.polyline([(x - 60, y + 30), (x - 20, y + 10), (x, y)], "#9fe0ff55", 10)
            top.circle(x, y, 10, "#ffffff", "#9fe0ff", 3)

    shadows.polyline(road, "#00000066", 84)
    draw_road(top, bd, ("#2a3a90", "#5a6ad0", "#c8d0ff"))
    draw_point_shadows(shadows, bd)
    draw_jump_arrows(top, bd)
    draw_points(top, bd, number_font_size=30)
    return [(nebula, 40), (ground, 0), (shadows, 5), (top, 0)]


def build(out):
    bd = build_board()
    meta = {
        "ru": dict(
            name="Космическое путешествие",
            author="Команда Velmora",
            date="23.12.2026",
            description=(
                "Большое путешествие на 100 клеток от стартовой площадки до космической станции. "
                "По дороге встречаются планеты, кометы, летающие тарелки и весёлые инопланетяне: "
                "картинки в окне и на весь экран, вид сверху, звуки и надписи. Синие стрелки — "
                "прыжки вперёд, оранжевые — назад, фиолетовая клетка отправляет на старт."
            ),
        ),
        "en": dict(
            name="Space Voyage",
            author="Velmora team",
            date="23.12.2026",
            description=(
                "A long voyage of 100 points from the launch pad to the space station. On the way you meet "
                "planets, comets, flying saucers and friendly aliens: pictures in a window and full screen, "
                "a close look at the board, sounds and titles. Blue arrows jump forward, orange ones back, "
                "and the purple point sends you back to the start."
            ),
        ),
    }
    write_game(out, GID, bd, meta, IMAGES, SOUNDS, height=None, quiz=None)
    out.job(f"{GID}/game_sprite.jpg", f"{W}x{H}", "gradient:#0b1030-#1d2a6b", draw(bd), "-quality 84")
    out.job(
        f"{GID}/game_preview.jpg",
        "512x384",
        f"file:{GID}/game_sprite.jpg|crop:{W}x1536+0+256",
        [(pictures.preview_overlay("space"), 0)],
        "-quality 85",
    )
    pictures.emit(out, GID, pictures.SPACE_MEDIA)
    return bd
