/*
 * Turns one cast into missiles through three stages: Emit goes through the aim points, FireAt
 * through the shots at each, and Shot picks position and direction by skill type and spawns. The
 * last entry of a target list is not a target but the base point the search was made from, so a
 * list needs two entries to fire. Shots that must wait go through one delay queue, which Tick
 * advances along with the filling of an empty clip. Caster, fire point and skill values are read
 * when a shot leaves, not when it is cast.
 */
#include "game/units/skills/producers/MissileProducer.h"

#include "engine/core/math/Scalar.h"
#include "engine/entities/EntityWorld.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/Skill.h"
#include "game/tables/SkillMissile.h"
#include "game/tools/RandomHelper.h"
#include "game/units/skills/SkillAdapter.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/pools/GlobalBuffer.h"

#include <cmath>

namespace TansyGame {

using DBConfig::Skill;
using DBConfig::SkillMissile;
using Engine::Entity;
using Engine::Vector2;
using Rook::Fix2D::Position2D;
using namespace ScaleDefine;

namespace {

using Engine::Math::kDegToRad;
/// An aim closer than this to where the shot leaves from keeps the caster's direction.
constexpr float kMinAimDistance = 0.1f;
// The fan's modes.
constexpr int32_t kEvenFan = 0;
constexpr int32_t kRandomFan = 1;

bool IsNaN(Vector2 v)
{
    return std::isnan(v.x) || std::isnan(v.y);
}

/// From `from` toward `to`, or `fallback` when they are too close.
Vector2 Aim(Vector2 from, Vector2 to, Vector2 fallback)
{
    return Engine::Distance(from, to) > kMinAimDistance ? Engine::Normalized(to - from) : fallback;
}

/// Turned by a random angle in [-spread / 2, spread / 2) degrees; unchanged without a spread.
Vector2 Spread(Vector2 dir, int32_t spreadDegrees)
{
    // Returns before a random number is drawn, so a skill without spread does not advance the
    // shared generator.
    if (spreadDegrees == 0) {
        return dir;
    }
    // A spread of 30 degrees turns the shot by at most 15 to either side.
    const float half = static_cast<float>(spreadDegrees) * kDegToRad / 2;
    return GetVectorWithAngle(dir, RandomHelper::random().NextFloat(-half, half));
}

} // namespace

int32_t ProducerFireCount(const SkillAdapter& skill)
{
    const Row<Skill> row = skill.cfg();
    return row ? ProducerFireCount(*row, skill.CheckAndGetSkillType()) : 0;
}

// The three listed types keep their count in the row's parameters. For the others, a TargetType of
// 0 with a TargerNum of 4 gives four shots at each aim point, and any other TargetType gives one.
int32_t ProducerFireCount(const Skill& row, SkillType type)
{
    switch (type) {
    case SkillType::ShutForward:
    case SkillType::Scattering:
    case SkillType::Line:
        return row.SkillPara[1];
    default:
        return row.TargetType != 0 ? 1 : row.TargerNum;
    }
}

float ProducerFireDelay(const SkillAdapter& skill)
{
    const Row<Skill> row = skill.cfg();
    if (!row) {
        return 0;
    }
    // Scattering takes its count from the parameters but its delay from the default branch. With a
    // TargetType other than 0 that delay is 0, and the whole fan leaves at once.
    switch (skill.CheckAndGetSkillType()) {
    case SkillType::ShutForward:
    case SkillType::Line:
        return row->CoolDown[2] / TIME_SCALE;
    default:
        return row->TargetType == 0 ? row->TargerDelay / TIME_SCALE : 0;
    }
}

MissileProducer::MissileProducer(SkillAdapter& skill, Row<SkillMissile> cfg, MissleBaseData data)
    : m_adapter(skill),
      m_cfg(cfg),
      m_clipContants(data.clipContents),
      m_currentClip(data.clipContents),
      m_fillClipInterval(data.fillClipInterval)
{}

bool MissileProducer::Emit(const OrvenKit::List<TargetInfo>* targets)
{
    // A size of 0 means no limit, so an empty clip blocks casts only when the producer has a clip
    // at all.
    if (IsClipLimit() && m_currentClip == 0) {
        return false;
    }
    // A copy, in a borrowed list: the skill's list is refilled by its next search, which a shot may make.
    auto aims = OrvenKit::GlobalBuffer<TargetInfo>::Get();
    aims.AddRange(targets ? *targets : m_adapter.RefreshTargets());
    if (aims.Count() < 2) {
        return false;
    }
    m_adapter.OnBeforeSkillEmit();
    // Carried with each shot, because Shot compares it with the fire point of its own moment to
    // follow a caster that has moved.
    const Vector2 basePos = aims[aims.Count() - 1].pos;
    const float targetDelay = m_adapter.targetDelay();
    for (int32_t i = 0; i + 1 < aims.Count(); ++i) {
        const TargetInfo aim = aims[i];
        if (i > 0 && targetDelay > 0) {
            // Each later aim point is queued with the same delay, not with a multiple of its
            // index. The closure holds a bare `this`, which is sound because the queue is a member
            // and Dispose empties it.
            m_delayQueue.Enqueue(DelayClosure::Create(targetDelay, [this, aim, basePos] { FireAt(aim, basePos); }));
        } else {
            FireAt(aim, basePos);
        }
    }
    if (IsClipLimit()) {
        // One bullet for the cast, however many missiles it makes: three aim points with two shots
        // each still cost one.
        --m_currentClip;
        if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
            display->ShowMissileCount(m_adapter, m_adapter.id(), m_clipContants, m_currentClip);
        }
    }
    m_delayQueue.Tick(0);
    return true;
}

