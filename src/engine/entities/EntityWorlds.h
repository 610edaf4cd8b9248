#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "engine/entities/EntityWorld.h"

#include <string>
#include <vector>

namespace Engine {

/// The worlds that the frame loop drives, as `Service<EntityWorlds>()`. A world leaves when it is disposed.
class EntityWorlds {
public:
    EntityWorlds();
    ~EntityWorlds();

    /// An empty world with the engine's fixed time step and longest frame.
    Shared<EntityWorld> Create(std::string name);

    /// The newest world that is not disposed, or null.
    Shared<EntityWorld> defaultWorld() const;

    /// Those that are not disposed, oldest first.
    std::vector<Shared<EntityWorld>> All() const;

private:
    void Simulate();
    void Present();

    std::vector<Shared<EntityWorld>> m_worlds;
    Subscription m_simulation;
    Subscription m_presentation;
};

} // namespace Engine
