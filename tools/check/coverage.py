#!/usr/bin/env python3
"""Writes what the tests ran, from the profiles of a run in the coverage preset (`./check coverage`).

Usage: tools/check/coverage.py BUILD_DIR

BUILD_DIR/profiles/units and BUILD_DIR/profiles/journeys hold the raw profiles of the unit tests' run and of the
journeys'. It writes BUILD_DIR/report/:
- <folder with / made _>.txt per source folder of src/ and tools/: each line no test runs (NOT RUN), each condition
  with a side never taken (`cond K: TRUE never`, K counting the line's conditions from the left, with how often the
  other side was taken), and each line that only a journey runs (ONLY JOURNEYS RUN IT): a journey plays the game through and looks at little, so a fault there goes mostly unseen;
- summary.tsv: per file, its lines, those not run, its conditions, those with both sides taken, the sides never taken;
- all.lcov, the whole of it for other tools.
"""

import collections
import glob
import os
import subprocess
import sys

# Lines that hold no code of their own, which the compiler may count apart from the code around them.
PUNCTUATION = {"", "{", "}", "};", "default:", "break;"}


def merged_lcov(build, kinds, name):
    raws = [raw for kind in kinds for raw in glob.glob(os.path.join(build, "profiles", kind, "*.profraw"))]
    if not raws:
        sys.exit(f"no profiles of {' or '.join(kinds)} in {build}/profiles: run ./check coverage")
    merged = os.path.join(build, "report", name + ".profdata")
    subprocess.run(["llvm-profdata-19", "merge", "-sparse", "-o", merged, *raws], check=True)
    objects = []
    for path in sorted(glob.glob(os.path.join(build, "bin", "*")) + glob.glob(os.path.join(build, "**", "*.so"), recursive=True)):
        with open(path, "rb") as binary:
            if binary.read(4) == b"\x7fELF":
                objects.append(path)
    root = os.path.abspath(os.path.join(build, "..", ".."))
    command = ["llvm-cov-19", "export", "-format=lcov", "-instr-profile=" + merged, objects[0]]
    for path in objects[1:]:
        command += ["-object", path]
    command += [os.path.join(root, "src"), os.path.join(root, "tools")]
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def read_lcov(text):
    """{file: (line -> count, (line, condition) -> [times true, times false])}"""
    files = {}
    lines = branches = None
    for row in text.splitlines():
        if row.startswith("SF:"):
            lines, branches = files.setdefault(row[3:], ({}, collections.defaultdict(lambda: [0, 0])))
        elif row.startswith("DA:"):
            line, count = map(int, row[3:].split(",")[:2])
            lines[line] = max(lines.get(line, 0), count)
        elif row.startswith("BRDA:"):
            line, block, branch, count = row[5:].split(",")
            sides = branches[(int(line), int(block))]
            side = int(branch) % 2
            sides[side] = max(sides[side], 0 if count == "-" else int(count))
    return files


def spans(numbers):
    """Runs of consecutive numbers as (first, last)."""
    run = []
    for number in numbers:
        if run and number == run[-1] + 1:
            run.append(number)
        else:
            if run:
                yield run[0], run[-1]
            run = [number]
    if run:
        yield run[0], run[-1]


def main():
    build = os.path.abspath(sys.argv[1])
    root = os.path.abspath(os.path.join(build, "..", ".."))
    report = os.path.join(build, "report")
    os.makedirs(report, exist_ok=True)
    text = merged_lcov(build, ["units", "journeys"], "all")
    with open(os.path.join(report, "all.lcov"), "w") as out:
        out.write(text)
    everything = read_lcov(text)
    units = read_lcov(merged_lcov(build, ["units"], "units"))

    by_folder = collections.defaultdict(list)
    summary = []
    for path, (lines, branches) in sorted(everything.items()):
        relative = os.path.relpath(path, root)
        if relative.startswith(".."):
            continue
        with open(path, errors="replace") as source:
            code = source.read().splitlines()

        def words(line):
            return code[line - 1].strip() if line <= len(code) else ""

        rows = []
        not_run = [line for line, count in sorted(lines.items()) if count == 0 and words(line) not in PUNCTUATION]
        for first, last in spans(not_run):
            rows.append((first, f"{relative}:{first}" + (f"-{last}" if last != first else "") + "  NOT RUN"))
        unit_lines = units.get(path, ({}, {}))[0]
        journeys_only = [line for line, count in sorted(lines.items())
                         if count > 0 and unit_lines.get(line, 0) == 0 and words(line) not in PUNCTUATION]
        for first, last in spans(journeys_only):
            rows.append((first, f"{relative}:{first}" + (f"-{last}" if last != first else "") + "  ONLY JOURNEYS RUN IT"))
        nth = collections.Counter()
        never = 0
        for (line, _), (true, false) in sorted(branches.items()):
            nth[line] += 1
            if (true == 0) != (false == 0):
                never += 1
                side, other = ("TRUE", false) if true == 0 else ("FALSE", true)
                rows.append((line, f"{relative}:{line}  cond {nth[line]}: {side} never (other side {other}x)"))
        both = sum(1 for true, false in branches.values() if true and false)
        summary.append((relative, len(lines), len(not_run), len(branches), both, never))
        if rows:
            by_folder[os.path.dirname(relative)].extend(
                f"{row}  | {words(line)[:110]}" for line, row in sorted(rows, key=lambda r: r[0]))

    for folder, rows in by_folder.items():
        with open(os.path.join(report, folder.replace("/", "_") + ".txt"), "w") as out:
            out.write("\n".join(rows) + "\n")
    with open(os.path.join(report, "summary.tsv"), "w") as out:
        out.write("file\tlines\tlines_not_run\tconditions\tconditions_both_taken\tsides_never_taken\n")
        for row in summary:
            out.write("\t".join(map(str, row)) + "\n")
    print(f"{report}: {len(by_folder)} folders")


if __name__ == "__main__":
    main()
