/*
 * Lends the look of one light to another for as long as a behaviour is enabled. On enabling, a
 * source copies its own light's values, finds a target in a shared list and pushes the copy on
 * that target's stack; on disabling it pops it again. A target is in the list only while it is
 * enabled, but its stack outlives that and is shown again on the next enabling. Priorities fall or
 * stay equal towards the back of the stack, where new entries go.
 */
#include "objects/lighting/GOU_LightSettingsOverwrite.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"

#include <algorithm>

namespace GOUtility {

using namespace Engine;
using SettingsSource = GOU_LightSettingsOverwriteSource;
using SettingsTarget = GOU_LightSettingsOverwriteTarget;

ENGINE_REGISTER(GOU_LightSettingsOverwriteSource)
{
    type.Field("m_priority", &SettingsSource::m_priority).Optional();
    type.Field("m_light", &SettingsSource::m_light).Optional();
}

ENGINE_REGISTER(GOU_LightSettingsOverwriteTarget)
{
    type.Field("m_light", &SettingsTarget::m_light).Optional();
    type.Method("SaveAsDefault", &SettingsTarget::SaveAsDefault);
}

namespace {

struct LightSettingsOverwriteTargets : LightOverwriteTargets<SettingsTarget> {};

} // namespace

SettingsSource::Settings SettingsSource::Settings::Of(const Engine::Light& light, int32_t priority)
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

// Looks the component up on first use and keeps it. Inside this class plain `Light` names the
// method, so the type has to be written `Engine::Light` there.
Ref<Light> SettingsSource::Light()
{
    if (!m_light) {
        m_light = GetComponent<Engine::Light>();
    }
    return m_light;
}

void SettingsSource::OnCreate()
{
    // Its light only carries values: it never shines itself.
    if (const Ref<Engine::Light> light = Light()) {
        light->SetEnabled(false);
    }
}

void SettingsSource::OnEnabled()
{
    const Ref<SettingsTarget> target = SettingsTarget::Get(*this);
    const Ref<Engine::Light> light = Light();
    if (!target || !light) {
        return;
    }
    // The values are copied once: a later change to the source's light or to `m_priority` reaches
    // the target only with the next enabling.
    Settings settings = Settings::Of(*light, m_priority);
    settings.owner = this;
    // Kept only after an accepted push, so a refused source has nothing to pop in `OnDisabled`. It
    // does not try again until it is next enabled.
    if (target->Push(this, settings)) {
        m_target = target;
    }
}

void SettingsSource::OnDisabled()
{
    if (m_target) {
        m_target->Pop(this);
    }
    m_target = nullptr;
}

Ref<Light> SettingsTarget::Light()
{
    if (!m_light) {
        m_light = GetComponent<Engine::Light>();
    }
    return m_light;
}

Ref<SettingsTarget> SettingsTarget::Get(SettingsSource& source)
{
    const Ref<Engine::Light> light = source.Light();
    if (!light) {
        return nullptr;
    }
    return Service<LightSettingsOverwriteTargets>().FindLast(
        [&](const Engine::Light& controlled) { return controlled.type() == light->type(); });
}

void SettingsTarget::ApplySettings(const Settings& settings, const Ref<Engine::Light>& light)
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

void SettingsTarget::OnCreate()
{
    // Defaults that are already valid are kept, so an earlier `SaveAsDefault` is not overwritten.
    if (const Ref<Engine::Light> light = Light(); light && !m_stack.defaults.valid) {
        m_stack.defaults = Settings::Of(*light, kDefaultPriority);
    }
}

void SettingsTarget::OnEnabled()
{
    Service<LightSettingsOverwriteTargets>().list.emplace_back(this);
    if (const Settings* shown = m_stack.Shown()) {
        ApplySettings(*shown, Light());
    }
}

void SettingsTarget::OnDisabled()
{
    // Only new sources stop finding this target. The stack stays, so a source that holds the
    // target can still pop its entry.
    std::erase(Service<LightSettingsOverwriteTargets>().list, Ref<SettingsTarget>(this));
}

bool SettingsTarget::Push(const Ref<SettingsSource>& /*key*/, const Settings& settings)
{
    // Comparing with the back is enough, as it has the smallest priority. With 5 at the back, 6 is
    // refused, while 5 and 3 are accepted and shown at once. An empty stack takes any priority,
    // even one above `kDefaultPriority`.
    if (!m_stack.entries.empty() && settings.priority > m_stack.entries.back().priority) {
        return false;
    }
    m_stack.entries.push_back(settings);
    ApplySettings(settings, Light());
    return true;
}

bool SettingsTarget::Pop(const Ref<SettingsSource>& key)
{
    return m_stack.Pop(key, [this](const Settings& shown) { ApplySettings(shown, Light()); });
}

bool SettingsTarget::IsCurrent(const Ref<SettingsSource>& key) const
{
    return m_stack.IsCurrent(key);
}

void SettingsTarget::SaveAsDefault()
{
    const Ref<Engine::Light> light = Light();
    if (!light) {
        return;
    }
    if (!m_stack.defaults.valid) {
        m_stack.defaults = Settings::Of(*light, kDefaultPriority);
        return;
    }
    // The light is read as it stands, so while a source is current its values become the default.
    // The owner is carried over by hand because `Of` leaves it null.
    Settings captured = Settings::Of(*light, m_stack.defaults.priority);
    captured.owner = m_stack.defaults.owner;
    m_stack.defaults = captured;
}

} // namespace GOUtility
