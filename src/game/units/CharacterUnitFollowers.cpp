/*
 * Gives a leader its followers and moves them. AddFollowCharacter puts a new unit among the AI
 * characters near the leader, or at the end of a snake chain, where it trails the unit ahead. In
 * the chain the parent records its path as a queue of points and the child takes them out, so the
 * queue and the distance it covers belong to the parent. CaculatFollowChildPostion must run on a
 * parent before its child follows, since it sets the distance to keep.
 */
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/Global.h"
#include "game/tables/Role.h"
#include "game/tables/runtime/Scales.h"
#include "game/tools/RandomHelper.h"
#include "game/units/CharacterUnit.h"
#include "game/units/PlayerUnit.h"

#include <cmath>

namespace TansyGame {

using Rook::Fix2D::PhysicsColliderBlob;
using Rook::Fix2D::Position2D;

namespace {

using ECS::BattleWorld;

/// AI followers appear this far from their leader.
constexpr float kAiFollowerMinRadius = 2;
constexpr float kAiFollowerMaxRadius = 3;
/// The follow distance in the global table is in hundredths of a unit.
constexpr float kDistanceScale = 100;

} // namespace

// Gets or creates a source unit for the role and clones it, so the follower is a separate unit.
// Without a role row, battle resources or a source the result is null; without a scene the clone
// is still returned, but not added to one.
Shared<CharacterUnit> CharacterUnit::CreateFollower(int32_t followId)
{
    const Row<DBConfig::Role> row = DBConfig::Role::Get(followId);
    const Ref<BattleResource> resource = BattleResource::TryGet();
    if (!row || !resource) {
        return nullptr;
    }
    const float scale = DBConfig::FromHundredths(row->RoleScale);
    const Shared<PlayerUnit> source = resource->GetOrCreateUnitEntity<PlayerUnit>(row->RoleRes, scale, followId, true);
    const Shared<PlayerUnit> follower = source ? BattleResource::CloneUnitEntity(source, followId) : nullptr;
    if (const Ref<BattleScene> scene = follower ? BattleScene::TryGet() : nullptr) {
        scene->AddUnit(follower);
    }
    return follower;
}

Shared<CharacterUnit> CharacterUnit::AddFollowCharacter(int32_t followId, bool aiFollow)
{
    const Row<DBConfig::Role> row = followId == 0 ? nullptr : DBConfig::Role::Get(followId);
    if (!row) {
        return nullptr;
    }
    const bool byAi = row->FollowType != 0;
    Shared<CharacterUnit> follower;
    if ((byAi ? m_aiCharacters : m_snakeCharacters).TryGet(followId, follower)) {
        return follower;
    }
    follower = CreateFollower(followId);
    if (!follower) {
        return nullptr;
    }
    if (const Shared<PlayerUnit> player = follower.As<PlayerUnit>()) {
        player->SetIgnorHurt(true);
    }
    if (const Ref<SceneObject> model = follower->go()) {
        model->SetActive(true);
    }
    follower->SetRootUnit(self());
    follower->SetCamp(m_campType);
    EntityWorld& world = BattleWorld();
    world.Remove<PhysicsColliderBlob>(follower->positionEntity());
    world.Remove<PhysicsColliderBlob>(follower->entity());

    if (byAi || aiFollow) {
        follower->SetPosition(RandomHelper::GetPointsWithCircle(positon(), kAiFollowerMinRadius, kAiFollowerMaxRadius));
        if (row->FollowAi.Length() > 0) {
            follower->SetAIBehaviour(std::vector<int32_t>(row->FollowAi.begin(), row->FollowAi.end()));
        }
        m_aiCharacters.Add(followId, follower);
    } else {
        const List<Shared<CharacterUnit>>& chain = m_snakeCharacters.list();
        // A newcomer goes behind the last member: with A and B in the chain its parent is B, and
        // with an empty chain it is this unit itself.
        const Shared<CharacterUnit> parent = chain.Count() > 0 ? chain[chain.Count() - 1] : self();
        // The position has to be set first, because the parent's new path is laid from there to
        // the parent.
        follower->SetPosition(parent->CaculatFollowChildPostion());
        follower->SetParent(parent);
        parent->SetChild(follower);
        parent->EnableRecordsMovePath(follower->positon());
        m_snakeCharacters.Add(followId, follower);
    }
    if (const Ref<BattleScene> scene = BattleScene::TryGet()) {
        scene->OnPlayerSpawn(*follower);
    }
    return follower;
}

// A unit with a parent is looked for in the chain, one without in the AI list. Lookups go by
// config id, so the pointer is compared too, and another unit under the same id stays.
void CharacterUnit::RemoveFollowCharacter(const Shared<CharacterUnit>& unit)
{
    if (!unit) {
        return;
    }
    Shared<CharacterUnit> found;
    bool removed = false;
    if (const Shared<CharacterUnit> parent = unit->parent()) {
        if (const Shared<CharacterUnit> child = unit->child()) {
            child->SetParent(parent);
            parent->SetChild(child);
            // Starts the path afresh from the child's place, since the points queued on the parent
            // led the removed unit.
            parent->EnableRecordsMovePath(child->positon());
        }
        if (m_snakeCharacters.TryGet(unit->cfgId(), found) && found == unit) {
            m_snakeCharacters.Remove(unit->cfgId());
            removed = true;
        }
    } else if (m_aiCharacters.TryGet(unit->cfgId(), found) && found == unit) {
        m_aiCharacters.Remove(unit->cfgId());
        removed = true;
    }
    if (!removed) {
        return;
    }
    if (const Ref<BattleScene> scene = BattleScene::TryGet()) {
        scene->RemoveUnit(*unit);
    }
    EntityWorld& world = BattleWorld();
    const Entity entity = unit->entity();
    const Entity position = unit->positionEntity();
    if (world.Exists(entity)) {
        world.Destroy(entity);
    }
    if (position != entity && world.Exists(position)) {
        world.Destroy(position);
    }
}

// Also stores the distance that CheckAndGetMovePos compares with. A table value of 150 and
// direction (1, 0) put the child 1.5 units behind along x.
Vector2 CharacterUnit::CaculatFollowChildPostion()
{
    m_followDestance = static_cast<float>(DBConfig::Global::GetFollowDistance()) / kDistanceScale;
    return positon() - moveDirection() * m_followDestance;
}

Queue<Vector2>& CharacterUnit::movePath()
{
    if (!m_movePath) {
        m_movePath = std::make_unique<Queue<Vector2>>();
    }
    return *m_movePath;
}

// Queue and distance are reset together, because m_moveDistance has to match the path still
// queued.
void CharacterUnit::EnableRecordsMovePath(Vector2 from)
{
    m_recordMovePath = true;
    movePath().Clear();
    m_moveDistance = 0;
    RecordsMovePath(from, positon(), true);
}

void CharacterUnit::RecordsMovePath(Vector2 from, Vector2 to, bool fixPosition)
{
    if (!m_recordMovePath) {
        return;
    }
    Queue<Vector2>& path = movePath();
    const float length = Length(to - from);
    if (fixPosition && length > kTrackStep) {
        // A length of 3.5 steps gives three points, at 1/3, 2/3 and the full way, so the last one
        // falls on the end. The test above keeps the count at one or more, so the division is by
        // at least 1.
        const auto steps = static_cast<int32_t>(std::floor(length / kTrackStep));
        for (int32_t k = 1; k <= steps; ++k) {
            m_lastPointInPath = from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps));
            path.Enqueue(m_lastPointInPath);
        }
    } else {
        m_lastPointInPath = to;
        path.Enqueue(to);
    }
    m_moveDistance += length;
}

// Called on the leader with the child's position. With a follow distance of 2, following begins
// above 2 + kTrackStep and ends at 2 or less, or when the queue is empty; the gap between the two
// limits keeps the child from stopping and starting at each small move.
bool CharacterUnit::CheckAndGetMovePos(Vector2 from, Vector2& to)
{
    if (m_moveDistance > m_followDestance + kTrackStep) {
        m_startFollow = true;
    }
    if (m_movePath && m_movePath->Count() > 0 && m_startFollow && m_followDestance < m_moveDistance) {
        to = m_movePath->Dequeue();
        m_moveDistance -= Length(to - from);
        return true;
    }
    m_startFollow = false;
    to = from;
    return false;
}

void CharacterUnit::FollowWithParent()
{
    const Shared<CharacterUnit> leader = parent();
    if (!leader) {
        return;
    }
    const Position2D* at = BattleWorld().Find<Position2D>(m_positionEntity);
    if (!at) {
        return;
    }
    const Vector2 from = at->Value;
    Vector2 to;
    if (leader->CheckAndGetMovePos(from, to)) {
        SetPositionWithInterpolated(from, to);
    }
}

} // namespace TansyGame
