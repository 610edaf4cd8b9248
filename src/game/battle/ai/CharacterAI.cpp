/*
 * Drives a unit through nodes that each hold one behaviour. The unit's ticks feed the nodes that
 * count time and, at intervals, a pass that asks the nodes in row order whether they want control.
 * Fixed steps then run the chosen node, which steers by writing the body's velocity. The AI owns
 * its nodes and they point back weakly.
 */
#include "game/battle/ai/CharacterAI.h"

#include "fix2d/world/Motion.h"
#include "game/battle/ai/AINodes.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/BattleAi.h"
#include "game/units/CharacterUnit.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

using Engine::Entity;
using Engine::Shared;
using Engine::Vector2;

Shared<CharacterAI> CharacterAI::Create(const Shared<CharacterUnit>& unit, const std::vector<int32_t>& ids)
{
    // The nodes are added once the shared pointer exists, since AddNode hands out
    // weak_from_this(), which would be empty inside the constructor.
    Shared<CharacterAI> ai(std::shared_ptr<CharacterAI>(new CharacterAI(unit, ids.size())));
    for (const int32_t id : ids) {
        ai->AddNode(id);
    }
    return ai;
}

CharacterAI::CharacterAI(Engine::Weak<CharacterUnit> unit, size_t capacity)
    : m_target(std::move(unit)), m_nodes(static_cast<int32_t>(capacity))
{
    m_foreverNodes.reserve(capacity);
    m_tickNodes.reserve(capacity);
}

CharacterAI::~CharacterAI() = default;

void CharacterAI::AddNode(int32_t id)
{
    const Row<DBConfig::BattleAi> row = DBConfig::BattleAi::Get(id);
    if (!row) {
        OrvenKit::ULogFile::sharedInstance().LogError(kNoRowLine, id);
        return;
    }
    if (m_nodes.ContainsKey(row->Type)) {
        OrvenKit::ULogFile::sharedInstance().LogError(kKindHeldLine, id, row->Type);
        return;
    }
    const Shared<AINode> node = AINode::CreateNodeWithCfg(weak_from_this(), row);
    if (!node) {
        return;
    }
    m_nodes.Add(row->Type, node);
    if (node->neverStop()) {
        m_foreverNodes.push_back(node);
    }
    if (node->ticks()) {
        m_tickNodes.push_back(node);
    }
}

void CharacterAI::Tick(float dt)
{
    for (size_t i = 0; i < m_tickNodes.size(); ++i) {
        const Shared<AINode> node = m_tickNodes[i];
        node->Tick(dt);
    }
    // The surplus is dropped at a decision, not carried over: with ticks of 0.15 s the sum reaches
    // 0.30 at the second one and restarts from 0, so decisions come 0.3 s apart.
    m_time += dt;
    if (m_time >= CHECK_TIME) {
        m_time = 0;
        CheckAll();
    }
}

void CharacterAI::CheckAll()
{
    const OrvenKit::List<Shared<AINode>>& nodes = m_nodes.list();
    // Row order matters: the pass ends at the first node that takes over, and those after it are
    // not asked.
    for (int32_t i = 0; i < nodes.Count(); ++i) {
        const Shared<AINode> node = nodes[i];
        if (!node->Check()) {
            continue;
        }
        if (node->neverStop()) {
            node->Start();
        }
        if (m_curNode) {
            if (node == m_curNode) {
                // Starting it again revives it if it had finished. The search goes on, because a
                // later node may still take over.
                node->Start();
                continue;
            }
            // An active node keeps control against a lower priority only; a finished one yields to any.
            if (m_curNode->active() && m_curNode->priority() > node->priority()) {
                // With priority 5 in control, a node of 4 is passed over, while another of 5 takes
                // over.
                continue;
            }
            // This calls OnStop even if the node finished by itself and has run it already, so an
            // OnStop must bear being called twice.
            m_curNode->Stop();
        }
        m_curNode = node;
        node->Start();
        return;
    }
}

