#include "devserver/game/features/Items.h"
#include "devserver/wire/RoleWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/growth/PartnerTrammalData.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/NetStage.h"
#include "game/signals/PartnerSignals.h"
#include "game/signals/Sig.h"
#include "support/game/Tables.h"

using namespace TansyGame;
using namespace Testing;

namespace {

constexpr int32_t kManual = 2101;
constexpr int32_t kToken = 2201;

/// The partners of the sample against the development server: Fern (1) is everybody's; a level from 1 to 2 costs 10
/// manuals and 200 gold, the first star 5 tokens; bond 1 joins Fern and Shade (2), who joins after stage 1001.
class PartnerServerTest : public ManagerTest {
protected:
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
    NetStage& stages = NetStage::sharedInstance();
    stages.SetSelectedMapId(1001);
    stages.RequestMainStageBegin();
    Exchange();
    stages.RequestMainStageEnd(1001, 30, 1, {});
    Exchange();
    LogIn();
    NetRole::sharedInstance().PartnerTrammalLevelUp(100);
    Exchange();
    EXPECT_EQ(bonds, std::vector<int32_t>{100});
    EXPECT_TRUE(NetRole::sharedInstance().GetTrammalData(1)->active());
    NetRole::sharedInstance().PartnerTrammalLevelUp(100);
    Exchange();
    EXPECT_EQ(log.Take("error code -3"), 1) << "active already";
}

} // namespace
