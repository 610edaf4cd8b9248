/*
 * Runs one download for each content and folds them into a single progress figure and result.
 * SendRequest starts the downloads and gives the batch to the Downloader, which calls Update from
 * frame to frame until the batch is done. Update sums up the requests and, once all are done,
 * settles the result or starts another round through Retry.
 */
#include "kit/core/patch/download/DownloadRequestBatch.h"

#include "kit/base/runtime/text/Format.h"
#include "kit/core/patch/download/Downloader.h"

#include <algorithm>

namespace OrvenKit::Downloads {
namespace {

// A cancelled request counts as missing too, so Retry sends it again and the batch does not
// succeed without it.
bool IsMissing(const Shared<DownloadRequest>& request)
{
    return request->isDone() && request->result() != DownloadRequest::Result::Success;
}

} // namespace

void DownloadRequestBatch::AddContent(Shared<DownloadContent> content)
{
    if (m_urls.insert(content->url).second) {
        m_downloadedBytes += content->downloadedBytes;
        m_downloadSize += content->size;
        m_contents.push_back(std::move(content));
    }
}

void DownloadRequestBatch::SendRequest()
{
    // Request i belongs to content i, so a second call sends only what was added since: with 3
    // requests and 5 contents it starts the last two.
    while (m_requests.size() < m_contents.size()) {
        m_requests.push_back(Downloader::DownloadAsync(m_contents[m_requests.size()]));
    }
    m_status = Status::Progressing;
    Downloader::Track(shared_from_this());
}

void DownloadRequestBatch::Retry()
{
    for (const Shared<DownloadRequest>& request : m_requests) {
        if (IsMissing(request)) {
            request->Retry();
        }
    }
    SetResult(Result::Default);
    SendRequest();
}

void DownloadRequestBatch::Clear()
{
    // The transfers are cancelled before their files are deleted, so that none goes on writing to
    // one.
    OnCancel();
    for (const Shared<DownloadContent>& content : m_contents) {
        content->Clear();
    }
    m_requests.clear();
    m_contents.clear();
    m_urls.clear();
    m_retryTimes = 0;
    Tally();
    SetResult(Result::Default);
}

void DownloadRequestBatch::Update()
{
    if (m_status != Status::Progressing) {
        return;
    }
    Tally();
    updated.Raise(*this);
    // A callee of `updated` may have paused or cancelled the batch, so the status is read again.
    // With no requests all_of is true, and an empty batch succeeds at once.
    if (m_status != Status::Progressing || !std::ranges::all_of(m_requests, &DownloadRequest::isDone)) {
        return;
    }
    const auto failed = std::ranges::count_if(m_requests, IsMissing);
    if (failed == 0) {
        SetResult(Result::Success);
    } else if (Downloader::MayRetry(m_retryTimes)) {
        ++m_retryTimes;
        Retry();
    } else {
        SetResult(Result::Failed, StringUtils::Format(DownloadErrors::FailedToDownloadSomeFiles, failed));
    }
}

void DownloadRequestBatch::Complete()
{
    std::exchange(completed, {}).Raise(*this);
}

void DownloadRequestBatch::OnPause(bool paused)
{
    for (const Shared<DownloadRequest>& request : m_requests) {
        paused ? request->Pause() : request->UnPause();
    }
}

void DownloadRequestBatch::OnCancel()
{
    for (const Shared<DownloadRequest>& request : m_requests) {
        request->Cancel();
    }
}

void DownloadRequestBatch::Tally()
{
    m_downloadSize = 0;
    m_downloadedBytes = 0;
    m_bandwidth = 0;
    for (const Shared<DownloadRequest>& request : m_requests) {
        m_downloadSize += request->content().size;
        m_downloadedBytes += request->downloadedBytes();
        m_bandwidth += request->isDone() ? 0 : request->bandwidth();
    }
}

} // namespace OrvenKit::Downloads
