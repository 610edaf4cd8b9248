#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace OrvenKit {

/// Sorts as `std::stable_sort` does, equal elements keeping their order, but merges through `buffer`, which the caller
/// keeps from one sort to the next: once it has grown to the largest count, sorting allocates nothing.
template <class T, class Less>
void StableSort(std::span<T> items, Less less, std::vector<T>& buffer)
{
    // Runs this short are sorted by insertion, which is stable and quickest at that size.
    constexpr size_t kRun = 16;
    const size_t count = items.size();
    for (size_t start = 0; start < count; start += kRun) {
        const size_t end = std::min(start + kRun, count);
        for (size_t i = start + 1; i < end; ++i) {
            T item = std::move(items[i]);
            size_t j = i;
            for (; j > start && less(item, items[j - 1]); --j) {
                items[j] = std::move(items[j - 1]);
            }
            items[j] = std::move(item);
        }
    }
    if (count <= kRun) {
        return;
    }
    buffer.resize(count);
    T* from = items.data();
    T* to = buffer.data();
    for (size_t width = kRun; width < count; width *= 2) {
        for (size_t low = 0; low < count; low += 2 * width) {
            const size_t middle = std::min(low + width, count);
            const size_t high = std::min(low + 2 * width, count);
            // Takes from the left run first among equals, which keeps the sort stable.
            std::merge(std::make_move_iterator(from + low), std::make_move_iterator(from + middle),
                       std::make_move_iterator(from + middle), std::make_move_iterator(from + high), to + low, less);
        }
        std::swap(from, to);
    }
    if (from != items.data()) {
        std::move(from, from + count, items.data());
    }
}

} // namespace OrvenKit
