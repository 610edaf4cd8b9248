#pragma once

#include "game/tables/runtime/Keys.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace DBConfig {

class TableState;

enum class ColumnKind : uint8_t { Int, String, Text, IntArray, IntArray2d };

struct Column {
    /// Ends with a NUL, like the literal it is made of.
    std::string_view key;
    std::string_view property;
    ColumnKind kind;
    /// Of its field in the row.
    uint32_t offset;
};

/// Negative, zero or positive. Keys of which neither is below the other keep their ascending order.
template <class Key>
using KeyComparison = std::function<int32_t(Key, Key)>;

/// A configuration table, without the type of its rows: what `Table<T>` forwards to, and what the registry lists.
/// One thread at a time may use the tables.
class AnyTable {
public:
    struct Layout {
        bool hasStringKey;
        uint32_t rowSize;
        void (*constructRow)(void* memory);
        std::span<const Column> columns;
    };

    constexpr AnyTable(std::string_view name, std::string_view dbName, int32_t versionHash, Layout layout)
        : m_name(name), m_dbName(dbName), m_versionHash(versionHash), m_layout(layout)
    {}
    AnyTable(const AnyTable&) = delete;

    /// The name of the class.
    std::string_view name() const { return m_name; }
    std::string_view DbName() const { return m_dbName; }
    int32_t VersionHash() const { return m_versionHash; }
    const Layout& layout() const { return m_layout; }
    const Column* FindProperty(std::string_view property) const;

    const void* Get(int32_t id) const;
    const void* Get(std::string_view id) const;
    IKeys GetKeys(const KeyComparison<int32_t>& comparison) const;
    SKeys GetKeys(const KeyComparison<std::string_view>& comparison) const;
    /// The rows read so far, by ascending id.
    std::vector<const void*> CachedRows() const;
    /// Every row, by ascending id.
    std::vector<const void*> AllRows() const;

    int32_t CacheAll() const;
    void ClearCache() const;
    bool Load() const;
    bool IsLoaded() const;
    bool Unload() const;
    bool Reload() const;

private:
    friend class TableState;

    TableState& state() const;

    std::string_view m_name;
    std::string_view m_dbName;
    int32_t m_versionHash;
    Layout m_layout;
    /// Null until the run first uses the table.
    mutable TableState* m_state = nullptr;
};

} // namespace DBConfig
