#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Shared.h"
#include "game/Game.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace Engine {
class Transform;
}

namespace TansyGame {

/// The game's own console commands, for developers and testers on a device: what the device and its C library say,
/// calls into registered types, Lua files, debug mode, pausing, the login address, a start-up beacon, the connection,
/// downloads of files and expansion packages, and a look into the running scene. Each writes what it did to the log.
/// Main thread only, apart from the downloads' workers.
class ConsoleCommands {
public:
    static constexpr std::string_view RemoteDebuggerName = "RemoteDebuggerServer";
    static constexpr std::string_view kRemoteDebuggerTemplate = "Default/System/RemoteDebuggerServer";
    static constexpr std::string_view kProfilerTemplate = "Default/System/MiniProfiler";
    static constexpr std::string_view kProfilerName = "[MiniProfiler]";

    /// -1 while nobody waits for the launcher's expansion package, 1 while the start-up waits, 0 once the wait is over.
    /// For the run.
    static int32_t waitingForExpkgsStatus();
    static void SetWaitingForExpkgsStatus(int32_t status);
    /// The id of the package download in progress; 0 for none.
    static int32_t downloadTaskCurrentId();

    static void device_guid();
    static void app_system_encoding();
    static void app_default_encoding();
    static void app_nochannelsdk(bool flag);
    static void cs_rflx_static_call(std::string_view typeName, std::string_view funcName, std::string_view parameters,
                                    std::string_view assemblyName);
    static void cs_rflx_set_value(std::string_view typeName, std::string_view memberName, std::string_view svalue,
                                  std::string_view assemblyName);
    static void cs_rflx_get_value(std::string_view typeName, std::string_view memberName,
                                  std::string_view assemblyName);
    static void cs_file_type(std::string_view typeName, std::string_view assemblyName);
    static void lua_run_file(std::string_view path);
    static void crt_errno();
    static void crt_strerror();
    static void crt_setlocale(std::string_view category, std::string_view locale);
    static void crt_wcstombs(std::string_view str);
    static void crt_wctomb(std::string_view str);
    static void app_outdate();
    static void app_dbgmode(bool enable);
    static void app_showbuildbot();
    static void app_remove_build_guid();
    static void app_pause();
    static void app_resume();
    static void game_loginip(std::string_view address);
    static void game_showstack();
    static void game_showcrash();
    static void game_postprogress(std::string_view actionId);
    static void net_disconnect();

    // Downloads.

    /// Fetches one file over HTTP into `dstFilePath`, through a temporary file beside it, and gives its length. -1 when
    /// no server answered, or it sent no body or no content type; minus the bytes received when the transfer was cut;
    /// 0 on any other failure. The target is touched only on success. `timeout` is in milliseconds, 10 s when below 1;
    /// `logProgress` logs each new percentage; an answer longer than `maxBytes` (0: no bound) is cut off, logged and
    /// fails as a cut one. Any thread.
    static int64_t DownloadFile(std::string_view reqFileURL, std::string_view dstFilePath, int32_t timeout = 0,
                                bool logProgress = false, uint64_t maxBytes = 0);
    static void app_download_file(std::string_view address, std::string_view savePath);
    static void app_download_bytes(std::string_view address);
    static void app_download_pkgx(std::string_view address);
    static void app_download_pkgn(std::string_view address, std::string_view id);
    static void app_download_cancel();
    /// An expansion package into the writable copy of the bundle folder. An address beginning "?" is the build
    /// machine's, one beginning "??" fetches bundle by bundle in place of one archive.
    static void app_download_pkg_n(std::string_view address, std::string_view pkgName, std::string_view prefKey);

    // The running scene.

    static void app_debug_monitor(bool enable);
    /// The bundle library's view over the top of the screen, until it is asked to hide.
    static void app_debug_bundles(bool enable);
    static constexpr std::string_view kBundleViewName = "[BundleView]";
    static void app_debug_dump_scene();
    static void app_debug_go_select(std::string_view path);
    static void app_debug_go_dump();
    static Ref<Transform> currentSelectGO();

    /// For the reflection commands: the values of a parameter text, in order.
    static std::vector<Value> ParseArguments(std::string_view parameters);

private:
    struct PackageJob;

    /// Ends a package job however it ends: frees the id, and ends the start-up's wait.
    static void EndPackageJob(const PackageJob& job, bool allMatched);
    static bool PerBundleStep(PackageJob& job);
    static bool ZipStep(const Shared<PackageJob>& job);
    static void Unzip(PackageJob& job);
};

} // namespace TansyGame
