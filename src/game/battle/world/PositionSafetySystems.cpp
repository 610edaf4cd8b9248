/*
 * Guards the positions of battle entities: it removes stray monsters, repairs positions that are
 * not numbers and ties linked children to their parents. CheckMonsters tests each monster from the
 * hardest rule to the mildest and leaves at the first that decides. A removal is only asked for
 * through the commands, so the entity may still be met before they are carried out. The repair
 * depends on Position2DBake, which it refreshes from each sound position and reads back when one
 * breaks.
 */
#include "game/battle/world/PositionSafetySystems.h"

#include "engine/entities/EntityWorld.h"
#include "engine/render/cameras/Camera.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/tables/system/Global.h"
#include "game/units/CharacterUnit.h"
#include "game/units/PlayerUnit.h"
#include "kit/base/runtime/scene/CameraTracker.h"

#include <cmath>

namespace TansyGame::ECS {

using Rook::Fix2D::Position2D;
using Rook::Fix2D::Rotation2D;

namespace {

/// Pushed this far before its removal, so that nothing meets a monster that is about to go.
constexpr Vector2 kDisplacement{100, 100};
/// Out of view and this far from the player on either axis, a monster is far.
constexpr float kFarAcross = 8;
// Either axis is enough: 8 across and 0 along is far, while 7 across and 14 along is not, although
// that is about 15.7 away.
constexpr float kFarAlong = 15;

/// Clip coordinates run from -1 to 1 across the whole screen.
bool InView(const Engine::Matrix4x4& worldToClip, Vector2 position)
{
    const Engine::Vector3 clip = worldToClip.MultiplyPoint({position.x, position.y, 0});
    return clip.x >= -1 && clip.x <= 1 && clip.y >= -1 && clip.y <= 1;
}

} // namespace

void FixMonsterPositionSystem::OnCreate()
{
    m_killLimitRadius = DBConfig::Global::KillMonsterRadiusLimit();
    m_outVeiwMonsterLiftTime = DBConfig::Global::DeleteMonsterTime();
}

void FixMonsterPositionSystem::OnUpdate()
{
    const Ref<BattleScene> scene = BattleScene::Current();
    if (!scene || scene->isPaused() || !scene->player()) {
        return;
    }
    // Without a main camera nothing is checked, not even the distance limit.
    if (const Ref<Engine::Camera> camera = Engine::Camera::main()) {
        CheckMonsters(scene->player()->positon(), camera->worldToClip(), deltaTime());
    }
}

void FixMonsterPositionSystem::CheckMonsters(Vector2 player, const Engine::Matrix4x4& worldToClip, float deltaTime)
{
    Engine::EntityCommands& commands = world().commands();
    const float killLimit = m_killLimitRadius;
    const float outViewLimit = m_outVeiwMonsterLiftTime;
    const auto removeInPlace = [&commands](Entity entity) {
        commands.Add(entity, DeadTag());
        commands.Add(entity, kSystemKill);
    };
    const auto removeDisplaced = [&](Entity entity, MonsterComponent& monster, Position2D& position) {
        position.Value = position.Value + kDisplacement;
        // All three values move together and interpolation is turned off, so the monster is not
        // drawn sliding to the new place.
        position.LastValue = position.Value;
        position.InterpolatedValue = position.Value;
        position.InterpolateType = Position2D::kNotInterpolated;
        // Set at once, unlike the tag, so that a further check before the commands are carried out
        // does not push the monster away again.
        monster.willDead = true;
        removeInPlace(entity);
    };
    world().Query<MonsterComponent>().Without<DeadTag>().ParallelForEach(
        [&](Entity entity, MonsterComponent& monster, const MonsterTypeComponent& type, const FaceDirComponent& face,
            Position2D& position, OutViewLifeTime& outView) {
            if (monster.willDead || type.value != MonsterTypeComponent::kNormal) {
                return;
            }
            if (Engine::Distance(position.Value, player) >= killLimit) {
                return removeDisplaced(entity, monster, position);
            }
            // Placed after the distance limit and before the view: a frozen monster can still be
            // too far away, but its time out of view does not run.
            if (face.CheckLockState(FaceDirComponent::LockByIce)) {
                return;
            }
            if (InView(worldToClip, position.Value)) {
                monster.canReposition = true;
                return;
            }
            const bool far = std::abs(player.x - position.Value.x) >= kFarAcross ||
                             std::abs(player.y - position.Value.y) >= kFarAlong;
            // Time out of view counts near the player too, so a monster that has used it up goes
            // on its first far frame.
            outView.value += deltaTime;
            if (outView.value >= outViewLimit && far) {
                return removeInPlace(entity);
            }
            // canReposition is set on being seen, so a monster that came into view once need not
            // use up its time.
            if (monster.canReposition && far) {
                removeDisplaced(entity, monster, position);
            }
        });
}

void CheckAndFixNaNPositionSystem::OnUpdate()
{
    world().Query<Position2DBake>().ParallelForEach(
        [](Position2DBake& bake, Position2D& position, Rotation2D& rotation) {
            // The rotation is mended on its own, whether or not the position is broken.
            if (std::isnan(rotation.Value)) {
                rotation.Value = 0;
            }
            // One broken coordinate replaces both, so the place restored is one the entity really
            // had, not a mix of two.
            if (std::isnan(position.Value.x) || std::isnan(position.Value.y)) {
                position.LastValue = bake.Value;
                position.Value = bake.Value;
                position.InterpolatedValue = bake.Value;
            } else {
                bake.Value = position.Value;
            }
        });
}

void LinkedGroupSystem::OnUpdate()
{
    if (BattleScene::IsBattlePaused()) {
        return;
    }
    Engine::EntityWorld& entities = world();
    // One entity at a time, since the loop writes positions and also reads those of other
    // entities. A parent that is itself linked may be visited after its child, which then follows
    // its earlier place.
    entities.Query<LinkedWith>().ForEach([&entities](const LinkedWith& link, Position2D& position) {
        if (!entities.Exists(link.Value)) {
            return;
        }
        Vector2 offset = link.offeset;
        if (const auto* face = entities.Find<FaceDirComponent>(link.Value)) {
            // With offset (2, 1), a parent at (5, 0) and faceTo -1, the child stands at (3, 1). A
            // parent without a facing leaves the offset as it is.
            offset.x *= static_cast<float>(face->faceTo);
        }
        if (const auto* parent = entities.Find<Position2D>(link.Value)) {
            position.Value = parent->Value + offset;
        }
    });
}

} // namespace TansyGame::ECS
