"""Reads the message descriptions of schema/messages/. The format is in the README there."""

import dataclasses
import re

NUMBERS = {"bool": "bool", **{name: f"{name}_t" for name in ("int8", "uint8", "int16", "uint16", "int32", "int64")}}
# `text` is a string that a player reads: a name, a title, a line. Both travel alike.
STRINGS = ("string", "text")
HEADING = re.compile(r"(record|enum) (\w+)|(message) ((?:U2G|G2U)_\w+) (\d+)(?: (->|answered by) ([\w ]+))?"
                     r"|(results) (\w+) ((?:G2U_\w+(?:\.\w+)? ?)+)")
MEMBER = re.compile(r"\s+(\w+) +(-?\w+)(\[\])?")
RESULT = re.compile(r"\s+(\w+) +(-\d+) +(\d+|none)(?: +(=)?\"([^\"]+)\")?|\s+(otherwise) +(\d+)")


class SchemaError(Exception):
    pass


@dataclasses.dataclass
class Member:
    """A field, or an enumerator whose `type` is its number."""

    name: str
    type: str
    is_list: bool

    @property
    def is_record(self):
        return self.type not in NUMBERS and self.type not in STRINGS

    @property
    def is_text(self):
        return self.type == "text"


@dataclasses.dataclass
class Result:
    """A refusal: its name, its value and the text id of the tip that the client shows for it, 0 for one that the
    client only logs."""

    name: str
    value: int
    tip: int
    # The words that the client's log keeps for it, when it has any.
    logged: str = ""
    # Whether those words are the tip's own text, as the texts hold it in Chinese.
    is_tip_text: bool = False


@dataclasses.dataclass
class Entry:
    place: str
    family: str
    kind: str
    name: str
    id: int
    answers: list
    meaning: list
    members: list = dataclasses.field(default_factory=list)
    # A `results` entry's tip for a value that it does not name, or 0 for none.
    otherwise: int = 0
    # A `results` entry's field of each answer that carries the result, where it is not `result`.
    fields: dict = dataclasses.field(default_factory=dict)
    # A request whose answers an arrow names: the client waits for one of them, and sends it again after a reconnect.
    tracked: bool = False

    @property
    def is_request(self):
        return self.name.startswith("U2G_")

    @property
    def records(self):
        return [member.type for member in self.members if member.is_record] if self.kind in ("record", "message") else []


def read_entries(folder):
    """Every entry by name, records after the records that they hold."""
    entries, ids = {}, set()
    for file in sorted(folder.glob("*.messages")):
        for entry in read_file(file):
            if entry.name in entries:
                raise SchemaError(f"{entry.place}: {entry.name} is described twice")
            if entry.kind == "message" and (entry.id in ids or not 1 <= entry.id <= 65535):
                raise SchemaError(f"{entry.place}: the id {entry.id} is taken or out of range")
            entries[entry.name] = entry
            ids.add(entry.id)
    ordered = {}
    for entry in entries.values():
        add_in_order(entry, entries, ordered, ())
    return ordered


def read_file(file):
    entries, meaning = [], []
    for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
        place = f"{file}:{number}"
        if line.startswith("#"):
            meaning.append(line[1:].strip())
            continue
        if heading := HEADING.fullmatch(line):
            kind, name = heading[1] or heading[3] or heading[8], heading[2] or heading[4] or heading[9]
            answers, fields = [], {}
            for answer in (heading[7] or heading[10] or "").split():
                answer, _, field = answer.partition(".")
                answers.append(answer)
                fields[answer] = field or "result"
            entries.append(Entry(place, file.stem, kind, name, int(heading[5] or 0), answers, meaning, fields=fields,
                                 tracked=heading[6] == "->"))
        elif entries and entries[-1].kind == "results":
            add_result(entries[-1], RESULT.fullmatch(line), line, place)
        elif entries and (member := MEMBER.fullmatch(line)):
            entries[-1].members.append(Member(member[1], member[2], bool(member[3])))
        elif line.strip():
            raise SchemaError(f"{place}: expected a record, a message, an enum or an indented member")
        meaning = []
    return entries


def add_result(entry, result, line, place):
    """Every refusal that the server can send carries the tip that the client shows for it."""
    if not line.strip():
        return
    if not result:
        raise SchemaError(f"{place}: expected a result's name, its negative value and its tip's text id or none, or otherwise")
    if result[6]:
        if entry.otherwise:
            raise SchemaError(f"{place}: {entry.name} has a second otherwise")
        entry.otherwise = int(result[7])
        return
    name, value = result[1], int(result[2])
    if any(each.name == name or each.value == value for each in entry.members):
        raise SchemaError(f"{place}: {entry.name} has {name} or the value {value} twice")
    if not -128 <= value <= -1:
        raise SchemaError(f"{place}: {name}'s value {value} is no refusal of a signed byte")
    tip, is_tip_text = 0 if result[3] == "none" else int(result[3]), bool(result[4])
    if is_tip_text and not tip:
        raise SchemaError(f"{place}: {name} shows its words as a tip, so it needs the text id that holds them")
    entry.members.append(Result(name, value, tip, result[5] or "", is_tip_text))


def repeated_fields(request, answer):
    """The fields of an answer that repeat those of its request: of the same names and types."""
    asked = {member.name: member for member in request.members}
    fields = []
    for member in answer.members:
        if member.name in asked and asked[member.name] != member:
            raise SchemaError(f"{answer.place}: {answer.name}'s {member.name} has a type other than {request.name}'s")
        if member.name in asked:
            fields.append(member)
    return fields


def check_results(entry, entries):
    if not entry.members:
        raise SchemaError(f"{entry.place}: {entry.name} names no result")
    for answer in entry.answers:
        members = entries[answer].members if answer in entries else []
        fields = {member.name: member.type for member in members if not member.is_list}
        if fields.get(entry.fields[answer]) not in ("int8", "int16", "int32"):
            raise SchemaError(f"{entry.place}: {answer} is no message of the server with an integer {entry.fields[answer]}")


def add_in_order(entry, entries, ordered, holders):
    if entry.kind == "results":
        check_results(entry, entries)
    if entry.name in holders:
        raise SchemaError(f"{entry.place}: {entry.name} holds itself")
    if entry.answers and entry.kind == "message" and not entry.is_request:
        raise SchemaError(f"{entry.place}: {entry.name} is no request, so nothing answers it")
    for answer in entry.answers:
        if answer not in entries or not answer.startswith("G2U_"):
            raise SchemaError(f"{entry.place}: {answer} is no message of the server")
    for name in entry.records:
        if name not in entries or entries[name].kind != "record":
            raise SchemaError(f"{entry.place}: {name} is neither a type nor a record")
        add_in_order(entries[name], entries, ordered, holders + (entry.name,))
    ordered.setdefault(entry.name, entry)
