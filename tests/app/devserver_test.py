#!/usr/bin/env python3
"""The development server's program as `./play` starts it: the addresses it prints, what it serves there, where it
keeps the saves, how it quits, and what it refuses.

Run with the program's path: devserver_test.py build/dev/bin/brightmoor-devserver
"""

import json
import os
import pathlib
import signal
import socket
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request

PROGRAM = ""
# Long enough for a loaded machine to read the tables.
PATIENCE = 120
FREE_PORTS = ["--game-port", "0", "--ws-port", "0", "--http-port", "0"]


class Server:
    """The program started, its four lines of addresses read; stopped on leaving."""

    def __init__(self, *options, environment=None):
        self.process = subprocess.Popen([PROGRAM, *FREE_PORTS, *options], stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True, env=environment)
        self.told = {}
        for _ in range(4):
            line = self.process.stdout.readline()
            if not line:
                break
            name, _, value = line.partition(":")
            self.told[name] = value.strip()

    def get(self, path):
        with urllib.request.urlopen(self.told["Content"] + path, timeout=PATIENCE) as reply:
            return reply.read().decode()

    def status(self, path):
        try:
            with urllib.request.urlopen(self.told["Content"] + path, timeout=PATIENCE) as reply:
                return reply.status
        except urllib.error.HTTPError as refused:
            return refused.code

    def stop(self, number):
        self.process.send_signal(number)
        _, error = self.process.communicate(timeout=PATIENCE)
        return self.process.returncode, error

    def __enter__(self):
        return self

    def __exit__(self, *_):
        if self.process.poll() is None:
            self.process.kill()
        self.process.communicate()


class DevServerTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.folder = pathlib.Path(self.scratch.name)

    def tearDown(self):
        self.scratch.cleanup()

    def test_it_serves_the_game_and_the_content_at_the_addresses_it_prints_until_a_stop_signal(self):
        for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=number.name), Server("--data-dir", str(self.folder / number.name)) as server:
                self.assertEqual(list(server.told), ["Saves", "Game", "WebSocket", "Content"], server.told)
                self.assertEqual(server.told["Saves"], str(self.folder / number.name))
                host, _, port = server.told["Game"].rpartition(":")
                web_socket_port = int(server.told["WebSocket"].rpartition(":")[2])
                self.assertEqual(host, "127.0.0.1")
                with socket.create_connection((host, int(port)), timeout=PATIENCE):
                    pass

                listed = json.loads(server.get("/Patches/ServerList.json"))["serverList"]
                self.assertEqual([(entry["ip"], entry["port"]) for entry in listed],
                                 [("127.0.0.1", int(port)), ("ws://127.0.0.1", web_socket_port)])
                # The patches are found at this server's own address, whatever the packer wrote.
                versions = server.get("/Patches/RemoteVersioning.json")
                self.assertIn(server.told["Content"] + "/Patches/", versions)
                self.assertEqual(server.get("/gather/dot"), "ok")
                self.assertEqual(server.get("/services/review"), "ok")
                # The game's log uploads are taken there too, by a POST only.
                self.assertEqual(server.status("/debug-log/upload/log"), 405)
                self.assertEqual(server.status("/debug-log/upload/none"), 404)

                code, error = server.stop(number)
                self.assertEqual(code, 0, error)
                self.assertTrue((self.folder / number.name / "saves.sqlite").is_file())

    def test_without_a_data_folder_the_saves_go_beside_the_games_own(self):
        environment = dict(os.environ, XDG_DATA_HOME=str(self.folder))
        with Server(environment=environment) as server:
            self.assertEqual(server.told.get("Saves"), str(self.folder / "brightmoor-devserver"), server.told)
            code, error = server.stop(signal.SIGTERM)
        self.assertEqual(code, 0, error)
        self.assertTrue((self.folder / "brightmoor-devserver" / "saves.sqlite").is_file())

    def test_a_content_folder_without_the_package_ends_the_run_with_the_reason(self):
        absent = self.folder / "absent"
        done = subprocess.run([PROGRAM, *FREE_PORTS, "--content", str(absent), "--data-dir", str(self.folder / "d")],
                              capture_output=True, text=True, timeout=PATIENCE)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertIn(str(absent / "brightmoor.zip"), done.stderr)
        self.assertEqual(done.stdout, "")


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
