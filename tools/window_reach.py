#!/usr/bin/env python3
"""Plays every journey but the window tour and the monkey, a few at a time, and says for each window id of the game
which journeys reached it by taps: windows that the game opened after a touch of the player's, not those that a script
opened by their id or a tester's panel opened. Ends with the windows that taps reach (tests/journeys/lib/reachable.lua)
and that no journey reached.

    tools/window_reach.py                           # all the journeys, four at a time
    tools/window_reach.py --journeys mail,bag       # only these
    tools/window_reach.py --markdown                # the table of docs/windows.md instead

Exits with 1 when a journey fails or a window that taps reach was reached by none.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time
from collections import Counter
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
JOURNEYS = ROOT / "tests" / "journeys"
# The tour opens every window by its id, and the monkey's taps fall where chance puts them: neither is a journey that
# a window's feature can count on.
NOT_COUNTED = {"windows", "monkey"}
WINDOW_ID = re.compile(r"^WINDOW_ID\((\w+)\)", re.MULTILINE)
LEFT_OUT = re.compile(r"^\s*(\w+) = \"(.*)\",$", re.MULTILINE)


def catalogue():
    return WINDOW_ID.findall((ROOT / "src" / "game" / "net" / "WindowIDs.inc").read_text())


def left_out():
    text = (JOURNEYS / "lib" / "reachable.lua").read_text()
    block = text[text.index("reachable.left_out = {"):]
    return dict(LEFT_OUT.findall(block[:block.index("\n}")]))


def reachable(binary):
    """The ids that taps reach, as the monkey lists them: those the game has a window for, but the ones left out."""
    listing = subprocess.run([str(binary), str(JOURNEYS / "monkey.lua")], cwd=ROOT, capture_output=True, text=True,
                             env=dict(os.environ, MONKEY_REACHABLE="1"))
    found = re.search(r"^reachable: (.*)$", listing.stdout, re.MULTILINE)
    if not found:
        sys.exit("the monkey did not list the windows that taps reach:\n" + listing.stdout + listing.stderr)
    return found.group(1).split(",")


def play(binary, journey, folder, timeout):
    started = time.monotonic()
    seen = Path(folder) / f"{journey.stem}.txt"
    try:
        result = subprocess.run([str(binary), str(journey), "--windows", str(seen)], cwd=ROOT, capture_output=True,
                                text=True, timeout=timeout)
        output, passed = result.stdout + result.stderr, result.returncode == 0
    except subprocess.TimeoutExpired:
        output, passed = f"took longer than {timeout} s", False
    causes = {}
    if seen.exists():
        for line in seen.read_text().splitlines():
            window, cause = line.split()
            causes[window] = cause
    return journey.stem, passed, output, causes, time.monotonic() - started


def markdown(ids, by_tap, others, reasons, reachable_ids):
    """A row for each id: the journey that reaches it, the most focused first, or why none does."""
    reach = Counter(journey for journeys in by_tap.values() for journey in journeys)
    lines = ["| Window | Reached by taps in | Out of a player's taps, because |", "|---|---|---|"]
    for window in ids:
        journeys = sorted(by_tap.get(window, ()), key=lambda journey: (reach[journey], journey))
        if window in reasons:
            why = reasons[window]
        elif window not in reachable_ids:
            why = "the game has no window for it yet"
        elif not journeys:
            why = "**no journey yet**"
        else:
            why = ""
        shown = ", ".join(f"`{journey}`" for journey in journeys[:2])
        if len(journeys) > 2:
            shown += f" and {len(journeys) - 2} more"
        elif not journeys and window in others:
            shown = "opened only by the game itself or a tester's panel"
        lines.append(f"| `{window}` | {shown} | {why} |")
    within = [window for window in ids if window in reachable_ids]
    out = [window for window in ids if window not in reachable_ids]
    lines += ["", f"Of the {len(ids)} ids, {len(within)} are within the taps' reach, and journeys' taps reach "
              f"{sum(window in by_tap for window in within)} of them; {len(out)} are out of it, and "
              f"{sum(window in by_tap for window in out)} of those open after a tap all the same."]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--journeys", help="the journeys to play, as mail,bag (default: all but windows and monkey)")
    parser.add_argument("--jobs", type=int, default=4, help="journeys played at once")
    parser.add_argument("--build", default="build/dev", help="the build folder whose journey runner plays")
    parser.add_argument("--timeout", type=float, default=600, help="the seconds a journey may take")
    parser.add_argument("--markdown", action="store_true", help="print the table of docs/windows.md")
    options = parser.parse_args()

    binary = ROOT / options.build / "bin" / "brightmoor-journey"
    names = options.journeys.split(",") if options.journeys else sorted(
        path.stem for path in JOURNEYS.glob("*.lua") if path.stem not in NOT_COUNTED)
    ids, reasons, reachable_ids = catalogue(), left_out(), reachable(binary)

    started = time.monotonic()
    by_tap, others, failed = {}, {}, []
    with tempfile.TemporaryDirectory() as folder, ThreadPoolExecutor(options.jobs) as pool:
        runs = [pool.submit(play, binary, JOURNEYS / f"{name}.lua", folder, options.timeout) for name in names]
        for run in runs:
            journey, passed, output, causes, seconds = run.result()
            tapped = sorted(window for window, cause in causes.items() if cause == "tap")
            print(f"{journey}: {len(tapped)} windows by taps [{seconds:.0f} s]", file=sys.stderr, flush=True)
            if not passed:
                failed.append(journey)
                print(f"{journey} failed:\n{output[-4000:]}", file=sys.stderr, flush=True)
            for window, cause in causes.items():
                (by_tap if cause == "tap" else others).setdefault(window, set()).add(journey)

    unreached = [window for window in reachable_ids if window not in by_tap]
    if options.markdown:
        print(markdown(ids, by_tap, others, reasons, set(reachable_ids)))
    else:
        for window in ids:
            if window in by_tap:
                print(f"{window}: {', '.join(sorted(by_tap[window]))}")
            else:
                why = reasons.get(window) or (
                    "no journey" if window in reachable_ids else "the game has no window for it yet")
                print(f"{window}: none ({why})")
    print(f"\n{len(names)} journeys in {time.monotonic() - started:.0f} s; {len(by_tap)} of the {len(ids)} windows "
          f"reached by taps; {len(unreached)} of the {len(reachable_ids)} that taps reach by none: "
          f"{','.join(unreached) or 'none'}", file=sys.stderr)
    if failed:
        print(f"failed: {','.join(failed)}", file=sys.stderr)
    return 1 if failed or unreached else 0


if __name__ == "__main__":
    sys.exit(main())
