#!/usr/bin/env python3
"""Plays many seeds of the monkey journey, a few at a time, and sums them up: each seed's closing line, the seeds that
failed, the moves, battles and windows a seed, the windows that the seeds' taps opened together, those of the windows
that taps reach that only one seed opened, and those that none of them opened.

    tools/monkey_seeds.py                      # seeds 1 to 20, 10 minutes of the game's time each, four at a time (-j)
    tools/monkey_seeds.py --seeds 1-3 --minutes 1 --build build/sanitize
    tools/monkey_seeds.py --language ChineseSimplified   # on a device that speaks Chinese
    tools/monkey_seeds.py --seeds 4 --logs /tmp/monkey   # each seed's moves and screens in /tmp/monkey/seed4.log

The environment passes through to the journeys, as the sanitizers' options do. Exits with 1 when a seed fails. A window
that taps reach and no seed saw is named, but fails nothing: which windows a few seeds see is their luck, and the
journeys' taps hold each such window to opening (tools/window_reach.py).
"""

import argparse
import os
import re
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
JOURNEY = ROOT / "tests" / "journeys" / "monkey.lua"
CLOSING = re.compile(r"^seed (\d+): (\d+) moves and (\d+) battles .*, through (.*)$", re.MULTILINE)


def seeds_of(text):
    seeds = []
    for part in text.split(","):
        low, _, high = part.partition("-")
        seeds.extend(range(int(low), int(high or low) + 1))
    return seeds


def play(binary, env, seed, minutes, language, shots, logs):
    started = time.monotonic()
    command = [str(binary), str(JOURNEY)]
    if shots:
        command += ["--shots", str(Path(shots) / f"seed{seed}")]
    env = dict(env, MONKEY_SEED=str(seed), MONKEY_MINUTES=str(minutes), MONKEY_LANGUAGE=language)
    if logs:
        env["MONKEY_TRACE"] = "1"
    result = subprocess.run(command, cwd=ROOT, capture_output=True, text=True, env=env)
    if logs:
        Path(logs).mkdir(parents=True, exist_ok=True)
        (Path(logs) / f"seed{seed}.log").write_text(result.stdout + result.stderr)
    return seed, result, time.monotonic() - started


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seeds", default="1-20", help="seeds, as 1-20 or 1,4,7")
    parser.add_argument("--minutes", type=float, default=10, help="the game's minutes of each seed")
    parser.add_argument("-j", "--jobs", type=int, default=4, help="seeds played at once")
    parser.add_argument("--build", default="build/dev", help="the build folder whose journey runner plays")
    parser.add_argument("--language", default="English",
                        help="the device's language, as the game names it: English or ChineseSimplified")
    parser.add_argument("--shots", help="a folder for each seed's screenshots")
    parser.add_argument("--logs", help="a folder for each seed's log, every move and every screen that it saw")
    options = parser.parse_args()

    binary = ROOT / options.build / "bin" / "brightmoor-journey"
    env = dict(os.environ)
    listing = subprocess.run([str(binary), str(JOURNEY)], cwd=ROOT, capture_output=True, text=True,
                             env=dict(env, MONKEY_REACHABLE="1"))
    found = re.search(r"^reachable: (.*)$", listing.stdout, re.MULTILINE)
    if not found:
        sys.exit("the monkey did not list the windows that taps reach:\n" + listing.stdout + listing.stderr)
    reachable = found.group(1).split(",")

    started = time.monotonic()
    union, failed, moves, battles, windows = set(), [], [], [], []
    openers = {}
    with ThreadPoolExecutor(options.jobs) as pool:
        runs = [pool.submit(play, binary, env, seed, options.minutes, options.language, options.shots,
                            options.logs)
                for seed in seeds_of(options.seeds)]
        for run in runs:
            seed, result, seconds = run.result()
            closing = CLOSING.search(result.stdout)
            if closing:
                print(f"{closing.group(0)} [{seconds:.0f} s]", flush=True)
                seen = closing.group(4).split(",")
                union.update(seen)
                for window in seen:
                    openers.setdefault(window, []).append(seed)
                moves.append(int(closing.group(2)))
                battles.append(int(closing.group(3)))
                windows.append(len(seen))
            if result.returncode != 0 or not closing:
                failed.append(seed)
                print(f"seed {seed} failed [{seconds:.0f} s]:\n{result.stdout[-6000:]}{result.stderr[-3000:]}",
                      flush=True)

    unseen = [window for window in reachable if window not in union]
    if moves:
        print(f"\nmoves a seed {min(moves)} to {max(moves)}, {sum(moves)} in all; battles a seed {min(battles)} to "
              f"{max(battles)}, {sum(battles)} in all; windows a seed {min(windows)} to {max(windows)}")
    print(f"{len(union)} windows seen in {time.monotonic() - started:.0f} s: {','.join(sorted(union))}")
    alone = sorted((seeds[0], window) for window, seeds in openers.items() if len(seeds) == 1 and window in reachable)
    print(f"{len(alone)} of those that taps reach opened by one seed only: "
          f"{', '.join(f'{window} ({seed})' for seed, window in alone) or 'none'}")
    print(f"{len(unseen)} of the {len(reachable)} that taps reach not seen: {','.join(unseen) or 'none'}")
    if failed:
        print(f"failed: {','.join(map(str, failed))}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
