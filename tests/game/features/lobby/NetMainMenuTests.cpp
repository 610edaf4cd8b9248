#include "devserver/wire/MainMenuWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/lobby/NetMainMenu.h"
#include "game/signals/MainMenuSignals.h"
#include "game/signals/Sig.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;

namespace {

class NetMainMenuTest : public ManagerTest {
protected:
    NetMainMenuTest()
    {
        LoadTables({{"MainMenu", "id,index\n30,5\n"}});
        NetMainMenu::Create();
        Sig().MainMenu.MainMenuGetReward.Add(this, [this](int32_t id) { claimed.push_back(id); });
    }
    ~NetMainMenuTest() override { NetMainMenu::Destroy(); }

    static NetMainMenu& menu() { return NetMainMenu::sharedInstance(); }

    static std::vector<int32_t> Claimed()
    {
        std::vector<int32_t> indexes;
        for (int32_t index = 1; index <= 200; ++index) {
            if (menu().CheckRewardGotState(index)) {
                indexes.push_back(index);
            }
        }
        return indexes;
    }

    std::vector<int32_t> claimed;
};

TEST_F(NetMainMenuTest, EveryBitOfAWordIsAnIndex)
{
    struct Case {
        std::vector<int64_t> words;
        std::vector<int32_t> indexes;
    };
    const Case cases[] = {
        {{1, std::numeric_limits<int64_t>::min()}, {1, 128}},
        {{int64_t{1} << 40}, {41}},
        {{0, 0, 2}, {130}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        Receive(Wire::G2U_MainMenuInfo{c.words});
        EXPECT_EQ(Claimed(), c.indexes);
    }
}

TEST_F(NetMainMenuTest, AClaimCountsOnlyOnSuccess)
{
    menu().RequestGetReward(30);
    EXPECT_EQ(TakeSent<Wire::U2G_MainMenuReward>().at(0).id, 30);

    struct Case {
        int32_t id;
        int8_t result;
        std::string_view logged;
    };
    for (const Case& c : {Case{30, -1, "配置表不存在"}, Case{30, -2, "已领取"}, Case{30, -3, "背包不足"},
                          Case{30, -9, "领取奖励错误"}}) {
        Receive(Wire::G2U_MainMenuRewardResult{c.id, c.result});
        EXPECT_GE(log.Take(c.logged), 1) << c.logged;
    }
    EXPECT_TRUE(Claimed().empty());
    EXPECT_TRUE(claimed.empty());

    Receive(Wire::G2U_MainMenuRewardResult{99, 0});
    Receive(Wire::G2U_MainMenuRewardResult{30, 0});
    EXPECT_EQ(Claimed(), std::vector<int32_t>{5});
    EXPECT_EQ(claimed, (std::vector<int32_t>{99, 30})) << "told also without a row";
    menu().Init();
    EXPECT_TRUE(Claimed().empty());
}

} // namespace
