#include "launcher/debug/LogReportHelper.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/CrashReports.h"
#include "engine/platform/Files.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"
#include "kit/core/locale/LocalPrefs.h"
#include "launcher/debug/GOU_CrashReportUploader.h"
#include "launcher/device/SoftID.h"
#include "launcher/net/WebGameProgressor.h"

#include <chrono>
#include <filesystem>
#include <optional>

namespace Launcher::LogReportHelper {

namespace {

/// From 1601-01-01 to 1970-01-01, in 100 ns.
constexpr int64_t kFileTimeOfUnixEpoch = 116'444'736'000'000'000;
constexpr int64_t kFileTimePerMillisecond = 10'000;
constexpr int32_t kProbeAction = 0;
constexpr float kLogReportHelperProbeSeconds = 1;
constexpr float kFingerSlackPixels = 64;
constexpr int32_t kLogReportHelperLeastFrames = 6;
constexpr std::string_view kCreateInfoFile = "LogCreateInfo.txt";
constexpr std::string_view kUnknownAuthor = "<unknown>";

struct Press {
    float time = 0;
    int32_t frame = 0;
    Vector2 position;
};

struct HelperState {
    std::deque<Item> reports;
    bool checkCrashReport = true;
    std::optional<bool> devEnv;
    Endpoints endpoints;
    std::optional<Press> press;
    std::map<std::string, int64_t> uploadFileRecords;
    bool hasReadEndpoints = false;
};

HelperState& state()
{
    return Service<HelperState>();
}

int64_t FileTimeOf(std::filesystem::file_time_type time)
{
    const auto system = std::chrono::file_clock::to_sys(time);
    return ToFileTime(std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count());
}

DateTime DateOfFileTime(int64_t fileTime)
{
    return Utils::UnixTimeMSToDateTime((fileTime - kFileTimeOfUnixEpoch) / kFileTimePerMillisecond);
}

std::string Slashed(std::string path)
{
    std::ranges::replace(path, '\\', '/');
    return path;
}

} // namespace

Endpoints& endpoints()
{
    HelperState& helper = state();
    if (!std::exchange(helper.hasReadEndpoints, true)) {
        const Value& config = ApplicationStreamingAssetsLoader::Config::global();
        const Value& hosts = config["debug_log"];
        helper.endpoints = {hosts["development"].StringOr(""), hosts["production"].StringOr("")};
        // Hosts under the packaged content server move with it when the client is pointed at another.
        const std::string packaged(Engine::Text::TrimEnd(config["envs"]["cdn"].StringOr(""), "/"));
        const std::string_view named = Engine::Text::TrimEnd(Application::info().contentUrl, "/");
        for (std::string* host : {&helper.endpoints.development, &helper.endpoints.production}) {
            if (!packaged.empty() && !named.empty() && (*host == packaged || host->starts_with(packaged + '/'))) {
                host->replace(0, packaged.size(), named);
            }
        }
    }
    return helper.endpoints;
}

int64_t ToFileTime(int64_t unixMilliseconds)
{
    return unixMilliseconds * kFileTimePerMillisecond + kFileTimeOfUnixEpoch;
}

int32_t Count()
{
    return static_cast<int32_t>(state().reports.size());
}

std::deque<Item>& GetReportQueue()
{
    return state().reports;
}

void Clear()
{
    state().reports.clear();
}

std::string GetURL()
{
    const Endpoints& hosts = endpoints();
    const DeviceProfile& device = Application::profile();
    const bool development = device.isEditor || device.isDebugBuild || UDebug::enabled() || IsDevEnv();
    const std::string& host = development ? hosts.development : hosts.production;
    return host.empty() ? std::string() : host + std::string(development ? kDevPath : kProdPath);
}

bool IsDevEnv()
{
    HelperState& helper = state();
    if (helper.devEnv) {
        return *helper.devEnv;
    }
    helper.devEnv = false;
    const auto isOk = [](const PostResult& answer) {
        return answer.isOk() && Engine::Text::ToLower(answer.text) == "ok";
    };
    const PostResult answer =
        WebGameProgressor::RPost(kProbeAction, kLogReportHelperProbeSeconds, WebGameProgressor::URLDefault(), true,
                                 false, [isOk](const PostResult& late) { state().devEnv = isOk(late); });
    if (answer.status == PostResult::kProcessing) {
        helper.devEnv.reset();
        return false;
    }
    helper.devEnv = isOk(answer);
    return *helper.devEnv;
}

void PushCustomReport(int64_t id, std::string_view level, std::string_view path, std::string content, DateTime date,
                      std::any extra)
{
    state().reports.push_back(
        {id, GetURL(), std::string(level), std::string(path), date, std::move(content), std::move(extra), {}});
}

bool CrashReportExists()
{
    return std::ranges::any_of(Engine::CrashReports::All(),
                               [](const Engine::CrashReport& report) { return !report.text.empty(); });
}

int32_t PushAllEngineCrashReports(std::string_view url)
{
    int32_t count = 0;
    for (const Engine::CrashReport& report : Engine::CrashReports::All()) {
        if (report.text.empty()) {
            // Nothing to send: it can go now.
            Engine::CrashReports::Remove(report);
            continue;
        }
        const int64_t id = ToFileTime(report.unixMilliseconds);
        state().reports.push_back({id,
                                   url.empty() ? GetURL() : std::string(url),
                                   std::string(kCrashType),
                                   {},
                                   Utils::UnixTimeMSToDateTime(report.unixMilliseconds),
                                   report.text,
                                   {},
                                   report.id});
        ++count;
    }
    return count;
}

void ConfirmUploaded(const Item& item)
{
    if (!item.crashReportId.empty()) {
        Engine::CrashReports::Remove({item.crashReportId, 0, {}});
    }
}

int32_t PushAllLogs()
{
    int32_t count = 0;
    LogFileCollector::PushLogs(count, true);
    return PushAllEngineCrashReports() + count;
}

void PushLogsFromLastTime()
{
    int32_t count = 0;
    LogFileCollector::PushLogs(count, false);
}

void UploadLogFiles()
{
    if (Application::profile().isEditor) {
        return;
    }
    try {
        PushLogsFromLastTime();
        GOU_CrashReportUploader::sharedInstance()->Upload();
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogError(error.what());
    }
}

int32_t TickReportUploadingTrigger(bool& activeInGameConsole)
{
    activeInGameConsole = false;
    if (GetURL().empty()) {
        return -1;
    }
    int32_t count = 0;
    HelperState& helper = state();
    if (std::exchange(helper.checkCrashReport, false) && CrashReportExists()) {
        LogFileCollector::PushLogs(count, false);
    } else if (!LogFileCollector::TickLogUploadingTrigger(count)) {
        return -1;
    }
    count += PushAllEngineCrashReports();
    GOU_CrashReportUploader::sharedInstance()->Upload();
    if (Application::profile().isEditor) {
        activeInGameConsole = true;
        ULogFile::sharedInstance().Log("The debug console opens after the next start-up.");
    }
    return count;
}

int32_t TickReportUploadingTrigger()
{
    bool activeInGameConsole = false;
    return TickReportUploadingTrigger(activeInGameConsole);
}

void ResetDebugModeTrigger() {}

std::string GetAssetAuthorName(std::string_view /*assetPath*/, std::string_view fallbackAuthorName)
{
    return std::string(fallbackAuthorName.empty() ? kUnknownAuthor : fallbackAuthorName);
}

void GetAssetAuthorNameAsync(std::string_view assetPath, const std::function<void(const std::string&)>& callback,
                             std::string_view fallbackAuthorName)
{
    if (callback) {
        Utils::PCall([&] { callback(GetAssetAuthorName(assetPath, fallbackAuthorName)); });
    }
}

bool LogFileCollector::PushLogs(int32_t& count, bool forceUpload)
{
    count = 0;
    try {
        return PushLogs(count, state().uploadFileRecords, forceUpload);
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
        return false;
    }
}

bool LogFileCollector::PushLogs(int32_t& count, std::map<std::string, int64_t>& records, bool forceUpload)
{
    LogFile& log = ULogFile::sharedInstance();
    const std::optional<int64_t> stored = Engine::Text::ParseInt64(LocalPrefs::GetString(lastUploadTime, "0"));
    const int64_t lastTime = stored.value_or(0);
    log.Log("PushLogs: {0}", SoftID::id());
    const std::vector<std::string> folders = GetLogDirectories();
    for (size_t index = 0; index < folders.size() && index < static_cast<size_t>(KMaxLog); ++index) {
        const std::string folderName = std::filesystem::path(folders[index]).filename().string();
        for (const auto& entry : std::filesystem::directory_iterator(folders[index])) {
            const std::string path = Slashed(entry.path().string());
            if (!entry.is_regular_file() || path.ends_with(kCreateInfoFile)) {
                continue;
            }
            try {
                const int64_t written = FileTimeOf(entry.last_write_time());
                if (const auto found = records.find(path); found != records.end() && found->second >= written) {
                    log.Log("PushLogs skip '{0}'", path);
                    continue;
                }
                records[path] = written;
                if (written < lastTime && !forceUpload) {
                    continue;
                }
                std::string text = Engine::Files::ReadText(entry.path());
                if (text.empty()) {
                    continue;
                }
                const std::string itemPath = folderName + "/" + entry.path().filename().string();
                log.Log("PushCustomReport: {0}, size = {1}", itemPath,
                        StringUtils::FormatMemorySize(static_cast<int64_t>(entry.file_size())));
                // Files here have no birth time to read, so the last write stands for it.
                PushCustomReport(written, "Log", itemPath, std::move(text), DateOfFileTime(written));
                ++count;
            } catch (const std::exception& error) {
                log.LogException(error);
            }
        }
    }
    log.Log("PushLogs done. count = {0}", count);
    if (count < 1) {
        return false;
    }
    LocalPrefs::SetString(lastUploadTime, std::to_string(ToFileTime(Engine::Clock::UnixMilliseconds())));
    return true;
}

std::vector<std::string> LogFileCollector::GetLogDirectories()
{
    std::vector<std::string> folders;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ProjectPath::LOG_ROOT(), error)) {
        if (entry.is_directory()) {
            folders.push_back(Slashed(entry.path().string()));
        }
    }
    // A run folder is named by the time its run began, so the names sort as the runs began.
    std::ranges::sort(folders, std::greater<>());
    return folders;
}

bool LogFileCollector::TickLogUploadingTrigger(int32_t& count)
{
    count = 0;
    std::optional<Press>& press = state().press;
    if (!Engine::Input::IsAnyKeyHeld() && Engine::Input::touchCount() != 1) {
        press.reset();
        return false;
    }
    if (Engine::Input::WasPointerPressed()) {
        press = Press{Time::now(), Time::frameCount(), Engine::Input::pointerPosition()};
        return false;
    }
    if (Engine::Input::touchCount() < 1) {
        return false;
    }
    if (press && Distance(press->position, Engine::Input::pointerPosition()) >= kFingerSlackPixels) {
        press.reset();
    }
    if (!press || Time::now() - press->time < KLongTouchTime ||
        Time::frameCount() - press->frame < kLogReportHelperLeastFrames) {
        return false;
    }
    press.reset();
    return PushLogs(count, true);
}

} // namespace Launcher::LogReportHelper
