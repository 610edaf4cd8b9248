/*
 * Counts the distance bullets fly until their range is spent, moves orbiting bullets along a
 * circle around their owner, and calls back for each bullet whose interval has passed. GameWorld
 * runs the first two in the fixed step and the last in the frame's simulation. Each update returns
 * early while the battle is paused, so distances, angles and times stand still.
 */
#include "game/battle/world/BulletSystems.h"

#include "engine/entities/EntityWorld.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/EntitySnapshot.h"
#include "game/units/CharacterUnit.h"
#include "game/units/skills/MissileUtility.h"

#include <cmath>
#include <vector>

namespace TansyGame::ECS {

using Rook::Fix2D::Position2D;

void BulletMoveSystem::OnUpdate()
{
    if (BattleScene::IsBattlePaused()) {
        return;
    }
    const float dt = deltaTime();
    Engine::EntityCommands& commands = world().commands();
    // The walk is parallel: the body writes only its own bullet and leaves the structural change
    // to the commands. The unnamed Position2D just narrows the query.
    world().Query<>().ParallelForEach([dt, &commands](Entity entity, const SpeedComponent& speed, const Position2D&,
                                                      const FaceDirComponent& face, BulletComponent& bullet) {
        const Vector2 velocity = face.value * speed.value + face.offset;
        // With speed 10, a unit direction, no offset and a dt of 0.5, each step adds 5, so a
        // lifeDistance of 12 is passed on the third step, at 15.
        bullet.value += Engine::Length(velocity) * dt;
        if (bullet.value >= bullet.lifeDistance) {
            commands.Add(entity, LifeAuth{.lifeTime = 0, .deadCountDown = true, .systemSkill = false, .dead = false});
        }
    });
}

void BulletSurroundSystem::OnUpdate()
{
    const Ref<BattleScene> scene = BattleScene::Current();
    if (!scene || scene->isPaused()) {
        return;
    }
    Orbit([&scene](Entity host) -> std::optional<Vector2> {
        const Shared<CharacterUnit> owner = scene->FindCharacter(host.index);
        if (!owner) {
            return std::nullopt;
        }
        return owner->GetSurroudSkillPosition();
    });
}

void BulletSurroundSystem::Orbit(const CenterOf& centerOf)
{
    const float dt = deltaTime();
    world().Query<BulletComponent>().ForEach([&](BulletSurroundComponent& surround, Position2D& position,
                                                 FaceDirComponent& face) {
        const std::optional<Vector2> center = centerOf(surround.host);
        if (!center) {
            return;
        }
        surround.rad += dt * (surround.angleSpeed * static_cast<float>(surround.surroundType));
        const auto rad = static_cast<double>(surround.rad);
        // Taken before Value is overwritten, or the step's starting point would be lost. At rad 0,
        // centre (3, 4) and redius 2 give (5, 4).
        position.LastValue = position.Value;
        position.Value =
            *center + Vector2(static_cast<float>(std::cos(rad)), static_cast<float>(std::sin(rad))) * surround.redius;
        position.InterpolateType = Position2D::kInterpolated;
        face.SetLockState(FaceDirComponent::LockBySystem, true);
    });
}

void BulletTickSystem::OnUpdate()
{
    if (BattleScene::IsBattlePaused()) {
        return;
    }
    Tick([](int32_t missileId, Engine::Entity entity, float x, float y, float dirX, float dirY) {
        MissileUtility::OnMissileTickDone(missileId, entity, {x, y}, {dirX, dirY});
    });
}

void BulletTickSystem::MakeRoom(size_t entities)
{
    SnapshotSystem::MakeRoom(entities);
    m_ticks.reserve(entities);
}

void BulletTickSystem::Tick(const TickDone& tickDone)
{
    const float dt = deltaTime();
    Engine::EntityWorld& entities = world();
    const Engine::EntityQuery query =
        entities.Query<BulletTickComponent, MissileIdComponent, FaceDirComponent, Position2D>();
    // A snapshot: the call may do anything to the world.
    const std::vector<Entity>& bullets = Snapshot(query);
    // Times are copied before the first call, index for index with the snapshot. What a call
    // writes to the time of a bullet still to come is therefore overwritten below.
    m_ticks.clear();
    m_ticks.reserve(bullets.capacity());
    for (const Entity bullet : bullets) {
        m_ticks.push_back(entities.Get<BulletTickComponent>(bullet));
    }
    for (size_t index = 0; index < bullets.size(); ++index) {
        const Entity bullet = bullets[index];
        if (!entities.Exists(bullet)) {
            continue;
        }
        BulletTickComponent tick = m_ticks[index];
        // The test precedes the addition: with an interval of 1 and a dt of 0.5, time goes 0, 0.5,
        // 1, and the third frame ticks. An interval of 0 ticks every frame.
        if (tick.time >= tick.tickInterval) {
            const Vector2 position = entities.Get<Position2D>(bullet).Value;
            const Vector2 direction = entities.Get<FaceDirComponent>(bullet).value;
            tickDone(entities.Get<MissileIdComponent>(bullet).value, bullet, position.x, position.y, direction.x,
                     direction.y);
            tick.time = 0;
        } else {
            tick.time += dt;
        }
        // The call may have destroyed this very bullet.
        if (entities.Exists(bullet)) {
            entities.Set(bullet, tick);
        }
    }
}

} // namespace TansyGame::ECS
