/*
 * Checks what a clip action and a sound action play and announce, and how a clip bank loads and
 * releases its sounds. The animation tests build clips in memory, play them through a ClipPlayer,
 * either stepped by hand or driven by frames, and compare the texts that the listeners record in
 * order. The sound tests first install a sound list and a bundle of silent clips, then follow a
 * play through the shared sound system by the instance id its action holds. A bank is configured
 * while asleep and loads when its object is activated.
 */
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/pools/DataCacheAge.h"
#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/core/assets/records/AssetReference.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/sound/SoundAssetHost.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "kit/core/sound/list/UniSoundBufferEx.h"
#include "objects/actions/GOA_PlayAnimation.h"
#include "objects/actions/GOA_PlaySFX.h"
#include "objects/assets/GOU_AudioClipBank.h"
#include "support/engine/TestBundle.h"
#include "support/kit/KitTest.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace Engine;
using namespace GOUtility;

namespace {

/// A clip of one second that moves its object from x 0 to x 10, with an event at half a second.
Ref<AnimationClip> Slide(std::string_view name, ClipWrap wrap)
{
    // The linear curve makes x ten times the clip's time in seconds, so a test can read the time
    // from the position: x 5 means 0.5. The event's argument turns up in the recorded text, as in
    // "event open:half".
    const Ref<AnimationClip> clip = Create<AnimationClip>();
    clip->SetName(name);
    clip->length = 1;
    clip->wrap = wrap;
    AnimationTrack track{.property = "Transform.localPosition.x"};
    track.curves.push_back(Curve::Linear(0, 0, 1, 10));
    clip->tracks.push_back(track);
    clip->events.push_back({.time = 0.5F, .method = "OnAnimationEvent", .argument = Value("half")});
    return clip;
}

// Records starts, stops and events in one list, so that a test checks their order as well as their
// number.
class PlayAnimation : public Testing::KitTest {
protected:
    PlayAnimation()
    {
        player->playOnEnable = false;
        player->clips = {Slide("open", ClipWrap::Once), Slide("idle", ClipWrap::Loop)};
        // The action is added in the body and not by a member initializer, because the player must
        // have its clips by then: the action takes its default clip name from them. The first
        // clip, "open", is that default.
        action = object->AddComponent<GOA_PlayAnimation>();
        action->onStart.Add([this](std::string_view name) { heard.push_back("start " + std::string(name)); });
        action->onStop.Add([this](std::string_view name) { heard.push_back("stop " + std::string(name)); });
        action->onAnimEvent.Add([this](std::string_view name) { heard.push_back("event " + std::string(name)); });
    }

    float x() const { return object->transform()->localPosition().x; }

    Ref<SceneObject> object = SceneObject::Create("door");
    Ref<ClipPlayer> player = object->AddComponent<ClipPlayer>();
    Ref<GOA_PlayAnimation> action;
    std::vector<std::string> heard;
};

TEST_F(PlayAnimation, ASteppedPlayTellsItsStartEventAndEndOnce)
{
    EXPECT_EQ(action->m_name, "open") << "the default clip stands in for a missing name";
    // The tests that step by hand make this call before Play. A step of 0 lets no time pass.
    action->ManuallyUpdate(0);
    action->Play();
    // Fifteen steps of 0.1 make 1.5 seconds for a clip of one second, so several steps fall after
    // the end. None of them may tell the stop or the event again.
    for (int i = 0; i < 15; ++i) {
        action->ManuallyUpdate(0.1F);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"start open", "event open:half", "stop open"}));
    EXPECT_FLOAT_EQ(x(), 10) << "a clip that plays once stops at its last pose";
    EXPECT_FALSE(action->isPlaying());
    EXPECT_EQ(action->lastPlayAnim(), "");
}

TEST_F(PlayAnimation, ClampForeverTellsItsStopAtTheFirstEndAndHoldsThePose)
{
    // The action's mode wins over the clip's own wrap, as "idle" is made to loop. After 25 steps
    // of 0.1, a looping clip would be near x 5 with its event told more than once; the held one
    // stays at 10 with a single event.
    action->m_wrapMode = GOA_PlayAnimation::WrapMode::ClampForever;
    action->m_name = "idle";
    action->ManuallyUpdate(0);
    action->Play();
    for (int i = 0; i < 25; ++i) {
        action->ManuallyUpdate(0.1F);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"start idle", "event idle:half", "stop idle"}));
    EXPECT_FLOAT_EQ(x(), 10);
    EXPECT_FLOAT_EQ(action->normalizedTime(), 1);
}

