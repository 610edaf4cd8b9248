/*
 * Exercises an event whose listeners run in the order they were added, above all when that list
 * changes in the middle of a raise. Listeners append to a string passed through the raise, so one
 * comparison shows who ran, how often and in what order. A Caller's trick runs inside the raise
 * and there adds, removes, throws or destroys. The fixture owns its event through a pointer, which
 * lets a listener destroy it while it is being raised. Subscriptions tie an entry to a holder and
 * end it when reset, reassigned or destroyed.
 */
#include "engine/core/Event.h"

#include "engine/core/Object.h"
#include "engine/core/Shared.h"
#include "support/engine/EngineTest.h"

namespace Engine {
namespace {

/// Writes its letter into the trace, then does its one trick.
struct Caller {
    void OnRaised(std::string& trace)
    {
        trace += letter;
        // Taking the trick out first makes it run once, even if it raises the event again and
        // comes back here. The local also keeps the function alive when the trick destroys this
        // caller, so nothing after the call may touch a member.
        if (const auto once = std::exchange(trick, nullptr)) {
            once();
        }
    }
    void OnRaisedLoudly(std::string& trace) const { trace += static_cast<char>(std::toupper(letter)); }

    char letter = 'x';
    std::function<void()> trick;
};

// This and the next two types differ in how an event can learn that a target is gone: through the
// EventTarget base, through shared ownership, or as an engine object.
struct PlainCaller : Caller, EventTarget {};

struct SharedCaller : Caller, std::enable_shared_from_this<SharedCaller> {};

class EngineCaller final : public Object, public Caller {
    ENGINE_TYPE(EngineCaller, Object);
};

class EventTest : public Testing::EngineTest {
protected:
    using TraceEvent = Event<std::string&>;

    void Subscribe(std::initializer_list<PlainCaller*> callers)
    {
        for (PlainCaller* caller : callers) {
            event->Add(caller, &Caller::OnRaised);
        }
    }
    void Unsubscribe(PlainCaller& caller) { *event -= {&caller, &Caller::OnRaised}; }

    std::string Raise()
    {
        // Only this outermost call clears the trace. A nested raise calls event->Raise directly,
        // so that its letters join those already written.
        trace.clear();
        event->Raise(trace);
        return trace;
    }

    std::unique_ptr<TraceEvent> event = std::make_unique<TraceEvent>();
    std::string trace;
    PlainCaller a{{'a'}};
    PlainCaller b{{'b'}};
    PlainCaller c{{'c'}};
};

TEST_F(EventTest, TellsCalleesApartByTargetAndMethod)
{
    const TraceEvent::Callee lambda = [](std::string& text) { text += '!'; };
    Subscribe({&a, &b, &a});
    *event += {&a, &Caller::OnRaisedLoudly};
    *event += lambda;
    *event += nullptr;
    // The same callee added twice runs twice, and the null callee adds nothing.
    EXPECT_EQ(Raise(), "abaA!");

    // Takes one entry, the earliest: "abaA!" loses its first a, not its second. Removing c, which
    // was never added, changes nothing.
    Unsubscribe(a);
    Unsubscribe(c);
    *event -= lambda;
    EXPECT_EQ(Raise(), "baA");

    event->Add(&a, [](std::string& text) { text += '?'; });
    // Goes by target alone, so it takes a's remaining methods and the lambda bound to a, and
    // leaves b.
    event->RemoveAll(&a);
    EXPECT_EQ(Raise(), "b");
}

TEST_F(EventTest, SkipsTheRemovedAndDefersTheAddedDuringARaise)
{
    Subscribe({&a, &b, &c, &b});
    // During a raise one removal takes every matching entry, so both b's go and the first raise
    // writes "ac". The a added again lands behind c and waits, which gives "ca" next time.
    a.trick = [&] {
        Unsubscribe(a);
        Unsubscribe(b);
        Subscribe({&a});
    };
    EXPECT_EQ(Raise(), "ac");
    EXPECT_EQ(Raise(), "ca");
    EXPECT_EQ(event->count(), 2);
}

TEST_F(EventTest, ANestedRaiseSeesWhatWasAddedBeforeIt)
{
    Subscribe({&a, &b});
    // The outer raise writes a, and the nested one then writes a, b and c, since c was added
    // before it began. Back outside, b still runs but c is too late: "aabcb". By then c has
    // removed a, which leaves "bc".
    a.trick = [&] {
        Subscribe({&c});
        event->Raise(trace);
    };
    c.trick = [&] { Unsubscribe(a); };
    EXPECT_EQ(Raise(), "aabcb");
    EXPECT_EQ(Raise(), "bc");
}

TEST_F(EventTest, LogsAFailingCalleeAndGoesOn)
{
    Subscribe({&a, &b});
    a.trick = [] { throw std::runtime_error("broken callee"); };
    // The exception does not leave Raise, and b still gets its turn.
    EXPECT_EQ(Raise(), "ab");
    EXPECT_EQ(log.Take("broken callee"), 1);
}

TEST_F(EventTest, SurvivesResetAndDestructionDuringARaise)
{
    Subscribe({&a, &b});
    // The raise goes on with the b it started with, while the entries added after the reset wait
    // for the next one, so the trace is "ab" with no c.
    a.trick = [&] {
        event->Reset();
        Subscribe({&c, &c, &b});
    };
    EXPECT_EQ(Raise(), "ab");

    // Idle again, so a removal takes one of the two.
    Unsubscribe(c);
    // The event dies inside its own raise, yet b still runs after c.
    c.trick = [&] { event.reset(); };
    EXPECT_EQ(Raise(), "cb");
}

TEST_F(EventTest, DropsCalleesWhoseTargetIsGone)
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
    shared->trick = [&] {
        // Drops the last reference outside the event, so only the one held for the running call
        // keeps the target alive.
        shared = nullptr;
        EXPECT_TRUE(watcher) << "a callee is held while it runs";
        // The remaining targets die before their turn: of four listeners only the first writes,
        // and the event then reads as empty.
        plain.reset();
        DestroyNow(object);
    };
    EXPECT_EQ(Raise(), "x");
    EXPECT_FALSE(*event);

