#!/usr/bin/env python3
"""Fails on an include that the libraries' declared uses do not allow, or that lets a third-party library into a game
header.

The libraries are read from the brightmoor_library calls of src/CMakeLists.txt, the same graph that the build links:
a file belongs to the library whose folder holds it most closely, and it may include from its own library and from
those that its library uses, directly or through their uses. Generated files belong to the library that compiles
their sources.
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
SRC = ROOT / "src"
INCLUDE = re.compile(r'\s*#\s*include\s*(["<])([^">]+)')
CALL = re.compile(r"^brightmoor_library\(([^)]*)\)", re.MULTILINE)
KEYWORDS = ("USES", "PRIVATE", "SOURCES")
GENERATED = "${PROJECT_BINARY_DIR}/generated/"


class Library:
    def __init__(self, name, folders, uses, generated):
        self.name = name
        self.folders = folders
        self.uses = uses
        self.generated = generated


def parse(cmake_text):
    """The libraries that a CMakeLists.txt declares, in its order."""
    libraries = []
    for call in CALL.finditer(re.sub(r"#.*", "", cmake_text)):
        words = call[1].split()
        arguments = {"": []}
        key = ""
        for word in words[1:]:
            if word in KEYWORDS:
                key = word
                arguments.setdefault(key, [])
            else:
                arguments[key].append(word)
        uses = [word.removeprefix("Brightmoor::") for word in arguments.get("USES", []) + arguments.get("PRIVATE", [])
                if word.startswith("Brightmoor::")]
        generated = [pathlib.PurePosixPath(word.removeprefix(GENERATED)).parent.as_posix()
                     for word in arguments.get("SOURCES", []) if word.startswith(GENERATED)]
        libraries.append(Library(words[0], [folder.rstrip("/") for folder in arguments[""]], uses, generated))
    return libraries


class Graph:
    def __init__(self, libraries):
        self.libraries = {library.name: library for library in libraries}
        self.folders = {}
        for library in libraries:
            for folder in library.folders + library.generated:
                self.folders.setdefault(folder, library.name)

    def owner(self, path):
        """The library whose folder holds path most closely, or None."""
        best = None
        for folder, name in self.folders.items():
            if (path == folder or path.startswith(folder + "/")) and (best is None or len(folder) > len(best)):
                best = folder
        return self.folders[best] if best else None

    def reaches(self, user, used):
        seen, todo = set(), [user]
        while todo:
            name = todo.pop()
            if name == used:
                return True
            if name in seen or name not in self.libraries:
                continue
            seen.add(name)
            todo.extend(self.libraries[name].uses)
        return False


def complaint(graph, source, bracket, included):
    if bracket == "<":
        is_standard = re.fullmatch(r"[a-z_]+", included)
        in_game_header = source.startswith("game/") and source.endswith(".h")
        return "a game header includes a third-party header" if in_game_header and not is_standard else None
    user, used = graph.owner(source), graph.owner(included)
    if used is None:
        return "the path does not start at a library under src/"
    if not graph.reaches(user, used):
        return f"{user} does not use {used}"
    return None


def problems(graph, files):
    """files: (path under src/, text) pairs."""
    for source, text in files:
        if graph.owner(source) is None:
            yield f"src/{source}: belongs to no library"
            continue
        for number, line in enumerate(text.splitlines(), 1):
            include = INCLUDE.match(line)
            if include and (reason := complaint(graph, source, *include.groups())):
                yield f"src/{source}:{number}: {include[2]}: {reason}"


def sources():
    for file in sorted(SRC.rglob("*")):
        if file.suffix in (".h", ".cpp"):
            yield file.relative_to(SRC).as_posix(), file.read_text(encoding="utf-8")


if __name__ == "__main__":
    graph = Graph(parse((SRC / "CMakeLists.txt").read_text(encoding="utf-8")))
    sys.exit("\n".join(problems(graph, sources())) or 0)
