/*
 * Checks when the red-point conditions answer 1, lit, or 0 for shops, gachas, equipment,
 * activities, patrols, challenges, chapter rewards and talents. The tests put server messages into
 * the managers, then call a check either bound to one thing through an SValue or with nil, when it
 * looks through what it covers by itself; the two forms can differ on the same state. Each fixture
 * loads its own small tables, creates the managers and destroys them in reverse order. Waits and
 * limits are tried on both sides of their edge.
 */
#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/GachaWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/PlayerWire.h"
#include "devserver/wire/ShopWire.h"
#include "devserver/wire/SideStageWire.h"
#include "devserver/wire/StageWire.h"
#include "devserver/wire/TalentWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/activities/NetGacha.h"
#include "game/features/growth/NetTalent.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/features/stages/NetStageChallenge.h"
#include "game/guides/IUnlock.h"
#include "game/guides/RedPointChecks.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/ShopMessages.h"
#include "game/net/GameTime.h"
#include "game/tables/ActivityShop.h"
#include "game/tables/ChallengeMaps.h"
#include "game/tables/Gacha.h"
#include "game/tables/MainAward.h"
#include "game/tables/Shop.h"
#include "game/tables/economy/VipEffect.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <array>

using namespace TansyGame;
using namespace TansyGame::RedPointChecks;
using namespace Testing;
using OrvenKit::SValue;

namespace {

// Times in the cases are offsets from this fixed moment, so no result depends on the machine's
// clock.
constexpr int32_t kNow = 1'700'000'000;

/// Helmets 11 (quality 2) and 12 (quality 3) fit slots 2 and 3; the amulet 13 fits slot 2 only; the ring 14 fits slots
/// 7 and 8, which open at player levels 10 and 20. Gachas 1 and 2 give a
/// free draw every 100 seconds, gacha 3 none. Gold-shop goods 5, listed, is free once, then once after an advert an
/// hour apart.
class RedPointChecksShopsTest : public ManagerTest {
protected:
    RedPointChecksShopsTest()
    {
        // EquipSlotUnlock keeps its levels in clint_value_2 and leaves clint_value_1 empty: 10
        // opens slot 7 and 20 opens slot 8. Slots 2 and 3 need no level here.
        LoadTables({{"Equip", "id,type,slot_use\n11,1,2 3\n12,1,2 3\n13,2,2\n14,3,7 8\n"},
                    {"Item", "id,quality\n11,2\n12,3\n13,1\n14,1\n"},
                    {"Gacha", "id,adv_1\n1,100\n2,100\n3,0\n"},
                    {"Shop", "id,type,free_num,ad_num,ad_CD,hide\n5,2,1,1,3600,1\n"},
                    {"Global", "id,clint_value_1,clint_value_2\nAfkTimeMin,10,\nEquipSlotUnlock,,10 20\n"}});
        GameTime::SetServerTime(kNow);
        NetActivityManager::Create();
        NetPlayer::Create();
        NetItem::Create();
        NetStage::Create();
        NetGacha::Create();
        NetShop::Create();
    }
    ~RedPointChecksShopsTest() override
    {
        NetShop::Destroy();
        NetGacha::Destroy();
        NetStage::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
        NetActivityManager::Destroy();
    }

