/*
 * Sends the leader manager's own requests to a development server running beside it and checks
 * what the client then holds: leader and skill levels, active bonds, fed steps and the bag. A test
 * usually gives items or edits the player on the server, makes a request and calls Exchange(),
 * because the client's state is read only after the answer has come in. Refusals are read from the
 * log, by the manager's own line formats or by the words of a refusal code. Several tests end with
 * another LogIn(), which shows that the result is in the server's record as well as in the
 * client's memory. The bond-language test instead hands answers straight to the client, so it
 * needs no matching state on the server.
 */
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "devserver/wire/RoleWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetRole.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/messages/RoleMessages.h"
#include "game/net/Send.h"
#include "game/tables/system/Language.h"
#include "support/engine/LogLines.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace TansyGame;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr int32_t kGold = 201;
constexpr int32_t kDiamonds = 202;
constexpr int32_t kStew = 205001;
constexpr int32_t kWhetstone = 205002;

/// The leader manager against the development server, on the sample's tables: level L costs 100L gold and a
/// breakthrough (level 5, 10, 15) 20 diamonds more; a skill's level n needs the leader level 5n (level 1 from 1),
/// costs 200(n + 1) gold and gives back what its levels cost; a reset costs 50 diamonds. The wanderer (1) and the
/// ranger (3) are everybody's, the rogue (4) is to be found.
class LeaderServerTest : public ManagerTest {
protected:
    // A derived fixture passes its changed tables through here, because they have to be loaded
    // before the managers exist and before the login. The login comes last, so that its answers
    // find the player, item and leader managers ready.
    explicit LeaderServerTest(const InlineTables& tables = {})
    {
        LoadSampleTables(tables);
        NetPlayer::Create();
        NetItem::Create();
        NetRole::Create();
        LogIn();
    }
    // The managers go in the reverse of the order they were created in.
    ~LeaderServerTest() override
    {
        NetRole::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static NetRole& roles() { return NetRole::sharedInstance(); }
    static int32_t Held(int32_t item) { return NetItem::sharedInstance().GetItemNumByID(item); }
    static int32_t SkillLevel(int32_t leader, int32_t pos)
    {
        // Both lookups are dereferenced at once, so the leader and the skill position must be ones
        // the client holds data for.
        return roles().GetMaster(leader)->GetSkillData(pos)->m_skillLv;
    }

    void Give(std::vector<Wire::Item> items)
    {
        // The items are added to the server's player directly, outside any request of the manager.
        // A count of 0 may be passed and leaves the amount as it was, which lets a case table name
        // gold and diamonds in each row.
        OnServer([&items](DevServer::Player& player) { DevServer::Give(player, items, DevServer::kNoItemReason); });
    }
    /// Takes what the manager logs of a refusal.
    /// Takes the refusals logged in a line of that format, whatever their results.
    int Refusals(std::string_view line) { return log.Take(HeadOf(line)); }
    /// Takes the refusals logged in a line of that format with that result.
    int Refused(std::string_view line, int32_t result)
    {
        // A result of 0 stands for an accepted request, so the log is not searched and the count
        // is 0. Otherwise the result is formatted into the line, and a refusal for a different
        // reason does not match.
        return result == 0 ? 0 : log.Take(OrvenKit::StringUtils::Format(line, result));
    }
};

// The cases run in order on one player, each starting from the level and bag the last one left:
// 1000 - 100 - 200 - 300 - 400 leaves no gold at level 5. The price is that of the level held, so
// reaching 2 costs 100, not 200.
TEST_F(LeaderServerTest, TheLevelRisesOneAtATimeForTheCostsOfTheLevelHeld)
{
    struct Case {
        std::string_view name;
        int32_t gold, diamonds, target;
        int32_t level, goldLeft, diamondsLeft;
        int32_t refused = 0;
    };
    // Leaving level 5 costs 5 x 100 = 500 gold and 20 diamonds. With 500 gold and no diamonds the
    // request is refused and the gold stays whole; with 30 diamonds added, the same request takes
    // both and leaves 10 diamonds.
    const Case cases[] = {
        {"two at once", 1000, 0, 3, 1, 1000, 0, Msg::LeaderLevelRefusal::kNotTheNextLevel},
        {"level 2 for 100", 0, 0, 2, 2, 900, 0},
        {"level 3 for 200", 0, 0, 3, 3, 700, 0},
        {"5 from 3", 0, 0, 5, 3, 700, 0, Msg::LeaderLevelRefusal::kNotTheNextLevel},
        {"level 4 for 300", 0, 0, 4, 4, 400, 0},
        {"level 5 for 400", 0, 0, 5, 5, 0, 0},
        {"the breakthrough wants diamonds", 500, 0, 6, 5, 500, 0, Msg::LeaderLevelRefusal::kTooFew},
        {"and takes them", 0, 30, 6, 6, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Give({{kGold, c.gold}, {kDiamonds, c.diamonds}});
        roles().MasterLevelUp(c.target);
        Exchange();
        // The comparison turns the condition into 1 or 0, so a refused case needs exactly one log
        // line with its own result.
        EXPECT_EQ(Refused(NetRole::kLeaderLevelRefusedLine, c.refused), c.refused != 0);
        EXPECT_EQ(MasterData::curLv(), c.level);
        EXPECT_EQ(Held(kGold), c.goldLeft);
        EXPECT_EQ(Held(kDiamonds), c.diamondsLeft);
    }
    LogIn();
    EXPECT_EQ(MasterData::curLv(), 6) << "kept";
}

TEST_F(LeaderServerTest, ASkillRisesWithTheLeaderAndAResetGivesBackItsGold)
{
    // The 40 diamonds are 10 short of a reset's price, which sets up the refused reset further
    // down.
    Give({{kGold, 10000}, {kDiamonds, 40}});
    roles().MasterSkillLevelUp(1, 1, 1);
    Exchange();
    EXPECT_EQ(Refused(NetRole::kLeaderSkillRefusedLine, Msg::LeaderSkillRefusal::kLeaderTooLow), 1)
        << "level 1 needs the leader at 5";
    EXPECT_EQ(SkillLevel(1, 1), 0);
    // The leader starts at level 1 and may rise by one level at a time, so each step is exchanged
    // before the next is asked for. Together they cost 100 + 200 + 300 + 400 = 1000 gold.
    for (int32_t lv = 2; lv <= 5; ++lv) {
        roles().MasterLevelUp(lv);
        Exchange();
    }
    // The third argument is the level wanted. The skill is still at 0 after the first refusal, so
    // 2 skips a level.
    roles().MasterSkillLevelUp(1, 1, 2);
    Exchange();
    EXPECT_EQ(Refused(NetRole::kLeaderSkillRefusedLine, Msg::LeaderSkillRefusal::kNotTheNextLevel), 1)
        << "one level at a time";
    roles().MasterSkillLevelUp(1, 1, 1);
    Exchange();
    EXPECT_EQ(SkillLevel(1, 1), 1);
    // The first skill level is bought from level 0, so it costs 200 x (0 + 1) = 200 gold. The two
    // refused requests took nothing, which leaves 8800.
    EXPECT_EQ(Held(kGold), 10000 - 1000 - 200);
    LogIn();
    EXPECT_EQ(SkillLevel(1, 1), 1) << "kept, and the slots not learnt at none";
    EXPECT_EQ(SkillLevel(1, 2), 0);

    roles().MasterResetAllSkill(1, 1);
    Exchange();
    EXPECT_EQ(Refused(NetRole::kSkillResetRefusedLine, Msg::LeaderSkillResetRefusal::kTooFew), 1)
        << "40 diamonds, and the reset costs 50";
    EXPECT_EQ(SkillLevel(1, 1), 1);
    Give({{kDiamonds, 10}});
    roles().MasterResetAllSkill(1, 1);
    Exchange();
    EXPECT_EQ(SkillLevel(1, 1), 0);
    EXPECT_EQ(Held(kDiamonds), 0);
    EXPECT_EQ(Held(kGold), 10000 - 1000 - 200 + 200) << "the first level's gold comes back";
    // No diamonds are left by now, yet the answer is that there is nothing to reset, not that
    // there are too few. An unlearnt skill is therefore noticed before the price is looked at.
    roles().MasterResetAllSkill(1, 1);
    Exchange();
    EXPECT_EQ(Refused(NetRole::kSkillResetRefusedLine, Msg::LeaderSkillResetRefusal::kNothingToReset), 1)
        << "nothing learnt";
    LogIn();
    EXPECT_EQ(SkillLevel(1, 1), 0);
}

/// The first leader's first skill gives back 200 axes at its first level, where the sample gives back gold, the
/// item it costs.
class LeaderSkillOfAxesBack : public LeaderServerTest {
protected:
    // The replacement changes one field of the row: the item given back goes from 201 to 206001,
    // while the cost in item 201 and the count of 200 stay. The newline at the front ties the
    // match to the start of a row.
    LeaderSkillOfAxesBack()
        : LeaderServerTest(
              SampleTableWith("LeaderSkill", "\n11001,1,1,1,5,201,400,201,200,", "\n11001,1,1,1,5,201,400,206001,200,"))
    {}
};

TEST_F(LeaderSkillOfAxesBack, AResetGivesBackItsLevelsOwnItem)
{
    Give({{kGold, 10000}, {kDiamonds, 50}});
    for (int32_t lv = 2; lv <= 5; ++lv) {
        roles().MasterLevelUp(lv);
        Exchange();
    }
    roles().MasterSkillLevelUp(1, 1, 1);
    Exchange();
    // The test stops here if the skill was not learnt, since a reset would then be refused and the
    // gains below would say nothing about the item.
    ASSERT_EQ(SkillLevel(1, 1), 1);
    // The whole map of changes is compared, losses included. Gold is missing from it, so the reset
    // paid axes in place of gold and not on top of it.
    EXPECT_EQ(Gained([] { roles().MasterResetAllSkill(1, 1); }),
              (std::map<int32_t, int32_t>{{kDiamonds, -50}, {206001, 200}}));
}

TEST_F(LeaderServerTest, ABondWantsAllItsLeadersAndIsActivatedOnce)
{
    struct Case {
        std::string_view name;
        int32_t bond;
        bool active;
        std::string_view refusal;
    };
    // The cases check whether a refusal was logged, by whether its words are empty; the words
    // themselves tell the reader which refusal is meant. Bond 2 fails for a leader not owned,
    // while bond 9 has no row.
    const Case cases[] = {
        {"no such bond", 9, false, "配置表不存在"},
        {"the rogue is missing", 2, false, "未满足"},
        {"the wanderer and the ranger", 1, true, ""},
        // As a bond whose answer the link lost comes again: it is done.
        {"asked again", 1, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        roles().ActiveMasterTrammal(c.bond);
        Exchange();
        EXPECT_EQ(roles().CheckMasterTrammalIsActive(c.bond), c.active);
        EXPECT_EQ(Refusals(NetRole::kLeaderBondRefusedLine), c.refusal.empty() ? 0 : 1);
    }
    LogIn();
    EXPECT_TRUE(roles().CheckMasterTrammalIsActive(1)) << "kept";
}

TEST_F(LeaderServerTest, ABondsRefusalIsToldInThePlayersLanguage)
{
    // Answers are fed in with Receive, so a result can be tried without bringing a player into the
    // state that would cause it.
    ShownTips tips;
    struct Case {
        OrvenKit::Language language;
        int8_t result;
        std::string_view leaders;
        std::string_view partners;
    };
    // Result -2 is the one whose words differ between leaders and partners, in both languages. The
    // other results share one sentence, so mixing up the two message kinds would show at -2.
    const Case cases[] = {
        {OrvenKit::Language::en, -1, "There is no such bond.", "There is no such bond."},
        {OrvenKit::Language::en, -2, "The bond's conditions are not met yet.",
         "The partners do not meet the bond's conditions yet."},
        {OrvenKit::Language::en, -3, "This bond is active already.", "This bond is active already."},
        {OrvenKit::Language::en, -4, "Activate the bond's level before this one first.",
         "Activate the bond's level before this one first."},
        {OrvenKit::Language::zh, -2, "未满足", "条件不足"},
        {OrvenKit::Language::zh, -4, "前一个等级未激活", "前一个等级未激活"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaders);
        // The language is set before the answers arrive, because the tip's words are chosen as an
        // answer is handled. The tips then come in the order received, the leaders' first.
        DBConfig::Language::SetCurrent(c.language);
        Receive(Wire::G2U_RoleLeaderTrammelsResult{1, c.result});
        Receive(Wire::G2U_RolePartnerTrammelsResult{1, c.result});
        EXPECT_THAT(tips.Take(), ElementsAre(c.leaders, c.partners));
        EXPECT_EQ(Refusals(NetRole::kLeaderBondRefusedLine), 1);
        EXPECT_EQ(Refusals(NetRole::kPartnerBondRefusedLine), 1);
    }
    // A result with no words of its own must not put up an empty tip. It still reaches the log,
    // with its number and an empty text.
    Receive(Wire::G2U_RoleLeaderTrammelsResult{1, -5});
    Receive(Wire::G2U_RolePartnerTrammelsResult{1, -5});
    EXPECT_THAT(tips.Take(), IsEmpty()) << "a refusal without words is only logged";
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(NetRole::kLeaderBondRefusedLine, -5, "")), 1);
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(NetRole::kPartnerBondRefusedLine, -5, "")), 1);
}

