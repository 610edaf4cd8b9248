/*
 * Runs the start-up's loading actions on a table chosen by its index in the registry. Rows are
 * cached through the table itself, datasets are loaded through the Lua database, and the imposed
 * read mask is kept in the shared runtime.
 */
#include "game/tables/runtime/DBCache.h"

#include "game/tables/runtime/TableRuntime.h"
#include "kit/core/lua/database/LuaDatabase.h"

namespace DBConfig {

void DBCache::PrepareForWorker()
{
    TableRuntime::Get();
}

int32_t DBCache::IndexOfName(std::string_view className)
{
    return tables().FindIndex([className](const AnyTable* table) { return table->name() == className; });
}

int32_t DBCache::IndexOfFileName(std::string_view datasetName)
{
    return tables().FindIndex([datasetName](const AnyTable* table) { return table->DbName() == datasetName; });
}

void DBCache::Loaders_Rows(int32_t index)
{
    tables()[index]->CacheAll();
}

void DBCache::Loaders_Lua(int32_t index)
{
    OrvenKit::LuaDatabase::sharedInstance()->Load(cacheFileNames(index));
}

void DBCache::cacheActions(int32_t index)
{
    // The rows are cached before the dataset they are read from is released.
    Loaders_Rows(index);
    cacheUnloaders(index);
}

void DBCache::cacheUnloaders(int32_t index)
{
    tables()[index]->Unload();
}

// The runtime holds the mask's address, so the mask must outlive the scope. The mask imposed
// before is remembered, so nested scopes work if they end in reverse order.
DBCache::ScopedReadMask::ScopedReadMask(FieldMask& mask)
    : m_previous(std::exchange(TableRuntime::Get().imposedMask, &mask))
{}

DBCache::ScopedReadMask::~ScopedReadMask()
{
    TableRuntime::Get().imposedMask = m_previous;
}

} // namespace DBConfig
