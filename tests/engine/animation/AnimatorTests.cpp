/*
 * Drives animators, clip players, clocks and single animated properties through real engine
 * frames, then checks what they did to a scene object and to a small recording component beside
 * it. Clips pose the object's transform and the component's fields by name, and their events call
 * a registered method that appends to a string, so order and repeats can be read back. Frames last
 * a quarter of a second, so expected numbers follow from frames, speed and clock scale. The last
 * two tests run no frames: they write parsed JSON into a clip and an animator and read the fields
 * back.
 */
#include "engine/animation/AnimatedProperty.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/animation/Clocks.h"
#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Curve.h"
#include "engine/core/types/Member.h"
#include "engine/core/types/Register.h"
#include "engine/platform/Json.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/engine/EngineTest.h"

#include <gmock/gmock.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Records what animation does to it: events add to a string, field writes and switch-offs are
// counted. Its fields differ in kind (object reference, colour, bool, integer) so that writing
// each kind can be checked.
class Puppet : public Component {
    ENGINE_TYPE(Puppet, Component);

public:
    // Appends rather than replaces, so an event sent twice, missed or out of order changes the
    // final string.
    void Say(std::string_view word) { said += word; }
    void OnFieldsLoaded() override { ++loads; }
    void OnDisabled() override { ++disablings; }
    // Has a getter and no setter, which makes it the read-only property that the binding test
    // expects to be refused.
    int32_t doubled() const { return 2 * count; }

    std::string said;
    Ref<Object> face;
    Color tint = Color::White();
    bool shown = false;
    int32_t count = 0;
    int loads = 0;
    int disablings = 0;
};

// Tracks, events and AnimatedProperty refer to these members by the strings given here, as in
// "Puppet.tint", so renaming one means changing the tests that spell it.
ENGINE_REGISTER(Puppet)
{
    type.Field("face", &Puppet::face);
    type.Field("tint", &Puppet::tint);
    type.Field("shown", &Puppet::shown);
    type.Field("count", &Puppet::count);
    type.Method("Say", &Puppet::Say);
    type.Property("doubled", &Puppet::doubled);
}

class AnimatorTest : public Testing::EngineTest {
protected:
    /// One second, in which x goes from 0 to `reach`, and which says its name at the start and '!' at the end.
    static Ref<AnimationClip> Clip(const char* name, ClipWrap wrap, float reach)
    {
        const Ref<AnimationClip> clip = Create<AnimationClip>();
        clip->SetName(name);
        clip->wrap = wrap;
        // The curve takes start time, start value, end time, end value. With a reach of 4, half a
        // second gives x = 2.
        clip->tracks = {{.property = "Transform.localPosition.x", .curves = {Curve::Linear(0, 0, 1, reach)}}};
        // The events sit exactly on both ends, where a loop or a stop could drop or double them.
        // One whole pass followed by a new start reads "i!i" for a clip named "i".
        clip->events = {{0, "Say", name}, {1, "Say", "!"}};
        return clip;
    }

    // Runs that many quarter-second frames and returns the x then reached. Time adds up over calls
    // within a test, so each expected value counts on from the frames before it; some calls are
    // made only to let time pass.
    float XAfter(int quarters)
    {
        for (int i = 0; i < quarters; ++i) {
            runtime->RunFrame(0.25);
        }
        return object->transform()->localPosition().x;
    }

    // Must stay declared before the puppet, whose initializer uses it: members are initialized in
    // the order of their declaration.
    Ref<SceneObject> object = SceneObject::Create("hero");
    Ref<Puppet> puppet = object->AddComponent<Puppet>();
};

TEST_F(AnimatorTest, MovesBetweenStatesAndSendsEachEventOnce)
{
    const Ref<Animator> animator = object->AddComponent<Animator>();
    animator->layers = {
        {.states = {
             {.name = "idle", .clip = Clip("i", ClipWrap::Loop, 4), .transitions = {{"attack", "hit"}}},
             {.name = "attack", .clip = Clip("a", ClipWrap::Once, 40), .speed = 2, .transitions = {{"idle"}}},
         }}};
    // 1.25 s of a one-second loop is a quarter into the second pass, so x is 4 × 0.25 = 1.
    EXPECT_FLOAT_EQ(XAfter(5), 1);
    EXPECT_EQ(puppet->said, "i!i");

    animator->Trigger("hit");
    // The transition is taken and the new state moves within the same frame: 0.25 s at speed 2 is
    // half the clip, and half of 40 is 20.
    EXPECT_FLOAT_EQ(XAfter(1), 20);
    // The first of these frames finishes the attack at 40, and the other two carry idle to 0.5 s,
    // where x is 4 × 0.5 = 2.
    EXPECT_FLOAT_EQ(XAfter(3), 2);
    EXPECT_EQ(animator->CurrentState().name, "idle");
    EXPECT_EQ(puppet->said, "i!ia!i");
    EXPECT_FALSE(animator->Play("dance"));
}

