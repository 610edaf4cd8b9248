/*
 * Plays the server to the service that holds the leaders, the partners and the bonds of both, and
 * checks the model, the log, the signals and the requests sent. Snapshots set the state and result
 * messages change it on success; a refusal is logged and leaves the model as it was. The partners'
 * requests share one gate, which answers about leaders or partners open, as does Init at a new
 * login. Expected ids and numbers come from the CSV tables that the fixture loads and some tests
 * replace. Tests that need the player, the items or the stages create and destroy those services
 * themselves.
 */
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/RoleWire.h"
#include "devserver/wire/StageWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/growth/PartnerTrammalData.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/RoleMessages.h"
#include "game/signals/MasterSignals.h"
#include "game/signals/PartnerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/LeaderEvolution.h"
#include "game/tables/PartnerMain.h"
#include "game/tables/growth/PartnerChange.h"
#include "game/tables/growth/PartnerLevel.h"
#include "kit/base/runtime/text/Format.h"
#include "support/engine/LogLines.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <functional>
#include <iterator>
#include <string_view>
#include <utility>

using namespace TansyGame;
using namespace Testing;
using OrvenKit::StringUtils::Format;
using testing::ElementsAre;

namespace {

/// Leader 1 is owned from the start, 2 and 3 are to be obtained and 2 fights by default. Leader 2 has slots 1 and 2,
/// whose level 1 both give the active skill 501. Partner 10 has levels 1 to 3 and challenges 1 and 2; partner 11 has
/// one level. Bond group 7 joins them at level 1 (row 701), and its level 2 (row 702) asks for two stars.
class NetRoleTest : public ManagerTest {
protected:
    NetRoleTest()
    {
        // A leader's slots come from the level-0 rows of LeaderSkill: 21000 and 22000 give leader
        // 2 its slots 1 and 2. The rows 21001 and 22001 hand back 5 and 7 of item 101, so the
        // number tells which slot was read.
        LoadTables(
            {{"LeaderMain", "id,defaultbattle,type\n1,0,0\n2,1,1\n3,0,1\n"},
             {"LeaderSkill", "id,leader_mainid,index,level,skill_active,return_item1,return_num1\n"
                             "21000,2,1,0,0,0,0\n21001,2,1,1,501,101,5\n22000,2,2,0,0,0,0\n22001,2,2,1,501,101,7\n"},
             {"PartnerMain", "id,type,base_skill1,base_skill2\n10,2,901,902\n11,0,911,912\n"},
             {"PartnerLevel", "id,partner_mainid,level\n1001,10,1\n1002,10,2\n1003,10,3\n1101,11,1\n"},
             {"PartnerChange", "id,partner_mainid,change_lv,skill1,skill2\n2001,10,1,931,932\n2002,10,2,941,942\n"},
             {"PartnerTrammels", "id,group,level,partner1_mainid,partner2_mainid,stars\n701,7,1,10,11,0\n"
                                 "702,7,2,10,11,2\n"},
             {"texts", "id,en\n1010090,Too few items\n"}});
        NetRole::Create();
        Sig().Master.UpdateMasterProperty.Add(this, [this] { ++masterChanges; });
        Sig().Partner.UpdatePartnerProperty.Add(this, [this] { ++partnerChanges; });
    }
    ~NetRoleTest() override { NetRole::Destroy(); }

    static NetRole& roles() { return NetRole::sharedInstance(); }

    // Gives the levels in the order in which skills() lists the positions: for leader 2, {1, 4} is
    // slot 1 at level 1 and slot 2 at level 4.
    static std::vector<int32_t> SkillLevels(MasterData& master)
    {
        std::vector<int32_t> levels;
        for (const int32_t pos : master.skills()) {
            levels.push_back(master.GetSkillData(pos)->m_skillLv);
        }
        return levels;
    }

