/*
 * Each test loads small tables and checks the lists, sums and pairings that the economy tables
 * derive from them: drops, services, shop goods, funds, achievements and activity tasks. Order
 * matters in the test of VIP services, since GetVipServices sets shared effects that GetVipEffect
 * and the Global lookups read afterwards. Both kinds of fund run through one template, as they
 * must pair their steps alike. The last test reads the sample tables instead and compares the
 * prices of their draws.
 */
#include "TableTest.h"
#include "game/messages/ItemMessages.h"
#include "game/tables/Achievement.h"
#include "game/tables/ActivityFund.h"
#include "game/tables/ActivityTask.h"
#include "game/tables/ActivityTaskTotal.h"
#include "game/tables/ArenaFund.h"
#include "game/tables/Drop.h"
#include "game/tables/Gacha.h"
#include "game/tables/Global.h"
#include "game/tables/ItemBag.h"
#include "game/tables/Push.h"
#include "game/tables/Shop.h"
#include "game/tables/economy/VipEffect.h"
#include "game/tables/runtime/PlayerReadings.h"
#include "kit/base/runtime/text/Format.h"

namespace DBConfig {
namespace {

using EconomyTables = Testing::KitTest;

TEST_F(EconomyTables, ADropBecomesRewardRecords)
{
    LoadTables({{"Drop", "id,show\n1,1001 5; 201 300\n2,1001"}});
    Numbers rewards;
    for (const auto& item : Drop::GetDropItems(1)) {
        rewards.insert(rewards.end(), {item->m_cfgId, item->m_num});
    }
    EXPECT_EQ(rewards, (Numbers{1001, 5, 201, 300}));
    // Neither 0 nor 9 has a row, and both give an empty list. A row that exists but has an entry
    // without its count, as drop 2 does, throws instead.
    EXPECT_TRUE(Drop::GetView(0).empty() && Drop::GetDropItems(9).empty());
    EXPECT_THROW(Drop::GetDropItems(2), std::out_of_range);
}

TEST_F(EconomyTables, AVipLevelSumsItsServicesByKind)
{
    using TansyGame::VipEffect;
    using enum TansyGame::VipEffectType;
    // Kind 6 is EnergyMax twice; 17 and 0 name no kind, and a service of one number is skipped.
    LoadTables({{"Vip", "id,services\n1,6 10; 6 5; 17 5; 0 5; 1\n2,16 1; 1 3\n"},
                {"Global", "id,clint_value_1,clint_value_2\nAfkAutoEnergyNum,2,\nEquipSlotUnlock,,30 40\n"}});
    // This call replaces the effects of the level before it. Level 1 gives 10 + 5 = 15 for
    // EnergyMax, and level 2 below must bring that back to 0.
    VipEffect::GetVipServices(1);
    EXPECT_EQ(VipEffect::GetVipEffect(EnergyMax), 15);
    EXPECT_EQ(VipEffect::GetVipEffect(QuickPatrolCount), 0);
    EXPECT_EQ(VipEffect::GetVipEffect(EquipUnlockSlots2), 0);
    VipEffect::GetVipServices(2);
    EXPECT_EQ(std::tuple(VipEffect::GetVipEffect(EnergyMax), VipEffect::GetVipEffect(EquipUnlockSlots2),
                         VipEffect::GetVipEffect(QuickPatrolCount)),
              std::tuple(0, 1, 3));
    // Levels without a row must clear the effects of level 2 rather than leave them standing.
    for (const int32_t level : {0, 3}) {
        VipEffect::GetVipServices(level);
        EXPECT_EQ(VipEffect::GetVipEffect(EquipUnlockSlots2) + VipEffect::GetVipEffect(QuickPatrolCount), 0) << level;
    }
    // The global constants add it to theirs, and so much of the player's monthly cards.
    const Player player;
    // Level 3 was read last and has no row, so the constant 2 stands alone. With level 2 it
    // becomes 2 + 3 = 5, and a monthly card effect of 4 makes it 9.
    EXPECT_EQ(Global::GetAfkAutoEnergyNum(player), 2);
    EXPECT_FALSE(Global::CheckEquipUnlock(8, player));
    VipEffect::GetVipServices(2);
    EXPECT_EQ(Global::GetAfkAutoEnergyNum(player), 5);
    Player grown;
    grown.level = 40;
    grown.monthly = 4;
    EXPECT_EQ(Global::GetAfkAutoEnergyNum(grown), 9);
    // The service of level 2 opens slot 8 for a player of level 0, but not slot 7.
    EXPECT_TRUE(Global::CheckEquipUnlock(8, player));
    EXPECT_FALSE(Global::CheckEquipUnlock(7, player));
    EXPECT_TRUE(Global::CheckEquipUnlock(7, grown));
}

TEST_F(EconomyTables, BagsGoodsAndOffersAreListedInOrder)
{
    LoadTables({{"ItemBag", "id,showUI\n3,2\n2,0\n1,1"},
                {"Shop", "id,type,hide,order\n1,2,1,5\n2,2,0,1\n3,2,1,4\n4,2,2,1\n5,2,1,5\n6,3,1,1"},
                {"Push", "id,itme_lack\n9,201 0 102\n5,201 101"}});
    EXPECT_EQ(Ids(ItemBag::GetBagList()), (Numbers{1, 3}));
    // Goods 2 and 4 have other values of hide than 1 and are left out. The rest go by order and
    // then by id: 3 has order 4, while 1 and 5 share order 5.
    EXPECT_EQ(Ids(Shop::GetShopGoodsByType(2)), (Numbers{3, 1, 5}));
    // Both offers name item 201, and the lower id wins though it stands second. The 0 inside the
    // list of offer 9 must not make item 0 match.
    for (const auto [item, offer] : {std::pair(201, 5), {102, 9}, {0, 0}, {300, 0}}) {
        EXPECT_EQ(Id(Push::GetPushByItem(item)), offer) << item;
    }
}

// Checks one kind of fund against the rows that FundsPairTheirFreeAndPaidSteps loads. Fund 11 is
// the free track of group 7 and fund 13 its paid one, while fund 12 is alone in group 2 and has no
// steps.
template <class Fund>
void ExpectPairedSteps()
{
    EXPECT_EQ(Fund::GetFundGroups().ToArray(), (Numbers{7, 2}));
    EXPECT_EQ(Ids(Fund::GetFundByGroups()[7].Values()), (Numbers{11, 13}));
    EXPECT_TRUE(Fund::GetFundList()[2].empty());
    std::vector<Numbers> rungs;
    for (const auto& rung : Fund::GetFundList()[7]) {
        rungs.push_back({rung.Cond, Id(rung.Free), Id(rung.Pay)});
    }
    // Steps of equal index share a rung: 1 and 3 meet at condition 51. Step 4 asks 99 where the
    // free step asks 52, so it is dropped and that rung has no paid side. Index 5 becomes the
    // third rung, without empty ones for 3 and 4.
    EXPECT_EQ(rungs, (std::vector<Numbers>{{51, 1, 3}, {52, 2, 0}, {55, 0, 5}}));
}

TEST_F(EconomyTables, FundsPairTheirFreeAndPaidSteps)
{
    const std::string tracks = "id,group_id,type\n11,7,0\n12,2,0\n13,7,2";
    // Step 4 has another condition than its rung, step 5 lies beyond a gap, and step 6 has no place.
    const std::string steps =
        "id,fund_id,index,cond_id\n1,11,1,51\n2,11,2,52\n3,13,1,51\n4,13,2,99\n5,13,5,55\n6,13,0,51";
    LoadTables(
        {{"ActivityFund", tracks}, {"ActivityFundList", steps}, {"ArenaFund", tracks}, {"ArenaFundList", steps}});
    ExpectPairedSteps<ActivityFund>();
    ExpectPairedSteps<ArenaFund>();
    // Two lines over both kinds of fund, although ExpectPairedSteps asks for each list twice.
    EXPECT_EQ(log.Take("Step 6 of"), 2);
}

TEST_F(EconomyTables, AchievementsGroupByTheTypeOfTheirCondition)
{
    LoadTables({{"Achievement", "id,cond_id\n3,1\n1,2\n2,3\n4,9"}, {"Cond", "id,type\n1,5\n2,7\n3,5"}});
    // Types come in the order of the achievements' ids: achievement 1 has condition 2 of type 7,
    // and 2 and 3 have conditions of type 5.
    EXPECT_EQ(Achievement::GetAllType().ToArray(), (Numbers{7, 5}));
    EXPECT_EQ(Ids(Achievement::GetAchievementByType(5)), (Numbers{2, 3}));
    // An unknown type throws, unlike an activity without tasks, which gives an empty result and a
    // log line.
    EXPECT_ANY_THROW(Achievement::GetAchievementByType(6));
    EXPECT_EQ(log.Take("Achievement 4 has no condition"), 1);
}

TEST_F(EconomyTables, AnActivityHasTasksByDayAndBoxesInOrder)
{
    LoadTables({{"ActivityTask", "id,activity_id,unlock_day\n5,9,2\n3,9,1\n4,8,1\n6,9,1"},
                {"ActivityTaskTotal", "id,activity_id,index\n1,9,3\n2,9,1\n3,9,2\n4,8,1"}});
    const ActivityTask::TasksByDay& days = ActivityTask::GetTasksByActivityId(9);
    EXPECT_EQ(days.Keys().ToArray(), (Numbers{1, 2}));
    EXPECT_EQ(Ids(days[1]), (Numbers{3, 6}));
    EXPECT_TRUE(ActivityTask::GetTasksByActivityId(7).empty());
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(ActivityTask::kNoRowLine, 7)), 1);
    // Boxes go by their index, 1 to 3, and not by their id.
    EXPECT_EQ(Ids(ActivityTaskTotal::GetTaskTotalByActivityId(9)), (Numbers{2, 3, 1}));
}