/// A unit's model is copied ahead of its coming, asleep: its animator finds its clips' targets then, below it too, and
/// moves them once the copy wakes, as one that found them at its first step.
TEST_F(AnimatorTest, AnAnimatorBoundAsleepMovesItsTargetsOnceWoken)
{
    object->SetActive(false);
    const Ref<SceneObject> arm = SceneObject::Create("arm");
    arm->transform()->SetParent(object->transform());
    const Ref<Animator> animator = object->AddComponent<Animator>();
    const Ref<AnimationClip> swing = Clip("s", ClipWrap::Loop, 4);
    // Only the track is sent to the child. The clip's events still go to the animator's own
    // object, which is why the puppet there hears "s".
    swing->tracks[0].target = "arm";
    animator->layers = {{.states = {{.name = "swing", .clip = swing}}}};
    animator->Bind();

    object->SetActive(true);
    EXPECT_FLOAT_EQ(XAfter(2), 0) << "its own node stays";
    EXPECT_FLOAT_EQ(arm->transform()->localPosition().x, 2);
    EXPECT_EQ(puppet->said, "s");
}

TEST_F(AnimatorTest, AClipFlipsItsFramesAndEndsInTheTimeOfItsClock)
{
    const Ref<NamedClock> game = NamedClock::Require("Game", SceneObject::Create("clocks"));
    game->localTimeScale = 0.25F;
    EXPECT_EQ(NamedClock::Require("Game", SceneObject::Create("more clocks")), game) << "one clock to a name";
    // One authored with its key, as a scene's is, is found by it once awake.
    const Ref<SceneObject> holder = SceneObject::Create("battle clock");
    holder->SetActive(false);
    const Ref<NamedClock> authored = holder->AddComponent<NamedClock>();
    WriteFields(*authored, Value::Map{{"key", "Battle"}});
    holder->SetActive(true);
    EXPECT_EQ(NamedClock::Find("Battle"), authored);
    const Ref<LocalClock> own = object->AddComponent<LocalClock>();
    own->SetParent(game);
    own->localTimeScale = 2;
    // The own clock already has game above it, so this would close a loop of parents. The next
    // line tries the shortest such loop, a clock above itself.
    EXPECT_THROW(game->SetParent(own), std::invalid_argument);
    EXPECT_THROW(own->SetParent(own), std::invalid_argument);
    EXPECT_FLOAT_EQ(own->fixedDeltaTime(), Time::fixedDelta() / 2) << "its steps scale as its frames do";
    const Ref<Timeline> timeline = object->AddComponent<Timeline>();

    const Ref<ClipPlayer> player = object->AddComponent<ClipPlayer>();
    player->clips = {Clip("wave", ClipWrap::Once, 8)};
    // Two frames share the one-second clip evenly: the first object is shown from the start and
    // the second by the end.
    player->clips[0]->tracks.push_back({.property = "Puppet.face", .frames = {game, own}});
    ASSERT_TRUE(player->Play("wave"));
    // The scales multiply along the parents: 0.25 × 2 = 0.5. Half a second of frames is then 0.25
    // s of clip, and x is 8 × 0.25 = 2.
    EXPECT_FLOAT_EQ(XAfter(2), 2);
    EXPECT_EQ(puppet->face, game);

    game->paused = true;
    EXPECT_FLOAT_EQ(XAfter(4), 2);
    game->paused = false;
    // Nothing passed while paused, so six frames add 1.5 × 0.5 = 0.75 s to the earlier 0.25 s and
    // reach the end exactly.
    EXPECT_FLOAT_EQ(XAfter(6), 8);
    EXPECT_FLOAT_EQ(timeline->time(), 1);
    EXPECT_EQ(puppet->face, own);
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(AnimatorTest, APingPongClipSaysItsEventsOnTheWayBackTooAndOneCurveMovesEveryAxis)
{
    const Ref<AnimationClip> clip = Clip("bounce", ClipWrap::PingPong, 8);
    // Replaces the events at both ends with one inside the clip, which playback crosses at 0.25 s
    // going out and at 1.75 s coming back.
    clip->events = {{0.25F, "Say", "a"}};
    clip->tracks.push_back({.property = "Transform.localScale", .curves = {Curve::Linear(0, 1, 1, 3)}});
    const Ref<ClipPlayer> player = object->AddComponent<ClipPlayer>();
    player->clips = {clip};
    ASSERT_TRUE(player->Play("bounce"));
    XAfter(2);
    EXPECT_EQ(puppet->said, "a");
    // The track names no axis and has a single curve, so all three axes take its value, halfway
    // from 1 to 3.
    EXPECT_EQ(object->transform()->localScale(), Vector3(2, 2, 2));
    // Back at a quarter of the way, at 1.75 s.
    XAfter(4);
    EXPECT_EQ(puppet->said, "a");
    XAfter(1);
    EXPECT_EQ(puppet->said, "aa");
}

TEST_F(AnimatorTest, AClipPlayerStartsItsFirstOrNamedClipFromItsStartAndEndsAOnceClipAtEitherEnd)
{
    const Ref<ClipPlayer> player = object->AddComponent<ClipPlayer>();
    player->clips = {Clip("walk", ClipWrap::Once, 4), Clip("run", ClipWrap::Once, 8)};
    ASSERT_TRUE(player->Play());
    EXPECT_TRUE(player->IsPlaying("walk"));
    EXPECT_FLOAT_EQ(XAfter(2), 2);
    ASSERT_TRUE(player->Play("walk"));
    EXPECT_FLOAT_EQ(XAfter(1), 1) << "from its start again";

    // A speed set before Play still holds when the clip starts. Starting at 0 and moving back 0.25
    // s leaves the clip at once, which ends a Once clip just as its far end would.
    player->FindPlayback("run")->speed = -1;
    ASSERT_TRUE(player->Play("run"));
    XAfter(1);
    EXPECT_FALSE(player->isPlaying()) << "played backwards past its start";

    // One told not to play as it wakes stays still.
    const Ref<SceneObject> pattern = SceneObject::CreateTemplate("statue");
    const Ref<ClipPlayer> still = pattern->AddComponent<ClipPlayer>();
    still->clips = {Clip("pose", ClipWrap::Loop, 4)};
    still->playOnEnable = false;
    // The copy is asked, not the template, since the copy is the one that wakes; it carries the
    // clips and the flag with it.
    EXPECT_FALSE(pattern->CloneUnder(nullptr)->GetComponent<ClipPlayer>()->isPlaying());
}

TEST_F(AnimatorTest, AnAnimationSwitchedOffAndMovedTakesTheTimeOfItsNewPlace)
{
    const Ref<SceneObject> frozen = SceneObject::Create("frozen");
    frozen->AddComponent<LocalClock>()->paused = true;
    frozen->AddComponent<Timeline>();
    object->transform()->SetParent(frozen->transform());
    const Ref<ClipPlayer> player = object->AddComponent<ClipPlayer>();
    player->clips = {Clip("walk", ClipWrap::Loop, 4)};
    ASSERT_TRUE(player->Play());
    // The paused clock on the parent governs the object below it. In running time x would be 2
    // here.
    EXPECT_FLOAT_EQ(XAfter(2), 0);

    object->SetActive(false);
    XAfter(1);
    object->transform()->SetParent(nullptr);
    object->SetActive(true);
    // Out from under the paused clock, two frames count in full: 0.5 s of a reach of 4 is 2. A
    // clock remembered from before the move would leave x at 0.
    EXPECT_FLOAT_EQ(XAfter(2), 2);
}

TEST_F(AnimatorTest, ATrackPosesEveryAxisOfItsPropertyAndAxesPastItsCurvesTakeTheLastCurvesValue)
{
    // Builds one constant curve for each value, so the pose is the same at whatever time the clip
    // is sampled.
    const auto curves = [](std::initializer_list<float> values) {
        std::vector<Curve> made;
        for (const float value : values) {
            made.push_back(Curve::Constant(0, 1, value));
        }
        return made;
    };
    struct Case {
        std::vector<Curve> curves;
        Color tint;
    };
    const Case cases[] = {
        {curves({0.1f, 0.2f, 0.3f, 0.4f}), Color(0.1f, 0.2f, 0.3f, 0.4f)},
        {curves({0.1f, 0.2f}), Color(0.1f, 0.2f, 0.2f, 0.2f)},
    };
    for (const Case& c : cases) {
        const Ref<AnimationClip> clip = Create<AnimationClip>();
        clip->tracks = {{.property = "Puppet.tint", .curves = c.curves}};
        const Ref<ClipPlayer> player = object->AddComponent<ClipPlayer>();
        player->clips = {clip};
        ASSERT_TRUE(player->Play());
        XAfter(1);
        EXPECT_EQ(puppet->tint, c.tint) << c.curves.size();
        // The player goes before the next case, so that only one player at a time is writing the
        // tint.
        DestroyNow(player);
    }
}

TEST_F(AnimatorTest, APropertyIsWrittenAxisByAxisInItsOwnKindAndTellsItsOwner)
{
    // Taken as a baseline because the counts below are differences, whatever loads came before.
    const int loads = puppet->loads;
    AnimatedProperty(*object, "Puppet.tint.g").Set({0.5f, 0, 0, 0});
    // The tint starts white, so writing green alone leaves the other three parts at 1. A single
    // axis takes its value from the first part of the vector.
    EXPECT_EQ(puppet->tint, Color(1, 0.5f, 1, 1));
    AnimatedProperty(*object, "Puppet.tint").Set({0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(puppet->tint, Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_THROW(AnimatedProperty(*object, "Transform.localPosition.w"), ValueError);
    EXPECT_THROW(AnimatedProperty(*object, "Puppet.doubled"), ValueError) << "a property that cannot be written";

    AnimatedProperty shown(*object, "Puppet.shown");
    // A bool is written from a number and reads back as 1 in every part, not as the 0.5 it was
    // given.
    shown.Set({0.5f, 0, 0, 0});
    EXPECT_TRUE(puppet->shown);
    EXPECT_EQ(shown.Get(), Vector4(1, 1, 1, 1));
    // An integer field takes the nearest whole number: 2.6 becomes 3, where cutting it off would
    // give 2.
    AnimatedProperty(*object, "Puppet.count").Set({2.6f, 0, 0, 0});
    EXPECT_EQ(puppet->count, 3);
    EXPECT_EQ(puppet->loads - loads, 4) << "each write of a field tells its owner";

    // An axis written keeps the others as they are now.
    AnimatedProperty x(*object, "Transform.localPosition.x");
    // The position changes after the binding was made, so a binding that kept the old y would
    // write 0 over the 5.
    object->transform()->SetLocalPosition({0, 5, 0});
    x.Set({3, 0, 0, 0});
    EXPECT_EQ(object->transform()->localPosition(), Vector3(3, 5, 0));

    // The same object again writes nothing; switching off goes through the component.
    AnimatedProperty face(*object, "Puppet.face");
    face.SetObject(object);
    face.SetObject(object);
    // Four writes before and one here: the second SetObject finds the same object in place and
    // does not count.
    EXPECT_EQ(puppet->loads - loads, 5);
    AnimatedProperty(*object, "Puppet.enabled").Set({0, 0, 0, 0});
    EXPECT_EQ(puppet->disablings, 1);
}

TEST_F(AnimatorTest, AnAnimatorRunsAtItsSpeedLeavesALayerOfNoWeightAndStartsAfreshWhenSwitchedBackOn)
{
    const Ref<AnimationClip> slow = Clip("s", ClipWrap::Loop, 40);
    // The clip lasts four seconds here, so its curve is replaced too; the one it was made with
    // ends at one second.
    slow->length = 4;
    slow->tracks[0].curves = {Curve::Linear(0, 0, 4, 40)};
    const Ref<AnimationClip> grow = Clip("g", ClipWrap::Loop, 0);
    grow->tracks = {{.property = "Transform.localScale.y", .curves = {Curve::Linear(0, 1, 1, 3)}}};
    const Ref<Animator> animator = object->AddComponent<Animator>();
    animator->layers = {
        {.states = {{.name = "idle", .clip = Clip("i", ClipWrap::Loop, 4), .transitions = {{"slow", "go"}}},
                    {.name = "slow", .clip = slow}}},
        {.weight = 0, .states = {{.name = "grow", .clip = grow}}},
    };
    animator->speed = 2;
    EXPECT_FLOAT_EQ(XAfter(1), 2);
    // With weight, the grow clip would have brought y to 2 by now: 0.5 s at speed 2, from 1
    // towards 3.
    EXPECT_EQ(object->transform()->localScale().y, 1) << "a layer of no weight";

    animator->speed = 1;
    // The last argument is a fraction of the clip, not seconds: 0.25 of four seconds is 1 s, and
    // the next frame brings it to 1.25 s, where x is 12.5. No layer is named, so the state is
    // looked for by name alone.
    ASSERT_TRUE(animator->Play("slow", std::nullopt, 0.25f));
    EXPECT_FLOAT_EQ(XAfter(1), 12.5f) << "a quarter of its four seconds in, and a quarter of a second on";

    // This would send idle to slow at the next step, so staying in idle below shows that switching
    // off clears parameters as well as the state.
    animator->SetFloat("go", 1);
    animator->SetEnabled(false);
    XAfter(1);
    animator->SetEnabled(true);
    EXPECT_EQ(animator->CurrentState().name, "idle");
    EXPECT_FLOAT_EQ(XAfter(1), 1) << "from its start, and what it was told is forgotten";
    EXPECT_EQ(animator->CurrentState().name, "idle");
}

TEST_F(AnimatorTest, AStateTakesTheFirstTransitionThatHoldsAndAStateOfATimeParameterPosesAtIt)
{
    const Ref<Animator> animator = object->AddComponent<Animator>();
    animator->layers = {
        {.states = {
             {.name = "idle", .clip = Clip("i", ClipWrap::Loop, 4), .transitions = {{"attack", "go"}, {"aim", "go"}}},
             {.name = "attack", .clip = Clip("a", ClipWrap::Loop, 40)},
             {.name = "aim", .clip = Clip("m", ClipWrap::Loop, 8), .timeParameter = "t"},
         }}};
    animator->SetFloat("go", 1);
    XAfter(1);
    EXPECT_EQ(animator->CurrentState().name, "attack");

    ASSERT_TRUE(animator->Play("aim"));
    animator->SetFloat("t", 0.5f);
    // The parameter is the place in the clip: 0.5 of a reach of 8 is 4. Played by elapsed time,
    // one frame would have given 2.
    EXPECT_FLOAT_EQ(XAfter(1), 4);
}

TEST_F(AnimatorTest, ATriggerIsSpentByTheTransitionThatTakesItAndAFloatIsNot)
{
    const Ref<Animator> animator = object->AddComponent<Animator>();
    animator->layers = {
        {.states = {
             {.name = "idle", .clip = Clip("i", ClipWrap::Loop, 4), .transitions = {{"attack", "hit"}, {"walk", "go"}}},
             {.name = "attack", .clip = Clip("a", ClipWrap::Once, 40), .transitions = {{"idle"}}},
             {.name = "walk", .clip = Clip("w", ClipWrap::Once, 8), .transitions = {{"idle"}}},
         }}};
    animator->Trigger("hit");
    XAfter(1);
    EXPECT_EQ(animator->CurrentState().name, "attack");
    EXPECT_EQ(animator->Parameter("hit"), 0);
    // Three more frames end the attack and the rest are spent in idle, which would have left again
    // had the trigger not been set back to 0.
    XAfter(5);
    EXPECT_EQ(animator->CurrentState().name, "idle") << "the trigger took one attack";

    animator->SetFloat("go", 1);
    XAfter(1);
    EXPECT_EQ(animator->CurrentState().name, "walk");
    EXPECT_EQ(animator->Parameter("go"), 1);
    // Walk ends after three more frames, which leaves two: enough to pass through idle and start
    // walking again, since the float is still 1.
    XAfter(5);
    EXPECT_EQ(animator->CurrentState().name, "walk") << "back to idle, and on again while the float holds";
}

TEST_F(AnimatorTest, AStatePlayedOnALayerIsPlayedThereAloneThoughAnotherLayerHasOneOfItsName)
{
    const Ref<Animator> animator = object->AddComponent<Animator>();
    const Ref<AnimationClip> grow = Clip("g", ClipWrap::Loop, 0);
    grow->tracks = {{.property = "Transform.localScale.y", .curves = {Curve::Linear(0, 1, 1, 3)}}};
    animator->layers = {
        {.states = {{.name = "idle", .clip = Clip("i", ClipWrap::Loop, 0)},
                    {.name = "hit", .clip = Clip("h", ClipWrap::Loop, 4)}}},
        {.states = {{.name = "rest", .clip = Clip("r", ClipWrap::Loop, 0)}, {.name = "hit", .clip = grow}}},
    };
    // The second argument is the layer's index and the third where in the clip to start. Both
    // layers have a "hit", so without the index the name would be ambiguous.
    ASSERT_TRUE(animator->Play("hit", 1, 0));
    XAfter(2);
    EXPECT_EQ(animator->CurrentState(0).name, "idle");
    EXPECT_EQ(animator->CurrentState(1).name, "hit");
    EXPECT_FLOAT_EQ(object->transform()->localScale().y, 2);
    // Idle exists on layer 0 only, and naming layer 1 keeps the search from falling back to it.
    EXPECT_FALSE(animator->Play("idle", 1));
    EXPECT_TRUE(animator->Play("rest")) << "a state of one layer alone, played without naming it";
    EXPECT_EQ(animator->CurrentState(1).name, "rest");
}

} // namespace

TEST_F(AnimatorTest, AClipIsReadFromTheFieldsOfItsFile)
{
    // Any object can stand as a frame, so an empty clip serves. It is added to the parsed value by
    // hand, being a live reference that JSON text cannot hold.
    const Ref<Object> frame = Create<AnimationClip>();
    Value track =
        Json::Parse(R"({"target": "Arm", "property": "localPosition", "curves": [{"keys": [[0, 1], [1, 3]]}]})");
    track.Set("frames", Value::List{frame});
    Value fields = Json::Parse(
        R"({"length": 2, "wrap": "PingPong", "events": [{"time": 0.5, "method": "Hit", "argument": "hard"}]})");
    fields.Set("tracks", Value::List{track});
    const Ref<AnimationClip> clip = Create<AnimationClip>();
    WriteFields(*clip, fields);
    EXPECT_EQ(clip->length, 2);
    EXPECT_EQ(clip->wrap, ClipWrap::PingPong);
    ASSERT_EQ(clip->tracks.size(), 1u);
    EXPECT_EQ(clip->tracks[0].target, "Arm");
    EXPECT_EQ(clip->tracks[0].property, "localPosition");
    ASSERT_EQ(clip->tracks[0].curves.size(), 1u);
    // A key is a pair of time and value, so at time 1 the curve gives 3.
    EXPECT_EQ(clip->tracks[0].curves[0].Evaluate(1), 3);
    EXPECT_THAT(clip->tracks[0].frames, testing::ElementsAre(frame));
    ASSERT_EQ(clip->events.size(), 1u);
    EXPECT_EQ(clip->events[0].time, 0.5f);
    EXPECT_EQ(clip->events[0].method, "Hit");
    EXPECT_EQ(clip->events[0].argument, Value("hard"));
}

TEST_F(AnimatorTest, AnAnimatorIsReadFromTheFieldsOfItsFile)
{
    // The speeds of the animator (2) and of the state (3) differ, so one read in place of the
    // other would show.
    const Value fields = Json::Parse(R"({"speed": 2, "layers": [{"name": "upper", "weight": 0.5, "states": [
        {"name": "walk", "speed": 3, "timeParameter": "stride",
         "transitions": [{"to": "run", "parameter": "pace", "least": 2, "most": 4}]}]}]})");
    const Ref<Animator> read = SceneObject::Create("Reader")->AddComponent<Animator>();
    WriteFields(*read, fields);
    EXPECT_EQ(read->speed, 2);
    ASSERT_EQ(read->layers.size(), 1u);
    const AnimatorLayer& layer = read->layers[0];
    EXPECT_EQ(layer.name, "upper");
    EXPECT_EQ(layer.weight, 0.5f);
    ASSERT_EQ(layer.states.size(), 1u);
    const AnimatorState& state = layer.states[0];
    EXPECT_EQ(state.name, "walk");
    EXPECT_EQ(state.speed, 3);
    EXPECT_EQ(state.timeParameter, "stride");
    ASSERT_EQ(state.transitions.size(), 1u);
    const AnimatorTransition& transition = state.transitions[0];
    EXPECT_EQ(transition.to, "run");
    EXPECT_EQ(transition.parameter, "pace");
    EXPECT_EQ(transition.least, 2);
    EXPECT_EQ(transition.most, 4);
}
