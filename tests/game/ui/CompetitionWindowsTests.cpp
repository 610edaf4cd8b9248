#include "devserver/wire/CompetitionWire.h"
#include "devserver/wire/WarGameWire.h"
#include "engine/core/Clock.h"
#include "engine/ui/scrolling/RecyclingScrollView.h"
#include "game/features/activities/NetCompetition.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/features/stages/NetWarGame.h"
#include "game/guides/RedPointSystem.h"
#include "game/net/GameTime.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/modes/CompetitionWindows.h"
#include "game/ui/widgets/LoopList.h"

#include <fmt/format.h>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

constexpr int32_t kNow = 1'800'000'000;
constexpr int32_t kDay = 86400;
constexpr int32_t kOwnCode = 100123;

/// The sample's competitions: the sprint (1) ranks in a loop list and rewards places 1 to 10, the march (2) races
/// along tracks with three boxes. A day to sign up, two days of race, a day to claim.
class CompetitionWindows : public Testing::BattleWindowTest {
protected:
    CompetitionWindows()
    {
        GameTime::SetServerTime(kNow);
        NetPlayer::Create();
        NetStage::Create();
        NetCompetition::Create();
        NetWarGame::Create();
        RedPointSystem::Create();
        NetPlayer::sharedInstance().playerData().code = kOwnCode;
    }
    ~CompetitionWindows() override
    {
        NetWarGame::Destroy();
        NetCompetition::Destroy();
    }

    /// The competition, begun `ago` seconds before now.
    void Hold(int32_t cid, int32_t ago, bool joined, bool claimed = false)
    {
        Receive(Wire::G2U_Competition{.list = {{.cfgId = cid,
                                                .beginTime = GameTime::GetServerTime(false) - ago,
                                                .rankGroup = 1,
                                                .reward = claimed,
                                                .join = joined}}});
    }
    /// `count` racers, the player at `own`.
    void Rank(int32_t cid, int32_t count, int32_t own)
    {
        Wire::G2U_CompetitionRankInfo ranking{.cfgId = cid};
        for (int32_t i = 0; i < count; ++i) {
            ranking.list.push_back(
                {.code = i == own ? kOwnCode : 500 + i, .name = fmt::format("Racer {}", i + 1), .value = 100 - i});
        }
        Receive(ranking);
    }
    std::vector<int32_t> Asked()
    {
        std::vector<int32_t> asked;
        for (const auto& request : TakeSent<Wire::U2G_CompetitionRankInfo>()) {
            asked.push_back(request.cfgId);
        }
        return asked;
    }
    size_t Claims() { return TakeSent<Wire::U2G_CompetitionRankReward>().size(); }
    template <class Window>
    Ref<Window> OpenRace(Ref<WindowID> id, int32_t cid)
    {
        manager->Close(id);
        Settle();
        return Open(id, cid).template As<Window>();
    }
    static int32_t Rows(std::string_view list) { return Node(list)->GetComponent<LoopList>()->view()->count(); }
};

TEST_F(CompetitionWindows, SignUpShowsTheTimeLeftAndLeadsToTheRace)
{
    Hold(1, kDay - 125, false);
    Open(WindowIDsStatic::CompetitionSignUpWindow(), int32_t{1});
    EXPECT_EQ(TextOf("CompetitionSignUpWindow/Ribbon/Title"), "Stage sprint");
    EXPECT_EQ(TextOf("CompetitionSignUpWindow/TimeLeft"), "2m 5s");
    EXPECT_TRUE(Exists("CompetitionSignUpWindow/Rewards/#3"));
    Screenshot("competition_sign_up");

    Tap("CompetitionSignUpWindow/BtnSignUp");
    const auto sent = TakeSent<Wire::U2G_CompetitionSignUp>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].cfgId, 1);
    // A refusal leaves the window; the sign-up opens the competition's own.
    Receive(Wire::G2U_CompetitionSignUpResult{.cfgId = 1, .result = -4});
    Settle();
    EXPECT_TRUE(Exists("CompetitionSignUpWindow"));
    Receive(Wire::G2U_CompetitionSignUpResult{.cfgId = 1, .result = 0, .beginTime = kNow, .rankGroup = 1});
    Settle();
    EXPECT_FALSE(Exists("CompetitionSignUpWindow"));
    EXPECT_TRUE(Exists("CompetitionWindow1"));
}