    /// Owned pieces by id: 1 and 2 are helmets 11, 3 a helmet 12, 4 and 5 amulets.
    void Own()
    {
        Receive(Wire::G2U_ItemList{.equipList = {{.id = 1, .cfgId = 11},
                                                 {.id = 2, .cfgId = 11},
                                                 {.id = 3, .cfgId = 12},
                                                 {.id = 4, .cfgId = 13},
                                                 {.id = 5, .cfgId = 13}}});
    }
    // Each entry is a slot and then the id of an owned piece, so {2, 4} puts amulet 4 in slot 2.
    // The message carries the whole set, and what an earlier call put on is gone.
    void Wear(std::vector<Wire::EquipWepaon> worn) { Receive(Wire::G2U_PlayerData{.equipList = std::move(worn)}); }
    // Takes the id of an owned piece, not the table's id, so the item list has to be received
    // first.
    static SValue Piece(int64_t id) { return SValue::Ctor(NetItem::sharedInstance().GetEquip(id)); }
};

TEST_F(RedPointChecksShopsTest, TheFirstSlotThatHoldsThePiecesKindDecidesWhetherItIsWorthWearing)
{
    Own();
    struct Case {
        const char* worn;
        std::vector<Wire::EquipWepaon> slots;
        int32_t helmet, betterHelmet;
    };
    const Case cases[] = {
        {"nothing", {}, 1, 1},
        // Another kind in slot 2 and slot 3 empty: there is room.
        {"an amulet", {{2, 4}}, 1, 1},
        {"two amulets", {{2, 4}, {3, 5}}, 0, 0},
        // An equal helmet in slot 2 decides, though slot 3 is empty.
        {"a helmet", {{2, 1}}, 0, 1},
        {"the better helmet", {{2, 3}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worn);
        Wear(c.slots);
        // Piece 2 has the same quality as piece 1, so against it in slot 2 it is no gain, while
        // piece 3 has quality 3 against 2 and lights. Against itself in slot 2, piece 3 is no gain
        // either.
        EXPECT_EQ(CheckSlotEquip(Piece(2)), c.helmet);
        EXPECT_EQ(CheckSlotEquip(Piece(3)), c.betterHelmet);
    }
}

TEST_F(RedPointChecksShopsTest, OnlyAnOpenSlotMakesRoomOrDecides)
{
    // Two equal rings: 6 is the one put on, 7 the one asked about.
    Receive(Wire::G2U_ItemList{.equipList = {{.id = 6, .cfgId = 14}, {.id = 7, .cfgId = 14}}});
    struct Case {
        int32_t playerLevel;
        std::vector<Wire::EquipWepaon> slots;
        int32_t lit;
    };
    const Case cases[] = {
        {9, {}, 0},
        {10, {}, 1},
        // An equal ring in slot 7 decides once it is open, though slot 8 is empty; in a closed slot it is not looked
        // at.
        {20, {{7, 6}}, 0},
        {19, {{8, 6}}, 1},
    };
    // Level 9 opens neither ring slot, and level 10 opens slot 7, whose being empty is room
    // enough. At 19 the ring in slot 8 does not count, so the empty slot 7 still lights.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playerLevel << " " << c.slots.size());
        // The player's record that says what is worn says the level too.
        Wear(c.slots);
        NetPlayer::sharedInstance().playerData().level = c.playerLevel;
        EXPECT_EQ(CheckSlotEquip(Piece(7)), c.lit);
    }
}

TEST_F(RedPointChecksShopsTest, AFreeDrawComesBackAfterItsWaitAndTheFirstGachaIsNeverLookedAt)
{
    const auto gacha = [](int32_t id) { return SValue::Ctor(DBConfig::Gacha::Get(id)); };
    // Gachas 2 and 3 both have no draw on record; it is the wait of 0 in adv_1 that leaves gacha 3
    // without a free draw.
    EXPECT_EQ(CheckGachaFree(gacha(2)), 1) << "never drawn";
    EXPECT_EQ(CheckGachaFree(gacha(3)), 0) << "no free draw";
    struct Case {
        int32_t secondsAgo, lit;
    };
    // The wait counts as over at exactly 100 seconds.
    for (const Case& c : {Case{99, 0}, Case{100, 1}}) {
        SCOPED_TRACE(c.secondsAgo);
        Receive(Wire::G2U_GachaInfo{.infoList = {{.cfgId = 2, .singleFreeTime = kNow - c.secondsAgo}}});
        EXPECT_EQ(CheckGachaFree(gacha(2)), c.lit);
        // Gacha 1 has never been drawn, but only gacha 2 counts.
        EXPECT_EQ(CheckGachaFree(SValue::nil), c.lit);
    }
}

TEST_F(RedPointChecksShopsTest, FreeGoodsLightAgainWhenTheAdvertsCoolDownIsOver)
{
    struct Case {
        uint16_t bought;
        int32_t secondsAgo, lit;
    };
    const Case cases[] = {{0, 0, 1}, {1, 3599, 0}, {1, 3600, 1}, {2, 9000, 0}};
    // With nothing bought the free purchase lights at once. After one, the advert's 3600 seconds
    // must have passed: 3599 is too few and 3600 enough. After two, both purchases are used up and
    // no amount of time helps.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bought << " " << c.secondsAgo);
        Receive(Wire::G2U_ShopGoodsInfo{.normal = {{.cfgId = 5, .buyCount = c.bought, .time = kNow - c.secondsAgo}}});
        EXPECT_EQ(CheckGoldShopFree(SValue::Ctor(DBConfig::Shop::Get(5))), c.lit);
        EXPECT_EQ(CheckGoldShopFree(SValue::nil), c.lit);
        // Goods 5 have shop type 2, which the day's welfare does not look at, so it stays dark
        // even in the rows where the gold shop lights.
        EXPECT_EQ(CheckDayWelfareFree(SValue::nil), 0) << "another shop";
    }
}

