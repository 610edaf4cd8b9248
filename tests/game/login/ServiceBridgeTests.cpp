/*
 * Checks the bridge between the game and the advert, analytics and attribution services, and the
 * reading of an advert's details from JSON. Fakes and the fixture's subscriber write what they are
 * told into one shared list, so the order across services can be compared as well as the content.
 * A reward video notice enters through the callback handler, moves to the main thread if it came
 * from another, waits ten frames, and then reaches the subscribers and after them the Lua script.
 * That is why the tests run twelve frames before they look for an event.
 */
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/OnlineServices.h"
#include "game/login/services/AdInfo.h"
#include "game/login/services/SDK_APIBridge.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/core/lua/LuaStartup.h"
#include "kit/core/lua/behaviour/LuaBehaviour.h"
#include "support/engine/TellingServices.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace OrvenKit::SDK {
namespace {

using Engine::Value;
using Type = SDK_APIBridge::RewardVideoEvent::Type;

/// What the services were told, in order.
std::vector<std::string> g_told;

// Ready for the bridge's own advert unit and no other, so a true answer also shows that the bridge
// asked about the right unit.
struct Adverts : Engine::Adverts {
    bool isAvailable() const override { return available; }
    bool IsRewardVideoReady(std::string_view unit) override
    {
        if (throws) {
            throw std::runtime_error("the mediation is broken");
        }
        return unit == SDK_APIBridge::AdMediationSDK_adUnitId;
    }
    bool throws = false;
    bool available = true;
};

class ServiceBridge : public Testing::KitTest {
protected:
    ServiceBridge()
    {
        // The list is global and outlives each test, so it has to be emptied before the new fakes
        // start to write into it.
        g_told.clear();
        Engine::Analytics::Install(std::make_unique<Testing::TellingAnalytics>(g_told));
        Engine::Attribution::Install(std::make_unique<Testing::TellingAttribution>(g_told));
        // The event is shared by the whole program. Clearing it first leaves this recorder as the
        // one subscriber, so a notice is not written down twice; the destructor clears it again,
        // so that the recorder does not hear later tests.
        SDK_APIBridge::onRewardVideoEvent().Reset();
        SDK_APIBridge::onRewardVideoEvent().Add(
            Delegate<SDK_APIBridge::RewardVideoEvent&>([](SDK_APIBridge::RewardVideoEvent& event) {
                g_told.push_back(fmt::format("event {}", Engine::EnumName(event.type)));
            }));
    }
    ~ServiceBridge() override { SDK_APIBridge::onRewardVideoEvent().Reset(); }
};

TEST_F(ServiceBridge, AVideoIsReadyOnlyWhenTheServiceSaysSo)
{
    EXPECT_FALSE(SDK_APIBridge::IsRewardVideoReady()) << "without a service the revive window must offer a load";
    auto adverts = std::make_unique<Adverts>();
    Adverts& installed = *adverts;
    Engine::Adverts::Install(std::move(adverts));
    EXPECT_TRUE(SDK_APIBridge::IsRewardVideoReady());
    installed.available = false;
    EXPECT_FALSE(SDK_APIBridge::IsRewardVideoReady()) << "a service that cannot run shows nothing";
    installed.available = true;
    // An exception from the service counts as no video: the caller gets false, and the message
    // goes to the log.
    installed.throws = true;
    EXPECT_FALSE(SDK_APIBridge::IsRewardVideoReady());
    EXPECT_EQ(log.Take("the mediation is broken"), 1);
}

TEST_F(ServiceBridge, OnlyTheEditorWithoutAServiceCallsAVideoReadyAndTellsItsLoadAndShowFailed)
{
    // A player's build without a service has nothing to load or show, and tells nothing.
    SDK_APIBridge::LoadRewardVideo();
    SDK_APIBridge::ShowRewardVideo();
    // Twelve frames are more than the ten that a notice waits, so an empty list means that none
    // was raised, not that one is still on its way.
    RunFrames(12);
    EXPECT_TRUE(g_told.empty());

    options.application.profile.isEditor = true;
    Restart();
    // The editor reports a video although no service is installed, and yet a load and a show both
    // end in a failure notice, so the game's failure paths can be run there.
    EXPECT_TRUE(SDK_APIBridge::IsRewardVideoReady());
    SDK_APIBridge::LoadRewardVideo();
    RunFrames(12);
    EXPECT_EQ(g_told, std::vector<std::string>{"event RewardVideoLoadFailed"});
    SDK_APIBridge::ShowRewardVideo();
    RunFrames(12);
    EXPECT_EQ(g_told, (std::vector<std::string>{"event RewardVideoLoadFailed", "event RewardVideoShowFailed"}));
}

/// A mediation whose start ends when the test says so.
struct SlowMediation : Engine::Adverts {
    bool isAvailable() const override { return true; }
    // Only keeps the callback, so the start hangs until the test calls finished, even after it has
    // been cancelled.
    void Initialize(std::string_view, std::function<void(bool)> done) override { finished = std::move(done); }
    void CancelInitialize() override { ++cancels; }
    void LoadRewardVideo(std::string_view) override { ++loads; }
    void SetListener(Listener heard) override { listener = std::move(heard); }
    std::function<void(bool)> finished;
    Listener listener;
    int32_t cancels = 0;
    int32_t loads = 0;
};

// The videos' service has ten seconds to start: one that starts in time loads the first video, and one that answers
// later has been given up, and loads nothing.
TEST_F(ServiceBridge, TheVideosServiceHasTenSecondsToStartAndALateStartLoadsNothing)
{
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late);
        auto made = std::make_unique<SlowMediation>();
        SlowMediation& mediation = *made;
        Engine::Adverts::Install(std::move(made));
        Root::coro()->RunCoroutine(SDK_APIBridge::AdMediationSDK_InitAsync());
        RunFrames(1);
        // The coroutine hands over its callback once it has run; calling an empty std::function
        // below would throw.
        ASSERT_TRUE(mediation.finished);
        // Counted in whole seconds of the clock, whatever part of a second the start falls in.
        RunSeconds(9);
        EXPECT_EQ(mediation.cancels, 0);
        if (!late) {
            mediation.finished(true);
            // This is the tenth second. No cancel after it shows that the start in time has ended
            // the wait, where the late turn is cancelled at this very point.
            RunSeconds(1);
            EXPECT_EQ(mediation.loads, 1);
            EXPECT_EQ(mediation.cancels, 0);
            // What the started service tells of its videos reaches the game.
            ASSERT_TRUE(mediation.listener);
            // The notice's name carries a leading "On" that the event's name lacks:
            // "OnRewardVideoClosed" arrives as RewardVideoClosed.
            mediation.listener({.name = "OnRewardVideoClosed", .unit = "unit"});
            RunFrames(12);
            EXPECT_EQ(g_told, std::vector<std::string>{"event RewardVideoClosed"});
            continue;
        }
        RunSeconds(1);
        EXPECT_EQ(mediation.cancels, 1);
        // The callback is still callable after the cancel, and its true must change nothing: no
        // video is loaded and no listener is set.
        mediation.finished(true);
        RunSeconds(1);
        EXPECT_EQ(mediation.loads, 0);
        EXPECT_FALSE(mediation.listener) << "nor does it listen";
    }
}

