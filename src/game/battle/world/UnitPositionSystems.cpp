/*
 * Steps the battle's units, once per fixed step and once per frame, and turns authored settings
 * into entity components. Both systems ask BattleScene for the current scene and do nothing while
 * there is none or it is paused. The frame system lets the units act first, then passes each
 * entity's interpolated position and facing to the unit the scene finds for it.
 */
#include "game/battle/world/UnitPositionSystems.h"

#include "engine/core/types/Register.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/EntitySnapshot.h"
#include "game/units/CharacterUnit.h"

namespace TansyGame::ECS {

ENGINE_REGISTER(LifeAuthAuthoring)
{
    // The strings are the registered names, separate from the members, so renaming a member does
    // not rename its field.
    type.Field("lifeTime", &LifeAuthAuthoring::lifeTime);
    type.Field("deadCountDown", &LifeAuthAuthoring::deadCountDown);
    type.Field("systemSkill", &LifeAuthAuthoring::systemSkill);
    type.Field("dead", &LifeAuthAuthoring::dead);
}

ENGINE_REGISTER(PlayerAuthAuthoring) {}

void UpdateUnitPositionSystem::OnUpdate()
{
    const Ref<BattleScene> scene = BattleScene::Current();
    if (scene && !scene->isPaused()) {
        scene->FixedUpdateUnits();
    }
}

void UpdateUnitPositionSystemForPresentation::OnUpdate()
{
    const Ref<BattleScene> scene = BattleScene::Current();
    if (!scene || scene->isPaused()) {
        return;
    }
    scene->UpdateUnits();
    // Units may do anything when moved, so the walk goes over a list of entities rather than the tables.
    Engine::EntityWorld& entities = world();
    for (const Entity entity :
         Snapshot(entities.Query<UpdateUnitPositionComponent, Rook::Fix2D::Position2D, FaceDirComponent>())) {
        // A unit moved earlier in this walk may have destroyed an entity that is still on the
        // list.
        if (!entities.Exists(entity)) {
            continue;
        }
        const Shared<Unit> unit = scene->FindUnit(entity);
        if (!unit) {
            continue;
        }
        // Both components are copied, so nothing UpdatePosition does to the entity tables can
        // change them midway. A facing of 90 with an offset of 15 is passed on as 105.
        const Rook::Fix2D::Position2D position = entities.Get<Rook::Fix2D::Position2D>(entity);
        const FaceDirComponent face = entities.Get<FaceDirComponent>(entity);
        unit->UpdatePosition(Vector3(position.InterpolatedValue.x, position.InterpolatedValue.y, 0),
                             face.value + face.offset, !face.IsLock());
    }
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
