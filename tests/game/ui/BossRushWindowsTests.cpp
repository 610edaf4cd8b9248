#include "devserver/wire/BossRushWire.h"
#include "engine/core/Arithmetic.h"
#include "engine/core/Time.h"
#include "engine/ui/controls/Toggle.h"
#include "game/features/growth/NetRole.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/social/NetGuild.h"
#include "game/features/stages/BattleCache.h"
#include "game/features/stages/NetBossRush.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/BossRushMessages.h"
#include "game/net/GameTime.h"
#include "game/net/messages/ClaimedProgress.h"
#include "game/tables/BossRush.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/modes/BossRushWindows.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"

#include <gmock/gmock.h>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;
using BossState = BossRushWindow::BossState;

constexpr int64_t kPlayer = 77;
constexpr int32_t kCode = 2077;
constexpr int32_t kHour = 3600;
constexpr int32_t kSomeDay = 1'700'006'400;

/// The sample's bosses: the troll all day, the ogre until noon and the cave troll from noon, two free attempts each,
/// and two attempts to buy a day at 50 and 100 diamonds.
class BossRushWindows : public Testing::BattleWindowTest {
protected:
    BossRushWindows()
    {
        SceneObjectPool::sharedInstance();
        NetPlayer::Create();
        NetStage::Create();
        NetRole::Create();
        NetGuild::Create();
        NetBossRush::Create();
        RedPointSystem::Create();
        NetPlayer::sharedInstance().playerData().uid = kPlayer;
        NetPlayer::sharedInstance().playerData().code = kCode;
        At(11 * kHour);
    }
    ~BossRushWindows() override
    {
        NetBossRush::Destroy();
        NetGuild::Destroy();
    }

    /// Sets the server's clock to this second of its day.
    static void At(int32_t secondOfDay)
    {
        GameTime::SetServerTime(kSomeDay);
        const int32_t into = GameTime::GetServerTime(true) - GameTime::GetZeroTimeStamp(GameTime::GetServerTime(false));
        GameTime::SetServerTime(kSomeDay + secondOfDay - into);
    }

    void Day(std::vector<Wire::BossRushInfo> bosses, uint8_t bought = 0)
    {
        Receive(Wire::G2U_BossRushInfo{.boss = std::move(bosses), .buyCount = bought});
        Settle();
    }
    void OpenOn(std::vector<Wire::BossRushInfo> bosses, uint8_t bought = 0)
    {
        Open(WindowIDsStatic::BossRushWindow());
        EXPECT_EQ(TakeSent<Wire::U2G_BossRushInfo>().size(), 1U) << "asked at the opening";
        Day(std::move(bosses), bought);
    }
    static std::vector<Wire::BossRushInfo> Bosses(uint8_t trollUsed = 0, int32_t ogreReward = 0)
    {
        return {{.type = 1, .mapCfgId = 1, .count = trollUsed},
                {.type = 2, .mapCfgId = 2, .dayReward = ogreReward},
                {.type = 3, .mapCfgId = 3}};
    }
    static std::string Boss(int32_t place, std::string_view node)
    {
        return "BossRushWindow/Bosses/#" + std::to_string(place) + "/" + std::string(node);
    }
};

TEST_F(BossRushWindows, ABossIsAwaitedFoughtAndGoneAlongItsHours)
{
    Testing::LoadSampleTables({{"BossRush", "id,time_start,duration\n1,600,60\n2,0,0\n3,1200,60\n"}});
    const DBConfig::BossRush& boss = *DBConfig::BossRush::Get(1);
    struct Case {
        int32_t at;
        BossState state;
        float health;
    };
    for (const Case c : {Case{10 * kHour - 1, BossState::NotBegin, 1}, Case{10 * kHour, BossState::Runing, 1},
                         Case{10 * kHour + 30 * 60, BossState::Runing, 0.5F},
                         Case{11 * kHour - 1, BossState::Runing, 1.0F / 3600}, Case{11 * kHour, BossState::End, 0}}) {
        SCOPED_TRACE(c.at);
        At(c.at);
        EXPECT_EQ(BossRushWindow::StateOf(boss), c.state);
        EXPECT_FLOAT_EQ(BossRushWindow::HealthOf(boss), c.health);
    }
    At(0);
    EXPECT_EQ(BossRushWindow::HealthOf(*DBConfig::BossRush::Get(2)), 0) << "hours that last no time";

    // The hours are those of the server's day, whatever its zone: an evening's boss under a zone of 8 h.
    GameTime::SetTimeZone(8 * kHour);
    const DBConfig::BossRush& evening = *DBConfig::BossRush::Get(3);
    for (const auto [at, state] : {std::pair(20 * kHour - 1, BossState::NotBegin),
                                   {20 * kHour, BossState::Runing},
                                   {21 * kHour, BossState::End}}) {
        SCOPED_TRACE(at);
        At(at);
        EXPECT_EQ(BossRushWindow::StateOf(evening), state);
    }
}

