#!/usr/bin/env python3
"""The player's program as a player starts it: what it refuses, with which words and exit code, and how it quits.

Run with the program's path: client_test.py build/dev/bin/brightmoor
"""

import hashlib
import json
import os
import pathlib
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

PROGRAM = ""
# Long enough for a loaded machine to start the engine; a program that quits in order takes a frame.
PATIENCE = 120


def run(*options, folder):
    """Runs the program to its end, and gives its exit code and what it wrote to its error stream."""
    done = subprocess.run([PROGRAM, "--data-dir", str(folder / "data"), *options], capture_output=True, text=True,
                          timeout=PATIENCE, env=environment())
    return done.returncode, done.stderr


def environment():
    return dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")


def handles(pid, mask_name, number):
    """Whether the process's mask of handled or ignored signals holds the signal."""
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith(mask_name + ":"):
            return int(line.split()[1], 16) >> (number - 1) & 1 == 1
    return False


class ClientTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.folder = pathlib.Path(self.scratch.name)

    def tearDown(self):
        self.scratch.cleanup()

    def test_a_package_it_cannot_use_ends_the_run_with_a_failure_and_the_reason(self):
        damaged = self.folder / "damaged.zip"
        damaged.write_bytes(b"PK\x03\x04 not an archive")
        absent = self.folder / "absent.zip"
        cases = [
            (absent, f"There is no package at {absent}. Build the target packed-content, or name one with --package."),
            (damaged, f"The package {damaged} is damaged or unreadable. Install it again."),
        ]
        for package, told in cases:
            with self.subTest(package=package.name):
                code, error = run("--package", str(package), folder=self.folder)
                self.assertEqual(code, 1, error)
                self.assertTrue(error.startswith(told), error)

    def test_a_window_size_is_taken_between_its_bounds_and_refused_past_them(self):
        absent = str(self.folder / "absent.zip")
        # A size that is taken lets the run go on to the package, which is missing.
        cases = [("100x100", True), ("8192x100", True), ("540x1170", True), ("99x500", False), ("500x99", False),
                 ("100x8193", False), ("540", False), ("540x1170x2", False), ("ax100", False)]
        for size, taken in cases:
            with self.subTest(size=size):
                code, error = run("--size", size, "--package", absent, folder=self.folder)
                self.assertNotEqual(code, 0, error)
                self.assertEqual("There is no package at" in error, taken, error)
                self.assertEqual("expected a size such as 540x1170" in error, not taken, error)

    def test_a_content_server_is_named_by_its_address(self):
        absent = str(self.folder / "absent.zip")
        for url, taken in [("http://127.0.0.1:1", True), ("https://cdn.example", True), ("ftp://cdn.example", False),
                           ("127.0.0.1:1", False)]:
            with self.subTest(url=url):
                code, error = run("--cdn", url, "--package", absent, folder=self.folder)
                self.assertNotEqual(code, 0, error)
                self.assertEqual("expected http://... or https://..." in error, not taken, error)

    def test_the_package_names_the_build_whose_caches_the_game_keeps(self):
        # The digest of the package's directory, names, sizes and checksums, tells one build of the content from
        # another: a new one clears the caches that the old one left.
        package = pathlib.Path(PROGRAM).resolve().parents[1] / "content" / "brightmoor.zip"
        digest = hashlib.md5()
        with zipfile.ZipFile(package) as archive:
            for entry in archive.infolist():
                digest.update(f"{entry.filename}\n{entry.file_size}:{entry.CRC}\n".encode())
        data = self.folder / "data"
        game = subprocess.Popen([PROGRAM, "--data-dir", str(data)], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, env=environment())
        build = None
        try:
            started = time.monotonic()
            while build is None and game.poll() is None and time.monotonic() - started < PATIENCE:
                try:
                    build = json.loads((data / "preferences.json").read_text()).get("APP_BUILD_GUID")
                except (OSError, ValueError):
                    pass
                time.sleep(0.05)
        finally:
            game.terminate()
            game.wait()
        self.assertIsNotNone(build, "the game never noted its build")
        self.assertEqual(build.split("|")[0], digest.hexdigest())

    def test_the_first_interrupt_or_termination_quits_the_game_in_order(self):
        for number in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(signal=number.name):
                game = subprocess.Popen([PROGRAM, "--data-dir", str(self.folder / number.name)],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                        env=environment())
                try:
                    # The pipe's signal is the last that the game sets, once both of the others are handled.
                    started = time.monotonic()
                    while not handles(game.pid, "SigIgn", signal.SIGPIPE):
                        self.assertIsNone(game.poll(), "the game ended before it was asked to")
                        self.assertLess(time.monotonic() - started, PATIENCE, "the game never got going")
                        time.sleep(0.05)
                    game.send_signal(number)
                    _, error = game.communicate(timeout=PATIENCE)
                finally:
                    if game.poll() is None:
                        game.kill()
                        game.wait()
                self.assertEqual(game.returncode, 0, error[-2000:])


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
