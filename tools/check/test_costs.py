#!/usr/bin/env python3
"""Writes tests/costs.txt from the times of a test run, so that ctest starts the longest tests first.

Usage: test_costs.py [BUILD_FOLDER]   (build/dev by default)

ctest keeps what each test took in Testing/Temporary/CTestCostData.txt of the build folder. A fresh build has no such
file, and ctest then starts the tests in the order they were added, the long journeys last, so that the whole run waits
at its end for them. The tests that took at least MINIMUM seconds are written, longest first, in whole seconds.
"""

import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
MINIMUM = 3
HEADER = """\
# The seconds that the longer tests take, longest first: ctest starts the dearest tests first, so that a long test begun
# late does not hold up the end of the run. tools/check/test_costs.py writes this from a run's times; a test that is
# not here costs nothing.
"""


def read_costs(path):
    """Each test's mean time, from the lines "name runs seconds" that come before the list of failures."""
    costs = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        if line == "---":
            break
        name, _, seconds = line.rpartition(" ")
        name = name.rpartition(" ")[0]
        if name:
            costs[name] = float(seconds)
    return costs


def main(build):
    costs = read_costs(build / "Testing/Temporary/CTestCostData.txt")
    longest = sorted(((seconds, name) for name, seconds in costs.items() if seconds >= MINIMUM), reverse=True)
    lines = [f"{round(seconds)} {name}\n" for seconds, name in longest]
    (ROOT / "tests/costs.txt").write_text(HEADER + "".join(lines), encoding="utf-8")


if __name__ == "__main__":
    main(pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build/dev")
