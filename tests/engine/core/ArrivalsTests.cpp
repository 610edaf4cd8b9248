#include "engine/core/Dispatcher.h"
#include "engine/core/Frame.h"
#include "engine/platform/Files.h"
#include "engine/platform/net/Http.h"
#include "support/engine/EngineTest.h"

#include <optional>
#include <thread>
#include <vector>

using namespace Engine;

namespace {

/// What a frame sees, late in it, of a worker's result and of a download.
struct Seen {
    bool resultRan = false;
    bool taskDone = false;
    bool downloadDone = false;
    bool operator==(const Seen&) const = default;
};

class Arrivals : public Testing::EngineTest {
protected:
    /// Early in the first frame a worker finishes its work and a download ends, both while the frame runs.
    std::vector<Seen> HandOverWithinTheFirstOf(int frames)
    {
        Files::WriteText(folder / "file", "bytes");
        bool resultRan = false;
        WorkerTask task;
        std::optional<HttpRequest> download;
        const Subscription start = Frame::On(Phase::Input).Subscribe([&] {
            if (download) {
                return;
            }
            task = Dispatcher::RunOnWorker([] {}, [&] { resultRan = true; });
            task.Wait();
            download.emplace(HttpOptions{.url = "file://" + (folder / "file")});
            while (!download->hasEnded()) {
                std::this_thread::yield();
            }
        });
        std::vector<Seen> seen;
        const Subscription look = Frame::On(Phase::Layout).Subscribe([&] {
            seen.push_back({.resultRan = resultRan, .taskDone = task.isDone(), .downloadDone = download->isDone()});
        });
        RunFrames(frames);
        return seen;
    }
};

constexpr Seen kNothing{};
constexpr Seen kAll{.resultRan = true, .taskDone = true, .downloadDone = true};

// What comes in while a driven frame runs is seen from the next frame on, as what came in between the frames would be:
// however fast the machine got it there, a run played again sees it on the same frame. The machine's clock sees it at
// once.
TEST_F(Arrivals, WhatComesInDuringADrivenFrameIsSeenFromTheNext)
{
    EXPECT_EQ(HandOverWithinTheFirstOf(2), (std::vector<Seen>{kNothing, kAll}));

    options.isDriven = false;
    Restart();
    EXPECT_EQ(HandOverWithinTheFirstOf(1), std::vector<Seen>{kAll});
}

} // namespace
