#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Pack {

/// One note or noise. Times are seconds and pitches hertz.
struct Tone {
    enum class Wave { Sine, Triangle, Square, Saw, Noise };

    Wave wave = Wave::Sine;
    float start = 0;
    float length = 0.2f;
    float pitch = 440;
    float endPitch = 440; ///< The pitch slides here over the tone's length.
    float volume = 0.5f;
    float attack = 0.004f;
    float decay = 0; ///< Time in which the level falls to a third; 0 holds it.
    float release = 0.02f;
    float vibrato = 0; ///< Depth, in semitones.
    float cutoff = 0;  ///< Higher frequencies are muffled; 0 keeps them.
};

/// A sound effect or a piece of music.
struct Score {
    std::vector<Tone> tones;
    float loop = 0; ///< When above 0, the exact length: whatever rings past it is heard at the start.
    float echoDelay = 0;
    float echoLevel = 0; ///< Below 1.
};

constexpr int kSampleRate = 32000;

/// Mono samples between -1 and 1. A mix that would clip is turned down as a whole.
std::vector<float> Synthesise(const Score& score);

/// A 16-bit WAV file of such samples.
std::vector<uint8_t> EncodeWav(std::span<const float> samples);

} // namespace Pack
