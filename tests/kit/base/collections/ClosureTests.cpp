/*
 * Checks that a closure keeps leading arguments beside its callable and passes them ahead of the
 * ones given to Invoke, with a default result when there is nothing to call. The later tests are
 * about lifetime: a closure reset from inside its own call, a captured object whose id has
 * changed, and a delegate whose target has been destroyed.
 */
#include "kit/base/collections/Closure.h"

#include "engine/core/Delegate.h"

#include <gtest/gtest.h>

namespace OrvenKit {
namespace {

int32_t Digits(int32_t hundreds, int32_t tens, int32_t ones)
{
    return hundreds * 100 + tens * 10 + ones;
}

TEST(Closure, PassesCapturedValuesBeforeTheCallsOwn)
{
    EXPECT_EQ(FuncClosure<int32_t>(&Digits, 1, 2, 3).Invoke(), 123);
    // Two values are captured and the 9 comes with the call, so Digits gets 1, 2, 9.
    EXPECT_EQ((FuncClosure<int32_t, int32_t>(&Digits, 1, 2).Invoke(9)), 129);
    EXPECT_EQ(FuncClosure<int32_t>::Empty.Invoke(), 0);

    const std::array<int32_t, 100> large{4};
    EXPECT_EQ(FuncClosure<int32_t>([](const auto& values) { return values[0]; }, large).Invoke(), 4);

    bool ran = false;
    // The lambda returns nothing, so the bool result falls back to false; ran proves that it was
    // called.
    EXPECT_FALSE(FuncClosure<bool>([&ran] { ran = true; }).Invoke());
    EXPECT_TRUE(ran);
}

TEST(Closure, MayBeResetByItsOwnCallee)
{
    auto text = MakeShared<std::string>("still here");
    const Weak<std::string> watcher = text;
    FuncClosure<std::string> closure;
    const auto resetAndRead = [&closure](const Shared<std::string>& captured) {
        // This drops the closure's hold on the text in mid-call, so the captured argument has to
        // outlive the reset for the next line to read it.
        closure.Reset();
        return *captured;
    };
    closure = {resetAndRead, std::move(text)};
    EXPECT_EQ(closure.Invoke(), "still here");
    EXPECT_FALSE(closure);
    EXPECT_FALSE(watcher);
}

TEST(Closure, PassesNullForARecycledObject)
{
    struct Pooled {
        int64_t GetRefID() const { return id; }
        int64_t id = 1;
    };
    const auto pooled = MakeShared<Pooled>();
    const FuncClosure<bool> isThere([](const Shared<Pooled>& object) { return object != nullptr; }, pooled);
    EXPECT_TRUE(isThere.Invoke());
    // The closure still holds the same object, but its id is no longer the 1 it had at capture, so
    // null is passed.
    pooled->id = 2;
    EXPECT_FALSE(isThere.Invoke());
}

TEST(Closure, FallsSilentWithItsDelegatesTarget)
{
    struct Adder : EventTarget {
        void Add(int32_t amount, int32_t* total) { *total += amount; }
    };
    int32_t total = 0;
    ActionClosure<> closure;
    {
        Adder adder;
        closure = {Delegate(&adder, &Adder::Add), 5, &total};
        closure.Invoke();
    }
    closure.Invoke();
    EXPECT_EQ(total, 5);
}

} // namespace
} // namespace OrvenKit
