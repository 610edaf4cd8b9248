#pragma once

#include "engine/entities/EntityCommands.h"
#include "engine/entities/EntityQuery.h"
#include "engine/entities/EntitySystem.h"

#include <memory>
#include <string>
#include <typeindex>

namespace Engine {

class EntityConversion;

/// Entities, and the systems that run on them. `EntityWorlds` makes one that the frame loop drives.
///
/// A frame is `Simulate`, which runs `fixedStep()` once for each step that has become due, then `simulation()` and
/// `lateSimulation()`, and plays `commands()`; and later `Present`, which runs `presentation()`.
class EntityWorld : public EntityStore {
public:
    explicit EntityWorld(std::string name = {});
    ~EntityWorld();

    const std::string& name() const { return m_name; }

    /// The world's system of that class, created at the first call. It runs only once a group lists it.
    template <class T>
    T& System()
    {
        if (T* system = FindSystem<T>()) {
            return *system;
        }
        return static_cast<T&>(Adopt(typeid(T), std::make_unique<T>()));
    }

    template <class T>
    T* FindSystem() const
    {
        const auto found = m_systemsByType.find(typeid(T));
        return found == m_systemsByType.end() ? nullptr : static_cast<T*>(found->second);
    }

    /// Ends the world's system of that class and takes it out of every group; a later `System<T>()` makes a new one.
    /// False when there is none. Its object lives to the end of the frame, so that a system may destroy itself, or
    /// another, from its update.
    template <class T>
    bool DestroySystem()
    {
        return DestroySystem(typeid(T));
    }
    bool DestroySystem(std::type_index type);

    SystemGroup& fixedStep() { return m_fixedStep; }
    SystemGroup& simulation() { return m_simulation; }
    SystemGroup& lateSimulation() { return m_lateSimulation; }
    SystemGroup& presentation() { return m_presentation; }

    /// Played at the end of the frame's simulation.
    EntityCommands& commands() { return m_commands; }

    /// Played at the end of each fixed step.
    EntityCommands& fixedStepCommands() { return m_fixedStepCommands; }

    /// What `EntityConversion` runs, in this order. A library adds its own when its systems are created.
    using ConversionStep = std::function<void(EntityConversion&)>;
    std::vector<ConversionStep>& conversionSteps() { return m_conversionSteps; }

    const WorldTime& time() const { return m_time; }

    float fixedTimeStep() const { return m_fixedTimeStep; }
    void SetFixedTimeStep(float seconds);

    /// A longer frame counts as this long, which bounds the fixed steps that it runs.
    float maximumDeltaTime() const { return m_maximumDeltaTime; }
    void SetMaximumDeltaTime(float seconds) { m_maximumDeltaTime = seconds; }

    void Simulate(float deltaTime);
    void Present();

    /// Ends the systems, the newest first. A system may call it: the rest of the frame is then skipped.
    void Dispose();
    bool IsDisposed() const { return m_disposed; }

private:
    EntitySystem& Adopt(std::type_index type, std::unique_ptr<EntitySystem> system);

    std::string m_name;
    std::vector<std::unique_ptr<EntitySystem>> m_systems;
    std::unordered_map<std::type_index, EntitySystem*> m_systemsByType;
    /// Destroyed systems, freed once the frame's updates have returned.
    std::vector<std::unique_ptr<EntitySystem>> m_destroyedSystems;
    SystemGroup m_fixedStep;
    SystemGroup m_simulation;
    SystemGroup m_lateSimulation;
    SystemGroup m_presentation;
    EntityCommands m_commands;
    EntityCommands m_fixedStepCommands;
    std::vector<ConversionStep> m_conversionSteps;
    WorldTime m_time;
    double m_lastFixedStepTime = 0;
    float m_fixedTimeStep = 1.0f / 60;
    float m_maximumDeltaTime = 1.0f / 3;
    bool m_disposed = false;
};

template <class... T>
void SystemGroup::Add()
{
    (Add(world().System<T>()), ...);
}

} // namespace Engine
