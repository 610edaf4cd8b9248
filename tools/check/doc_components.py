#!/usr/bin/env python3
"""Fails where docs/content.md's lists of the components that the content places differ from what it places.

The guide names, in two lists, each component that the game's content places (`component "Name"` in content/) and
each that only the showroom's overlay (tests/showroom/) places. A component added to either, or no longer placed,
makes the lists stale; this names each such component and the list it belongs to.

    tools/check/doc_components.py
"""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
GUIDE = ROOT / "docs" / "content.md"
GAME = ROOT / "content"
SHOWROOM = ROOT / "tests" / "showroom"

PLACED = re.compile(r'\bcomponent\s*"([A-Za-z0-9_]+)"')
NAME = re.compile(r"`([A-Za-z0-9_]+)`")
# Where each list begins, and where the text after the last ends.
GAME_LIST = "The game's content places these components"
SHOWROOM_LIST = "Only the showroom places these"
AFTER = "lists them again"


def placed(folder):
    """The components that the Lua of a folder places."""
    names = set()
    for script in folder.rglob("*.lua"):
        names.update(PLACED.findall(script.read_text(encoding="utf-8")))
    return names


def listed(guide):
    """The names of the guide's lists: the game's, those of them that the showroom places too (named in its opening
    words), and the showroom's alone."""
    game_at, showroom_at = guide.index(GAME_LIST), guide.index(SHOWROOM_LIST)
    opening, _, game = guide[game_at:showroom_at].partition(":")
    showroom = guide[showroom_at:guide.index(AFTER, showroom_at)].partition(":")[2]
    return set(NAME.findall(game)), set(NAME.findall(opening)), set(NAME.findall(showroom))


def faults(guide, game, showroom):
    """What the guide's lists say against what the game's content and the showroom place."""
    game_listed, both_listed, showroom_listed = listed(guide)
    only_showroom = showroom - game
    found = [f"{name}: placed by the game's content, missing from its list" for name in sorted(game - game_listed)]
    found += [f"{name}: listed as the game's, which places it nowhere" for name in sorted(game_listed - game)]
    found += [f"{name}: placed by the showroom alone, missing from its list" for name in
              sorted(only_showroom - showroom_listed)]
    found += [f"{name}: listed as the showroom's alone, which it is not" for name in
              sorted(showroom_listed - only_showroom)]
    found += [f"{name}: placed by the game's content and the showroom, missing from those named as both" for name in
              sorted((game & showroom) - both_listed)]
    found += [f"{name}: named as placed by both, which it is not" for name in sorted(both_listed - (game & showroom))]
    return found


def main():
    problems = faults(GUIDE.read_text(encoding="utf-8"), placed(GAME), placed(SHOWROOM))
    for problem in problems:
        print(f"docs/content.md: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
