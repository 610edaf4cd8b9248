#pragma once

#include "engine/core/math/Bounds.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace Engine {
class SceneObject;
} // namespace Engine

namespace GOUtility {

/// Switches a list of objects with itself: on while it is enabled, off while it is not, and back to the state that
/// the scene's tools recorded for each when it ends.
class SceneObjectNodeRef final : public Engine::Behaviour {
    ENGINE_TYPE(SceneObjectNodeRef, Engine::Behaviour);

public:
    struct Item {
        ENGINE_STRUCT(Item);

        Engine::Ref<Engine::SceneObject> sceneObject;
        /// The object's own active state as recorded.
        bool activeSelf = false;
    };

    /// Shown by the scene's tools, with the listed renderers' boxes, while `showBounds` is set.
    Engine::Bounds bounds;
    bool showBounds = false;
    std::vector<Item> sceneObjects;

protected:
    void OnEnabled() override { SetAll(true); }
    void OnDisabled() override { SetAll(false); }
    void OnTeardown() override;

private:
    void SetAll(bool active) const;
};

} // namespace GOUtility
