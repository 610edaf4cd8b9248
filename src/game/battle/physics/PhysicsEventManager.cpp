/*
 * Queues the battle's contacts, works out which roles meet in each, and turns them into damage,
 * bounces, events or nothing. An arriving contact is stamped with a cool-down read from its
 * entities and waits for Update; if dealing it returns true and the cool-down is above 0, it joins
 * the tick list, which Tick deals again. The bool passed back by the deal methods therefore means
 * that the contact may go on, not that damage was done. The tick list and its index by contact id
 * must grow and shrink together. Init has to run first, since it subscribes to the contacts.
 */
#include "game/battle/physics/PhysicsEventManager.h"

#include "engine/core/Clock.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/WholeNumbers.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/system/Global.h"
#include "game/tools/RandomHelper.h"
#include "game/units/UnitCampType.h"
#include "game/units/skills/SkillUtility.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"

namespace TansyGame {

using namespace ECS;
using Rook::Fix2D::Position2D;

namespace {

/// What a frame may spend on the queue.
constexpr double kFrameBudgetSeconds = 0.01;
constexpr auto kCampPlayer = static_cast<int32_t>(UnitCampType::player);
constexpr auto kCampEnemy = static_cast<int32_t>(UnitCampType::enemy);
constexpr Color kHurtRed(1, 56.0f / 255, 1.0f / 255, 1);
constexpr Color kHurtOrange(1, 235.0f / 255, 4.0f / 255, 1);
constexpr Color kHurtYellow(252.0f / 255, 219.0f / 255, 0, 1);

// True if the two share a set bit: flags 6 contain both Enemy (2) and SelfSummon (4).
bool Has(int32_t flags, SkillHitType type)
{
    return (flags & static_cast<int32_t>(type)) != 0;
}

} // namespace

// May be called again to empty everything for a new start; m_inited keeps a repeated call from
// subscribing twice.
void PhysicsEventManager::Init()
{
    m_eventQueue.Clear();
    m_tickEvents.clear();
    m_tickEvents.reserve(EVENT_MAX);
    m_eventIndexCache.Clear();
    // The index's slots come a block at a time: the first, which the battle's first lasting contact made in the
    // middle of play, holds all that a stage's contacts keep at once.
    m_eventIndexCache.Reserve(kLastingContactsAhead);
    m_removeCache.clear();
    m_removeCache.reserve(REMOVE_CACHE_COUNT);
    m_eventCount = 0;
    if (!m_inited) {
        m_physicsEvents = BattleEvents::onPhysicsEvent.Subscribe(this, &PhysicsEventManager::OnPhysicsEvent);
        m_inited = true;
    }
}

// Drops waiting and lasting contacts undealt and ends the subscription. Init can follow it,
// because the flag is cleared too.
void PhysicsEventManager::UnInit()
{
    m_eventCount = 0;
    m_eventQueue.Clear();
    m_tickEvents.clear();
    m_eventIndexCache.Clear();
    m_removeCache.clear();
    if (m_inited) {
        m_physicsEvents.Reset();
        m_inited = false;
    }
}

bool PhysicsEventManager::ShowPlayerHurt()
{
    return !(OrvenKit::UDebug::enabled() && ignorPlayerHurt);
}

// Enters wait in the queue for Update, while a leave takes its contact off the tick list at once.
// A OnceTrigger contact gets no cool-down, so it is dealt a single time.
void PhysicsEventManager::OnPhysicsEvent(PhysicsEventData data, PhysicsEventState state)
{
    switch (state) {
    case PhysicsEventState::CollisionLeave:
    case PhysicsEventState::TriggerLeave:
        RemoveEvent(data.Id());
        return;
    case PhysicsEventState::CollisionEnter:
    case PhysicsEventState::TriggerEnter:
        TryAddEvent(CreateEvent(data, false));
        return;
    case PhysicsEventState::OnceTrigger:
        TryAddEvent(CreateEvent(data, true));
        return;
    }
}

// The cool-down is read here, on arrival, and kept with the contact, so a later change to the
// component does not alter a contact already made.
PhysicsEventManager::EventData PhysicsEventManager::CreateEvent(const PhysicsEventData& data, bool once) const
{
    EventData e{data, 0, 0};
    const Entity a = data.EntityA;
    const Entity b = data.EntityB;
    // With a cool-down of 0 the contact never reaches the tick list. An entity that is gone is
    // left for DealEvent to reject.
    if (once || !m_world->Exists(a) || !m_world->Exists(b)) {
        return e;
    }
    const auto coolOf = [this](Entity entity) {
        const DamageCoolDownComponent* cool = m_world->Find<DamageCoolDownComponent>(entity);
        return cool ? cool->coolInterval : 0.0f;
    };
    const auto campOf = [this](Entity entity) {
        const Unit_CampType* camp = m_world->Find<Unit_CampType>(entity);
        return camp ? camp->type : 0;
    };
    if (IsMonster(a) && IsMonster(b) && campOf(a) != campOf(b)) {
        // Opposed monsters share one contact, paced by the first entity's cool-down.
        e.cd = coolOf(a);
    } else if (const Entity projectile = GetEntityWithComponentType<Layer_Tag_Projectiles>(a, b);
               !projectile.IsNull()) {
        // The projectile is looked for before the monster, so a projectile touching a monster
        // follows its own pace and not the monster's. DamageOnceComponent outranks any cool-down
        // the projectile also carries.
        e.cd = m_world->Has<DamageOnceComponent>(projectile) ? 0 : coolOf(projectile);
    } else if (const Entity monster = GetEntityWithComponentType<Layer_Tag_Monster>(a, b); !monster.IsNull()) {
        e.cd = coolOf(monster);
    }
    return e;
}

// With 1000 already waiting, the oldest contact is given up for the new one, so the queue never
// outgrows the size it was made with. m_eventCount must follow each enqueue and dequeue, as this
// test relies on it.
void PhysicsEventManager::TryAddEvent(const EventData& e)
{
    if (m_eventCount > DEFAULT_PRE_FREME_EVENT_COUNT - 1) {
        m_eventQueue.Dequeue();
        --m_eventCount;
        ++s_droppedCount;
    }
    m_eventQueue.Enqueue(e);
    ++m_eventCount;
}

void PhysicsEventManager::Update()
{
    // The engine's clock, so that on the driven clock the budget depends on the events alone, never on the machine.
    const double start = Engine::Clock::Seconds();
    int32_t i = 0;
    while (m_eventQueue.Count() > 0) {
        const EventData e = m_eventQueue.Dequeue();
        // Lowered before the deal, so that a contact raised while dealing meets a correct count in
        // TryAddEvent.
        --m_eventCount;
        // DealEvent stands first because each contact must be dealt; the cool-down only decides
        // whether it is kept afterwards.
        if (DealEvent(e) && e.cd > 0) {
            AddToTickEvent(e);
        }
        // The clock is read after the 1st, 65th, 129th event and so on. At least one waiting event
        // is thus dealt in each call, however slow, and the rest stay queued for the next.
        if (i % 64 == 0 && Engine::Clock::Seconds() - start > kFrameBudgetSeconds) {
            break;
        }
        // Also ends the loop should dealing keep adding new contacts.
        if (++i >= DEFAULT_PRE_FREME_EVENT_COUNT) {
            break;
        }
    }
}

void PhysicsEventManager::Tick(float dt)
{
    UpdateTickEvents(dt);
}

void PhysicsEventManager::AddToTickEvent(const EventData& e)
{
    const Key id = e.Data.Id();
    // A repeated enter keeps the existing entry and its running time. A second entry under the
    // same id could not be found through the index.
    if (m_eventIndexCache.ContainsKey(id)) {
        return;
    }
    m_tickEvents.push_back(e);
    m_eventIndexCache.Add(id, static_cast<int32_t>(m_tickEvents.size()) - 1);
}

// Fills the gap with the last entry instead of shifting the rest, so the list's order is not kept.
// Ids that never became lasting contacts are simply ignored.
void PhysicsEventManager::RemoveEvent(const Key& id)
{
    const int32_t* found = m_eventIndexCache.Find(id);
    if (found == nullptr) {
        return;
    }
    const int32_t index = *found;
    m_eventIndexCache.Remove(id);
    const int32_t last = static_cast<int32_t>(m_tickEvents.size()) - 1;
    if (index != last) {
        m_tickEvents[index] = m_tickEvents[last];
        // With five entries, removing index 1 moves entry 4 there; without this line its id would
        // still point to 4, past the new end.
        m_eventIndexCache.Set(m_tickEvents[index].Data.Id(), index);
    }
    m_tickEvents.pop_back();
}

// Ids to drop are gathered first and removed after the loop, since RemoveEvent moves the last
// entry into the gap and the loop would pass over it.
void PhysicsEventManager::UpdateTickEvents(float dt)
{
    m_removeCache.clear();
    for (size_t index = 0; index < m_tickEvents.size(); ++index) {
        EventData e = m_tickEvents[index];
        if (e.cd > 0) {
            e.time += dt;
            // The time must exceed the cool-down, not just reach it: with 0.5 and steps of 0.25
            // the deal comes on the third step, at 0.75. The excess is discarded, as the time
            // restarts from 0.
            if (e.cd < e.time) {
                e.time = 0;
                if (!DealEvent(e)) {
                    e.cd = 0;
                    m_removeCache.push_back(e.Data.Id());
                }
            }
            m_tickEvents[index] = e;
        } else {
            m_removeCache.push_back(e.Data.Id());
        }
    }
    for (const Key& id : m_removeCache) {
        RemoveEvent(id);
    }
}

bool PhysicsEventManager::IsMonster(Entity e) const
{
    return m_world->Exists(e) && m_world->Has<Layer_Tag_Monster>(e);
}

// Sorts the contact by the layer tags of its two entities, in either order. False means it is
// finished: Update will not keep it, and the tick list lets it go.
bool PhysicsEventManager::DealEvent(const EventData& e)
{
    const Entity a = e.Data.EntityA;
    const Entity b = e.Data.EntityB;
    if (!m_world->Exists(a) || !m_world->Exists(b) || m_world->Has<DeadTag>(a) || m_world->Has<DeadTag>(b)) {
        return false;
    }
    if (IsMonster(a) && IsMonster(b)) {
        return OnMonsterToMonster(a, b);
    }
    const Entity player = GetEntityWithComponentType<Layer_Tag_Player>(a, b);
    const Entity monster = GetEntityWithComponentType<Layer_Tag_Monster>(a, b);
    const Entity barrier = GetEntityWithComponentType<Layer_Tag_Barrier>(a, b);
    const Entity bounds = GetEntityWithComponentType<Layer_Tag_CameraBounds>(a, b);
    if (!monster.IsNull()) {
        if (!player.IsNull()) {
            // A map event monster is set off by the player's touch and deals no damage.
            if (const MonsterTypeComponent* type = m_world->Find<MonsterTypeComponent>(monster);
                type && type->value == static_cast<int32_t>(MonsterType::MapEvent)) {
                BattleEvents::NotifyActiveMapEvent(monster);
                return false;
            }
            const Unit_CampType* camp = m_world->Find<Unit_CampType>(monster);
            // Only a monster known to be in the player's camp is harmless here; one without a camp
            // component goes on to hurt.
            if (camp && camp->type == kCampPlayer) {
                return false;
            }
            return OnMonsterToPlayer(monster, player);
        }
        if (!barrier.IsNull()) {
            // Bounces return false, so each enter bounces once and is not repeated on a cool-down.
            MonsterReflectionToBerrier(monster, barrier, e.Data.Normal);
            return false;
        }
        if (!bounds.IsNull()) {
            return false;
        }
    }
    const Entity projectile = GetEntityWithComponentType<Layer_Tag_Projectiles>(a, b);
    if (projectile.IsNull() || !m_world->Has<SkillComponent>(projectile)) {
        return false;
    }
    const bool targetIsPlayer = monster.IsNull() && !player.IsNull();
    // A monster or player touched by a projectile is a target; only without one are the barrier
    // and the camera's edges considered.
    const Entity target = !monster.IsNull() ? monster : player;
    if (target.IsNull()) {
        if (!barrier.IsNull()) {
            ProjectileReflectionToBerrier(projectile, barrier, e.Data.Normal);
        } else if (!bounds.IsNull()) {
            ProjectileReflectionToCameraBounds(projectile, bounds, e.Data.Normal);
        }
        return false;
    }
    const Unit_CampType* projectileCampType = m_world->Find<Unit_CampType>(projectile);
    const Unit_CampType* targetCampType = m_world->Find<Unit_CampType>(target);
    if (!projectileCampType || !targetCampType || !m_world->Has<Position2D>(projectile) ||
        !m_world->Has<Position2D>(target)) {
        return false;
    }
    const int32_t projectileCamp = projectileCampType->type;
    const int32_t targetCamp = targetCampType->type;
    const HitType* hitTypeComponent = m_world->Find<HitType>(projectile);
    const int32_t hitType = hitTypeComponent ? hitTypeComponent->type : 0;
    const SkillComponent& skill = m_world->Get<SkillComponent>(projectile);
    const bool differ = projectileCamp != targetCamp;
    const SummonTag* summon = m_world->Find<SummonTag>(target);
    // Without any known bit the camps decide. Otherwise the first bit in the order below decides
    // alone: flags 6 take the Enemy branch and never reach SelfSummon.
    bool mayHit = differ;
    if (Has(hitType, SkillHitType::Self)) {
        mayHit = target == skill.hostEntity;
    } else if (Has(hitType, SkillHitType::Enemy)) {
        mayHit = differ;
    } else if (Has(hitType, SkillHitType::SelfSummon)) {
        // A summon is hit only by projectiles of its own host; a target that is no summon is
        // judged by camp.
        mayHit = summon ? summon->hostEntity == skill.hostEntity : differ;
    } else if (Has(hitType, SkillHitType::EnemySummon)) {
        mayHit = differ;
    } else if (Has(hitType, SkillHitType::FriendSummon)) {
        // Summons are hit when the camps match, other targets when they differ.
        mayHit = summon ? !differ : differ;
    }
    // The bounce off an opposing monster does not depend on mayHit, so it happens even when the
    // hit type spares the target.
    if (!targetIsPlayer && differ) {
        ProjectileReflectionToMonster(projectile, target, e.Data.Normal);
    }
    return mayHit && OnProjectileToTarget(projectile, target, projectileCamp, targetCamp, targetIsPlayer);
}

// Each deal hurts one side only: a draw of 50 or more lets the enemy strike, a lower one the
// friendly monster. Both need a camp, health and a position, or the contact ends.
bool PhysicsEventManager::OnMonsterToMonster(Entity a, Entity b)
{
    const Unit_CampType* campA = m_world->Find<Unit_CampType>(a);
    const Unit_CampType* campB = m_world->Find<Unit_CampType>(b);
    if (!campA || !campB || campA->type == campB->type || !m_world->Has<HealthComponent>(a) ||
        !m_world->Has<HealthComponent>(b) || !m_world->Has<Position2D>(a) || !m_world->Has<Position2D>(b)) {
        return false;
    }
    const Entity enemy = campB->type == kCampEnemy ? b : a;
    const Entity friendly = enemy == b ? a : b;
    const int32_t r = RandomHelper::random().NextInt(100);
    const auto spawning = [this](Entity attacker) {
        const MonsterBornTimeComponent* born = m_world->Find<MonsterBornTimeComponent>(attacker);
        return born && born->value > 0;
    };
    const Entity attacker = r >= 50 ? enemy : friendly;
    const Entity victim = r >= 50 ? friendly : enemy;
    // A monster still being born does not strike, but true keeps the contact, and the next deal
    // draws again.
    if (spawning(attacker)) {
        return true;
    }
    if (r < 50 && m_world->Get<HealthComponent>(attacker).ignorHurt) {
        return false;
    }
    const HealthComponent health = m_world->Get<HealthComponent>(victim);
    if (health.hp <= 0 || health.ignorHurt) {
        return true;
    }
    const Hurt damage = CaculatHurt(*m_world, attacker, Entity{}, victim, health.hpMax, 1);
    if (damage.hurt <= 0) {
        return true;
    }
    const float hp = ApplyDamage(victim, damage.hurt);
    const Vector2 position = m_world->Get<Position2D>(victim).Value;
    const bool boss = m_world->Has<BossComponent>(victim);
    if (r >= 50) {
        ShowHurtNumber(victim, damage, position, "-", kHurtRed, boss, true);
    } else {
        ShowHurtNumber(victim, damage, position, "", DBConfig::Global::GetHurtColor(1, kHurtYellow), boss, true);
    }
    // No skill is behind this hit, hence no knock-back and skill id 0.
    ShowMonsterHurted(victim, hp <= 0, false, 0);
    return true;
}

// Frozen or newly born monsters and a player who cannot be hurt return true, so a lasting contact
// is tried again after its cool-down.
bool PhysicsEventManager::OnMonsterToPlayer(Entity monster, Entity player)
{
    if (!m_world->Has<HealthComponent>(player) || !m_world->Has<Position2D>(player)) {
        return false;
    }
    if (const FaceDirComponent* face = m_world->Find<FaceDirComponent>(monster);
        face && (face->lockState & FaceDirComponent::LockByIce) != 0) {
        return true;
    }
    if (const MonsterBornTimeComponent* born = m_world->Find<MonsterBornTimeComponent>(monster);
        born && born->value > 0) {
        return true;
    }
    // Unlike the cases around it, protection ends the contact; the monster hurts again only
    // through a new enter.
    if (const ProtectedComponent* protection = m_world->Find<ProtectedComponent>(player);
        protection && protection->time > 0) {
        return false;
    }
    const HealthComponent health = m_world->Get<HealthComponent>(player);
    if (health.hp <= 0 || health.ignorHurt || !ShowPlayerHurt()) {
        return true;
    }
    const Hurt damage = CaculatHurt(*m_world, monster, Entity{}, player, health.hpMax, 1);
    if (damage.hurt <= 0) {
        return true;
    }
    const float hp = ApplyDamage(player, damage.hurt);
    const Vector2 position = m_world->Get<Position2D>(player).Value;
    ShowHurtNumber(player, damage, position, "-", kHurtRed, true, false);
    ShowPlayerHurted(player, TruncateOrLowest(damage.hurt), hp, damage.crit, hp <= 0);
    return true;
}

// Tells whether this touch may deal damage. It also changes state, by noting the target in
// DamageOnceComponent, so it should be asked once per touch.
bool PhysicsEventManager::CheckAndSetSkillState(Entity projectile, Entity target)
{
    const SkillComponent skill = m_world->Get<SkillComponent>(projectile);
    if (skill.bornTime > 0) {
        return false;
    }
    if (DamageOnceComponent* once =
            m_world->Has<DamageOnceComponent>(projectile) ? &m_world->Edit<DamageOnceComponent>(projectile) : nullptr) {
        // Only the latest target is remembered: touching A, A, B, A deals on the first, third and
        // fourth touch.
        if (once->target == target) {
            return false;
        }
        once->target = target;
        return true;
    }
    // A projectile with only DamageWhenDeadComponent deals nothing by touch; a cool-down component
    // overrides that, and one with neither deals.
    return m_world->Has<DamageCoolDownComponent>(projectile) || !m_world->Has<DamageWhenDeadComponent>(projectile);
}

// Sets a life of 0 to count down but destroys nothing here, so the caller can still read the
// projectile's components afterwards.
void PhysicsEventManager::EndProjectile(Entity projectile)
{
    LifeAuth life;
    life.lifeTime = 0;
    life.deadCountDown = true;
    m_world->Add(projectile, life);
}

// The tests down to the target's health come before any change, so a touch they turn away neither
// marks the target nor uses up a pierce.
bool PhysicsEventManager::OnProjectileToTarget(Entity projectile, Entity target, int32_t projectileCamp,
                                               int32_t targetCamp, bool targetIsPlayer)
{
    if (!m_world->Has<SkillComponent>(projectile) || !m_world->Has<HealthComponent>(target)) {
        return false;
    }
    if (targetIsPlayer && !ShowPlayerHurt()) {
        return true;
    }
    if (const ProtectedComponent* protection = m_world->Find<ProtectedComponent>(target);
        protection && protection->time > 0) {
        return true;
    }
    const HealthComponent health = m_world->Get<HealthComponent>(target);
    if (health.hp <= 0 || health.ignorHurt) {
        return true;
    }
    // Noted even when the touch then deals no damage.
    if (m_world->Has<HitTargetComponent>(projectile)) {
        m_world->Edit<HitTargetComponent>(projectile).value = target;
    }
    const bool deals = CheckAndSetSkillState(projectile, target);
    const SkillComponent skill = m_world->Get<SkillComponent>(projectile);
    const bool playerSkill = projectileCamp == kCampPlayer && skill.skillId > 0;
    // A projectile still being born is left alone: it is not ended and its skill hears nothing.
    if (!deals && skill.bornTime > 0) {
        return true;
    }
    // A touch that deals nothing ends a projectile of one hit or less, before the skill hears of it.
    if (!deals && (skill.distory == 0 || skill.distory == 1)) {
        EndProjectile(projectile);
    }
    // The skill hears of the touch even if it deals no damage, but only for the player's camp and
    // a skill id above 0.
    if (playerSkill) {
        BattleEvents::NotifySkillHited(skill.skillId, projectile, skill.hostEntity, target);
        SkillUtility::OnSkillHitTarget(skill.skillId, projectile, skill.hostEntity, target);
    }
    if (!deals) {
        return true;
    }
    // hurtFix counts in ten-thousandths: a hurt of 40 with 15000 gives 60, and a negative fix
    // gives 0.
    const float skillHurt = skill.hurt * std::max(skill.hurtFix / 10000.0f, 0.0f);
    const Hurt damage = CaculatHurt(*m_world, projectile, Entity{}, target, health.hpMax, skillHurt);
    if (damage.hurt > 0) {
        const float hp = ApplyDamage(target, damage.hurt);
        const bool dead = hp <= 0;
        const Vector2 struck = m_world->Get<Position2D>(projectile).Value;
        const Vector2 position = skill.showHurtInTarget ? m_world->Get<Position2D>(target).Value : struck;
        // Sent directly and not through ShowHurtNumber, because this hit also carries its skill id
        // and the point struck.
        const HurtShown shown{.unit = target,
                              .hurt = damage.hurt,
                              .crit = damage.crit,
                              .position = position,
                              .prefix = targetIsPlayer ? "-" : "",
                              .colour = targetIsPlayer ? (targetCamp == kCampEnemy ? kHurtOrange : kHurtRed)
                                                       : DBConfig::Global::GetHurtColor(skillHurt, kHurtYellow),
                              .showsHealth = targetIsPlayer || m_world->Has<BossComponent>(target),
                              .onMonster = !targetIsPlayer,
                              .skillId = skill.skillId,
                              .struck = struck};
        BattleEvents::NotifyUnitHurted(shown);
        if (targetIsPlayer) {
            ShowPlayerHurted(target, TruncateOrLowest(damage.hurt), hp, damage.crit, dead);
        } else {
            ShowMonsterHurted(target, dead, skill.hitBack, skill.skillId);
        }
        if (skill.skillId > 0) {
            if (projectileCamp == kCampPlayer) {
                BattleEvents::NotifySkillHurt(skill.skillId, skill.hostEntity, target, damage.hurt);
                if (damage.crit) {
                    BattleEvents::NotifyCritedHurt(skill.skillId, skill.hostEntity, target);
                }
            }
        }
    }
    // Counts the hits left, even if the damage came to 0: 3 becomes 2 and is stored, 1 becomes 0
    // and ends the projectile, 0 ends it as well. A negative count is never lowered, so that
    // projectile pierces without limit.
    int32_t pierce = skill.distory;
    if (pierce > 0) {
        --pierce;
    }
    if (pierce == 0) {
        EndProjectile(projectile);
    } else if (pierce > 0 && m_world->Exists(projectile)) {
        m_world->Edit<SkillComponent>(projectile).distory = pierce;
    }
    return true;
}

} // namespace TansyGame
