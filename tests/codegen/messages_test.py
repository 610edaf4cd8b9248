#!/usr/bin/env python3
"""What a request's answers make of it: tracked or not, and the answer that the server makes from it."""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "codegen"))
import message_schema  # noqa: E402
import messages  # noqa: E402

CLAIMS = """message U2G_Claim 101 -> G2U_ClaimResult
    cfgId int32
    level uint8

message U2G_Look 102 answered by G2U_ClaimResult
    level uint8

message G2U_ClaimResult 103
    cfgId  int32
    level  uint8
    result int8
"""


def read(text):
    with tempfile.TemporaryDirectory() as folder:
        (pathlib.Path(folder) / "Claim.messages").write_text(text, encoding="utf-8")
        return message_schema.read_entries(pathlib.Path(folder))


class AnswerTest(unittest.TestCase):
    def test_only_an_arrow_tracks_a_request(self):
        entries = read(CLAIMS)
        messages_by_id = sorted((entry for entry in entries.values() if entry.kind == "message"), key=lambda e: e.id)
        registration = messages.registration_source(messages_by_id)
        self.assertIn("RegisterMessageId(MSG_U2G_Claim, {MSG_G2U_ClaimResult});", registration)
        self.assertNotIn("MSG_U2G_Look,", registration)
        self.assertEqual(entries["U2G_Look"].answers, ["G2U_ClaimResult"])

    def test_a_field_of_the_requests_name_and_another_type_stops_the_generator(self):
        entries = read(CLAIMS.replace("    level uint8\n\nmessage U2G_Look", "    level int16\n\nmessage U2G_Look"))
        with self.assertRaisesRegex(message_schema.SchemaError, "level has a type other than U2G_Claim's"):
            messages.answer_function(entries["U2G_Claim"], entries)


if __name__ == "__main__":
    unittest.main()
