/*
 * Drives the uploader of crash reports and messages against a local HTTP service, and checks both
 * what the service kept and what the listeners heard. Reports wait in a shared queue; an upload
 * takes them one after another from its front, posts each as a signed form, and puts back a report
 * whose post was refused or stopped. The fixtures install a configuration that points at the test
 * server, subscribe to the shared uploader and run frames until the upload has ended. Some tests
 * hold the service's answers to stop an upload at a chosen moment, and the last one posts
 * hand-made forms to the service itself.
 */
#include "devserver/http/LogUploads.h"
#include "engine/core/Text.h"
#include "engine/platform/CrashReports.h"
#include "engine/platform/Files.h"
#include "engine/platform/Md5.h"
#include "launcher/LauncherTest.h"
#include "launcher/debug/GOU_CrashReportUploader.h"
#include "launcher/device/SoftID.h"

#include <gmock/gmock.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <regex>
#include <thread>

using namespace Launcher;
namespace Reports = Launcher::LogReportHelper;
using Upload = DevServer::LogUploads::Upload;
using testing::ElementsAre;
using testing::Pair;

namespace {

// Goes both into the installed configuration and into the service, since each side hashes it into
// the token. If the two differed, the service would refuse the posts, as the test of a bad key
// shows.
constexpr std::string_view kKey = "Qw3rTy7uIo9pAs2D";

class CrashReportUploads : public Testing::LauncherTest {
protected:
    // The configuration must be in place before Install(), and the uploader is fetched after it,
    // so that it finds the addresses and the key given here.
    CrashReportUploads()
    {
        files["Global.cfg"] = R"({"envs": {"cdn": ")" + server.Url() + R"(", "current": "Auto", "prod": {"name": "P"}},
            "debug_log": {"development": ")" +
                              server.Url() + R"(", "production": ")" + server.Url() + R"(", "key": ")" +
                              std::string(kKey) + R"("}})";
        Install();
        uploader = GOU_CrashReportUploader::sharedInstance();
        uploads.Serve(server);
        // Lasts for the first upload only, because the uploader drops its listeners when an upload
        // ends. A test that listens to a second upload has to subscribe again.
        uploader->progressCallback.Add(
            [this](float progress, bool succeeded) { heard.emplace_back(progress, succeeded); });
    }

    void Drain()
    {
        // A failed ASSERT in a helper returns from the helper alone, so the calling test still
        // goes on to its own checks.
        ASSERT_TRUE(RunUntil([] { return !GOU_CrashReportUploader::isUploading(); }, 20));
    }

    // Declared before the service that writes into it: members are destroyed in reverse order, so
    // the service goes before its folder does.
    Testing::TempDir kept;
    DevServer::LogUploads uploads{std::string(kKey), kept.path()};
    Engine::Ref<GOU_CrashReportUploader> uploader;
    // What the listener was told, in order: the progress from 0 to 1, and whether the upload has
    // succeeded as a whole.
    std::vector<std::pair<float, bool>> heard;
};