// Held at its end without telling it, a stepped clip tells its stop once it gives way to the next play, or is stopped.
TEST_F(PlayAnimation, AHeldClipThatEndedUntoldTellsItsStopWhenItGivesWay)
{
    action->m_wrapMode = GOA_PlayAnimation::WrapMode::ClampForever;
    // With this off, reaching the end is not announced. The stop is owed until something else ends
    // the play.
    action->m_triggerOnOnceEnd = false;
    action->m_name = "idle";
    action->ManuallyUpdate(0);
    // One round ends the held play by playing again, the other by stopping. The list is cleared
    // per round, and the first round also stops its second play so that nothing carries over.
    for (const bool replayed : {true, false}) {
        SCOPED_TRACE(replayed ? "replayed" : "stopped");
        heard.clear();
        action->Play();
        for (int i = 0; i < 25; ++i) {
            action->ManuallyUpdate(0.1F);
        }
        EXPECT_EQ(heard, (std::vector<std::string>{"start idle", "event idle:half"}));
        if (replayed) {
            action->Play();
            // The owed stop must come before the new start, so that a listener sees the plays one
            // after the other.
            EXPECT_EQ(heard, (std::vector<std::string>{"start idle", "event idle:half", "stop idle", "start idle"}));
            action->Stop();
        } else {
            action->Stop();
            EXPECT_EQ(heard, (std::vector<std::string>{"start idle", "event idle:half", "stop idle"}));
        }
    }
}

TEST_F(PlayAnimation, CommandsChooseTheClipAndAnUnknownOneReplays)
{
    // The command is found whatever its case, and its wrap mode is written to the action itself,
    // which is why m_wrapMode is checked as well as the clip.
    action->m_cmdList = {{.name = "Rest", .animation = "idle", .wrapMode = GOA_PlayAnimation::WrapMode::Loop}};
    action->DoCommand("rest");
    EXPECT_EQ(action->lastPlayAnim(), "idle");
    EXPECT_EQ(action->m_wrapMode, GOA_PlayAnimation::WrapMode::Loop);
    RunSeconds(0.3);
    // An unknown command starts the current clip again, telling the stop of the interrupted play
    // first. Only 0.3 seconds have passed, so the event at 0.5 is not yet in the list.
    action->DoCommand("nothing");
    EXPECT_EQ(heard, (std::vector<std::string>{"start idle", "stop idle", "start idle"}));
    EXPECT_TRUE(action->isPlaying()) << "driven by the engine, a looping clip plays on";
    // This is more than two lengths of the clip, so a play that did not loop would have ended by
    // now.
    RunSeconds(2.2);
    EXPECT_TRUE(action->isPlaying());
    action->Stop();
    EXPECT_EQ(heard.back(), "stop idle");
    EXPECT_FALSE(action->isPlaying());
}

TEST_F(PlayAnimation, AnEngineDrivenOncePlayEndsAndResetRestoresTheFirstPose)
{
    action->Play();
    RunSeconds(1.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"start open", "event open:half", "stop open"}));
    int resets = 0;
    action->onResetToInitialStatus.Add([&] { ++resets; });
    action->ResetToInitialStatus();
    EXPECT_EQ(resets, 1);
    EXPECT_FLOAT_EQ(x(), 10) << "the default clip plays once, so its initial status is its end";
}

