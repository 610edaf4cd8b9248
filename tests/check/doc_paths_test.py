#!/usr/bin/env python3
"""The check of the documents' paths: which names in backticks it takes for paths, and how it finds them in the tree."""

import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "check"))
import doc_paths  # noqa: E402

TREE = {"src", "src/engine", "src/engine/platform", "src/engine/platform/net", "src/engine/platform/net/TcpLink.h",
        "src/game", "src/game/ui", "src/game/ui/battle", "src/game/ui/battle/hud",
        "src/game/ui/battle/hud/BattleWindow.cpp", "content", "content/tables", "content/tables/Item",
        "content/tables/Item.csv", "docs", "docs/a.md"}


class DocPathsTest(unittest.TestCase):
    def test_which_names_are_paths_and_whether_they_stand(self):
        cases = [
            ("from the root, from a section's folder, a folder, and a file without its extension",
             "`src/game/ui/battle/hud/BattleWindow.cpp`, `ui/battle/hud/`, `./src/engine/` and "
             "`engine/platform/net/TcpLink`.", []),
            ("a file moved out of its folder, a folder gone, and a file named without extension that is gone",
             "`game/ui/battle/BattleWindow.cpp`\n`ui/battle/parts/` and `engine/platform/net/Socket`",
             ["a.md:1: `game/ui/battle/BattleWindow.cpp` is no file or folder of the repository",
              "a.md:2: `ui/battle/parts/` is no file or folder of the repository",
              "a.md:2: `engine/platform/net/Socket` is no file or folder of the repository"]),
            ("assets, benchmarks, what a run makes, addresses and patterns, even where a folder has their name",
             "`Item/gem`, `Builtin/Copy`, `BattleFrame/5000`, `build/dev/bin/engine-tests`, `backup/guest.txt`, "
             "`wss://host/x`, `Wire::G2U_X`, `tables/<Name>.csv`, `src/*.cpp`, `/proc/self/smaps`", []),
            ("a source named alone, one gone, and a data file that a run makes",
             "`TcpLink.h` and `Socket.cpp`, `preferences.json`",
             ["a.md:1: `Socket.cpp` is no file of the repository"]),
            ("a file of a deep folder named with its extension, which is held to the tree",
             "`tables/Item.csv` and `tables/Items.csv`",
             ["a.md:1: `tables/Items.csv` is no file or folder of the repository"]),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                self.assertEqual(doc_paths.faults({"a.md": text}, TREE), expected)

    def test_the_tree_as_it_is_passes(self):
        self.assertEqual(doc_paths.main(), 0)


if __name__ == "__main__":
    unittest.main()
