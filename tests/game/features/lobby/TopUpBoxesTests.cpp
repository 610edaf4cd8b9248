#include "devserver/wire/ShopWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/lobby/TopUpBoxes.h"
#include "game/guides/RedPointChecks.h"
#include "game/tables/ShopTotal.h"
#include "support/game/Tables.h"

using namespace TansyGame;
using namespace Testing;
using TopUpBoxes::BoxState;

namespace {

/// Box 1 opens with one day of top-ups, box 2 with three and box 3 with seven; box 4 is missing and box 33 has no bit.
class TopUpBoxesTest : public ManagerTest {
protected:
    TopUpBoxesTest()
    {
        LoadTables({{"ShopTotal", "id,days,item_id,item_num\n3,7,202,30\n1,1,202,5\n2,3,201,100\n33,0,202,1\n"}});
        NetShop::Create();
    }
    ~TopUpBoxesTest() override { NetShop::Destroy(); }

    void ShopState(int32_t days, int32_t mask)
    {
        Receive(Wire::G2U_ShopGoodsInfo{.dayRechargeNum = static_cast<uint16_t>(days), .dayRechargeReward = mask});
    }
    static int32_t Lit(std::optional<int32_t> box = std::nullopt)
    {
        return RedPointChecks::CheckWelfareShopBox(box ? SValue::Ctor(*box) : SValue{});
    }
};

TEST_F(TopUpBoxesTest, ABoxIsClaimableWithItsRowItsDaysAndItsBitClear)
{
    struct Case {
        int32_t days, mask, box;
        BoxState state;
    };
    for (const Case& c : {
             Case{0, 0, 1, BoxState::Waiting},
             Case{1, 0, 1, BoxState::Claimable},
             Case{1, 0, 2, BoxState::Waiting},
             Case{3, 0b010, 2, BoxState::Claimed},
             // Bit k - 1 belongs to box k, not to the k-th row of the table.
             Case{9, 0b001, 2, BoxState::Claimable},
             Case{9, 0b100, 3, BoxState::Claimed},
             // A claimed box stays claimed whatever the days say.
             Case{0, 0b001, 1, BoxState::Claimed},
             // No row, or a number beyond the mask's bits.
             Case{9, 0, 4, BoxState::Waiting},
             Case{9, 0, 33, BoxState::Waiting},
             Case{9, -1, 3, BoxState::Claimed},
         }) {
        SCOPED_TRACE(testing::Message() << c.days << " days, mask " << c.mask << ", box " << c.box);
        const Row<DBConfig::ShopTotal> row = DBConfig::ShopTotal::Get(c.box);
        EXPECT_EQ(TopUpBoxes::StateOf(row.get(), c.mask, c.days), c.state);
        ShopState(c.days, c.mask);
        EXPECT_EQ(TopUpBoxes::StateOf(c.box), c.state) << "as the shop's state has it";
        EXPECT_EQ(Lit(c.box), c.state == BoxState::Claimable ? 1 : 0) << "the box's red dot";
    }
    // A number before the first box or past the mask's bits is no claimed box, though every bit is set.
    for (const int32_t box : {0, 33, 64}) {
        EXPECT_FALSE(TopUpBoxes::IsClaimed(-1, box)) << box;
    }
}

TEST_F(TopUpBoxesTest, TheListStartsAtTheFirstPlaceNotClaimed)
{
    struct Case {
        int32_t mask, count, place;
    };
    for (const Case& c : {Case{0, 3, 0}, Case{0b001, 3, 1}, Case{0b011, 3, 2}, Case{0b101, 3, 1},
                          // Every one claimed, or only bits beyond the boxes clear: back to the first.
                          Case{0b111, 3, 0}, Case{0b111, 0, 0}, Case{-1, 32, 0}, Case{0x7FFFFFFF, 32, 31}}) {
        EXPECT_EQ(TopUpBoxes::FirstUnclaimed(c.mask, c.count), c.place) << c.mask << " of " << c.count;
    }
    std::vector<int32_t> order;
    for (const Row<DBConfig::ShopTotal>& row : TopUpBoxes::Boxes()) {
        order.push_back(row->id);
    }
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3, 33})) << "in the order of their numbers";
}

TEST_F(TopUpBoxesTest, AClaimPutsOutItsBoxAndTheShopsRedDotWithTheLastOne)
{
    ShopState(3, 0);
    EXPECT_EQ(Lit(), 1);
    Receive(Wire::G2U_ShopTotalRewardResult{.cfgId = 2, .result = -2});
    EXPECT_EQ(std::pair(NetShop::sharedInstance().dayRechargeReward(), Lit(2)), std::pair(0, 1)) << "refused";
    Receive(Wire::G2U_ShopTotalRewardResult{.cfgId = 2, .result = 0});
    EXPECT_EQ(std::tuple(NetShop::sharedInstance().dayRechargeReward(), Lit(2), Lit()), std::tuple(0b010, 0, 1))
        << "box 1 still waits";
    Receive(Wire::G2U_ShopTotalRewardResult{.cfgId = 1, .result = 0});
    EXPECT_EQ(std::pair(NetShop::sharedInstance().dayRechargeReward(), Lit()), std::pair(0b011, 0))
        << "box 3 needs seven days";
    ShopState(7, 0b011);
    EXPECT_EQ(Lit(), 1) << "a seventh day opens box 3";
}

TEST_F(TopUpBoxesTest, TheLastOfTheThirtyTwoBoxesHasTheTopBitAndNoBoxPastItHasOne)
{
    ShopState(7, 0);
    for (const int32_t box : {32, 33, 1}) {
        Receive(Wire::G2U_ShopTotalRewardResult{.cfgId = box, .result = 0});
    }
    EXPECT_EQ(static_cast<uint32_t>(NetShop::sharedInstance().dayRechargeReward()), 0x8000'0001U);
}

} // namespace