TEST_F(PlayAnimation, ClipsThatAreMissingOrRepeatedLeaveSlotsNamedByTheirPlaceInTheList)
{
    // The debug switch is shared by the whole process. It is on while the action is added, so that
    // the bad slots are reported, and is then put back for the tests that follow.
    const bool wasDebugging = OrvenKit::UDebug::enabled();
    OrvenKit::UDebug::SetEnable(true);
    const Ref<SceneObject> shelf = SceneObject::Create("shelf");
    const Ref<ClipPlayer> clips = shelf->AddComponent<ClipPlayer>();
    clips->playOnEnable = false;
    const Ref<AnimationClip> open = Slide("open", ClipWrap::Once);
    // Places count from 1: the null is second and the repeated clip third, hence the names
    // "<invalid>:2" and "<invalid>:3". Bad slots keep their place, so "idle" stays reachable
    // behind them.
    clips->clips = {open, nullptr, open, Slide("idle", ClipWrap::Loop)};
    const Ref<GOA_PlayAnimation> shelfAction = shelf->AddComponent<GOA_PlayAnimation>();
    OrvenKit::UDebug::SetEnable(wasDebugging);

    // Take is compared with 1 because both bad slots have to share a single message.
    EXPECT_EQ(log.Take("GOA_PlayAnimation: invalid animation clip found at: shelf, '<invalid>:2|<invalid>:3'"), 1);
    shelfAction->DoCommand("<invalid>:3");
    EXPECT_EQ(shelfAction->lastPlayAnim(), "") << "a slot without a clip plays nothing";
    shelfAction->DoCommand("idle");
    EXPECT_EQ(shelfAction->lastPlayAnim(), "idle");
}

TEST_F(PlayAnimation, ASteppedPlayRunsAtItsSpeedEndsOnTheStepThatReachesItsEndAndAReplayStartsOver)
{
    // Speed scales the step: 0.25 * 2 advances the clip by 0.5, to x 5. The second step lands
    // exactly on the end, and the stop has to be told there without a further step.
    action->m_speed = 2;
    action->ManuallyUpdate(0);
    action->Play();
    action->ManuallyUpdate(0.25F);
    EXPECT_FLOAT_EQ(x(), 5) << "a quarter second at twice the speed is half the clip";
    action->ManuallyUpdate(0.25F);
    EXPECT_EQ(heard, (std::vector<std::string>{"start open", "event open:half", "stop open"}));
    EXPECT_FLOAT_EQ(action->normalizedTime(), 1);

    action->Play();
    // No update comes between Play and this check, so the replay must rewind at once.
    EXPECT_FLOAT_EQ(action->normalizedTime(), 0);
    EXPECT_EQ(heard.back(), "start open");
}

TEST_F(PlayAnimation, ACommandIsFoundByItsNameOrItsClipsAndOneWithoutAWrapKeepsTheLastOne)
{
    using WrapMode = GOA_PlayAnimation::WrapMode;
    // The two cases take the two ways to find a command: "IDLE" matches the first entry by its
    // clip, "unlock" the second by its name.
    action->m_cmdList = {{.name = "Rest", .animation = "idle", .wrapMode = WrapMode::Loop},
                         {.name = "Unlock", .animation = "open", .wrapMode = WrapMode::Default}};
    struct Case {
        std::string_view command, played;
        WrapMode wrap;
    };
    // The order of the cases matters. The second entry has the Default wrap, which changes
    // nothing, so its expected Loop is what the first case left behind.
    for (const Case& step : {Case{"IDLE", "idle", WrapMode::Loop}, Case{"unlock", "open", WrapMode::Loop}}) {
        SCOPED_TRACE(step.command);
        action->DoCommand(step.command);
        EXPECT_EQ(action->lastPlayAnim(), step.played);
        EXPECT_EQ(action->m_wrapMode, step.wrap);
    }
    // The clip "open" is made to play once and lasts a second, so it is still playing after 1.5
    // seconds only because the action's loop mode applies.
    RunSeconds(1.5);
    EXPECT_TRUE(action->isPlaying()) << "the door's clip loops, as the last command set";
}

TEST_F(PlayAnimation, ClipsAddedLaterAreKnownAndANameNoLongerAmongThemFallsToTheFirst)
{
    const Ref<AnimationClip> close = Slide("close", ClipWrap::Once);
    // The clip is added straight to the player's list without telling the action, which has to
    // notice it in the next frame. The same frame replaces the unknown name by that of the first
    // clip.
    player->clips.push_back(close);
    action->m_name = "missing";
    RunFrames(1);
    EXPECT_EQ(action->m_name, "open");
    action->DoCommand("close");
    EXPECT_EQ(action->lastPlayAnim(), "close");

    const Ref<SceneObject> gate = SceneObject::Create("gate");
    const Ref<GOA_PlayAnimation> waiting = gate->AddComponent<GOA_PlayAnimation>();
    // This frame passes with no clip player on the object. The action must keep looking afterwards
    // instead of settling for none.
    RunFrames(1);
    const Ref<ClipPlayer> added = gate->AddComponent<ClipPlayer>();
    added->playOnEnable = false;
    added->clips = {Slide("lift", ClipWrap::Once)};
    RunFrames(1);
    waiting->DoCommand("lift");
    EXPECT_EQ(waiting->lastPlayAnim(), "lift") << "a clip player added after the first frame is found at the next";
}

