#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

// Both need a running engine, and load through the packer's compiler and the real Lua path. They may be called again in
// one run, but an index that was built over the earlier rows lasts until `Restart()`. A faulty file throws.
namespace Testing {

/// CSV texts by the name of their table, or "texts": `{{"Drop", "id,show\n1,1001 5; 201 300"}, {"texts",
/// "id,en\n7,Hi"}}`.
using InlineTables = std::map<std::string, std::string>;

/// These rows, and every other table empty. References between tables are not checked.
void LoadTables(const InlineTables& tables = {});

/// The sample game's tables and texts, with `replacements` in place of whole tables.
void LoadSampleTables(const InlineTables& replacements = {});

/// The sample game's rows of these tables, each kept in one file, to load beside rows of a test's own; a name without
/// such a file throws.
InlineTables SampleTables(std::initializer_list<std::string> names);

/// The sample game's rows of one table with `text` in them put as `replacement`, for a fixture that changes one row;
/// throws where the table lacks `text`.
InlineTables SampleTableWith(const std::string& name, std::string_view text, std::string_view replacement);

} // namespace Testing
