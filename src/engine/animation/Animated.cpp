/*
 * Subscribes each component to the animation phase on creation and advances it there by its
 * timeline's delta, or by the frame's when it has none.
 */
#include "engine/animation/Animated.h"

#include "engine/animation/Clocks.h"
#include "engine/core/Frame.h"
#include "engine/core/Time.h"

namespace Engine {

void Animated::OnCreate()
{
    Frame::On(Phase::Animation).Add(this, &Animated::Tick);
}

void Animated::Tick()
{
    if (!isActiveAndEnabled()) {
        m_hasLookedForTimeline = false;
        return;
    }
    // Looked up once per active spell: a tick while inactive clears the flag, so a changed parent
    // is noticed after that.
    if (!std::exchange(m_hasLookedForTimeline, true)) {
        m_timeline = GetComponentInParent<Timeline>();
    }
    Advance(m_timeline ? m_timeline->deltaTime() : Time::delta());
}

} // namespace Engine
