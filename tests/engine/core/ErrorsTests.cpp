/*
 * Runs three throwing helpers from one table and compares the exact text of each error, caught as
 * std::exception, so the concrete types go unchecked.
 */
#include "engine/core/Errors.h"
#include "engine/entities/EntityComponents.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

using namespace Engine;

TEST(Errors, SayWhatWasFollowedOrWhichIndexFellOutsideWhichRange)
{
    struct Case {
        std::function<void()> fault;
        std::string_view said;
    };
    for (const Case& c :
         {Case{[] { ThrowNullReference(typeid(Transform*)); }, "Null or destroyed reference to Engine.Transform"},
          Case{[] { ThrowBadIndex(-2, 7); }, "Index -2 is outside a range of 7"},
          Case{[] { ThrowBadBufferIndex(9, 4); }, "A buffer's index 9 is out of its 4 items"}}) {
        SCOPED_TRACE(c.said);
        try {
            c.fault();
            // Reached only if the helper returns normally; without it, a helper that stopped
            // throwing would pass.
            ADD_FAILURE() << "nothing thrown";
        } catch (const std::exception& error) {
            EXPECT_EQ(error.what(), c.said);
        }
    }
}