    // Counts signals, not messages: a leader snapshot raises none, so after one the count is still
    // 0.
    int32_t masterChanges = 0;
    // The same for the partners, whose snapshot raises no signal either.
    int32_t partnerChanges = 0;
};

TEST_F(NetRoleTest, TheLeaderSnapshotMergesSkillsIntoTheDefaultsAndReadsTheBondMask)
{
    // The skills come as slot and level, out of order and with a slot 5 that leader 2 does not
    // have. Bond n is bit n - 1 of the mask, so bits 0 and 40 are bonds 1 and 41, and the shift
    // for bit 40 has to be done in 64 bits.
    Receive(Wire::G2U_RoleLeaderInfo{
        .leaderLv = 7, .list = {{2, {{2, 1}, {5, 9}, {1, 1}}}}, .trammels = (int64_t{1} << 0) | (int64_t{1} << 40)});
    EXPECT_EQ(roles().curaMasterId(), 2) << "no leader set: the default one";
    const Engine::Shared<MasterData> leader = roles().GetFightMaster();
    ASSERT_TRUE(leader);
    EXPECT_TRUE(leader->IsUnlock());
    // The snapshot has a single level for all leaders; curLv is static for the same reason.
    EXPECT_EQ(leader->lv(), 7);
    EXPECT_THAT(leader->skills(), ElementsAre(1, 2)) << "slot 5 has no level-0 row";
    EXPECT_THAT(SkillLevels(*leader), ElementsAre(1, 1));
    EXPECT_THAT(leader->GetActiveSkills(), ElementsAre(501)) << "one skill given by two slots counts once";

    // Going through all 64 bits finds a mask cut to 32 bits as well as a shift that is off by one.
    for (int32_t bond = 1; bond <= 64; ++bond) {
        EXPECT_EQ(roles().CheckMasterTrammalIsActive(bond), bond == 1 || bond == 41) << bond;
    }
    EXPECT_TRUE(roles().GetMaster(1)->IsUnlock()) << "owned from the start";
    EXPECT_FALSE(roles().GetMaster(3)->IsUnlock()) << "not in the snapshot";
    // Without a row there is no leader, and asking for 4 must not leave an empty entry behind, or
    // the count below would not be 3.
    EXPECT_FALSE(roles().GetMaster(4));
    EXPECT_EQ(roles().masters().Count(), 3);

    // Init takes back the chosen leader, the ownership and also the static level, which would
    // otherwise outlive the login. The default leader is chosen when a snapshot arrives, so the id
    // is 0 here and not 2.
    roles().Init();
    EXPECT_EQ(roles().curaMasterId(), 0);
    EXPECT_EQ(MasterData::curLv(), 1);
    EXPECT_FALSE(roles().GetMaster(2)->IsUnlock());
}

// Evolutions of kind 1 allow 5 from level 1 and 8 from level 10; those of kind 2 allow 4 from level 1.
TEST_F(NetRoleTest, AnEvolutionsAllowanceIsThatOfThePlayersLevelAndTheNextComesAtTheNextRowsFirstLevel)
{
    LoadTables({{"LeaderEvolutionNum", "id,type,level_min,level_max,max_num\n1,1,1,9,5\n2,1,10,99,8\n3,2,1,99,4\n"}});
    // Both lookups go by the player's level, so this service has to exist before the first call.
    NetPlayer::Create();
    struct Case {
        int32_t level;
        int32_t allowed;
        // First level of the kind's next row, or 0 where no later row follows.
        int32_t nextLevel;
    };
    // Level 9 is still in the first row and looks ahead to 10; at 10 the second row holds and
    // nothing comes after it. Level 100 is past the level_max of 99, so no row fits and nothing is
    // allowed.
    for (const Case& c : {Case{1, 5, 10}, Case{9, 5, 10}, Case{10, 8, 0}, Case{100, 0, 0}}) {
        SCOPED_TRACE(c.level);
        NetPlayer::sharedInstance().playerData().level = c.level;
        EXPECT_EQ(NetRole::GetLeaderEvolutionMaxNum(1), c.allowed);
        EXPECT_EQ(NetRole::GetLeaderEvolutionNextLevel(1), c.nextLevel);
        EXPECT_EQ(NetRole::GetLeaderEvolutionNextLevel(2), 0) << "kind 2 has one row, from level 1";
    }
    NetPlayer::Destroy();
}

// A feeding asks for each shown evolution that is held, as many steps as the items pay for and the cap leaves; a hidden
// one is neither shown nor fed.
TEST_F(NetRoleTest, AFeedingAsksForWhatTheItemsPayForUpToTheCapAndShowsNoHiddenEvolution)
{
    LoadTables({{"LeaderEvolutionNum", "id,type,level_min,level_max,max_num\n1,1,1,99,4\n"},
                {"LeaderEvolution", "id,cost_item,cost_itemNum,MaxNum_type,if_hide\n1,801,1,1,0\n2,802,2,1,0\n"
                                    "3,803,1,1,1\n4,804,1,1,0\n"},
                {"Item", "id,bag_type\n801,1\n802,1\n803,1\n804,1\n"}});
    NetPlayer::Create();
    NetPlayer::sharedInstance().playerData().level = 1;
    // Has to exist before the item list arrives, as the feeding is worked out from the items held.
    NetItem::Create();
    Receive(Wire::G2U_ItemList{.list = {{801, 9}, {802, 5}, {803, 3}, {804, 1}}});
    // Evolution 1 has already had one step, which counts against its cap of 4.
    Receive(Wire::G2U_RoleLeaderEvolution{.list = {{1, 1}}});
    std::vector<int32_t> shown;
    for (const auto& row : roles().GetOwnMasterEvolution()) {
        shown.push_back(row->id);
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 4}));
    // The steps are the smaller of what the cap leaves and what the items pay for. Evolution 1 has
    // nine items at 1 each but only 4 - 1 = 3 steps left; evolution 2 has five items at 2 each,
    // which pay for 2 steps with one item over; evolution 4 has one item for 1 step. Evolution 3
    // is hidden, so its three items are left alone.
    roles().RequestMasterEvolution();
    const std::vector<Wire::U2G_RoleLeaderEvolutionEat> sent = TakeSent<Wire::U2G_RoleLeaderEvolutionEat>();
    // All feedings go in one message, with a list entry for each evolution.
    ASSERT_EQ(sent.size(), 1U);
    std::vector<std::pair<int32_t, int32_t>> fed;
    for (const auto& step : sent[0].list) {
        fed.emplace_back(step.cfgId, step.num);
    }
    EXPECT_EQ(fed, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {2, 2}, {4, 1}}))
        << "nine stews, three steps left";
    // In reverse order of creation; the fixture's destructor takes care of NetRole alone.
    NetItem::Destroy();
    NetPlayer::Destroy();
}

