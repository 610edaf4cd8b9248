#!/usr/bin/env python3
"""The check of once-only notices: which function statics it refuses, which it leaves, and its list kept true."""

import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "check"))
import told_once  # noqa: E402

LISTED = {("a.cpp", "once"): "the process's own set-up"}


def refused(line, name):
    return f"src/a.cpp:{line}: `{name}` keeps what it told for the process; keep it in the run's own state"


class ToldOnceCheckTest(unittest.TestCase):
    def test_which_statics_are_refused(self):
        cases = [
            ("a set of what was told, and a flag of a warning given",
             "void F()\n{\n    static std::unordered_set<int32_t> told;\n    static bool warned = false;\n}\n",
             [refused(3, "told"), refused(4, "warned")]),
            ("a registry, a constant, a static function and a member declared inline",
             "    static std::vector<Kind> kinds;\n    static constexpr int32_t kShown = 1;\n"
             "    static void Shown();\n    static inline std::vector<int> seen;\n",
             []),
        ]
        for name, source, expected in cases:
            with self.subTest(name):
                self.assertEqual(told_once.faults({"a.cpp": source}, {}), expected)

    def test_the_process_own_ones_are_listed_and_the_list_kept_true(self):
        self.assertEqual(told_once.faults({"a.cpp": "    static std::once_flag once;\n"}, LISTED), [])
        self.assertEqual(told_once.faults({"a.cpp": ""}, LISTED),
                         ["told_once.py: src/a.cpp no longer holds the static `once`; take it off the list"])

    def test_the_tree_as_it_is_passes(self):
        self.assertEqual(told_once.main(), 0)


if __name__ == "__main__":
    unittest.main()
