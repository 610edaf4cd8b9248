#pragma once

#include "engine/core/Ref.h"
#include "engine/platform/net/Http.h"
#include "launcher/Launcher.h"
#include "launcher/bundles/BundleInfoList.h"

#include <optional>
#include <string>

namespace Engine {
class Bundle;
}

namespace Launcher {

/// Reads one file of the default set. A bundle is copied once into a cache folder, from where later runs open it
/// without touching the package.
class WWWLoaderImp {
public:
    static std::string GetROOT();

    /// Starts the read, unless the cache has the file, as `expected` records it where it has its MD5. A cached copy
    /// that differs is damaged: it is removed, and read again.
    explicit WWWLoaderImp(std::string url, const BundleInfoList::Info& expected = {});

    const std::string& url() const { return m_url; }
    bool isDone() const { return !m_request || m_request->isDone(); }

    /// Empty when the read failed.
    std::string text() const;

    /// Null when it cannot be had. A damaged copy in the cache is replaced, which blocks for the read.
    Ref<Bundle> OpenBundle();

private:
    Ref<Bundle> OpenCached() const;

    std::string m_url;
    std::string m_cacheFilePath;
    std::optional<HttpRequest> m_request;
};

} // namespace Launcher
