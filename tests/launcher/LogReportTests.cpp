#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/platform/CrashReports.h"
#include "engine/platform/Files.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/core/locale/LocalPrefs.h"
#include "launcher/LauncherTest.h"
#include "launcher/debug/GOU_CrashReportUploader.h"
#include "launcher/debug/LogReportHelper.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace Launcher;
namespace Reports = Launcher::LogReportHelper;
using testing::ElementsAre;

namespace {

using LogReports = Testing::LauncherTest;

std::vector<std::string> QueuedPaths()
{
    std::vector<std::string> paths;
    for (const Reports::Item& item : Reports::GetReportQueue()) {
        paths.push_back(item.path);
    }
    std::ranges::sort(paths);
    return paths;
}

TEST_F(LogReports, TheNewestRunsAreCollectedAndAnUnchangedFileOnlyOnce)
{
    for (int run = 1; run <= 6; ++run) {
        const std::string folder = ProjectPath::LOG_ROOT() + "/2099-01-01 00-00-0" + std::to_string(run) + " (0000)";
        Files::WriteText(folder + "/default.txt", "run " + std::to_string(run));
        Files::WriteText(folder + "/LogCreateInfo.txt", "made");
        Files::WriteText(folder + "/empty.txt", "");
    }
    int32_t count = 0;
    EXPECT_TRUE(Reports::LogFileCollector::PushLogs(count, true));
    EXPECT_EQ(count, 5);
    EXPECT_THAT(QueuedPaths(),
                ElementsAre("2099-01-01 00-00-02 (0000)/default.txt", "2099-01-01 00-00-03 (0000)/default.txt",
                            "2099-01-01 00-00-04 (0000)/default.txt", "2099-01-01 00-00-05 (0000)/default.txt",
                            "2099-01-01 00-00-06 (0000)/default.txt"));
    EXPECT_EQ(Reports::GetReportQueue().front().type, "Log");
    EXPECT_NE(LocalPrefs::GetString(Reports::LogFileCollector::lastUploadTime), "");

    // Forcing does not bring back what has not changed since.
    Reports::Clear();
    EXPECT_FALSE(Reports::LogFileCollector::PushLogs(count, true));
    EXPECT_EQ(count, 0);
    EXPECT_GE(log.Count("PushLogs skip"), 5);
}

// A push that is not forced sends only the logs written since the last upload, and a log it passes over waits for its
// next change.
TEST_F(LogReports, AnUnforcedPushSendsOnlyTheLogsWrittenSinceTheLastUpload)
{
    const std::string folder = ProjectPath::LOG_ROOT() + "/2099-01-01 00-00-01 (0000)";
    Files::WriteText(folder + "/first.txt", "first");
    int32_t count = 0;
    ASSERT_TRUE(Reports::LogFileCollector::PushLogs(count, true)) << "sets the time of the last upload";
    Reports::Clear();
    // The time of the game's clock, which the upload was stamped with.
    const auto now = std::chrono::file_clock::from_sys(
        std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(Engine::Clock::UnixMilliseconds())));
    for (const auto& [name, written] :
         {std::pair{"older.txt", now - std::chrono::hours(24)}, {"newer.txt", now + std::chrono::hours(1)}}) {
        Files::WriteText(folder + "/" + name, name);
        std::filesystem::last_write_time(folder + "/" + name, written);
    }
    const auto queuedHere = [] {
        std::vector<std::string> paths = QueuedPaths();
        std::erase_if(paths, [](const std::string& path) { return !path.starts_with("2099-01-01 00-00-01"); });
        return paths;
    };
    Reports::LogFileCollector::PushLogs(count, false);
    EXPECT_THAT(queuedHere(), ElementsAre("2099-01-01 00-00-01 (0000)/newer.txt"));

    // The older log was noted as it was passed over: a forced push later in the run takes it only once it changes.
    Reports::Clear();
    Reports::LogFileCollector::PushLogs(count, true);
    EXPECT_THAT(queuedHere(), ElementsAre());
    std::filesystem::last_write_time(folder + "/older.txt", now - std::chrono::hours(2));
    Reports::LogFileCollector::PushLogs(count, true);
    EXPECT_THAT(queuedHere(), ElementsAre("2099-01-01 00-00-01 (0000)/older.txt"));
}

