"""Writers for the game, quiz and catalogue documents."""

import os
from xml.sax.saxutils import escape

FIELD_ORDER = [
    "id",
    "gamename",
    "author",
    "authorlink",
    "dateload",
    "description",
    "numpoints",
    "images",
    "sounds",
    "mapsprite",
    "liderboard",
    "height",
    "struct",
    "eventsmove",
    "eventsmedia",
    "pointpos",
    "sizezone",
    "typemove",
    "quiztype",
    "quizresult",
    "carousel",
    "quizname",
]


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def game_document(fields):
    """Root element, one section, one element per field (inner text only)."""
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<gamexml>", "  <game>"]
    for name in FIELD_ORDER:
        if name in fields and fields[name] is not None:
            lines.append(f"    <{name}>{escape(str(fields[name]))}</{name}>")
    extra = [k for k in fields if k not in FIELD_ORDER]
    assert not extra, extra
    lines += ["  </game>", "</gamexml>", ""]
    return "\n".join(lines)


def quiz_document(questions):
    """questions: list of dicts with group, type, quest, answers, true, well, text."""
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<quizxml>"]
    for number, q in enumerate(questions):
        n = len(q["answers"])
        assert n >= 2 and len(q["well"]) == n and len(q["text"]) == n, q["quest"]
        assert 1 <= q["true"] <= n
        lines.append("  <quizquestvar>")
        lines.append(f"    <quiznumber>{number}</quiznumber>")
        lines.append(f"    <quizgroup>{q['group']}</quizgroup>")
        lines.append(f"    <quiztype>{q['type']}</quiztype>")
        lines.append(f"    <quizquest>{escape(q['quest'])}</quizquest>")
        lines.append("    <quizanswers>")
        for a in q["answers"]:
            lines.append(f"      <answer>{escape(a)}</answer>")
        lines.append("    </quizanswers>")
        lines.append(f"    <quizanswertrue>{q['true']}</quizanswertrue>")
        lines.append("    <quizanswerwell>")
        for w in q["well"]:
            lines.append(f"      <well>{w}</well>")
        lines.append("    </quizanswerwell>")
        lines.append("    <quizanswertext>")
        for t in q["text"]:
            lines.append(f"      <meida>{escape(t)}</meida>" if t else "      <meida></meida>")
        lines.append("    </quizanswertext>")
        lines.append("  </quizquestvar>")
    lines += ["</quizxml>", ""]
    return "\n".join(lines)


def catalogue_document(blocks):
    """blocks: list of (blockid, blockname, [game ids]).

    Every child of the root is read as a block, so nothing (not even a
    line break) stands directly under the root between the blocks.
    """
    out = ['<?xml version="1.0" encoding="utf-8"?>\n<mylist>']
    for bid, name, games in blocks:
        out.append("<block>\n")
        out.append(f"  <blockid>{escape(bid)}</blockid>\n")
        out.append(f"  <blockname>{escape(name)}</blockname>\n")
        out.append("  <blockgames>\n")
        for g in games:
            out.append(f"    <game>{escape(g)}</game>\n")
        out.append("  </blockgames>\n")
        out.append("</block>")
    out.append("</mylist>\n")
    return "".join(out)
