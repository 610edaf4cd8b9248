/*
 * Turns a score into samples and samples into a WAV file. Play adds each tone to one shared mix,
 * which grows to fit the latest end. Echo, loop folding and level then work on the whole mix, in
 * that order. An Oscillator keeps the phase of one tone, so its pitch can change from sample to
 * sample without a break in the wave.
 */
#include "pack/sound/Synthesiser.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string_view>

namespace Pack {
namespace {

constexpr float kTurn = 2 * std::numbers::pi_v<float>;
constexpr float kVibratoRate = 5.5f;
constexpr float kSemitonesPerOctave = 12;
constexpr float kLoudestSample = 0.95f;
constexpr float kInaudible = 0.01f;

size_t SampleCount(float seconds)
{
    return static_cast<size_t>(std::lround(seconds * kSampleRate));
}

/// Rounds off a wave's jump at phase 0, which would otherwise fold back as harsh false tones.
float JumpCorrection(float phase, float step)
{
    // With the phase in 0 to 1, the correction climbs from 0 to 1 in the last step before the jump
    // and from -1 to 0 in the first step after it. A step of 0 meets neither condition, so nothing
    // is divided by it.
    if (phase < step) {
        const float after = phase / step;
        return 2 * after - after * after - 1;
    }
    if (phase > 1 - step) {
        const float before = (phase - 1) / step;
        return before * before + 2 * before + 1;
    }
    return 0;
}

class Oscillator {
public:
    explicit Oscillator(Tone::Wave wave) : m_wave(wave) {}

    float Next(float pitch)
    {
        // The part of a period that one sample covers: 440 Hz gives 0.01375. The cap of half a
        // period lets a single subtraction bring the phase back below 1, and keeps
        // JumpCorrection's two ranges apart.
        const float step = std::min(pitch / kSampleRate, 0.5f);
        const float level = Level(step);
        m_phase += step;
        if (m_phase >= 1) {
            m_phase -= 1;
            // The generator has its default seed in every oscillator, so a noise sounds the same
            // in each build.
            m_noise = static_cast<float>(m_random()) / static_cast<float>(std::minstd_rand::max()) * 2 - 1;
        }
        return level;
    }

private:
    float Level(float step) const
    {
        switch (m_wave) {
        case Tone::Wave::Sine:
            return std::sin(m_phase * kTurn);
        case Tone::Wave::Triangle:
            // Runs from -1 at phase 0 to 1 at phase 0.5 and back, without a jump to correct.
            return 1 - 4 * std::abs(m_phase - 0.5f);
        case Tone::Wave::Square:
            // The wave jumps up at phase 0 and down at 0.5, so the second correction is shifted by
            // half a period and subtracted.
            return (m_phase < 0.5f ? 1.0f : -1.0f) + JumpCorrection(m_phase, step) -
                   JumpCorrection(std::fmod(m_phase + 0.5f, 1.0f), step);
        case Tone::Wave::Saw:
            return 2 * m_phase - 1 - JumpCorrection(m_phase, step);
        case Tone::Wave::Noise:
            break;
        }
        return m_noise;
    }

