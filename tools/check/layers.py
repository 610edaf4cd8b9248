#!/usr/bin/env python3
"""Fails on an include that the libraries' declared uses do not allow, or that lets a third-party library into a game
header.

The libraries are read from the brightmoor_library calls of the CMakeLists.txt files under src/ and tools/, the same
graph that the build links: a file belongs to the library whose folder holds it most closely, and it may include from
its own library and from those that its library uses, directly or through their uses. Generated files belong to the
library that compiles their sources. An include is looked up beside the includer, then under its own top folder, then
under src/ and tools/, and is named by the folder that it reaches, also by a path that climbs with ".."; a file of the
repository is held to the same rules in angle brackets as in quotes. The programs of tools/, the files that only they
compile and what tools/ includes of the generated code are not checked. Nor are the includes of tests/, whose programs
share fixtures by path across their libraries; but the links of the game's test programs are: each program of a game
library, and the fixtures' libraries that it links, link no library that stands above its own, so that a test of a
layer calls nothing above it.

Inside a library some folders go one way too: the features stand above the guides and the tools, lighting their badges
through the guides' registry and using the tools' helpers, while neither reads a feature.

And the processor's instructions are switched in one place: outside engine/core/Processor.h no file of src/ or tools/
includes the compiler's intrinsics or tests its macros of an instruction set, so that the scalar build, which turns
ENGINE_SSE2 off there, takes every scalar branch.
"""

import pathlib
import posixpath
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
SRC = ROOT / "src"
INCLUDE = re.compile(r'\s*#\s*include\s*(["<])([^">]+)')
CALL = re.compile(r"^brightmoor_library\(([^)]*)\)", re.MULTILINE)
PROGRAM = re.compile(r"^brightmoor_tests\(([^)]*)\)", re.MULTILINE)
KEYWORDS = ("USES", "PRIVATE", "SOURCES", "PRECOMPILED")
TOPS = ("src", "tools")
TESTS = ROOT / "tests" / "CMakeLists.txt"
GENERATED = "${PROJECT_BINARY_DIR}/generated/"
# (a folder, a folder above it that it may not include)
ABOVE = (("game/guides", "game/features"), ("game/tools", "game/features"))
PROCESSOR = "engine/core/Processor.h"
INSTRUCTION_SET = re.compile(r"\b__(SSE|AVX|ARM_NEON|ARM_FEATURE)\w*__")
INTRINSICS = re.compile(r"\w*intrin\.h|arm_neon\.h")


class Library:
    def __init__(self, name, folders, uses, generated):
        self.name = name
        self.folders = folders
        self.uses = uses
        self.generated = generated


def parse(cmake_text, base=""):
    """The libraries that a CMakeLists.txt declares, in its order. Folders are taken relative to `base`, which is empty
    for src/ and a path such as "tools/devserver" elsewhere."""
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
        folders = [pathlib.PurePosixPath(base, folder).as_posix() for folder in arguments[""]]
        libraries.append(Library(words[0], folders, uses, generated))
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

    def reached(self, uses):
        """Every library that these uses bring, directly or through their uses."""
        seen, todo = set(), list(uses)
        while todo:
            name = todo.pop()
            if name in seen or name not in self.libraries:
                continue
            seen.add(name)
            todo.extend(self.libraries[name].uses)
        return seen

    def reaches(self, user, used):
        return used == user or used in self.reached(self.libraries[user].uses if user in self.libraries else [])


def top_of(source):
    """The top folder that a file lies in: "tools", or "src" for a path under src/."""
    first = source.split("/", 1)[0]
    return first if first in TOPS[1:] else "src"


def located(source, included, exists):
    """The included file as the graph names it: a path under src/ as it stands, or under tools/ with that folder in
    front. `exists` tells whether a path of the repository exists."""
    own = top_of(source)
    # Folded, so that a path that climbs out of its folder with ".." is named by the folder that it reaches.
    beside = posixpath.normpath(f"{pathlib.PurePosixPath(source).parent}/{included}")
    if exists(beside if own != "src" else f"src/{beside}"):
        return beside
    included = posixpath.normpath(included)
    for top in (own,) + tuple(top for top in TOPS if top != own):
        if exists(f"{top}/{included}"):
            return included if top == "src" else f"{top}/{included}"
    return included


