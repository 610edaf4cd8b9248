/*
 * Runs the slots for music, ambient sound and speech, and lowers the other sounds while speech is
 * heard. Music and ambient hold one instance each, and a new one replaces the old through Replace.
 * Speech goes round a ring of instances; PlaySpeech ducks the other types, and EndDuckAfterSpeech
 * or StopSpeech raises them again. A non-zero id left in the ring marks a duck that is still to be
 * ended.
 */
#include "kit/core/sound/UniSoundSystem.h"
#include "kit/core/sound/playback/UniSoundSystemCore.h"

namespace OrvenKit {

namespace {

// Ambient sound ducks as music does.
constexpr float Music_DuckScale = 2.5F;
constexpr float Music_DuckTime = 0.5F;
constexpr float Music_DuckEndTime = 1;
/// In place of the last, when the speech is cut off.
constexpr float Default_FadeOutTime = 0.5F;
constexpr float SFX_DuckTime = 0.2F;

} // namespace

int32_t UniSoundSystem::Replace(Slot& slot, const CorePlay& play)
{
    // The old sound goes before the new one is tried, so a failed play leaves the slot empty.
    StopSlot(slot, true);
    int32_t instId = 0;
    if (SND_FAILED(play(instId))) {
        return 0;
    }
    slot.instID = instId;
    // The type's volume drops to 0 before the fade, so the new sound rises from silence over
    // fadeInTime.
    core().SetCurrentVolume(slot.type, 0);
    FadeTo(slot.type, GetGlobalVolume(slot.type), slot.fadeInTime);
    return instId;
}

bool UniSoundSystem::PlayInSlot(const Slot& slot, std::string_view name, PlaySettings settings)
{
    // The slot's type and listener replace whatever the caller set; OnSFXNotify relies on that
    // listener to release the sound when it stops.
    settings.type = slot.type;
    settings.callback = {this, &UniSoundSystem::OnSFXNotify};
    return PlayByName(name, settings) != 0;
}

void UniSoundSystem::OnSFXNotify(SoundFXInstance* inst, SFXCallbackMsgType type, SoundFXNotifyInfo)
{
    if (type != SFXCallbackMsgType::Stop || inst == nullptr) {
        return;
    }
    if (const Shared<UniSoundFX> sfx = GetSFXInfo(inst->m_soundFXId)) {
        sfx->ReleaseMusic();
    }
}

void UniSoundSystem::StopSlot(Slot& slot, bool notify)
{
    // Emptied first, since the listener may fill it again.
    core().StopSFXInstance(std::exchange(slot.instID, 0), SoundTypeToMask(slot.type), notify);
}

bool UniSoundSystem::IsFinished(Slot& slot)
{
    // A dead id is cleared on the way, so asking also tidies the slot.
    if (!core().IsValid(slot.instID)) {
        slot.instID = 0;
    }
    return slot.instID == 0;
}

void UniSoundSystem::PauseMusic(bool pause, bool notify)
{
    core().PauseSFXInstance(m_music.instID, pause, SoundTypeMask::Music, notify);
}

void UniSoundSystem::PauseAmbient(bool pause, bool notify)
{
    core().PauseSFXInstance(m_ambient.instID, pause, SoundTypeMask::Ambient, notify);
}

int32_t UniSoundSystem::PlaySpeech(const CorePlay& play)
{
    // Moves on one place and wraps, which gives the longest-held entry to the new speech. With two
    // entries, index 1 is followed by 0.
    m_lastSpeech = (m_lastSpeech + 1) % m_speech.size();
    int32_t& slot = m_speech[m_lastSpeech];
    // Should the play fail, the old id stays and still ends the duck.
    core().StopSFXInstance(slot);
    int32_t instId = 0;
    if (SND_FAILED(play(instId))) {
        return 0;
    }
    slot = instId;

    if (m_autoFadeInMusicAfterSpeech) {
        for (Slot* background : {&m_music, &m_ambient}) {
            // An empty background slot is left alone, so there is no fade for a type that is not
            // playing.
            if (!IsFinished(*background)) {
                Duck(background->type, Music_DuckScale, Music_DuckTime);
            }
        }
        Duck(SoundType::Normal, m_sfxDuckScale, SFX_DuckTime);
    }
    return instId;
}

int32_t UniSoundSystem::GetSpeechHandle() const
{
    // Looks at the newest speech first, then goes on from the oldest. With three entries and
    // m_lastSpeech 1 the order is 1, 2, 0.
    for (size_t i = 0; i < m_speech.size(); ++i) {
        const int32_t instId = m_speech[(m_lastSpeech + i) % m_speech.size()];
        if (core().IsValid(instId)) {
            return instId;
        }
    }
    return 0;
}

void UniSoundSystem::StopSpeech(bool notify)
{
    // The ring is emptied before the stops because a listener may start a new speech. Comparing
    // with the emptied ring tells whether it held an id.
    const auto speeches = std::exchange(m_speech, {});
    if (m_autoFadeInMusicAfterSpeech && speeches != m_speech) {
        // Ended before the stops, so a speech started by a listener can duck again without being
        // undone.
        EndDuck(Default_FadeOutTime);
    }
    for (const int32_t instId : speeches) {
        core().StopSFXInstance(instId, SoundTypeMask::Speech, notify);
    }
}

void UniSoundSystem::PauseSpeech(bool pause, bool notify)
{
    for (const int32_t instId : m_speech) {
        core().PauseSFXInstance(instId, pause, SoundTypeMask::Speech, notify);
    }
}

void UniSoundSystem::SetSFXDuckScale(float fadeTime, float scale)
{
    // The scale is a divisor, so a larger one is quieter. Negative arguments bring back the
    // defaults.
    m_sfxDuckScale = scale < 0 ? SFX_Default_DuckScale : scale;
    m_sfxDuckEndTime = fadeTime < 0 ? SFX_Default_DuckEndTime : fadeTime;
}

void UniSoundSystem::Duck(SoundType type, float divisor, float seconds)
{
    const SFXVolumeFader& fader = core().fader(type);
    const float target = fader.baseVolume / divisor;
    // Ducking lowers and does not raise. A base volume of 0.8 with divisor 2.5 gives 0.32: a fader
    // resting at 0.32 is left alone, while one at 0.2 that is rising to 0.8 is sent to 0.32.
    if (fader.curVolume > target || fader.destVolume() > target) {
        core().FadeGlobalSoundVolume(type, target, seconds, std::nullopt, true);
    }
}

void UniSoundSystem::EndDuck(float seconds)
{
    for (const SoundType type : {SoundType::Music, SoundType::Ambient, SoundType::Normal}) {
        // A type that is fading out must not be lifted back to full volume.
        if (!IsFadeOut(type)) {
            FadeTo(type, GetGlobalVolume(type), type == SoundType::Normal ? m_sfxDuckEndTime : seconds);
        }
    }
}

void UniSoundSystem::EndDuckAfterSpeech()
{
    const bool hasSpoken = std::ranges::any_of(m_speech, [](int32_t instId) { return instId != 0; });
    if (m_autoFadeInMusicAfterSpeech && hasSpoken && IsSpeechFinished()) {
        // Clearing the ids makes hasSpoken false, so repeated calls raise the volume once for each
        // spell of speech.
        ResetAllSpeech();
        EndDuck(Music_DuckEndTime);
    }
}

} // namespace OrvenKit
