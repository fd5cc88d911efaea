"""The shipped catalogue "myList_xml_ru" / "myList_xml_en": two blocks."""

import os

import docs

BLOCKS = {
    "ru": [
        ("block_classic", "Гонки по дорожке", ["Q73100001", "Q73100003"]),
        ("block_quiz", "Викторины", ["Q73100002"]),
    ],
    "en": [
        ("block_classic", "Racing boards", ["Q73100001", "Q73100003"]),
        ("block_quiz", "Quizzes", ["Q73100002"]),
    ],
}


def build(out):
    """Lists the games whose documents exist (so a partial build stays consistent)."""
    for lang, blocks in BLOCKS.items():
        present = [
            (bid, name, [g for g in games if os.path.isfile(os.path.join(out.resources, g, "game_xml_en.xml"))])
            for bid, name, games in blocks
        ]
        docs.write_text(out.res(f"myList_xml_{lang}.xml"), docs.catalogue_document(present))
