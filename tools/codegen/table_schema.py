"""Reads the table descriptions of schema/tables/. The format is in the README there."""

import dataclasses
import hashlib
import re

TABLE = re.compile(r"table\s+(?P<name>[A-Z]\w*)(?P<options>(\s+\w+=\S+)*)")
COLUMN = re.compile(
    r"(?P<key>[A-Za-z]\w*)\s+(?P<kind>int\[\]\[\]|int\[\]|int|string|text)"
    r"(\s+as\s+(?P<property>[A-Z]\w*))?"
    r"(\s+=\s*(?P<default>.+?))?"
    r"(\s+in\s+(?P<lowest>-?\d+)\.\.(?P<highest>-?\d+))?"
    r"(\s+->\s*(?P<references>[\w.]+(\s*,\s*[\w.]+)*))?"
)
LARGEST_HASH = 0x7FFFFFFF
# What a string column may name, for the packer to find among the assets it makes.
ASSET_KINDS = ("sprite", "template", "effect", "sound", "scene", "data")


class SchemaError(Exception):
    def __init__(self, place, reason):
        super().__init__(f"{place}: {reason}")


@dataclasses.dataclass
class Column:
    place: str
    key: str
    kind: str
    property: str
    default: str
    references: list
    meaning: str
    # The numbers that carry its values, such as a field of 8 bits in a message: (lowest, highest), or None for any.
    bounds: tuple = None


@dataclasses.dataclass
class Table:
    place: str
    name: str
    dataset: str
    string_key: bool
    code: str
    meaning: str
    # What gives each row its flag in a word of claimed (or owned) ones: "id", a column's key or "place" (its place by
    # id, from 1), alone or followed by ":" and the keys, joined by "+", of the columns that the rows of a word share.
    flags: list = dataclasses.field(default_factory=list)
    # The width of that word; 0 when the flags run over as many words as they need.
    bits: int = 0
    # The lowest and the highest id that the numbers which carry the ids hold; (0, 0) for any.
    ids: tuple = (0, 0)
    columns: list = dataclasses.field(default_factory=list)

    @property
    def hash(self):
        """The schema hash, which the dataset carries too, so that a dataset written for other columns is read without
        its masks. It holds what reading a masked row depends on: the kind of id, and each column's key and kind in
        the order of their mask bits. Meanings, properties, defaults (which the dataset holds) and references leave it
        alone. Between 1 and LARGEST_HASH."""
        text = "string" if self.string_key else "int"
        text += "".join(f"\n{column.key} {column.kind}" for column in self.columns)
        value = int.from_bytes(hashlib.sha256(text.encode()).digest()[:4], "little") & LARGEST_HASH
        return value or 1


def read_tables(folder):
    """Every table under `folder`, in ordinal order of the names."""
    tables = [table for file in sorted(folder.rglob("*.tables")) for table in read_file(file)]
    check_unique(tables, "name")
    check_unique(tables, "dataset")
    by_name = {table.name: table for table in tables}
    for table in tables:
        check_unique(table.columns, "key")
        check_unique(table.columns, "property")
        for column in table.columns:
            check_column(column, table, by_name)
        check_flags(table)
    return sorted(tables, key=lambda table: table.name)


def read_file(file):
    tables = []
    for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
        place = f"{file}:{number}"
        text, _, meaning = (part.strip() for part in line.partition("#"))
        if not text:
            continue
        if not line[0].isspace():
            tables.append(parse_table(place, text, meaning))
        elif tables:
            tables[-1].columns.append(parse_column(place, text, meaning))
        else:
            raise SchemaError(place, "a column before the first table")
    return tables


