#pragma once

#include "game/tables/runtime/AnyTable.h"

/// The tables whose datasets this run has loaded through their classes, handled as a group in the order of their first
/// use.
namespace DBConfig::DBLoadedItems {

void MarkAutoLoaded(const AnyTable& table);

/// The names of their datasets.
List<std::string_view> GetAutoLoaded();

/// Unloads every dataset, whoever loaded it, and loads these again. Their cached rows stay. Throws without a database.
void Reload();
void EnsureLoaded();
void CacheAll();
void ClearCache();

} // namespace DBConfig::DBLoadedItems
