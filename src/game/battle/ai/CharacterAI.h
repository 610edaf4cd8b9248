#pragma once

#include "engine/core/Shared.h"
#include "engine/core/math/Vector.h"
#include "engine/entities/Entity.h"
#include "game/tables/runtime/Row.h"
#include "game/tools/QuickList.h"
#include "kit/base/collections/Dictionary.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace DBConfig {
class BattleAi;
}

namespace TansyGame {

class AINode;
class CharacterUnit;

/// What drives a character that the player does not steer: followers, summoned allies and a computer-driven rival. It
/// holds one node a kind, made from `battle_ai` rows. Every 0.2 s of its unit's ticks it hands control to the earliest
/// node that wants it and is not outranked; that node moves the unit on each fixed step until it has finished. Nodes
/// that never stop act beside it, and some count time on the unit's ticks. Main thread only.
class CharacterAI : public std::enable_shared_from_this<CharacterAI> {
public:
    static constexpr float CHECK_TIME = 0.2F;
    /// The errors of a node that is not added: without a row, with its id; of a kind the AI has, with its id and kind.
    static constexpr std::string_view kNoRowLine = "AI配置不存在:{0}";
    static constexpr std::string_view kKindHeldLine = "当前AI类型已经存在，不能重复添加:{0} ->{1}";

    /// An AI of these rows, in order. A missing row, or a second row of one kind, is logged and left out.
    static Engine::Shared<CharacterAI> Create(const Engine::Shared<CharacterUnit>& unit,
                                              const std::vector<int32_t>& ids);

    CharacterAI(const CharacterAI&) = delete;
    CharacterAI& operator=(const CharacterAI&) = delete;
    ~CharacterAI();

    void AddNode(int32_t id);
    /// The ticking nodes, then a decision when 0.2 s have gathered.
    void Tick(float dt);
    /// The node in control, then those that never stop.
    void FixedUpdate();
    void CheckAll();

    bool CheckTargetUsed(Engine::Entity entity) const;
    void MarkTargetUsed(Engine::Entity entity);
    void RemoveTarget(Engine::Entity entity);

    /// The unit it drives; null once that is gone.
    Engine::Shared<CharacterUnit> target() const { return m_target.Lock(); }
    const QuickList<int32_t, Engine::Shared<AINode>>& nodes() const { return m_nodes; }
    const Engine::Shared<AINode>& curNode() const { return m_curNode; }

private:
    CharacterAI(Engine::Weak<CharacterUnit> unit, size_t capacity);

    Engine::Weak<CharacterUnit> m_target;
    QuickList<int32_t, Engine::Shared<AINode>> m_nodes;
    std::vector<Engine::Shared<AINode>> m_foreverNodes;
    std::vector<Engine::Shared<AINode>> m_tickNodes;
    OrvenKit::Dictionary<int32_t, bool> m_uesedTargets{10};
    Engine::Shared<AINode> m_curNode;
    float m_time = 0;
};

/// One behaviour of an AI, made from its row. Parameters are read where the row is: lengths in hundredths, times in
/// thousandths.
class AINode {
public:
    AINode(Engine::Weak<CharacterAI> ai, Row<DBConfig::BattleAi> cfg);
    AINode(const AINode&) = delete;
    AINode& operator=(const AINode&) = delete;
    virtual ~AINode() = default;

    /// Makes the node of the row's kind; null for a kind that there is none of.
    static Engine::Shared<AINode> CreateNodeWithCfg(Engine::Weak<CharacterAI> ai, Row<DBConfig::BattleAi> cfg);

    /// It runs beside the node in control, and nothing stops it.
    virtual bool neverStop() const { return false; }
    /// Whether it wants control.
    virtual bool Check() = 0;
    virtual void OnStop() {}
    virtual void OnStart() {}
    /// False when it has finished.
    virtual bool OnFixedUpdate() { return true; }
    /// The nodes that count time on the unit's ticks.
    virtual bool ticks() const { return false; }
    virtual void Tick(float /*dt*/) {}

    void Start();
    /// Nothing for a node that never stops.
    void Stop();
    /// Only while active; a node that finishes is stopped.
    void FixedUpdate();

    Engine::Shared<CharacterAI> ai() const { return m_ai.Lock(); }
    const Row<DBConfig::BattleAi>& cfg() const { return m_cfg; }
    /// The AI's unit; null once either is gone.
    Engine::Shared<CharacterUnit> target() const;
    int32_t priority() const { return m_priority; }
    int32_t aiType() const { return m_aiType; }
    int32_t id() const { return m_id; }
    bool active() const { return m_active; }

    /// Writes the velocity toward `target` through the world's commands; none while the body is held still.
    static void MoveTowardsTarget(const CharacterUnit& unit, Engine::Vector2 target, float speed);
    static void StopMove(const CharacterUnit& unit);

protected:
    Engine::Weak<CharacterAI> m_ai;
    Row<DBConfig::BattleAi> m_cfg;
    int32_t m_priority = 0;
    int32_t m_aiType = 0;
    int32_t m_id = 0;
    bool m_active = false;
};

} // namespace TansyGame
