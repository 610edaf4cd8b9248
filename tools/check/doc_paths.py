#!/usr/bin/env python3
"""Fails where a document names, in backticks, a file or folder of the repository that is not there.

The documents name paths from the root or from the folder that a section is about (`src/`, `ui/battle/hud/`,
`text/Format.h`), so a path stands when some file or folder of the tree ends with it. A name in backticks with a
slash is taken for such a path when it begins at a folder of the root or of src/ (`engine/platform/net/TcpLink`,
which, named without its extension, stands for its header and source), or when it begins at any folder of the tree
and names a file with its extension or a folder with its closing slash. Anything else with a slash is no path of the
repository: an asset's name (`Builtin/Copy`, `Item/gem`), a benchmark's (`BattleFrame/5000`), a folder that a run
makes (`build/dev/bin/`, `backup/guest.txt`) or an address. A source's name alone (`WindowButtons.h`) stands when a
file of the tree has it; a data file's alone (`preferences.json`) may be one that a run makes, and is not checked.
Nor is a name with a placeholder (`<name>`, `*`, `{...}`), which is a pattern.

    tools/check/doc_paths.py
"""

import os
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
# Folders of the tree that hold no sources: the builds, and what tools leave behind.
SKIPPED = {".git", "build", ".cache", "__pycache__"}

TICKED = re.compile(r"`([^`\s]+)`")
EXTENSION = re.compile(r"\.[a-z]+$")
SOURCE = re.compile(r"\.(?:h|cpp|lua|py|sh|cmake|messages|tables)$")
NOT_A_PATH = re.compile(r"://|::|[*<>{}$()=|\[\]@\"!,]")


def tree(root):
    """Every file and folder below the root, as paths from it with '/' between their parts."""
    found = set()
    for folder, folders, files in os.walk(root):
        folders[:] = [name for name in folders if name not in SKIPPED]
        base = Path(folder).relative_to(root).as_posix()
        prefix = "" if base == "." else base + "/"
        found.update(prefix + name for name in folders + files)
    return found


def index(paths):
    """What a document's path is held against: every ending of the tree's paths, also without a file's extension;
    the names of its folders; and the folders that a path named without an extension may begin at."""
    endings, folders = set(), set()
    roots = {path for path in paths if "/" not in path} | {path[4:] for path in paths if path.count("/") == 1
                                                           and path.startswith("src/")}
    for path in paths:
        parts = path.split("/")
        for start in range(len(parts)):
            ending = "/".join(parts[start:])
            endings.add(ending)
            stem, dot, _ = ending.rpartition(".")
            if dot and "/" in ending and not stem.endswith("/"):
                endings.add(stem)
        folders.update(parts[:-1])
    return endings, folders, roots


def checked(path, folders, roots):
    """Whether a name in backticks is taken for a path of the repository."""
    first = path.split("/")[0]
    if first in roots:
        return True
    named = path.endswith("/") or EXTENSION.search(path)
    return bool(named) and first in folders


def faults(documents, paths):
    """Each path named in the documents ({name: text}) that the tree's paths lack, as 'doc:line: `path`'."""
    endings, folders, roots = index(paths)
    names = {path.rpartition("/")[2] for path in paths}
    found = []
    for name, text in sorted(documents.items()):
        for number, line in enumerate(text.splitlines(), 1):
            for ticked in TICKED.findall(line):
                path = ticked.removeprefix("./").rstrip(".:;")
                if NOT_A_PATH.search(path) or path.startswith("/"):
                    continue
                if "/" not in path:
                    if SOURCE.search(path) and path not in names:
                        found.append(f"{name}:{number}: `{ticked}` is no file of the repository")
                    continue
                if checked(path, folders, roots) and path.rstrip("/") not in endings:
                    found.append(f"{name}:{number}: `{ticked}` is no file or folder of the repository")
    return found


def main():
    paths = tree(ROOT)
    documents = {
        path: (ROOT / path).read_text(encoding="utf-8") for path in sorted(paths) if path.endswith(".md")
    }
    problems = faults(documents, paths)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
