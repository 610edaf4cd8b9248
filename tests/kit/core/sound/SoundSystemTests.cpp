// The sound system as a player hears it: every expectation is read from the mixer's output.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/core/assets/records/AssetObject.h"
#include "kit/core/sound/PlaySettings.h"
#include "kit/core/sound/SoundAssetHost.h"
#include "kit/core/sound/UniSoundSetup.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "kit/core/sound/list/UniSoundBufferEx.h"
#include "kit/core/sound/list/UniSoundFX.h"
#include "kit/core/sound/playback/UniSoundSystemCore.h"
#include "kit/core/sound/player/SFXPlayer.h"
#include "support/engine/TestBundle.h"
#include "support/kit/KitTest.h"

#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

using namespace OrvenKit;

namespace {

constexpr double kTurn = 2 * std::numbers::pi;
/// Of full scale, in every clip.
constexpr double kAmplitude = 0.5;
/// The default volumes of the types.
constexpr double kMusic = 0.55;
constexpr double kAmbient = 0.5;
constexpr double kEffects = 0.7;
/// Within this of what is expected, a level is heard as expected.
constexpr double kNear = 0.02;

/// A sine of 16-bit samples at the output's rate, in a WAV file. Its length holds whole periods, so that it loops
/// without a click.
std::string Wav(double hertz, double seconds)
{
    // Rounding guards against a product that falls just short of a whole number, such as seconds
    // of 0.05, losing its last frame.
    const auto frames = static_cast<uint32_t>(std::lround(seconds * AudioOutput::kFrequency));
    std::string file;
    // WAV numbers are little-endian, so the low byte goes first: put(1, 2) appends the bytes 1 and
    // 0.
    const auto put = [&file](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            file.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    file += "RIFF";
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk and
    // 8 of the data chunk's head make 36, and each mono frame adds 2.
    put(36 + frames * 2, 4);
    file += "WAVEfmt ";
    // The format chunk holds 16 bytes: format 1 for plain PCM, one channel, the rate, the bytes
    // per second, the bytes per frame and the bits per sample. The order and widths are fixed by
    // the WAV format.
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(AudioOutput::kFrequency, 4);
    put(AudioOutput::kFrequency * 2, 4);
    put(2, 2);
    put(16, 2);
    file += "data";
    put(frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        // The peak is 0.5 * 32767 = 16383.5, which fits a 16-bit sample with room to spare.
        const double value = kAmplitude * 32767 * std::sin(kTurn * hertz * i / AudioOutput::kFrequency);
        // Going through int16_t keeps the two's-complement bits of a negative sample: -2 becomes
        // 0xFFFE and is written as FE FF. The bits would be lost if the negative value were
        // converted straight from floating point to unsigned.
        put(static_cast<uint16_t>(static_cast<int16_t>(std::lround(value))), 2);
    }
    return file;
}

// A test tone, known in the mixed output by its frequency. Two clips that are measured together
// need different frequencies, or neither level could be told from the other.
struct Clip {
    std::string name;
    double hertz;
    double seconds;
};

// Whole numbers of periods in 0.1 s, so that the tones do not leak into each other's measure.
const Clip kTheme{"theme", 300, 2};
const Clip kBattle{"battle", 500, 2};
const Clip kRain{"rain", 200, 2};
// One second long, and its list entry does not loop it, so the tests on speech can count on when
// it ends by itself.
const Clip kVoice{"voice", 1000, 1};
const Clip kHum{"hum", 400, 3};
const Clip kHorn{"horn", 600, 3};
const Clip kClick{"click", 700, 3};
// Half a second long, so that the sequence and chord tests can outlast it while the two-second
// tock goes on.
const Clip kTick{"tick", 800, 0.5};
const Clip kTock{"tock", 900, 2};

// A sample's file is looked up under the list's folder. A sound without a SoundType is an effect,
// and a lower Priority number means a more important sound, so horn at 10 outranks hum at 200.
// Some entries are odd on purpose: far has its distances the wrong way round, half has one
// distance, spoilt has a negative weight, and sneaky has a path that climbs out of its folder.
const std::string_view kList = R"(<Sounds FolderName="Assets/Resources">
  <Sound SFXName="theme" SoundType="Music"><Sample FileName="Sound/theme.wav" PlayType="Loop"/></Sound>
  <Sound SFXName="battle" SoundType="Music"><Sample FileName="Sound/battle.wav" PlayType="Loop"/></Sound>
  <Sound SFXName="rain" SoundType="Ambient"><Sample FileName="Sound/rain.wav" PlayType="Loop"/></Sound>
  <Sound SFXName="voice" SoundType="Speech"><Sample FileName="Sound/voice.wav"/></Sound>
  <Sound SFXName="hum"><Sample FileName="Sound/hum.wav" Priority="200"/></Sound>
  <Sound SFXName="horn"><Sample FileName="Sound/horn.wav" Priority="10"/></Sound>
  <Sound SFXName="click"><Sample FileName="Sound/click.wav"/></Sound>
  <Sound SFXName="tick"><Sample FileName="Sound/tick.wav"/></Sound>
  <Sound SFXName="tock"><Sample FileName="Sound/tock.wav"/></Sound>
  <Sound SFXName="either"><Sample FileName="Sound/hum.wav" Probability="100"/><Sample FileName="Sound/horn.wav" Probability="0"/></Sound>
  <Sound SFXName="turns"><Sample FileName="Sound/hum.wav" Probability="50"/><Sample FileName="Sound/horn.wav" Probability="50"/></Sound>
  <Sound SFXName="spoilt"><Sample FileName="Sound/hum.wav" Probability="50"/><Sample FileName="Sound/click.wav" Probability="-50"/><Sample FileName="Sound/horn.wav" Probability="50"/></Sound>
  <Sound SFXName="far" MaxDist="5" MinDist="50"><Sample FileName="Sound/click.wav" Volume="0.5" Pan="-0.25"/></Sound>
  <Sound SFXName="half" MaxDist="30"><Sample FileName="Sound/click.wav"/></Sound>
  <Sound SFXName="chord" MixType="Blend"><Sample FileName="Sound/tick.wav"/><Sample FileName="Sound/tock.wav"/></Sound>
  <Sound SFXName="sneaky"><Sample FileName="Sound/../Config.wav"/></Sound>
</Sounds>)";

/// A list of a folder of its own, which a sample of the shared default sounds leaves.
const std::string_view kExtraList = R"(<Sounds FolderName="Assets/Resources/Extra">
  <Sound SFXName="bell"><Sample FileName="Default/Sound/bell.wav"/></Sound>
</Sounds>)";

// The fixture puts pure tones where the sound list expects its files, captures the mixer's output
// and measures how strongly each tone sounds in it. An expected level is built as `full` times the
// volume of the sound's type, times the play's own volume where it has one. A test therefore
// starts sounds, lets time run and then calls Hear, which itself runs time on by four frames and
// the length of the measure.
class SoundSystem : public Testing::KitTest {
protected:
    SoundSystem()
    {
        // The lists go in with the restart, ahead of the first use of the sound system below,
        // which reads them.
        RestartWithPackage({{"Sound/Sound.xml", std::string(kList)}, {"Sound/Extra.xml", std::string(kExtraList)}});
        Testing::TestBundle clips;
        // The bundle path is the list's FolderName followed by the sample's FileName, as in
        // Assets/Resources/Sound/theme.wav. A clip stored under another path would not be found by
        // its sound.
        for (const Clip& clip : {kTheme, kBattle, kRain, kVoice, kHum, kHorn, kClick, kTick, kTock}) {
            clips.Add(
                "Assets/Resources/Sound/" + clip.name + ".wav",
                {{.type = "Engine.AudioClip", .name = clip.name, .payload = ToBytes(Wav(clip.hertz, clip.seconds))}});
        }
        // The bell has the tock's tone of 900 Hz, so tests that play it listen for kTock.
        clips.Add("Assets/Resources/Default/Sound/bell.wav",
                  {{.type = "Engine.AudioClip", .name = "bell", .payload = ToBytes(Wav(kTock.hertz, kTock.seconds))}});
        clips.Add("Assets/Resources/Default/Sound/empty_sound.wav",
                  {{.type = "Engine.AudioClip", .name = "empty_sound", .payload = ToBytes(Wav(100, 0.05))}});
        clips.UseAsBuiltIn();

        // The capture has to run before the first measurement, because Hear reads its samples from
        // it.
        Service<Audio>().StartCapture();
        // Measured while no sound of the system plays, so that the click's tone comes from the
        // bare source alone.
        full = LevelOfABareSource();
        system = UniSoundSystem::sharedInstance();
        // Reading the list reports the sample of sneaky once. Taking the line here also checks
        // that no other entry caused the same report.
        EXPECT_EQ(log.Take("Invalid sound file path: Sound/../Config.wav"), 1);
        for (const std::string_view name :
             {"theme", "battle", "rain", "voice", "hum", "horn", "click", "tick", "tock"}) {
            // The clips are prepared before a test starts, so that the timings below measure fades
            // and delays and not loading.
            EXPECT_TRUE(system->PrepareSoundFX(name, true)) << name;
        }
    }

