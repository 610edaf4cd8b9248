/*
 * FixWrapMode supplies the wrap mode and length by which the setter decides whether to clamp a
 * time.
 */
#include "kit/core/presentation/AnimationPlayer.h"

#include <algorithm>

namespace OrvenKit::AnimationPlayer {

using Engine::ClipWrap;

ClipWrap FixWrapMode(const Engine::ClipPlayback* state, float& length)
{
    length = -1;
    if (!state) {
        return ClipWrap::Once;
    }
    if (state->clip()) {
        length = state->clip()->length;
    }
    return state->wrap();
}

void SetNewTimeToAnimStateSafe(Engine::ClipPlayback& state, float time)
{
    float length = 0;
    const ClipWrap wrap = FixWrapMode(&state, length);
    // Asked for 2.5, a 2-second clip lands on 2, while a length of -1 lets the time through.
    if (length > 0 && (wrap == ClipWrap::Once || wrap == ClipWrap::Hold)) {
        time = std::clamp(time, 0.0F, length);
    }
    state.SetTime(time);
}

} // namespace OrvenKit::AnimationPlayer
