/*
 * Turns the bytes of a sound file into 16-bit samples and wraps them in a clip. Decode hands
 * libsndfile a set of callbacks over the bytes in memory, checks the header's channels and
 * frequency, and only then reads the samples block by block. The clip's constructor repeats that
 * check, because SoundData can also be filled in by hand.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/types/Register.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

namespace Engine {

namespace {

/// Lets the decoder read memory as if it were a file.
struct MemoryFile {
    ByteView bytes;
    sf_count_t position = 0;

    static MemoryFile& From(void* self) { return *static_cast<MemoryFile*>(self); }
    static sf_count_t Length(void* self) { return std::ssize(From(self).bytes); }
    static sf_count_t Tell(void* self) { return From(self).position; }

    static sf_count_t Seek(sf_count_t offset, int whence, void* self)
    {
        const sf_count_t origin = whence == SEEK_SET ? 0 : (whence == SEEK_CUR ? Tell(self) : Length(self));
        // Clamping keeps the position between 0 and the length, which Read relies on. In a file of
        // 100 bytes, SEEK_END with -10 gives 90 and with -200 gives 0.
        return From(self).position = std::clamp<sf_count_t>(origin + offset, 0, Length(self));
    }

    static sf_count_t Read(void* target, sf_count_t count, void* self)
    {
        // Near the end fewer bytes are copied than were asked for, and at the end none, so the
        // copy never runs past the view.
        count = std::clamp<sf_count_t>(count, 0, Length(self) - Tell(self));
        std::copy_n(From(self).bytes.begin() + Tell(self), count, static_cast<uint8_t*>(target));
        From(self).position += count;
        return count;
    }
};

bool IsPlayable(const SoundData& data)
{
    return data.frequency > 0 && (data.channels == 1 || data.channels == 2);
}

/// Reads floats, which every format scales alike, and clips the peaks that lossy ones overshoot.
std::vector<int16_t> ReadSamples(SNDFILE* sound, size_t mostSamples)
{
    std::vector<int16_t> samples;
    std::array<float, 4096> block;
    for (sf_count_t count = 0; (count = sf_read_float(sound, block.data(), block.size())) > 0;) {
        // Checked before the block is added, so the vector never grows beyond the limit. The limit
        // counts the samples of both channels, not frames.
        if (samples.size() + static_cast<size_t>(count) > mostSamples) {
            throw std::runtime_error("The sound is too long");
        }
        for (const float sample : std::span(block).first(static_cast<size_t>(count))) {
            // The factor is 32768, so 0.5 becomes 16384 and -1 becomes -32768. A full 1 would be
            // 32768, one too many, and Truncate holds it at 32767.
            samples.push_back(Truncate<int16_t>(sample * -float{INT16_MIN}));
        }
    }
    // A read returns 0 at the end and may do so on failure too, so only the error state tells a
    // whole sound from a broken one.
    if (sf_error(sound) != SF_ERR_NO_ERROR) {
        throw std::runtime_error(std::string("The sound is damaged: ") + sf_strerror(sound));
    }
    samples.shrink_to_fit();
    return samples;
}

} // namespace

SoundData SoundData::Decode(ByteView file, size_t mostSamples)
{
    // Declared before the handle, so it is destroyed after it: the decoder keeps a pointer to it
    // until it is closed.
    MemoryFile memory{file};
    SF_VIRTUAL_IO access{MemoryFile::Length, MemoryFile::Seek, MemoryFile::Read, nullptr, MemoryFile::Tell};
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, decltype(&sf_close)> sound(sf_open_virtual(&access, SFM_READ, &info, &memory),
                                                              sf_close);
    if (!sound) {
        throw std::runtime_error(std::string("Not a sound file: ") + sf_strerror(nullptr));
    }
    SoundData data{.frequency = info.samplerate, .channels = info.channels};
    // Must come before the reading: libsndfile wants a count divisible by the channels, and the
    // block of 4096 floats suits one or two.
    if (!IsPlayable(data)) {
        throw std::runtime_error("A sound must have one or two channels");
    }
    data.samples = ReadSamples(sound.get(), mostSamples);
    return data;
}

ENGINE_REGISTER(AudioClip)
{
    type.Property("length", &AudioClip::length);
}

AudioClip::AudioClip(SoundData data) : m_data(std::move(data))
{
    if (!IsPlayable(m_data)) {
        throw std::invalid_argument("A clip needs one or two channels and a positive frequency");
    }
}

void AudioClip::OnClonedFrom(const Object& source)
{
    m_data = static_cast<const AudioClip&>(source).m_data;
}

} // namespace Engine
