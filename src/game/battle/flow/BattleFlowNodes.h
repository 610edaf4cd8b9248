#pragma once

#include "game/battle/flow/FlowNode.h"

#include <string_view>

namespace TansyGame::BattleFlow {

using Flow::FlowContext;
using Flow::NodeBase;

/// The error of a node that opens a battle's window while no battle is set up, with the node's kind; the node waits.
inline constexpr std::string_view kNoBattleLine = "【{0}】战斗数据为初始化";

/// The base of the battle's node kinds: it listens on "In", and fires "Out" in the update in which `Ready()` first
/// holds. Kinds that act once keep a ready flag and ignore later impulses until the flow ends.
class BattleNode : public NodeBase {
public:
    void OnImpulse(std::string_view port, FlowContext& ctx) final;
    bool OnNodeUpdate(float dt, FlowContext& ctx) override;

protected:
    /// An impulse on "In".
    virtual void OnIn() = 0;
    virtual void OnUpdate(float /*dt*/) {}
    /// Whether the node has finished.
    virtual bool Ready() const = 0;
};

/// The base of the kinds that act on their first impulse alone, ignoring later ones until the flow ends. Such a node
/// goes on once it has acted and its wait, if any, has been ended by `Finish`.
class BattleOnceNode : public BattleNode {
public:
    void DeactForEnd() override;
    /// Ends the node's wait: a window has closed, a tween is over. Before the node has acted it is remembered.
    void Finish() { m_finished = true; }

protected:
    /// The work of the first impulse.
    virtual void Act() = 0;
    void OnIn() final;
    bool Ready() const final { return m_acted && m_finished; }

private:
    bool m_acted = false;
    bool m_finished = false;
};

/// The base of the kinds that act on every impulse, however many come, and go on in the update after the first.
class BattleEachNode : public BattleNode {
public:
    void DeactForEnd() override;

protected:
    /// The work of each impulse.
    virtual void Act() = 0;
    void OnIn() final;
    bool Ready() const final { return m_ready; }

private:
    bool m_ready = false;
};

/// Creates the hero, then gives it `m_showTime` seconds on the field before the flow goes on.
class MainPlayerNode final : public BattleNode {
    FLOW_NODE(MainPlayerNode, BattleNode);

public:
    void DeactForEnd() override;

    float showTime() const { return m_showTime; }

    float m_showTime = 2;

protected:
    void OnIn() override;
    void OnUpdate(float dt) override;
    bool Ready() const override;

private:
    bool m_startLoadPlayer = false;
    float m_currentTime = 0;
};

/// Starts the battle proper: the resume record, the start point, the camera's bounds and the monsters' time-line.
class BattleStartNode final : public BattleOnceNode {
    FLOW_NODE(BattleStartNode, BattleOnceNode);

protected:
    void Act() override;
};

/// Pauses the battle on each impulse.
class BattlePauseNode final : public BattleEachNode {
    FLOW_NODE(BattlePauseNode, BattleEachNode);

protected:
    void Act() override;
};

/// Scatters `m_expCount` experience drops over the map.
class MapExpInitNode final : public BattleOnceNode {
    FLOW_NODE(MapExpInitNode, BattleOnceNode);

public:
    int32_t expCount() const { return m_expCount; }

    int32_t m_expCount = 10;

protected:
    void Act() override;
};

/// Puts the effects of the battle's map effect list in force.
class SetMapEffectNode final : public BattleOnceNode {
    FLOW_NODE(SetMapEffectNode, BattleOnceNode);

protected:
    void Act() override;
};

/// Tweens the camera back to its default size, and goes on when the tween is over.
class RecovertCameraNode final : public BattleOnceNode {
    FLOW_NODE(RecovertCameraNode, BattleOnceNode);

protected:
    void Act() override;
};

/// Shows the joystick's canvas. Without a joystick or its canvas the branch waits for ever.
class ShowJoystickNode final : public BattleNode {
    FLOW_NODE(ShowJoystickNode, BattleNode);

public:
    void DeactForEnd() override;

protected:
    void OnIn() override;
    bool Ready() const override { return m_ready && m_done; }

private:
    void ShowJoystick();

    bool m_ready = false;
    bool m_done = false;
};

/// Opens the battle's HUD, and in an arena battle the arena's overlay, whose intro lets the flow go on.
class ShowBattleWindowNode final : public BattleNode {
    FLOW_NODE(ShowBattleWindowNode, BattleNode);

public:
    void DeactForEnd() override;
    void WindowReady() { m_startOpenWindow = true; }

protected:
    void OnIn() override;
    bool Ready() const override { return m_startOpenWindow; }

private:
    void OpenWindow();

    bool m_startOpenWindow = false;
};

/// Shows a new stage's skill the first time it is played, then starts the battle's skill pool: nothing before this
/// node completes may draw skills.
class ShowBattleSkillNode final : public BattleOnceNode {
    FLOW_NODE(ShowBattleSkillNode, BattleOnceNode);

public:
    void OnWindowClosed();

protected:
    void Act() override;
};

/// Shows the day's buffs at the start of a daily challenge.
class ShowBuffWindowNode final : public BattleOnceNode {
    FLOW_NODE(ShowBuffWindowNode, BattleOnceNode);

protected:
    void Act() override;
};

/// Plays the map's story the first time its stage is played.
class ShowNarrativeNode final : public BattleOnceNode {
    FLOW_NODE(ShowNarrativeNode, BattleOnceNode);

protected:
    void Act() override;
};

/// Never finishes: a branch that reaches it stops there.
class MapTimeLineInitNode final : public BattleNode {
    FLOW_NODE(MapTimeLineInitNode, BattleNode);

protected:
    void OnIn() override {}
    bool Ready() const override { return false; }
};

} // namespace TansyGame::BattleFlow
