#pragma once

#include "engine/scene/Behaviour.h"

#include <optional>

namespace GOUtility {

/// Destroys an object, such as a material made for a renderer, when its scene object is destroyed.
class GOU_AutoDeleter final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_AutoDeleter, Engine::Behaviour);

public:
    /// Once for each object; a second attach of the same one only adds its flag. False when either is missing.
    static bool Attach(Engine::Ref<Engine::SceneObject> sceneObject, Engine::Ref<Engine::Object> engineObject,
                       std::optional<bool> allowAsset = {});

    bool m_allowAsset = false;
    Engine::Ref<Engine::Object> m_engineObject;

protected:
    void OnTeardown() override;
};

} // namespace GOUtility
