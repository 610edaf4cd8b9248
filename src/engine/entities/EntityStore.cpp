/*
 * Keeps each entity as a row in the table of its exact component set, and a slot that tells its
 * table, row and version. Gaining or losing components, disabling and destroying all come to
 * `MoveTo`, which carries the row to another table or frees the slot. Tables made ahead wait apart
 * from those that queries walk until `TableFor` is asked for their set. A handle is good only
 * while its version equals the slot's.
 */
#include "engine/entities/EntityStore.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

namespace Engine {

Entity EntityStore::Clone(Entity original)
{
    // Each original and its clone have the same place in the two lists, which is how links are
    // translated below.
    std::vector<Entity> originals = AttachedTo(original);
    const Entity root = CloneOne(original);
    if (!Has<AttachedEntities>(root)) {
        return root;
    }

    std::vector<Entity> clones;
    for (const Entity attached : originals) {
        clones.push_back(CloneOne(attached));
    }
    Set(root, AttachedEntities{clones});

    // The root joins both lists last, so that links to it are translated too. A parent outside the
    // lists, such as one the root itself hangs from, stays as it was copied.
    originals.push_back(original);
    clones.push_back(root);
    for (const Entity clone : clones) {
        const ParentLink* link = Find<ParentLink>(clone);
        const auto parent = link ? std::ranges::find(originals, link->parent) : originals.end();
        if (parent != originals.end()) {
            Set(clone, ParentLink{clones[static_cast<size_t>(parent - originals.begin())]});
        }
    }
    return root;
}

void EntityStore::Destroy(Entity entity)
{
    // The list is a copy, as the moves of rows that follow would end the life of one read in
    // place.
    for (const Entity attached : AttachedTo(entity)) {
        DestroyOne(attached);
    }
    DestroyOne(entity);
}

void EntityStore::SetEnabled(Entity entity, bool enabled)
{
    const auto apply = [this, enabled](Entity member) {
        if (enabled) {
            Remove<DisabledTag>(member);
        } else {
            Add<DisabledTag>(member);
        }
    };
    // Most entities have nothing attached, and a pooled one is enabled and disabled often: no list for them.
    if (Has<AttachedEntities>(entity)) {
        for (const Entity member : AttachedTo(entity)) {
            apply(member);
        }
    }
    apply(entity);
}

void EntityStore::ThrowMissing(Entity entity, const std::type_info& type) const
{
    // Throws first for an entity that is gone, so that the message below is only about a missing
    // component.
    SlotOf(entity);
    throw std::invalid_argument(fmt::format("{} has no component {}", entity.ToString(), type.name()));
}

void EntityStore::CheckNotWalking() const
{
    if (m_walks.load(std::memory_order_relaxed) != 0) {
        throw std::logic_error("A structural change during a query's walk: record it as a command, or walk a snapshot");
    }
}

EntityStore::Slot EntityStore::SlotOf(Entity entity) const
{
    const Slot* slot = FindSlot(entity);
    if (!slot) {
        throw std::invalid_argument(entity.ToString() + " does not exist");
    }
    return *slot;
}

std::vector<Entity> EntityStore::AttachedTo(Entity entity) const
{
    std::vector<Entity> attached = TryGet<AttachedEntities>(entity).value_or(AttachedEntities{}).entities;
    // A destroyed entity that still has cleanup components exists, with the tag, until they are
    // removed.
    std::erase_if(attached, [&](Entity member) { return !Exists(member) || Has<DestroyedTag>(member); });
    return attached;
}

void EntityStore::ReserveEntities(size_t count)
{
    m_slots.reserve(count);
    m_freeSlots.reserve(m_slots.capacity());
}

void EntityStore::ReserveLike(Entity entity, size_t count)
{
    if (const Slot* slot = FindSlot(entity)) {
        slot->table->Reserve(count);
    }
}

size_t EntityStore::RoomLike(Entity entity) const
{
    const Slot* slot = FindSlot(entity);
    return slot ? slot->table->capacity() : 0;
}

size_t EntityStore::CountLike(Entity entity) const
{
    const Slot* slot = FindSlot(entity);
    return slot ? slot->table->size() : 0;
}

size_t EntityStore::Room(const ComponentSet& components) const
{
    const auto found = m_tablesBySet.find(components);
    // An entry can be there without a table, since it is made before its table is.
    return found != m_tablesBySet.end() && found->second.table ? found->second.table->capacity() : 0;
}

void EntityStore::GrowChangesWith(Entity entity)
{
    if (const Slot* slot = FindSlot(entity)) {
        slot->table->Lead();
    }
}

void EntityStore::GrowChangesWith(Entity entity, std::span<const ComponentChanges> ways,
                                  std::span<const ComponentChange> crowded)
{
    const Slot* slot = FindSlot(entity);
    // A table that leads already, even through the form without ways, gets no states made here.
    if (!slot || slot->table->leads()) {
        GrowChangesWith(entity);
        return;
    }
    MakeStatesOf(*slot->table, ways, crowded);
}

void EntityStore::GrowChangesAhead(const ComponentSet& components, std::span<const ComponentChanges> ways,
                                   std::span<const ComponentChange> crowded)
{
    const auto found = m_tablesBySet.find(components);
    EntityTable& leader =
        found != m_tablesBySet.end() && found->second.table ? *found->second.table : TableAhead(components);
    if (leader.leads()) {
        return;
    }
    leader.Reserve(1);
    MakeStatesOf(leader, ways, crowded);
}

void EntityStore::MakeStatesOf(EntityTable& leader, std::span<const ComponentChanges> ways,
                               std::span<const ComponentChange> crowded)
{
    leader.Lead();
    // Every mix, counted as a number whose digits are the state reached along each way, 0 for none.
    std::vector<size_t> reached(ways.size(), 0);
    for (;;) {
        ComponentSet added;
        ComponentSet removed;
        for (size_t way = 0; way < ways.size(); ++way) {
            if (reached[way] > 0) {
                added |= ways[way][reached[way] - 1].added;
                removed |= ways[way][reached[way] - 1].removed;
            }
        }
        // Removal wins: a component that one way adds and another removes is absent from the mix.
        const ComponentSet components = (leader.components() | added) & ~removed;
        // Compares whole resulting sets, so a crowded state covers that very mix and not the mixes
        // that add more to it.
        const auto isCrowded = [&](const ComponentChange& state) {
            return ((leader.components() | state.added) & ~state.removed) == components;
        };
        // The mix of all zeros, and any other that changes nothing, is the leader itself, which
        // must not follow itself.
        if (components != leader.components()) {
            EntityTable& state = TableAhead(components);
            if (std::ranges::any_of(crowded, isCrowded)) {
                state.FollowInCrowds(leader);
            } else {
                state.Follow(leader);
            }
        }
        // Adds one to the number, lowest digit first, with a carry. Ways of 2 and 1 states give 3
        // * 2 = 6 mixes: 00, 10, 20, 01, 11, 21. Once the carry leaves the last way, all have been
        // seen; with no ways that is after the first round.
        size_t way = 0;
        while (way < ways.size() && ++reached[way] > ways[way].size()) {
            reached[way] = 0;
            ++way;
        }
        if (way == ways.size()) {
            break;
        }
    }
    // Room among the walked for those that wait, so that joining them takes nothing from the heap.
    m_tables.reserve(m_tables.size() + m_tablesWaiting);
}

void EntityStore::MakeAhead(const ComponentSet& components, size_t rows)
{
    const auto found = m_tablesBySet.find(components);
    EntityTable& table =
        found != m_tablesBySet.end() && found->second.table ? *found->second.table : TableAhead(components);
    table.Reserve(rows);
    // Room among the walked for those that wait, so that joining them takes nothing from the heap.
    m_tables.reserve(m_tables.size() + m_tablesWaiting);
}

EntityTable& EntityStore::TableAhead(const ComponentSet& components)
{
    CheckNotWalking();
    TableEntry& entry = m_tablesBySet[components];
    if (!entry.table) {
        // The place stays right because nothing is erased from `m_tablesAhead`. Tables that have
        // joined leave a null there, so the number still waiting is counted apart.
        entry.ahead = m_tablesAhead.size();
        entry.table = m_tablesAhead.emplace_back(std::make_unique<EntityTable>(components)).get();
        ++m_tablesWaiting;
    }
    return *entry.table;
}

EntityTable& EntityStore::TableFor(const ComponentSet& components)
{
    CheckNotWalking();
    TableEntry& entry = m_tablesBySet[components];
    if (!entry.table) {
        entry.table = m_tables.emplace_back(std::make_unique<EntityTable>(components)).get();
    } else if (entry.ahead) {
        // Only the owning pointer moves; the table stays where it is in memory, and so references
        // to it hold.
        m_tables.push_back(std::move(m_tablesAhead[*entry.ahead]));
        entry.ahead.reset();
        --m_tablesWaiting;
    }
    return *entry.table;
}

Entity EntityStore::CreateIn(EntityTable& table, EntityTable* source, size_t sourceRow)
{
    if (m_freeSlots.empty()) {
        m_slots.emplace_back();
        // As many slots may be free at once as there are.
        m_freeSlots.reserve(m_slots.capacity());
        // A new slot goes through the free list like a used one, so both are taken the same way.
        // The index freed last is the first to be used again.
        m_freeSlots.push_back(static_cast<int32_t>(m_slots.size() - 1));
    }
    const int32_t index = m_freeSlots.back();
    m_freeSlots.pop_back();

    Slot& slot = m_slots[static_cast<size_t>(index)];
    slot.table = &table;
    // The row that `Append` is about to fill: 3 in a table that holds 3.
    slot.row = static_cast<uint32_t>(table.size());
    const Entity entity{index, slot.version};
    table.Append(entity, source, sourceRow, EntityTable::Transfer::Copy, m_version);
    return entity;
}

Entity EntityStore::CloneOne(Entity original)
{
    const Slot slot = SlotOf(original);
    const ComponentSet leftOut = ComponentTypes::cleanupTypes() | ComponentTypes::SetOf<PrototypeTag>();
    // When the original has nothing that is left out, its own table is both source and target.
    return CreateIn(TableFor(slot.table->components() & ~leftOut), slot.table, slot.row);
}

void EntityStore::DestroyOne(Entity entity)
{
    const Slot* slot = FindSlot(entity);
    if (!slot) {
        return;
    }
    // With no cleanup components only the tag is left, and `MoveTo` frees the entity at once.
    // Destroying one that already waits with its tag changes nothing.
    const ComponentSet kept = slot->table->components() & ComponentTypes::cleanupTypes();
    MoveTo(entity, kept | ComponentTypes::SetOf<DestroyedTag>());
}

void EntityStore::AddComponents(Entity entity, const ComponentSet& added)
{
    MoveTo(entity, SlotOf(entity).table->components() | added);
}

void EntityStore::RemoveComponents(Entity entity, const ComponentSet& removed)
{
    if (const Slot* slot = FindSlot(entity)) {
        MoveTo(entity, slot->table->components() & ~removed);
    }
}

void EntityStore::MoveTo(Entity entity, const ComponentSet& components)
{
    // A copy, because the slot is overwritten below while the old table and row are still needed.
    const Slot from = SlotOf(entity);
    // Adding what is there or removing what is not ends here, before the check for walks.
    if (components == from.table->components()) {
        return;
    }
    const bool isDestroyed = components[ComponentTypes::Of<DestroyedTag>()];
    // Relies on `DestroyedTag` being a cleanup type itself, so that a count of 1 means the tag
    // alone. With one other cleanup component the count is 2 and the entity moves; removing that
    // component later brings it here again and frees it.
    if (isDestroyed && (components & ComponentTypes::cleanupTypes()).count() == 1) {
        Free(entity);
        return;
    }

    EntityTable& table = TableFor(components);
    table.GrowForOneFrom(*from.table);
    Slot& slot = m_slots[static_cast<size_t>(entity.index)];
    slot.table = &table;
    slot.row = static_cast<uint32_t>(table.size());
    table.Append(entity, from.table, from.row, EntityTable::Transfer::Move, m_version);
    // Last, since the append takes the components out of the old row, which has to be there until
    // then.
    LeaveTable(from);
}

void EntityStore::LeaveTable(Slot slot)
{
    slot.table->RemoveSwapBack(slot.row, m_version);
    // The table's last entity has filled the gap and its slot must learn the new row. Of 5 rows,
    // removing row 1 leaves 4 and puts the entity of row 4 in row 1; removing row 4 moves nobody.
    if (slot.row < slot.table->size()) {
        m_slots[static_cast<size_t>(slot.table->entities()[slot.row].index)].row = slot.row;
    }
}

void EntityStore::Free(Entity entity)
{
    // Freeing asks for no table, so the check that `TableFor` makes for other moves is made here.
    CheckNotWalking();
    Slot& slot = m_slots[static_cast<size_t>(entity.index)];
    LeaveTable(slot);
    slot.table = nullptr;
    // The new version makes old handles to this slot fail in `FindSlot`. After the largest value
    // it starts again at 1, which avoids an overflow.
    slot.version = slot.version == std::numeric_limits<int32_t>::max() ? 1 : slot.version + 1;
    m_freeSlots.push_back(entity.index);
}

} // namespace Engine
