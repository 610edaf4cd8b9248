#pragma once

#include "engine/entities/Entity.h"

#include <memory>
#include <span>
#include <utility>
#include <vector>

// Any copyable, default-constructible type can be a component, and an empty struct is a tag. A type that declares
// `static constexpr bool kOutlivesEntity = true` is a cleanup component: it is not cloned, and a destroyed entity
// keeps it, and goes on existing, until it is removed.

namespace Engine {

/// An entity to clone from. Queries skip it unless they ask for this tag; its clones do not get the tag.
struct PrototypeTag {};

/// Set by `EntityWorld::SetEnabled`. Queries skip the entity unless they ask for this tag.
struct DisabledTag {};

/// A destroyed entity that only its cleanup components keep.
struct DestroyedTag {
    static constexpr bool kOutlivesEntity = true;
};

/// The entity made from the scene object's parent.
struct ParentLink {
    Entity parent;
};

/// A component that is a growable list. A bad index throws.
template <class T>
class EntityBuffer {
public:
    int32_t size() const { return static_cast<int32_t>(m_items.size()); }
    bool empty() const { return m_items.empty(); }

    T& operator[](int32_t index) { return m_items.at(static_cast<size_t>(index)); }
    const T& operator[](int32_t index) const { return m_items.at(static_cast<size_t>(index)); }

    void Add(T item) { m_items.push_back(std::move(item)); }
    void Resize(int32_t size, const T& filler = {}) { m_items.resize(static_cast<size_t>(size), filler); }
    void Clear() { m_items.clear(); }

    void RemoveAt(int32_t index) { m_items.erase(m_items.begin() + (&(*this)[index] - m_items.data())); }

    /// Moves the last item into the gap.
    void RemoveAtSwapBack(int32_t index)
    {
        T& gap = (*this)[index];
        std::swap(gap, m_items.back());
        m_items.pop_back();
    }

    std::span<T> items() { return m_items; }
    std::span<const T> items() const { return m_items; }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<T> m_items;
};

/// The other entities of a converted hierarchy. They are cloned, enabled, disabled and destroyed with this one.
struct AttachedEntities {
    std::vector<Entity> entities;
};

/// A value that the world stores once for all the entities that hold it, and frees with the last of them. Set it with
/// `EntityWorld::SetShared`.
template <class T>
struct SharedComponent {
    std::shared_ptr<const T> value;
};

} // namespace Engine
