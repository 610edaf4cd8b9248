#pragma once

#include "engine/core/Application.h"

#include <optional>

namespace Engine {

struct RuntimeOptions {
    ApplicationInfo application;

    /// Whether the clock moves only by `drivenFrameSeconds` a frame, starting at `drivenUnixMilliseconds`.
    bool isDriven = false;
    double drivenFrameSeconds = 1.0 / 60;
    int64_t drivenUnixMilliseconds = 1'781'092'800'000; // Wednesday 10 June 2026, noon UTC

    /// For Random::StartRun(). Without one, each run differs.
    std::optional<uint64_t> seed;
};

enum class Draw : uint8_t { No, Yes };

/// One run of the engine, on the thread that makes it. There is one at a time.
///
/// Its end is the quit: the quit callbacks run, the scenes and then all other objects are destroyed, the workers are
/// waited for, and the services end.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    /// One frame, through every Phase.
    void RunFrame(Draw draw = Draw::No);

    /// The same, with the clock advanced by `seconds` instead of the usual step.
    void RunFrame(double seconds, Draw draw = Draw::No);

    /// Sleeps until the next frame is due at the application's target frame rate. Returns at once on the driven clock.
    void WaitForNextFrame();

private:
    double m_drivenFrameSeconds;
    int64_t m_nextFrameNanoseconds = 0;
    bool m_isInFrame = false;
};

} // namespace Engine
