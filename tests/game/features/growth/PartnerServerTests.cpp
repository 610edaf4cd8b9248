#include "devserver/game/features/Items.h"
#include "devserver/wire/RoleWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/growth/PartnerTrammalData.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/LoginMessages.h"
#include "game/messages/RoleMessages.h"
#include "game/net/NetMessageReg.h"
#include "game/net/Send.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/signals/PartnerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/system/Language.h"
#include "support/engine/LogLines.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace TansyGame;
using namespace Testing;
using OrvenKit::StringUtils::Format;
using testing::ElementsAre;
using testing::Pair;

namespace {

constexpr int32_t kManual = 2101;
constexpr int32_t kToken = 2201;

/// The partners of the sample against the development server: Fern (1) is everybody's; a level from 1 to 2 costs 10
/// manuals and 200 gold, the first star 5 tokens; bond 1 joins Fern and Shade (2), who joins after stage 1001.
class PartnerServerTest : public ManagerTest {
protected:
    /// Plays and wins the campaign's first stage, which brings its partner.
    void ClearTheFirstStage()
    {
        NetStage& stages = NetStage::sharedInstance();
        stages.SetSelectedMapId(1001);
        stages.RequestMainStageBegin();
        Exchange();
        stages.RequestMainStageEnd(1001, 30, 1, {});
        Exchange();
    }

