#pragma once

#include "game/tables/runtime/AnyTable.h"
#include "game/tables/runtime/Row.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>

namespace DBConfig {

/// The operations of every configuration table. `T` is the row class, generated from schema/tables/.
///
/// The first use loads the table's dataset. A row is built when it is first asked for, never changes and is never
/// freed: `ClearCache`, `Unload` and `Reload` only make later lookups build fresh rows.
template <class T, class Key = int32_t>
class Table {
public:
    /// Null for id 0, and for an id that the table lacks.
    static Row<T> Get(Key id) { return static_cast<const T*>(T::kTable.Get(id)); }

    /// An `IKeys` or `SKeys`: ascending, or sorted by `comparison`.
    static auto GetKeys(const KeyComparison<Key>& comparison = {}) { return T::kTable.GetKeys(comparison); }

    /// Every row, by ascending id. The list is made for the caller: keep an index for what is asked every frame.
    static List<Row<T>> All() { return Typed(T::kTable.AllRows()); }

    /// The rows read so far, by ascending id.
    static List<Row<T>> idCacheData() { return Typed(T::kTable.CachedRows()); }

    /// Reads every row, after which the dataset is no longer needed. Returns their number.
    static int32_t CacheAll() { return T::kTable.CacheAll(); }
    static void ClearCache() { T::kTable.ClearCache(); }

    static bool Load() { return T::kTable.Load(); }
    static bool EnsureLoaded() { return Load(); }
    static bool IsLoaded() { return T::kTable.IsLoaded(); }
    /// Releases the dataset. Rows that were read are still served, and others are not found.
    static bool Unload() { return T::kTable.Unload(); }
    static bool Reload() { return T::kTable.Reload(); }
    static std::string_view DbName() { return T::kTable.DbName(); }

    /// The field that is called `name`, for numbered groups of columns. Nothing when it is absent or of another type.
    template <class Field = int32_t>
    std::optional<Field> Property(std::string_view name) const
    {
        const Column* column = T::kTable.FindProperty(name);
        if (!column || !Holds<Field>(column->kind)) {
            return std::nullopt;
        }
        const auto* row = reinterpret_cast<const std::byte*>(static_cast<const T*>(this));
        return *reinterpret_cast<const Field*>(row + column->offset);
    }

    /// Makes `T::kTable`.
    static constexpr AnyTable Describe(std::string_view name, std::string_view dbName, int32_t versionHash,
                                       std::span<const Column> columns)
    {
        static_assert(!std::is_polymorphic_v<T>, "the columns' offsets count from the start of the row");
        const auto construct = [](void* memory) { std::construct_at(static_cast<T*>(memory)); };
        return {name, dbName, versionHash, {!std::is_integral_v<Key>, sizeof(T), construct, columns}};
    }

private:
    template <class Field>
    static bool Holds(ColumnKind kind)
    {
        switch (kind) {
        case ColumnKind::Int:
            return std::is_same_v<Field, int32_t>;
        case ColumnKind::IntArray:
            return std::is_same_v<Field, TArrayView<int32_t>>;
        case ColumnKind::IntArray2d:
            return std::is_same_v<Field, TArrayView2D<int32_t>>;
        default:
            return std::is_same_v<Field, std::string_view>;
        }
    }

    static List<Row<T>> Typed(const std::vector<const void*>& rows)
    {
        List<Row<T>> typed;
        for (const void* row : rows) {
            typed.Add(static_cast<const T*>(row));
        }
        return typed;
    }
};

} // namespace DBConfig
