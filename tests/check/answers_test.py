#!/usr/bin/env python3
"""The check of answers written out: which it names, and which it leaves as more than a copy of the request."""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "check"))
import answers  # noqa: E402

SCHEMA = """message U2G_Claim 101 answered by G2U_ClaimResult
    cfgId int32

message G2U_ClaimResult 102
    cfgId  int32
    result int8

message U2G_Look 103 -> G2U_LookResult

message G2U_LookResult 104
    list  int32[]
    total int32

message U2G_Reset 105 answered by G2U_ResetResult

message G2U_ResetResult 106
    result int8
"""


def known():
    with tempfile.TemporaryDirectory() as folder:
        (pathlib.Path(folder) / "Claim.messages").write_text(SCHEMA, encoding="utf-8")
        return answers.answers(pathlib.Path(folder))


class AnswersCheckTest(unittest.TestCase):
    def test_what_it_names(self):
        cases = [
            ("the repeated field copied and the result given, over lines",
             "void Claim(Player& player, const Wire::U2G_Claim& request)\n{\n    player.Send(Wire::G2U_ClaimResult{\n"
             "        .cfgId = request.cfgId, .result = Pay(player, {1, 2})});\n}\n",
             ["a.cpp:3: G2U_ClaimResult is written out where Wire::AnswerTo makes it from U2G_Claim"]),
            ("the repeated field given another value",
             "void Claim(Player& player, const Wire::U2G_Claim& request)\n{\n"
             "    player.Send(Wire::G2U_ClaimResult{.cfgId = Next(request.cfgId), .result = 0});\n}\n",
             []),
            ("an answer that repeats nothing and holds more than its result",
             "void Look(Player& player, const Wire::U2G_Look&)\n{\n    player.Send(Wire::G2U_LookResult{.total = 3});\n}\n",
             []),
            ("an answer of its result alone, in a handler that leaves its request unnamed",
             "void Reset(Player& player, const Wire::U2G_Reset& /*request*/)\n{\n"
             "    player.Send(Wire::G2U_ResetResult{.result = Reset(player)});\n}\n",
             ["a.cpp:3: G2U_ResetResult is written out where Wire::AnswerTo makes it from U2G_Reset"]),
        ]
        table = known()
        for name, text, expected in cases:
            with self.subTest(name):
                self.assertEqual(answers.written_out("a.cpp", text, table), expected)


if __name__ == "__main__":
    unittest.main()