def inside(path, folder):
    return path == folder or path.startswith(folder + "/")


def against(source, target, above=ABOVE):
    """The folder pair that an include from source of target goes against, or None."""
    return next(((lower, upper) for lower, upper in above if inside(source, lower) and inside(target, upper)), None)


def complaint(graph, source, bracket, included, exists=lambda path: False):
    # A file of the repository named in angle brackets is held to the same rules as one in quotes.
    if bracket == "<" and not any(exists(f"{top}/{posixpath.normpath(included)}") for top in TOPS):
        is_standard = re.fullmatch(r"[a-z_]+", included)
        in_game_header = source.startswith("game/") and source.endswith(".h")
        return "a game header includes a third-party header" if in_game_header and not is_standard else None
    target = located(source, included, exists)
    user, used = graph.owner(source), graph.owner(target)
    if used is None:
        return "the path does not start at a library under src/" if top_of(source) == "src" else None
    if not graph.reaches(user, used):
        return f"{user} does not use {used}"
    if pair := against(source, target):
        return f"{pair[0]} does not include {pair[1]}, which stands above it"
    return None


def problems(graph, files, exists=lambda path: False):
    """files: (path, text) pairs, a path under src/ without "src/" in front, and one under tools/ with it."""
    for source, text in files:
        shown = source if top_of(source) != "src" else f"src/{source}"
        if graph.owner(source) is None:
            if top_of(source) == "src":
                yield f"{shown}: belongs to no library"
            continue
        for number, line in enumerate(text.splitlines(), 1):
            include = INCLUDE.match(line)
            if include and (reason := complaint(graph, source, *include.groups(), exists)):
                yield f"{shown}:{number}: {include[2]}: {reason}"
            elif source != PROCESSOR and (INSTRUCTION_SET.search(line) or include and INTRINSICS.fullmatch(include[2])):
                yield f"{shown}:{number}: the instructions are switched in {PROCESSOR} alone: test ENGINE_SSE2"


def programs(cmake_text):
    """The test programs that tests/CMakeLists.txt declares, in its order: (the name before "-tests", the Brightmoor
    targets that it links)."""
    found = []
    for call in PROGRAM.finditer(re.sub(r"#.*", "", cmake_text)):
        words = call[1].split()
        uses = words[words.index("USES") + 1:] if "USES" in words else []
        found.append((words[0], [word.removeprefix("Brightmoor::") for word in uses if word.startswith("Brightmoor::")]))
    return found


def link_problems(graph, tested):
    """tested: (name, uses) pairs as `programs` gives them. The graph holds the fixtures' libraries too, after the
    game's. The game's libraries are those whose folders lie in src/game/, declared lowest first: one stands above
    another that it uses or that is declared before it, so that of two that use neither each other, such as the asset
    system's and the battle's, the later one's program may link the earlier one but not the other way."""
    game = [name for name, library in graph.libraries.items() if any(inside(folder, "game") for folder in library.folders)]
    for name, uses in tested:
        if name not in game:
            continue
        for other in sorted(graph.reached(uses) & set(game)):
            if other != name and (graph.reaches(other, name) or game.index(other) > game.index(name)):
                yield f"tests/CMakeLists.txt: {name}-tests links {other}, which stands above {name}"


def libraries():
    """Those of src/CMakeLists.txt, then those of the CMakeLists.txt files under tools/."""
    found = parse((SRC / "CMakeLists.txt").read_text(encoding="utf-8"))
    for top in TOPS[1:]:
        for cmake in sorted((ROOT / top).rglob("CMakeLists.txt")):
            base = cmake.parent.relative_to(ROOT).as_posix()
            found += parse(cmake.read_text(encoding="utf-8"), base)
    return found


def sources():
    for top in TOPS:
        for file in sorted((ROOT / top).rglob("*")):
            if file.suffix in (".h", ".cpp"):
                path = file.relative_to(ROOT).as_posix()
                yield (path.removeprefix("src/") if top == "src" else path), file.read_text(encoding="utf-8")


def program_problems():
    text = TESTS.read_text(encoding="utf-8")
    return link_problems(Graph(libraries() + parse(text, "tests")), programs(text))


if __name__ == "__main__":
    found = list(problems(Graph(libraries()), sources(), lambda path: (ROOT / path).is_file())) + list(program_problems())
    sys.exit("\n".join(found) or 0)
