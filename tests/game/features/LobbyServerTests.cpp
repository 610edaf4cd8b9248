/*
 * Plays the lobby's client managers against the development server and checks that both sides
 * agree. A test sends a request through a manager or as a raw message, calls Exchange so that the
 * server answers, then compares the client's state, the server's record, the results or the tips.
 * OnServer sets up or reads the server's own player, and a second LogIn shows what the server has
 * kept. Derived fixtures replace or extend a sample table to single out one rule. Time is moved by
 * Engine::Clock::Advance, which makes periods and day turns exact to the second.
 */
#include "devserver/game/features/Head.h"
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Notices.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/features/Tasks.h"
#include "devserver/game/realm/Saved.h"
#include "devserver/wire/NoticeWire.h"
#include "devserver/wire/PlayerWire.h"
#include "devserver/wire/StageWire.h"
#include "devserver/wire/TaskWire.h"
#include "engine/core/Clock.h"
#include "engine/core/Text.h"
#include "game/features/LobbyServerTest.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/activities/NetCompetition.h"
#include "game/features/activities/NetGacha.h"
#include "game/features/activities/NetLoopActivity.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetCollection.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/NetTalent.h"
#include "game/features/lobby/NetGoldTree.h"
#include "game/features/lobby/NetMail.h"
#include "game/features/lobby/NetMainMenu.h"
#include "game/features/lobby/NetPushGift.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/lobby/NetSignIn.h"
#include "game/features/player/NetHead.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/social/NetArena.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/BattleCache.h"
#include "game/features/stages/NetBossRush.h"
#include "game/features/stages/NetDailyStage.h"
#include "game/features/stages/NetStage.h"
#include "game/features/stages/NetStageChallenge.h"
#include "game/features/stages/NetTower.h"
#include "game/features/stages/NetWarGame.h"
#include "game/features/tasks/NetAchievement.h"
#include "game/features/tasks/NetMainTask.h"
#include "game/features/tasks/NetTask.h"
#include "game/guides/NetGuide.h"
#include "game/messages/ActivityMessages.h"
#include "game/messages/ArenaMessages.h"
#include "game/messages/GoldTreeMessages.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/NoticeMessages.h"
#include "game/messages/PushGiftMessages.h"
#include "game/messages/RoleMessages.h"
#include "game/messages/ShopMessages.h"
#include "game/messages/SideStageMessages.h"
#include "game/messages/StageMessages.h"
#include "game/messages/TaskMessages.h"
#include "game/messages/TowerMessages.h"
#include "game/messages/WarGameMessages.h"
#include "game/net/NetMessageReg.h"
#include "game/net/Send.h"
#include "game/net/WindowNames.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/MainStageSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Language.h"
#include "game/tables/MainMaps.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <memory>
#include <string>
#include <tuple>

using namespace TansyGame;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

using DevServer::NoticeBoard;
using DevServer::Portrait;

TEST_F(LobbyServerTest, ANewPlayerStartsAtTheFirstStageWithFullEnergy)
{
    // The fixture's constructor has already logged in, so these values are what the login told and
    // no request is needed first.
    EXPECT_EQ(player().level, 1);
    EXPECT_EQ(player().energy, 60);
    EXPECT_GT(player().code, 0);
    EXPECT_THAT(player().name(), testing::EndsWith(std::to_string(player().code))) << "named after the code";
    EXPECT_EQ(stages().stageMainInfo()->m_nowFinishStageId, 0);
    // Nothing is finished, which the record writes as stage 0, and the selection already points at
    // the first stage to play.
    EXPECT_EQ(stages().selectedMapId(), 1001);
    EXPECT_EQ(bag().GetItemNumByID(kGold), 0);

    // The purchase counts have a request of their own, so the zero is checked after its answer has
    // come.
    NetPlayer::sharedInstance().RequestPlayerEnergyBuyInfo();
    Exchange();
    EXPECT_EQ(player().buyEnergyCount, 0);
}

TEST_F(LobbyServerTest, APortraitIsChosenAmongThoseOwned)
{
    NetHead& heads = NetHead::sharedInstance();
    EXPECT_EQ(heads.head(), 1);
    EXPECT_EQ(heads.headFrame(), 101);
    // Portrait 2 is in the table but not owned, so the request must leave portrait 1 in place.
    heads.RequestSetHead(2);
    Exchange();
    EXPECT_EQ(heads.head(), 1) << "not earned";
    // One request serves portraits and frames alike: 101 is a frame's id and belongs in headFrame,
    // where 1 and 2 belong in head. The player already wears 101, so the flag is the value that
    // really changes here.
    heads.RequestSetHead(101);
    heads.RequestSetFlag(7);
    Exchange();
    EXPECT_EQ(heads.headFrame(), 101);
    EXPECT_EQ(heads.flagId(), 7);
    // The second login tells the player's choices again, so flag 7 can come back from it if the
    // server kept the flag.
    LogIn();
    EXPECT_EQ(heads.flagId(), 7);
    EXPECT_TRUE(heads.GetHeadIsActive(1));
    EXPECT_FALSE(heads.GetHeadIsActive(3));
}

TEST_F(LobbyServerTest, AnEarnedPortraitIsOwnedAndChosenAndItsNeighbourIsNot)
{
    // Portrait 2, the ranger, is earned; 3, the rogue, the next in the table, is not.
    OnServer([](DevServer::Player& server) { server.State<Portrait>().earned = {2}; });
    // The earned list was written straight into the server's state; the login is what brings it to
    // the client.
    LogIn();
    NetHead& heads = NetHead::sharedInstance();
    EXPECT_TRUE(heads.GetHeadIsActive(2));
    EXPECT_FALSE(heads.GetHeadIsActive(3));
    // The portrait that is not owned is asked for first, while the head is still 1. After portrait
    // 2 had been accepted, an unchanged head would no longer be the starting one.
    heads.RequestSetHead(3);
    Exchange();
    EXPECT_EQ(heads.head(), 1);
    heads.RequestSetHead(2);
    Exchange();
    EXPECT_EQ(heads.head(), 2);
}

/// Beside the sample's portraits, a frame of the first way of unlocking that still asks for three of its kind.
class LobbyOfAFrameToEarn : public LobbyServerTest {
protected:
    // Row 104 has unlock_type 1 and unlock_value 3. A test of the way of unlocking alone would
    // give this frame to everybody; the 3 it asks for is what has to keep it closed to a new
    // player.
    LobbyOfAFrameToEarn()
        : LobbyServerTest({{"Head/earned", "id,type,type_index,unlock_type,unlock_value,hide,icon,quality_bg,"
                                           "quality_name,getfrom,popType1,popType1_para\n"
                                           "104,2,7,1,3,1,Head/frame_3,Common/ItemQuality_40,3625203,3625213,,\n"}})
    {}
};

TEST_F(LobbyOfAFrameToEarn, AFrameThatAsksForSomethingIsNotEverybodysAndAFrameChosenIsKeptAsTheFrame)
{
    NetHead& heads = NetHead::sharedInstance();
    // Remembered before the refused request, since a refusal is proved by the frame staying
    // whatever it was.
    const int32_t frame = heads.headFrame();
    EXPECT_FALSE(heads.GetHeadIsActive(104));
    heads.RequestSetHead(104);
    Exchange();
    EXPECT_EQ(heads.headFrame(), frame);

    // A frame chosen is the frame at the next login, and the portrait stays.
    heads.RequestSetHead(102);
    Exchange();
    // Frame 102 must come back as the frame and leave portrait 1 alone: the two choices share a
    // request but are kept apart.
    LogIn();
    EXPECT_EQ(heads.headFrame(), 102);
    EXPECT_EQ(heads.head(), 1);
}

TEST_F(LobbyServerTest, TheBoardSendsTheTwentyNoticesOfTheHighestSortOfAnyNumberWritten)
{
    // Notice n is sorted by n, so the twenty sent of 25 are 25 down to 6.
    OnServer([](DevServer::Player& server) {
        // The board belongs to the server's world and not to the player, so it is reached through
        // World().
        NoticeBoard& board = server.World().State<NoticeBoard>();
        // The board is emptied first so that the 25 notices written below are the whole of it.
        board.list.clear();
        for (int32_t id = 1; id <= 25; ++id) {
            // Sort grows with the order of writing. A reply in the order of the list would
            // therefore start at 1, and the first twenty would end at 20; just a real sort from
            // the highest gives 25 first and 6 last.
            board.list.push_back({.id = id, .sort = id, .title = "Notice", .content = "Words"});
        }
    });
    std::vector<int32_t> sent;
    NetMessageReg replies;
    // The test listens to the raw reply, because the number and the order of the notices sent are
    // what it checks.
    replies.Bind([&sent](const Msg::G2U_NoticeInfo& reply) {
        for (const Engine::Shared<Msg::Notice>& notice : reply.m_list) {
            sent.push_back(notice->m_id);
        }
    });
    // Sent as a bare message, with no manager between the request and the server.
    Send<Msg::U2G_NoticeInfo>({});
    Exchange();
    std::vector<int32_t> expected;
    for (int32_t id = 25; id >= 6; --id) {
        expected.push_back(id);
    }
    // Comparing whole vectors checks the count, the choice and the order together.
    EXPECT_EQ(sent, expected);
}

TEST_F(LobbyServerTest, TheDefaultLeaderFightsWithItsSlotsUnlearnt)
{
    NetRole& roles = NetRole::sharedInstance();
    const Engine::Shared<MasterData> leader = roles.GetFightMaster();
    ASSERT_TRUE(leader);
    EXPECT_EQ(leader->id(), 1);
    EXPECT_TRUE(leader->IsUnlock());
    EXPECT_EQ(leader->lv(), 1);
    EXPECT_THAT(leader->skills(), ElementsAre(1, 2));
    // Both slots are listed from the start, and level 0 marks the second as not yet learnt.
    EXPECT_EQ(leader->GetSkillData(2)->m_skillLv, 0);

    // Leader 7 and leader 4 are refused with the same code, though for different reasons: there is
    // no leader 7, while 4 has to be won.
    roles.MasterFight(7);
    Exchange();
    EXPECT_EQ(log.Take("error code " + std::to_string(Msg::RoleLeaderRefusal::kNotOwned)), 1)
        << "a refused leader is only logged, with the refusal's code";
    EXPECT_EQ(roles.curaMasterId(), 1) << "no leader 7";
    roles.MasterFight(4);
    Exchange();
    // Take removes the lines that it counts. The count is 1 again here, and not 2, because the
    // first refusal's line went with the first Take.
    EXPECT_EQ(log.Take("error code " + std::to_string(Msg::RoleLeaderRefusal::kNotOwned)), 1);
    EXPECT_EQ(roles.curaMasterId(), 1) << "leader 4 is won, not had from the start";
    // Choosing the leader who already fights is accepted as a request and changes nothing.
    roles.MasterFight(1);
    Exchange();
    EXPECT_EQ(roles.curaMasterId(), 1);
    EXPECT_THAT(unhandled, IsEmpty());
}

TEST_F(LobbyServerTest, StagesBeginAndEndAndOpenTheNext)
{
    struct Case {
        std::string_view name;
        int32_t stage, result;
        std::vector<int32_t> ends;
        int32_t finished, energy, gold;
    };
    // Stage 1001 gives 20 gold and 30 experience, 1002 gives 30 gold and 45 experience.
    const Case cases[] = {
        {"locked", 1002, 1, {-11}, 0, 60, 0},
        {"given up", 1001, 0, {0}, 0, 55, 0},
        {"lost", 1001, -1, {-1}, 0, 50, 0},
        {"won", 1001, 1, {1}, 1001, 45, 20},
        {"the next is open", 1002, 1, {1}, 1002, 40, 50},
        {"an earlier one again, which levels up", 1001, 1, {1}, 1002, 45, 70},
    };
    // The cases share one player and must run in this order. Energy goes 60, 55, 50, 45, 40, and
    // the last case pays 5 and gains 10 for the level, which makes 45. The locked case pays
    // nothing and still ends once, with -11, because Play sends the end even when the begin was
    // refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's listener appends to this list, so it is emptied to leave just this case's
        // end.
        ends.clear();
        Play(c.stage, c.result);
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(stages().stageMainInfo()->m_nowFinishStageId, c.finished);
        // curEnergy and curLv follow the server at once, while energy and level wait until the
        // level-up is shown. That is why the last case can already read 45 here.
        EXPECT_EQ(player().curEnergy, c.energy);
        EXPECT_EQ(bag().GetItemNumByID(kGold), c.gold);
        EXPECT_FALSE(stages().isEnterBattle);
    }
    // 30 + 45 + 30 experience fill the first bar of 100, and the level gives 10 energy and 20 diamonds.
    EXPECT_EQ(player().curLv, 2);
    // 105 experience less the 100 that fill the first level leave 5.
    EXPECT_EQ(player().exp, 5);
    EXPECT_EQ(player().level, 1) << "until the level-up is shown";
    EXPECT_EQ(bag().GetItemNumByID(kDiamonds), 0) << "the level's gift too";
    EXPECT_EQ(std::ranges::count(windows().opened, "GetItemWindow"), 0)
        << "the battles' results and the level-up show what they gave";
    // Hands over what was held back: the level moves to 2, and the 20 diamonds enter the client's
    // bag.
    bag().DelayUpdateLevelUpRewards();
    EXPECT_EQ(player().level, 2);
    EXPECT_EQ(player().energy, 45) << "with 10 for the level";
    EXPECT_EQ(bag().GetItemNumByID(kDiamonds), 20);
    EXPECT_THAT(unhandled, IsEmpty());
}