def parse_table(place, text, meaning):
    match = TABLE.fullmatch(text)
    if not match:
        raise SchemaError(place, "expected: table Name dataset=name [key=string] [code=family/Name.h] [flag=F bits=N] [ids=A..B]")
    options = dict(option.split("=", 1) for option in match["options"].split())
    dataset = options.pop("dataset", "")
    if "hash" in options:
        raise SchemaError(place, "hash= is computed from the columns: leave it out")
    key = options.pop("key", "int")
    code = options.pop("code", "")
    flags = [flag for flag in options.pop("flag", "").split(",") if flag]
    bits = options.pop("bits", "0")
    ids = re.fullmatch(r"(\d+)\.\.(\d+)", options.pop("ids", "0..0"))
    if options:
        raise SchemaError(place, f"unknown option '{next(iter(options))}'")
    if not re.fullmatch(r"[A-Za-z]\w*", dataset):
        raise SchemaError(place, "dataset= must give a name")
    if key not in ("int", "string"):
        raise SchemaError(place, "key= must be int or string")
    if not re.fullmatch(r"[1-9]\d*|0", bits) or int(bits) > 64:
        raise SchemaError(place, "bits= must give the width of a word, 64 at most")
    if int(bits) and not flags:
        raise SchemaError(place, "bits= is the width of the word of the flags that flag= names")
    if not ids or int(ids[1]) > int(ids[2]) or int(ids[2]) > 0x7FFFFFFF or (key == "string" and int(ids[2])):
        raise SchemaError(place, "ids= must give the lowest and the highest number id, as in ids=1..127")
    bounds = (int(ids[1]), int(ids[2]))
    return Table(place, match["name"], dataset, key == "string", code, meaning, flags, int(bits), bounds)


def parse_column(place, text, meaning):
    match = COLUMN.fullmatch(text)
    if not match:
        raise SchemaError(place, "expected: key kind [as Property] [= default] [in A..B] [-> Table]")
    key = match["key"]
    pascal_case = "".join(word[:1].upper() + word[1:] for word in key.split("_"))
    references = [name.strip() for name in match["references"].split(",")] if match["references"] else []
    column = Column(place, key, match["kind"], match["property"] or pascal_case, match["default"] or "", references,
                    meaning)
    if match["lowest"] is not None:
        column.bounds = (int(match["lowest"]), int(match["highest"]))
        if not column.kind.startswith("int") or not -(2**31) <= column.bounds[0] <= column.bounds[1] < 2**31:
            raise SchemaError(place, "in A..B gives the lowest and the highest of a column of numbers")
    return column


def check_unique(items, field):
    seen = {}
    for item in items:
        value = getattr(item, field)
        if value in seen:
            raise SchemaError(item.place, f"the {field} '{value}' is already used at {seen[value]}")
        seen[value] = item.place


def check_column(column, table, tables):
    if column.key == "id":
        raise SchemaError(column.place, "the id is the row's key, and no column")
    if column.property == table.name:
        raise SchemaError(column.place, "a property cannot have its table's name: give it another with 'as'")
    if column.kind == "string" and column.references:
        if len(column.references) != 1 or column.references[0] not in ASSET_KINDS:
            raise SchemaError(column.place, f"a string may name an asset: -> {' | '.join(ASSET_KINDS)}")
        return
    if column.references and not column.kind.startswith("int"):
        raise SchemaError(column.place, "only numbers can refer to a table")
    if len(column.references) > 1 and column.kind == "int":
        raise SchemaError(column.place, "only a list can refer to tables by position")
    for reference in column.references:
        if reference != "_":
            check_reference(column.place, reference, tables)


def check_reference(place, reference, tables):
    name, _, key = reference.partition(".")
    if name not in tables:
        raise SchemaError(place, f"there is no table '{name}'")
    if key and not any(column.key == key and column.kind == "int" for column in tables[name].columns):
        raise SchemaError(place, f"{name} has no int column '{key}'")
    if not key and tables[name].string_key:
        raise SchemaError(place, f"the ids of {name} are not numbers")


def check_flags(table):
    """Each flag is a number that the packer finds in the row: its id, the id's remainder by a number (id%10), its place
    or an int column, in the word of the rows that share the values of the columns after a colon."""
    for flag in table.flags:
        kind, colon, word = flag.partition(":")
        remainder = re.fullmatch(r"id%(\d+)", kind)
        if remainder and int(remainder[1]) < 2:
            raise SchemaError(table.place, "flag=id%N takes the id's remainder by a number N of 2 or more")
        if (kind == "id" or remainder) and table.string_key:
            raise SchemaError(table.place, "flag=id needs ids that are numbers")
        keys = ([] if kind in ("id", "place") or remainder else [kind]) + (word.split("+") if colon else [])
        for key in keys:
            if not any(column.key == key and column.kind == "int" for column in table.columns):
                raise SchemaError(table.place, f"{table.name} has no int column '{key}' for flag= to take")