// Also runs from inside the queue for later aim points, and then adds its own shots to that same
// queue.
void MissileProducer::FireAt(TargetInfo target, Vector2 basePos)
{
    const int32_t count = fireCount();
    const float delay = fireDelay();
    for (int32_t k = 0; k < count; ++k) {
        if (k > 0 && delay > 0) {
            m_delayQueue.Enqueue(
                DelayClosure::Create(delay, [this, target, basePos, k, count] { Shot(target, basePos, k, count); }));
        } else {
            Shot(target, basePos, k, count);
        }
    }
}

float MissileProducer::offsetRadius() const
{
    const Row<Skill> row = m_adapter.cfg();
    return row ? row->TargerOffset / DISTANCE_SCALE : 0;
}

Vector2 MissileProducer::GetTargetPos(const TargetInfo& target, float offsetRadius) const
{
    // A target that is not to be followed keeps the position of the search, and the offset radius
    // is ignored for it.
    if (!target.needFixed) {
        return target.pos;
    }
    Vector2 pos = target.pos;
    Engine::EntityWorld& world = ECS::GameWorld::sharedInstance().world();
    // The unit may have died or lost its position since the search; the position stored in the
    // target then stands in.
    if (const Position2D* live = world.Exists(target.entity) ? world.Find<Position2D>(target.entity) : nullptr;
        live && !IsNaN(live->Value)) {
        pos = live->Value;
    }
    if (offsetRadius > 0) {
        // Only the angle is random. The point lies exactly `offsetRadius` away from the target, on
        // the circle and not inside it.
        const float angle = RandomHelper::random().NextFloat(0, RandomHelper::TWO_PI);
        pos += Vector2(std::cos(angle), std::sin(angle)) * offsetRadius;
    }
    return pos;
}

void MissileProducer::Shot(TargetInfo target, Vector2 basePos, int32_t index, int32_t count)
{
    // Asked for every shot, since a queued one can come due after its caster has died.
    const Engine::Shared<SkillHost> caster = m_adapter.host();
    if (!caster || caster->isSkillHostDead()) {
        return;
    }
    const Row<Skill> row = m_adapter.cfg();
    if (!row) {
        return;
    }
    const Vector2 fire = m_adapter.firePos();
    const Vector2 defaultDir = m_adapter.defaultDir();
    const auto& para = row->SkillPara;
    switch (m_adapter.CheckAndGetSkillType()) {
    case SkillType::ShutForward: {
        Vector2 aim = GetTargetPos(target, offsetRadius());
        if (target.needFixed) {
            // The base point is where the skill fired from at the search: follow the fire point since.
            aim += fire - basePos;
        }
        const Vector2 dir = Spread(Aim(fire, aim, defaultDir), para[2]);
        m_adapter.OnSkillEmit(fire, dir, true);
        GenMissile(fire, dir, aim, target.entity);
        break;
    }
    case SkillType::Scattering: {
        Vector2 aim = GetTargetPos(target, offsetRadius());
        if (target.needFixed) {
            aim += fire - basePos;
        }
        const Vector2 toward = Aim(fire, aim, defaultDir);
        const float fan = static_cast<float>(para[2]) * kDegToRad;
        Vector2 dir = toward;
        if (para[3] == kRandomFan) {
            dir = GetVectorWithAngle(toward, RandomHelper::random().NextFloat(-fan / 2, fan / 2));
        } else if (para[3] == kEvenFan) {
            // Steps from one edge of the fan in equal parts: 60 degrees and three shots give -10,
            // 10 and 30 degrees from the aim. The starting edge itself is left out, so a fan of
            // 360 degrees does not send two missiles the same way.
            dir = GetVectorWithAngle(GetVectorWithAngle(toward, -fan / 2),
                                     fan * static_cast<float>(index + 1) / static_cast<float>(count));
        }
        // Any other mode makes no missile, though the emit below is still reported.
        if (para[3] == kRandomFan || para[3] == kEvenFan) {
            GenMissile(fire, dir, aim, target.entity);
        }
        // A weapon turns toward the aim, not toward one missile of the fan.
        m_adapter.OnSkillEmit(fire, m_adapter.weapon() ? toward : dir, true);
        break;
    }
    case SkillType::SpawnBullet: {
        // Made where it is aimed, and turned away from where the search was made.
        const Vector2 at = GetTargetPos(target, offsetRadius());
        // Measured from the base point because the missile starts on its target, where fire-to-aim
        // would say nothing about its own path.
        const Vector2 dir = Aim(basePos, at, defaultDir);
        m_adapter.OnSkillEmit(fire, dir, true);
        GenMissile(at, dir, at, target.entity);
        break;
    }
    case SkillType::SpawnSurroundBullet: {
        if (!m_cfg) {
            return;
        }
        const Vector2 at = GetTargetPos(target, offsetRadius());
        const Entity missile = MissileUtility::SpawnSurroundMissile(GetMissilePara(at, {}), fire, at,
                                                                    static_cast<float>(para[2]), para[1]);
        // Reported only once the missile exists, whereas the other patterns report their emit in
        // any case.
        if (!missile.IsNull()) {
            m_adapter.OnSkillEmit(fire, {}, false);
        }
        break;
    }
    case SkillType::Line: {
        Vector2 aim = GetTargetPos(target, offsetRadius());
        if (para[5] == 1 || target.needFixed) {
            aim += fire - basePos;
        }
        // The two parameters are the start's offset from the aim. When both are 0 the start is the
        // aim itself, the distance is too short to give a direction, and the missile takes the
        // caster's.
        const Vector2 start = aim + Vector2(static_cast<float>(para[3]), static_cast<float>(para[4])) / DISTANCE_SCALE;
        const Vector2 dir = Spread(Aim(start, aim, defaultDir), para[2]);
        m_adapter.OnSkillEmit(fire, dir, true);
        GenMissile(start, dir, aim, target.entity);
        break;
    }
    default:
        break;
    }
}

