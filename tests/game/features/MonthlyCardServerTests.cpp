/*
 * Buys monthly cards through the client's activity manager against the development server, and
 * checks what the player then sees: the tip of a refusal, the diamonds and days left, and the
 * energy cap added. `Buy` lets the server answer before it returns, so the lines after it read the
 * client's managers as that answer left them. Time passes in two steps: a test advances
 * `Engine::Clock`, then calls `HearTheTime`, which carries the server's time to the game.
 */
#include "devserver/wire/ActivityWire.h"
#include "engine/core/Clock.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/net/GameTime.h"
#include "game/signals/ItemSignals.h"
#include "game/signals/MonthlyCardSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/system/Language.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;

namespace {

constexpr int32_t kDiamonds = 202;
// In seconds, the unit of both the clock's advances and the time left of a card.
constexpr int32_t kDay = 86400;
/// The adventurer's card: 300 diamonds for 30 days of 20 more energy at most, bought again with 5 days left or fewer.
constexpr int32_t kAdventurer = 2;
/// The supply card: 120 diamonds.
constexpr int32_t kSupply = 4;

/// The monthly cards on the development server, on the sample's tables, for a new player.
class MonthlyCardServerTest : public ManagerTest {
protected:
    // Tables come first, then the managers, and the login last, so that what the server sends at
    // login finds the managers there. A derived fixture adds its own tables through `tables`,
    // since they must be in place before the login.
    explicit MonthlyCardServerTest(const InlineTables& tables = {})
    {
        LoadSampleTables(tables);
        NetPlayer::Create();
        NetItem::Create();
        NetActivityManager::Create();
        LogIn();
    }
    ~MonthlyCardServerTest() override
    {
        NetActivityManager::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    /// The game hears the server's time, as the heartbeats bring it.
    void HearTheTime()
    {
        // Needed again after each advance of the clock: until then the game still counts a card's
        // days from the time it last heard.
        int32_t now = 0;
        OnServer([&now](DevServer::Player& player) { now = player.now(); });
        GameTime::SetServerTime(now);
    }
    void Buy(int32_t card)
    {
        NetActivityManager::sharedInstance().RequestMonthlyCardBuy(card);
        Exchange();
    }
    static int32_t Diamonds() { return NetItem::sharedInstance().GetItemNumByID(kDiamonds); }
    static int32_t DaysLeft(int32_t card)
    {
        // The division drops a day begun: 34 days and 60 seconds give 34, and one second less than
        // a day gives 0.
        return NetActivityManager::sharedInstance().GetMonthCardLeftTime(card) / kDay;
    }
    static int32_t EnergyCapAdded()
    {
        return NetPlayer::sharedInstance().playerData().GetMonthlyEffectByType(MonthCardAddEffect::EnergyMax);
    }
};

TEST_F(MonthlyCardServerTest, EveryRefusedCardIsToldInThePlayersLanguage)
{
    // Enough for the adventurer's card and not for the supply card after it: 400 - 300 leaves 100,
    // short of 120.
    GiveOnServer(kDiamonds, 400);
    ShownTips tips;
    struct Case {
        OrvenKit::Language language;
        int32_t card;
        std::string_view tip;
    };
    using enum OrvenKit::Language;
    // In turn, with 400 diamonds: the adventurer's card takes 300 of them.
    const Case cases[] = {
        {en, 9, "There is no such card."},
        {en, kAdventurer, ""},
        {en, kAdventurer, "The card still runs for a while: renew it nearer its end."},
        {en, kSupply, "You cannot afford the card."},
        {zh, kSupply, "货币不足，无法购买月卡"},
        {zh, kAdventurer, "月卡剩余时间充足，临近到期时再续费"},
        {zh, 9, "月卡不存在"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.card << ": " << c.tip);
        // Set before the purchase, since the tip is put into words while `Buy` takes in the
        // answer.
        DBConfig::Language::SetCurrent(c.language);
        Buy(c.card);
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
    }
    EXPECT_EQ(Diamonds(), 100) << "only the card bought is paid";

    // A result that no refusal stands for shows nothing, and is logged.
    Receive(DevServer::Wire::G2U_MonthlyCardBuyResult{.id = kAdventurer, .result = -4});
    EXPECT_THAT(tips.Take(), testing::IsEmpty());
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(NetActivityManager::kCardRefusedLine, -4)), 1);
}

