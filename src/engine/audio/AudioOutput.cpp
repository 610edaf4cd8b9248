#include "engine/audio/AudioOutput.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/math/Scalar.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <dlfcn.h>

#include <cmath>
#include <mutex>
#include <vector>

namespace Engine {

namespace {

/// The library adds the mono and the stereo voices into one pool.
constexpr ALCint kVoicesOfEachKind = 128;
/// How far from straight ahead a mono sound, and a channel of a stereo one, is wholly in one speaker.
constexpr float kMonoSideAngle = 60 * Math::kDegToRad;
constexpr float kStereoSideAngle = 30 * Math::kDegToRad;

/// The library pans by direction, so the voice is put on an arc in front of its listener.
void Pan(ALuint source, float pan)
{
    alSource3f(source, AL_POSITION, std::sin(pan * kMonoSideAngle), 0, -std::cos(pan * kMonoSideAngle));
    // These angles run counter-clockwise. Each channel stays in its speaker until the pan pulls it across.
    const float channelAngles[] = {Math::Clamp(1 - 2 * pan, -1, 1) * kStereoSideAngle,
                                   Math::Clamp(-1 - 2 * pan, -1, 1) * kStereoSideAngle};
    alSourcefv(source, AL_STEREO_ANGLES, channelAngles);
}

std::vector<ALCint> ContextAttributes(AudioOutput::Target target)
{
    std::vector<ALCint> attributes{ALC_MONO_SOURCES,  kVoicesOfEachKind, ALC_STEREO_SOURCES,
                                   kVoicesOfEachKind, ALC_HRTF_SOFT,     ALC_FALSE};
    if (target == AudioOutput::Target::Memory) {
        attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                             ALC_FLOAT_SOFT, ALC_FREQUENCY, AudioOutput::kFrequency});
    }
    attributes.push_back(0);
    return attributes;
}

void SayNothing(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/, const char* /*format*/,
                ...)
{}

/// Linux's sound layer prints each failed look for a card to the terminal, a dozen lines on a machine that has none.
/// Whether a device opened is told once, by the audio service. The layer is loaded here only to give it a handler
/// that says nothing, and stays for the sound library, which loads it again.
void QuietenTheSoundLayer()
{
    static std::once_flag once;
    std::call_once(once, [] {
        using SetHandler = int (*)(decltype(&SayNothing));
        void* layer = dlopen("libasound.so.2", RTLD_LAZY);
        if (const auto set =
                layer ? reinterpret_cast<SetHandler>(dlsym(layer, "snd_lib_error_set_handler")) : nullptr) {
            set(&SayNothing);
        }
    });
}

} // namespace

struct Voice::Buffer {
    explicit Buffer(const SoundData& data)
    {
        alGenBuffers(1, &id);
        alBufferData(id, data.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, data.samples.data(),
                     static_cast<ALsizei>(data.frameCount() * data.channels * sizeof(int16_t)), data.frequency);
    }

    ~Buffer() { alDeleteBuffers(1, &id); }

    ALuint id = 0;
};

Voice::Voice(uint32_t source, std::shared_ptr<Buffer> buffer, double startSeconds, const VoiceSettings& settings)
    : m_source(source), m_buffer(std::move(buffer))
{
    alSourcei(m_source, AL_BUFFER, static_cast<ALint>(m_buffer->id));
    alSourcef(m_source, AL_SEC_OFFSET, static_cast<float>(startSeconds));
    Apply(settings);
    alSourcePlay(m_source);
}

Voice::~Voice()
{
    alSourceStop(m_source);
    alDeleteSources(1, &m_source);
}

void Voice::Apply(const VoiceSettings& settings)
{
    if (m_applied == settings) {
        return;
    }
    m_applied = settings;
    alSourcef(m_source, AL_GAIN, settings.gain);
    alSourcef(m_source, AL_PITCH, settings.pitch);
    alSourcei(m_source, AL_LOOPING, settings.loop);
    Pan(m_source, settings.pan);
}

std::optional<double> Voice::position() const
{
    // The offset first: a voice that ends between the two reads must not seem to be back at its start.
    float seconds = 0;
    ALint state = AL_STOPPED;
    alGetSourcef(m_source, AL_SEC_OFFSET, &seconds);
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING ? std::optional<double>(seconds) : std::nullopt;
}

struct AudioOutput::Context {
    ~Context()
    {
        if (context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) {
            alcCloseDevice(device);
        }
    }

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

std::unique_ptr<AudioOutput> AudioOutput::Open(Target target)
{
    auto opened = std::make_unique<Context>();
    if (target == Target::SoundCard) {
        QuietenTheSoundLayer();
    }
    opened->device = target == Target::Memory ? alcLoopbackOpenDeviceSOFT(nullptr) : alcOpenDevice(nullptr);
    opened->context = opened->device ? alcCreateContext(opened->device, ContextAttributes(target).data()) : nullptr;
    if (!opened->context || !alcMakeContextCurrent(opened->context)) {
        return nullptr;
    }
    // Sources work out their own roll-off.
    alDistanceModel(AL_NONE);
    return std::make_unique<AudioOutput>(std::move(opened));
}

AudioOutput::AudioOutput(std::unique_ptr<Context> context) : m_context(std::move(context)) {}

AudioOutput::~AudioOutput() = default;

std::unique_ptr<Voice> AudioOutput::Start(Ref<AudioClip> clip, double startSeconds, const VoiceSettings& settings)
{
    std::shared_ptr<Voice::Buffer> buffer = BufferOf(clip);
    ALuint source = 0;
    alGenSources(1, &source);
    return source == 0 ? nullptr : std::make_unique<Voice>(source, std::move(buffer), startSeconds, settings);
}

void AudioOutput::Mix(std::span<float> samples)
{
    if (!samples.empty()) {
        alcRenderSamplesSOFT(m_context->device, samples.data(), static_cast<ALCsizei>(samples.size() / kChannels));
    }
}

std::shared_ptr<Voice::Buffer> AudioOutput::BufferOf(Ref<AudioClip> clip)
{
    if (!m_buffers.contains(clip)) {
        std::erase_if(m_buffers, [](const auto& entry) { return !entry.first; });
        m_buffers.emplace(clip, std::make_shared<Voice::Buffer>(clip->data()));
    }
    return m_buffers.at(clip);
}

} // namespace Engine
