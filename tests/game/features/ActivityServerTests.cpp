#include "devserver/game/features/Tasks.h"
#include "devserver/wire/ActivityWire.h"
#include "engine/core/Clock.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/messages/ActivityMessages.h"
#include "game/net/GameTime.h"
#include "game/net/NetMessageReg.h"
#include "game/tables/activities/ActivityTask.h"
#include "game/tables/system/Language.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <array>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using namespace TansyGame;
using namespace Testing;

namespace {

constexpr int32_t kDiamonds = 202;
constexpr int32_t kGold = 201;
constexpr int32_t kWeek = 1001;
constexpr int32_t kVideos = 1002;
constexpr int32_t kDay = 24 * 3600;

/// An answer's result and the tip that the player reads.
struct Refused {
    int32_t result;
    std::string tip;
    bool operator==(const Refused&) const = default;
};

/// The activities of a new player on the development server, on the sample's tables: the first week (1001), whose
/// day 1 has a login for 10 diamonds (task 1) and a battle (task 2) and day 2 two logins (task 3); its first box asks
/// for 20 points. The video rewards (1002) give three a day, a minute apart.
class ActivityServerTest : public ManagerTest {
protected:
    explicit ActivityServerTest(const InlineTables& tables = {}, int32_t timeZone = 0)
    {
        realmOptions.timeZone = timeZone;
        LoadSampleTables(tables);
        NetPlayer::Create();
        NetItem::Create();
        NetActivityManager::Create();
        LogIn();
        SyncClock();
    }
    ~ActivityServerTest() override
    {
        NetActivityManager::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    /// The client learns the server's time from the heartbeat, which this connection has none of.
    void SyncClock()
    {
        OnServer([](DevServer::Player& player) {
            GameTime::SetTimeZone(player.today() * kDay + player.secondOfDay() - player.now());
            GameTime::SetServerTime(player.now());
        });
    }

    static NetActivityManager& activities() { return NetActivityManager::sharedInstance(); }
    static int32_t Progress(int32_t task)
    {
        return activities().GetActivityTaskProgress(DBConfig::ActivityTask::Get(task));
    }
    static int32_t Held(int32_t id) { return NetItem::sharedInstance().GetItemNumByID(id); }

    /// Asks for an activity's task or box, and gives its answer's result and tip.
    Refused Ask(bool box, int32_t cfgId, int32_t activity = kWeek)
    {
        int32_t result = 1;
        NetMessageReg replies;
        replies.Bind([&](const Msg::G2U_ActivityTaskGetResult& msg) { result = msg.m_result; });
        replies.Bind([&](const Msg::G2U_ActivityTaskTotalGetResult& msg) { result = msg.m_result; });
        ShownTips tips;
        if (box) {
            activities().RequestActivityTaskTotalGet(1, activity, cfgId);
        } else {
            activities().RequestActivityTaskGet(1, activity, cfgId);
        }
        Exchange();
        replies.Dispose();
        const std::vector<std::string> shown = tips.Take();
        return {result, shown.empty() ? std::string() : shown.front()};
    }
};

TEST_F(ActivityServerTest, TheWeeksTasksOpenDayByDayAndTheirPointsOpenTheBoxes)
{
    EXPECT_TRUE(activities().CheckActivityIsActive(kWeek));
    EXPECT_EQ(Progress(1), 1);
    EXPECT_EQ(Progress(3), 1) << "one day of two";

    OnServer([](DevServer::Player& player) { DevServer::CountGoal(player, DevServer::Goal::CampaignBattles); });
    EXPECT_EQ(Progress(2), 1);
    for (const int32_t task : {1, 2, 1, 3}) {
        activities().RequestActivityTaskGet(1, kWeek, task);
    }
    activities().RequestActivityTaskTotalGet(1, kWeek, 1102);
    activities().RequestActivityTaskTotalGet(1, kWeek, 1101);
    Exchange();
    EXPECT_EQ(Progress(1), -1);
    EXPECT_EQ(Progress(2), -1);
    EXPECT_EQ(Progress(3), 1) << "claimed again, and not reached";
    EXPECT_EQ(activities().GetActivityTaskTotalProgress(kWeek), 20);
    EXPECT_TRUE(activities().CheckActivityTaskTotalReceive(kWeek, 1101));
    EXPECT_FALSE(activities().CheckActivityTaskTotalReceive(kWeek, 1102));
    EXPECT_EQ(Held(kDiamonds), 10);
    EXPECT_EQ(Held(kGold), 500 + 1000);

    Engine::Clock::Advance(kDay);
    LogIn();
    SyncClock();
    log.Take(GameTime::kNextDayLine);
    EXPECT_EQ(Progress(3), 2) << "the second day's login";
    EXPECT_EQ(Progress(1), -1);
    EXPECT_TRUE(activities().CheckActivityTaskTotalReceive(kWeek, 1101));
}

TEST_F(ActivityServerTest, ATaskNotReachedAndABoxClaimedAlreadyAreRefused)
{
    activities().RequestActivityTaskGet(1, kWeek, 2);
    Exchange();
    EXPECT_EQ(Progress(2), 0) << "no battle yet";
    OnServer([](DevServer::Player& player) { DevServer::CountGoal(player, DevServer::Goal::CampaignBattles); });
    activities().RequestActivityTaskGet(1, kWeek, 1);
    activities().RequestActivityTaskGet(1, kWeek, 2);
    Exchange();
    const int32_t gold = Held(kGold);
    activities().RequestActivityTaskTotalGet(1, kWeek, 1101);
    activities().RequestActivityTaskTotalGet(1, kWeek, 1101);
    Exchange();
    EXPECT_EQ(Held(kGold) - gold, 1000) << "paid once";
}

// The first week runs eight days from the midnight of the role's first day, the clock's noon: its tasks are claimed to
// its last second and not at its end.
TEST_F(ActivityServerTest, TheWeeksTasksAreClaimedToItsLastSecondAndNotAtItsEnd)
{
    OnServer([](DevServer::Player& player) { DevServer::CountGoal(player, DevServer::Goal::CampaignBattles); });
    Engine::Clock::Advance(8 * kDay - 12 * 3600 - 1);
    activities().RequestActivityTaskGet(1, kWeek, 1);
    Exchange();
    EXPECT_EQ(Held(kDiamonds), 10) << "the last second";
    Engine::Clock::Advance(1);
    activities().RequestActivityTaskGet(1, kWeek, 2);
    Exchange();
    EXPECT_EQ(Progress(2), 1) << "the end";
}

TEST_F(ActivityServerTest, ATaskIsClaimedOnlyInItsOwnActivity)
{
    // Task 1, the first week's login for 10 diamonds, asked for as one of the video rewards'.
    for (const auto [activity, diamonds] : {std::pair{kVideos, 0}, std::pair{kWeek, 10}}) {
        SCOPED_TRACE(activity);
        activities().RequestActivityTaskGet(1, activity, 1);
        Exchange();
        EXPECT_EQ(Held(kDiamonds), diamonds);
    }
    EXPECT_EQ(Progress(1), -1);
}

/// Activity 1003 runs the role's second day, from its midnight, twelve hours after the clock's start.
class LaterActivityTest : public ActivityServerTest {
protected:
    explicit LaterActivityTest(int32_t timeZone = 0)
        : ActivityServerTest({{"Activity/later", "id,name,des,start_type,start_day,start_time,duration_time\n"
                                                 "1003,3700401,3700402,1,2,0,86400\n"}},
                             timeZone)
    {}