TEST_F(PlayAnimation, AHeldDefaultClipStartsAtItsLastPoseWhateverItsLength)
{
    const Ref<SceneObject> lid = SceneObject::Create("lid");
    const Ref<ClipPlayer> clips = lid->AddComponent<ClipPlayer>();
    clips->playOnEnable = false;
    // A length of two seconds tells the clip's end apart from a fixed time of 1: taken at 1 the
    // pose would be x 5, at the true end it is 10.
    const Ref<AnimationClip> slow = Create<AnimationClip>();
    slow->SetName("slow");
    slow->length = 2;
    slow->wrap = ClipWrap::Hold;
    AnimationTrack track{.property = "Transform.localPosition.x"};
    track.curves.push_back(Curve::Linear(0, 0, 2, 10));
    slow->tracks.push_back(track);
    clips->clips = {slow};
    lid->AddComponent<GOA_PlayAnimation>();
    RunFrames(1);
    EXPECT_FLOAT_EQ(lid->transform()->localPosition().x, 10);
}

// -- Sound ---------------------------------------------------------------------------------------------------------

constexpr std::string_view kList = R"(<Sounds FolderName="Assets/Resources">
  <Sound SFXName="click"><Sample FileName="Sound/click.wav" Volume="0.5"/></Sound>
  <Sound SFXName="bell"><Sample FileName="Sound/click.wav" PlayType="Loop"/></Sound>
  <Sound SFXName="hum" MinDist="1" MaxDist="20"><Sample FileName="Sound/click.wav" PlayType="Loop"/></Sound>
</Sounds>)";

