/*
 * Sends the launcher's progress beacons and small downloads to the fixture's test server, then
 * compares what the server received, what the log says and what the preferences hold. Most beacon
 * tests go through PostAndWait, which turns the callback of an RPost into a plain status; the
 * others call RPost or Post directly to look at timeouts. Server faults are queued before the
 * request that should meet them, and changed options or settings take effect only after Restart or
 * Install.
 */
#include "engine/core/Dispatcher.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Md5.h"
#include "engine/platform/net/Http.h"
#include "kit/base/runtime/time/DateTime.h"
#include "kit/core/locale/LocalPrefs.h"
#include "launcher/LauncherTest.h"
#include "launcher/net/SimpleDownloader.h"
#include "launcher/net/WebGameProgressor.h"

namespace Launcher {
namespace {

using Fault = DevServer::HttpFault;

class BeaconTest : public Testing::LauncherTest {
protected:
    /// The status of the answer; 0 when nothing was posted.
    int32_t PostAndWait(int32_t action, bool record = true)
    {
        // Doubles as the wait condition: no real answer here has status 0, so a nonzero value
        // means that the callback has run.
        int32_t status = 0;
        const auto onAnswer = [&status](const PostResult& answer) { status = answer.status; };
        // A post that is held back does not return kProcessing, so the wait is skipped and the
        // caller reads 0.
        if (WebGameProgressor::RPost(action, 0, {}, record, true, onAnswer).status == PostResult::kProcessing) {
            RunUntil([&status] { return status != 0; });
        }
        return status;
    }
};

TEST_F(BeaconTest, ReportsEachStepOnce)
{
    // The record of 11100 outlives the restart, so that step and the earlier 11000 are both held
    // back, while action 0 still goes out.
    EXPECT_EQ(PostAndWait(11100), 200);
    Restart();
    EXPECT_EQ(PostAndWait(11100), 0);
    EXPECT_EQ(PostAndWait(11000), 0);
    EXPECT_EQ(PostAndWait(0), 200);

    // An answer of 500 does not count as reported: 11200 is not recorded by it and can be posted
    // again at once.
    server.AddFault({.status = 500});
    EXPECT_EQ(PostAndWait(11200), 500);
    EXPECT_EQ(WebGameProgressor::RPost(11200, 10).text, "ok");

    // A success that arrives for an earlier step must not lower the record: 11150 is below 11200,
    // so 11200 stays.
    WebGamePost::RecordAction(true, 200, 11150);
    EXPECT_EQ(LocalPrefs::GetInt("WebGameProgressor.LastAction"), 11200);

    // A post not to be recorded is sent whatever was recorded, and changes nothing recorded.
    EXPECT_EQ(PostAndWait(11100, false), 200);
    EXPECT_EQ(PostAndWait(12000, false), 200);
    EXPECT_EQ(LocalPrefs::GetInt("WebGameProgressor.LastAction"), 11200);
}

// The device is described at the first post of a run, and again only when the boot sets the beacons up anew, which
// says that it starts them afresh.
TEST_F(BeaconTest, IsSetUpOnceARunAndASecondSetUpSaysThatItStartsAfresh)
{
    for (int32_t post = 0; post < 3; ++post) {
        EXPECT_EQ(PostAndWait(0), 200);
    }
    EXPECT_EQ(log.Take("WebGameProgressor.Setup"), 1);
    EXPECT_EQ(log.Take("WebGameProgressor URL list"), 1);
    EXPECT_EQ(log.Take("has been already initialized"), 0);

    // Take removes the lines it counts, so the counts below cover this second call alone.
    WebGameProgressor::Setup();
    EXPECT_EQ(log.Take("WebGameProgressor.Setup"), 1);
    EXPECT_EQ(log.Take("has been already initialized"), 1);
}

TEST_F(BeaconTest, DescribesTheDeviceInEscapedJson)
{
    // The model is lower-cased and its comma and semicolon become spaces; the quote and the
    // backslash stay and are escaped only in the JSON.
    options.application.profile.deviceModel = R"(Tab 10",X;\)";
    options.application.profile.processorCount = 6;
    options.application.profile.systemMemoryMb = 3 * 1024;
    Restart();
    WebGameProgressor::SetAccountType(3);
    PostAndWait(5);
    EXPECT_EQ(AsText(*Base64::Decode(server.TakeRequests().at(0).body)),
              R"({"deviceId":"brightmoor-device","language":9,"version":"1.0.0","accountType":3,"subPlatformName":"",)"
              R"("model":"tab 10\" x \\","action":5,"desc":"","cpu":6,"memory":3,"modelLevel":2})");

