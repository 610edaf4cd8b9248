/*
 * Collects the lights below an object and registers them with the shared manager, one pooled info
 * per light that also points back to this group for its ranking and cool-down settings. Disabling
 * or quitting returns the infos and withdraws the lights. The static hooks drive the manager on
 * behalf of the groups together, not of one group.
 */
#include "kit/core/gfx/lights/UserLightGroup.h"

#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/render/lights/Light.h"

namespace OrvenKit::Gfx {

ENGINE_REGISTER(UserLightGroup)
{
    type.Field("m_period", &UserLightGroup::m_period).Optional();
    type.Field("m_lifeAtten", &UserLightGroup::m_lifeAtten).Optional();
    type.Field("m_cd", &UserLightGroup::m_cd).Optional();
    // For scripts and the console: how many lights the groups have handed over, and how many of them are drawn.
    type.Method("managedLightCount", +[] { return manager().count(); });
    type.Method(
        "litLightCount", +[] {
            std::vector<Shared<UserLightManager::ActiveLight>> lights;
            return static_cast<int32_t>(manager().GetCurrentLights(lights).size());
        });
}

void UserLightGroup::OnEnabled()
{
    m_lights = GetComponentsInChildren<Light>();
    if (m_lights.empty()) {
        return;
    }
    m_userLights.clear();
    m_userLights.reserve(m_lights.size());
    for (const Ref<Light>& light : m_lights) {
        if (!light) {
            continue;
        }
        // These settings are what `UserLightManager::IsCandidate` asks for: off, drawn per vertex
        // and of type Point. Lights of another type are turned into point lights here.
        light->SetEnabled(false);
        light->SetRenderMode(Engine::LightRenderMode::ForceVertex);
        light->SetCullingMask(-1);
        light->SetType(Engine::LightType::Point);
        Shared<UserLightInfo> info = UserLightInfo::Allocate();
        info->light = light;
        info->ower = this;
        m_userLights.push_back(info);
        manager().Add(info);
    }
}

void UserLightGroup::OnDisabled()
{
    RemoveAll();
}

void UserLightGroup::OnAppQuit()
{
    RemoveAll();
}

void UserLightGroup::RemoveAll()
{
    for (Shared<UserLightInfo>& info : m_userLights) {
        UserLightInfo::Free(info);
    }
    m_userLights.clear();
    // `m_lights` is emptied at the end, so a second call, such as disabling after quitting, leaves
    // the manager alone.
    if (!m_lights.empty()) {
        UserLightManager& lights = manager();
        for (const Ref<Light>& light : m_lights) {
            lights.Remove(light);
        }
        // The last light to leave also clears the shader values and the manager's lists.
        if (lights.count() == 0) {
            lights.OnDisable();
        }
    }
    m_lights.clear();
}

void UserLightGroup::OnStaticUpdate()
{
    manager().Tick(Time::delta());
}

void UserLightGroup::OnStaticUninitialize()
{
    manager().OnDisable();
}

} // namespace OrvenKit::Gfx
