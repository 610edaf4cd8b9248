/*
 * Extracts archive entries on the calling thread or on a worker, and keeps a table of the workers'
 * extractions by file name. A first async call adds an entry; the call that collects the result
 * takes it out. The mutex guards both tables and is not held while a caller extracts or waits.
 */
#include "game/assets/PackageZipReader.h"

#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"

namespace TansyGame {

using namespace OrvenKit;
using namespace OrvenKit::NativeCore;

namespace {

bool Extract(const UnzipHelper::ZipHandle& handle, const std::string& entry, const std::string& outpath, int32_t usage)
{
    const int32_t size = UnzipHelper::ZipFileSize(handle, entry);
    // The sign is tested first, as a negative size could otherwise equal a negative result and
    // pass for success.
    return size >= 0 && UnzipHelper::UnzipFile(handle, entry, outpath, true, usage) == size;
}

} // namespace

bool PackageZipReader::Unzip(const std::string& filename, const std::string& outpath, int32_t usage, bool async)
{
    const UnzipHelper::ZipHandle handle = GetHandle();
    if (!handle) {
        return false;
    }
    const auto extract = [handle, entry = m_pkgDir + filename, outpath, usage] {
        return Extract(handle, entry, outpath, usage);
    };

    std::unique_lock lock(m_mutex);
    const auto found = m_unzipTasks.find(filename);
    if (found == m_unzipTasks.end()) {
        if (!async) {
            lock.unlock();
            return extract();
        }
        Extraction& started = m_unzipTasks[filename];
        // Still under the lock, so that no other thread finds the entry before its task is set.
        started.task = Dispatcher::RunOnWorker([extract, result = started.result] { *result = extract(); });
        return true;
    }
    if (async && !found->second.task.isDone()) {
        return true;
    }

    // Taking the entry out under the lock lets a single caller collect it; a later call for the
    // file extracts anew.
    const Extraction earlier = m_unzipTasks.extract(found).mapped();
    lock.unlock();
    earlier.task.Wait();
    if (UDebug::enabled() || !*earlier.result) {
        ULogFile::sharedInstance().Log("UnzipAsync finished: {0}, result = {1}.", filename, *earlier.result);
    }
    // The extraction's own result rather than that it was asked for, so that a failed one is reported as such.
    return *earlier.result;
}

UnzipHelper::ZipHandle PackageZipReader::GetHandle()
{
    const std::lock_guard lock(m_mutex);
    const auto [place, isNew] = m_handles.try_emplace(std::this_thread::get_id());
    if (isNew) {
        // A failed open is stored too, so it is logged once per thread and not tried again.
        place->second = UnzipHelper::ZipOpen(m_pkgPath);
        if (!place->second) {
            ULogFile::sharedInstance().LogError("Open ZipArchive failed: '{0}'", m_pkgPath);
        }
    }
    return place->second;
}

} // namespace TansyGame
