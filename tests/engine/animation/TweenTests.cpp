#include "engine/animation/Ease.h"
#include "engine/animation/Sequencer.h"
#include "engine/animation/Tween.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/core/math/Color.h"
#include "engine/core/types/Member.h"
#include "engine/platform/Json.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/allocations/Allocations.h"
#include "support/engine/EngineTest.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using namespace Engine;

namespace {

class TweenTest : public Testing::EngineTest {
protected:
    void Step(int quarters = 1)
    {
        for (int i = 0; i < quarters; ++i) {
            runtime->RunFrame(0.25);
        }
    }

    Ref<Transform> node = SceneObject::Create("node")->transform();
};

TEST_F(TweenTest, FollowsItsEaseDelayAndLoops)
{
    const std::pair<std::function<void(Tween)>, std::vector<int>> cases[] = {
        {[](Tween) {}, {70, 120, 150, 160}},
        {[](Tween t) { t.SetEase(Ease::InQuad).SetDelay(0.5F); }, {0, 10, 40, 90, 160}},
        {[](Tween t) { t.SetEase(Ease::Linear).SetLoops(2, TweenLoop::PingPong); }, {40, 80, 120, 160, 120, 80, 40, 0}},
        {[](Tween t) { t.Complete(); }, {160}},
        {[](Tween t) { t.SetEase(Ease::Linear).SetLoops(0); }, {40, 80, 120, 160}},
    };
    for (const auto& [configure, expected] : cases) {
        std::vector<int> seen;
        int completions = 0;
        const Tween tween = Tween::Between(node, 0, 160, 1, [&](int value) { seen.push_back(value); });
        configure(tween.OnComplete([&] { ++completions; }));
        Step(10);
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, MixesVectorsAndColoursPartByPart)
{
    Color colour;
    Vector2 place;
    Tween::Between(node, Color(0, 0, 0, 1), Color(1, 0.5f, 0, 0), 1, [&](Color c) {
        colour = c;
    }).SetEase(Ease::Linear);
    Tween::Between(node, Vector2(0, 0), Vector2(8, -4), 1, [&](Vector2 v) { place = v; }).SetEase(Ease::Linear);
    Step();
    EXPECT_EQ(colour, Color(0.25f, 0.125f, 0, 0.75f));
    EXPECT_EQ(place, Vector2(2, -1));
}

TEST_F(TweenTest, EndsSilentlyWhenKilledOwnerlessOrBroken)
{
    const std::function<void(Ref<Transform>)> endings[] = {
        [](Ref<Transform> owner) { Tween::KillAll(owner); },
        [](Ref<Transform> owner) { DestroyNow(owner->sceneObject()); },
        [](Ref<Transform>) { throw std::runtime_error("broken"); },
    };
    for (const auto& end : endings) {
        const Ref<Transform> owner = SceneObject::Create("owner")->transform();
        int steps = 0;
        const Tween tween = Tween::Progress(owner, 0.5F, [&](float) { ++steps == 2 ? end(owner) : void(); });
        tween.OnComplete([] { ADD_FAILURE(); });
        Step(4);
        EXPECT_EQ(steps, 2);
        EXPECT_FALSE(tween);
    }
    EXPECT_EQ(log.Take("broken"), 1);
}

TEST_F(TweenTest, KillingEndsOnlyItsOwnersTweensAndNeitherAStepNorAnEndlessTweenEndsOnItsOwn)
{
    const Ref<Transform> other = SceneObject::Create("other")->transform();
    int moves = 0;
    const Tween killed = Tween::Progress(other, 1, [&](float) { ++moves; });
    killed.Kill();
    EXPECT_FALSE(Tween::IsTweening(other)) << "killed within the frame";
    Tween::Progress(node, 1, [](float) {});
    Tween::KillAll(SceneObject::Create("third")->transform());
    Step(2);
    EXPECT_EQ(moves, 0);
    EXPECT_TRUE(Tween::IsTweening(node));

    // A step is its sequence's, which alone may be kept to play again.
    const Tween step = Tween::Progress(node, 1, [](float) {});
    Tween::Sequence(node).Append(step);
    step.SetKept();
    Step(8);
    EXPECT_FALSE(step.Restart());

    // An endless tween has no end to be completed to: it stops where it is.
    std::vector<int> seen;
    int completions = 0;
    const Tween endless =
        Tween::Between(node, 0, 160, 1, [&](int value) { seen.push_back(value); }).SetLoops(-1).OnComplete([&] {
            ++completions;
        });
    Step();
    endless.Complete();
    Step();
    EXPECT_EQ(seen.size(), 1);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(endless);
}

TEST_F(TweenTest, AStepOfANegativeLengthLastsNoneAfterItsDelay)
{
    std::vector<float> seen;
    Tween::Sequence(node)
        .Append(Tween::Progress(node, -1, [](float) {}).SetDelay(1))
        .Append(Tween::Progress(node, 1, [&](float t) { seen.push_back(t); }).SetEase(Ease::Linear));
    Step(4);
    EXPECT_EQ(seen, std::vector<float>{0}) << "the second step starts a second in";
}

TEST_F(TweenTest, AnEndlessTweenOfNoLengthStandsAtItsEndAndAnEndlessSequenceOfNoLengthPlaysItsStepsOnce)
{
    // A pass of no length has nowhere to be but its end, and no second pass to begin, whichever way it loops.
    for (const TweenLoop loop : {TweenLoop::Restart, TweenLoop::PingPong}) {
        std::vector<int> seen;
        const Tween endless =
            Tween::Between(node, 0, 160, 0, [&](int value) { seen.push_back(value); }).SetLoops(Tween::kForever, loop);
        Step(2);
        EXPECT_EQ(seen, (std::vector<int>{160, 160}));
        endless.Kill();
    }
    int calls = 0;
    Tween::Sequence(node).AppendCallback([&] { ++calls; }).SetLoops(Tween::kForever);
    Step(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, LetsGoOfWhatItsCallbacksHoldOnceItIsOver)
{
    // Each callback holds the tween's own handle, as a caller that ends a sequence by name does.
    const std::function<void(Tween)> endings[] = {[](Tween) {}, [](Tween t) { t.Kill(); }};
    for (const auto& end : endings) {
        auto held = std::make_shared<int>();
        const std::weak_ptr<int> watched = held;
        {
            const Tween sequence = Tween::Sequence(node);
            const Tween step = Tween::Progress(node, 1, [held](float) {});
            sequence.Append(step.OnComplete([step, held] {}));
            sequence.OnComplete([sequence, held] {});
            held.reset();
            Step();
            end(sequence);
        }
        Step(8);
        EXPECT_TRUE(watched.expired());
    }
}

TEST_F(TweenTest, AKeptTweenPlaysAgainUntilItEndsForGood)
{
    const Ref<Transform> owner = SceneObject::Create("owner")->transform();
    auto held = std::make_shared<int>();
    const std::weak_ptr<int> watched = held;
    std::vector<int> seen;
    int completions = 0;
    const Tween tween = Tween::Between(owner, 0, 160, 0.5F, [&, held](int value) { seen.push_back(value); })
                            .SetEase(Ease::Linear)
                            .SetKept()
                            .OnComplete([&] { ++completions; });
    held.reset();
    Step(4);
    EXPECT_FALSE(tween);
    EXPECT_TRUE(tween.Restart());
    Step(4);
    EXPECT_EQ(seen, (std::vector{80, 160, 80, 160}));
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(watched.expired());

    DestroyNow(owner->sceneObject());
    Step();
    EXPECT_FALSE(tween.Restart());
    EXPECT_TRUE(watched.expired());
    EXPECT_FALSE(Tween::Progress(node, 0, [](float) {}).Restart());
}

TEST_F(TweenTest, ASequenceStartsEachStepFromWhereTheLastLeftOff)
{
    int calls = 0;
    Tween::Sequence(node)
        .Append(Tween::MoveLocal(node, {4, 0, 0}, 0.5F))
        .Join(Tween::Scale(node, {3, 3, 3}, 0.25F))
        .AppendCallback([&] { ++calls; })
        .AppendInterval(0.25F)
        .Append(Tween::MoveLocal(node, {4, 8, 0}, 0.5F).SetEase(Ease::Linear))
        .SetLoops(2);
    Step(4);
    EXPECT_EQ(node->localPosition(), Vector3(4, 4, 0));
    EXPECT_EQ(node->localScale().x, 3);
    EXPECT_EQ(calls, 1);

    Step(10);
    EXPECT_EQ(node->localPosition(), Vector3(4, 8, 0));
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(Tween::IsTweening(node));
}

TEST_F(TweenTest, ASequencerReplaysAuthoredStepsWhileTheGameStandsStill)
{
    node->SetLocalPosition({1, 100, 0});
    const auto sequencer = SceneObject::Create("anima", node)->AddComponent<Sequencer>();
    sequencer->steps = {
        {.target = "..", .property = "Transform.localScale", .from = 0, .duration = 0.5F, .ease = Ease::Linear},
        {.target = "..",
         .property = "Transform.localPosition.y",
         .to = 20,
         .relative = true,
         .message = "Landed",
         .duration = 0.25F},
        {.target = "..", .property = "Sail.angle", .to = 1},
    };
    std::string heard;
    sequencer->onMessage.Add([&](std::string_view message) { heard += message; });
    Time::SetScale(0);

    sequencer->Replay([&] { heard += "lost"; });
    EXPECT_EQ(node->localScale().x, 0);
    Step();
    EXPECT_EQ(node->localScale().x, 0.5F);
    for (int play = 0; play < 2; ++play) {
        sequencer->Replay([&] { heard += '.'; });
        Step(3);
        EXPECT_EQ(node->localPosition(), Vector3(1, 120, 0));
        EXPECT_FALSE(sequencer->isPlaying());
    }
    EXPECT_EQ(heard, "Landed.Landed.");
    EXPECT_EQ(log.Take("has no 'Sail.angle'"), 1);
}

TEST_F(TweenTest, ASequencerIsReadFromTheFieldsOfItsFile)
{
    const Value fields = Json::Parse(R"({"loops": 2, "playOnEnable": true, "steps": [
        {"target": "Arm", "property": "Transform.localScale", "from": 1, "to": 3, "relative": true, "message": "Done",
         "withPrevious": true, "delay": 0.25, "duration": 0.5, "ease": "Linear", "loops": 4, "loop": "PingPong"}]})");
    const Ref<Sequencer> read = SceneObject::Create("Reader")->AddComponent<Sequencer>();
    WriteFields(*read, fields);
    EXPECT_EQ(read->loops, 2);
    EXPECT_TRUE(read->playOnEnable);
    ASSERT_EQ(read->steps.size(), 1u);
    const SequenceStep& step = read->steps[0];
    EXPECT_EQ(step.target, "Arm");
    EXPECT_EQ(step.property, "Transform.localScale");
    EXPECT_EQ(step.from, Value(1));
    EXPECT_EQ(step.to, Value(3));
    EXPECT_TRUE(step.relative);
    EXPECT_EQ(step.message, "Done");
    EXPECT_TRUE(step.withPrevious);
    EXPECT_EQ(step.delay, 0.25F);
    EXPECT_EQ(step.duration, 0.5F);
    EXPECT_EQ(step.ease, Ease::Linear);
    EXPECT_EQ(step.loops, 4);
    EXPECT_EQ(step.loop, TweenLoop::PingPong);
}

TEST_F(TweenTest, ASequencersLengthIsWhenItsPlayEnds)
{
    struct Case {
        std::vector<SequenceStep> steps;
        int32_t loops = 1;
        float length = 0;
    };
    const Case cases[] = {
        {{{.duration = 0.5F}, {.withPrevious = true, .duration = 0.25F}}, 1, 0.5F},
        {{{.duration = 0.5F}, {.delay = 0.25F, .duration = 0.5F}}, 1, 1.25F},
        {{{.duration = 0.25F, .loops = 3}, {.withPrevious = true, .duration = 0.5F}}, 1, 0.75F},
        {{{.duration = 0.25F}, {.duration = 0.5F}, {.withPrevious = true, .delay = 0.25F, .duration = 0.5F}}, 2, 2},
        {{{.duration = 0.25F, .loops = -1}}, 1, std::numeric_limits<float>::infinity()},
        {{{.duration = 0.25F}}, -1, std::numeric_limits<float>::infinity()},
    };
    for (const Case& c : cases) {
        const auto sequencer = SceneObject::Create("anima", node)->AddComponent<Sequencer>();
        sequencer->steps = c.steps;
        sequencer->loops = c.loops;
        EXPECT_EQ(sequencer->length(), c.length);
        if (std::isinf(c.length)) {
            continue;
        }
        const auto length = static_cast<double>(c.length);
        sequencer->Replay();
        for (double played = 0.125; played < length; played += 0.25) {
            runtime->RunFrame(played == 0.125 ? 0.125 : 0.25);
            EXPECT_TRUE(sequencer->isPlaying()) << "at " << played << " of " << length;
        }
        runtime->RunFrame(0.25);
        EXPECT_FALSE(sequencer->isPlaying()) << "past " << length;
    }
}

TEST_F(TweenTest, AKeptTweenRestartedDuringATickMovesFromTheNextAsANewOneWould)
{
    // The tween that restarts the other comes first in the player's list, the restarted one after it, and a tween
    // made in the same callback last.
    const Ref<Transform> owner = SceneObject::Create("owner")->transform();
    std::vector<int> restarted;
    std::vector<int> made;
    Tween later;
    Tween fresh;
    Tween::Progress(owner, 0.25F, [](float) {}).OnComplete([&] {
        later.Restart();
        fresh = Tween::Between(owner, 0, 100, 1, [&](int value) { made.push_back(value); }).SetEase(Ease::Linear);
    });
    later = Tween::Between(owner, 0, 100, 1, [&](int value) { restarted.push_back(value); })
                .SetEase(Ease::Linear)
                .SetKept()
                .SetPaused(true);
    Step();
    EXPECT_TRUE(restarted.empty());
    EXPECT_TRUE(made.empty());
    Step();
    EXPECT_EQ(restarted, (std::vector{25}));
    EXPECT_EQ(made, (std::vector{25}));
}

TEST_F(TweenTest, ASequencerStoppedOrMadeAheadPlaysItsStepsAgainWhenReplayed)
{
    const auto sequencer = SceneObject::Create("anima", node)->AddComponent<Sequencer>();
    sequencer->steps = {
        {.target = "..", .property = "Transform.localScale", .from = 0, .duration = 0.5F, .ease = Ease::Linear},
        {.message = "Open"},
    };
    std::string heard;
    sequencer->onMessage.Add([&](std::string_view message) { heard += message; });
    // Made ahead, it sets nothing and plays nothing until it is replayed.
    sequencer->MakeAhead();
    Step(4);
    EXPECT_EQ(node->localScale().x, 1);
    EXPECT_FALSE(sequencer->isPlaying());
    sequencer->Complete();
    EXPECT_EQ(heard, "");

    sequencer->Replay([&] { heard += "lost"; });
    Step();
    EXPECT_EQ(node->localScale().x, 0.5F);
    // Stopped, it stays where it was, without its completion.
    sequencer->Stop();
    Step(4);
    EXPECT_EQ(node->localScale().x, 0.5F);
    EXPECT_FALSE(sequencer->isPlaying());
    sequencer->Complete();
    EXPECT_EQ(heard, "");

    for (int play = 0; play < 2; ++play) {
        sequencer->Replay([&] { heard += '.'; });
        EXPECT_EQ(node->localScale().x, 0);
        EXPECT_TRUE(sequencer->isPlaying());
        Step(3);
        EXPECT_EQ(node->localScale().x, 1);
        EXPECT_FALSE(sequencer->isPlaying());
    }
    EXPECT_EQ(heard, "Open.Open.");
}

/// The tweens of a fight: the camera drawing back and the boss's mark pulsing as the boss comes, a window's bar
/// filling. Each made its state and its callbacks from the heap, and a copy of its completion as it ended. A tween's
/// callbacks are kept inside it, and its state's memory is kept for the next once the tween is over and let go.
class TweenAllocations : public Testing::EngineTest {
protected:
    void SetUp() override { Testing::SkipWhereTheHeapIsNotCounted(); }

