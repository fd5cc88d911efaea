"""Q73100002 — "Island of Knowledge": the quiz board (30 points, 32 questions per language)."""

import math

import docs
import pictures
import quiz_questions
from board import (
    EXTRA,
    FINAL,
    MISS,
    QUIZ,
    Board,
    Media,
    draw_jump_arrows,
    draw_point_shadows,
    draw_points,
    draw_road,
    palm,
    scatter,
    var,
)
from common import check_media_keys, write_game
from mvg import Drawing, blob, catmull_rom, dist_to_polyline, new_rng, resample, star_points

GID = "Q73100002"
W, H = 2048, 1536

MEDIA_IMAGES = ["chest.jpg", "ship.jpg", "parrot.png", "shell.jpg"]
IMAGES = [name for name, _ in pictures.QUIZ_PICTURES] + MEDIA_IMAGES
SOUNDS = ["waves.wav", "parrot.wav", "coins.ogg", "horn.wav"]

# point -> (quiztype, quizresult); results are [bad, mild, reward] (see quiz_questions)
QUIZ_POINTS = {
    3: ("r1", "2|0|1"),
    6: ("p0", "0|0|3^9^w3"),
    8: ("r2", "3^4^s4|0|1"),
    10: (f"n{quiz_questions.number('moo')}", "4|2|3^15^d5"),
    12: ("p1", "2|0|3^15^w3"),
    14: ("r3", "3^9^a5|2|1"),
    16: (f"n{quiz_questions.number('pic_night')}", "0|3^13^s3|3^21^d5"),
    18: ("r4", "2|0|3^23^w5"),
    20: ("p2", "3^15^a5|0|1"),
    22: ("r5", "4|3^17^s5|3^27^d5"),
    24: ("r0", "2|0|3^29^w5"),
    26: ("p3", "3^21^s5|2|1"),
    28: (f"n{quiz_questions.number('pic_fly')}", "4|2|3^30^d2"),
}


def layout():
    path = catmull_rom(
        [(300, 1230), (760, 1290), (1250, 1270), (1660, 1170), (1800, 860), (1730, 520), (1430, 300), (1020, 260),
         (620, 320), (360, 540), (380, 860), (700, 1010), (1080, 990), (1320, 820), (1230, 610), (1010, 600)],
        samples=30,
    )
    return resample(path, 30)


def build_board():
    bd = Board(W, H, layout())
    for k in range(1, bd.n + 1):
        bd[k].radius = 46
    bd[1].radius = 52
    bd[30].radius = 60
    for k, (qt, qr) in QUIZ_POINTS.items():
        bd[k].type = QUIZ
        bd[k].quiztype = qt
        bd[k].quizresult = qr
    bd[5].type = EXTRA
    bd[25].type = EXTRA
    bd[11].type = MISS
    bd.jump(19, 15, "s")
    bd[30].type = FINAL
    bd[4].media = Media([var(3, pic="parrot", sound="parrot", time=2.5, ru="Попугай: «Отвечай!»",
                             en="The parrot says: answer!")])
    bd[9].media = Media([var(3, pic="shell", time=2, ru="Ракушка", en="A seashell")])
    bd[17].media = Media([var(4, pic="ship", sound="horn", time=0, ru="Корабль!", en="A ship!")])
    bd[29].media = Media([var(1, sound="waves", ru="Шумят волны", en="The waves are splashing")])
    bd[30].media = Media([var(3, pic="chest", sound="coins", time=3, ru="Сокровище!", en="Treasure!")])
    bd.check_layout()
    check_media_keys(bd, IMAGES, SOUNDS)
    # every jump of a quiz result lands on a plain point or the finish
    for k, (_, qr) in QUIZ_POINTS.items():
        for r in qr.split("|"):
            if r.startswith("3"):
                _, to, move = r.split("^")
                to = int(to)
                assert bd[to].type in (0, FINAL), (k, to)
                assert (move[0] in "wd") == (to > k) and int(move[1]) == min(9, abs(to - k)), (k, r)
    return bd


