/*
 * Finds the tables of the store whose components fit the query and hands their rows to a visitor
 * as chunks. Counting, snapshots and the search for a singleton all end in `VisitRange`, which
 * holds the store's walk counter up while it runs, so that a structural change made by the visitor
 * throws. `Room` only reads capacities and visits nothing.
 */
#include "engine/entities/EntityQuery.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {
namespace {

// Counts rather than flags, since walks nest and parallel slices overlap. The destructor also
// lowers the count when a visitor throws.
class WalkScope {
public:
    explicit WalkScope(std::atomic<int32_t>& walks) : m_walks(walks) { ++m_walks; }
    ~WalkScope() { --m_walks; }

private:
    std::atomic<int32_t>& m_walks;
};

} // namespace

int32_t EntityQuery::Count() const
{
    size_t count = 0;
    ForEachChunk([&](const EntityChunk& chunk) { count += chunk.size(); });
    return static_cast<int32_t>(count);
}

size_t EntityQuery::Room() const
{
    // A tag named in `With` or `WithAny` is no longer hidden: asking for `DisabledTag` still hides
    // prototypes.
    const ComponentSet hidden = ComponentTypes::SetOf<PrototypeTag, DisabledTag>() & ~(m_all | m_any);
    const ComponentSet excluded = m_none | hidden;
    size_t room = 0;
    for (const std::unique_ptr<EntityTable>& table : m_store->m_tables) {
        // Empty tables count here, unlike in a walk, because their room can fill later.
        room += Matches(*table, excluded) ? table->capacity() : 0;
    }
    return room;
}

std::vector<Entity> EntityQuery::Entities() const
{
    std::vector<Entity> entities;
    ForEachChunk([&](const EntityChunk& chunk) {
        entities.insert(entities.end(), chunk.entities().begin(), chunk.entities().end());
    });
    return entities;
}

EntityQuery EntityQuery::Adding(ComponentSet EntityQuery::* set, const ComponentSet& components) const
{
    EntityQuery query = *this;
    query.*set |= components;
    return query;
}

bool EntityQuery::Matches(const EntityTable& table, const ComponentSet& excluded) const
{
    const ComponentSet& components = table.components();
    if ((components & m_all) != m_all || (components & excluded).any()) {
        return false;
    }
    // An empty `m_any` sets no condition.
    if (m_any.any() && (components & m_any).none()) {
        return false;
    }
    return !m_changedSince || table.ChangedSince(m_changed, *m_changedSince);
}

Entity EntityQuery::SingleEntity() const
{
    Entity single;
    ForEach([&](Entity entity) {
        if (!single.IsNull()) {
            throw std::logic_error("More than one entity has a component that should be a singleton");
        }
        single = entity;
    });
    return single;
}

void EntityQuery::VisitRange(size_t first, size_t end, const std::function<void(const EntityChunk&)>& visit) const
{
    const WalkScope scope(m_store->m_walks);
    const ComponentSet hidden = ComponentTypes::SetOf<PrototypeTag, DisabledTag>() & ~(m_all | m_any);
    const ComponentSet excluded = m_none | hidden;

    size_t tableStart = 0;
    for (const std::unique_ptr<EntityTable>& table : m_store->m_tables) {
        if (table->size() == 0 || !Matches(*table, excluded)) {
            continue;
        }
        // For matching tables of 3 and 5 entities and the range [2, 6), the first gives row 2
        // alone and the second its rows 0 to 2, with 3 as first index.
        const size_t from = std::max(first, tableStart);
        const size_t to = std::min(end, tableStart + table->size());
        if (from < to) {
            visit(EntityChunk(*table, from - tableStart, to - from, from, m_store->version()));
        }
        tableStart += table->size();
    }
}

} // namespace Engine