TEST_F(LobbyServerTest, ABeginOrAnEndSentAgainIsServedOnce)
{
    // As after a reconnect that followed a lost answer: the same request comes a second time.
    stages().SetSelectedMapId(1001);
    for (int32_t sent = 0; sent < 2; ++sent) {
        // The answer to a begin marks the client as being in a battle. Clearing the mark puts the
        // client where a lost answer would have left it, so that the same request goes out a
        // second time.
        stages().isEnterBattle = false;
        stages().RequestMainStageBegin();
        Exchange();
    }
    // Two begins were sent and one was charged: 60 - 5 = 55.
    EXPECT_EQ(player().curEnergy, 55) << "one battle paid for";
    for (int32_t sent = 0; sent < 2; ++sent) {
        // No begin stands between the two ends, so the second must be taken for the first one
        // repeated: it gets the same result and grants nothing.
        stages().RequestMainStageEnd(1001, 30, 1, {});
        Exchange();
    }
    EXPECT_EQ(ends, (std::vector<int32_t>{1, 1})) << "answered alike";
    EXPECT_EQ(bag().GetItemNumByID(kGold), 20) << "granted once";

    // The next battle of the stage is paid for and granted.
    Play(1001, 1);
    // 55 - 5 = 50 energy and 20 + 20 = 40 gold. Knowing a repeated request must not swallow a real
    // new battle on the same stage, which sends exactly the same begin and end.
    EXPECT_EQ(player().curEnergy, 50);
    EXPECT_EQ(bag().GetItemNumByID(kGold), 40);
    EXPECT_THAT(unhandled, IsEmpty());
}

TEST_F(LobbyServerTest, TheAwardsShownAreTheGoldPickedUpWithTheStagesOwn)
{
    auto gold = Engine::MakeShared<Msg::Item>();
    gold->m_cfgId = kGold;
    gold->m_num = 35;
    OrvenKit::List<Engine::Shared<Msg::Item>> found;
    found.Add(gold);
    Play(1001, 1, 90, found);
    // Gold picked up and gold from the stage's row are merged into one line, 35 + 20 = 55. The
    // experience, item 101, stays a line of its own after it.
    EXPECT_THAT(awards, ElementsAre(std::pair{kGold, 55}, std::pair{101, 30})) << "35 picked up and 20 for the stage";
    EXPECT_EQ(bag().GetItemNumByID(kGold), 55);

    // With nothing picked up, the awards are the stage's own. The bag goes from 55 to 75, and the
    // 60 experience of both battles are short of a level, so no gift gets mixed in.
    Play(1001, 1, 90);
    EXPECT_THAT(awards, ElementsAre(std::pair{kGold, 20}, std::pair{101, 30})) << "a stage played again";
    EXPECT_EQ(bag().GetItemNumByID(kGold), 75);
}

TEST_F(LobbyServerTest, APickUpOfNoneIsLeftOutOfTheAwardsAndOneOfOneIsShown)
{
    OrvenKit::List<Engine::Shared<Msg::Item>> found;
    // The counts 35, 0 and 1 stand on both sides of the limit: a line of none is dropped, and a
    // line of one is the smallest that must stay.
    for (const auto& [item, num] : {std::pair{kGold, 35}, std::pair{204001, 0}, std::pair{204002, 1}}) {
        auto line = Engine::MakeShared<Msg::Item>();
        line->m_cfgId = item;
        line->m_num = num;
        found.Add(line);
    }
    Play(1001, 1, 90, found);
    // The items found keep their order, with the stage's 20 gold added to the gold line, and the
    // stage's experience comes last.
    EXPECT_THAT(awards, ElementsAre(std::pair{kGold, 55}, std::pair{204002, 1}, std::pair{101, 30}));
    EXPECT_EQ(bag().GetItemNumByID(204002), 1);
}

TEST_F(LobbyServerTest, TheFurthestStageFinishedAndTheBestScoreLostOnTheNextOutlastWeakerBattles)
{
    Play(1001, 1);
    Play(1002, 1);
    // An earlier stage is won last on purpose: a server that simply stored the latest win would go
    // back from 1002 to 1001.
    Play(1001, 1);
    // The lower score comes second, so that a server storing the latest score would be caught with
    // 30.
    for (const int32_t score : {50, 30}) {
        stages().SetSelectedMapId(1003);
        stages().RequestMainStageBegin();
        Exchange();
        // RequestMainStageEnd takes no score as an argument, so the end is built here by hand with
        // the score in its cheatValue.
        auto cheatValue = Engine::MakeShared<Msg::StageCheatValue>();
        cheatValue->m_score = score;
        Send<Msg::U2G_StageMainEnd>({.cfgId = 1003, .usedTime = 40, .result = -1, .cheatValue = cheatValue});
        Exchange();
    }
    // The login replaces what the client worked out for itself with what the server has kept.
    LogIn();
    EXPECT_EQ(stages().stageMainInfo()->m_nowFinishStageId, 1002) << "a stage played again lowers nothing";
    EXPECT_EQ(stages().stageMainInfo()->m_nowChallengeMaxScore, 50);
}

/// The first stage's award is earned by finishing it, or by surviving a minute of it.
class SurvivalAwardTest : public LobbyServerTest {
protected:
    // The award of stage 1001 carries 60 in its times column, the seconds to survive; its pay is
    // 50 diamonds. The second row belongs to stage 1002, so it cannot be the one earned here.
    SurvivalAwardTest()
        : LobbyServerTest(
              {{"MainAward", "id,cond_des,cond_name,item,item_num,main_maps,next_id,order,times\n"
                             "1,3520101,3520102,202,50,1001,2,1,60\n2,3520101,3520102,201,500,1002,0,2,0\n"}})
    {}
};

TEST_F(SurvivalAwardTest, AnAwardIsEarnedBySurvivingExactlyItsTime)
{
    for (const int32_t survived : {59, 60}) {
        // Each battle is lost, with result -1, so the award cannot come from finishing the stage.
        // At 59 seconds the finished award stays 0, and at 60 it becomes 1.
        Play(1001, -1, survived);
        LogIn();
        EXPECT_EQ(stages().stageMainInfo()->m_nowFinishRewardId, survived == 60 ? 1 : 0) << survived;
    }
}

TEST_F(LobbyServerTest, TheFirstTimeMapIsPlayedUntilABattleOfTheStageIsLost)
{
    // Stage 1001 is fought on the guided map 1000 the first time, and on 10001 after.
    const auto map = [] { return BattleArgs(BattleArgs::Type::Main, 1001).mapId; };
    // The map is worked out anew at each call from the campaign's record, so calling it after a
    // login shows what that login told.
    EXPECT_EQ(map(), 1000);
    EXPECT_EQ(stages().stageMainInfo()->m_nowChallengeStageTime, 0) << "a new player has survived nothing";
    EXPECT_EQ(stages().stageMainInfo()->m_nowChallengeMaxScore, 0) << "nor scored";
    // A battle given up, with result 0, leaves the guided map in place even after 40 seconds.
    Play(1001, 0, 40);
    LogIn();
    EXPECT_EQ(map(), 1000) << "given up";

    // The longer battle comes first: the record must stay at 75 when 50 follows.
    Play(1001, -1, 75);
    Play(1001, -1, 50);
    LogIn();
    EXPECT_EQ(stages().stageMainInfo()->m_nowChallengeStageTime, 75) << "the longest";
    EXPECT_EQ(map(), 10001);

    // The win moves the record on to stage 1002, and the 75 seconds of stage 1001 no longer count.
    // Then 60 seconds on 1002 are recorded, while the later 99 on 1001 are not, because that stage
    // is finished.
    Play(1001, 1);
    Play(1002, -1, 60);
    Play(1001, -1, 99);
    LogIn();
    EXPECT_EQ(stages().stageMainInfo()->m_nowFinishStageId, 1001);
    EXPECT_EQ(stages().stageMainInfo()->m_nowChallengeStageTime, 60) << "on the stage after the last finished";
    // Stage 1001 keeps its usual map 10001 once it is finished.
    EXPECT_EQ(map(), 10001);
}

TEST_F(LobbyServerTest, EachBattleIsNamedAfterItsStageOrElseItsModeInThePlayersLanguage)
{
    using enum OrvenKit::Language;
    // The language is one setting shared by the whole process, so it is remembered here and put
    // back at the end.
    const OrvenKit::Language before = DBConfig::Language::current();
    for (const auto [language, type, cfgId, name] :
         {std::tuple{en, BattleArgs::Type::Partner, 1001, "Partner challenge"},
          std::tuple{en, BattleArgs::Type::WarGame, 1, "War Game"},
          std::tuple{en, BattleArgs::Type::DailyChallenge, 11001, "Daily challenge"},
          std::tuple{en, BattleArgs::Type::Trial, 1, "Trial"}, std::tuple{en, BattleArgs::Type::GMTest, 5, "Test: 5"},
          std::tuple{zh, BattleArgs::Type::Partner, 1001, "伙伴挑战"},
          std::tuple{zh, BattleArgs::Type::WarGame, 1, "作战演习"}}) {
        DBConfig::Language::SetCurrent(language);
        // These modes are named by the mode itself, whatever the id; the test mode alone among
        // them adds its id, as in "Test: 5".
        EXPECT_EQ(BattleArgs(type, cfgId).mapName, name);
    }

    // A stage of its own gives its name and its map: the second row of each table, so that no row is taken for
    // its neighbour.
    for (const auto [language, type, cfgId, name, mapId] :
         {std::tuple{en, BattleArgs::Type::Challenge, 102, "Meadow Ambush", 10002},
          std::tuple{en, BattleArgs::Type::Daily, 21, "Training Grounds", 10002},
          std::tuple{en, BattleArgs::Type::BossRush, 2, "Moor Ogre", 8002},
          std::tuple{en, BattleArgs::Type::Tower, 2, "The Moor Stair", 9012},
          std::tuple{zh, BattleArgs::Type::BossRush, 2, "荒原食人魔", 8002},
          std::tuple{zh, BattleArgs::Type::Tower, 2, "荒原阶梯", 9012}}) {
        SCOPED_TRACE(name);
        DBConfig::Language::SetCurrent(language);
        // BattleArgs reads the current language while it is built, so it has to be made after
        // SetCurrent.
        const BattleArgs args(type, cfgId);
        EXPECT_EQ(args.mapName, name);
        EXPECT_EQ(args.mapId, mapId);
    }
    // A campaign battle carries its stage's name as well.
    DBConfig::Language::SetCurrent(en);
    EXPECT_EQ(BattleArgs(BattleArgs::Type::Main, 1001).mapName, "Quiet Meadow");
    // The checks above are EXPECTs, which do not leave the test when they fail, so this line is
    // reached either way.
    DBConfig::Language::SetCurrent(before);
}

TEST_F(LobbyServerTest, AChaptersChallengesOpenInTheirOrderOnceTheCampaignHasReachedEach)
{
    // Chapter 1's challenges 101 and 102 open with stage 1001, 103 with 1002; chapter 2's first, 201, with 1003.
    Play(1001, 1);
    // Stages 1001 and 1002 are finished and 1003 is not. The campaign therefore opens the three
    // challenges of chapter 1 and keeps 201 closed.
    Play(1002, 1);
    NetStageChallenge& challenges = NetStageChallenge::sharedInstance();
    std::vector<int32_t> results;
    NetMessageReg replies;
    // The server's result is gathered from the raw reply, as the tip alone would not show which
    // refusal was given.
    replies.Bind([&](const Msg::G2U_StageChallengeBeginResult& reply) { results.push_back(reply.m_result); });
    constexpr int8_t kLocked = Msg::StageChallengeBeginRefusal::kLocked;
    constexpr std::string_view kClearTheOneBefore = "请先通关前面的关卡";
    struct Case {
        int32_t challenge;
        int8_t result;
        std::string_view what;
    };
    const Case cases[] = {
        {102, kLocked, "the second before the first is cleared"},
        {101, 0, "the first"},
        {103, kLocked, "the third before the second"},
        {102, 0, "the second once the first is cleared"},
        {201, kLocked, "the next chapter's first before its stage"},
        {103, 0, "the third"},
    };
    ShownTips tips;
    // The order of the cases carries the test. Challenge 102 is refused at first and accepted once
    // 101 is cleared; 103 is refused although stage 1002 has opened it, because 102 is still ahead
    // of it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        results.clear();
        challenges.ReqStageChallengeBegin(c.challenge);
        Exchange();
        // Comparing with a list of one also proves that the server answered exactly once.
        EXPECT_EQ(results, std::vector<int32_t>{c.result});
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.result == 0 ? "" : kClearTheOneBefore));
        // An accepted challenge is played to a win, since the cases that follow count on it being
        // cleared.
        if (c.result == 0) {
            challenges.ReqStageChallengeEnd(c.challenge, 30, 1);
            Exchange();
            EXPECT_TRUE(challenges.IsFinished(c.challenge));
        }
    }
    // Ends the listener, which holds references to the locals of this test.
    replies.Dispose();
}