TEST_F(RedPointChecksShopsTest, APatrolLightsOnceItsWholeMinutesReachTheMinimum)
{
    // A patrol's beginning is told in whole minutes, so kNow is rounded down: 1,700,000,000 / 60
    // gives 28,333,333, which is second 1,699,999,980. The offsets below count from there, not
    // from kNow.
    const int32_t begun = kNow / 60;
    struct Case {
        int32_t seconds;
        std::array<uint8_t, 4> gathered;
        int32_t lit;
    };
    // Anything gathered lights at once: the patrol's own rewards or any of its three drops.
    for (const Case& c : {Case{599, {0, 0, 0, 0}, 0}, Case{600, {0, 0, 0, 0}, 1}, Case{0, {1, 0, 0, 0}, 1},
                          Case{0, {0, 1, 0, 0}, 1}, Case{0, {0, 0, 1, 0}, 1}, Case{0, {0, 0, 0, 1}, 1}}) {
        // The casts to int make the trace print numbers; a uint8_t would be printed as a
        // character.
        SCOPED_TRACE(testing::Message() << c.seconds << " " << int{c.gathered[0]} << int{c.gathered[1]}
                                        << int{c.gathered[2]} << int{c.gathered[3]});
        Receive(Wire::G2U_StageMainPatrolInfo{.patrolBeginTime = begun,
                                              .patrolNormalCount = c.gathered[0],
                                              .patrolDrop1Count = c.gathered[1],
                                              .patrolDrop2Count = c.gathered[2],
                                              .patrolDrop3Count = c.gathered[3]});
        // Set in every round, as a row with a smaller offset has to move the clock back again.
        GameTime::SetServerTime(begun * 60 + c.seconds);
        EXPECT_EQ(CheckPatrolAward(SValue::nil), c.lit);
    }
}

} // namespace

