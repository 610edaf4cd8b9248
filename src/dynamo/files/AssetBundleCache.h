#pragma once

#include "dynamo/files/DecompressJob.h"
#include "kit/base/collections/Dictionary.h"

#include <chrono>

namespace Dynamo {

class ABLoader;

/// Makes the loaders of bundle files, one for each file, and runs their jobs: `Service<AssetBundleCache>()`.
class AssetBundleCache {
public:
    /// Is asked when the main thread has waited long for a job, and answers whether to give up.
    using MainThreadWaitTimeoutCallback = std::function<bool(int32_t elapsedMS)>;

    /// How the loads that needed a job's file at once met it, since the start: run here because no worker had begun
    /// it, or waited for on a worker, with the real time of those waits. A job that had ended is neither.
    struct JobWaits {
        int32_t ranHere = 0;
        int32_t waited = 0;
        std::chrono::steady_clock::duration waitedTime{};
    };

    void Initialize();
    /// Disposes of every loader.
    void Uninitialize();
    /// Forgets the loaders that are disposed of or have failed.
    void Update();

    /// The file is read from the launcher's packages if they hold it, else from a current copy in the cache folder, and
    /// else from wherever a job finds or puts it. A file that a load needs at once has its job run here and now, where
    /// jobs may run on this thread (see WaitingForLoadingTask): handed to a worker, it would be waited for.
    Shared<ABLoader> LoadFromCacheOrDownload(const std::string& path, const Shared<BundleInfo>& info,
                                             FileLocation location, EnginePriority priority, bool isNeededNow = false);

    /// Blocks until the job has ended, while serving the resume callback. False when it gave up.
    ///
    /// A job that no worker has begun yet is run here instead, unless a resume or a time-out callback is set: a game
    /// that serves its jobs from the main thread, or gives up on them, has them run on workers alone. Such a job
    /// cannot be given up on, and what it asks of the file cache between its attempts is done before each.
    bool WaitingForLoadingTask(DecompressJob& job, std::string_view sourcePath);
    const JobWaits& jobWaits() const { return m_jobWaits; }

    /// A job keeps those that were set when it was made. The functions run on workers.
    void SetupNativeBundleDecompressor(NativeBundleDecompressor func);
    void SetupNativeBundleOffsetParser(NativeBundleOffsetParser func);

    /// These return the previous one. `Initialize` clears the first.
    ABMApi::BundlePreloadTaskCallback SetBundlePreloadTaskCallback(ABMApi::BundlePreloadTaskCallback callback);
    ABMApi::MainThreadResumeCallback SetMainThreadResumeFromTaskCallback(ABMApi::MainThreadResumeCallback callback);
    MainThreadWaitTimeoutCallback SetMainThreadWaitTimeoutCallback(MainThreadWaitTimeoutCallback callback);

private:
    static std::optional<BundleFile> FindInPackage(const std::string& path);
    std::optional<BundleFile> FindCopy(const std::string& path, const std::string& cachePath) const;
    Shared<DecompressJob> StartJob(const std::string& path, FileLocation location, const std::string& cachePath,
                                   bool isNeededNow);
    bool MayRunJobsHere() const;
    bool AgreesToGiveUp(int32_t elapsedMS) const;
    static void EnsureSpaceIfRequired();

    /// By the path of the file's copy. A file whose loader is gone keeps an empty record.
    Dictionary<std::string, Weak<ABLoader>> m_files;
    Shared<DecompressorQueue> m_decompressors;
    DecompressJob::Tools m_tools;
    ABMApi::MainThreadResumeCallback m_onMainThreadResume;
    MainThreadWaitTimeoutCallback m_onMainThreadWaitTimeout;
    JobWaits m_jobWaits;
};

} // namespace Dynamo
