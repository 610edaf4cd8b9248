#pragma once

#include "engine/entities/EntityComponents.h"
#include "engine/entities/EntityTable.h"

#include <atomic>
#include <optional>
#include <span>
#include <typeinfo>
#include <unordered_map>

namespace Engine {

class EntityQuery;

/// What a change of state does to an entity's components.
struct ComponentChange {
    ComponentSet added;
    ComponentSet removed;
};

/// The states along one way that an entity may change, each as what it has gained and lost since it set out on that
/// way: hurt, then hurt and squashed, say. An entity that has not set out on it is in none of them.
using ComponentChanges = std::span<const ComponentChange>;

/// The entities of a world and their components.
///
/// Creating, cloning, destroying, enabling, and adding or removing a component are *structural changes*. They are for
/// the main thread, throw during a query's walk (record them in `EntityCommands` there), and end the life of every
/// reference that `Edit` and `Find` gave out.
class EntityStore {
public:
    EntityStore() = default;
    EntityStore(const EntityStore&) = delete;
    EntityStore& operator=(const EntityStore&) = delete;

    template <class... T>
    Entity Create(T... components)
    {
        const Entity entity = CreateIn(TableFor(ComponentTypes::SetOf<T...>()));
        ((Edit<T>(entity) = std::move(components)), ...);
        return entity;
    }

    /// Copies the entity and those attached to it, without `PrototypeTag` and cleanup components.
    Entity Clone(Entity original);

    /// Does nothing to an entity that is gone.
    void Destroy(Entity entity);

    bool Exists(Entity entity) const { return FindSlot(entity) != nullptr; }

    /// Makes room for that many entities in all, of any components, so that a crowd's entities come and go without the
    /// list of entities growing. Tables take their own room (`ReserveLike`, `MakeAhead`).
    void ReserveEntities(size_t count);
    /// Makes room for that many entities in all with the components that this one has, so that a kind of entity that
    /// piles up comes without its lists growing. Nothing for an entity that is gone.
    void ReserveLike(Entity entity, size_t count);
    /// How many entities with the components that this one has fit before their lists grow; 0 for one that is gone.
    size_t RoomLike(Entity entity) const;
    /// How many entities have exactly the components that this one has, itself among them; 0 for one that is gone.
    size_t CountLike(Entity entity) const;
    /// The rows that the table of entities with exactly these components has room for, made or made ahead; 0 when
    /// there is none.
    size_t Room(const ComponentSet& components) const;
    /// Lets the tables that entities like this one move to, by gaining or losing components, and those they move to
    /// from there, grow with this one's: once such a table holds more than a few, it takes room for a quarter of
    /// this one's at once. For a kind of entity that comes in crowds and passes through states (hurt, dying) whose
    /// tables would otherwise reach new highs by steps in the middle of play. A table that entities only pass through
    /// keeps its few rows. Nothing for an entity that is gone.
    void GrowChangesWith(Entity entity);
    /// Like the other, and makes at once, with room for their first few entities, the tables of the states that
    /// entities like this one may come to: one state of each way or none, in every mix (hurt and dying at once), so
    /// that the first to come to a state in the middle of play finds its table made. Only the first call for entities
    /// with these components makes them; the others only lead. The tables of the `crowded` states, each a change from
    /// this one's components, which much of a crowd is in at once, keep a quarter of this one's room from the start
    /// and take their share whenever it takes more, rather than by a step once the crowd first fills their few rows.
    void GrowChangesWith(Entity entity, std::span<const ComponentChanges> ways,
                         std::span<const ComponentChange> crowded = {});
    /// The same for entities yet to come with exactly these components: their table is made ahead (`MakeAhead`) and
    /// leads, and the tables of their states are made with it, so that the first of them, minutes into play for some
    /// kinds, makes none. Nothing but the lead for a table that leads already.
    void GrowChangesAhead(const ComponentSet& components, std::span<const ComponentChanges> ways,
                          std::span<const ComponentChange> crowded = {});
    /// Makes ahead of need, with room for that many, the table of entities with exactly these components, for a kind
    /// whose first would otherwise make it in the middle of play. Like those of `GrowChangesWith`, it joins the tables
    /// that queries walk only when an entity first comes to it. Nothing but the room for a table that exists.
    void MakeAhead(const ComponentSet& components, size_t rows);
    /// The components that the entity has; none for one that is gone.
    ComponentSet ComponentsOf(Entity entity) const
    {
        const Slot* slot = FindSlot(entity);
        return slot ? slot->table->components() : ComponentSet{};
    }
    int32_t entityCount() const { return static_cast<int32_t>(m_slots.size() - m_freeSlots.size()); }

