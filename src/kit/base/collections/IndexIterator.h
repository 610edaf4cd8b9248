/*
 * Holds a container pointer and an index, and looks the element up through the container's
 * operator[] on each access. Moving only changes the index and checks nothing, so an end position
 * is fine until it is dereferenced. The container is not owned and must outlive the iterator.
 */
#pragma once

#include <compare>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

namespace OrvenKit {

/// A random-access iterator that goes through its container's checked indexer. It survives reallocation, and a
/// loop whose container shrinks under it throws instead of reading freed memory.
template <class Container>
class IndexIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using reference = decltype(std::declval<Container&>()[0]);
    using value_type = std::remove_cvref_t<reference>;
    using pointer = std::add_pointer_t<reference>;
    using difference_type = std::ptrdiff_t;

    IndexIterator() = default;
    // Built from a const List, Container is const too, so the elements come out const.
    IndexIterator(Container& container, difference_type index) : m_container(&container), m_index(index) {}

    reference operator*() const { return (*m_container)[m_index]; }
    // Needs an operator[] that returns a reference, since the address of a temporary cannot be
    // taken.
    pointer operator->() const { return &**this; }
    reference operator[](difference_type offset) const { return (*m_container)[m_index + offset]; }

    IndexIterator& operator+=(difference_type offset)
    {
        m_index += offset;
        return *this;
    }
    IndexIterator& operator-=(difference_type offset) { return *this += -offset; }
    IndexIterator& operator++() { return *this += 1; }
    IndexIterator& operator--() { return *this -= 1; }
    // The sum is made on a copy, so exchange can store it and hand back the old position.
    IndexIterator operator++(int) { return std::exchange(*this, *this + 1); }
    IndexIterator operator--(int) { return std::exchange(*this, *this - 1); }

    friend IndexIterator operator+(IndexIterator it, difference_type offset) { return it += offset; }
    friend IndexIterator operator+(difference_type offset, IndexIterator it) { return it += offset; }
    friend IndexIterator operator-(IndexIterator it, difference_type offset) { return it -= offset; }
    friend difference_type operator-(IndexIterator a, IndexIterator b) { return a.m_index - b.m_index; }
    // Only the indices are compared, so both iterators must belong to the same container; a
    // default one equals any iterator at index 0.
    friend bool operator==(IndexIterator a, IndexIterator b) { return a.m_index == b.m_index; }
    friend auto operator<=>(IndexIterator a, IndexIterator b) { return a.m_index <=> b.m_index; }

private:
    Container* m_container = nullptr;
    difference_type m_index = 0;
};

} // namespace OrvenKit
