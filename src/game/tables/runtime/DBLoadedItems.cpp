/*
 * Keeps the group as pointers to tables in the run's TableRuntime, and passes each group operation
 * on to the Lua database or to the tables themselves.
 */
#include "game/tables/runtime/DBLoadedItems.h"

#include "game/tables/runtime/TableRuntime.h"
#include "kit/core/lua/database/LuaDatabase.h"

namespace DBConfig::DBLoadedItems {

namespace {

List<const AnyTable*>& loaded()
{
    return TableRuntime::Get().autoLoaded;
}

} // namespace

void MarkAutoLoaded(const AnyTable& table)
{
    // TableState::Load marks its table after each load that succeeds, so repeats have to be
    // dropped here.
    if (!loaded().Contains(&table)) {
        loaded().Add(&table);
    }
}

List<std::string_view> GetAutoLoaded()
{
    List<std::string_view> names;
    for (const AnyTable* table : loaded()) {
        names.Add(table->DbName());
    }
    return names;
}

void Reload()
{
    OrvenKit::LuaDatabase::sharedInstance()->UnloadAll();
    EnsureLoaded();
}

void EnsureLoaded()
{
    for (const std::string_view name : GetAutoLoaded()) {
        OrvenKit::LuaDatabase::sharedInstance()->Load(name);
    }
}

void CacheAll()
{
    for (const AnyTable* table : loaded()) {
        table->CacheAll();
    }
}

void ClearCache()
{
    for (const AnyTable* table : loaded()) {
        table->ClearCache();
    }
}

} // namespace DBConfig::DBLoadedItems