TEST_F(ServiceBridge, ANoticeFromAnotherThreadIsCountedUntilItArrivesAndRaisedTenFramesLater)
{
    // Joining the thread before the count is read makes sure that the notice has been handed over.
    // Its odd spelling, "onrewardVIDEOreward", shows that names are matched whatever their case.
    std::thread([] {
        SDK_APIBridge::RewardVideo_CallbackHandler("unit", Value::Map{{"amount", Value(1)}}, {}, {},
                                                   "onrewardVIDEOreward");
    }).join();
    EXPECT_EQ(SDK_APIBridge::GetPendingRewardVideoEventCount(), 1);
    // The first frame takes the notice over to the main thread, which brings the count to zero,
    // but does not raise it yet. After nine more, ten in all, the list is still empty; by the
    // twelfth the event is there.
    RunFrames(1);
    EXPECT_EQ(SDK_APIBridge::GetPendingRewardVideoEventCount(), 0);
    RunFrames(9);
    EXPECT_TRUE(g_told.empty());
    RunFrames(2);
    // The reward is reported before its subscribers grant it.
    EXPECT_EQ(g_told,
              (std::vector<std::string>{"attribution ad_view", "analytics ad_impression", "event RewardVideoReward"}));

    // A name that matches no known notice is not dropped: it goes the same way and reaches the
    // subscribers as Unknown.
    SDK_APIBridge::RewardVideo_CallbackHandler("unit", {}, {}, false, "OnNoSuchNotice");
    EXPECT_EQ(SDK_APIBridge::GetPendingRewardVideoEventCount(), 0) << "on the main thread it needs no hand-over";
    RunFrames(12);
    EXPECT_EQ(g_told.back(), "event Unknown");
}

