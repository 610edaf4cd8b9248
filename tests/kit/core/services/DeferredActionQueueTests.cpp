/*
 * Checks when work put off to later frames runs, how it ends or is cancelled, and what a failure
 * leaves behind. The tests post small pieces of work that each add a letter to one shared string,
 * run whole frames with a bar after each, and compare the result, so one expected text shows what
 * ran, in which order and in which frame. Settings such as the frame length, the time scale or a
 * hook are made before the posts that depend on them.
 */
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "kit/base/collections/AsyncID.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/frame/GlobalUpdate.h"
#include "kit/core/assets/records/AssetObject.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "kit/core/services/FrameTimeStat.h"
#include "support/kit/KitTest.h"

namespace OrvenKit::DeferredActionQueue {
namespace {

class DeferredActions : public Testing::KitTest {
protected:
    Work Note(char mark)
    {
        return [this, mark] { trace += mark; };
    }

    /// What each of so many frames ran, with a bar after each.
    std::string Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            RunFrames();
            trace += '|';
        }
        // The exchange empties the string, so a call returns only what was noted since the last
        // one, including notes from frames run without it.
        return std::exchange(trace, {});
    }

    std::string trace;
};

TEST_F(DeferredActions, RunByPhaseAndThenInTheOrderOfPosting)
{
    PostAction(Note('l'));
    PostAction(Note('2'), 2, UpdateType::Update);
    // Runs in the Update phase of the first frame. Its 'n' goes into the phase now running and so
    // waits for the next frame, while 's' goes to the default phase, which is still to come in
    // this one.
    PostAction(
        [this] {
            PostAction(Note('n'), 0, UpdateType::Current);
            PostAction(Note('s'));
        },
        0, UpdateType::Update);
    PostAction(Note('p'), 0, UpdateType::PreUpdate);
    PostAction([this] { PostAction(Note('c'), 0, UpdateType::Current); });
    EXPECT_EQ(Frames(3), "pls|2nc||");

    // The phase has run empty, and must start again.
    PostAction(Note('a'));
    EXPECT_EQ(Frames(1), "a|");
    EXPECT_THROW(PostAction(Note('x'), 0, UpdateType::Invalid), std::out_of_range);
}

TEST_F(DeferredActions, TasksEndByTheirAnswerTheirDeadlineOrTheirOwner)
{
    options.drivenFrameSeconds = 0.25;
    Restart();
    const Ref<SceneObject> owner = SceneObject::Create("Owner");
    const auto unfinished = [this](char mark) {
        trace += mark;
        return false;
    };
    // A limit of 0 still allows one run. The limit of 0.7 is passed in the third frame of 0.25
    // seconds, at 0.75, so 'b' runs three times.
    PostTask({unfinished, 'a'}, 0);
    PostTask({unfinished, 'b'}, 0.7f);
    PostTask(owner, {unfinished, 'c'});
    // The bars count too: the first 'd' makes the size 4, the second makes it 8, which is over 6
    // and ends the task.
    PostTask([&] { return unfinished('d') || trace.size() > 6; });
    EXPECT_EQ(Frames(4), "abcd|bcd|bc|c|");
    DestroyNow(owner);
    EXPECT_EQ(Frames(1), "|");

    Time::SetScale(0);
    DelayAction(Note('s'), 0.4f, UpdateType::Default, TimeType::ScaledTime);
    DelayAction(Note('r'), 0.4f);
    EXPECT_EQ(Frames(3), "|r||");
}

TEST_F(DeferredActions, AFramesBudgetIsNeverShorterThanASixtiethOfASecond)
{
    Application::SetTargetFrameRate(120);
    EXPECT_EQ(FrameTimeStat::GetBudgetRemainMS(), 17);
    FrameTimeStat::Destroy();
}

TEST_F(DeferredActions, SmoothActionsWaitForRoomButNotBeyondTheirWindow)
{
    options.drivenFrameSeconds = 0.0625;
    Restart();
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(FrameTimeStat::GetBudgetRemainMS(), 17);
    Clock::Advance(0.01);
    EXPECT_EQ(FrameTimeStat::GetBudgetRemainMS(), 7);

    // Frames of 62.5 milliseconds leave no room in a budget of 17, so 's' waits until the fourth,
    // 0.25 seconds on, and then runs regardless. With its window of 0, 'z' does not wait.
    PostSmoothAction(Note('s'));
    PostSmoothAction(Note('z'), 0, 0);
    EXPECT_EQ(Frames(4), "z|||s|");

    int ended = 0;
    SetOnActionBegin([](ExcAction& action) { return action.nameId == 7 ? std::optional(true) : std::nullopt; });
    SetOnActionEnd([&](ExcAction&) { ++ended; });
    // The id goes to the next post alone, so the hook lets 'h' run at once while 'w' still waits.
    SetNextActionNameId(7);
    PostSmoothAction(Note('h'));
    PostSmoothAction(Note('w'));
    EXPECT_EQ(Frames(1), "h|");
    EXPECT_EQ(ended, 1);

    RunFrames(30);
    EXPECT_NEAR(FrameTimeStat::sharedInstance().avgFps(), 16, 0.1);
    FrameTimeStat::Destroy();
    EXPECT_EQ(FrameTimeStat::GetBudgetRemainMS(), 1);
}

