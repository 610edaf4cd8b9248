#include "game/battle/world/UnitPositionSystems.h"

#include "engine/core/types/Register.h"
#include "game/battle/world/BattleComponents.h"

namespace TansyGame::ECS {

ENGINE_REGISTER(LifeAuthAuthoring)
{
    type.Field("lifeTime", &LifeAuthAuthoring::lifeTime);
    type.Field("deadCountDown", &LifeAuthAuthoring::deadCountDown);
    type.Field("systemSkill", &LifeAuthAuthoring::systemSkill);
    type.Field("dead", &LifeAuthAuthoring::dead);
}

ENGINE_REGISTER(PlayerAuthAuthoring) {}

void UpdateUnitPositionSystem::OnUpdate()
{
    // TODO(BattleScene): unless m_paused, FixedUpdateUnits().
}

void UpdateUnitPositionSystemForPresentation::OnUpdate()
{
    // TODO(BattleScene): unless m_paused, UpdateUnits(); then for each entity with Position2D, FaceDirComponent and
    // UpdateUnitPositionComponent whose unit FindUnit(entity) finds, unit.UpdatePosition((InterpolatedValue, 0),
    // value + offset, !IsLock()).
}

void LifeAuthAuthoring::Convert(Engine::Entity entity, Engine::EntityConversion& conversion)
{
    conversion.world().Add(
        entity,
        LifeAuth{.lifeTime = lifeTime, .deadCountDown = deadCountDown, .systemSkill = systemSkill, .dead = dead});
}

void PlayerAuthAuthoring::Convert(Engine::Entity entity, Engine::EntityConversion& conversion)
{
    conversion.world().Add(entity, PlayerAuth());
}

} // namespace TansyGame::ECS