void CharacterAI::FixedUpdate()
{
    if (const Shared<AINode> current = m_curNode) {
        current->FixedUpdate();
    }
    for (size_t i = 0; i < m_foreverNodes.size(); ++i) {
        const Shared<AINode> node = m_foreverNodes[i];
        node->FixedUpdate();
    }
}

bool CharacterAI::CheckTargetUsed(Entity entity) const
{
    // Claims go by the entity's index alone and are not counted: one removal ends a claim that was
    // marked twice.
    return m_uesedTargets.ContainsKey(entity.index);
}

void CharacterAI::MarkTargetUsed(Entity entity)
{
    m_uesedTargets.Set(entity.index, true);
}

void CharacterAI::RemoveTarget(Entity entity)
{
    m_uesedTargets.Remove(entity.index);
}

AINode::AINode(Engine::Weak<CharacterAI> ai, Row<DBConfig::BattleAi> cfg)
    : m_ai(std::move(ai)), m_cfg(cfg), m_priority(cfg->Priority), m_aiType(cfg->Type), m_id(cfg->id)
{}

Shared<AINode> AINode::CreateNodeWithCfg(Engine::Weak<CharacterAI> ai, Row<DBConfig::BattleAi> cfg)
{
    switch (cfg->Type) {
    case 1:
        return Engine::MakeShared<FollowWithMasterNode>(std::move(ai), cfg);
    case 2:
        return Engine::MakeShared<TrackingTargetInMasterViewNode>(std::move(ai), cfg);
    case 3:
        return Engine::MakeShared<MoveToRandomPointNode>(std::move(ai), cfg);
    case 4:
        return Engine::MakeShared<UseItemNode>(std::move(ai), cfg);
    case 5:
        return Engine::MakeShared<UseSkillNode>(std::move(ai), cfg);
    case 6:
        return Engine::MakeShared<PatrolAroundMasterNode>(std::move(ai), cfg);
    case 7:
        return Engine::MakeShared<EscapeTargetNode>(std::move(ai), cfg);
    default:
        return nullptr;
    }
}

Shared<CharacterUnit> AINode::target() const
{
    const Shared<CharacterAI> owner = m_ai.Lock();
    return owner ? owner->target() : nullptr;
}

void AINode::Start()
{
    m_active = true;
    OnStart();
}

void AINode::Stop()
{
    if (neverStop()) {
        return;
    }
    m_active = false;
    OnStop();
}

void AINode::FixedUpdate()
{
    if (!m_active) {
        return;
    }
    if (!OnFixedUpdate() && !neverStop()) {
        m_active = false;
        OnStop();
    }
}

void AINode::MoveTowardsTarget(const CharacterUnit& unit, Vector2 target, float speed)
{
    Engine::EntityWorld& world = ECS::GameWorld::sharedInstance().world();
    const Entity body = unit.positionEntity();
    const Vector2 toTarget = target - unit.positon();
    // A zero distance has no direction and would divide by zero below. Returning here writes
    // nothing, so the body keeps the velocity it had.
    if (!world.Exists(body) || Engine::LengthSquared(toTarget) <= 0) {
        return;
    }
    // For an offset of (3, 4) and a speed of 10, the length is 5 and the velocity (6, 8). It does
    // not shrink near the target, so the calling node has to judge arrival.
    Vector2 velocity = toTarget / Engine::Length(toTarget) * speed;
    const std::optional<ECS::StopMoveComponent> stop = world.TryGet<ECS::StopMoveComponent>(body);
    if (stop && stop->value) {
        // Zero is written rather than nothing, or a held body would keep its last velocity.
        velocity = {};
    }
    world.commands().Set(body, Rook::Fix2D::PhysicsVelocity{velocity, 0});
}

void AINode::StopMove(const CharacterUnit& unit)
{
    Engine::EntityWorld& world = ECS::GameWorld::sharedInstance().world();
    if (world.Exists(unit.positionEntity())) {
        world.commands().Set(unit.positionEntity(), Rook::Fix2D::PhysicsVelocity::Zero());
    }
}

} // namespace TansyGame
