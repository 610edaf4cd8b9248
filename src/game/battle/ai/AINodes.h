#pragma once

#include "game/battle/ai/CharacterAI.h"

namespace TansyGame {

/// Kind 1: keeps close to the master. It sets off once farther than `backRadiusMax`, toward a point beside the line
/// to the master, up to twice as fast when far behind, and stops within `backRadiusMin`.
class FollowWithMasterNode final : public AINode {
public:
    FollowWithMasterNode(Engine::Weak<CharacterAI> ai, Row<DBConfig::BattleAi> cfg);

    bool Check() override;
    bool OnFixedUpdate() override;
    void OnStop() override;

    float backRadiusMax = 0;
    float backRadiusMin = 0;

private:
    Engine::Vector2 m_offesetWithMaster;
};

/// Kind 2: goes after an enemy that the master can see, keeping `distanceMin` from it; claims it for this AI.
class TrackingTargetInMasterViewNode final : public AINode {
public:
    TrackingTargetInMasterViewNode(Engine::Weak<CharacterAI> ai, Row<DBConfig::BattleAi> cfg);

    bool Check() override;
    bool OnFixedUpdate() override;
    void OnStop() override;

    float distanceMin = 0;
    float distanceMax = 0;
    Engine::Entity targetEntity;
    Engine::Vector2 targetOffset;

private:
    Engine::Vector2 Centre(const CharacterUnit& unit) const;
};

/// Kind 3: wanders to a point of the ring about the unit, then waits.
class MoveToRandomPointNode final : public AINode {
public:
    MoveToRandomPointNode(Engine::Weak<CharacterAI> ai, Row<DBConfig::BattleAi> cfg);

    bool Check() override;
    void OnStart() override { m_isMove = true; }
    bool OnFixedUpdate() override;
    void OnStop() override;
    bool ticks() const override { return true; }
    void Tick(float dt) override;

    float radiusMin = 0;
    float radiusMax = 0;
    float waitingTimeMin = 0;
    float waitingTimeMax = 0;

private:
    bool m_isMove = false;
    Engine::Vector2 m_targetPos;
    float m_waitTime = 0;
};

/// Kinds 4 and 5: when health is low, picks up a battlefield item or casts a skill at the next tick. They never stop.
class UseWhenLowNode : public AINode {
public:
    UseWhenLowNode(Engine::Weak<CharacterAI> ai, Row<DBConfig::BattleAi> cfg);

    bool neverStop() const final { return true; }
    bool Check() final;
    bool ticks() const final { return true; }
    void Tick(float dt) final;

    float gamePassTime = 0;
    float bloodPercent = 0;
    float useInterval = 0;

protected:
    virtual void Use(CharacterUnit& unit) = 0;

private:
    float m_time = 0;
    bool m_canUse = false;
};

class UseItemNode final : public UseWhenLowNode {
public:
    UseItemNode(Engine::Weak<CharacterAI> ai, Row<DBConfig::BattleAi> cfg);

    int32_t itemId = 0;

protected:
    void Use(CharacterUnit& unit) override;
};

class UseSkillNode final : public UseWhenLowNode {
public:
    UseSkillNode(Engine::Weak<CharacterAI> ai, Row<DBConfig::BattleAi> cfg);

    int32_t skillId = 0;

protected:
    void Use(CharacterUnit& unit) override;
};

/// Kind 6: strolls to points on a circle about the master, at half speed, waiting between strolls.
class PatrolAroundMasterNode final : public AINode {
public:
    PatrolAroundMasterNode(Engine::Weak<CharacterAI> ai, Row<DBConfig::BattleAi> cfg);

    bool Check() override;
    bool OnFixedUpdate() override;
    void OnStop() override;
    bool ticks() const override { return true; }
    void Tick(float dt) override;

    float patrolRadius = 0;
    float waitingTimeMin = 0;
    float waitingTimeMax = 0;

private:
    Engine::Vector2 m_targetPos;
    float m_waitTime = 0;
};

/// Kind 7: runs from the nearest enemy in view, half again as fast as it walks.
class EscapeTargetNode final : public AINode {
public:
    EscapeTargetNode(Engine::Weak<CharacterAI> ai, Row<DBConfig::BattleAi> cfg);

    bool Check() override;
    bool OnFixedUpdate() override;
    void OnStop() override;

    float m_viewRadius = 0;

private:
    Engine::Entity m_targetEntity;
    Engine::Vector2 m_targetPos;
};

} // namespace TansyGame