    PartnerServerTest()
    {
        LoadSampleTables();
        NetPlayer::Create();
        NetItem::Create();
        NetStage::Create();
        NetRole::Create();
        LogIn();
    }
    ~PartnerServerTest() override
    {
        NetRole::Destroy();
        NetStage::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    void Hold(std::vector<DevServer::Wire::Item> items)
    {
        OnServer([&](DevServer::Player& player) { Give(player, items, DevServer::kNoItemReason); });
        Exchange();
    }
    static Engine::Shared<PartnerData> Fern() { return NetRole::sharedInstance().GetPartnerData(1); }
    static int32_t Held(int32_t item) { return NetItem::sharedInstance().GetItemNumByID(item); }
};

TEST_F(PartnerServerTest, LevelAndStarAPartnerForWhatTheirRowsCost)
{
    ASSERT_TRUE(Fern());
    EXPECT_EQ(Fern()->level(), 1);
    std::vector<int32_t> levels;
    Sig().Partner.PartnerLevelUp.Add(this, [&](int32_t id) { levels.push_back(id); });

    // Short of manuals: refused, and nothing is paid.
    Hold({{kManual, 9}, {DevServer::kGold, 500}});
    NetRole::sharedInstance().PartnerLevelUp(1);
    Exchange();
    EXPECT_EQ(Fern()->level(), 1);
    EXPECT_EQ(Held(DevServer::kGold), 500);
    EXPECT_TRUE(levels.empty());
    EXPECT_EQ(log.Take("error code:-3"), 1) << "too few items";

    Hold({{kManual, 1}, {kToken, 5}});
    NetRole::sharedInstance().PartnerLevelUp(1);
    Exchange();
    EXPECT_EQ(Fern()->level(), 2);
    EXPECT_EQ(Held(kManual), 0);
    EXPECT_EQ(Held(DevServer::kGold), 300);
    EXPECT_EQ(levels, std::vector<int32_t>{1});

    NetRole::sharedInstance().PartnerStarUp(1);
    Exchange();
    EXPECT_EQ(Fern()->starLv(), 1);
    EXPECT_EQ(Held(kToken), 0);
}

TEST_F(PartnerServerTest, AStarAskedAnewJustAfterAResumeIsServed)
{
    // Three stars' tokens, and the first star, whose answer comes before the link goes down.
    Hold({{kToken, 100}});
    NetRole::sharedInstance().PartnerStarUp(1);
    Exchange();
    ASSERT_EQ(Fern()->starLv(), 1);
    const int32_t held = Held(kToken);
    LoseAnswersAndResume();
    // The game acknowledges the resume's sign once it has sent again what waited, here nothing.
    Send<Msg::U2G_ReconectSign>({});
    Exchange();
    NetRole::sharedInstance().PartnerStarUp(1);
    Exchange();
    EXPECT_EQ(Fern()->starLv(), 2);
    EXPECT_LT(Held(kToken), held) << "paid";
    LogIn();
    EXPECT_EQ(Fern()->starLv(), 2) << "the server holds what the game shows";
}

TEST_F(PartnerServerTest, AStarIsRefusedForAPartnerNotOwnedShortOfTokensOrPastTheLast)
{
    std::vector<int32_t> results;
    NetMessageReg replies;
    replies.Bind([&](const Msg::G2U_RolePartnerLvStarResult& reply) { results.push_back(reply.m_result); });
    const auto star = [this](int32_t partner) {
        NetRole::sharedInstance().PartnerStarUp(partner);
        Exchange();
    };
    // Partner 9 is nobody, Shade (2) joins only after stage 1001, and Fern's stars cost 5, 10 and 15 tokens.
    star(9);
    star(2);
    star(1);
    Hold({{kToken, 100}});
    for (int32_t time = 0; time < 4; ++time) {
        star(1);
    }
    EXPECT_THAT(results, ElementsAre(-1, -1, -3, 0, 0, 0, -2));
    for (const auto [result, times] : {std::pair{-1, 2}, std::pair{-3, 1}, std::pair{-2, 1}}) {
        EXPECT_EQ(log.Take(Format(NetRole::kPartnerStarRefusedLine, result)), times) << "logged as refused";
    }
    EXPECT_EQ(Fern()->starLv(), 3);
    EXPECT_EQ(Held(kToken), 70) << "nothing is paid for a star past the last";
}

TEST_F(PartnerServerTest, ActivateABondOnceAllItsPartnersAreOwned)
{
    std::vector<int32_t> bonds;
    Sig().Partner.PartnerTrammalLevelUp.Add(this, [&](int32_t id) { bonds.push_back(id); });
    NetRole::sharedInstance().PartnerTrammalLevelUp(100);
    Exchange();
    EXPECT_TRUE(bonds.empty()) << "Shade is not owned before stage 1001";
    EXPECT_EQ(log.Take("error code -2"), 1);
    EXPECT_FALSE(NetRole::sharedInstance().GetTrammalData(1)->active());

    // Shade joins with the stage; the bond then activates at its level 0, and only once.
    ClearTheFirstStage();
    LogIn();
    NetRole::sharedInstance().PartnerTrammalLevelUp(100);
    Exchange();
    EXPECT_EQ(bonds, std::vector<int32_t>{100});
    EXPECT_TRUE(NetRole::sharedInstance().GetTrammalData(1)->active());
    // As a bond whose answer the link lost comes again: it is done, and stays at its level.
    NetRole::sharedInstance().PartnerTrammalLevelUp(100);
    Exchange();
    EXPECT_EQ(log.Take("error code"), 0);
    EXPECT_TRUE(NetRole::sharedInstance().GetTrammalData(1)->active());
    EXPECT_EQ(NetRole::sharedInstance().GetTrammalData(1)->level(), 0);
}

TEST_F(PartnerServerTest, EachRefusedLevelOrBondIsSentForItsReasonAndPaysNothing)
{
    // Bond 100 of Fern and Shade opens at level 0, and 101, its level 1, at a star of each; Shade joins with stage
    // 1001, and a star of each costs 5 tokens.
    std::vector<int32_t> results;
    NetMessageReg replies;
    replies.Bind([&](const Msg::G2U_RolePartnerLvUpResult& reply) { results.push_back(reply.m_result); });
    replies.Bind([&](const Msg::G2U_RolePartnerTrammelsResult& reply) { results.push_back(reply.m_result); });
    const auto bond = [](int32_t id) { return [id] { NetRole::sharedInstance().PartnerTrammalLevelUp(id); }; };
    const auto level = [](int32_t partner, uint16_t lv) {
        return [partner, lv] { Send<Msg::U2G_RolePartnerLvUp>({.cfgId = partner, .lv = lv}); };
    };
    const std::function<void()> allOwned = [this, &results] {
        ClearTheFirstStage();
        Hold({{kToken, 100}});
        for (const int32_t partner : {1, 2}) {
            NetRole::sharedInstance().PartnerStarUp(partner);
            Exchange();
        }
        results.clear();
    };
    struct Case {
        std::string_view what;
        std::function<void()> ask;
        std::vector<int32_t> results;
    };
    const Case cases[] = {
        {"a level of no partner owned", level(9, 1), {Msg::PartnerLevelRefusal::kNoPartner}},
        {"Fern's level 3 from level 1", level(1, 3), {Msg::PartnerLevelRefusal::kNoLevel}},
        {"Fern's level 1, the level she joins at, asked for", level(1, 1), {Msg::PartnerLevelRefusal::kNoLevel}},
        {"no such bond", bond(999), {Msg::PartnerBondRefusal::kNoBondRow}},
        {"a bond's level 1 before its level 0", bond(101), {Msg::PartnerBondRefusal::kPreviousMissing}},
        {"Shade and the stars", allOwned, {}},
        {"the bond's level 0 and 1",
         [] {
             NetRole::sharedInstance().PartnerTrammalLevelUp(100);
             NetRole::sharedInstance().PartnerTrammalLevelUp(101);
         },
         {0, 0}},
        {"its level 0 again, below the active", bond(100), {Msg::PartnerBondRefusal::kActive}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        results.clear();
        const std::map<int32_t, int32_t> gained = Gained(c.ask);
        log.Clear();
        EXPECT_EQ(results, c.results);
        if (!c.results.empty() && c.results[0] != 0) {
            EXPECT_EQ(gained, (std::map<int32_t, int32_t>{}));
        }
    }
    EXPECT_EQ(NetRole::sharedInstance().GetTrammalData(1)->level(), 1);
    replies.Dispose();
}

/// Fern's ladder cut to two battles: the first at any level for 10 manuals, the second at level 2 for 5 tokens.
class PartnerChallengeServerTest : public ManagerTest {
protected:
    explicit PartnerChallengeServerTest(std::string_view ladder = "1001,1,1,1,2101,10,10001\n1002,1,2,2,2201,5,10002\n",
                                        InlineTables tables = {})
    {
        tables.emplace("PartnerChange",
                       "id,partner_mainid,change_lv,unlocklv,item_1,item_1_num,map_id\n" + std::string(ladder));
        LoadSampleTables(tables);
        NetPlayer::Create();
        NetItem::Create();
        NetStage::Create();
        NetRole::Create();
        m_replies.Bind([this](const Msg::G2U_RolePartnerChangeBeginResult& reply) {
            begun.emplace_back(reply.m_cfgId, reply.m_result);
        });
        m_replies.Bind([this](const Msg::G2U_RolePartnerChangeBeginEnd& reply) {
            ended.emplace_back(reply.m_cfgId, reply.m_result);
        });
        LogIn();
    }
    ~PartnerChallengeServerTest() override
    {
        m_replies.Dispose();
        NetRole::Destroy();
        NetStage::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static NetRole& roles() { return NetRole::sharedInstance(); }
    static Engine::Shared<PartnerData> Fern() { return roles().GetPartnerData(1); }
    static int32_t Held(int32_t item) { return NetItem::sharedInstance().GetItemNumByID(item); }

    void Begin(int32_t partner)
    {
        roles().PartnerStarChallenge(partner);
        Exchange();
    }
    /// Reports the battle of Fern's next level.
    void End(int32_t result)
    {
        roles().PartnerChallengeEnd(1000 + Fern()->challengeLv() + 1, result);
        Exchange();
    }

    std::vector<std::pair<int32_t, int32_t>> begun;
    std::vector<std::pair<int32_t, int32_t>> ended;

private:
    NetMessageReg m_replies;
};

TEST_F(PartnerChallengeServerTest, AWonChallengeClimbsTheLadderWithItsRewardAndALostOneStays)
{
    Begin(1);
    ASSERT_EQ(shell().battles.size(), 1U);
    EXPECT_EQ(shell().battles[0]->cfgId, 1001) << "the battle of the next level's row";
    End(1);
    EXPECT_EQ(Fern()->challengeLv(), 1);
    EXPECT_EQ(Held(kManual), 10);
    EXPECT_EQ(windows().opened, std::vector<std::string>{"PartnerFightResultWindow"})
        << "the result lists the reward, so no window of the gains opens over it";

    // Level 2 waits for Fern's level 2; once there, a lost battle wins nothing and leaves the ladder as it was.
    Begin(1);
    EXPECT_EQ(log.Take("error code:-2"), 1);
    OnServer([](DevServer::Player& player) {
        Give(player, {{kManual, 10}, {DevServer::kGold, 200}}, DevServer::kNoItemReason);
    });
    roles().PartnerLevelUp(1);
    Exchange();
    Begin(1);
    End(-1);
    EXPECT_EQ(Fern()->challengeLv(), 1);
    EXPECT_EQ(Held(kToken), 0);
    LogIn();
    EXPECT_EQ(Fern()->challengeLv(), 1) << "the server kept the ladder";

    // A battle given up is echoed too, and the manager goes back to the lobby.
    Begin(1);
    End(0);
    EXPECT_EQ(shell().states, std::vector<GameStateId>{GameStateId::Lobby});
    Begin(1);
    End(1);
    EXPECT_EQ(Held(kToken), 5);
    EXPECT_THAT(ended, ElementsAre(Pair(1, 1), Pair(1, -1), Pair(1, 0), Pair(1, 1)));
    EXPECT_THAT(begun, ElementsAre(Pair(1, 0), Pair(1, -2), Pair(1, 0), Pair(1, 0), Pair(1, 0)));
}

// A won challenge's end whose answer was lost, asked again: its retelling is the partners', which the challenge's
// result shows, and it pays once.
TEST_F(PartnerChallengeServerTest, AWonChallengesEndWhoseAnswerWasLostIsToldAgainAsThePartnersAndPaysOnce)
{
    Begin(1);
    roles().PartnerChallengeEnd(1001, 1);
    LoseAnswersAndResume();
    // The resume tells the whole bag again, as every feature's gains since the cut; the end asked again is the
    // ladder's.
    ChangeReasons reasons;
    windows().opened.clear();
    // Sent as it stands: the manager waits for the lost answer still.
    Send<Msg::U2G_RolePartnerChangeEnd>({.cfgId = 1, .result = 1});
    Exchange();
    const std::vector<ChangeReasons::Reason> heard = reasons.Take();
    EXPECT_GE(heard.size(), 1U) << "the retold end";
    EXPECT_THAT(heard, testing::Each(Msg::ItemChangeType::PartnerChallenge));
    EXPECT_THAT(windows().opened, testing::Not(testing::Contains(WindowNames::GetItemWindow)));
    EXPECT_EQ(Held(kManual), 10) << "paid once";
}

/// Fern's ladder of one battle, paying a single token.
class PartnerLadderOfOneToken : public PartnerChallengeServerTest {
protected:
    PartnerLadderOfOneToken() : PartnerChallengeServerTest("1001,1,1,1,2201,1,10001\n") {}
};

TEST_F(PartnerLadderOfOneToken, AWonChallengePaysItsItemEvenOfOneOnceAndALostOneNothing)
{
    using Gains = std::map<int32_t, int32_t>;
    Begin(1);
    EXPECT_EQ(Gained([this] { End(-1); }), Gains{}) << "lost";
    Begin(1);
    EXPECT_EQ(Gained([this] { End(1); }), (Gains{{kToken, 1}})) << "won";
    EXPECT_EQ(Gained([] { roles().PartnerChallengeEnd(1001, 1); }), Gains{}) << "the same end again";
}

/// Fern's ladder of one battle, paying three of item 1, the first id an item can have.
class PartnerLadderOfTheFirstItem : public PartnerChallengeServerTest {
protected:
    PartnerLadderOfTheFirstItem()
        : PartnerChallengeServerTest("1001,1,1,1,1,3,10001\n",
                                     {{"Item/first", "id,name,des,icon,bag_type,quality,slot\n"
                                                     "1,3953011,3953021,Item/potion,2,20,5\n"}})
    {}
};

TEST_F(PartnerLadderOfTheFirstItem, AWonChallengePaysTheItemOfTheFirstId)
{
    Begin(1);
    EXPECT_EQ(Gained([this] { End(1); }), (std::map<int32_t, int32_t>{{1, 3}}));
    EXPECT_EQ(Held(1), 3) << "as the client is told";
}

TEST_F(PartnerChallengeServerTest, AChallengeOfNoPartnerPastTheLadderOrNotBegunIsRefused)
{
    Begin(3);
    EXPECT_EQ(log.Take("error code:-1"), 1) << "Hoot is still to be found";
    Begin(9);
    EXPECT_EQ(log.Take("error code:-1"), 1) << "no such partner";

    // An end that no begin preceded is refused, and the manager's notice leads back to the lobby.
    End(1);
    EXPECT_EQ(Fern()->challengeLv(), 0);
    EXPECT_EQ(Held(kManual), 0);

    // The same end again is what a reconnect replays when its answer was lost: the server answers it as the first,
    // and grants nothing more.
    Begin(1);
    End(1);
    EXPECT_EQ(Fern()->challengeLv(), 1) << "one begin, one win";
    const int32_t manuals = Held(kManual);
    roles().PartnerChallengeEnd(1001, 1);
    Exchange();
    EXPECT_EQ(Held(kManual), manuals);
    EXPECT_THAT(ended, ElementsAre(Pair(1, -14), Pair(1, 1), Pair(1, 1)));
    LogIn();
    EXPECT_EQ(Fern()->challengeLv(), 1) << "the server counted one win";

    OnServer([](DevServer::Player& player) {
        Give(player, {{kManual, 10}, {DevServer::kGold, 200}}, DevServer::kNoItemReason);
    });
    roles().PartnerLevelUp(1);
    Exchange();
    Begin(1);
    End(1);
    Begin(1);
    EXPECT_EQ(log.Take("error code:-3"), 1) << "past the last battle";
    EXPECT_THAT(begun, ElementsAre(Pair(3, -1), Pair(9, -1), Pair(1, 0), Pair(1, 0), Pair(1, -3)));
}

TEST_F(PartnerChallengeServerTest, ARefusedLevelOrChallengeIsToldInThePlayersLanguage)
{
    ShownTips tips;
    enum class Asked { LevelUp, Begin, End };
    struct Case {
        OrvenKit::Language language;
        Asked asked;
        int8_t result;
        std::string_view shown;
    };
    const Case cases[] = {
        {OrvenKit::Language::en, Asked::LevelUp, -1, "There is no such partner."},
        {OrvenKit::Language::en, Asked::LevelUp, -2, "This partner has no next level."},
        {OrvenKit::Language::en, Asked::LevelUp, -3, "Not enough materials"},
        {OrvenKit::Language::en, Asked::Begin, -2, "This partner is not unlocked yet."},
        {OrvenKit::Language::en, Asked::Begin, -3, "There is no such challenge."},
        {OrvenKit::Language::en, Asked::End, -11, "The challenge could not end: There is no such partner."},
        {OrvenKit::Language::en, Asked::End, -14,
         "The challenge could not end: That is not the challenge that was begun."},
        {OrvenKit::Language::en, Asked::End, -5, "The challenge could not end: error -5"},
        {OrvenKit::Language::zh, Asked::LevelUp, -2, "没有升级配置"},
        {OrvenKit::Language::zh, Asked::Begin, -1, "队员不存在"},
        {OrvenKit::Language::zh, Asked::End, -13, "挑战结算失败:没有配置"},
        {OrvenKit::Language::zh, Asked::End, -5, "挑战结算失败:队员挑战结算失败,error code:-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        DBConfig::Language::SetCurrent(c.language);
        switch (c.asked) {
        case Asked::LevelUp:
            Receive(Wire::G2U_RolePartnerLvUpResult{1, 2, c.result});
            break;
        case Asked::Begin:
            Receive(Wire::G2U_RolePartnerChangeBeginResult{1, c.result});
            break;
        case Asked::End:
            Receive(Wire::G2U_RolePartnerChangeBeginEnd{1, c.result});
            break;
        }
        if (c.asked == Asked::End) {
            EXPECT_THAT(std::exchange(windows().questions, {}), ElementsAre(c.shown));
            EXPECT_THAT(tips.Take(), testing::IsEmpty());
        } else {
            EXPECT_THAT(tips.Take(), ElementsAre(c.shown));
            const std::string logged = c.asked == Asked::LevelUp
                                           ? Format(NetRole::kPartnerLevelRefusedLine, int32_t{c.result},
                                                    LoggedWords<Msg::PartnerLevelRefusal>(c.result))
                                           : Format(NetRole::kChallengeBeginRefusedLine, int32_t{c.result},
                                                    LoggedWords<Msg::PartnerChallengeBeginRefusal>(c.result));
            EXPECT_EQ(log.Take(logged), 1) << "the log keeps the server's words";
        }
    }
}

} // namespace
