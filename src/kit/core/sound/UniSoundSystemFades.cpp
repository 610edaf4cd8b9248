/*
 * Passes volumes to the core's faders and runs the timed fades as routines on m_timing, which
 * ManualUpdate steps once a frame. A cross-fade fades the slot's old sound out, waits for the new
 * file and then plays it, while its instId is handed out before any of this happens. Single
 * effects fade in a fixed group of routine handles, apart from the faders of their type.
 */
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/assets/Silently.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "kit/core/sound/playback/UniSoundSystemCore.h"

namespace OrvenKit {

namespace {

constexpr int64_t MaxLoadingTimeOutMS = 15'000;
constexpr float SfxFadeOutTimeMin = 0.1F;
constexpr float SfxFadeOutTimeMax = 3;

/// An effect's fade counts each frame as at least and at most this long, so that it ends while time stands still.
constexpr float kMinFadeStep = 0.01F;
constexpr float kMaxFadeStep = 0.1F;

} // namespace

void UniSoundSystem::SetGlobalVolume(SoundType type, float volume)
{
    core().SetGlobalVolume(type, volume);
}

float UniSoundSystem::GetGlobalVolume(SoundType type) const
{
    return core().fader(type).baseVolume;
}

float UniSoundSystem::GetCurrentVolume(SoundType type) const
{
    return core().fader(type).curVolume;
}

float UniSoundSystem::SetMasterVolumeScale(float scale)
{
    return core().SetMasterVolumeScale(scale);
}

float UniSoundSystem::GetMasterVolumeScale() const
{
    return core().GetMasterVolumeScale();
}

void UniSoundSystem::FadeTo(SoundType type, float volume, float second, bool stop, bool notify)
{
    if (volume >= 0 && volume <= 1 && second >= 0) {
        core().FadeGlobalSoundVolume(type, volume, second, stop, notify);
    }
}

bool UniSoundSystem::IsFading(SoundType type) const
{
    return core().fader(type).isFadingVolume;
}

bool UniSoundSystem::IsFadeOut(SoundType type) const
{
    return core().IsFadeOut(type);
}

int32_t UniSoundSystem::CrossFadeMusic(std::string_view name, std::optional<bool> loop, float timeOffset,
                                       float fadeTime, bool notify)
{
    return StartCrossFade(m_music, name, {.loop = loop, .time = timeOffset}, fadeTime, notify);
}

int32_t UniSoundSystem::CrossFadeAmbient(std::string_view name, float timeOffset, float fadeTime, bool notify)
{
    return StartCrossFade(m_ambient, name, {.time = timeOffset}, fadeTime, notify);
}

int32_t UniSoundSystem::StartCrossFade(Slot& slot, std::string_view name, PlaySettings settings, float fadeTime,
                                       bool notify)
{
    // A slot has one cross-fade at a time. If the earlier one had not yet played its sound, the
    // instId it answered never starts.
    slot.crossFade.Stop();
    settings.reuseInstId = UniSoundSystemCore::GenSFXInstID();
    // The routine outlives this call, so it gets its own copy of the name in place of the caller's
    // view.
    slot.crossFade = m_timing.Add(CrossFade(&slot, std::string(name), settings, fadeTime, notify));
    return settings.reuseInstId;
}

Routine UniSoundSystem::CrossFade(Slot* slot, std::string name, PlaySettings settings, float fadeTime, bool notify)
{
    if (!IsFinished(*slot)) {
        co_await FadeOutAndStop(slot->type, slot->instID, fadeTime, notify);
    }
    // The wait is measured by the system clock, not by frame time, and ends after 15 seconds. The
    // play is then tried anyway.
    const int64_t deadline = Utils::GetSystemTicksMS64() + MaxLoadingTimeOutMS;
    while (!WaitUntilFullyLoaded(name) && Utils::GetSystemTicksMS64() <= deadline) {
        co_await NextFrame();
    }
    Silently([&] {
        if (!PlayInSlot(*slot, name, settings) && !name.empty()) {
            ULogFile::sharedInstance().Log(slot->failureText, name);
        }
    });
}

Routine UniSoundSystem::FadeOutAndStop(SoundType type, int32_t instId, float fadeTime, bool notify)
{
    FadeTo(type, 0, fadeTime, true, notify);
    // timeLeft keeps a renewed fade on schedule. If a fade of 0.75 s is called off after 0.5 s,
    // the next one gets the remaining 0.25 s; once nothing is left, the sound is stopped outright.
    for (float timeLeft = fadeTime; !IsSoundFinished(instId); timeLeft -= m_deltaTime) {
        // A change of volume, or another fade, calls the fade off. The old sound still has to go, and on time.
        if (!IsFadeOut(type) && timeLeft > 0) {
            FadeTo(type, 0, timeLeft, true, notify);
        } else if (!IsFadeOut(type)) {
            StopSound(instId, notify);
        }
        co_await NextFrame();
    }
}

void UniSoundSystem::FadeSFXToEnd(int32_t instId, float period)
{
    const SoundFXInstance* inst = core().FindSFXInstance(instId);
    // No playing instance means that the sound is over or still waits as a post; a post is dropped
    // without any fade.
    if (inst == nullptr) {
        RemovePostSound(instId);
        return;
    }
    if (inst->m_soundType != SoundType::Normal) {
        return;
    }
    // Handles of ended routines are reused. With all eight running, the sound is stopped at once
    // rather than left to play past its period.
    const auto free = std::ranges::find_if_not(m_fadeSfxGroup, &RoutineHandle::isRunning);
    if (free == m_fadeSfxGroup.end()) {
        ULogFile::sharedInstance().LogError("No enough FadeSFXSlot.");
        StopSound(instId);
        return;
    }
    *free = m_timing.Add(FadeToEnd(instId, Math::Clamp(period, SfxFadeOutTimeMin, SfxFadeOutTimeMax)));
}

Routine UniSoundSystem::FadeToEnd(int32_t instId, float period)
{
    const HandleRef<SoundFXInstance> inst = FindInstInfo(instId);
    std::array<std::optional<float>, UniSoundFX::SFXSampleMaxNum> originVolumes;
    // The handle is tested again after every wait, since the sound may end by itself during the
    // fade.
    while (inst && period > 0) {
        core().ForEachChannel(*inst, [&](UniSoundChannel& channel, size_t sample) {
            // The volume is read once per sample and scaled from there, as scaling the current
            // value would compound each frame. At 0.8, a period of 3 stays at 0.8 until one second
            // is left and reaches 0.4 at half a second. A period of 0.1 begins at a tenth of the
            // volume.
            originVolumes[sample] = originVolumes[sample].value_or(channel.GetVolume());
            channel.SetVolume(*originVolumes[sample] * Math::Clamp01(period));
        });
        // With time standing still, a period of 3 loses 0.01 a frame and ends after about 300
        // frames. A single frame of 2 s takes off only 0.1.
        period -= Math::Clamp(m_deltaTime, kMinFadeStep, kMaxFadeStep);
        co_await NextFrame();
    }
    StopSound(instId);
}

void UniSoundSystem::ClearFadeCoroGroup()
{
    // Only the routines end: their sounds are not stopped here and keep the volume the fade had
    // reached.
    for (const RoutineHandle& fade : m_fadeSfxGroup) {
        fade.Stop();
    }
}

} // namespace OrvenKit
