#pragma once

#include "engine/core/math/Scalar.h"
#include "kit/base/Kit.h"

namespace OrvenKit {

/// The volume of one sound type.
struct SFXVolumeFader {
    /// Where the volume is heading.
    float destVolume() const { return isFadingVolume ? targetVolumeToFade : curVolume; }

    /// Sets the player's volume, at once. A fade is called off, and so is the stop at its end.
    void Set(float volume)
    {
        baseVolume = volume;
        curVolume = volume;
        targetVolumeToFade = volume;
        isFadingVolume = false;
        stopWhenFinished = false;
    }

    /// A time of 0 or less means one second.
    void Start(float target, float seconds)
    {
        startVolumeToFade = curVolume;
        targetVolumeToFade = target;
        timeVolumeToFade = seconds > 0 ? seconds : 1;
        timeVolumeFaded = timeVolumeToFade;
        isFadingVolume = true;
    }

    void Advance(float elapsedTime)
    {
        isFadingVolume = timeVolumeFaded > 0;
        if (isFadingVolume) {
            curVolume = Math::Lerp(startVolumeToFade, targetVolumeToFade, 1 - timeVolumeFaded / timeVolumeToFade);
            timeVolumeFaded -= elapsedTime;
        } else {
            curVolume = targetVolumeToFade;
        }
    }

    /// What the player has set, and what is heard now.
    float baseVolume = 1;
    float curVolume = 1;
    float targetVolumeToFade = 1;
    float startVolumeToFade = 1;
    /// The fade's length, and how much of it is left.
    float timeVolumeToFade = 0;
    float timeVolumeFaded = 0;
    bool isFadingVolume = false;
    /// Whether the type's sounds stop at the end, and whether their listeners are told.
    bool stopWhenFinished = false;
    bool notify = false;
};

} // namespace OrvenKit
