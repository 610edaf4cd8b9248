#pragma once

#include "engine/animation/ClipPlayback.h"

/// Sets the place of a clip that plays on an object without running past the end of a clip that does not loop.
namespace OrvenKit::AnimationPlayer {

/// The wrap that the playback follows, and the clip's length, or -1 without a clip.
Engine::ClipWrap FixWrapMode(const Engine::ClipPlayback* state, float& length);

/// A clip that plays once or holds its end keeps the time within 0 and its length; one of length 0 is left alone.
void SetNewTimeToAnimStateSafe(Engine::ClipPlayback& state, float time);

} // namespace OrvenKit::AnimationPlayer
