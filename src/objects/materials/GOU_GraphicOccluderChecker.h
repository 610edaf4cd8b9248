#pragma once

#include "engine/core/math/Vector.h"
#include "engine/render/materials/PropertyBlock.h"
#include "engine/scene/Behaviour.h"
#include "kit/base/collections/Dictionary.h"

#include <optional>

namespace Engine {
class Collider;
class Renderer;
class Transform;
} // namespace Engine

namespace GOUtility {

class SceneObjectCache;

/// Makes scenery between the main camera and a target fade out of the way. At each check it casts from the target
/// back to the camera; a hit collider whose object links a graphic occluder of a scene object cache gets that
/// occluder's material and a cross-fade in its renderer's property block. What has not been hit for a second fades
/// back and gets its own material again. A renderer whose block another component fills is left alone.
class GOU_GraphicOccluderChecker final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_GraphicOccluderChecker, Engine::Behaviour);

public:
    static constexpr float EasyInTime = 0.5F;
    static constexpr float EasyOutTime = 1;
    /// How long an occluder stays faded after its last hit.
    static constexpr float kHoldTime = 1;
    static constexpr std::string_view kCrossFadeProperty = "_GFXOccluder_CrossFade";

    /// One faded occluder.
    struct OccluderInstance {
        enum class State : int32_t { None, FadeIn, FadeOut, Normal };

        /// Switches the owner's binding, and places the block on the renderer or takes it off.
        void Active(bool enable);
        void Deactive() { Active(false); }

        State state = State::None;
        /// 1 is fully faded.
        float weight = 0;
        /// Of the last hit, in seconds since the scene loaded.
        float activeTime = -1;
        std::optional<Engine::PropertyBlock> mpb;
        Engine::Ref<Engine::Renderer> renderer;
        /// The binding's index among the owner's graphic occluders.
        int32_t linkerId = -1;
        Engine::Ref<SceneObjectCache> owner;
    };

    using ActiveList = OrvenKit::Dictionary<Engine::Ref<Engine::Collider>, OccluderInstance>;

    /// Null until the first hit.
    const std::optional<ActiveList>& activeList() const { return m_activeList; }
    void CheckTick();

    Engine::Ref<Engine::Transform> m_target;
    Engine::Vector3 m_targetOffset;
    uint32_t m_checkLayers = 0xFFFFFFFFU;
    bool m_disableWhenTargetLost = false;
    /// 0 or less casts a ray, else a capsule of that radius.
    float m_viewRayRadius = 0;
    float m_maxDistance = 100;
    float m_checkInterval = 1;
    float m_easyInTime = EasyInTime;
    float m_easyOutTime = EasyOutTime;
    float m_checkIntervalTimeout = 0;

protected:
    void OnFrame() override;

private:
    void Fade(float deltaTime);
    void Hit(const Engine::Ref<Engine::Collider>& collider, float now);

    std::optional<ActiveList> m_activeList;
    Engine::PropertyId _ShaderPropId_GFXOccluder_CrossFade{};
};

/// Marks an object for the scene's authors; nothing looks for it.
class GOU_GraphicOccluderTrigger final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_GraphicOccluderTrigger, Engine::Behaviour);
};

} // namespace GOUtility
