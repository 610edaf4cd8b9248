/*
 * Drives the client's talent manager against the development server, checking that each learn is
 * judged there and that the answer reaches the talents and the item count. The fixture creates the
 * player, item and talent managers, then logs in, since talent points are held as an item. Each
 * learn sends a request and exchanges messages before anything is asserted. Refusals are
 * recognised by their tip in the log, successes by the left branch's current talent and the points
 * left.
 */
#include "devserver/game/features/Player.h"
#include "game/features/ManagerTest.h"
#include "game/features/growth/NetTalent.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/signals/RoleTalentSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Language.h"
#include "support/game/Tables.h"

using namespace TansyGame;
using namespace Testing;

namespace {

constexpr int32_t kTalentPoint = 200002;

/// The sample talents against the development server, for a new player at level 1: talent 1 opens at level 1 for a
/// point, talent 2 after it at level 2.
class TalentServerTest : public ManagerTest {
protected:
    TalentServerTest()
    {
        LoadSampleTables();
        NetPlayer::Create();
        NetItem::Create();
        NetTalent::Create();
        Sig().RoleTalent.TalentRefresh.Add(this, [this] { ++refreshes; });
        LogIn();
        // The count starts after the login, so a refresh raised while logging in is not taken for
        // one caused by a learn.
        refreshes = 0;
    }
    ~TalentServerTest() override
    {
        NetTalent::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    void Learn(int32_t talent)
    {
        NetTalent::sharedInstance().ReqRoleTalentActive(talent);
        Exchange();
    }

    int32_t refreshes = 0;
};

TEST_F(TalentServerTest, LearnTheNextTalentOfABranchAtItsLevelForItsCost)
{
    struct Case {
        int32_t talent;
        int32_t tip;
    };
    // Too low a level, too few points: refused with the tip of each, and nothing changes.
    for (const Case& c : {Case{2, 1010088}, Case{1, 1010090}}) {
        // The new player has neither the level nor the points for talent 2, and the level's tip is
        // the one expected, so the level is judged before the cost.
        SCOPED_TRACE(c.talent);
        Learn(c.talent);
        EXPECT_EQ(log.Take(DBConfig::Language::GetString(c.tip)), 1) << "the tip is shown and logged";
        EXPECT_EQ(refreshes, 0);
        EXPECT_EQ(NetTalent::sharedInstance().CurLeftTalentId(), 0);
    }

    GiveOnServer(kTalentPoint, 1);
    Exchange();
    Learn(1);
    EXPECT_EQ(NetTalent::sharedInstance().CurLeftTalentId(), 1);
    EXPECT_GT(refreshes, 0) << "the rows redraw";
    EXPECT_EQ(NetItem::sharedInstance().GetItemNumByID(kTalentPoint), 0);

    // The server keeps it for the next login.
    NetTalent::sharedInstance().ReqRoleTalent();
    // The manager already shows talent 1, so the list is requested again to compare it with what
    // the server holds.
    Exchange();
    EXPECT_EQ(NetTalent::sharedInstance().CurLeftTalentId(), 1);
}

TEST_F(TalentServerTest, EachRefusalOfALearnHasItsTipAndATalentCostsExactlyItsPoints)
{
    // A tip of 0 marks a learn that succeeds; left and pointsLeft are the values expected after
    // the row, whether it was refused or not.
    struct Case {
        int32_t level, points, talent, tip, left, pointsLeft;
        std::string_view what;
    };
    // Talents 1 to 3 of the left branch open in turn at levels 1, 2 and 4 for 1, 2 and 3 points.
    const Case cases[] = {
        {1, 5, 99, 1010087, 0, 5, "no such talent"},
        {2, 5, 2, 1010089, 0, 5, "the second before any"},
        {1, 5, 2, 1010088, 0, 5, "level 2's at level 1"},
        {1, 0, 1, 1010090, 0, 0, "one point short"},
        {1, 1, 1, 0, 1, 0, "the first for its one point"},
        {4, 5, 3, 1010089, 1, 5, "the third before the second"},
        {4, 1, 2, 1010090, 1, 1, "the second one point short"},
        {4, 2, 2, 0, 2, 0, "the second for its two"},
        {4, 5, 1, 1010089, 2, 5, "the first again after the second"},
        {4, 2, 3, 1010090, 2, 2, "the third one point short"},
        {4, 3, 3, 0, 3, 0, "the third for its three, at level 4"},
    };
    // The rows run in order on one player, so the talent learnt in one row is the starting point
    // of the next. Level and points are set anew each time: talent 2 with 2 points held leaves 0,
    // and the next row holds 5 again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnServer([&c](DevServer::Player& player) { DevServer::Record(player).level = c.level; });
        HoldOnServer(kTalentPoint, c.points);
        Learn(c.talent);
        if (c.tip != 0) {
            EXPECT_EQ(log.Take(DBConfig::Language::GetString(c.tip)), 1) << "the tip is shown and logged";
        }
        NetTalent::sharedInstance().ReqRoleTalent();
        Exchange();
        EXPECT_EQ(NetTalent::sharedInstance().CurLeftTalentId(), c.left);
        EXPECT_EQ(NetItem::sharedInstance().GetItemNumByID(kTalentPoint), c.pointsLeft);
    }
}

TEST_F(TalentServerTest, ATalentWhoseAnswerWasLostIsAnsweredAsLearntAfterTheResumeAndPaidOnce)
{
    GiveOnServer(kTalentPoint, 1);
    Exchange();
    NetTalent::sharedInstance().ReqRoleTalentActive(1);
    LoseAnswersAndResume();
    // The first request's answer never arrived, so the client asks again. Only one point was
    // given, and the end state must be talent 1 learnt with 0 points left.
    Learn(1);
    EXPECT_EQ(NetTalent::sharedInstance().CurLeftTalentId(), 1);
    EXPECT_EQ(NetItem::sharedInstance().GetItemNumByID(kTalentPoint), 0);
}

} // namespace