    /// A clip played by the engine alone, at full volume, is what the levels of the sound system are measured against.
    double LevelOfABareSource()
    {
        // The source goes through the same mixer and listener as the sounds under test, so
        // whatever the engine does to a level is in the yardstick too.
        const Ref<SceneObject> object = SceneObject::Create("bare");
        const Ref<AudioSource> source = object->AddComponent<AudioSource>();
        source->SetClip(Create<AudioClip>(SoundData::Decode(ToBytes(Wav(kClick.hertz, kClick.seconds)))));
        source->loop = true;
        source->Play();
        const double level = Hear(kClick);
        // Destroyed at once, as the looping click would otherwise be heard in later measurements
        // of kClick.
        DestroyNow(object);
        return level;
    }

    static Engine::Bytes ToBytes(const std::string& text) { return {text.begin(), text.end()}; }

    /// How loud each tone is on the left and on the right in the next `seconds` of output.
    std::vector<std::array<double, 2>> HearEachSide(std::initializer_list<const Clip*> clips, double seconds = 0.1)
    {
        // Changes reach the mixer a few frames late.
        RunFrames(4);
        // Throws away what was captured up to now, the four frames above included, so that the
        // measure covers just the time that follows.
        Service<Audio>().TakeCaptured();
        RunSeconds(seconds);
        const std::vector<float> samples = Service<Audio>().TakeCaptured();
        // The samples are interleaved, left then right, so two of them make one frame.
        const double frames = static_cast<double>(samples.size()) / 2;
        std::vector<std::array<double, 2>> levels;
        for (const Clip* clip : clips) {
            // One sum for the left side and one for the right, picked below by whether the
            // sample's index is even or odd.
            std::complex<double> sums[2];
            for (size_t i = 0; i < samples.size(); ++i) {
                // Integer division gives both samples of a frame the same time: indices 6 and 7
                // are both frame 3.
                const double time = static_cast<double>(i / 2) / AudioOutput::kFrequency;
                // Correlates the output with a rotating tone of the clip's frequency. The factor 2
                // / frames makes the size of the sum the amplitude of the sine, whatever its
                // phase: a sine of 0.5 gives 0.5. In 0.1 s a tone of 300 Hz turns 30 times and one
                // of 500 Hz 50 times, so each cancels out of the other's sum. With no samples
                // captured the loop does not run and the levels are 0.
                sums[i % 2] += static_cast<double>(samples[i]) * std::polar(2 / frames, kTurn * clip->hertz * time);
            }
            levels.push_back({std::abs(sums[0]), std::abs(sums[1])});
        }
        return levels;
    }

    /// How loud each tone is in the next `seconds` of output, left and right together.
    std::vector<double> Hear(std::initializer_list<const Clip*> clips, double seconds = 0.1)
    {
        std::vector<double> levels;
        for (const std::array<double, 2>& sides : HearEachSide(clips, seconds)) {
            // The root of the summed squares, so sides of 0.3 and 0.4 give 0.5. A sound on one
            // side alone keeps that side's level.
            levels.push_back(std::hypot(sides[0], sides[1]));
        }
        return levels;
    }

    double Hear(const Clip& clip, double seconds = 0.1) { return Hear({&clip}, seconds)[0]; }

    /// Speech starts `musicFirst` seconds into the music.
    void HearTheMusicDuckedBySpeech(double musicFirst)
    {
        // A failed ASSERT here leaves just this helper; the test that called it goes on.
        ASSERT_TRUE(system->PlayMusic("theme"));
        RunSeconds(musicFirst);
        ASSERT_NE(system->PlayByName("voice"), 0);
        // The voice lasts one second, so a measure begun 0.6 s into it still falls within the
        // speech, after the music has come down.
        RunSeconds(0.6);
        // Speech divides the music's volume by 2.5, which takes it from 0.55 to 0.22 of full.
        EXPECT_NEAR(Hear(kTheme), full * kMusic / 2.5, kNear);
    }

    // The level of a bare source at full volume, both sides together, measured in the constructor.
    double full = 0;
    Ref<UniSoundSystem> system;
};

TEST_F(SoundSystem, MusicFadesInAndACrossFadeWaitsForTheOldToFadeOut)
{
    ASSERT_TRUE(system->PlayMusic("theme"));
    // Caught in the first moments of the fade-in, when the music has not yet reached three tenths
    // of its volume.
    EXPECT_LT(Hear(kTheme), full * kMusic * 0.3);
    RunSeconds(0.75);
    EXPECT_NEAR(Hear(kTheme), full * kMusic, kNear);

    // The last argument is the time in seconds that the old music takes to fade out. The new one
    // starts after that and fades in by itself.
    const int32_t next = system->CrossFadeMusic("battle", {}, 0, 1);
    RunSeconds(0.45);
    // The measure is centred about half a second into the one-second fade, once the frames that
    // Hear runs first are counted.
    const std::vector<double> halfway = Hear({&kTheme, &kBattle});
    // The tolerance is wider than kNear because the level goes on falling while it is measured.
    EXPECT_NEAR(halfway[0], full * kMusic / 2, 0.05);
    EXPECT_LT(halfway[1], 0.005);

    RunSeconds(0.5);
    // More than a second has now passed since the call, so the handle is that of the new music,
    // the id that CrossFadeMusic returned at the start.
    EXPECT_EQ(system->GetMusicHandle(), next);
    RunSeconds(0.75);
    const std::vector<double> after = Hear({&kTheme, &kBattle});
    EXPECT_LT(after[0], 0.005);
    EXPECT_NEAR(after[1], full * kMusic, kNear);
}

TEST_F(SoundSystem, AVolumeChangeInACrossFadeStillEndsTheOldMusicOnTime)
{
    ASSERT_TRUE(system->PlayMusic("theme"));
    RunSeconds(1);
    const int32_t next = system->CrossFadeMusic("battle", {}, 0, 1);
    RunSeconds(0.3);
    // The player moves the slider, which calls off the fade that was to stop the old music.
    system->SetGlobalVolume(SoundType::Music, 0.8F);
    // This fade falls 0.3 s into the one-second cross-fade, while the old music is still sounding.
    // It may change the volume but must not keep the old music alive or lose the new one.
    system->FadeMusicTo(0.8F, 0.1F);
    RunSeconds(1);
    EXPECT_EQ(system->GetMusicHandle(), next);
    RunSeconds(1);
    const std::vector<double> after = Hear({&kTheme, &kBattle});
    EXPECT_LT(after[0], 0.005);
    // The new music comes in at the volume that the slider was left at, not at the default 0.55.
    EXPECT_NEAR(after[1], full * 0.8, kNear);
}

TEST_F(SoundSystem, ASliderMovedThroughAWholeCrossFadeStillEndsTheOldMusic)
{
    ASSERT_TRUE(system->PlayMusic("theme"));
    RunSeconds(1);
    // The old music would end after half a second, so the slider's sixty moves below cover that
    // moment and not just the time before it.
    const int32_t next = system->CrossFadeMusic("battle", {}, 0, 0.5F);
    // Each move calls the fade off again, up to and past the moment that the old music was to end.
    for (int frame = 0; frame < 60; ++frame) {
        system->SetGlobalVolume(SoundType::Music, 0.8F);
        system->FadeMusicTo(0.8F, 0.1F);
        RunFrames();
    }
    RunSeconds(2);
    EXPECT_EQ(system->GetMusicHandle(), next);
    const std::vector<double> after = Hear({&kTheme, &kBattle});
    EXPECT_LT(after[0], 0.005);
    EXPECT_NEAR(after[1], full * 0.8, kNear);
}

TEST_F(SoundSystem, ASecondCrossFadeCallsOffTheFirst)
{
    ASSERT_TRUE(system->PlayMusic("theme"));
    RunSeconds(1);
    // The battle music is due after one second, and the second call comes 0.2 s in, before it has
    // begun.
    system->CrossFadeMusic("battle", {}, 0, 1);
    RunSeconds(0.2);
    system->CrossFadeMusic("", {}, 0, 0.1F);
    // Long enough for a battle music left over from the first call to have started and be heard.
    RunSeconds(2.5);
    EXPECT_TRUE(system->IsMusicFinished());
    const std::vector<double> after = Hear({&kTheme, &kBattle});
    EXPECT_LT(after[0], 0.005);
    EXPECT_LT(after[1], 0.005);
}

