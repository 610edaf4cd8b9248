#pragma once

#include "engine/core/math/Bounds.h"
#include "engine/scene/Behaviour.h"

namespace GOUtility {

/// Marks a moving object for the box-tree culling viewer, with the box it keeps to as the scene's tools measured it.
class CullingBounds final : public Engine::Behaviour {
    ENGINE_TYPE(CullingBounds, Engine::Behaviour);

public:
    Engine::Bounds m_bounds;
};

} // namespace GOUtility
