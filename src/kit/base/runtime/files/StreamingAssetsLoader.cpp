/*
 * Loads a game file from the first place that has it. LoadBytes runs a Search that goes from the
 * writable copy to the packaged assets (a folder, or the zip on Android) and then to the
 * launcher's packages, which are reached through hooks and may fall back to resources built into
 * the engine. The text loaders decode what LoadBytes returns. Hooks, options and the opened
 * package share one locked state, and hooks are copied out of it before they are called.
 */
#include "kit/base/runtime/files/StreamingAssetsLoader.h"

#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/AndroidPackage.h"
#include "kit/base/runtime/files/FileUtils.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/text/PathText.h"
#include "kit/base/runtime/threads/MainThread.h"
#include "kit/base/runtime/threads/RunState.h"
#include "kit/base/runtime/types/Reflection.h"

#include <algorithm>
#include <sstream>

namespace OrvenKit::StreamingAssetsLoader {
namespace {

using Where = AssetLocation::Type;

constexpr int64_t kReadChunk = 64 * 1024;

struct StreamingAssetsLoaderState {
    bool enableFullCache = true;
    bool lazyInit = false;
    // Shared, so a thread still reading keeps its package alive while another one replaces it.
    std::shared_ptr<const AndroidPackage> androidPackage;
    FindPackageFileHook find;
    PackageFileSizeHook size;
    PackageInstallChecker isInstalled;
};

RunState<StreamingAssetsLoaderState> g_streamingAssetsLoaderState;
// Counts the nested scopes of the current thread; other threads are not affected.
thread_local int32_t t_fallbackToBuiltinResources = 0;

template <class Hook>
Hook Install(Hook StreamingAssetsLoaderState::* slot, Hook hook, std::string_view setter, std::source_location where)
{
    ULogFile::sharedInstance().Log("StreamingAssetsLoader.{0}\n{1}:({2})", setter, where.file_name(), where.line());
    // Hands back the previous hook, so that a caller can restore it later.
    return std::exchange((*g_streamingAssetsLoaderState.Lock()).*slot, std::move(hook));
}

/// Tools that run outside play mode have no boot to install the hooks for them.
void LazyInit()
{
    // The thread is tested first, so a call from a background thread returns without using up the
    // single attempt.
    if (!Utils::CheckForMainThread() || std::exchange(g_streamingAssetsLoaderState.Lock()->lazyInit, true)) {
        return;
    }
    if (!EngineUtils::isEditor() || Application::profile().isPlaying) {
        ULogFile::sharedInstance().Log("StreamingAssetsLoader.LazyInit is skipped for playing mode.");
    } else {
        Utils::RflxStaticCall("Launcher.StreamingAssetsPackage", "Setup");
    }
}

/// A copy, so that the hook runs without the lock.
template <class Hook>
Hook HookAt(Hook StreamingAssetsLoaderState::* slot)
{
    LazyInit();
    return (*g_streamingAssetsLoaderState.Lock()).*slot;
}

std::shared_ptr<const AndroidPackage> OpenAndroidPackage()
{
    static std::mutex opening;
    // A mutex of its own lets one thread index the package while others wait for the result,
    // without holding the state lock during that work.
    const std::lock_guard lock(opening);
    std::shared_ptr<const AndroidPackage> package = g_streamingAssetsLoaderState.Lock()->androidPackage;
    const bool full = g_streamingAssetsLoaderState.Lock()->enableFullCache;
    // A package with sub-folders left out is replaced once full caching is on. The reverse does
    // not happen: a full package is kept after the option is turned off.
    if (!package || (full && !package->allCached())) {
        package = std::make_shared<AndroidPackage>(ProjectPath::dataPath(), full);
        g_streamingAssetsLoaderState.Lock()->androidPackage = package;
    }
    return package;
}

PackageFile OpenBuiltinResource(std::string_view path)
{
    if (!Utils::CheckForMainThread()) {
        ULogFile::sharedInstance().LogError(
            "StreamingAssetsLoader can not fallback to Engine builtin resources in background thread.");
        return {};
    }
    const std::string name = StringUtils::CombinePath("Default/__builtin__", path);
    Ref<TextAsset> asset;
    // The extension is cut off: "ui/a.txt" loads "Default/__builtin__/ui/a". With no dot, substr
    // keeps the whole name.
    Utils::PCall([&] { asset = Resources::Load<TextAsset>(name.substr(0, name.rfind('.'))); });
    if (!asset || asset->bytes().empty()) {
        return {};
    }
    PackageFile file{std::ssize(asset->bytes()),
                     std::make_shared<std::istringstream>(std::string(AsText(asset->bytes()))), true};
    // The stream owns a copy of the bytes, so the asset can go now.
    Resources::UnloadAsset(asset);
    return file;
}

/// One load's way through the places where a file may be.
class Search {
public:
    Search(std::string_view path, bool& builtin, AssetLocation& location)
        : m_path(path), m_builtin(builtin), m_location(location)
    {}