TEST_F(LobbyServerTest, EachAwardOfTheCampaignItsChallengesAndItsTrialPaysItsRowOnce)
{
    // The campaign's awards, claimed in turn: the first stage's 50 diamonds, the second's 500 gold. Challenge 101,
    // open once stage 1001 is finished, pays 20 diamonds and 200 gold once cleared; trial 1 pays 50 diamonds the first
    // time.
    Play(1001, 1);
    Play(1002, 1);
    NetStageChallenge& challenges = NetStageChallenge::sharedInstance();
    // The begin and the end go out together and the server takes them in that order; the Exchange
    // comes from ExpectPays.
    const auto trial = [] {
        stages().RequestTrialBegin(1);
        stages().RequestTrialEnd(1, 30, 1);
    };
    struct Case {
        std::string_view name;
        std::function<void()> act;
        int32_t gold, diamonds;
        std::string_view tip = "";
    };
    // The claims name no award: each asks for the next in the chain. The same call therefore gives
    // 50 diamonds, then 500 gold, then a refusal, and the cases cannot change places.
    const Case cases[] = {
        {"the first stage's award", [] { stages().RequestMainStageReward(); }, 0, 50},
        {"the second stage's", [] { stages().RequestMainStageReward(); }, 500, 0},
        {"the third stage's, not won", [] { stages().RequestMainStageReward(); }, 0, 0,
         "Clear the stage first to earn this award."},
        {"no such challenge", [&] { challenges.ReqStageChallengeReward(999); }, 0, 0, "There is no such challenge."},
        {"a challenge not cleared", [&] { challenges.ReqStageChallengeReward(101); }, 0, 0,
         "Clear the challenge first."},
        {"the challenge cleared",
         [&] {
             // Each step waits for its answer before the next is sent, and the claim is left for
             // ExpectPays to exchange. The challenge is cleared inside this case because the one
             // before needs it uncleared.
             challenges.ReqStageChallengeBegin(101);
             Exchange();
             challenges.ReqStageChallengeEnd(101, 30, 1);
             Exchange();
             challenges.ReqStageChallengeReward(101);
         },
         200, 20},
        {"claimed again", [&] { challenges.ReqStageChallengeReward(101); }, 0, 0,
         "These rewards have been claimed already."},
        {"the trial", trial, 0, 50},
        {"the trial again", trial, 0, 0},
    };
    // The expected tips are written in English, so the language is set before the first request.
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    ShownTips tips;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ExpectPays compares the server's holdings before and after, so the two stages won above
        // are not in the sums. Their 75 experience reach no level that could add a gift.
        ExpectPays(c.act, c.gold, c.diamonds);
        log.Clear();
        // An empty tip in the table stands for no tip shown at all.
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
    }
}

/// The sample's first levels, the second's gift a single diamond.
class LevelsOfOneDiamond : public LobbyServerTest {
protected:
    // need_exp is what fills a row's own level, and the gifts are those of the row reached: 100
    // fill level 1, and reaching level 2 gives 10 energy and 1 diamond.
    LevelsOfOneDiamond()
        : LobbyServerTest({{"PlayerLv", "id,need_exp,max_energy,add_energy,diamond\n1,100,60,0,0\n2,160,62,10,1\n"
                                        "3,220,64,10,20\n"}})
    {}
};

TEST_F(LevelsOfOneDiamond, ALevelsGiftOfOneIsPaid)
{
    const int32_t before = Held(kDiamonds);
    // Exactly 100 experience, so the level must be reached at its very limit. The gift of 1 is the
    // smallest that can be told from none.
    OnServer([](DevServer::Player& server) { DevServer::AddExp(server, 100); });
    EXPECT_EQ(Held(kDiamonds) - before, 1);
}

TEST_F(LevelsOfOneDiamond, EachOfTheLevelsReachedAtOnceGivesItsOwnEnergyAndDiamonds)
{
    // 100 and 160 reach level 3 in one grant: level 2 gives 10 energy and a diamond, level 3 10 energy and 20 diamonds.
    const int32_t diamonds = Held(kDiamonds);
    const int32_t energy = player().curEnergy;
    // A single grant of 260 crosses two levels. Paying just the last level's gift would give 20
    // diamonds and 10 energy; each level on its own gives 21 and 20.
    OnServer([](DevServer::Player& server) { DevServer::AddExp(server, 100 + 160); });
    EXPECT_EQ(Held(kDiamonds) - diamonds, 1 + 20);
    EXPECT_EQ(player().curEnergy - energy, 10 + 10);
}

TEST_F(LevelsOfOneDiamond, ExperiencePastTheLastLevelIsKeptAtTheLastLevel)
{
    // 100 and 160 reach level 3, the last; the 1,000 past it stay, and no level beyond is reached.
    OnServer([](DevServer::Player& server) {
        // Of the 1,260 points, 100 and 160 go into the two levels and 1,000 remain. Row 3 asks for
        // 220, but with no row 4 to reach, the remainder is neither spent nor cut down to the 220.
        DevServer::AddExp(server, 100 + 160 + 1000);
        EXPECT_EQ(DevServer::Record(server).level, 3);
        EXPECT_EQ(DevServer::Record(server).exp, 1000);
    });
    // Read on the client, outside OnServer: it must have been told the same last level.
    EXPECT_EQ(player().curLv, 3);
}

/// A first level that a single point of experience fills, the second giving 20 diamonds and 10 energy.
class FirstLevelOfOnePoint : public LobbyServerTest {
protected:
    FirstLevelOfOnePoint()
        : LobbyServerTest({{"PlayerLv", "id,need_exp,max_energy,add_energy,diamond\n1,1,60,0,0\n2,160,62,10,20\n"}})
    {}
};

TEST_F(FirstLevelOfOnePoint, APointOfExperienceReachesTheNextLevelAndItsGifts)
{
    // Paid lets the server answer after the grant, so the client has already heard of the level
    // when curLv is read below. The diamonds are counted on the server, where the gift arrives
    // without waiting for the level-up to be shown.
    EXPECT_EQ(Paid([this] { OnServer([](DevServer::Player& server) { DevServer::AddExp(server, 1); }); }, {kDiamonds}),
              std::vector<int32_t>{20});
    EXPECT_EQ(player().curLv, 2) << "as the client is told";
}

/// Levels that one win of the first stage fills, each giving 20 diamonds and 10 energy.
class LevelsOfOneWin : public LobbyServerTest {
protected:
    // A win of stage 1001 gives 30 experience, exactly one level here. The test below wins five
    // times in all and so ends at level 6, one short of the table's last row.
    LevelsOfOneWin()
        : LobbyServerTest({{"PlayerLv", "id,need_exp,max_energy,add_energy,diamond\n1,30,60,0,0\n2,30,62,10,20\n"
                                        "3,30,64,10,20\n4,30,66,10,20\n5,30,68,10,20\n6,30,70,10,20\n"
                                        "7,30,72,10,20\n"}})
    {}
};

