#pragma once

#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>

namespace Engine {

class AudioClip;

/// How a voice sounds at this moment.
struct VoiceSettings {
    float gain = 1;
    /// From -1, left, to 1, right.
    float pan = 0;
    /// Above 0.
    float pitch = 1;
    bool loop = false;

    bool operator==(const VoiceSettings&) const = default;
};

/// A clip that is sounding. It falls silent when it is destroyed, which must be before its output is.
class Voice {
public:
    /// A clip's samples, as the sound library holds them.
    struct Buffer;

    Voice(uint32_t source, std::shared_ptr<Buffer> buffer, double startSeconds, const VoiceSettings& settings);
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    void Apply(const VoiceSettings& settings);
    /// Seconds into the clip; nothing once it has ended.
    std::optional<double> position() const;

private:
    uint32_t m_source;
    std::shared_ptr<Buffer> m_buffer;
    std::optional<VoiceSettings> m_applied;
};

/// The sound library behind the engine: it mixes voices for the sound card or, on demand, into memory.
/// Only one exists at a time.
class AudioOutput {
public:
    static constexpr int32_t kFrequency = 44100;
    static constexpr int32_t kChannels = 2;

    enum class Target { SoundCard, Memory };

    /// Null when it is not available.
    static std::unique_ptr<AudioOutput> Open(Target target);

    struct Context;
    explicit AudioOutput(std::unique_ptr<Context> context);
    ~AudioOutput();

    /// Null when every voice is taken.
    std::unique_ptr<Voice> Start(Ref<AudioClip> clip, double startSeconds, const VoiceSettings& settings);
    /// For the memory target: mixes the next samples, left and right by turns.
    void Mix(std::span<float> samples);

private:
    std::shared_ptr<Voice::Buffer> BufferOf(Ref<AudioClip> clip);

    std::unique_ptr<Context> m_context;
    std::unordered_map<Ref<AudioClip>, std::shared_ptr<Voice::Buffer>> m_buffers;
};

} // namespace Engine