    // No shared pointer owns this object, so there is no lifetime to follow and adding it must
    // throw.
    SharedCaller neverShared;
    EXPECT_THROW(event->Add(&neverShared, &Caller::OnRaised), std::invalid_argument);
}

} // namespace
} // namespace Engine

namespace Engine {
namespace {

/// A subscriber that keeps its subscriptions as members, as windows and managers do.
struct Subscriber : Caller, EventTarget {
    Subscriber(Event<std::string&>& event, char name) : Caller{name}
    {
        subscription = event.Subscribe(this, &Caller::OnRaised);
    }

    Subscription subscription;
};

} // namespace

TEST_F(EventTest, ASubscriptionEndsWithItsHolderAndTakesOnlyItsOwnEntry)
{
    auto held = std::make_unique<Subscriber>(*event, 's');
    // The same callee, added by hand: the subscription must not take it away.
    event->Add(held.get(), &Caller::OnRaised);
    EXPECT_EQ(Raise(), "ss");
    held->subscription.Reset();
    EXPECT_EQ(Raise(), "s");
    *event -= {held.get(), &Caller::OnRaised};

    held->subscription = event->Subscribe(held.get(), &Caller::OnRaised);
    // The move hands over the entry, so resetting the emptied source must not end it.
    Subscription moved = std::move(held->subscription);
    held->subscription.Reset();
    EXPECT_EQ(Raise(), "s") << "the moved subscription still holds";
    moved = event->Subscribe(&a, &Caller::OnRaised);
    EXPECT_EQ(Raise(), "a") << "assigning another ends the first";
    moved.Reset();

    held = std::make_unique<Subscriber>(*event, 't');
    held.reset();
    EXPECT_EQ(Raise(), "");
    EXPECT_EQ(event->count(), 0) << "the entry went with its holder";
}

TEST_F(EventTest, ASubscriberMayDieInsideARaise)
{
    auto first = std::make_unique<Subscriber>(*event, 'f');
    auto second = std::make_unique<Subscriber>(*event, 's');
    auto third = std::make_unique<Subscriber>(*event, 't');
    // The first destroys a listener still to come, which is skipped, and the third destroys itself
    // in its own call. Hence "ft", then "f".
    first->trick = [&] { second.reset(); };
    third->trick = [&] { third.reset(); };
    EXPECT_EQ(Raise(), "ft");
    EXPECT_EQ(Raise(), "f");
    EXPECT_EQ(event->count(), 1);

    // And the event may die before its subscribers.
    event.reset();
    first.reset();
}

} // namespace Engine

