/*
 * Joins the library to the kit: it marks the library as enabled, fills the slots of `ABMApi`, sets
 * the loader's hooks and starts the file layer. The steps assign rather than add, as far as they
 * are seen here, and bundles that fail to open are reported through a hook.
 */
#include "dynamo/Setup.h"

#include "dynamo/bundles/AssetBundleManager.h"
#include "dynamo/common/Settings.h"
#include "dynamo/files/Glue.h"
#include "dynamo/loader/AssetLoaderEx.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/core/services/BuildConfig.h"

#include <malloc.h>

namespace Dynamo {
namespace {

void ReportOpenFailure(const std::string& path, bool fromMemory)
{
    LogFile& log = ULogFile::sharedInstance();
    log.LogError("Load AssetBundle from {0}: \"{1}\" failed!", fromMemory ? "memory" : "file", path);
    AssetLoaderEx::Dump();
    // The figure is what malloc has handed out and not had back, not the size of the process.
    log.Log("GC TotalMemory: {0}", StringUtils::FormatMemorySize(static_cast<int64_t>(mallinfo2().uordblks)));
}

} // namespace

void Setup::Initialize()
{
    UDebug::Print("OrvenKit.Dynamo.Setup.Initialize");
    BuildConfig::Dynamo_Enabled = true;
    AssetBundleManager::InitAPI();
    AssetLoaderEx::SetupHooks();
    hooks().onLoadAssetBundleFailed = &ReportOpenFailure;
    Glue::Initialize();
}

} // namespace Dynamo
