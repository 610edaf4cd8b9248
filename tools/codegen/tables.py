#!/usr/bin/env python3
"""Turns schema/tables/ into the game's row classes and registry, and into the packer's description of the tables.

usage: tables.py SCHEMA_FOLDER GENERATED_FOLDER
"""

import json
import pathlib
import sys

from generated_folder import write_folder
from table_schema import SchemaError, read_tables

BANNER = "// Generated from schema/tables/ by tools/codegen/tables.py. Do not edit.\n"

# A kind's field type, and its name in ColumnKind.
KINDS = {
    "int": ("int32_t", "Int"),
    "string": ("std::string_view", "String"),
    "text": ("std::string_view", "Text"),
    "int[]": ("TArrayView<int32_t>", "IntArray"),
    "int[][]": ("TArrayView2D<int32_t>", "IntArray2d"),
}


def quoted(text):
    return json.dumps(text, ensure_ascii=False)


def comment(text, indent=""):
    return f"{indent}/// {text}\n" if text else ""


def header(includes, body):
    lines = "".join(f'#include "{include}"\n' for include in includes)
    return f"{BANNER}#pragma once\n\n{lines}\nnamespace DBConfig {{\n\n{body}\n}} // namespace DBConfig\n"


def columns_struct(table):
    key = ", std::string_view" if table.string_key else ""
    text = f"class {table.name};\n\n{comment(table.meaning)}"
    text += f"struct {table.name}Columns : Table<{table.name}{key}> {{\n    static const AnyTable kTable;\n\n"
    if not table.string_key:
        text += "    int32_t id{};\n"
    for column in table.columns:
        text += f"{comment(column.meaning, '    ')}    {KINDS[column.kind][0]} {column.property}{{}};\n"
    return text + "};\n"


def table_headers(table):
    runtime = ["game/tables/runtime/Table.h"]
    if not table.code:
        row_class = f"\nclass {table.name} final : public {table.name}Columns {{}};\n"
        return {f"{table.name}.h": header(runtime, columns_struct(table) + row_class)}
    return {
        f"columns/{table.name}Columns.h": header(runtime, columns_struct(table)),
        f"{table.name}.h": f'{BANNER}#pragma once\n\n#include "game/tables/{table.code}"\n',
    }


def table_definition(table):
    name = table.name
    text = f"static constexpr Column k{name}Columns[] = {{\n"
    for column in table.columns:
        names = f"{quoted(column.key)}, {quoted(column.property)}"
        text += f"    {{{names}, ColumnKind::{KINDS[column.kind][1]}, offsetof({name}Columns, {column.property})}},\n"
    text += f"}};\nconstinit const AnyTable {name}Columns::kTable = "
    return text + f"{name}::Describe({quoted(name)}, {quoted(table.dataset)}, {table.hash:#010x}, k{name}Columns);\n\n"


def registry_source(tables):
    text = BANNER + '#include "game/tables/runtime/DBCache.h"\n\n'
    text += "".join(f'#include "game/tables/{table.name}.h"\n' for table in tables)
    text += "\nnamespace DBConfig {\n\n" + "".join(table_definition(table) for table in tables)
    text += "TArrayView<const AnyTable*> DBCache::tables()\n{\n    static constexpr const AnyTable* kTables[] = {\n"
    text += "".join(f"        &{table.name}::kTable,\n" for table in tables)
    return text + "    };\n    return kTables;\n}\n\n} // namespace DBConfig\n"


def packer_source(tables):
    text = BANNER + '#include "tables/compiler/TableSchema.h"\n\nnamespace Pack {\n\n'
    for table in tables:
        text += f"static constexpr ColumnSchema k{table.name}Columns[] = {{\n"
        for column in table.columns:
            extras = f"{quoted(column.default)}, {quoted(','.join(column.references))}"
            if column.bounds:
                extras += f", true, {column.bounds[0]}, {column.bounds[1]}"
            text += f"    {{{quoted(column.key)}, CellKind::{KINDS[column.kind][1]}, {extras}}},\n"
        text += "};\n"
    text += "\nstd::span<const TableSchema> TableSchemas()\n{\n    static constexpr TableSchema kTables[] = {\n"
    for table in tables:
        identity = f"{quoted(table.name)}, {quoted(table.dataset)}, {table.hash:#010x}"
        flags = f"{quoted(','.join(table.flags))}, {table.bits}, {table.ids[0]}, {table.ids[1]}"
        text += f"        {{{identity}, {str(table.string_key).lower()}, k{table.name}Columns, {flags}}},\n"
    return text + "    };\n    return kTables;\n}\n\n} // namespace Pack\n"


def main(schema, generated):
    tables = read_tables(schema)
    files = {
        "Registry.cpp": registry_source(tables),
        "Rows.h": header(["game/tables/runtime/Row.h"], "".join(f"class {table.name};\n" for table in tables)),
    }
    for table in tables:
        files |= table_headers(table)
    write_folder(generated / "game/tables", files)
    write_folder(generated / "tables", {"TableSchemas.cpp": packer_source(tables)})


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    try:
        main(pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]))
    except SchemaError as error:
        sys.exit(str(error))
