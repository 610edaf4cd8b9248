#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/math/Curve.h"
#include "engine/scene/Behaviour.h"

#include <memory>

namespace Engine {

class AudioListener;
class AudioOutput;
class Voice;
struct VoiceSettings;

/// How a spatial sound fades between its minimum and maximum distance. Beyond the maximum it fades no further.
enum class AudioRolloff : uint8_t {
    Inverse, ///< Half as loud at twice the distance.
    Linear,  ///< Silent at the maximum.
    Custom,  ///< By the source's roll-off curve.
};
ENGINE_ENUM(AudioRolloff, Inverse, Linear, Custom);

/// Plays one clip at a time. Changes are heard from the end of the frame. Disabling the source stops it.
class AudioSource final : public Behaviour {
    ENGINE_TYPE(AudioSource, Behaviour);

public:
    AudioSource();
    ~AudioSource() override;

    Ref<AudioClip> clip() const { return m_clip; }
    /// Another clip stops the source.
    void SetClip(Ref<AudioClip> clip);

    /// Plays from time(); a source that is playing already starts over. Does nothing without a clip or while disabled.
    void Play();
    /// Stops and keeps time().
    void Pause();
    /// Stops and rewinds.
    void Stop();
    /// True from the call of Play until the frame in which the clip ends.
    bool isPlaying() const { return m_playing; }

    /// Seconds into the clip, as of this frame.
    float time() const { return static_cast<float>(m_time); }
    void SetTime(float seconds);

    bool playOnWake = true;
    bool loop = false;
    bool mute = false;
    /// From 0 to 1.
    float volume = 1;
    /// The speed of playback. At 0 and below the source holds still, silent.
    float pitch = 1;
    /// From -1, left, to 1, right.
    float pan = 0;
    /// The lower, the more important. It is only kept: the output has a voice for each of 256 sources.
    int32_t priority = 128;
    Ref<AudioMixerGroup> outputGroup;

    /// 0: heard as `volume` and `pan` say. 1: heard from its place in the world.
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloff rolloff = AudioRolloff::Inverse;
    /// Both run over the distance divided by maxDistance. A spread of 1 comes from all sides, of 0 from one point.
    Curve rolloffCurve;
    Curve spreadCurve;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class Audio;

    void Advance(double seconds);
    void Sound(AudioOutput& output, Ref<AudioListener> listener);
    void ReleaseVoice();
    VoiceSettings HeardBy(Ref<AudioListener> listener) const;
    float GainAt(float distance) const;

    Ref<AudioClip> m_clip;
    bool m_playing = false;
    /// Playback began at m_time during this frame, so the frame's time has not passed for it.
    bool m_justStarted = false;
    double m_time = 0;
    /// While there is one, it tells the time; otherwise the source counts for itself.
    std::unique_ptr<Voice> m_voice;
};

} // namespace Engine
