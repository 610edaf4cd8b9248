/*
 * Follows engine objects from creation to their end, along with shared pointers, worker tasks and
 * services. DestroyNow acts at once, while Destroy and a worker's second callback take effect only
 * as frames run, so the tests look at the state before and after they drive frames. Small types
 * count or record their own teardown in places that outlive them, and Restart ends a whole run to
 * show in which order objects and services go.
 */
#include "engine/core/Dispatcher.h"
#include "engine/core/Event.h"
#include "engine/core/Frame.h"
#include "engine/core/Object.h"
#include "engine/core/Service.h"
#include "engine/core/Shared.h"
#include "engine/core/types/Register.h"
#include "support/engine/EngineTest.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <latch>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

using namespace Engine;

namespace {

class Token : public Object {
    ENGINE_TYPE(Token, Object);

public:
    int value = 0;
};

/// Counts what it is told, into counts that outlive it.
class Keepsake : public Object {
    ENGINE_TYPE(Keepsake, Object);

public:
    void OnFieldsLoaded() override { ++loads; }
    void OnTeardown() override
    {
        ++*teardowns;
        DestroyNow(Ref<Object>(this));
    }

    int32_t count = 0;
    int32_t loads = 0;
    // Shared, so that a test can keep the counter and read it after the object is gone.
    std::shared_ptr<int32_t> teardowns = std::make_shared<int32_t>(0);
};

/// Takes another object with it as it is freed, as an owner of engine objects held by value does.
class Holder : public Object {
    ENGINE_TYPE(Holder, Object);

public:
    ~Holder() override { Destroy(companion); }

