"""The demo server tree (assets/servers): the server lists, three servers with previews and
catalogues, six small games of their own, one user game reachable by identifier, and the
availability answer.

Usage: python3 servers.py TREE_DIR WORK_DIR
Pictures are drawn afterwards by render_jobs.sh with RESOURCES_DIR = TREE/Velmora/Servers;
sounds are made by make_servers.sh with sox.

Dates are chosen so that newest first differs from document order, for servers and games.
"""

import math
import os
import sys

import docs
import pictures
from board import (
    EXTRA,
    FINAL,
    MISS,
    START_OVER,
    Board,
    Media,
    draw_jump_arrows,
    draw_point_shadows,
    draw_points,
    draw_road,
    var,
)
from common import Out, check_media_keys, write_game
from mvg import Drawing, new_rng, resample

W, H = 1600, 1200

# (server id, names ru/en, date, [game ids]) in document order. "soon" has no games yet.
SERVERS = [
    ("classic", ("Классика", "Classics"), "01.11.2026", ["W10001", "W10002", "W10003"]),
    ("adventure", ("Приключения", "Adventures"), "20.12.2026", ["W20001", "W20002", "W20003"]),
    ("soon", ("Скоро", "Coming soon"), "15.07.2026", []),
]


def spiral(n):
    pts = []
    for i in range(400):
        t = i / 399
        a = 0.4 + t * 4.2 * math.pi
        r = 520 - 380 * t
        pts.append((W / 2 + r * math.cos(a) * 1.3, H / 2 + r * math.sin(a)))
    return resample(pts, n)


def zigzag(n, rows=5):
    pts = []
    for i in range(rows):
        y = 1050 - i * 220
        xs = [180 + 1240 * t / 40 for t in range(41)]
        if i % 2:
            xs = xs[::-1]
        pts += [(x, y + 30 * math.sin(x / 120)) for x in xs]
    return resample(pts, n)


def ring(n):
    pts = [(W / 2 + 600 * math.cos(a), H / 2 + 430 * math.sin(a))
           for a in (math.pi / 2 + 1.85 * math.pi * i / 399 for i in range(400))]
    return resample(pts, n)


def eight(n):
    pts = [(W / 2 + 640 * math.sin(t), H / 2 + 400 * math.sin(2 * t))
           for t in (0.15 + 2 * math.pi * 0.95 * i / 399 for i in range(400))]
    return resample(pts, n)


def river(n):
    pts = []
    for i in range(3):
        y = 980 - i * 380
        xs = [160 + 1280 * t / 60 for t in range(61)]
        if i % 2:
            xs = xs[::-1]
        pts += [(x, y + 90 * math.sin(x / 160 + i)) for x in xs]
    return resample(pts, n)


def stairs(n):
    pts = []
    x, y = 160, 1080
    for _ in range(6):
        pts += [(x + k * 10, y) for k in range(22)]
        x += 220
        pts += [(x, y - k * 8) for k in range(22)]
        y -= 176
    return resample(pts, n)


