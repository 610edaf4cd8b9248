#pragma once

#include "engine/core/Event.h"
#include "engine/core/math/Vector.h"

#include <span>

namespace GOUtility {

/// Reports a press of a set number of fingers, every frame once it has been held for `Duration` seconds of game time,
/// with how far the fingers' middle has moved since the last report. It never ends as recognised: it fails when the
/// number of fingers changes, and that is how it ends.
class LongPressingGestureRecognizer {
public:
    enum class GestureState : int32_t { Ready, InProgress, Failed, Recognized };

    explicit LongPressingGestureRecognizer(int32_t requiredFingerCount = 1) : m_requiredFingerCount(requiredFingerCount)
    {}

    GestureState OnBegin(std::span<const Engine::Vector2> fingers);
    /// Once a frame while the gesture is in progress.
    GestureState OnActive(std::span<const Engine::Vector2> fingers);
    void RaiseOnLongPressing() { OnLongPressing.Raise(*this); }

    Engine::Vector2 MoveDelta() const { return m_moveDelta; }
    int32_t requiredFingerCount() const { return m_requiredFingerCount; }

    Engine::Event<LongPressingGestureRecognizer&> OnLongPressing;
    float Duration = 0.3F;
    /// Kept for the designers' settings; the press is not refused for moving.
    float MoveTolerance = 5;

private:
    int32_t m_requiredFingerCount;
    float m_startTime = 0;
    Engine::Vector2 m_startPosition;
    Engine::Vector2 m_position;
    Engine::Vector2 m_lastReported;
    Engine::Vector2 m_moveDelta;
};

} // namespace GOUtility
