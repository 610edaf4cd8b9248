/*
 * Checks that a pooled request is disposed each time it returns, whether it frees itself on
 * completion or is freed through a variant that holds it. The same object makes both trips, and
 * its disposal count tells how often it was cleaned.
 */
#include "kit/base/pools/DisposableObjectPool.h"

#include "kit/base/collections/TActionWrapper.h"

#include <gtest/gtest.h>

namespace OrvenKit {
namespace {

/// A request that gives itself back when it completes.
class Request final : public TActionWrapper<int32_t, int32_t> {
public:
    int32_t* result = nullptr;
    int32_t disposals = 0;

protected:
    void OnInvoke(int32_t total, int32_t spent) override
    {
        *result = total - spent;
        // Comes after the result is written, because returning to the pool runs OnDispose, which
        // clears the pointer.
        DisposableObjectPool<Request>::Free(std::static_pointer_cast<Request>(shared_from_this()));
    }

    void OnDispose() override
    {
        result = nullptr;
        ++disposals;
    }
};

TEST(DisposableObjectPool, DisposesWhatComesBackByItselfOrInAVariant)
{
    using Pool = DisposableObjectPool<Request>;
    int32_t result = 0;
    Shared<Request> request = Pool::Allocate();
    request->result = &result;
    const std::function<void(int32_t, int32_t)> onDone = request->function();
    // From here the callback alone keeps the request alive until it completes.
    request = nullptr;
    onDone(9, 2);
    EXPECT_EQ(result, 7);

    SValue holder = SValue::Ctor(Pool::Allocate());
    Pool::dtor(holder);
    EXPECT_FALSE(holder.HasValue());
    // The holder is empty by now, so this does nothing and the count below is 2, not 3.
    Pool::dtor(holder);
    EXPECT_EQ(Pool::Allocate()->disposals, 2);
    // The request above was dropped without being freed, so the pool is empty and makes a new one.
    EXPECT_EQ(Pool::Allocate()->disposals, 0);
}

} // namespace
} // namespace OrvenKit