TEST_F(SoundSystem, AListenerMayStartAnotherCrossFadeFromInsideTheOne)
{
    ASSERT_TRUE(system->PlayMusic("theme"));
    RunSeconds(1);
    int32_t again = 0;
    UniSoundSystem::onVolumeChanged().Add(system, [&](SoundTypeMask) {
        // The inner cross-fade can change volumes and so call this listener again. The check lets
        // it start one cross-fade; without it the calls could nest without end.
        if (again == 0) {
            again = system->CrossFadeMusic("battle", {}, 0, 0.5F);
        }
    });
    // The listener runs on the volume changes that this cross-fade brings, and its own call then
    // takes over. The rain, asked for first, must not be heard.
    system->CrossFadeMusic("rain", {}, 0, 0.5F);
    RunSeconds(2.5);
    EXPECT_NE(again, 0);
    EXPECT_EQ(system->GetMusicHandle(), again);
    const std::vector<double> after = Hear({&kTheme, &kBattle, &kRain});
    EXPECT_LT(after[0], 0.005);
    EXPECT_NEAR(after[1], full * kMusic, kNear);
    EXPECT_LT(after[2], 0.005);
}

TEST_F(SoundSystem, SpeechDucksTheRestUntilItEndsOrIsStopped)
{
    ASSERT_TRUE(system->PlayMusic("theme"));
    ASSERT_TRUE(system->PlayAmbient("rain"));
    // Looped, because the hum's three seconds are shorter than the two passes below, which take
    // more than five with the second before them.
    ASSERT_NE(system->PlayByName("hum", PlaySettings{.loop = true}), 0);
    RunSeconds(1);

    // The first pass lets the voice run out and the second cuts it short. Both have to bring the
    // same volumes back, and the second also shows that ducking works again after a full recovery.
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "ended");
        ASSERT_NE(system->PlayByName("voice"), 0);
        RunSeconds(0.5);
        const std::vector<double> ducked = Hear({&kTheme, &kRain, &kHum, &kVoice});
        // Music and ambience are divided by 2.5, giving 0.22 and 0.2 of full. Effects are divided
        // by just 1.2, giving about 0.58, and speech itself plays at full volume.
        EXPECT_NEAR(ducked[0], full * kMusic / 2.5, kNear);
        EXPECT_NEAR(ducked[1], full * kAmbient / 2.5, kNear);
        EXPECT_NEAR(ducked[2], full * kEffects / 1.2, kNear);
        EXPECT_NEAR(ducked[3], full, kNear);

        if (stopped) {
            system->StopSpeech();
        }
        // In the first pass about 0.4 s of the voice is left, so around 1.1 s remain for the
        // volumes to come back.
        RunSeconds(1.5);
        const std::vector<double> back = Hear({&kTheme, &kRain, &kHum, &kVoice});
        EXPECT_NEAR(back[0], full * kMusic, kNear);
        EXPECT_NEAR(back[1], full * kAmbient, kNear);
        EXPECT_NEAR(back[2], full * kEffects, kNear);
        EXPECT_LT(back[3], 0.005);
    }
}

// Speech stopped brings the music back over half a second, twice as fast as speech that ends by itself.
TEST_F(SoundSystem, StoppedSpeechGivesTheMusicBackInHalfASecond)
{
    ASSERT_TRUE(system->PlayMusic("theme"));
    RunSeconds(1);
    ASSERT_NE(system->PlayByName("voice"), 0);
    RunSeconds(0.5);
    system->StopSpeech();
    // Half a second and a little more, so a return that took the full second of speech ending by
    // itself would fail here.
    RunSeconds(0.55);
    EXPECT_NEAR(Hear(kTheme), full * kMusic, kNear);
}

TEST_F(SoundSystem, TheLeastImportantEffectGivesUpItsChannel)
{
    // Five of the channels are not open to effects, so this is the number of effects that can
    // sound at once.
    constexpr int32_t kEffectChannels = UniSoundSystemCore::kChannelCount - 5;
    std::vector<int32_t> hums;
    for (int32_t i = 0; i < kEffectChannels; ++i) {
        // The hums start in the same frame and run in step, so their tones add up. At a volume of
        // 1 / kEffectChannels each, all of them together sound like one hum at full effect volume.
        hums.push_back(system->PlayByName("hum", PlaySettings{.volume = 1.0F / kEffectChannels, .loop = true}));
        ASSERT_NE(hums.back(), 0);
    }
    // The channels are full now. Click and horn both outrank the hum's priority of 200, so each
    // takes its channel from a hum.
    const int32_t click = system->PlayByName("click", PlaySettings{.loop = true});
    ASSERT_NE(click, 0);
    const int32_t horn = system->PlayByName("horn", PlaySettings{.loop = true});
    ASSERT_NE(horn, 0);

    const std::vector<double> heard = Hear({&kHum, &kClick, &kHorn});
    // Two hums gave up their channels, so two shares of the summed tone are missing.
    EXPECT_NEAR(heard[0], full * kEffects * (kEffectChannels - 2) / kEffectChannels, kNear);
    EXPECT_NEAR(heard[1], full * kEffects, kNear);
    EXPECT_NEAR(heard[2], full * kEffects, kNear);
    EXPECT_EQ(std::ranges::count_if(hums, [&](int32_t hum) { return system->IsSoundFinished(hum); }), 2);
}

TEST_F(SoundSystem, ApplyBringsBackEverySoundThatWasCaptured)
{
    const int32_t hum = system->PlayByName("hum", PlaySettings{.loop = true});
    const int32_t horn = system->PlayByName("horn", PlaySettings{.loop = true});
    RunSeconds(0.2);
    const Shared<SystemStateBlock> state = system->Capture();
    system->StopAll(false);
    EXPECT_LT(Hear({&kHum, &kHorn})[0], 0.005);

    // The sounds return under the ids they had, so handles taken before the capture stay good.
    EXPECT_TRUE(system->Apply(state));
    EXPECT_FALSE(system->IsSoundFinished(hum));
    EXPECT_FALSE(system->IsSoundFinished(horn));
    for (const double level : Hear({&kHum, &kHorn})) {
        EXPECT_NEAR(level, full * kEffects, kNear);
    }

    // Muted effects cannot come back, and Apply says so.
    system->SetMute(SoundType::Normal, true);
    // Apply was called while the captured hum was sounding. The hum is finished afterwards, so a
    // refused Apply does not leave the earlier sound running.
    EXPECT_FALSE(system->Apply(state));
    EXPECT_TRUE(system->IsSoundFinished(hum));
}

TEST_F(SoundSystem, ASoundOfTwoSamplesWeighted100And0AlwaysPlaysTheFirst)
{
    for (int play = 0; play < 4; ++play) {
        const int32_t id = system->PlayByName("either");
        ASSERT_NE(id, 0);
        const std::vector<double> heard = Hear({&kHum, &kHorn});
        // The hum has to be clearly there, so half of its level is enough to tell which sample was
        // chosen.
        EXPECT_GT(heard[0], full * kEffects / 2);
        EXPECT_LT(heard[1], 0.005);
        system->StopSound(id);
    }
    // The sample whose path climbs out of its folder is refused, and its sound then has no id to
    // be played by.
    EXPECT_EQ(system->GetSFXID("sneaky"), 0);
}

TEST_F(SoundSystem, TwoSamplesOfEqualWeightTakeTurns)
{
    std::string played;
    for (int play = 0; play < 6; ++play) {
        const int32_t id = system->PlayByName("turns");
        ASSERT_NE(id, 0);
        const std::vector<double> heard = Hear({&kHum, &kHorn});
        // An m stands for the hum and an h for the horn, whichever is louder in this play.
        played += heard[0] > heard[1] ? "m" : "h";
        system->StopSound(id);
    }
    // Either sample may come first, but after that they must alternate strictly. A random draw of
    // equal weights would soon give the same one twice.
    EXPECT_TRUE(played == "mhmhmh" || played == "hmhmhm") << played;
}

// The click's weight of -50 must count as none at all: hum and horn have to take turns just as in
// the sound without the click.
TEST_F(SoundSystem, ASampleOfNegativeWeightIsNeverChosen)
{
    std::string played;
    for (int play = 0; play < 6; ++play) {
        const int32_t id = system->PlayByName("spoilt");
        ASSERT_NE(id, 0);
        const std::vector<double> heard = Hear({&kHum, &kClick, &kHorn});
        // The click is looked for first, so that it shows up as a c even when one of the other two
        // is heard as well.
        played += heard[1] > full * kEffects / 2 ? "c" : heard[0] > heard[2] ? "m" : "h";
        system->StopSound(id);
    }
    EXPECT_TRUE(played == "mhmhmh" || played == "hmhmhm") << played;
}