namespace {

/// Helmets 21 and 22 (quality 2, rank 1) and 24 (rank 2) fit slot 2 and level up to 3, each level for 2 of item 501
/// and 1 of item 502. Amulet 25 (quality 2, rank 1) is worn in slot 3, and so is amulet 23. Helmet 21 combines from
/// three spares of its slot, quality and rank, each of which item 503 may stand in for; amulet 23 from two more 23s.
class RedPointChecksEquipmentTest : public ManagerTest {
protected:
    RedPointChecksEquipmentTest()
    {
        // A level's cost row has the id group_lv * 1000 + level: 5 and level 1 give 5001, level 2
        // gives 5002. Row 5003 belongs to the cap, max_lv 3, and costs nothing. In EquipMix,
        // cost_type 2 takes spares by their kind, as for helmet 21, and cost_type 0 takes copies
        // of the piece itself, as for amulet 23.
        LoadTables({{"Equip", "id,type,slot,slot_use,max_lv,group_lv\n21,1,2,2,3,5\n22,1,2,2,3,5\n23,2,3,3,3,5\n"
                              "24,1,2,2,3,5\n25,2,3,3,3,5\n"},
                    {"Item", "id,quality,rank\n21,2,1\n22,2,1\n23,3,1\n24,2,2\n25,2,1\n"},
                    {"EquipLv", "id,cost_id_1,cost_num_1,cost_id_2,cost_num_2\n5001,501,2,502,1\n5002,501,2,502,1\n"
                                "5003,0,0,0,0\n"},
                    {"EquipMix", "id,cost_type,cost_num,cost_para_1,cost_para_3,replace_item\n21,2,3,2,1,503\n"
                                 "23,0,2,0,0,0\n"}});
        NetPlayer::Create();
        NetItem::Create();
    }
    ~RedPointChecksEquipmentTest() override
    {
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static SValue Piece(int64_t id) { return SValue::Ctor(NetItem::sharedInstance().GetEquip(id)); }
};

TEST_F(RedPointChecksEquipmentTest, AWornPieceLevelsUpBelowItsCapWithBothCostsHeld)
{
    struct Case {
        bool worn;
        uint16_t level;
        int32_t first, second, lit;
    };
    const Case cases[] = {
        {true, 1, 2, 1, 1}, {true, 1, 1, 1, 0}, {true, 1, 2, 0, 0},
        {true, 2, 2, 1, 1}, {true, 3, 9, 9, 0}, {false, 1, 9, 9, 0},
    };
    // One item short of either cost is enough to stay dark: 1 of 501 where 2 are needed, or none
    // of 502. With 9 of each, a piece at level 3 is held back by its cap, and a piece at level 1
    // by not being worn.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.worn << " " << c.level << " " << c.first << " " << c.second);
        Receive(Wire::G2U_ItemList{.list = {{.cfgId = 501, .num = c.first}, {.cfgId = 502, .num = c.second}},
                                   .equipList = {{.id = 1, .cfgId = 21, .level = c.level}}});
        // A piece that is not worn still needs a message, with an empty list, to take off what an
        // earlier round put on.
        Receive(Wire::G2U_PlayerData{.equipList = c.worn ? std::vector<Wire::EquipWepaon>{{2, 1}}
                                                         : std::vector<Wire::EquipWepaon>{}});
        EXPECT_EQ(CheckEquipUpLevel(Piece(1)), c.lit);
        // Just one piece is owned, so the search through the worn pieces has to agree with the
        // bound check.
        EXPECT_EQ(CheckEquipUpLevel(SValue::nil), c.lit);
    }
}

TEST_F(RedPointChecksEquipmentTest, ACombinationIsPaidWithSparesOfItsKindAndStandIns)
{
    struct Case {
        const char* what;
        std::vector<int32_t> spares;
        int32_t standIns, helmet;
    };
    const Case cases[] = {
        {"one spare and two stand-ins", {22}, 2, 1},
        {"one spare and one stand-in", {22}, 1, 0},
        {"three stand-ins", {}, 3, 1},
        {"two stand-ins", {}, 2, 0},
        {"three spares", {21, 22, 22}, 0, 1},
        {"two spares", {21, 22}, 0, 0},
        // Of another rank, or of another slot: no spares.
        {"a helmet of rank 2 and an amulet", {24, 25}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Wire::Equip> owned = {{.id = 1, .cfgId = 21}};
        for (const int32_t spare : c.spares) {
            // Piece 1 is the one to combine, so the spares take the ids from 2 on.
            owned.push_back({.id = static_cast<int64_t>(owned.size() + 1), .cfgId = spare});
        }
        Receive(Wire::G2U_ItemList{.list = {{.cfgId = 503, .num = c.standIns}}, .equipList = owned});
        EXPECT_EQ(CheckEquipCompound(Piece(1)), c.helmet);
        // Helmet 22, helmet 24 and amulet 25 have no EquipMix row, so the search can light only
        // through a helmet 21.
        EXPECT_EQ(CheckEquipCompound(SValue::nil), c.helmet);
    }

    struct SelfCase {
        int32_t copies, lit;
    };
    // Amulet 23 asks for two more of itself: three copies leave two beside the piece, two copies
    // leave one.
    for (const SelfCase& c : {SelfCase{3, 1}, SelfCase{2, 0}}) {
        SCOPED_TRACE(c.copies);
        std::vector<Wire::Equip> owned;
        for (int32_t copy = 1; copy <= c.copies; ++copy) {
            owned.push_back({.id = copy, .cfgId = 23});
        }
        Receive(Wire::G2U_ItemList{.equipList = owned});
        EXPECT_EQ(CheckEquipCompound(Piece(1)), c.lit) << "the piece itself is no spare";
    }
}

} // namespace

namespace {

/// Random goods 31 is free once, then once for an advert ten minutes on. Day welfare 41 is free once; week welfare 51
/// is had for an advert a minute apart; month welfare 61 is free once with month card 4. Activity 70 runs; its menu
/// lists gachas 1 (the basic one), 5 and 6. Its goods 81 is free once, then once for an advert five minutes on; 82 is
/// free once 81 has been had; 83 once stage 1005 is finished; 84 is had for an advert with no wait, even one stamped
/// ahead of the client's clock. The line gift's menus 200010 and 200011 show activities 70 and 71, of which 71 is not
/// running.
class RedPointChecksGoodsTest : public ManagerTest {
protected:
    RedPointChecksGoodsTest()
    {
        // Menus 200010 and 200011 belong to the line gift because they share redpoint_id 10083;
        // the other two menus carry 0. A menu's sp_value names its activity, and 71 has no
        // Activity row.
        LoadTables({{"ShopRandom", "id,free_num,ad_num,ad_CD\n31,1,1,600\n"},
                    {"Shop", "id,type,free_num,ad_num,ad_CD,hide\n41,4,1,0,0,1\n51,5,0,1,60,1\n61,6,1,0,0,1\n"},
                    {"Activity", "id,start_type\n70,0\n"},
                    {"MainMenu", "id,show_button,sp_cond,sp_value,redpoint_id\n200004,0,0,70,0\n300001,16,2,70,0\n"
                                 "200010,0,0,70,10083\n200011,0,0,71,10083\n"},
                    {"Gacha", "id,replace_1,replace_2\n1,601 1,\n5,601 3,602 1\n6,603 1,\n"},
                    {"ActivityGacha", "id,activity_id,gacha_id\n1,70,1\n2,70,5\n3,70,6\n"},
                    {"ActivityShop", "id,activity_id,unlock_type,unlock_value,free_num,ad_num,ad_CD\n"
                                     "81,70,0,0,1,1,300\n82,70,2,81,1,0,0\n83,70,1,1005,1,0,0\n84,70,0,0,0,1,0\n"}});
        // The activities' times are read in the server's zone.
        GameTime::SetTimeZone(0);
        GameTime::SetServerTime(kNow);
        NetActivityManager::Create();
        NetPlayer::Create();
        NetItem::Create();
        NetStage::Create();
        NetShop::Create();
        UnlockManager::Create();
        // Sent once the managers exist to take it. A test that needs another end calls it again.
        Running(kNow + 100);
    }
    ~RedPointChecksGoodsTest() override
    {
        UnlockManager::Destroy();
        NetShop::Destroy();
        NetStage::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
        NetActivityManager::Destroy();
    }