    Ref<Object> companion;
};

ENGINE_REGISTER(Keepsake)
{
    // This is the field whose value the clone test expects to carry over.
    type.Field("count", &Keepsake::count);
}

using ObjectTest = Testing::EngineTest;

TEST_F(ObjectTest, ADeadRefReadsNullThrowsAndStaysAKey)
{
    const Ref<Token> first = Create<Token>();
    const std::unordered_map<Ref<Token>, int> scores{{first, 7}};
    DestroyNow(first);
    const Ref<Token> successor = Create<Token>();

    // The rest means something only if the slot is reused: the dead reference must not take the
    // newcomer in its old slot for its own object.
    ASSERT_EQ(successor.objectId().slot, first.objectId().slot);
    EXPECT_FALSE(first);
    EXPECT_TRUE(first == nullptr);
    EXPECT_THROW(first->value = 1, NullReference);
    EXPECT_NE(first, successor);
    // Being dead changes neither the hash nor the equality of a reference with itself, so the map
    // still finds its entry.
    EXPECT_EQ(scores.at(first), 7);
    EXPECT_THROW(Ref<Token>()->value = 1, NullReference);
}

TEST_F(ObjectTest, DeferredDestructionWaitsForTheEndOfItsFrame)
{
    const Ref<Token> soon = Create<Token>();
    const Ref<Token> later = Create<Token>();
    Destroy(soon);
    // A second request for the same object does no harm.
    Destroy(soon);
    Destroy(later, 1);
    EXPECT_TRUE(soon);

    RunSeconds(0.9);
    EXPECT_FALSE(soon);
    EXPECT_TRUE(later);
    // Brings the total to 1.1 seconds, past the delay of 1 that 0.9 had not reached.
    RunSeconds(0.2);
    EXPECT_FALSE(later);
}

TEST_F(ObjectTest, ACloneTakesItsSourcesNameAndFieldsAndIsToldOfThemAndATeardownRunsOnce)
{
    const Ref<Keepsake> source = Create<Keepsake>();
    source->SetName("ring");
    source->count = 3;
    const Ref<Keepsake> copy = Clone(source);
    EXPECT_EQ(copy->name(), "ring");
    EXPECT_EQ(copy->count, 3);
    EXPECT_EQ(copy->loads, 1);

    // Its teardown destroys it again, as one that takes its object along does.
    const std::shared_ptr<int32_t> teardowns = copy->teardowns;
    DestroyNow(copy);
    EXPECT_EQ(*teardowns, 1);
}

TEST_F(ObjectTest, WhatAnObjectDestroysAsItIsFreedGoesAtTheEndOfTheSameFrame)
{
    const Ref<Holder> holder = Create<Holder>();
    const Ref<Token> companion = Create<Token>();
    holder->companion = companion;
    // The holder's destructor asks for another destruction while this one is being carried out.
    // That request must be met in the same pass, or the companion would outlive the frame.
    Destroy(holder);
    RunFrames();
    EXPECT_FALSE(companion);
}

TEST_F(ObjectTest, ADestructionDelayedByNothingWaitsForNoTimer)
{
    // Asked for late in a frame, after the timers have run.
    const Ref<Token> token = Create<Token>();
    const Subscription late = Frame::On(Phase::Animation).Subscribe([&] { Destroy(token, 0); });
    // If a delay of 0 went through a timer, the token would still be alive after this.
    RunFrames();
    EXPECT_FALSE(token);
}

TEST(Shared, ThrowsOnNullAndOnAnExpiredBackReference)
{
    Shared<std::string> text = MakeShared<std::string>("abc");
    const Weak<std::string> back = text;
    EXPECT_EQ(back->size(), 3U);

    text = nullptr;
    EXPECT_FALSE(back);
    EXPECT_THROW(text->clear(), NullReference);
    EXPECT_THROW(back->clear(), NullReference);
}

TEST_F(ObjectTest, WorkersReportBackOnTheMainThreadEvenAfterAFailure)
{
    std::vector<std::string> onMain;
    const Subscription listening =
        Log::onMainThread().Subscribe([&](const LogEntry& entry) { onMain.emplace_back(entry.message); });
    // The first function runs on a worker and the second on the main thread, even though the first
    // throws.
    const WorkerTask task = Dispatcher::RunOnWorker(
        [] { throw std::runtime_error(Dispatcher::IsMainThread() ? "wrong thread" : "disk full"); },
        [] { Log::Info("back"); });
    task.Wait();
    EXPECT_TRUE(task.error());
    // Wait ends the work but does not run the second function, which needs a frame.
    EXPECT_TRUE(onMain.empty());

    RunFrames();
    // The worker's failure is logged but does not reach this listener, which hears only "back".
    EXPECT_EQ(onMain, std::vector<std::string>{"back"});
    EXPECT_EQ(log.Take("disk full"), 1);
}

TEST_F(ObjectTest, WorkThatWaitsForWorkItGaveFinishesWhileOtherThreadsWaitForTheWorkers)
{
    // The waits only give the threads time to fall asleep in their order: the wake of new work must reach an idle
    // worker, not only a thread waiting for the end, whoever fell asleep first.
    const auto aWhile = std::chrono::milliseconds(2);
    for (int32_t round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        std::latch held(1);
        std::latch firstGoes(1);
        std::atomic<int32_t> done = 0;
        Dispatcher::RunOnWorker([&] {
            held.wait();
            // This worker blocks until the inner task is done, so the round ends only if the wake
            // for that task reaches someone who can run it.
            Dispatcher::RunOnWorker([&] { ++done; }).Wait();
            ++done;
        });
        const WorkerTask first = Dispatcher::RunOnWorker([&] { firstGoes.wait(); });
        std::vector<std::jthread> waiting;
        for (int32_t i = 0; i < 4; ++i) {
            waiting.emplace_back([] { Dispatcher::WaitForWorkers(); });
        }
        std::this_thread::sleep_for(aWhile);
        firstGoes.count_down();
        first.Wait();
        std::this_thread::sleep_for(aWhile);
        held.count_down();
        // Destroying the threads joins them, so every WaitForWorkers has returned before done is
        // read and before the latches leave scope.
        waiting.clear();
        EXPECT_EQ(done, 2);
    }
}

TEST_F(ObjectTest, RunningSecondsLetsASlowWorkerFinishBeforeEachFrame)
{
    // The game time that a load takes does not depend on how busy the machine is.
    bool landed = false;
    Dispatcher::RunOnWorker([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); },
                            [&landed] { landed = true; });
    // Two frames are enough however long the worker sleeps, because each frame waits for it.
    RunSeconds(2 * options.drivenFrameSeconds);
    EXPECT_TRUE(landed);
}

std::string g_ended;

struct Lower {
    ~Lower() { g_ended += "lower"; }
};

struct Upper {
    // Lower is complete before Upper is, so Upper counts as the newer and ends first, while Lower
    // still exists.
    Upper() { Service<Lower>(); }
    // A live object at this point would show that services ended before objects.
    ~Upper() { g_ended += Objects::liveCount() == 0 ? "upper " : "too early "; }
};

TEST_F(ObjectTest, ARunEndsWithItsObjectsThenItsServicesNewestFirst)
{
    g_ended.clear();
    Service<Upper>();
    // Left alive on purpose: Restart has to destroy it before Upper ends.
    Create<Token>();
    Restart();
    EXPECT_EQ(g_ended, "upper lower");
    // Finding, unlike Service, does not create the service anew.
    EXPECT_EQ(FindService<Upper>(), nullptr);
}

} // namespace
