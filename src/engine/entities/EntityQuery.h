#pragma once

#include "engine/entities/EntityStore.h"
#include "engine/entities/Jobs.h"

#include <limits>
#include <tuple>

namespace Engine {

/// A run of a query's entities that have the same components, each component as one array.
class EntityChunk {
public:
    EntityChunk(const EntityTable& table, size_t firstRow, size_t size, size_t firstIndex, uint64_t version)
        : m_table(&table), m_firstRow(firstRow), m_size(size), m_firstIndex(firstIndex), m_version(version)
    {}

    size_t size() const { return m_size; }

    /// The place of the chunk's first entity in the query's order.
    size_t firstIndex() const { return m_firstIndex; }

    std::span<const Entity> entities() const { return m_table->entities().subspan(m_firstRow, m_size); }

    template <class T>
    bool Has() const
    {
        return m_table->Find<T>() != nullptr;
    }

    /// Whether, after that version, one of `T` was opened for writing here or an entity came or went, as
    /// `EntityQuery::ChangedSince` asks of a whole query: a pass over several components can tell which changed.
    template <class... T>
    bool ChangedSince(uint64_t version) const
    {
        return m_table->ChangedSince(ComponentTypes::SetOf<T...>(), version);
    }

    /// Empty when these entities lack the component.
    template <class T>
    std::span<const T> Read() const
    {
        const TypedColumn<T>* column = m_table->Find<T>();
        return column ? std::span<const T>(column->values).subspan(m_firstRow, m_size) : std::span<const T>();
    }

    /// Like `Read`, and marks the component as changed.
    template <class T>
    std::span<T> Write() const
    {
        TypedColumn<T>* column = m_table->Find<T>();
        if (!column) {
            return {};
        }
        column->version.store(m_version, std::memory_order_relaxed);
        return std::span<T>(column->values).subspan(m_firstRow, m_size);
    }

private:
    const EntityTable* m_table;
    size_t m_firstRow;
    size_t m_size;
    size_t m_firstIndex;
    uint64_t m_version;
};

namespace Detail {

/// What one parameter of a walk's function asks for, and how it is fetched.
template <class Parameter>
struct WalkParameter {
    static constexpr bool kIsOptional = std::is_pointer_v<Parameter>;
    using Pointee = std::remove_pointer_t<std::remove_reference_t<Parameter>>;
    using Type = std::remove_const_t<Pointee>;
    static constexpr bool kIsEntity = std::is_same_v<Type, Entity>;
    static constexpr bool kIsWritten = !std::is_const_v<Pointee> && (kIsOptional || std::is_reference_v<Parameter>);

    static ComponentSet Required()
    {
        if constexpr (kIsEntity || kIsOptional) {
            return {};
        } else {
            return ComponentTypes::SetOf<Type>();
        }
    }

    static auto* Open(const EntityChunk& chunk)
    {
        if constexpr (kIsEntity) {
            return chunk.entities().data();
        } else if constexpr (kIsWritten) {
            return chunk.Write<Type>().data();
        } else {
            return chunk.Read<Type>().data();
        }
    }

    static Parameter At(auto* array, size_t row)
    {
        if constexpr (kIsOptional) {
            return array ? array + row : nullptr;
        } else {
            return array[row];
        }
    }
};

template <class Method>
struct Walker;

template <class Function, class... Parameters>
struct Walker<void (Function::*)(Parameters...) const> {
    static ComponentSet Required() { return (ComponentSet() | ... | WalkParameter<Parameters>::Required()); }

    static void Walk(const EntityChunk& chunk, const Function& function)
    {
        const auto walk = [&function, size = chunk.size()](auto*... arrays) {
            for (size_t row = 0; row < size; ++row) {
                function(WalkParameter<Parameters>::At(arrays, row)...);
            }
        };
        walk(WalkParameter<Parameters>::Open(chunk)...);
    }
};

template <class Function>
using WalkerOf = Walker<decltype(&Function::operator())>;

} // namespace Detail

/// Picks entities by their components. It is a cheap value: make one where it is needed. Its order stays the same until
/// the next structural change. Prototypes and disabled entities are left out unless their tag is asked for.
///
///     world.Query<Monster>().Without<Dead>().ForEach([&](Entity entity, Position& position, const Speed& speed) {});
///
/// The function's parameters add to the query: `T&` is written, `const T&` and `T` are read, a pointer is optional and
/// null for an entity without it, and `Entity` is the entity itself.
class EntityQuery {
public:
    explicit EntityQuery(EntityStore& store) : m_store(&store) {}