# id: (track, points, palette (ground, road colours), extra, miss, jumps, start over,
#      names ru/en, date, images, sounds, media {point: Media})
def games():
    return {
        "W10001": dict(track=spiral(40), ground="gradient:#2b5d2b-#7fbf5f",
                       road=("#7a5a2a", "#c8a060", "#f8e8c0"), extra=(5, 17, 29), miss=(11, 33),
                       jumps=[(8, 14, "w"), (24, 19, "s")], over=36,
                       name=("Спираль", "The Spiral"), date="10.10.2026",
                       images=["sun.jpg", "moon.jpg"], sounds=["ding.wav", "whirl.wav"],
                       media={3: Media([var(3, pic="sun", sound="ding", time=2, ru="Солнце встаёт", en="The sun rises")]),
                              20: Media([var(1, sound="whirl", ru="Закружило!", en="Round and round!")]),
                              40: Media([var(3, pic="moon", time=2, ru="В самом центре", en="Right in the middle")])}),
        "W10002": dict(track=zigzag(48), ground="gradient:#8a6a3a-#d8b878",
                       road=("#5a3a1a", "#a07040", "#f0d8a8"), extra=(6, 21, 38), miss=(14, 30, 44),
                       jumps=[(9, 16, "w"), (27, 22, "s"), (41, 46, "d")], over=35,
                       name=("Горный серпантин", "Mountain Switchbacks"), date="02.12.2026",
                       images=["cloud.jpg", "house.jpg"], sounds=["horn.wav", "wind.wav"],
                       media={9: Media([var(2, sound="horn", time=2, ru="Короткий путь!", en="A short cut!", first_end="1")]),
                              25: Media([var(3, pic="cloud", sound="wind", time=2, ru="Облака под ногами", en="Clouds below")]),
                              48: Media([var(3, pic="house", time=2, ru="Дом на вершине", en="The house on the top")])}),
        "W10003": dict(track=ring(36), ground="gradient:#1e4a7a-#5a9ad0",
                       road=("#203050", "#5070a0", "#d0e0ff"), extra=(4, 18, 27), miss=(12, 31),
                       jumps=[(7, 13, "w"), (22, 16, "s")], over=33,
                       name=("Кольцевая дорога", "Ring Road"), date="15.06.2026",
                       images=["car.jpg", "boat.jpg"], sounds=["beep.wav", "splash.wav"],
                       media={7: Media([var(3, pic="car", sound="beep", time=2, ru="Обгон!", en="Overtaking!")]),
                              18: Media([var(3, pic="boat", sound="splash", time=2, ru="Через мост", en="Over the bridge")])}),
        "W20001": dict(track=eight(44), ground="gradient:#4a2a6a-#a070c0",
                       road=("#301840", "#8050a0", "#f0d0ff"), extra=(7, 23, 36), miss=(15, 40),
                       jumps=[(10, 17, "w"), (30, 25, "s")], over=38,
                       name=("Восьмёрка", "Figure Eight"), date="05.11.2026",
                       images=["stars2.jpg", "circle.png"], sounds=["chime.wav", "drum.wav"],
                       media={10: Media([var(3, pic="stars2", sound="chime", time=2, ru="Звёздный прыжок", en="A starry leap")]),
                              22: Media([var(3, pic="circle", sound="drum", time=2, ru="Перекрёсток", en="The crossing")])}),
        "W20002": dict(track=river(50), ground="gradient:#2a6a5a-#8ad0b0",
                       road=("#1a4a6a", "#3a8ac0", "#d0f0ff"), extra=(8, 26, 41), miss=(17, 33, 47),
                       jumps=[(12, 19, "w"), (30, 24, "s"), (43, 48, "d")], over=37,
                       name=("Излучина реки", "River Bend"), date="21.12.2026",
                       images=["fish.jpg", "boat.jpg", "bird.jpg"], sounds=["splash.wav", "chime.wav"],
                       media={5: Media([var(3, pic="fish", sound="splash", time=2, ru="Рыба плещется", en="A fish jumps")]),
                              19: Media([var(3, pic="boat", time=2, ru="Лодка плывёт", en="A boat drifts by")]),
                              34: Media([var(3, pic="bird", sound="chime", time=2, ru="Птицы над водой", en="Birds over the water")])}),
        "W20003": dict(track=stairs(30), ground="gradient:#6a3a2a-#d08a60",
                       road=("#4a2a1a", "#a06040", "#ffe0c8"), extra=(5, 16), miss=(10, 25),
                       jumps=[(7, 12, "w"), (20, 15, "s")], over=27,
                       name=("Лестница", "The Staircase"), date="01.09.2026",
                       images=["square.png", "triangle.png"], sounds=["step.wav", "drum.wav"],
                       media={7: Media([var(3, pic="square", sound="step", time=2, ru="Через ступеньку!", en="Two steps at a time!")]),
                              20: Media([var(3, pic="triangle", sound="drum", time=2, ru="Вниз по перилам", en="Down the banister")])}),
        "Q73100099": dict(track=spiral(32), ground="gradient:#303030-#909090",
                          road=("#202020", "#707070", "#f0f0f0"), extra=(6, 19), miss=(12, 26),
                          jumps=[(9, 15, "w"), (23, 17, "s")], over=29,
                          name=("Тайная тропа", "The Secret Path"), date="12.12.2026",
                          images=["moon.jpg"], sounds=["ding.wav"],
                          media={9: Media([var(3, pic="moon", sound="ding", time=2, ru="Тайный ход", en="A secret passage")])}),
    }


PICTURES = {
    "sun.jpg": pictures.pic_sun, "moon.jpg": pictures.pic_moon, "cloud.jpg": pictures.pic_cloud,
    "house.jpg": pictures.pic_house, "car.jpg": pictures.pic_car, "boat.jpg": pictures.pic_boat,
    "stars2.jpg": pictures.pic_stars(2), "circle.png": pictures.pic_circle,
    "fish.jpg": pictures.pic_fish_tile, "bird.jpg": pictures.pic_bird,
    "square.png": pictures.pic_square, "triangle.png": pictures.pic_triangle,
}