TEST_F(LevelsOfOneWin, ALevelsGiftHeldBackIsHandedOverOnceWhateverToldTheBagMeanwhile)
{
    // The bag's totals that come while a level's gift waits for the level-up already count the gift: a change that
    // tells them forgets what waits, and a login's list of the bag comes only after the login has forgotten it.
    struct Case {
        std::string_view name;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"the resume of a cut link, which tells the bag again", [this] { LoseAnswersAndResume(); }},
        {"a battle's end whose answers were lost, sent again after the resume",
         [this] {
             // A second battle is won while the first one's gift still waits. Its end goes out
             // twice, around the cut link, and must be served once.
             stages().RequestMainStageBegin();
             Exchange();
             stages().RequestMainStageEnd(1001, 30, 1, {});
             LoseAnswersAndResume();
             stages().RequestMainStageEnd(1001, 30, 1, {});
             Exchange();
         }},
        {"a new login, which first forgets the last one",
         [this] {
             // Both managers are reset before the login. The login's list of the bag already
             // counts the gift, so a gift still waiting would be added a second time.
             bag().Init();
             NetPlayer::sharedInstance().Init();
             LogIn();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A win at the start of each case raises one level and leaves 20 diamonds waiting. The
        // case before has emptied what waited, so the amount is 20 each time.
        Play(1001, 1);
        EXPECT_EQ(bag().HeldBack(kDiamonds), 20) << "the level's gift waits for the level-up";
        c.meanwhile();
        bag().DelayUpdateLevelUpRewards();
        // The client's bag must match the server's: a gift added twice would show 20 too many, and
        // a gift forgotten without a new total 20 too few.
        EXPECT_EQ(bag().GetItemNumByID(kDiamonds), Held(kDiamonds));
        EXPECT_EQ(bag().HeldBack(kDiamonds), 0);
    }
}

/// The sample's trial, paying a single diamond.
class TrialOfOneDiamond : public LobbyServerTest {
protected:
    // The row pays reward_num 1 of item 202, the smallest reward that can be told from none.
    TrialOfOneDiamond()
        : LobbyServerTest(
              {{"TrialMaps", "id,index,map_id,maps_effect,menu_id,passive,reward_item,reward_num,skill,"
                             "trial_equip,trial_leader,trial_prop\n1,1,10001,,100017,,202,1,1002 1005,10101,4,"
                             "102 1500; 103 150; 104 20; 105 300; 106 300; 107 500; 109 5000\n"}})
    {}
};

TEST_F(TrialOfOneDiamond, ATrialPaysARewardOfOne)
{
    // Begin and end are sent without waiting between them; the server handles them in turn, and
    // the reward of one diamond is seen after a single Exchange.
    ExpectPays(
        [] {
            stages().RequestTrialBegin(1);
            stages().RequestTrialEnd(1, 30, 1);
        },
        0, 1);
}

// The modes' battles and sweeps show what they paid in their own result windows: the window of the gains opens over
// none of them. Each pays its items in their counts, and a stage's battle costs its energy.
TEST_F(LobbyServerTest, EachModesBattleAndSweepPaysItsItemsAndOpensNoWindowOfTheGains)
{
    // Experience and energy are counted as items too, under 101 and 102, so the price of a stage
    // appears as a negative gain.
    constexpr int32_t kExperience = 101;
    constexpr int32_t kEnergy = 102;
    NetTower& tower = NetTower::sharedInstance();
    NetWarGame& war = NetWarGame::sharedInstance();
    using Gains = std::map<int32_t, int32_t>;
    struct Case {
        std::string_view what;
        std::function<void()> act;
        Gains gained;
    };
    // The sweeps come after a floor and a wave have been won. The experience of the cases adds up
    // to 30 + 20 + 40 = 90, short of the 100 for level 2, so no level's gift turns up in any of
    // the sums.
    const Case cases[] = {
        {"a campaign stage won", [this] { Play(1001, 1); }, {{kEnergy, -5}, {kExperience, 30}, {kGold, 20}}},
        {"a trial ended",
         [] {
             stages().RequestTrialBegin(1);
             stages().RequestTrialEnd(1, 30, 1);
         },
         {{kDiamonds, 50}}},
        {"a tower floor won",
         [&tower, this] {
             tower.RequestTowerStageBegin(1);
             Exchange();
             tower.RequestTowerStageEnd(1, 60, 1);
         },
         {{kGold, 300}, {kDiamonds, 30}}},
        {"the tower swept", [&tower] { tower.RequestTowerSweep(); }, {{kExperience, 20}, {kGold, 200}}},
        {"a war game wave won",
         [&war, this] {
             war.RequestWarChanllengeBegin(6001);
             Exchange();
             // Wave 0 is reported as won before the battle is ended; the 500 gold and 10 diamonds
             // are what the whole course of begin, wave and end gives.
             war.RequestWarWaveSuccess(0);
             war.RequestWarChanllengeEnd();
         },
         {{kGold, 500}, {kDiamonds, 10}}},
        {"the war game swept", [&war] { war.RequestWarDayReward(); }, {{kExperience, 40}, {kGold, 400}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that a window found below was opened by this case's act.
        windows().opened.clear();
        // The maps are compared whole: an item paid beyond those named fails the case as surely as
        // a wrong count.
        EXPECT_EQ(Gained(c.act), c.gained);
        EXPECT_EQ(std::ranges::count(windows().opened, "GetItemWindow"), 0);
    }
}

/// The sample's trial and a second like it, paying 700 gold.
class TrialsOfTwo : public LobbyServerTest {
protected:
    // The two trials differ in their pay, 50 diamonds against 700 gold, so the gains tell which of
    // them was paid.
    TrialsOfTwo()
        : LobbyServerTest(
              {{"TrialMaps", "id,index,map_id,maps_effect,menu_id,passive,reward_item,reward_num,skill,"
                             "trial_equip,trial_leader,trial_prop\n1,1,10001,,100017,,202,50,1002 1005,10101,4,"
                             "102 1500; 103 150; 104 20; 105 300; 106 300; 107 500; 109 5000\n"
                             "2,2,10001,,100017,,201,700,1002 1005,10101,4,"
                             "102 1500; 103 150; 104 20; 105 300; 106 300; 107 500; 109 5000\n"}})
    {}
};

TEST_F(TrialsOfTwo, AnEndOfAnotherTrialThanTheOneBegunPaysNothingAndTheBegunOnesEndPaysIt)
{
    stages().RequestTrialBegin(1);
    Exchange();
    // Trial 1 is under way when the end of trial 2 arrives. It must pay neither the 700 gold nor
    // the 50 diamonds.
    EXPECT_EQ(Gained([] { stages().RequestTrialEnd(2, 30, 1); }), (std::map<int32_t, int32_t>{}));
    log.Clear();
    // The wrong end must not have closed the battle: trial 1's own end still finds it begun and
    // pays its 50 diamonds.
    EXPECT_EQ(Gained([] { stages().RequestTrialEnd(1, 30, 1); }), (std::map<int32_t, int32_t>{{kDiamonds, 50}}));
}

/// The sample's first challenge, paying an egg and a single diamond.
class ChallengeOfOneEggAndOneDiamond : public LobbyServerTest {
protected:
    // The row carries two rewards in separate columns, one of item 2301 and one of item 202. It
    // needs stage 1001, which the test wins first.
    ChallengeOfOneEggAndOneDiamond()
        : LobbyServerTest({{"ChallengeMaps", "id,group_id,order,main_id,maps_id,name,icon,item_1,item_1_num,item_2,"
                                             "item_2_num\n101,1,1,1001,10001,3521101,Scenery/herb,2301,1,202,1\n"}})
    {}
};

TEST_F(ChallengeOfOneEggAndOneDiamond, AChallengePaysEachOfItsItemsEvenOfOneOnce)
{
    constexpr int32_t kEgg = 2301;
    using Gains = std::map<int32_t, int32_t>;
    NetStageChallenge& challenges = NetStageChallenge::sharedInstance();
    Play(1001, 1);
    challenges.ReqStageChallengeBegin(101);
    Exchange();
    challenges.ReqStageChallengeEnd(101, 30, 1);
    Exchange();
    // The reward comes with the claim and not with the end of the challenge, so the gains are
    // measured around the claim alone.
    EXPECT_EQ(Gained([&] { challenges.ReqStageChallengeReward(101); }), (Gains{{kEgg, 1}, {kDiamonds, 1}}));
    // The second claim must change no count at all, which an empty map shows.
    EXPECT_EQ(Gained([&] { challenges.ReqStageChallengeReward(101); }), Gains{}) << "once";
}

TEST_F(LobbyServerTest, AnArenaFightWonTakesTheRivalsBetterPlaceAndEveryFightPays)
{
    NetArena& arena = NetArena::sharedInstance();
    // A rival is a robot made for the place asked for, so each fight can aim at any place. Begin
    // and end are exchanged one after the other.
    const auto fight = [&](uint16_t place, int32_t result) {
        auto rival = Engine::MakeShared<Msg::ArenaRivalInfo>();
        rival->m_topInfo = NetArena::CreateRobotRankInfo(1, place);
        arena.ReqArenaChallengeBegin(rival);
        Exchange();
        arena.ReqArenaChallengeEnd(result);
        Exchange();
    };
    struct Case {
        std::string_view name;
        uint16_t place;
        int32_t result, top, gold;
    };
    // The season pays 100 gold for a win and 30 for a loss.
    const Case cases[] = {
        {"won", 9, 1, 9, 100},
        {"a better place, lost", 5, -1, 9, 130},
        {"a worse place, won", 20, 1, 9, 230},
        {"a better place, won", 5, 1, 5, 330},
    };
    // The gold is a running sum: 100, then 130, 230 and 330. The place changes just when the fight
    // is won and the rival stands better: 5 lost keeps 9, 20 won keeps 9, and 5 won gives 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fight(c.place, c.result);
        EXPECT_EQ(arena.ownTop(), c.top);
        EXPECT_EQ(bag().GetItemNumByID(kGold), c.gold);
    }
    // An end with no fight begun changes nothing; so does a place beyond the ladder.
    arena.ReqArenaChallengeEnd(1);
    // No fight is open after the cases, so this end with a win must leave place 5 and the 330 gold
    // as they are.
    Exchange();
    ShownTips tips;
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    // The begin for place 1001 is refused, and the end that follows inside the helper then has no
    // fight to close. Neither may pay.
    fight(1001, 1);
    EXPECT_EQ(tips.Take(), ShownTips::Only("That place cannot be challenged"));
    EXPECT_EQ(log.Take("That place cannot be challenged"), 1) << "the refusal is logged with its tip";
    EXPECT_EQ(arena.ownTop(), 5);
    EXPECT_EQ(bag().GetItemNumByID(kGold), 330);
    arena.ReqArenaBaseInfo();
    Exchange();
    // The four cases are the fights counted; the lone end and the refused place add nothing.
    EXPECT_EQ(arena.baseInfo()->m_allFightCount, 4) << "the server counts the fights that were begun";
    // Five free fights less the four begun leave 1, so this field holds what remains and not what
    // was used.
    EXPECT_EQ(arena.baseInfo()->m_challengeCount, 1) << "of five free ones a day";
    // The resume record of each fight is named by a user that the development login leaves unset.
    log.Take(BattleCache::kNoUserLine);
}

TEST_F(LobbyServerTest, TheMainTaskFollowsTheCampaign)
{
    NetMainTask& mainTask = NetMainTask::sharedInstance();
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    ShownTips tips;
    EXPECT_EQ(mainTask.mainTaskInfo().m_mainTaskId, 1);
    EXPECT_EQ(mainTask.GetMainTaskProgress(), 0);
    // Claimed before the stage is won: the refusal must leave the task at 1.
    mainTask.RequestMainTaskReward();
    Exchange();
    EXPECT_EQ(mainTask.mainTaskInfo().m_mainTaskId, 1) << "stage 1001 is not finished";
    log.Clear();
    EXPECT_EQ(tips.Take(), ShownTips::Only("The task is not done yet"));

    Play(1001, 1);
    // The win alone moves the progress to 1, with no request for the task in between.
    EXPECT_EQ(mainTask.GetMainTaskProgress(), 1);
    mainTask.RequestMainTaskReward();
    Exchange();
    EXPECT_EQ(mainTask.mainTaskInfo().m_mainTaskId, 2);
    EXPECT_EQ(bag().GetItemNumByID(kGold), 120) << "20 for the stage and 100 for the task";
    // The task's second reward of 10 diamonds. The clock has not moved since the account was made,
    // so its hour is still running.
    EXPECT_EQ(bag().GetItemNumByID(kDiamonds), 10) << "within the hour";
    // The next task needs stage 1002, so an immediate second claim is refused and the chain stays
    // at 2.
    mainTask.RequestMainTaskReward();
    Exchange();
    EXPECT_EQ(mainTask.mainTaskInfo().m_mainTaskId, 2);
    log.Clear();
    EXPECT_EQ(tips.Take(), ShownTips::Only("The task is not done yet")) << "the second task";
    // The login tells the task from the server's record, which must also stand at 2.
    LogIn();
    EXPECT_EQ(mainTask.mainTaskInfo().m_mainTaskId, 2);
}

TEST_F(LobbyServerTest, TheMainTasksProgressIsToldOnceAsItChanges)
{
    std::vector<int32_t> told;
    NetMessageReg replies;
    replies.Bind([&told](const Msg::G2U_MainTaskInfoChange& change) { told.push_back(change.m_count); });
    // The first task is stage 1001 finished: its battles after the first win change nothing.
    Play(1001, 1);
    // The task's count is already full, so another win and a loss must send no further message.
    Play(1001, 1);
    Play(1001, -1);
    EXPECT_THAT(told, ElementsAre(1));
    // The second task, stage 1002 finished, is done at once once the first is claimed.
    Play(1002, 1);
    // Stage 1002 is won while the first task is still the current one. The second task's progress
    // is therefore not told yet.
    EXPECT_THAT(told, ElementsAre(1));
    NetMainTask::sharedInstance().RequestMainTaskReward();
    Exchange();
    // The claim makes the second task current, and its progress of 1 is told at once because the
    // stage was won before.
    EXPECT_THAT(told, ElementsAre(1, 1));
    EXPECT_EQ(NetMainTask::sharedInstance().mainTaskInfo().m_mainTaskProcess, 1);
}

// A task's second reward, 10 diamonds for tasks 1 and 2, comes when it is claimed within its hour of the claim before
// it, or of the account's making for the first, while time is left of it, as the client lists it: a second before the
// hour's end, and not at its end. Task 3 pays 20 diamonds and has none.
TEST_F(LobbyServerTest, TheMainTasksSecondRewardComesWhileTimeIsLeftOfItsHour)
{
    struct Case {
        int32_t stage;
        double wait;
        int32_t diamonds;
    };
    const Case cases[] = {{1001, 3600, 0}, {1002, 3599, 10}, {1003, 0, 20}};
    // Each wait is counted from the claim before it, as nothing else moves the clock. At 3,600
    // seconds the hour is over and nothing comes, and at 3,599 there is still a second left. The
    // 20 diamonds of the last case are task 3's main reward.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        Play(c.stage, 1);
        Engine::Clock::Advance(c.wait);
        // Read after the battle, so that the diamonds of a level reached in it stay out of the
        // difference.
        const int32_t diamonds = Held(kDiamonds);
        NetMainTask::sharedInstance().RequestMainTaskReward();
        Exchange();
        EXPECT_EQ(Held(kDiamonds) - diamonds, c.diamonds);
    }
    // Three claims were accepted, so the chain has moved from task 1 to task 4.
    EXPECT_EQ(NetMainTask::sharedInstance().mainTaskInfo().m_mainTaskId, 4);
}

/// The sample's first main task with no time limit, though its row names a second reward.
class MainTaskOfNoTimeLimit : public LobbyServerTest {
protected:
    // limit_item and limit_num name 10 diamonds, but limitTime is 0, and that must mean no second
    // reward rather than one without an end.
    MainTaskOfNoTimeLimit()
        : LobbyServerTest({{"Maintask", "id,cond_id,item,num,limit_item,limit_num,limitTime,menu_id\n"
                                        "1,1,201,100,202,10,0,100204\n"}})
    {}
};

TEST_F(MainTaskOfNoTimeLimit, ATaskWithoutATimeLimitPaysItsRewardAloneEvenAtOnce)
{
    Play(1001, 1);
    // Claimed with no time passed, when a timed reward would surely still be due. The map holds
    // the 100 gold alone, so any diamonds would fail it.
    EXPECT_EQ(Gained([] { NetMainTask::sharedInstance().RequestMainTaskReward(); }),
              (std::map<int32_t, int32_t>{{kGold, 100}}));
}

TEST_F(LobbyServerTest, ARefusedMainTaskClaimIsToldInThePlayersLanguage)
{
    ShownTips tips;
    using enum OrvenKit::Language;
    DBConfig::Language::SetCurrent(en);
    // This refusal comes from the server itself; the answers in the loop below are handed to the
    // client directly.
    NetMainTask::sharedInstance().RequestMainTaskReward();
    Exchange();
    EXPECT_THAT(tips.Take(), ElementsAre("The task is not done yet")) << "stage 1001 is not finished";
    // The server answers -1 only past the last task and never answers -3: both are played here.
    for (const auto [language, result, tip] :
         {std::tuple{en, -1, "No such task"}, std::tuple{en, -3, "The reward cannot be claimed now"},
          std::tuple{zh, -2, "任务尚未完成"}}) {
        SCOPED_TRACE(result);
        DBConfig::Language::SetCurrent(language);
        // Plays the answer into the client as if the server had sent it, so that results the
        // server does not give here still have their words checked.
        Receive(DevServer::Wire::G2U_MainTaskRewardResult{static_cast<int8_t>(result)});
        EXPECT_THAT(tips.Take(), ElementsAre(tip));
    }
    // A refusal tells the player and leaves the current task where it was.
    EXPECT_EQ(NetMainTask::sharedInstance().mainTaskInfo().m_mainTaskId, 1);
}

TEST_F(LobbyServerTest, TooLittleEnergyRefusesABegin)
{
    // Twelve battles at 5 energy each use up the 60 exactly. Giving up brings no experience, so no
    // level gives any energy back.
    for (int32_t played = 0; played < 12; ++played) {
        Play(1001, 0);
    }
    EXPECT_EQ(player().curEnergy, 0);
    // With 0 energy the begin is refused, and the client must not believe that it is in a battle.
    stages().RequestMainStageBegin();
    Exchange();
    EXPECT_FALSE(stages().isEnterBattle);

    // A point every ten minutes.
    Engine::Clock::Advance(25 * 60);
    // 25 minutes give two whole points, which is still less than the 5 that a battle costs. This
    // begin is refused as well and leaves both points in place.
    Play(1001, 0);
    EXPECT_THAT(ends, testing::Contains(0));
    EXPECT_EQ(player().curEnergy, 2) << "two points recovered and were told, and the begin above was refused";
}

TEST_F(LobbyServerTest, APointOfEnergyThatComesBackIsToldAtOnce)
{
    Play(1001, 0);
    ASSERT_EQ(player().curEnergy, 55);
    int32_t updates = 0;
    Sig().Player.UpdateRes.Add(this, [&] { ++updates; });
    // The test reads the record on the server to let it notice the time that has passed.
    const auto look = [this] { OnServer([](DevServer::Player& server) { DevServer::Record(server); }); };

    // Nine minutes are short of a point, and the one minute added below makes exactly ten.
    Engine::Clock::Advance(9 * 60);
    look();
    EXPECT_EQ(updates, 0) << "not due yet";
    Engine::Clock::Advance(60);
    look();
    look();
    // The second look finds nothing new, so the client hears of the point once.
    EXPECT_EQ(updates, 1) << "told once";
    EXPECT_EQ(player().curEnergy, 56);
}

TEST_F(LobbyServerTest, AFullPlayerIsToldNothingOfEnergyWhileItStaysFull)
{
    ASSERT_EQ(player().curEnergy, 60);
    int32_t updates = 0;
    Sig().Player.UpdateRes.Add(this, [&] { ++updates; });
    for (int32_t look = 0; look < 3; ++look) {
        // Ten minutes would bring a point if there were room for it. At 60 the player is full, so
        // none of the three looks may send an update.
        Engine::Clock::Advance(10 * 60);
        OnServer([](DevServer::Player& server) { DevServer::Record(server); });
    }
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(player().curEnergy, 60);
}

TEST_F(LobbyServerTest, ThePatrolIsToldAtLoginSoItsBadgeWaitsForAWholePeriod)
{
    // Before the patrol window asks, the badge reads the record told at login: one that began at 0 would have run for
    // ages.
    for (const int32_t minutes : {0, 25}) {
        SCOPED_TRACE(minutes);
        Engine::Clock::Advance(minutes * 60);
        // The clock moves before the login, and the login itself has to carry the patrol's record:
        // no patrol request is sent here.
        LogIn();
        const PatrolData patrol = stages().patrolData();
        EXPECT_GT(patrol.patrolBeginTime, 0);
        EXPECT_EQ(patrol.patrolBeginTime, stages().stageMainInfo()->m_patrolBeginTime);
        // Whole periods alone count: 0 minutes give 0, and 25 give 2 with five minutes still
        // running.
        EXPECT_EQ(patrol.patrolNormalCount, minutes / 10) << "ten minutes a period";
    }
}

TEST_F(LobbyServerTest, EachOfThePatrolsDropsIsCountedByItsOwnRow)
{
    // The first stage has only its first drop, every sixth period: six periods roll it once, and the others never.
    Engine::Clock::Advance(60 * 60);
    // Sixty minutes are six periods, the first moment at which a drop that comes every sixth
    // period is due.
    LogIn();
    const PatrolData patrol = stages().patrolData();
    EXPECT_EQ(patrol.patrolNormalCount, 6);
    EXPECT_EQ(patrol.patrolDrop1Count, 1);
    // The first stage names no second or third drop, so their counts stay 0 however many periods
    // have passed.
    EXPECT_EQ(patrol.patrolDrop2Count, 0);
    EXPECT_EQ(patrol.patrolDrop3Count, 0);
}

TEST_F(LobbyServerTest, ThePatrolPaysItsWholePeriodsUpToItsCapAndItsDropOnceInSixPeriods)
{
    // At the first stage a period of ten minutes yields 20 gold, 30 experience and a polish (204001), and every sixth
    // drop 1002, 5 diamonds; a claim pays the whole periods and starts the patrol again. The experience raises the
    // level, each level giving 20 diamonds more: from level 1 to 2 with the six periods, and on to 8 with the day.
    constexpr int32_t kPolish = 204001;
    struct Case {
        std::string_view name;
        double wait;
        bool paid;
        int32_t gold, polish, diamonds;
    };
    const Case cases[] = {
        {"at once", 0, false, 0, 0, 0},
        {"two periods and a half", 25 * 60, true, 40, 2, 0},
        {"six periods", 60 * 60, true, 120, 6, 5 + 20},
        {"a day, past the cap of 72", 24 * 3600, true, 72 * 20, 72, 12 * 5 + 6 * 20},
    };
    std::vector<int32_t> results;
    NetMessageReg replies;
    replies.Bind([&](const Msg::G2U_StageMainPatrolReward& reply) { results.push_back(reply.m_result); });
    // Each wait is counted from the last claim paid. 25 minutes give 2 x 20 = 40 gold and 60
    // experience. Six periods add 180, which makes 240: level 2 is reached and 140 remain. A day
    // has 144 periods and is cut to 72, with 72 / 6 = 12 drops.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Clock::Advance(c.wait);
        results.clear();
        const std::vector<int32_t> paid =
            Paid([] { stages().RequestMainStagePatrolReward(); }, {kGold, kPolish, kDiamonds});
        ASSERT_EQ(results.size(), 1U);
        // A result of 0 means paid, and anything else is a refusal. A claim at once is refused
        // because no whole period has passed.
        EXPECT_EQ(results[0] == 0, c.paid) << results[0];
        EXPECT_EQ(paid, (std::vector<int32_t>{c.gold, c.polish, c.diamonds})) << "gold, polish and diamonds";
    }
    replies.Dispose();
}

