#!/usr/bin/env python3
"""The text check: which numbers of the code it takes for text ids, and what it says of those without a row."""

import pathlib
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "check"))
import texts  # noqa: E402

# Blocks 100, 101 and 360.
IDS = {1000101: "a", 1010045: "a", 1010235: "a", 1000253: "a", 3600001: "a"}
# The series of the cases, whatever the tree's own list holds today.
CASE_SERIES = {1010234: 1010235, 1000252: 1000253}


class TextCheckTest(unittest.TestCase):
    @mock.patch.dict(texts.SERIES, CASE_SERIES, clear=True)
    def test_what_is_taken_for_a_text_id(self):
        cases = [
            ("a constant and a table of tips",
             "constexpr int32_t kTextRestored = 1010045;\nconstexpr int32_t kTips[] = {1000101, 1010051};\n",
             ["a.cpp:2: there is no text 1010051"]),
            ("a label's id of another block, and a comment",
             "m_title->SetTextById(3600002); // or 3600001\n", ["a.cpp:1: there is no text 3600002"]),
            ("numbers outside the texts' blocks, round millions, separated digits and longer numbers",
             "constexpr int64_t kMillions = 1000000;\nconstexpr float kHp = 9999999;\n"
             "constexpr int32_t kPrime = 2009191;\nconstexpr int32_t kCell = 1'010'999;\nint64_t id = 10100459;\n"
             "const double scale = 1010999.5;\n", []),
            ("the base of a series, whose first row is there or missing",
             "ShowTips(1010234 - result);\nSetTextById(1000252 + tier);\n", []),
        ]
        for name, source, expected in cases:
            with self.subTest(name):
                found = texts.faults({"a.cpp": source}, IDS)
                self.assertEqual([f for f in found if "is named by no code" not in f], expected)

    @mock.patch.dict(texts.SERIES, CASE_SERIES, clear=True)
    def test_a_series_needs_its_first_row_and_a_caller(self):
        ids = {k: v for k, v in IDS.items() if k != 1010235}
        found = texts.faults({"a.cpp": "ShowTips(1010234 - result);\n"}, ids)
        self.assertIn("a.cpp:1: the series from 1010234 has no text 1010235", found)
        self.assertIn("texts.py: the series from 1000252 is named by no code; take it off the list", found)

    def test_the_rows_are_read_from_every_file_of_texts(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "a.csv").write_text("id,en,zh\n# A heading\n1010045,\"Restored, at last.\",重连成功\n",
                                        encoding="utf-8")
            (root / "b.csv").write_text("id,en,zh\n3600001,Settings,设置\n", encoding="utf-8")
            self.assertEqual(texts.text_ids(root), {1010045: "a.csv:3", 3600001: "b.csv:2"})

    def test_the_tree_as_it_is_passes(self):
        self.assertEqual(texts.main(), 0)


if __name__ == "__main__":
    unittest.main()
