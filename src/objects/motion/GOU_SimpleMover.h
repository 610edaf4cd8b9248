#pragma once

#include "engine/core/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/DesignerEvent.h"
#include "kit/base/runtime/math/Easing.h"
#include "kit/core/services/TimelineWrapper.h"

namespace GOUtility {

/// Moves its own object along a straight line: by speed, accelerating toward a target speed for a signed distance or
/// without end, or by an eased tween between two points, repeated if asked. It works in local or world space, enables
/// itself when a move starts and disables itself when the move is over; it advances only while enabled.
///
/// A speed move that reaches its distance ends quietly; one that `Stop` brings to a halt, and a tween whose last
/// repetition ends, raise `onFinish`.
class GOU_SimpleMover final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_SimpleMover, Engine::Behaviour);

public:
    using EaseType = OrvenKit::Interpolate::EaseType;

    // Each answers whether a move started.
    bool Move(float signedDistance, float targetSpeed);
    bool TweenToDistance(float signedDistance, EaseType easyType, float time, int32_t loopCount);
    bool TweenToBasePos(EaseType easyType, float time);
    bool TweenToInitPos(EaseType easyType, float time);
    bool MoveAway() { return TweenToBasePos(m_defaultEasyType, -1); }
    bool MoveBack() { return TweenToInitPos(m_defaultEasyType, -1); }
    bool TweenToStart(EaseType easyType, float time, int32_t loopCount);
    bool TweenToEnd(EaseType easyType, float time, int32_t loopCount);
    /// Jumps to `start` and tweens to `end`.
    bool TweenBetween(Engine::Vector3 start, Engine::Vector3 end, EaseType easyType, float time, int32_t loopCount);
    /// Between the two nodes: toward the start node when the object sits on the end node, else toward the end node.
    bool TweenBetween(EaseType easyType, float time, int32_t loopCount);
    /// Brings a speed move to a halt at the acceleration, and ends a tween at once.
    void Stop();

    void SaveBasePose();
    void SaveInitPose();
    void ResetToBasePose();
    void ResetToInitialStatus();

    /// One step of the running move.
    void ManuallyUpdate(float deltaTime);

    // For events and buttons, which want no result.
    void Move_GUI(float signedDistance, float targetSpeed) { Move(signedDistance, targetSpeed); }
    void TweenToDistance_GUI(float signedDistance, EaseType easyType, float time, int32_t loopCount)
    {
        TweenToDistance(signedDistance, easyType, time, loopCount);
    }
    void TweenToStart_GUI(EaseType easyType, float time, int32_t loopCount) { TweenToStart(easyType, time, loopCount); }
    void TweenToEnd_GUI(EaseType easyType, float time, int32_t loopCount) { TweenToEnd(easyType, time, loopCount); }
    void TweenToBasePos_GUI(EaseType easyType, float time) { TweenToBasePos(easyType, time); }
    void TweenToInitPos_GUI(EaseType easyType, float time) { TweenToInitPos(easyType, time); }
    void TweenBetween_GUI(EaseType easyType, float time, int32_t loopCount);

    /// After `m_localSpace` was switched: the stored points and the direction follow into the new space.
    void OnLocalSpaceChanged();

    float curSpeed() const { return m_curSpeed; }
    float cursor() const { return m_cursor; }
    bool tweenMoving() const { return m_tweenMoving; }

    bool m_manuallyUpdate = false;
    Engine::Ref<Engine::Transform> m_startNode;
    Engine::Ref<Engine::Transform> m_endNode;
    Engine::Vector3 m_direction;
    Engine::Vector3 m_basePosition;
    Engine::Vector3 m_initPosition;
    float m_targetSpeed = 0;
    float m_acceleration = 10;
    float m_speedScale = 1;
    bool m_localSpace = false;
    EaseType m_defaultEasyType = EaseType::Linear;

    Engine::DesignerEvent<> onStart;
    Engine::DesignerEvent<> onFinish;
    Engine::DesignerEvent<> onReset;

protected:
    void OnCreate() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    Engine::Vector3 CurrentPosition() const;
    void Place(Engine::Vector3 position);
    Engine::Vector3 NodePosition(const Engine::Ref<Engine::Transform>& node) const;
    bool UpdateDirection();
    bool StartTween(float length, float signedDistance, EaseType easyType, float time, int32_t loopCount);
    bool TweenToPos(Engine::Vector3 target, EaseType easyType, float time);
    void ClearMotion();
    void UpdateTween(float step);
    void UpdateSpeedMove(float step);

    Engine::Vector3 m_startPosition;
    Engine::Vector3 m_endPosition;
    float m_distance = 0;
    float m_curSpeed = 0;
    float m_cursor = 0;
    float m_moveSign = 0;
    bool m_tweenMoving = false;
    float m_tweenTotalTime = 0;
    float m_tweenTime = 0;
    int32_t m_tweenLoopCount = 0;
    EaseType m_easyType = EaseType::Linear;
    OrvenKit::TimelineWrapper m_timeline;
};

} // namespace GOUtility
