#include "objects/lighting/GOU_LightXFormOverwrite.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace GOUtility {

using namespace Engine;
using Source = GOU_LightXFormOverwriteSource;
using Target = GOU_LightXFormOverwriteTarget;

ENGINE_REGISTER(GOU_LightXFormOverwriteSource)
{
    type.Field("m_lightType", &Source::m_lightType).Optional();
    type.Field("m_cullingMask", &Source::m_cullingMask).Optional();
    type.Field("m_priority", &Source::m_priority).Optional();
    type.Field("m_autoSync", &Source::m_autoSync).Optional();
}

ENGINE_REGISTER(GOU_LightXFormOverwriteTarget)
{
    type.Field("m_light", &Target::m_light).Optional();
    type.Method("SaveAsDefault", &Target::SaveAsDefault);
}

namespace {

struct Targets : LightOverwriteTargets<Target> {};

uint32_t IdOf(const Ref<Source>& owner)
{
    return owner ? static_cast<uint32_t>(owner->instanceId()) : 0;
}

int32_t Sign(auto difference)
{
    return (difference > 0) - (difference < 0);
}

} // namespace

int32_t Source::Settings::CompareTo(const Settings& other) const
{
    if (other.priority != priority) {
        return Sign(int64_t{other.priority} - priority);
    }
    return Sign(int64_t{IdOf(other.owner)} - IdOf(owner));
}

bool Source::IsCurrent() const
{
    return m_target && m_target->IsCurrent(Ref<Source>(const_cast<Source*>(this)));
}

void Source::OnFrameUpdate(Settings& settings)
{
    settings.position = transform()->position();
    settings.quaternion = transform()->rotation();
}

void Source::OnEnabled()
{
    const Ref<Target> target = Target::Get(this);
    if (!target) {
        return;
    }
    const Settings settings{.owner = this,
                            .position = transform()->position(),
                            .quaternion = transform()->rotation(),
                            .priority = m_priority,
                            .valid = true};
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

void Source::OnLateFrame()
{
    if (!m_autoSync || !IsCurrent()) {
        return;
    }
    Settings settings{.owner = this,
                      .position = Vector3::Zero(),
                      .quaternion = Quaternion(0, 0, 0, 0),
                      .priority = m_priority,
                      .valid = true};
    OnFrameUpdate(settings);
    // A placement that found nothing to follow leaves no rotation: the light then stays where it is.
    if (settings.quaternion == Quaternion(0, 0, 0, 0)) {
        return;
    }
    Target::ApplySettings(settings, m_target->Light());
}

Ref<Light> Target::Light()
{
    if (!m_light) {
        m_light = GetComponent<Engine::Light>();
    }
    return m_light;
}

Target::Settings Target::OwnPlacement() const
{
    return {.position = transform()->position(),
            .quaternion = transform()->rotation(),
            .priority = kDefaultPriority,
            .valid = true};
}

Ref<Target> Target::Get(const Ref<Source>& source)
{
    if (!source) {
        return nullptr;
    }
    return Service<Targets>().FindLast([&](const Engine::Light& light) {
        return light.type() == source->lightType() && (light.cullingMask() & source->cullingMask()) != 0;
    });
}

void Target::ApplySettings(const Settings& settings, const Ref<Engine::Light>& light)
{
    if (light) {
        light->transform()->SetPosition(settings.position);
        light->transform()->SetRotation(settings.quaternion);
    }
}

void Target::OnCreate()
{
    if (Light() && !m_stack.defaults.valid) {
        m_stack.defaults = OwnPlacement();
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
    std::vector<Settings>& entries = m_stack.entries;
    if (entries.empty()) {
        entries.push_back(settings);
        ApplySettings(settings, Light());
        return true;
    }
    const auto at =
        std::ranges::partition_point(entries, [&](const Settings& entry) { return entry.CompareTo(settings) < 0; });
    if (at != entries.end() && at->owner == settings.owner) {
        return false;
    }
    const bool last = at == entries.end();
    entries.insert(at, settings);
    if (last) {
        ApplySettings(settings, Light());
    }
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
    if (!Light()) {
        return;
    }
    if (!m_stack.defaults.valid) {
        m_stack.defaults = OwnPlacement();
        return;
    }
    m_stack.defaults.position = transform()->position();
    m_stack.defaults.quaternion = transform()->rotation();
}

} // namespace GOUtility