TEST_F(EconomyTables, TenOfASampleDrawCostNoMoreThanTenSingleDrawsInTheSameGoods)
{
    // A draw of ten that asks more than ten draws of one would be a price that no player takes.
    Testing::LoadSampleTables();
    std::string dearer;
    int32_t compared = 0;
    for (const Row<Gacha> draw : Gacha::All()) {
        const TArrayView<int32_t> one = draw->Cost1;
        const TArrayView<int32_t> many = draw->Cost2;
        // Prices can be compared only when both name a good and an amount and the good is the
        // same. A count of 0 or less gives no price for one draw.
        if (one.Length() < 2 || many.Length() < 2 || one[0] != many[0] || draw->Count1 <= 0) {
            continue;
        }
        ++compared;
        // Multiplying crosswise compares the prices per draw without the rounding of a division,
        // and 64 bits keep the products from overflowing. With one draw for 100, ten may cost up
        // to 1000: 1000 * 1 is not above 100 * 10.
        if (static_cast<int64_t>(many[1]) * draw->Count1 > static_cast<int64_t>(one[1]) * draw->Count2) {
            dearer += fmt::format("draw {}: {} for {} against {} for {}\n", draw->id, many[1], draw->Count2, one[1],
                                  draw->Count1);
        }
    }
    // Without this count the test would also pass if the loop had skipped all draws.
    EXPECT_EQ(compared, 3) << "the forge's, the stars' and the festival's";
    EXPECT_EQ(dearer, "");
}

} // namespace
} // namespace DBConfig
