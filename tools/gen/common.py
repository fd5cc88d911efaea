"""Shared plumbing: output folders, render jobs, writing a game's two documents."""

import os

import docs

NEUTRAL = "0|0|0;0|0|0;1.0|1.0|1.0;"


class Out:
    """Where the collection goes, and the list of pictures to render."""

    def __init__(self, resources, work):
        self.resources = resources
        self.work = work
        self.jobs = []
        os.makedirs(work, exist_ok=True)

    def res(self, *parts):
        path = os.path.join(self.resources, *parts)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        return path

    def job(self, out, size, base, layers, options="", extent="-"):
        """Queue one picture.

        out: resource-relative file name; size: "WxH"; base: an ImageMagick
        picture source (xc:..., gradient:...) or "file:<resource-relative path>";
        layers: list of (Drawing, blur sigma); options: extra output options;
        extent: "-" or "WxH:colour" to pad the picture at the top.
        """
        names = []
        for i, (drawing, blur) in enumerate(layers):
            stem = out.replace("/", "_").rsplit(".", 1)[0]
            path = os.path.join(self.work, f"{stem}.{i}.mvg")
            drawing.save(path)
            names.append(f"{path}:{blur}")
        self.jobs.append("\t".join([out, size, base, ",".join(names) or "-", options or "-", extent]))

    def save_jobs(self):
        with open(os.path.join(self.work, "jobs.tsv"), "w", encoding="utf-8") as f:
            for j in self.jobs:
                f.write(j + "\n")


def write_game(out, gid, board, meta, images, sounds, height=None, quiz=None, with_carousel=False):
    """Both language documents of one game; board strings are identical."""
    for lang in ("ru", "en"):
        m = meta[lang]
        strings = board.strings(lang)
        fields = {
            "id": gid,
            "gamename": m["name"],
            "author": m["author"],
            "authorlink": m.get("link", ""),
            "dateload": m["date"],
            "description": m["description"],
            "numpoints": board.n,
            "images": ";".join(images),
            "sounds": ";".join(sounds),
            "mapsprite": NEUTRAL,
            "liderboard": f"lb_{gid}",
            "height": height,
            "struct": strings["struct"],
            "eventsmove": strings["eventsmove"],
            "eventsmedia": strings["eventsmedia"],
            "pointpos": strings["pointpos"],
            "sizezone": strings["sizezone"],
            "typemove": strings["typemove"],
            "quiztype": strings["quiztype"],
            "quizresult": strings["quizresult"],
            "carousel": strings["carousel"] if with_carousel else None,
            "quizname": f"{quiz}_{lang}" if quiz else "",
        }
        docs.write_text(out.res(gid, f"game_xml_{lang}.xml"), docs.game_document(fields))


def check_media_keys(board, images, sounds):
    keys_i = {n[:-4] for n in images}
    keys_s = {n[:-4] for n in sounds}
    for k in range(1, board.n + 1):
        m = board[k].media
        if not m:
            continue
        for v in m.variants:
            assert not v["pic"] or v["pic"] in keys_i, (k, v["pic"])
            assert not v["sound"] or v["sound"] in keys_s, (k, v["sound"])
