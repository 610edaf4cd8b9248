#!/usr/bin/env python3
"""Fails when a once-only notice keeps what it has told in a function's `static`.

A notice that is told once (a line logged once, a tip shown once, a warning given once) says so once a run: what it
has told lives in the run's own state (`Engine::Service<...>()`, the run's managers), which a new run starts afresh. A
function's `static` outlives the run and lasts for the process, so the second run of a process (every test after the
first, and a game restarted in place) would never hear it. So a function-local `static` whose name says it marks
something told is refused in src/. The ones below belong to the process itself and are listed with why.

    tools/check/told_once.py
"""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SOURCES = ROOT / "src"

# (file under src/, the name) -> why it is the process's, not a run's.
PROCESS_WIDE = {
    ("engine/audio/AudioOutput.cpp", "once"): "the audio device's set-up, made once for the process",
    ("kit/core/native/DiskSpaceRequireHandler.cpp", "once"): "the disk-space hook's set-up, which belongs to the process",
}

# An indented `static` that declares a variable (not a function, a constant or a member declared inline).
LOCAL_STATIC = re.compile(r"^\s+static\s+(?!constexpr\b|const\b|inline\b|constinit\b)[\w:<>,\* ]+?\s+(\w+)\s*(?:=|;|\{)")
TOLD = re.compile(r"told|warned|shown|once|seen|notified|said|reported|logged", re.IGNORECASE)


def faults(sources, process_wide):
    """The refused statics of `sources` (file under src/ -> its text), and the listed ones that are gone."""
    found_listed = set()
    refused = []
    for relative, text in sorted(sources.items()):
        for number, line in enumerate(text.split("\n"), 1):
            found = LOCAL_STATIC.match(line)
            if not found or not TOLD.search(found.group(1)):
                continue
            if (relative, found.group(1)) in process_wide:
                found_listed.add((relative, found.group(1)))
                continue
            refused.append(f"src/{relative}:{number}: `{found.group(1)}` keeps what it told for the process; "
                           "keep it in the run's own state")
    for relative, name in sorted(set(process_wide) - found_listed):
        refused.append(f"told_once.py: src/{relative} no longer holds the static `{name}`; take it off the list")
    return refused


def main():
    sources = {path.relative_to(SOURCES).as_posix(): path.read_text(encoding="utf-8", errors="replace")
               for path in SOURCES.rglob("*.cpp")}
    refused = faults(sources, PROCESS_WIDE)
    for fault in refused:
        print(fault, file=sys.stderr)
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main())