    // Activity 70 has begun 100 seconds ago whatever the end, so its end alone decides whether it
    // still runs.
    void Running(int32_t until)
    {
        Receive(Wire::G2U_ActivityInfo{{{.id = 70, .beginTime = kNow - 100, .endTime = until, .cfgId = 70}}});
    }
    void Hold(std::vector<Wire::Item> items) { Receive(Wire::G2U_ItemList{.list = std::move(items)}); }
    static SValue Goods(int32_t id) { return SValue::Ctor(DBConfig::ActivityShop::Get(id)); }
};

TEST_F(RedPointChecksGoodsTest, RandomGoodsAreFreeThenHadForAnAdvertOnceItsWaitIsOver)
{
    struct Case {
        uint16_t bought;
        int32_t secondsAgo, lit;
    };
    // The free purchase lights at once, the advert's only after its 600 seconds, and after two
    // purchases none is left however long ago they were.
    for (const Case& c : {Case{0, 0, 1}, Case{1, 599, 0}, Case{1, 600, 1}, Case{2, 9000, 0}}) {
        SCOPED_TRACE(testing::Message() << c.bought << " " << c.secondsAgo);
        Receive(Wire::G2U_ShopGoodsInfo{.random = {{.cfgId = 31, .buyCount = c.bought, .time = kNow - c.secondsAgo}}});
        EXPECT_EQ(CheckRandomShopFree(SValue::nil), c.lit);
        const auto& goods = NetShop::sharedInstance().randomShopGoodsInfos();
        // Without this, an empty list would let the loop below pass without checking anything.
        ASSERT_EQ(goods.Count(), 1);
        for (const auto& [id, info] : goods) {
            // The bound form takes the player's record of the random goods, where the other shops'
            // checks take the table's row.
            EXPECT_EQ(CheckRandomShopFree(SValue::Ctor(info)), c.lit);
        }
    }
}

TEST_F(RedPointChecksGoodsTest, WelfareGoodsLightByTheirOwnShopAndTheMonthsOnlyWithTheCard)
{
    struct Case {
        uint16_t dayBought, weekBought;
        int32_t weekSecondsAgo, cardEnd;
        int32_t day, week, month;
    };
    const Case cases[] = {
        {0, 0, 60, kNow + 1, 1, 1, 1},
        {0, 1, 600, kNow + 1, 1, 0, 1},
        {1, 0, 59, kNow + 1, 0, 0, 1},
        {1, 1, 600, kNow, 0, 0, 0},
    };
    // Goods 51 have no free purchase, so even unbought they wait for their stamp to be 60 seconds
    // old: 60 lights and 59 does not. Goods 61 are never in the message and so stay unbought,
    // which leaves the month to the card alone: an end at kNow + 1 still counts, an end at kNow
    // does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dayBought << " " << c.weekBought << " " << c.weekSecondsAgo << " "
                                        << c.cardEnd - kNow);
        Receive(Wire::G2U_ShopGoodsInfo{
            .normal = {{.cfgId = 41, .buyCount = c.dayBought},
                       {.cfgId = 51, .buyCount = c.weekBought, .time = kNow - c.weekSecondsAgo}}});
        Receive(Wire::G2U_MonthlyCardInfo{.list = {{.id = 4, .endTime = c.cardEnd}}});
        EXPECT_EQ(CheckDayWelfareFree(SValue::nil), c.day);
        EXPECT_EQ(CheckDayWelfareFree(SValue::Ctor(DBConfig::Shop::Get(41))), c.day);
        EXPECT_EQ(CheckWeekWelfareFree(SValue::nil), c.week);
        EXPECT_EQ(CheckWeekWelfareFree(SValue::Ctor(DBConfig::Shop::Get(51))), c.week);
        EXPECT_EQ(CheckMonthWelfareFree(SValue::nil), c.month);
        EXPECT_EQ(CheckMonthWelfareFree(SValue::Ctor(DBConfig::Shop::Get(61))), c.month);
        // The table holds types 4, 5 and 6, and the gold shop's type is 2.
        EXPECT_EQ(CheckGoldShopFree(SValue::nil), 0) << "no gold goods";
    }
}

