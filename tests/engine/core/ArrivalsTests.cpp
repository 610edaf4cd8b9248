#include "engine/core/Arrivals.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Frame.h"
#include "engine/platform/Files.h"
#include "engine/platform/net/Http.h"
#include "support/engine/EngineTest.h"

#include <cstdint>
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

// The main thread within the frame that a stamp was taken in waits for the next; between frames, as the test or the
// frame loop sees it, it is due, and so it is at once to another thread, which must not wait on the main thread's
// frame.
TEST_F(Arrivals, AStampIsDueToTheMainThreadBetweenFramesAndFromTheNextAndToAnotherThreadAtOnce)
{
    std::optional<uint64_t> stamp;
    bool isDueInItsFrame = true;
    bool isDueElsewhere = false;
    const Subscription take = Frame::On(Phase::Input).Subscribe([&] {
        if (stamp) {
            return;
        }
        stamp = Engine::Arrivals::Stamp();
        isDueInItsFrame = Engine::Arrivals::IsDue(*stamp);
        std::thread other([&] { isDueElsewhere = Engine::Arrivals::IsDue(*stamp); });
        other.join();
    });
    RunFrames();
    ASSERT_TRUE(stamp);
    EXPECT_FALSE(isDueInItsFrame);
    EXPECT_TRUE(isDueElsewhere);
    EXPECT_TRUE(Engine::Arrivals::IsDue(*stamp)) << "between frames";
}

} // namespace
