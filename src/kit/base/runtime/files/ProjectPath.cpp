/*
 * Answers where the game's files lie, with GetAssetRoot as the switch between the writable copy
 * and the packaged folder. The roots are put together on each call, so they follow a transfer or a
 * reset, and a caller that keeps one may hold an outdated path. The state sits in one locked
 * structure, and the lock is dropped before calls that may take it again. The database locale is
 * found lazily, on its first read.
 */
#include "kit/base/runtime/files/ProjectPath.h"

#include "engine/core/Application.h"
#include "engine/core/Text.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/PersistentPath.h"
#include "kit/base/runtime/text/PathText.h"
#include "kit/base/runtime/threads/RunState.h"

#include <filesystem>
#include <fstream>

namespace OrvenKit::ProjectPath {
namespace {

struct ProjectPathState {
    /// 0 before a transfer, positive once one was seen, negative after a reset.
    int32_t assetRootVersion = 0;
    bool isDownloaderApp = false;
    std::string dbLocaleTag;
    bool dbLocaleTagLazyInit = true;
    std::function<std::string()> dbLocaleTagLazyInitializer;
};

RunState<ProjectPathState> g_projectPathState;

std::string InAssetRoot(std::string_view name)
{
    return StringUtils::CombinePath(GetAssetRoot(), name);
}

std::string FirstDbLocale(const std::function<std::string()>& initializer)
{
    std::string tag;
    if (initializer) {
        // An initializer that throws leaves the tag empty, which means no sub-folder.
        Utils::PCall([&] {
            tag = initializer();
            const UDebug::SetColor yellow(ColorIndex::Yellow);
            UDebug::Print("Lazy initialize DBLocal: '{0}'", tag);
        });
    } else if (Application::profile().isEditor && !Application::profile().isPlaying) {
        // Only the first line counts, and a missing file leaves the tag empty.
        std::ifstream file(dataPath() + "/../ProjectSettings/Locale.txt");
        std::getline(file, tag);
        tag = std::string(Text::Trim(tag));
    }
    return tag;
}

} // namespace

void Setup()
{
    g_projectPathState.Lock();
    persistentDataPath();
}

std::string persistentDataPath()
{
    return PersistentPath::persistentDataPath();
}

std::string persistentDataPath_StreamingAssets()
{
    return persistentDataPath() + "/StreamingAssets";
}

std::string streamingAssetsPath()
{
    return Application::packagedAssetsPath();
}

std::string dataPath()
{
    return Application::info().packagePath;
}

std::string LOG_ROOT()
{
    return persistentDataPath() + "/Log";
}

std::string assetsTransferredTagFilePath()
{
    return StringUtils::CombinePath(persistentDataPath_StreamingAssets(), VERSION_FILENAME);
}

bool hasAssetsTransferred()
{
    if (g_projectPathState.Lock()->assetRootVersion > 0) {
        return true;
    }
    std::error_code missing;
    // Outside play mode the version file is not looked for, so the copy cannot be marked from
    // here.
    if (!Application::profile().isPlaying || !std::filesystem::exists(assetsTransferredTagFilePath(), missing)) {
        return false;
    }
    // Checked again under the lock, as another thread may have marked the copy during the file
    // test.
    if (const auto state = g_projectPathState.Lock(); state->assetRootVersion < 1) {
        // 0 becomes 1, and -1 after a reset becomes 2, so a transfer that follows a reset gets a
        // higher number.
        state->assetRootVersion = 1 - state->assetRootVersion;
    }
    return true;
}

void ResetAssetsTransferredVersion()
{
    const int32_t old = g_projectPathState.Lock()->assetRootVersion;
    // Keeps the size of the number for hasAssetsTransferred to count on from: 2 becomes -2 and
    // later 3. A 0 stays 0.
    const int32_t reset = -std::abs(old);
    g_projectPathState.Lock()->assetRootVersion = reset;
    ULogFile::sharedInstance().Log("ResetAssetsTransferredVersion: {0} -> {1}", old, reset);
}

bool isDownloaderApp()
{
    return g_projectPathState.Lock()->isDownloaderApp;
}

void SetIsDownloaderApp(bool value)
{
    g_projectPathState.Lock()->isDownloaderApp = value;
}

std::string GetAssetRoot()
{
    return hasAssetsTransferred() || isDownloaderApp() ? persistentDataPath_StreamingAssets() : streamingAssetsPath();
}

std::string ROOT()
{
    return InAssetRoot(ROOT_NAME);
}

std::string LUAFILE_LUA_ROOT()
{
    return InAssetRoot(LUA_ROOT_NAME);
}

std::string LUA_DATABASE_ROOT()
{
    return InAssetRoot(LUA_DATABASE_LOCAL_ROOT());
}

std::string soundListFilePath()
{
    return StringUtils::CombinePath(GetAssetRoot(), SOUNDROOT_NAME, SOUNDLIST_FILENAME);
}

std::string localVersionPath()
{
    return InAssetRoot(VERSION_FILENAME);
}

std::string globalConfigPath()
{
    return InAssetRoot("Config");
}

std::string LOCAL_ROOT()
{
    return std::string(ROOT_NAME);
}

std::string LUAFILE_LUA_LOCAL_ROOT()
{
    return std::string(LUA_ROOT_NAME);
}

std::string LUA_DATABASE_LOCAL_ROOT()
{
    const std::string tag = dbLocale();
    // The tag "en" gives "Database/en".
    return tag.empty() ? "Database" : "Database/" + tag;
}

std::string dbLocale()
{
    // The flag is cleared before the initializer runs, so an initializer that itself reads
    // dbLocale is not called again without end.
    if (std::exchange(g_projectPathState.Lock()->dbLocaleTagLazyInit, false)) {
        // Copied so that it runs without the lock.
        const std::function<std::string()> initializer = g_projectPathState.Lock()->dbLocaleTagLazyInitializer;
        SetDbLocale(FirstDbLocale(initializer));
    }
    return g_projectPathState.Lock()->dbLocaleTag;
}

void SetDbLocale(std::string tag)
{
    const auto state = g_projectPathState.Lock();
    // An explicit tag ends the lazy start, so the initializer is not asked later.
    state->dbLocaleTagLazyInit = false;
    state->dbLocaleTag = std::move(tag);
}

void SetDbLocaleTagLazyInitializer(std::function<std::string()> initializer)
{
    // Has no effect once the tag was read or set.
    g_projectPathState.Lock()->dbLocaleTagLazyInitializer = std::move(initializer);
}

} // namespace OrvenKit::ProjectPath
