/*
 * Moves a scene light to where a source says, with several sources able to wait for the same
 * light. An enabled source picks a target by light type and layers and pushes its placement; the
 * target keeps its entries sorted by `CompareTo` and shows the last one. After that the source
 * which is current writes to the light directly, late in the frame, without going through the
 * stack. Disabling a source pops its entry, and a target that is enabled again shows what its
 * stack holds.
 */
#include "objects/lighting/GOU_LightXFormOverwrite.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace GOUtility {

using namespace Engine;
using XFormSource = GOU_LightXFormOverwriteSource;
using XFormTarget = GOU_LightXFormOverwriteTarget;

ENGINE_REGISTER(GOU_LightXFormOverwriteSource)
{
    type.Field("m_lightType", &XFormSource::m_lightType).Optional();
    type.Field("m_cullingMask", &XFormSource::m_cullingMask).Optional();
    type.Field("m_priority", &XFormSource::m_priority).Optional();
    type.Field("m_autoSync", &XFormSource::m_autoSync).Optional();
}

ENGINE_REGISTER(GOU_LightXFormOverwriteTarget)
{
    type.Field("m_light", &XFormTarget::m_light).Optional();
    type.Method("SaveAsDefault", &XFormTarget::SaveAsDefault);
}

namespace {

struct LightXFormOverwriteTargets : LightOverwriteTargets<XFormTarget> {};

// A null owner counts as 0. The cast turns a negative id into a large one: -1 becomes 4294967295.
uint32_t IdOf(const Ref<XFormSource>& owner)
{
    return owner ? static_cast<uint32_t>(owner->instanceId()) : 0;
}

int32_t Sign(auto difference)
{
    return (difference > 0) - (difference < 0);
}

} // namespace

int32_t XFormSource::Settings::CompareTo(const Settings& other) const
{
    // Widened to 64 bits so that the difference of two distant priorities cannot overflow.
    // Priority 10 here against 5 there gives 5 - 10, and the sign -1 puts this entry first,
    // further from the end that is shown.
    if (other.priority != priority) {
        return Sign(int64_t{other.priority} - priority);
    }
    return Sign(int64_t{IdOf(other.owner)} - IdOf(owner));
}

bool XFormSource::IsCurrent() const
{
    return m_target && m_target->IsCurrent(Ref<XFormSource>(const_cast<XFormSource*>(this)));
}

void XFormSource::OnFrameUpdate(Settings& settings)
{
    settings.position = transform()->position();
    settings.quaternion = transform()->rotation();
}

void XFormSource::OnEnabled()
{
    const Ref<XFormTarget> target = XFormTarget::Get(this);
    if (!target) {
        return;
    }
    // The first placement is this object's own transform and not the result of `OnFrameUpdate`, so
    // a subclass has its say only from the first late update on.
    const Settings settings{.owner = this,
                            .position = transform()->position(),
                            .quaternion = transform()->rotation(),
                            .priority = m_priority,
                            .valid = true};
    // A push that lands below the current entry succeeds too, so this source can still become
    // current once the entries after it are gone.
    if (target->Push(this, settings)) {
        m_target = target;
    }
}

void XFormSource::OnDisabled()
{
    if (m_target) {
        m_target->Pop(this);
    }
    m_target = nullptr;
}

void XFormSource::OnLateFrame()
{
    if (!m_autoSync || !IsCurrent()) {
        return;
    }
    // No unit rotation has four zero components, so the test below can tell whether
    // `OnFrameUpdate` wrote one.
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
    // Goes straight to the light: the entry in the stack keeps the placement from the time of
    // enabling.
    XFormTarget::ApplySettings(settings, m_target->Light());
}

Ref<Light> XFormTarget::Light()
{
    if (!m_light) {
        m_light = GetComponent<Engine::Light>();
    }
    return m_light;
}

XFormTarget::Settings XFormTarget::OwnPlacement() const
{
    return {.position = transform()->position(),
            .quaternion = transform()->rotation(),
            .priority = kDefaultPriority,
            .valid = true};
}

Ref<XFormTarget> XFormTarget::Get(const Ref<XFormSource>& source)
{
    if (!source) {
        return nullptr;
    }
    // The masks need one layer in common: 6 and 4 share 4, while 6 and 1 share nothing. A source
    // mask of 0 matches no light.
    return Service<LightXFormOverwriteTargets>().FindLast([&](const Engine::Light& light) {
        return light.type() == source->lightType() && (light.cullingMask() & source->cullingMask()) != 0;
    });
}

void XFormTarget::ApplySettings(const Settings& settings, const Ref<Engine::Light>& light)
{
    if (light) {
        light->transform()->SetPosition(settings.position);
        light->transform()->SetRotation(settings.quaternion);
    }
}

void XFormTarget::OnCreate()
{
    if (Light() && !m_stack.defaults.valid) {
        m_stack.defaults = OwnPlacement();
    }
}

void XFormTarget::OnEnabled()
{
    Service<LightXFormOverwriteTargets>().list.emplace_back(this);
    if (const Settings* shown = m_stack.Shown()) {
        ApplySettings(*shown, Light());
    }
}

void XFormTarget::OnDisabled()
{
    std::erase(Service<LightXFormOverwriteTargets>().list, Ref<XFormTarget>(this));
}

bool XFormTarget::Push(const Ref<XFormSource>& /*key*/, const Settings& settings)
{
    std::vector<Settings>& entries = m_stack.entries;
    if (entries.empty()) {
        entries.push_back(settings);
        ApplySettings(settings, Light());
        return true;
    }
    // The search relies on the entries being in `CompareTo` order, and inserting at the point
    // found keeps them so. With priorities 50 and 10 stored, 30 goes between them and 5 to the
    // end.
    const auto at =
        std::ranges::partition_point(entries, [&](const Settings& entry) { return entry.CompareTo(settings) < 0; });
    if (at != entries.end() && at->owner == settings.owner) {
        return false;
    }
    // Has to be worked out before the insert, which invalidates `at`. Only an entry that lands at
    // the end moves the light.
    const bool last = at == entries.end();
    entries.insert(at, settings);
    if (last) {
        ApplySettings(settings, Light());
    }
    return true;
}

bool XFormTarget::Pop(const Ref<XFormSource>& key)
{
    return m_stack.Pop(key, [this](const Settings& shown) { ApplySettings(shown, Light()); });
}

bool XFormTarget::IsCurrent(const Ref<XFormSource>& key) const
{
    return m_stack.IsCurrent(key);
}

void XFormTarget::SaveAsDefault()
{
    if (!Light()) {
        return;
    }
    if (!m_stack.defaults.valid) {
        m_stack.defaults = OwnPlacement();
        return;
    }
    // The priority of the default stays; only the placement is replaced.
    m_stack.defaults.position = transform()->position();
    m_stack.defaults.quaternion = transform()->rotation();
}

} // namespace GOUtility