/// Half a second of silence in a WAV file.
std::string Wav()
{
    // Half a second at this rate is 22050 frames, and at two bytes a frame the sound data takes
    // 44100 bytes.
    constexpr uint32_t kRate = 44100;
    constexpr uint32_t kFrames = kRate / 2;
    std::string file = "RIFF";
    // Writes the lowest byte first, as WAV requires: 44100 is 0xAC44 and goes out as 44 AC 00 00
    // when four bytes are asked for.
    const auto put = [&file](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            file.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the head of the data chunk make 36, plus the data itself.
    put(36 + kFrames * 2, 4);
    file += "WAVEfmt ";
    // The format chunk has 16 bytes: uncompressed samples, one channel, the rate, the bytes per
    // second, 2 bytes a frame and 16 bits a sample. These must agree with kRate and with the two
    // bytes a frame used for the sizes.
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(kRate, 4);
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    file += "data";
    put(kFrames * 2, 4);
    file.append(kFrames * 2, '\0');
    return file;
}

class PlaySFX : public Testing::KitTest {
protected:
    PlaySFX()
    {
        RestartWithPackage({{"Sound/Sound.xml", std::string(kList)}});
        const std::string wav = Wav();
        const Bytes payload(wav.begin(), wav.end());
        Testing::TestBundle clips;
        clips.Add("Assets/Resources/Sound/click.wav",
                  {{.type = "Engine.AudioClip", .name = "click", .payload = payload}});
        clips.Add("Assets/Resources/Default/Sound/empty_sound.wav",
                  {{.type = "Engine.AudioClip", .name = "empty_sound", .payload = payload}});
        clips.UseAsBuiltIn();
        // The sound system is fetched after the restart and once the clips are in place, so the
        // tests hold the instance that works with this package.
        sounds = OrvenKit::UniSoundSystem::sharedInstance();
        button = SceneObject::Create("button");
    }

    /// A sound action that does not play by itself.
    Ref<GOA_PlaySFX> Action(std::string_view name, Ref<SceneObject> on)
    {
        // On an awake object the action goes live before its fields are set. It has no name at
        // that moment, and a nameless action plays nothing, so no sound slips out before automatic
        // play is turned off.
        const Ref<GOA_PlaySFX> action = on->AddComponent<GOA_PlaySFX>();
        action->m_playAutomatically = false;
        action->m_name = name;
        return action;
    }

    /// A bank of these clips on an object that is not yet awake: it loads them as it wakes and lets them go when put
    /// away.
    static Ref<GOU_AudioClipBank> Bank(std::vector<GOU_AudioClipBank::ClipRef> clips)
    {
        const Ref<SceneObject> jukebox = SceneObject::Create("jukebox");
        // The object stays asleep so that the bank finds its clips and switches already set when
        // the caller activates it.
        jukebox->SetActive(false);
        const Ref<GOU_AudioClipBank> bank = jukebox->AddComponent<GOU_AudioClipBank>();
        bank->m_autoLoad = true;
        bank->m_unloadWhenDisabled = true;
        bank->m_clips = std::move(clips);
        return bank;
    }

    /// An awake bank of the click, which it loads in the background.
    static Ref<GOU_AudioClipBank> LoadingBank()
    {
        GOU_AudioClipBank::ClipRef click = Clip("click");
        click.async = true;
        const Ref<GOU_AudioClipBank> bank = Bank({click});
        bank->sceneObject()->SetActive(true);
        return bank;
    }

    /// The sound of that name, by the clip of that name.
    static GOU_AudioClipBank::ClipRef Clip(std::string_view name)
    {
        GOU_AudioClipBank::ClipRef clip;
        // The path finds the sound and subAssetName picks the clip inside it; both must match for
        // the clip to count as loaded. The alias stays empty unless a test sets it.
        clip.pathRef.path = name;
        clip.pathRef.subAssetName = name;
        return clip;
    }

    Ref<OrvenKit::UniSoundSystem> sounds;
    Ref<SceneObject> button;
};

TEST_F(PlaySFX, ASoloActionStopsItsLastPlayAndADelayedOneWaits)
{
    const Ref<GOA_PlaySFX> solo = Action("bell", button);
    solo->m_solo = true;
    solo->Play();
    // The id is kept because the next Play gives the action a new one. The bell loops and would
    // not finish by itself, so a finished first play means that the solo action stopped it.
    const int32_t first = solo->instId();
    ASSERT_GT(first, 0);
    solo->Play();
    EXPECT_TRUE(sounds->IsSoundFinished(first));
    EXPECT_TRUE(solo->IsPendingOrPlaying());

    // The object is called "bell" but its action plays "click": PlayByName has to find the child
    // by its action's sound name and not by the object's.
    const Ref<SceneObject> child = SceneObject::Create("bell", button->transform());
    const Ref<GOA_PlaySFX> delayed = Action("click", child);
    delayed->m_delay = 0.3F;
    solo->PlayByName("click");
    EXPECT_TRUE(sounds->IsPostSoundPending(delayed->instId())) << "the child's action of that name plays, late";
    // Half a second covers the delay of 0.3 and leaves the click 0.2 seconds into its half second,
    // so it is no longer pending but still playing.
    RunSeconds(0.5);
    EXPECT_FALSE(sounds->IsPostSoundPending(delayed->instId()));
    EXPECT_TRUE(delayed->IsPendingOrPlaying());

    solo->PlayByName("gong");
    EXPECT_EQ(log.Take("Play SFX with name 'gong' failed."), 1);
    solo->Stop();
    EXPECT_FALSE(solo->IsPendingOrPlaying());
}

TEST_F(PlaySFX, TakesTheSoundsSettingsPlaysOnEnableButNotWhilePreloaded)
{
    const Ref<SceneObject> loud = SceneObject::Create("loud");
    loud->SetActive(false);
    const Ref<GOA_PlaySFX> action = loud->AddComponent<GOA_PlaySFX>();
    action->m_name = "bell";
    {
        // The scope lasts until the closing brace, so the object wakes as a pool's template would.
        // Waking it again outside the scope lets the automatic play go ahead.
        const OrvenKit::SpawnPool::PreloadScope preloading;
        loud->SetActive(true);
    }
    EXPECT_EQ(action->instId(), 0) << "a template that its pool preloads stays silent";
    // The loop flag comes from the bell's PlayType in the list. It is taken even though the muted
    // wake played nothing.
    EXPECT_TRUE(action->m_loop) << "the sound's own settings are taken";
    EXPECT_FLOAT_EQ(action->m_volume, 1);
    loud->SetActive(false);
    loud->SetActive(true);
    EXPECT_GT(action->instId(), 0);

    const Ref<GOA_PlaySFX> fresh = button->AddComponent<GOA_PlaySFX>();
    EXPECT_EQ(fresh->m_name, "");
    EXPECT_EQ(fresh->instId(), 0) << "an action without a name plays nothing";
}

TEST_F(PlaySFX, AnActionsOwnLoopAndVolumeHoldOverTheSoundsAndItsSoundGoesWithIt)
{
    const Ref<GOA_PlaySFX> plain = Action("bell", button);
    plain->Play();
    const Ref<GOA_PlaySFX> tuned = Action("bell", SceneObject::Create("speaker"));
    // Without this switch the sound's own settings would replace the action's, as they do for the
    // plain action beside it.
    tuned->m_overwriteSettings = true;
    tuned->m_loop = false;
    tuned->m_volume = 0.25F;
    tuned->Play();
    RunFrames(1);
    const Ref<AudioSource> heard = sounds->GetCurrentAudioSource(tuned->instId());
    const Ref<AudioSource> usual = sounds->GetCurrentAudioSource(plain->instId());
    ASSERT_TRUE(heard && usual);
    EXPECT_TRUE(usual->loop);
    EXPECT_FALSE(heard->loop);
    // The volume is compared with that of a plain play of the same sound, so whatever else scales
    // both sources cancels out and the action's quarter remains.
    EXPECT_FLOAT_EQ(heard->volume, usual->volume * 0.25F);

    // A sound that loops for ever ends with the object that plays it.
    const int32_t looping = plain->instId();
    DestroyNow(button);
    EXPECT_TRUE(sounds->IsSoundFinished(looping));
}

TEST_F(PlaySFX, AThreeDimensionalActionIsHeardWhereItsObjectIsAndFollowsIt)
{
    const Ref<SceneObject> engine = SceneObject::Create("engine");
    engine->transform()->SetPosition({3, 4, 0});
    const Ref<GOA_PlaySFX> action = Action("hum", engine);
    action->m_overwriteSettings = true;
    action->m_is3D = true;
    action->Play();
    RunFrames(1);
    const Ref<AudioSource> heard = sounds->GetCurrentAudioSource(action->instId());
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->transform()->position(), Vector3(3, 4, 0));

    // Moving the object after the play has begun shows that the source follows it and does not
    // merely start at its position.
    engine->transform()->SetPosition({-5, 2, 0});
    RunFrames(2);
    EXPECT_EQ(heard->transform()->position(), Vector3(-5, 2, 0));
}

