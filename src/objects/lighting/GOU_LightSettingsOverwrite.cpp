#include "objects/lighting/GOU_LightSettingsOverwrite.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"

#include <algorithm>

namespace GOUtility {

using namespace Engine;
using Source = GOU_LightSettingsOverwriteSource;
using Target = GOU_LightSettingsOverwriteTarget;

ENGINE_REGISTER(GOU_LightSettingsOverwriteSource)
{
    type.Field("m_priority", &Source::m_priority).Optional();
    type.Field("m_light", &Source::m_light).Optional();
}

ENGINE_REGISTER(GOU_LightSettingsOverwriteTarget)
{
    type.Field("m_light", &Target::m_light).Optional();
    type.Method("SaveAsDefault", &Target::SaveAsDefault);
}

namespace {

struct Targets : LightOverwriteTargets<Target> {};

} // namespace

Source::Settings Source::Settings::Of(const Engine::Light& light, int32_t priority)
{
    return {.color = light.color(),
            .type = light.type(),
            .range = light.range(),
            .intensity = light.intensity(),
            .shadowBias = light.shadowBias(),
            .shadowNormalBias = light.shadowNormalBias(),
            .shadowNearPlane = light.shadowNearPlane(),
            .shadowStrength = light.shadowStrength(),
            .priority = priority,
            .valid = true};
}

Ref<Light> Source::Light()
{
    if (!m_light) {
        m_light = GetComponent<Engine::Light>();
    }
    return m_light;
}

void Source::OnCreate()
{
    // Its light only carries values: it never shines itself.
    if (const Ref<Engine::Light> light = Light()) {
        light->SetEnabled(false);
    }
}

void Source::OnEnabled()
{
    const Ref<Target> target = Target::Get(*this);
    const Ref<Engine::Light> light = Light();
    if (!target || !light) {
        return;
    }
    Settings settings = Settings::Of(*light, m_priority);
    settings.owner = this;
    if (target->Push(this, settings)) {
        m_target = target;
    }
}

void Source::OnDisabled()
{
    if (m_target) {
        m_target->Pop(this);
    }
    m_target = nullptr;
}

Ref<Light> Target::Light()
{
    if (!m_light) {
        m_light = GetComponent<Engine::Light>();
    }
    return m_light;
}

Ref<Target> Target::Get(Source& source)
{
    const Ref<Engine::Light> light = source.Light();
    if (!light) {
        return nullptr;
    }
    return Service<Targets>().FindLast(
        [&](const Engine::Light& controlled) { return controlled.type() == light->type(); });
}

void Target::ApplySettings(const Settings& settings, const Ref<Engine::Light>& light)
{
    if (!light) {
        return;
    }
    light->SetColor(settings.color);
    light->SetRange(settings.range);
    light->SetIntensity(settings.intensity);
    light->SetShadowBias(settings.shadowBias);
    light->SetShadowNormalBias(settings.shadowNormalBias);
    light->SetShadowStrength(settings.shadowStrength);
}

void Target::OnCreate()
{
    if (const Ref<Engine::Light> light = Light(); light && !m_stack.defaults.valid) {
        m_stack.defaults = Settings::Of(*light, kDefaultPriority);
    }
}

void Target::OnEnabled()
{
    Service<Targets>().list.emplace_back(this);
    if (const Settings* shown = m_stack.Shown()) {
        ApplySettings(*shown, Light());
    }
}

void Target::OnDisabled()
{
    std::erase(Service<Targets>().list, Ref<Target>(this));
}

bool Target::Push(const Ref<Source>& /*key*/, const Settings& settings)
{
    if (!m_stack.entries.empty() && settings.priority > m_stack.entries.back().priority) {
        return false;
    }
    m_stack.entries.push_back(settings);
    ApplySettings(settings, Light());
    return true;
}

bool Target::Pop(const Ref<Source>& key)
{
    return m_stack.Pop(key, [this](const Settings& shown) { ApplySettings(shown, Light()); });
}

bool Target::IsCurrent(const Ref<Source>& key) const
{
    return m_stack.IsCurrent(key);
}

void Target::SaveAsDefault()
{
    const Ref<Engine::Light> light = Light();
    if (!light) {
        return;
    }
    if (!m_stack.defaults.valid) {
        m_stack.defaults = Settings::Of(*light, kDefaultPriority);
        return;
    }
    Settings captured = Settings::Of(*light, m_stack.defaults.priority);
    captured.owner = m_stack.defaults.owner;
    m_stack.defaults = captured;
}

} // namespace GOUtility
