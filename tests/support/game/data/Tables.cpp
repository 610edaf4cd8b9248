/*
 * Builds a test's datasets from CSV sources held in memory: inline tables take the place of whole
 * tables among the sources, and the result is compiled and served from one folder.
 * `LoadSampleTables` starts from the content's sources and `LoadTables` from none.
 */
#include "support/game/Tables.h"

#include "engine/core/Service.h"
#include "support/engine/TempDir.h"
#include "tables/loader/TableLoader.h"

#include <stdexcept>
#include <string>

namespace Testing {

namespace {

struct DatasetFolder : TempDir {};

void Load(Pack::TextFiles sources, const InlineTables& tables)
{
    for (const auto& [name, csv] : tables) {
        const std::string stem = name == "texts" ? name : "tables/" + name;
        // A table is either one file or a folder of files, and both forms must go. "Drop" removes
        // "tables/Drop.csv" and "tables/Drop/a.csv" but leaves "tables/DropGroup.csv", since the
        // dot or slash ends the name.
        std::erase_if(sources, [&](const auto& file) {
            return file.first == stem + ".csv" || file.first.starts_with(stem + "/");
        });
        sources.emplace(stem + "/inline.csv", csv);
    }
    Pack::ServeDatasets(Pack::CompileTables(sources, {.checkCompleteness = false}),
                        Engine::Service<DatasetFolder>().path());
}

} // namespace

void LoadTables(const InlineTables& tables)
{
    Load({}, tables);
}

void LoadSampleTables(const InlineTables& replacements)
{
    Load(Pack::ReadTableSources(BRIGHTMOOR_SOURCE_DIR "/content"), replacements);
}

InlineTables SampleTables(std::initializer_list<std::string> names)
{
    const Pack::TextFiles sources = Pack::ReadTableSources(BRIGHTMOOR_SOURCE_DIR "/content");
    InlineTables tables;
    for (const std::string& name : names) {
        tables.emplace(name, sources.at("tables/" + name + ".csv"));
    }
    return tables;
}

InlineTables SampleTableWith(const std::string& name, std::string_view text, std::string_view replacement)
{
    InlineTables tables = SampleTables({name});
    std::string& rows = tables.at(name);
    const size_t at = rows.find(text);
    if (at == std::string::npos) {
        throw std::invalid_argument("the sample's table " + name + " has no '" + std::string(text) + "'");
    }
    // Only the first occurrence changes, so `text` should be long enough to single out its row.
    rows.replace(at, text.size(), replacement);
    return tables;
}

} // namespace Testing
