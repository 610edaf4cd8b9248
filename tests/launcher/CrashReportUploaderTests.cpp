#include "devserver/http/LogUploads.h"
#include "engine/platform/Files.h"
#include "engine/platform/Md5.h"
#include "launcher/LauncherTest.h"
#include "launcher/debug/GOU_CrashReportUploader.h"
#include "launcher/device/SoftID.h"

#include <gmock/gmock.h>

#include <regex>

using namespace Launcher;
namespace Reports = Launcher::LogReportHelper;
using Upload = DevServer::LogUploads::Upload;
using testing::ElementsAre;
using testing::Pair;

namespace {

constexpr std::string_view kKey = "Qw3rTy7uIo9pAs2D";

class CrashReportUploads : public Testing::LauncherTest {
protected:
    CrashReportUploads()
    {
        files["Global.cfg"] = R"({"envs": {"cdn": ")" + server.Url() + R"(", "current": "Auto", "prod": {"name": "P"}},
            "debug_log": {"development": ")" +
                              server.Url() + R"(", "production": ")" + server.Url() + R"(", "key": ")" +
                              std::string(kKey) + R"("}})";
        Install();
        uploader = GOU_CrashReportUploader::sharedInstance();
        uploads.Serve(server);
        uploader->progressCallback.Add(
            [this](float progress, bool succeeded) { heard.emplace_back(progress, succeeded); });
    }

    void Drain()
    {
        ASSERT_TRUE(RunUntil([] { return !GOU_CrashReportUploader::isUploading(); }, 20));
    }

    Testing::TempDir kept;
    DevServer::LogUploads uploads{std::string(kKey), kept.path()};
    Engine::Ref<GOU_CrashReportUploader> uploader;
    std::vector<std::pair<float, bool>> heard;
};

TEST_F(CrashReportUploads, AMessageGoesSignedAsATemporaryLogOfTheLocalDate)
{
    uploader->UploadOne("");
    EXPECT_FALSE(GOU_CrashReportUploader::isUploading());
    uploader->UploadOne("the boss froze");
    Drain();
    const std::vector<Upload> got = uploads.uploads();
    ASSERT_EQ(got.size(), 1U);
    EXPECT_EQ(got[0].uid, SoftID::id());
    EXPECT_EQ(got[0].part, "PlainText");
    EXPECT_TRUE(std::regex_match(got[0].file, std::regex("log_" + SoftID::id() + R"(_\d{8}-\d{6}_temp\.txt)")))
        << got[0].file;
    EXPECT_EQ(got[0].bytes, 14U);
    EXPECT_EQ(Engine::Files::ReadText(kept.path() / std::filesystem::path(got[0].uid) / got[0].file), "the boss froze");
    EXPECT_THAT(heard, ElementsAre(Pair(0, false), Pair(1, false), Pair(1, true)));
    EXPECT_EQ(Reports::Count(), 0);
    EXPECT_EQ(GOU_CrashReportUploader::progress(), -1);

    heard.clear();
    uploader->UploadOne("again");
    Drain();
    EXPECT_TRUE(heard.empty()) << "a subscription lasts one upload";
}

TEST_F(CrashReportUploads, ABadKeyIsRefusedAndKeepsItsReportWhileTheNextStillGoes)
{
    Testing::TempDir elsewhere;
    DevServer::ContentServer other{served.path()};
    DevServer::LogUploads wrongKey{"0000000000000000", elsewhere.path()};
    wrongKey.Serve(other);
    Reports::PushCustomReport(1, "Log", {}, "first", DateTime(2024, 1, 1));
    Reports::GetReportQueue().front().url = other.Url("debug-log/upload/log");
    Reports::PushCustomReport(1, "Log", "Logs/Game Main.TXT", "second", DateTime(2024, 3, 5, 14, 7, 9));
    uploader->Upload();
    Drain();

    EXPECT_GE(log.Count("error = "), 1);
    EXPECT_GE(log.Count("403"), 1);
    const std::vector<Upload> got = uploads.uploads();
    ASSERT_EQ(got.size(), 1U);
    EXPECT_EQ(got[0].file, "log_" + SoftID::id() + "_20240305-140709_game main.txt");
    EXPECT_EQ(heard.back(), std::pair(1.0F, false)) << "not all went";
    ASSERT_EQ(Reports::Count(), 1) << "the refused one waits for the next upload";
    EXPECT_EQ(Reports::GetReportQueue().front().content, "first");
}

TEST_F(CrashReportUploads, ReportsQueuedMeanwhileAreCountedAndAStopLosesNothing)
{
    for (const char* text : {"one", "two", "three"}) {
        Reports::PushCustomReport(1, "Log", {}, text, DateTime(2024, 1, 1));
    }
    uploader->Upload();
    EXPECT_EQ(Reports::Count(), 2) << "the first is on its way";
    uploader->Stop();
    EXPECT_EQ(heard.back(), std::pair(1.0F, false));
    EXPECT_EQ(log.Count("uploading is canceled. count = 1/3"), 1);
    ASSERT_EQ(Reports::Count(), 3);
    EXPECT_EQ(Reports::GetReportQueue().front().content, "one");

    heard.clear();
    uploader->progressCallback.Add([this](float progress, bool succeeded) { heard.emplace_back(progress, succeeded); });
    uploader->Upload();
    Reports::PushCustomReport(1, "Log", {}, "four", DateTime(2024, 1, 1));
    Drain();
    EXPECT_EQ(uploads.uploads().size(), 4U);
    EXPECT_EQ(heard.back(), std::pair(1.0F, true)) << "what came meanwhile was counted";
    EXPECT_EQ(log.Count("uploading is done. count = 4/4"), 1);
}

TEST_F(CrashReportUploads, FileNamesTellCrashesFromLogs)
{
    Reports::Item item{.type = "Crash", .path = "Logs/X.txt", .date = DateTime(2024, 3, 5, 14, 7, 9)};
    EXPECT_EQ(GOU_CrashReportUploader::FileNameOf(item, "42AB"), "crash_42ab_20240305-140709.txt");
    item.type = "crash";
    EXPECT_EQ(GOU_CrashReportUploader::FileNameOf(item, "42AB"), "log_42AB_20240305-140709_x.txt");

    const Engine::HttpOptions post =
        uploader->BuildRequest({.type = "Crash", .content = "stack"}, 133'000'000'000'000'000);
    const std::string body(Engine::AsText(*post.body));
    EXPECT_THAT(body, testing::HasSubstr("name=\"CrashReport\""));
    EXPECT_THAT(body, testing::HasSubstr("133000000000000000"));
    EXPECT_THAT(body,
                testing::HasSubstr(Engine::Md5::Hex(SoftID::id() + "_" + std::string(kKey) + "_133000000000000000")));
    EXPECT_GT(post.timeoutSeconds, 0) << "a silent server must not hold the queue";
}

TEST_F(CrashReportUploads, TheServiceAnswersOnlyWholeSignedPosts)
{
    Engine::HttpRequest get({.url = server.Url("debug-log/upload/log")});
    EXPECT_EQ(get.Wait().status, 405);
    Engine::HttpForm unsigned_;
    unsigned_.AddField("uid", "1");
    unsigned_.AddField("time", "2");
    Engine::HttpRequest post(unsigned_.PostTo(server.Url("announcement/debug-log/upload/log")));
    EXPECT_EQ(post.Wait().status, 400);
    EXPECT_EQ(post.response().text(), "missing field");
}

} // namespace
