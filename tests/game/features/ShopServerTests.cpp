#include "devserver/game/features/Items.h"
#include "devserver/game/features/Shop.h"
#include "devserver/wire/ShopWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/lobby/NetGoldTree.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/GoldTreeMessages.h"
#include "game/messages/ShopMessages.h"
#include "game/signals/ShopSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/system/Language.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;

namespace {

constexpr int32_t kGold = 201;
constexpr int32_t kDiamonds = 202;

/// The packs of gold and the gold tree on the development server, on the sample's tables, for a new player whose
/// furthest stage is the first, with a patrol of 20 gold, and who holds 100 diamonds.
class ShopServerTest : public ManagerTest {
protected:
    ShopServerTest()
    {
        LoadSampleTables();
        NetPlayer::Create();
        NetItem::Create();
        NetStage::Create();
        NetShop::Create();
        NetGoldTree::Create();
        LogIn();
        OnServer([](DevServer::Player& player) {
            DevServer::Give(player, {{.cfgId = kDiamonds, .num = 100}}, DevServer::kNoItemReason);
        });
    }
    ~ShopServerTest() override
    {
        NetGoldTree::Destroy();
        NetShop::Destroy();
        NetStage::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static int32_t Held(int32_t id) { return NetItem::sharedInstance().GetItemNumByID(id); }
    static int32_t Bought(int32_t id)
    {
        const auto record = NetShop::sharedInstance().GetShopGoodsInfo(id);
        return record ? record->m_buyCount : 0;
    }
};

TEST_F(ShopServerTest, APackIsFreeOnceThenTwiceForAdvertsThenThreeTimesPaidThenSoldOut)
{
    struct Case {
        int32_t bought, gold, diamonds;
    };
    // Pack 301 is worth one patrol of gold; its paid ones cost 20 diamonds.
    for (const Case& c : {Case{1, 20, 100}, Case{2, 40, 100}, Case{3, 60, 100}, Case{4, 80, 80}, Case{5, 100, 60},
                          Case{6, 120, 40}, Case{6, 120, 40}}) {
        NetShop::sharedInstance().RequestShopGoodsInfoBuy(301, 1);
        Exchange();
        EXPECT_EQ(Bought(301), c.bought);
        EXPECT_EQ(Held(kGold), c.gold);
        EXPECT_EQ(Held(kDiamonds), c.diamonds);
    }
    LogIn();
    EXPECT_EQ(Bought(301), 6) << "kept for the day";
}

TEST_F(ShopServerTest, EveryRefusedPurchaseIsToldInThePlayersLanguage)
{
    ShownTips tips;
    struct Case {
        OrvenKit::Language language;
        int32_t goods, count;
        std::string_view tip;
    };
    const OrvenKit::Language en = OrvenKit::Language::en;
    // In turn, with 100 diamonds: the day's gift 601 is free once and has no other, and 903 costs 60 diamonds.
    const Case cases[] = {
        {en, 999, 1, "There are no such goods."},
        {en, 601, 2, "You cannot buy that many."},
        {en, 903, 2, "You cannot afford it."},
        {en, 601, 1, ""},
        {en, 601, 1, "Sold out."},
        {OrvenKit::Language::zh, 601, 1, "已售罄"},
        {OrvenKit::Language::zh, 999, 1, "商品不存在"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.goods << " x" << c.count << ": " << c.tip);
        DBConfig::Language::SetCurrent(c.language);
        NetShop::sharedInstance().RequestShopGoodsInfoBuy(c.goods, c.count);
        Exchange();
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
    }
    // Everything the sample sells fits in a new bag, so the answer to a full one is played here.
    DBConfig::Language::SetCurrent(en);
    Receive(DevServer::Wire::G2U_ShopGoodsInfoBuyResult{.cfgId = 903, .count = 1, .result = -5});
    EXPECT_THAT(tips.Take(), testing::ElementsAre("The bag is full."));
}

TEST_F(ShopServerTest, EachShakeOfTheTreeCostsItsOwnRow)
{
    NetGoldTree& tree = NetGoldTree::sharedInstance();
    for (const int32_t left : {90, 70, 40, 0}) {
        tree.RequestGoldShake();
        Exchange();
        EXPECT_EQ(Held(kDiamonds), left);
    }
    EXPECT_EQ(tree.goldTreeInfo().m_count, 4);
    // Two and three pouches, worth a patrol each, then three and four sacks, worth one and a half, whole.
    EXPECT_EQ(Held(kGold), 20 * (2 + 3) + 20 * (3 + 4));
    tree.RequestGoldShake();
    Exchange();
    EXPECT_EQ(tree.goldTreeInfo().m_count, 4) << "the fifth costs 50 diamonds";
}

TEST_F(ShopServerTest, ATopUpBoxOpensWithItsDaysAndIsClaimedOnce)
{
    LoadSampleTables({{"ShopTotal", "id,days,item_id,item_num\n1,1,202,5\n2,3,201,100\n"}});
    NetShop& shop = NetShop::sharedInstance();
    std::vector<std::pair<int32_t, int8_t>> answers;
    const Engine::Subscription heard = Sig().Shop.ShopTotalRewardResult.Subscribe(
        [&](const Msg::G2U_ShopTotalRewardResult& msg) { answers.emplace_back(msg.m_cfgId, msg.m_result); });
    struct Case {
        int32_t days, box, mask, diamonds;
    };
    // Nothing was topped up yet; then two days: the first box opens, once, and the second needs three; box 9 is none.
    for (const Case& c :
         {Case{0, 1, 0, 100}, Case{2, 1, 1, 105}, Case{2, 1, 1, 105}, Case{2, 2, 1, 105}, Case{2, 9, 1, 105}}) {
        OnServer([&c](DevServer::Player& player) { DevServer::SetTopUpDays(player, c.days); });
        shop.RequestShopTotalReward(c.box);
        Exchange();
        EXPECT_EQ(std::pair(shop.dayRechargeReward(), Held(kDiamonds)), std::pair(c.mask, c.diamonds))
            << c.days << " days, box " << c.box;
    }
    EXPECT_EQ(answers, (std::vector<std::pair<int32_t, int8_t>>{{1, 0}}));
    LogIn();
    EXPECT_EQ(std::pair(shop.dayRechargeNum(), shop.dayRechargeReward()), std::pair(2, 1)) << "kept by the server";
}

} // namespace

TEST_F(ShopServerTest, AChapterGiftIsNotSoldBeforeItsStageIsFinished)
{
    // Gift 311 opens with stage 1001 and 312 with stage 1010, and the new player has finished none.
    for (const int32_t gift : {311, 312}) {
        NetShop::sharedInstance().RequestShopGoodsInfoBuy(gift, 1);
        Exchange();
        EXPECT_EQ(Bought(gift), 0) << gift;
        EXPECT_EQ(Held(kDiamonds), 100) << gift;
    }
}