void MissileProducer::GenMissile(Vector2 pos, Vector2 dir, Vector2 targetPos, Entity targetEntity)
{
    if (!m_cfg) {
        return;
    }
    // A NaN would spread into the missile's position and direction, so the shot is logged and
    // dropped.
    if (IsNaN(pos)) {
        OrvenKit::ULogFile::sharedInstance().LogError("子弹位置计算错误：skill:{0} -> missile:{1}", m_adapter.id(),
                                                      m_cfg->id);
        return;
    }
    MissileUtility::SpawnLinnerMissile(GetMissilePara(pos, dir), pos, targetPos, targetEntity);
}

// Reads the skill's speed, damage and range at the moment of the call, so a queued shot carries
// the values of when it leaves. Without a caster the camp is `unkown`, and without a row the
// missile id is 0.
MissileParams MissileProducer::GetMissilePara(Vector2 pos, Vector2 dir) const
{
    const Engine::Shared<SkillHost> caster = m_adapter.host();
    return MissileUtility::CreateMissileParams(
        m_cfg ? m_cfg->id : 0, m_adapter.hostEntity(), m_adapter.propEntity(), pos, dir, m_adapter.id(),
        m_adapter.missileSpeed(), m_adapter.damage(), m_adapter.hurtInternal(), m_adapter.skillRange(),
        m_adapter.isHitBack(), caster ? caster->skillCamp() : UnitCampType::unkown, m_adapter.missileLifeDistance(),
        m_adapter.hitType(), m_adapter.damageFix());
}

void MissileProducer::Tick(float dt)
{
    // Filling does not hold the queue back: shots cast before the clip ran empty still go off.
    if (IsClipLimit() && m_currentClip == 0) {
        FillingBullet(dt);
    }
    m_delayQueue.Tick(dt);
}

void MissileProducer::FillingBullet(float dt)
{
    // A zero timer marks the start of a filling, so the display is told once and not at each tick.
    if (m_fillTick == 0) {
        if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
            display->ShowFillingUI(m_adapter, m_adapter.id(), m_fillClipInterval, dt);
        }
    }
    m_fillTick += dt;
    // With an interval of 1.5 seconds and ticks of 0.5, the third tick fills the clip. Time beyond
    // the interval is dropped, and the zero lets the next filling show its display again.
    if (m_fillTick >= m_fillClipInterval) {
        m_fillTick = 0;
        FillBullet();
    }
}

void MissileProducer::FillBullet()
{
    // The whole clip returns at once, then the skill's state is reset so that it can cast again.
    m_currentClip = m_clipContants;
    m_adapter.ResetSkillState();
}

void MissileProducer::Dispose()
{
    // The pools of its missiles are the skill's, kept while it only changes level.
    m_delayQueue.Clear();
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
        display->HideFillingUI(m_adapter, m_adapter.id());
    }
}

} // namespace TansyGame
