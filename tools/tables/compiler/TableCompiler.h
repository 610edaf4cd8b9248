#pragma once

#include "tables/compiler/TableSchema.h"

#include <map>
#include <string>
#include <vector>

namespace Pack {

/// The contents of files, by their relative names.
using TextFiles = std::map<std::string, std::string>;

/// A cell that names an asset, which only the packer can look for.
struct AssetName {
    /// "file:line".
    std::string where;
    std::string_view column;
    /// As the schema gives it: "sprite", "template", ...
    std::string_view kind;
    std::string name;
};

struct TableOptions {
    /// Refuses references to nothing, texts that lack a language, flags that the game cannot hold, and ids past the
    /// numbers that carry them. A test with a few rows turns it off, and may then hold rows that the game must guard
    /// against.
    bool checkCompleteness = true;
    bool masked = true;
    /// Writes ".luac" files in place of ".lua".
    bool precompiled = false;
    std::span<const TableSchema> schemas = TableSchemas();
    /// Receives every cell that is not empty in a column that names an asset.
    std::vector<AssetName>* assetNames = nullptr;
    /// The folder that each file comes from, which its faults name before the file: the content's or an overlay's.
    const std::map<std::string, std::string>* folders = nullptr;
};

/// Turns "tables/Item.csv", "tables/Item/any.csv" and "texts/any.csv" into the files of a database folder: a dataset
/// for every table, whether or not it has rows, and the text bank. Throws a ContentError that lists every fault.
TextFiles CompileTables(const TextFiles& sources, const TableOptions& options = {});

/// "DBList.cfg", the list of the tables that the start-up caches.
std::string MakeLoadList();

} // namespace Pack
