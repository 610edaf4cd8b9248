#!/usr/bin/env python3
"""Fails when a test looks for a logged line by its Chinese words.

A line that the game logs is named where it is logged (`BattleScene::kStartLine`, `NetRole::kPartnerStarRefusedLine`),
and a refusal's line holds the words that schema/messages declares for it (`Testing::LoggedWords<Msg::X>(code)`), so
that a test says what happened rather than copying the words: a test that copies them goes on passing when the code
logs another line of the same words, and reads as nothing to whoever does not read Chinese. So a look into the log
(`log.Take`, `log.Count`, `log.Contains`, `LogFileText().find` and the tests' `Refusals`) whose argument holds a
Chinese literal is refused. A tip that a player reads in Chinese is no log line (`tips.Take`), and stays as it is. The
lines below are the tests' own input, which the log gives back as it was given; they are listed with why.

    tools/check/logged_words.py
"""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TESTS = ROOT / "tests"

# (file under tests/, the literal) -> why it is the test's own input.
ECHOED = {
    ("kit/core/lua/LuaScriptTests.cpp", "1\\tnil\\t二"): "what the script's own print of '二' writes",
}

LOOK = re.compile(r"\b(?:log\s*\.\s*(?:Take|Count|Contains)|LogFileText\(\)\s*\.\s*find|Refusals)\s*\(")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
CHINESE = re.compile(r"[\u3400-\u9fff\uff00-\uffef]")


def argument(text, start):
    """The text of the call's arguments, from just after its opening parenthesis to the one that closes it."""
    depth = 1
    at = start
    while at < len(text) and depth > 0:
        if text[at] == '"':
            end = LITERAL.match(text, at)
            at = end.end() if end else at + 1
            continue
        depth += {"(": 1, ")": -1}.get(text[at], 0)
        at += 1
    return text[start : at - 1]


def faults(sources, echoed=ECHOED):
    """What is wrong in the sources, by file under tests/: each look into the log that names Chinese words, and each
    entry of `echoed` that no look names any more."""
    found = []
    seen = set()
    for name, text in sorted(sources.items()):
        for look in LOOK.finditer(text):
            for literal in LITERAL.finditer(argument(text, look.end())):
                words = literal.group(1)
                if not CHINESE.search(words):
                    continue
                if (name, words) in echoed:
                    seen.add((name, words))
                    continue
                line = text.count("\n", 0, look.start()) + 1
                found.append(f'tests/{name}:{line}: the log is searched for "{words}": search it for the name of the '
                             "line that is logged, or for the refusal's declared words")
    for name, words in sorted(set(echoed) - seen):
        found.append(f'logged_words.py: tests/{name} no longer searches the log for "{words}"; take it off the list')
    return found


def test_sources(root=TESTS):
    """The text of each C++ file under tests/, by its path there."""
    return {path.relative_to(root).as_posix(): path.read_text(encoding="utf-8")
            for path in sorted(root.rglob("*")) if path.suffix in (".cpp", ".h") and path.is_file()}


def main():
    found = faults(test_sources())
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
