/*
 * Changes the volume of a sound type or the scale over all of them, and passes the change on. A
 * fade is only set up by FadeGlobalSoundVolume; UpdateFader moves it with the elapsed time.
 * Changes go out through OnVolumeChanged, which marks the matching channels dirty and broadcasts,
 * except in SetCurrentVolume, which updates the channels at once and broadcasts nothing.
 */
#include "kit/core/sound/UniSoundSystem.h"
#include "kit/core/sound/playback/UniSoundSystemCore.h"

namespace OrvenKit {

void UniSoundSystemCore::SetGlobalVolume(SoundType type, float volume)
{
    volume = Math::Clamp01(volume);
    // Both values count: with a base of 0.8 and a current volume of 0.3, a call with 0.8 still
    // takes effect.
    if (volume != fader(type).baseVolume || volume != fader(type).curVolume) {
        mutableFader(type).Set(volume);
        OnVolumeChanged(SoundTypeToMask(type));
    }
}

void UniSoundSystemCore::SetCurrentVolume(SoundType type, float volume)
{
    mutableFader(type).curVolume = volume;
    for (UniSoundChannel& channel : m_channels) {
        if (channel.GetSoundType() == type) {
            channel.Dirty();
            channel.Update();
        }
    }
}

void UniSoundSystemCore::FadeGlobalSoundVolume(SoundType type, float targetVolume, float timeToFade,
                                               std::optional<bool> stop, bool notify)
{
    SFXVolumeFader& fading = mutableFader(type);
    fading.Start(targetVolume, timeToFade);
    // Without a value for stop, the flag set earlier stays.
    fading.stopWhenFinished = stop.value_or(fading.stopWhenFinished);
    fading.notify = notify;
}

float UniSoundSystemCore::SetMasterVolumeScale(float scale)
{
    const float previous = std::exchange(m_masterVolumeScale, Math::Clamp01(scale));
    // Compared after the clamp: at a scale of 1, a call with 1.5 changes nothing and is not
    // broadcast.
    if (previous != m_masterVolumeScale) {
        OnVolumeChanged(SoundTypeMask::All);
    }
    return previous;
}

void UniSoundSystemCore::UpdateFader(SoundType type, float elapsedTime)
{
    SFXVolumeFader& fading = mutableFader(type);
    if (!fading.isFadingVolume) {
        return;
    }
    fading.Advance(elapsedTime);
    // The fader is settled before the listeners run, since they may start the next fade.
    if (!fading.isFadingVolume && std::exchange(fading.stopWhenFinished, false)) {
        StopSFXInstance(SoundTypeToMask(type), fading.notify);
    }
    OnVolumeChanged(SoundTypeToMask(type));
}

void UniSoundSystemCore::OnVolumeChanged(SoundTypeMask typeMask)
{
    for (UniSoundChannel& channel : m_channels) {
        if (SoundTypeMaskMatch(channel.GetSoundType(), typeMask)) {
            channel.Dirty();
        }
    }
    UniSoundSystem::BroadcastVolumeChanged(typeMask);
}

} // namespace OrvenKit
