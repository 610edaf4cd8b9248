#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace Engine {

class AudioListener;
class AudioOutput;
class AudioSource;

/// Moves the playing sources on once a frame, by unscaled time, and feeds them to the output: `Service<Audio>()`.
///
/// The sound card is opened at the first play. Without one, and on the driven clock, nothing is heard, but sources play
/// and end as usual. Everything holds still while the application is paused.
class Audio {
public:
    Audio();
    ~Audio();

    /// From now on, mixes each frame's sound into memory and not for the sound card.
    void StartCapture();
    /// What was mixed since the last call: left and right by turns, at AudioOutput::kFrequency.
    std::vector<float> TakeCaptured();

private:
    friend class AudioListener;
    friend class AudioSource;

    void Add(Ref<AudioSource> source);
    void Update();
    void OpenSoundCard();
    void Capture(double seconds);
    void ReleaseVoices();

    std::vector<Ref<AudioSource>> m_playing;
    /// The enabled ones; the newest hears.
    std::vector<Ref<AudioListener>> m_listeners;
    std::unique_ptr<AudioOutput> m_output;
    bool m_outputChosen = false;
    bool m_capturing = false;
    /// The fraction of a sample that the last frame left unmixed.
    double m_framesOwed = 0;
    std::vector<float> m_captured;
    Subscription m_frame;
    Subscription m_pause;
};

} // namespace Engine
