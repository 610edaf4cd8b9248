#pragma once

#include "engine/core/Ref.h"
#include "engine/entities/Entity.h"
#include "game/battle/session/DelayClosure.h"
#include "game/battle/timeline/MonsterEntityInfo.h"
#include "game/units/skills/SkillDefines.h"
#include "game/units/skills/producers/MissileProducer.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/values/ID.h"

#include <memory>
#include <vector>

namespace DBConfig {
class MonsterSummon;
}

namespace OrvenKit {
class VFXffect;
}

namespace TansyGame {

class SkillAdapter;

/// An area strike's reach in world units and degrees, or the summon that a cast calls.
struct SkillBaseData {
    float radius = 0;
    float angle = 0;
    int32_t monsterId = 0;
};

/// Emits a skill without missiles: an area strike around the caster, or summoned monsters. Summons that die with the
/// skill are kept, at most the row's number at a time, and die when the producer is dropped.
///
/// Owned by its skill, which outlives it and ticks it. A summon that waits for its delay waits in real time, and is
/// dropped with the producer.
class SkillProducer final : public IProducer, public std::enable_shared_from_this<SkillProducer> {
public:
    /// Logged, with the summon's id, for a summon whose properties leave it no hit points; it does not come.
    static constexpr const char* kNoHealthLine = "召唤物无生命值属性:{0}";

    SkillProducer(SkillAdapter& adapter, SkillBaseData data);
    ~SkillProducer() override;

    bool Emit(const OrvenKit::List<TargetInfo>* targets = nullptr) override;
    void Tick(float dt) override { m_delayQueue.Tick(dt); }
    void Dispose() override;
    int32_t GetBulletCount() const override { return 0; }

    const SkillBaseData& baseData() const { return m_baseData; }
    /// Shots at each aim point, and the seconds between them.
    int32_t fireCount() const { return ProducerFireCount(m_adapter); }
    float fireDelay() const { return ProducerFireDelay(m_adapter); }
    /// The summons of this skill that are alive.
    std::vector<Engine::Entity> summons() const;

private:
    void FireAt(TargetInfo target);
    void Shot(TargetInfo target);
    void GenMonster(int32_t monsterId, Engine::Vector2 pos, Engine::Vector2 dir);
    void CheckAndKillMonster(const DBConfig::MonsterSummon& summon);
    void SpawnSummon(MonsterEntityInfo info, int32_t summonId);
    int32_t CacheKey() const;

    SkillAdapter& m_adapter;
    SkillBaseData m_baseData;
    Engine::Ref<OrvenKit::VFXffect> m_vfx;
    DelayClosureQueue m_delayQueue;
    OrvenKit::Dictionary<int32_t, std::vector<Engine::Entity>> m_monsterCache;
    MonsterProps m_propList;
    std::vector<OrvenKit::ID64> m_pendingSummons;
};

} // namespace TansyGame