TEST_F(LeaderServerTest, FeedingStopsAtTheCapOfThePlayersLevel)
{
    // The stew: 1 a step, 5 steps below level 10. The whetstone: 2 a step, 10 steps.
    Give({{kStew, 8}, {kWhetstone, 5}});
    roles().RequestMasterEvolution();
    Exchange();
    // The stew is stopped by its cap: 8 are held, but 5 steps at 1 each leave 3. The whetstone is
    // stopped by the bag: 5 held at 2 a step make 2 steps, which take 4 and leave 1.
    EXPECT_EQ(roles().GetUsedLeaderEvolutionNum(1), 5);
    EXPECT_EQ(roles().GetUsedLeaderEvolutionNum(2), 2);
    EXPECT_EQ(Held(kStew), 3);
    EXPECT_EQ(Held(kWhetstone), 1);

    // The whetstone's eight steps left take sixteen of 21; then nothing is left to feed, whatever is held.
    Give({{kWhetstone, 20}});
    roles().RequestMasterEvolution();
    Exchange();
    EXPECT_EQ(roles().GetUsedLeaderEvolutionNum(2), 10);
    EXPECT_EQ(Held(kWhetstone), 5);
    EXPECT_EQ(Held(kStew), 3);
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    ShownTips tips;
    roles().RequestMasterEvolution();
    // Both caps are reached although 3 stews and 5 whetstones are still held. The client sees this
    // by itself, sends no message and shows a tip, so there is nothing to exchange.
    EXPECT_TRUE(TakeSent<Wire::U2G_RoleLeaderEvolutionEat>().empty());
    EXPECT_THAT(tips.Take(), testing::ElementsAre("Nothing to feed"));
    LogIn();
    EXPECT_EQ(roles().GetUsedLeaderEvolutionNum(1), 5) << "kept";
}

