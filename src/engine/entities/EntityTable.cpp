/*
 * Numbers component types in one locked registry, and stores entities as rows that run in parallel
 * through an entity list and one column for each component. Each change to a table touches every
 * one of its columns and the entity list alike, so that one row number stays valid across them
 * all. Tables can also take their room in proportion to a leader table, which passes its growth on
 * to the followers listed with it.
 */
#include "engine/entities/EntityTable.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <stdexcept>

namespace Engine {
namespace {

/// Locked, since a job may be the first to use a type. Its room is fixed, so that a type's first use, which may come
/// in the middle of a battle, takes nothing from the heap.
struct TypeRegistry {
    std::mutex mutex;
    std::array<ComponentTypes::ColumnFactory, kMaxComponentTypes> factories{};
    size_t count = 0;
    ComponentSet cleanupTypes;
};

// Built at the first call, so that a type registered during static initialization finds it ready.
TypeRegistry& EntityTableRegistry()
{
    static TypeRegistry registry;
    return registry;
}

} // namespace

ComponentId ComponentTypes::Register(ColumnFactory factory, bool isCleanup)
{
    TypeRegistry& registry = EntityTableRegistry();
    const std::scoped_lock lock(registry.mutex);
    const size_t id = registry.count;
    // Ids run from 0 to kMaxComponentTypes - 1. The check comes before any change, so a refused
    // type leaves the registry as it was.
    if (id == kMaxComponentTypes) {
        throw std::length_error("Too many entity component types: raise kMaxComponentTypes");
    }
    registry.factories[id] = factory;
    ++registry.count;
    registry.cleanupTypes[id] = isCleanup;
    return static_cast<ComponentId>(id);
}

ComponentSet ComponentTypes::cleanupTypes()
{
    const std::scoped_lock lock(EntityTableRegistry().mutex);
    return EntityTableRegistry().cleanupTypes;
}

std::unique_ptr<ComponentColumn> ComponentTypes::MakeColumn(ComponentId id)
{
    TypeRegistry& registry = EntityTableRegistry();
    const std::scoped_lock lock(registry.mutex);
    if (id >= registry.count) {
        throw std::out_of_range("Not an entity component type");
    }
    // The factory runs with the lock held and the mutex is not recursive, so a factory must not
    // register a type or make another column.
    return registry.factories[id]();
}

// Lists the ids beside the sparse column array, so that the other methods visit just the columns
// that exist; the rest stay null.
EntityTable::EntityTable(const ComponentSet& components) : m_components(components)
{
    for (ComponentId id = 0; id < kMaxComponentTypes; ++id) {
        if (components[id]) {
            m_ids.push_back(id);
            m_columns[id] = ComponentTypes::MakeColumn(id);
        }
    }
}

bool EntityTable::ChangedSince(const ComponentSet& components, uint64_t version) const
{
    // The comparison is strict: a write stamped 7 is no change since 7, but is one since 6. An
    // entity that came or went counts whichever components are asked for, and components that the
    // table lacks are ignored.
    return m_orderVersion > version || std::ranges::any_of(m_ids, [&](ComponentId id) {
               return components[id] && m_columns[id]->version.load(std::memory_order_relaxed) > version;
           });
}

void EntityTable::Append(Entity entity, EntityTable* source, size_t row, Transfer transfer, uint64_t version)
{
    for (const ComponentId id : m_ids) {
        ComponentColumn* from = source ? source->m_columns[id].get() : nullptr;
        if (!from) {
            m_columns[id]->AppendDefault();
        } else if (transfer == Transfer::Move) {
            // Leaves a moved-from value in the source's row, which stays there until the source
            // removes that row.
            m_columns[id]->AppendMoved(*from, row);
        } else {
            m_columns[id]->AppendCopy(*from, row);
        }
    }
    m_entities.push_back(entity);
    m_orderVersion = version;
}

void EntityTable::Reserve(size_t rows)
{
    // The entity list's capacity stands for that of all columns. When it suffices, the followers
    // are not visited either.
    if (m_entities.capacity() >= rows) {
        return;
    }
    m_entities.reserve(rows);
    for (const ComponentId id : m_ids) {
        m_columns[id]->Reserve(rows);
    }
    for (EntityTable* follower : m_crowdedFollowers) {
        // Room for 4096 rows here gives each listed follower room for 1024.
        follower->Reserve(rows / 4);
    }
}

void EntityTable::Follow(const EntityTable& leader)
{
    if (!m_leader) {
        m_leader = &leader;
    }
    Reserve(kRowsBeforeFollowing);
}

void EntityTable::FollowInCrowds(EntityTable& leader)
{
    Follow(leader);
    // Stops when the table already follows another leader, or when the given one does not lead, so
    // neither is listed for a share.
    if (m_leader != &leader || leader.m_leader != &leader) {
        return;
    }
    if (std::ranges::find(leader.m_crowdedFollowers, this) == leader.m_crowdedFollowers.end()) {
        leader.m_crowdedFollowers.push_back(this);
    }
    Reserve(leader.capacity() / 4);
}

void EntityTable::GrowForOneFrom(const EntityTable& source)
{
    if (!m_leader) {
        m_leader = source.m_leader;
    }
    // A full follower with room for 16 rows, whose leader has room for 4096, goes to max(32, 1024)
    // = 1024. Doubling wins when the leader is small. Below kRowsBeforeFollowing, or without a
    // leader, the lists grow by themselves as rows are appended.
    if (m_leader && m_leader != this && size() == capacity() && capacity() >= kRowsBeforeFollowing) {
        Reserve(std::max(2 * capacity(), m_leader->capacity() / 4));
    }
}

// The last entity takes the freed row: removing row 0 of A, B, C leaves C, B. A row number held
// for the moved entity is stale afterwards. The row must exist.
void EntityTable::RemoveSwapBack(size_t row, uint64_t version)
{
    for (const ComponentId id : m_ids) {
        m_columns[id]->RemoveSwapBack(row);
    }
    m_entities[row] = m_entities.back();
    m_entities.pop_back();
    m_orderVersion = version;
}

} // namespace Engine
