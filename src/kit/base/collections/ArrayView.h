#pragma once

#include "kit/base/collections/CollectionErrors.h"
#include "kit/base/collections/List.h"
#include "kit/base/collections/ListExtra.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

namespace OrvenKit {

/// A read-only, checked view of elements that someone else keeps: a `List`, vector, array or span.
template <class T>
class TArrayView {
public:
    using value_type = T;
    static const TArrayView Empty;

    constexpr TArrayView() = default;
    /// The first `count` elements of `raw`; all of them when `count` is negative or too large.
    template <class Array>
        requires requires(const Array& array) {
            { std::data(array) } -> std::convertible_to<const T*>;
        }
    constexpr TArrayView(const Array& raw, int32_t count = -1)
        : m_items(std::data(raw)), m_count(static_cast<int32_t>(std::size(raw)))
    {
        if (count >= 0) {
            m_count = std::min(m_count, count);
        }
    }

    int32_t Length() const { return m_count; }
    /// True when there are elements.
    explicit operator bool() const { return m_count > 0; }
    const T& operator[](int64_t index) const
    {
        CollectionErrors::CheckIndex(index, m_count);
        return m_items[index];
    }

    template <class Match>
    int32_t FindIndex(Match&& match, int32_t startIndex = 0) const
    {
        return ListExtra::FindIndex(*this, match, startIndex);
    }
    bool Contains(const T& item) const { return std::find(begin(), end(), item) != end(); }

    std::span<const T> InternalData() const { return {m_items, size()}; }
    List<T> ToList() const { return List<T>::From(*this); }

    const T* begin() const { return m_items; }
    const T* end() const { return m_items + m_count; }
    constexpr const T* data() const { return m_items; }
    constexpr size_t size() const { return static_cast<size_t>(m_count); }
    bool empty() const { return m_count == 0; }

private:
    const T* m_items = nullptr;
    int32_t m_count = 0;
};

template <class T>
const TArrayView<T> TArrayView<T>::Empty{};

/// A read-only, checked view of rows of differing lengths.
template <class T>
class TArrayView2D {
public:
    using value_type = TArrayView<T>;
    static const TArrayView2D Empty;

    constexpr TArrayView2D() = default;
    TArrayView2D(const std::vector<std::vector<T>>& rows) : m_rows(rows) {}

    /// The number of rows.
    int32_t Length() const { return m_rows.Length(); }
    TArrayView<T> operator[](int64_t index) const { return m_rows[index]; }

    auto begin() const { return IndexIterator(*this, 0); }
    auto end() const { return IndexIterator(*this, Length()); }
    size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }

private:
    TArrayView<std::vector<T>> m_rows;
};

template <class T>
const TArrayView2D<T> TArrayView2D<T>::Empty{};

} // namespace OrvenKit
