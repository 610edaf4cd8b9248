#pragma once

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/render/lights/Light.h"
#include "engine/scene/Behaviour.h"
#include "objects/lighting/LightOverwriteStack.h"

#include <vector>

namespace GOUtility {

class GOU_LightXFormOverwriteTarget;

/// While enabled, places the scene light that a target controls: at first where this object stands, and, with
/// `m_autoSync`, again late in every frame in which it is the target's current entry, wherever `OnFrameUpdate` says.
/// The target is the last enabled one whose light is of `m_lightType` and lights one of `m_cullingMask`'s layers.
class GOU_LightXFormOverwriteSource : public Engine::Behaviour {
    ENGINE_TYPE(GOU_LightXFormOverwriteSource, Engine::Behaviour);

public:
    struct Settings {
        Engine::Ref<GOU_LightXFormOverwriteSource> owner;
        Engine::Vector3 position;
        Engine::Quaternion quaternion;
        int32_t priority = 0;
        bool valid = false;

        /// Below 0 when this one comes first in a target's stack: a larger priority first, then a larger owner id,
        /// read as unsigned. The last entry, the current one, has the smallest priority.
        int32_t CompareTo(const Settings& other) const;
    };

    Engine::LightType lightType() const { return m_lightType; }
    int32_t cullingMask() const { return m_cullingMask; }
    const Engine::Ref<GOU_LightXFormOverwriteTarget>& target() const { return m_target; }
    /// Whether the entry of this source is the current one of its target.
    bool IsCurrent() const;

    Engine::LightType m_lightType = Engine::LightType::Directional;
    int32_t m_cullingMask = -1;
    int32_t m_priority = 0;
    bool m_autoSync = true;

protected:
    /// Fills the placement of the light; this one takes this object's own.
    virtual void OnFrameUpdate(Settings& settings);

    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;

private:
    Engine::Ref<GOU_LightXFormOverwriteTarget> m_target;
};

/// Sits on a scene light and places it as the current entry of its stack of sources says, or where it stood as it
/// woke once the stack is empty again.
class GOU_LightXFormOverwriteTarget final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_LightXFormOverwriteTarget, Engine::Behaviour);

public:
    using Settings = GOU_LightXFormOverwriteSource::Settings;
    static constexpr int32_t kDefaultPriority = 100;

    static Engine::Ref<GOU_LightXFormOverwriteTarget> Get(const Engine::Ref<GOU_LightXFormOverwriteSource>& source);
    /// Moves and turns the light's object together.
    static void ApplySettings(const Settings& settings, const Engine::Ref<Engine::Light>& light);

    /// Keeps the stack in order; false for an owner that already has an entry where this one would go.
    bool Push(const Engine::Ref<GOU_LightXFormOverwriteSource>& key, const Settings& settings);
    bool Pop(const Engine::Ref<GOU_LightXFormOverwriteSource>& key);
    bool IsCurrent(const Engine::Ref<GOU_LightXFormOverwriteSource>& key) const;
    void SaveAsDefault();

    Engine::Ref<Engine::Light> Light();
    const std::vector<Settings>& settings() const { return m_stack.entries; }

    Engine::Ref<Engine::Light> m_light;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Settings OwnPlacement() const;

    LightOverwriteStack<Settings> m_stack;
};

} // namespace GOUtility