    void Step(int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i) {
            runtime->RunFrame(0.25);
        }
    }

    Ref<Transform> node = SceneObject::Create("node")->transform();
};

TEST_F(TweenAllocations, RoomMadeAheadServesTheFirstTweensWithoutTheHeap)
{
    // As a battle makes room as it opens, so that its first hits take nothing from the heap.
    Tween::MakeRoom(4);
    const uint64_t before = Testing::AllocationCount();
    for (int32_t i = 0; i < 4; ++i) {
        Tween::Scale(node, {2, 2, 2}, 0.5F);
    }
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
}

TEST_F(TweenAllocations, ATweenFromTheStockTakesNothingFromTheHeapMadeOrEnded)
{
    Tween::MakeRoom(8);
    float lens = 0;
    int32_t completions = 0;
    const std::function<void()> noAction;
    // Held, as the battle holds its camera's, until the next takes its place.
    Tween cameraTween;
    const auto round = [&] {
        // As the camera draws back: its lens towards a size, and what its end does, with the action it was given.
        cameraTween = Tween::Between(node, 5.0F, 8.0F, 0.5F, [&lens](float size) {
                          lens = size;
                      }).OnComplete([&completions, to = 8.0F, action = noAction] {
            if (action) {
                action();
            }
            completions += to > 0 ? 1 : 0;
        });
        // As the boss's mark pulses, there and back.
        Tween::Scale(node, {1.2F, 1.2F, 1.2F}, 0.5F).SetEase(Ease::OutQuad).SetLoops(2, TweenLoop::PingPong);
        Step(6);
    };
    round();
    const uint64_t before = Testing::AllocationCount();
    for (int32_t i = 0; i < 3; ++i) {
        round();
    }
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_EQ(lens, 8.0F);
    EXPECT_EQ(completions, 4);
    EXPECT_EQ(node->localScale(), Vector3::One()) << "back where it began";
    EXPECT_FALSE(Tween::IsTweening(node));
}