TEST_F(CompetitionWindows, ItsTileOnTheModesPageKeepsItsNameOverTheTimeLeft)
{
    Hold(1, kDay - 125, false);
    Open(WindowIDsStatic::ChallengeRootWindow());
    Ref<Transform> tile;
    for (const Ref<Transform> mode : Node("ChallengeRootWindow/Modes")->children()) {
        const Ref<Transform> name = mode->Find("ModeName");
        if (mode->sceneObject()->activeSelf() && name && name->GetComponent<UIText>()->text() == "Stage sprint") {
            tile = mode;
        }
    }
    ASSERT_TRUE(tile) << "the sign-up's tile by its name";
    EXPECT_EQ(tile->Find("ModeTime")->GetComponent<UIText>()->text(), "2m 5s");
    Screenshot("modes_competition");
    RunSeconds(127);
    EXPECT_FALSE(tile->Find("ModeTime")->sceneObject()->activeSelf()) << "no time left to show";
    EXPECT_EQ(tile->Find("ModeName")->GetComponent<UIText>()->text(), "Stage sprint");
}

TEST_F(CompetitionWindows, ItsTileAsksForTheNextCompetitionWhenItsSignUpOpens)
{
    // The sprint's day of sign-up, which the player let pass, ended a day ago: the next one opens in three seconds.
    Hold(1, 2 * kDay - 3, false);
    Open(WindowIDsStatic::ChallengeRootWindow());
    Settle();
    TakeSent<Wire::U2G_Competition>();
    RunSeconds(1);
    EXPECT_TRUE(TakeSent<Wire::U2G_Competition>().empty());
    RunSeconds(2);
    EXPECT_FALSE(TakeSent<Wire::U2G_Competition>().empty());
}

TEST_F(CompetitionWindows, TheSignUpClosesByItselfWhenItsTimeRunsOut)
{
    Hold(2, kDay - 3, false);
    Open(WindowIDsStatic::CompetitionSignUpWindow(), int32_t{2});
    RunSeconds(1.5);
    EXPECT_EQ(TextOf("CompetitionSignUpWindow/TimeLeft"), "2s");
    RunSeconds(2);
    EXPECT_FALSE(Exists("CompetitionSignUpWindow"));

    // Opened in the sign-up's last second, it counts that second too, and then closes.
    Hold(2, kDay - 1, false);
    Open(WindowIDsStatic::CompetitionSignUpWindow(), int32_t{2});
    EXPECT_EQ(TextOf("CompetitionSignUpWindow/TimeLeft"), "1s");
    RunSeconds(1.5);
    EXPECT_FALSE(Exists("CompetitionSignUpWindow"));

    // Joined and claimed, there is nothing to count down, and the window stays.
    Hold(2, kDay, true, true);
    Open(WindowIDsStatic::CompetitionSignUpWindow(), int32_t{2});
    EXPECT_EQ(TextOf("CompetitionSignUpWindow/TimeLeft"), "");
    RunSeconds(2);
    EXPECT_TRUE(Exists("CompetitionSignUpWindow"));
}

