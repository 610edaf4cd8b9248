#pragma once

#include "dynamo/files/DiskSpace.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/native/DLLAPI.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

namespace Dynamo {

enum class FileLocation : int32_t { Unknown, Builtin, Writeable, Cache };
ENGINE_ENUM(FileLocation, Unknown, Builtin, Writeable, Cache);

/// Where a bundle comes from, and the file that the engine can open for it.
struct BundleFile {
    std::string srcFilePath;
    FileLocation srcFileLocation = FileLocation::Unknown;
    std::string dstFilePath;
    FileLocation dstFileLocation = FileLocation::Unknown;
    /// 0 until the file is known.
    int64_t size = 0;
    int64_t offset = 0;
    bool useSrcFile = false;
    /// It is no file of the system's, and is read through the package's hooks.
    bool inPackage = false;
};

using ABInfo = NativeCore::DLLAPI::ABInfo;
/// See `AssetBundleUtil::Decompress` and `GetHeadOffset`.
using NativeBundleDecompressor = std::function<int32_t(std::string_view in, std::string_view out, int32_t& fileSize,
                                                       int32_t usage, void* context, ABInfo& info)>;
using NativeBundleOffsetParser = std::function<int32_t(std::string_view path, int32_t& fileSize)>;

/// Finds or makes the file to open for one bundle, on a worker. It has its own copy of all that it reads and keeps its
/// own result, so a loader that has given up on it is never written to.
class DecompressJob {
public:
    struct Tools {
        ABMApi::BundlePreloadTaskCallback preload;
        NativeBundleDecompressor decompressor;
        NativeBundleOffsetParser offsetParser;
        /// Opens every source in place, at the offset that the parser gives.
        bool skipDecompression = false;
    };

    DecompressJob(std::string sourcePath, FileLocation location, std::string cachePath, Tools tools);

    /// Whether the copy was made from the source as it is now. Without a source there is nothing to be behind.
    static bool IsCopyCurrent(const std::string& sourcePath, const std::string& cachePath);

    /// `betweenAttempts` runs before each attempt after the first, on the thread that runs the job.
    void Run(const std::function<void()>& betweenAttempts = {});
    bool hasEnded() const { return m_hasEnded; }

    /// These three are for after the end. The error is empty after a success.
    const BundleFile& result() const { return m_result; }
    const std::string& error() const { return m_error; }
    int32_t timeMS() const { return m_timeMS; }

    /// The job is inside the game's preload callback.
    std::atomic<bool> preloadingMarked = false;
    /// A synchronous load waits for it.
    std::atomic<bool> syncLoadingMarked = false;

private:
    /// These give the reason of a failure, or the empty text.
    std::string Acquire(const std::function<void()>& betweenAttempts);
    std::string Attempt(DecompressorContext& context);
    /// Whether the bundle is to be read from the package, its source not being on the disk.
    bool ReadFromPackage();
    std::string UseInPlace(int64_t size, int64_t offset);
    std::string MoveIntoCache();
    void Preload();

    const std::string m_sourcePath;
    const FileLocation m_location;
    const std::string m_cachePath;
    const Tools m_tools;
    BundleFile m_result;
    std::string m_error;
    int32_t m_timeMS = 0;
    std::atomic<bool> m_hasEnded = false;
};

/// Runs jobs in order on the dispatcher's workers, no more than a given number at once.
class DecompressorQueue : public std::enable_shared_from_this<DecompressorQueue> {
public:
    /// With no threads, a job runs inside `Add`.
    explicit DecompressorQueue(int32_t threadCount) : m_threadCount(threadCount) {}

    void Add(Shared<DecompressJob> job);
    /// Takes the job out of the queue if no worker has begun it, for the caller to run. False when it is not there.
    bool TakeBack(const DecompressJob& job);

private:
    /// Null, and one worker less, when there is none.
    Shared<DecompressJob> TakeNext();

    const int32_t m_threadCount;
    std::mutex m_mutex;
    std::deque<Shared<DecompressJob>> m_jobs;
    int32_t m_workerCount = 0;
};

} // namespace Dynamo
