#pragma once

#include "game/battle/flow/FlowNode.h"

namespace TansyGame::BattleFlow {

using Flow::FlowContext;
using Flow::NodeBase;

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
class BattleStartNode final : public BattleNode {
    FLOW_NODE(BattleStartNode, BattleNode);

public:
    void DeactForEnd() override;

protected:
    void OnIn() override;
    bool Ready() const override { return m_nodeReady; }

private:
    bool m_nodeReady = false;
};

/// Pauses the battle on each impulse.
class BattlePauseNode final : public BattleNode {
    FLOW_NODE(BattlePauseNode, BattleNode);

public:
    void DeactForEnd() override;

protected:
    void OnIn() override;
    bool Ready() const override { return m_ready; }

private:
    bool m_ready = false;
};

/// Scatters `m_expCount` experience drops over the map.
class MapExpInitNode final : public BattleNode {
    FLOW_NODE(MapExpInitNode, BattleNode);

public:
    void DeactForEnd() override;

    int32_t expCount() const { return m_expCount; }

    int32_t m_expCount = 10;

protected:
    void OnIn() override;
    bool Ready() const override { return m_nodeReady; }

private:
    bool m_nodeReady = false;
};

/// Puts the effects of the battle's map effect list in force.
class SetMapEffectNode final : public BattleNode {
    FLOW_NODE(SetMapEffectNode, BattleNode);

public:
    void DeactForEnd() override;

protected:
    void OnIn() override;
    bool Ready() const override { return m_nodeReady; }

private:
    bool m_nodeReady = false;
};

/// Tweens the camera back to its default size, and goes on when the tween is over.
class RecovertCameraNode final : public BattleNode {
    FLOW_NODE(RecovertCameraNode, BattleNode);

public:
    void DeactForEnd() override;
    void InitCameraDone() { m_initDone = true; }

protected:
    void OnIn() override;
    bool Ready() const override { return m_nodeReady && m_initDone; }

private:
    bool m_nodeReady = false;
    bool m_initDone = false;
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
class ShowBattleSkillNode final : public BattleNode {
    FLOW_NODE(ShowBattleSkillNode, BattleNode);

public:
    void DeactForEnd() override;
    void OnWindowClosed();

protected:
    void OnIn() override;
    bool Ready() const override { return m_nodeReady && m_windowClosed; }

private:
    void ShowBattleSkillWindow();

    bool m_nodeReady = false;
    bool m_windowClosed = false;
};

/// Shows the day's buffs at the start of a daily challenge.
class ShowBuffWindowNode final : public BattleNode {
    FLOW_NODE(ShowBuffWindowNode, BattleNode);

public:
    void DeactForEnd() override;
    void BuffWindowClosed() { m_windowClosed = true; }

protected:
    void OnIn() override;
    bool Ready() const override { return m_nodeReady && m_windowClosed; }

private:
    void TryOpendShowBuffWindow();

    bool m_nodeReady = false;
    bool m_windowClosed = false;
};

/// Plays the map's story the first time its stage is played.
class ShowNarrativeNode final : public BattleNode {
    FLOW_NODE(ShowNarrativeNode, BattleNode);

public:
    void DeactForEnd() override;
    void NarrativeDone() { m_narrativeDone = true; }

protected:
    void OnIn() override;
    bool Ready() const override { return m_nodeReady && m_narrativeDone; }

private:
    void TryOpenNarrativeWindow();

    bool m_nodeReady = false;
    bool m_narrativeDone = false;
};

/// Never finishes: a branch that reaches it stops there.
class MapTimeLineInitNode final : public BattleNode {
    FLOW_NODE(MapTimeLineInitNode, BattleNode);

protected:
    void OnIn() override {}
    bool Ready() const override { return false; }
};

} // namespace TansyGame::BattleFlow