    std::optional<Bytes> Run()
    {
        // A caller that passes builtin as true skips the writable copy.
        if (!m_builtin && TryFile(ProjectPath::persistentDataPath_StreamingAssets(), Where::PersistentFile)) {
            return std::move(m_bytes);
        }
        const bool isWeb = EngineUtils::buildPlatform() == BuildPlatform::WebGL;
        // Off the web builtin becomes true even if nothing is found; on the web it takes a hit
        // below.
        m_builtin |= !isWeb;
        // The |= does not short-circuit, so the search runs even when builtin is already true. The
        // launcher's packages are asked only after the packaged assets fail.
        m_builtin |= TryPackagedAssets(isWeb) || TryLauncherPackages();
        return std::move(m_bytes);
    }

    bool searchedAndroidPackage() const { return m_searchedAndroidPackage; }

private:
    bool TryFile(const std::string& folder, Where where)
    {
        const std::string full = StringUtils::CombinePath(folder, m_path);
        if (!Files::Exists(full)) {
            return false;
        }
        FileUtils::SendFileLoadEvent(full);
        return Found(Files::Read(full), where, full);
    }

    bool TryPackagedAssets(bool isWeb)
    {
        const std::string root = GetStreamingAssetsPath();
        // Also remembered for LoadBytes, which logs no failure once the package was searched.
        m_searchedAndroidPackage = root.starts_with("jar:file://");
        if (m_searchedAndroidPackage) {
            return Found(OpenAndroidPackage()->Read(m_path), Where::BuiltinPackage, m_path);
        }
        // A browser's packaged assets are on a server, except in an editor.
        return (!isWeb || EngineUtils::isEditor()) && TryFile(root, Where::BuiltinFile);
    }

    bool TryLauncherPackages()
    {
        const PackageFile file = OpenPackageFileStream(m_path);
        const Where where =
            file.fallback && !m_searchedAndroidPackage ? Where::BuiltinResources : Where::ExternalPackage;
        return file && Found(ReadBytesFromStream(*file.stream, file.length), where, m_path);
    }

    bool Found(std::optional<Bytes> bytes, Where where, std::string_view pathOrUrl)
    {
        m_bytes = std::move(bytes);
        if (m_bytes) {
            // Written on a hit alone; an optional that holds zero bytes is a hit too.
            m_location = {where, std::string(pathOrUrl)};
        }
        return m_bytes.has_value();
    }

