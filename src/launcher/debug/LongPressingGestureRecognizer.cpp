#include "launcher/debug/LongPressingGestureRecognizer.h"

#include "engine/core/Time.h"

namespace GOUtility {

using Engine::Vector2;

namespace {

constexpr float kDuration = 0.3F;

Vector2 Middle(std::span<const Vector2> fingers)
{
    Vector2 sum;
    for (const Vector2 finger : fingers) {
        sum = sum + finger;
    }
    return fingers.empty() ? sum : sum / static_cast<float>(fingers.size());
}

} // namespace

LongPressingGestureRecognizer::GestureState LongPressingGestureRecognizer::OnBegin(std::span<const Vector2> fingers)
{
    Duration = kDuration;
    m_startTime = Engine::Time::now();
    m_startPosition = m_position = m_lastReported = Middle(fingers);
    m_moveDelta = {};
    return GestureState::InProgress;
}

LongPressingGestureRecognizer::GestureState LongPressingGestureRecognizer::OnActive(std::span<const Vector2> fingers)
{
    if (static_cast<int32_t>(fingers.size()) != m_requiredFingerCount) {
        return GestureState::Failed;
    }
    m_position = Middle(fingers);
    m_moveDelta = m_position - m_lastReported;
    if (Engine::Time::now() - m_startTime < Duration) {
        return GestureState::InProgress;
    }
    if (m_moveDelta != Vector2()) {
        m_lastReported = m_position;
    }
    RaiseOnLongPressing();
    return GestureState::InProgress;
}

} // namespace GOUtility