TEST_F(CompetitionWindows, TheRankingPutsADividerAfterTheRewardedPlaces)
{
    struct Case {
        int32_t own;
        bool award;
        /// The chest of the player's own place: each of the podium's has its own, the rest share one.
        std::string_view box;
    };
    Hold(1, 3000, true);
    for (const Case& c : {Case{0, true, "CompetitionBox_1"}, Case{2, true, "CompetitionBox_3"},
                          Case{3, true, "CompetitionBox_4"}, Case{9, true, "CompetitionBox_4"}, Case{10, false, ""}}) {
        SCOPED_TRACE(c.own);
        const Ref<CompetitionWindow1> window = OpenRace<CompetitionWindow1>(WindowIDsStatic::CompetitionWindow1(), 1);
        Rank(1, 25, c.own);
        EXPECT_EQ(window->rewardCount(), 10);
        EXPECT_EQ(Rows("CompetitionWindow1/Ranks"), 26);
        EXPECT_EQ(TextOf("CompetitionWindow1/Mine/Rank"), std::to_string(c.own + 1));
        EXPECT_EQ(Exists("CompetitionWindow1/Mine/Award"), c.award);
        if (c.award) {
            EXPECT_EQ(SpriteOf("CompetitionWindow1/Mine/Award/BtnRankAward/BtnRankAwardIcon"), c.box);
        }
        EXPECT_EQ(TextOf("CompetitionWindow1/TimeLeft"), "1d 23h");
        EXPECT_EQ(TextOf("CompetitionWindow1/TargetDesc"),
                  "Clear stages 1 to 5: whoever clears the most, first, wins.");
    }
    Screenshot("competition_ranking");

    // Within a minute of the last request the held ranking is shown without asking; later it is asked for again.
    EXPECT_EQ(Asked(), (std::vector<int32_t>{1}));
    Rank(1, 25, 3);
    OpenRace<CompetitionWindow1>(WindowIDsStatic::CompetitionWindow1(), 1);
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(TextOf("CompetitionWindow1/Mine/Rank"), "4");
    Engine::Clock::Advance(61);
    OpenRace<CompetitionWindow1>(WindowIDsStatic::CompetitionWindow1(), 1);
    EXPECT_EQ(Asked(), (std::vector<int32_t>{1}));

    // With every racer rewarded there is no divider.
    Rank(1, 8, 2);
    EXPECT_EQ(Rows("CompetitionWindow1/Ranks"), 8);
}

TEST_F(CompetitionWindows, ARaceWindowClosesWhenTheServerEndsItsOwnCompetitionAndNoOther)
{
    struct Case {
        Ref<WindowID> window;
        int32_t cid, other;
    };
    for (const Case& c :
         {Case{WindowIDsStatic::CompetitionWindow1(), 1, 2}, Case{WindowIDsStatic::CompetitionWindow2(), 2, 1}}) {
        SCOPED_TRACE(c.cid);
        // Each competition is the only one of its group.
        Receive(Wire::G2U_Competition{.list = {{.cfgId = 1, .beginTime = kNow - 3000, .rankGroup = 1, .join = true},
                                               {.cfgId = 2, .beginTime = kNow - 3000, .rankGroup = 1, .join = true}}});
        Open(c.window, c.cid);
        Receive(Wire::G2U_CompetitionRemove{.groupId = c.other});
        Settle();
        EXPECT_TRUE(manager->IsWindowOpen(c.window)) << "another competition ended";
        Receive(Wire::G2U_CompetitionRemove{.groupId = c.cid});
        Settle();
        EXPECT_FALSE(manager->IsWindowOpen(c.window)) << "its own ended";
    }
}