    Tone::Wave m_wave;
    float m_phase = 0;
    float m_noise = 0; ///< Held for one period, so that noise has a pitch too.
    std::minstd_rand m_random;
};

float Envelope(const Tone& tone, float time)
{
    // An attack or release of 0 fails its comparison, so it is not divided by. With the default
    // attack of 0.004, the level at 0.002 seconds is half.
    const float rise = time < tone.attack ? time / tone.attack : 1;
    const float fall = tone.decay > 0 ? std::exp(-time / tone.decay) : 1;
    const float end = tone.length - time < tone.release ? (tone.length - time) / tone.release : 1;
    return rise * fall * end;
}

void Play(const Tone& tone, std::vector<float>& mix)
{
    const size_t first = SampleCount(tone.start);
    const size_t count = SampleCount(tone.length);
    // Grows and does not shrink, with new samples at 0, so tones may overlap and come in any
    // order.
    mix.resize(std::max(mix.size(), first + count));

    // Octaves per second, so the slide sounds even: 440 to 880 over half a second gives 2. Both
    // pitches must be above 0.
    const float slide = std::log2(tone.endPitch / tone.pitch) / tone.length;
    // The share of the gap to the new sample that the low-pass filter closes each time: about 0.18
    // for a cutoff of 1000. A share of 1 passes the wave unchanged.
    const float follow = tone.cutoff > 0 ? 1 - std::exp(-kTurn * tone.cutoff / kSampleRate) : 1;
    Oscillator oscillator(tone.wave);
    float filtered = 0;
    for (size_t index = 0; index < count; ++index) {
        const float time = static_cast<float>(index) / kSampleRate;
        const float wobble = tone.vibrato / kSemitonesPerOctave * std::sin(time * kVibratoRate * kTurn);
        filtered += (oscillator.Next(tone.pitch * std::exp2(slide * time + wobble)) - filtered) * follow;
        mix[first + index] += filtered * Envelope(tone, time) * tone.volume;
    }
}

void AddEcho(std::vector<float>& mix, size_t delay, float level)
{
    if (delay == 0 || level <= 0) {
        return;
    }
    // Enough repeats to fall to kInaudible: a level of 0.5 needs 7. The level must be below 1,
    // where the logarithm is not 0.
    const auto repeats = static_cast<size_t>(std::ceil(std::log(kInaudible) / std::log(level)));
    mix.resize(mix.size() + delay * repeats);
    for (size_t index = delay; index < mix.size(); ++index) {
        // Going forward, this reads samples that already hold their own echo, so one pass makes
        // all the repeats.
        mix[index] += mix[index - delay] * level;
    }
}

void FoldIntoLoop(std::vector<float>& mix, size_t length)
{
    for (size_t index = length; index < mix.size(); ++index) {
        // With a length of 100, sample 250 is added to sample 50. The length must not be 0.
        mix[index % length] += mix[index];
    }
    mix.resize(length);
}

void PreventClipping(std::vector<float>& mix)
{
    // Starting at the limit leaves a quieter mix as it is; a peak of 1.9 halves every sample.
    float peak = kLoudestSample;
    for (const float sample : mix) {
        peak = std::max(peak, std::abs(sample));
    }
    for (float& sample : mix) {
        sample *= kLoudestSample / peak;
    }
}

} // namespace

std::vector<float> Synthesise(const Score& score)
{
    std::vector<float> mix;
    for (const Tone& tone : score.tones) {
        Play(tone, mix);
    }
    // Echo goes before folding so that its tail rings into the loop's start. Levelling goes last,
    // as both steps can raise the peak.
    AddEcho(mix, SampleCount(score.echoDelay), score.echoLevel);
    if (const size_t length = SampleCount(score.loop); length > 0) {
        FoldIntoLoop(mix, length);
    }
    PreventClipping(mix);
    return mix;
}

std::vector<uint8_t> EncodeWav(std::span<const float> samples)
{
    constexpr size_t kSampleBytes = sizeof(int16_t);
    constexpr size_t kFormatBytes = 16;
    // "WAVE" takes 4 bytes, the format chunk 8 + 16 and the data chunk's head 8.
    constexpr size_t kHeaderBytesAfterSize = 36;
    constexpr size_t kPcm = 1;
    constexpr size_t kChannels = 1;

    std::vector<uint8_t> file;
    const auto tag = [&](std::string_view text) { file.insert(file.end(), text.begin(), text.end()); };
    const auto number = [&](size_t value, size_t bytes) {
        for (size_t index = 0; index < bytes; ++index) {
            // Lowest byte first, as WAV wants: 300 in two bytes is 44, 1. A negative sample wraps
            // round in size_t, and its low two bytes are its 16-bit two's complement form.
            file.push_back(static_cast<uint8_t>(value >> (8 * index)));
        }
    };
    tag("RIFF");
    number(kHeaderBytesAfterSize + samples.size() * kSampleBytes, 4);
    tag("WAVEfmt ");
    number(kFormatBytes, 4);
    number(kPcm, 2);
    number(kChannels, 2);
    number(kSampleRate, 4);
    number(kSampleRate * kSampleBytes, 4);
    number(kSampleBytes, 2);
    number(8 * kSampleBytes, 2);
    tag("data");
    number(samples.size() * kSampleBytes, 4);
    for (const float sample : samples) {
        number(static_cast<size_t>(std::lround(sample * std::numeric_limits<int16_t>::max())), kSampleBytes);
    }
    return file;
}

} // namespace Pack
