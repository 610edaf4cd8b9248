#pragma once

#include "game/units/Unit.h"

#include <string>
#include <vector>

namespace Engine {
class TrailRenderer;
}

namespace TansyGame {

/// The unit of a missile that has a model. Missile units are pooled: a removed one is hidden and queued under its pool
/// key, and a reused one is given a fresh entity made from its template entity.
class MissileUnit final : public Unit {
public:
    /// Gives the unit a fresh entity, and shows the model again.
    void Reset(Entity e);
    void SetTrailsState(bool emitting);
    void SetResourcePoolKey(std::string poolKey) { m_resourcePoolKey = std::move(poolKey); }
    void SaveTemplateEntitty(Entity trigger) { m_templateTriggerEntity = trigger; }
    /// Destroys the model, once.
    void Dispose();

    const std::string& resourcePoolKey() const { return m_resourcePoolKey; }
    Entity templateTriggerEntity() const { return m_templateTriggerEntity; }
    bool disposed() const { return m_disposed; }

protected:
    void OnInit() override;
    void OnUnInit() override;

private:
    std::string m_resourcePoolKey;
    bool m_disposed = false;
    Entity m_templateTriggerEntity;
    std::vector<Ref<TrailRenderer>> m_trails;
};

} // namespace TansyGame