TEST_F(ServiceBridge, TheShippedScriptHearsEachNoticeAfterTheSubscribers)
{
    // As once the package's files have been unpacked.
    Engine::Files::WriteText(ProjectPath::assetsTransferredTagFilePath(), "{}");
    // The script is copied from the source tree, so the test runs the very file that the game
    // ships and notices when its log text changes.
    Engine::Files::WriteText(
        ProjectPath::GetAssetRoot() + "/LuaRoot/RewardVideoHandler.lua",
        Engine::Files::ReadText(BRIGHTMOOR_SOURCE_DIR "/content/config/LuaRoot/RewardVideoHandler.lua"));
    EXPECT_FALSE(SDK_APIBridge::IsRewardVideoReady());
    EXPECT_FALSE(SDK_APIBridge::RewardVideo_Script()) << "not before the Lua layer is up";
    // Asking too early must not stick: the same two calls find no script before this line and find
    // it afterwards.
    LuaStartup::ReInitialize();
    EXPECT_FALSE(SDK_APIBridge::IsRewardVideoReady());
    ASSERT_TRUE(SDK_APIBridge::RewardVideo_Script());

    std::thread([] {
        SDK_APIBridge::RewardVideo_CallbackHandler("unit", {}, Value::Map{{"code", Value(204)}}, {},
                                                   "OnRewardVideoLoadFailed");
    }).join();
    SDK_APIBridge::RewardVideo_CallbackHandler("unit", {}, {}, true, "OnRewardVideoAllLoaded");
    RunFrames(12);
    EXPECT_EQ(log.Take("RewardVideoHandler: RewardVideoLoadFailed (2) of unit, 0 on the way\nerror = {"), 1);
    EXPECT_EQ(log.Take("RewardVideoHandler: RewardVideoAllLoaded (17) of unit, 0 on the way, success = true"), 1);
    // The failure was sent first but is raised second. It came from another thread and had to wait
    // for a frame to reach the main thread, while the other notice began its ten frames at once.
    EXPECT_EQ(g_told, (std::vector<std::string>{"event RewardVideoAllLoaded", "event RewardVideoLoadFailed"}));
    LuaStartup::Uninitialize();
}

TEST_F(ServiceBridge, AMilestoneIsNamedByItsRow)
{
    // Row 4 has type 3, parameter 25 and the name level, which gives the event QJ_3_level with 25
    // as its argument. With false the event goes to analytics; with true attribution hears it too.
    Testing::LoadTables({{"DataCollect", "id,collect_type,collect_param,show_name\n4,3,25,level"}});
    SDK_APIBridge::Analytics_SendEventFromId(4, false);
    EXPECT_EQ(g_told, std::vector<std::string>{"analytics QJ_3_level arg1=25"});
    SDK_APIBridge::Analytics_SendEventFromId(4, true);
    EXPECT_EQ(g_told.back(), "attribution QJ_3_level 25");
    // The table holds row 4 alone, so there is no milestone 5 to name.
    SDK_APIBridge::Analytics_SendEventFromId(5, true);
    EXPECT_EQ(g_told.size(), 3U);
}

