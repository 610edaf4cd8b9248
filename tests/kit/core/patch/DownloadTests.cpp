/*
 * Downloads from a content server run by the test into a cache folder, with faults ordered in
 * advance. Frames drive the work: a batch is sent, frames run until it is done, and then the
 * file's bytes and the server's record of requests are compared. The range asked for in a request
 * shows whether a download resumed or started over. The last tests leave the network out and look
 * at how the scheduler shares a frame.
 */
#include "devserver/http/ContentServer.h"
#include "engine/core/Clock.h"
#include "engine/core/Frame.h"
#include "engine/platform/Files.h"
#include "engine/platform/Md5.h"
#include "kit/core/patch/download/Assets.h"
#include "kit/core/patch/download/Downloader.h"
#include "kit/core/patch/download/Scheduler.h"
#include "support/kit/KitTest.h"

namespace OrvenKit::Downloads {
namespace {

using DevServer::HttpFault;
using Result = DownloadRequestBase::Result;
using Ranges = std::vector<std::string>;

class Download : public Testing::KitTest {
protected:
    // Puts the body on the server and describes it truthfully by digest and size. Tests that need
    // a false description change the returned content before sending it.
    Shared<DownloadContent> Published(const std::string& name)
    {
        folder.Write("server/" + name, body);
        return DownloadContent::Get(server.Url(name), folder / ("cache/" + name), Md5::Hex(body), body.size());
    }

    Shared<DownloadRequestBatch> Send(const std::vector<Shared<DownloadContent>>& contents)
    {
        const auto batch = DownloadRequestBatch::Create();
        for (const auto& content : contents) {
            batch->AddContent(content);
        }
        batch->SendRequest();
        return batch;
    }

    // Gives up waiting after 600, so a result is returned even if the batch is not done by then.
    Result Await(const Shared<DownloadRequestBatch>& batch)
    {
        RunUntil([&] { return batch->isDone(); }, 600);
        return batch->result();
    }

    // Gives one entry for each request since the last call, because taking them empties the
    // server's record.
    Ranges TakeRanges()
    {
        Ranges ranges;
        for (const DevServer::WebRequest& request : server.TakeRequests()) {
            ranges.push_back(request.Header("range"));
        }
        return ranges;
    }

