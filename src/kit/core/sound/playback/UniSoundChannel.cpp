/*
 * Runs one sound at a time on a borrowed audio source, from its start through any pauses to a stop
 * or a natural end. The setters only store values and mark them dirty; Commit later combines them
 * with the type's fader and the core's master scale and writes them to the source. Holding a
 * source is what makes a channel taken, so both ways of ending go through Release, which drops the
 * source and tells the listener last.
 */
#include "kit/core/sound/playback/UniSoundChannel.h"

#include "kit/core/sound/list/UniSoundBuffer.h"
#include "kit/core/sound/playback/UniSoundSystemCore.h"

namespace OrvenKit {

namespace {

constexpr float kMaxPitch = 3;

} // namespace

UniSoundChannel::UniSoundChannel(const UniSoundSystemCore& system, SoundType type, int32_t index)
    : m_system(system), m_soundType(type), m_channelIndex(index)
{}

// The channel must be idle: a buffer that it still held would be overwritten without its DecRef.
void UniSoundChannel::Start(int32_t usedID, Ref<AudioSource> source, const Shared<UniSoundBuffer>& buffer,
                            const PlaySettings& settings, const SoundEventNotify_Callback& listener)
{
    m_channelUsedGUID = usedID;
    m_audioSource = source;
    m_soundBuffer = buffer;
    m_soundBuffer->AddRef();
    m_playSettings = settings;
    m_listener = listener;
    m_isPaused = false;
    m_hasCommitted = false;
    SetInitParams();
    // Comes before Play, so that the source does not start with the volume or pitch of its
    // previous use.
    Commit();
    source->Play();
}

void UniSoundChannel::Update()
{
    // A paused source does not report that it is playing, so the flag is what keeps a paused
    // channel from being freed here.
    if (m_audioSource && (m_isPaused || m_audioSource->isPlaying())) {
        Commit();
    } else if (IsValid()) {
        Release();
    }
}

HSndErr UniSoundChannel::Stop()
{
    if (!IsValid()) {
        return HSndErr::FAIL;
    }
    Release();
    return HSndErr::OK;
}

HSndErr UniSoundChannel::Pause()
{
    if (!HasClip()) {
        return HSndErr::FAIL;
    }
    // Pausing twice succeeds both times, but the listener hears of it once.
    if (m_audioSource->isPlaying()) {
        m_audioSource->Pause();
        m_isPaused = true;
        m_listener(*this, SEMsgType::Pause);
    }
    return HSndErr::OK;
}

HSndErr UniSoundChannel::Resume()
{
    if (!HasClip()) {
        // Nothing is left to go on with, so the next update may free the channel.
        m_isPaused = false;
        return HSndErr::FAIL;
    }
    if (std::exchange(m_isPaused, false)) {
        m_audioSource->Play();
        m_listener(*this, SEMsgType::Resume);
    }
    return HSndErr::OK;
}

void UniSoundChannel::SetVolume(float volume)
{
    Change(m_properties.volume, Math::Clamp01(volume));
}

void UniSoundChannel::SetPriority(int32_t priority)
{
    Change(m_properties.priority, Math::Clamp(priority, 0, kLeastSoundPriority));
}

void UniSoundChannel::SetPan(float pan)
{
    Change(m_properties.pan, Math::Clamp(pan, -1, 1));
}

Ref<Object> UniSoundChannel::lipSyncData() const
{
    return m_soundBuffer ? m_soundBuffer->lipSyncData() : nullptr;
}

std::optional<ChannelState> UniSoundChannel::GetState() const
{
    if (!m_audioSource) {
        return std::nullopt;
    }
    return ChannelState{.channelIndex = m_channelIndex,
                        .channelUsedGUID = m_channelUsedGUID,
                        .properties = m_properties,
                        .time = m_audioSource->time(),
                        .isPause = m_isPaused,
                        .playSettings = m_playSettings};
}

// The use id and the buffer are not restored, so the channel must already have been started on the
// same sound.
HSndErr UniSoundChannel::SetState(const ChannelState& state)
{
    if (!m_audioSource) {
        return HSndErr::FAIL;
    }
    m_playSettings = state.playSettings;
    Change(m_properties, state.properties);
    Commit();
    m_audioSource->SetTime(state.time);
    return state.isPause ? Pause() : Resume();
}

void UniSoundChannel::SetInitParams()
{
    const ChannelProperties defaults;
    SetPlayType(m_playSettings.loop.value_or(false) ? SoundPlayType::Loop : SoundPlayType::Once);
    SetVolume(m_playSettings.volume.value_or(defaults.volume));
    SetPan(m_playSettings.pan.value_or(defaults.pan));
    SetPriority(m_playSettings.priority.value_or(defaults.priority));
    SetPitch(m_playSettings.pitch.value_or(defaults.pitch));
    // Change marks only differences, so a sound with the same settings as the last one would
    // otherwise not be committed.
    Dirty();
}

void UniSoundChannel::Commit()
{
    const bool immutable = m_playSettings.immutable;
    // An immutable sound is written once, at its start; later changes clear the flag without
    // reaching the source.
    if (!std::exchange(m_isDirty, false) || (immutable && m_hasCommitted)) {
        return;
    }
    m_hasCommitted = true;

    const SFXVolumeFader& fader = m_system.fader(m_soundType);
    AudioSource& source = *m_audioSource;
    // A type at 0.5, a channel at 0.8 and a master scale of 0.5 give 0.2. An immutable sound takes
    // the type's base volume, so a fade in progress does not colour it.
    source.volume =
        (immutable ? fader.baseVolume : fader.curVolume) * m_properties.volume * m_system.GetMasterVolumeScale();
    source.priority = m_properties.priority;
    source.pan = m_properties.pan;
    source.loop = m_properties.playType == SoundPlayType::Loop;
    source.pitch = Math::Clamp(m_properties.pitch, -kMaxPitch, kMaxPitch);
}

void UniSoundChannel::Release()
{
    // Source, buffer and listener are let go before the listener is called, so it finds the
    // channel idle and may start a new sound on it.
    if (const Ref<AudioSource> source = std::exchange(m_audioSource, nullptr)) {
        source->SetClip(nullptr);
    }
    std::exchange(m_soundBuffer, nullptr)->DecRef();
    std::exchange(m_listener, nullptr)(*this, SEMsgType::Stop);
}

} // namespace OrvenKit