TEST_F(RedPointChecksGoodsTest, ActivityGoodsOpenByGoodsOrStageAndComeBackAfterTheirAdvertsWait)
{
    struct Case {
        uint8_t firstBought;
        int32_t firstSecondsAgo, stage;
        uint8_t advertBought;
        std::vector<int32_t> lit;
    };
    const Case cases[] = {
        {0, 0, 1004, 1, {1, 0, 0, 0}},
        {1, 299, 1005, 1, {0, 1, 1, 0}},
        {1, 300, 1004, 0, {1, 1, 0, 1}},
        {2, 9000, 1004, 1, {0, 1, 0, 0}},
    };
    // In the first row goods 81 are free, 82 still wait for 81 to be bought, stage 1004 is short
    // of the 1005 that 83 asks for, and 84's one advert is used. In the second, 81 has been bought
    // 299 seconds ago, one short of its 300, but that purchase opens 82, and stage 1005 opens 83.
    // In the last, both purchases of 81 are used up, and 82 stays open.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.firstBought} << " " << c.firstSecondsAgo << " " << c.stage << " "
                                        << int{c.advertBought});
        Receive(Wire::G2U_StageMainInfo{.info = {.nowFinishStageId = c.stage}});
        // Goods 82 and 83 are left out and so count as not bought. The stamp of 84 lies 5 seconds
        // ahead; a plain comparison would find -5 seconds gone, fewer than its wait of 0, so 84
        // lights only if goods without a wait are not asked for the time.
        Receive(Wire::G2U_ActivityShopInfo{0,
                                           70,
                                           {{.cfgId = 81, .buyCount = c.firstBought, .time = kNow - c.firstSecondsAgo},
                                            {.cfgId = 84, .buyCount = c.advertBought, .time = kNow + 5}}});
        // The unbound checks light as soon as one of the four goods does, so the expected answers
        // are gathered here.
        int32_t any = 0;
        for (int32_t id = 81; id <= 84; ++id) {
            const int32_t lit = c.lit[static_cast<size_t>(id - 81)];
            EXPECT_EQ(CheckActivityFree(Goods(id)), lit) << id;
            EXPECT_EQ(CheckActivityLineGift(Goods(id)), lit) << id;
            any |= lit;
        }
        EXPECT_EQ(CheckActivityFree(SValue::nil), any);
        // Takes a menu's id instead of goods; menu 200004 leads to activity 70.
        EXPECT_EQ(CheckActivityGift(200004), any);
    }

    // The menu's activity counts until its last second.
    Receive(Wire::G2U_ActivityShopInfo{0, 70, {}});
    Running(kNow);
    EXPECT_EQ(CheckActivityFree(SValue::nil), 1);
    Running(kNow - 1);
    EXPECT_EQ(CheckActivityFree(SValue::nil), 0);
    EXPECT_EQ(CheckActivityFree(Goods(81)), 1) << "bound goods are not asked for their activity's time";
}

TEST_F(RedPointChecksGoodsTest, TheLineGiftAnswersForTheFirstOpenMenuOfItsBadge)
{
    // Answers with a fixed value, so that each case decides which menus are open without meeting
    // any real unlock condition.
    struct Menu : IUnlock {
        explicit Menu(bool open) : open(open) {}
        bool IsUnlock() override { return open; }
        bool open;
    };
    struct Case {
        std::vector<std::pair<int32_t, bool>> menus;
        int32_t lit;
    };
    const Case cases[] = {
        {{}, 0},
        {{{200010, false}}, 0},
        {{{200010, true}}, 1},
        {{{200004, true}, {200010, true}}, 1},
        // The first open menu of the badge decides, though its activity has no goods.
        {{{200011, true}, {200010, true}}, 0},
        {{{200011, false}, {200010, true}}, 1},
    };
    // No purchase is ever received here, so goods 81 are free and activity 70 lights whenever it
    // is reached. Menu 200004 is passed over because it does not carry the badge, and a closed
    // menu is passed over too. The first menu is the first one added, not the one with the lowest
    // id: 200011 decides when it is added before 200010.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menus.size());
        UnlockManager& unlocks = UnlockManager::sharedInstance();
        // Menus of the round before would otherwise come first and decide.
        unlocks.Clear();
        for (const auto& [id, open] : c.menus) {
            unlocks.AddUnlockSystem(id, Engine::MakeShared<Menu>(open));
        }
        EXPECT_EQ(CheckActivityLineGift(SValue::nil), c.lit);
    }
}

TEST_F(RedPointChecksGoodsTest, AnActivitysFirstGachaOtherThanTheBasicOneLightsWhenItsTicketsAreHeld)
{
    using Cost = OrvenKit::List<int32_t>;
    struct OneCase {
        Cost cost;
        int32_t lit;
    };
    Hold({{.cfgId = 601, .num = 3}});
    // A cost is an item and a number. Holding three 601s pays for three but not for four, and an
    // item 0, a number 0 or a missing number is no cost that could light.
    for (const OneCase& c :
         {OneCase{{601, 3}, 1}, OneCase{{601, 4}, 0}, OneCase{{0, 3}, 0}, OneCase{{601, 0}, 0}, OneCase{{601}, 0}}) {
        // Copied into a vector, which gtest can print.
        SCOPED_TRACE(testing::PrintToString(std::vector<int32_t>(c.cost.begin(), c.cost.end())));
        EXPECT_EQ(CheckGachaItemCost(SValue::Ctor(c.cost)), c.lit);
    }

    struct Case {
        int32_t first, second, third, lit;
    };
    // The basic gacha would be paid with one 601, gacha 5 with three 601s or one 602, gacha 6 with one 603.
    for (const Case& c : {Case{3, 0, 0, 1}, Case{2, 0, 0, 0}, Case{2, 1, 0, 1}, Case{0, 0, 9, 0}}) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second << " " << c.third);
        Hold({{.cfgId = 601, .num = c.first}, {.cfgId = 602, .num = c.second}, {.cfgId = 603, .num = c.third}});
        EXPECT_EQ(CheckGachaItemCost(SValue::nil), c.lit);
    }
    Hold({{.cfgId = 601, .num = 3}});
    // Here the end itself is already too late, whereas the activity's goods still count in that
    // second.
    Running(kNow);
    EXPECT_EQ(CheckGachaItemCost(SValue::nil), 0) << "the activity has ended";
}

} // namespace