TEST_F(MonthlyCardServerTest, ABoughtCardRunsThirtyDaysAndIsRenewedNearItsEnd)
{
    HearTheTime();
    int32_t bought = 0;
    int32_t coins = 0;
    Sig().MonthlyCard.MonthlyCardBuy.Add(this, [&bought] { ++bought; });
    Sig().Item.CoinChange.Add(this, [&coins] { ++coins; });
    GiveOnServer(kDiamonds, 300);
    Buy(kAdventurer);
    EXPECT_EQ(Diamonds(), 0);
    EXPECT_EQ(DaysLeft(kAdventurer), 30);
    EXPECT_EQ(EnergyCapAdded(), 20);
    EXPECT_EQ(bought, 2) << "by the cards told, and by the answer";
    // At least one, as the count of coin changes is not what matters here: the gift of diamonds
    // may raise it as well as the price.
    EXPECT_GE(coins, 1);

    // Four days and a little before its end it may be bought again, for 30 days more.
    Engine::Clock::Advance(26 * kDay - 60);
    HearTheTime();
    GiveOnServer(kDiamonds, 300);
    Buy(kAdventurer);
    EXPECT_EQ(Diamonds(), 0);
    // The 4 days and 60 seconds still left are kept and 30 days added, which `DaysLeft` rounds
    // down to 34.
    EXPECT_EQ(DaysLeft(kAdventurer), 34);

    // The server keeps it; run out, it grants nothing more.
    LogIn();
    EXPECT_EQ(DaysLeft(kAdventurer), 34);
    EXPECT_EQ(EnergyCapAdded(), 20);
    Engine::Clock::Advance(35 * kDay);
    HearTheTime();
    LogIn();
    EXPECT_EQ(DaysLeft(kAdventurer), 0);
    EXPECT_EQ(EnergyCapAdded(), 0);
}

TEST_F(MonthlyCardServerTest, ACardIsRenewedWithExactlyItsFiveDaysLeftAndNotASecondBefore)
{
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    HearTheTime();
    GiveOnServer(kDiamonds, 900);
    Buy(kAdventurer);
    ShownTips tips;
    // Leaves 5 days and 1 second of the 30 days, one second too many to renew.
    Engine::Clock::Advance(25 * kDay - 1);
    HearTheTime();
    Buy(kAdventurer);
    EXPECT_EQ(tips.Take(), ShownTips::Only("The card still runs for a while: renew it nearer its end."));
    EXPECT_EQ(Diamonds(), 600);

    // Now exactly 5 days are left, which is within the limit. The renewal takes 600 to 300
    // diamonds and makes 5 + 30 = 35 days.
    Engine::Clock::Advance(1);
    HearTheTime();
    Buy(kAdventurer);
    EXPECT_THAT(tips.Take(), testing::IsEmpty());
    EXPECT_EQ(Diamonds(), 300);
    EXPECT_EQ(DaysLeft(kAdventurer), 35);
}

TEST_F(MonthlyCardServerTest, ACardWhoseAnswerWasLostIsShownAsTheServerHoldsItAndPaidOnce)
{
    HearTheTime();
    GiveOnServer(kDiamonds, 150);
    // Asked without `Buy`, whose `Exchange` would bring the answer in before it could be lost.
    NetActivityManager::sharedInstance().RequestMonthlyCardBuy(kSupply);
    LoseAnswersAndResume();
    Exchange();
    // Paid once: 150 - 120 = 30.
    EXPECT_EQ(Diamonds(), 30);
    EXPECT_EQ(DaysLeft(kSupply), 30);
}

/// Beside the sample's cards, one bought with money, whose recharge offer is 1001.
class MonthlyCardOfMoney : public MonthlyCardServerTest {
protected:
    static constexpr int32_t kBoughtWithMoney = 6;
    // The row goes up to the base fixture, which loads it with the sample's tables before the
    // login. Its first column is the id, 6, and its `cost_value` is the offer, 1001.
    MonthlyCardOfMoney()
        : MonthlyCardServerTest({{"MonthlyCard/money", "id,name,des,cost_type,cost_value,renewal_time,services\n"
                                                       "6,3700550,3700551 3700552,0,1001,5,4 20\n"}})
    {}
};

TEST_F(MonthlyCardOfMoney, ACardBoughtWithMoneyIsNotSoldForNothing)
{
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    HearTheTime();
    ShownTips tips;
    Buy(kBoughtWithMoney);
    // The same words as for an id that no card has, so the game is told nothing of a price in
    // money.
    EXPECT_EQ(tips.Take(), ShownTips::Only("There is no such card."));
    EXPECT_EQ(DaysLeft(kBoughtWithMoney), 0);
    EXPECT_EQ(EnergyCapAdded(), 0);
}

} // namespace
