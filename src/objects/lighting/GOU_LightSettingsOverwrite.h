#pragma once

#include "engine/core/math/Color.h"
#include "engine/render/lights/Light.h"
#include "engine/scene/Behaviour.h"
#include "objects/lighting/LightOverwriteStack.h"

#include <vector>

namespace GOUtility {

class GOU_LightSettingsOverwriteTarget;

/// While enabled, gives the scene light that a target controls the colour, range, intensity and shadow values of a
/// light of its own, which it keeps switched off. The target is the last enabled one whose light is of the same type;
/// an entry of a larger priority than the target's current one is refused, so the smallest wins.
class GOU_LightSettingsOverwriteSource final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_LightSettingsOverwriteSource, Engine::Behaviour);

public:
    struct Settings {
        /// Null for a target's default.
        Engine::Ref<GOU_LightSettingsOverwriteSource> owner;
        Engine::Color color;
        Engine::LightType type = Engine::LightType::Point;
        float range = 0;
        float intensity = 0;
        float shadowBias = 0;
        float shadowNormalBias = 0;
        float shadowNearPlane = 0;
        float shadowStrength = 0;
        int32_t priority = 0;
        bool valid = false;

        /// Of the light, with no owner.
        static Settings Of(const Engine::Light& light, int32_t priority);
    };

    /// The light on this object unless one was given.
    Engine::Ref<Engine::Light> Light();
    const Engine::Ref<GOU_LightSettingsOverwriteTarget>& target() const { return m_target; }

    int32_t m_priority = 0;
    Engine::Ref<Engine::Light> m_light;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Engine::Ref<GOU_LightSettingsOverwriteTarget> m_target;
};

/// Sits on a scene light and applies the current entry of its stack of sources, or the light's own values as it woke
/// once the stack is empty again.
class GOU_LightSettingsOverwriteTarget final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_LightSettingsOverwriteTarget, Engine::Behaviour);

public:
    using Settings = GOU_LightSettingsOverwriteSource::Settings;
    static constexpr int32_t kDefaultPriority = 100;

    /// The last enabled target whose light has the source light's type; null without one.
    static Engine::Ref<GOU_LightSettingsOverwriteTarget> Get(GOU_LightSettingsOverwriteSource& source);
    /// Colour, range, intensity and shadow values; the type and near plane travel along but are not applied.
    static void ApplySettings(const Settings& settings, const Engine::Ref<Engine::Light>& light);

    /// Refused when the entry's priority is larger than the current one's; otherwise it becomes current.
    bool Push(const Engine::Ref<GOU_LightSettingsOverwriteSource>& key, const Settings& settings);
    bool Pop(const Engine::Ref<GOU_LightSettingsOverwriteSource>& key);
    bool IsCurrent(const Engine::Ref<GOU_LightSettingsOverwriteSource>& key) const;
    /// Takes the light's values as they are now as the default.
    void SaveAsDefault();

    Engine::Ref<Engine::Light> Light();
    const std::vector<Settings>& settings() const { return m_stack.entries; }
    const Settings& defaultSettings() const { return m_stack.defaults; }

    Engine::Ref<Engine::Light> m_light;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    LightOverwriteStack<Settings> m_stack;
};

} // namespace GOUtility