TEST_F(BossRushWindows, TheFirstBossHereIsShownWithItsAttemptsScoreAndPlace)
{
    At(13 * kHour);
    OpenOn(Bosses(1, 2001));
    EXPECT_EQ(TextOf("BossRushWindow/Stage/Name"), "Ash Troll");
    EXPECT_EQ(TextOf("BossRushWindow/Attempts"), "Left today: 1/2");
    EXPECT_FALSE(Exists("BossRushWindow/Price")) << "a free attempt is left";
    EXPECT_TRUE(Exists("BossRushWindow/BtnStart"));
    EXPECT_EQ(TextOf("BossRushWindow/Stage/Health/HealthText"), "45.83%") << "11 of its 24 hours are left";
    EXPECT_EQ(TextOf("BossRushWindow/GuildRank"), "Not ranked");
    EXPECT_TRUE(Exists(Boss(2, "box"))) << "the ogre has gone, and its reward waits";
    EXPECT_FALSE(Exists(Boss(2, "kill")));
    EXPECT_FALSE(Exists(Boss(3, "mask"))) << "the cave troll is here";
    EXPECT_TRUE(Exists(Boss(2, "mask")));

    const auto asked = TakeSent<Wire::U2G_BossRushBaseRankInfo>();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().type, 1);
    Receive(Wire::G2U_BossRushBaseRankInfo{
        .type = 1, .userRank = {{.userId = 5, .score = 900}, {.userId = kPlayer, .score = 400}}, .score = 400});
    Settle();
    EXPECT_EQ(TextOf("BossRushWindow/Score"), "400");
    EXPECT_EQ(TextOf("BossRushWindow/Rank"), "2");
    EXPECT_TRUE(Exists("BossRushWindow/Rewards/#3"));
    Screenshot("boss_rush");
    // Without a guild there is no guild's ranking to open, and the tap says so.
    Tap("BossRushWindow/BtnGuildRank");
    EXPECT_FALSE(Exists("BossRushRankWindow"));
    EXPECT_EQ(log.Take("Join a guild first."), 1);

    Tap(Boss(2, "box"));
    const auto claims = TakeSent<Wire::U2G_BossRushBossReward>();
    ASSERT_EQ(claims.size(), 1U);
    EXPECT_EQ(claims[0].type, 2);
    Receive(Wire::G2U_BossRushBossRewardResult{.type = 2, .result = 0});
    Settle();
    EXPECT_TRUE(Exists(Boss(2, "kill")));
    EXPECT_FALSE(Exists(Boss(2, "box")));

    Tap(Boss(2, "_bg"));
    EXPECT_EQ(TextOf("BossRushWindow/Stage/Name"), "Moor Ogre");
    EXPECT_FALSE(Exists("BossRushWindow/BtnStart"));
    EXPECT_TRUE(Exists("BossRushWindow/Stage/Gone"));
    EXPECT_EQ(TextOf("BossRushWindow/Stage/State"), "This boss has gone for today.");
    EXPECT_EQ(TextOf("BossRushWindow/Stage/Health/HealthText"), "0%");
}

TEST_F(BossRushWindows, FreeAttemptsComeBeforeTheDaysPurchases)
{
    struct Case {
        std::string_view name;
        uint8_t used, bought;
        bool priced, chooses;
        std::string_view count;
    };
    for (const Case& c : {Case{"free, none to buy", 1, 2, false, true, "No attempt is left to buy today."},
                          Case{"bought once", 2, 1, true, true, ""}, Case{"nothing left", 2, 2, false, false, ""}}) {
        SCOPED_TRACE(c.name);
        manager->Close(WindowIDsStatic::SelectPartnerWindow());
        manager->Close(WindowIDsStatic::BossRushWindow());
        Settle();
        OpenOn(Bosses(c.used), c.bought);
        EXPECT_EQ(Exists("BossRushWindow/Price"), c.priced);
        if (c.priced) {
            EXPECT_EQ(TextOf("BossRushWindow/Price/CostCount"), "100") << "the second bought";
        }
        if (!c.count.empty()) {
            EXPECT_EQ(TextOf("BossRushWindow/Attempts"), c.count);
        }
        Tap("BossRushWindow/BtnStart");
        EXPECT_EQ(Exists("SelectPartnerWindow"), c.chooses);
        if (!c.chooses) {
            EXPECT_TRUE(Exists("RollUpTipsWindow/=No attempt is left to buy today."));
        }
    }
    // The resume record is named by a user that this test never logged in.
    log.Take(BattleCache::kNoUserLine);
}

