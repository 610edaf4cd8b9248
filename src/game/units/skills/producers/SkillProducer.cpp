/*
 * Carries out the skills that strike an area or summon monsters. Emit and FireAt spread a cast
 * over aim points and shots through a delay queue, and Shot either strikes through the battle
 * scene or calls GenMonster. A summon's stats are worked out at the cast, while SpawnSummon
 * creates it at once or after a delay. Summons that are to die with the skill are kept in a cache
 * by caster and skill group; it enforces their limit and lets Dispose kill them.
 */
#include "game/units/skills/producers/SkillProducer.h"

#include "engine/core/Arithmetic.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/Monster.h"
#include "game/tables/MonsterSummon.h"
#include "game/tables/Skill.h"
#include "game/units/UnitPropType.h"
#include "game/units/skills/SkillAdapter.h"
#include "game/units/skills/producers/MissileProducer.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/pools/GlobalBuffer.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/presentation/VFXffect.h"
#include "kit/core/services/DeferredActionQueue.h"

#include <algorithm>
#include <span>

namespace TansyGame {

using DBConfig::Monster;
using DBConfig::MonsterSummon;
using Engine::Entity;
using Engine::Vector2;
using namespace ScaleDefine;

namespace {

/// The starting hit points of a summon whose row gives none.
constexpr float kDefaultSummonHp = 100;
/// `hp_monster` and `atk_monster` are percent.
constexpr float kMonsterScale = 100;

} // namespace

SkillProducer::SkillProducer(SkillAdapter& adapter, SkillBaseData data) : m_adapter(adapter), m_baseData(data) {}

// Only cancels the waiting summons. Living summons and the looping effect are ended by Dispose,
// which has to be called for that.
SkillProducer::~SkillProducer()
{
    for (OrvenKit::ID64& pending : m_pendingSummons) {
        OrvenKit::DeferredActionQueue::Cancel(pending);
    }
}

bool SkillProducer::Emit(const OrvenKit::List<TargetInfo>* targets)
{
    // A copy, in a borrowed list: the skill's list is refilled by its next search, which a strike may make.
    auto aims = OrvenKit::GlobalBuffer<TargetInfo>::Get();
    aims.AddRange(targets ? *targets : m_adapter.RefreshTargets());
    if (aims.Count() < 2) {
        return false;
    }
    m_adapter.OnBeforeSkillEmit();
    // The last entry is the search's base point and gets no strike, so a list of four entries
    // makes three aim points.
    const int32_t count = aims.Count() - 1;
    const float targetDelay = m_adapter.targetDelay();
    for (int32_t i = 0; i < count; ++i) {
        const TargetInfo aim = aims[i];
        if (i > 0 && targetDelay > 0 && count >= 2) {
            // The target is captured by value, as the borrowed list is gone when the closure runs.
            m_delayQueue.Enqueue(DelayClosure::Create(targetDelay, [this, aim] { FireAt(aim); }));
        } else {
            FireAt(aim);
        }
    }
    m_delayQueue.Tick(0);
    return true;
}

void SkillProducer::FireAt(TargetInfo target)
{
    const int32_t count = fireCount();
    const float delay = fireDelay();
    for (int32_t k = 0; k < count; ++k) {
        if (k > 0 && delay > 0 && count > 1) {
            m_delayQueue.Enqueue(DelayClosure::Create(delay, [this, target] { Shot(target); }));
        } else {
            Shot(target);
        }
    }
}

void SkillProducer::Shot(TargetInfo target)
{
    const Vector2 from = m_adapter.defaultPos();
    // A target on the caster's own spot gives no direction to normalize, so the caster's stands
    // in.
    const Vector2 dir =
        Engine::Length(target.pos - from) > 0 ? Engine::Normalized(target.pos - from) : m_adapter.defaultDir();
    switch (m_adapter.CheckAndGetSkillType()) {
    case SkillType::RangAttack:
    case SkillType::Electric:
        if (m_adapter.CheckAndGetSkillType() == SkillType::RangAttack) {
            m_adapter.OnSkillEmit(m_adapter.firePos(), dir, true);
        } else if (!m_vfx) {
            // The looping effect of a lasting strike plays once, and later strikes are silent while it lasts.
            m_vfx = m_adapter.OnSkillEmit(m_adapter.firePos(), dir, true);
        }
        if (const Ref<BattleScene> battle = BattleScene::TryGet()) {
            battle->KillMonster(m_adapter, m_baseData.radius, m_baseData.angle, m_adapter.damage(),
                                m_adapter.damageFix(), m_adapter.damagePre(), from, dir);
        }
        break;
    case SkillType::SpawnMonster:
        GenMonster(m_baseData.monsterId, target.pos, dir);
        break;
    default:
        break;
    }
}

int32_t SkillProducer::CacheKey() const
{
    // Puts the entity index above the low eight bits: index 3 and group 5 give 768 + 5 = 773.
    // Groups from 0 to 255 stay clear of the index bits.
    return m_adapter.group() | Engine::ShiftLeft(static_cast<int32_t>(m_adapter.hostEntity().index), 8);
}

// Hands out a copy. Dead summons are dropped only at the next summoning, so a caller may find
// entities in it that no longer exist.
std::vector<Entity> SkillProducer::summons() const
{
    const std::vector<Entity>* cache = m_monsterCache.Find(CacheKey());
    return cache ? *cache : std::vector<Entity>{};
}

void SkillProducer::CheckAndKillMonster(const MonsterSummon& summon)
{
    std::vector<Entity>& cache = m_monsterCache.GetOrAdd(CacheKey());
    Engine::EntityWorld& world = ECS::GameWorld::sharedInstance().world();
    // Must come before the count, or dead summons would use up places and cost a living one its
    // life.
    std::erase_if(cache, [&](Entity e) { return !world.Exists(e); });
    // New summons are appended, so the front is the oldest. With a Num of 3 and three alive, it
    // dies and leaves room for the next. The signed-safe comparison keeps a negative Num from
    // turning into a huge unsigned one, and the check for empty guards `front()` when Num is 0.
    if (!cache.empty() && std::cmp_greater_equal(cache.size(), summon.Num)) {
        BattleEvents::NotifyBeforeMonsterDead(cache.front());
        cache.erase(cache.begin());
    }
}

void SkillProducer::GenMonster(int32_t monsterId, Vector2 pos, Vector2 dir)
{
    const Row<MonsterSummon> summon = MonsterSummon::Get(monsterId);
    const Row<Monster> monster = summon ? Monster::Get(summon->Monster) : Row<Monster>{};
    const Engine::Shared<SkillHost> owner = m_adapter.host();
    if (!monster || !owner) {
        return;
    }
    const UnitCampType camp = owner->skillCamp();
    CheckAndKillMonster(*summon);

    float hp = kDefaultSummonHp;
    float atk = 0;
    // The list is reused from summon to summon, so the stats of the last one must go first.
    m_propList.Clear();
    for (const OrvenKit::TArrayView<int32_t> prop : summon->Prop) {
        // Each entry is a property, a scaled share of the owner's value and a flat amount;
        // malformed entries are skipped, not fatal.
        if (prop.Length() != 3 || prop[0] <= 0) {
            continue;
        }
        const UnitPropTypeIndex index = UnitPropTypeMapping::ToIndex(prop[0]);
        if (index == UnitPropTypeIndex::None) {
            continue;
        }
        // A share of 0.5 of an owner's 200 plus a flat 10 gives 110.
        const float amount = prop[1] / PROP_SCALE * owner->GetHostProp(index) + static_cast<float>(prop[2]);
        if (index == UnitPropTypeIndex::CUR_HP || index == UnitPropTypeIndex::MAX_HP) {
            // An HpMonster of 150 turns an amount of 110 into 165. Current and maximum health both
            // set this one value, so the later entry wins, while the other properties below add
            // up.
            hp = monster->HpMonster / kMonsterScale * amount;
        } else if (index == UnitPropTypeIndex::ATK) {
            atk = monster->AtkMonster / kMonsterScale * amount;
        } else {
            m_propList.GetOrAdd(static_cast<int32_t>(index)).value += amount;
        }
    }
    if (summon->Prop.Length() > 0 && hp <= 0) {
        OrvenKit::ULogFile::sharedInstance().LogError(kNoHealthLine, summon->id);
        return;
    }
    // Shown before any delay, so the effect plays at the spot while the summon is still to come.
    if (const Ref<BattleScene> battle = BattleScene::TryGet()) {
        battle->PlayVfx(summon->SummonVfx, pos.x, pos.y, 1);
    }
    const MonsterEntityInfo info = MonsterFactory::CreateMonsterInfo(
        *monster, pos, camp == UnitCampType::player ? -dir : dir, atk, hp, camp, &m_propList, 0, false, false);
    const float delay = summon->SummonDelay / TIME_SCALE;
    if (delay <= 0) {
        SpawnSummon(info, summon->id);
        return;
    }
    // Held weakly: summons still waiting when the skill changes or the battle ends never come.
    std::erase_if(m_pendingSummons,
                  [](OrvenKit::ID64 id) { return !OrvenKit::DeferredActionQueue::IsAlive(id).value_or(false); });
    const std::weak_ptr<SkillProducer> self = weak_from_this();
    // Only the id goes into the closure; SpawnSummon looks both rows up again.
    const int32_t summonId = summon->id;
    // The handle is kept so that Dispose and the destructor can cancel the summon. Its delay runs
    // in real time.
    m_pendingSummons.push_back(OrvenKit::DeferredActionQueue::PostSmoothAction(
        [self, info, summonId] {
            if (const std::shared_ptr<SkillProducer> producer = self.lock()) {
                producer->SpawnSummon(info, summonId);
            }
            return true;
        },
        delay, OrvenKit::DeferredActionQueue::kDefaultMaxDelay, OrvenKit::UpdateType::LateUpdate,
        OrvenKit::TimeType::RealTime));
}

void SkillProducer::SpawnSummon(MonsterEntityInfo info, int32_t summonId)
{
    const Row<MonsterSummon> summon = MonsterSummon::Get(summonId);
    const Row<Monster> monster = summon ? Monster::Get(summon->Monster) : Row<Monster>{};
    if (!monster) {
        return;
    }
    std::vector<Entity> spawned;
    // Passes a single info, but reads the result as a list, since the number of entities made is
    // not taken for granted.
    MapTimeLineController::SpawnMonster(std::span<const MonsterEntityInfo>(&info, 1), *monster, &spawned);
    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
    const Entity caster = m_adapter.hostEntity();
    for (const Entity entity : spawned) {
        game.SetOrAddComponentData(entity, ECS::SummonTag{caster});
    }
    // Only these summons enter the cache. The rest carry the caster's tag, but neither count
    // toward the limit nor die in Dispose.
    if (summon->Die == 1 && spawned.size() == 1) {
        m_monsterCache.GetOrAdd(CacheKey()).push_back(spawned.front());
    }
}

void SkillProducer::Dispose()
{
    // Queued strikes and waiting summons go first, so that none of them can add a monster after
    // the cache is emptied.
    m_delayQueue.Clear();
    for (OrvenKit::ID64& pending : m_pendingSummons) {
        OrvenKit::DeferredActionQueue::Cancel(pending);
    }
    m_pendingSummons.clear();
    Engine::EntityWorld& world = ECS::GameWorld::sharedInstance().world();
    if (std::vector<Entity>* cache = m_monsterCache.Find(CacheKey())) {
        for (auto it = cache->rbegin(); it != cache->rend(); ++it) {
            // A summon may have died in battle since it was cached, and must not be reported dead
            // again.
            if (world.Exists(*it)) {
                BattleEvents::NotifyBeforeMonsterDead(*it);
            }
        }
        cache->clear();
    }
    if (m_vfx) {
        OrvenKit::VFXManager::sharedInstance()->Remove(m_vfx);
        // Reset as well as removed, because Shot starts the looping effect only while this is
        // empty.
        m_vfx = {};
    }
}

} // namespace TansyGame
