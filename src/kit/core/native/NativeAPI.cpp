/*
 * Holds the writable folder's path for free-space queries and starts the disk-space hook and the C
 * runtime helpers. Setup fills the shared binding, which GetDiskFreeSpace reads to tell whether
 * Setup has run and which folder to use by default. Hashing and the locale call go straight to the
 * library and do not need Setup.
 */
#include "kit/core/native/NativeAPI.h"

#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/PersistentPath.h"
#include "kit/base/runtime/threads/RunState.h"
#include "kit/core/native/DLLAPI.h"
#include "kit/core/native/DiskSpaceRequireHandler.h"
#include "kit/core/native/NativeHelpers.h"
#include "kit/core/native/NativeString.h"

namespace OrvenKit {
namespace {

using namespace NativeCore;

struct Binding {
    /// Nothing before `Setup`.
    std::optional<std::string> persistentDataPath;
};

RunState<Binding> g_binding;

} // namespace

void NativeAPI::Setup()
{
    std::string persistentDataPath = PersistentPath::persistentDataPath();
    // Stored before the hook is installed, so a disk-space callback that asks for free space
    // already gets a real answer.
    g_binding.Lock()->persistentDataPath = std::move(persistentDataPath);
    ULogFile::sharedInstance().Log("OrvenKit.Core.NativeAPI.Setup");
    DiskSpaceRequireHandler::Setup();
    NativeCommon::Setup();
}

int64_t NativeAPI::GetDiskFreeSpace(std::string_view path)
{
    // Takes a copy, so the binding is not kept locked during the disk query, and the view passed
    // on below stays valid.
    const std::optional<std::string> persistentDataPath = g_binding.Lock()->persistentDataPath;
    if (!persistentDataPath) {
        // Applies to an explicit path as well, not only to the default folder.
        return INT64_MAX;
    }
    return DiskSpaceRequireHandler::GetDiskFreeSpace(path.empty() ? *persistentDataPath : path);
}

std::string NativeAPI::HashFileMD5(std::string_view path)
{
    return DLLAPI::OrvenKit_MD5File(NativeString(path));
}

std::string NativeCore::NativeCommon::crt_setlocale(int32_t category, std::optional<std::string_view> locale)
{
    const char* name =
        locale ? DLLAPI::crt_setlocale(category, NativeString(*locale)) : DLLAPI::crt_setlocale(category, nullptr);
    return name != nullptr ? name : "";
}

} // namespace OrvenKit
