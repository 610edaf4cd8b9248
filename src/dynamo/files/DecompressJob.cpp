/*
 * Turns a bundle's source into a file that can be opened: the source itself, an entry of the
 * package, or a decompressed copy in the cache. Run calls Acquire, which repeats Attempt until one
 * succeeds or it gives up; a decompressed result is written to a .tmp file first and gets its
 * final name in MoveIntoCache. Other threads may read the result, error and time only once
 * hasEnded() is true. The queue below passes jobs to a bounded number of workers, and its mutex
 * guards both the list and the worker count.
 */
#include "dynamo/files/DecompressJob.h"

#include "dynamo/files/ABLoader.h"

#include "engine/core/Dispatcher.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/native/IOUtil.h"

#include <algorithm>
#include <filesystem>

namespace Dynamo {
namespace {

namespace IOUtil = NativeCore::IOUtil;
using FileTime = std::filesystem::file_time_type;

// The first attempt counts, so there are at most nine retries and nine calls of betweenAttempts.
constexpr int32_t kMostAttempts = 10;

std::string NativeBundleDecompressorErrorInfo(int32_t code)
{
    switch (code) {
    case -1:
        return "NativeDecompressBundle error input file!";
    case -2:
        return "NativeDecompressBundle invalid bundle!";
    case -3:
        return "NativeDecompressBundle error output file!";
    case -4:
        return "NativeDecompressBundle decode failed!";
    default:
        return "NativeDecompressBundle fatal error!";
    }
}

// A missing file gives no value instead of an exception.
std::optional<FileTime> WriteTimeOf(const std::string& path)
{
    std::error_code error;
    const FileTime time = std::filesystem::last_write_time(path, error);
    return error ? std::nullopt : std::optional(time);
}

} // namespace

DecompressJob::DecompressJob(std::string sourcePath, FileLocation location, std::string cachePath, Tools tools)
    : m_sourcePath(std::move(sourcePath)),
      m_location(location),
      m_cachePath(std::move(cachePath)),
      m_tools(std::move(tools))
{}

bool DecompressJob::IsCopyCurrent(const std::string& sourcePath, const std::string& cachePath)
{
    const std::optional<FileTime> sourceTime = WriteTimeOf(sourcePath);
    // The times must be equal, not merely in order, so a source replaced by an older one also
    // makes the copy stale. A missing copy has no time and is not current.
    return !sourceTime || sourceTime == WriteTimeOf(cachePath);
}

void DecompressJob::Run(const std::function<void()>& betweenAttempts)
{
    const int32_t start = Utils::GetSystemTicksMS();
    try {
        m_error = Acquire(betweenAttempts);
    } catch (const std::exception& error) {
        // Exceptions end up as an error text like other failures, among them the one that
        // last_write_time throws in MoveIntoCache.
        m_error = error.what();
    }
    if (!m_error.empty()) {
        IOUtil::DeleteFile(m_cachePath + ".tmp");
        // A failed job keeps only its source path; size 0 and an empty destination replace what
        // the last attempt left.
        m_result = {.srcFilePath = m_sourcePath};
        ULogFile::sharedInstance().LogError("ABM: Error: {0}\nin: {1}, exists = {2}\nout: {3}, exists = {4}", m_error,
                                            m_sourcePath, IOUtil::IsFile(m_sourcePath), m_cachePath,
                                            IOUtil::IsFile(m_cachePath));
    }
    m_timeMS = Utils::GetSystemTicksMS() - start;
    // This must be the last write: a thread that sees the flag set also sees the result, error and
    // time written before it.
    m_hasEnded = true;
}

std::string DecompressJob::Acquire(const std::function<void()>& betweenAttempts)
{
    // One context serves all attempts, so an Abort state set during any of them stops the retries.
    DecompressorContext context;
    std::string failure = Attempt(context);
    for (int32_t attempts = 1; !failure.empty(); ++attempts) {
        if (attempts == kMostAttempts || context.state == DecompressorContext::State::Abort) {
            return failure;
        }
        if (betweenAttempts) {
            betweenAttempts();
        }
        failure = Attempt(context);
    }
    // A file used in place or read from the package needs no move. A failed move is returned at
    // once, without another attempt.
    return m_result.useSrcFile ? std::string() : MoveIntoCache();
}

void DecompressJob::Preload()
{
    preloadingMarked = true;
    Utils::PCall([this] {
        std::string prepared = m_tools.preload(m_sourcePath, syncLoadingMarked);
        // An empty or unchanged path keeps the source and location that Attempt has set.
        if (!prepared.empty() && prepared != m_sourcePath) {
            m_result.srcFilePath = std::move(prepared);
            m_result.srcFileLocation = FileLocation::Builtin;
        }
    });
    preloadingMarked = false;
}

std::string DecompressJob::Attempt(DecompressorContext& context)
{
    // Each attempt starts from a fresh result, so nothing of a failed one carries over.
    m_result = {.srcFilePath = m_sourcePath, .srcFileLocation = m_location, .dstFilePath = m_cachePath + ".tmp"};
    if (m_tools.preload) {
        Preload();
    }
    const std::string& source = m_result.srcFilePath;
    if (ReadFromPackage()) {
        return {};
    }
    int32_t size = 0;
    if (m_tools.decompressor && !m_tools.skipDecompression) {
        ABInfo info;
        const int32_t code =
            m_tools.decompressor(source, m_result.dstFilePath, size, DiskSpace::kUsage, &context, info);
        // The decompressor's code picks the outcome: usable in place opens the source at the given
        // offset, any other code from 0 up must have left a .tmp file, and not handled falls
        // through to opening the whole source at offset 0. The rest are failures.
        if (code == NativeCore::DLLAPI::kBundleUsableInPlace) {
            return UseInPlace(size, info.offset);
        }
        if (code >= 0) {
            m_result.size = size;
            m_result.offset = info.offset;
            const bool isWritten = size > 0 && IOUtil::IsFile(m_result.dstFilePath);
            return isWritten ? std::string() : "bundle is invalid: " + m_result.dstFilePath;
        }
        if (code != NativeCore::DLLAPI::kBundleNotHandled) {
            return NativeBundleDecompressorErrorInfo(code);
        }
    } else if (m_tools.decompressor && m_tools.offsetParser) {
        const int32_t offset = m_tools.offsetParser(source, size);
        // Without a positive size from the parser, the source is opened whole at offset 0.
        if (size > 0) {
            return UseInPlace(size, offset);
        }
    }
    return UseInPlace(IOUtil::GetFileSize(source), 0);
}

bool DecompressJob::ReadFromPackage()
{
    // A bundle of the package that could not be extracted beside it, as on a full disk, is read from the package
    // into memory instead.
    const std::string folder = ProjectPath::persistentDataPath_StreamingAssets() + '/';
    const std::string& source = m_result.srcFilePath;
    if (!source.starts_with(folder) || IOUtil::IsFile(source)) {
        return false;
    }
    std::string packaged = source.substr(folder.size());
    if (!ABLoader::ReadPackaged(packaged)) {
        return false;
    }
    ULogFile::sharedInstance().LogWarning("ABM: {0} is not on the disk, and is read from the package.", source);
    m_result.dstFilePath = std::move(packaged);
    m_result.dstFileLocation = FileLocation::Builtin;
    // This flag makes Acquire skip MoveIntoCache, as there is no .tmp file to move. The size stays
    // 0.
    m_result.useSrcFile = true;
    m_result.inPackage = true;
    return true;
}

std::string DecompressJob::UseInPlace(int64_t size, int64_t offset)
{
    // An empty or unmeasurable source fails here, as does a negative offset.
    if (size < 1 || offset < 0) {
        return "bundle is invalid: " + m_result.srcFilePath;
    }
    m_result.dstFilePath = m_result.srcFilePath;
    m_result.dstFileLocation = m_result.srcFileLocation;
    m_result.size = size;
    m_result.offset = offset;
    m_result.useSrcFile = true;
    return {};
}

std::string DecompressJob::MoveIntoCache()
{
    // The copy bears its source's time, by which IsCopyCurrent notices a patch.
    if (const std::optional<FileTime> sourceTime = WriteTimeOf(m_sourcePath)) {
        std::filesystem::last_write_time(m_result.dstFilePath, *sourceTime);
    }
    if (!IOUtil::RenameFile(m_result.dstFilePath, m_cachePath)) {
        return StringUtils::FormatFast("Rename temp decompressed bundle file failed! {0} \n{1}", m_result.dstFilePath,
                                       m_cachePath);
    }
    m_result.dstFilePath = m_cachePath;
    m_result.dstFileLocation = FileLocation::Cache;
    return {};
}

void DecompressorQueue::Add(Shared<DecompressJob> job)
{
    if (m_threadCount < 1) {
        job->Run();
        return;
    }
    const std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
    // With two threads and three jobs, two workers start and whichever is free first takes the
    // third. The task holds a shared pointer to the queue, so the queue must itself be owned by
    // one.
    if (m_workerCount < m_threadCount) {
        ++m_workerCount;
        Dispatcher::RunOnWorker([self = shared_from_this()] {
            while (const Shared<DecompressJob> next = self->TakeNext()) {
                next->Run();
            }
        });
    }
}

// TakeNext uses the same lock, so a job goes either to a worker or to the caller, never to both.
// Erasing drops the queue's reference, so the caller must hold its own.
bool DecompressorQueue::TakeBack(const DecompressJob& job)
{
    const std::lock_guard lock(m_mutex);
    const auto queued =
        std::ranges::find_if(m_jobs, [&job](const Shared<DecompressJob>& each) { return each.get() == &job; });
    if (queued == m_jobs.end()) {
        return false;
    }
    m_jobs.erase(queued);
    return true;
}

Shared<DecompressJob> DecompressorQueue::TakeNext()
{
    const std::lock_guard lock(m_mutex);
    if (m_jobs.empty()) {
        // The count drops under the same lock that found the list empty, so a later Add sees the
        // free place and starts a new worker; otherwise its job could be left waiting.
        --m_workerCount;
        return nullptr;
    }
    Shared<DecompressJob> job = std::move(m_jobs.front());
    m_jobs.pop_front();
    return job;
}

} // namespace Dynamo