TEST_F(LobbyServerTest, ThePatrolYieldsAtTheRatesOfTheFurthestStageFinishedAndAQuickOneCostsItsEnergy)
{
    // A period yields 20 gold at stage 1001 and 30 at 1002; a quick patrol for energy costs 15 of it.
    Engine::Clock::Advance(10 * 60);
    Play(1001, 1);
    EXPECT_EQ(Paid([] { stages().RequestMainStagePatrolReward(); }, {kGold}), std::vector<int32_t>{20});
    Engine::Clock::Advance(10 * 60);
    // The stage is won after the ten minutes have run, and the claim still pays 30: the rate is
    // that of the furthest stage finished when the claim is made, not while the period ran.
    Play(1002, 1);
    EXPECT_EQ(Paid([] { stages().RequestMainStagePatrolReward(); }, {kGold}), std::vector<int32_t>{30});

    std::vector<int32_t> results;
    NetMessageReg replies;
    replies.Bind([&](const Msg::G2U_StageMainFastPatrolReward& reply) { results.push_back(reply.m_result); });
    // One below the price and then the price itself. The energy is set on the server, so the
    // amount is exact for each request.
    for (const int32_t energy : {14, 15}) {
        OnServer([energy](DevServer::Player& server) { DevServer::Record(server).energy = energy; });
        stages().RequestQuickPatrol(NetStage::kPatrolWithEnergy);
        Exchange();
    }
    log.Clear();
    // 14 energy is refused with its own reason, and 15 is accepted with result 0.
    EXPECT_THAT(results, ElementsAre(Msg::QuickPatrolRefusal::kTooLittleEnergy, 0));
}

TEST_F(LobbyServerTest, AStageBeginsFromItsUnlockLevelAndNotALevelBefore)
{
    // Stage 1004 opens at level 6, once 1003 is finished.
    for (int32_t stage = 1001; stage <= 1003; ++stage) {
        Play(stage, 1);
    }
    std::vector<int32_t> results;
    NetMessageReg replies;
    replies.Bind([&](const Msg::G2U_StageMainBeginResult& reply) { results.push_back(reply.m_result); });
    // Level 5 and level 6 stand on both sides of the unlock level. The stage before is finished
    // for both, so the level alone decides. The refusal is widened to int32_t because both pairs
    // in the list must have the same type.
    for (const auto [level, result] : {std::pair{5, int32_t{Msg::StageBeginRefusal::kLocked}}, std::pair{6, 0}}) {
        SCOPED_TRACE(level);
        OnServer([level](DevServer::Player& server) {
            DevServer::Record(server).level = level;
            // Exactly the price of the stage, so that a refusal cannot be put down to energy and a
            // paid begin leaves 0.
            DevServer::Record(server).energy = 5;
        });
        results.clear();
        // Sent as a bare message, so that the answer is the server's own and does not depend on
        // what the client's manager would check.
        Send<Msg::U2G_StageMainBegin>({.cfgId = 1004});
        Exchange();
        log.Clear();
        EXPECT_EQ(results, std::vector<int32_t>{result});
        OnServer([result](DevServer::Player& server) {
            EXPECT_EQ(DevServer::Record(server).energy, result == 0 ? 0 : 5) << "the stage's 5 energy, paid once begun";
        });
    }
    replies.Dispose();
}

TEST_F(LobbyServerTest, APlayerWhoHasFinishedTheLastStagePatrolsItAtItsOwnRates)
{
    // A period yields 110 gold at the last stage, 1010, and 100 at the one before it.
    for (int32_t stage = 1001; stage <= 1010; ++stage) {
        // The level is set high enough for each stage, and the energy to exactly one battle's
        // price, so neither can stop the run through the campaign.
        OnServer([](DevServer::Player& server) {
            DevServer::Record(server).level = 18;
            DevServer::Record(server).energy = 5;
        });
        Play(stage, 1);
    }
    // An ASSERT, because the rates below mean nothing unless the last stage really was finished.
    ASSERT_EQ(stages().stageMainInfo()->m_nowFinishStageId, 1010);
    Engine::Clock::Advance(10 * 60);
    // No stage follows 1010, so the rates must come from the stage itself: 110 gold, where the one
    // before would give 100.
    EXPECT_EQ(Paid([] { stages().RequestMainStagePatrolReward(); }, {kGold}), std::vector<int32_t>{110});
}

TEST_F(LobbyServerTest, AStageFinishedThatTheCampaignNoLongerHoldsPatrolsAtItsLastStagesRates)
{
    // Three stages finished, then a campaign of two: a period yields 30 gold at stage 1002, its last.
    for (int32_t stage = 1001; stage <= 1003; ++stage) {
        // Five energy is one battle's price, set again before each of the three stages.
        OnServer([](DevServer::Player& server) { DevServer::Record(server).energy = 5; });
        Play(stage, 1);
    }
    ASSERT_EQ(stages().stageMainInfo()->m_nowFinishStageId, 1003);
    Testing::InlineTables tables = Testing::SampleTables({"MainMaps"});
    std::string kept;
    for (const std::string& line : Engine::Text::Split(tables.at("MainMaps"), '\n')) {
        // Stage rows start with "10", so the first test keeps the other lines, such as the header.
        // Of the rows, 1001 and 1002 stay; the comma after the id stops a longer id from matching.
        if (!line.starts_with("10") || line.starts_with("1001,") || line.starts_with("1002,")) {
            kept.append(line).append("\n");
        }
    }
    // The tables are loaded anew while the managers and the server's player live on. That leaves a
    // record which still names stage 1003 in a campaign that ends at 1002.
    Testing::LoadSampleTables({{"MainMaps", kept}});
    // Makes sure that the row is really gone before the claim relies on it.
    ASSERT_FALSE(DBConfig::MainMaps::Get(1003));
    Engine::Clock::Advance(10 * 60);
    EXPECT_EQ(Paid([] { stages().RequestMainStagePatrolReward(); }, {kGold}), std::vector<int32_t>{30});
}

namespace {

/// The sample's campaign with columns added after its own: `values` for the first stage, none for the others.
Testing::InlineTables WithFirstStageColumns(const std::vector<std::string_view>& columns,
                                            const std::vector<std::string_view>& values)
{
    Testing::InlineTables tables = Testing::SampleTables({"MainMaps"});
    std::string csv;
    for (const std::string& line : Engine::Text::Split(tables.at("MainMaps"), '\n')) {
        csv.append(line);
        // Blank lines and comment lines pass through unchanged, as they have no columns to extend.
        if (!line.empty() && !line.starts_with('#')) {
            const bool header = line.starts_with("id,");
            const bool first = line.starts_with("1001,");
            for (size_t i = 0; i < columns.size(); ++i) {
                // With the column afk_special and the value "206001 2", the header gains
                // ",afk_special", row 1001 gains ",206001 2" and any other row a bare comma, so
                // the rows stay as wide as the header. `values` must hold an entry for each of
                // `columns`, as it is read by the same index.
                csv.append(",").append(header ? columns[i] : first ? values[i] : "");
            }
        }
        csv.append("\n");
    }
    // Replaces the sample's text under the same key, so the caller gets a full set ready for the
    // fixture.
    tables.at("MainMaps") = csv;
    return tables;
}

} // namespace

/// The sample's campaign with a row of special items that each patrol period of the first stage brings: two axes.
class PatrolOfSpecialItems : public LobbyServerTest {
protected:
    // The cell names the item and then its count for each period: two of item 206001.
    PatrolOfSpecialItems() : LobbyServerTest(WithFirstStageColumns({"afk_special"}, {"206001 2"})) {}
};

TEST_F(PatrolOfSpecialItems, APatrolsPeriodsAndAQuickPatrolBringTheirSpecialItems)
{
    // A quick patrol is thirty periods.
    constexpr int32_t kAxe = 206001;
    Engine::Clock::Advance(3 * 10 * 60);
    // Three periods at two axes each give 6. The quick patrol below pays its thirty periods
    // without any waiting, so it gives 60 straight after the claim.
    EXPECT_EQ(Paid([] { stages().RequestMainStagePatrolReward(); }, {kAxe}), std::vector<int32_t>{3 * 2});
    EXPECT_EQ(Paid([] { stages().RequestQuickPatrol(NetStage::kPatrolWithEnergy); }, {kAxe}),
              std::vector<int32_t>{30 * 2});
}

/// The sample's campaign with the first stage's patrol finding three drops: its own 5 diamonds every six periods, 200
/// gold every three, and 200 gold and 20 experience every two.
class PatrolOfThreeDrops : public LobbyServerTest {
protected:
    // Each cell holds a drop's id and the number of periods between its rolls: 3101 every three,
    // 9101 every two. The sample's first drop stays as it is.
    PatrolOfThreeDrops() : LobbyServerTest(WithFirstStageColumns({"afk_item_2", "afk_item_3"}, {"3101 3", "9101 2"})) {}
};

