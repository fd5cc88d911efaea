"""Writes every document of the collection and the list of pictures to draw.

Usage: python3 main.py RESOURCES_DIR WORK_DIR [GAME ...]
The pictures are drawn afterwards by render_jobs.sh from WORK_DIR/jobs.tsv.
"""

import sys

import catalogue
import game_forest
import game_quiz
import game_space
import ui
from common import Out

GAMES = {"forest": game_forest, "quiz": game_quiz, "space": game_space}


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out = Out(argv[1], argv[2])
    wanted = argv[3:] or ["forest", "quiz", "space", "ui", "catalogue"]
    for name in wanted:
        if name in GAMES:
            GAMES[name].build(out)
        elif name == "ui":
            ui.build(out)
        elif name == "catalogue":
            catalogue.build(out)
        else:
            print(f"unknown part: {name}", file=sys.stderr)
            return 2
    out.save_jobs()
    print(f"{len(out.jobs)} pictures to draw")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
