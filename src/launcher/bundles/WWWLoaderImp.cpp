/*
 * Fetches one file by URL and keeps bundles in a cache folder on disk. The constructor decides the
 * path: a cached file that passes its check leaves m_request empty, and otherwise the request
 * starts at once. OpenBundle then opens the cached file, or waits for the request, stores its body
 * and opens that. So an empty m_request means "use the cache" throughout.
 */
#include "launcher/bundles/WWWLoaderImp.h"

#include "engine/assets/Bundle.h"
#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "engine/platform/Md5.h"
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
    // A folder that cannot be made is tolerated: writes to it then fail, and OpenBundle opens the
    // downloaded bytes from memory.
    CacheRoot() : path(WWWLoaderImp::GetROOT())
    {
        Utils::PCall([this] { std::filesystem::create_directories(path); });
        ULogFile::sharedInstance().Log("Default AssetBundleCache ROOT : {0}", path);
    }

    std::string path;
};

/// A list without digests, whose sizes are not checked by totals either, vouches for nothing.
bool IsAsRecorded(const std::string& path, const BundleInfoList::Info& expected)
{
    if (expected.md5.empty()) {
        return true;
    }
    const std::optional<Bytes> bytes = Files::TryRead(path);
    // An unreadable file counts as different. The size is compared first, so a truncated copy is
    // rejected without hashing it.
    return bytes && std::ssize(*bytes) == expected.size && Text::EqualsIgnoreCase(Md5::Hex(*bytes), expected.md5);
}

} // namespace

// The cache name is what follows the last slash: ".../AssetBundles/12_ab.ab" becomes "12_ab.ab". A
// URL without a slash is taken whole, as npos + 1 is 0. The path is built from m_url, which must
// therefore stay declared before it.
WWWLoaderImp::WWWLoaderImp(std::string url, const BundleInfoList::Info& expected)
    : m_url(std::move(url)), m_cacheFilePath(Service<CacheRoot>().path + '/' + m_url.substr(m_url.rfind('/') + 1))
{
    if (Files::Exists(m_cacheFilePath) && !IsAsRecorded(m_cacheFilePath, expected)) {
        ULogFile::sharedInstance().LogError("The cached bundle '{0}' is damaged: it is read again from '{1}'.",
                                            m_cacheFilePath, m_url);
        Utils::PCall([this] { std::filesystem::remove(m_cacheFilePath); });
    }
    if (!Files::Exists(m_cacheFilePath)) {
        m_request.emplace(HttpOptions{.url = m_url});
    }
}

// Also empty when the file was found in the cache, as there is no request to take it from.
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
        // Reached when the cached file did not open. OpenCached has removed it, so the fresh
        // download can take its place.
        m_request.emplace(HttpOptions{.url = m_url});
    }
    const HttpResponse& response = m_request->Wait();
    if (!response.succeeded()) {
        return nullptr;
    }
    // When the copy cannot be stored, for instance on a full disk, the bundle still opens from
    // memory and is fetched again in a later run.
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
