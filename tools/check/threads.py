#!/usr/bin/env python3
"""Holds tests/threads.txt, the tests that the thread sanitizer's run takes, to the tests that start a thread.

Usage: threads.py [--write] [BUILD_FOLDER]   (build/dev by default)

Each test program of a plain build notes, with BRIGHTMOOR_THREADS_OF set, whether a thread was started during each of
its tests (tests/support/threads/ThreadNoting.cpp); `./check` sets it to BUILD_FOLDER/threads-run.txt for its run. This
fails when a test that ran started a thread and is not in the list, or is in the list and started none; with --write it
mends the list instead. A test of the list that did not run is kept, unless ctest no longer knows its name (a test
renamed or moved to another suite), which fails too.
"""

import json
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
LIST = ROOT / "tests/threads.txt"
HEADER = """\
# The tests during which a thread besides the main one starts, the only ones that can race: `./check threads` runs
# these under the thread sanitizer. `./check` fails when a test's threads and this list differ, and
# tools/check/threads.py --write mends it from that run.
"""


def read_list(path):
    if not path.exists():
        return set()
    return {line for line in path.read_text(encoding="utf-8").splitlines() if line and not line.startswith("#")}


def ctest_names(build):
    """The ctest name of each (program, test) that ctest runs as a test program's case of its own."""
    listing = subprocess.run(["ctest", "--test-dir", str(build), "--show-only=json-v1"], check=True,
                             capture_output=True, text=True).stdout
    names = {}
    for test in json.loads(listing)["tests"]:
        command = test.get("command", [])
        if len(command) > 1 and command[1].startswith("--gtest_filter="):
            names[(pathlib.Path(command[0]).name, command[1].removeprefix("--gtest_filter="))] = test["name"]
    return names


def read_record(path, names):
    """The tests that ran, each with whether it started a thread."""
    ran = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        started, program, test = line.split(" ", 2)
        name = names.get((program, test))
        if name:
            ran[name] = started == "1"
    return ran


def main(arguments):
    write = "--write" in arguments
    folders = [argument for argument in arguments if argument != "--write"]
    build = pathlib.Path(folders[0]) if folders else ROOT / "build/dev"
    record = build / "threads-run.txt"
    if not record.exists():
        print(f"{record} is missing: run the tests with BRIGHTMOOR_THREADS_OF={record}", file=sys.stderr)
        return 1
    names = ctest_names(build)
    ran = read_record(record, names)
    listed = read_list(LIST)
    unlisted = sorted(name for name, started in ran.items() if started and name not in listed)
    stale = sorted(name for name, started in ran.items() if not started and name in listed)
    unknown = sorted(listed - set(names.values()))
    if write:
        kept = (listed - set(stale) - set(unknown)) | set(unlisted)
        LIST.write_text(HEADER + "".join(f"{name}\n" for name in sorted(kept)), encoding="utf-8")
        return 0
    for name in unlisted:
        print(f"{name} starts a thread and is not in tests/threads.txt", file=sys.stderr)
    for name in stale:
        print(f"{name} starts no thread and is in tests/threads.txt", file=sys.stderr)
    for name in unknown:
        print(f"{name} is in tests/threads.txt and is no test of this build", file=sys.stderr)
    if unlisted or stale or unknown:
        print("tools/check/threads.py --write mends the list from this run", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
