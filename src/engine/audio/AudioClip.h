#pragma once

#include "engine/core/Bytes.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace Engine {

/// Sound as 16-bit samples, with the channels of each instant side by side.
struct SoundData {
    int32_t frequency = 44100;
    int32_t channels = 1;
    std::vector<int16_t> samples;

    /// Over ten minutes of stereo. A small compressed file can unpack without end.
    static constexpr size_t kMostSamples = size_t{64} * 1024 * 1024;

    /// Reads a WAV, Ogg, FLAC or MP3 file of one or two channels, of at most `mostSamples` samples. Throws
    /// std::runtime_error with the reason.
    static SoundData Decode(ByteView file, size_t mostSamples = kMostSamples);

    size_t frameCount() const { return samples.size() / static_cast<size_t>(channels); }
    double seconds() const { return static_cast<double>(frameCount()) / frequency; }
};

/// A sound asset. It is decoded whole when it loads, so a clip that exists is ready to play.
class AudioClip final : public Object {
    ENGINE_TYPE(AudioClip, Object);

public:
    AudioClip() = default;
    /// Throws std::invalid_argument unless there are one or two channels and a positive frequency.
    explicit AudioClip(SoundData data);

    const SoundData& data() const { return m_data; }
    /// In seconds.
    float length() const { return static_cast<float>(m_data.seconds()); }

    void OnClonedFrom(const Object& source) override;

private:
    SoundData m_data;
};

} // namespace Engine
