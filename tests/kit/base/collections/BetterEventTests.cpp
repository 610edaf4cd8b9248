/*
 * Pins the order and lifetime rules of an event by comparing strings: callees append a letter to a
 * shared trace, so the text shows who ran and in what order. A caller's one-shot trick changes the
 * event or destroys objects in the middle of a raise, and a later raise shows what was kept. The
 * last tests do the same with subscriptions that end along with the object holding them.
 */
#include "kit/base/collections/BetterEvent.h"

#include "engine/core/Object.h"
#include "engine/core/Shared.h"
#include "support/engine/EngineTest.h"

namespace OrvenKit {
namespace {

/// Writes its letter into the trace, then does its one trick.
struct Caller {
    void OnRaised(std::string& trace)
    {
        trace += letter;
        // The trick is moved into a local first: a nested raise then finds none and cannot
        // recurse, and a trick that destroys this caller leaves the running function alive. No
        // member is touched after the call.
        if (const auto once = std::exchange(trick, nullptr)) {
            once();
        }
    }
    void OnRaisedLoudly(std::string& trace) const { trace += static_cast<char>(std::toupper(letter)); }

    char letter = 'x';
    std::function<void()> trick;
};

struct PlainCaller : Caller, EventTarget {};

struct SharedCaller : Caller, std::enable_shared_from_this<SharedCaller> {};

class EngineCaller final : public Object, public Caller {
    ENGINE_TYPE(EngineCaller, Object);
};

class BetterEventTest : public Testing::EngineTest {
protected:
    using TraceEvent = BetterEvent<std::string&>;

    void Subscribe(std::initializer_list<PlainCaller*> callers)
    {
        for (PlainCaller* caller : callers) {
            event->Add(caller, &Caller::OnRaised);
        }
    }
    void Unsubscribe(PlainCaller& caller) { *event -= {&caller, &Caller::OnRaised}; }

    std::string Raise()
    {
        trace.clear();
        event->Invoke(trace);
        return trace;
    }

    // Held by pointer so that a trick can destroy the event during a raise; the trace is a
    // separate member and outlives it.
    std::unique_ptr<TraceEvent> event = std::make_unique<TraceEvent>();
    std::string trace;
    PlainCaller a{{'a'}};
    PlainCaller b{{'b'}};
    PlainCaller c{{'c'}};
};

TEST_F(BetterEventTest, TellsCalleesApartByTargetAndMethod)
{
    const TraceEvent::Callee lambda = [](std::string& text) { text += '!'; };
    Subscribe({&a, &b, &a});
    *event += {&a, &Caller::OnRaisedLoudly};
    *event += lambda;
    *event += nullptr;
    EXPECT_EQ(Raise(), "abaA!");

    // Takes only the first match: a, b, a, A leaves b, a, A. Removing c, which was never added,
    // changes nothing.
    Unsubscribe(a);
    Unsubscribe(c);
    *event -= lambda;
    EXPECT_EQ(Raise(), "baA");

    event->Add(&a, [](std::string& text) { text += '?'; });
    // Goes by target alone, so the plain a, the loud one and the lambda tied to a are dropped
    // together.
    event->RemoveAll(&a);
    EXPECT_EQ(Raise(), "b");
}

TEST_F(BetterEventTest, SkipsTheRemovedAndDefersTheAddedDuringARaise)
{
    Subscribe({&a, &b, &c, &b});
    a.trick = [&] {
        Unsubscribe(a);
        Unsubscribe(b);
        Subscribe({&a});
    };
    // Both entries of b are skipped, since a removal during a raise takes each equal entry. The a
    // added again waits for the next raise, where it follows c.
    EXPECT_EQ(Raise(), "ac");
    EXPECT_EQ(Raise(), "ca");
    EXPECT_EQ(event->count(), 2);
}

TEST_F(BetterEventTest, ANestedRaiseSeesWhatWasAddedBeforeIt)
{
    Subscribe({&a, &b});
    a.trick = [&] {
        Subscribe({&c});
        event->Invoke(trace);
    };
    c.trick = [&] { Unsubscribe(a); };
    // The outer raise writes a, the nested one a, b, c, and the outer one ends with b: it began
    // before c was added.
    EXPECT_EQ(Raise(), "aabcb");
    EXPECT_EQ(Raise(), "bc");
}

TEST_F(BetterEventTest, LogsAFailingCalleeAndGoesOn)
{
    Subscribe({&a, &b});
    a.trick = [] { throw std::runtime_error("broken callee"); };
    EXPECT_EQ(Raise(), "ab");
    EXPECT_EQ(log.Take("broken callee"), 1);
}

TEST_F(BetterEventTest, SurvivesResetAndDestructionDuringARaise)
{
    Subscribe({&a, &b});
    a.trick = [&] {
        event->Reset();
        Subscribe({&c, &c, &b});
    };
    // b was in this raise and is subscribed again by its turn, so it still runs; c is new and has
    // to wait.
    EXPECT_EQ(Raise(), "ab");

    // Idle again, so a removal takes one of the two.
    Unsubscribe(c);
    c.trick = [&] { event.reset(); };
    // The raise goes on to b although c has just destroyed the event, which is null from here on.
    EXPECT_EQ(Raise(), "cb");
}

TEST_F(BetterEventTest, DropsCalleesWhoseTargetIsGone)
{
    auto plain = std::make_unique<PlainCaller>();
    auto shared = MakeShared<SharedCaller>();
    const Ref<EngineCaller> object = Create<EngineCaller>();
    event->Add(shared.get(), &Caller::OnRaised);
    event->Add(plain.get(), &Caller::OnRaised);
    event->Add(object.get(), &Caller::OnRaised);
    event->Add(object, [](std::string& text) { text += '!'; });
    EXPECT_EQ(Raise(), "xxx!");

    const Weak<SharedCaller> watcher = shared;
    // Drops the last outside reference to the running callee, then destroys the targets of the
    // three entries after it, so a single x is written.
    shared->trick = [&] {
        shared = nullptr;
        EXPECT_TRUE(watcher) << "a callee is held while it runs";
        plain.reset();
        DestroyNow(object);
    };
    EXPECT_EQ(Raise(), "x");
    EXPECT_FALSE(*event);

    // Has no shared owner, so there is no ownership for the event to watch and Add refuses it.
    SharedCaller neverShared;
    EXPECT_THROW(event->Add(&neverShared, &Caller::OnRaised), std::invalid_argument);
}

} // namespace
} // namespace OrvenKit