TEST_F(PatrolOfThreeDrops, SixPeriodsPayTheirYieldAndEachDropAsOftenAsItsOwnRowSays)
{
    // Six periods of 20 gold, 30 experience and a polish; the drops once, twice and three times. The 240 experience
    // reach level 2, which gives 20 diamonds and 10 energy.
    constexpr int32_t kPolish = 204001;
    constexpr int32_t kExperience = 101;
    constexpr int32_t kEnergy = 102;
    Engine::Clock::Advance(60 * 60);
    // In six periods the drops come 6 / 6 = 1, 6 / 3 = 2 and 6 / 2 = 3 times. That gives 180 + 60
    // = 240 experience and 120 + 400 + 600 = 1,120 gold. Of the experience 100 fill level 1, and
    // the 140 left are short of the 160 for level 3.
    EXPECT_EQ(Gained([] { stages().RequestMainStagePatrolReward(); }),
              (std::map<int32_t, int32_t>{{kExperience, 6 * 30 + 3 * 20},
                                          {kEnergy, 10},
                                          {kGold, 6 * 20 + 2 * 200 + 3 * 200},
                                          {kDiamonds, 5 + 20},
                                          {kPolish, 6}}));
}

/// The sample's campaign with the first stage's patrol finding two drops every period: 200 gold, its row naming its
/// one period, and 200 gold and 20 experience, its row naming no number at all.
class PatrolOfDropsEveryPeriod : public LobbyServerTest {
protected:
    // The first cell says 1 outright and the second gives just the id, which must be read as every
    // period too and not as never.
    PatrolOfDropsEveryPeriod()
        : LobbyServerTest(WithFirstStageColumns({"afk_item_2", "afk_item_3"}, {"3101 1", "9101"}))
    {}
};

TEST_F(PatrolOfDropsEveryPeriod, EachPeriodPaysADropOfEveryPeriodWhetherItsRowNamesItOrNot)
{
    // Two periods of 20 gold, 30 experience and a polish, and both drops twice; the sample's own drop, every six
    // periods, is not reached. The 100 experience reach level 2, which gives 20 diamonds and 10 energy.
    constexpr int32_t kPolish = 204001;
    constexpr int32_t kExperience = 101;
    constexpr int32_t kEnergy = 102;
    Engine::Clock::Advance(2 * 10 * 60);
    // 60 experience from the periods and 40 from drop 9101 make exactly 100, so level 2 is just
    // reached. The gold is 40 + 400 + 400 = 840.
    EXPECT_EQ(Gained([] { stages().RequestMainStagePatrolReward(); }),
              (std::map<int32_t, int32_t>{{kExperience, 2 * 30 + 2 * 20},
                                          {kEnergy, 10},
                                          {kGold, 2 * 20 + 2 * 200 + 2 * 200},
                                          {kDiamonds, 20},
                                          {kPolish, 2}}));
}

/// The sample's campaign with the first stage's patrol naming drop 0, which holds nothing, every period beside 200 gold
/// every period.
class PatrolOfANamelessDrop : public LobbyServerTest {
protected:
    // Drop 0 stands in the second place and a real drop in the third, so a reader that stopped at
    // the first empty drop would lose the 200 gold.
    PatrolOfANamelessDrop() : LobbyServerTest(WithFirstStageColumns({"afk_item_2", "afk_item_3"}, {"0 1", "3101 1"})) {}
};

TEST_F(PatrolOfANamelessDrop, ADropOfNoRowIsNeverRolledWhileTheOthersAre)
{
    constexpr int32_t kPolish = 204001;
    constexpr int32_t kExperience = 101;
    Engine::Clock::Advance(2 * 10 * 60);
    // Asks for the patrol directly, where the other tests take it from a login; the counts then
    // come from the server's answer.
    stages().RequestPatrolInfo();
    Exchange();
    const PatrolData patrol = stages().patrolData();
    EXPECT_EQ(patrol.patrolNormalCount, 2);
    EXPECT_EQ(std::tuple(patrol.patrolDrop1Count, patrol.patrolDrop2Count, patrol.patrolDrop3Count),
              std::tuple(0, 0, 2))
        << "the sample's own drop every six periods, drop 0 never, 200 gold every period";
    // The gold is 2 x 20 + 2 x 200 = 440. An exact map also shows that drop 0 left nothing behind,
    // not even an entry of its own.
    EXPECT_EQ(Gained([] { stages().RequestMainStagePatrolReward(); }),
              (std::map<int32_t, int32_t>{{kExperience, 2 * 30}, {kGold, 2 * 20 + 2 * 200}, {kPolish, 2}}))
        << "two periods and drop 3101 twice; the 60 experience reach no level";
}

TEST_F(LobbyServerTest, EnergyComesBackAPointInTenMinutesKeepingWhatItWaitedOfTheNextAndStopsAtItsCap)
{
    // Reads the energy from the server's record, so the client's copy plays no part in the count.
    const auto energy = [this] {
        int32_t held = 0;
        OnServer([&held](DevServer::Player& server) { held = DevServer::Record(server).energy; });
        return held;
    };
    // From 60 to 50, which leaves room and lets recovery start. A full player would gain nothing,
    // and the waits below would show nothing.
    OnServer([](DevServer::Player& server) { ASSERT_TRUE(DevServer::SpendEnergy(server, 10)); });
    struct Case {
        std::string_view what;
        double wait;
        int32_t energy;
    };
    // Level 1 holds 60.
    const Case cases[] = {
        {"a point and half of the next", 15 * 60, 51},
        {"the other half", 5 * 60, 52},
        {"eight hours", 8 * 3600, 60},
    };
    // After 15 minutes there are 51, with five minutes kept for the next point. Five more complete
    // it and make 52; starting afresh at each reading would still show 51. Eight hours are worth
    // 48 points, which would make 100, and the cap holds them at 60.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Clock::Advance(c.wait);
        EXPECT_EQ(energy(), c.energy);
    }
}

TEST_F(LobbyServerTest, QuickPatrolsPayThirtyPeriodsAndTheirDropThreeForEnergyAndTwoForVideosADay)
{
    // At the first stage a period yields 20 gold, 30 experience and a polish for the collections (204001); a quick
    // patrol is 30 periods and drop 1001, 10 diamonds. Its 900 experience raises the level, each level giving 20
    // diamonds more: from level 1 to 5, 7, 9, 10, 12, and the next day 13 and 14.
    constexpr int32_t kPolish = 204001;
    constexpr int32_t kEnergy = NetStage::kPatrolWithEnergy;
    constexpr int32_t kVideo = NetStage::kPatrolAfterAdvert;
    std::vector<int32_t> results;
    NetMessageReg replies;
    replies.Bind([&](const Msg::G2U_StageMainFastPatrolReward& reply) { results.push_back(reply.m_result); });
    struct Case {
        std::string_view name;
        double wait;
        int32_t type;
        int32_t diamonds; // 0: refused
        int32_t energyPatrols, videoPatrols;
    };
    // The clock starts at noon, so twelve hours less a second is the last moment of the day, and
    // the single second after it begins the next. The two kinds have limits of their own: videos
    // still pay after the energy patrols are used up.
    const Case cases[] = {
        {"the first for energy", 0, kEnergy, 10 + 80, 1, 0},
        {"the second", 0, kEnergy, 10 + 40, 2, 0},
        {"the third", 0, kEnergy, 10 + 40, 3, 0},
        {"a fourth for energy", 0, kEnergy, 0, 3, 0},
        {"the first for a video", 0, kVideo, 10 + 20, 3, 1},
        {"the second", 0, kVideo, 10 + 40, 3, 2},
        {"a third for a video", 0, kVideo, 0, 3, 2},
        {"a second before midnight", 12 * 3600 - 1, kEnergy, 0, 3, 2},
        {"the next day, for energy", 1, kEnergy, 10 + 20, 1, 0},
        {"and for a video", 0, kVideo, 10 + 20, 1, 1},
    };
    // The first quick patrol brings 900 experience and four levels at once, 4 x 20 = 80 diamonds
    // beside the drop's 10. Higher levels ask for more, so the later ones bring just one or two
    // levels each.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Clock::Advance(c.wait);
        results.clear();
        const std::vector<int32_t> paid =
            Paid([&c] { stages().RequestQuickPatrol(c.type); }, {kGold, kPolish, kDiamonds});
        const bool isPaid = c.diamonds > 0;
        ASSERT_EQ(results.size(), 1U);
        EXPECT_EQ(results[0] == 0, isPaid) << results[0];
        // Thirty periods at 20 gold and one polish each make 600 and 30. A refused patrol must
        // leave the three counts unchanged.
        EXPECT_EQ(paid, (std::vector<int32_t>{isPaid ? 600 : 0, isPaid ? 30 : 0, c.diamonds}))
            << "gold, polish and diamonds";
        // The counts are read after a new login, so they are those the server has kept for the
        // day.
        LogIn();
        const PatrolData patrol = stages().patrolData();
        EXPECT_EQ(patrol.dayEnergyPatrolCount(), c.energyPatrols);
        EXPECT_EQ(patrol.dayAdvPatrolCount(), c.videoPatrols);
    }
    replies.Dispose();
}

/// The lobby on a server eight hours east of UTC: the driven clock's Wednesday noon in UTC is 20:00 there, and its
/// day turns at 16:00 in UTC.
class LobbyEastOfUtcTest : public LobbyServerTest {
protected:
    // The sample's tables stay unchanged; the server's time zone is the one thing that differs
    // from the base fixture.
    LobbyEastOfUtcTest() : LobbyServerTest({}, Testing::kEastOfUtc) {}

    /// A login leaves the shop's records as they were: they are asked for again, as the shop's window does.
    void AskTheShop()
    {
        NetShop::sharedInstance().RequestShopGoodsInfo();
        Exchange();
    }

    /// A count of the day or the week, what spends it, and how much is spent.
    struct Count {
        std::string_view name;
        std::function<void()> spend;
        std::function<int32_t()> count; // after a login
        // One use is the usual amount; a count that other cases add to as well names its own
        // total.
        int32_t spent = 1;
    };
    /// Spends each count, then logs in again at each turn: each holds what was spent until the turn, and none after.
    void ExpectSpentUntilTheTurn(std::span<const Count> counts, std::span<const Testing::ZoneTurn> turns)
    {
        // The counts are all spent before the clock moves, so one case's spending may also raise
        // another's count.
        for (const Count& c : counts) {
            c.spend();
            Exchange();
        }
        for (const Testing::ZoneTurn& turn : turns) {
            // The waits add up, since the clock is never put back. Nothing is spent again, so a
            // count must drop to 0 at the turn and stay there for the rest of the list.
            Engine::Clock::Advance(turn.wait);
            // `count` is read after a login at each turn, as the client may otherwise still show
            // the day before.
            LogIn();
            for (const Count& c : counts) {
                EXPECT_EQ(c.count(), turn.turned ? 0 : c.spent) << c.name << ", " << turn.when;
            }
        }
    }
};

TEST_F(LobbyEastOfUtcTest, EachDaysCountsLastUntilTheZonesMidnightAndThenComeBack)
{
    NetPlayer& players = NetPlayer::sharedInstance();
    // The first case wins stage 1001, which the daily stage further down needs before it opens, so
    // it has to stay ahead of it.
    const Count cases[] = {
        {"the daily task's campaign battle", [this] { Play(1001, 1); },
         [] { return NetTask::sharedInstance().GetTaskProgress(1002); }},
        {"a quick patrol for energy", [] { stages().RequestQuickPatrol(NetStage::kPatrolWithEnergy); },
         [] { return stages().patrolData().dayEnergyPatrolCount(); }},
        {"a quick patrol after a video", [] { stages().RequestQuickPatrol(NetStage::kPatrolAfterAdvert); },
         [] { return stages().patrolData().dayAdvPatrolCount(); }},
        {"energy bought with diamonds",
         [&] {
             // 50 diamonds, the price of the day's first purchase, given just before it is made.
             GiveOnServer(kDiamonds, 50);
             players.RequestBuyEnergy(1);
         },
         [&] {
             // The purchase counts are asked for with their own request, and the Exchange brings
             // them in before they are read.
             players.RequestPlayerEnergyBuyInfo();
             Exchange();
             return player().buyEnergyCount;
         }},
        {"energy after a video", [&] { players.RequestBuyEnergy(0); },
         [&] {
             players.RequestPlayerEnergyBuyInfo();
             Exchange();
             return player().advEnergyCount;
         }},
        {"a shake of the gold tree", [] { NetGoldTree::sharedInstance().RequestGoldShake(); },
         [] { return int32_t{NetGoldTree::sharedInstance().goldTreeInfo().m_count}; }},
        {"a climb of the tower",
         [] {
             // The floor is lost, with result -1, and the climb still counts: the attempt is what
             // is spent here, not the win.
             NetTower::sharedInstance().RequestTowerStageBegin(1);
             NetTower::sharedInstance().RequestTowerStageEnd(1, 60, -1);
         },
         [] { return int32_t{NetTower::sharedInstance().GetTowerInfo().m_challengeCount}; }},
        {"the day's sign-in", [] { NetSignIn::sharedInstance().RequestSignInDayReward(); },
         [] { return int32_t{NetSignIn::sharedInstance().GetDaySignIn()}; }},
        {"the day's free welfare pack", [] { NetShop::sharedInstance().RequestShopGoodsInfoBuy(401, 1); },
         [this] {
             AskTheShop();
             // A pack without a record counts as not bought, so 0 is right both before a purchase
             // and after the turn.
             const auto record = NetShop::sharedInstance().GetShopGoodsInfo(401);
             return record ? int32_t{record->m_buyCount} : 0;
         }},
        {"the day's free reward", [] { NetShop::sharedInstance().RequestFreeReward(0, 1); },
         [this] {
             AskTheShop();
             const auto record = NetShop::sharedInstance().GetFreeRewardInfo(1);
             return record ? int32_t{record->m_freeCount} : 0;
         }},
        {"a battle of the war game",
         [this] {
             NetWarGame::sharedInstance().RequestWarChanllengeBegin(6001);
             Exchange();
             NetWarGame::sharedInstance().RequestWarWaveSuccess(0);
             NetWarGame::sharedInstance().RequestWarChanllengeEnd();
         },
         [] { return int32_t{NetWarGame::sharedInstance().GetWarInfo().m_dayChallengeCount}; }},
        {"a daily stage, once the campaign's first is won",
         [] {
             NetDailyStage::sharedInstance().RequestStageDailyBegin(11);
             NetDailyStage::sharedInstance().RequestStageDailyEnd(11, 40, 1, {});
         },
         [this] {
             NetDailyStage::sharedInstance().RequestStageDailyInfo();
             Exchange();
             // A record that is not there gives -1, which matches neither 0 nor 1, so it fails the
             // check instead of passing for a count renewed.
             const auto info = NetDailyStage::sharedInstance().GetDailyStageInfo(1);
             return info ? int32_t{info->m_count} : -1;
         }},
        {"the festival's daily login task claimed",
         [] { NetLoopActivity::sharedInstance().ReqLoopActivityTaskGet(1001); },
         [] { return NetLoopActivity::sharedInstance().GetLoopTaskProgress(1001) == -1 ? 1 : 0; }},
        {"a video's reward", [] { NetActivityManager::sharedInstance().RequestTvReward(1, 1002, 1); },
         [] {
             // The same -1 keeps an absent record from looking like a count of 0.
             const auto& tv = NetActivityManager::sharedInstance().tvInfo();
             return tv ? int32_t{tv->m_count} : -1;
         }},
    };
    // The same moves of the clock are used for each daily count, so they must all turn together at
    // the zone's midnight.
    ExpectSpentUntilTheTurn(cases, Testing::kZoneDayTurns);
}