TEST_F(SoundSystem, AListsDistancesMakeASoundOneInSpaceOnlyWithBoth)
{
    const Shared<UniSoundFX> far = system->GetSFXInfo("far");
    ASSERT_TRUE(far);
    EXPECT_TRUE(far->is3D);
    EXPECT_EQ(std::pair(far->minDist, far->maxDist), std::pair(5.0F, 50.0F)) << "whichever way round they are written";
    EXPECT_EQ(std::pair(far->samples.at(0).volume, far->samples.at(0).pan), std::pair(0.5F, -0.25F));
    // This entry has a MaxDist and no MinDist, and one distance alone leaves the sound flat.
    EXPECT_FALSE(system->GetSFXInfo("half")->is3D);
}

TEST_F(SoundSystem, ASoundOfTheListPlayedWithoutAPlaceIsNotOneInSpace)
{
    const int32_t id = system->PlaySFX("far");
    ASSERT_NE(id, 0);
    // The list makes far a sound in space, but this play gave no position. The instance is
    // therefore flat, and moving it answers false.
    EXPECT_FALSE(system->UpdateFX3dPose(id, Vector3(30, 0, 0), std::nullopt, true)) << "it has no place to move from";
}

TEST_F(SoundSystem, AFilePlayedByNameIsOneInSpaceOnlyWithAPlaceAndADistanceRange)
{
    struct Case {
        const char* what;
        std::optional<Vector3> position;
        std::optional<Vector2> range;
        bool inSpace;
    };
    // The first is played flat: what the others are heard against.
    double flat = 0;
    for (const Case& c : {Case{"flat", std::nullopt, std::nullopt, false},
                          {"placed within its range", Vector3(30, 0, 0), Vector2(5, 50), true},
                          {"placed without a range", Vector3(30, 0, 0), std::nullopt, false},
                          {"placed with its range the wrong way round", Vector3(30, 0, 0), Vector2(50, 5), false},
                          {"a range without a place", std::nullopt, Vector2(5, 50), false}}) {
        // Played straight from a path without an entry in a list, so the place and the range can
        // come from the call alone.
        const int32_t id = system->PlayByFileName(
            "Default/Sound/bell.wav", {.type = SoundType::Normal, .position = c.position, .range = c.range});
        ASSERT_NE(id, 0) << c.what;
        const double heard = Hear(kTock);
        // Zero means that nothing has been measured yet. The first case is stored and then
        // compared with itself, which passes, so the flat case has to stay first in the list.
        if (flat == 0) {
            flat = heard;
        }
        if (c.inSpace) {
            // At distance 30 in a range of 5 to 50 the sound must be weaker than the flat one by a
            // margin that measuring noise does not reach.
            EXPECT_LT(heard, flat - 0.01) << c.what << ": heard from afar";
        } else {
            EXPECT_NEAR(heard, flat, 0.005) << c.what << ": heard as if near";
        }
        // The answer to a move tells the same thing in another way: it succeeds just for a sound
        // that was started in space.
        EXPECT_EQ(system->UpdateFX3dPose(id, Vector3(40, 0, 0), std::nullopt, true), c.inSpace) << c.what;
        system->StopSound(id);
        // Gives the stopped sound time to leave the output, as the next case listens for the same
        // tone.
        RunSeconds(0.2);
    }
}

TEST_F(SoundSystem, APlayerPlaysItsSequenceOneSoundAfterTheOther)
{
    const Ref<SFXPlayer> player = SceneObject::Create("drum")->AddComponent<SFXPlayer>();
    const Ref<SFXPlayer> other = SceneObject::Create("other")->AddComponent<SFXPlayer>();
    EXPECT_TRUE(player->IsFinished("tick")) << "nothing was played";
    player->SetSequenceMode(true);
    EXPECT_TRUE(player->Play("tick"));
    // The tock waits one second counted from the end of the tick. The tick lasts half a second, so
    // the tock is due about 1.5 s after the start.
    EXPECT_TRUE(player->bindSFXContainer().AddSeqNode("tock", 1));
    std::vector<double> heard = Hear({&kTick, &kTock});
    EXPECT_NEAR(heard[0], full * kEffects, kNear);
    EXPECT_LT(heard[1], 0.005);

    RunSeconds(0.6);
    heard = Hear({&kTick, &kTock});
    EXPECT_LT(heard[0], 0.005) << "the first is over";
    EXPECT_LT(heard[1], 0.005) << "and the second waits a second after it";
    // With the earlier waits and measures this passes 1.5 s, so the tock has begun, and its two
    // seconds leave enough for the checks after the swap.
    RunSeconds(0.8);
    heard = Hear({&kTick, &kTock});
    EXPECT_NEAR(heard[1], full * kEffects, kNear);

    // The players exchange their sequences while the tock is sounding. The container must then
    // name its new holder's transform as owner, and stopping the old holder must not reach the
    // sound.
    other->Swap(*player);
    EXPECT_EQ(other->bindSFXContainer().owner(), other->transform());
    player->StopAll();
    EXPECT_NEAR(Hear(kTock), full * kEffects, kNear) << "the sequence went with the swap";
    other->StopAll();
    EXPECT_LT(Hear(kTock), 0.005);
}

TEST_F(SoundSystem, APlayerPlaysAtOnceAsAnEffectWhateverTheSoundsType)
{
    const Ref<SFXPlayer> player = SceneObject::Create("radio")->AddComponent<SFXPlayer>();
    // Outside sequence mode the player ignores that the list calls the rain ambient, so it is
    // heard at 0.7 of full. The sequence below plays it at 0.5.
    ASSERT_TRUE(player->Play("rain", false));
    RunSeconds(1);
    EXPECT_NEAR(Hear(kRain), full * kEffects, kNear) << "at the effects' volume, not the ambient sounds'";
    player->StopAll();

    player->SetSequenceMode(true);
    ASSERT_TRUE(player->Play("rain", false));
    RunSeconds(1);
    EXPECT_NEAR(Hear(kRain), full * kAmbient, kNear) << "a sequence plays each sound as its list says";
}

// The list's folder is Assets/Resources/Extra, but its sample begins with Default/ and is found
// under Assets/Resources/Default.
TEST_F(SoundSystem, AListsDefaultSoundIsFoundOutsideTheListsOwnFolder)
{
    ASSERT_TRUE(system->LoadBank(ProjectPath::GetAssetRoot() + "/Sound/Extra.xml", false));
    ASSERT_TRUE(system->PrepareSoundFX("bell", true));
    ASSERT_NE(system->PlayByName("bell"), 0);
    EXPECT_NEAR(Hear(kTock), full * kEffects, kNear);
}

TEST_F(SoundSystem, AListThatCannotBeReadIsNotReportedAsLoaded)
{
    EXPECT_FALSE(system->LoadBank(ProjectPath::GetAssetRoot() + "/Sound/Missing.xml", true));
    // A list that fails to load must not take the sounds already known with it.
    EXPECT_NE(system->GetSFXID("theme"), 0);
    EXPECT_TRUE(system->LoadBank(ProjectPath::soundListFilePath(), true));
    // Reading the main list again reports the sample of sneaky again, so the line is taken from
    // the log here too.
    log.Take("Invalid sound file path: Sound/../Config.wav");
}

} // namespace

TEST_F(SoundSystem, APlayThatFindsNoChannelAnswersNothingButKeepsTheIdItWasGiven)
{
    // Sounds of priority 0 never give up their channel.
    for (int32_t i = 0; i < UniSoundSystemCore::kChannelCount - 5; ++i) {
        ASSERT_NE(system->PlayByName("hum", PlaySettings{.loop = true, .priority = 0}), 0);
    }
    const int32_t horn = system->GetSFXID("horn");
    // Starts at -1, a value that neither call is expected to leave, so the checks show that Play
    // wrote to it.
    int32_t id = -1;
    // The play fails for want of a channel, yet the id that the caller asked to reuse is still
    // written back. The next call names no id and gets 0.
    EXPECT_EQ(system->core().Play(horn, id, PlaySettings{.reuseInstId = 500}), HSndErr::FAIL);
    EXPECT_EQ(id, 500);
    EXPECT_EQ(system->core().Play(horn, id), HSndErr::FAIL);
    EXPECT_EQ(id, 0);
    // PlayByName has one value for both id and outcome, so a failure has to be 0 even when the
    // caller gave an id.
    EXPECT_EQ(system->PlayByName("horn", PlaySettings{.reuseInstId = 501}), 0) << "the system answers 0 for a failure";
}