namespace OrvenKit {
namespace {

/// A subscriber that keeps its subscriptions as members, as windows and managers do.
struct Subscriber : Caller, EventTarget {
    Subscriber(BetterEvent<std::string&>& event, char name) : Caller{name}
    {
        subscription = event.Subscribe(this, &Caller::OnRaised);
    }

    // As a member it is destroyed before the base classes, so the entry goes while the caller is
    // still whole.
    Engine::Subscription subscription;
};

} // namespace

TEST_F(BetterEventTest, ASubscriptionEndsWithItsHolderAndTakesOnlyItsOwnEntry)
{
    auto held = std::make_unique<Subscriber>(*event, 's');
    // The same callee, added by hand: the subscription must not take it away.
    event->Add(held.get(), &Caller::OnRaised);
    EXPECT_EQ(Raise(), "ss");
    held->subscription.Reset();
    EXPECT_EQ(Raise(), "s");
    *event -= {held.get(), &Caller::OnRaised};

    held->subscription = event->Subscribe(held.get(), &Caller::OnRaised);
    Engine::Subscription moved = std::move(held->subscription);
    held->subscription.Reset();
    EXPECT_EQ(Raise(), "s") << "the moved subscription still holds";
    // The right side runs first: a is already in the event when the old entry is dropped.
    moved = event->Subscribe(&a, &Caller::OnRaised);
    EXPECT_EQ(Raise(), "a") << "assigning another ends the first";
    moved.Reset();

    held = std::make_unique<Subscriber>(*event, 't');
    held.reset();
    EXPECT_EQ(Raise(), "");
    EXPECT_EQ(event->count(), 0) << "the entry went with its holder";
}

TEST_F(BetterEventTest, ASubscriberMayDieInsideARaise)
{
    auto first = std::make_unique<Subscriber>(*event, 'f');
    auto second = std::make_unique<Subscriber>(*event, 's');
    auto third = std::make_unique<Subscriber>(*event, 't');
    first->trick = [&] { second.reset(); };
    third->trick = [&] { third.reset(); };
    // The first destroys the second before its turn, so s is missing; the third writes t, then
    // destroys itself inside its own call.
    EXPECT_EQ(Raise(), "ft");
    EXPECT_EQ(Raise(), "f");
    EXPECT_EQ(event->count(), 1);

    // And the event may die before its subscribers.
    event.reset();
    // Ends a subscription whose event is already gone.
    first.reset();
}

} // namespace OrvenKit
