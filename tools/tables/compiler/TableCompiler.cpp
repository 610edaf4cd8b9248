/*
 * Turns source files, held in memory by name, into the files of a database folder. CompileTables
 * makes a table for each schema, has ReadFile send each source to its table or to the texts, fills
 * Language from the texts, runs the checks and writes the datasets. All passes add to one list of
 * faults, and StopAt throws them together, so a run with a fault returns no files.
 */
#include "tables/compiler/TableCompiler.h"

#include "engine/core/Text.h"
#include "engine/platform/Json.h"
#include "tables/compiler/ContentError.h"
#include "tables/compiler/DatasetWriter.h"
#include "tables/compiler/Flags.h"
#include "tables/compiler/Ranges.h"
#include "tables/compiler/References.h"
#include "tables/compiler/Texts.h"

namespace Pack {

using namespace Engine;

namespace {

constexpr std::string_view kBankFile = "_LocaleText_RunTime.csv";

/// `shown` is how faults name the file.
void ReadFile(const std::string& file, const std::string& shown, std::string_view content, SourceTables& tables,
              Texts& texts, Faults& faults)
{
    // "tables/Item.csv" splits into tables, Item, csv and "tables/Item/any.csv" into tables, Item,
    // any, csv, so the table is the second part in both.
    const std::vector<std::string> parts = Text::SplitAny(file, "/.");
    if (!file.ends_with(".csv")) {
        faults.push_back(shown + ": tables and texts are files that end in .csv");
    } else if (parts[0] == "texts") {
        texts.ReadCsv(shown, content, faults);
    } else if (const auto table = tables.find(parts[1]); table != tables.end()) {
        table->second.ReadCsv(shown, content, faults);
    } else {
        faults.push_back(shown + ": schema/tables/ describes no table '" + parts[1] + "'");
    }
}

void GatherAssetNames(const SourceTables& tables, std::vector<AssetName>& names)
{
    for (const auto& [name, table] : tables) {
        const std::span<const ColumnSchema> columns = table.schema().columns;
        for (size_t column = 0; column < columns.size(); ++column) {
            if (columns[column].kind != CellKind::String || columns[column].references.empty()) {
                continue;
            }
            for (const auto& [id, row] : table.rows()) {
                if (const std::string& text = row.cells[column].text; !text.empty()) {
                    // The column and the kind remain views of the schema's strings, which must
                    // outlive the list.
                    names.push_back({row.where, columns[column].key, columns[column].references, text});
                }
            }
        }
    }
}

void StopAt(const Faults& faults)
{
    if (!faults.empty()) {
        throw ContentError(Text::Join(faults, "\n"));
    }
}

} // namespace

TextFiles CompileTables(const TextFiles& sources, const TableOptions& options)
{
    SourceTables tables;
    for (const TableSchema& schema : options.schemas) {
        // The table keeps a pointer to its schema and the key is a view of its name, so
        // `options.schemas` must last for the whole run.
        tables.emplace(schema.name, schema);
    }
    Texts texts;
    Faults faults;
    const auto shownName = [&options](const std::string& file) {
        if (options.folders) {
            if (const auto folder = options.folders->find(file); folder != options.folders->end()) {
                return folder->second + "/" + file;
            }
        }
        return file;
    };
    for (const auto& [file, content] : sources) {
        // The folder goes only into the shown name; the file is still routed by its relative one.
        ReadFile(file, shownName(file), content, tables, texts, faults);
    }
    TextFiles files;
    // This must come before the checks and the writing: MakeBank adds the rows of Language that
    // references to texts are looked up in and that its dataset is written from.
    if (const auto language = tables.find("Language"); language != tables.end()) {
        files.emplace(kBankFile, texts.MakeBank(language->second, faults));
    }
    // A row that was refused would show again wherever it is referred to.
    StopAt(faults);
    if (options.checkCompleteness) {
        texts.CheckComplete(faults);
        CheckReferences(tables, faults);
        CheckFlags(tables, faults);
        CheckRanges(tables, faults);
        StopAt(faults);
    }
    // Done after the last stop, so a refused run leaves the caller's list untouched.
    if (options.assetNames) {
        GatherAssetNames(tables, *options.assetNames);
    }

    for (const auto& [name, table] : tables) {
        const std::string dataset(table.schema().dataset);
        std::string source = WriteDataset(table, options.masked);
        if (options.precompiled) {
            files.emplace(dataset + ".luac", Precompile(source, dataset));
        } else {
            files.emplace(dataset + ".lua", std::move(source));
        }
    }
    return files;
}

std::string MakeLoadList()
{
    Value::Map tables;
    // Covers all of the game's tables, whichever schemas a call of CompileTables was given.
    for (const TableSchema& schema : TableSchemas()) {
        tables.push_back({std::string(schema.name), "c"});
    }
    return Json::Write(Value::Map{{"loadlist", std::move(tables)}}, Json::Style::Indented);
}

} // namespace Pack