TEST_F(BossRushWindows, NothingStartsBeforeTheRecordsOfAReopeningCome)
{
    OpenOn(Bosses());
    EXPECT_EQ(TextOf(Boss(3, "time")), "12:00") << "the cave troll comes at noon";
    EXPECT_TRUE(Exists(Boss(3, "mask")));
    manager->Close(WindowIDsStatic::BossRushWindow());
    Settle();
    Open(WindowIDsStatic::BossRushWindow());
    Tap("BossRushWindow/BtnStart");
    EXPECT_FALSE(Exists("SelectPartnerWindow"));
}

TEST_F(BossRushWindows, AnEmptyPriceListSellsNoAttempt)
{
    RestartWith({}, {{"Global", "id,clint_value_1,clint_value_2\nBossRushBuyNum,2,\n"}});
    Connect();
    SceneObjectPool::sharedInstance();
    NetPlayer::Create();
    NetStage::Create();
    NetRole::Create();
    NetGuild::Create();
    NetBossRush::Create();
    RedPointSystem::Create();
    At(11 * kHour);
    OpenOn(Bosses(2));
    EXPECT_FALSE(Exists("BossRushWindow/Price"));
    EXPECT_EQ(TextOf("BossRushWindow/Attempts"), "No attempt is left to buy today.");
    Tap("BossRushWindow/BtnStart");
    EXPECT_FALSE(Exists("SelectPartnerWindow"));
    log.Take(BattleCache::kNoUserLine);
}

TEST_F(BossRushWindows, TheRankingsListTheBossesPlayersOrTheGuilds)
{
    auto troll = MakeShared<Msg::BossRushInfo>();
    troll->m_type = 1;
    troll->m_mapCfgId = 1;
    Open(WindowIDsStatic::BossRushRankWindow(), troll);
    EXPECT_EQ(TextOf("BossRushRankWindow/Tabs/#1/LabelOn"), "Ash Troll");
    EXPECT_EQ(TextOf("BossRushRankWindow/Tabs/#3/LabelOff"), "Cave Troll");
    const auto asked = TakeSent<Wire::U2G_BossRushBossRank>();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().type, 1);
    Receive(Wire::G2U_BossRushBossRank{.type = 1,
                                       .rank = {{.code = 9, .name = "Ivy", .score = 500},
                                                {.code = kCode, .name = "Me", .score = 500},
                                                {.code = 3, .name = "Oak", .score = 800}}});
    Settle();
    EXPECT_EQ(TextOf("BossRushRankWindow/Ranks/Viewport/Content/#1/PlayerName"), "Oak");
    EXPECT_EQ(TextOf("BossRushRankWindow/Ranks/Viewport/Content/#2/PlayerName"), "Ivy")
        << "a tie goes to the lower code";
    EXPECT_EQ(TextOf("BossRushRankWindow/Mine/Rank"), "3");
    EXPECT_EQ(TextOf("BossRushRankWindow/Ribbon/Title"), "Damage ranking");
    EXPECT_FALSE(Exists("BossRushRankWindow/Empty"));
    Screenshot("boss_rush_ranking");

    Tap("BossRushRankWindow/Tabs/#2");
    EXPECT_EQ(TextOf("BossRushRankWindow/Tabs/#2/LabelOn"), "Moor Ogre") << "the tab chosen keeps its boss's name";
    // Until the ogre's ranking comes, the troll's rows are gone and the list says neither that it is empty nor more.
    EXPECT_FALSE(Exists("BossRushRankWindow/Ranks/Viewport/Content/#1"));
    EXPECT_FALSE(Exists("BossRushRankWindow/Empty"));
    EXPECT_TRUE(Exists("BossRushRankWindow/Area/Waiting"));
    const auto ogre = TakeSent<Wire::U2G_BossRushBossRank>();
    ASSERT_EQ(ogre.size(), 1U);
    EXPECT_EQ(ogre[0].type, 2);
    Receive(Wire::G2U_BossRushBossRank{.type = 2});
    Settle();
    EXPECT_TRUE(Exists("BossRushRankWindow/Empty"));
    EXPECT_EQ(TextOf("BossRushRankWindow/Mine/Rank"), "Not ranked");

    manager->Close(WindowIDsStatic::BossRushRankWindow());
    Settle();
    Open(WindowIDsStatic::BossRushRankWindow());
    EXPECT_EQ(TakeSent<Wire::U2G_BossRushGuildRank>().size(), 1U);
    EXPECT_FALSE(Exists("BossRushRankWindow/Tabs"));
    Receive(Wire::G2U_BossRushGuildRank{});
    Settle();
    EXPECT_EQ(TextOf("BossRushRankWindow/Ribbon/Title"), "Guild ranking");
    EXPECT_TRUE(Exists("BossRushRankWindow/Empty"));
}