    /// Every entity's index is below this, so an array of this size can be keyed by it.
    size_t indexLimit() const { return m_slots.size(); }
    /// How far the index limit may go before the list of entities grows (`ReserveEntities`).
    size_t indexRoom() const { return m_slots.capacity(); }

    void SetEnabled(Entity entity, bool enabled);
    bool IsEnabled(Entity entity) const { return Exists(entity) && !Has<DisabledTag>(entity); }

    /// False for an entity that is gone.
    template <class T>
    bool Has(Entity entity) const
    {
        return Find<T>(entity) != nullptr;
    }

    /// Null when the entity is gone or lacks the component.
    template <class T>
    const T* Find(Entity entity) const
    {
        const Slot* slot = FindSlot(entity);
        const TypedColumn<T>* column = slot ? slot->table->Find<T>() : nullptr;
        return column ? &column->values[slot->row] : nullptr;
    }

    template <class T>
    std::optional<T> TryGet(Entity entity) const
    {
        const T* component = Find<T>(entity);
        return component ? std::optional<T>(*component) : std::nullopt;
    }

    /// A copy of the component. Throws when the entity is gone or lacks it, as do `Read`, `Edit` and `Set`.
    template <class T>
    T Get(Entity entity) const
    {
        return Read<T>(entity);
    }

    /// The component in place, without a copy, for a buffer read often. Do not keep it over a structural change.
    template <class T>
    const T& Read(Entity entity) const
    {
        const T* component = Find<T>(entity);
        if (!component) {
            ThrowMissing(entity, typeid(T));
        }
        return *component;
    }

    /// The component, to change in place. Do not keep the reference over a structural change.
    template <class T>
    T& Edit(Entity entity)
    {
        const Slot* slot = FindSlot(entity);
        TypedColumn<T>* column = slot ? slot->table->Find<T>() : nullptr;
        if (!column) {
            ThrowMissing(entity, typeid(T));
        }
        column->version.store(m_version, std::memory_order_relaxed);
        return column->values[slot->row];
    }

    template <class T>
    void Set(Entity entity, T component)
    {
        Edit<T>(entity) = std::move(component);
    }

    /// Adds the component, or replaces the one that is there. Throws when the entity is gone.
    template <class T>
    void Add(Entity entity, T component = {})
    {
        Ensure<T>(entity) = std::move(component);
    }

    /// Like `Edit`, but first adds a default component when there is none.
    template <class T>
    T& Ensure(Entity entity)
    {
        if (!Has<T>(entity)) {
            AddComponents(entity, ComponentTypes::SetOf<T>());
        }
        return Edit<T>(entity);
    }

    /// Adds default components of those of `components` that the entity lacks, in one move: one table for the whole
    /// set, where adding them one at a time passed through a table for each. Throws when the entity is gone.
    void EnsureAll(Entity entity, const ComponentSet& components) { AddComponents(entity, components); }

    /// Removes those of the components that the entity has, if it exists.
    template <class... T>
    void Remove(Entity entity)
    {
        RemoveComponents(entity, ComponentTypes::SetOf<T...>());
    }

