/*
 * Keeps the rows and keys that one run has read of a table, and tries to load the dataset when a
 * lookup first needs it. A lookup that misses the cache goes to Fetch, which pushes the value onto
 * the Lua stack and leaves CacheRowOnTop to read and store it; CacheAll takes that last step for
 * every key in one pass. Two flags steer this: m_touched stops repeated attempts to load, and
 * m_fullyCached stops misses from reaching Lua.
 */
#include "game/tables/runtime/TableState.h"

#include "game/tables/runtime/DBLoadedItems.h"
#include "game/tables/runtime/UniqueString.h"
#include "kit/core/lua/database/LuaDatabase.h"
#include "kit/core/lua/values/TableWalk.h"

namespace DBConfig {

using namespace OrvenKit;

namespace {

template <class Key>
List<Key> SortedKeys(const Dictionary<Key, const void*>& rows)
{
    List<Key> keys = rows.Keys();
    std::sort(keys.data(), keys.data() + keys.size());
    return keys;
}

} // namespace

TableState::TableState(const AnyTable& table) : m_table(table), m_reader(table)
{
    // The table points back at this object until the destructor clears it, so the state must stay
    // at one address.
    table.m_state = this;
}

TableState::~TableState()
{
    m_table.m_state = nullptr;
}

bool TableState::Touch()
{
    if (!m_touched) {
        Load();
    }
    return LuaDatabase::sharedInstance() != nullptr;
}

bool TableState::Load()
{
    const Shared<LuaDatabase> database = LuaDatabase::sharedInstance();
    if (!database) {
        return false;
    }
    // Set before the load is tried, so a dataset that fails to load is not tried again at each
    // lookup. Without a database it stays unset, and the next lookup tries again.
    m_touched = true;
    if (!database->Load(m_table.DbName())) {
        return false;
    }
    DBLoadedItems::MarkAutoLoaded(m_table);
    // Comes after the load, because loading a dataset anew makes the reader forget its default
    // row.
    m_reader.EnsureDefault(*database);
    return true;
}

void TableState::ClearCache()
{
    // The key list goes with the rows, so GetKeys asks the database again.
    m_caches = {};
    m_fullyCached = false;
    // The dataset may have been released when its rows were cached.
    m_touched = false;
}

template <class Key>
const void* TableState::CacheRowOnTop(const LuaDatabase& database, Key id, int32_t keys)
{
    // The dataset may have been loaded again since the last row; otherwise this returns at once.
    m_reader.EnsureDefault(database);
    const LuaQuery values(database.GetLuaState(), -1);
    const void* row = nullptr;
    if constexpr (std::is_integral_v<Key>) {
        row = m_reader.ReadOne(values, id, keys);
    } else if ((row = m_reader.ReadOne(values, 0, keys))) {
        // The cache keeps only a view of the key, so the text has to be interned before it is
        // stored, and that is done only for rows that exist.
        id = UniqueString::Intern(id);
    }
    // A missing row is not remembered, so asking for it again goes back to Lua until the table is
    // fully cached.
    if (row) {
        cache<Key>().rows.Set(id, row);
    }
    return row;
}

template <class Key>
const void* TableState::Fetch(Key id)
{
    if (m_fullyCached || !Touch()) {
        return nullptr;
    }
    const Shared<LuaDatabase> database = LuaDatabase::sharedInstance();
    const LuaStackGuard guard(database->GetLuaState());
    database->PushDatasetValue(m_table.DbName(), id);
    return CacheRowOnTop(*database, id);
}

template <class Key>
TableState::KeyList<Key> TableState::GetKeys()
{
    std::optional<KeyList<Key>>& ids = cache<Key>().ids;
    if (ids) {
        return *ids;
    }
    // Touch can succeed although the dataset failed to load. Nothing is stored then, so a later
    // call can still find the keys.
    if (!Touch() || !m_table.IsLoaded()) {
        return {};
    }
    const Shared<LuaDatabase> database = LuaDatabase::sharedInstance();
    if constexpr (std::is_integral_v<Key>) {
        ids = IKeys(database->GetDatasetIKeys(m_table.DbName()));
    } else {
        ids.emplace();
        for (const std::string& key : database->GetDatasetSKeys(m_table.DbName())) {
            ids->Add(UniqueString::Intern(key));
        }
    }
    return *ids;
}

template <class Key>
std::vector<const void*> TableState::CachedRows()
{
    // The result does not matter here: rows already cached are given even without a database.
    Touch();
    std::vector<const void*> rows;
    for (const Key id : SortedKeys(cache<Key>().rows)) {
        rows.push_back(cache<Key>().rows[id]);
    }
    return rows;
}

template <class Key>
int32_t TableState::CacheAll()
{
    ClearCache();
    // A failure leaves the cache empty but not marked as full, so it does not pass for a table
    // without rows.
    if (!Load()) {
        return 0;
    }
    const Shared<LuaDatabase> database = LuaDatabase::sharedInstance();
    const NativeLuaState L = database->GetLuaState();
    const LuaStackGuard guard(L);
    const int32_t dataset = database->PushDataset(m_table.DbName());
    // The names must lie beneath the values of the walk, since CacheRowOnTop reads the top of the
    // stack.
    const int32_t keys = m_reader.PushKeys(L);
    const auto cacheRow = [&](Key id) { CacheRowOnTop(*database, id, keys); };
    if constexpr (std::is_integral_v<Key>) {
        ForEachIntKey(L, dataset, cacheRow);
    } else {
        ForEachStringKey(L, dataset, cacheRow);
    }
    // Taken from the cached rows, so ids whose value is no table are left out, and string ids are
    // the interned ones.
    cache<Key>().ids = KeyList<Key>(SortedKeys(cache<Key>().rows));
    m_fullyCached = true;
    return cache<Key>().rows.Count();
}

// The templates' bodies are in this source file, so other files link to these instantiations; a
// further key type would need its own.
template const void* TableState::Fetch(int32_t);
template const void* TableState::Fetch(std::string_view);
template IKeys TableState::GetKeys<int32_t>();
template SKeys TableState::GetKeys<std::string_view>();
template std::vector<const void*> TableState::CachedRows<int32_t>();
template std::vector<const void*> TableState::CachedRows<std::string_view>();
template int32_t TableState::CacheAll<int32_t>();
template int32_t TableState::CacheAll<std::string_view>();

} // namespace DBConfig
