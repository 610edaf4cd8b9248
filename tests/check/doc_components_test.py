#!/usr/bin/env python3
"""The check of the content guide's lists of components against what the content and the showroom place."""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "check"))
import doc_components  # noqa: E402

GUIDE = ("The game's content places these components, one of which the showroom places too (`Camera`): `Button`,\n"
         "`Camera`, `Image`.\n\nOnly the showroom places these (the game's code makes `Cache` itself): `Cache`,\n"
         "`Lift`.\n\nThe command lists them again.\n")


class DocComponentsTest(unittest.TestCase):
    def test_the_lists_against_what_is_placed(self):
        cases = [
            ("as placed", {"Button", "Camera", "Image"}, {"Camera", "Cache", "Lift"}, []),
            ("a component new to the game, and one the showroom no longer places",
             {"Button", "Camera", "Image", "Toggle"}, {"Camera", "Cache"},
             ["Toggle: placed by the game's content, missing from its list",
              "Lift: listed as the showroom's alone, which it is not"]),
            ("one the game no longer places, which the showroom places alone now",
             {"Button", "Camera"}, {"Camera", "Cache", "Lift", "Image"},
             ["Image: listed as the game's, which places it nowhere",
              "Image: placed by the showroom alone, missing from its list"]),
            ("one that the game takes up from the showroom",
             {"Button", "Camera", "Image", "Lift"}, {"Camera", "Cache", "Lift"},
             ["Lift: placed by the game's content, missing from its list",
              "Lift: listed as the showroom's alone, which it is not",
              "Lift: placed by the game's content and the showroom, missing from those named as both"]),
        ]
        for name, game, showroom, expected in cases:
            with self.subTest(name):
                self.assertEqual(doc_components.faults(GUIDE, game, showroom), expected)

    def test_what_a_folder_places(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "lib").mkdir()
            (root / "lib" / "a.lua").write_text('return {component "Image" {}, component"Button" (fields)}\n',
                                                encoding="utf-8")
            (root / "b.lua").write_text('-- no component here\nlocal x = "component"\n', encoding="utf-8")
            self.assertEqual(doc_components.placed(root), {"Image", "Button"})

    def test_the_tree_as_it_is_passes(self):
        self.assertEqual(doc_components.main(), 0)


if __name__ == "__main__":
    unittest.main()