TEST_F(CrashReportUploads, AMessageGoesSignedAsATemporaryLogOfTheLocalDate)
{
    // An empty message is dropped at once: no upload starts, and the fixture's subscription is
    // still there for the real message below.
    uploader->UploadOne("");
    EXPECT_FALSE(GOU_CrashReportUploader::isUploading());
    uploader->UploadOne("the boss froze");
    Drain();
    const std::vector<Upload> got = uploads.uploads();
    ASSERT_EQ(got.size(), 1U);
    EXPECT_EQ(got[0].uid, SoftID::id());
    EXPECT_EQ(got[0].part, "PlainText");
    // The clock decides the date, so only its shape is checked: eight digits, a dash and six
    // digits.
    EXPECT_TRUE(std::regex_match(got[0].file, std::regex("log_" + SoftID::id() + R"(_\d{8}-\d{6}_temp\.txt)")))
        << got[0].file;
    EXPECT_EQ(got[0].bytes, 14U);
    EXPECT_EQ(Engine::Files::ReadText(kept.path() / std::filesystem::path(got[0].uid) / got[0].file), "the boss froze");
    // One report makes three calls: 0 at the start, 1/1 = 1 once the report is taken from the
    // queue, and a last 1 with the outcome. The middle 1 comes before the answer, so a progress of
    // 1 alone does not mean success.
    EXPECT_THAT(heard, ElementsAre(Pair(0, false), Pair(1, false), Pair(1, true)));
    EXPECT_EQ(Reports::Count(), 0);
    // Between uploads the progress is -1, which tells idleness from an upload that stands at 0.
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
    // Expects another key than the one the uploader signs with, so the tokens never match and the
    // post is answered with 403.
    DevServer::LogUploads wrongKey{"0000000000000000", elsewhere.path()};
    wrongKey.Serve(other);
    Reports::PushCustomReport(1, "Log", {}, "first", DateTime(2024, 1, 1));
    // The first report carries its own address and goes to the service with the other key; the
    // second has none and goes to the configured one.
    Reports::GetReportQueue().front().url = other.Url("debug-log/upload/log");
    Reports::PushCustomReport(1, "Log", "Logs/Game Main.TXT", "second", DateTime(2024, 3, 5, 14, 7, 9));
    uploader->Upload();
    Drain();

    EXPECT_GE(log.Count("error = "), 1);
    EXPECT_GE(log.Count("403"), 1);
    const std::vector<Upload> got = uploads.uploads();
    ASSERT_EQ(got.size(), 1U);
    // The name is built from the report's own date and the last part of its path, in lower case:
    // "Logs/Game Main.TXT" of 2024-03-05 14:07:09 gives "20240305-140709_game main.txt".
    EXPECT_EQ(got[0].file, "log_" + SoftID::id() + "_20240305-140709_game main.txt");
    EXPECT_EQ(heard.back(), std::pair(1.0F, false)) << "not all went";
    ASSERT_EQ(Reports::Count(), 1) << "the refused one waits for the next upload";
    EXPECT_EQ(Reports::GetReportQueue().front().content, "first");
}

TEST_F(CrashReportUploads, ACrashGoesAsACrashReportAndIsForgottenOnceTheServiceHasIt)
{
    Engine::CrashReports::Record("stack of the crash");
    // Moves the recorded crash into the upload queue and returns how many it queued. The engine's
    // own record stays until the service has accepted the report.
    ASSERT_EQ(Reports::PushAllEngineCrashReports(), 1);
    uploader->Upload();
    Drain();
    const std::vector<Upload> got = uploads.uploads();
    ASSERT_EQ(got.size(), 1U);
    EXPECT_EQ(got[0].part, "CrashReport");
    EXPECT_TRUE(got[0].file.starts_with("crash_")) << got[0].file;
    EXPECT_TRUE(Engine::CrashReports::All().empty()) << "it would be sent again by the next upload";
}

TEST_F(CrashReportUploads, AListenerHearsOfTheUploadAsUnderWayFromItsFirstWordToItsLast)
{
    std::vector<bool> uploading;
    // Added beside the fixture's listener, so both hear the same upload. The last of the three
    // calls still sees it under way: the state is cleared only after the listeners have been told.
    uploader->progressCallback.Add([&](float, bool) { uploading.push_back(GOU_CrashReportUploader::isUploading()); });
    uploader->UploadOne("the boss froze");
    Drain();
    EXPECT_THAT(uploading, ElementsAre(true, true, true));

    // With nothing to send, nothing starts and nobody hears.
    heard.clear();
    uploader->progressCallback.Add([this](float progress, bool succeeded) { heard.emplace_back(progress, succeeded); });
    uploader->Upload();
    EXPECT_FALSE(GOU_CrashReportUploader::isUploading());
    // Two frames give anything put off to a later frame the chance to show itself before the
    // silence is checked.
    RunFrames(2);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(log.Count("CrashReportUploader begin"), 1);
}

TEST_F(CrashReportUploads, AListenerThatStopsTheUploadAsAReportIsTakenKeepsTheReport)
{
    // Told of the first report at 0 and once taken at a half, then of the second once taken, before it is posted.
    int32_t told = 0;
    uploader->progressCallback.Add([&](float, bool) {
        // The third call is the one for the second report, at 2/2 = 1, when it has left the queue
        // but is not yet posted. Stop() thus runs inside the uploader's own notification, and has
        // to put the report back and keep it from being posted.
        if (++told == 3) {
            uploader->Stop();
        }
    });
    Reports::PushCustomReport(1, "Log", {}, "first", DateTime(2024, 1, 1));
    Reports::PushCustomReport(2, "Log", {}, "second", DateTime(2024, 1, 2));
    uploader->Upload();
    Drain();
    EXPECT_EQ(heard.back(), std::pair(1.0F, false));
    EXPECT_EQ(uploads.uploads().size(), 1U);
    ASSERT_EQ(Reports::Count(), 1);
    EXPECT_EQ(Reports::GetReportQueue().front().content, "second");
}

