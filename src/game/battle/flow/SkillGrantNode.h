#pragma once

#include "game/battle/flow/BattleFlowNodes.h"
#include "game/units/skills/SkillDefines.h"

#include <memory>

namespace TansyGame {
class DelayClosureQueue;
class PlayerUnit;
} // namespace TansyGame

namespace TansyGame::BattleFlow {

/// The base of the nodes that give a hero its skills. A grant whose row names a minor role waits its turn, `m_delay`
/// seconds after the one before; the others come at once. The node goes on in the update after the last grant.
class SkillGrantNode : public BattleNode {
public:
    static constexpr int32_t MAX_SKILL_LV = 4;

    ~SkillGrantNode() override;

    void DeactForEnd() override;

    float delay() const { return m_delay; }
    DelayClosureQueue& delayQueue();

    /// Whether a grant of the group waits its turn: the level's row names a minor role.
    static bool CheckIsDelay(int32_t group, int32_t level, SkillUseType type);
    /// A grant that waits its turn when `CheckIsDelay` says so, and comes at once otherwise.
    void GrantSkill(int32_t group, SkillUseType type, int32_t level);
    /// A grant after `m_delay` seconds in the queue, or at once without a delay.
    void AddSkillWithDelay(int32_t group, SkillUseType type, int32_t level);

    float m_delay = 0.3F;

protected:
    /// Which of the battle's heroes the node equips, looked up again at each grant.
    enum class Receiver { Player, Rival };

    explicit SkillGrantNode(Receiver receiver);

    void OnIn() override;
    void OnUpdate(float dt) override;
    bool Ready() const override { return m_allDone; }

    /// Makes the grants; the node's first impulse calls it.
    virtual void Start() = 0;
    /// Runs once, when the last grant has been made.
    virtual void OnAllGranted() {}

    /// The receiver, or null while it is not on the field.
    PlayerUnit* receiver() const;
    /// On the receiver: a group it holds takes the level, any other is added. Nothing while it is not on the field.
    void AddSkill(int32_t group, SkillUseType type, int32_t level) const;
    /// Every skill of the unit at its height: its mixed form where it has one, else the top level.
    static void AllSkillLv2Max(PlayerUnit& unit);

private:
    static PlayerUnit* Find(Receiver receiver);
    static void Grant(Receiver receiver, int32_t group, SkillUseType type, int32_t level);

    Receiver m_receiver;
    bool m_ready = false;
    /// Every grant has been made.
    bool m_allDone = false;
    std::unique_ptr<DelayClosureQueue> m_delayQueue;
};

} // namespace TansyGame::BattleFlow