    std::string_view m_path;
    bool& m_builtin;
    AssetLocation& m_location;
    // Moved out at the end of Run, so a Search serves for one run.
    std::optional<Bytes> m_bytes;
    bool m_searchedAndroidPackage = false;
};

} // namespace

void Setup()
{
    ULogFile::sharedInstance().Log("StreamingAssetsLoader_Android.Setup");
    g_streamingAssetsLoaderState.Lock();
}

std::string GetStreamingAssetsPath()
{
    return ProjectPath::streamingAssetsPath();
}

void SetEnableFullCache(bool enable)
{
    g_streamingAssetsLoaderState.Lock()->enableFullCache = enable;
}

std::optional<Bytes> LoadBytes(std::string_view path, bool& builtin, AssetLocation& location, bool fileIsMandatory)
{
    // Cleared first, so that a failed load does not leave the location of an earlier one.
    location = {};
    Search search(path, builtin, location);
    std::optional<Bytes> bytes;
    // A rejected name is not looked up anywhere and ends like a missing file.
    if (Files::IsSafeRelativeName(path)) {
        // An exception on the way, such as one for a damaged zip entry, ends the search and leaves
        // bytes empty.
        Utils::PCall([&] { bytes = search.Run(); });
    }
    if (!bytes && fileIsMandatory && !search.searchedAndroidPackage()) {
        ULogFile::sharedInstance().LogError("StreamingAssetsLoader load failed: {0}, builtin = {1}", path, builtin);
    }
    return bytes;
}

std::optional<Bytes> LoadBytes(std::string_view path, bool fileIsMandatory)
{
    bool builtin = false;
    AssetLocation location;
    return LoadBytes(path, builtin, location, fileIsMandatory);
}

std::string LoadText(std::string_view path, bool& builtin, AssetLocation& location, bool utf8, bool fileIsMandatory)
{
    // A missing file and an empty one give the same empty text here.
    Bytes bytes = LoadBytes(path, builtin, location, fileIsMandatory).value_or(Bytes());
    if (!utf8) {
        std::ranges::replace_if(bytes, [](uint8_t byte) { return byte > 0x7F; }, '?');
    }
    return Text::Repaired(Text::WithoutByteOrderMark(AsText(bytes)));
}

std::string LoadText(std::string_view path, bool& builtin, bool utf8, bool fileIsMandatory)
{
    AssetLocation location;
    return LoadText(path, builtin, location, utf8, fileIsMandatory);
}

std::string LoadText(std::string_view path, bool utf8)
{
    bool builtin = false;
    return LoadText(path, builtin, utf8, true);
}

Bytes ReadBytesFromStream(std::istream& stream, int64_t streamLength)
{
    // The buffer grows with what arrives, since the length may come from a damaged package.
    Bytes bytes;
    // A negative length means up to the end of the stream. A length of 150000 is read as 65536,
    // 65536 and 18928; a stream that ends sooner gives what it has, without an error.
    for (int64_t remaining = streamLength < 0 ? INT64_MAX : streamLength; remaining > 0 && stream;) {
        const size_t filled = bytes.size();
        const int64_t chunk = std::min(remaining, kReadChunk);
        bytes.resize(filled + static_cast<size_t>(chunk));
        stream.read(reinterpret_cast<char*>(bytes.data() + filled), chunk);
        bytes.resize(filled + static_cast<size_t>(stream.gcount()));
        remaining -= stream.gcount();
    }
    // Reaching the end sets other flags than bad, so only a real read error throws.
    if (stream.bad()) {
        throw std::ios::failure("The stream could not be read.");
    }
    return bytes;
}

std::string ReadStringFromUTF8Stream(std::istream& stream)
{
    return Text::FromFileBytes(AsText(ReadBytesFromStream(stream)));
}

FallbackToBuiltinResources::FallbackToBuiltinResources()
{
    // A counter instead of a flag, so an inner scope that ends leaves the outer one in force. The
    // object must be destroyed on the thread that made it.
    ++t_fallbackToBuiltinResources;
}

FallbackToBuiltinResources::~FallbackToBuiltinResources()
{
    --t_fallbackToBuiltinResources;
}

FindPackageFileHook SetFindPackageFileHook(FindPackageFileHook func, std::source_location where)
{
    return Install(&StreamingAssetsLoaderState::find, std::move(func), "SetFindPackageFileHook", where);
}

PackageFileSizeHook SetPackageFileSizeHook(PackageFileSizeHook func, std::source_location where)
{
    return Install(&StreamingAssetsLoaderState::size, std::move(func), "SetPackageFileSizeHook", where);
}

PackageInstallChecker SetPackageInstallChecker(PackageInstallChecker func, std::source_location where)
{
    return Install(&StreamingAssetsLoaderState::isInstalled, std::move(func), "SetPackageInstallChecker", where);
}

PackageFile OpenPackageFileStream(std::string_view packageFilePath)
{
    const FindPackageFileHook find = HookAt(&StreamingAssetsLoaderState::find);
    if (!Files::IsSafeRelativeName(packageFilePath)) {
        return {};
    }
    // The installed hook goes first; the engine's resources are tried only inside a
    // FallbackToBuiltinResources scope.
    if (PackageFile file = find ? find(packageFilePath) : PackageFile()) {
        return file;
    }
    return t_fallbackToBuiltinResources > 0 ? OpenBuiltinResource(packageFilePath) : PackageFile();
}

Bytes ReadPackageFile(std::string_view packageFilePath)
{
    const PackageFile file = OpenPackageFileStream(packageFilePath);
    // Empty bytes stand for a missing file as well as for an empty one.
    return file ? ReadBytesFromStream(*file.stream, file.length) : Bytes();
}

int64_t GetPackageFileSize(std::string_view packageFilePath)
{
    const PackageFileSizeHook size = HookAt(&StreamingAssetsLoaderState::size);
    return size ? size(packageFilePath) : -1;
}

bool PackageFileExists(std::string_view packageFilePath)
{
    // A size of 0 still means that the file exists. Without a size hook each file counts as
    // absent, and built-in resources are not consulted.
    return GetPackageFileSize(packageFilePath) >= 0;
}

bool IsPackageLoaded()
{
    const PackageInstallChecker isInstalled = HookAt(&StreamingAssetsLoaderState::isInstalled);
    return isInstalled && isInstalled();
}

} // namespace OrvenKit::StreamingAssetsLoader