namespace {

/// Challenges 1, 2 and 3 follow main stages 1003, 1005 and 1004. Talents 1 (left) and 2 (right) open at level 5, and
/// talent 3 (left) at 6, each for 2 of item 701. A patrol may be sped up three times a day for adverts, and twice for
/// 10 energy; level 1 holds 30 energy at most.
class RedPointChecksCampaignTest : public ManagerTest {
protected:
    RedPointChecksCampaignTest()
    {
        LoadTables({{"ChallengeMaps", "id,main_id\n1,1003\n2,1005\n3,1004\n"},
                    {"MainAward", "id\n1\n2\n3\n"},
                    {"RoleTalent", "id,group,unlock_lv,cost_id,cost_num\n1,1,5,701,2\n2,2,5,701,2\n3,1,6,701,2\n"},
                    {"PlayerLv", "id,max_energy\n1,30\n2,5\n"},
                    // Monthly card 1 raises the energy cap by 5 and the day's patrols paid with energy by 1; VIP
                    // level 1 raises the cap by 7.
                    {"MonthlyCard", "id,services\n1,4 5; 3 1\n"},
                    {"Vip", "id,services\n1,6 7\n"},
                    {"Global", "id,clint_value_1\nAfkAutoAdvNum,3\nAfkAutoEnergyCost,10\nAfkAutoEnergyNum,2\n"}});
        GameTime::SetServerTime(kNow);
        NetActivityManager::Create();
        NetPlayer::Create();
        NetItem::Create();
        NetStage::Create();
        NetStageChallenge::Create();
        NetTalent::Create();
    }
    ~RedPointChecksCampaignTest() override
    {
        // Asking for a level's services also puts that level in force, outside the managers
        // destroyed below. Level 0 is asked for so that a raised energy cap does not reach the
        // next test.
        VipEffect::GetVipServices(0);
        NetTalent::Destroy();
        NetStageChallenge::Destroy();
        NetStage::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
        NetActivityManager::Destroy();
    }

    // Sends a whole record each time, so what a test leaves out goes back to its default instead
    // of staying from the last round.
    void Stage(Wire::StageMain info) { Receive(Wire::G2U_StageMainInfo{.info = info}); }
    static SValue Challenge(int32_t id) { return SValue::Ctor(DBConfig::ChallengeMaps::Get(id)); }
    static SValue Award(int32_t id) { return SValue::Ctor(DBConfig::MainAward::Get(id)); }
};

TEST_F(RedPointChecksCampaignTest, AChallengesRewardWaitsOnceWonAndTheWalkStopsAtTheFirstStageNotReached)
{
    // Asked before any stage message has come; the check has to cope with the missing record.
    EXPECT_EQ(CheckStageChallengeAward(SValue::nil), 0) << "no campaign record";
    struct Case {
        int32_t finishedStage;
        int64_t won, claimed;
        std::vector<int32_t> bound;
        int32_t any;
    };
    // Bit i stands for the i-th challenge.
    const Case cases[] = {
        {1003, 0b001, 0, {1, 0, 0}, 1},
        {1002, 0b001, 0, {1, 0, 0}, 0},
        {1003, 0b001, 0b001, {0, 0, 0}, 0},
        // Challenge 3's stage is finished, but challenge 2's is not, and the walk stops there.
        {1004, 0b101, 0b001, {0, 0, 1}, 0},
        {1005, 0b101, 0b001, {0, 0, 1}, 1},
    };
    // Bound to a challenge, the check reads only the won and claimed bits, so challenge 1 lights
    // even with stage 1002, before its own stage 1003. The search stops there and answers 0. With
    // stage 1005 finished it gets past challenge 1, already claimed, and challenge 2, not won, and
    // finds challenge 3 waiting.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.finishedStage << " " << c.won << " " << c.claimed);
        Stage({.nowFinishStageId = c.finishedStage});
        Receive(Wire::G2U_StageChallengeInfo{.finished = {c.won}, .rewarded = {c.claimed}});
        for (int32_t id = 1; id <= 3; ++id) {
            EXPECT_EQ(CheckStageChallengeAward(Challenge(id)), c.bound[static_cast<size_t>(id - 1)]) << id;
        }
        EXPECT_EQ(CheckStageChallengeAward(SValue::nil), c.any);
    }
}