TEST_F(SoundSystem, ASoundMovedTwiceToOnePlaceBeforeAFrameStillGoesThere)
{
    const int32_t id = system->Play3DSFX("click", Vector3(0, 0, 0), 1, 50);
    ASSERT_NE(id, 0);
    // Lets the start settle, so that the moves below are changes to a sound that is already
    // playing.
    RunFrames(1);
    system->UpdateSFXInstancePos(id, Vector3(5, 0, 0));
    // The second call asks for the place the sound is already bound for. Treating it as no change
    // must not drop the first move, which has not yet reached the source.
    system->UpdateSFXInstancePos(id, Vector3(5, 0, 0));
    RunFrames(1);
    EXPECT_EQ(system->GetCurrentAudioSource(id)->transform()->position(), Vector3(5, 0, 0));
}

TEST_F(SoundSystem, AMutedTypeFallsSilentAtOnceAndComesBackAlone)
{
    ASSERT_TRUE(system->PlayMusic("theme"));
    ASSERT_TRUE(system->PlayAmbient("rain"));
    RunSeconds(1);
    system->SetMute(SoundType::Music, true);
    system->SetMute(SoundType::Ambient, true);
    // No time is run between the muting and this measure beyond the few frames in Hear, so a slow
    // fade to silence would fail.
    for (const double level : Hear({&kTheme, &kRain})) {
        EXPECT_LT(level, 0.005);
    }

    // The music comes back; the ambience stays muted, and a new play of it is not heard.
    system->SetMute(SoundType::Music, false);
    // Both types are started again in the same way, so the difference heard below comes from the
    // mute alone.
    system->CrossFadeMusic("theme", {}, 0, 0.1F);
    system->CrossFadeAmbient("rain", 0, 0.1F);
    RunSeconds(1);
    const std::vector<double> after = Hear({&kTheme, &kRain});
    EXPECT_NEAR(after[0], full * kMusic, kNear);
    EXPECT_LT(after[1], 0.005);
}

TEST_F(SoundSystem, AnEffectFadedToItsEndStopsThereWhileOtherKindsDoNotFade)
{
    const int32_t hum = system->PlayByName("hum", PlaySettings{.loop = true});
    ASSERT_NE(hum, 0);
    ASSERT_TRUE(system->PlayAmbient("rain"));
    RunSeconds(0.2);
    system->FadeSFXToEnd(hum, 0.5F);
    // The ambient sound's id is valid, but this call fades effects and must leave the rain
    // untouched.
    system->FadeSFXToEnd(system->GetAmbientHandle(), 0.5F);
    RunSeconds(1);
    EXPECT_TRUE(system->IsSoundFinished(hum));
    EXPECT_FALSE(system->IsAmbientFinished());
    const std::vector<double> after = Hear({&kHum, &kRain});
    EXPECT_LT(after[0], 0.005);
    EXPECT_NEAR(after[1], full * kAmbient, kNear);
}

TEST_F(SoundSystem, AnEffectsFadeToItsEndLastsAtMostThreeSeconds)
{
    const int32_t slow = system->PlayByName("hum", PlaySettings{.loop = true});
    // Ten seconds are asked for and three are granted: the hum is still there at 2.9 s and gone by
    // 3.1 s.
    system->FadeSFXToEnd(slow, 10);
    RunSeconds(2.9);
    EXPECT_FALSE(system->IsSoundFinished(slow));
    RunSeconds(0.2);
    EXPECT_TRUE(system->IsSoundFinished(slow));
}

// The sound system's frames are smoothed; a hitch that reaches it whole still takes at most a tenth of a second off a
// fade to the end, which the player hears through rather than as a cut.
TEST_F(SoundSystem, AHitchTakesAtMostATenthOfASecondOffAFadeToTheEnd)
{
    const int32_t hum = system->PlayByName("hum", PlaySettings{.loop = true});
    ASSERT_NE(hum, 0);
    RunSeconds(0.2);
    system->FadeSFXToEnd(hum, 0.5F);
    for (int hitch = 0; hitch < 3; ++hitch) {
        // Three hitches of a second each may take off at most 3 * 0.1 = 0.3 s together, which is
        // less than the fade's half second. Counted whole, the first one would already end the
        // hum.
        system->ManualUpdate(1);
    }
    EXPECT_FALSE(system->IsSoundFinished(hum));
    RunSeconds(1);
    EXPECT_TRUE(system->IsSoundFinished(hum));
}

TEST_F(SoundSystem, AFadeToAVolumeOutsideZeroToOneIsRefused)
{
    ASSERT_TRUE(system->PlayMusic("theme"));
    RunSeconds(1);
    // The values are ignored, not clamped. Clamping would leave the music at full volume or
    // silent, and the measure below expects it unchanged at 0.55.
    system->FadeMusicTo(2, 0.1F);
    system->FadeMusicTo(-1, 0.1F);
    RunSeconds(0.5);
    EXPECT_NEAR(Hear(kTheme), full * kMusic, kNear);
}

TEST_F(SoundSystem, EveryWayOfStoppingReachesASoundStillWaitingToStart)
{
    struct Case {
        std::string_view stop;
        std::function<void(int32_t)> run;
    };
    for (const Case& c : {Case{"all", [&](int32_t) { system->StopAll(); }},
                          Case{"effects", [&](int32_t) { system->StopNormalSounds(); }},
                          Case{"effects by type", [&](int32_t) { system->Stop(SoundType::Normal); }},
                          Case{"by id", [&](int32_t id) { system->StopSound(id); }}}) {
        SCOPED_TRACE(c.stop);
        // The tag shows that stops which name no tag also reach a tagged sound.
        const int32_t posted = system->PostSound("hum", false, 0.5F, PlaySettings{.loop = true, .tag = 3});
        ASSERT_NE(posted, 0);
        EXPECT_FALSE(system->IsSoundFinished(posted));
        c.run(posted);
        EXPECT_TRUE(system->IsSoundFinished(posted));
        // Runs past the half-second delay, so a post that was merely marked as finished but still
        // started would be heard.
        RunSeconds(1);
        EXPECT_LT(Hear(kHum), 0.005);
    }
}

TEST_F(SoundSystem, StoppingOneKindLeavesTheOthersPlaying)
{
    for (const SoundType type : {SoundType::Music, SoundType::Ambient, SoundType::Speech}) {
        SCOPED_TRACE(static_cast<int>(type));
        // A stopped music is let go, and a cross-fade loads it again before it plays.
        system->CrossFadeMusic("theme", {}, 0, 0.1F);
        system->CrossFadeAmbient("rain", 0, 0.1F);
        // Looped because the voice lasts one second, and it has to outlast the wait of half a
        // second, the stop and the further wait of 1.5 s.
        ASSERT_NE(system->PlayByName("voice", PlaySettings{.loop = true}), 0);
        RunSeconds(0.5);
        system->Stop(type);
        RunSeconds(1.5);
        const std::vector<double> heard = Hear({&kTheme, &kRain, &kVoice});
        // Compared both ways: the stopped type must be silent and the other two must not be.
        // Sounds ducked by the speech still count as heard, since the check is against silence and
        // not against their full level.
        EXPECT_EQ(heard[0] < 0.005, type == SoundType::Music);
        EXPECT_EQ(heard[1] < 0.005, type == SoundType::Ambient);
        EXPECT_EQ(heard[2] < 0.005, type == SoundType::Speech);
        system->StopAll();
    }
}

TEST_F(SoundSystem, AVolumeSetOnASoundStillWaitingIsTheOneItStartsWith)
{
    const int32_t posted = system->PostSound("hum", false, 0.2F, PlaySettings{.loop = true});
    ASSERT_TRUE(system->SetVolume(posted, 0.5F));
    RunSeconds(0.5);
    // The hum starts at the volume set while it waited: 0.7 * 0.5 = 0.35 of full.
    EXPECT_NEAR(Hear(kHum), full * kEffects * 0.5, kNear);
}

TEST_F(SoundSystem, ASoundWaitingWhenTheSystemIsSuspendedStartsOnceItResumes)
{
    const int32_t posted = system->PostSound("hum", false, 0.2F, PlaySettings{.loop = true});
    system->SuspendSystem();
    // The delay of 0.2 s would have run out in this time, so the silence shows that the suspended
    // system does not start the sound.
    RunSeconds(0.5);
    EXPECT_LT(Hear(kHum), 0.005);
    system->ResumeSystem();
    RunSeconds(0.5);
    EXPECT_NEAR(Hear(kHum), full * kEffects, kNear);
    EXPECT_FALSE(system->IsSoundFinished(posted));
}

