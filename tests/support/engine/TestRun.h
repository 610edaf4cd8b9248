#pragma once

#include "engine/Runtime.h"
#include "support/engine/LogCapture.h"
#include "support/engine/TempDir.h"

#include <functional>
#include <optional>

namespace Testing {

/// A run of the engine on the driven clock, seeded, with a data folder of its own. Tests get it through EngineTest;
/// benchmarks and fuzzers make one themselves.
class TestRun {
public:
    TestRun();
    TestRun(const TestRun&) = delete;
    TestRun& operator=(const TestRun&) = delete;
    ~TestRun();

    /// Ends the run, if there is one, and starts another with the same data folder and with `options` as they are now.
    void Restart();

    /// Quits.
    void Stop() { runtime.reset(); }

    /// Frame after frame, whatever the workers are doing: for what happens while a load is still on its way.
    void RunFrames(int count = 1);
    /// Before each frame the workers finish, so that a load takes the same game time however busy the machine is.
    void RunSeconds(double seconds);

    /// Runs frames until the condition holds; false if it does not within `seconds` on the driven clock. Before each
    /// frame the workers finish, and other threads get a moment.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 60);

    TempDir folder;
    LogCapture log;
    Engine::RuntimeOptions options;
    std::optional<Engine::Runtime> runtime;

private:
    static void WaitForWorkers();
};

} // namespace Testing