TEST_F(LobbyEastOfUtcTest, EachWeeksCountsLastUntilTheZonesMondayMidnightAndThenComeBack)
{
    // The zone's Monday midnight is Sunday 16:00 in UTC, four days and four hours on.
    NetShop& shop = NetShop::sharedInstance();
    NetWarGame& war = NetWarGame::sharedInstance();
    // The weekly task counts four battles: the one played in its own case and the three that the
    // festival's case adds on the server. Both happen before the first turn is checked.
    const Count cases[] = {
        {"the weekly task's campaign battles, the festival's three among them", [this] { Play(1001, 1); },
         [] { return NetTask::sharedInstance().GetTaskProgress(2002); }, 1 + 3},
        {"the week's free welfare pack", [&] { shop.RequestShopGoodsInfoBuy(501, 1); },
         [&] {
             AskTheShop();
             const auto record = shop.GetShopGoodsInfo(501);
             return record ? int32_t{record->m_buyCount} : 0;
         }},
        {"the festival's round task of three battles claimed",
         [this] {
             // The three battles are counted on the server without being fought, which completes
             // the round task so that it can be claimed. A claimed task then reads -1, turned into
             // a 1 for the comparison.
             OnServer(
                 [](DevServer::Player& server) { DevServer::CountGoal(server, DevServer::Goal::CampaignBattles, 3); });
             NetLoopActivity::sharedInstance().ReqLoopActivityTaskGet(1002);
         },
         [] { return NetLoopActivity::sharedInstance().GetLoopTaskProgress(1002) == -1 ? 1 : 0; }},
        {"the war game's wave of the week",
         [&] {
             // One wave won raises the wave of the week to 1, and the new week has to bring it
             // back to 0.
             war.RequestWarChanllengeBegin(6001);
             Exchange();
             war.RequestWarWaveSuccess(0);
             war.RequestWarChanllengeEnd();
         },
         [&] { return int32_t{war.GetWarInfo().m_nowWave}; }},
    };
    // The weekly counts are checked at the moments around the week's turn, not those around a
    // day's.
    ExpectSpentUntilTheTurn(cases, Testing::kZoneWeekTurns);
}

TEST_F(LobbyServerTest, EnergyIsBoughtWithDiamondsAndAfterAdverts)
{
    NetPlayer& players = NetPlayer::sharedInstance();
    // A purchase with no diamonds at all, to show that a refusal counts nothing.
    players.RequestBuyEnergy(1);
    Exchange();
    EXPECT_EQ(player().buyEnergyCount, 0) << "no diamonds";
    EXPECT_EQ(log.Take("1010054"), 0);

    // 120 diamonds cover the first purchase at 50, and the 70 left are less than the 100 of the
    // second.
    OnServer([](DevServer::Player& server) { DevServer::Give(server, {{kDiamonds, 120}}, DevServer::kNoItemReason); });
    // Three requests are sent together and answered in turn. The refused second purchase must not
    // keep the video that follows from giving its energy.
    players.RequestBuyEnergy(1);
    players.RequestBuyEnergy(1);
    players.RequestBuyEnergy(0);
    Exchange();
    EXPECT_EQ(player().buyEnergyCount, 1) << "50 diamonds, then 100 were too many";
    EXPECT_EQ(player().advEnergyCount, 1);
    // 60 and 15 for the diamonds and 5 for the video make 80. Bought energy may pass the 60 at
    // which recovery stops.
    EXPECT_EQ(player().energy, 80);
    EXPECT_EQ(bag().GetItemNumByID(kDiamonds), 70);

    // Asks the server for the counts, which must agree with what the client worked out from the
    // answers.
    players.RequestPlayerEnergyBuyInfo();
    Exchange();
    EXPECT_EQ(player().buyEnergyCount, 1);
    EXPECT_EQ(player().advEnergyCount, 1);
}

TEST_F(LobbyServerTest, ARefusedEnergyPurchaseIsToldInThePlayersLanguage)
{
    ShownTips tips;
    NetPlayer& players = NetPlayer::sharedInstance();
    constexpr int8_t kWithDiamonds = 1;
    constexpr int8_t kAfterAVideo = 0;
    using enum OrvenKit::Language;
    // A new player has no diamonds, and three videos a day give energy.
    struct Case {
        OrvenKit::Language language;
        int8_t type;
        std::string_view tip;
    };
    const Case cases[] = {
        {en, kWithDiamonds, "Not enough diamonds."},
        {en, kAfterAVideo, ""},
        {en, kAfterAVideo, ""},
        {en, kAfterAVideo, ""},
        {en, kAfterAVideo, "No more energy today."},
        {zh, kAfterAVideo, "今日体力次数已用完"},
        {zh, kWithDiamonds, "钻石不足"},
    };
    // One player goes through the cases, so the three videos that pass without a tip are what
    // makes the fourth refused. The same two refusals are then asked again in the other language.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.type} << ": " << c.tip);
        DBConfig::Language::SetCurrent(c.language);
        players.RequestBuyEnergy(c.type);
        Exchange();
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
    }
    // The two refused videos are not counted, nor are the purchases without diamonds.
    EXPECT_EQ(player().advEnergyCount, 3);
    EXPECT_EQ(player().buyEnergyCount, 0);
}

TEST_F(LobbyServerTest, EnergyIsBoughtAtEachPurchasesPriceUpToTheDaysLimitWhichTheDaysTurnRenews)
{
    ShownTips tips;
    NetPlayer& players = NetPlayer::sharedInstance();
    constexpr int8_t kWithDiamonds = 1;
    constexpr int8_t kAfterAVideo = 0;
    struct Case {
        double wait;
        int8_t type;
        int32_t diamonds, bought, watched, energy, left;
        std::string_view tip;
    };
    // The driven clock starts at noon, and the player has 60 energy, the most that recovers. A day's purchases give 15
    // energy for 50, 100 and 150 diamonds, and its three videos 5 each.
    const Case cases[] = {
        {0, kWithDiamonds, 49, 0, 0, 60, 49, "Not enough diamonds."},
        {0, kWithDiamonds, 50, 1, 0, 75, 0, ""},
        {0, kWithDiamonds, 99, 1, 0, 75, 99, "Not enough diamonds."},
        {0, kWithDiamonds, 100, 2, 0, 90, 0, ""},
        {0, kAfterAVideo, 0, 2, 1, 95, 0, ""},
        {0, kAfterAVideo, 0, 2, 2, 100, 0, ""},
        {0, kWithDiamonds, 150, 3, 2, 115, 0, ""},
        {0, kAfterAVideo, 0, 3, 3, 120, 0, ""},
        {0, kAfterAVideo, 0, 3, 3, 120, 0, "No more energy today."},
        {12 * 3600 - 1, kWithDiamonds, 1000, 3, 3, 120, 1000, "No more energy today."},
        {1, kWithDiamonds, 50, 1, 0, 135, 0, ""},
        {0, kAfterAVideo, 0, 1, 1, 140, 0, ""},
    };
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    // The energy adds up row by row: 60 + 15 + 15 + 5 + 5 + 15 + 5 = 120, and then 135 and 140 the
    // next day. Each price is tried with one diamond less and then exactly. The fourth purchase
    // has 1,000 diamonds at hand, so the limit refuses it and not the price.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.type} << " with " << c.diamonds << ": " << c.tip);
        Engine::Clock::Advance(c.wait);
        OnServer([&c](DevServer::Player& server) {
            // First takes away whatever the player holds and then gives the case's amount, so the
            // balance is exact even where a refused purchase left diamonds behind.
            DevServer::Pay(server, {{kDiamonds, DevServer::Held(server, kDiamonds)}}, DevServer::kNoItemReason);
            DevServer::Give(server, {{kDiamonds, c.diamonds}}, DevServer::kNoItemReason);
        });
        players.RequestBuyEnergy(c.type);
        Exchange();
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
        // The counts are fetched again each time, so that the day's turn is seen in the server's
        // answer.
        players.RequestPlayerEnergyBuyInfo();
        Exchange();
        EXPECT_EQ(std::tuple(player().buyEnergyCount, player().advEnergyCount), std::tuple(c.bought, c.watched));
        // The clock moves twelve hours in the middle of the cases, and yet no point recovers,
        // because the energy is above the cap of 60 all that time.
        EXPECT_EQ(player().energy, c.energy);
        EXPECT_EQ(bag().GetItemNumByID(kDiamonds), c.left);
    }
}

TEST_F(LobbyServerTest, AnOfferIsShownAsOftenAsItsRowAllowsAndNoMore)
{
    std::vector<std::pair<int32_t, int32_t>> answers;
    NetMessageReg replies;
    // Gathers each answer with its offer, so that both the order and the state are compared.
    replies.Bind([&](const Msg::G2U_PushGiftResult& reply) { answers.emplace_back(reply.m_cfgId, reply.m_state); });
    using enum Msg::GiftState;
    struct Case {
        int32_t offer;
        Msg::GiftState asked, answered;
    };
    // Offer 1 is shown at most three times; there is no offer 99.
    const Case cases[] = {{1, PushSuccess, PushSuccess}, {1, Normal, Normal},          {1, PushSuccess, PushSuccess},
                          {1, PushSuccess, PushSuccess}, {1, PushSuccess, PushFailed}, {99, PushSuccess, PushFailed}};
    std::vector<std::pair<int32_t, int32_t>> expected;
    // Offer 1 is reported shown three times with success and a fourth time in vain. The Normal
    // report between them is answered alike and uses up none of the three showings.
    for (const Case& c : cases) {
        NetPushGift::sharedInstance().RequestPushGift(c.offer, c.asked);
        expected.emplace_back(c.offer, static_cast<int32_t>(c.answered));
    }
    // The six requests go out before a single Exchange, and the answers must come back in the
    // order asked.
    Exchange();
    replies.Dispose();
    EXPECT_EQ(answers, expected);
}

TEST_F(LobbyServerTest, AnOfferOnShowIsStillOnShowAfterANewLogin)
{
    NetPushGift::sharedInstance().RequestPushGift(1, Msg::GiftState::PushSuccess);
    Exchange();
    int32_t now = 0;
    // The server's time of the report is taken before the clock moves on, to compare with the
    // offer's time later.
    OnServer([&now](DevServer::Player& server) { now = server.now(); });
    Engine::Clock::Advance(60);
    // Makes the client forget the offer, so that what is read below can come from the login alone.
    NetPushGift::sharedInstance().Init();
    LogIn();
    const NetPushGift::Info offer = NetPushGift::sharedInstance().GetGiftInfo(1);
    ASSERT_TRUE(offer);
    // The login must repeat the time of the first report; a time taken anew would be 60 seconds
    // later.
    EXPECT_EQ(offer->m_time, now) << "shown since the report";
    EXPECT_TRUE(NetPushGift::IsValidGift(*offer));
}