TEST_F(SoundSystem, APausedSoundIsSilentUntilResumedAndItsListenerHearsEachChange)
{
    struct Case {
        std::string_view sound;
        float delay;
    };
    for (const Case& c : {Case{"playing", 0}, Case{"waiting to start", 0.3F}}) {
        SCOPED_TRACE(c.sound);
        std::vector<SFXCallbackMsgType> told;
        const SoundFXListener listener = [&told](SoundFXInstance*, SFXCallbackMsgType type, SoundFXNotifyInfo) {
            // Other messages, such as those of a start, also reach the listener. They are left out
            // so that the list below can be compared exactly.
            if (type == SFXCallbackMsgType::Pause || type == SFXCallbackMsgType::Resume) {
                told.push_back(type);
            }
        };
        const int32_t id = system->PostSound("hum", false, c.delay, PlaySettings{.loop = true, .callback = listener});
        ASSERT_NE(id, 0);
        system->Pause(id, true);
        // Longer than the delay of 0.3 s, so a waiting sound that ignored the pause would have
        // started by now.
        RunSeconds(1);
        EXPECT_LT(Hear(kHum), 0.005);
        EXPECT_FALSE(system->IsSoundFinished(id));

        system->Pause(id, false);
        // Also covers what is left of the delay in the second case, as the pause came right after
        // the post.
        RunSeconds(0.5);
        EXPECT_NEAR(Hear(kHum), full * kEffects, kNear);
        EXPECT_FALSE(system->IsSoundFinished(id));
        EXPECT_EQ(told, (std::vector{SFXCallbackMsgType::Pause, SFXCallbackMsgType::Resume}));
        system->StopAll(false);
    }
}

TEST_F(SoundSystem, APostedSoundWaitsItsDelayAtItsOwnSpeed)
{
    struct Case {
        float speed;
        double silentUntil;
        double heardBy;
    };
    // A delay of a second, counted down at the post's speed.
    for (const Case& c : {Case{2, 0.3, 0.7}, Case{0.5, 1.6, 2.4}}) {
        SCOPED_TRACE(c.speed);
        const int32_t id = system->PostSoundEase("hum", false, {}, {}, 1, c.speed);
        ASSERT_NE(id, 0);
        RunSeconds(c.silentUntil);
        EXPECT_TRUE(system->IsPostSoundPending(id));
        RunSeconds(c.heardBy - c.silentUntil);
        EXPECT_FALSE(system->IsPostSoundPending(id));
        EXPECT_FALSE(system->IsSoundFinished(id));
        system->StopAll(false);
    }
}

// Speech begins 0.1 s into the fade-in, when the music is still quiet. The target has to be the
// music's own volume divided by 2.5; a share of the level reached so far would come out far lower.
TEST_F(SoundSystem, SpeechDucksTheMusicToAShareOfItsOwnVolumeEvenAsItFadesIn)
{
    HearTheMusicDuckedBySpeech(0.1);
}

TEST_F(SoundSystem, AReloadedListGoesOnWithThePlayingMusicButNotWithOneFadingOut)
{
    for (const bool fadingOut : {false, true}) {
        SCOPED_TRACE(fadingOut ? "fading out" : "playing");
        ASSERT_TRUE(system->PlayMusic("theme"));
        RunSeconds(1);
        if (fadingOut) {
            // The last argument makes the fade end the music when it arrives at 0. The reload
            // comes 0.2 s into the two seconds and must not start that music afresh.
            system->FadeMusicTo(0, 2, true);
            RunSeconds(0.2);
        }
        EXPECT_TRUE(system->Reload());
        // The reload reads the list again, so the refused sample is reported once more.
        EXPECT_EQ(log.Take("Invalid sound file path: Sound/../Config.wav"), 1);
        RunSeconds(2.5);
        if (fadingOut) {
            EXPECT_LT(Hear(kTheme), 0.005);
            EXPECT_TRUE(system->IsMusicFinished());
        } else {
            EXPECT_NEAR(Hear(kTheme), full * kMusic, kNear);
        }
        system->StopAll(false);
    }
}

// What the asset loader is told of a sound's samples: whether each one's clip is there.
TEST_F(SoundSystem, AMusicLetsItsClipGoWhenItStopsAndASweepSparesOnlyASoundThatIsHeld)
{
    // The host is asked about the samples directly, as the state of a clip cannot be heard in the
    // output.
    SoundAssetHost host(system);
    const auto isLoaded = [&host](std::string_view name) {
        // Prefetch::No asks without loading, so the question does not change its own answer.
        return static_cast<bool>(host.GetSamples(name, ISoundHost::Prefetch::No).at(0).clip);
    };
    ASSERT_TRUE(system->PlayMusic("theme"));
    ASSERT_TRUE(system->PlayAmbient("rain"));
    RunSeconds(0.5);
    system->StopMusic();
    system->StopAmbient();
    EXPECT_FALSE(isLoaded("theme"));
    EXPECT_TRUE(isLoaded("rain")) << "only music is let go";
    EXPECT_TRUE(static_cast<bool>(host.GetSamples("theme", ISoundHost::Prefetch::Now).at(0).clip))
        << "asked for now, it is loaded at once";

    EXPECT_TRUE(system->AddSoundFXStrongRef("hum"));
    EXPECT_TRUE(system->AddSoundFXStrongRef("horn"));
    // The horn's reference is taken and given back, so a balanced pair must leave it as open to
    // the sweep as a sound that was never held.
    EXPECT_TRUE(system->ReleaseSoundFXStrongRef("horn"));
    UniSoundBufferEx::Sweep(DataCacheSweepLevel::ForceCollect);
    EXPECT_TRUE(isLoaded("hum"));
    EXPECT_FALSE(isLoaded("horn"));
}

using SoundSetup = Testing::KitTest;

// Uses the plain KitTest, because the constructor of the SoundSystem fixture would start the sound
// system before audio can be disabled.
TEST_F(SoundSetup, ASoundSystemThatCannotStartSaysSoOnceHoweverOftenItIsAskedFor)
{
    UniSoundSystem::SetDisableAudio(true);
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_FALSE(UniSoundSetup::Ensure());
    }
    // All three attempts fail, but the failure is logged once, so code that keeps asking does not
    // fill the log.
    EXPECT_EQ(log.Take(UniSoundSetup::kInitializeFailedLine), 1);
}

TEST_F(SoundSystem, ASoundPannedToOneSideIsHeardOnlyThere)
{
    for (const float pan : {-1.0F, 1.0F}) {
        SCOPED_TRACE(pan);
        const int32_t id = system->PlayByName("hum", PlaySettings{.loop = true, .pan = pan});
        ASSERT_NE(id, 0);
        const std::array<double, 2> sides = HearEachSide({&kHum})[0];
        // HearEachSide gives the left side at index 0 and the right at index 1.
        const size_t heard = pan < 0 ? 0 : 1;
        // `full` combines both sides, while this is the level of one side, so the bound asks for a
        // clear presence and not for an exact value.
        EXPECT_GT(sides[heard], full * kEffects / 2);
        EXPECT_LT(sides[1 - heard], 0.005);
        system->StopSound(id);
    }
}

TEST_F(SoundSystem, ApplyBringsASoundBackWhereItWasAndWithTheListenerOnlyWhenAskedTo)
{
    struct Case {
        std::string_view captured;
        SystemStateType mask;
        int32_t stopsTold;
    };
    // StopAll(false) below does not tell the listener of a stop, as the second case's count of 0
    // shows. The one stop in the first case is therefore that of the restored sound running out.
    for (const Case& c : {Case{"with listeners", SystemStateType::All, 1},
                          Case{"without", SystemStateType::SFX_Normal | SystemStateType::Volume, 0}}) {
        SCOPED_TRACE(c.captured);
        int32_t stopsTold = 0;
        const SoundFXListener listener = [&stopsTold](SoundFXInstance*, SFXCallbackMsgType type, SoundFXNotifyInfo) {
            stopsTold += type == SFXCallbackMsgType::Stop ? 1 : 0;
        };
        // Two seconds long, and caught with half a second to go.
        const int32_t tock = system->PlayByName("tock", PlaySettings{.callback = listener});
        RunSeconds(1.5);
        const Shared<SystemStateBlock> state = system->Capture(c.mask);
        system->StopAll(false);
        ASSERT_TRUE(system->Apply(state));
        EXPECT_NEAR(Hear(kTock), full * kEffects, kNear);
        // Runs past the half second that was left at the capture. A sound restored from its
        // beginning would go on for more than another second and fail the next check.
        RunSeconds(0.6);
        EXPECT_TRUE(system->IsSoundFinished(tock));
        EXPECT_EQ(stopsTold, c.stopsTold);
    }
}