TEST_F(CompetitionWindows, LeavingTheRewardTimeWithNothingToClaimEndsTheWait)
{
    struct Case {
        int32_t ago, own;
        size_t claims;
    };
    // In the race; in the reward time with place 20; in the reward time with place 3, whose claim waits.
    for (const Case& c : {Case{3600, 19, 0}, Case{2 * kDay + 30, 19, 1}, Case{2 * kDay + 30, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << c.ago << " s in, place " << c.own + 1);
        Hold(1, c.ago, true);
        OpenRace<CompetitionWindow1>(WindowIDsStatic::CompetitionWindow1(), 1);
        Rank(1, 25, c.own);
        Engine::Clock::Advance(61);
        manager->Close(WindowIDsStatic::CompetitionWindow1());
        Settle();
        EXPECT_EQ(Claims(), c.claims);
    }

    // The award button claims what waits, and the claim closes the window.
    Hold(1, 2 * kDay + 30, true);
    OpenRace<CompetitionWindow1>(WindowIDsStatic::CompetitionWindow1(), 1);
    Rank(1, 25, 2);
    EXPECT_EQ(TextOf("CompetitionWindow1/TargetDesc"), "Claim the rewards within 23h 59m");
    Tap("CompetitionWindow1/Mine/Award/BtnRankAward");
    EXPECT_EQ(Claims(), 1U);
    Receive(Wire::G2U_CompetitionRankRewardResult{.cfgId = 1, .result = 0});
    Settle();
    EXPECT_FALSE(Exists("CompetitionWindow1"));

    // In its last minute the wait counts its seconds down, to its own end.
    Hold(1, 3 * kDay - 30, true);
    OpenRace<CompetitionWindow1>(WindowIDsStatic::CompetitionWindow1(), 1);
    Rank(1, 25, 2);
    EXPECT_EQ(TextOf("CompetitionWindow1/TargetDesc"), "Claim the rewards within 30s");
    RunSeconds(1);
    EXPECT_EQ(TextOf("CompetitionWindow1/TargetDesc"), "Claim the rewards within 29s");
    manager->Close(WindowIDsStatic::CompetitionWindow1());
    Settle();
    Claims();

    // At the race's last second the wait for the rewards begins; while the race runs the award only shows itself.
    Hold(1, 2 * kDay, true);
    OpenRace<CompetitionWindow1>(WindowIDsStatic::CompetitionWindow1(), 1);
    Rank(1, 25, 2);
    EXPECT_EQ(TextOf("CompetitionWindow1/TargetDesc"), "Claim the rewards within 1d 0h");
    manager->Close(WindowIDsStatic::CompetitionWindow1());
    Settle();
    Claims();
    Hold(1, 3600, true);
    OpenRace<CompetitionWindow1>(WindowIDsStatic::CompetitionWindow1(), 1);
    Rank(1, 25, 2);
    Tap("CompetitionWindow1/Mine/Award/BtnRankAward");
    EXPECT_EQ(Claims(), 0U);
    EXPECT_TRUE(Exists("RewardPreviewWindow"));
}

TEST_F(CompetitionWindows, AnyRowsChestClaimsThePlayersRewardAndOtherwiseShowsItsPlacesOwn)
{
    struct Case {
        int32_t ago, own;
        bool claimed, claims;
    };
    // The sprint rewards places 1 to 10, claimed in the day after its two days of race.
    const Case cases[] = {
        {2 * kDay + 30, 0, false, true}, {2 * kDay + 30, 9, false, true}, {2 * kDay + 30, 10, false, false},
        {2 * kDay + 30, 0, true, false}, {3000, 0, false, false},
    };
    const std::string first = "CompetitionWindow1/Ranks/Viewport/Content/#1/RankInfo/";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ago << " s in, place " << c.own + 1 << (c.claimed ? ", claimed" : ""));
        Hold(1, c.ago, true, c.claimed);
        OpenRace<CompetitionWindow1>(WindowIDsStatic::CompetitionWindow1(), 1);
        Rank(1, 25, c.own);
        Settle();
        EXPECT_EQ(Exists(first + "BtnReward/RedPoint"), c.claims && c.own == 0) << "only on the player's own row";
        Tap(first + "BtnReward");
        EXPECT_EQ(Claims(), c.claims ? 1U : 0U);
        EXPECT_EQ(Exists("RewardPreviewWindow"), !c.claims) << "the first place's rewards";
        manager->Close(WindowIDsStatic::RewardPreviewWindow());
        manager->Close(WindowIDsStatic::CompetitionWindow1());
        Settle();
        Claims();
    }
}

