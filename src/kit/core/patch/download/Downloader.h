#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/core/patch/download/DownloadRequestBatch.h"

#include <functional>

namespace OrvenKit::Downloads {

/// Runs the downloads, a few at a time, and the batches over them. Main thread only.
class Downloader final : public Behaviour {
    ENGINE_TYPE(Downloader, Behaviour);

public:
    struct Settings {
        /// 0 means no limit.
        uint8_t MaxDownloads = 5;
        uint8_t MaxRetryTimes = 2;
        /// Addresses name local files, which are measured and fetched from the start.
        bool SimulationMode = false;
        /// Replaces HTTP as the way of transfer, except in a browser.
        std::function<std::unique_ptr<IDownloadHandler>(DownloadRequest&)> CreateHandler;
    };

    static Settings& settings();

    static Shared<DownloadRequest> DownloadAsync(Shared<DownloadContent> content);
    static bool IsDownloading();
    /// Whether another try is allowed after so many, and has a network to use.
    static bool MayRetry(int32_t retriesSoFar);

    /// Stops the transfers; they go on later from what is on the disk.
    static void Pause();
    static void UnPause();
    static bool Paused();
    static void CancelAll();

    // For requests and batches.
    static void Enqueue(Shared<DownloadRequest> request);
    static void Track(Shared<DownloadRequestBatch> batch);
    static std::unique_ptr<IDownloadHandler> MakeHandler(DownloadRequest& request);

private:
    void OnFrame() override;
    void OnTeardown() override { CancelAll(); }
};

} // namespace OrvenKit::Downloads
