#include "devserver/wire/GachaWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/LoopActivityWire.h"
#include "devserver/wire/PlayerWire.h"
#include "devserver/wire/ShopWire.h"
#include "devserver/wire/SideStageWire.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetGacha.h"
#include "game/features/activities/NetLoopActivity.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/RedPointChecks.h"
#include "game/guides/RedPointSystem.h"
#include "game/net/GameTime.h"
#include "game/tables/LoopActivityShow.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <map>
#include <optional>
#include <vector>

using namespace TansyGame;
using namespace TansyGame::RedPointChecks;
using namespace Testing;
using OrvenKit::SValue;

namespace {

constexpr int32_t kNow = 1'700'000'000;

/// Round 1 offers every kind of page, round 2 only tasks and draws. In round 1 the festival's window (1) has two task
/// pages, 16 before 11 by their sort, then its shop 12, exchange 13, boxes 14 and draws 15; the weapon's window (2) has
/// tasks 21, shop 22 and draws 23; the leader's (3) tasks 31, shop 32 and draws 33. Round 2 has the festival's task
/// page 41 and draws 45 only.
///
/// Every task needs 3 of condition 51, but task 103 names a condition that is missing and task 104 needs level 5; task
/// 402 is of no page.
///
/// Exchange 1 costs five of item 501, twice at most; exchange 2 costs one 501 and three 502, any number of times, once
/// ten 501 were spent on exchanges; exchange 3 of page 17 costs a 503, and exchange 4 of round 2 a 504. Exchange 5
/// lists a cost and an unlock of one number each besides a 501.
///
/// The boxes of page 14 open with key 601 at level 1 and 602 at level 2.
///
/// Gacha 11 (page 15) takes a ticket 701 for one draw or ten 702 for many; gacha 12 (page 23) gives a free draw every
/// 100 seconds; gacha 13 (page 33) takes a ticket 703, and is round 2's draw of pages 15 and 45. Round 2 also draws
/// gacha 11 on a page numbered as round 1's 33. Gacha 11's draws give milestones at 10 and 30 (flags 1 and 3) on page
/// 15, and one at 10 on a page of round 1 numbered as round 2's 45; gacha 12's at 5. Their trials are 81, 82 and 83,
/// flags 1 to 3.
///
/// Goods 9001, 9002 and 9003, free once, are the shops of the three windows; the festival's shop also lists goods
/// without a row, and round 2 lists goods 9004 on a page numbered as round 1's 12.
class RedPointChecksLoopActivitiesTest : public ManagerTest {
protected:
    RedPointChecksLoopActivitiesTest()
    {
        LoadTables(
            {{"LoopActivity", "id,type\n1,1 2 3 4 5\n2,1 5\n"},
             {"LoopActivityShow", "id,loop_id,template_type,type,sort\n"
                                  "11,1,1,1,2\n12,1,1,2,3\n13,1,1,3,4\n14,1,1,4,5\n15,1,1,5,6\n16,1,1,1,1\n17,1,1,3,7\n"
                                  "21,1,2,1,1\n22,1,2,2,2\n23,1,2,5,3\n"
                                  "31,1,3,1,1\n32,1,3,2,2\n33,1,3,5,3\n"
                                  "41,2,1,1,1\n45,2,1,5,2\n"},
             {"Cond", "id,type,count\n51,0,3\n52,2,5\n"},
             {"LoopActivityTask", "id,loop_id,show_id,cond_id\n101,1,16,51\n102,1,11,51\n103,1,16,99\n"
                                  "104,1,16,52\n201,1,21,51\n301,1,31,51\n401,2,41,51\n402,2,0,51\n"},
             {"LoopActivityExchange", "id,loop_id,show_id,cost_item,limit_num,unlock\n"
                                      "1,1,13,501 5,2,\n2,1,13,501 1; 502 3,0,501 10\n3,1,17,503 1,0,\n"
                                      "4,2,13,504 1,0,\n5,3,18,505; 501 1,0,506\n"},
             {"LoopActivityBox", "id,loop_id,show_id,level,cost_item\n1,1,14,1,601\n2,1,14,2,602\n"},
             {"Gacha", "id,adv_1,replace_1,replace_2,trial_level\n11,0,701 1,702 10,81\n12,100,,,82\n"
                       "13,0,703 1,,83\n"},
             {"LoopActivityGacha", "id,loop_id,show_id,gacha_id\n1,1,15,11\n2,1,23,12\n3,1,33,13\n4,2,15,13\n"
                                   "5,2,45,13\n6,2,33,11\n"},
             {"LoopActivityGachatotal", "id,loop_id,showid,gacha_id,need_total,index\n"
                                        "1,1,15,11,10,1\n2,1,15,11,30,3\n3,1,23,12,5,1\n4,1,45,11,10,2\n"},
             {"TrialMaps", "id,index\n81,1\n82,2\n83,3\n"},
             {"Shop", "id,free_num\n9001,1\n9002,1\n9003,1\n9004,1\n"},
             {"LoopActivityShop", "id,loop_id,show_id,shop_id\n1,1,12,9999\n2,1,12,9001\n3,1,22,9002\n"
                                  "4,1,32,9003\n5,2,12,9004\n"},
             // A badge for each condition of the three windows, its id the condition's.
             {"Redpoint", "id,cond\n177,177\n178,178\n179,179\n181,181\n186,186\n205,205\n206,206\n207,207\n"
                          "208,208\n209,209\n210,210\n211,211\n212,212\n"}});
        GameTime::SetServerTime(kNow);
        NetPlayer::Create();
        NetItem::Create();
        NetStage::Create();
        NetGacha::Create();
        NetShop::Create();
        NetLoopActivity::Create();
        RedPointSystem::sharedInstance().Init();
    }
    ~RedPointChecksLoopActivitiesTest() override
    {
        RedPointSystem::Destroy();
        NetLoopActivity::Destroy();
        NetShop::Destroy();
        NetGacha::Destroy();
        NetStage::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    /// A new login into round `loop`, or before any round is known.
    void Round(std::optional<uint16_t> loop)
    {
        NetLoopActivity::sharedInstance().Init();
        if (loop) {
            Receive(Wire::G2U_LoopActivityInfo{.loop = *loop, .endTime = kNow + 3600});
        }
    }
    void Hold(std::vector<Wire::Item> items) { Receive(Wire::G2U_ItemList{.list = std::move(items)}); }
    static SValue Page(int32_t id) { return SValue::Ctor(DBConfig::LoopActivityShow::Get(id)); }

    /// A badge of that id on a button of its own, bound to nothing, shown in any of its kinds.
    struct Badge {
        Ref<Engine::SceneObject> button;
        std::array<Ref<Engine::SceneObject>, 3> kinds;
        bool Lit() const
        {
            return std::ranges::any_of(kinds, [](const Ref<Engine::SceneObject>& kind) { return kind->activeSelf(); });
        }
    };
    static Badge MakeBadge(int32_t id)
    {
        Badge made{.button = Engine::SceneObject::Create("Button")};
        const Ref<Engine::SceneObject> holder = Engine::SceneObject::Create("RedPoint", made.button->transform());
        holder->SetActive(false);
        const Ref<RedPointComponent> badge = holder->AddComponent<RedPointComponent>();
        badge->SetID(id);
        for (size_t kind = 0; kind < made.kinds.size(); ++kind) {
            made.kinds[kind] = Engine::SceneObject::Create("Kind", holder->transform());
            made.kinds[kind]->SetActive(false);
            badge->m_RedPointObjs[kind] = made.kinds[kind];
        }
        holder->SetActive(true);
        return made;
    }
    static void Drain()
    {
        RedPointSystem& tree = RedPointSystem::sharedInstance();
        tree.TriggerAll();
        while (tree.queueLength() > 0) {
            tree.OnUpdate();
        }
    }
};

TEST_F(RedPointChecksLoopActivitiesTest, ATaskLightsAtItsTargetOnItsWindowsFirstTaskPageOfTheRound)
{
    struct Case {
        const char* what;
        std::optional<uint16_t> loop;
        std::vector<Wire::LoopActivityTaskInfo> tasks;
        int32_t level;
        int32_t festival, secondPage, leader, weapon;
    };
    const Case cases[] = {
        {"short of the target", 1, {{101, 2}}, 0, 0, 0, 0, 0},
        {"at the target", 1, {{101, 3}}, 0, 1, 0, 0, 0},
        {"claimed, and the later page's done", 1, {{101, -1}, {102, 3}}, 0, 0, 1, 0, 0},
        {"the leader's", 1, {{301, 3}}, 0, 0, 0, 1, 0},
        {"the weapon's", 1, {{201, 3}}, 0, 0, 0, 0, 1},
        {"a task without its condition", 1, {{103, 100}}, 0, 0, 0, 0, 0},
        // A task that the server has not reported is measured here.
        {"level 4 of 5", 1, {}, 4, 0, 0, 0, 0},
        {"level 5 of 5", 1, {}, 5, 1, 0, 0, 0},
        {"the server's record comes first", 1, {{104, -1}}, 5, 0, 0, 0, 0},
        // Round 2's leader has no task page; its task of no page stays dark.
        {"round 2", 2, {{401, 3}, {402, 3}}, 0, 1, 0, 0, 0},
        {"round 1's tasks in round 2", 2, {{101, 3}, {102, 3}}, 0, 0, 0, 0, 0},
        {"before the round is known", std::nullopt, {{101, 3}, {102, 3}}, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Receive(Wire::G2U_PlayerData{.data = {.level = c.level}});
        Round(c.loop);
        Receive(Wire::G2U_LoopActivityTaskInfo{.list = c.tasks});
        EXPECT_EQ(CheckLoopActivityTask(SValue::nil), c.festival);
        EXPECT_EQ(CheckLoopActivityTask(Page(11)), c.secondPage);
        EXPECT_EQ(CheckLoopActivityTask1(SValue::nil), c.leader);
        EXPECT_EQ(CheckLoopActivityTask2(SValue::nil), c.weapon);
    }
    Round(1);
    EXPECT_EQ(GetLoopActivityShowId(1, 1), 16) << "the lower sort";
    EXPECT_EQ(GetLoopActivityShowId(2, 5), 23);
    EXPECT_EQ(GetLoopActivityShowId(3, 3), 0) << "the leader has no exchange";
    Receive(Wire::G2U_LoopActivityTaskInfo{.list = {{301, 3}}});
    EXPECT_EQ(CheckLoopActivityTask(Page(31)), 1) << "a bound page is the page, whatever its window";
}

TEST_F(RedPointChecksLoopActivitiesTest, AnExchangeLightsWhenItIsUnlockedAffordableAndNotUsedUp)
{
    struct Case {
        const char* what;
        std::vector<Wire::Item> held;
        int32_t madeFirst, madeSecond, spent;
        int32_t first, second, page, otherPage, any;
    };
    const Case cases[] = {
        {"four of five", {{501, 4}}, 0, 0, 0, 0, 0, 0, 0, 0},
        {"five of five", {{501, 5}}, 0, 0, 0, 1, 0, 1, 0, 1},
        {"made once of twice", {{501, 5}}, 1, 0, 0, 1, 0, 1, 0, 1},
        {"made twice of twice", {{501, 5}}, 2, 0, 0, 0, 0, 0, 0, 0},
        {"nine of ten spent", {{501, 5}, {502, 3}}, 2, 0, 9, 0, 0, 0, 0, 0},
        {"ten of ten spent", {{501, 5}, {502, 3}}, 2, 0, 10, 0, 1, 1, 0, 1},
        {"two of three of the second cost", {{501, 5}, {502, 2}}, 2, 0, 10, 0, 0, 0, 0, 0},
        {"none of the first cost", {{502, 3}}, 0, 0, 10, 0, 0, 0, 0, 0},
        {"no limit", {{501, 1}, {502, 3}}, 0, 1000, 10, 0, 1, 1, 0, 1},
        {"another page's", {{503, 1}}, 0, 0, 0, 0, 0, 0, 1, 1},
        {"another round's", {{504, 1}}, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Round(1);
        Hold(c.held);
        Receive(Wire::G2U_LoopActivityExchangeInfo{.info = {{1, c.madeFirst}, {2, c.madeSecond}},
                                                   .item = {{501, c.spent}}});
        EXPECT_EQ(CheckLoopActivityOneExchange(1), c.first);
        EXPECT_EQ(CheckLoopActivityOneExchange(2), c.second);
        EXPECT_EQ(CheckLoopActivityExchange(Page(13)), c.page);
        EXPECT_EQ(CheckLoopActivityExchange(Page(17)), c.otherPage);
        EXPECT_EQ(CheckLoopActivityExchange(SValue::nil), c.any);
    }
    EXPECT_EQ(CheckLoopActivityOneExchange(5), 0);
    Hold({{501, 1}});
    EXPECT_EQ(CheckLoopActivityOneExchange(5), 1) << "its pairs of one number are no cost and no lock";
    EXPECT_EQ(CheckLoopActivityOneExchange(6), 0) << "no such row";
    Round(std::nullopt);
    Hold({{501, 5}});
    EXPECT_EQ(CheckLoopActivityExchange(SValue::nil), 0) << "before the round is known";
    EXPECT_EQ(CheckLoopActivityExchange(Page(13)), 0);
}

TEST_F(RedPointChecksLoopActivitiesTest, TheBoxesLightForAKeyOfTheLevelReachedOrAPrizeToChoose)
{
    struct Case {
        const char* what;
        std::optional<uint16_t> loop;
        int8_t level;
        bool bigPrize;
        std::vector<Wire::Item> held;
        int32_t page, unbound;
    };
    const Case cases[] = {
        {"no key", 1, 1, false, {}, 0, 0},
        {"level 1's key", 1, 1, false, {{601, 1}}, 1, 0},
        {"level 2's key at level 1", 1, 1, false, {{602, 1}}, 0, 0},
        {"level 2's key at level 2", 1, 2, false, {{602, 1}}, 1, 0},
        {"past the last level, its key", 1, 3, false, {{602, 1}}, 1, 0},
        {"the big prize to choose", 1, 1, true, {}, 1, 1},
        {"before the round is known", std::nullopt, 1, false, {{601, 1}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Round(c.loop);
        Hold(c.held);
        Receive(Wire::G2U_LoopActivityBoxInfo{.level = c.level, .bigReward = c.bigPrize});
        EXPECT_EQ(CheckLoopActivityBox(Page(14)), c.page);
        EXPECT_EQ(CheckLoopActivityBox(SValue::nil), c.unbound);
    }
}

TEST_F(RedPointChecksLoopActivitiesTest, ADrawLightsForItsTicketsItsFreeDrawOrAMilestoneReached)
{
    struct Case {
        const char* what;
        std::optional<uint16_t> loop;
        std::vector<Wire::Item> held;
        int32_t sinceFreeDraw;
        std::vector<Wire::LoopActivityGacha> draws;
        int32_t festival, weapon, leader;
    };
    const Case cases[] = {
        {"nothing", 1, {}, 0, {}, 0, 0, 0},
        {"a ticket for one", 1, {{701, 1}}, 0, {}, 1, 0, 0},
        {"nine of ten for many", 1, {{702, 9}}, 0, {}, 0, 0, 0},
        {"ten of ten for many", 1, {{702, 10}}, 0, {}, 1, 0, 0},
        {"the leader's ticket", 1, {{703, 1}}, 0, {}, 0, 0, 1},
        {"99 of 100 seconds", 1, {}, 99, {}, 0, 0, 0},
        {"100 of 100 seconds", 1, {}, 100, {}, 0, 1, 0},
        {"9 of 10 draws", 1, {}, 0, {{.gachaId = 11, .count = 9}}, 0, 0, 0},
        {"10 of 10 draws", 1, {}, 0, {{.gachaId = 11, .count = 10}}, 1, 0, 0},
        {"10 draws, taken", 1, {}, 0, {{.gachaId = 11, .count = 10, .reward = 0b1}}, 0, 0, 0},
        {"30 draws, the first taken", 1, {}, 0, {{.gachaId = 11, .count = 30, .reward = 0b1}}, 1, 0, 0},
        {"30 draws, both taken", 1, {}, 0, {{.gachaId = 11, .count = 30, .reward = 0b101}}, 0, 0, 0},
        {"4 of 5 draws", 1, {}, 0, {{.gachaId = 12, .count = 4}}, 0, 0, 0},
        {"5 of 5 draws", 1, {}, 0, {{.gachaId = 12, .count = 5}}, 0, 1, 0},
        // Round 2's page of the festival draws from the leader's gacha of round 1.
        {"round 2", 2, {{703, 1}}, 0, {}, 1, 0, 0},
        {"round 2, round 1's ticket", 2, {{701, 1}}, 0, {{.gachaId = 11, .count = 10}}, 0, 0, 0},
        {"before the round is known", std::nullopt, {{701, 1}, {703, 1}}, 100, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Round(c.loop);
        Hold(c.held);
        Receive(Wire::G2U_GachaInfo{.infoList = {{.cfgId = 12, .singleFreeTime = kNow - c.sinceFreeDraw}}});
        Receive(Wire::G2U_LoopActivityGachaInfo{.list = c.draws});
        EXPECT_EQ(CheckAllLoopActivityGacha(SValue::nil), c.festival);
        EXPECT_EQ(CheckAllLoopActivityGacha2(SValue::nil), c.weapon);
        EXPECT_EQ(CheckAllLoopActivityGacha1(SValue::nil), c.leader);
    }
}

TEST_F(RedPointChecksLoopActivitiesTest, AFreeGoodsLightsItsWindowsShopAndATrialItsRewardUntilTaken)
{
    struct Case {
        const char* what;
        std::optional<uint16_t> loop;
        uint16_t festival, weapon, leader;
        int32_t trials;
        int32_t festivalGift, weaponPageGift, leaderGift, weaponGift, leaderTrial, weaponTrial;
    };
    const Case cases[] = {
        {"the festival's goods", 1, 0, 1, 1, 0b110, 1, 0, 0, 0, 0, 0},
        {"the weapon's goods", 1, 1, 0, 1, 0b110, 0, 1, 0, 1, 0, 0},
        {"the leader's goods", 1, 1, 1, 0, 0b110, 0, 0, 1, 0, 0, 0},
        {"the weapon's trial", 1, 1, 1, 1, 0b100, 0, 0, 0, 0, 0, 1},
        {"the leader's trial", 1, 1, 1, 1, 0b010, 0, 0, 0, 0, 1, 0},
        {"both trials", 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1},
        {"before the round is known", std::nullopt, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Round(c.loop);
        Receive(Wire::G2U_ShopGoodsInfo{.normal = {{.cfgId = 9001, .buyCount = c.festival},
                                                   {.cfgId = 9002, .buyCount = c.weapon},
                                                   {.cfgId = 9003, .buyCount = c.leader}}});
        Receive(Wire::G2U_StageTrialInfo{.reward = {c.trials}});
        EXPECT_EQ(CheckLoopActivityGiftFree(SValue::nil), c.festivalGift);
        EXPECT_EQ(CheckLoopActivityGiftFree(Page(22)), c.weaponPageGift);
        EXPECT_EQ(CheckLoopActivityGiftFree1(SValue::nil), c.leaderGift);
        EXPECT_EQ(CheckLoopActivityGiftFree2(SValue::nil), c.weaponGift);
        EXPECT_EQ(CheckLoopActivityTrial1(SValue::nil), c.leaderTrial);
        EXPECT_EQ(CheckLoopActivityTrial2(SValue::nil), c.weaponTrial);
    }
}

TEST_F(RedPointChecksLoopActivitiesTest, EachWindowsBadgeAsksItsOwnWindowsPage)
{
    std::map<int32_t, Badge> badges;
    for (const int32_t cond : {177, 178, 179, 181, 186, 205, 206, 207, 208, 209, 210, 211, 212}) {
        badges.emplace(cond, MakeBadge(cond));
    }
    struct Case {
        const char* what;
        std::vector<Wire::LoopActivityTaskInfo> tasks;
        std::vector<Wire::Item> held;
        int32_t sinceFreeDraw;
        uint16_t festival, weapon, leader;
        int32_t trials;
        bool bigPrize;
        std::vector<int32_t> lit;
    };
    // Of the tasks, the draws, the goods and the trials, one window's badge lights in each case, another in the next;
    // the trades' and the boxes' badges light in turn.
    const Case cases[] = {
        // The leader's task, the weapon's free draw, the festival's goods, the weapon's trial and a trade.
        {"first", {{301, 3}}, {{501, 5}}, 100, 0, 1, 1, 0b100, false, {178, 186, 205, 210, 211}},
        // The weapon's task, the festival's ticket, the leader's goods, the leader's trial and the prize to choose.
        {"second", {{201, 3}}, {{701, 1}}, 0, 1, 1, 0, 0b010, true, {179, 181, 207, 208, 209}},
        // The festival's task, the leader's ticket and the weapon's goods.
        {"third", {{101, 3}}, {{703, 1}}, 0, 1, 0, 1, 0b110, false, {177, 206, 212}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Round(1);
        Receive(Wire::G2U_LoopActivityTaskInfo{.list = c.tasks});
        Hold(c.held);
        Receive(Wire::G2U_GachaInfo{.infoList = {{.cfgId = 12, .singleFreeTime = kNow - c.sinceFreeDraw}}});
        Receive(Wire::G2U_ShopGoodsInfo{.normal = {{.cfgId = 9001, .buyCount = c.festival},
                                                   {.cfgId = 9002, .buyCount = c.weapon},
                                                   {.cfgId = 9003, .buyCount = c.leader}}});
        Receive(Wire::G2U_StageTrialInfo{.reward = {c.trials}});
        Receive(Wire::G2U_LoopActivityBoxInfo{.level = 1, .bigReward = c.bigPrize});
        Drain();
        for (const auto& [cond, badge] : badges) {
            EXPECT_EQ(badge.Lit(), std::ranges::find(c.lit, cond) != c.lit.end()) << cond;
        }
    }
}

} // namespace
