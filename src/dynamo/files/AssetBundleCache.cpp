/*
 * Finds the file of a bundle and hands out one loader per cache path. A load tries a loader that
 * is still in use, then the package, then a current copy in the cache, and at last starts a
 * decompress job, on a worker or on the calling thread. The table refers to loaders weakly, so
 * they live only as long as their holders keep them. Initialize creates the queue of workers and
 * has to come before the first load. A loader that needs its job's result comes back here to wait
 * for it.
 */
#include "dynamo/files/AssetBundleCache.h"

#include "dynamo/common/Diagnostics.h"
#include "dynamo/common/Settings.h"
#include "dynamo/files/ABLoader.h"
#include "dynamo/files/BundleFileCache.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/native/IOUtil.h"

#include <thread>

namespace Dynamo {
namespace {

constexpr int32_t kWaitTimeoutMS = 60000;

template <class Callback>
Callback Install(std::string_view setter, Callback& slot, Callback callback)
{
    // The log comes first, while the callback has not yet been moved from. The caller gets back
    // the one that was set before.
    ULogFile::sharedInstance().Log("ABM: {0}: {1}", setter, callback ? "set" : "null");
    return std::exchange(slot, std::move(callback));
}

} // namespace

void AssetBundleCache::Initialize()
{
    SetBundlePreloadTaskCallback(nullptr);
    Service<BundleFileCache>().Initialize();
    const int32_t threadCount = IsWebPlayer() ? 0 : settings().MaxDecompressTaskCount;
    m_decompressors = MakeShared<DecompressorQueue>(threadCount);
    ULogFile::sharedInstance().Log("ABM: AssetBundle Decompressor has been created with {0} thread(s).", threadCount);
}

void AssetBundleCache::Uninitialize()
{
    // The table is emptied before the loop, because Dispose may wait for a job and so call the
    // game, which could reach the table during the iteration.
    for (const auto& [key, held] : std::exchange(m_files, {})) {
        if (const Shared<ABLoader> loader = held.Lock()) {
            loader->Dispose();
        }
    }
}

void AssetBundleCache::Update()
{
    // A forgotten loader's record stays, empty, for the next loader of its file: removing it would copy its key, and
    // the files that a game opens are few.
    for (auto& [key, held] : m_files) {
        const Shared<ABLoader> loader = held.Lock();
        if (loader && (loader->disposed() || !loader->error().empty())) {
            // A failed loader is only forgotten, not disposed of: that remains its holder's task.
            held.reset();
        }
    }
}

Shared<ABLoader> AssetBundleCache::LoadFromCacheOrDownload(const std::string& path, const Shared<BundleInfo>& info,
                                                           FileLocation location, EnginePriority priority,
                                                           bool isNeededNow)
{
    const std::string cachePath = Service<BundleFileCache>().MakeCachedFilePath(path);
    if (const Shared<ABLoader> known = m_files.GetValueOrDefault(cachePath).Lock()) {
        if (known->IsReusableFor(*info)) {
            return known;
        }
        // The old loader gives up its lock and its open file before a new one claims the same
        // cache path.
        known->Dispose();
    }
    std::optional<BundleFile> file = FindInPackage(path);
    if (!file) {
        file = FindCopy(path, cachePath);
    }
    const Shared<DecompressJob> job = file ? nullptr : StartJob(path, location, cachePath, isNeededNow);
    const auto loader = MakeShared<ABLoader>(info, file.value_or(BundleFile{path}), job, cachePath, priority);
    m_files.Set(cachePath, Weak<ABLoader>(loader));
    return loader;
}

std::optional<BundleFile> AssetBundleCache::FindInPackage(const std::string& path)
{
    // Outside the web player, the package is asked only once it is loaded.
    const bool isReadable = IsWebPlayer() || StreamingAssetsLoader::IsPackageLoaded();
    const int64_t size = isReadable ? StreamingAssetsLoader::GetPackageFileSize(path) : 0;
    if (size < 1) {
        return std::nullopt;
    }
    // Source and destination are the same path, as nothing is copied.
    return BundleFile{path, FileLocation::Builtin, path, FileLocation::Builtin, size, 0, true, true};
}

std::optional<BundleFile> AssetBundleCache::FindCopy(const std::string& path, const std::string& cachePath) const
{
    // Without a parser the bundle's place inside a copy is unknown, so an existing copy is passed
    // over and a job is started.
    if (!m_tools.offsetParser || !NativeCore::IOUtil::IsFile(cachePath)) {
        return std::nullopt;
    }
    int32_t size = 0;
    const int32_t offset = m_tools.offsetParser(cachePath, size);
    // An offset of 0 is valid, but a size of 0 is not. The comparison with the source comes last
    // and is skipped for a copy that has already failed. Dropping the copy makes the caller start
    // a job for a new one.
    if (size < 1 || offset < 0 || !DecompressJob::IsCopyCurrent(path, cachePath)) {
        Service<BundleFileCache>().Invalidate(cachePath);
        return std::nullopt;
    }
    return BundleFile{path, FileLocation::Unknown, cachePath, FileLocation::Cache, size, offset};
}

Shared<DecompressJob> AssetBundleCache::StartJob(const std::string& path, FileLocation location,
                                                 const std::string& cachePath, bool isNeededNow)
{
    // Read for each job, so a change of the setting counts from the next job on.
    m_tools.skipDecompression = settings().DisableNativeBundleDecompressor;
    const auto job = MakeShared<DecompressJob>(path, location, cachePath, m_tools);
    if (isNeededNow && MayRunJobsHere()) {
        // Marked before Run, so that the job can tell from its start that a synchronous load needs
        // it.
        job->syncLoadingMarked = true;
        ++m_jobWaits.ranHere;
        job->Run(&EnsureSpaceIfRequired);
    } else {
        m_decompressors->Add(job);
    }
    return job;
}

bool AssetBundleCache::MayRunJobsHere() const
{
    // Both callbacks belong to the waiting loop below. A job run on this thread would call neither
    // until it ended, so setting one of them sends the work to the workers.
    return !m_onMainThreadResume && !m_onMainThreadWaitTimeout;
}

bool AssetBundleCache::WaitingForLoadingTask(DecompressJob& job, std::string_view sourcePath)
{
    // On a busy machine a worker may take longer to begin a job than the job takes, which is a few file operations.
    if (MayRunJobsHere() && m_decompressors && m_decompressors->TakeBack(job)) {
        ++m_jobWaits.ranHere;
        job.Run(&EnsureSpaceIfRequired);
        return true;
    }
    if (job.hasEnded()) {
        return true;
    }
    ++m_jobWaits.waited;
    const auto waitStart = std::chrono::steady_clock::now();
    // Called on both ways out of the loop, so that a wait that was given up counts too.
    const auto countWait = [this, waitStart] { m_jobWaits.waitedTime += std::chrono::steady_clock::now() - waitStart; };
    int32_t threshold = kWaitTimeoutMS;
    int32_t start = Utils::GetSystemTicksMS();
    while (!job.hasEnded()) {
        // Requests for disk space are served during the wait, as this thread gets to nothing else
        // until the loop ends.
        EnsureSpaceIfRequired();
        Utils::PCall(m_onMainThreadResume);
        const int32_t now = Utils::GetSystemTicksMS();
        if (job.preloadingMarked) {
            // Time spent preloading does not count towards the timeout.
            start = now;
        } else if (now - start > threshold) {
            if (AgreesToGiveUp(now - start)) {
                ULogFile::sharedInstance().LogError("ABM: Wait for theading task over time!\n{0}",
                                                    TextOr(sourcePath, "Unknown AssetBundle"));
                countWait();
                return false;
            }
            // If the callback declines after 60001 ms, it is asked again once 120000 ms have
            // passed, and not on every round.
            threshold += kWaitTimeoutMS;
        }
        std::this_thread::yield();
    }
    countWait();
    return true;
}

void AssetBundleCache::EnsureSpaceIfRequired()
{
    if (DiskSpace::TakeEnsureSpaceRequired()) {
        Service<BundleFileCache>().EnsureSpace(true);
    }
}

bool AssetBundleCache::AgreesToGiveUp(int32_t elapsedMS) const
{
    // Without a callback, or if it throws, the wait is given up.
    bool agrees = true;
    if (m_onMainThreadWaitTimeout) {
        Utils::PCall([&] { agrees = m_onMainThreadWaitTimeout(elapsedMS); });
    }
    return agrees;
}

void AssetBundleCache::SetupNativeBundleDecompressor(NativeBundleDecompressor func)
{
    if (IsWebPlayer()) {
        ULogFile::sharedInstance().Log("ABM: SetNativeBundleDecompressor is not supported on WebGLPlayer platform.");
        return;
    }
    Install("SetNativeBundleDecompressor", m_tools.decompressor, std::move(func));
}

void AssetBundleCache::SetupNativeBundleOffsetParser(NativeBundleOffsetParser func)
{
    Install("SetNativeBundleOffsetParser", m_tools.offsetParser, std::move(func));
}

ABMApi::BundlePreloadTaskCallback
AssetBundleCache::SetBundlePreloadTaskCallback(ABMApi::BundlePreloadTaskCallback callback)
{
    return Install("SetBundlePreloadTaskCallback", m_tools.preload, std::move(callback));
}

ABMApi::MainThreadResumeCallback
AssetBundleCache::SetMainThreadResumeFromTaskCallback(ABMApi::MainThreadResumeCallback callback)
{
    // Setting this callback, or the one for the timeout, also stops jobs from running on the
    // waiting thread, as MayRunJobsHere shows. Passing null for both allows it again.
    return Install("SetMainThreadResumeFromTaskCallback", m_onMainThreadResume, std::move(callback));
}

AssetBundleCache::MainThreadWaitTimeoutCallback
AssetBundleCache::SetMainThreadWaitTimeoutCallback(MainThreadWaitTimeoutCallback callback)
{
    return Install("SetMainThreadWaitTimeoutCallback", m_onMainThreadWaitTimeout, std::move(callback));
}

} // namespace Dynamo