TEST_F(PlaySFX, APersistentActionHoldsItsPreloadedSoundThroughASweepUntilItGoesAndAPassingOneDoesNot)
{
    OrvenKit::SoundAssetHost host(sounds);
    // Looks without prefetching; otherwise the check itself could load the clip it asks about.
    const auto isLoaded = [&host] {
        return static_cast<bool>(host.GetSamples("bell", OrvenKit::ISoundHost::Prefetch::No).at(0).clip);
    };
    const auto sweep = [] { OrvenKit::UniSoundBufferEx::Sweep(OrvenKit::DataCacheSweepLevel::ForceCollect); };
    for (const bool persistent : {true, false}) {
        SCOPED_TRACE(persistent ? "persistent" : "passing");
        const Ref<SceneObject> speaker = SceneObject::Create("speaker");
        speaker->SetActive(false);
        const Ref<GOA_PlaySFX> action = Action("bell", speaker);
        // Loading in step with the wake makes the clip available as soon as SetActive returns, so
        // the check below needs no frames.
        action->m_async = false;
        action->m_persistent = persistent;
        speaker->SetActive(true);
        ASSERT_TRUE(isLoaded()) << "preloaded as it woke";
        sweep();
        EXPECT_EQ(isLoaded(), persistent);
        // Destroying the object ends the persistent action's hold, and the next sweep can drop the
        // clip. Both rounds use the same sound, so the second one also needs it unloaded to begin
        // with.
        DestroyNow(speaker);
        sweep();
        EXPECT_FALSE(isLoaded()) << "let go with its action";
    }
}

