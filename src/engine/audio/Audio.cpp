/*
 * Advances the playing sources once a frame and lets those still playing sound on the output,
 * which is the sound card or, for a capture, memory. A capture first mixes the elapsed time, with
 * the sources as the last update left them. The first play opens the sound card unless a capture
 * has chosen the output already.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Engine {

Audio::Audio()
    : m_frame(Frame::On(Phase::Presentation).Subscribe([this] { Update(); })),
      m_pause(Application::onPause().Subscribe([this](bool) { ReleaseVoices(); }))
{}

// Defined here because deleting m_output needs the complete AudioOutput.
Audio::~Audio() = default;

void Audio::StartCapture()
{
    // Voices are released while the output that they sound on still exists.
    ReleaseVoices();
    m_output.reset();
    m_output = AudioOutput::Open(AudioOutput::Target::Memory);
    m_outputChosen = true;
    // Capture uses m_output without a test, so this flag must be true only when there is one.
    m_capturing = m_output != nullptr;
    if (!m_capturing) {
        throw std::runtime_error("The sound library cannot mix into memory");
    }
}

std::vector<float> Audio::TakeCaptured()
{
    return std::exchange(m_captured, {});
}

void Audio::Add(Ref<AudioSource> source)
{
    // A source listed twice would advance twice a frame.
    if (std::ranges::find(m_playing, source) == m_playing.end()) {
        m_playing.push_back(source);
    }
    // The flag is set even on the driven clock, so later plays do not open the card either.
    if (!std::exchange(m_outputChosen, true) && !Clock::isDriven()) {
        OpenSoundCard();
    }
}

void Audio::Update()
{
    const auto elapsed = static_cast<double>(Time::unscaledDelta());
    if (m_capturing) {
        Capture(elapsed);
    }
    if (Application::isPaused()) {
        return;
    }
    const Ref<AudioListener> listener = m_listeners.empty() ? nullptr : m_listeners.back();
    for (const Ref<AudioSource> source : m_playing) {
        if (source && source->isPlaying()) {
            source->Advance(elapsed);
        }
    }
    // Comes after advancing, so that a source that has just ended does not sound again.
    std::erase_if(m_playing, [](Ref<AudioSource> source) { return !source || !source->isPlaying(); });
    if (m_output) {
        for (const Ref<AudioSource> source : m_playing) {
            source->Sound(*m_output, listener);
        }
    }
}

void Audio::OpenSoundCard()
{
    m_output = AudioOutput::Open(AudioOutput::Target::SoundCard);
    if (!m_output) {
        Log::Warning("No sound device was found; the game runs silent");
    }
}

void Audio::Capture(double seconds)
{
    // The fraction carries over: of 800.6 frames owed, 800 are mixed now and 0.6 is left for the
    // next call.
    m_framesOwed += seconds * AudioOutput::kFrequency;
    const auto frames = static_cast<size_t>(m_framesOwed);
    m_framesOwed -= static_cast<double>(frames);

    const size_t start = m_captured.size();
    m_captured.resize(start + frames * AudioOutput::kChannels);
    m_output->Mix(std::span(m_captured).subspan(start));
}

void Audio::ReleaseVoices()
{
    for (const Ref<AudioSource> source : m_playing) {
        if (source) {
            source->ReleaseVoice();
        }
    }
}

} // namespace Engine
