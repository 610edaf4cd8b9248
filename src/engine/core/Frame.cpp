/*
 * Holds one event per phase and the drawn flag in a single service that the whole frame loop
 * shares.
 */
#include "engine/core/Frame.h"

#include "engine/core/Service.h"

#include <array>

namespace Engine::Frame {

namespace {

struct FrameState {
    std::array<Event<>, static_cast<size_t>(Phase::Count)> phases;
    bool isDrawn = false;
};

} // namespace

Event<>& On(Phase phase)
{
    // Phase::Count is out of range, so `at` throws.
    return Service<FrameState>().phases.at(static_cast<size_t>(phase));
}

bool isDrawn()
{
    return Service<FrameState>().isDrawn;
}

void SetDrawn(bool drawn)
{
    Service<FrameState>().isDrawn = drawn;
}

} // namespace Engine::Frame
