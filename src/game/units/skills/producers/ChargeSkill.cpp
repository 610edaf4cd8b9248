/*
 * Turns a cast into a delayed dash. Emit checks the caster, fixes the direction and posts an
 * action; when that runs, DoCharge checks again, saves the caster's speed, facing and attack in a
 * BeforeChargeComponent and overwrites them. That component also marks the entity as dashing,
 * which is what CheckCharge looks for. The posted action's handle blocks further casts until the
 * action has run.
 */
#include "game/units/skills/producers/ChargeSkill.h"

#include "game/battle/world/GameWorld.h"
#include "game/tables/Skill.h"
#include "game/units/skills/SkillAdapter.h"
#include "kit/core/services/DeferredActionQueue.h"

namespace TansyGame {

using ECS::BeforeChargeComponent;
using ECS::FaceDirComponent;
using ECS::SkillPropComponent;
using ECS::SpeedComponent;
using Engine::Entity;
using Engine::Vector2;
using namespace ScaleDefine;

ChargeSkill::ChargeSkill(SkillAdapter& adapter, ChargeSkillData baseData) : m_adapter(adapter), m_baseData(baseData) {}

ChargeSkill::~ChargeSkill()
{
    OrvenKit::DeferredActionQueue::Cancel(m_bossMoveAction);
}

float ChargeSkill::chargeSpeed() const
{
    // A distance of 6 in 0.5 seconds gives 12 units a second. The zero for a missing time also
    // makes Emit refuse the cast.
    return m_baseData.time > 0 ? m_baseData.distance / m_baseData.time : 0;
}

float ChargeSkill::atk() const
{
    const Row<DBConfig::Skill> row = m_adapter.cfg();
    return row ? row->Damage / DAMAGE_SCALE : -1;
}

bool ChargeSkill::CheckCharge(Entity host)
{
    Engine::EntityWorld& world = ECS::GameWorld::sharedInstance().world();
    if (!world.Exists(host)) {
        return false;
    }
    const BeforeChargeComponent* charge = world.Find<BeforeChargeComponent>(host);
    // A component whose time has run down to 0 no longer counts as a dash.
    return !charge || charge->time <= 0;
}

bool ChargeSkill::Emit(const OrvenKit::List<TargetInfo>* targets)
{
    // One action may wait at a time: a second post would overwrite the handle, and the first could
    // then no longer be cancelled.
    if (pending() || m_baseData.time <= 0 || chargeSpeed() <= 0 || !CheckCharge(m_adapter.hostEntity())) {
        return false;
    }
    const OrvenKit::List<TargetInfo>& aims = targets ? *targets : m_adapter.RefreshTargets();
    if (aims.Count() == 0) {
        return false;
    }
    // Taken now, so the dash heads for where the target stood at the cast even if it moves during
    // the wind-up. Speed and attack factor are read only when the dash starts.
    Vector2 dir = aims[0].pos - m_adapter.defaultPos();
    if (Engine::Length(dir) > 0) {
        dir = Engine::Normalized(dir);
    }
    m_adapter.StopMove(0);
    // Held weakly: a producer that is dropped before the wind-up ends takes its dash with it.
    const std::weak_ptr<ChargeSkill> self = weak_from_this();
    m_bossMoveAction = OrvenKit::DeferredActionQueue::PostSmoothAction(
        [self, dir] {
            if (const std::shared_ptr<ChargeSkill> charge = self.lock()) {
                // Cleared first, so that pending() is false again whether or not the dash
                // succeeds.
                charge->m_bossMoveAction = {};
                charge->m_emitSuccess = DoCharge(charge->m_adapter.hostEntity(), dir, charge->chargeSpeed(),
                                                 charge->m_baseData.time, charge->atk());
            }
            return true;
        },
        kWindUpSeconds, OrvenKit::DeferredActionQueue::kDefaultMaxDelay, OrvenKit::UpdateType::LateUpdate,
        OrvenKit::TimeType::RealTime);
    // The result of the last dash that ran, as the one just posted is still waiting.
    return m_emitSuccess;
}

bool ChargeSkill::DoCharge(Entity host, Vector2 dir, float speed, float time, float atk)
{
    Engine::EntityWorld& world = ECS::GameWorld::sharedInstance().world();
    // The caster may have died, begun another dash or lost a component since the cast, so all of
    // it is checked before anything is changed.
    if (!CheckCharge(host) || !world.Has<SpeedComponent>(host) || !world.Has<FaceDirComponent>(host) ||
        !world.Has<SkillPropComponent>(host)) {
        return false;
    }
    const float preSpeed = world.Get<SpeedComponent>(host).value;
    const Vector2 preDir = world.Get<FaceDirComponent>(host).value;
    const float preAtk = world.Get<SkillPropComponent>(host).atk;
    // Added before the edits: a new component moves the entity's tables, and ends any reference into them.
    world.Add(host, BeforeChargeComponent{preSpeed, preDir, preAtk, time});
    FaceDirComponent& face = world.Edit<FaceDirComponent>(host);
    face.value = dir;
    face.SetLockState(FaceDirComponent::LockBySystem, true);
    world.Edit<SpeedComponent>(host).value = speed;
    if (atk >= 0) {
        // Multiplies the saved attack: 20 with a factor of 1.5 gives 30. A factor of 0 is valid
        // and gives 0; only a negative one skips the edit.
        world.Edit<SkillPropComponent>(host).atk = preAtk * atk;
    }
    return true;
}

void ChargeSkill::Dispose()
{
    OrvenKit::DeferredActionQueue::Cancel(m_bossMoveAction);
}

} // namespace TansyGame