TEST_F(ServiceBridge, AttributionNeverFailsTowardsItsCaller)
{
    struct Recording : Engine::Attribution {
        bool isAvailable() const override { return true; }
        void Connect() override { calls.emplace_back("connect"); }
        void SetStore(Store store) override { calls.emplace_back(store == Store::GooglePlay ? "Play" : "other"); }
        std::vector<std::string> calls;
    };
    auto made = std::make_unique<Recording>();
    const Recording& recording = *made;
    Engine::Attribution::Install(std::move(made));
    EXPECT_TRUE(SDK_APIBridge::AttributionSDK_Connect());
    // The order matters to the check: the connection is made first and the store is set after it.
    EXPECT_EQ(recording.calls, (std::vector<std::string>{"connect", "Play"})) << "connected for the store it sells in";

    struct Broken : Engine::Attribution {
        // Throws as soon as the bridge looks for an instance. Both calls below must swallow that;
        // the two log entries are one from SendEvent and one from the connect, which also returns
        // false.
        Attribution* InstanceFor(std::string_view) override { throw std::runtime_error("no attribution"); }
    };
    Engine::Attribution::Install(std::make_unique<Broken>());
    SDK_APIBridge::SendEvent("login");
    EXPECT_FALSE(SDK_APIBridge::AttributionSDK_Connect());
    EXPECT_EQ(log.Take("no attribution"), 2);
}

// A member of the wrong kind is passed over, not converted: ecpm is a number where text is wanted,
// and isBottom is 1 where a boolean is. Names are matched by case, so "Amount" with 9 leaves the 5
// of "amount" in place.
TEST(AdInfo, TakesTheMembersOfTheirOwnKindAndName)
{
    const Value json = Engine::Json::Parse(R"({"ecpm": 1.5, "amount": 5, "isBottom": 1, "Amount": 9, "adUnitId": "U",
        "configBean": {"appId": "A"}, "configString": "{\"k\": 1}", "rewardVerifyMap": {"v": 2}})");
    const std::optional<AdInfo> info = AdInfo::ParseFromJSON(json);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->ecpm, "");
    EXPECT_EQ(info->amount, 5);
    EXPECT_FALSE(info->isBottom);
    EXPECT_EQ(info->adUnitId, "U");
    ASSERT_TRUE(info->configBean());
    EXPECT_EQ(info->configBean()->placementId, "");
    EXPECT_EQ(Engine::Json::Write(info->config()), R"({"k":1})");
    EXPECT_EQ(Engine::Json::Write(info->rewardVerifyMap()), R"({"v":2})");
    EXPECT_FALSE(AdInfo::ParseFromJSON(Value::List{}));

    // "[1]" parses, but the config has to be an object, so it stays null. SetConfig keeps the same
    // rule, and a list given to it also removes the map set before.
    AdInfo other = *AdInfo::ParseFromJSON(Engine::Json::Parse(R"({"configString": "[1]"})"));
    EXPECT_TRUE(other.config().isNull());
    other.SetConfig(Value::Map{{"a", Value(1)}});
    EXPECT_EQ(Engine::Json::Write(other.config()), R"({"a":1})");
    other.SetConfig(Value::List{Value(1)});
    EXPECT_TRUE(other.config().isNull());
}

// The members are read in turn, and the bad text stops the reading there. The amount of 5 was
// taken before it and is kept, while rewardVerifyMap comes after it and stays null, though it is
// well formed.
TEST_F(ServiceBridge, AConfigStringThatIsNotJsonIsLoggedAndEndsTheParse)
{
    const Value json = Engine::Json::Parse(R"({"amount": 5, "configString": "{bad", "rewardVerifyMap": {"v": 2}})");
    const std::optional<AdInfo> info = AdInfo::ParseFromJSON(json);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->amount, 5);
    EXPECT_TRUE(info->config().isNull());
    EXPECT_TRUE(info->rewardVerifyMap().isNull());
    EXPECT_EQ(log.errors().size(), 1U);
    log.Clear();
}

} // namespace
} // namespace OrvenKit::SDK
