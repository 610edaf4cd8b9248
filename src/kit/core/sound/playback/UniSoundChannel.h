#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Shared.h"
#include "kit/core/sound/PlaySettings.h"

namespace OrvenKit {

class UniSoundBuffer;
class UniSoundChannel;
class UniSoundSystemCore;

enum class SEMsgType : int32_t { Undefine = 0, Stop = 4, Pause = 5, Resume = 6 };
using SoundEventNotify_Callback = Delegate<UniSoundChannel&, SEMsgType>;

/// What a channel hands to its audio source.
struct ChannelProperties {
    bool operator==(const ChannelProperties&) const = default;

    SoundPlayType playType = SoundPlayType::Once;
    float volume = 0.5F;
    int32_t priority = kDefaultSoundPriority;
    float pan = 0;
    float pitch = 1;
};

/// A saved channel.
struct ChannelState {
    int32_t channelIndex = -1;
    int32_t channelUsedGUID = -1;
    ChannelProperties properties;
    float time = 0;
    bool isPause = false;
    PlaySettings playSettings;
};

/// Plays one buffer at a time, on an audio source that the core lends it. Changes of its properties reach the source at
/// the core's next update.
class UniSoundChannel {
public:
    UniSoundChannel(const UniSoundSystemCore& system, SoundType type, int32_t index);

    /// The source is set up already, but for the properties.
    void Start(int32_t usedID, Ref<AudioSource> source, const Shared<UniSoundBuffer>& buffer,
               const PlaySettings& settings, const SoundEventNotify_Callback& listener);
    /// Commits, or frees the channel when its sound has ended.
    void Update();

    /// These fail on a channel that is idle.
    HSndErr Stop();
    HSndErr Pause();
    HSndErr Resume();

    void SetVolume(float volume);
    void SetPriority(int32_t priority);
    void SetPan(float pan);
    void SetPitch(float pitch) { Change(m_properties.pitch, pitch); }
    void SetPlayType(SoundPlayType type) { Change(m_properties.playType, type); }
    /// The volume of its type, or the master scale, has changed.
    void Dirty() { m_isDirty = true; }

    float GetVolume() const { return m_properties.volume; }
    int32_t GetPriority() const { return m_properties.priority; }
    float GetPitch() const { return m_properties.pitch; }
    SoundType GetSoundType() const { return m_soundType; }
    int32_t channelIndex() const { return m_channelIndex; }
    /// Of the current or last play; -1 before the first.
    int32_t GetUsedID() const { return m_channelUsedGUID; }

    /// A sound holds it, playing or paused.
    bool IsValid() const { return m_audioSource.isSet(); }
    bool IsPlaying() const { return IsValid() && !m_isPaused; }
    Ref<AudioSource> audioSource() const { return m_audioSource; }
    Ref<Object> lipSyncData() const;

    /// Nothing for an idle channel.
    std::optional<ChannelState> GetState() const;
    HSndErr SetState(const ChannelState& state);

private:
    template <class T>
    void Change(T& property, T value)
    {
        m_isDirty |= std::exchange(property, value) != value;
    }

    void SetInitParams();
    void Commit();
    void Release();
    bool HasClip() const { return m_audioSource && m_audioSource->clip(); }

    const UniSoundSystemCore& m_system;
    SoundType m_soundType;
    int32_t m_channelIndex;
    int32_t m_channelUsedGUID = -1;

    Ref<AudioSource> m_audioSource;
    Shared<UniSoundBuffer> m_soundBuffer;
    PlaySettings m_playSettings;
    SoundEventNotify_Callback m_listener;
    ChannelProperties m_properties;
    bool m_isPaused = false;
    bool m_isDirty = true;
    bool m_hasCommitted = false;
};

} // namespace OrvenKit
