/*
 * Hands out skills to one of the battle's two heroes, at once or through a timed queue. An impulse
 * runs the subclass's `Start`, whose `GrantSkill` calls either reach `Grant` directly or leave a
 * closure in the queue. `OnUpdate` ticks that queue and, once it has drained, calls `OnAllGranted`
 * and sets `m_allDone`, which `Ready` reports. `DeactForEnd` drops whatever still waits.
 */
#include "game/battle/flow/SkillGrantNode.h"

#include "game/battle/session/BattleScene.h"
#include "game/battle/session/DelayClosure.h"
#include "game/tables/combat/Skill.h"
#include "game/tables/combat/SkillMix.h"
#include "game/tables/combat/SkillPassive.h"
#include "game/units/PlayerUnit.h"

namespace TansyGame::BattleFlow {

using Engine::Shared;

SkillGrantNode::SkillGrantNode(Receiver receiver) : m_receiver(receiver) {}
// Defined here because the header only declares `DelayClosureQueue`, and `unique_ptr` needs the
// full type to delete it.
SkillGrantNode::~SkillGrantNode() = default;

// Makes the queue on first use; after `DeactForEnd` the next call makes a new one.
DelayClosureQueue& SkillGrantNode::delayQueue()
{
    if (!m_delayQueue) {
        m_delayQueue = std::make_unique<DelayClosureQueue>();
    }
    return *m_delayQueue;
}

void SkillGrantNode::DeactForEnd()
{
    NodeBase::DeactForEnd();
    m_ready = false;
    m_allDone = false;
    if (m_delayQueue) {
        m_delayQueue->Clear();
    }
    m_delayQueue = nullptr;
}

void SkillGrantNode::OnIn()
{
    // `m_ready` follows `Start`, so the first run's queue is ticked only once its grants are in
    // it.
    Start();
    m_ready = true;
}

void SkillGrantNode::OnUpdate(float dt)
{
    if (!m_ready || m_allDone) {
        return;
    }
    DelayClosureQueue& queue = delayQueue();
    queue.Tick(dt);
    // If nothing was queued, this passes on the first update after the impulse, so a node without
    // waiting grants still finishes here.
    if (!queue.isEmpty() || queue.count() != 0) {
        return;
    }
    OnAllGranted();
    m_allDone = true;
}

bool SkillGrantNode::CheckIsDelay(int32_t group, int32_t level, SkillUseType type)
{
    if (type == SkillUseType::Passive) {
        const Row<DBConfig::SkillPassive> row = DBConfig::SkillPassive::GetSkillByGroupAndLevel(group, level);
        // A group and level without a row count as not waiting.
        return row && row->MinorRole > 0;
    }
    if (type == SkillUseType::Active) {
        const Row<DBConfig::Skill> row = DBConfig::Skill::GetSkillByGroupAndLevel(group, level);
        return row && row->MinorRole >= 1;
    }
    return false;
}

void SkillGrantNode::GrantSkill(int32_t group, SkillUseType type, int32_t level)
{
    if (CheckIsDelay(group, level, type)) {
        AddSkillWithDelay(group, type, level);
    } else {
        AddSkill(group, type, level);
    }
}

void SkillGrantNode::AddSkillWithDelay(int32_t group, SkillUseType type, int32_t level)
{
    if (m_delay > 0) {
        // The closure keeps the receiver's kind and not a pointer to the unit. `Grant` looks the
        // hero up when the time comes, and a hero that has gone by then is simply passed over.
        delayQueue().Enqueue(DelayClosure::Create(m_delay, &SkillGrantNode::Grant, m_receiver, group, type, level));
    } else {
        AddSkill(group, type, level);
    }
}

PlayerUnit* SkillGrantNode::receiver() const
{
    return Find(m_receiver);
}

void SkillGrantNode::AddSkill(int32_t group, SkillUseType type, int32_t level) const
{
    Grant(m_receiver, group, type, level);
}

void SkillGrantNode::AllSkillLv2Max(PlayerUnit& unit)
{
    for (const Shared<ISkill>& skill : unit.GetSkillList(-1)) {
        const int32_t group = skill->group();
        const int32_t mixed = DBConfig::SkillMix::GetMixSkillGroupBySkillGroup(group);
        if (mixed < 1) {
            skill->SetLevel(MAX_SKILL_LV);
        } else {
            // The old group goes before its mixed form comes, and the new skill starts at level 1
            // whatever the old one had reached.
            unit.DelSkill(group, true);
            unit.AddSkill(mixed, SkillUseType::Active, 1, true);
        }
    }
}

PlayerUnit* SkillGrantNode::Find(Receiver receiver)
{
    const Engine::Ref<BattleScene> scene = BattleScene::Current();
    if (!scene) {
        return nullptr;
    }
    return receiver == Receiver::Player ? scene->player() : scene->playerEnemy();
}

void SkillGrantNode::Grant(Receiver receiver, int32_t group, SkillUseType type, int32_t level)
{
    PlayerUnit* unit = Find(receiver);
    if (!unit) {
        return;
    }
    // A held skill takes the new level even when that is lower, and no second copy of the group is
    // added.
    if (const Shared<ISkill> held = unit->TryGetExistSkill(group)) {
        held->SetLevel(level);
    } else {
        unit->AddSkill(group, type, level, true);
    }
}

} // namespace TansyGame::BattleFlow