TEST_F(DeferredActions, WorkMayCancelItselfAndKeepsWhatItCaptured)
{
    ID64 id;
    ID64 later;
    // The id is captured by reference because it gets its value only when the post returns. The
    // text is too long for a string's inner buffer, so reading it after the cancel shows that the
    // captures are still there.
    id = PostTask([&, text = std::string(100, 'x')] {
        EXPECT_EQ(IsAlive(id), true);
        EXPECT_TRUE(Cancel(id));
        EXPECT_TRUE(Cancel(later));
        trace += text.back();
        return false;
    });
    later = PostAction(Note('n'));
    EXPECT_EQ(Frames(2), "x||");
    EXPECT_EQ(id, ID64::Zero);
    EXPECT_FALSE(Cancel(id));

    ID64 foreign = AsyncID::GenID(AsyncID::AllocSubsystemID());
    EXPECT_FALSE(Cancel(foreign));
    // No answer at all, unlike the false for an id of this queue whose work is over.
    EXPECT_EQ(IsAlive(foreign), std::nullopt);
}

TEST_F(DeferredActions, AContinuationTakesOverTheId)
{
    EXPECT_EQ(LinkToNextAction(), ID64::Zero);
    const ID64 id = PostAction([this] {
        // The link holds for one post: '1' takes over the running action's id and falls to the
        // cancel below, while '2' has its own id and runs.
        LinkToNextAction();
        PostAction(Note('1'));
        PostAction(Note('2'));
    });
    RunFrames();
    EXPECT_TRUE(Cancel(id));
    EXPECT_EQ(Frames(1), "2|");
}

TEST_F(DeferredActions, WorkThatPostsAFloodEndsAsItShould)
{
    // Each posts far beyond the room that the phase had, which moves its entries while the work runs.
    const auto flood = [this](char mark) {
        for (int i = 0; i < 100; ++i) {
            PostAction(Note(mark));
        }
    };
    const ID64 linked = PostAction([&] {
        flood('a');
        LinkToNextAction();
        PostAction(Note('!'));
    });
    MarkNextActionWithDebugCallStack();
    PostAction([&] {
        flood('b');
        throw std::runtime_error("flooded");
    });
    PostTask([&] {
        flood('c');
        return true;
    });
    EXPECT_EQ(Frames(2), "|" + std::string(100, 'a') + "!" + std::string(100, 'b') + std::string(100, 'c') + "|");
    EXPECT_EQ(log.Take("flooded"), 1);
    EXPECT_EQ(IsAlive(linked), false);
}

TEST_F(DeferredActions, FailuresAreLoggedAndTheRestGoOn)
{
    const auto fail = [] { throw std::runtime_error("broken"); };
    PostAction(fail);
    PostAction(Note('a'));
    EXPECT_EQ(Frames(2), "a||");
    EXPECT_EQ(log.Take("broken"), 1);

    UDebug::SetEnable(true);
    AssetObject::hooks().parseCallstackExtraInfo = [](std::string_view) { return "in the loader"; };
    MarkNextActionWithDebugCallStack();
    PostTask(fail, 0);
    RunFrames();
    EXPECT_TRUE(log.Contains("\n[Extra]\nin the loader'\n>>\nexception:"));
    EXPECT_EQ(log.Take("Execute task error.\n>>\ncreate on stack:"), 1);
    AssetObject::hooks().parseCallstackExtraInfo = nullptr;

    EngineUtils::SetGlobalPreUpdateRegister({});
    EXPECT_EQ(PostAction(Note('x'), 0, UpdateType::PreUpdate), ID64::Zero);
    EXPECT_EQ(log.Take("Register GlobalPreUpdate failed!"), 1);
    EXPECT_FALSE(EngineUtils::SetGlobalPreUpdateRegister({.add = [](const Delegate<>&, int32_t) { return true; }}))
        << "a register that cannot give a callback back is none";
    EXPECT_EQ(PostAction(Note('y'), 0, UpdateType::PreUpdate), ID64::Zero);
    EXPECT_EQ(log.Take("Register GlobalPreUpdate failed!"), 1);
}

} // namespace
} // namespace OrvenKit::DeferredActionQueue
