/*
 * Answers the native library's disk-space requests by looking up a callback by usage tag in one
 * shared map. Setup or the first valid registration installs the hook; from then on the library's
 * requests arrive in RequireDiskSpaceHook, which runs the matching callback with the mutex held.
 * Registering, unregistering and resetting take the same mutex through MtxWait, so the map does
 * not change under a request except by the callback's own doing. The two queries at the end use
 * neither the map nor the mutex.
 */
#include "kit/core/native/DiskSpaceRequireHandler.h"

#include "kit/base/logging/LogFile.h"
#include "kit/core/native/DLLAPI.h"
#include "kit/core/native/NativeString.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <source_location>
#include <unistd.h>

namespace OrvenKit::NativeCore::DiskSpaceRequireHandler {
namespace {

constexpr int32_t kGranted = 1;
constexpr int32_t kRefused = 0;
constexpr std::chrono::milliseconds kPatience{250};

// Recursive because a callback runs with it held and may itself register or unregister on that
// thread; a plain mutex would block there forever. Timed so that MtxWait can notice a long wait.
std::recursive_timed_mutex g_mutex;
std::map<int32_t, Callback> g_callbacks;

/// A long wait is worth a warning: the holder may be a callback that waits for the player.
[[nodiscard]] std::unique_lock<std::recursive_timed_mutex>
MtxWait(std::string_view member, std::source_location where = std::source_location::current())
{
    // The default argument is evaluated at the call, so the line in the warning is the caller's.
    // After 250 ms the wait is only reported; the plain lock that follows has no limit, so the
    // returned lock owns the mutex.
    std::unique_lock lock(g_mutex, std::chrono::system_clock::now() + kPatience);
    if (!lock) {
        LogFile& log = ULogFile::sharedInstance();
        log.LogWarning("RequireDiskHandler wait overtime! {0} {1} thread:{2}", member, where.line(), ::gettid());
        lock.lock();
        log.LogWarning("RequireDiskHandler acquired lock. {0}", ::gettid());
    }
    return lock;
}

int32_t RequireDiskSpaceHook(int32_t usage, int32_t size, void* context)
{
    if (usage <= EDRU_Undefine) {
        return kGranted;
    }
    const auto lock = MtxWait("_RequireDiskSpaceHook");
    const auto found = g_callbacks.find(usage);
    try {
        // The iterator is not used after the call, so a callback may erase its own entry. Results
        // of 0 and -1 both refuse, 1 grants.
        return found == g_callbacks.end() || found->second(size, context) > 0 ? kGranted : kRefused;
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogError("{0}\n{1}", reinterpret_cast<uintptr_t>(context), error);
        // A callback that throws counts as a refusal, and the exception stops here instead of
        // passing into the library that called the hook.
        return kRefused;
    }
}

bool InstallHook()
{
    return DLLAPI::OrvenKit_SetupRequireDiskSpaceHook(RequireDiskSpaceHook) == 1;
}

} // namespace

void Setup()
{
    static std::once_flag once;
    // A refused installation still uses up the flag, so later calls do not try again;
    // ResetRequireDiskSpaceHook does, as it calls InstallHook directly.
    std::call_once(once, [] {
        ULogFile::sharedInstance().Log("DiskSpaceRequireHandler Setup.");
        if (InstallHook()) {
            ULogFile::sharedInstance().Log("DiskSpaceRequireHandler Setup OK.");
        }
    });
}

void RegisterRequireDiskSpaceHook(int32_t usage, Callback f)
{
    if (usage <= EDRU_Undefine || f == nullptr) {
        return;
    }
    Setup();
    const auto lock = MtxWait("RegisterRequireDiskSpaceHook");
    g_callbacks[usage] = f;
    ULogFile::sharedInstance().Log("RegisterRequireDiskSpaceHook usage:{0} {1}", usage, reinterpret_cast<uintptr_t>(f));
}

void UnregisterRequireDiskSpaceHook(int32_t usage, Callback f)
{
    if (usage <= EDRU_Undefine || f == nullptr) {
        return;
    }
    const auto lock = MtxWait("UnregisterRequireDiskSpaceHook");
    // Both tag and function must match. After registering a and then b for tag 10, unregistering a
    // leaves b in place.
    std::erase_if(g_callbacks, [&](const auto& entry) { return entry.first == usage && entry.second == f; });
    ULogFile::sharedInstance().Log("UnregisterRequireDiskSpaceHook usage:{0} {1}", usage,
                                   reinterpret_cast<uintptr_t>(f));
}

void ResetRequireDiskSpaceHook()
{
    const auto lock = MtxWait("ResetRequireDiskSpaceHook");
    const size_t dropped = std::exchange(g_callbacks, {}).size();
    if (InstallHook()) {
        ULogFile::sharedInstance().Log("ResetRequireDiskSpaceHook OK: invocation list size: {0}", dropped);
    }
}

int64_t GetDiskFreeSpace(std::string_view path)
{
    // The cap keeps a count above INT64_MAX from turning negative in the cast.
    return static_cast<int64_t>(std::min<uint64_t>(DLLAPI::OrvenKit_GetDiskFreeSpace(NativeString(path)), INT64_MAX));
}

std::string GetRemovableDiskPath()
{
    const char* path = DLLAPI::OrvenKit_GetRemovableDiskPath();
    return path != nullptr ? path : "";
}

} // namespace OrvenKit::NativeCore::DiskSpaceRequireHandler
