/*
 * Carries out the untyped operations of a table. Rows and keys come from a TableState that the
 * runtime holds under the dataset's name, while whether a dataset is loaded is asked of the Lua
 * database. Where the caller gives no key, the layout decides whether the state is used with text
 * or integer keys.
 */
#include "game/tables/runtime/AnyTable.h"

#include "game/tables/runtime/TableRuntime.h"
#include "kit/core/lua/database/LuaDatabase.h"

namespace DBConfig {

using namespace OrvenKit;

namespace {

template <class Key>
List<Key> Sorted(List<Key> keys, const KeyComparison<Key>& comparison)
{
    // Some comparisons never answer 0, so a key is below another only if they agree both ways round.
    keys.Sort([&](Key a, Key b) { return comparison(a, b) < 0 && comparison(b, a) >= 0; });
    return keys;
}

template <class Key>
std::vector<const void*> EveryRow(TableState& state)
{
    std::vector<const void*> rows;
    for (const Key id : state.GetKeys<Key>()) {
        // A key whose row cannot be had is left out, so there may be fewer rows than keys.
        if (const void* row = state.Get(id)) {
            rows.push_back(row);
        }
    }
    return rows;
}

} // namespace

TableState& AnyTable::state() const
{
    if (!m_state) [[unlikely]] {
        // Builds a state only if the dataset's name has none yet; otherwise the existing one is
        // returned.
        return TableRuntime::Get().states.try_emplace(m_dbName, *this).first->second;
    }
    return *m_state;
}

const Column* AnyTable::FindProperty(std::string_view property) const
{
    const auto found = std::ranges::find(m_layout.columns, property, &Column::property);
    return found == m_layout.columns.end() ? nullptr : &*found;
}

const void* AnyTable::Get(int32_t id) const
{
    // Id 0 means no row, and is answered without creating the table's state.
    return id == 0 ? nullptr : state().Get(id);
}

const void* AnyTable::Get(std::string_view id) const
{
    return id.empty() ? nullptr : state().Get(id);
}

IKeys AnyTable::GetKeys(const KeyComparison<int32_t>& comparison) const
{
    const IKeys keys = state().GetKeys<int32_t>();
    // Without a comparison the keys keep the state's own order.
    return comparison ? IKeys(Sorted(keys.ToList(), comparison)) : keys;
}

SKeys AnyTable::GetKeys(const KeyComparison<std::string_view>& comparison) const
{
    const SKeys keys = state().GetKeys<std::string_view>();
    return comparison ? Sorted(keys, comparison) : keys;
}

std::vector<const void*> AnyTable::CachedRows() const
{
    return m_layout.hasStringKey ? state().CachedRows<std::string_view>() : state().CachedRows<int32_t>();
}

std::vector<const void*> AnyTable::AllRows() const
{
    return m_layout.hasStringKey ? EveryRow<std::string_view>(state()) : EveryRow<int32_t>(state());
}

int32_t AnyTable::CacheAll() const
{
    return m_layout.hasStringKey ? state().CacheAll<std::string_view>() : state().CacheAll<int32_t>();
}

void AnyTable::ClearCache() const
{
    state().ClearCache();
}

bool AnyTable::Load() const
{
    return state().Load();
}

bool AnyTable::IsLoaded() const
{
    // Goes to the database and not through state(), so that asking does not create a state.
    // Without a database the answer is false.
    const Shared<LuaDatabase> database = LuaDatabase::sharedInstance();
    return database && database->IsLoaded(m_dbName);
}

bool AnyTable::Unload() const
{
    const Shared<LuaDatabase> database = LuaDatabase::sharedInstance();
    return database && database->Unload(m_dbName);
}

bool AnyTable::Reload() const
{
    // The result is ignored, since a table that was not loaded can still be loaded below. The
    // cache is emptied too, so that rows read earlier are not served after the reload.
    Unload();
    ClearCache();
    return Load();
}

} // namespace DBConfig