TEST_F(SoundSystem, ADuckNeitherCallsOffAFadeToTheEndNorRepeatsOneThatIsOver)
{
    // The effects were faded out to their end before, and the music is fading out to its own.
    system->FadeTo(SoundType::Normal, 0, 0.2F, true);
    RunSeconds(0.5);
    // The fade left the effects at 0, so their volume is put back before the hum starts.
    system->SetGlobalVolume(SoundType::Normal, static_cast<float>(kEffects));
    const int32_t hum = system->PlayByName("hum", PlaySettings{.loop = true});
    ASSERT_TRUE(system->PlayMusic("theme"));
    RunSeconds(1);
    system->FadeMusicTo(0, 1.5F, true);
    RunSeconds(0.2);

    ASSERT_NE(system->PlayByName("voice"), 0);
    // Covers the 1.3 s left of the music's fade, the one-second voice and the return of the
    // effects afterwards.
    RunSeconds(2.5);
    EXPECT_TRUE(system->IsMusicFinished());
    EXPECT_FALSE(system->IsSoundFinished(hum));
    EXPECT_NEAR(Hear(kHum), full * kEffects, kNear);
}

TEST_F(SoundSystem, AfterSpeechTheEffectsComeBackSoonerThanTheMusic)
{
    ASSERT_TRUE(system->PlayMusic("theme"));
    ASSERT_NE(system->PlayByName("hum", PlaySettings{.loop = true}), 0);
    RunSeconds(1);
    ASSERT_NE(system->PlayByName("voice"), 0);
    // The voice ends after one second, so this is about 0.3 s into the recovery: the effects are
    // back while the music is still under four fifths of its volume.
    RunSeconds(1.3);
    const std::vector<double> back = Hear({&kTheme, &kHum});
    EXPECT_LT(back[0], full * kMusic * 0.8);
    EXPECT_NEAR(back[1], full * kEffects, kNear);
}

TEST_F(SoundSystem, StoppingSpeechWhenNoneWasHeardLeavesTheMusicAsItWasTurnedDown)
{
    ASSERT_TRUE(system->PlayMusic("theme"));
    RunSeconds(1);
    system->FadeMusicTo(0.2F, 0.1F);
    RunSeconds(0.5);
    // With no speech to end there is no duck to undo. A recovery run regardless would lift the
    // music from 0.2 towards its former volume.
    system->StopSpeech();
    RunSeconds(1.5);
    EXPECT_NEAR(Hear(kTheme), full * 0.2, kNear);
}

TEST_F(SoundSystem, AnEffectPlayedWithATagIsCountedUnderIt)
{
    ASSERT_NE(system->PlaySFX("click", 7), 0);
    ASSERT_NE(system->PlaySFX("tick"), 0);
    EXPECT_EQ(system->GetTaggedItemCount(7), 1U);
    // Stops by tag, so the click of tag 7 goes while the tick, played without a tag, stays.
    system->StopNormalSounds(7);
    EXPECT_EQ(system->GetTaggedItemCount(7), 0U);
    EXPECT_NEAR(Hear(kTick), full * kEffects, kNear) << "the untagged one plays on";
}

TEST_F(SoundSystem, ApplyBringsASoundInSpaceBackAsFarAsItWas)
{
    const int32_t id = system->Play3DSFX("hum", Vector3(30, 0, 0), 2, 40);
    ASSERT_NE(id, 0);
    // The level itself serves as the record of the distance. A sound that came back without its
    // position or its range would be heard louder than this.
    const double before = Hear(kHum);
    EXPECT_LT(before, full * kEffects * 0.8) << "heard from afar";
    const Shared<SystemStateBlock> state = system->Capture();
    system->StopAll(false);
    ASSERT_TRUE(system->Apply(state));
    EXPECT_NEAR(Hear(kHum), before, kNear);
}

TEST_F(SoundSystem, APlayerThatChangesItsModeStopsWhatItPlays)
{
    const Ref<SFXPlayer> player = SceneObject::Create("radio")->AddComponent<SFXPlayer>();
    ASSERT_TRUE(player->Play("rain", false));
    RunSeconds(0.5);
    // The rain loops, so the silence that follows comes from the change of mode and not from the
    // clip running out.
    player->SetSequenceMode(true);
    EXPECT_LT(Hear(kRain), 0.005);
}

// A sound file's buffer, loaded through a stand-in loader that counts how often the file is fetched.
TEST_F(SoundSystem, AFileThatFailsIsNotFetchedAgainUntilItIsUnloaded)
{
    UniSoundBufferEx::State& buffers = UniSoundBufferEx::state();
    const Ref<AudioClip> tone = Create<AudioClip>(SoundData::Decode(ToBytes(Wav(kClick.hertz, kClick.seconds))));
    const auto record = [](Ref<AudioClip> clip) {
        return AssetObject::NewWithoutUnload(clip, {.loadPath = "Sound/late", .loadType = &TypeOf<AudioClip>()});
    };
    int fetches = 0;
    bool isThere = false;
    // Keeps the callback of the waiting request, so that the test decides when and with what the
    // loader answers.
    UniSoundBufferEx::LoadCallback arrive;
    buffers.loader = [&](std::string_view, SoundSourceType, bool& isPlaceholder,
                         const UniSoundBufferEx::LoadCallback& callback) {
        ++fetches;
        // The flag goes in as the buffer's consent to wait. With it set the loader answers with
        // the empty clip for now and keeps the callback; otherwise it has to give its final answer
        // at once.
        if (isPlaceholder) {
            arrive = callback;
        }
        return SoundAssets{.clip = record(isThere && !isPlaceholder ? tone : UniSoundSystem::emptyClip())};
    };

    const Shared<UniSoundBuffer> buffer = MakeShared<UniSoundBuffer>(SoundSourceType::Wave);
    ASSERT_EQ(buffer->Load("Sound/late", true), HSndErr::OK);
    buffer->Prefetch(true);
    // Without these two checks the test could go on with no request under way and call an empty
    // callback.
    ASSERT_TRUE(buffer->IsLoading());
    ASSERT_TRUE(arrive);
    // The loader found no file and brings its stand-in.
    arrive({.clip = record(UniSoundSystem::emptyClip())});
    EXPECT_TRUE(buffer->Loaded()) << "it has failed for good";
    EXPECT_FALSE(buffer->assets().clip) << "the stand-in is no clip of the file";
    // Three more requests, waiting and not waiting, must all be answered from the remembered
    // failure.
    buffer->Prefetch(true);
    buffer->Prefetch(false);
    EXPECT_EQ(buffer->Load("Sound/late", false), HSndErr::OK);
    EXPECT_EQ(fetches, 1) << "a failed file is not fetched again";

    isThere = true;
    // The file is there from now on, but the buffer has no way to know. The unload is what clears
    // the failure and allows the second fetch.
    buffer->Unload();
    EXPECT_EQ(buffer->Prefetch(false), tone) << "after an unload the file is fetched again";
    EXPECT_EQ(fetches, 2);
}

TEST_F(SoundSystem, ASweepWhileASoundIsHeardCountsAsAUseOfItsClip)
{
    SoundAssetHost host(system);
    ASSERT_TRUE(system->PlayAmbient("rain"));
    RunSeconds(0.2);
    // Longer than the clip's last generation lives without use. The first sweep spares it for its use at the start.
    Clock::Advance(10 * 60);
    // Each sweep finds the rain sounding and renews its clip's last use. The final sweep comes 22
    // seconds after the second of these, and not more than ten minutes after the start of the
    // play.
    for (int sweep = 0; sweep < 2; ++sweep) {
        UniSoundBufferEx::Sweep();
        Clock::Advance(11);
    }
    system->StopAmbient();
    Clock::Advance(11);
    UniSoundBufferEx::Sweep();
    EXPECT_TRUE(host.GetSamples("rain", ISoundHost::Prefetch::No).at(0).clip);
}

TEST_F(SoundSystem, OnlyAVitalPostWaitsForItsFile)
{
    ASSERT_TRUE(system->PlayMusic("theme"));
    RunSeconds(0.5);
    // Stopping lets the music's clip go, so both posts below have to ask the loader for it again.
    system->StopMusic();
    // The music's clip is gone, and from now on no file arrives.
    UniSoundBufferEx::state().loader = [](std::string_view, SoundSourceType, bool& isPlaceholder,
                                          const UniSoundBufferEx::LoadCallback&) {
        // Says that the real file is still to come and then does not call back, so a post that
        // waits for its file waits for as long as the test runs.
        isPlaceholder = true;
        return SoundAssets{};
    };
    const int32_t vital = system->PostSound("theme", true);
    const int32_t other = system->PostSound("theme", false);
    ASSERT_NE(vital, 0);
    ASSERT_NE(other, 0);
    RunFrames(3);
    // The vital post is held back until its clip arrives. The other is no longer pending after a
    // few frames, though the clip is just as absent.
    EXPECT_TRUE(system->IsPostSoundPending(vital));
    EXPECT_FALSE(system->IsPostSoundPending(other));
}