/// A sequence's completion lies inside the sequencer: a chest's reel hands its entrance's end its window, its reel, its
/// stop and its node, more than a `std::function` holds in place, and each of the reels' entrances took the heap.
TEST_F(TweenAllocations, ASequencesCompletionOfAFewValuesTakesNothingFromTheHeap)
{
    Tween::MakeRoom(8);
    const Ref<Sequencer> sequence = node->sceneObject()->AddComponent<Sequencer>();
    int32_t heard = 0;
    const auto replay = [&](int32_t reel) {
        sequence->Replay([&heard, reel, stop = reel * 2, holder = node] { heard += reel + stop + (holder ? 1 : 0); });
        Step(2);
    };
    replay(0);
    const uint64_t before = Testing::AllocationCount();
    for (int32_t reel = 1; reel <= 3; ++reel) {
        replay(reel);
    }
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_EQ(heard, 1 + 4 + 7 + 10) << "each completion once, with its own values";
}

} // namespace

TEST(Eases, EachTakesItsOwnShapeAndStartsAndEndsExactly)
{
    struct Case {
        Ease ease;
        float at;
        float value;
    };
    // Worked out by hand: the powers, a quarter turn of the sine, and the bounce's second arc, 7.5625 (v - 1.5 / 2.75)²
    // + 0.75; the back's v² ((s + 1) v - s) with s = 1.70158, 1.525 times that in and out; the elastic's
    // 2^(10 (v - 1)) sin((v - 1.075) (-2π) / 0.3), -1/64 at a half. Each in-and-out shape halves its ease-in at twice
    // the time, so it is taken at a quarter, where its half would give a half whatever it was.
    for (const Case& test : {
             Case{Ease::Linear, 0.5f, 0.5f},
             Case{Ease::InQuad, 0.5f, 0.25f},
             Case{Ease::OutQuad, 0.5f, 0.75f},
             Case{Ease::InOutQuad, 0.25f, 0.125f},
             Case{Ease::InCubic, 0.5f, 0.125f},
             Case{Ease::OutCubic, 0.5f, 0.875f},
             Case{Ease::InOutCubic, 0.25f, 0.0625f},
             Case{Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
             Case{Ease::OutSine, 0.5f, std::sqrt(0.5f)},
             Case{Ease::InOutSine, 0.25f, (1 - std::sqrt(0.5f)) / 2},
             Case{Ease::InBack, 0.5f, -0.0876975f},
             Case{Ease::OutBack, 0.5f, 1.0876975f},
             Case{Ease::InOutBack, 0.25f, -0.0996818f},
             Case{Ease::InElastic, 0.5f, -0.015625f},
             Case{Ease::OutElastic, 0.5f, 1.015625f},
             Case{Ease::InBounce, 0.5f, 0.234375f},
             Case{Ease::OutBounce, 0.5f, 0.765625f},
         }) {
        EXPECT_NEAR(Eased(test.ease, test.at), test.value, 1e-5f) << EnumName(test.ease);
    }
    for (int32_t index = 0; index <= static_cast<int32_t>(Ease::OutBounce); ++index) {
        const auto ease = static_cast<Ease>(index);
        EXPECT_EQ(Eased(ease, 0), 0) << EnumName(ease);
        EXPECT_EQ(Eased(ease, 1), 1) << EnumName(ease);
        EXPECT_EQ(Eased(ease, 2), 1) << EnumName(ease);
    }
}