    /// Adds or replaces a `SharedComponent<T>`, reusing an equal value that another entity holds.
    template <class T>
    void SetShared(Entity entity, const T& value)
    {
        Add(entity, SharedComponent<T>{KeepShared(value)});
    }

    /// The value that `SetShared` gives the entities that it is given an equal one for, found or made. Held ahead of
    /// them, as a barrier's colliders are from the battle's start, it spares the first of them the heap.
    template <class T>
    std::shared_ptr<const T> KeepShared(const T& value)
    {
        auto& known = m_sharedValues[ComponentTypes::Of<SharedComponent<T>>()];
        std::erase_if(known, [](const auto& weak) { return weak.expired(); });
        for (const auto& weak : known) {
            auto held = std::static_pointer_cast<const T>(weak.lock());
            if (*held == value) {
                return held;
            }
        }
        auto made = std::make_shared<const T>(value);
        known.push_back(made);
        return made;
    }

    template <class T>
    T GetShared(Entity entity) const
    {
        const auto held = Get<SharedComponent<T>>(entity).value;
        return held ? *held : T{};
    }

    /// The entities that have all of `T`. Defined in EntityQuery.h.
    template <class... T>
    EntityQuery Query();

    /// Stamps every write. It grows with each system update, which is how a system tells what changed since its last.
    uint64_t version() const { return m_version; }
    void AdvanceVersion() { ++m_version; }

private:
    friend class EntityQuery;

    struct Slot {
        EntityTable* table = nullptr;
        uint32_t row = 0;
        int32_t version = 1;
    };

    const Slot* FindSlot(Entity entity) const
    {
        const auto index = static_cast<size_t>(entity.index);
        const bool live = index < m_slots.size() && m_slots[index].version == entity.version && m_slots[index].table;
        return live ? &m_slots[index] : nullptr;
    }

    [[noreturn]] void ThrowMissing(Entity entity, const std::type_info& type) const;
    void CheckNotWalking() const;
    Slot SlotOf(Entity entity) const;
    std::vector<Entity> AttachedTo(Entity entity) const;

    EntityTable& TableFor(const ComponentSet& components);
    Entity CreateIn(EntityTable& table, EntityTable* source = nullptr, size_t sourceRow = 0);
    Entity CloneOne(Entity original);
    void DestroyOne(Entity entity);
    void AddComponents(Entity entity, const ComponentSet& added);
    void RemoveComponents(Entity entity, const ComponentSet& removed);
    void MoveTo(Entity entity, const ComponentSet& components);
    void LeaveTable(Slot slot);
    void Free(Entity entity);

    std::vector<Slot, RoomAllocator<Slot>> m_slots;
    /// With the room of `m_slots`, so that letting an entity go takes nothing from the heap.
    std::vector<int32_t, RoomAllocator<int32_t>> m_freeSlots;
    /// A table is made ahead of need by `GrowChangesWith` and joins the walked ones when an entity first comes to
    /// it, so that the order in which queries walk the tables, and so the course of play, is as if it were made then.
    struct TableEntry {
        EntityTable* table = nullptr;
        /// Its place in `m_tablesAhead` while it waits there.
        std::optional<size_t> ahead;
    };

    EntityTable& TableAhead(const ComponentSet& components);
    /// Makes `leader` lead and the tables of every mix of its entities' states follow it.
    void MakeStatesOf(EntityTable& leader, std::span<const ComponentChanges> ways,
                      std::span<const ComponentChange> crowded);

    /// In the order in which queries walk them.
    std::vector<std::unique_ptr<EntityTable>> m_tables;
    std::vector<std::unique_ptr<EntityTable>> m_tablesAhead;
    size_t m_tablesWaiting = 0;
    std::unordered_map<ComponentSet, TableEntry> m_tablesBySet;
    std::unordered_map<ComponentId, std::vector<std::weak_ptr<const void>>> m_sharedValues;
    uint64_t m_version = 1;
    std::atomic<int32_t> m_walks{0};
};

} // namespace Engine