def build_board(g):
    bd = Board(W, H, g["track"])
    n = bd.n
    bd[1].radius = 44
    bd[n].radius = 54
    for k in g["extra"]:
        bd[k].type = EXTRA
    for k in g["miss"]:
        bd[k].type = MISS
    for src, dst, letter in g["jumps"]:
        bd.jump(src, dst, letter)
    bd[g["over"]].type = START_OVER
    bd[g["over"]].target = 1
    bd[n].type = FINAL
    for k, media in g["media"].items():
        bd[k].media = media
    check_media_keys(bd, g["images"], g["sounds"])
    return bd


def draw(bd, g, seed):
    rng = new_rng(seed)
    ground, shadows, top = Drawing(W, H), Drawing(W, H), Drawing(W, H)
    for _ in range(60):
        x, y, r = rng.uniform(0, W), rng.uniform(0, H), rng.uniform(6, 22)
        ground.circle(x, y, r, "#ffffff22")
    road = [(bd[k].x, bd[k].y) for k in range(1, bd.n + 1)]
    shadows.polyline(road, "#00000055", 76)
    draw_road(top, bd, g["road"], width=56)
    draw_point_shadows(shadows, bd)
    draw_jump_arrows(top, bd)
    draw_points(top, bd, number_font_size=26)
    return [(ground, 0), (shadows, 4), (top, 0)]


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    tree = argv[1]
    base = os.path.join(tree, "Velmora", "Servers")
    out = Out(base, argv[2])
    all_games = games()
    folders = {gid: sid for sid, _, _, ids in SERVERS for gid in ids}
    folders["Q73100099"] = "usergames"
    for i, (gid, g) in enumerate(all_games.items()):
        sid = folders[gid]
        bd = build_board(g)
        meta = {lang: dict(name=g["name"][j], author="Velmora team" if lang == "en" else "Команда Velmora",
                           date=g["date"], description=(
                               f"{g['name'][j]}: {bd.n} клеток, стрелки вперёд и назад, пропуск хода и ещё один бросок."
                               if lang == "ru" else
                               f"{g['name'][j]}: {bd.n} points, arrows forward and back, missed turns and extra throws."))
                for j, lang in enumerate(("ru", "en"))}
        folder = f"{sid}/{gid}"
        write_game(out, folder, bd, meta, g["images"], g["sounds"])
        out.job(f"{folder}/game_sprite.jpg", f"{W}x{H}", g["ground"], draw(bd, g, 70 + i), "-quality 70")
        out.job(f"{folder}/game_preview.jpg", "256x192", f"file:{folder}/game_sprite.jpg", [], "-quality 75")
        for name in g["images"]:
            layers, pbase = PICTURES[name]()
            w, h = layers[0][0].width, layers[0][0].height
            out.job(f"{folder}/images/{name}", f"{w}x{h}", pbase, layers,
                    "-quality 70" if name.endswith(".jpg") else "")
        with open(os.path.join(argv[2], "sounds.tsv"), "a", encoding="utf-8") as f:
            for s in g["sounds"]:
                f.write(f"{folder}/sounds/{s}\n")

    for lang, j in (("ru", 0), ("en", 1)):
        lines = ['<?xml version="1.0" encoding="utf-8"?>\n<serverlist>']
        for sid, names, date, ids in SERVERS:
            lines.append(f"<server>\n  <serverid>{sid}</serverid>\n  <servername>{docs.escape(names[j])}</servername>\n"
                         f"  <servernumgames>{len(ids)}</servernumgames>\n  <serverupdate>{date}</serverupdate>\n</server>")
        lines.append("</serverlist>\n")
        docs.write_text(out.res(f"wserverlist_{lang}.xml"), "".join(lines))
        for sid, names, date, ids in SERVERS:
            # one game per block, as the server row shows a block's first game
            blocks = [(f"block_{gid}", all_games[gid]["name"][j], [gid]) for gid in ids]
            docs.write_text(out.res(sid, f"myList_xml_{lang}.xml"), docs.catalogue_document(blocks))
    for i, (sid, names, date, ids) in enumerate(SERVERS):
        first = ids[0] if ids else None
        src = f"file:{sid}/{first}/game_sprite.jpg" if first else "gradient:#505070-#a0a0c0"
        out.job(f"{sid}/server_preview.jpg", "256x192", src, [], "-quality 75")
    docs.write_text(os.path.join(tree, "Velmora", "Scripts", "statistic", "v3_0", "check.php"), "ok")
    out.save_jobs()
    print(f"{len(out.jobs)} pictures to draw")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
