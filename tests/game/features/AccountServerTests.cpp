/*
 * Drives the game's account requests (names, gift codes, preview rewards, tester orders, flags and
 * portraits) against the development server and checks the answers on both sides. The fixture
 * creates the game's managers, logs in and gathers result codes from five kinds of answer into one
 * list. A test sends requests through a manager, lets `Results` or `Exchange` carry the messages,
 * then compares the codes with what the game now holds. `OnServer` reads or changes the server's
 * state directly, and some such changes reach the game only at the next `LogIn`. Time moves by
 * `Engine::Clock::Advance`, so the cases of one table build on the waits before them.
 */
#include "devserver/game/features/Head.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/realm/Player.h"
#include "devserver/game/realm/Saved.h"
#include "devserver/wire/PlayerWire.h"
#include "engine/core/Clock.h"
#include "game/features/ManagerTest.h"
#include "game/features/lobby/NetGM.h"
#include "game/features/lobby/NetMainMenu.h"
#include "game/features/player/NetHead.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/GmMessages.h"
#include "game/messages/HeadMessages.h"
#include "game/messages/MainMenuMessages.h"
#include "game/messages/PlayerMessages.h"
#include "game/net/NetMessageReg.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/system/Language.h"
#include "support/engine/LogLines.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <limits>
#include <string>
#include <utility>

using namespace TansyGame;
using namespace Testing;
using testing::Contains;
using testing::ElementsAre;

