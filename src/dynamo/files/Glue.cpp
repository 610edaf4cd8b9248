/*
 * Wires the native helpers into the library and tells how much disk space is free. Initialize
 * installs the disk space hook, gives the bundle cache its decompressor and offset parser, and
 * then probes the disk query once. The outcome of that probe sits in an atomic flag, which
 * GetDiskFreeSpace reads on each call.
 */
#include "dynamo/files/Glue.h"

#include "dynamo/files/AssetBundleCache.h"
#include "dynamo/files/DiskSpace.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/core/native/DiskSpaceRequireHandler.h"
#include "kit/core/native/NativeHelpers.h"

#include <atomic>

namespace Dynamo {
namespace {

constexpr int32_t kDecompressMask = 2;

std::atomic<bool> g_isDiskQueryDisabled = false;

void CheckDiskQuery()
{
    LogFile& log = ULogFile::sharedInstance();
    // Cleared before measuring: if an earlier run had left it set, the probe would read INT64_MAX
    // and learn nothing.
    g_isDiskQueryDisabled = false;
    const int64_t freeSpace = Glue::GetDiskFreeSpace();
    log.Log("DiskFreeSpace : {0}", freeSpace < 1 ? "??" : StringUtils::FormatMemorySize(freeSpace));
    // Outside the editor a result below 1 stays in force, and later requests treat it as a full
    // disk.
    if (freeSpace < 1 && EngineUtils::isEditor()) {
        g_isDiskQueryDisabled = true;
        log.Log("GetDiskFreeSpace call may fail due the encoding of path string, from now we disable this function.");
    }
}

} // namespace

void Glue::Initialize()
{
    using namespace NativeCore;
    OSMessageBox::Setup();
    DiskSpaceRequireHandler::RegisterRequireDiskSpaceHook(DiskSpace::kUsage,
                                                          DiskSpace::GetNativeRequireDiskSpaceCallback());
    NativeSigHandler::Setup();
    AssetBundleUtil::Setup();
    AssetBundleCache& cache = Service<AssetBundleCache>();
    cache.SetupNativeBundleDecompressor(&AssetBundleUtil::Decompress);
    cache.SetupNativeBundleOffsetParser(&AssetBundleUtil::GetHeadOffset);
    // The mask setter is the library's own, and so always there.
    ULogFile::sharedInstance().Log("ABM: SetupNativeBundleDecompressMask: set");
    // The mask is set inside the arguments of this log call, so removing the log would remove the
    // setting too.
    ULogFile::sharedInstance().Log("ABM: SetNativeBundleDecompressMask: {0} -> {1}",
                                   AssetBundleUtil::SetDecompressMask(kDecompressMask), kDecompressMask);
    Utils::PCall(&CheckDiskQuery);
}

int64_t Glue::GetDiskFreeSpace(std::string_view path)
{
    if (g_isDiskQueryDisabled) {
        // The largest value lets the comparisons in RequireDiskSpaceMT pass.
        return INT64_MAX;
    }
    return NativeCore::DiskSpaceRequireHandler::GetDiskFreeSpace(path.empty() ? ProjectPath::persistentDataPath()
                                                                              : std::string(path));
}

} // namespace Dynamo
