/*
 * Keeps the playback state of one clip and drives a voice of the audio output with it. Play only
 * marks the source as playing and adds it to the audio service; Sound later starts a voice or
 * updates the one it has. Advance moves the time on, reading it from the voice if there is one and
 * counting for itself otherwise. Whatever ends or moves playback drops the voice, and a later one
 * starts from m_time.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <utility>

namespace Engine {

ENGINE_REGISTER(AudioSource)
{
    type.Field("clip", &AudioSource::m_clip).Optional();
    type.Field("playOnWake", &AudioSource::playOnWake);
    type.Field("loop", &AudioSource::loop);
    type.Field("mute", &AudioSource::mute);
    type.Field("volume", &AudioSource::volume);
    type.Field("pitch", &AudioSource::pitch);
    type.Field("pan", &AudioSource::pan);
    type.Field("priority", &AudioSource::priority);
    type.Field("outputGroup", &AudioSource::outputGroup).Optional();
    type.Field("spatialBlend", &AudioSource::spatialBlend);
    type.Field("minDistance", &AudioSource::minDistance);
    type.Field("maxDistance", &AudioSource::maxDistance);
    type.Field("rolloff", &AudioSource::rolloff);
    type.Field("rolloffCurve", &AudioSource::rolloffCurve);
    type.Field("spreadCurve", &AudioSource::spreadCurve);
    type.Method("Play", &AudioSource::Play);
    type.Method("Pause", &AudioSource::Pause);
    type.Method("Stop", &AudioSource::Stop);
}

AudioSource::AudioSource() = default;

// Defined here because the header only declares Voice, and destroying the unique_ptr needs the
// whole type.
AudioSource::~AudioSource() = default;

void AudioSource::SetClip(Ref<AudioClip> clip)
{
    if (clip != m_clip) {
        Stop();
        m_clip = clip;
    }
}

void AudioSource::Play()
{
    if (!m_clip || !isActiveAndEnabled()) {
        return;
    }
    // Stop rewinds, so a playing source starts from 0. A paused one is no longer marked as playing
    // and resumes from the time it kept.
    if (m_playing) {
        Stop();
    }
    m_playing = true;
    m_justStarted = true;
    Service<Audio>().Add(this);
}

void AudioSource::Pause()
{
    m_playing = false;
    ReleaseVoice();
}

void AudioSource::Stop()
{
    Pause();
    m_time = 0;
}

void AudioSource::SetTime(float seconds)
{
    // A voice left running would overwrite the new time in the next Advance.
    ReleaseVoice();
    m_time = m_clip && seconds > 0 ? std::min(static_cast<double>(seconds), m_clip->data().seconds()) : 0;
}

void AudioSource::OnEnabled()
{
    if (playOnWake) {
        Play();
    }
}

void AudioSource::OnDisabled()
{
    Stop();
}

void AudioSource::Advance(double seconds)
{
    const double length = m_clip ? m_clip->data().seconds() : 0;
    std::optional<double> position = m_time;
    if (m_voice) {
        // Empty once the voice has ended, which stops the source below.
        position = m_voice->position();
    } else if (!m_justStarted && pitch > 0) {
        position = m_time + seconds * static_cast<double>(pitch);
    }
    m_justStarted = false;

    // The test for a length of 0 also guards the fmod. With a clip of 2 seconds, a position of 2.1
    // stops the source, or becomes 0.1 if it loops.
    if (!position || length == 0 || (*position >= length && !loop)) {
        Stop();
    } else {
        m_time = std::fmod(*position, length);
    }
}

void AudioSource::Sound(AudioOutput& output, Ref<AudioListener> listener)
{
    // Written as a negation so that NaN counts as holding still too.
    if (!(pitch > 0)) {
        ReleaseVoice();
    } else if (m_voice) {
        m_voice->Apply(HeardBy(listener));
    } else {
        // Start may return null. The source then counts its own time, and the next call tries
        // again from there.
        m_voice = output.Start(m_clip, m_time, HeardBy(listener));
    }
}

void AudioSource::ReleaseVoice()
{
    m_voice.reset();
    // Without a new voice, the next Advance then leaves m_time as it is instead of adding a frame
    // to it.
    m_justStarted = true;
}

VoiceSettings AudioSource::HeardBy(Ref<AudioListener> listener) const
{
    VoiceSettings heard{
        .gain = mute ? 0 : Math::Clamp01(volume), .pan = Math::Clamp(pan, -1, 1), .pitch = pitch, .loop = loop};
    if (outputGroup) {
        heard.gain *= outputGroup->effectiveVolume();
    }
    if (listener && spatialBlend > 0) {
        const Ref<Transform> ear = listener->transform();
        // Turned into the listener's own axes, so that x says how far to its right the source
        // lies.
        const Vector3 offset = Inverse(ear->rotation()) * (transform()->position() - ear->position());
        const float distance = Length(offset);
        const float focus = 1 - Math::Clamp01(spreadCurve.Evaluate(Math::InverseLerp(0, maxDistance, distance)));
        heard.gain *= Math::Lerp(1, GainAt(distance), spatialBlend);
        // With full blend and a spread of 0, a source directly to the right gets pan 1. A spread
        // of 1 makes focus 0 and centres it.
        heard.pan = Math::Lerp(heard.pan, Normalized(offset).x * focus, spatialBlend);
    }
    return heard;
}

float AudioSource::GainAt(float distance) const
{
    if (rolloff == AudioRolloff::Custom) {
        return Math::Clamp01(rolloffCurve.Evaluate(Math::InverseLerp(0, maxDistance, distance)));
    }
    if (distance <= minDistance) {
        return 1;
    }
    // Linear with distances 1 and 5 gives 0.5 at 3. Inverse with a minimum of 1 gives 0.5 at 2,
    // and stays at its value for maxDistance beyond that.
    return rolloff == AudioRolloff::Linear ? Math::InverseLerp(maxDistance, minDistance, distance)
                                           : Math::Clamp01(minDistance / std::min(distance, maxDistance));
}

} // namespace Engine
