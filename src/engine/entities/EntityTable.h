#pragma once

#include "engine/entities/Entity.h"
#include "engine/platform/RoomAllocator.h"

#include <array>
#include <atomic>
#include <bitset>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

// How entities are stored. Game code needs none of this: see EntityWorld.h and EntityQuery.h.

namespace Engine {

constexpr size_t kMaxComponentTypes = 256;
using ComponentId = uint16_t;
using ComponentSet = std::bitset<kMaxComponentTypes>;

/// One component of every entity of a table.
class ComponentColumn {
public:
    virtual ~ComponentColumn() = default;

    virtual void AppendDefault() = 0;
    virtual void AppendMoved(ComponentColumn& source, size_t row) = 0;
    virtual void AppendCopy(const ComponentColumn& source, size_t row) = 0;
    virtual void RemoveSwapBack(size_t row) = 0;
    virtual void Reserve(size_t rows) = 0;

    /// The world's version when the column was last opened for writing.
    std::atomic<uint64_t> version{0};
};

template <class T>
class TypedColumn final : public ComponentColumn {
public:
    void AppendDefault() override { values.emplace_back(); }

    void AppendMoved(ComponentColumn& source, size_t row) override
    {
        values.push_back(std::move(static_cast<TypedColumn&>(source).values[row]));
    }

    void AppendCopy(const ComponentColumn& source, size_t row) override
    {
        values.push_back(static_cast<const TypedColumn&>(source).values[row]);
    }

    void RemoveSwapBack(size_t row) override
    {
        if (row + 1 != values.size()) {
            values[row] = std::move(values.back());
        }
        values.pop_back();
    }

    void Reserve(size_t rows) override { values.reserve(rows); }

    /// Room reserved for many rows costs only the pages of those written.
    std::vector<T, RoomAllocator<T>> values;
};

/// Numbers the component types in the order of their first use.
class ComponentTypes {
public:
    template <class T>
    static ComponentId Of()
    {
        static_assert(std::is_class_v<T> && !std::is_const_v<T>, "A component is a plain struct");
        static const ComponentId id = Register(&MakeTypedColumn<T>, requires { T::kOutlivesEntity; });
        return id;
    }

    template <class... T>
    static ComponentSet SetOf()
    {
        ComponentSet set;
        (set.set(Of<T>()), ...);
        return set;
    }

    static ComponentSet cleanupTypes();
    static std::unique_ptr<ComponentColumn> MakeColumn(ComponentId id);

    using ColumnFactory = std::unique_ptr<ComponentColumn> (*)();

private:
    template <class T>
    static std::unique_ptr<ComponentColumn> MakeTypedColumn()
    {
        return std::make_unique<TypedColumn<T>>();
    }

    static ComponentId Register(ColumnFactory factory, bool isCleanup);
};

/// All the entities that have exactly one set of components, with each component packed in an array of its own.
class EntityTable {
public:
    explicit EntityTable(const ComponentSet& components);

    const ComponentSet& components() const { return m_components; }
    std::span<const Entity> entities() const { return m_entities; }
    size_t size() const { return m_entities.size(); }

    /// Null when the table lacks the component.
    template <class T>
    TypedColumn<T>* Find() const
    {
        return static_cast<TypedColumn<T>*>(m_columns[ComponentTypes::Of<T>()].get());
    }

    /// Whether, after that version, an entity came or went or one of those components was opened for writing.
    bool ChangedSince(const ComponentSet& components, uint64_t version) const;

    enum class Transfer { Move, Copy };

    /// Takes the components that `source`, which may be null, has in that row; the others get their defaults.
    void Append(Entity entity, EntityTable* source, size_t row, Transfer transfer, uint64_t version);
    void RemoveSwapBack(size_t row, uint64_t version);
    /// Makes room for that many entities in all.
    void Reserve(size_t rows);
    /// How many entities fit before the lists grow.
    size_t capacity() const { return m_entities.capacity(); }

    /// A table that an entity only passes through on its way, from one change to the next, keeps this many rows.
    static constexpr size_t kRowsBeforeFollowing = 16;

    /// Makes the tables that this one's entities move to follow its growth (`EntityStore::GrowChangesWith`).
    void Lead() { m_leader = this; }
    bool leads() const { return m_leader == this; }
    /// Follows that leader, unless it follows one already, with room for the rows that it keeps before it grows as
    /// its leader does, for a table made before any entity comes to it.
    void Follow(const EntityTable& leader);
    /// Follows that leader as `Follow` does, and keeps a quarter of its room from then on: for the table of a state
    /// that much of the leader's crowd is in at once, which takes its share as the leader takes its room rather than
    /// by a step in the middle of play, once the crowd first fills its few rows.
    void FollowInCrowds(EntityTable& leader);
    /// Follows the leader of `source`, the table that an entity comes from, unless it follows one already, and makes
    /// room for one more entity: a follower that has filled the few rows it began with takes room for a quarter of
    /// its leader's at once, rather than growing by steps.
    void GrowForOneFrom(const EntityTable& source);

private:
    ComponentSet m_components;
    std::vector<Entity, RoomAllocator<Entity>> m_entities;
    std::vector<ComponentId> m_ids;
    uint64_t m_orderVersion = 0;
    /// The table whose growth this one follows: itself for one that leads, null for one that follows none.
    const EntityTable* m_leader = nullptr;
    /// Of a leader, the followers that keep a quarter of its room (`FollowInCrowds`).
    std::vector<EntityTable*> m_crowdedFollowers;
    std::array<std::unique_ptr<ComponentColumn>, kMaxComponentTypes> m_columns;
};

} // namespace Engine
