#!/usr/bin/env python3
"""Fails when a badge of the content can never light: one that carries no id, or an id that no `Redpoint` row has.

A badge (`redPoint "RedPoint" {...}` in content/templates and content/lib) lights through its `Redpoint` row, which
names the condition that it follows; the code that binds it finds that row by the badge's id. Without an id, or with
one that no row of content/tables/Redpoint.csv or content/tables/Redpoint/ has, the badge stays dark whatever holds.
An id that is not a number is the caller's (`redPoint "RedPoint" {id = badge}`): then each place that puts the
widget down must give it one, as a property (`partners.roster "MainPage" {levelBadge = 157}` for `id = own.levelBadge`)
or as an argument (`tile(101)` for `local function tile(badge, ...)`), and the id given must have a row; a badge put
down only when its id is given (`badge and redPoint ... or nil`), or with a fallback (`own.levelBadge or own.badge`,
`own.badge or 0`), needs it only as far as the fallback does. The widgets below carry a badge whose id the code gives
as it fills them, each from a row of its own table; they are listed with the code that does it.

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
# The id's whole expression, as far as the property's end.
ID_EXPRESSION = re.compile(r"\bid\s*=\s*([^,}]+)")
OWN = re.compile(r"^own\.(\w+)(?:\s+or\s+(?:own\.(\w+)|(\d+)))?$")
PARAMETERS = re.compile(r"^local\s+function\s+(\w+)\s*\(([^)]*)\)")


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
    """Each badge of a source: its line, the widget it lies in (or None), its id's text (or None), the id's whole
    expression (or None) and whether the badge is put down only when that id is given
    (`badge and redPoint ... or nil`)."""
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
        table = properties(source, match.end() - 1)
        found = ID.search(table)
        whole = ID_EXPRESSION.search(table)
        expression = whole.group(1).strip() if whole else None
        conditional = expression is not None and re.search(
            r"\b" + re.escape(expression) + r"\s+and\s+(?:\w+\.)?$", source[:match.start()]) is not None
        yield line, widget, found.group(1) if found else None, expression, conditional


def closing(text, start):
    """Where the bracket that opens at `start` closes, past strings and nested brackets."""
    depth, at, quote = 0, start, None
    pairs = {"{": "}", "(": ")"}
    while at < len(text):
        char = text[at]
        if quote:
            if char == "\\":
                at += 1
            elif char == quote:
                quote = None
        elif char in "\"'":
            quote = char
        elif char in pairs:
            depth += 1
        elif char in pairs.values():
            depth -= 1
            if depth == 0:
                return at
        at += 1
    return len(text)


def top_level(text):
    """The parts of a table's or a call's text (its brackets included) between its commas at the top level."""
    parts, depth, begun, quote = [], 0, 1, None
    for at, char in enumerate(text):
        if quote:
            if char == quote and text[at - 1] != "\\":
                quote = None
        elif char in "\"'":
            quote = char
        elif char in "{(":
            depth += 1
        elif char in "})":
            depth -= 1
            if depth == 0:
                parts.append(text[begun:at].strip())
        elif char == "," and depth == 1:
            parts.append(text[begun:at].strip())
            begun = at + 1
    return [part for part in parts if part]


def value_of(part, key):
    """The value a property `key = value` gives, or None when `part` is another."""
    match = re.match(r"^" + re.escape(key) + r"\s*=\s*(.+)$", part, re.S)
    return match.group(1).strip() if match else None


def placements(sources, name, widget, keyword):
    """Each place that puts the widget of `name` down: (file, line, the text of its table or its arguments). A widget
    of a library is put down through its module (`cells.widget "Name" {...}`) in any file; a template's own widget
    and a local function, only in its own file."""
    if keyword:
        pattern = re.compile(r"(?:\b\w+\.|(?<![\w.]))" + re.escape(widget) + r"\s*\"[^\"]*\"\s*\{")
    else:
        pattern = re.compile(r"(?<![\w.])" + re.escape(widget) + r"\s*\(")
    for other, source in sorted(sources.items()):
        if other != name and not keyword:
            continue
        for match in pattern.finditer(source):
            if "--" in source[source.rfind("\n", 0, match.start()) + 1:match.start()]:
                continue  # a comment's example
            if not keyword and re.search(r"\bfunction\s+$", source[:match.start()]):
                continue
            if keyword and other != name and match.group(0).startswith(widget):
                continue  # another file's widget of the same name
            start = match.end() - 1
            yield other, source.count("\n", 0, match.start()) + 1, source[start:closing(source, start) + 1]


def given_ids(name, source, sources, rows, line, widget, expression, conditional):
    """What is wrong with the ids that the places putting a widget down give its badge at `line`."""
    if expression is None or expression.isdigit() or conditional or widget is None:
        return []
    own = OWN.match(expression)
    if own:
        key, fallback_key, fallback_number = own.groups()
        if fallback_number is not None:
            return []
        found = []
        for other, at, table in placements(sources, name, widget, keyword=True):
            parts = top_level(table)
            value = next((v for v in (value_of(p, key) for p in parts) if v is not None), None)
            if value is None and fallback_key:
                key_used, value = fallback_key, next((v for v in (value_of(p, fallback_key) for p in parts) if v), None)
            else:
                key_used = key
            if value is None:
                wanted = f"{key} or {fallback_key}" if fallback_key else key
                found.append(f"{other}:{at}: {widget} is given no {wanted}, so its badge at {name}:{line} never lights")
            elif value.isdigit() and int(value) not in rows:
                found.append(f"{other}:{at}: badge {value} ({widget}'s {key_used}) has no Redpoint row")
        return found
    definition = next((PARAMETERS.match(text) for text in source.splitlines()[:line]
                       if PARAMETERS.match(text) and PARAMETERS.match(text).group(1) == widget), None)
    if not definition:
        return []
    parameters = [p.strip() for p in definition.group(2).split(",")]
    if expression not in parameters:
        return []
    index = parameters.index(expression)
    found = []
    for other, at, arguments in placements(sources, name, widget, keyword=False):
        parts = top_level(arguments)
        value = parts[index] if index < len(parts) else None
        if value is None or value == "nil":
            found.append(f"{other}:{at}: {widget} is given no {expression}, so its badge at {name}:{line} never lights")
        elif value.isdigit() and int(value) not in rows:
            found.append(f"{other}:{at}: badge {value} ({widget}'s {expression}) has no Redpoint row")
    return found


def faults(sources, rows, given=None):
    """What is wrong, for the sources (file name -> text) against the rows' ids."""
    given = GIVEN_BY_CODE if given is None else given
    found = []
    used = set()
    for name, source in sorted(sources.items()):
        for line, widget, badge, expression, conditional in badges(source):
            found.extend(given_ids(name, source, sources, rows, line, widget, expression, conditional))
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