TEST_F(BossRushWindows, AGoneBossOffersItsBoxWhileItsRewardWaitsAndShowsItKilledOtherwise)
{
    At(13 * kHour);
    const struct {
        int32_t dayReward;
        bool box, kill;
    } cases[] = {{0, false, true}, {2001, true, false}, {Msg::kClaimedProgress, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dayReward);
        // The ogre has gone for the day. The cave troll, still here, is given a reward too: only a gone boss offers it.
        OpenOn({{.type = 1, .mapCfgId = 1},
                {.type = 2, .mapCfgId = 2, .dayReward = c.dayReward},
                {.type = 3, .mapCfgId = 3, .dayReward = 2001}});
        EXPECT_EQ(Exists(Boss(2, "box")), c.box);
        EXPECT_EQ(Exists(Boss(2, "kill")), c.kill);
        EXPECT_FALSE(Exists(Boss(3, "box"))) << "a boss still here has no box to claim";
        EXPECT_FALSE(Exists(Boss(3, "kill")));
        manager->Close(WindowIDsStatic::BossRushWindow());
        Settle();
    }
}

TEST_F(BossRushWindows, ABossToComeCountsDownToItsHourAndSaysNothingMoreOnceItIsHere)
{
    // The troll and the ogre go at noon, when the cave troll comes.
    Testing::LoadSampleTables(
        {{"BossRush", "id,challenge_num,time_start,duration\n1,2,0,720\n2,2,0,720\n3,2,720,720\n"}});
    At(12 * kHour - 65);
    OpenOn(Bosses());
    Tap(Boss(3, "_bg"));
    RunSeconds(5.05);
    EXPECT_TRUE(TextOf("BossRushWindow/Stage/State").starts_with("Arrives in 1m "))
        << TextOf("BossRushWindow/Stage/State");
    EXPECT_FALSE(Exists("BossRushWindow/BtnStart"));
    manager->Close(WindowIDsStatic::BossRushWindow());
    Settle();

    // At its hour it is the first boss still here, shown as the day's bosses come.
    Open(WindowIDsStatic::BossRushWindow());
    At(12 * kHour);
    Day(Bosses());
    EXPECT_EQ(TextOf("BossRushWindow/Stage/Name"), "Cave Troll");
    EXPECT_EQ(TextOf("BossRushWindow/Stage/State"), "");
    EXPECT_TRUE(Exists("BossRushWindow/BtnStart"));
}

TEST_F(BossRushWindows, AtItsHourABossToComeIsNeverSaidToArriveInNoTime)
{
    // The troll, first of the list, comes at noon. Its countdown is written again every 5 s, its state looked at again
    // every second.
    Testing::LoadSampleTables(
        {{"BossRush", "id,challenge_num,time_start,duration\n1,2,720,720\n2,2,0,720\n3,2,0,720\n"}});
    At(12 * kHour - 60);
    OpenOn(Bosses());
    constexpr std::string_view kState = "BossRushWindow/Stage/State";
    constexpr double kFrame = 0.3;
    // What the countdown says once written with the server's clock at `secondOfDay`. The frames find the one in which
    // it is written, as the clock runs and the words change; the seventeenth after it is the next such frame.
    const auto writtenAt = [this, kState](int32_t secondOfDay) {
        At(12 * kHour - 60);
        const std::string before = TextOf(kState);
        for (int frame = 0; frame < 30 && TextOf(kState) == before; ++frame) {
            runtime->RunFrame(kFrame);
        }
        At(12 * kHour - 6);
        for (int frame = 1; frame < 17; ++frame) {
            runtime->RunFrame(kFrame);
        }
        // The server counts whole seconds of the clock: one may pass within the frame.
        const float now = Engine::Time::unscaledNow();
        At(secondOfDay - (Engine::ToInt32(static_cast<double>(now) + kFrame) - Engine::ToInt32(now)));
        runtime->RunFrame(kFrame);
        return TextOf(kState);
    };
    EXPECT_EQ(writtenAt(12 * kHour - 1), "Arrives in 1s");
    EXPECT_NE(writtenAt(12 * kHour), "Arrives in 0s");
    RunSeconds(1.2);
    EXPECT_EQ(TextOf(kState), "") << "here";
    EXPECT_TRUE(Exists("BossRushWindow/BtnStart"));
}