TEST_F(RedPointChecksCampaignTest, AChaptersRewardWaitsFromItsReachingToItsClaim)
{
    EXPECT_EQ(CheckChapterCanReceive(SValue::nil), 0) << "no campaign record";
    EXPECT_EQ(CheckChapterCanReceive(Award(1)), 0);
    struct Case {
        int32_t reached, claimed;
        std::vector<int32_t> bound;
        int32_t any;
    };
    const Case cases[] = {{0, 0, {0, 0, 0}, 0}, {2, 0, {1, 1, 0}, 1}, {2, 1, {0, 1, 0}, 1}, {2, 2, {0, 0, 0}, 0}};
    // A reward waits while its id is above the claimed mark and not above the reached one: reached
    // 2 and claimed 1 leave reward 2 alone, and reached 2 with claimed 2 leaves none.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reached << " " << c.claimed);
        Stage({.nowFinishRewardId = c.reached, .haveGetRewardId = c.claimed});
        for (int32_t id = 1; id <= 3; ++id) {
            EXPECT_EQ(CheckChapterCanReceive(Award(id)), c.bound[static_cast<size_t>(id - 1)]) << id;
        }
        EXPECT_EQ(CheckChapterCanReceive(SValue::nil), c.any);
    }
}

TEST_F(RedPointChecksCampaignTest, ATalentIsLearnedFromItsLevelWhenPaidAndOnceOnItsOwnBranch)
{
    struct Case {
        int32_t level;
        std::vector<Wire::RoleTalent> learned;
        int32_t held, lit;
    };
    const Case cases[] = {
        {4, {}, 2, 0},
        {5, {}, 2, 1},
        {5, {}, 1, 0},
        // Talent 1 learned: talent 2 is on the other branch.
        {5, {{1, 1}}, 2, 1},
        {5, {{1, 1}, {2, 2}}, 2, 0},
        {6, {{1, 1}, {2, 2}}, 2, 1},
        {6, {{1, 3}, {2, 2}}, 9, 0},
    };
    // A learned entry is a branch and the latest talent on it. At level 5 with both first talents
    // learned, the next is talent 3, which needs level 6. Once {1, 3} is learned both branches are
    // at their end, so nine of item 701 change nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.learned.size() << " " << c.held);
        // Written straight into the player's record, as the check needs nothing else from a player
        // message.
        NetPlayer::sharedInstance().playerData().level = c.level;
        Receive(Wire::G2U_RoleTalent{.list = c.learned});
        Receive(Wire::G2U_ItemList{.list = {{.cfgId = 701, .num = c.held}}});
        EXPECT_EQ(CheckTalentUpLevel(SValue::nil), c.lit);
    }
}

TEST_F(RedPointChecksCampaignTest, QuickPatrolsLightWhileTheDaysCountsLastAndEnergyIsFull)
{
    // The card and the VIP level have defaults, so the rows without them show the plain limits
    // first.
    struct Case {
        int32_t level, energy;
        int8_t adverts, energyPatrols;
        int32_t advert, byEnergy;
        bool card = false;
        int32_t vip = 0;
    };
    const Case cases[] = {
        {1, 30, 2, 1, 1, 1},
        {1, 29, 3, 1, 0, 0},
        {1, 31, 0, 2, 1, 0},
        // Full at 5, but a patrol costs 10.
        {2, 5, 0, 0, 1, 0},
        // The card and the VIP level raise the cap, and the card the day's patrols.
        {1, 34, 0, 0, 1, 0, true},
        {1, 35, 0, 2, 1, 1, true},
        {1, 35, 0, 3, 1, 0, true},
        {1, 41, 0, 0, 1, 0, true, 1},
        {1, 42, 0, 0, 1, 1, true, 1},
        {1, 36, 0, 0, 1, 0, false, 1},
        {1, 37, 0, 0, 1, 1, false, 1},
    };
    // Adverts last while fewer than 3 are used. A patrol for energy needs a full bar, the 10
    // energy and a count left: 30 of 30 with 1 of 2 used lights, 29 does not, and 31 with 2 used
    // does not. The card makes the cap 35 and the count 3, so 35 lights after 2 patrols but not
    // after 3. Card and VIP level 1 together make 30 + 5 + 7 = 42, and VIP level 1 alone 37; one
    // below either stays dark.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.energy << " " << int{c.adverts} << " "
                                        << int{c.energyPatrols} << " " << c.card << " " << c.vip);
        PlayerData& player = NetPlayer::sharedInstance().playerData();
        player.level = c.level;
        player.curEnergy = c.energy;
        // An empty list takes the card of the round before away again.
        Receive(Wire::G2U_MonthlyCardInfo{c.card ? std::vector<Wire::MonthlyCardInfo>{{1, kNow + 100}}
                                                 : std::vector<Wire::MonthlyCardInfo>{}});
        // Called for the level it puts in force, not for its result, and in rows without VIP too,
        // so that each round is checked under its own level.
        VipEffect::GetVipServices(c.vip);
        Stage({.dayEnergyRewardCount = c.energyPatrols, .dayAdvRewardCount = c.adverts});
        EXPECT_EQ(CheckQuickPatrolFree(SValue::nil), c.advert);
        EXPECT_EQ(CheckEnergyPatrol(SValue::nil), c.byEnergy);
    }
}

} // namespace
