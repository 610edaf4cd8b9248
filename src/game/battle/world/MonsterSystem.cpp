/*
 * Finds and counts the bodies around a point, and ends or drives back whole groups of entities at
 * once. A query first asks the physics world for the bodies whose boxes meet a square around the
 * centre, then keeps those that pass Eligible and an exact distance or sector test. Search and
 * GetMonsterCount share m_bodyIndeices as scratch space, so they must not run at the same time or
 * inside one another. The bulk kills leave the actual removal to the system that watches LifeAuth.
 */
#include "game/battle/world/MonsterSystem.h"

#include "engine/entities/EntityWorld.h"
#include "fix2d/systems/PhysicsSystems.h"
#include "game/battle/world/BattleComponents.h"
#include "game/tables/system/Global.h"
#include "kit/base/collections/StableSort.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>
#include <cmath>

namespace TansyGame::ECS {

using Rook::Fix2D::Aabb;
using Rook::Fix2D::CollisionFilter;
using Rook::Fix2D::PhysicsBody;
using Rook::Fix2D::PhysicsColliderBlob;
using Rook::Fix2D::PhysicsWorld;

namespace {

constexpr int32_t kInitialBodies = 2000;
/// The player's and the enemies' layers.
constexpr uint32_t kSearchLayers = 6;
// One bit of the mask above: 6 is 2 + 4, which leaves 2 for the player.
constexpr uint32_t kEnemyLayer = 4;
/// Monster types above this are never found nor counted.
constexpr int32_t kHighestCountedType = 3;

PhysicsWorld& PhysicsWorldOf(Engine::EntityWorld& world)
{
    return world.System<Rook::Fix2D::PhysicsWorldSystem>().PhysicsWorld;
}

// The square reaches past the circle at its corners, about 14.1 from the centre for a radius of
// 10, so callers must still test the distance.
void Overlap(const PhysicsWorld& physics, Vector2 center, float radius, uint32_t layers, std::vector<int32_t>& found)
{
    const Aabb box{.Min = center - Vector2(radius, radius), .Max = center + Vector2(radius, radius)};
    physics.OverlapAabb({.Aabb = box, .Filter = CollisionFilter{layers, layers, 0}}, found);
}

float BodyRadius(const PhysicsBody& body)
{
    // A body without a collider counts as a point.
    return body.Collider ? body.Collider->Radius() : 0;
}

} // namespace

void MonsterSystem::OnCreate()
{
    m_bodyIndeices.reserve(kInitialBodies);
}

void MonsterSystem::MakeRoomForEveryBody()
{
    // A negative room would turn into a huge size_t, hence the floor of 0.
    m_bodyIndeices.reserve(static_cast<size_t>(std::max(PhysicsWorldOf(world()).BodyRoom(), 0)));
}

bool MonsterSystem::CheckInSector(Vector2 pos, Vector2 center, Vector2 dir, float radius, float angle, float bodySize)
{
    const Vector2 d = pos - center;
    // The body's size widens the reach but not the opening: with a radius of 5 and a bodySize of
    // 1, a centre 6 away passes, yet its direction must still lie within the angle.
    if (Engine::Length(d) > radius + bodySize) {
        return false;
    }
    // A full circle needs no direction, so `dir` matters only below 360, where it must have unit
    // length for the dot product to be a cosine.
    if (angle >= 360) {
        return true;
    }
    float c = Engine::Dot(Engine::Normalized(d), dir);
    // A direction that comes out as NaN, as a division by zero length would give for a body right
    // at the centre, counts as straight ahead. The clamp catches rounding such as 1.0000001, for
    // which acos has no result.
    c = std::isnan(c) ? 1 : std::clamp(c, -1.0F, 1.0F);
    // The opening lies evenly about `dir`: an angle of 90 accepts up to 45 degrees to either side.
    return std::acos(c) * kDegreesPerRadian <= angle * 0.5F;
}

bool MonsterSystem::Eligible(Entity entity, int32_t campType) const
{
    const Engine::EntityWorld& entities = world();
    if (!entities.Has<PhysicsColliderBlob>(entity) || entities.Has<DeadTag>(entity) ||
        entities.Has<Layer_Tag_Projectiles>(entity)) {
        return false;
    }
    // An entity without a monster type passes, which lets a search find the player.
    if (const auto* type = entities.Find<MonsterTypeComponent>(entity); type && type->value > kHighestCountedType) {
        return false;
    }
    const auto* camp = entities.Find<Unit_CampType>(entity);
    // An entity without a camp matches whichever camp is asked for.
    return campType == 0 || !camp || camp->type == campType;
}

void MonsterSystem::Search(std::vector<SearchData>& result, Vector2 center, Vector2 dir, float radius, float angle,
                           int32_t campType, int32_t count)
{
    try {
        GetWithCri(result, center, dir, radius, angle, campType, count);
        // Sorts the whole of `result`, including entries that the caller had in it before. Bodies
        // equally far away keep the order in which they were met.
        OrvenKit::StableSort(
            std::span(result), [](const SearchData& x, const SearchData& y) { return SearchData::Compare(x, y) < 0; },
            m_sortBuffer);
    } catch (const std::exception& e) {
        // A failure is only logged, so the caller may be left with part of the bodies, or with an
        // unsorted list.
        OrvenKit::ULogFile::sharedInstance().LogWarning("monster search error 1 :{0}", e.what());
    }
}

void MonsterSystem::GetWithCri(std::vector<SearchData>& result, Vector2 center, Vector2 dir, float radius, float angle,
                               int32_t campType, int32_t count)
{
    m_bodyIndeices.clear();
    const PhysicsWorld& physics = PhysicsWorldOf(world());
    try {
        Overlap(physics, center, radius, kSearchLayers, m_bodyIndeices);
    } catch (const std::exception& e) {
        OrvenKit::ULogFile::sharedInstance().LogWarning("monster search error :{0}", e.what());
        return;
    }
    const auto bodies = physics.AllBodies();
    for (const int32_t index : m_bodyIndeices) {
        // The limit is on the size of the list, not on what this search adds: with a count of 5
        // and 2 entries already there, 3 more fit. A count of 0 or less sets no limit.
        if (count > 0 && std::cmp_greater_equal(result.size(), count)) {
            break;
        }
        if (index < 0 || std::cmp_greater_equal(index, bodies.size())) {
            continue;
        }
        const PhysicsBody& body = bodies[static_cast<size_t>(index)];
        const Vector2 position = body.WorldTransform.Translation;
        if (!Eligible(body.Entity, campType) ||
            !CheckInSector(position, center, dir, radius, angle, BodyRadius(body))) {
            continue;
        }
        result.push_back({.distance = Engine::Distance(position, center), .pos = position, .entity = body.Entity});
    }
}

int32_t MonsterSystem::GetMonsterCount(Vector2 center, float radius, int32_t campType)
{
    m_bodyIndeices.clear();
    const PhysicsWorld& physics = PhysicsWorldOf(world());
    try {
        Overlap(physics, center, radius, kEnemyLayer, m_bodyIndeices);
    } catch (const std::exception& e) {
        OrvenKit::ULogFile::sharedInstance().LogWarning("monster search error :{0}", e.what());
        return 0;
    }
    int32_t found = 0;
    try {
        const auto bodies = physics.AllBodies();
        for (const int32_t index : m_bodyIndeices) {
            if (index < 0 || std::cmp_greater_equal(index, bodies.size())) {
                continue;
            }
            const PhysicsBody& body = bodies[static_cast<size_t>(index)];
            const Vector2 position = body.WorldTransform.Translation;
            // Measured to the body's edge, with no sector test, since the count covers the full
            // circle.
            if (Eligible(body.Entity, campType) && Engine::Distance(position, center) <= BodyRadius(body) + radius) {
                ++found;
            }
        }
    } catch (const std::exception& e) {
        // A failure midway keeps what has been counted so far, whereas a failed overlap gives 0.
        OrvenKit::ULogFile::sharedInstance().LogWarning("monster search error 2:{0}", e.what());
    }
    return found;
}

void MonsterSystem::KillAll()
{
    Engine::EntityCommands& commands = world().commands();
    // The parallel walk only records; the enemies stay unchanged until the commands are applied.
    world().Query<EnemyComponent>().ParallelForEach([&](Entity entity) { commands.Add(entity, kSystemKill); });
}

void MonsterSystem::ClearAllSkill()
{
    Engine::EntityCommands& commands = world().commands();
    world().Query<SkillComponent>().ParallelForEach([&](Entity entity) { commands.Add(entity, kSystemKill); });
    // The skill objects that already have a LifeAuth are changed here in place and at once, while
    // the pass above only records. A lifeTime of 0 with deadCountDown is what LifeSystem looks
    // for, and systemSkill makes it a system kill.
    world().Query<SkillComponent>().ParallelForEach([](const SkillComponent&, LifeAuth& life) {
        life.deadCountDown = true;
        life.systemSkill = true;
        life.lifeTime = 0;
    });
}

void MonsterSystem::AllMonsterBackToDead()
{
    const auto speed = static_cast<float>(DBConfig::Global::MonsterBackToDeadSpeed());
    world().Query<EnemyComponent>().ParallelForEach(
        [speed](const MonsterTypeComponent& type, const SpeedComponent& own, FaceDirComponent& face) {
            if (type.value == MonsterTypeComponent::kNormal) {
                // Assigned outright rather than through SetLockState, so it replaces whatever lock
                // state the monster had.
                face.lockState = FaceDirComponent::Lock;
                // With a facing of (1, 0), an own speed of 2 and a configured speed of 3, the
                // offset is (-5, 0).
                face.offset = -face.value * (own.value + speed);
            }
        });
}

} // namespace TansyGame::ECS
