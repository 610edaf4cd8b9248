#pragma once

#include "engine/core/Service.h"
#include "game/tables/runtime/Keys.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/Dictionary.h"

// What the tables' own lookups are made of. An index is built from the whole table at its first use and lasts for the
// run, whatever happens to the table's cache, so the lists that it hands out may be kept.
namespace DBConfig {

using OrvenKit::Dictionary;

namespace Detail {

template <auto Build>
struct IndexOf {
    decltype(Build()) value;
};

} // namespace Detail

/// The run's one result of `Build()`. An empty result is not kept, since the table may not have been there yet.
template <auto Build>
const auto& Indexed()
{
    auto& index = Engine::Service<Detail::IndexOf<Build>>().value;
    if (index.empty()) {
        index = Build();
    }
    return index;
}

/// A table's rows by their `Column`. Groups come in the order of their lowest ids, and their rows by `Order`, then id.
template <class T, auto Column, auto Order = &T::id>
Dictionary<int32_t, List<Row<T>>> GroupRows()
{
    Dictionary<int32_t, List<Row<T>>> groups;
    for (const Row<T> row : T::All()) {
        groups.GetOrAdd((*row).*Column).Add(row);
    }
    for (auto& [value, rows] : groups) {
        rows.Sort([](Row<T> a, Row<T> b) { return (*a).*Order < (*b).*Order; });
    }
    return groups;
}

/// The entry of an index, or an empty one.
template <class Key, class Entry>
const Entry& EntryOrEmpty(const Dictionary<Key, Entry>& index, const Key& key)
{
    static const Entry kEmpty;
    const Entry* entry = index.Find(key);
    return entry ? *entry : kEmpty;
}

/// The rows whose `Column` holds `value`, by `Order`, then id.
template <class T, auto Column, auto Order = &T::id>
const List<Row<T>>& RowsWith(int32_t value)
{
    return EntryOrEmpty(Indexed<GroupRows<T, Column, Order>>(), value);
}

/// The first of `rows` whose `column` holds `value`, or null.
template <class T, class Columns>
Row<T> FirstWith(const List<Row<T>>& rows, int32_t Columns::* column, int32_t value)
{
    return rows.Find([&](Row<T> row) { return (*row).*column == value; });
}

/// The first of `rows` with the highest `column`, or null. A negative value does not count.
template <class T, class Columns>
Row<T> Highest(const List<Row<T>>& rows, int32_t Columns::* column)
{
    Row<T> best;
    int32_t highest = -1;
    for (const Row<T> row : rows) {
        if ((*row).*column > highest) {
            highest = (*row).*column;
            best = row;
        }
    }
    return best;
}

/// The distinct values of `Column`, in the order of their lowest ids.
template <class T, auto Column>
List<int32_t> DistinctValues()
{
    return GroupRows<T, Column>().Keys();
}

} // namespace DBConfig