    /// A moment to look again, a wait after the one before, and whether the activity is listed by then.
    struct Listing {
        double wait;
        bool listed;
        std::string_view when;
    };
    /// Waits each wait in turn and logs in again, then looks for the activity in the list.
    void ExpectListedAsTheClockMoves(std::span<const Listing> listings)
    {
        for (const Listing& listing : listings) {
            SCOPED_TRACE(listing.when);
            Engine::Clock::Advance(listing.wait);
            LogIn();
            EXPECT_EQ(activities().GetActivityInfoByCfgId(1003) != nullptr, listing.listed);
        }
    }
};

TEST_F(LaterActivityTest, AnActivityIsListedFromItsFirstSecondToItsLast)
{
    const Listing cases[] = {
        {12 * 3600 - 1, false, "a second before"},
        {1, true, "its first second"},
        {kDay - 1, true, "its last second"},
        {1, false, "its end"},
    };
    ExpectListedAsTheClockMoves(cases);
}

/// Activity 1003 again, in a realm eight hours east of UTC: the role's second day begins at the zone's midnight, four
/// hours after the clock's start at noon UTC.
class LaterActivityEastOfUtcTest : public LaterActivityTest {
protected:
    LaterActivityEastOfUtcTest() : LaterActivityTest(Testing::kEastOfUtc) {}
};

TEST_F(LaterActivityEastOfUtcTest, AnActivityRunsFromTheZonesMidnightToItsNext)
{
    const Listing cases[] = {
        {4 * 3600 - 1, false, "a second before the zone's midnight"},
        {1, true, "the zone's midnight"},
        {kDay - 1, true, "a second before the next"},
        {1, false, "the next"},
    };
    ExpectListedAsTheClockMoves(cases);
}

/// The week's one box, open at the first task's 10 points, holds three items in counts of their own. A table's index
/// lasts for the run, so the box is in place before the first look.
class ActivityBoxTest : public ActivityServerTest {
protected:
    ActivityBoxTest()
        : ActivityServerTest({{"ActivityTaskTotal",
                               "id,activity_id,index,need_total,item_1,item_1_num,item_2,item_2_num,item_3,item_3_num\n"
                               "1101,1001,1,10,201,1000,202,30,205001,5\n"}})
    {}
};

TEST_F(ActivityBoxTest, ABoxPaysEachOfItsItemsInItsOwnCount)
{
    activities().RequestActivityTaskGet(1, kWeek, 1);
    activities().RequestActivityTaskTotalGet(1, kWeek, 1101);
    Exchange();
    EXPECT_EQ(Held(kGold), 1000);
    EXPECT_EQ(Held(kDiamonds), 10 + 30) << "the task's 10 and the box's 30";
    EXPECT_EQ(Held(205001), 5);
}

// Each refusal of the week's tasks and boxes is sent with its reason, and said in its tip where it has one.
TEST_F(ActivityServerTest, EachRefusalOfATaskOrABoxIsSentForItsReasonAndSaidInItsTip)
{
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    EXPECT_EQ(Ask(false, 1, kVideos), (Refused{-1, "There is no such achievement."})) << "of another activity";
    EXPECT_EQ(Ask(false, 99), (Refused{-1, "There is no such achievement."})) << "no such task";
    EXPECT_EQ(Ask(false, 3), (Refused{-2, "The sign-in is over"})) << "the second day's";
    EXPECT_EQ(Ask(false, 2), (Refused{-4, "This goal has not been reached yet."})) << "no battle yet";
    EXPECT_EQ(Ask(true, 1101), (Refused{-4, ""})) << "a box of 20 points with none";
    EXPECT_EQ(Ask(false, 1), (Refused{0, ""}));
    EXPECT_EQ(Ask(false, 1), (Refused{-3, "Claimed already."})) << "a task claimed before";
    EXPECT_EQ(Ask(true, 1101), (Refused{-4, ""})) << "a box of 20 points with 10";
    OnServer([](DevServer::Player& player) { DevServer::CountGoal(player, DevServer::Goal::CampaignBattles); });
    EXPECT_EQ(Ask(false, 2), (Refused{0, ""}));
    EXPECT_EQ(Ask(true, 1101), (Refused{0, ""}));
    EXPECT_EQ(Ask(true, 1101), (Refused{-3, ""})) << "a box claimed before";
    EXPECT_EQ(Ask(true, 1199), (Refused{-1, ""})) << "no such box";
    EXPECT_EQ(Ask(true, 1101, kVideos), (Refused{-1, ""})) << "a box of another activity";
}

/// The currencies' tab holds one kind, and the week's first box, of 10 points, gives gold.
class FullActivityBagTest : public ActivityServerTest {
protected:
    FullActivityBagTest()
        : ActivityServerTest({{"ItemBag", "id,name,showUI,maxCell\n1,0,0,1"},
                              {"ActivityTaskTotal",
                               "id,activity_id,index,need_total,item_1,item_1_num,item_2,item_2_num,item_3,item_3_num\n"
                               "1101,1001,1,10,201,1000,,,,\n"}})
    {}
};

TEST_F(FullActivityBagTest, ATaskOrABoxWhoseItemsFindNoPlaceIsRefusedAsABagFull)
{
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    GiveOnServer(kDiamonds, 1);
    OnServer([](DevServer::Player& player) { DevServer::CountGoal(player, DevServer::Goal::CampaignBattles); });
    EXPECT_EQ(Ask(false, 2), (Refused{-5, "The bag is full."})) << "the battle's gold";
    EXPECT_EQ(Ask(false, 1), (Refused{0, ""})) << "diamonds, held";
    EXPECT_EQ(Ask(true, 1101), (Refused{-5, "The bag is full"})) << "the box's gold";
    EXPECT_EQ(Held(kGold), 0);
}

/// A bag whose one tab holds one kind, and the week's one box, open at the first task's 10 points: 30 diamonds, and
/// an item named without a count.
class ActivityBoxOfAFullBagTest : public ActivityServerTest {
protected:
    ActivityBoxOfAFullBagTest()
        : ActivityServerTest(
              {{"ItemBag", "id,name,showUI,maxCell\n1,0,0,1\n"},
               {"ActivityTaskTotal", "id,activity_id,index,need_total,item_1,item_1_num,item_2,item_2_num\n"
                                     "1101,1001,1,10,202,30,205001,0\n"}})
    {}
};

TEST_F(ActivityBoxOfAFullBagTest, AnItemNamedWithoutACountTakesNoPlaceInTheBag)
{
    activities().RequestActivityTaskGet(1, kWeek, 1);
    activities().RequestActivityTaskTotalGet(1, kWeek, 1101);
    Exchange();
    EXPECT_TRUE(activities().CheckActivityTaskTotalReceive(kWeek, 1101));
    EXPECT_EQ(Held(kDiamonds), 10 + 30);
    EXPECT_EQ(Held(205001), 0);
}

/// The currencies' tab holds one kind, and the video rewards' drop is gold alone.
class FullVideoBagTest : public ActivityServerTest {
protected:
    FullVideoBagTest()
        : ActivityServerTest({{"ItemBag", "id,name,showUI,maxCell\n1,0,0,1"}, {"Drop", "id,show\n3301,201 300\n"}})
    {}
};

TEST_F(FullVideoBagTest, AVideosRewardThatFindsNoPlaceIsRefusedAsABagFull)
{
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    GiveOnServer(kDiamonds, 1);
    ShownTips tips;
    activities().RequestTvReward(1, kVideos, 1);
    Exchange();
    EXPECT_EQ(tips.Take(), ShownTips::Only("The bag is full"));
    EXPECT_EQ(Held(kGold), 0);
}

TEST_F(ActivityServerTest, VideosCountADayAMinuteApartAndAFullDayCounts)
{
    ASSERT_TRUE(activities().tvInfo());
    activities().RequestTvReward(1, kVideos, 1);
    activities().RequestTvReward(1, kVideos, 1);
    Exchange();
    EXPECT_EQ(activities().tvInfo()->m_count, 1) << "the second waits for the cool-down";
    // The next ones come each exactly a minute after the one before.
    for (int32_t i = 0; i < 3; ++i) {
        Engine::Clock::Advance(60);
        activities().RequestTvReward(1, kVideos, 1);
        Exchange();
    }
    EXPECT_EQ(activities().tvInfo()->m_count, 3) << "three a day";
    LogIn();
    EXPECT_EQ(activities().tvInfo()->m_days, 1);
    EXPECT_EQ(activities().tvInfo()->m_count, 3);

    // Each next day counts from none again, the day after a full day and the day after one video alike.
    for (const std::string_view after : {"a full day", "one video"}) {
        SCOPED_TRACE(after);
        Engine::Clock::Advance(24 * 3600);
        LogIn();
        EXPECT_EQ(activities().tvInfo()->m_count, 0);
        activities().RequestTvReward(1, kVideos, 1);
        Exchange();
        EXPECT_EQ(activities().tvInfo()->m_count, 1);
        EXPECT_EQ(activities().tvInfo()->m_days, 1) << "not all of today's are watched";
    }
}

TEST_F(ActivityServerTest, ADayOfVideosIsFullOnlyWithItsLast)
{
    for (int32_t video = 1; video <= 3; ++video) {
        SCOPED_TRACE(video);
        Engine::Clock::Advance(61);
        activities().RequestTvReward(1, kVideos, 1);
        Exchange();
        LogIn();
        EXPECT_EQ(activities().tvInfo()->m_days, video == 3 ? 1 : 0);
    }
}

TEST_F(ActivityServerTest, EachVideoGivesOneRowOfItsDropWhole)
{
    // Drop 3301: 300 gold, 5 diamonds, 5 energy, 800 gold or 15 diamonds.
    using Gain = std::array<int32_t, 3>;
    const std::set<Gain> rows{{300, 0, 0}, {0, 5, 0}, {0, 0, 5}, {800, 0, 0}, {0, 15, 0}};
    const auto held = [] { return Gain{Held(201), Held(202), NetPlayer::sharedInstance().playerData().curEnergy}; };
    for (int32_t video = 0; video < 3; ++video) {
        SCOPED_TRACE(video);
        Engine::Clock::Advance(61);
        const Gain before = held();
        activities().RequestTvReward(1, kVideos, 1);
        Exchange();
        const Gain after = held();
        const Gain gain{after[0] - before[0], after[1] - before[1], after[2] - before[2]};
        EXPECT_TRUE(rows.contains(gain)) << gain[0] << " gold, " << gain[1] << " diamonds, " << gain[2] << " energy";
    }
}

TEST_F(ActivityServerTest, ARefusedVideoRewardIsToldInThePlayersLanguage)
{
    ShownTips tips;
    using enum OrvenKit::Language;
    struct Case {
        OrvenKit::Language language;
        int32_t activity, video, waited;
        std::string_view tip;
    };
    // In turn: a video that is none, one of another activity, then the day's three, the second asked too soon twice.
    const Case cases[] = {
        {en, kVideos, 9, 0, "There is no such video reward."},
        {zh, kWeek, 1, 0, "没有该视频奖励"},
        {en, kVideos, 1, 0, ""},
        {en, kVideos, 1, 0, "The advert is not ready yet."},
        {en, kVideos, 1, 59, "The advert is not ready yet."}, // its minute's last second
        {en, kVideos, 1, 61, ""},
        {en, kVideos, 1, 61, ""},
        {en, kVideos, 1, 61, "Sold out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.activity << "/" << c.video << ": " << c.tip);
        DBConfig::Language::SetCurrent(c.language);
        Engine::Clock::Advance(c.waited);
        activities().RequestTvReward(1, c.activity, c.video);
        Exchange();
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
    }
    EXPECT_EQ(activities().tvInfo()->m_count, 3);
}

TEST_F(ActivityServerTest, ABoughtFundIsToldInThePlayersLanguage)
{
    ShownTips tips;
    for (const auto [language, tip] :
         {std::pair{OrvenKit::Language::en, "Fund bought"}, std::pair{OrvenKit::Language::zh, "基金购买成功"}}) {
        DBConfig::Language::SetCurrent(language);
        Receive(DevServer::Wire::G2U_ActivityFundBuyResult{.cfgId = 1, .result = 0});
        EXPECT_THAT(tips.Take(), testing::ElementsAre(tip));
    }
    Receive(DevServer::Wire::G2U_ActivityFundBuyResult{.cfgId = 1, .result = -1});
    EXPECT_THAT(tips.Take(), testing::IsEmpty()) << "a refusal is not told";
}

} // namespace
