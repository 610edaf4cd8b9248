#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

class EntityWorld;

/// A world's time. Inside the fixed-step group it is the time of the step.
struct WorldTime {
    double elapsed = 0;
    float delta = 0;
};

/// One pass over a world's entities. The world owns one system of each class, and runs those that a group lists. An
/// exception in `OnUpdate` is logged, and the next system runs.
class EntitySystem {
public:
    EntitySystem() = default;
    EntitySystem(const EntitySystem&) = delete;
    EntitySystem& operator=(const EntitySystem&) = delete;
    virtual ~EntitySystem() = default;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    /// Known from `OnCreate` on.
    EntityWorld& world() const { return *m_world; }

    void Update();

protected:
    virtual void OnCreate() {}
    virtual void OnUpdate() = 0;
    virtual void OnDestroy() {}

    float deltaTime() const;

    /// The world's version during this system's previous update, for `EntityQuery::ChangedSince`.
    uint64_t lastVersion() const { return m_lastVersion; }

private:
    friend class EntityWorld;

    EntityWorld* m_world = nullptr;
    uint64_t m_lastVersion = 0;
    bool m_enabled = true;
};

/// Runs its systems in the order in which they were added.
class SystemGroup : public EntitySystem {
public:
    /// Appends the world's systems of these classes, creating them where needed. Defined in EntityWorld.h.
    template <class... T>
    void Add();

    /// A system that is listed already keeps its place.
    void Add(EntitySystem& system);
    void Remove(EntitySystem& system);

protected:
    void OnUpdate() override;

private:
    /// A removed system leaves a null, so that a running update keeps its place, until the update returns.
    std::vector<EntitySystem*> m_members;
    int32_t m_updating = 0;
};

} // namespace Engine