namespace Engine {
namespace {

class Token : public Object {
    ENGINE_TYPE(Token, Object);

public:
    void Note(std::string& trace) { trace += 't'; }
};

TEST_F(EventTest, ALatecomerRunsInTheRaiseOnlyWhereTheEventSaysSo)
{
    struct Case {
        Latecomers latecomers;
        std::string_view first, second;
    };
    // In each case a adds one c per raise. With Wait the first c is heard only in the second
    // raise; with Run it is heard at once, so the second raise has the old c and the new one:
    // "abcc".
    for (const Case& rule : {Case{Latecomers::Wait, "ab", "abc"}, Case{Latecomers::Run, "abc", "abcc"}}) {
        SCOPED_TRACE(static_cast<int>(rule.latecomers));
        *event = TraceEvent(rule.latecomers);
        a.trick = [&] { Subscribe({&c}); };
        Subscribe({&a, &b});
        EXPECT_EQ(Raise(), rule.first);
        // A trick is spent after one call, so it has to be set again.
        a.trick = [&] { Subscribe({&c}); };
        EXPECT_EQ(Raise(), rule.second) << "the latecomer stays, and the next one is as late";
    }
}

TEST_F(EventTest, AMethodIsOneListenerHoweverItWasAddedOrRemoved)
{
    const Ref<Token> token = Create<Token>();
    event->Add(&a, &Caller::OnRaised);
    *event += {&b, &Caller::OnRaised};
    event->Add(token, &Token::Note);
    event->Add(token.get(), [](std::string& text) { text += '!'; });
    event->Add(&c, [](std::string& text) { text += '?'; });
    EXPECT_EQ(Raise(), "abt!?");

    *event -= {&a, &Caller::OnRaised};
    // Removal by method finds an entry whichever way it was added, but leaves lambdas bound to the
    // same target, hence "!?".
    event->Remove(&b, &Caller::OnRaised);
    event->Remove(token, &Token::Note);
    EXPECT_EQ(Raise(), "!?");

    event->RemoveAll(token);
    event->RemoveAll(&c);
    EXPECT_EQ(Raise(), "");
    EXPECT_EQ(event->count(), 0);
}

TEST_F(EventTest, ListenersMayChangeOrDestroyTheirEvent)
{
    std::string heard;
    auto raised = std::make_unique<Event<char>>();
    const Ref<Token> owner = Create<Token>();
    ListenerId third{};
    // Captures third by reference, because its value is assigned only after this listener has been
    // added.
    raised->Add([&](char round) {
        heard += 'a';
        if (round == '1') {
            raised->Remove(third);
            raised->Add([&](char) { heard += 'n'; });
            throw std::runtime_error("first fails");
        }
        if (round == '3') {
            raised.reset();
        }
    });
    raised->Add(owner, [&](char) { heard += 'b'; });
    third = raised->Add([&](char) { heard += 'c'; });
    Subscription fourth = raised->Subscribe([&](char) { heard += 'd'; });

    // Round 1 writes "abd": c is removed before its turn, n waits, and the exception stops neither
    // b nor d. Then b goes with its owner and d with its subscription, so round 2 writes "an". In
    // round 3 a destroys the event, and n still runs.
    raised->Raise('1');
    DestroyNow(owner);
    fourth.Reset();
    raised->Raise('2');
    raised->Raise('3');
    EXPECT_EQ(heard, "abd"
                     "an"
                     "an")
        << "a raise goes on over the listeners it started with when the event is destroyed";
    EXPECT_EQ(log.Take("first fails"), 1);
}

/// Runs what it is given as it is destroyed.
struct OnDestroy {
    std::function<void()> run;
    ~OnDestroy()
    {
        if (run) {
            run();
        }
    }
};

/// What a removed listener holds may come back to its event as it is destroyed, while others removed with it wait
/// their turn: it finds the live listeners in their order, and what it removes and adds holds.
TEST_F(EventTest, WhatARemovedListenerHeldMayChangeItsEventAsItIsDestroyed)
{
    Event<> raised;
    std::string heard;
    const Ref<Token> leaving = Create<Token>();
    ListenerId fourth{};
    {
        // Leaving this scope makes the listener's copy the last owner, so run is called exactly
        // when that listener is destroyed.
        const auto held = std::make_shared<OnDestroy>();
        held->run = [&] {
            raised.Remove(fourth);
            raised.Add([&] { heard += 'n'; });
        };
        raised.Add(leaving, [held, &heard] { heard += 'a'; });
    }
    raised.Add(leaving, [&] { heard += 'b'; });
    raised.Add([&] { heard += 'c'; });
    fourth = raised.Add([&] { heard += 'd'; });
    raised.Add([&] { heard += 'e'; });
    raised.Raise();

    // Removes a and b. Destroying what a held removes d and adds n in the middle of this call, so
    // c, e and n remain, in that order.
    raised.RemoveAll(leaving);
    raised.Raise();
    EXPECT_EQ(heard, "abcde"
                     "cen");
}

} // namespace
} // namespace Engine
