/*
 * Puts buffs on entities and takes them off again. A buff is an entity of its own that knows its
 * host and target, while the target keeps a buffer of entries naming each buff's entity and row
 * id. Adding checks the target and the buffs that shut each other out, applies the row's refresh
 * rule and only then creates the entity. Ending a buff drops its entry at once and leaves the
 * entity to the life system. The two can fall out of step, so code that touches a buff's entity
 * first checks that it exists.
 */
#include "game/battle/combat/BuffUtility.h"

#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/combat/CombatLog.h"
#include "game/battle/combat/EffectUtility.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/Monster.h"
#include "game/tables/SkillBuff.h"
#include "game/tables/runtime/Scales.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>

namespace TansyGame {

using namespace ECS;
using Buffs = Engine::EntityBuffer<BuffsComponent>;
using Rook::Fix2D::Position2D;

namespace {

/// Gives the buff a spent life; the life system removes it and undoes its effects.
void End(Engine::EntityWorld& world, Entity buff)
{
    world.Add(buff, LifeAuth{.lifeTime = 0, .deadCountDown = true});
}

/// A copy: ending a buff changes the world, and references into the target's buffer die with that.
Buffs BuffsOf(Engine::EntityWorld& world, Entity target)
{
    // A target that is gone or has no buffer gives an empty list, so callers can loop without a
    // check of their own.
    const Buffs* buffs = world.Exists(target) ? world.Find<Buffs>(target) : nullptr;
    return buffs ? *buffs : Buffs{};
}

void RemoveEntry(Engine::EntityWorld& world, Entity target, Entity buff, int32_t buffId)
{
    if (!world.Has<Buffs>(target)) {
        return;
    }
    Buffs& buffs = world.Edit<Buffs>(target);
    for (int32_t index = 0; index < buffs.size(); ++index) {
        if (buffs[index].entity == buff && buffs[index].id == buffId) {
            // The last entry fills the gap, so order is not kept: removing A from A, B, C leaves
            // C, B.
            buffs.RemoveAtSwapBack(index);
            return;
        }
    }
}

/// The components of a buff's entity as it is made, before its life.
Engine::ComponentSet BuffComponents()
{
    // Keep this set in step with the components that Create passes, or MakeRoomFor prepares for
    // the wrong one.
    return Engine::ComponentTypes::SetOf<BuffIdComponent, Position2D, BuffHostComponent, BuffBornTimeComponent,
                                         BuffCoolingComponent, BuffCoolDownComponent>();
}

void Create(Engine::EntityWorld& world, Entity host, Entity target, Entity other, const DBConfig::SkillBuff& row)
{
    const Entity buff =
        world.Create(BuffIdComponent{row.id}, Position2D(Vector2(0, 0)), BuffHostComponent{host, target, other},
                     BuffBornTimeComponent{DBConfig::FromMilliseconds(row.TickFrist)}, BuffCoolingComponent{0},
                     BuffCoolDownComponent{DBConfig::FromMilliseconds(row.TickTime)});
    // A life of 0 adds no LifeAuth, so such a buff does not run out and stays until something ends
    // it.
    if (row.LifeTime > 0) {
        world.Add(buff, LifeAuth{.lifeTime = DBConfig::FromMilliseconds(row.LifeTime), .deadCountDown = true});
    }
    world.Ensure<Buffs>(target).Add({buff, row.id});
}

} // namespace

bool BuffUtility::CheckTargetCanBeAdd(Entity target, int32_t buffId)
{
    const Row<DBConfig::SkillBuff> row = DBConfig::SkillBuff::Get(buffId);
    return row && EffectUtility::MatchesTargetType(target, row->TargetType, false);
}

// Asks whether a buff already on the target mutes the new one; DeleteExclusionBuff looks the other
// way. If 7 is held and its MuteBuff lists 9, then 9 is refused; if instead 9's list has 7, adding
// 9 ends 7. An id without a row counts as excluded.
bool BuffUtility::CheckExclusion(Entity target, int32_t buffId)
{
    if (!DBConfig::SkillBuff::Get(buffId)) {
        return true;
    }
    Engine::EntityWorld& world = BattleWorld();
    if (!world.Exists(target) || !world.Has<Buffs>(target)) {
        return false;
    }
    for (const BuffsComponent& entry : world.Get<Buffs>(target)) {
        const Row<DBConfig::SkillBuff> other = DBConfig::SkillBuff::Get(entry.id);
        if (world.Exists(entry.entity) && other && other->MuteBuff.Contains(buffId)) {
            return true;
        }
    }
    return false;
}

void BuffUtility::DeleteExclusionBuff(Entity target, int32_t buffId)
{
    const Row<DBConfig::SkillBuff> row = DBConfig::SkillBuff::Get(buffId);
    Engine::EntityWorld& world = BattleWorld();
    if (!row || !world.Exists(target) || !world.Has<Buffs>(target)) {
        return;
    }
    const Buffs buffs = BuffsOf(world, target);
    for (int32_t index = buffs.size(); index-- > 0;) {
        const BuffsComponent entry = buffs[index];
        if (!world.Exists(entry.entity)) {
            // Entries whose entity is gone are cleared out here too, whether or not the new buff
            // mutes them.
            RemoveEntry(world, target, entry.entity, entry.id);
        } else if (row->MuteBuff.Contains(entry.id)) {
            End(world, entry.entity);
            // The entry goes now, so counts drop at once although the entity still exists.
            // OnBuffRemoved will later find no entry to remove, which does no harm.
            RemoveEntry(world, target, entry.entity, entry.id);
            CombatLog::Debug("{0} 排除buff {1}", buffId, entry.id);
        }
    }
}

bool BuffUtility::CheckExistBuff(Entity target, int32_t buffId)
{
    return GetCountBuff(target, buffId) > 0;
}

int32_t BuffUtility::GetCountBuff(Entity target, int32_t buffId)
{
    int32_t count = 0;
    for (const BuffsComponent& entry : BuffsOf(BattleWorld(), target)) {
        // Entries count even when their entity is gone, unlike in CheckAndRefreshBuff.
        count += entry.id == buffId ? 1 : 0;
    }
    return count;
}

bool BuffUtility::CheckAndRefreshBuff(Entity target, int32_t buffId)
{
    const Row<DBConfig::SkillBuff> row = DBConfig::SkillBuff::Get(buffId);
    Engine::EntityWorld& world = BattleWorld();
    bool refreshed = false;
    for (const BuffsComponent& entry : BuffsOf(world, target)) {
        if (entry.id != buffId || !world.Exists(entry.entity)) {
            continue;
        }
        // Finding a live buff is enough for true, even if its row has no life to renew.
        refreshed = true;
        if (row && row->LifeTime > 0) {
            // Every live stack gets its full life anew, and time left is not added: with a
            // LifeTime of 5000 and 1 s to go, it has 5 s again, not 6.
            world.Add(entry.entity,
                      LifeAuth{.lifeTime = DBConfig::FromMilliseconds(row->LifeTime), .deadCountDown = true});
            CombatLog::Debug("刷新buff {0}", buffId);
        }
    }
    return refreshed;
}

void BuffUtility::DeleteBuff(Entity target, int32_t buffId)
{
    Engine::EntityWorld& world = BattleWorld();
    for (const BuffsComponent& entry : BuffsOf(world, target)) {
        if (entry.id != buffId) {
            continue;
        }
        if (world.Exists(entry.entity)) {
            End(world, entry.entity);
        }
        RemoveEntry(world, target, entry.entity, entry.id);
        OrvenKit::ULogFile::sharedInstance().Log(kDeletedLine, buffId);
        // One call takes off one stack: of three with this id, two remain.
        return;
    }
}

void BuffUtility::AddBuff(Entity host, Entity target, int32_t buffId, Entity other)
{
    const Row<DBConfig::SkillBuff> row = DBConfig::SkillBuff::Get(buffId);
    Engine::EntityWorld& world = BattleWorld();
    if (!row || !world.Exists(target) || !CheckTargetCanBeAdd(target, buffId) || CheckExclusion(target, buffId)) {
        return;
    }
    switch (row->RefreshType) {
    case 1:
        // Stacks and renews. With a RefreshNum of 3 and two held, both are renewed and a third is
        // added; with three held, they are only renewed.
        if (GetCountBuff(target, buffId) < row->RefreshNum) {
            CheckAndRefreshBuff(target, buffId);
            DeleteExclusionBuff(target, buffId);
            break;
        }
        if (CheckAndRefreshBuff(target, buffId)) {
            DeleteExclusionBuff(target, buffId);
        }
        CombatLog::Debug("buff 叠加数量达到上限 {0} ", buffId);
        return;
    case 2:
        // Stacks up to RefreshNum, but leaves the lives of those already held as they are.
        if (GetCountBuff(target, buffId) >= row->RefreshNum) {
            CombatLog::Debug("buff 叠加数量达到上限 {0} ", buffId);
            return;
        }
        DeleteExclusionBuff(target, buffId);
        break;
    case 3:
        // One at a time: while an entry is held, the new buff is dropped and the old one is not
        // renewed.
        if (CheckExistBuff(target, buffId)) {
            return;
        }
        DeleteExclusionBuff(target, buffId);
        break;
    case 4: {
        const bool refreshed = CheckAndRefreshBuff(target, buffId);
        DeleteExclusionBuff(target, buffId);
        // One at a time, but renewed. A new buff is made only if no live one was found.
        if (refreshed) {
            return;
        }
        break;
    }
    default:
        return;
    }
    // A row with a negative life puts nothing on the target, but the buffs it mutes have been
    // ended by now.
    if (row->LifeTime < 0) {
        return;
    }
    Create(world, host, target, other, *row);
    CombatLog::Debug(kAddedLine, buffId);
}

void BuffUtility::MakeRoomFor(Entity target, int32_t buffId)
{
    const Row<DBConfig::SkillBuff> row = DBConfig::SkillBuff::Get(buffId);
    Engine::EntityWorld& world = BattleWorld();
    if (!row || !world.Exists(target)) {
        return;
    }
    // A RefreshNum of 0 or less still makes room for one.
    const auto stacked = static_cast<size_t>(std::max(row->RefreshNum, 1));
    world.MakeAhead(BuffComponents(), stacked);
    if (row->LifeTime > 0) {
        // Create makes the entity first and adds its life after, so a timed buff passes through
        // both sets and each needs room.
        world.MakeAhead(BuffComponents() | Engine::ComponentTypes::SetOf<LifeAuth>(), stacked);
    }
    // The target changes its own set as well when its first buff gives it the buffer.
    world.MakeAhead(world.ComponentsOf(target) | Engine::ComponentTypes::SetOf<Buffs>(), 1);
}

void BuffUtility::OnBuffActive(const BuffHostComponent& hostData, int32_t buffId)
{
    const Row<DBConfig::SkillBuff> row = DBConfig::SkillBuff::Get(buffId);
    if (!row || !BattleWorld().Exists(hostData.target)) {
        return;
    }
    for (const int32_t effectId : row->BuffEffect) {
        if (effectId > 0) {
            EffectUtility::DoEffect(hostData.host, hostData.target, effectId, hostData.other, false, 1);
        }
    }
}

void BuffUtility::OnBuffRemoved(Entity buffEntity, int32_t buffId)
{
    Engine::EntityWorld& world = BattleWorld();
    const BuffHostComponent* found = world.Exists(buffEntity) ? world.Find<BuffHostComponent>(buffEntity) : nullptr;
    if (!found || !world.Exists(found->target)) {
        return;
    }
    // Copied before anything changes the world, since the found pointer may not outlive the
    // removal or the effects below.
    const BuffHostComponent hostData = *found;
    RemoveEntry(world, hostData.target, buffEntity, buffId);
    OrvenKit::ULogFile::sharedInstance().Log(kRemovedLine, buffId);
    const Row<DBConfig::SkillBuff> row = DBConfig::SkillBuff::Get(buffId);
    // Without a row the entry is still gone, but there are no effects to undo.
    if (!row) {
        return;
    }
    for (const int32_t effectId : row->BuffEffect) {
        if (effectId > 0) {
            // The same effects as in OnBuffActive, with the same host, target and other; only the
            // flag is now true, so keep both loops alike.
            EffectUtility::DoEffect(hostData.host, hostData.target, effectId, hostData.other, true, 1);
        }
    }
}

} // namespace TansyGame
