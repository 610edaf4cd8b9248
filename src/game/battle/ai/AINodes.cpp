/*
 * Behaviours for computer-led units, each set up from the parameters of a table row. In the moving
 * ones `Check` decides whether to begin and picks a goal, `OnFixedUpdate` steers towards it and
 * returns false once it is reached or lost, and `OnStop` halts the unit. The item and skill nodes
 * do not move; they wait for low health and act from `Tick`. Units are fetched anew in each call
 * and may be gone, so every step tests for null.
 */
#include "game/battle/ai/AINodes.h"

#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/BattleAi.h"
#include "game/tables/runtime/Scales.h"
#include "game/tools/RandomHelper.h"
#include "game/units/CharacterUnit.h"
#include "game/units/PlayerUnit.h"

#include <algorithm>

namespace TansyGame {

using ECS::SearchData;
using Engine::Entity;
using Engine::Shared;
using Engine::Vector2;
using Rook::Fix2D::Position2D;

namespace {

constexpr float kFullCircle = 360;
constexpr float kLeastRadius = 0.5F;
constexpr float kArrived = 0.5F;
constexpr float kTrackingSlack = 0.2F;
constexpr int32_t kTrackingResults = 10;
constexpr int32_t kEscapeResults = 5;
constexpr float kEscapeAngle = 80;
constexpr float kEscapeStretch = 1.5F;
constexpr float kEscapeSpeed = 1.5F;
constexpr float kPatrolSpeed = 0.5F;

using ECS::BattleWorld;

/// The camp that a unit fights.
int32_t OtherCamp(const CharacterUnit& unit)
{
    // Any unit outside the enemy camp, whatever its own camp, fights the enemy.
    return unit.campType() == UnitCampType::enemy ? static_cast<int32_t>(UnitCampType::player)
                                                  : static_cast<int32_t>(UnitCampType::enemy);
}

XorShiftRandom& Random()
{
    return RandomHelper::random();
}

std::optional<Vector2> PositionOf(Entity entity)
{
    const std::optional<Position2D> position = BattleWorld().TryGet<Position2D>(entity);
    return position ? std::optional<Vector2>(Vector2(position->Value.x, position->Value.y)) : std::nullopt;
}

bool IsDead(Entity entity)
{
    return BattleWorld().Has<ECS::DeadTag>(entity);
}

/// Moved inside the map.
Vector2 InsideTheMap(Vector2 point)
{
    // The scene changes the point in place; without a scene it comes back as it was.
    if (const Engine::Ref<BattleScene> scene = BattleScene::TryGet()) {
        scene->CheckAndRandomMapPosition(point);
    }
    return point;
}

} // namespace

// The inner radius is never below 0.5: a `Para2` of 30 gives 0.3 and is raised. The unit thus
// always has some distance at which it may stop.
FollowWithMasterNode::FollowWithMasterNode(Engine::Weak<CharacterAI> ai, Row<DBConfig::BattleAi> cfg)
    : AINode(std::move(ai), cfg),
      backRadiusMax(DBConfig::FromHundredths(cfg->Para1)),
      backRadiusMin(std::max(DBConfig::FromHundredths(cfg->Para2), kLeastRadius))
{}

// Following begins beyond `backRadiusMax` but ends only within `backRadiusMin`. With the outer
// radius the larger, the gap keeps the unit from starting and stopping at a single border.
bool FollowWithMasterNode::Check()
{
    const Shared<CharacterUnit> unit = target();
    const Shared<CharacterUnit> master = unit ? unit->rootUnit() : nullptr;
    if (!master) {
        return false;
    }
    const float dist = Engine::Distance(unit->positon(), master->positon());
    if (dist <= backRadiusMax) {
        return false;
    }
    // Between half and all of the inner radius: with a radius of 2 and a draw of 0.5 it is 1.5.
    const float h = backRadiusMin * (0.5F + 0.5F * Random().NextFloat());
    const float sign = (Random().NextUInt() & 1) != 0 ? 1.0F : -1.0F;
    const Vector2 toMaster = master->positon() - unit->positon();
    // A sideways step of length `h`, at right angles to the line to the master: for (3, 4), a
    // distance of 5 and `h` of 1 it is (0.8, -0.6), or its opposite. Followers thus spread to both
    // sides instead of aiming at the master itself.
    m_offesetWithMaster = Vector2(toMaster.y / dist * h, -toMaster.x / dist * h) * sign;
    return true;
}

bool FollowWithMasterNode::OnFixedUpdate()
{
    const Shared<CharacterUnit> unit = target();
    const Shared<CharacterUnit> master = unit ? unit->rootUnit() : nullptr;
    if (!master) {
        return false;
    }
    const float dist = Engine::Distance(unit->positon(), master->positon());
    if (dist <= backRadiusMin) {
        return false;
    }
    // Rises with the distance from normal speed to twice that: 1.5 times at half of
    // `backRadiusMax`, and 2 times from the full radius on.
    const float speed = unit->moveSpeed() * (1 + std::min(dist / backRadiusMax, 1.0F));
    MoveTowardsTarget(*unit, master->positon() + m_offesetWithMaster, speed);
    return true;
}

void FollowWithMasterNode::OnStop()
{
    if (const Shared<CharacterUnit> unit = target()) {
        StopMove(*unit);
    }
}

TrackingTargetInMasterViewNode::TrackingTargetInMasterViewNode(Engine::Weak<CharacterAI> ai,
                                                               Row<DBConfig::BattleAi> cfg)
    : AINode(std::move(ai), cfg),
      distanceMin(std::max(DBConfig::FromHundredths(cfg->Para1), kLeastRadius)),
      distanceMax(DBConfig::FromHundredths(cfg->Para2))
{}

// The middle of both the search and the range limit, so a unit with a master hunts around the
// master and not around itself.
Vector2 TrackingTargetInMasterViewNode::Centre(const CharacterUnit& unit) const
{
    const Shared<CharacterUnit> master = unit.rootUnit();
    return master ? master->positon() : unit.positon();
}

bool TrackingTargetInMasterViewNode::Check()
{
    const Shared<CharacterUnit> unit = target();
    const Shared<CharacterAI> owner = ai();
    if (!unit || !owner) {
        return false;
    }
    // A target that is already held stays claimed and is not searched for again.
    if (!targetEntity.IsNull()) {
        return true;
    }
    // The search's list is overwritten by the next search: take what is needed now.
    const std::vector<SearchData> found = ECS::GameWorld::sharedInstance().Search(
        Centre(*unit), Vector2::Right(), distanceMax, kFullCircle, OtherCamp(*unit), kTrackingResults);
    if (found.empty()) {
        return false;
    }
    // Prefers a target that the AI has not marked as used. When all those found are taken, a
    // random one is shared, so the unit does not stand idle.
    const auto unclaimed = std::find_if(found.begin(), found.end(),
                                        [&](const SearchData& hit) { return !owner->CheckTargetUsed(hit.entity); });
    const SearchData& chosen =
        unclaimed != found.end() ? *unclaimed : found[Random().NextInt(static_cast<int32_t>(found.size()))];
    owner->MarkTargetUsed(chosen.entity);
    targetEntity = chosen.entity;
    targetOffset = RandomHelper::GetPointsWithCircle(Vector2(), distanceMin);
    return true;
}

bool TrackingTargetInMasterViewNode::OnFixedUpdate()
{
    const Shared<CharacterUnit> unit = target();
    if (!unit || targetEntity.IsNull() || IsDead(targetEntity)) {
        return false;
    }
    const std::optional<Vector2> position = PositionOf(targetEntity);
    // Ends when the target leaves the range around `Centre` or the unit is near enough. With a
    // `distanceMin` of 1 that is at 1.2; the slack lets the chase end slightly before the exact
    // distance.
    if (!position || Engine::Distance(*position, Centre(*unit)) > distanceMax ||
        Engine::Distance(unit->positon(), *position) <= distanceMin + kTrackingSlack) {
        return false;
    }
    MoveTowardsTarget(*unit, *position + targetOffset, unit->moveSpeed());
    return true;
}

void TrackingTargetInMasterViewNode::OnStop()
{
    // The claim is released by entity, so this has to come before the entity is cleared.
    if (const Shared<CharacterAI> owner = ai()) {
        owner->RemoveTarget(targetEntity);
    }
    targetEntity = Entity::Null;
    if (const Shared<CharacterUnit> unit = target()) {
        StopMove(*unit);
    }
}

MoveToRandomPointNode::MoveToRandomPointNode(Engine::Weak<CharacterAI> ai, Row<DBConfig::BattleAi> cfg)
    : AINode(std::move(ai), cfg),
      radiusMin(DBConfig::FromHundredths(cfg->Para1)),
      radiusMax(DBConfig::FromHundredths(cfg->Para2)),
      waitingTimeMin(DBConfig::FromMilliseconds(cfg->Para3)),
      waitingTimeMax(DBConfig::FromMilliseconds(cfg->Para4))
{}

void MoveToRandomPointNode::Tick(float dt)
{
    if (m_waitTime > 0) {
        m_waitTime -= dt;
    }
}

bool MoveToRandomPointNode::Check()
{
    const Shared<CharacterUnit> unit = target();
    if (!unit || m_isMove || m_waitTime > 0) {
        return false;
    }
    // The point lies between the two radii around the unit's present place and is then corrected
    // to the map, which may change its distance.
    m_targetPos = InsideTheMap(RandomHelper::GetPointsWithCircle(unit->positon(), radiusMin, radiusMax));
    return true;
}

bool MoveToRandomPointNode::OnFixedUpdate()
{
    const Shared<CharacterUnit> unit = target();
    if (!unit || Engine::Distance(unit->positon(), m_targetPos) <= kArrived) {
        return false;
    }
    MoveTowardsTarget(*unit, m_targetPos, unit->moveSpeed());
    return true;
}

void MoveToRandomPointNode::OnStop()
{
    m_isMove = false;
    m_targetPos = {};
    // The rest begins when a move ends: with 1000 and 3000 in the table it lasts 1 to 3 seconds,
    // and `Check` refuses until `Tick` has counted it down.
    m_waitTime = Random().NextFloat(waitingTimeMin, waitingTimeMax);
    if (const Shared<CharacterUnit> unit = target()) {
        StopMove(*unit);
    }
}

UseWhenLowNode::UseWhenLowNode(Engine::Weak<CharacterAI> ai, Row<DBConfig::BattleAi> cfg)
    : AINode(std::move(ai), cfg),
      gamePassTime(DBConfig::FromMilliseconds(cfg->Para2)),
      bloodPercent(DBConfig::FromHundredths(cfg->Para3)),
      useInterval(DBConfig::FromMilliseconds(cfg->Para4))
{}

// Only notes that a use is due and starts the interval; `Tick` carries it out. A use still pending
// blocks another.
bool UseWhenLowNode::Check()
{
    const Shared<CharacterUnit> unit = target();
    if (!unit || m_canUse) {
        return false;
    }
    const Engine::Ref<BattleScene> scene = BattleScene::TryGet();
    if (!scene || scene->gameTime() <= gamePassTime) {
        return false;
    }
    const std::optional<ECS::HealthComponent> health = BattleWorld().TryGet<ECS::HealthComponent>(unit->entity());
    // Health must be strictly below the share: with 0.3 and a maximum of 1000, 299 is low and 300
    // is not.
    if (!health || health->hp >= health->hpMax * bloodPercent) {
        return false;
    }
    m_canUse = true;
    m_time = useInterval;
    return true;
}

void UseWhenLowNode::Tick(float dt)
{
    if (!active()) {
        return;
    }
    // The mark is cleared before the use, so each successful `Check` leads to one use at most.
    if (m_canUse) {
        m_canUse = false;
        if (const Shared<CharacterUnit> unit = target()) {
            Use(*unit);
        }
    }
    if (m_time > 0) {
        m_time -= dt;
    }
    // Once the interval is over, the node tests itself again in every tick. While health is still
    // low, the next use follows in the tick after that test.
    if (m_time <= 0) {
        Check();
    }
}

UseItemNode::UseItemNode(Engine::Weak<CharacterAI> ai, Row<DBConfig::BattleAi> cfg)
    : UseWhenLowNode(std::move(ai), cfg), itemId(cfg->Para1)
{}

void UseItemNode::Use(CharacterUnit& unit)
{
    // Only player units pick up items; for others nothing happens, though the interval runs all
    // the same.
    if (auto* player = dynamic_cast<PlayerUnit*>(&unit)) {
        player->PickUpItem(Entity::Null, itemId, false);
    }
}

UseSkillNode::UseSkillNode(Engine::Weak<CharacterAI> ai, Row<DBConfig::BattleAi> cfg)
    : UseWhenLowNode(std::move(ai), cfg), skillId(cfg->Para1)
{}

void UseSkillNode::Use(CharacterUnit& unit)
{
    unit.UseSkill(skillId, 1);
}

PatrolAroundMasterNode::PatrolAroundMasterNode(Engine::Weak<CharacterAI> ai, Row<DBConfig::BattleAi> cfg)
    : AINode(std::move(ai), cfg),
      patrolRadius(DBConfig::FromHundredths(cfg->Para1)),
      waitingTimeMin(DBConfig::FromMilliseconds(cfg->Para2)),
      waitingTimeMax(DBConfig::FromMilliseconds(cfg->Para3))
{}

void PatrolAroundMasterNode::Tick(float dt)
{
    if (m_waitTime > 0) {
        m_waitTime -= dt;
    }
}

bool PatrolAroundMasterNode::Check()
{
    const Shared<CharacterUnit> unit = target();
    const Shared<CharacterUnit> master = unit ? unit->rootUnit() : nullptr;
    // Unlike the random walk, this also waits until the unit stands still, whatever set it moving.
    if (!master || unit->isMoving() || m_waitTime > 0) {
        return false;
    }
    // Taken from where the master stands now; the goal does not follow if the master walks on
    // during the patrol.
    m_targetPos = RandomHelper::GetPointsWithCircle(master->positon(), patrolRadius);
    return true;
}

bool PatrolAroundMasterNode::OnFixedUpdate()
{
    const Shared<CharacterUnit> unit = target();
    if (!unit || Engine::Distance(unit->positon(), m_targetPos) < kArrived) {
        return false;
    }
    MoveTowardsTarget(*unit, m_targetPos, unit->moveSpeed() * kPatrolSpeed);
    return true;
}

void PatrolAroundMasterNode::OnStop()
{
    m_waitTime = Random().NextFloat(waitingTimeMin, waitingTimeMax);
    if (const Shared<CharacterUnit> unit = target()) {
        StopMove(*unit);
    }
}

EscapeTargetNode::EscapeTargetNode(Engine::Weak<CharacterAI> ai, Row<DBConfig::BattleAi> cfg)
    : AINode(std::move(ai), cfg), m_viewRadius(DBConfig::FromHundredths(cfg->Para1))
{}

bool EscapeTargetNode::Check()
{
    const Shared<CharacterUnit> unit = target();
    // A threat is kept until `OnStop`, so an escape under way is not given a new goal.
    if (!unit || !m_targetEntity.IsNull()) {
        return false;
    }
    const std::vector<SearchData>& found = ECS::GameWorld::sharedInstance().Search(
        unit->positon(), Vector2::Right(), m_viewRadius, kFullCircle, OtherCamp(*unit), kEscapeResults);
    if (found.empty()) {
        return false;
    }
    // Entity and position are copied at once, because `found` refers to the search's own list,
    // which the next search overwrites.
    m_targetEntity = found.front().entity;
    const Vector2 threat = found.front().pos;
    const float u = Random().NextFloat();
    // At most 80 degrees off the straight way out. Being under 90, the direction drawn always
    // leads away from the threat to some degree.
    const Vector2 away = RandomHelper::RandomDirWithOffsetAngle(Engine::Normalized(unit->positon() - threat),
                                                                -kEscapeAngle, kEscapeAngle);
    // Drawn between 1 and the view radius, then stretched: with a radius of 5 and a `u` of 0.5 it
    // is 3, which puts the goal 4.5 away before the map corrects it.
    const float distance = (m_viewRadius - 1) * u + 1;
    m_targetPos = InsideTheMap(unit->positon() + away * distance * kEscapeStretch);
    return true;
}

bool EscapeTargetNode::OnFixedUpdate()
{
    const Shared<CharacterUnit> unit = target();
    if (!unit || m_targetEntity.IsNull() || IsDead(m_targetEntity) ||
        Engine::Distance(unit->positon(), m_targetPos) <= kArrived) {
        return false;
    }
    MoveTowardsTarget(*unit, m_targetPos, unit->moveSpeed() * kEscapeSpeed);
    return true;
}

void EscapeTargetNode::OnStop()
{
    // Clearing the threat is what lets `Check` begin another escape.
    m_targetEntity = Entity::Null;
    if (const Shared<CharacterUnit> unit = target()) {
        StopMove(*unit);
    }
}

} // namespace TansyGame
