#!/usr/bin/env python3
"""Checks the shipped collection: catalogue, game documents, quiz documents, files.

Usage: check_collection.py [RESOURCES_DIR]   (default: assets/Resources)
Prints every problem found and exits 1 when there is one, 0 otherwise.
Only the Python standard library is used.

Every game is also run through `velmora check GAME_FOLDER --json` (the program's own readers,
the race over the move graph and the layout), found as $VELMORA or build/velmora; its errors
count as problems here. What stays in this script are the collection's own conventions
(identifiers, catalogue layout, move symbols matching their jumps, carousel shape, interface
pictures and sound effects, the size of the collection), which the program does not require.
"""

import json
import os
import re
import struct
import subprocess
import sys
import wave
import xml.etree.ElementTree as ET

BOARD_STRINGS = ["struct", "eventsmove", "eventsmedia", "pointpos", "sizezone", "typemove", "quiztype", "quizresult"]
SAME_IN_BOTH = ["numpoints", "images", "sounds", "mapsprite", "height", "liderboard", "carousel"] + BOARD_STRINGS
LANGS = ("ru", "en")
ID_RE = re.compile(r"^[A-Za-z0-9]{9,}$")
MOVE_RE = re.compile(r"^[wasd][0-9]$")
INT_RE = re.compile(r"^-?[0-9]+$")
NUM_RE = re.compile(r"^-?[0-9]+(\.[0-9]+)?$")

UI_FILES = (
    [f"ui/kubic_{n}.png" for n in range(1, 7)]
    + [f"ui/symbol_{n}.png" for n in range(1, 9)]
    + [f"ui/seat_{k}.png" for k in ("person", "computer", "off")]
    + ["ui/token.png", "ui/trail_point.png", "ui/trail_arrow.png", "ui/button_frame.png", "ui/background.jpg"]
)
EFFECT_NUMBERS = [1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14]
MAX_SOUND_SECONDS = 2.0
MAX_COLLECTION_BYTES = 15 * 1024 * 1024


class Report:
    def __init__(self):
        self.problems = []

    def fail(self, where, what):
        line = f"{where}: {what}"
        if line not in self.problems:
            self.problems.append(line)


def inner_text(el):
    return "".join(el.itertext())


def split_entries(text, n):
    """Entries of a board string; text after the entry of the last point is ignored."""
    parts = text.split(";")
    return parts[:n], parts


