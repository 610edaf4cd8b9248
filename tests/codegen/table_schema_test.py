#!/usr/bin/env python3
"""The schema hash that the generator computes: what changes it, and what leaves it alone."""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "codegen"))
import table_schema  # noqa: E402

DROP = """table Drop dataset=drop  # A bundle of rewards.
    show        int[][] -> Item, _      # rows [item, count]
    weight      int = 100               # chance
    icon        string                  # its picture
"""


def read(text):
    with tempfile.TemporaryDirectory() as folder:
        file = pathlib.Path(folder) / "drop.tables"
        file.write_text(text, encoding="utf-8")
        return table_schema.read_file(file)[0]


class SchemaHashTest(unittest.TestCase):
    def test_the_columns_that_a_masked_row_is_read_by_change_it(self):
        cases = [
            ("two columns swapped", DROP.replace("    weight      int = 100               # chance\n", "")
             + "    weight      int = 100\n"),
            ("a column's kind", DROP.replace("weight      int =", "weight      int[] =")),
            ("a column's key", DROP.replace("weight", "chance")),
            ("a column more", DROP + "    limit       int\n"),
            ("a column fewer", DROP.replace("    icon        string                  # its picture\n", "")),
            ("ids that are strings", DROP.replace("dataset=drop", "dataset=drop key=string")),
        ]
        plain = read(DROP).hash
        for name, text in cases:
            with self.subTest(name):
                self.assertNotEqual(read(text).hash, plain)

    def test_what_the_dataset_or_the_code_holds_leaves_it_alone(self):
        cases = [
            ("the meanings", DROP.replace("# chance", "# against the other drops")),
            ("a default", DROP.replace("= 100", "= 50")),
            ("a reference", DROP.replace("-> Item, _", "-> Item")),
            ("a property's name", DROP.replace("weight      int", "weight      int as Chance")),
            ("hand-written operations", DROP.replace("dataset=drop", "dataset=drop code=economy/Drop.h")),
            ("the dataset's name", DROP.replace("dataset=drop", "dataset=drops")),
        ]
        plain = read(DROP).hash
        self.assertTrue(1 <= plain <= table_schema.LARGEST_HASH)
        for name, text in cases:
            with self.subTest(name):
                self.assertEqual(read(text).hash, plain)

    def test_a_hash_written_by_hand_is_refused(self):
        with self.assertRaisesRegex(table_schema.SchemaError, "computed from the columns"):
            read(DROP.replace("dataset=drop", "dataset=drop hash=0x4a7c3962"))


class FlagsTest(unittest.TestCase):
    def test_the_flags_name_what_the_packer_finds_in_a_row(self):
        flags = "flag=id,weight:weight,place,place:weight+weight,id%10:weight bits=16"
        table = read(DROP.replace("dataset=drop", "dataset=drop " + flags))
        table_schema.check_flags(table)
        self.assertEqual((table.flags, table.bits),
                         (["id", "weight:weight", "place", "place:weight+weight", "id%10:weight"], 16))
        self.assertEqual((read(DROP).flags, read(DROP).ids), ([], (0, 0)))
        self.assertEqual(read(DROP.replace("dataset=drop", "dataset=drop ids=1..127")).ids, (1, 127))

    def test_flags_that_name_nothing_or_no_word_are_refused(self):
        cases = [
            ("a column that is not there", "flag=limit", "no int column 'limit'"),
            ("a column that holds no number", "flag=icon", "no int column 'icon'"),
            ("a word of rows that share no column", "flag=place:limit", "no int column 'limit'"),
            ("a word of rows that share a column and no other", "flag=weight:weight+limit", "no int column 'limit'"),
            ("a word of rows that share a string", "flag=weight:icon", "no int column 'icon'"),
            ("string ids", "key=string flag=id", "ids that are numbers"),
            ("the remainder of string ids", "key=string flag=id%10", "ids that are numbers"),
            ("a remainder by 1, which is always 0", "flag=id%1", "a number N of 2 or more"),
            ("a remainder by nothing", "flag=id%", "no int column 'id%'"),
            ("a width with no flags", "bits=32", "the flags that flag= names"),
            ("a word wider than any", "flag=id bits=65", "64 at most"),
            ("a width that is no number", "flag=id bits=x", "64 at most"),
            ("ids that end before they begin", "ids=127..1", "as in ids=1..127"),
            ("ids that are no range", "ids=127", "as in ids=1..127"),
            ("a range of string ids", "key=string ids=1..127", "as in ids=1..127"),
        ]
        for name, options, reason in cases:
            with self.subTest(name), self.assertRaisesRegex(table_schema.SchemaError, reason):
                table_schema.check_flags(read(DROP.replace("dataset=drop", "dataset=drop " + options)))


    def test_a_column_takes_the_numbers_that_carry_it(self):
        bounded = DROP.replace("weight      int = 100", "weight      int = 100 in -128..127")
        self.assertEqual(read(bounded).columns[1].bounds, (-128, 127))
        self.assertEqual(read(bounded).columns[1].default, "100")
        self.assertIsNone(read(DROP).columns[1].bounds)
        for name, text in [
            ("a range that ends before it begins", DROP.replace("weight      int = 100", "weight      int in 5..4")),
            ("a range of strings", DROP.replace("icon        string", "icon        string in 1..2")),
        ]:
            with self.subTest(name), self.assertRaisesRegex(table_schema.SchemaError, "a column of numbers"):
                read(text)


if __name__ == "__main__":
    unittest.main()
