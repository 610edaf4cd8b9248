#!/usr/bin/env python3
"""Fails when a badge of the content can never light: one that carries no id, or an id that no `Redpoint` row has.

A badge (`redPoint "RedPoint" {...}` in content/templates and content/lib) lights through its `Redpoint` row, which
names the condition that it follows; the code that binds it finds that row by the badge's id. Without an id, or with
one that no row of content/tables/Redpoint.csv or content/tables/Redpoint/ has, the badge stays dark whatever holds.
An id that is not a number is the caller's (`redPoint "RedPoint" {id = badge}`) and is taken as given. The widgets
below carry a badge whose id the code gives as it fills them, each from a row of its own table; they are listed
with the code that does it.

    tools/check/badges.py
"""

import csv
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SOURCES = (ROOT / "content" / "templates", ROOT / "content" / "lib")
TABLES = ROOT / "content" / "tables"

# (file, widget) -> the code that gives its badge an id.
GIVEN_BY_CODE = {
    ("lobby.lua", "barButton"): "MenuComponent, from the RedpointId of the button's MainMenu row",
    ("lobby.lua", "mainTab"): "MenuComponent, from the RedpointId of the tab's MainMenu row",
    ("lobby.lua", "pageMenu"): "MenuComponent, from the RedpointId of the feature's MainMenu row",
    ("modes.lua", "modeButton"): "MenuComponent, from the RedpointId of the mode's MainMenu row",
    ("event.lua", "tab"): "LoopActivityWindow, from the RedPoint of the round's row that the tab opens",
    ("event.lua", "menuButton"): "LoopActivityWindow, from the RedPoint of the menu's row",
    ("shops.lua", "giftPack"): "WelfareShop, from the row of the pack's kind",
    ("shops.lua", "topUpBox"): "WelfareShop, the top-up boxes' own badge",
    ("taskcells.lua", "scoreBox"): "SliderBox, from the day's, week's, activity's or guild's box it stands for",
}

BADGE = re.compile(r"\bredPoint\s*\"[^\"]*\"\s*\{")
# Where a widget of a file begins: `local function name(`, `local name = widget(`, `cells.name = widget(` or
# `window "Name"`.
WIDGET = re.compile(r"^(?:local\s+function\s+(\w+)|local\s+(\w+)\s*=\s*widget\b|[\w.]*?\.?(\w+)\s*=\s*widget\b"
                    r"|window\s*\"(\w+)\")")
ID = re.compile(r"\bid\s*=\s*([^,}\s]+)")


def badge_rows(folder=TABLES):
    """The ids of the `Redpoint` rows."""
    ids = set()
    for path in [folder / "Redpoint.csv", *sorted((folder / "Redpoint").glob("*.csv"))]:
        if not path.exists():
            continue
        with path.open(encoding="utf-8", newline="") as file:
            for row in csv.reader(file):
                if row and row[0].isdigit():
                    ids.add(int(row[0]))
    return ids


def properties(source, start):
    """The text of the table that opens at `start`, up to its closing brace."""
    depth = 0
    for end in range(start, len(source)):
        depth += {"{": 1, "}": -1}.get(source[end], 0)
        if depth == 0:
            return source[start:end + 1]
    return source[start:]


def badges(source):
    """Each badge of a source: its line, the widget it lies in (or None) and its id's text (or None)."""
    widgets = []
    for line, text in enumerate(source.splitlines(), start=1):
        match = WIDGET.match(text)
        if match:
            widgets.append((line, next(name for name in match.groups() if name)))
    for match in BADGE.finditer(source):
        line = source.count("\n", 0, match.start()) + 1
        widget = None
        for begins, name in widgets:
            if begins <= line:
                widget = name
        found = ID.search(properties(source, match.end() - 1))
        yield line, widget, found.group(1) if found else None


def faults(sources, rows, given=None):
    """What is wrong, for the sources (file name -> text) against the rows' ids."""
    given = GIVEN_BY_CODE if given is None else given
    found = []
    used = set()
    for name, source in sorted(sources.items()):
        for line, widget, badge in badges(source):
            if badge is None:
                if (name, widget) in given:
                    used.add((name, widget))
                else:
                    found.append(f"{name}:{line}: a badge with no id, which nothing lights")
            elif badge.isdigit() and int(badge) not in rows:
                found.append(f"{name}:{line}: badge {badge} has no Redpoint row")
    for name, widget in sorted(given.keys() - used):
        found.append(f"{Path(__file__).name}: {name}'s {widget} has no badge without an id; take it off the list")
    return found


def main():
    sources = {path.name: path.read_text(encoding="utf-8") for folder in SOURCES for path in sorted(folder.glob("*.lua"))}
    found = faults(sources, badge_rows())
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
