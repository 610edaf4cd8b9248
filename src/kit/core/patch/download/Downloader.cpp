/*
 * Moves queued requests into transfer frame by frame and raises their completion. A request given
 * to Enqueue waits, first in and first out, until OnFrame finds a free place, and is then updated
 * from frame to frame until it is done. Batches have a list of their own. The lists and the pause
 * flag sit in one DownloaderState service, which the static methods share without a lock.
 */
#include "kit/core/patch/download/Downloader.h"

#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/net/Http.h"
#include "kit/core/patch/download/Assets.h"

#include <algorithm>
#include <deque>

namespace OrvenKit::Downloads {
namespace {

constexpr int32_t kStatusRangeNotSatisfiable = 416;

struct DownloaderState {
    std::deque<Shared<DownloadRequest>> queue;
    std::vector<Shared<DownloadRequest>> progressing;
    std::vector<Shared<DownloadRequestBatch>> batches;
    bool paused = false;
};

class DownloadHandlerWebRequest final : public IDownloadHandler {
public:
    explicit DownloadHandlerWebRequest(DownloadRequest& request) : m_request(request), m_http(OptionsFor(request)) {}

    void Update() override
    {
        // A transfer that ends during a frame is seen from the next one on, unless the request is waited for there.
        if (m_request.isWaitedFor() && m_http.hasEnded()) {
            m_http.Wait();
        }
        const bool isDone = m_http.isDone();
        const uint64_t received = m_http.downloadedBytes();
        // HttpRequest counts a running total, while OnReceiveBytes takes what is new: after totals
        // of 100 and 250 the second call passes 150.
        m_request.OnReceiveBytes(received - std::exchange(m_reported, received));

        DownloadContent& content = m_request.content();
        if (isDone) {
            // What is on the disk is no beginning of the server's file, so asking again would fail again.
            if (m_http.response().status == kStatusRangeNotSatisfiable) {
                content.Clear();
            }
            m_request.VerifyContent(m_http.response().error);
        } else if (content.isSizeKnown() && received > content.size) {
            // A server that sends more than the file's size could fill the disk.
            m_http.Abort();
            m_request.VerifyContent({});
        }
    }

private:
    // In simulation the protocol is cut from the address to get a path, and the file's size is
    // given to the request before the transfer starts. If Files::Size gives nothing, the request
    // is told no size.
    static HttpOptions OptionsFor(DownloadRequest& request)
    {
        const DownloadContent& content = request.content();
        const bool isSimulated = Downloader::settings().SimulationMode;
        if (isSimulated) {
            if (const auto size = Files::Size(Text::Replace(content.url, Assets::Protocol(), ""))) {
                request.OnGetDownloadSize(*size);
            }
        }
        return {.url = content.url, .saveTo = content.savePath, .resume = !isSimulated};
    }

    DownloadRequest& m_request;
    HttpRequest m_http;
    uint64_t m_reported = 0;
};

/// Callbacks may add to the list and empty it, so a copy is walked.
template <class Job>
void UpdateEach(std::vector<Shared<Job>>& jobs)
{
    for (const Shared<Job>& job : std::vector(jobs)) {
        job->Update();
        if (job->isDone()) {
            // The job leaves the list before Complete, as a callee may send it again and that new
            // entry must not be erased. The walked copy keeps the job alive meanwhile.
            std::erase(jobs, job);
            job->Complete();
        }
    }
}

} // namespace

Downloader::Settings& Downloader::settings()
{
    return Service<Settings>();
}

Shared<DownloadRequest> Downloader::DownloadAsync(Shared<DownloadContent> content)
{
    const auto request = MakeShared<DownloadRequest>(std::move(content));
    request->SendRequest();
    return request;
}

bool Downloader::IsDownloading()
{
    const DownloaderState& state = Service<DownloaderState>();
    return !state.queue.empty() || !state.progressing.empty();
}

bool Downloader::MayRetry(int32_t retriesSoFar)
{
    // With MaxRetryTimes at 2, counts of 0 and 1 pass and 2 does not, which makes three tries in
    // all.
    return retriesSoFar < settings().MaxRetryTimes && Device::current().reachability() != Reachability::NotReachable;
}

void Downloader::Pause()
{
    DownloaderState& state = Service<DownloaderState>();
    if (!std::exchange(state.paused, true)) {
        // Queued requests need no call, since OnFrame starts nothing while the flag is set.
        std::ranges::for_each(state.progressing, &DownloadRequest::Pause);
    }
}

void Downloader::UnPause()
{
    DownloaderState& state = Service<DownloaderState>();
    if (std::exchange(state.paused, false)) {
        std::ranges::for_each(state.progressing, &DownloadRequest::UnPause);
    }
}

bool Downloader::Paused()
{
    return Service<DownloaderState>().paused;
}

void Downloader::CancelAll()
{
    DownloaderState& state = Service<DownloaderState>();
    // Each list is taken out of the state before it is walked, so a callee that changes the
    // state's lists cannot upset the loop.
    std::ranges::for_each(std::exchange(state.progressing, {}), &DownloadRequest::Cancel);
    std::ranges::for_each(std::exchange(state.queue, {}), &DownloadRequest::Cancel);
    std::ranges::for_each(std::exchange(state.batches, {}), &DownloadRequestBatch::Cancel);
}

void Downloader::Enqueue(Shared<DownloadRequest> request)
{
    Initializer::Init();
    Service<DownloaderState>().queue.push_back(std::move(request));
}

void Downloader::Track(Shared<DownloadRequestBatch> batch)
{
    Initializer::Init();
    DownloaderState& state = Service<DownloaderState>();
    // A batch that retries from its own Update is still in the list, and a second entry would
    // update it twice a frame.
    if (std::ranges::count(state.batches, batch) == 0) {
        state.batches.push_back(std::move(batch));
    }
}

std::unique_ptr<IDownloadHandler> Downloader::MakeHandler(DownloadRequest& request)
{
    if (settings().CreateHandler && !Assets::IsWebGLPlatform()) {
        return settings().CreateHandler(request);
    }
    return std::make_unique<DownloadHandlerWebRequest>(request);
}

void Downloader::OnFrame()
{
    DownloaderState& state = Service<DownloaderState>();
    if (state.paused) {
        return;
    }
    const size_t limit = settings().MaxDownloads;
    // With a limit of 5 and 3 in progress, up to two requests move over. Places that come free
    // below are filled in a later frame.
    while (!state.queue.empty() && (limit == 0 || state.progressing.size() < limit)) {
        state.progressing.push_back(std::move(state.queue.front()));
        state.queue.pop_front();
    }
    // Requests go first, so that a batch sees in the same frame that its last one has ended.
    UpdateEach(state.progressing);
    UpdateEach(state.batches);
    // A batch that was cleared waits to be sent again.
    std::erase_if(state.batches,
                  [](const auto& batch) { return batch->status() == DownloadRequestBase::Status::Wait; });
}

} // namespace OrvenKit::Downloads
