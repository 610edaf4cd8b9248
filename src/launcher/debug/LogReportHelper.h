#pragma once

#include "kit/base/runtime/time/DateTime.h"
#include "launcher/Launcher.h"

#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

/// The queue of reports waiting to be posted to the debug-log collection service: the log files of the latest runs,
/// the reports of crashes in earlier runs, and texts that callers hand in. The uploader drains it. Main thread only.
///
/// A crash report leaves the engine's store only once its upload has been confirmed, so a failed post loses nothing.
namespace Launcher::LogReportHelper {

inline constexpr std::string_view kCrashType = "Crash";
inline constexpr std::string_view kDevPath = "/announcement/debug-log/upload/log";
inline constexpr std::string_view kProdPath = "/debug-log/upload/log";

struct Item {
    /// The report's time, in 100 ns since 1601-01-01 UTC.
    int64_t id = 0;
    std::string url;
    /// "Crash" for a crash report, else the name of a log level.
    std::string type;
    /// Of a log file: its run folder's name, "/", its own name.
    std::string path;
    DateTime date;
    std::string content;
    std::any extra;
    /// Of a crash report: the engine's id of it.
    std::string crashReportId;
};

/// The endpoints' hosts, "https://host:port": the section "debug_log" of the configuration, "development" and
/// "production". Empty means none.
struct Endpoints {
    std::string development;
    std::string production;
};
Endpoints& endpoints();

int32_t Count();
std::deque<Item>& GetReportQueue();
void Clear();

std::string GetURL();
/// Whether the device sits on the development network; asked once, the answer kept.
bool IsDevEnv();

void PushCustomReport(int64_t id, std::string_view level, std::string_view path, std::string content, DateTime date,
                      std::any extra = {});
bool CrashReportExists();
/// Queues each crash report that has a text, and returns how many. Those without one are removed at once.
int32_t PushAllEngineCrashReports(std::string_view url = {});
/// The uploader's word that an item has arrived: a crash report then leaves the engine's store.
void ConfirmUploaded(const Item& item);
int32_t PushAllLogs();
void PushLogsFromLastTime();
void UploadLogFiles();

/// Once a frame, where a tester may ask for the logs: -1, or the number of items queued.
int32_t TickReportUploadingTrigger(bool& activeInGameConsole);
int32_t TickReportUploadingTrigger();
void ResetDebugModeTrigger();

std::string GetAssetAuthorName(std::string_view assetPath, std::string_view fallbackAuthorName = {});
void GetAssetAuthorNameAsync(std::string_view assetPath, const std::function<void(const std::string&)>& callback,
                             std::string_view fallbackAuthorName = {});

/// A file time of a moment in milliseconds since 1970.
int64_t ToFileTime(int64_t unixMilliseconds);

/// Gathers the log files of the latest runs into the queue.
namespace LogFileCollector {

inline constexpr float KLongTouchTime = 5.0F;
inline constexpr std::string_view lastUploadTime = "LASTUPLOADTIME";
inline constexpr int32_t KMaxLog = 5;

bool PushLogs(int32_t& count, bool forceUpload);
bool PushLogs(int32_t& count, std::map<std::string, int64_t>& records, bool forceUpload);
/// Newest first.
std::vector<std::string> GetLogDirectories();
/// One finger held still for five seconds: then the logs are collected.
bool TickLogUploadingTrigger(int32_t& count);

} // namespace LogFileCollector

} // namespace Launcher::LogReportHelper
