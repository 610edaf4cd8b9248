#!/usr/bin/env python3
"""Fails where the development server writes out an answer that `Wire::AnswerTo` makes from its request.

An answer to a request that names one answer in schema/messages/ comes from `Wire::AnswerTo(request, ...)`, which
copies the fields that it repeats of the request. This names each answer written out in a handler of its request, as
`Wire::G2U_X{...}` or as a variable `Wire::G2U_X reply{...};` whose fields the handler sets further on, with every
field that it repeats copied from the request, however the handler names it, and nothing else given in their place,
where it repeats any field or holds no more than its result: that is the generated function written again. An answer
that repeats nothing and holds more than its result reads better by its own name, and one that gives a repeated field
another value is more than a copy; both stay.

    tools/check/answers.py
"""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "codegen"))
from message_schema import read_entries, repeated_fields  # noqa: E402

SOURCES = ROOT / "tools" / "devserver" / "game"
LITERAL = re.compile(r"\b(?:Wire::)?(G2U_\w+)(?:\s+(\w+))?(\{|;)")
# A handler's request, named or not, and where a function at namespace scope ends.
REQUEST = re.compile(r"const (?:Wire::)?(U2G_\w+)&\s*(\w*)")
FUNCTION_END = "\n}\n"


def answers(schema):
    """The answer of each request that names one: its name, the fields it repeats, and the others."""
    entries = read_entries(schema)
    found = {}
    for entry in entries.values():
        if entry.kind == "message" and entry.is_request and len(entry.answers) == 1:
            answer = entries[entry.answers[0]]
            repeated = [member.name for member in repeated_fields(entry, answer)]
            found[entry.name] = (answer.name, repeated, [m.name for m in answer.members if m.name not in repeated])
    return found


def given_fields(text, start):
    """The designated fields of the braced list that opens before `start`, and where it ends."""
    depth, end = 1, start
    while depth:
        depth += {"{": 1, "}": -1}.get(text[end], 0)
        end += 1
    fields, part, depth = {}, "", 0
    for char in text[start:end - 1] + ",":
        depth += char in "({[" and 1 or char in ")}]" and -1 or 0
        if char == "," and depth == 0:
            if part.strip():
                name, _, value = part.strip().partition("=")
                fields[name.strip().lstrip(".")] = " ".join(value.split())
            part = ""
        else:
            part += char
    return fields


def set_later(text, start, variable):
    """The fields that statements after `start`, up to the function's end, give the answer held in `variable`."""
    end = text.find(FUNCTION_END, start)
    body = text[start:end if end >= 0 else len(text)]
    return {match[1]: " ".join(match[2].split())
            for match in re.finditer(rf"\b{variable}\.(\w+)\s*=(?!=)\s*([^;]+);", body)}


def written_out(file, text, known):
    """Each answer of `text` that `AnswerTo` would make, as "file:line: ..."."""
    found = []
    for literal in LITERAL.finditer(text):
        scope = text.rfind(FUNCTION_END, 0, literal.start())
        requests = list(REQUEST.finditer(text, scope if scope >= 0 else 0, literal.start()))
        if not requests or requests[-1][1] not in known:
            continue
        request, named = requests[-1][1], requests[-1][2]
        answer, repeated, rest = known[request]
        if literal[1] != answer or (not repeated and set(rest) - {"result"}) or (repeated and not named):
            continue
        fields = given_fields(text, literal.end()) if literal[3] == "{" else {}
        if literal[2]:
            fields |= set_later(text, literal.end(), literal[2])
        if all(fields.get(name) == f"{named}.{name}" for name in repeated):
            line = text.count("\n", 0, literal.start()) + 1
            found.append(f"{file}:{line}: {answer} is written out where Wire::AnswerTo makes it from {request}")
    return found


def main():
    known = answers(ROOT / "schema" / "messages")
    problems = []
    for path in sorted(SOURCES.rglob("*.cpp")):
        problems += written_out(path.relative_to(ROOT), path.read_text(encoding="utf-8"), known)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