TEST_F(LobbyServerTest, ARevivePaidAsTheLinkWentDownIsNotPaidAgainWhenThePlayerAsksAgain)
{
    // The counter is shared with the listener, so it lives as long as either of them needs it.
    const auto revived = std::make_shared<int32_t>(0);
    const Engine::Subscription revive = Sig().Battle.Revive.Subscribe([revived](bool) { ++*revived; });
    OnServer([](DevServer::Player& server) { DevServer::Give(server, {{kDiamonds, 200}}, DevServer::kNoItemReason); });
    stages().SetSelectedMapId(1001);
    stages().RequestMainStageBegin();
    Exchange();
    constexpr int32_t kByDiamonds = 2;
    stages().RequestRevive(kByDiamonds, 0);
    // The server has taken the payment, but its answer never reaches the client; the resume then
    // tells the bag again.
    LoseAnswersAndResume();
    // The price is worked out from the bag, so the test does not depend on what the table asks for
    // a revive.
    const int32_t paid = 200 - bag().GetItemNumByID(kDiamonds);
    EXPECT_GT(paid, 0);
    EXPECT_EQ(*revived, 0) << "the answer was lost";
    // The revive window is still open, and the player taps it again.
    stages().RequestRevive(kByDiamonds, 0);
    // The second tap sends the same request as the first, a revive by diamonds with the number 0.
    // The server must answer it as the one already paid, which revives the player at no further
    // cost.
    Exchange();
    EXPECT_EQ(*revived, 1);
    EXPECT_EQ(bag().GetItemNumByID(kDiamonds), 200 - paid) << "paid once";
    // The battle's next revive is paid.
    stages().RequestRevive(kByDiamonds, 1);
    // The number 1 makes this a different request from the first, so it is charged.
    Exchange();
    EXPECT_EQ(*revived, 2);
    const int32_t held = bag().GetItemNumByID(kDiamonds);
    EXPECT_LT(held, 200 - paid);

    // The battle ends, with the skill report that follows every battle; the next battle's first revive comes moments
    // after a resume, and is paid.
    stages().RequestMainStageEnd(1001, 30, 1, {});
    // The report goes after the end, as it does after a battle in play; both are answered before
    // the next battle begins.
    Send<Msg::U2G_StageSelectSkill>({});
    Exchange();
    stages().RequestMainStageBegin();
    // The link is cut just before a revive that looks exactly like the first battle's. Being close
    // to a resume must not make it pass for a repeat.
    LoseAnswersAndResume();
    stages().RequestRevive(kByDiamonds, 0);
    Exchange();
    // The new battle's first revive costs the same as the old one's first. The win between them
    // gives 30 experience and reaches no level, so no diamonds from a gift blur the sum.
    EXPECT_EQ(bag().GetItemNumByID(kDiamonds), held - paid);
}

// A revive paid in a campaign's battle, and the battle's end told again after its answer was lost: each change of the
// bag is the campaign's (or a level's), which the battle's windows show, and none opens the window of gains.
TEST_F(LobbyServerTest, EveryChangeOfTheBagThatACampaignsBattleMakesIsTheCampaigns)
{
    using Reason = ChangeReasons::Reason;
    OnServer([](DevServer::Player& server) { DevServer::Give(server, {{kDiamonds, 200}}, DevServer::kNoItemReason); });
    stages().SetSelectedMapId(1001);
    stages().RequestMainStageBegin();
    Exchange();
    // Made after the 200 diamonds were given and the battle begun, so that it hears just the
    // changes from here on.
    ChangeReasons reasons;
    constexpr int32_t kByDiamonds = 2;
    // A single change with a single reason is expected: the diamonds leave the bag in the
    // campaign's name.
    stages().RequestRevive(kByDiamonds, 0);
    Exchange();
    EXPECT_THAT(reasons.Take(), testing::ElementsAre(Reason::MainStageChallenge)) << "the revive's price";
    stages().RequestMainStageEnd(1001, 30, 1, {});
    LoseAnswersAndResume();
    // The resume tells the whole bag again, as every feature's gains since the cut; the end asked again is the stage's.
    reasons.Take();
    windows().opened.clear();
    stages().RequestMainStageEnd(1001, 30, 1, {});
    Exchange();
    const std::vector<Reason> heard = reasons.Take();
    // The repeated end has to report at least one change as the campaign's; otherwise the next
    // check would also pass on an empty list.
    EXPECT_GE(std::ranges::count(heard, Reason::MainStageChallenge), 1);
    EXPECT_THAT(heard, testing::Each(testing::AnyOf(Reason::MainStageChallenge, Reason::LevelUp)));
    EXPECT_THAT(windows().opened, testing::Not(testing::Contains(WindowNames::GetItemWindow)));
}

// Each refusal of a stage's begin and of the chain of awards is said in the words of its own reason.
TEST_F(LobbyServerTest, EachRefusalOfAStageOrAnAwardIsSaidForItsReason)
{
    ShownTips tips;
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    // Builds an action for a given stage instead of running it, so that it can stand in the table
    // of cases and be called later.
    const auto begin = [](int32_t stage) {
        return [stage] {
            stages().SetSelectedMapId(stage);
            stages().RequestMainStageBegin();
        };
    };
    const auto claim = [] { stages().RequestMainStageReward(); };
    using Case = TipCase;
    const Case cases[] = {
        {"no such stage", begin(9999), "There is no such stage."},
        {"the third stage first", begin(1003), "This stage is locked."},
        {"an award before the first stage", claim, "Clear the stage first to earn this award."},
        {"the first stage without its energy",
         [begin, this] {
             // One less than the 5 that the stage costs, set on the server just before the begin.
             OnServer([](DevServer::Player& server) { DevServer::Record(server).energy = 4; });
             begin(1001)();
         },
         "Not enough energy."},
    };
    AskEachForItsTip(cases, tips);
    // The last case left 4 energy, too little for the win that the claims below need.
    OnServer([](DevServer::Player& server) { DevServer::Record(server).energy = 60; });
    Play(1001, 1);
    // The first claim is paid and silent. The second asks for the award of stage 1002, which is
    // not won, so exactly one tip is left to take.
    claim();
    Exchange();
    claim();
    Exchange();
    log.Clear();
    EXPECT_EQ(tips.Take(), ShownTips::Only("Clear the stage first to earn this award.")) << "the second stage's award";
}

// The chain of the campaign's awards ends at the fifth stage's: once it is claimed, a claim is told so.
TEST_F(LobbyServerTest, TheAwardsChainEndsClaimedWithItsFifth)
{
    for (int32_t stage = 1001; stage <= 1005; ++stage) {
        OnServer([](DevServer::Player& server) {
            // Level and energy are set again for each stage, so that neither an unlock level nor
            // the price stands in the way.
            DevServer::Record(server).level = 18;
            DevServer::Record(server).energy = 5;
        });
        Play(stage, 1);
    }
    ShownTips tips;
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    for (int32_t award = 1; award <= 5; ++award) {
        // Claims name no award; each one pays the next of the chain, so five calls pay five
        // awards.
        stages().RequestMainStageReward();
        Exchange();
    }
    log.Clear();
    EXPECT_EQ(tips.Take(), std::vector<std::string>{}) << "the five paid";
    // Nothing follows the fifth award, so the sixth claim is told that it was claimed, and not
    // that a stage has still to be cleared.
    stages().RequestMainStageReward();
    Exchange();
    log.Clear();
    EXPECT_EQ(tips.Take(), ShownTips::Only("This award has been claimed already."));
}

TEST_F(LobbyServerTest, AReviveThatThePlayerCannotPayForSaysThatThePlayerLacksWhatItCosts)
{
    ShownTips tips;
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    // A new player has neither revive items nor diamonds.
    stages().SetSelectedMapId(1001);
    stages().RequestMainStageBegin();
    Exchange();
    constexpr int32_t kByItem = 1;
    constexpr int32_t kByDiamonds = 2;
    std::vector<int32_t> results;
    NetMessageReg replies;
    replies.Bind([&](const Msg::G2U_StageRevive& reply) { results.push_back(reply.m_result); });
    // Both ways of paying show the same words, so the results alone tell apart what the player
    // lacks.
    for (const auto [type, result] : {std::pair{kByItem, Msg::ReviveRefusal::kItemsLacking},
                                      std::pair{kByDiamonds, Msg::ReviveRefusal::kDiamondsLacking}}) {
        SCOPED_TRACE(type);
        stages().RequestRevive(type, 0);
        Exchange();
        EXPECT_EQ(tips.Take(), ShownTips::Only("You do not have enough to revive."));
        EXPECT_EQ(results, std::vector<int32_t>{result}) << "the server says what is lacking";
        // The listener appends, so the list is emptied for the second way of paying.
        results.clear();
    }
}

TEST_F(LobbyServerTest, ARevivesBattleEndsItsRevivesThoughTheLinkWentDownAfterIt)
{
    // The first revive of the battle before, paid with diamonds, is the same request as the next battle's first,
    // whichever mode the next battle is of.
    constexpr int32_t kByDiamonds = 2;
    constexpr int32_t kGoldMine = 11;
    constexpr int32_t kFirstChallenge = 101;
    constexpr int32_t kWarMap = 6001;
    NetStageChallenge& challenges = NetStageChallenge::sharedInstance();
    NetWarGame& war = NetWarGame::sharedInstance();
    // Filled by the server's answer when the daily challenge begins. The actions hold it by
    // reference, so they read the id at the moment they send.
    int32_t todaysChallenge = 0;
    NetMessageReg replies;
    replies.Bind([&](const Msg::G2U_StageChallengeDayInfo& info) { todaysChallenge = info.m_rewardCfgId; });
    struct Mode {
        std::function<void()> begin, end;
    };
    // A mode is a pair of actions, one to begin its battle and one to end it, which lets a single
    // loop drive them all.
    const Mode campaign{[] { stages().RequestMainStageBegin(); },
                        [] { stages().RequestMainStageEnd(1001, 30, -1, {}); }};
    const Mode tower{[] { NetTower::sharedInstance().RequestTowerStageBegin(1); },
                     [] { NetTower::sharedInstance().RequestTowerStageEnd(1, 30, 0); }};
    const Mode trial{[] { stages().RequestTrialBegin(1); }, [] { stages().RequestTrialEnd(1, 30, -1); }};
    const Mode dailyStage{[] { Send<Msg::U2G_StageDailyBegin>({.cfgId = kGoldMine}); },
                          [] {
                              Send<Msg::U2G_StageDailyEnd>({.cfgId = kGoldMine,
                                                            .usedTime = 30,
                                                            .result = -1,
                                                            .cheatValue = Engine::MakeShared<Msg::StageCheatValue>()});
                          }};
    const Mode dailyChallenge{[&] {
                                  Send<Msg::U2G_StageChallengeDayInfo>({});
                                  // The answer has to arrive before the begin is built, as it
                                  // brings the id of today's challenge.
                                  Exchange();
                                  Send<Msg::U2G_StageChallengeDayBegin>({.cfgId = todaysChallenge});
                              },
                              [&] {
                                  Send<Msg::U2G_StageChallengeDayEnd>(
                                      {.cfgId = todaysChallenge,
                                       .usedTime = 30,
                                       .result = -1,
                                       .cheatValue = Engine::MakeShared<Msg::StageCheatValue>()});
                              }};
    const Mode challenge{[&] { challenges.ReqStageChallengeBegin(kFirstChallenge); },
                         [&] { challenges.ReqStageChallengeEnd(kFirstChallenge, 30, -1); }};
    const Mode warGame{[&] { war.RequestWarChanllengeBegin(kWarMap); }, [&] { war.RequestWarChanllengeEnd(); }};
    struct Case {
        std::string_view name;
        bool reportSent;
        bool cutInBattle;
        // Refers to the modes above, which live longer than the table of cases.
        const Mode& next;
    };
    const Case cases[] = {
        {"the skill report lost with the link", false, false, campaign},
        {"the link down in the battle, after the revive's answer", true, true, campaign},
        {"the report lost, and a tower floor next", false, false, tower},
        {"the report lost, and a trial next", false, false, trial},
        {"the report lost, and a daily stage next", false, false, dailyStage},
        {"the report lost, and the daily challenge next", false, false, dailyChallenge},
        {"the report lost, and a challenge stage next", false, false, challenge},
        {"the report lost, and the war game next", false, false, warGame},
    };
    // Each of the eight cases pays two revives, one in the campaign's battle and one in the next,
    // so the purse has to last for sixteen.
    OnServer([](DevServer::Player& server) { DevServer::Give(server, {{kDiamonds, 1000}}, DevServer::kNoItemReason); });
    // The daily stage and the challenge stage open once the first stage is won.
    Play(1001, 1);
    stages().SetSelectedMapId(1001);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a campaign battle and its first revive by diamonds, whatever mode
        // comes next.
        campaign.begin();
        Exchange();
        stages().RequestRevive(kByDiamonds, 0);
        Exchange();
        if (c.cutInBattle) {
            // The revive has already been answered here, so what the server remembers of it
            // outlives the cut although nothing is left to ask again.
            LoseAnswersAndResume();
        }
        campaign.end();
        if (c.reportSent) {
            Send<Msg::U2G_StageSelectSkill>({});
        }
        Exchange();
        if (!c.reportSent) {
            // Without a report, the link goes down after the battle's end, and the next battle
            // begins with no report having come between them.
            LoseAnswersAndResume();
        }
        c.next.begin();
        Exchange();
        // Read after the begin, so that the difference is the revive's price alone.
        const int32_t before = bag().GetItemNumByID(kDiamonds);
        // The very request already served in the campaign's battle. Taken for a repeat it would
        // cost nothing, and the count would stay at `before`.
        stages().RequestRevive(kByDiamonds, 0);
        Exchange();
        EXPECT_LT(bag().GetItemNumByID(kDiamonds), before) << "the next battle's first revive is paid";
        // Ends this battle and sends its report, so that the next case starts with no battle or
        // revive left over.
        c.next.end();
        Send<Msg::U2G_StageSelectSkill>({});
        Exchange();
    }
    replies.Dispose();
}