    template <class... T>
    [[nodiscard]] EntityQuery With() const
    {
        return Adding(&EntityQuery::m_all, ComponentTypes::SetOf<T...>());
    }

    /// At least one of them.
    template <class... T>
    [[nodiscard]] EntityQuery WithAny() const
    {
        return Adding(&EntityQuery::m_any, ComponentTypes::SetOf<T...>());
    }

    template <class... T>
    [[nodiscard]] EntityQuery Without() const
    {
        return Adding(&EntityQuery::m_none, ComponentTypes::SetOf<T...>());
    }

    /// Only the tables in which, after that version, one of `T` was opened for writing or an entity came or went. A
    /// system passes its `lastVersion()`.
    template <class... T>
    [[nodiscard]] EntityQuery ChangedSince(uint64_t version) const
    {
        EntityQuery query = Adding(&EntityQuery::m_changed, ComponentTypes::SetOf<T...>());
        query.m_changedSince = version;
        return query;
    }

    int32_t Count() const;
    /// How many entities the tables that match have room for, so that what is kept beside them can grow ahead.
    size_t Room() const;
    bool IsEmpty() const { return Count() == 0; }

    /// A snapshot, to walk while making structural changes.
    std::vector<Entity> Entities() const;

    /// A snapshot of the entities whose shared component has that value.
    template <class T>
    std::vector<Entity> EntitiesSharing(const T& value) const
    {
        std::vector<Entity> found;
        ForEach([&](Entity entity, const SharedComponent<T>& held) {
            if (held.value && *held.value == value) {
                found.push_back(entity);
            }
        });
        return found;
    }

    /// The component of the one entity that has it. Nothing when there is none; throws when there are several.
    template <class T>
    std::optional<T> Singleton() const
    {
        return m_store->TryGet<T>(With<T>().SingleEntity());
    }

    template <class Function>
    void ForEach(const Function& function) const
    {
        using Walker = Detail::WalkerOf<Function>;
        Adding(&EntityQuery::m_all, Walker::Required()).ForEachChunk([&](const EntityChunk& chunk) {
            Walker::Walk(chunk, function);
        });
    }

    /// Like `ForEach`, on the workers when there are enough entities to pay for that. The function may write its own
    /// entity's components, read what nobody writes, and record commands.
    template <class Function>
    void ParallelForEach(const Function& function) const
    {
        using Walker = Detail::WalkerOf<Function>;
        Adding(&EntityQuery::m_all, Walker::Required()).ParallelForEachChunk([&](const EntityChunk& chunk) {
            Walker::Walk(chunk, function);
        });
    }

    template <class Function>
    void ForEachChunk(const Function& function) const
    {
        VisitRange(0, std::numeric_limits<size_t>::max(), std::cref(function));
    }

    /// `slices` of 0 chooses by the number of entities.
    template <class Function>
    void ParallelForEachChunk(const Function& function, int32_t slices = 0) const
    {
        const auto count = static_cast<size_t>(Count());
        Jobs::ForRanges(count, slices > 0 ? slices : Jobs::SliceCount(count, kMinimumSlice),
                        [&](size_t first, size_t end) { VisitRange(first, end, std::cref(function)); });
    }

private:
    /// Waking a worker costs about as much as a simple pass over this many entities.
    static constexpr size_t kMinimumSlice = 4096;

    EntityQuery Adding(ComponentSet EntityQuery::* set, const ComponentSet& components) const;
    bool Matches(const EntityTable& table, const ComponentSet& excluded) const;
    Entity SingleEntity() const;

    /// Visits the entities whose places in the query's order are in [first, end).
    void VisitRange(size_t first, size_t end, const std::function<void(const EntityChunk&)>& visit) const;

    EntityStore* m_store;
    ComponentSet m_all;
    ComponentSet m_any;
    ComponentSet m_none;
    ComponentSet m_changed;
    std::optional<uint64_t> m_changedSince;
};

template <class... T>
EntityQuery EntityStore::Query()
{
    return EntityQuery(*this).With<T...>();
}

} // namespace Engine