TEST_F(CrashReportUploads, AnUploadersOwnAddressTakesEveryReportWhateverTheReportNames)
{
    Reports::PushCustomReport(1, "Log", {}, "named", DateTime(2024, 1, 1));
    Reports::GetReportQueue().front().url = "http://127.0.0.1:9/nowhere";
    // Outranks the address in the report. Were the report's own address used, the post would not
    // reach this service and the last call would say false.
    uploader->m_customURL = server.Url("debug-log/upload/log");
    uploader->Upload();
    Drain();
    EXPECT_EQ(uploads.uploads().size(), 1U);
    EXPECT_EQ(heard.back(), std::pair(1.0F, true));
}

/// The launcher's package, which names no debug-log service.
using UploadsWithoutAService = Testing::LauncherTest;

TEST_F(UploadsWithoutAService, NothingIsUploadingAndAReportWithNowhereToGoEndsTheUploadUnsuccessfully)
{
    // Asked before sharedInstance() is first called here: both static queries have to answer
    // without an uploader.
    EXPECT_FALSE(GOU_CrashReportUploader::isUploading());
    EXPECT_EQ(GOU_CrashReportUploader::progress(), -1) << "before any uploader";
    std::vector<std::pair<float, bool>> heard;
    const Engine::Ref<GOU_CrashReportUploader> uploader = GOU_CrashReportUploader::sharedInstance();
    uploader->progressCallback.Add([&](float progress, bool succeeded) { heard.emplace_back(progress, succeeded); });
    uploader->UploadOne("the boss froze");
    ASSERT_TRUE(RunUntil([] { return !GOU_CrashReportUploader::isUploading(); }, 20));
    EXPECT_EQ(heard.back(), std::pair(1.0F, false));
    // The count is of reports taken from the queue, not of reports delivered: the single one was
    // taken and then had nowhere to go.
    EXPECT_EQ(log.Count("uploading is canceled. count = 1/1"), 1);
    EXPECT_EQ(log.Take("there is no debug-log service to post to"), 1);
}

/// Holds the service's answers while it is shut, so that a stop can come while a post waits for its answer.
class AnswerGate {
public:
    void Shut()
    {
        const std::lock_guard lock(m_mutex);
        // Wakes nobody, since closing lets no waiter through. A post that has already passed is
        // not called back.
        m_open = false;
    }

    void Open()
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        // Wakes all, because posts in Pass() and a test in WaitForArrivals() wait on the same
        // condition; each looks again at its own predicate.
        m_changed.notify_all();
    }

    /// On the server's thread: counts the post and holds it while shut.
    void Pass()
    {
        std::unique_lock lock(m_mutex);
        // Counted before the wait, so that a test can learn of a post while it is being held. The
        // wait gives the mutex up, which lets Open() and WaitForArrivals() take it meanwhile.
        ++m_arrived;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }

    // The count is a total since the gate was made and is never set back, so a second wait has to
    // ask for a higher number. Returns false after 20 seconds instead of hanging the test.
    bool WaitForArrivals(int32_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_arrived >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = true;
    int32_t m_arrived = 0;
};

/// Three reports, told apart by their dates, with a service whose answers can be held.
class StoppedUploads : public CrashReportUploads {
protected:
    StoppedUploads()
    {
        for (const std::string_view path : {Reports::kDevPath, Reports::kProdPath}) {
            // The handler owns a share of the gate, because the server belongs to a base class and
            // outlives this fixture's own members. Both paths pass the gate, whichever of them the
            // configuration selects.
            server.Route(std::string(path), [this, gate = gate](const DevServer::WebRequest& request) {
                gate->Pass();
                return uploads.Answer(request);
            });
        }
        for (int32_t day = 1; day <= 3; ++day) {
            Reports::PushCustomReport(day, "Log", {}, fmt::format("report {}", day), DateTime(2024, 1, day));
        }
    }

