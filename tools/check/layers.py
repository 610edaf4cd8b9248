#!/usr/bin/env python3
"""Fails on an include that goes against the layer order, or that lets a third-party library into a game header."""

import pathlib
import re
import sys

SRC = pathlib.Path(__file__).resolve().parents[2] / "src"
LAYERS = ["engine", "kit/base", "kit/core", "dynamo", "fix2d", "sprites", "objects", "launcher", "game", "app"]
INCLUDE = re.compile(r'\s*#\s*include\s*(["<])([^">]+)')


def rank(path):
    return next((index for index, layer in enumerate(LAYERS) if path.startswith(layer + "/")), None)


def complaint(source, bracket, included):
    if bracket == "<":
        is_standard = re.fullmatch(r"[a-z_]+", included)
        in_game_header = source.startswith("game/") and source.endswith(".h")
        return "a game header includes a third-party header" if in_game_header and not is_standard else None
    if rank(included) is None:
        return "the path does not start at a layer under src/"
    if rank(included) > rank(source):
        return f"{LAYERS[rank(source)]} lies below {LAYERS[rank(included)]}"
    return None


def problems():
    for file in sorted(SRC.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        source = file.relative_to(SRC).as_posix()
        if rank(source) is None:
            yield f"src/{source}: belongs to no layer"
            continue
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            include = INCLUDE.match(line)
            if include and (reason := complaint(source, *include.groups())):
                yield f"src/{source}:{number}: {include[2]}: {reason}"


if __name__ == "__main__":
    sys.exit("\n".join(problems()) or 0)
