/*
 * Runs the timers of knock-backs and charges, and mirrors the sprites by facing. Knock-back and
 * charge each release a lock state of their own on the shared FaceDirComponent, so that the end of
 * one leaves the other's lock in place, and the mirroring skips an entity as long as its facing
 * reports any lock. While the battle is paused all four updates return early, so the timers resume
 * where they stopped.
 */
#include "game/battle/world/KnockBackSystems.h"

#include "engine/entities/EntityWorld.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "sprites/sheets/SpriteComponents.h"

#include <cmath>

namespace TansyGame::ECS {

void HitBackSystem::OnUpdate()
{
    if (BattleScene::IsBattlePaused()) {
        return;
    }
    const float dt = deltaTime();
    world().Query<>().ParallelForEach([dt](FaceDirComponent& face, HitBackComponent& hitBack) {
        // The test comes before the subtraction, so the step that spends the time still pushes:
        // 0.03 at a dt of 0.02 pushes in two frames (0.01, then -0.01), and the third releases.
        if (hitBack.time > 0) {
            hitBack.time -= dt;
            face.SetLockState(FaceDirComponent::LockByHitBack, true);
            face.offset = -(face.value * hitBack.speed);
        } else if (face.CheckLockState(FaceDirComponent::LockByHitBack)) {
            // Reached only while this lock is held, so later frames do not wipe an offset that
            // something else has set.
            face.SetLockState(FaceDirComponent::LockByHitBack, false);
            face.offset = {};
        }
    });
}

void HitBackCoolDownSystem::OnUpdate()
{
    if (BattleScene::IsBattlePaused()) {
        return;
    }
    const float dt = deltaTime();
    world().Query<>().ParallelForEach([dt](HitBackCoolDownComponent& coolDown) {
        if (coolDown.time > 0) {
            coolDown.time -= dt;
        }
    });
}

void ChargeCoolDownSystem::OnUpdate()
{
    if (BattleScene::IsBattlePaused()) {
        return;
    }
    const float dt = deltaTime();
    world().Query<>().ParallelForEach(
        [dt](BeforeChargeComponent& charge, SpeedComponent& speed, FaceDirComponent& face, SkillPropComponent& props) {
            // A spent charge stays at 0 and stops here, so the old values are put back once and
            // later changes to speed or attack survive.
            if (!(charge.time > 0)) {
                return;
            }
            charge.time -= dt;
            if (charge.time > 0) {
                return;
            }
            charge.time = 0;
            speed.value = charge.preSpeed;
            props.atk = charge.preAtk;
            face.value = charge.preDir;
            face.SetLockState(FaceDirComponent::LockBySystem, false);
        });
}

void ReverseSpriteBodySystem::OnUpdate()
{
    if (BattleScene::IsBattlePaused()) {
        return;
    }
    world().Query<SpriteSrcTag>().ParallelForEach([](const FaceDirComponent& face, SSR::SpriteSheetScale& scale) {
        if (!face.IsLock()) {
            // Taking the absolute value first keeps this repeatable: an x of -2 with a faceTo of 1
            // becomes 2, and stays 2 next frame.
            scale.value.x = std::abs(scale.value.x) * static_cast<float>(face.faceTo);
        }
    });
}

} // namespace TansyGame::ECS