    // The letters change at byte 300, where the faults strike, so a rest joined at the wrong place
    // would show in the content.
    const std::string body = std::string(300, 'a') + std::string(700, 'b');
    DevServer::ContentServer server{folder / "server"};
};

TEST_F(Download, EndsWithTheRightBytesWhateverItFindsOrMeets)
{
    using enum HttpFault::Kind;
    struct Case {
        std::string name;
        std::string onDisk;
        std::optional<HttpFault::Kind> fault;
        Ranges requests;
    };
    // A cut connection or an error status keeps the bytes at hand and asks again from 300. A
    // server that ignores the range sends the whole file, which must replace the 300 bytes and not
    // follow them. Files of 1000 wrong bytes or of 1001 cannot be completed, so they are fetched
    // whole at once. Three wrong bytes look like a good beginning: the rest is fetched from byte
    // 3, the digest fails, and the file is fetched from its start.
    const Case cases[] = {
        {"whole", body, {}, {}},
        {"partial", body.substr(0, 300), {}, {"bytes=300-"}},
        {"cut", "", Cut, {"", "bytes=300-"}},
        {"wrong-bytes", "", WrongBytes, {"", ""}},
        {"range-ignored", body.substr(0, 300), IgnoreRange, {"bytes=300-"}},
        {"error-status", body.substr(0, 300), ErrorStatus, {"bytes=300-", "bytes=300-"}},
        {"right-size-only", std::string(1000, 'x'), {}, {""}},
        {"too-long", body + "x", {}, {""}},
        {"wrong-beginning", "xxx", {}, {"bytes=3-", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = Published(c.name);
        Files::WriteText(content->savePath, c.onDisk);
        if (c.fault) {
            server.AddFault({.kind = *c.fault, .afterBytes = 300});
        }
        const auto batch = Send({content});
        EXPECT_EQ(Await(batch), Result::Success);
        EXPECT_EQ(batch->progress(), 1);
        EXPECT_EQ(Files::ReadText(content->savePath), body);
        EXPECT_EQ(TakeRanges(), c.requests);
    }

    // Manifests may write a digest in capitals; the file is still taken as whole.
    const auto shouted = Published("shouted-hash");
    std::ranges::transform(shouted->hash, shouted->hash.begin(), [](char c) { return std::toupper(c); });
    EXPECT_EQ(Await(Send({shouted})), Result::Success);
    EXPECT_EQ(TakeRanges(), Ranges{""});

    // What lies on the disk of a file of unknown size may be all of it, so that the server has nothing after it to
    // send: the file is then fetched again from its start.
    const auto unsized = Published("unsized");
    unsized->hash.clear();
    // No digest and a size of 0 together mean that nothing is known of the file.
    unsized->size = 0;
    Files::WriteText(unsized->savePath, body);
    EXPECT_EQ(Await(Send({unsized})), Result::Success);
    EXPECT_EQ(Files::ReadText(unsized->savePath), body);
    EXPECT_EQ(TakeRanges(), (Ranges{"bytes=1000-", ""}));
}

TEST_F(Download, ABatchGivesUpAfterTwoRetries)
{
    const auto oversized = Published("oversized");
    // The true length is 1000, so one content is described as too short and the next as too long;
    // neither can come out right.
    oversized->size = 900;
    const auto shortened = Published("shortened");
    shortened->size = 1100;
    const auto batch = Send({Published("good"), oversized, shortened});
    int completions = 0;
    // Early enough, although the batch is already sent: it does not complete before frames run.
    batch->completed += [&](DownloadRequestBatch&) { ++completions; };
    EXPECT_EQ(Await(batch), Result::Failed);
    EXPECT_EQ(batch->error(), "Failed to download 2 files.");
    // One request for the good file, and for each of the two others a first try and two retries: 1
    // + 3 + 3 = 7.
    EXPECT_EQ(TakeRanges().size(), 7U);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Files::Exists(oversized->savePath) || Downloader::IsDownloading());
}

TEST_F(Download, AContentListedTwiceIsFetchedAndCountedOnce)
{
    const auto twice = Published("twice");
    // The two contents are made separately but share address and path, so the batch keeps one of
    // them. Bytes and progress are then counted for two files, not three.
    const auto batch = Send({twice, Published("twice"), Published("once")});
    EXPECT_EQ(batch->contents().size(), 2U);
    EXPECT_EQ(Await(batch), Result::Success);
    EXPECT_EQ(TakeRanges().size(), 2U);
    EXPECT_EQ(batch->downloadedBytes(), 2 * body.size());
    EXPECT_EQ(batch->progress(), 1);
}

TEST_F(Download, AListedEmptyFileTakesNoMoreThanNothing)
{
    // The server sends a file of its own in place of the empty one, and then holds the line.
    const auto empty = Published("empty");
    empty->hash = Md5::Hex("");
    // With a digest given, a size of 0 is a real size and not an unknown one.
    empty->size = 0;
    // The line stays open after 300 bytes, so the download has to fail on the bytes it did not
    // expect and not wait for the end.
    server.AddFault({.kind = HttpFault::Kind::Stall, .times = HttpFault::kAlways, .afterBytes = 300});
    const auto batch = Send({empty});
    EXPECT_EQ(Await(batch), Result::Failed);
    EXPECT_FALSE(Files::Exists(empty->savePath));

    // An empty file that is there is whole.
    TakeRanges();
    Files::WriteText(empty->savePath, "");
    const auto whole = Send({empty});
    EXPECT_EQ(Await(whole), Result::Success);
    EXPECT_EQ(whole->progress(), 1);
    EXPECT_EQ(TakeRanges(), Ranges{});
}

TEST_F(Download, FiveRunAtOnceAndAPauseKeepsWhatArrived)
{
    server.AddFault({.kind = HttpFault::Kind::Stall, .times = 5, .afterBytes = 300});
    const auto batch =
        Send({Published("1"), Published("2"), Published("3"), Published("4"), Published("5"), Published("6")});
    // Five downloads stop at 300 bytes each, 5 * 300 = 1500, while the sixth has not started. The
    // total therefore stands still here, and the pause finds a known state.
    ASSERT_TRUE(RunUntil([&] { return batch->downloadedBytes() == 1500; }, 600));
    EXPECT_EQ(TakeRanges().size(), 5U);

    Downloader::Pause();
    RunFrames(5);
    Downloader::UnPause();
    EXPECT_EQ(Await(batch), Result::Success);
    // The five resume where they stopped. The sixth begins from the start and is not among those
    // counted.
    EXPECT_EQ(std::ranges::count(TakeRanges(), "bytes=300-"), 5);

    batch->Clear();
    EXPECT_TRUE(std::filesystem::is_empty(folder / "cache"));
}

// What other threads hand over during a frame is seen from the next frame on, but a wait in place sees it at once.
TEST_F(Download, CanBeWaitedForWithinAFrame)
{
    const auto request = Downloader::DownloadAsync(Published("in a frame"));
    const Engine::Subscription waits =
        Engine::Frame::On(Engine::Phase::Input).Subscribe([&] { request->WaitForCompletion(); });
    RunFrames();
    EXPECT_EQ(request->result(), Result::Success);
}

TEST_F(Download, CanBeWaitedForOrCancelled)
{
    const auto request = Downloader::DownloadAsync(Published("now"));
    // No frame runs in between, so the wait has to carry the download through by itself.
    request->WaitForCompletion();
    EXPECT_EQ(request->result(), Result::Success);

    const auto batch = Send({Published("never")});
    Downloader::CancelAll();
    RunFrames();
    EXPECT_EQ(batch->error(), "User cancelled.");
    // This one request is that of the first file: the batch was cancelled before it asked the
    // server for anything.
    EXPECT_EQ(TakeRanges().size(), 1U);
    EXPECT_EQ(Utility::FormatBytes(1536), "1.5 KB");
    Assets::DownloadURL() = "http://host/v1";
    // The slash still parts the folders, while the space and the number sign are escaped, since a
    // bare number sign would end the path.
    EXPECT_EQ(Assets::GetDownloadURL("ui/a b#1.bundle"), "http://host/v1/ui/a%20b%231.bundle");
}

TEST_F(Download, TheSchedulerKeepsToItsLimitAndItsSlice)
{
    int ran = 0;
    int completed = 0;
    for (int i = 0; i < 12; ++i) {
        // The completion is subscribed to after the call, which works because the action waits for
        // a frame.
        ActionRequest::CallAsync([&] { ++ran; })->completed += [&](Request&) { ++completed; };
    }
    RunFrames();
    // Ten of the twelve run in one frame, and the next takes the remaining two.
    EXPECT_EQ(std::pair(ran, completed), std::pair(10, 10));
    RunFrames();
    EXPECT_FALSE(Scheduler::Working());

    // The action moves the clock past the frame's time slice, so the one behind it waits although
    // the limit of ten is far off.
    ActionRequest::CallAsync([] { Clock::Advance(0.1); });
    const auto next = ActionRequest::CallAsync({});
    RunFrames();
    EXPECT_EQ(next->status(), Request::Status::Wait);
    RunFrames();
    EXPECT_EQ(next->result(), Request::Result::Success);
}

TEST_F(Download, AFrameStopsStartingWorkOnceItsSliceIsSpent)
{
    // Read from the settings, so the shares below hold whatever the slice is.
    const auto slice = static_cast<double>(Scheduler::settings().MaxUpdateTimeSlice);
    // Three quarters of the slice leave time to start the next action in the same frame; one and a
    // half leave none.
    for (const auto& [share, nextWaits] : {std::pair(0.75, false), std::pair(1.5, true)}) {
        SCOPED_TRACE(share);
        ActionRequest::CallAsync([&] { Clock::Advance(share * slice); });
        const auto next = ActionRequest::CallAsync({});
        RunFrames();
        EXPECT_EQ(next->status() == Request::Status::Wait, nextWaits);
        // A second frame finishes what waited, so the next case starts with nothing left over.
        RunFrames();
        EXPECT_EQ(next->result(), Request::Result::Success);
    }
}

} // namespace
} // namespace OrvenKit::Downloads
