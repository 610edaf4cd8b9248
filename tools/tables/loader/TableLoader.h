#pragma once

#include "tables/compiler/TableCompiler.h"

#include <filesystem>

namespace Pack {

/// The files under tables/ and texts/ of a content folder.
TextFiles ReadTableSources(const std::filesystem::path& content);

/// Makes `DBConfig`'s classes serve these datasets, by the same path as in the client: they are written into `folder`,
/// the Lua layer is started if need be, and the tables forget what they have read. Needs a running engine.
void ServeDatasets(const TextFiles& datasets, const std::filesystem::path& folder);

/// Reads every row now. After that a `Get` changes nothing, so several threads may call it.
void CacheAllTables();

} // namespace Pack