TEST_F(NetRoleTest, WithoutADefaultLeaderThereIsNoFightMaster)
{
    // Replaces the fixture's leaders, so that no row has defaultbattle 1; the snapshot names no
    // leader either. The id 0 then stands for no fighting leader, and callers of GetFightMaster
    // must be ready for an empty result.
    LoadTables({{"LeaderMain", "id,defaultbattle,type\n1,0,0\n"}});
    Receive(Wire::G2U_RoleLeaderInfo{.leaderLv = 1});
    EXPECT_EQ(roles().curaMasterId(), 0);
    EXPECT_FALSE(roles().GetFightMaster());
}

TEST_F(NetRoleTest, ADrawnLeaderIsObtainedOnceAndAfterwardsComesAsWhatItBreaksInto)
{
    // Leader 1 is owned from the start and breaks into 40 of item 101; leader 3 is not yet, and breaks into 60.
    LoadTables({{"LeaderMain", "id,defaultbattle,type,value,decompose_item\n1,0,0,3001,101 40\n2,1,1,3002,\n"
                               "3,0,1,3003,101 60\n"}});
    Receive(Wire::G2U_RoleLeaderInfo{.leaderLv = 1});
    struct Case {
        // The item as drawn, before ReplaceMaster.
        int32_t drawn, num;
        // What the same item holds afterwards, as it is rewritten in place.
        int32_t given, givenNum;
        bool ownsLeader3;
    };
    // The value column ties a drawn item to its leader, so 3003 is leader 3. The rounds build on
    // each other: the first 3003 stays as drawn and unlocks the leader, the second finds it owned
    // and becomes 60 of item 101. No leader has the value 555, so that item passes unchanged with
    // its number 2.
    const Case cases[] = {
        {3001, 1, 101, 40, false}, {3003, 1, 3003, 1, true}, {3003, 1, 101, 60, true},
        {3002, 1, 3002, 1, true},  {555, 2, 555, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        Msg::Item item;
        item.m_cfgId = c.drawn;
        item.m_num = c.num;
        // Besides rewriting the item this unlocks a leader drawn for the first time, so a second
        // call for the same draw would break the leader up.
        CommonUtils::ReplaceMaster(item);
        EXPECT_EQ(item.m_cfgId, c.given);
        EXPECT_EQ(item.m_num, c.givenNum);
        EXPECT_EQ(roles().GetMaster(3)->IsUnlock(), c.ownsLeader3);
    }
}

TEST_F(NetRoleTest, LeaderResultsChangeTheModelOnlyOnSuccess)
{
    // The list gives leader 2 only slot 1, at level 1; slot 2 keeps its default level 0, hence the
    // skills {1, 0} at the start.
    Receive(Wire::G2U_RoleLeaderInfo{.leaderLv = 3, .setLeaderId = 2, .list = {{2, {{1, 1}}}}});
    // One reference serves the whole test, so the results have to change the leader that the
    // service already holds; an object put in its place would leave this reference dangling.
    MasterData& leader = *roles().GetMaster(2);

    struct Case {
        std::function<void()> reply;
        /// The line of the refusal, if the reply is one, logged whatever its result.
        std::string_view logged;
        // The shared level, the id of the fighting leader and the signals since the start, not
        // those of this reply alone.
        int32_t level, fighting, changes;
        std::vector<int32_t> skills;
    };
    // The state carries over from reply to reply, so a refused one repeats the figures of the row
    // before it. The three successes take the level from 3 to 9, slot 2 from level 0 to 4 and the
    // fighting leader from 2 to 1, with one signal each.
    const Case cases[] = {
        {[this] { Receive(Wire::G2U_RoleLeaderUpLevelResult{9, -1}); },
         NetRole::kLeaderLevelRefusedLine,
         3,
         2,
         0,
         {1, 0}},
        {[this] { Receive(Wire::G2U_RoleLeaderUpLevelResult{9, 0}); }, "", 9, 2, 1, {1, 0}},
        {[this] { Receive(Wire::G2U_RoleLeaderSkillUpLevelResult{2, {2, 4}, -2}); },
         NetRole::kLeaderSkillRefusedLine,
         9,
         2,
         1,
         {1, 0}},
        {[this] { Receive(Wire::G2U_RoleLeaderSkillUpLevelResult{2, {2, 4}, 0}); }, "", 9, 2, 2, {1, 4}},
        {[this] { Receive(Wire::G2U_RoleLeaderSetResult{1, -3}); }, NetRole::kLeaderChoiceRefusedLine, 9, 2, 2, {1, 4}},
        {[this] { Receive(Wire::G2U_RoleLeaderSetResult{1, 0}); }, "", 9, 1, 3, {1, 4}},
        {[this] { Receive(Wire::G2U_RoleLeaderSkillReSetResult{2, 1, -1}); },
         NetRole::kSkillResetRefusedLine,
         9,
         1,
         3,
         {1, 4}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        c.reply();
        if (!c.logged.empty()) {
            EXPECT_EQ(log.Take(HeadOf(c.logged)), 1);
        }
        EXPECT_EQ(leader.lv(), c.level);
        EXPECT_EQ(roles().curaMasterId(), c.fighting);
        EXPECT_EQ(masterChanges, c.changes);
        EXPECT_EQ(SkillLevels(leader), c.skills);
    }
    // What a slot hands back is read from the row of its present level. Slot 1 at level 1 finds
    // row 21001 and its 5 of item 101; a level without a row gives an empty list.
    EXPECT_EQ(leader.GetReturnItems(2).size(), 0U) << "slot 2 at level 4 has no row";
    ASSERT_EQ(leader.GetReturnItems(1).size(), 1U);
    EXPECT_EQ(leader.GetReturnItems(1)[0].value, 5);
}

TEST_F(NetRoleTest, LeaderAddUnlocksAndBondsAreAddedOnce)
{
    std::vector<int32_t> unlocked;
    Sig().Master.MasterUnlock.Add(this, [&](int32_t id) { unlocked.push_back(id); });
    Receive(Wire::G2U_RoleLeaderAdd{3});
    // Id 99 has no LeaderMain row, yet both signals go out for it, so a listener cannot take for
    // granted that GetMaster knows the id it is told.
    Receive(Wire::G2U_RoleLeaderAdd{99});
    EXPECT_TRUE(roles().GetMaster(3)->IsUnlock());
    EXPECT_THAT(unlocked, ElementsAre(3, 99)) << "told also without a row";
    EXPECT_EQ(masterChanges, 2);

    // Partner 10 is to be obtained: the server's word unlocks it.
    EXPECT_FALSE(roles().GetPartnerData(10)->IsUnlocked());
    Receive(Wire::G2U_RolePartnerAdd{10});
    EXPECT_TRUE(roles().GetPartnerData(10)->IsUnlocked());
    EXPECT_EQ(partnerChanges, 1);

    EXPECT_TRUE(roles().CheckMasterTrammalCanBeActive(5)) << "a bond without leaders";
    constexpr int32_t kActive = Msg::LeaderBondRefusal::kActive;
    // Even the refusal kActive does not make the bond active at the client; a result of 0 does.
    Receive(Wire::G2U_RoleLeaderTrammelsResult{5, kActive});
    EXPECT_EQ(log.Take(Format(NetRole::kLeaderBondRefusedLine, kActive, LoggedWords<Msg::LeaderBondRefusal>(kActive))),
              1);
    EXPECT_FALSE(roles().CheckMasterTrammalIsActive(5));
    Receive(Wire::G2U_RoleLeaderTrammelsResult{5, 0});
    // A repeated success must not store the bond a second time: the count below stays 1.
    Receive(Wire::G2U_RoleLeaderTrammelsResult{5, 0});
    EXPECT_TRUE(roles().CheckMasterTrammalIsActive(5));
    EXPECT_FALSE(roles().CheckMasterTrammalCanBeActive(5));
    EXPECT_EQ(roles().masterTrammal().Count(), 1);
}

TEST_F(NetRoleTest, PartnerRequestsGoOneAtATime)
{
    // An entry is id, level, challenge and stars. Partner 10 stands at level 3, the last of its
    // PartnerLevel rows.
    Receive(Wire::G2U_RolePartnerInfo{.list = {{10, 3, 0, 0}, {11, 1, 0, 0}}});

    // Both are turned down before the gate is touched; otherwise the star request after them would
    // find it closed.
    roles().PartnerLevelUp(12);
    roles().PartnerLevelUp(10);
    EXPECT_TRUE(TakeSent<Wire::U2G_RolePartnerLvUp>().empty()) << "unknown, and at the last level";
    roles().PartnerStarUp(11);
    // The request before this one holds the gate, so neither this repeat nor the challenge after
    // it is sent.
    roles().PartnerStarUp(11);
    roles().PartnerStarChallenge(11);
    EXPECT_EQ(TakeSent<Wire::U2G_RolePartnerUpStar>().size(), 1U) << "the gate stayed open for the refused level-ups";
    EXPECT_TRUE(TakeSent<Wire::U2G_RolePartnerChangeBegin>().empty());

    Receive(Wire::G2U_RolePartnerLvStarResult{11, -1});
    EXPECT_EQ(log.Take(Format(NetRole::kPartnerStarRefusedLine, -1)), 1);
    EXPECT_EQ(roles().GetPartnerData(11)->starLv(), 0);
    roles().PartnerStarChallenge(11);
    EXPECT_EQ(TakeSent<Wire::U2G_RolePartnerChangeBegin>().size(), 1U) << "a refusal opens the gate too";

    // The challenge just sent has no answer yet. Init has to forget the wait, or a request left
    // open at one login would hold back those of the next.
    roles().Init();
    roles().PartnerStarUp(11);
    EXPECT_EQ(TakeSent<Wire::U2G_RolePartnerUpStar>().size(), 1U) << "a new login opens it";
}

/// The partners' requests wait for an answer, and any answer of the leaders or the partners, a refusal too, is one.
TEST_F(NetRoleTest, EveryAnswerOfTheLeadersOrPartnersLetsTheNextPartnerRequestGo)
{
    // Level 1 of 3 leaves partner 10 room to rise, and the refusals below keep it there, so that
    // the gate alone decides whether its requests go.
    Receive(Wire::G2U_RolePartnerInfo{.list = {{10, 1, 0, 0}}});
    const std::pair<std::string_view, std::function<void()>> requests[] = {
        {"U2G_RolePartnerLvUp", [] { roles().PartnerLevelUp(10); }},
        {"U2G_RolePartnerUpStar", [] { roles().PartnerStarUp(10); }},
        {"U2G_RolePartnerChangeBegin", [] { roles().PartnerStarChallenge(10); }},
        {"U2G_RolePartnerChangeEnd", [] { roles().PartnerChallengeEnd(2001, 1); }},
    };
    // Nine of these are refusals with -1; the two snapshots and the two additions carry no result.
    const std::pair<std::string_view, std::function<void()>> answers[] = {
        {"leaders", [this] { Receive(Wire::G2U_RoleLeaderInfo{.leaderLv = 1, .setLeaderId = 2}); }},
        {"a leader added", [this] { Receive(Wire::G2U_RoleLeaderAdd{3}); }},
        {"a leaders' level", [this] { Receive(Wire::G2U_RoleLeaderUpLevelResult{2, -1}); }},
        {"a leader's skill", [this] { Receive(Wire::G2U_RoleLeaderSkillUpLevelResult{2, {1, 1}, -1}); }},
        {"a leader's skills reset", [this] { Receive(Wire::G2U_RoleLeaderSkillReSetResult{2, 1, -1}); }},
        {"the leader who fights", [this] { Receive(Wire::G2U_RoleLeaderSetResult{2, -1}); }},
        {"partners", [this] { Receive(Wire::G2U_RolePartnerInfo{.list = {{10, 1, 0, 0}}}); }},
        {"a partner added", [this] { Receive(Wire::G2U_RolePartnerAdd{11}); }},
        {"a partner's level", [this] { Receive(Wire::G2U_RolePartnerLvUpResult{10, 2, -1}); }},
        {"a partner's star", [this] { Receive(Wire::G2U_RolePartnerLvStarResult{10, -1}); }},
        {"a partners' bond", [this] { Receive(Wire::G2U_RolePartnerTrammelsResult{701, -1}); }},
        {"a challenge begun", [this] { Receive(Wire::G2U_RolePartnerChangeBeginResult{10, -1}); }},
        {"a challenge ended", [this] { Receive(Wire::G2U_RolePartnerChangeBeginEnd{10, -1}); }},
    };
    // Closes the gate for the first round; after that, the request sent at the end of a round
    // closes it for the next.
    requests[0].second();
    EXPECT_THAT(TakeSentNames(), ElementsAre(requests[0].first));
    size_t next = 1;
    for (const auto& [answer, receive] : answers) {
        SCOPED_TRACE(answer);
        for (const auto& [name, request] : requests) {
            request();
        }
        EXPECT_THAT(TakeSentNames(), ElementsAre()) << "the last request waits for its answer";
        receive();
        // Takes the four requests in turn, beginning with the second: star, challenge begun,
        // challenge ended, level, and over again. Over the 13 answers each request is let go at
        // least three times.
        const auto& [name, request] = requests[next++ % std::size(requests)];
        request();
        // Includes the request just sent, which may not go twice either. The gate is then closed
        // for the next round.
        for (const auto& [other, waiting] : requests) {
            waiting();
        }
        EXPECT_THAT(TakeSentNames(), ElementsAre(name));
        log.Clear();
    }
}

TEST_F(NetRoleTest, PartnerLevelUpRefusalsShowTheirTips)
{
    Receive(Wire::G2U_RolePartnerInfo{.list = {{10, 1, 0, 0}}});
    // Each refusal is logged with its result and its words; one that the schema does not declare, without words.
    using Refusal = Msg::PartnerLevelRefusal;
    const auto refused = [](int8_t result) {
        // Find gives null for an undeclared result such as -7; the words are then an empty text,
        // while the number is still logged.
        const ResultTip* refusal = Refusal::Find(result);
        return Format(NetRole::kPartnerLevelRefusedLine, int32_t{result}, refusal ? refusal->logged : "");
    };
    struct Case {
        int8_t result;
        std::string logged;
        int32_t level;
    };
    // The success stands last because it raises the level: the refusals before it still expect
    // level 1.
    for (const Case& c :
         {Case{Refusal::kTooFewItems, refused(Refusal::kTooFewItems), 1},
          Case{Refusal::kNoLevel, refused(Refusal::kNoLevel), 1},
          Case{Refusal::kNoPartner, refused(Refusal::kNoPartner), 1}, Case{-7, refused(-7), 1}, Case{0, "", 2}}) {
        SCOPED_TRACE(int{c.result});
        roles().PartnerLevelUp(10);
        // From the second round on, this also shows that the answer of the round before opened the
        // gate.
        ASSERT_EQ(TakeSent<Wire::U2G_RolePartnerLvUp>().size(), 1U);
        // The answer names level 2 in the refusals as well, so the level may be taken over only
        // with a result of 0.
        Receive(Wire::G2U_RolePartnerLvUpResult{10, 2, c.result});
        if (!c.logged.empty()) {
            EXPECT_EQ(log.Take(c.logged), 1);
        }
        EXPECT_EQ(roles().GetPartnerData(10)->level(), c.level);
    }
    // The one success; the snapshot and the four refusals raise nothing.
    EXPECT_EQ(partnerChanges, 1);
}

TEST_F(NetRoleTest, APartnerPastItsLastChallengeStaysOnIt)
{
    // Challenge 3 lies past the last row, so it is held at 2, and row 2002 gives the skills 941
    // and 942. Bond 777 has no row and must not disturb 701 beside it.
    Receive(Wire::G2U_RolePartnerInfo{.list = {{10, 2, 3, 2}, {99, 1, 0, 0}}, .trammels = {701, 777}});
    const Engine::Shared<PartnerData> partner = roles().GetPartnerData(10);
    EXPECT_EQ(partner->challengeLv(), 2);
    EXPECT_TRUE(partner->isMaxChalengeLv());
    EXPECT_EQ(partner->partnerChallenge()->id, 2002);
    EXPECT_EQ(partner->skillId1(), 941);
    EXPECT_EQ(partner->skillId2(), 942);
    EXPECT_EQ(partner->partnerLevelCfg()->id, 1002);
    EXPECT_TRUE(partner->IsUnlocked());
    EXPECT_EQ(roles().partners().Count(), 1) << "99 has no row";

    // Partner 11 was not in the snapshot; it is made from its row on request.
    const Engine::Shared<PartnerData> fresh = roles().GetPartnerData(11);
    EXPECT_EQ(fresh->skillId1(), 911) << "no challenge won: the base skills";
    EXPECT_EQ(fresh->skillId2(), 912);

    // The client keeps bonds by group, while the server names rows: 701 is group 7 at level 1.
    const Engine::Shared<PartnerTrammalData> bond = roles().GetTrammalData(7);
    EXPECT_TRUE(bond->active());
    EXPECT_EQ(bond->id(), 701);
    // A progress is the number done and the number of partners. Both are unlocked, 11 because it
    // is owned from the start, but only 10 has the two stars for the next level.
    EXPECT_EQ(bond->GetActiveProgress(), std::make_pair(2, 2));
    EXPECT_EQ(bond->GetLevelUpProgress(), std::make_pair(1, 2)) << "row 702 asks for two stars";
    EXPECT_FALSE(bond->CheckLevelUp());
}

TEST_F(NetRoleTest, APartnerOfAMainStageOpensOnceThatStageIsFinished)
{
    // Type 1 ties the partner to a main stage, whose id is in the value column, here 5.
    LoadTables({{"PartnerMain", "id,type,value\n12,1,5\n"}});
    NetStage::Create();
    struct Case {
        int32_t finished;
        bool unlocked;
    };
    // The finished stage has to be at least the partner's: 4 is one short of 5, and 6 keeps the
    // partner open.
    for (const Case& c : {Case{0, false}, Case{4, false}, Case{5, true}, Case{6, true}}) {
        SCOPED_TRACE(c.finished);
        Receive(Wire::G2U_StageMainInfo{{.nowFinishStageId = c.finished}});
        // Built from the row after the message and without NetRole, so that no result of an
        // earlier round can be held in it.
        PartnerData partner(DBConfig::PartnerMain::Get(12));
        EXPECT_EQ(partner.IsUnlocked(), c.unlocked);
    }
    NetStage::Destroy();
}

TEST_F(NetRoleTest, AHiddenPartnerIsNoPartOfItsBond)
{
    LoadTables({{"PartnerMain", "id,type,if_hide\n10,2,0\n11,0,1\n"},
                {"PartnerTrammels", "id,group,level,partner1_mainid,partner2_mainid,stars\n701,7,1,10,11,0\n"
                                    "702,7,2,10,11,2\n"}});
    Receive(Wire::G2U_RolePartnerInfo{.list = {{10, 1, 0, 0}}, .trammels = {701}});
    const Engine::Shared<PartnerTrammalData> bond = roles().GetTrammalData(7);
    // Partner 11 is owned from the start and would make this 2 of 2. Hidden, it is missing from
    // both numbers, here and in the stars below.
    EXPECT_EQ(bond->GetActiveProgress(), std::make_pair(1, 1));
    EXPECT_EQ(bond->GetLevelUpProgress(), std::make_pair(0, 1));
}

/// A bond rises once every partner of it that is unlocked has the next level's stars: one not yet unlocked does not
/// hold it back, as it could not rise itself.
TEST_F(NetRoleTest, ABondRisesOnTheStarsOfItsUnlockedPartnersTheLockedOnesNotCounted)
{
    // Partner 10 opens only when the server says; partner 11, owned from the start, has both stars.
    Receive(Wire::G2U_RolePartnerInfo{.list = {{11, 1, 0, 2}}, .trammels = {701}});
    ASSERT_FALSE(roles().GetPartnerData(10)->IsUnlocked());
    const Engine::Shared<PartnerTrammalData> bond = roles().GetTrammalData(7);
    // The row in the snapshot is enough: a bond is active even while one of its partners is
    // locked.
    ASSERT_TRUE(bond->active());
    // This count still takes in the locked partner, 1 of 2, whereas CheckLevelUp passes over it.
    // The check therefore cannot be replaced by comparing the two numbers.
    EXPECT_EQ(bond->GetLevelUpProgress(), std::make_pair(1, 2));
    EXPECT_TRUE(bond->CheckLevelUp()) << "the locked partner's stars are not counted";
}

TEST_F(NetRoleTest, AChallengeEndNamesTheRowsPartnerAndABondResultWithoutARowIsStillTold)
{
    // No partner snapshot came before this: the PartnerChange row alone leads from 2002 to its
    // partner.
    roles().PartnerChallengeEnd(2002, 1);
    const auto ends = TakeSent<Wire::U2G_RolePartnerChangeEnd>();
    ASSERT_EQ(ends.size(), 1U);
    EXPECT_EQ(ends[0].cfgId, 10) << "the row's partner, not the row";
    EXPECT_EQ(ends[0].result, 1);

    std::vector<int32_t> told;
    Sig().Partner.PartnerTrammalLevelUp.Add(this, [&](int32_t id) { told.push_back(id); });
    Receive(Wire::G2U_RolePartnerTrammelsResult{999, 0});
    constexpr int32_t kSkipped = Msg::PartnerBondRefusal::kPreviousMissing;
    // The refusal is logged but not told: 702 is in the list below once, from the success that
    // follows.
    Receive(Wire::G2U_RolePartnerTrammelsResult{702, kSkipped});
    EXPECT_EQ(
        log.Take(Format(NetRole::kPartnerBondRefusedLine, kSkipped, LoggedWords<Msg::PartnerBondRefusal>(kSkipped))),
        1);
    // Row 702 is level 2 of group 7. Level 1 was never received here, and the client does not ask
    // for it: the bond takes the level of the row that the server names.
    Receive(Wire::G2U_RolePartnerTrammelsResult{702, 0});
    EXPECT_THAT(told, ElementsAre(999, 702));
    EXPECT_EQ(roles().GetTrammalData(7)->level(), 2);
}

} // namespace
