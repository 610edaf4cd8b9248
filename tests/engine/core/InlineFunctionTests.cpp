/*
 * Checks a wrapper that keeps small callables in its own buffer and larger ones on the heap.
 * Whereabouts records its address when called, and LiesInside compares that address with the
 * wrapper's own bytes. The other tests follow a counter and a shared pointer through copies and
 * moves, and try move-only and empty callables.
 */
#include "engine/core/InlineFunction.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace Engine {
namespace {

/// Notes where it lies when it is called.
template <std::size_t Padding>
struct Whereabouts {
    void operator()() { *where = this; }

    // Copies share this pointer, so each call overwrites the address noted by the one before.
    const void** where;
    std::array<char, Padding> padding{};
};

template <class Function>
bool LiesInside(const Function& function, const void* where)
{
    const auto* first = reinterpret_cast<const std::byte*>(&function);
    const auto* at = static_cast<const std::byte*>(where);
    return at >= first && at < first + sizeof(function);
}

TEST(InlineFunction, KeepsASmallCallableInsideAndALargerOneOnTheHeapMovedOrCopied)
{
    using Small = Whereabouts<48>;
    using Large = Whereabouts<256>;
    const void* where = nullptr;

    // A pointer and 48 bytes of padding fit into 64 bytes; with 256 bytes of padding they cannot.
    InlineFunction<void(), 64, true> small = Small{&where};
    small();
    EXPECT_TRUE(LiesInside(small, where));
    InlineFunction<void(), 64, true> moved = std::move(small);
    EXPECT_FALSE(small);
    moved();
    EXPECT_TRUE(LiesInside(moved, where));
    InlineFunction<void(), 64, true> copy = moved;
    copy();
    EXPECT_TRUE(LiesInside(copy, where));

    InlineFunction<void(), 64, true> large = Large{&where};
    large();
    EXPECT_FALSE(LiesInside(large, where));
    // Saved before the copy's call overwrites it, to show that the two have separate heap blocks.
    const void* heap = where;
    InlineFunction<void(), 64, true> largeCopy = large;
    largeCopy();
    EXPECT_FALSE(LiesInside(largeCopy, where));
    EXPECT_NE(where, heap) << "a copy of its own";
}

TEST(InlineFunction, CallsInPlaceSoThatWhatItHoldsCarriesOverAndLetsGoOfItOnce)
{
    const auto held = std::make_shared<int>(0);
    {
        InlineFunction<int(), 64, true> count = [held, calls = 0]() mutable { return ++calls; };
        EXPECT_EQ(count(), 1);
        EXPECT_EQ(count(), 2);
        // Copied at 2, so copy and original each go on to 3 by themselves.
        InlineFunction<int(), 64, true> copy = count;
        EXPECT_EQ(copy(), 3);
        EXPECT_EQ(count(), 3) << "each copy counts on its own";
        InlineFunction<int(), 64, true> moved = std::move(count);
        EXPECT_EQ(moved(), 4);
        copy = moved;
        EXPECT_EQ(copy(), 5);
        // The three are held itself, copy and moved. The moved-from count holds nothing, and
        // assigning to copy released its former callable.
        EXPECT_EQ(held.use_count(), 3) << "one for each that holds a callable";
        moved = nullptr;
        EXPECT_EQ(held.use_count(), 2);
    }
    EXPECT_EQ(held.use_count(), 1);
}

TEST(InlineFunction, TakesAMoveOnlyCallableAndMakesNothingOfAnEmptyOne)
{
    InlineFunction<std::string(), 64> owner = [text = std::make_unique<std::string>("kept")] { return *text; };
    InlineFunction<std::string(), 64> moved = std::move(owner);
    EXPECT_EQ(moved(), "kept");

    // An empty function or null pointer must leave the wrapper empty, or it would test as callable
    // with nothing to call.
    EXPECT_FALSE((InlineFunction<void(), 64>(std::function<void()>())));
    EXPECT_FALSE((InlineFunction<void(), 64>(static_cast<void (*)()>(nullptr))));
    EXPECT_FALSE((InlineFunction<void(), 64>()));

    int heard = 0;
    InlineFunction<int(int), 64> withoutAResult = [&heard](int value) { heard = value; };
    // Where the callable returns nothing but the signature wants an int, the caller gets 0.
    EXPECT_EQ(withoutAResult(7), 0);
    EXPECT_EQ(heard, 7);
}

} // namespace
} // namespace Engine