TEST_F(BossRushWindows, EachBossShowsItsHourOnlyBeforeItComesAndIsFoughtOnlyWhileItIsHere)
{
    // At 11:00 the troll and the ogre are here and the cave troll comes at noon; at 13:00 the ogre has gone.
    struct Case {
        int32_t at, boss;
        std::string_view time;
        bool mask, fights, gone;
    };
    // None has a reward waiting: a gone one is marked killed.
    for (const Case& c : {Case{11, 1, "", false, true, false}, Case{11, 2, "", false, true, false},
                          Case{11, 3, "12:00", true, false, false}, Case{13, 2, "", true, false, true},
                          Case{13, 3, "", false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.at << ":00, boss " << c.boss);
        At(c.at * kHour);
        OpenOn(Bosses());
        EXPECT_EQ(TextOf(Boss(c.boss, "time")), c.time);
        EXPECT_EQ(Exists(Boss(c.boss, "mask")), c.mask);
        EXPECT_EQ(Exists(Boss(c.boss, "kill")), c.gone);
        EXPECT_FALSE(Exists(Boss(c.boss, "box")));
        Tap(Boss(c.boss, "_bg"));
        EXPECT_EQ(Exists("BossRushWindow/BtnStart"), c.fights);
        EXPECT_EQ(Exists("BossRushWindow/Stage/Gone"), c.gone);
        manager->Close(WindowIDsStatic::BossRushWindow());
        Settle();
    }
}

TEST_F(BossRushWindows, AtItsEndABossesHealthIsWrittenNoneByTheCountdownsOwnRefresh)
{
    // The troll, first of the list, is here for the minute before noon; the ogre comes at one.
    Testing::LoadSampleTables(
        {{"BossRush", "id,challenge_num,time_start,duration\n1,2,719,1\n2,2,780,60\n3,2,780,60\n"}});
    At(12 * kHour - 55);
    OpenOn(Bosses());
    constexpr std::string_view kHealth = "BossRushWindow/Stage/Health/HealthText";
    constexpr std::string_view kState = "BossRushWindow/Stage/State";
    // Frames of 0.3 s: the countdown is written again on the seventeenth frame after it was (5.1 s), the health on the
    // fourth (1.2 s). Each moment is found by what it changes while the clock runs.
    constexpr double kFrame = 0.3;
    int32_t frames = 0;
    const auto step = [this, &frames] {
        runtime->RunFrame(kFrame);
        ++frames;
    };
    const auto stepUntilChanged = [&step](std::string_view node) {
        const std::string before = TextOf(node);
        for (int frame = 0; frame < 20 && TextOf(node) == before; ++frame) {
            step();
        }
        return TextOf(node) != before;
    };
    Node("BossRushWindow/Bosses/#2")->GetComponent<Toggle>()->SetOn(true);
    ASSERT_TRUE(stepUntilChanged(kState));
    const int32_t written = frames;
    Node("BossRushWindow/Bosses/#1")->GetComponent<Toggle>()->SetOn(true);
    ASSERT_TRUE(stepUntilChanged(kHealth));
    const int32_t healthWritten = frames;
    // The countdown's next writing that is not also the health's.
    int32_t end = written + 17;
    if ((end - healthWritten) % 4 == 0) {
        end += 17;
    }
    // The server counts whole seconds of the clock: one may pass within a frame.
    const auto at = [](int32_t secondOfDay) {
        const float now = Engine::Time::unscaledNow();
        At(secondOfDay - (Engine::ToInt32(static_cast<double>(now) + kFrame) - Engine::ToInt32(now)));
    };
    while (frames < end - 1) {
        at(12 * kHour - 1);
        step();
    }
    EXPECT_EQ(TextOf(kHealth), "1.67%") << "a second of its minute is left";
    at(12 * kHour);
    step();
    EXPECT_EQ(TextOf(kHealth), "0%");
}

} // namespace
} // namespace TansyGame
