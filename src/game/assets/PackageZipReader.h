#pragma once

#include "engine/core/Dispatcher.h"
#include "kit/core/native/UnzipHelper.h"

#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace TansyGame {

/// Extracts single files from one folder of an archive. Any thread may call it; each has a handle of its own, so that
/// they need not take turns.
class PackageZipReader {
public:
    /// `pkgDir` ends with a slash.
    PackageZipReader(std::string path, std::string pkgDir) : m_pkgPath(std::move(path)), m_pkgDir(std::move(pkgDir)) {}

    /// Writes the file into the folder `outpath`, and answers whether it is there. With `async` it only answers whether
    /// a worker has begun that; a later call without it waits for the worker.
    bool Unzip(const std::string& filename, const std::string& outpath, int32_t usage = 0, bool async = false);

private:
    struct Extraction {
        Engine::WorkerTask task;
        std::shared_ptr<bool> result = std::make_shared<bool>(false);
    };

    OrvenKit::NativeCore::UnzipHelper::ZipHandle GetHandle();

    std::string m_pkgPath;
    std::string m_pkgDir;
    std::mutex m_mutex;
    std::map<std::thread::id, OrvenKit::NativeCore::UnzipHelper::ZipHandle> m_handles;
    std::map<std::string, Extraction> m_unzipTasks;
};

} // namespace TansyGame
