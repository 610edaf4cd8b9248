"""Reads the message descriptions of schema/messages/. The format is in the README there."""

import dataclasses
import re

NUMBERS = {"bool": "bool", **{name: f"{name}_t" for name in ("int8", "uint8", "int16", "uint16", "int32", "int64")}}
HEADING = re.compile(r"(record|enum) (\w+)|(message) ((?:U2G|G2U)_\w+) (\d+)(?: -> ([\w ]+))?")
MEMBER = re.compile(r"\s+(\w+) +(-?\w+)(\[\])?")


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
        return self.type not in NUMBERS and self.type != "string"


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

    @property
    def is_request(self):
        return self.name.startswith("U2G_")

    @property
    def records(self):
        return [] if self.kind == "enum" else [member.type for member in self.members if member.is_record]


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
            kind, name = heading[1] or heading[3], heading[2] or heading[4]
            entries.append(Entry(place, file.stem, kind, name, int(heading[5] or 0), (heading[6] or "").split(), meaning))
        elif entries and (member := MEMBER.fullmatch(line)):
            entries[-1].members.append(Member(member[1], member[2], bool(member[3])))
        elif line.strip():
            raise SchemaError(f"{place}: expected a record, a message, an enum or an indented member")
        meaning = []
    return entries


def add_in_order(entry, entries, ordered, holders):
    if entry.name in holders:
        raise SchemaError(f"{entry.place}: {entry.name} holds itself")
    for answer in entry.answers:
        if answer not in entries or not answer.startswith("G2U_"):
            raise SchemaError(f"{entry.place}: {answer} is no message of the server")
    for name in entry.records:
        if name not in entries or entries[name].kind != "record":
            raise SchemaError(f"{entry.place}: {name} is neither a type nor a record")
        add_in_order(entries[name], entries, ordered, holders + (entry.name,))
    ordered.setdefault(entry.name, entry)
