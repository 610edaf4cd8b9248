// A login's reset over every manager that keeps an account's state: what the last account left is gone before the
// next one's snapshots arrive.

#include "devserver/wire/AchievementWire.h"
#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/ArenaWire.h"
#include "devserver/wire/CollectionWire.h"
#include "devserver/wire/CompetitionWire.h"
#include "devserver/wire/FireExpansionWire.h"
#include "devserver/wire/GachaWire.h"
#include "devserver/wire/GoldTreeWire.h"
#include "devserver/wire/GuideWire.h"
#include "devserver/wire/GuildWire.h"
#include "devserver/wire/HeadWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/LoopActivityWire.h"
#include "devserver/wire/MailWire.h"
#include "devserver/wire/MainMenuWire.h"
#include "devserver/wire/MedalWire.h"
#include "devserver/wire/NoticeWire.h"
#include "devserver/wire/PetWire.h"
#include "devserver/wire/PlayerWire.h"
#include "devserver/wire/PushGiftWire.h"
#include "devserver/wire/RoleWire.h"
#include "devserver/wire/ShopWire.h"
#include "devserver/wire/SideStageWire.h"
#include "devserver/wire/StageWire.h"
#include "devserver/wire/TalentWire.h"
#include "devserver/wire/TaskWire.h"
#include "devserver/wire/TowerWire.h"
#include "devserver/wire/WarGameWire.h"
#include "engine/scene/SceneObject.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/activities/NetCompetition.h"
#include "game/features/activities/NetFireExpansion.h"
#include "game/features/activities/NetGacha.h"
#include "game/features/activities/NetLoopActivity.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetCollection.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/NetTalent.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/growth/PetGachaData.h"
#include "game/features/lobby/NetGoldTree.h"
#include "game/features/lobby/NetMail.h"
#include "game/features/lobby/NetMainMenu.h"
#include "game/features/lobby/NetNotice.h"
#include "game/features/lobby/NetPushGift.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/NetHead.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/social/NetArena.h"
#include "game/features/social/NetGuild.h"
#include "game/features/stages/NetBossRush.h"
#include "game/features/stages/NetDailyStage.h"
#include "game/features/stages/NetStage.h"
#include "game/features/stages/NetTower.h"
#include "game/features/stages/NetWarGame.h"
#include "game/features/tasks/NetAchievement.h"
#include "game/features/tasks/NetTask.h"
#include "game/guides/ADPushManager.h"
#include "game/guides/IUnlock.h"
#include "game/guides/NetGuide.h"
#include "game/guides/RedPointSystem.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/ActivityMessages.h"
#include "game/messages/ArenaMessages.h"
#include "game/messages/CompetitionMessages.h"
#include "game/messages/FireExpansionMessages.h"
#include "game/messages/GachaMessages.h"
#include "game/messages/GoldTreeMessages.h"
#include "game/messages/GuildMessages.h"
#include "game/messages/LoopActivityMessages.h"
#include "game/messages/MedalMessages.h"
#include "game/messages/SideStageMessages.h"
#include "game/messages/TowerMessages.h"
#include "game/messages/WarGameMessages.h"
#include "game/shell/FeatureManagers.h"
#include "support/game/Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace TansyGame;
using namespace Testing;

namespace {

// Fills the game's managers with one account's state, runs the login's reset and checks that they
// then answer as they did when newly created. States() is the shared table: a row ties one reset
// call to an action that fills a manager and to readings that show the fill. The second test reads
// the table three times, after creation, after the fill and after the reset, and compares the
// texts place by place. The first test reads no state; it only matches the names of created
// managers against the reset's calls and the kept list. Times in the rows are offsets from one
// fixed moment.
constexpr int32_t kNow = 1'700'000'000;
// Sent as the reason of the item change in the NetItem.Init row, whose held-back reading is about
// a level-up's gain.
constexpr int8_t kLevelUp = 6;

/// One thing a manager answers about the account: what a window or another manager would read.
struct Reading {
    // Goes into the failure trace after the row's reset name, as in "NetItem.Init: gold", so it
    // should be distinct within its row.
    std::string_view what;
    // Asks the manager anew at each call and returns text, so that numbers, names and flags are
    // compared in one way. It runs in all three passes, including those with no account, so it
    // must cope with a manager that holds nothing.
    std::function<std::string()> read;
};

/// A call of the login's reset, the last account's state that it must forget, and what shows that state. Where a
/// manager tells a login's own snapshot from a later one, `snapshot` is the next account's, which arrives after the
/// reset as it would in a run that nobody had logged in to before.
struct AccountState {
    // Has to equal the name of the reset's call in full, because the second test looks that name
    // up in a set. It only names the row: the test runs the whole reset at once, not this call
    // alone.
    std::string_view reset;
    // Runs once, after a reset and before the second pass of readings. It must change the answer
    // of every reading in the row.
    std::function<void()> put;
    // May be empty when the call leaves nothing of an account to look at, as for NetBossRush.Init;
    // the row then still counts as covering its call.
    std::vector<Reading> readings;
    // Runs twice, before the first readings and after the last reset, so that both sides of the
    // final comparison have had the same snapshot. By default it does nothing.
    std::function<void()> snapshot = [] {};
};

/// The managers of the scene that a login leaves as they are, each with its reason; every other one forgets the last
/// account in the reset.
constexpr std::pair<std::string_view, std::string_view> kKeptAcrossLogins[] = {
    {"Networker", "the connection, over which the next login goes"},
    {"Heartbeater", "the connection's pulse"},
    {"NetReconnector", "the connection's resumption"},
    {"NetGM", "the game-master level stays until the server sends another"},
    {"SkillHelper", "a battle's skill pool, set up for each battle"},
    {"WarGameEffectHelper", "a battle's effects, set up for each battle"},
    {"NetStageChallenge", "its flags change only by the server's word"},
    {"NetSignIn", "each login's snapshot sets every figure"},
    {"NetMainTask", "each login's snapshot replaces the record"},
    {"NetBackDataService", "it only reports, and keeps nothing"},
    {"GuideSystem", "its steps follow the guides that NetGuide keeps"},
};

// Flags and counts go through here too: a bool widens to 0 or 1, so a test such as "record !=
// nullptr" reads as "1" when the record is there and "0" when it is not.
std::string Text(int64_t value)
{
    return std::to_string(value);
}

// The rows' lambdas capture the fixture to call Receive, so a list from States() must not outlive
// the test that asked for it.
class LoginResetTest : public ManagerTest {
protected:
    // The portrait that a player without one shows is not the first row, so that a reset which leaves the first
    // portrait chosen differs from a reset which leaves none.
    LoginResetTest()
    {
        // Id 7 stands ahead of ids 2, 3 and 101, so the first row is not the lowest id either.
        // Loading in the constructor puts the table in place before SetUp and the test's body run.
        LoadSampleTables({{"Head", "id,type,type_index,unlock_type,unlock_value,hide\n"
                                   "7,1,1,1,0,1\n2,1,2,2,10,1\n3,1,3,2,20,1\n101,2,4,1,0,1\n"}});
    }