TEST_F(PlaySFX, ABankLoadsItsClipsAndLetsAnActionPlayOtherSoundsByName)
{
    GOU_AudioClipBank::ClipRef click = Clip("click");
    // The alias is an extra name: the clip is then found both as "click" and as "tick".
    click.alias = "tick";
    // The bundle has no sound at this path, so this entry cannot load and keeps the bank from
    // being fully loaded, while the click beside it still works.
    GOU_AudioClipBank::ClipRef gong;
    gong.pathRef.path = "gong";
    const Ref<GOU_AudioClipBank> bank = Bank({click, gong});
    const Ref<SceneObject> jukebox = bank->sceneObject();
    jukebox->SetActive(true);
    EXPECT_TRUE(bank->IsLoaded("click"));
    EXPECT_TRUE(bank->IsLoaded("tick"));
    EXPECT_FALSE(bank->IsLoaded("gong"));
    EXPECT_TRUE(bank->GetClip("click"));
    EXPECT_FALSE(bank->isFullLoaded()) << "the gong has no sound";

    const Ref<GOA_PlaySFX> action = Action("bell", jukebox);
    action->m_audioClipBank = bank;
    action->PlayByName("click");
    EXPECT_GT(action->instId(), 0) << "played from the bank, without an action of that name";

    jukebox->SetActive(false);
    EXPECT_FALSE(bank->IsLoaded("click"));
    // Clearing empties the list itself, and a bank with no clips counts as fully loaded, having
    // nothing left to wait for.
    bank->Clear();
    EXPECT_EQ(bank->audioCount(), 0);
    EXPECT_TRUE(bank->isFullLoaded());
}

TEST_F(PlaySFX, ABankLoadsAgainEachTimeItWakesFindsNoClipByAnEmptyNameAndGivesItsHoldBackOnClear)
{
    const Ref<GOU_AudioClipBank> bank = Bank({Clip("click")});
    const Ref<SceneObject> jukebox = bank->sceneObject();
    // The second round shows that unloading on disable leaves the entry usable, so the bank can
    // load it again on the next wake.
    for (int wake = 0; wake < 2; ++wake) {
        SCOPED_TRACE(wake);
        jukebox->SetActive(true);
        EXPECT_TRUE(bank->IsLoaded("click"));
        EXPECT_FALSE(bank->GetClip("")) << "a clip without an alias is not named by nothing";
        jukebox->SetActive(false);
        EXPECT_FALSE(bank->IsLoaded("click"));
    }
    jukebox->SetActive(true);
    // This handle watches the reference without keeping it alive: it turns false once the bank has
    // released its hold.
    const OrvenKit::HandleRef<OrvenKit::AssetReference> held = bank->m_clips[0].assetRef;
    ASSERT_TRUE(held);
    bank->Clear();
    EXPECT_FALSE(held) << "the hold on the sound is given back";
}

TEST_F(PlaySFX, ABankAskedForAClipStillLoadingSaysSoAndGivesNone)
{
    const Ref<GOU_AudioClipBank> bank = LoadingBank();
    ASSERT_TRUE(bank->isLoading());
    // No frame has run since the bank woke, so the background load cannot be relied on yet: the
    // caller gets no clip and a message instead of a wait.
    EXPECT_FALSE(bank->GetClip("click"));
    EXPECT_EQ(log.Take("AudioClip 'click' is loading..."), 1);
}

TEST_F(PlaySFX, AClipIsLoadingOrLoadedNeverBothAndASoundWithoutTheClipNamedIsNotLoaded)
{
    const Ref<GOU_AudioClipBank> bank = LoadingBank();
    ASSERT_TRUE(bank->isLoading());
    // The condition is tested at each poll, so exactly one of the two states must hold from the
    // first look until the load is done.
    ASSERT_TRUE(RunUntil([&] {
        EXPECT_NE(bank->isLoading(), bank->isFullLoaded()) << "a clip is loading or loaded, never both";
        return bank->isFullLoaded();
    }));

    GOU_AudioClipBank::ClipRef other = Clip("click");
    // The path still leads to a sound that exists, but the clip named inside it does not, and
    // finding the sound alone must not count as loaded.
    other.pathRef.subAssetName = "clack";
    const Ref<GOU_AudioClipBank> wrong = Bank({other});
    wrong->sceneObject()->SetActive(true);
    EXPECT_FALSE(wrong->IsLoaded("click")) << "the sound is there, but not the clip asked for";
}

} // namespace