    // Lets go of any post still held, for example after a failed assertion has left the gate shut;
    // otherwise the server's thread would wait in Pass() for ever.
    ~StoppedUploads() override { gate->Open(); }

    /// Queues a fourth while the next upload waits for its first answer, and lets it run to its end.
    void UploadAgainWithAFourth()
    {
        heard.clear();
        uploader->progressCallback.Add(
            [this](float progress, bool succeeded) { heard.emplace_back(progress, succeeded); });
        // Shut before the upload begins, so that its first post cannot be answered until the
        // fourth report is queued. That makes the report arrive in the middle of the upload each
        // time.
        gate->Shut();
        uploader->Upload();
        Reports::PushCustomReport(4, "Log", {}, "report 4", DateTime(2024, 1, 4));
        gate->Open();
        Drain();
    }

    std::vector<std::string> Days() const
    {
        std::vector<std::string> days;
        for (const Upload& upload : uploads.uploads()) {
            // Takes the eight digits after the underscore: "log_X_20240102-000000.txt" gives
            // "20240102". The days come in the order in which the service kept the reports.
            days.push_back(upload.file.substr(upload.file.find("_2024") + 1, 8));
        }
        return days;
    }

    std::shared_ptr<AnswerGate> gate = std::make_shared<AnswerGate>();
};

TEST_F(StoppedUploads, AReportStoppedBeforeItsAnswerWaitsAndWhatCameMeanwhileIsCounted)
{
    gate->Shut();
    uploader->Upload();
    // Upload() takes the first report before it returns, with no frame run in between.
    EXPECT_EQ(Reports::Count(), 2) << "the first is on its way";
    ASSERT_TRUE(gate->WaitForArrivals(1));
    uploader->Stop();
    // Stop() tells the listeners within the call, so the outcome can be checked without running a
    // frame.
    EXPECT_EQ(heard.back(), std::pair(1.0F, false));
    EXPECT_EQ(log.Count("uploading is canceled. count = 1/3"), 1);
    ASSERT_EQ(Reports::Count(), 3) << "no answer came, so the first goes again";
    EXPECT_EQ(Reports::GetReportQueue().front().content, "report 1");

    // Releases the abandoned post too: the service then keeps report 1 although the uploader has
    // given it up, which is why its day appears twice below.
    gate->Open();
    UploadAgainWithAFourth();
    EXPECT_THAT(Days(), ElementsAre("20240101", "20240101", "20240102", "20240103", "20240104"))
        << "the service kept the first although its answer never reached the game";
    EXPECT_EQ(heard.back(), std::pair(1.0F, true)) << "what came meanwhile was counted";
    // Three reports were queued at the start and the fourth raised the total while the upload ran.
    EXPECT_EQ(log.Count("uploading is done. count = 4/4"), 1);
    EXPECT_EQ(Reports::Count(), 0);
}

