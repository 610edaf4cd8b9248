// What bounces: a monster off a barrier, and a missile off a barrier, the camera's bounds or a monster.

#include "engine/core/math/Vector.h"
#include "game/battle/physics/PhysicsEventManager.h"
#include "game/battle/world/BattleComponents.h"
#include "game/tools/RandomHelper.h"

#include <cmath>

namespace TansyGame {

using namespace ECS;

// Only monsters ask for the `offset` turn, so a nearly head-on bounce sends a monster off at a
// varied angle, while missiles keep the exact mirror angle.
void PhysicsEventManager::MonsterReflectionToBerrier(Entity monster, Entity barrier, Vector2 normal)
{
    if (m_world->Has<ReflectionTypeComponent>(monster) && m_world->Has<FaceDirComponent>(monster)) {
        ReflectionWithTarget(monster, barrier, normal, true);
    }
}

// The component on the missile is what opts it in; without it the contact changes nothing here.
void PhysicsEventManager::ProjectileReflectionToBerrier(Entity projectile, Entity barrier, Vector2 normal)
{
    if (m_world->Has<BerrierReflectionComponent>(projectile)) {
        ReflectionWithTarget(projectile, barrier, normal, false);
    }
}

void PhysicsEventManager::ProjectileReflectionToCameraBounds(Entity projectile, Entity bounds, Vector2 normal)
{
    if (m_world->Has<CameraBoundsReflectionComponent>(projectile)) {
        ReflectionWithTarget(projectile, bounds, normal, false);
    }
}

void PhysicsEventManager::ProjectileReflectionToMonster(Entity projectile, Entity monster, Vector2 normal)
{
    if (!m_world->Has<EnemyReflectionComponent>(projectile) ||
        !m_world->Has<ReflectionWithTargetComponent>(projectile) || !m_world->Has<FaceDirComponent>(projectile)) {
        return;
    }
    ReflectionWithTargetComponent& last = m_world->Edit<ReflectionWithTargetComponent>(projectile);
    // A missile can touch the same monster again before it has left it. Ignoring the latest target
    // keeps a second contact from turning it straight back. A bounce off a tile overwrites this
    // value, after which the same monster can reflect the missile again.
    if (last.value == monster) {
        return;
    }
    last.value = monster;
    if (m_world->Has<ReflectionTypeComponent>(projectile)) {
        m_world->Edit<ReflectionTypeComponent>(projectile).value = -1;
    }
    const Vector2 d = Engine::Normalized(m_world->Get<FaceDirComponent>(projectile).value);
    // A zero normal is replaced by the reverse of travel, which sends the missile back the way it
    // came: d = (1, 0) gives n = (-1, 0) and a result of (-1, 0).
    const Vector2 n = normal.x == 0 && normal.y == 0 ? Vector2(-d.x, -d.y) : normal;
    SetReflectionDir(projectile, d, n, false);
}

void PhysicsEventManager::ReflectionWithTarget(Entity entity, Entity other, Vector2 normal, bool offset)
{
    if (!m_world->Has<ReflectionTypeComponent>(entity) || !m_world->Has<FaceDirComponent>(entity)) {
        return;
    }
    const Vector2 d = Engine::Normalized(m_world->Get<FaceDirComponent>(entity).value);
    Vector2 n = normal.x == 0 && normal.y == 0 ? Vector2(-d.x, -d.y) : normal;
    // A tile's own direction takes precedence over the contact normal. Existence is tested first
    // because the other entity may already be gone, in which case the contact normal stands.
    if (const TileInfo* tile = m_world->Exists(other) ? m_world->Find<TileInfo>(other) : nullptr) {
        if (m_world->Has<ReflectionWithTargetComponent>(entity)) {
            m_world->Edit<ReflectionWithTargetComponent>(entity).value = other;
        }
        switch (tile->Value) {
        case TileInfo::Direction::left:
            n = Vector2(1, 0);
            break;
        case TileInfo::Direction::right:
            n = Vector2(-1, 0);
            break;
        case TileInfo::Direction::up:
            n = Vector2(0, -1);
            break;
        case TileInfo::Direction::down:
            n = Vector2(0, 1);
            break;
        // Keeps the contact normal, or its fallback.
        case TileInfo::Direction::none:
            break;
        }
    }
    SetReflectionDir(entity, d, n, offset);
}

void PhysicsEventManager::SetReflectionDir(Entity entity, Vector2 d, Vector2 n, bool offset)
{
    // Mirrors d about the surface: r = d - 2(d·n)n, which needs n to be of unit length. For d =
    // (0.6, 0.8) and n = (1, 0), a is 0.6 and r is (-0.6, 0.8). Flipping the sign of n gives the
    // same r.
    const float a = d.x * n.x + d.y * n.y;
    Vector2 r(d.x - 2 * a * n.x, d.y - 2 * a * n.y);
    // Above 0.9 the path lies within about 26 degrees of the normal. The result is then turned by
    // a random angle in radians: a draw of 0.75 turns it by 0.5, and a draw of 0.5 leaves it
    // alone.
    if (offset && std::abs(a) > 0.9f) {
        const float angle = 2 * RandomHelper::random().NextFloat() - 1;
        if (angle != 0) {
            const auto c = static_cast<float>(std::cos(static_cast<double>(angle)));
            const auto s = static_cast<float>(std::sin(static_cast<double>(angle)));
            r = Vector2(r.x * c + r.y * s, r.y * c - r.x * s);
        }
    }
    FaceDirComponent& face = m_world->Edit<FaceDirComponent>(entity);
    face.value = Engine::Normalized(r);
    face.offset = Vector2(0, 0);
}

} // namespace TansyGame
