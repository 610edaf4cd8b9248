#pragma once

#include "kit/base/runtime/frame/UniqueTicker.h"
#include "kit/core/gfx/lights/UserLightManager.h"

#include <vector>

namespace OrvenKit::Gfx {

/// Hands the point lights on its object and its active descendants to the shared `UserLightManager` while it is
/// enabled, switching them off for the engine. The first enabled group ticks the manager once a frame.
class UserLightGroup final : public UniqueTicker<UserLightGroup> {
    ENGINE_TYPE(UserLightGroup, UniqueTicker<UserLightGroup>);

public:
    static UserLightManager& manager() { return UserLightManager::sharedInstance(); }

    /// Seconds over which a light's rank ages; 0 or less keeps it young.
    float period() const { return m_period; }
    void SetPeriod(float period) { m_period = period; }
    float lifeAtten() const { return m_lifeAtten; }
    void SetLifeAtten(float lifeAtten) { m_lifeAtten = lifeAtten; }
    /// Seconds before a light that faded out of its slot may return; negative: never.
    float cd() const { return m_cd; }
    void SetCd(float cd) { m_cd = cd; }

    void RemoveAll();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnAppQuit() override;
    void OnStaticUpdate() override;
    void OnStaticUninitialize() override;

private:
    float m_period = 0;
    float m_lifeAtten = 25;
    float m_cd = -1;
    std::vector<Ref<Light>> m_lights;
    std::vector<Shared<UserLightInfo>> m_userLights;
};

} // namespace OrvenKit::Gfx
