#!/usr/bin/env python3
"""Fails when the game's code or the development server's names a text id that no file of content/texts has.

A tip or a label whose id has no row shows nothing at all, so the player never hears why a request was refused. The
code names its texts by number (`constexpr int32_t kTextRestored = 1010045;`), so every seven-digit number of src/game
and tools/devserver that lies in a block of ids that the texts use is taken for a text id; the tips of the refusals
that schema/messages declares have a game test of their own. Round millions are counts and scales. A number that
starts a numbered series (`kBeforeQualityNames + tier`) names no row itself: it is listed below with the first row that
the code reaches from it, and that row must be there.

    tools/check/texts.py
"""

import csv
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CODE = (ROOT / "src" / "game", ROOT / "tools" / "devserver")
TEXTS = ROOT / "content" / "texts"

# The base of a series -> the first id that the code adds to it.
SERIES = {
    1000252: 1000253,  # the names of the qualities, from the lowest tier (1)
}

NUMBER = re.compile(r"(?<![\w'.])([1-9]\d{6})(?![\w'.])")
# Ids of one block share their leading digits: 1010045 and 1010355 are both in the block 101.
BLOCK = 10_000


def text_ids(folder=TEXTS):
    """The ids that the text files give, each with the file and line that gives it."""
    ids = {}
    for path in sorted(folder.glob("*.csv")):
        with path.open(encoding="utf-8", newline="") as file:
            for line, row in enumerate(csv.reader(file), start=1):
                if row and row[0].isdigit():
                    ids[int(row[0])] = f"{path.name}:{line}"
    return ids


def named_ids(source):
    """The seven-digit numbers that a source names, with their line numbers, in order."""
    for line, text in enumerate(source.splitlines(), start=1):
        for match in NUMBER.finditer(text):
            yield int(match.group(1)), line


def faults(sources, ids):
    """What is wrong, for the sources (name -> text) against the text ids."""
    blocks = {number // BLOCK for number in ids}
    found = []
    seen_series = set()
    for name, source in sorted(sources.items()):
        for number, line in named_ids(source):
            if number % 1_000_000 == 0 or number // BLOCK not in blocks:
                continue
            if number in SERIES:
                seen_series.add(number)
                if SERIES[number] not in ids:
                    found.append(f"{name}:{line}: the series from {number} has no text {SERIES[number]}")
            elif number not in ids:
                found.append(f"{name}:{line}: there is no text {number}")
    for number in sorted(SERIES.keys() - seen_series):
        found.append(f"{Path(__file__).name}: the series from {number} is named by no code; take it off the list")
    return found


def main():
    sources = {
        str(path.relative_to(ROOT)): path.read_text(encoding="utf-8")
        for folder in CODE
        for path in sorted(folder.rglob("*"))
        if path.suffix in (".h", ".cpp")
    }
    found = faults(sources, text_ids())
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
