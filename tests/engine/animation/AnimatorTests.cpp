#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/animation/Clocks.h"
#include "engine/core/types/Register.h"
#include "engine/scene/Transform.h"
#include "support/engine/EngineTest.h"

using namespace Engine;

namespace {

class Puppet : public Component {
    ENGINE_TYPE(Puppet, Component);

public:
    void Say(std::string_view word) { said += word; }

    std::string said;
    Ref<Object> face;
};

ENGINE_REGISTER(Puppet)
{
    type.Field("face", &Puppet::face);
    type.Method("Say", &Puppet::Say);
}

class AnimatorTest : public Testing::EngineTest {
protected:
    /// One second, in which x goes from 0 to `reach`, and which says its name at the start and '!' at the end.
    static Ref<AnimationClip> Clip(const char* name, ClipWrap wrap, float reach)
    {
        const Ref<AnimationClip> clip = Create<AnimationClip>();
        clip->SetName(name);
        clip->wrap = wrap;
        clip->tracks = {{.property = "Transform.localPosition.x", .curves = {Curve::Linear(0, 0, 1, reach)}}};
        clip->events = {{0, "Say", name}, {1, "Say", "!"}};
        return clip;
    }

    float XAfter(int quarters)
    {
        for (int i = 0; i < quarters; ++i) {
            runtime->RunFrame(0.25);
        }
        return object->transform()->localPosition().x;
    }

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
    EXPECT_FLOAT_EQ(XAfter(5), 1);
    EXPECT_EQ(puppet->said, "i!i");

    animator->Trigger("hit");
    EXPECT_FLOAT_EQ(XAfter(1), 20);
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
    const Ref<LocalClock> own = object->AddComponent<LocalClock>();
    own->SetParent(game);
    own->localTimeScale = 2;
    EXPECT_THROW(game->SetParent(own), std::invalid_argument);
    const Ref<Timeline> timeline = object->AddComponent<Timeline>();

    const Ref<ClipPlayer> player = object->AddComponent<ClipPlayer>();
    player->clips = {Clip("wave", ClipWrap::Once, 8)};
    player->clips[0]->tracks.push_back({.property = "Puppet.face", .frames = {game, own}});
    ASSERT_TRUE(player->Play("wave"));
    EXPECT_FLOAT_EQ(XAfter(2), 2);
    EXPECT_EQ(puppet->face, game);

    game->paused = true;
    EXPECT_FLOAT_EQ(XAfter(4), 2);
    game->paused = false;
    EXPECT_FLOAT_EQ(XAfter(6), 8);
    EXPECT_FLOAT_EQ(timeline->time(), 1);
    EXPECT_EQ(puppet->face, own);
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(AnimatorTest, APingPongClipSaysItsEventsOnTheWayBackTooAndOneCurveMovesEveryAxis)
{
    const Ref<AnimationClip> clip = Clip("bounce", ClipWrap::PingPong, 8);
    clip->events = {{0.25F, "Say", "a"}};
    clip->tracks.push_back({.property = "Transform.localScale", .curves = {Curve::Linear(0, 1, 1, 3)}});
    const Ref<ClipPlayer> player = object->AddComponent<ClipPlayer>();
    player->clips = {clip};
    ASSERT_TRUE(player->Play("bounce"));
    XAfter(2);
    EXPECT_EQ(puppet->said, "a");
    EXPECT_EQ(object->transform()->localScale(), Vector3(2, 2, 2));
    // Back at a quarter of the way, at 1.75 s.
    XAfter(4);
    EXPECT_EQ(puppet->said, "a");
    XAfter(1);
    EXPECT_EQ(puppet->said, "aa");
}

} // namespace
