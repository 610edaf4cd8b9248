#pragma once

#include "engine/core/Errors.h"

#include <cstddef>
#include <functional>

namespace DBConfig {

/// A row of a configuration table, or none. Rows are never freed, so it can be kept for any time. `->` throws on null.
template <class T>
class Row {
public:
    constexpr Row() = default;
    constexpr Row(std::nullptr_t) {}
    constexpr Row(const T* row) : m_row(row) {}

    const T* operator->() const
    {
        if (!m_row) [[unlikely]] {
            Engine::ThrowNullReference(typeid(const T*));
        }
        return m_row;
    }
    const T& operator*() const { return *operator->(); }

    const T* get() const { return m_row; }
    explicit operator bool() const { return m_row != nullptr; }
    bool operator==(const Row&) const = default;

private:
    const T* m_row = nullptr;
};

} // namespace DBConfig

namespace TansyGame {
using DBConfig::Row;
}

template <class T>
struct std::hash<DBConfig::Row<T>> {
    size_t operator()(DBConfig::Row<T> row) const { return std::hash<const T*>()(row.get()); }
};