TEST_F(SoundSystem, AListenerFindsThePlaysOwnDataOnItsSound)
{
    std::vector<std::string> told;
    const SoundFXListener listener = [&told](SoundFXInstance* sound, SFXCallbackMsgType, SoundFXNotifyInfo) {
        told.push_back(sound->m_userData.As<std::string>());
    };
    const int32_t id =
        system->PlayByName("hum", PlaySettings{.userdata = SValue::Ctor(std::string("gate")), .callback = listener});
    ASSERT_NE(id, 0);
    RunSeconds(0.2);
    system->StopSound(id);
    // Without this check an empty list would pass the comparison below, which is built to the
    // length of what was told.
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told, std::vector<std::string>(told.size(), "gate"));
}

TEST_F(SoundSystem, TheMusicsOwnVolumeSetAgainDuringSpeechBringsItBackAtOnce)
{
    HearTheMusicDuckedBySpeech(1);
    // The value equals the volume the type already had, so it must not be skipped as no change:
    // setting it lifts the duck even though the voice is still speaking.
    system->SetGlobalVolume(SoundType::Music, static_cast<float>(kMusic));
    EXPECT_NEAR(Hear(kTheme), full * kMusic, kNear);
}

TEST_F(SoundSystem, AnUnchangingSoundTakesItsOwnSettingsOnAChannelThatHadAnother)
{
    system->MarkCurrentSoundImmutable(true);
    // The volumes go up and then down, so a setting left on the channel shows either way. A second
    // click stuck at 0.25 would be heard at 0.175 of full and not at 0.7.
    for (const float volume : {0.25F, 1.0F, 0.5F}) {
        SCOPED_TRACE(volume);
        const int32_t id = system->PlayByName("click", PlaySettings{.volume = volume, .loop = true});
        ASSERT_NE(id, 0);
        EXPECT_NEAR(Hear(kClick), full * kEffects * static_cast<double>(volume), kNear);
        system->StopSound(id);
        // Gives the stopped click time to free its channel for the next one.
        RunFrames(2);
    }
    system->MarkCurrentSoundImmutable(false);
}

TEST_F(SoundSystem, AMusicsListenerCannotPlayMusicWhileANewOneTakesItsPlace)
{
    // Starts at -1, so the 0 expected below proves two things: the listener was called, and its
    // play was refused.
    int32_t replayed = -1;
    const SoundFXListener listener = [&](SoundFXInstance*, SFXCallbackMsgType type, SoundFXNotifyInfo) {
        if (type == SFXCallbackMsgType::Stop) {
            replayed = system->PlayByName("theme", PlaySettings{.type = SoundType::Music});
        }
    };
    ASSERT_NE(system->PlayByName("theme", PlaySettings{.type = SoundType::Music, .callback = listener}), 0);
    RunSeconds(1);
    // Starting the battle music stops the theme, and the theme's listener then asks for music in
    // the middle of the change. Were that play let through, it would compete with the battle music
    // for the same place.
    ASSERT_TRUE(system->PlayMusic("battle"));
    EXPECT_EQ(replayed, 0);
    RunSeconds(1);
    const std::vector<double> after = Hear({&kTheme, &kBattle});
    EXPECT_LT(after[0], 0.005);
    EXPECT_NEAR(after[1], full * kMusic, kNear);
}

TEST_F(SoundSystem, WhenEveryPlaceForASoundIsTakenTheOldestOfItsTagGivesWay)
{
    constexpr uint32_t kHorns = 1;
    const auto play = [&](std::string_view name, uint32_t tag) {
        const int32_t id = system->PlayByName(name, PlaySettings{.volume = 0.01F, .loop = true, .tag = tag});
        EXPECT_NE(id, 0);
        return id;
    };
    const int32_t oldest = play("horn", kHorns);
    // A frame passes so that the first horn is older than the rest by the clock.
    RunFrames();
    std::vector<int32_t> newer;
    for (int32_t i = 1; i < 100; ++i) {
        newer.push_back(play("horn", kHorns));
    }
    // Less important hums, each of a tag of its own, fill the other places, and take each other's channels once
    // those run out.
    for (int32_t i = 100; i < UniSoundSystemCore::kInstanceCount; ++i) {
        play("hum", kHorns + 1 + static_cast<uint32_t>(i));
    }
    // One play beyond the number of places. It must take that of the first horn and spare the 99
    // later ones.
    play("horn", kHorns);
    EXPECT_TRUE(system->IsSoundFinished(oldest));
    EXPECT_EQ(std::ranges::count_if(newer, [&](int32_t id) { return system->IsSoundFinished(id); }), 0);
}

TEST_F(SoundSystem, ApplyLeavesOutASampleThatHadEndedWhenTheSoundWasCaptured)
{
    // Both samples start together; the tick's is over after half a second, the tock's after two.
    ASSERT_NE(system->PlayByName("chord"), 0);
    // Halfway between the two ends: the tick has been over for half a second and the tock has one
    // second left, enough for the measure after Apply.
    RunSeconds(1);
    const Shared<SystemStateBlock> state = system->Capture();
    system->StopAll(false);
    ASSERT_TRUE(system->Apply(state));
    const std::vector<double> heard = Hear({&kTick, &kTock});
    EXPECT_LT(heard[0], 0.005);
    EXPECT_NEAR(heard[1], full * kEffects, kNear);
}

TEST_F(SoundSystem, ApplyTakesBackASoundThatItsListenerStartedAgainWhenItStopped)
{
    int32_t replays = 0;
    // Declared before it is assigned, because the lambda hands the listener on to the play that it
    // starts.
    SoundFXListener listener;
    listener = [&](SoundFXInstance* sound, SFXCallbackMsgType type, SoundFXNotifyInfo) {
        // The replay is limited to the first stop. Otherwise the StopSound at the end would start
        // the hum yet again.
        if (type == SFXCallbackMsgType::Stop && replays++ == 0) {
            system->PlayByName("hum", PlaySettings{.reuseInstId = sound->m_instId, .loop = true, .callback = listener});
        }
    };
    const int32_t id = system->PlayByName("hum", PlaySettings{.loop = true, .callback = listener});
    ASSERT_NE(id, 0);
    RunSeconds(0.2);
    // Apply stops the running hum before it restores it, and that stop makes the listener start
    // another under the same id. The restored sound has to replace that one and not join it.
    ASSERT_TRUE(system->Apply(system->Capture()));
    EXPECT_EQ(replays, 1);
    EXPECT_NEAR(Hear(kHum), full * kEffects, kNear);

    // One sound under the id, which one stop ends.
    system->StopSound(id);
    EXPECT_TRUE(system->IsSoundFinished(id));
    EXPECT_LT(Hear(kHum), 0.005);
}

TEST_F(SoundSystem, APlayerOnAnObjectNotYetActiveStillPlaysFromThere)
{
    std::vector<double> levels;
    for (const bool active : {true, false}) {
        const Ref<SceneObject> radio = SceneObject::Create("radio");
        radio->transform()->SetPosition(Vector3(45, 0, 0));
        // Set before the player is added, so in the second pass the component has never been on an
        // active object when it is asked to play.
        radio->SetActive(active);
        ASSERT_TRUE(radio->AddComponent<SFXPlayer>()->Play("far", true));
        levels.push_back(Hear(kClick));
        system->StopAll(false);
        RunFrames(2);
    }
    EXPECT_LT(levels[0], full * kEffects * 0.5 * 0.8) << "heard from afar, at the sample's half volume";
    // The inactive object has to give the same level as the active one. Played flat, or from the
    // origin, the sound would be louder than at distance 45.
    EXPECT_NEAR(levels[1], levels[0], kNear);
}

TEST_F(SoundSystem, APlayersSequenceWaitsItsDelaysInTheGamesTime)
{
    const Ref<SFXPlayer> player = SceneObject::Create("radio")->AddComponent<SFXPlayer>();
    player->SetSequenceMode(true);
    ASSERT_TRUE(player->bindSFXContainer().AddSeqNode("click", 1, false));
    // At half speed the one-second delay takes two seconds of running time: the click is silent
    // after 1.5 s and heard once more than 2.5 s have passed.
    Time::SetScale(0.5F);
    RunSeconds(1.5);
    EXPECT_LT(Hear(kClick), 0.005) << "half a second of game time is left";
    RunSeconds(1);
    EXPECT_NEAR(Hear(kClick), full * kEffects, kNear);
    // The scale belongs to the engine's time as a whole and not to the player, so the test puts it
    // back.
    Time::SetScale(1);
}
