/*
 * Plays synthesized tones through the engine's audio service and measures what comes out, then
 * checks how sound files are decoded. The tests in the first part start a source on a generated
 * clip, run frames, and correlate the captured stereo output with one frequency to get an
 * amplitude for each speaker. Capture has to be started before anything is measured, and taking
 * the captured samples empties the buffer for the next measurement. The playback tests run twice,
 * with and without capture, and look at the source's own state instead of the output. The last
 * part builds wave bytes in memory and checks limits, refusals and cloning.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/types/Member.h"
#include "engine/platform/Json.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/engine/EngineTest.h"

#include <cmath>
#include <complex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kToneHz = 400;
constexpr double kFrame = 1.0 / 50;

/// A sine at half of full scale, sampled at another rate than the output's.
Ref<AudioClip> Tone(double seconds, int32_t channels = 1)
{
    SoundData data{.frequency = 24000, .channels = channels};
    // Rounding keeps a product such as 0.05 * 24000 at 1200 instants even if it comes out slightly
    // below. Zero seconds gives a clip without samples.
    for (int i = 0; i < std::lround(seconds * data.frequency); ++i) {
        const auto sample = static_cast<int16_t>(16384 * std::sin(kTurn * kToneHz * i / data.frequency));
        // The same value goes in once for each channel, which gives interleaved samples with
        // identical left and right.
        data.samples.insert(data.samples.end(), channels, sample);
    }
    return Create<AudioClip>(std::move(data));
}

struct Loudness {
    double left = 0;
    double right = 0;

    // Adds the two sides by power, so a mono tone shared as 0.354 and 0.354 still totals 0.5.
    double total() const { return std::hypot(left, right); }
};

class Sound : public Testing::EngineTest {
protected:
    // The source is already playing when it is returned, so whatever a test sets on it afterwards
    // has to take effect on a running sound.
    static Ref<AudioSource> Playing(Ref<AudioClip> clip)
    {
        const Ref<AudioSource> source = SceneObject::Create("source")->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->Play();
        return source;
    }

    /// The amplitude of one frequency in the next 0.2 s of output, once changes have settled.
    Loudness Listen(double hertz = kToneHz)
    {
        RunFrames(4);
        // Throws away what was captured while the changes settled, so that only the steady sound
        // is measured.
        Service<Audio>().TakeCaptured();
        // 0.2 s holds 80 whole cycles of 400 Hz and 120 of 600 Hz, so a tone at one of them
        // cancels out when listening for the other.
        RunSeconds(0.2);
        const std::vector<float> samples = Service<Audio>().TakeCaptured();
        const double frames = static_cast<double>(samples.size()) / 2;
        std::complex<double> sums[2];
        for (size_t i = 0; i < samples.size(); ++i) {
            const double seconds = static_cast<double>(i / 2) / AudioOutput::kFrequency;
            // Even indices are left and odd ones right. A sine of amplitude A correlates to A / 2
            // per frame, hence the factor 2 / frames; the magnitude taken below makes the phase at
            // which listening began irrelevant.
            sums[i % 2] += static_cast<double>(samples[i]) * std::polar(2 / frames, kTurn * hertz * seconds);
        }
        return {std::abs(sums[0]), std::abs(sums[1])};
    }
};

/// The same rules hold whether the mixer tells the time or the source counts for itself.
class Playback : public Sound, public testing::WithParamInterface<bool> {
protected:
    Playback()
    {
        if (GetParam()) {
            Service<Audio>().StartCapture();
        }
    }
};

} // namespace

TEST_F(Sound, AClipIsHeardAtItsPitchAndVolume)
{
    Service<Audio>().StartCapture();
    for (const int32_t channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const Ref<AudioSource> source = Playing(Tone(5, channels));
        const Loudness full = Listen();
        // A mono clip's power is shared between the speakers.
        EXPECT_NEAR(full.left, channels == 1 ? 0.5 / std::sqrt(2) : 0.5, 0.06);
        EXPECT_NEAR(full.right, full.left, 0.001);

        // Pitch multiplies the frequency: 400 Hz at 1.5 is heard at 600 Hz, and nothing may be
        // left at 400 Hz.
        source->pitch = 1.5f;
        source->volume = 0.25f;
        EXPECT_NEAR(Listen(600).total(), full.total() / 4, 0.003);
        EXPECT_LT(Listen(400).total(), 0.003);

        source->pan = -1;
        const Loudness panned = Listen(600);
        EXPECT_GT(panned.left, 0.1);
        EXPECT_LT(panned.right, 0.001);

        source->mute = true;
        EXPECT_LT(Listen(600).total(), 0.001);
        source->mute = false;
        EXPECT_GT(Listen(600).total(), 0.1);

        // Destroying the object silences its source, which also keeps it out of the next pass's
        // measurements.
        DestroyNow(source->sceneObject());
        EXPECT_LT(Listen(600).total(), 0.001);
    }
}

TEST_F(Sound, GroupsScaleWhatIsRoutedThroughThem)
{
    const Ref<AudioMixer> mixer = Create<AudioMixer>();
    WriteFields(*mixer, Json::Parse(R"({"groups": [{"path": "Master/Music", "volume": 0.5}, {"path": "Master/UI"}]})"));
    // The groups are looked up only after the loaded fields have been taken in here.
    mixer->OnFieldsLoaded();
    EXPECT_FALSE(mixer->FindGroup("Master/Speech"));

    Service<Audio>().StartCapture();
    const Ref<AudioSource> source = Playing(Tone(5));
    const double full = Listen().total();
    // Volumes multiply along the path: 0.5 for the music group times 0.4 for the master gives 0.2.
    source->outputGroup = mixer->FindGroup("Master/Music");
    mixer->FindGroup("Master")->SetVolume(0.4f);
    EXPECT_NEAR(Listen().total(), full * 0.2, 0.003);
    // 3 counts as 1, which leaves the music group's own 0.5.
    mixer->FindGroup("Master")->SetVolume(3);
    EXPECT_NEAR(Listen().total(), full * 0.5, 0.003) << "a group is at most at full volume";
}

TEST_F(Sound, ASpatialSoundFadesWithDistanceAndComesFromItsSide)
{
    Service<Audio>().StartCapture();
    const Ref<Transform> ear = SceneObject::Create("ear")->AddComponent<AudioListener>()->transform();
    ear->SetPosition({10, 0, 0});
    const Ref<AudioSource> source = Playing(Tone(5));
    source->spatialBlend = 1;
    source->minDistance = 2;
    source->maxDistance = 10;
    source->rolloffCurve = Curve::Linear(0, 1, 1, 0.5f);
    // One unit to the right of the ear is inside the minimum distance of 2, so the right side
    // gives the full gain that later gains are compared with.
    source->transform()->SetPosition({11, 0, 0});
    const Loudness near = Listen();
    EXPECT_LT(near.left, near.right / 100);

    source->transform()->SetPosition({16, 0, 0});
    // Turned half around, the ear has the source on its left. At distance 6, inverse gives 2 / 6,
    // linear (10 - 6) / (10 - 2) = 0.5, and the custom curve, read at 6 / 10, gives 1 - 0.5 * 0.6
    // = 0.7.
    ear->SetEulerAngles({0, 180, 0});
    for (const auto& [rolloff, gain] :
         {std::pair{AudioRolloff::Inverse, 1.0 / 3}, {AudioRolloff::Linear, 0.5}, {AudioRolloff::Custom, 0.7}}) {
        source->rolloff = rolloff;
        EXPECT_NEAR(Listen().left, near.right * gain, 0.005);
    }
    // Past its farthest distance a sound keeps the gain that it has there.
    source->transform()->SetPosition({25, 0, 0});
    // The distance is 15 but counts as 10, so the inverse gain is 2 / 10 = 0.2.
    source->rolloff = AudioRolloff::Inverse;
    EXPECT_NEAR(Listen().left, near.right * 0.2, 0.005);

    // A full spread takes away the direction, and both speakers get the same.
    source->spreadCurve = Curve::Constant(0, 1, 1);
    const Loudness spread = Listen();
    EXPECT_NEAR(spread.left, spread.right, 0.001);
}

TEST_F(Sound, TheNewestListenerThatIsSwitchedOnHears)
{
    Service<Audio>().StartCapture();
    const Ref<AudioListener> ear = SceneObject::Create("ear")->AddComponent<AudioListener>();
    ear->transform()->SetPosition({10, 0, 0});
    const Ref<AudioListener> other = SceneObject::Create("other")->AddComponent<AudioListener>();
    other->transform()->SetPosition({12, 0, 0});
    // The source stands midway, at distance 1 from both listeners, so only the side it is heard on
    // tells which of them hears.
    const Ref<AudioSource> source = Playing(Tone(5));
    source->spatialBlend = 1;
    source->transform()->SetPosition({11, 0, 0});
    // To the other's left, and to the first ear's right once the other is switched off.
    const Loudness byOther = Listen();
    EXPECT_LT(byOther.right, byOther.left / 100);
    other->SetEnabled(false);
    const Loudness byEar = Listen();
    EXPECT_LT(byEar.left, byEar.right / 100);
}

TEST_F(Sound, EveryOneOf132SourcesIsHeard)
{
    Service<Audio>().StartCapture();
    const Ref<AudioClip> clip = Tone(5);
    const Ref<AudioSource> alone = Playing(clip);
    const double full = Listen().total();
    alone->Stop();
    for (int i = 0; i < 132; ++i) {
        Playing(clip)->volume = 1.0f / 132;
    }
    // All 132 start together and in phase, so their shares add up to the lone source's loudness.
    // The tolerance is below one share, full / 132, so a single missing source fails the test.
    EXPECT_NEAR(Listen().total(), full, full / 300);
}

TEST_F(Sound, OnTheRealClockAClipEndsWithOrWithoutASoundCard)
{
    Clock::StartReal();
    const Ref<AudioSource> source = Playing(Tone(0.05));
    source->mute = true;
    // The sleeps let real time pass; the limit of 2000 rounds, at least 10 s, keeps a clip that
    // never ends from hanging the test.
    for (int frame = 0; frame < 2000 && source->isPlaying(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        RunFrames();
    }
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Sound, OnTheRealClockTheSoundCardIsLookedForOnceHoweverManySoundsPlay)
{
    // The card is looked for at the first sound alone: a machine without one says so once, and plays the rest silent.
    Clock::StartReal();
    for (int sound = 0; sound < 4; ++sound) {
        Playing(Tone(0.05))->mute = true;
        RunFrames();
    }
    // At most one, as a machine that has a device logs none.
    EXPECT_LE(log.Take("No sound device was found"), 1);
}

TEST_P(Playback, LastsAsLongAsTheClipWhateverTheTimeScale)
{
    Time::SetScale(0);
    const Ref<AudioSource> source = Playing(Tone(1));
    // At double pitch the 1 s clip lasts 0.5 s, between the checks at 0.45 s and 0.6 s, though
    // scaled time stands still.
    source->pitch = 2;
    EXPECT_TRUE(source->isPlaying());
    RunSeconds(0.45);
    EXPECT_TRUE(source->isPlaying());
    RunSeconds(0.15);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

TEST_P(Playback, PausesSeeksAndLoops)
{
    const Ref<AudioSource> source = Playing(Tone(1));
    source->loop = true;
    RunSeconds(1.3);
    const float pausedAt = source->time();
    // 1.3 s into a looping 1 s clip is 0.3 s into its second round, give or take two frames.
    EXPECT_NEAR(pausedAt, 0.3f, 2 * kFrame);

    source->Pause();
    RunSeconds(0.5);
    source->Play();
    Application::SetPaused(true);
    RunSeconds(0.5);
    Application::SetPaused(false);
    // Neither the source's pause nor the application's may move the position, so the match is
    // exact.
    EXPECT_EQ(source->time(), pausedAt);
    RunSeconds(0.2);
    EXPECT_NEAR(source->time(), 0.5f, 3 * kFrame);

    // 0.9 s plus 0.2 s passes the end at 1 s, and without the loop the source stops there.
    source->SetTime(0.9f);
    source->loop = false;
    RunSeconds(0.2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(Playback, EndsWithItsClipOrWhenDisabled)
{
    const Ref<AudioSource> orphaned = Playing(Tone(1));
    const Ref<AudioSource> disabled = Playing(Tone(1));
    const Ref<AudioSource> empty = Playing(Tone(0));
    const Ref<AudioSource> swapped = Playing(Tone(1));
    // A clip of no length has to end even when looped, as there is nothing to repeat.
    empty->loop = true;
    RunFrames(2);
    DestroyNow(orphaned->clip());
    disabled->SetEnabled(false);
    // Playing while disabled does not start the sound; once enabled again below, the source plays
    // without a further call.
    disabled->Play();
    // Another clip waits for its own play.
    swapped->SetClip(Tone(1));
    RunFrames();
    EXPECT_FALSE(orphaned->isPlaying() || disabled->isPlaying() || empty->isPlaying() || swapped->isPlaying());
    EXPECT_EQ(swapped->time(), 0);

    disabled->SetEnabled(true);
    RunFrames(2);
    EXPECT_TRUE(disabled->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(SilentAndMixed, Playback, testing::Bool());

TEST(SoundData, DecodesAWaveFileAndRefusesDamage)
{
    using namespace std::string_view_literals;
    // Two stereo frames at 8000 Hz.
    constexpr auto kWave = "RIFF\x2C\0\0\0WAVEfmt \x10\0\0\0\1\0\2\0\x40\x1F\0\0\0\x7D\0\0\4\0\x10\0"
                           "data\x08\0\0\0\1\0\xFF\xFF\xFF\x7F\0\x80"sv;
    const SoundData data = SoundData::Decode(AsBytes(kWave));
    EXPECT_EQ(data.samples, (std::vector<int16_t>{1, -1, 32767, -32768}));
    // The length counts instants, not samples: four samples in two channels are two instants.
    EXPECT_EQ(data.seconds(), 2.0 / 8000);
    EXPECT_THROW(SoundData::Decode(AsBytes(kWave.substr(0, 24))), std::runtime_error);
    EXPECT_THROW(SoundData::Decode({}), std::runtime_error);
    // A compressed file whose second block of samples is damaged, and the same whole: mono, 8000 Hz, 8192 samples of
    // 1000.
    constexpr auto kFlac = "\x66\x4c\x61\x43\x80\x00\x00\x22\x10\x00\x10\x00\x00\x00\x0b\x00\x00\x0b\x01\xf4"
                           "\x00\xf0\x00\x00\x20\x00\x3e\xbb\xe9\xba\x95\xb9\x31\x23\xa9\x63\x9b\x2c\x2d\x28"
                           "\x90\x91\xff\xf8\xc4\x08\x00\x04\x01\x20\x7d\x39\x4e\xff\xf8\xc4\x08\x01\x03\x01"
                           "\x20\x7d\x55\x36"sv;
    EXPECT_EQ(SoundData::Decode(AsBytes(kFlac)).samples, std::vector<int16_t>(8192, 1000));
    std::string damaged(kFlac);
    // One changed byte is enough: decoding throws rather than returning the samples that came
    // before the damage.
    damaged[60] = '\x3c';
    EXPECT_THROW(SoundData::Decode(AsBytes(damaged)), std::runtime_error);

    // A clip has one or two channels, and a frequency.
    for (const SoundData& unplayable :
         {SoundData{.frequency = 8000, .channels = 3}, SoundData{.frequency = 0, .channels = 1}}) {
        EXPECT_THROW(Create<AudioClip>(unplayable), std::invalid_argument) << unplayable.channels;
    }
}

/// A mono file at 8000 Hz of so many samples, each its own index.
std::string WaveOf(uint32_t count)
{
    const auto word = [](std::string& into, uint32_t number, size_t bytes) {
        for (size_t i = 0; i < bytes; ++i) {
            // The lowest byte goes first, so 8000, which is 0x1F40, is written as 0x40 then 0x1F.
            into.push_back(static_cast<char>(number >> (8 * i)));
        }
    };
    std::string wave = "RIFF";
    // The size of all that follows this field: 36 bytes of headers and two for each sample, 10036
    // for 5000 samples.
    word(wave, 36 + 2 * count, 4);
    wave += "WAVEfmt ";
    // The format's size, plain samples of one channel, the frequency, the bytes a second and an instant, their bits.
    const std::pair<uint32_t, size_t> format[] = {{16, 4}, {1, 2}, {1, 2}, {8000, 4}, {16000, 4}, {2, 2}, {16, 2}};
    for (const auto& [number, bytes] : format) {
        word(wave, number, bytes);
    }
    wave += "data";
    word(wave, 2 * count, 4);
    for (uint32_t sample = 0; sample < count; ++sample) {
        word(wave, sample, 2);
    }
    return wave;
}

TEST(SoundData, RefusesASoundOfMoreSamplesThanItsMostAndClonesWhole)
{
    constexpr uint32_t kMost = 5000;
    const SoundData longest = SoundData::Decode(AsBytes(WaveOf(kMost)), kMost);
    // Stops the test here on a mismatch, since the next line reads the last element.
    ASSERT_EQ(longest.samples.size(), kMost);
    EXPECT_EQ(longest.samples.back(), kMost - 1);
    // The limit itself is allowed, and one sample more is refused instead of being cut off.
    EXPECT_THROW(SoundData::Decode(AsBytes(WaveOf(kMost + 1)), kMost), std::runtime_error);

    const Ref<AudioClip> clip = Create<AudioClip>(longest);
    const Ref<AudioClip> copy = Clone(clip);
    EXPECT_EQ(copy->data().samples, longest.samples);
    EXPECT_EQ(copy->data().frequency, 8000);
}