    /// Each call of the reset with the state of an account that played a while: a bag, mails, tasks under way and
    /// claimed, a guild, a pet, a festival, a ranking read.
    std::vector<AccountState> States()
    {
        // Building the list sends nothing; the lambdas run only when the test calls them. The puts
        // then run in this order, with all of them done before anything is read, so a new put must
        // not undo what an earlier row left.
        return {
            {"NetItem.Init",
             [this] {
                 // Two items and one piece of equipment, since the row counts the two kinds apart.
                 Receive(Wire::G2U_ItemList{.list = {{201, 500}, {1001, 3}}, .equipList = {{9, 5001, 2}}});
                 Receive(Wire::G2U_EquipFortify{.list = {{1, 4}}});
                 // Names item 201 again, the one that both the gold reading and HeldBack(201) ask
                 // about. The reason matters as much as the count: the held-back reading is there
                 // for level-ups.
                 Receive(Wire::G2U_ItemChange{.changeList = {{201, 520}}, .reason = kLevelUp});
             },
             {{"gold", [] { return Text(NetItem::sharedInstance().GetItemNumByID(201)); }},
              {"items", [] { return Text(NetItem::sharedInstance().GetItemsDic().Count()); }},
              {"equipment", [] { return Text(NetItem::sharedInstance().GetEquipsDic().Count()); }},
              {"a position's refinement", [] { return Text(NetItem::sharedInstance().GetEquipFortify(1)); }},
              {"a level-up's gain held back", [] { return Text(NetItem::sharedInstance().HeldBack(201)); }}}},
            {"NetPlayer.Init",
             [this] {
                 // The name, level and energy readings rest on this message, so its values must
                 // differ from those of a player who has received nothing.
                 Receive(Wire::G2U_PlayerData{.data = {.name = "Ann", .code = 77, .level = 9, .exp = 40, .power = 30}});
                 // Sent with its defaults: its arrival alone has to raise the follow reward's
                 // flag.
                 Receive(Wire::G2U_PayAttentionTo{});
             },
             {{"name", [] { return NetPlayer::sharedInstance().playerData().name(); }},
              {"level", [] { return Text(NetPlayer::sharedInstance().playerData().curLv); }},
              {"energy", [] { return Text(NetPlayer::sharedInstance().playerData().curEnergy); }},
              {"the follow reward", [] { return Text(NetPlayer::sharedInstance().isAttentionTo()); }}}},
            {"NetShop.Init",
             [this] {
                 // One entry in each list is enough, because the readings count the goods and do
                 // not look inside them. The two top-up figures are nonzero so that each can be
                 // seen to go.
                 Receive(Wire::G2U_ShopGoodsInfo{
                     .normal = {{301, 2, 0}}, .random = {{302, 1, 0}}, .dayRechargeNum = 3, .dayRechargeReward = 5});
                 Receive(Wire::G2U_OptionalItem{.list = {{1, 1}}});
                 // The picks are set by a direct call and not by a message, so they are state that
                 // the client keeps for itself. The pack they belong to, 1, arrives just before.
                 NetShop::sharedInstance().SetOptinalItem(1, 7101, 7102);
                 Receive(Wire::G2U_FreeReward{.list = {{1, 1, 1, 0}}});
             },
             {{"goods bought", [] { return Text(NetShop::sharedInstance().shopGoodsInfos().Count()); }},
              {"random goods", [] { return Text(NetShop::sharedInstance().randomShopGoodsInfos().Count()); }},
              {"packs", [] { return Text(NetShop::sharedInstance().optionalItems().Count()); }},
              {"a pack's picks",
               [] { return Text(NetShop::sharedInstance().GetOptionalItemSelectInfo(1) != nullptr); }},
              {"free rewards", [] { return Text(NetShop::sharedInstance().GetFreeRewardInfo(1) != nullptr); }},
              {"top-up days", [] { return Text(NetShop::sharedInstance().dayRechargeNum()); }},
              {"top-up boxes", [] { return Text(NetShop::sharedInstance().dayRechargeReward()); }}}},
            {"NetAchievement.Init",
             [this] { Receive(Wire::G2U_AchievementInfo{.condList = {{1, 4}}, .reweard = {0b10}}); },
             {{"an achievement's progress",
               [] { return Text(NetAchievement::sharedInstance().GetAchieveProgress(1)); }},
              {"a claimed achievement", [] { return Text(NetAchievement::sharedInstance().IsReceived(2)); }}}},
            {"NetGacha.Init",
             [this] { Receive(Wire::G2U_GachaInfo{{{1, 5, 6}}, {{1, 9}}}); },
             {{"a draw's free time", [] { return Text(NetGacha::sharedInstance().GetGachaInfo(1).m_singleFreeTime); }},
              {"a group's draws", [] { return Text(NetGacha::sharedInstance().GetGachaGroupInfo(1).m_count); }}}},
            {"NetMail.Init",
             [this] {
                 // The list and the new mail's mark come by separate messages and are read
                 // separately, so a reset that empties the list but leaves the mark still fails.
                 Receive(Wire::G2U_PlayerAllMail{.all = {{.mailId = 4, .mailTitle = "Gold"}}});
                 Receive(Wire::G2U_HaveNoReadMail{});
             },
             {{"mails", [] { return Text(NetMail::sharedInstance().GetAllMail().Count()); }},
              {"the new mail's mark", [] { return Text(NetMail::sharedInstance().isHaveNewMail); }}}},
            {"NetDailyStage.Init",
             [this] {
                 Receive(Wire::G2U_StageDailyInfo{.list = {{1, 2}}});
                 // Read only by whether a record exists, so the figures inside matter little here.
                 Receive(Wire::G2U_StageChallengeDayInfo{.rewardCfgId = 3, .resetCount = 1, .bossKill = 2});
             },
             {{"a daily stage's entries",
               [] {
                   // A missing record reads as -1 to keep it apart from a record whose count is 0.
                   // If the reset zeroed the count of a record that a new run does not have, the
                   // texts would be "0" and "-1", and the check would fail.
                   const Msg::StageDailyInfo* info = NetDailyStage::sharedInstance().GetDailyStageInfo(1);
                   return Text(info ? info->m_count : -1);
               }},
              {"the daily challenge",
               [] { return Text(NetDailyStage::sharedInstance().dailyChallengeInfo() != nullptr); }}}},
            {"NetActivityManager.Init",
             [this] {
                 // The activity has two numbers: 55 is its id and 10 its cfgId. The messages below
                 // and the readings go by 10. Its time runs from 10 seconds before kNow to 1000
                 // after, so kNow lies inside it.
                 Receive(
                     Wire::G2U_ActivityInfo{{{.id = 55, .beginTime = kNow - 10, .endTime = kNow + 1000, .cfgId = 10}}});
                 // The 0, the 10 and the cfgId 5 are the same three numbers that
                 // GetActivityShopGoods(0, 10, 5) asks with; change them together.
                 Receive(Wire::G2U_ActivityShopInfo{0, 10, {{.cfgId = 5, .buyCount = 1}}});
                 // Feeds two readings: the tasks' total progress, and the claimed box, for which
                 // the mask has its first bit set and the reading asks for box 1101.
                 Receive(Wire::G2U_ActivityTaskInfo{0, 10, {{1, -1}}, 0b1});
                 Receive(Wire::G2U_ActivitySignInInfo{.type = 0, .id = 10, .days = 3, .signInTime = kNow - 5});
                 // Fund 41 stands in both lists, once with a mask and once with a count of 9, and
                 // GetFundProgress(41) asks for that same fund.
                 Receive(Wire::G2U_ActivityFundInfo{.list = {{41, 0b1}}, .cond = {{.cfgId = 41, .count = 9}}});
                 // The reading is the time left, so the end has to lie ahead of kNow; 86400
                 // seconds puts it one day on.
                 Receive(Wire::G2U_MonthlyCardInfo{{{2, kNow + 86400}}});
                 Receive(Wire::G2U_ActivityTvInfo{kNow - 60, 3, 2});
             },
             {{"activities", [] { return Text(NetActivityManager::sharedInstance().GetActivityId(10)); }},
              {"an activity's shop",
               [] { return Text(NetActivityManager::sharedInstance().GetActivityShopGoods(0, 10, 5) != nullptr); }},
              {"an activity's tasks",
               [] { return Text(NetActivityManager::sharedInstance().GetActivityTaskTotalProgress(10)); }},
              {"an activity's box",
               [] { return Text(NetActivityManager::sharedInstance().CheckActivityTaskTotalReceive(10, 1101)); }},
              {"an activity's sign-in",
               [] { return Text(NetActivityManager::sharedInstance().GetActivitySignInInfo(10) != nullptr); }},
              {"a fund's progress", [] { return Text(NetActivityManager::sharedInstance().GetFundProgress(41)); }},
              {"a monthly card", [] { return Text(NetActivityManager::sharedInstance().GetMonthCardLeftTime(2)); }},
              {"the day's videos",
               [] {
                   // The three figures are joined so that one comparison covers them all: a reset
                   // that left only a days count of 2 would read "0 0 2" against "0 0 0".
                   const auto& tv = NetActivityManager::sharedInstance().tvInfo();
                   // The record outlives a login, its counts at 0: as if none had come.
                   return tv ? Text(tv->m_count) + " " + Text(tv->m_time) + " " + Text(tv->m_days) : "0 0 0";
               }}}},
            {"NetNotice.Init",
             [this] {
                 Receive(Wire::G2U_NoticeInfo{.list = {{.id = 1, .title = "Maintenance"}}});
                 // The mark is set by a direct call once the notice has come. The first argument
                 // is 0 while the notice's id is 1, so it is not that id.
                 NetNotice::sharedInstance().SetNoticeStatus(0, true);
             },
             {{"notices read", [] { return Text(NetNotice::sharedInstance().noticeStatus().Count()); }}}},
            {"NetGuide.Init",
             [this] { Receive(Wire::G2U_GuideInfoList{.list = {{1, 2}}}); },
             {{"guides", [] { return Text(NetGuide::sharedInstance().guideInfos().Count()); }}}},
            {"RedPointSystem.Init",
             [] {
                 // Badges come from the lobby's scene and not from the server, so this row builds
                 // a real component on a scene object in place of receiving a message.
                 const Ref<RedPointComponent> badge =
                     Engine::SceneObject::Create("Badge")->AddComponent<RedPointComponent>();
                 // Gives the badge its id before it is registered; 125 is the id that the
                 // GetChildren reading asks for.
                 badge->SetID(125);
                 // One registration is looked for in three places: the children of 125, the count
                 // of nodes and the count by id. A reset that empties one of them and forgets
                 // another still shows.
                 RedPointSystem::sharedInstance().RegisterRedPoint(badge);
             },
             {{"a badge of the last lobby",
               [] { return Text(RedPointSystem::sharedInstance().GetChildren(125) != nullptr); }},
              {"badges", [] { return Text(RedPointSystem::sharedInstance().sizes().nodes); }},
              {"badges by row", [] { return Text(RedPointSystem::sharedInstance().sizes().byId); }}}},
            {"NetTask.Init",
             [this] {
                 // Task 1001 is under way at 5, while the -1 of 1002 and 2001 marks them as
                 // claimed, which the day's and the week's points need. Each mask has its first
                 // bit set, for the first boxes, 101 and 201.
                 Receive(Wire::G2U_TaskInfo{
                     .list = {{1001, 5}, {1002, -1}, {2001, -1}}, .dayReward = 0b1, .weekReward = 0b1});
             },
             {{"a task's progress", [] { return Text(NetTask::sharedInstance().GetTaskProgress(1001)); }},
              {"the day's points", [] { return Text(NetTask::sharedInstance().dayTaskScore()); }},
              {"the day's first box", [] { return Text(NetTask::sharedInstance().IsGotDayReward(101)); }},
              {"the week's points", [] { return Text(NetTask::sharedInstance().weekTaskScore()); }},
              {"the week's first box", [] { return Text(NetTask::sharedInstance().IsGotWeekReward(201)); }}}},
            {"UnlockManager.Clear",
             [] { UnlockManager::sharedInstance().AddUnlockSystem(100019, Engine::MakeShared<IUnlock>()); },
             {{"a button that unlocks",
               [] { return Text(UnlockManager::sharedInstance().GetMenu(100019) != nullptr); }},
              {"the buttons' states", [] { return Text(UnlockManager::sharedInstance().menuStates().Count()); }}}},
            {"NetTalent.Init",
             [this] { Receive(Wire::G2U_RoleTalent{.list = {{1, 1}, {2, 101}}}); },
             {{"the left branch", [] { return Text(NetTalent::sharedInstance().CurLeftTalentId()); }},
              {"the right branch", [] { return Text(NetTalent::sharedInstance().CurRighTalentId()); }}}},
            {"NetHead.Init",
             [this] {
                 // Portrait, frame and flag get different numbers, 2, 3 and 4, each with a reading
                 // of its own.
                 Receive(Wire::G2U_HeadList{.list = {0b110}, .head = 2, .headBox = 3, .flagId = 4});
                 // Portrait 5 comes by a message of its own, as the new and active readings follow
                 // a portrait gained during play and not the list sent at login.
                 Receive(Wire::G2U_HeadActive{5});
             },
             {{"portrait", [] { return Text(NetHead::sharedInstance().head()); }},
              {"frame", [] { return Text(NetHead::sharedInstance().headFrame()); }},
              {"flag", [] { return Text(NetHead::sharedInstance().flagId()); }},
              {"owned", [] { return Text(NetHead::sharedInstance().headList().Count()); }},
              {"new", [] { return Text(NetHead::sharedInstance().newHeads().Count()); }},
              {"active", [] { return Text(NetHead::sharedInstance().GetHeadIsActive(5)); }}}},
            {"NetCompetition.Init",
             [this] {
                 Receive(Wire::G2U_Competition{{{.cfgId = 1, .beginTime = kNow - 100, .join = true}}});
                 // The ranking names competition 1, the one put just above and asked for just
                 // below.
                 Receive(Wire::G2U_CompetitionRankInfo{1, {{.code = 7, .value = 3}}});
                 // Called for the trace it leaves on the client: the asking itself is noted in
                 // lastGetRankInfoTimes, which has to be forgotten along with the answer.
                 NetCompetition::sharedInstance().RequestCompetitionRankInfo(1);
             },
             {{"competitions", [] { return Text(NetCompetition::sharedInstance().competitionInfos().Count()); }},
              {"rankings", [] { return Text(NetCompetition::sharedInstance().rankInfos().Count()); }},
              {"rankings asked",
               [] { return Text(NetCompetition::sharedInstance().lastGetRankInfoTimes().Count()); }}}},
            {"NetCollection.Init",
             [this] {
                 Receive(Wire::G2U_CollectionInfo{.list = {{1, 1, 1, 2}}, .trammels = {101}});
                 Receive(Wire::G2U_CollectionCondCount{1, 12});
                 // The returned value is dropped; the call is made so that the count of 12 is
                 // taken as seen, which the "counts seen" reading asks about. It therefore has to
                 // follow the message that brings the count.
                 NetCollection::sharedInstance().GetCollectionCondValueChanged();
             },
             {{"collections", [] { return Text(NetCollection::sharedInstance().GetCollectionInfos().Count()); }},
              {"the list", [] { return Text(NetCollection::sharedInstance().GetCollectionList().Count()); }},
              {"counts seen", [] { return Text(NetCollection::sharedInstance().GetCollectionCondChangeValue(1)); }},
              {"bonds", [] { return Text(NetCollection::sharedInstance().GetCollectionTrammals().Count()); }}}},
            {"NetFireExpansion.Init",
             [this] { Receive(Wire::G2U_FireExpansion{.gorup = 1, .time = kNow, .info = {{1, 0b111}}}); },
             {{"the expansion", [] { return Text(NetFireExpansion::sharedInstance().fireExpansion() != nullptr); }}}},
            {"NetGoldTree.Init",
             [this] { Receive(Wire::G2U_GoldInfo{2}); },
             {{"shakes today", [] { return Text(NetGoldTree::sharedInstance().goldTreeInfo().m_count); }}}},
            {"NetGuild.Init",
             [this] { Receive(Wire::G2U_GuildInfo{.code = 900, .ownInfo = {.task = {{5, 2}}}, .red = true}); },
             {{"the guild", [] { return Text(NetGuild::sharedInstance().GetGuildInfo() != nullptr); }},
              {"a guild task", [] { return Text(NetGuild::sharedInstance().GetGuildTaskProgress(5)); }}}},
            {"NetPushGift.Init",
             [this] { Receive(Wire::G2U_PushGiftInfo{.list = {{3, 1, kNow - 10, 1, {}}}}); },
             {{"offers", [] { return Text(NetPushGift::sharedInstance().GetGiftInfos().Count()); }}}},
            {"NetStage.Init",
             [this] {
                 Receive(Wire::G2U_StageTrialInfo{.reward = {0b1}});
                 Receive(Wire::G2U_StageTrialEndResult{.cfgId = 2, .result = 1});
                 // Assigned directly, since the flag is a plain field that the client's own code
                 // can set.
                 NetStage::sharedInstance().isEnterBattle = true;
                 // The stage must differ from the 1003 of this row's snapshot. The clears seen
                 // then read 1003 in a new run, 1001 once this has come, and 1003 again after the
                 // reset. If the reset did not forget the 1001, the next snapshot would count as a
                 // later one and could not raise it.
                 Receive(Wire::G2U_StageMainInfo{.info = {.nowFinishStageId = 1001}});
             },
             {{"a trial's reward", [] { return Text(NetStage::sharedInstance().IsGetTrialStageReward(1)); }},
              {"the trial finished", [] { return Text(NetStage::sharedInstance().finishTrialMapId); }},
              {"a battle entered", [] { return Text(NetStage::sharedInstance().isEnterBattle); }},
              // Only a login's own snapshot says which clears have been seen; a later one never raises it.
              {"the clears seen", [] { return Text(NetStage::sharedInstance().historyFinishStageId); }}},
             [this] { Receive(Wire::G2U_StageMainInfo{.info = {.nowFinishStageId = 1003}}); }},
            {"UnlockManager.Init",
             [] {
                 // UnlockManager has two calls in the reset and so two rows: the buttons
                 // registered with it under Clear, its switches here. One ResetAll makes both
                 // calls, so a failure names the reading that is wrong but does not prove which
                 // call should have cleared it.
                 UnlockManager& unlocks = UnlockManager::sharedInstance();
                 // The switches are moved away from what an untouched manager answers, which for
                 // this menu and for the bar of type 4 means passing false. Passing the starting
                 // value would fail the check that the state arrived.
                 unlocks.SetServerControlMenuState(100019, false);
                 unlocks.SetMenuShowAllByType(4, false);
                 // A plain field with no message in this row; left raised, it would carry over to
                 // whoever logs in next.
                 unlocks.GM_UnlockAll = true;
             },
             {{"a menu the server opened",
               [] { return Text(UnlockManager::sharedInstance().GetServerControlMenuState(100019)); }},
              {"a bar shown whole", [] { return Text(UnlockManager::sharedInstance().IsMenuHideByType(4)); }},
              {"everything unlocked", [] { return Text(UnlockManager::sharedInstance().GM_UnlockAll); }}}},
            {"NetTower.Init",
             [this] {
                 Receive(Wire::G2U_TowerInfo{3, 1, 1});
                 Receive(Wire::G2U_TowerStageRank{.allNum = 40});
             },
             {{"floors", [] { return Text(NetTower::sharedInstance().GetTowerInfo().m_id); }}}},
            // Its flags only ever say that a ranking is to be asked: nothing of an account stays in them.
            {"NetBossRush.Init", [] {}, {}},
            {"NetWarGame.Init",
             [this] {
                 // Waves and effects come with this message, the quick effect with the next one,
                 // and each has its own reading.
                 Receive(Wire::G2U_WarInfo{.nowWave = 4, .effectId = {3}});
                 Receive(Wire::G2U_WarMainUi{.mainStageId = 1002, .qucikEffectId = 6});
                 // The entry carries no figures, because the reading asks only whether there is a
                 // ranking at all.
                 Receive(Wire::G2U_WarRank{.rank = {{}}});
             },
             {{"waves", [] { return Text(NetWarGame::sharedInstance().GetWarInfo().m_nowWave); }},
              {"effects", [] { return Text(NetWarGame::sharedInstance().GetEffects().Count()); }},
              {"the quick effect", [] { return Text(NetWarGame::sharedInstance().GetWarGameEffectId()); }},
              {"the ranking", [] { return Text(NetWarGame::sharedInstance().GetWarRankData() != nullptr); }}}},
            {"NetPet.Init",
             [this] {
                 // Pet 1 is both owned and in the fighting list, and factory 1 has draws.
                 // GetGachaData(1) is dereferenced in every pass, so the factory's record must
                 // exist even with no account; that is why its count is compared and not its
                 // presence.
                 Receive(
                     Wire::G2U_PetInfo{.info = {{1, 3, 1, {}}}, .upPet = {1}, .gacha = {{1, 2, kNow + 60, 5, false}}});
             },
             {{"pets", [] { return Text(NetPet::sharedInstance().GetPetActiveCount()); }},
              {"pets that fight", [] { return Text(NetPet::sharedInstance().fightPets().Count()); }},
              {"a factory's draws", [] { return Text(NetPet::sharedInstance().GetGachaData(1)->count()); }}}},
            {"NetRole.Init",
             [this] {
                 // The leaders' level of 5 is read through the static MasterData::curLv(), which
                 // belongs to no one leader, so emptying the list of leaders is not by itself
                 // enough to bring it back.
                 Receive(Wire::G2U_RoleLeaderInfo{.leaderLv = 5, .setLeaderId = 2, .list = {{2, {}}}, .trammels = 0b1});
                 // The reading follows GetPartnerData(1) without a null check, so partner 1 must
                 // have a record in every pass, and the level is what tells the accounts apart.
                 Receive(Wire::G2U_RolePartnerInfo{.list = {{1, 4, 0, 1}}, .trammels = {100}});
                 // Has to come after the leaders' message, which brings leader 2: the reading
                 // wants a choice that is not null. The choice is a separate field, so the reset
                 // must drop it as well as the list.
                 NetRole::sharedInstance().curSelectMasterData = NetRole::sharedInstance().GetMaster(2);
                 Receive(Wire::G2U_RoleLeaderEvolution{.list = {{1, 2}}});
             },
             {{"leaders", [] { return Text(NetRole::sharedInstance().masters().Count()); }},
              {"the leader", [] { return Text(NetRole::sharedInstance().curaMasterId()); }},
              {"a partner's level", [] { return Text(NetRole::sharedInstance().GetPartnerData(1)->level()); }},
              {"evolutions", [] { return Text(NetRole::sharedInstance().roleLeaderEvolution().Count()); }},
              {"the leaders' level", [] { return Text(MasterData::curLv()); }},
              {"the leaders' bonds", [] { return Text(NetRole::sharedInstance().masterTrammal().Count()); }},
              {"the partners' bonds", [] { return Text(NetRole::sharedInstance().trammalGroups().Count()); }},
              {"the leader chosen", [] { return Text(NetRole::sharedInstance().curSelectMasterData != nullptr); }}}},
            {"NetMedal.Init",
             [this] { Receive(Wire::G2U_MedalInfo{.level = 3, .cond1 = 4, .cond2 = 5, .cond3 = 6}); },
             {{"the medal", [] { return Text(NetMedal::sharedInstance().medalInfo() != nullptr); }},
              {"its progress", [] { return Text(NetMedal::sharedInstance().GetProgress(0)); }},
              // What the medal's conditions last told, before the tasks' own counts stand in for a 0.
              {"its conditions told",
               [] {
                   // Each count is followed by a space, so 4, 5 and 6 would read "4 5 6 ". An
                   // empty list gives an empty text and three zeros give "0 0 0 ", so a change in
                   // the number of entries shows as well as a change in their values.
                   std::string told;
                   for (const int32_t count : NetMedal::sharedInstance().taskCondProgress()) {
                       told += Text(count) + " ";
                   }
                   return told;
               }}}},
            {"NetLoopActivity.Init",
             [this] {
                 // The round's end lies 50 seconds after kNow. The four messages that follow fill
                 // the box, task, trade and draw readings, which a reset could forget one by one.
                 Receive(Wire::G2U_LoopActivityInfo{1, kNow + 50});
                 Receive(Wire::G2U_LoopActivityBoxInfo{.level = 3});
                 Receive(Wire::G2U_LoopActivityTaskInfo{{{1001, 4}}});
                 // Both lists use the key 1, with 2 in one and 3 in the other, as the trade and
                 // the trade's item are asked for by the same number through different methods.
                 Receive(Wire::G2U_LoopActivityExchangeInfo{{{1, 2}}, {{1, 3}}});
                 Receive(Wire::G2U_LoopActivityGachaInfo{{{11, 5, 0}}});
             },
             {{"the round", [] { return Text(NetLoopActivity::sharedInstance().activityLoopInfo() != nullptr); }},
              {"the box", [] { return Text(NetLoopActivity::sharedInstance().loopActivityBoxInfo().m_level); }},
              {"a task", [] { return Text(NetLoopActivity::sharedInstance().GetLoopTaskProgress(1001)); }},
              {"a trade", [] { return Text(NetLoopActivity::sharedInstance().GetLoopActivityExchangeCount(1)); }},
              {"a trade's item",
               [] { return Text(NetLoopActivity::sharedInstance().GetLoopActivityExchangeItemCount(1)); }},
              {"draws", [] { return Text(NetLoopActivity::sharedInstance().GetTotalInfo(11).m_count); }}}},
            {"NetMainMenu.Init",
             [this] { Receive(Wire::G2U_MainMenuInfo{{0b1}}); },
             {{"a menu's reward", [] { return Text(NetMainMenu::sharedInstance().CheckRewardGotState(1)); }}}},
            {"NetArena.Init",
             [this] {
                 Receive(Wire::G2U_ArenaBaseInfo{{.level = 2, .challengeCount = 1}});
                 Receive(Wire::G2U_ArenaDefendInfo{.info = {.rolePartner1 = 1}});
                 // One message serves three readings: the ranking's list, the player's own place
                 // and the page.
                 Receive(Wire::G2U_ArenaTopInfo{1, {{.fight = 7, .top = 2}}, {}, 12});
                 Receive(Wire::G2U_ArenaTaskInfo{{{1, 3}}});
                 // A rival without figures will do, because only the number of rivals is read.
                 Receive(Wire::G2U_ArenaSelectRival{.list = {{}}});
                 Receive(Wire::G2U_ArenaChallengeHistory{.list = {{.beginTop = 5, .endTop = 3, .name = "Bo"}}});
                 Receive(Wire::G2U_ArenaFundInfo{.cond = {{1, 3}}});
                 // Two readings look at the rewards, one for a record to show and one for the mark
                 // that they are shown, so both have to go back.
                 Receive(Wire::G2U_ArenaTopReward{.dayReward = 2, .weekReward = 1});
                 // The rival being fought is kept apart from the list of rivals above and has its
                 // own reading.
                 Receive(Wire::G2U_ArenaChallengeBeginPlayer{{.defendInfo = {.roleLeader = 1}}});
             },
             {{"the defence", [] { return Text(NetArena::sharedInstance().defendInfo() != nullptr); }},
              {"the ranking", [] { return Text(NetArena::sharedInstance().rankList().Count()); }},
              {"own place", [] { return Text(NetArena::sharedInstance().ownTop()); }},
              {"a task", [] { return Text(NetArena::sharedInstance().GetTaskProgress(1)); }},
              {"the level", [] { return Text(NetArena::sharedInstance().level()); }},
              {"rivals", [] { return Text(NetArena::sharedInstance().fightList().Count()); }},
              {"fights fought", [] { return Text(NetArena::sharedInstance().records().Count()); }},
              {"a fund", [] { return Text(NetArena::sharedInstance().GetFundProgress(1)); }},
              {"the rewards to show", [] { return Text(NetArena::sharedInstance().showRewards() != nullptr); }},
              {"the rewards shown", [] { return Text(NetArena::sharedInstance().showRankReward()); }},
              {"the ranking's page", [] { return Text(NetArena::sharedInstance().rankPage()); }},
              {"the rival fought", [] { return Text(NetArena::sharedInstance().curPlayer() != nullptr); }}}},
            {"ADPushManager.Init",
             [] {
                 ADPushManager& pushes = ADPushManager::sharedInstance();
                 // Comes before the two flags are raised, so the row relies on Push leaving an
                 // entry in the queue while both are as the reset left them.
                 pushes.Push(2);
                 pushes.isPushing = true;
                 pushes.IsOn = true;
             },
             {{"pushes waiting", [] { return Text(ADPushManager::sharedInstance().queueLength()); }},
              {"a push shown", [] { return Text(ADPushManager::sharedInstance().isPushing); }},
              {"pushes on", [] { return Text(ADPushManager::sharedInstance().IsOn); }}}},
        };
    }