    // The signature is taken over the unescaped model, between the device id and the action,
    // followed by the time and the salt.
    const Value form = Json::Parse(WebGameProgressor::GetTemplateJSON(7));
    EXPECT_EQ(form["sign"].AsString(),
              Md5::Hex(R"(brightmoor-devicetab 10" x \7)" + std::to_string(form["time"].AsInteger()) + "salt"));
    // The form leaves the language out, and its time is a file time: 11 644 473 600 s from 1601 to 1970 and more.
    EXPECT_TRUE(form["language"].isNull());
    EXPECT_EQ(form["desc"], Value(""));
    EXPECT_GT(form["time"].AsInteger(), int64_t{11'644'473'600} * DateTime::kTicksPerSecond);
}

TEST_F(BeaconTest, SendsNothingInTheClearWhenToldSo)
{
    // The test server's address is plain http, so the post is refused before anything is sent.
    SetGlobalCfg(R"(, "httpsOnly": true)");
    Install();
    EXPECT_EQ(PostAndWait(5), 0);
}

TEST_F(BeaconTest, ASilentServerDoesNotHoldUpTheQuit)
{
    server.AddFault({.kind = Fault::Kind::Stall, .times = Fault::kAlways});
    WebGameProgressor::Post(5);
    EXPECT_EQ(WebGameProgressor::RPost(6, 0.05F).status, 0);
    Stop();
}

TEST_F(BeaconTest, APostInTheBackgroundToASilentServerIsGivenUpAfterSixteenSeconds)
{
    server.AddFault({.kind = Fault::Kind::Stall, .times = Fault::kAlways});
    bool heard = false;
    const auto onAnswer = [&heard](const PostResult&) { heard = true; };
    ASSERT_EQ(WebGameProgressor::RPost(5, 0, {}, false, true, onAnswer).status, PostResult::kProcessing);
    // The two waits straddle the limit: at 15.5 s the request still runs, at 16.5 s it is gone,
    // and giving up does not call onAnswer.
    RunSeconds(15.5);
    EXPECT_EQ(Engine::HttpRequest::runningCount(), 1) << "still waited for";
    RunSeconds(1);
    EXPECT_EQ(Engine::HttpRequest::runningCount(), 0);
    EXPECT_FALSE(heard);
}

TEST_F(BeaconTest, AnAddressThatLostItsRootReachesNoHost)
{
    const std::string withoutScheme = server.Url("gather/dot").substr(std::string_view("http://").size());
    EXPECT_FALSE(SimpleDownloader::StartDownloadFile(withoutScheme)->Wait().succeeded());
    EXPECT_TRUE(server.TakeRequests().empty());
}

TEST_F(BeaconTest, ADownloadIsRetriedAndAnsweredOnce)
{
    Files::WriteText(served / "list", "text");
    struct Case {
        Fault fault;
        std::string answer;
        size_t requests;
    };
    // With 3 retries there are at most 4 requests: four faults use them all up, three leave the
    // last one to succeed, and a single stall costs one request more.
    for (const Case& c : {Case{{.times = 4}, "failed", 4}, Case{{.times = 3}, "text", 4},
                          Case{{.kind = Fault::Kind::Stall}, "text", 2}}) {
        server.AddFault(c.fault);
        std::string answer;
        const auto onDone = [&answer](const std::string&, std::optional<Bytes> bytes) {
            // Appending rather than assigning makes a second callback visible, as "texttext"; the
            // two extra frames below give it time to come.
            answer += bytes ? AsText(*bytes) : "failed";
        };
        SimpleDownloader::DownloadFileAsync(server.Url("list"), onDone, 3);
        RunUntil([&answer] { return !answer.empty(); }, 3600);
        RunFrames(2);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(server.TakeRequests().size(), c.requests);
    }
}

} // namespace
} // namespace Launcher