def image_size(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        return struct.unpack(">II", data[16:24])
    if data[:2] == b"\xff\xd8":
        i = 2
        while i < len(data):
            if data[i] != 0xFF:
                i += 1
                continue
            marker = data[i + 1]
            if marker in (0xC0, 0xC1, 0xC2):
                h, w = struct.unpack(">HH", data[i + 5 : i + 9])
                return w, h
            length = struct.unpack(">H", data[i + 2 : i + 4])[0]
            i += 2 + length
    raise ValueError("not a PNG or JPEG picture")


def sound_seconds(path):
    if path.endswith(".wav"):
        with wave.open(path) as w:
            return w.getnframes() / w.getframerate()
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"OggS":
        raise ValueError("not an Ogg stream")
    k = data.find(b"\x01vorbis")
    rate = struct.unpack("<I", data[k + 12 : k + 16])[0]
    last = data.rfind(b"OggS")
    granule = struct.unpack("<q", data[last + 6 : last + 14])[0]
    return granule / rate


def read_game(path):
    root = ET.parse(path).getroot()
    fields = {}
    for section in root:
        for el in section:
            fields[el.tag] = inner_text(el)
    return fields


def media_without_titles(entry):
    f = entry.split("|")
    if len(f) > 9:
        f[9] = "*"
    return "|".join(f)


def check_quiz(rep, where, path, image_keys):
    try:
        root = ET.parse(path).getroot()
    except (ET.ParseError, OSError) as e:
        rep.fail(where, f"quiz document does not parse: {e}")
        return None
    questions = []
    for i, q in enumerate(c for c in root if c.tag == "quizquestvar"):
        w = f"{where} question {i}"
        item = {}
        for el in q:
            item[el.tag] = el
        names = ["quiznumber", "quizgroup", "quiztype", "quizquest", "quizanswers", "quizanswertrue",
                 "quizanswerwell", "quizanswertext"]
        missing = [n for n in names if n not in item]
        if missing:
            rep.fail(w, f"missing {missing}")
            continue
        nums = {}
        for n in ("quiznumber", "quizgroup", "quizanswertrue"):
            t = inner_text(item[n]).strip()
            if not INT_RE.match(t):
                rep.fail(w, f"{n} is not an integer: {t!r}")
                nums[n] = -1
            else:
                nums[n] = int(t)
        answers = [inner_text(a) for a in item["quizanswers"] if a.tag == "answer"]
        wells_t = [inner_text(a).strip() for a in item["quizanswerwell"] if a.tag == "well"]
        texts = [inner_text(a) for a in item["quizanswertext"] if a.tag == "meida"]
        bad = [t for t in wells_t if not INT_RE.match(t)]
        if bad:
            rep.fail(w, f"well values are not integers: {bad}")
        wells = [int(t) for t in wells_t if INT_RE.match(t)]
        if nums["quiznumber"] != i:
            rep.fail(w, f"quiznumber {nums['quiznumber']} is not its position {i}")
        if not 1 <= nums["quizgroup"] <= 15:
            rep.fail(w, f"group {nums['quizgroup']} outside 1..15")
        if len(answers) < 2:
            rep.fail(w, "fewer than two answers")
        if not (len(answers) == len(wells_t) == len(texts)):
            rep.fail(w, f"list lengths differ: {len(answers)} answers, {len(wells_t)} wells, {len(texts)} comments")
        if not 1 <= nums["quizanswertrue"] <= len(answers):
            rep.fail(w, f"correct answer {nums['quizanswertrue']} out of range")
        if not inner_text(item["quizquest"]).strip():
            rep.fail(w, "empty question")
        qtype = inner_text(item["quiztype"]).strip()
        if qtype != "txt":
            for a in answers:
                if a not in image_keys:
                    rep.fail(w, f"picture answer {a!r} is not a picture of the game")
        questions.append(dict(group=nums["quizgroup"], wells=wells, type=qtype))
    if not questions:
        rep.fail(where, "quiz document has no questions")
    return questions


def check_result(rep, w, result, n):
    kind = result[:1]
    if kind not in ("0", "1", "2", "3", "4"):
        rep.fail(w, f"result {result!r} has no kind 0..4")
        return
    if kind == "3":
        parts = result.split("^")
        if len(parts) != 3 or not INT_RE.match(parts[1]) or not MOVE_RE.match(parts[2]):
            rep.fail(w, f"jump result {result!r} is not 3^point^move")
        elif not 1 <= int(parts[1]) <= n:
            rep.fail(w, f"jump result {result!r} names no point")


def image_keys_of(fields):
    return {x[:-4] for x in fields.get("images", "").split(";") if x}


def check_game(rep, res, gid, image_keys_out):
    where = gid
    folder = os.path.join(res, gid)
    if not ID_RE.match(gid):
        rep.fail(where, "identifier must be nine or more letters and digits")
    docs = {}
    for lang in LANGS:
        path = os.path.join(folder, f"game_xml_{lang}.xml")
        try:
            docs[lang] = read_game(path)
        except (ET.ParseError, OSError) as e:
            rep.fail(where, f"game_xml_{lang} does not parse: {e}")
    if len(docs) != 2:
        return
    for lang, f in docs.items():
        w = f"{gid}/game_xml_{lang}"
        if f.get("id") != gid:
            rep.fail(w, f"id {f.get('id')!r} differs from the folder name")
        for name in ["gamename", "author", "dateload", "description", "numpoints", "images", "sounds", "mapsprite",
                     "quizname"] + BOARD_STRINGS:
            if name not in f:
                rep.fail(w, f"element {name} missing")
        if not re.match(r"^\d\d\.\d\d\.\d{4}$", f.get("dateload", "")):
            rep.fail(w, "dateload is not dd.MM.yyyy")
    ru, en = docs["ru"], docs["en"]
    for name in SAME_IN_BOTH:
        a, b = ru.get(name), en.get(name)
        if name == "eventsmedia" and a is not None and b is not None:
            a = ";".join(media_without_titles(e) for e in a.split(";"))
            b = ";".join(media_without_titles(e) for e in b.split(";"))
        if a != b:
            rep.fail(where, f"{name} differs between the languages")
    # quiz
    quizname = {lang: docs[lang].get("quizname", "").strip() for lang in LANGS}
    quizzes = {}
    for lang in LANGS:
        if quizname[lang]:
            p = os.path.join(folder, quizname[lang] + ".xml")
            quizzes[lang] = check_quiz(rep, f"{gid}/{quizname[lang]}", p, image_keys_of(docs[lang]))
    if bool(quizname["ru"]) != bool(quizname["en"]):
        rep.fail(where, "only one language names a quiz document")
    qz = [q for q in quizzes.values() if q]
    if len(qz) == 2 and [(q["group"], q["wells"], q["type"]) for q in qz[0]] != [
            (q["group"], q["wells"], q["type"]) for q in qz[1]]:
        rep.fail(where, "the two quiz documents differ in groups, types or results")
    types = []
    for lang in LANGS:
        f = docs[lang]
        where = f"{gid}/game_xml_{lang}"
        questions = quizzes.get(lang)
        if not INT_RE.match(f.get("numpoints", "").strip()):
            rep.fail(where, "numpoints is not an integer")
            continue
        n = int(f["numpoints"])
        ent = {}
        for name in BOARD_STRINGS:
            entries, parts = split_entries(f.get(name, ""), n)
            count = len(parts) - (1 if parts[-1] == "" else 0)
            if count != n:
                rep.fail(where, f"{name} has {count} entries, numpoints is {n}")
            ent[name] = entries + [""] * (n - len(entries))
        carousel = split_entries(f.get("carousel", ""), n)[0] if f.get("carousel") is not None else None
        if carousel is not None and len(carousel) != n:
            rep.fail(where, f"carousel has {len(carousel)} entries, numpoints is {n}")

        # files named by the document
        images = [x for x in f.get("images", "").split(";") if x]
        sounds = [x for x in f.get("sounds", "").split(";") if x]
        image_keys = {x[:-4] for x in images}
        sound_keys = {x[:-4] for x in sounds}
        image_keys_out.update(image_keys)
        if len(image_keys) != len(images) or len(sound_keys) != len(sounds):
            rep.fail(where, "two files give the same key")
        for x in images:
            p = os.path.join(folder, "images", x)
            if not os.path.isfile(p):
                rep.fail(where, f"picture images/{x} is missing")
            elif not x.lower().endswith((".jpg", ".png")):
                rep.fail(where, f"picture {x} is not .jpg or .png")
        for x in sounds:
            p = os.path.join(folder, "sounds", x)
            if not os.path.isfile(p):
                rep.fail(where, f"sound sounds/{x} is missing")
            elif not x.lower().endswith((".wav", ".ogg")):
                rep.fail(where, f"sound {x} is not .wav or .ogg")
            elif sound_seconds(p) > MAX_SOUND_SECONDS * 2:
                rep.fail(where, f"sound {x} is too long")
        sprite = os.path.join(folder, "game_sprite.jpg")
        for x in ("game_sprite.jpg", "game_preview.jpg"):
            if not os.path.isfile(os.path.join(folder, x)):
                rep.fail(where, f"{x} is missing")
        if not os.path.isfile(sprite):
            continue
        sw, sh = image_size(sprite)
        height = f.get("height", "").strip()
        pic_h = sh
        if height and height != "0":
            if not INT_RE.match(height):
                rep.fail(where, "height is not an integer")
            else:
                pic_h = int(height)
                if sw != 2048 or pic_h > sh:
                    rep.fail(where, f"height {pic_h} does not fit the {sw}x{sh} board image")

        # mapsprite: three groups of three numbers
        groups = f.get("mapsprite", "").split(";")
        if len(groups) < 3 or any(len(g.split("|")) < 3 or not all(NUM_RE.match(v) for v in g.split("|")[:3])
                                  for g in groups[:3]):
            rep.fail(where, "mapsprite is not a transform string")
            scale = pos = None
        else:
            scale = [float(v) for v in groups[2].split("|")[:3]]
            pos = [float(v) for v in groups[0].split("|")[:3]]
        # points
        types = []
        for i in range(n):
            k = i + 1
            w = f"{where} point {k}"
            t = ent["struct"][i].strip()
            if not INT_RE.match(t) or not 0 <= int(t) <= 9:
                rep.fail(w, f"struct {t!r} is not a point type")
                types.append(-1)
            else:
                types.append(int(t))
        if 9 not in types:
            rep.fail(where, "no final point (type 9)")
        elif max(i + 1 for i, t in enumerate(types) if t == 9) != n:
            rep.fail(where, "the final point is not the last point")
        half_w, half_h = sw / 200.0, pic_h / 200.0
        for i in range(n):
            k = i + 1
            w = f"{where} point {k}"
            t = types[i]
            mv = ent["eventsmove"][i].strip()
            if not INT_RE.match(mv) or not 0 <= int(mv) <= n:
                rep.fail(w, f"eventsmove {mv!r} names no point")
                mv = "0"
            target = int(mv)
            tm = ent["typemove"][i].strip()
            if tm not in ("0", "") and not MOVE_RE.match(tm):
                rep.fail(w, f"typemove {tm!r} is not a move symbol")
            if t == 3:
                if target == 0 or target == k:
                    rep.fail(w, "a jump without a target")
                elif not MOVE_RE.match(tm):
                    rep.fail(w, "a jump without a move symbol")
                else:
                    fwd = target > k
                    if (tm[0] in "wd") != fwd or int(tm[1]) != min(9, abs(target - k)):
                        rep.fail(w, f"move symbol {tm} does not match the jump {k} -> {target}")
                if types[target - 1] == 3 if target else False:
                    rep.fail(w, "a jump lands on another jump")
            if t == 4 and target != 1:
                rep.fail(w, "a return to the start must have eventsmove 1")
            if t == 7:
                c = carousel[i] if carousel is not None else ""
                parts = c.split("|")
                if len(parts) != 2 or not all(INT_RE.match(p) for p in parts):
                    rep.fail(w, f"carousel entry {c!r} is not first|last")
                else:
                    c1, c2 = int(parts[0]), int(parts[1])
                    if not (k < c1 < c2 <= n) or c2 - c1 + 1 < 6:
                        rep.fail(w, f"carousel loop {c1}..{c2} is not a loop of six or more points after the entry")
                    elif not any(types[j - 1] in (3, 4) for j in range(c1, c2 + 1)):
                        rep.fail(w, "carousel loop has no way off (jump or return to the start)")
            xy = ent["pointpos"][i].split("|")
            if len(xy) < 2 or not all(NUM_RE.match(v.strip()) for v in xy[:2]):
                rep.fail(w, f"pointpos {ent['pointpos'][i]!r} is not x|y")
            elif scale is not None:
                x, y = float(xy[0]), float(xy[1])
                if scale[0] != 1 or scale[1] != 1 or pos[0] != 0 or pos[1] != 0:
                    pass  # positions are checked against the neutral placement only
                elif not (-half_w < x < half_w and -half_h < y < half_h):
                    rep.fail(w, f"position {x},{y} lies outside the board picture")
            sz = ent["sizezone"][i].split("|")
            if len(sz) < 2 or not all(NUM_RE.match(v.strip()) for v in sz[:2]) or min(float(v) for v in sz[:2]) <= 0:
                rep.fail(w, f"sizezone {ent['sizezone'][i]!r} is not w|h")
            media = ent["eventsmedia"][i].split("|")
            if len(media) < 11:
                rep.fail(w, f"eventsmedia has {len(media)} fields, at least 11 needed")
            else:
                for j in (2, 3, 4):
                    if not INT_RE.match(media[j].strip()):
                        rep.fail(w, f"eventsmedia field {j} is not an integer")
                kinds = media[7]
                if kinds != "":
                    nvar = len(kinds.split("^"))
                    for j in range(5, 11):
                        if len(media[j].split("^")) != nvar:
                            rep.fail(w, f"eventsmedia field {j} has a different number of variants")
                    for kind in kinds.split("^"):
                        if kind not in ("1", "2", "3", "4", "5"):
                            rep.fail(w, f"media kind {kind!r}")
                    for tm_ in media[8].split("^"):
                        if not NUM_RE.match(tm_):
                            rep.fail(w, f"media time {tm_!r} is not a number")
                    for key in media[5].split("^"):
                        if key and key not in image_keys:
                            rep.fail(w, f"media picture {key!r} is not among the game's pictures")
                    for key in media[6].split("^"):
                        if key and key not in sound_keys:
                            rep.fail(w, f"media sound {key!r} is not among the game's sounds")
                    for kind, key in zip(kinds.split("^"), media[5].split("^")):
                        if kind in ("3", "4", "5") and not key:
                            rep.fail(w, f"picture kind {kind} without a picture")

        for i in range(n):
            if types[i] != 6:
                continue
            k = i + 1
            w = f"{where} point {k}"
            if questions is None:
                rep.fail(w, "a quiz point in a game without a quiz document")
                continue
            qt = ent["quiztype"][i].strip()
            m = re.match(r"^([rnp])([0-9]+)$", qt)
            if not m:
                rep.fail(w, f"quiztype {qt!r} is not r/n/p and a number")
                continue
            kind, num = m.group(1), int(m.group(2))
            if kind == "n":
                asked = [num] if num < len(questions) else []
                if not asked:
                    rep.fail(w, f"question {num} does not exist")
            elif num == 0:
                asked = list(range(len(questions)))
            else:
                asked = [j for j, q in enumerate(questions) if q["group"] == num]
                if not asked:
                    rep.fail(w, f"group {num} has no questions")
            results = ent["quizresult"][i].split("|")
            for r in results:
                check_result(rep, w, r, n)
            for j in asked:
                for wv in questions[j]["wells"]:
                    if not 1 <= wv <= len(results):
                        rep.fail(w, f"question {j} leads to result {wv}, the point has {len(results)}")
    return types


def check_catalogue(rep, res):
    games = []
    for lang in LANGS:
        path = os.path.join(res, f"myList_xml_{lang}.xml")
        try:
            tree = ET.parse(path)
        except (ET.ParseError, OSError) as e:
            rep.fail(f"myList_xml_{lang}", f"does not parse: {e}")
            continue
        root = tree.getroot()
        if (root.text or "").strip() or any((c.tail or "").strip() for c in root):
            rep.fail(f"myList_xml_{lang}", "text directly under the root would be read as a block")
        with open(path, encoding="utf-8") as fh:
            raw = fh.read()
        body = raw[raw.index("<mylist>") + len("<mylist>") : raw.rindex("</mylist>")]
        if re.search(r">\s+<block>|^\s+<block>|</block>\s+$", body) or "<!--" in body:
            rep.fail(f"myList_xml_{lang}", "whitespace or comments between blocks become blocks")
        blocks = list(root)
        if len(blocks) != 2:
            rep.fail(f"myList_xml_{lang}", f"{len(blocks)} blocks, expected 2")
        listed = []
        for b in blocks:
            lists = [c for c in b if c.tag == "blockgames"]
            if len(lists) != 1:
                rep.fail(f"myList_xml_{lang}", "a block needs exactly one blockgames")
                continue
            if not any(c.tag == "blockname" for c in b):
                rep.fail(f"myList_xml_{lang}", "a block without blockname")
            listed += [inner_text(g).strip() for g in lists[0] if g.tag == "game"]
        games.append(listed)
    if len(games) == 2 and games[0] != games[1]:
        rep.fail("catalogue", "the two languages list different games")
    return games[0] if games else []


def velmora_binary():
    here = os.path.dirname(os.path.abspath(__file__))
    for candidate in (os.environ.get("VELMORA"), os.path.join(here, "..", "build", "velmora")):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    return None


def check_with_velmora(rep, res, gid, binary):
    """The program's own validator on one game; its errors are problems of the collection."""
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", ALSOFT_DRIVERS="null")
    out = subprocess.run([binary, "check", os.path.join(res, gid), "--json"], capture_output=True,
                         text=True, env=env)
    try:
        report = json.loads(out.stdout)
    except ValueError:
        rep.fail(gid, f"velmora check did not answer: {out.stderr.strip()}")
        return
    for f in report["findings"]:
        if f["severity"] == "error":
            where = f"{gid}/{f['file']}" + (f":{f['line']}" if "line" in f else "")
            point = f" point {f['point']}" if "point" in f else ""
            rep.fail(where, f"{f['element']}{point}: {f['message']}")


def main(argv):
    res = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets",
                                                    "Resources")
    rep = Report()
    binary = velmora_binary()
    if not binary:
        print("velmora not built (build/velmora or $VELMORA): its checks are left out")
    listed = check_catalogue(rep, res)
    folders = sorted(d for d in os.listdir(res) if os.path.isfile(os.path.join(res, d, "game_xml_en.xml")))
    for gid in sorted(set(listed) | set(folders)):
        if gid not in listed:
            rep.fail(gid, "game folder not listed in the catalogue")
        if gid not in folders:
            rep.fail(gid, "listed game has no folder")
            continue
        check_game(rep, res, gid, set())
        if binary:
            check_with_velmora(rep, res, gid, binary)
    for rel in UI_FILES:
        if not os.path.isfile(os.path.join(res, rel)):
            rep.fail("ui", f"{rel} is missing")
    for n in EFFECT_NUMBERS:
        p = os.path.join(res, "sounds", f"snd_{n:02d}.wav")
        if not os.path.isfile(p):
            rep.fail("sounds", f"snd_{n:02d}.wav is missing")
        elif sound_seconds(p) >= MAX_SOUND_SECONDS:
            rep.fail("sounds", f"snd_{n:02d}.wav lasts 2 s or more")
    for rel in ("kubic_1.png",):
        p = os.path.join(res, "ui", rel)
        if os.path.isfile(p) and image_size(p) != (256, 256):
            rep.fail("ui", f"{rel} is not 256x256")
    total = 0
    for dirpath, _, files in os.walk(res):
        if os.path.relpath(dirpath, res).split(os.sep)[0] == "fonts":
            continue
        total += sum(os.path.getsize(os.path.join(dirpath, x)) for x in files)
    if total > MAX_COLLECTION_BYTES:
        rep.fail("collection", f"{total / 1048576:.1f} MB, more than 15 MB")
    for p in rep.problems:
        print(p)
    games = len(listed)
    print(f"checked {games} games, {len(rep.problems)} problems, {total / 1048576:.1f} MB")
    return 1 if rep.problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
