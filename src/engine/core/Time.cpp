/*
 * Moves one shared state forward from the clock: BeginFrame advances scaled and unscaled time,
 * then repeated NextFixedStep calls let fixed time catch up. Without Reset beforehand, the first
 * unscaled delta would be the whole clock reading.
 */
#include "engine/core/Time.h"

#include "engine/core/Clock.h"

#include <algorithm>

namespace Engine {

namespace {

constexpr float kHighestScale = 100;
constexpr float kSmoothing = 0.2F;

} // namespace

constinit Time::State Time::s_state;

float Time::realNow()
{
    return static_cast<float>(Clock::Seconds());
}

void Time::SetScale(float scale)
{
    s_state.scale = scale > 0 ? std::min(scale, kHighestScale) : 0;
}

void Time::Reset()
{
    const double start = Clock::Seconds();
    s_state = {.now = start, .fixedNow = start, .unscaledNow = start};
}

void Time::BeginFrame()
{
    State& state = s_state;
    const double clock = Clock::Seconds();
    ++state.frameCount;
    state.unscaledDelta = static_cast<float>(clock - state.unscaledNow);
    state.unscaledNow = clock;
    state.delta = std::min(state.unscaledDelta, state.maxDelta) * state.scale;
    // The first frame takes the full delta, so the average does not have to climb from 0.
    state.smoothDelta += (state.delta - state.smoothDelta) * (state.frameCount == 1 ? 1 : kSmoothing);
    state.now += static_cast<double>(state.delta);
}

bool Time::NextFixedStep()
{
    const double next = s_state.fixedNow + static_cast<double>(s_state.fixedDelta);
    // With fixedNow 0 and now 0.05, steps run at 0.02 and 0.04; the failing third call clears the
    // flag, which returns now() and delta() to frame values.
    s_state.inFixedStep = next <= s_state.now;
    if (s_state.inFixedStep) {
        s_state.fixedNow = next;
    }
    return s_state.inFixedStep;
}

} // namespace Engine
