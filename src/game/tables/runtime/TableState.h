#pragma once

#include "game/tables/runtime/RowReader.h"
#include "kit/base/collections/Dictionary.h"

#include <optional>
#include <tuple>

namespace DBConfig {

/// What one run has read of one table. `Key` is the table's: int32_t or std::string_view.
class TableState {
public:
    template <class Key>
    using KeyList = std::conditional_t<std::is_integral_v<Key>, IKeys, SKeys>;

    /// Attaches itself to the table, for as long as it lives.
    explicit TableState(const AnyTable& table);
    TableState(const TableState&) = delete;
    ~TableState();

    template <class Key>
    const void* Get(Key id)
    {
        const void* const* cached = cache<Key>().rows.Find(id);
        return cached ? *cached : Fetch(id);
    }

    template <class Key>
    KeyList<Key> GetKeys();
    template <class Key>
    std::vector<const void*> CachedRows();
    template <class Key>
    int32_t CacheAll();

    bool Load();
    void ClearCache();
    void OnDatasetLoaded() { m_reader.ForgetDefault(); }

private:
    template <class Key>
    struct Cache {
        OrvenKit::Dictionary<Key, const void*> rows;
        std::optional<KeyList<Key>> ids;
    };

    template <class Key>
    Cache<Key>& cache()
    {
        return std::get<Cache<Key>>(m_caches);
    }

    /// Tries to load the dataset, once. False when there is no database.
    bool Touch();
    template <class Key>
    const void* Fetch(Key id);
    template <class Key>
    const void* CacheRowOnTop(const OrvenKit::LuaDatabase& database, Key id, int32_t keys = 0);

    const AnyTable& m_table;
    RowReader m_reader;
    std::tuple<Cache<int32_t>, Cache<std::string_view>> m_caches;
    bool m_touched = false;
    /// A row that is not in the cache then does not exist.
    bool m_fullyCached = false;
};

} // namespace DBConfig
