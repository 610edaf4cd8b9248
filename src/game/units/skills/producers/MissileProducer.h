#pragma once

#include "game/battle/session/DelayClosure.h"
#include "game/tables/runtime/Row.h"
#include "game/units/skills/MissileUtility.h"
#include "game/units/skills/SkillDefines.h"

namespace DBConfig {
class Skill;
class SkillMissile;
} // namespace DBConfig

namespace TansyGame {

class SkillAdapter;

/// A missile producer's clip: its size (0 for none) and the seconds that an empty clip takes to fill again.
struct MissleBaseData {
    int32_t clipContents = 0;
    float fillClipInterval = 0;
};

/// How many shots an aim point takes, and the seconds between them, for missile and area producers.
int32_t ProducerFireCount(const SkillAdapter& skill);
/// The same for a row of the skill's, of that type.
int32_t ProducerFireCount(const DBConfig::Skill& row, SkillType type);
float ProducerFireDelay(const SkillAdapter& skill);

/// Emits a skill's missiles in one of five patterns: shot forward, fanned out, made at the target, put in orbit around
/// the caster, or shot from a point beside the target. With a clip, each cast spends a bullet, and an empty clip
/// refuses casts until it has filled again.
///
/// Owned by its skill, which outlives it and ticks it. Shots that wait are queued by value, so a later search of the
/// skill cannot change where they go.
class MissileProducer final : public IProducer {
public:
    /// `cfg` may be null: the casts then count, but make no missile.
    MissileProducer(SkillAdapter& skill, Row<DBConfig::SkillMissile> cfg, MissleBaseData data);

    bool Emit(const OrvenKit::List<TargetInfo>* targets = nullptr) override;
    void Tick(float dt) override;
    void Dispose() override;
    int32_t GetBulletCount() const override { return m_currentClip; }

    bool IsClipLimit() const { return m_clipContants > 0; }
    /// A full clip at once; the skill may cast again.
    void FillBullet();
    MissileParams GetMissilePara(Engine::Vector2 pos, Engine::Vector2 dir) const;
    /// Where a shot at `target` goes: its unit's live position when it asks for that, scattered by `offsetRadius`.
    Engine::Vector2 GetTargetPos(const TargetInfo& target, float offsetRadius = 0) const;
    SkillAdapter& adapter() const { return m_adapter; }
    /// Shots at each aim point, and the seconds between them.
    int32_t fireCount() const { return ProducerFireCount(m_adapter); }
    float fireDelay() const { return ProducerFireDelay(m_adapter); }

private:
    void FireAt(TargetInfo target, Engine::Vector2 basePos);
    void Shot(TargetInfo target, Engine::Vector2 basePos, int32_t index, int32_t count);
    void GenMissile(Engine::Vector2 pos, Engine::Vector2 dir, Engine::Vector2 targetPos, Engine::Entity targetEntity);
    void FillingBullet(float dt);
    float offsetRadius() const;

    SkillAdapter& m_adapter;
    Row<DBConfig::SkillMissile> m_cfg;
    DelayClosureQueue m_delayQueue;
    int32_t m_clipContants = 0;
    int32_t m_currentClip = 0;
    float m_fillClipInterval = 0;
    float m_fillTick = 0;
};

} // namespace TansyGame
