#include "launcher/bundles/WWWLoaderImp.h"

#include "engine/assets/Bundle.h"
#include "engine/core/Service.h"
#include "engine/platform/Files.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/ProjectPath.h"

namespace Launcher {

std::string WWWLoaderImp::GetROOT()
{
    return ProjectPath::persistentDataPath() + "/__default_ab_cache__";
}

namespace {

/// The cache folder, made at its first use in a run.
struct CacheRoot {
    CacheRoot() : path(WWWLoaderImp::GetROOT())
    {
        Utils::PCall([this] { std::filesystem::create_directories(path); });
        ULogFile::sharedInstance().Log("Default AssetBundleCache ROOT : {0}", path);
    }

    std::string path;
};

} // namespace

WWWLoaderImp::WWWLoaderImp(std::string url)
    : m_url(std::move(url)), m_cacheFilePath(Service<CacheRoot>().path + '/' + m_url.substr(m_url.rfind('/') + 1))
{
    if (!Files::Exists(m_cacheFilePath)) {
        m_request.emplace(HttpOptions{.url = m_url});
    }
}

std::string WWWLoaderImp::text() const
{
    return m_request && m_request->response().succeeded() ? std::string(m_request->response().text()) : "";
}

Ref<Bundle> WWWLoaderImp::OpenBundle()
{
    if (!m_request) {
        if (const Ref<Bundle> cached = OpenCached()) {
            return cached;
        }
        m_request.emplace(HttpOptions{.url = m_url});
    }
    const HttpResponse& response = m_request->Wait();
    if (!response.succeeded()) {
        return nullptr;
    }
    const bool isCached = Utils::PCall([&] { Files::WriteAtomically(m_cacheFilePath, response.body); });
    return isCached ? OpenCached() : Bundle::OpenMemory(response.body);
}

/// Leaves no file behind that does not open.
Ref<Bundle> WWWLoaderImp::OpenCached() const
{
    const Ref<Bundle> bundle = Bundle::OpenFile(m_cacheFilePath);
    if (!bundle) {
        Utils::PCall([this] { std::filesystem::remove(m_cacheFilePath); });
    }
    return bundle;
}

} // namespace Launcher
