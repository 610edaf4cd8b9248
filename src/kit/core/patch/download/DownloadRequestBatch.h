#pragma once

#include "kit/core/patch/download/DownloadRequest.h"

#include <set>
#include <vector>

namespace OrvenKit::Downloads {

/// Downloads a set of contents, trying the failed ones again while there is a network, and gives one result.
class DownloadRequestBatch final : public DownloadRequestBase,
                                   public std::enable_shared_from_this<DownloadRequestBatch> {
public:
    static Shared<DownloadRequestBatch> Create() { return MakeShared<DownloadRequestBatch>(); }

    /// In the order of adding. A second content of one address is ignored.
    const std::vector<Shared<DownloadContent>>& contents() const { return m_contents; }
    void AddContent(Shared<DownloadContent> content);

    void SendRequest();
    void Retry();
    /// Stops, deletes every file, and forgets the contents.
    void Clear();

    // For the downloader.
    void Update();
    void Complete();

    /// Each callee of `completed` is called once.
    Event<DownloadRequestBatch&> completed;
    Event<DownloadRequestBatch&> updated;

private:
    void OnPause(bool paused) override;
    void OnCancel() override;
    void Tally();

    std::vector<Shared<DownloadContent>> m_contents;
    std::set<std::string> m_urls;
    /// One for each content that has been sent.
    std::vector<Shared<DownloadRequest>> m_requests;
    int32_t m_retryTimes = 0;
};

} // namespace OrvenKit::Downloads