TEST_F(StoppedUploads, AReportWhoseAnswerCameBeforeTheStopIsNotSentAgain)
{
    // Held until the upload has begun, so that the routine waits for the answer rather than finding it in at once.
    gate->Shut();
    uploader->Upload();
    ASSERT_TRUE(gate->WaitForArrivals(1));
    gate->Open();
    // The answer is in once the post's thread has ended; the routine would hear of it in a later frame.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits without running a frame, since a frame would let the routine take the answer itself
    // and the case would be lost. The deadline turns a post that never ends into a failed check.
    while (Engine::HttpRequest::runningCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    ASSERT_EQ(Engine::HttpRequest::runningCount(), 0);
    ASSERT_TRUE(GOU_CrashReportUploader::isUploading());
    uploader->Stop();
    EXPECT_EQ(heard.back(), std::pair(1.0F, false));
    EXPECT_EQ(log.Count("uploading is canceled. count = 1/3"), 1);
    // Written by Stop(), which finds the finished answer, counts report 1 as delivered and leaves
    // two reports in the queue.
    EXPECT_EQ(log.Count("result = ok"), 1);
    ASSERT_EQ(Reports::Count(), 2);
    EXPECT_EQ(Reports::GetReportQueue().front().content, "report 2");

    UploadAgainWithAFourth();
    EXPECT_THAT(Days(), ElementsAre("20240101", "20240102", "20240103", "20240104"));
    EXPECT_EQ(heard.back(), std::pair(1.0F, true));
    // The two reports left over and the fourth make 3; the delivered first is not among them.
    EXPECT_EQ(log.Count("uploading is done. count = 3/3"), 1);
}

TEST_F(CrashReportUploads, FileNamesTellCrashesFromLogs)
{
    Reports::Item item{.type = "Crash", .path = "Logs/X.txt", .date = DateTime(2024, 3, 5, 14, 7, 9)};
    // A crash is named by the id in lower case and the date, and its path is ignored. A log keeps
    // the id as given and adds the file's name.
    EXPECT_EQ(GOU_CrashReportUploader::FileNameOf(item, "42AB"), "crash_42ab_20240305-140709.txt");
    // The type is compared with its case: "crash" is not "Crash", so the same item is named as a
    // log.
    item.type = "crash";
    EXPECT_EQ(GOU_CrashReportUploader::FileNameOf(item, "42AB"), "log_42AB_20240305-140709_x.txt");

    // The time is passed in, so the token can be worked out again: the digest of id, key and time
    // joined by underscores, with the time as the same digits that the form carries.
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
    // Has an id and a time but no token and no report. The form goes to the longer of the two
    // paths, so it also shows that this path is served.
    Engine::HttpForm unsigned_;
    unsigned_.AddField("uid", "1");
    unsigned_.AddField("time", "2");
    Engine::HttpRequest post(unsigned_.PostTo(server.Url("announcement/debug-log/upload/log")));
    EXPECT_EQ(post.Wait().status, 400);
    EXPECT_EQ(post.response().text(), "missing field");

    // Signed, a report is kept only as a file of a plain name in a folder of a plain name.
    struct Case {
        std::string_view uid, fileName;
        int32_t status;
        std::string_view answer;
    };
    const Case cases[] = {
        {"7", "log.txt", 200, "ok"},
        {"7", "", 400, "missing field"},
        {"", "log.txt", 400, "missing field"},
        {"7/8", "log.txt", 400, "bad file name"},
        {"7", "../log.txt", 400, "bad file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.uid << "' '" << c.fileName << "'");
        Engine::HttpForm form;
        form.AddField("uid", c.uid);
        form.AddField("time", "2");
        // Each case is signed correctly for its own id, so a refusal can only come from the names
        // and not from the token.
        form.AddField("token", Engine::Md5::Hex(std::string(c.uid) + "_" + std::string(kKey) + "_2"));
        // A report without a file's name is a plain field, not a file.
        if (c.fileName.empty()) {
            form.AddField("CrashReport", "stack");
        } else {
            form.AddFile("CrashReport", c.fileName, Engine::AsBytes("stack"));
        }
        Engine::HttpRequest signed_(form.PostTo(server.Url("debug-log/upload/log")));
        EXPECT_EQ(signed_.Wait().status, c.status);
        EXPECT_EQ(signed_.response().text(), c.answer);
    }
    // Of the five cases only the first was kept; a refused post leaves nothing behind.
    EXPECT_EQ(uploads.uploads().size(), 1U);

    // A whole signed form sent by any other method than a post is refused, and nothing is kept.
    Engine::HttpForm form;
    form.AddField("uid", "7");
    form.AddField("time", "2");
    form.AddField("token", Engine::Md5::Hex("7_" + std::string(kKey) + "_2"));
    form.AddFile("CrashReport", "put.txt", Engine::AsBytes("stack"));
    // Used only to build the headers and the body. The address may stay empty because the request
    // is handed straight to Answer() and not sent.
    const Engine::HttpOptions options = form.PostTo("");
    DevServer::WebRequest put{
        .method = "PUT", .path = "/debug-log/upload/log", .body = std::string(Engine::AsText(*options.body))};
    for (const auto& [name, value] : options.headers) {
        // The content type among these headers carries the boundary that divides the body into
        // fields, so they have to go along under the names that Answer() looks for.
        put.headers[Engine::Text::ToLower(name)] = value;
    }
    EXPECT_EQ(uploads.Answer(put).status, 405);
    EXPECT_EQ(uploads.uploads().size(), 1U);
    // The counterpart to the refusal: with nothing but the method changed the form is accepted, so
    // the 405 was for the method alone.
    put.method = "POST";
    EXPECT_EQ(uploads.Answer(put).status, 200) << "the same form posted";
}

} // namespace
