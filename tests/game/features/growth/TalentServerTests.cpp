#include "devserver/game/features/Items.h"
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
        SCOPED_TRACE(c.talent);
        Learn(c.talent);
        EXPECT_EQ(log.Take(DBConfig::Language::GetString(c.tip)), 1) << "the tip is shown and logged";
        EXPECT_EQ(refreshes, 0);
        EXPECT_EQ(NetTalent::sharedInstance().CurLeftTalentId(), 0);
    }

    OnServer([](DevServer::Player& player) { Give(player, {{kTalentPoint, 1}}, DevServer::kNoItemReason); });
    Exchange();
    Learn(1);
    EXPECT_EQ(NetTalent::sharedInstance().CurLeftTalentId(), 1);
    EXPECT_GT(refreshes, 0) << "the rows redraw";
    EXPECT_EQ(NetItem::sharedInstance().GetItemNumByID(kTalentPoint), 0);

    // The server keeps it for the next login.
    NetTalent::sharedInstance().ReqRoleTalent();
    Exchange();
    EXPECT_EQ(NetTalent::sharedInstance().CurLeftTalentId(), 1);
}

TEST_F(TalentServerTest, ATalentWhoseAnswerWasLostIsAnsweredAsLearntAfterTheResumeAndPaidOnce)
{
    OnServer([](DevServer::Player& player) { Give(player, {{kTalentPoint, 1}}, DevServer::kNoItemReason); });
    Exchange();
    NetTalent::sharedInstance().ReqRoleTalentActive(1);
    LoseAnswersAndResume();
    Learn(1);
    EXPECT_EQ(NetTalent::sharedInstance().CurLeftTalentId(), 1);
    EXPECT_EQ(NetItem::sharedInstance().GetItemNumByID(kTalentPoint), 0);
}

} // namespace
