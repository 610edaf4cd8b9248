#pragma once

#include "support/engine/TestRun.h"

#include <gtest/gtest.h>

namespace Testing {

/// A test with a running engine. It fails if an error or exception is logged that it has not taken with `log.Take`.
class EngineTest : public ::testing::Test, public TestRun {
protected:
    void TearDown() override
    {
        Stop();
        for (const std::string& error : log.errors()) {
            ADD_FAILURE() << "Logged: " << error;
        }
    }
};

} // namespace Testing
