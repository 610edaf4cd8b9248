#pragma once

#include "kit/core/sound/playback/SFXVolumeFader.h"
#include "kit/core/sound/playback/SoundFXInstance.h"
#include "kit/core/sound/playback/UniSoundChannel.h"

#include <vector>

namespace OrvenKit {

/// What was playing at a capture. It can be applied any number of times.
struct SystemStateBlock {
    SoundTypeMask types() const { return static_cast<SoundTypeMask>(mask) & SoundTypeMask::All; }

    SystemStateType mask = SystemStateType::NONE;
    std::vector<ChannelState> channelStates;
    std::vector<SoundFXInstance> sfxInstances;
    /// By sound type. Applying makes these very faders the live ones, so later fades show here too.
    std::array<Shared<SFXVolumeFader>, kSoundTypeCount> volumeConfig;
};

} // namespace OrvenKit
