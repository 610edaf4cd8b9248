#pragma once

#include "kit/base/collections/CollectionErrors.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

/// Checked algorithms that work alike on `List` and `std::vector`; the searches also take arrays and views.
namespace OrvenKit::ListExtra {

template <class Sequence>
int32_t CountOf(const Sequence& list)
{
    return static_cast<int32_t>(std::size(list));
}

/// Drops the elements from `count` on.
template <class Sequence>
void Truncate(Sequence& list, int32_t count)
{
    if constexpr (requires { list.RemoveRange(0, 0); }) {
        list.RemoveRange(count, list.Count() - count);
    } else {
        CollectionErrors::CheckIndex(count, CountOf(list) + 1);
        list.erase(list.begin() + count, list.end());
    }
}

template <class Sequence>
decltype(auto) Back(Sequence& list)
{
    CollectionErrors::CheckIndex(CountOf(list) - 1, CountOf(list));
    return list[CountOf(list) - 1];
}

template <class Sequence>
typename Sequence::value_type PopBack(Sequence& list)
{
    typename Sequence::value_type last = std::move(Back(list));
    Truncate(list, CountOf(list) - 1);
    return last;
}

/// Cuts the list to `size` elements or pads it with `fill`; the storage grows to exactly `size` if it must.
template <class Sequence>
void Resize(Sequence& list, int32_t size, typename Sequence::value_type fill = {})
{
    if (size <= CountOf(list)) {
        Truncate(list, size);
        return;
    }
    list.reserve(static_cast<size_t>(size));
    while (CountOf(list) < size) {
        list.push_back(fill);
    }
}

/// The first index from `startIndex` on whose element matches, or -1.
template <class Sequence, class Match>
int32_t FindIndex(const Sequence& list, Match&& match, int32_t startIndex = 0)
{
    CollectionErrors::CheckNotNegative(startIndex, "startIndex");
    const int32_t count = CountOf(list);
    for (int32_t i = startIndex; i < count; ++i) {
        if (match(list[i])) {
            return i;
        }
    }
    return -1;
}

template <class Sequence, class Match>
int32_t FindLastIndex(const Sequence& list, Match&& match)
{
    for (int32_t i = CountOf(list) - 1; i >= 0; --i) {
        if (match(list[i])) {
            return i;
        }
    }
    return -1;
}

/// Removes the matching elements from `startIndex` on, keeping the order of the others, and returns how many went.
/// Each element is tested once, in order. If `match` throws, the list still holds every element.
template <class Sequence, class Match>
int32_t RemoveAll(Sequence& list, Match&& match, int32_t startIndex = 0)
{
    CollectionErrors::CheckNotNegative(startIndex, "startIndex");
    int32_t kept = startIndex;
    for (int32_t i = startIndex; i < CountOf(list); ++i) {
        if (match(list[i])) {
            continue;
        }
        if (kept != i) {
            using std::swap;
            swap(list[kept], list[i]);
        }
        ++kept;
    }
    const int32_t removed = CountOf(list) - kept;
    if (removed <= 0) {
        return 0;
    }
    Truncate(list, kept);
    return removed;
}

/// Removes the elements that test false: null pointers and handles of destroyed objects.
template <class Sequence>
int32_t RemoveAllNull(Sequence& list, int32_t startIndex = 0)
{
    return RemoveAll(list, [](const auto& element) { return !element; }, startIndex);
}

/// Fills the gap with the last element. False, and no change, when there is no such index.
template <class Sequence>
bool RemoveAtUnordered(Sequence& list, int32_t index)
{
    // An index past the end removes nothing: taking the last element in its place would drop one the caller kept.
    const int32_t last = CountOf(list) - 1;
    if (index < 0 || index > last) {
        return false;
    }
    if (index < last) {
        using std::swap;
        swap(list[index], list[last]);
    }
    Truncate(list, last);
    return true;
}

/// The list's own storage, to be used at once: it moves when the list grows. A `List` lends all its `Capacity()`
/// slots, the elements first; a vector only its elements, since its spare slots hold no objects.
template <class Sequence>
auto ExtractArrayFromList(Sequence& list)
{
    if constexpr (requires { list.InternalData(); }) {
        return list.InternalData();
    } else {
        return std::span(list.data(), list.size());
    }
}

} // namespace OrvenKit::ListExtra