namespace {

constexpr int32_t kGold = 201;
// The tester orders further down spell this id out in their text, as in "202 30", so the two have
// to agree.
constexpr int32_t kDiamonds = 202;
// Seconds, the unit in which the clock is advanced.
constexpr int32_t kMinute = 60;

/// What the account's own windows ask of the development server, on the sample's tables: names of weighted length
/// 2 to 16, renames that cost 50 diamonds an hour apart, the gift codes BRIGHTMOOR (100 diamonds and 1000 gold) and
/// WELCOME (50 diamonds), and the preview's rewards of menus 100034 (stage 1002 cleared), 100033 (level 8) and
/// 100045 (the third day).
/// Saved as the server saves them.
struct NameBook {
    // Maps a name to the user id of the player who holds it. A name that is absent is free to
    // take.
    std::map<std::string, int64_t> owners;
    SAVED(NameBook, owners);
};

// Level 0, the default, is an ordinary account whose orders are refused. The orders test writes 2
// here to turn the same account into a tester's.
struct GmRecord {
    int32_t level = 0;
    SAVED(GmRecord, level);
};

// Base of all the fixtures here. A derived fixture only passes other tables or another time zone
// to the constructor, because the login already happens there and a test body would be too late to
// change them.
class AccountServerTest : public ManagerTest {
protected:
    /// `timeZone` is the server's, in seconds east of UTC.
    explicit AccountServerTest(const InlineTables& tables = {}, int32_t timeZone = 0)
    {
        // Set before `Start`, whose login begins the account's first day, so that the days are
        // counted in this zone from the beginning.
        realmOptions.timeZone = timeZone;
        Start(tables);
    }
    ~AccountServerTest() override
    {
        // The reverse of the order of creation in `Start`. This body runs before `replies` and
        // `results` are destroyed, so the managers go while those members still exist.
        NetGM::Destroy();
        NetMainMenu::Destroy();
        NetHead::Destroy();
        NetStage::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

private:
    void Start(const InlineTables& tables)
    {
        // The tables come first, so that the managers and the login find their rows already
        // loaded.
        LoadSampleTables(tables);
        NetPlayer::Create();
        NetItem::Create();
        NetStage::Create();
        NetHead::Create();
        NetMainMenu::Create();
        NetGM::Create();
        // All five handlers append to the same vector, so a test sees the codes in order of
        // arrival but not which kind of answer each came from. They are bound before the login so
        // that no later answer is missed.
        replies.Bind([this](const Msg::G2U_SetNameResult& msg) { results.push_back(msg.m_result); });
        replies.Bind([this](const Msg::G2U_UseActivationCodeResult& msg) { results.push_back(msg.m_result); });
        replies.Bind([this](const Msg::G2U_MainMenuRewardResult& msg) { results.push_back(msg.m_result); });
        replies.Bind([this](const Msg::G2U_PayAttentionToReward& msg) { results.push_back(msg.m_result); });
        replies.Bind([this](const Msg::G2U_GmOrderResult& msg) { results.push_back(msg.m_result); });
        LogIn();
    }

protected:
    /// The results since the last call.
    std::vector<int32_t> Results()
    {
        // Carries the waiting requests and answers. Codes that arrived in an earlier `Exchange` or
        // a resume and were not yet collected are returned too, ahead of the new ones.
        Exchange();
        // Returns the gathered codes and leaves the member empty, so that the next call starts
        // afresh.
        return std::exchange(results, {});
    }

    // This and `Held` read the game's copy, not the server's record, so a check on them also
    // proves that the server's change was told to the game.
    static PlayerData& player() { return NetPlayer::sharedInstance().playerData(); }
    static int32_t Held(int32_t item) { return NetItem::sharedInstance().GetItemNumByID(item); }

    NetMessageReg replies;
    std::vector<int32_t> results;
};

TEST_F(AccountServerTest, TheFirstNameIsFreeAndLaterOnesCostDiamondsAndWait)
{
    // Enough for one paid rename and no more: 60 - 50 leaves 10, which is what the last case needs
    // in order to fail for want of diamonds.
    GiveOnServer(kDiamonds, 60);
    NetPlayer& net = NetPlayer::sharedInstance();
    struct Case {
        std::string_view name;
        int32_t waitMinutes;
        int32_t result;
        int32_t diamondsAfter;
    };
    // The waits add up. The free name is taken at minute 0, the tries at 0 and 59 fall inside the
    // hour, and one more minute makes exactly 60, which is allowed. The two names refused with -1
    // start no cool-down, since the free name follows them without a wait. Code -3 stands for both
    // the cool-down and too few diamonds.
    const Case cases[] = {
        {"A", 0, -1, 60},                  // too short
        {"龙骑士龙骑士龙骑士", 0, -1, 60}, // 18 by weight
        {"龙骑士Wren", 0, 0, 60},          // the first name, free
        {"Robin", 0, -3, 60},              // inside the cool-down
        {"Robin", 59, -3, 60},             // its last minute
        {"Robin", 1, 0, 10},               // paid at the hour's end
        {"Jay", 61, -3, 10},               // too few diamonds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Clock::Advance(c.waitMinutes * kMinute);
        net.ReqSetName(c.name);
        EXPECT_THAT(Results(), ElementsAre(c.result));
        EXPECT_EQ(Held(kDiamonds), c.diamondsAfter);
    }
    EXPECT_EQ(player().name(), "Robin");
    EXPECT_EQ(player().reName, "Robin");
    // Looks in the server's own book, because the game is not told which names are free.
    OnServer([](DevServer::Player& server) {
        EXPECT_EQ(server.World().State<NameBook>().owners.count("龙骑士Wren"), 0U) << "the name left is free again";
    });

    EXPECT_GT(net.lastRenameTime, 0) << "the record tells when";

    // Another player's name is taken, however rich the player.
    GiveOnServer(kDiamonds, 100);
    // Gets past the cool-down, and the diamonds given just before cover the price, so that only
    // the name's owner can be the reason for the refusal. The 10 left and the 100 given stay
    // untouched at 110.
    Engine::Clock::Advance(61 * kMinute);
    // Any id other than the player's own will do, so one above it serves as the other owner.
    OnServer([](DevServer::Player& server) { server.World().State<NameBook>().owners["Lark"] = server.userId() + 1; });
    net.ReqSetName("Lark");
    EXPECT_THAT(Results(), ElementsAre(-2));
    EXPECT_EQ(Held(kDiamonds), 110);
}

TEST_F(AccountServerTest, ARenameWhoseAnswerWasLostIsToldAgainAfterTheResumeAndPaidOnce)
{
    GiveOnServer(kDiamonds, 60);
    NetPlayer& net = NetPlayer::sharedInstance();
    // Uses up the free first name, so that the rename under test is one that costs 50 diamonds: 60
    // becomes 10 if it is paid once.
    net.ReqSetName("Wren");
    EXPECT_THAT(Results(), ElementsAre(0));
    int32_t told = 0;
    // Subscribed after the first rename, so that one is not counted. `told` is declared earlier
    // and therefore outlives the subscription whose handler writes to it.
    const Engine::Subscription heard = Sig().Player.UpdatePlayerInfo.Subscribe([&told] { ++told; });
    Engine::Clock::Advance(61 * kMinute);
    net.ReqSetName("Robin");
    LoseAnswersAndResume();
    EXPECT_EQ(told, 1) << "the windows hear of the name";
    EXPECT_EQ(player().reName, "Robin");
    EXPECT_EQ(Held(kDiamonds), 10);
    // The answer told again, and a rename asked for again, which the game does not send by itself, waits for the
    // cool-down.
    net.ReqSetName("Robin");
    // The 0 is the lost answer, told again by the resume and still uncollected. The -3 belongs to
    // the request just sent, which falls inside the new cool-down.
    EXPECT_THAT(Results(), ElementsAre(0, -3));
    EXPECT_EQ(Held(kDiamonds), 10);
    // A later resume, with no rename on its link, tells none.
    LoseAnswersAndResume();
    EXPECT_EQ(told, 1);
}

// A win whose answers were lost on the way: the resume tells the level and experience that it brought.
TEST_F(AccountServerTest, TheResumeTellsTheLevelAndExperienceThatALostAnswerBrought)
{
    NetStage& stages = NetStage::sharedInstance();
    stages.SetSelectedMapId(1001);
    stages.RequestMainStageBegin();
    // Delivers the answer to the beginning of the stage first, so that only what follows the end
    // of the stage is lost.
    Exchange();
    const int32_t level = player().level;
    const int32_t exp = player().exp;
    stages.RequestMainStageEnd(1001, 30, 1, {});
    LoseAnswersAndResume();
    DevServer::PlayerRecord record;
    // Copies the record out, so that the server's values can be compared with the game's after the
    // visit.
    OnServer([&record](DevServer::Player& server) { record = DevServer::Record(server); });
    // Without a change on the server, the two checks below would pass even if the resume told
    // nothing, so the test stops here in that case.
    ASSERT_NE(std::pair(record.level, record.exp), std::pair(level, exp)) << "the win brought experience";
    EXPECT_EQ(player().level, record.level);
    EXPECT_EQ(player().exp, record.exp);
}

// Covers both ways to the tip. With the answer delivered, the tip shows in the `Exchange` and the
// repeated answer must not add a second. With the answer lost, the repeated one is the only chance
// to show it. Either way exactly one tip is taken per rename.
TEST_F(AccountServerTest, ARenameShowsItsTipOnceThoughTheResumeTellsItsAnswerAgain)
{
    ShownTips tips;
    // The first name is free and the other two cost 50 each, so 100 would do and the price never
    // stands in the way.
    GiveOnServer(kDiamonds, 200);
    struct Case {
        std::string_view name;
        bool answerLost;
    };
    for (const Case& c : {Case{"Wren", false}, Case{"Robin", true}, Case{"Lark", false}}) {
        SCOPED_TRACE(c.name);
        Engine::Clock::Advance(61 * kMinute);
        NetPlayer::sharedInstance().ReqSetName(c.name);
        if (!c.answerLost) {
            Exchange();
        }
        // The link goes down after the rename, and the resumed session is told its answer again.
        LoseAnswersAndResume();
        EXPECT_THAT(tips.Take(), ElementsAre("改名成功。"));
        EXPECT_EQ(player().name(), c.name);
    }
}

TEST_F(AccountServerTest, AGiftCodeIsRedeemedOnceAndOnlyWhenTheBagHasRoom)
{
    NetPlayer& net = NetPlayer::sharedInstance();
    net.RequestUseActivationCode("NOSUCHCODE");
    EXPECT_THAT(Results(), ElementsAre(-1));
    EXPECT_EQ(log.Take(LoggedWords<Msg::ActivationCodeRefusal>(Msg::ActivationCodeRefusal::kUnknownCode)), 1);

    net.RequestUseActivationCode("BRIGHTMOOR");
    EXPECT_THAT(Results(), ElementsAre(0));
    EXPECT_EQ(Held(kDiamonds), 100);
    EXPECT_EQ(Held(kGold), 1000);

    net.RequestUseActivationCode("BRIGHTMOOR");
    EXPECT_THAT(Results(), ElementsAre(-5));
    // The log is checked beside the code: one line for each refusal, and the diamonds stay at 100
    // because the second try gives nothing.
    EXPECT_EQ(log.Take(LoggedWords<Msg::ActivationCodeRefusal>(Msg::ActivationCodeRefusal::kCodeUsed)), 1);
    EXPECT_EQ(Held(kDiamonds), 100);
}

// Hands the answers to the game directly instead of asking for codes, so that refusals can be
// checked without gift codes that bring them about. The tip follows the language set, while the
// logged words are the same in each.
TEST_F(AccountServerTest, EveryRefusedGiftCodeHasItsTipInThePlayersLanguage)
{
    ShownTips tips;
    struct Case {
        OrvenKit::Language language;
        int8_t result;
        std::string_view tip;
    };
    const Case cases[] = {
        {OrvenKit::Language::en, -1, "Type a valid gift code."},
        {OrvenKit::Language::en, -3, "This code cannot be used yet."},
        {OrvenKit::Language::en, -4, "This code has expired."},
        {OrvenKit::Language::en, -6, "This code has been used as often as it can be."},
        {OrvenKit::Language::en, -7, "This code is not for this version of the game."},
        {OrvenKit::Language::en, -8, "You have used codes of this kind as often as you can."},
        {OrvenKit::Language::en, -10, "This code is not for players of your level."},
        {OrvenKit::Language::zh, -4, "该兑换码已过期"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.result});
        // Set before the answer arrives, because the tip is chosen when the answer is handled.
        DBConfig::Language::SetCurrent(c.language);
        Receive(DevServer::Wire::G2U_UseActivationCodeResult{c.result});
        EXPECT_THAT(tips.Take(), ElementsAre(c.tip));
        EXPECT_EQ(log.Take(LoggedWords<Msg::ActivationCodeRefusal>(c.result)), 1) << "the log keeps the server's words";
    }
}

/// The currencies' tab holds one kind.
class FullBagTest : public AccountServerTest {
protected:
    // Replaces the ItemBag table with one row whose `maxCell` is 1. The bag is then full as soon
    // as it holds a single kind of item.
    FullBagTest() : AccountServerTest({{"ItemBag", "id,name,showUI,maxCell\n1,0,0,1"}}) {}
};

TEST_F(FullBagTest, AGiftThatNeedsAnotherPlaceInTheBagIsRefused)
{
    // The gold takes the only place. WELCOME brings diamonds, a second kind, which would need
    // another, so the code is refused whole and no diamonds arrive.
    GiveOnServer(kGold, 5);
    NetPlayer::sharedInstance().RequestUseActivationCode("WELCOME");
    EXPECT_THAT(Results(), ElementsAre(-9));
    EXPECT_EQ(log.Take(LoggedWords<Msg::ActivationCodeRefusal>(Msg::ActivationCodeRefusal::kBagFull)), 1);
    EXPECT_EQ(Held(kDiamonds), 0);
}

TEST_F(AccountServerTest, APreviewRewardWaitsForItsConditionAndIsTakenOnce)
{
    NetMainMenu& menus = NetMainMenu::sharedInstance();
    struct Case {
        int32_t menuId;
        int32_t result;
    };
    // Nothing cleared, level 1, the first day; 100080 has no reward; 1 has no row.
    for (const Case& c : {Case{100034, -1}, Case{100033, -1}, Case{100045, -1}, Case{100080, -1}, Case{1, -1}}) {
        SCOPED_TRACE(c.menuId);
        menus.RequestGetReward(c.menuId);
        EXPECT_THAT(Results(), ElementsAre(c.result));
    }
    EXPECT_EQ(log.Take(LoggedWords<Msg::MainMenuRefusal>(Msg::MainMenuRefusal::kNotToBeClaimed)), 5);

    // Two days on, the arena's reward is there, once.
    Engine::Clock::Advance(2 * 24 * 3600);
    menus.RequestGetReward(100045);
    // Sent before the first answer is back, so the server itself has to refuse the second claim.
    // The game receives 0 and then -2, and the diamonds come once.
    menus.RequestGetReward(100045);
    EXPECT_THAT(Results(), ElementsAre(0, -2));
    EXPECT_EQ(log.Take(LoggedWords<Msg::MainMenuRefusal>(Msg::MainMenuRefusal::kClaimed)), 1);
    EXPECT_EQ(Held(kDiamonds), 100);
    // Only 100045 has been claimed, and its mark is the one read at 3. After the login below, 1
    // must still read false, so the marks are told apart and not merely set.
    EXPECT_TRUE(menus.CheckRewardGotState(3));

    // The next login tells it again, in its word and bit.
    LogIn();
    EXPECT_TRUE(menus.CheckRewardGotState(3));
    EXPECT_FALSE(menus.CheckRewardGotState(1));
}

TEST_F(AccountServerTest, APreviewRewardOpensAtExactlyItsStageItsLevelOrItsDay)
{
    NetMainMenu& menus = NetMainMenu::sharedInstance();
    struct Case {
        double wait;
        int32_t level, won, menuId, result, diamonds, gold;
        std::string_view what;
    };
    // 100034 opens with stage 1002 for 50 diamonds, 100033 at level 8 for 500 gold, 100045 on the second day after the
    // one on which the account was made for 100 diamonds. The driven clock starts at noon.
    const Case cases[] = {
        {0, 7, 0, 100033, -1, 0, 0, "level 7"},
        {0, 8, 0, 100033, 0, 0, 500, "level 8"},
        {0, 8, 1001, 100034, -1, 0, 0, "stage 1001 finished"},
        {0, 8, 1002, 100034, 0, 50, 0, "stage 1002 finished"},
        {36 * 3600 - 1, 8, 0, 100045, -1, 0, 0, "a second before the second day"},
        {1, 8, 0, 100045, 0, 100, 0, "the second day"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Clock::Advance(c.wait);
        // Written to the server's record before every case, so that experience won in an earlier
        // stage cannot shift the level that the case is about.
        OnServer([&c](DevServer::Player& server) { DevServer::Record(server).level = c.level; });
        if (c.won != 0) {
            NetStage::sharedInstance().SetSelectedMapId(c.won);
            NetStage::sharedInstance().RequestMainStageBegin();
            Exchange();
            NetStage::sharedInstance().RequestMainStageEnd(c.won, 30, 1, {});
            Exchange();
        }
        // Taken after the stage is finished, so that anything the win itself brought is left out
        // and the difference is the reward alone.
        const std::pair before(Held(kDiamonds), Held(kGold));
        menus.RequestGetReward(c.menuId);
        EXPECT_THAT(Results(), ElementsAre(c.result));
        if (c.result != 0) {
            EXPECT_EQ(log.Take(LoggedWords<Msg::MainMenuRefusal>(Msg::MainMenuRefusal::kNotToBeClaimed)), 1);
        }
        EXPECT_EQ(std::pair(Held(kDiamonds) - before.first, Held(kGold) - before.second),
                  std::pair(c.diamonds, c.gold));
    }
}

/// The account on a server eight hours east of UTC: it is made at 20:00 there, and each day turns at 16:00 in UTC.
class AccountEastOfUtcTest : public AccountServerTest {
protected:
    // An empty table list keeps the sample's tables. The offset is in seconds: 8 * 3600 is 28800.
    AccountEastOfUtcTest() : AccountServerTest({}, 8 * 3600) {}
};

TEST_F(AccountEastOfUtcTest, ADaysPlayedRewardOpensAtTheZonesMidnight)
{
    // 100045 opens on the second day after the one on which the account was made, for 100 diamonds: Friday there.
    struct Case {
        double wait;
        int32_t result, diamonds;
        std::string_view when;
    };
    // From 20:00 the first midnight is 4 hours away and the second 28. At that moment it is 16:00
    // on the following day in UTC, with only one midnight passed there, so a count of days in UTC
    // would still refuse the claim.
    const Case cases[] = {
        {0, -1, 0, "20:00 there"},
        {28 * 3600 - 1, -1, 0, "a second before its second midnight"},
        {1, 0, 100, "its second midnight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Engine::Clock::Advance(c.wait);
        const int32_t before = Held(kDiamonds);
        NetMainMenu::sharedInstance().RequestGetReward(100045);
        EXPECT_THAT(Results(), ElementsAre(c.result));
        EXPECT_EQ(Held(kDiamonds) - before, c.diamonds);
    }
    // Takes the lines of the two refusals above out of the log. Their number is not checked here.
    log.Take(LoggedWords<Msg::MainMenuRefusal>(Msg::MainMenuRefusal::kNotToBeClaimed));
}

TEST_F(AccountServerTest, APreviewRewardWhoseAnswerWasLostIsAnsweredAgainAfterTheResumeAndGivenOnce)
{
    NetMainMenu& menus = NetMainMenu::sharedInstance();
    Engine::Clock::Advance(2 * 24 * 3600);
    menus.RequestGetReward(100045);
    LoseAnswersAndResume();
    menus.RequestGetReward(100045);
    menus.RequestGetReward(100045);
    // Two codes for the two requests after the resume: the resume brought none by itself. The
    // first request gets the 0 of the claim already served, without a second gift, and the next is
    // refused.
    EXPECT_THAT(Results(), ElementsAre(0, -2)) << "answered as served, and refused after";
    EXPECT_EQ(log.Take(LoggedWords<Msg::MainMenuRefusal>(Msg::MainMenuRefusal::kClaimed)), 1);
    EXPECT_EQ(Held(kDiamonds), 100);
    EXPECT_TRUE(menus.CheckRewardGotState(3));
}

TEST_F(AccountServerTest, TheFollowRewardWaitsFromTheStartAndComesOnce)
{
    NetPlayer& net = NetPlayer::sharedInstance();
    EXPECT_TRUE(net.isAttentionTo());
    net.RequestPayAttentionToReward();
    // Both requests go out before an answer is back, so the second tests the server's own refusal:
    // 0, then -1, and 100 diamonds once.
    net.RequestPayAttentionToReward();
    EXPECT_THAT(Results(), ElementsAre(0, -1));
    EXPECT_FALSE(net.isAttentionTo());
    EXPECT_EQ(Held(kDiamonds), 100);
    LogIn();
    EXPECT_FALSE(net.isAttentionTo()) << "no longer told";
}

TEST_F(AccountServerTest, AFollowRewardWhoseAnswerWasLostIsNoLongerOfferedAfterTheResume)
{
    NetPlayer& net = NetPlayer::sharedInstance();
    net.RequestPayAttentionToReward();
    LoseAnswersAndResume();
    EXPECT_FALSE(net.isAttentionTo()) << "the resumed session is told it was taken";
    EXPECT_EQ(Held(kDiamonds), 100);
    net.RequestPayAttentionToReward();
    // Only one request follows the resume, yet there are two codes. The 0 came with the resume,
    // unlike with the preview reward, where it comes on asking again.
    EXPECT_THAT(Results(), ElementsAre(0, -1)) << "told as served, and refused after";
    EXPECT_EQ(Held(kDiamonds), 100);
}

TEST_F(AccountServerTest, DeletingThePlayerForgetsEverythingAndSignsOut)
{
    GiveOnServer(kDiamonds, 70);
    NetPlayer::sharedInstance().ReqSetName("Wren");
    Exchange();
    // Drops what earlier exchanges left, so that the message found below can only come from the
    // deletion. The kick-out has no handler in this fixture and is therefore looked for among the
    // unhandled messages.
    unhandled.clear();
    NetPlayer::sharedInstance().RequestClearData();
    Exchange();
    EXPECT_THAT(unhandled, Contains("G2U_KickOut"));
    // Logs in again after the kick-out. The 70 diamonds given before must not come back with the
    // account.
    LogIn();
    EXPECT_EQ(Held(kDiamonds), 0);
    EXPECT_EQ(player().reName, "");
}

TEST_F(AccountServerTest, OnlyATestersAccountHasItsOrdersCarriedOut)
{
    NetGM& gm = NetGM::sharedInstance();
    EXPECT_EQ(gm.GmLevel(), 0);
    gm.SendOrder(1, "202 30");
    EXPECT_THAT(Results(), ElementsAre(-1));

    OnServer([](DevServer::Player& server) { server.State<GmRecord>().level = 2; });
    // The game learns its level at login, so the change on the server shows in `GmLevel` only
    // after this.
    LogIn();
    EXPECT_EQ(gm.GmLevel(), 2);
    struct Case {
        int32_t type;
        std::string_view order;
        int32_t result;
    };
    // An order takes exactly its numbers: none of them a word, none missing or over, and a count above 0.
    const Case cases[] = {{1, "202 30", 0},    {1, "202", -2}, {1, "999 3", -2}, {1, "202 0", -2}, {1, "202 -4", -2},
                          {1, "202 x 30", -2}, {2, "5", 0},    {2, "many", -2},  {2, "6 7", -2},   {9, "", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        gm.SendOrder(c.type, c.order);
        EXPECT_THAT(Results(), ElementsAre(c.result));
    }
    EXPECT_EQ(Held(kDiamonds), 30);
    EXPECT_EQ(player().level, 5);
}

TEST_F(AccountServerTest, AFlagOfARegionThatIsNotOfferedLeavesTheOldOne)
{
    NetHead& heads = NetHead::sharedInstance();
    // Sets an accepted flag first, so that a refusal has something other than the starting value
    // to leave in place. The fixture gathers no code for flags, so the test watches the flag
    // itself.
    heads.RequestSetFlag(2);
    Exchange();
    EXPECT_EQ(heads.flagId(), 2);
    for (const int32_t refused : {8, 99}) {
        heads.RequestSetFlag(refused);
        Exchange();
        EXPECT_EQ(heads.flagId(), 2) << refused;
    }
}

/// Sixty-five portraits, none of them free, each at the place among the rows of its own number.
InlineTables SixtyFivePortraits()
{
    std::string heads = "id,type,type_index,unlock_type,unlock_value,hide\n";
    // One more than the 64 bits of a word, so that the last portrait has to go into a second one.
    // `type_index` equals the id, which puts portrait n at bit n - 1 counted through the words.
    for (int32_t id = 1; id <= 65; ++id) {
        heads += std::to_string(id) + ",1," + std::to_string(id) + ",2,5,0\n";
    }
    return {{"Head", heads}};
}

class PortraitServerTest : public AccountServerTest {
protected:
    PortraitServerTest() : AccountServerTest(SixtyFivePortraits()) {}
};

TEST_F(PortraitServerTest, TheSixtyFourthPortraitIsTheLastBitOfTheFirstWordAndTheNextTheFirstOfTheSecond)
{
    std::vector<OrvenKit::List<int64_t>> lists;
    // Bound after the fixture's own login, so the single list expected below is the one from the
    // login in this test.
    replies.Bind([&lists](const Msg::G2U_HeadList& msg) { lists.push_back(msg.m_list); });
    // Picks the edges: 1 is the lowest bit of the first word, 64 its highest and 65 the lowest of
    // the second.
    OnServer([](DevServer::Player& player) { player.State<DevServer::Portrait>().earned = {1, 64, 65}; });
    LogIn();
    ASSERT_EQ(lists.size(), 1U);
    // Bit 63 is the sign bit of a signed 64-bit word, so portrait 64 alone is the smallest
    // `int64_t`, and portrait 1 adds the lowest bit. Portrait 65 makes the second word 1.
    EXPECT_THAT(lists.back(), ElementsAre(std::numeric_limits<int64_t>::min() | 1, 1));
    NetHead& heads = NetHead::sharedInstance();
    EXPECT_TRUE(heads.GetHeadIsActive(64));
    // The neighbour below the sign bit was not earned. It would read as active if the negative
    // word were shifted or masked wrongly.
    EXPECT_FALSE(heads.GetHeadIsActive(63));
    EXPECT_TRUE(heads.GetHeadIsActive(65));
}

} // namespace