def draw(bd, seed=12):
    rng = new_rng(seed)
    ground = Drawing(W, H)
    shadows = Drawing(W, H)
    top = Drawing(W, H)
    road = catmull_rom([(bd[k].x, bd[k].y) for k in range(1, bd.n + 1)], samples=12)

    # sea waves
    for _ in range(120):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        ground.polyline([(x - 16, y), (x - 6, y - 6), (x + 4, y), (x + 14, y - 6)], "#bfe8ff99", 3)
    # island: surf, sand, grass
    island = blob(1024, 780, 990, 700, rng, bumps=12, jitter=0.05)
    ground.polygon(island, "#e0f6ff")
    ground.polygon(blob(1024, 780, 960, 670, rng, bumps=12, jitter=0.05), "#f2d79b", "#d9b56a", 6)
    ground.polygon(blob(1030, 770, 760, 500, rng, bumps=12, jitter=0.07), "#7fcf5a", "#5aa842", 6)
    ground.polygon(blob(1060, 700, 420, 250, rng, bumps=10, jitter=0.1), "#6bbf4a")
    for _ in range(60):
        x, y = rng.uniform(150, 1900), rng.uniform(120, 1450)
        ground.circle(x, y, rng.uniform(2, 4), "#d9b56a")
    # a ship in the sea, a rock
    pictures.boat_shape(top, 150, 150, 70)
    top.polygon(blob(1930, 1420, 70, 40, rng, bumps=7, jitter=0.2), "#8a8a8a", "#5a5a5a", 4)
    top.polygon(blob(110, 1420, 50, 30, rng, bumps=7, jitter=0.2), "#8a8a8a", "#5a5a5a", 4)
    # starfish on the beach
    for x, y in ((560, 1400), (1500, 1380), (1880, 700)):
        top.polygon(star_points(x, y, 22, 9), "#ff8a4a", "#c45a1a", 2)

    shadows.polyline(road, "#00000044", 80)
    draw_road(top, bd, ("#b08850", "#f7e4bb", "#fff6dc"))

    # treasure mark near the final point
    fx, fy = bd[30].x, bd[30].y
    top.line(fx - 210, fy - 40, fx - 150, fy + 20, "#c8102e", 14)
    top.line(fx - 210, fy + 20, fx - 150, fy - 40, "#c8102e", 14)
    top.polyline([(bd[29].x, bd[29].y + 60), (fx - 150, fy + 80), (fx - 180, fy + 40)], "#8a5a2b", 5, dash=(10, 12))

    spots = scatter(rng, 60, [(road, 110)], W, H, edge=220, min_sep=110)
    for x, y in sorted(spots, key=lambda p: p[1]):
        inside = math.hypot((x - 1024) / 930, (y - 780) / 650) < 1
        crown_clear = dist_to_polyline((x + 26, y - 90), road, stride=3) > 110
        if inside and crown_clear and not (fx - 260 < x < fx + 100 and fy - 120 < y < fy + 120):
            palm(top, shadows, x, y, rng, size=rng.uniform(0.9, 1.3))

    draw_point_shadows(shadows, bd)
    draw_jump_arrows(top, bd)
    draw_points(top, bd)
    return [(ground, 0), (shadows, 5), (top, 0)]


def build(out):
    bd = build_board()
    meta = {
        "ru": dict(
            name="Остров знаний",
            author="Команда Velmora",
            date="23.12.2026",
            description=(
                "Викторина на острове сокровищ: 30 клеток и 32 вопроса о цветах, животных, числах и мире вокруг. "
                "На фиолетовых клетках с вопросительным знаком задаётся вопрос: правильный ответ ведёт вперёд "
                "или даёт ещё один бросок, неправильный может задержать или вернуть назад. Некоторые вопросы — "
                "с картинками. Первый, кто найдёт сундук с сокровищем, побеждает!"
            ),
        ),
        "en": dict(
            name="Island of Knowledge",
            author="Velmora team",
            date="23.12.2026",
            description=(
                "A quiz on a treasure island: 30 points and 32 questions about colours, animals, numbers and the "
                "world around us. Purple points with a question mark ask a question: a right answer moves you "
                "forward or gives another throw, a wrong one may hold you up or send you back. Some questions "
                "have pictures as answers. The first to find the treasure chest wins!"
            ),
        ),
    }
    write_game(out, GID, bd, meta, IMAGES, SOUNDS, height=0, quiz="quiz_xml")
    image_keys = {n[:-4] for n in IMAGES}
    for lang in ("ru", "en"):
        qs = quiz_questions.questions(lang)
        for q in qs:
            if q["type"] != "txt":
                assert all(a in image_keys for a in q["answers"]), q["key"]
        docs.write_text(out.res(GID, f"quiz_xml_{lang}.xml"), docs.quiz_document(qs))
    out.job(f"{GID}/game_sprite.jpg", f"{W}x{H}", "gradient:#5fc4ee-#2a86c8", draw(bd), "-quality 86")
    out.job(f"{GID}/game_preview.jpg", "512x384", f"file:{GID}/game_sprite.jpg", [(pictures.preview_overlay("island"), 0)],
            "-quality 85")
    pictures.emit(out, GID, pictures.QUIZ_PICTURES + pictures.ISLAND_MEDIA)
    return bd