// A feeding that the client's own list would never ask for is refused whole, each for its reason, which the log keeps.
TEST_F(LeaderServerTest, AFeedingIsRefusedWholeForItsReason)
{
    // Three stews are fewer than the cap of 5 steps, so four steps break the bag's limit without
    // breaking the cap.
    Give({{kStew, 3}});
    struct Case {
        std::string_view what;
        std::vector<std::pair<int8_t, int32_t>> fed;
        int8_t result;
    };
    // Six steps break both limits, cap and bag, and are answered with the cap, which is therefore
    // checked first. In the last case the stew's step could be paid for alone, yet it is not
    // taken, because one bad entry refuses the list.
    const Case cases[] = {
        {"no such row", {{1, 1}, {9, 1}}, Msg::LeaderEvolutionRefusal::kNoEvolutionRow},
        {"no step", {{1, 0}}, Msg::LeaderEvolutionRefusal::kNoEvolutionRow},
        {"a row twice", {{1, 1}, {1, 1}}, Msg::LeaderEvolutionRefusal::kRowTwice},
        {"six steps of five", {{1, 6}}, Msg::LeaderEvolutionRefusal::kOverTheCap},
        {"four stews of three", {{1, 4}}, Msg::LeaderEvolutionRefusal::kTooFewToFeed},
        {"a whetstone with none", {{1, 1}, {2, 1}}, Msg::LeaderEvolutionRefusal::kTooFewToFeed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is moved into the message, so each case builds a new one.
        NetRole::Evolutions list;
        for (const auto& [cfgId, num] : c.fed) {
            auto step = Engine::MakeShared<Msg::RoleLeaderEvolution>();
            step->m_cfgId = cfgId;
            step->m_num = num;
            list.Add(std::move(step));
        }
        Send<Msg::U2G_RoleLeaderEvolutionEat>({.list = std::move(list)});
        Exchange();
        EXPECT_EQ(log.Take(LoggedWords<Msg::LeaderEvolutionRefusal>(c.result)), 1);
        EXPECT_EQ(roles().GetUsedLeaderEvolutionNum(1), 0);
        EXPECT_EQ(Held(kStew), 3);
    }
}

TEST_F(LeaderServerTest, ABandsCapHoldsToItsTopLevel)
{
    // Level 9 is the last of the stew's band of 5 steps.
    OnServer([](DevServer::Player& player) { DevServer::Record(player).level = 9; });
    // The level was changed in the server's record alone, so a new login is needed before the
    // client builds its feeding list from level 9.
    LogIn();
    Give({{kStew, 5}});
    roles().RequestMasterEvolution();
    Exchange();
    EXPECT_EQ(roles().GetUsedLeaderEvolutionNum(1), 5);
    EXPECT_EQ(Held(kStew), 0);
}

} // namespace