TEST_F(LogReports, ACrashReportStaysUntilItsUploadIsConfirmed)
{
    Engine::CrashReports::Record("stack of the crash");
    Engine::CrashReports::Record("");
    ASSERT_EQ(Engine::CrashReports::All().size(), 2U);
    EXPECT_TRUE(Reports::CrashReportExists());
    EXPECT_EQ(Reports::PushAllEngineCrashReports(), 1);
    ASSERT_EQ(Reports::Count(), 1);
    const Reports::Item item = Reports::GetReportQueue().front();
    EXPECT_EQ(item.type, "Crash");
    EXPECT_EQ(item.content, "stack of the crash");
    // The empty one had nothing to lose; the other waits for its upload, which may fail.
    EXPECT_EQ(Engine::CrashReports::All().size(), 1U);
    Reports::Clear();
    EXPECT_TRUE(Reports::CrashReportExists());
    Reports::ConfirmUploaded(item);
    EXPECT_TRUE(Engine::CrashReports::All().empty());
    EXPECT_FALSE(Reports::CrashReportExists());
}

TEST_F(LogReports, CrashReportsComeOldestFirstAndNoneNamesAFileOutsideTheirFolder)
{
    for (const std::string_view text : {"first", "second", "third"}) {
        Engine::CrashReports::Record(text);
    }
    std::vector<std::string> texts;
    for (const Engine::CrashReport& report : Engine::CrashReports::All()) {
        texts.push_back(report.text);
    }
    EXPECT_THAT(texts, ElementsAre("first", "second", "third"));

    // An id comes back from the upload queue, so it is taken for a name and never for a path.
    const std::filesystem::path beside = std::filesystem::path(Engine::Application::info().dataDir) / "beside.txt";
    Files::WriteText(beside, "kept");
    EXPECT_FALSE(Engine::CrashReports::Remove({"../beside.txt", 0, {}}));
    EXPECT_TRUE(Files::Exists(beside));
    Engine::CrashReports::RemoveAll();
    EXPECT_TRUE(Engine::CrashReports::All().empty());
}

TEST_F(LogReports, AnAuthorIsKnownOrUnknown)
{
    EXPECT_EQ(Reports::GetAssetAuthorName("Assets/a.png"), "<unknown>");
    EXPECT_EQ(Reports::GetAssetAuthorName("Assets/a.png", "Wren"), "Wren");
    std::string heard;
    Reports::GetAssetAuthorNameAsync("Assets/a.png", [&](const std::string& name) { heard = name; });
    EXPECT_EQ(heard, "<unknown>");
    // Without a configured endpoint the trigger does nothing.
    EXPECT_EQ(Reports::TickReportUploadingTrigger(), -1);
}

TEST_F(LogReports, TheShippedConfigurationNamesTheEndpointThatTheTriggerCollectsFor)
{
    files["Global.cfg"] = Files::ReadText(BRIGHTMOOR_SOURCE_DIR "/content/config/Global.cfg");
    Install();
    Files::WriteText(ProjectPath::LOG_ROOT() + "/2099-01-01 00-00-01 (0000)/default.txt", "the last run");
    Engine::CrashReports::Record("stack of the crash");
    // The first tick looks for crash reports, and takes the newest logs with them.
    const int32_t count = Reports::TickReportUploadingTrigger();
    EXPECT_GE(count, 2);
    // The trigger starts an upload at once; stopped, that gives back the report under way.
    GOU_CrashReportUploader::sharedInstance()->Stop();
    ASSERT_EQ(Reports::Count(), count);
    std::vector<std::string> contents;
    for (const Reports::Item& item : Reports::GetReportQueue()) {
        EXPECT_EQ(item.url, "http://127.0.0.1:8470" + std::string(Reports::kProdPath)) << item.type;
        contents.push_back(item.content);
    }
    EXPECT_THAT(contents, testing::IsSupersetOf({"the last run", "stack of the crash"}));
    // After that only the gesture does.
    EXPECT_EQ(Reports::TickReportUploadingTrigger(), -1);
}

} // namespace
