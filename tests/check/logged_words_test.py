#!/usr/bin/env python3
"""The check of the tests' looks into the log: which it refuses, over lines and in formats, and which it leaves."""

import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "check"))
import logged_words  # noqa: E402

ECHOED = {("a.cpp", "print 二"): "the script's own print"}


def refused(line, words):
    return (f'tests/a.cpp:{line}: the log is searched for "{words}": search it for the name of the line that is '
            "logged, or for the refusal's declared words")


class LoggedWordsCheckTest(unittest.TestCase):
    def test_which_looks_are_refused(self):
        cases = [
            ("the line's name, a format of it, and the declared words of a refusal",
             'log.Take(Equip::kNoRowLine);\nEXPECT_EQ(log.Take(Format(Equip::kNoRowLine, 9)), 1);\n'
             "log.Take(LoggedWords<Msg::X>(Msg::X::kBagFull));\n",
             []),
            ("a tip that the player reads, and a Chinese input that is no look into the log",
             'EXPECT_EQ(tips.Take(), ShownTips::Only("材料不足"));\nlog.Log("等待");\n', []),
            ("words, a format of words over two lines, and the file text's search",
             'EXPECT_EQ(log.Take("跨天了"), 1);\nlog.Count(\n    fmt::format("【{}】战斗", kind));\n'
             'LogFileText().find("创建小怪模板");\n',
             [refused(1, "跨天了"), refused(2, "【{}】战斗"), refused(4, "创建小怪模板")]),
            ("a refusal helper's, and words after a parenthesis within the look",
             'Refusals("队长升级失败");\nlog.Take(Head(x) + "升星失败");\n',
             [refused(1, "队长升级失败"), refused(2, "升星失败")]),
        ]
        for name, source, expected in cases:
            with self.subTest(name):
                self.assertEqual(logged_words.faults({"a.cpp": source}, {}), expected)

    def test_an_input_that_the_log_gives_back(self):
        self.assertEqual(logged_words.faults({"a.cpp": 'log.Contains("print 二");\n'}, ECHOED), [])
        self.assertEqual(logged_words.faults({"a.cpp": 'log.Contains("print 三");\n'}, ECHOED),
                         [refused(1, "print 三"),
                          'logged_words.py: tests/a.cpp no longer searches the log for "print 二"; take it off the list'])

    def test_the_tree_as_it_is_passes(self):
        self.assertEqual(logged_words.main(), 0)


if __name__ == "__main__":
    unittest.main()