    // Returns the texts by row and then by reading, in the order of the table. Results can be
    // compared place by place only if they were read from the same list of states.
    static std::vector<std::vector<std::string>> ReadAll(const std::vector<AccountState>& states)
    {
        std::vector<std::vector<std::string>> read;
        for (const AccountState& state : states) {
            // Added before the readings are looked at, so a row with none, such as
            // NetBossRush.Init, still takes its place and the rows after it keep their index.
            read.emplace_back();
            for (const Reading& reading : state.readings) {
                read.back().push_back(reading.read());
            }
        }
        return read;
    }
};

// A manager newly added to the scene fails here until it is given a call in the reset or an entry
// with a reason in the kept list.
TEST_F(LoginResetTest, EveryManagerOfTheSceneIsResetAtALoginOrKeptForAReason)
{
    const std::vector<FeatureManagers::Call> resets = FeatureManagers::Calls(FeatureManagers::Step::Reset);
    for (const FeatureManagers::Call& made : FeatureManagers::Calls(FeatureManagers::Step::Create)) {
        // The dot ends the manager's name: without it, "NetStage" would also match a call of
        // NetStageChallenge. One match is enough, so a manager with two calls, such as
        // UnlockManager, passes like the others.
        const bool reset = std::ranges::any_of(
            resets, [&](const FeatureManagers::Call& call) { return call.name.starts_with(made.name + "."); });
        // Compares the whole name, since the kept list holds bare manager names with no method
        // after them.
        const bool kept =
            std::ranges::any_of(kKeptAcrossLogins, [&](const auto& entry) { return entry.first == made.name; });
        // Exactly one of the two must hold, so equal flags fail both ways. When they are equal,
        // the value of reset alone tells which case it is, and the message is chosen by it.
        EXPECT_NE(reset, kept) << made.name << (reset ? " is reset, and kept as well" : " is neither reset nor kept");
    }
}

TEST_F(LoginResetTest, TheNextAccountMeetsNoneOfTheLastAccountsState)
{
    // Kept for the whole test: the three passes and the final loop all rely on the same rows in
    // the same order.
    const std::vector<AccountState> states = States();
    // The transparent std::less<> lets contains compare call.name as it is, whatever string type
    // it has.
    std::set<std::string, std::less<>> rows;
    for (const AccountState& state : states) {
        rows.emplace(state.reset);
    }
    // A call added to the reset fails here until a row covers it, so no call can go untested
    // unnoticed. This is also why a call with nothing to forget still has a row.
    for (const FeatureManagers::Call& call : FeatureManagers::Calls(FeatureManagers::Step::Reset)) {
        EXPECT_TRUE(rows.contains(call.name)) << call.name << " forgets an account's state that no row puts";
    }

    // A run that no one has logged in to yet reads what the managers are made with; the reset must bring back just
    // that, so that a value it sets wrongly shows as surely as a line it drops.
    FeatureManagers::CreateAll();
    // Goes before the first readings so that the baseline is a new run that has had its first
    // login snapshot, the same point that the last pass reaches.
    for (const AccountState& state : states) {
        state.snapshot();
    }
    const std::vector<std::vector<std::string>> fresh = ReadAll(states);
    // Takes back the snapshots just sent. Without it the stage snapshot in the NetStage.Init put
    // would be a second one in the same login, and its 1001 could not count as the login's own.
    FeatureManagers::ResetAll();
    // The last account's whole state is put before any of it is read, so the managers hold it
    // together, as they would in play.
    for (const AccountState& state : states) {
        state.put();
    }
    // Drops what the fixture's log has gathered up to here; the comparisons below use only the
    // readings.
    log.Clear();
    const std::vector<std::vector<std::string>> held = ReadAll(states);
    // The reset under test: the managers are not created again, so whatever it leaves behind stays
    // for the last pass.
    FeatureManagers::ResetAll();
    // The next account's first snapshot, sent only now so that a manager which tells first from
    // later has to have forgotten the last login.
    for (const AccountState& state : states) {
        state.snapshot();
    }
    const std::vector<std::vector<std::string>> next = ReadAll(states);

    for (size_t i = 0; i < states.size(); ++i) {
        for (size_t j = 0; j < states[i].readings.size(); ++j) {
            // Names the row and the reading in any failure below, since the compared texts alone,
            // such as "1" and "0", would not say whose they are.
            SCOPED_TRACE(std::string(states[i].reset) + ": " + std::string(states[i].readings[j].what));
            // Guards the next check: if the put changed nothing, the reset would seem to work even
            // if it did nothing at all.
            EXPECT_NE(held[i][j], fresh[i][j]) << "the last account's state never arrived";
            // Compares with the new run's answer and not with 0 or an empty text, because a
            // manager may start from something else, such as a default portrait.
            EXPECT_EQ(next[i][j], fresh[i][j]) << "the next account meets the last one's";
        }
    }
}

} // namespace