TEST_F(CompetitionWindows, TheTracksRaceTowardsTheBestScoreAndTheBoxesClaim)
{
    const auto lit = [](const char* box) {
        return Exists(fmt::format("CompetitionWindow2/{}/RedPoint/RedPointObjs/News", box));
    };
    RedPointSystem::sharedInstance().Init();
    // While the race runs, no reward waits.
    Hold(2, 30, true);
    OpenRace<CompetitionWindow2>(WindowIDsStatic::CompetitionWindow2(), 2);
    Rank(2, 6, 1);
    DrainBadges();
    EXPECT_FALSE(lit("BtnRankAward2"));
    EXPECT_FALSE(Exists("CompetitionWindow2/Redpoint2")) << "the player's own place has nothing to claim yet";

    Hold(2, 2 * kDay + 30, true);
    OpenRace<CompetitionWindow2>(WindowIDsStatic::CompetitionWindow2(), 2);
    Rank(2, 6, 1);
    DrainBadges();
    EXPECT_TRUE(Exists("CompetitionWindow2/Ranks/#6"));
    EXPECT_TRUE(Exists("CompetitionWindow2/Redpoint2")) << "the player's own place, whose reward waits";
    EXPECT_FALSE(Exists("CompetitionWindow2/Redpoint1"));
    // Each box claims it, and each box's badge says that it waits.
    for (const char* box : {"BtnRankAward1", "BtnRankAward2", "BtnRankAward3"}) {
        EXPECT_TRUE(lit(box)) << box;
    }
    Screenshot("competition_tracks");
    Tap("CompetitionWindow2/BtnRankAward2");
    EXPECT_EQ(Claims(), 1U);

    // Somebody else's box only shows what it holds.
    Tap("CompetitionWindow2/BtnRankAward1");
    EXPECT_EQ(Claims(), 1U) << "the box claims what the player's place wins";
    RedPointSystem::Destroy();
}

TEST_F(CompetitionWindows, ABoxOfTheTracksOnlyShowsWhatItHoldsWhileTheRaceRuns)
{
    Hold(2, 30, true);
    OpenRace<CompetitionWindow2>(WindowIDsStatic::CompetitionWindow2(), 2);
    Rank(2, 6, 1);
    Tap("CompetitionWindow2/BtnRankAward2");
    EXPECT_EQ(Claims(), 0U) << "nothing waits while the race runs";
    EXPECT_TRUE(Exists("RewardPreviewWindow"));
    RedPointSystem::Destroy();
}

TEST_F(CompetitionWindows, TheWarGameRankingShowsThePlayersPlace)
{
    Receive(Wire::G2U_WarMainUi{.mainStageId = 1001});
    Open(WindowIDsStatic::CommonRankWindow(), int32_t{0});
    EXPECT_TRUE(Exists("CommonRankWindow/Empty"));
    EXPECT_EQ(TextOf("CommonRankWindow/Mine/Rank"), "Not ranked");
    manager->Close(WindowIDsStatic::CommonRankWindow());
    Settle();

    Wire::G2U_WarRank ranking;
    for (int32_t i = 0; i < 7; ++i) {
        ranking.rank.push_back({.code = i == 4 ? kOwnCode : 500 + i,
                                .name = fmt::format("Soldier {}", i + 1),
                                .wave = static_cast<uint16_t>(10 - i)});
    }
    Receive(ranking);
    Open(WindowIDsStatic::CommonRankWindow(), int32_t{0});
    EXPECT_FALSE(Exists("CommonRankWindow/Empty"));
    EXPECT_EQ(TextOf("CommonRankWindow/Mine/Rank"), "5");
    EXPECT_EQ(Rows("CommonRankWindow/Ranks"), 7);
    Screenshot("common_rank");
    manager->Close(WindowIDsStatic::CommonRankWindow());
    Settle();

    // A new week's ranking that nobody is in yet says so, where it once left a blank board and no place.
    Receive(Wire::G2U_WarRank{});
    Open(WindowIDsStatic::CommonRankWindow(), int32_t{0});
    EXPECT_TRUE(Exists("CommonRankWindow/Empty"));
    EXPECT_EQ(TextOf("CommonRankWindow/Mine/Rank"), "Not ranked");
    EXPECT_EQ(Rows("CommonRankWindow/Ranks"), 0);
}

} // namespace
} // namespace TansyGame
