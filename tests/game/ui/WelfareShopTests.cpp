#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/CommonWire.h"
#include "devserver/wire/ShopWire.h"
#include "engine/platform/OnlineServices.h"
#include "engine/ui/controls/Button.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/NetPlayer.h"
#include "game/guides/RedPointSystem.h"
#include "game/login/services/SDK_APIBridge.h"
#include "game/net/GameTime.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"

#include <fmt/format.h>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

/// Wednesday 14 January 2026, 13:19:30 on the server's clock: 10 h 40 min and a half to midnight, 4 days more to the
/// week's end and 17 to the month's.
constexpr int32_t kNow = 1'768'396'770;
/// The card whose days show the month's tab, and the one that skips adverts.
constexpr int32_t kMonthCard = 4;
constexpr int32_t kSkipAdvertsCard = 2;

/// The day's packs, listed by id whatever their order in the table: 41 is free once and then twice for an advert, with
/// a badge and one item; 42 is for one advert, with three items; 43 has no claims at all, so a claim of it is not
/// counted. One pack of the week (51) and one of the month (61), and one of the gold shop (71).
constexpr std::string_view kPacks = "id,type,free_num,ad_num,cost_num,first_drop,drop,discount,bottom\n"
                                    "42,4,0,1,0,0,3603,0,Common/card\n"
                                    "51,5,1,2,0,0,3601,0,Common/card\n"
                                    "41,4,1,2,0,0,3602,3700518,Common/card\n"
                                    "61,6,1,0,0,0,3604,0,Common/card\n"
                                    "43,4,0,0,0,0,3601,0,Common/card\n"
                                    "71,2,1,0,0,0,3604,0,Common/card\n";

class WelfareShopWindow : public Testing::BattleWindowTest {
protected:
    WelfareShopWindow()
    {
        RestartWith({}, {{"Shop", std::string(kPacks)}});
        Connect();
        GameTime::SetTimeZone(0);
        NetPlayer::Create();
        NetShop::Create();
        NetActivityManager::Create();
    }
    ~WelfareShopWindow() override { NetActivityManager::Destroy(); }

    /// Opens the shop with these cards running and these claims made, as the server answers the window's request.
    void OpenWith(std::vector<Wire::ShopGoodsInfo> claims, std::vector<Wire::MonthlyCardInfo> cards = {})
    {
        GameTime::SetServerTime(kNow);
        Receive(Wire::G2U_MonthlyCardInfo{.list = std::move(cards)});
        Open(WindowIDsStatic::WelfareShop());
        ASSERT_EQ(TakeSent<Wire::U2G_ShopGoodsInfo>().size(), 1U) << "the window asks for the claims as it opens";
        Receive(Wire::G2U_ShopGoodsInfo{.normal = std::move(claims)});
        Settle();
    }

    static std::string Pack(int32_t n, std::string_view part = {})
    {
        return part.empty() ? fmt::format("WelfareShop/Packs/#{}", n)
                            : fmt::format("WelfareShop/Packs/#{}/{}", n, part);
    }
    /// How many packs are listed.
    static int32_t PacksListed()
    {
        int32_t count = 0;
        while (Exists(Pack(count + 1))) {
            ++count;
        }
        return count;
    }
};

TEST_F(WelfareShopWindow, EachPeriodsTabShowsItsPacksTitleAndTimeToItsRefresh)
{
    OpenWith({}, {{.id = kMonthCard, .endTime = kNow + 1}});
    struct Case {
        std::string_view toggle, background, title, time;
        int32_t packs;
        std::vector<std::string_view> firstPacksItems;
    };
    // The day's packs come by id: 41 (one item), 42 (three), 43. The week's pack has two items, the month's one. Each
    // item is named under its tile.
    const Case cases[] = {
        {"WeekToggle", "WeekBg", "This week's gifts", "Resets in 4d 10h", 1, {"Gold", "Diamonds"}},
        {"MonthToggle", "MonthBg", "This month's gifts", "Resets in 17d 10h", 1, {"Diamonds"}},
        {"DayToggle", "DayBg", "Today's gifts", "Resets in 10h 40m", 3, {"Energy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        Tap(fmt::format("WelfareShop/{}", c.toggle));
        for (const std::string_view background : {"DayBg", "WeekBg", "MonthBg"}) {
            EXPECT_EQ(Exists(fmt::format("WelfareShop/Top/{}", background)), background == c.background) << background;
        }
        EXPECT_EQ(TextOf("WelfareShop/Top/Value/Name"), c.title);
        EXPECT_EQ(TextOf("WelfareShop/Top/Value/Time"), c.time);
        EXPECT_EQ(PacksListed(), c.packs);
        const auto items = static_cast<int32_t>(c.firstPacksItems.size());
        for (int32_t item = 1; item <= 3; ++item) {
            const std::string cell = Pack(1, fmt::format("EquipItem{}", item));
            EXPECT_EQ(Exists(cell), item <= items) << item;
            if (item <= items) {
                EXPECT_EQ(TextOf(cell + "/Name"), c.firstPacksItems[item - 1]);
            }
        }
    }
    EXPECT_EQ(TextOf(Pack(2, "EquipItem3/Name")), "Energy");
}

TEST_F(WelfareShopWindow, TheMonthsTabIsThereOnlyWhileTheMonthCardRuns)
{
    struct Case {
        std::vector<Wire::MonthlyCardInfo> cards;
        bool month;
    };
    const Case cases[] = {
        {{}, false},
        {{{.id = kMonthCard, .endTime = kNow}}, false},
        {{{.id = kSkipAdvertsCard, .endTime = kNow + 100}}, false},
        {{{.id = kMonthCard, .endTime = kNow + 1}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards.empty() ? 0 : c.cards[0].endTime - kNow);
        OpenWith({}, c.cards);
        EXPECT_EQ(Exists("WelfareShop/MonthToggle"), c.month);
        EXPECT_TRUE(Exists("WelfareShop/WeekToggle"));
        manager->Close(WindowIDsStatic::WelfareShop());
        Settle();
    }
}

TEST_F(WelfareShopWindow, APackIsClaimedFreeThenForAdvertsThenCovered)
{
    struct Case {
        uint16_t claimed;
        bool skipsAdverts;
        bool advert, covered, badge;
        std::string_view left;
        bool sent;
    };
    // Pack 41: one free claim and two for adverts. Without a video to show, an advert's claim waits.
    const Case cases[] = {
        {0, false, false, false, true, "Left: 3", true},  {1, false, true, false, true, "Left: 2", false},
        {2, false, true, false, true, "Left: 1", false},  {3, false, false, true, false, "Left: 0", false},
        {5, false, false, true, false, "Left: 0", false}, {1, true, false, false, true, "Left: 2", true},
        {3, true, false, true, false, "Left: 0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.claimed << (c.skipsAdverts ? " skipping adverts" : ""));
        std::vector<Wire::MonthlyCardInfo> cards;
        if (c.skipsAdverts) {
            cards.push_back({.id = kSkipAdvertsCard, .endTime = kNow + 100});
        }
        OpenWith({{.cfgId = 41, .buyCount = c.claimed}}, cards);
        EXPECT_EQ(TextOf(Pack(1, "SceneObject/Text")), "Free");
        EXPECT_EQ(Exists(Pack(1, "SceneObject/adv")), c.advert);
        EXPECT_EQ(Exists(Pack(1, "Block")), c.covered);
        EXPECT_EQ(Exists(Pack(1, "discount")), c.badge);
        EXPECT_EQ(TextOf(Pack(1, "limmit")), c.left);
        if (c.covered) {
            // The cover takes the touch; the pack's own button does nothing either.
            Get<Button>(Pack(1))->onClick.Raise();
            Settle();
        } else {
            Tap(Pack(1));
        }
        const std::vector<Wire::U2G_ShopGoodsInfoBuy> sent = TakeSent<Wire::U2G_ShopGoodsInfoBuy>();
        ASSERT_EQ(sent.size(), c.sent ? 1U : 0U);
        if (c.sent) {
            EXPECT_EQ(sent[0].cfgId, 41);
            EXPECT_EQ(sent[0].count, 1);
        } else if (!c.covered) {
            EXPECT_EQ(log.Take("[Tips]: No advert is ready. Try again later."), 1) << "an advert was asked for";
        }
        manager->Close(WindowIDsStatic::WelfareShop());
        Settle();
    }
}

/// A mediation with a video always ready.
struct ReadyAdverts : Engine::Adverts {
    bool isAvailable() const override { return true; }
    bool IsRewardVideoReady(std::string_view) override { return true; }
};

TEST_F(WelfareShopWindow, AnAdvertsClaimIsSentOnceTheVideoPays)
{
    Engine::Adverts::Install(std::make_unique<ReadyAdverts>());
    OpenWith({{.cfgId = 41, .buyCount = 1}});
    Tap(Pack(1));
    const std::vector<Wire::U2G_AdBegin> begun = TakeSent<Wire::U2G_AdBegin>();
    ASSERT_EQ(begun.size(), 1U);
    EXPECT_EQ(begun[0].type, 0) << "an advert of the shop";
    EXPECT_EQ(begun[0].id, 41);
    EXPECT_TRUE(TakeSent<Wire::U2G_ShopGoodsInfoBuy>().empty()) << "not before the video pays";

    OrvenKit::SDK::SDK_APIBridge::RewardVideoEvent reward;
    reward.type = OrvenKit::SDK::SDK_APIBridge::RewardVideoEvent::Type::RewardVideoReward;
    OrvenKit::SDK::SDK_APIBridge::onRewardVideoEvent().Raise(reward);
    OrvenKit::SDK::SDK_APIBridge::onRewardVideoEvent().Reset();
    const std::vector<Wire::U2G_ShopGoodsInfoBuy> sent = TakeSent<Wire::U2G_ShopGoodsInfoBuy>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].cfgId, 41);
    EXPECT_EQ(sent[0].count, 1);
}

TEST_F(WelfareShopWindow, AConfirmedClaimIsCountedAndListsThePacksOfItsPeriod)
{
    OpenWith({{.cfgId = 41, .buyCount = 0}});
    Tap("WelfareShop/WeekToggle");
    ASSERT_EQ(PacksListed(), 1);

    // A refused claim, a claim of a pack that counts none and a purchase in another shop change nothing.
    Receive(Wire::G2U_ShopGoodsInfoBuyResult{.cfgId = 41, .count = 1, .result = -2});
    Receive(Wire::G2U_ShopGoodsInfoBuyResult{.cfgId = 43, .count = 1});
    Receive(Wire::G2U_ShopGoodsInfoBuyResult{.cfgId = 71, .count = 1});
    Settle();
    EXPECT_EQ(PacksListed(), 1);
    EXPECT_EQ(TextOf("WelfareShop/Top/Value/Name"), "This week's gifts");
    EXPECT_EQ(TextOf(Pack(1, "limmit")), "Left: 3") << "the week's pack, unclaimed";

    // A day pack's claim, while the week shows, lists the day's packs with it counted.
    Receive(Wire::G2U_ShopGoodsInfoBuyResult{.cfgId = 41, .count = 1});
    Settle();
    EXPECT_EQ(PacksListed(), 3);
    EXPECT_EQ(TextOf(Pack(1, "limmit")), "Left: 2");
    EXPECT_TRUE(Exists(Pack(1, "SceneObject/adv")));
    // A pack that is claimed only for adverts counts its claim too: 42's one video is used up.
    Receive(Wire::G2U_ShopGoodsInfoBuyResult{.cfgId = 42, .count = 1});
    Settle();
    EXPECT_EQ(TextOf(Pack(2, "limmit")), "Left: 0");
    EXPECT_TRUE(Exists(Pack(2, "Block")));
    // And a week pack's, while the day shows, lists the week's.
    Receive(Wire::G2U_ShopGoodsInfoBuyResult{.cfgId = 51, .count = 1});
    Settle();
    EXPECT_EQ(PacksListed(), 1);
    EXPECT_EQ(TextOf(Pack(1, "limmit")), "Left: 2");

    // A new state from the server replaces the counts and goes back to the day's tab.
    Tap("WelfareShop/WeekToggle");
    Receive(Wire::G2U_ShopGoodsInfo{.normal = {{.cfgId = 51, .buyCount = 3}}});
    Settle();
    EXPECT_EQ(TextOf("WelfareShop/Top/Value/Name"), "Today's gifts");
    EXPECT_EQ(TextOf(Pack(1, "limmit")), "Left: 3");
    Tap("WelfareShop/WeekToggle");
    EXPECT_TRUE(Exists(Pack(1, "Block")));
}

TEST_F(WelfareShopWindow, APacksRedDotIsLitWhileAClaimIsLeftOnEveryTab)
{
    RedPointSystem::sharedInstance().Init();
    // Pack 41 is free once and then twice for a video, 51 the same for the week, 61 free once for the month. Only the
    // month's tab needs the card.
    const struct {
        std::string_view toggle;
        int32_t pack;
        uint16_t bought;
        bool card, lit;
    } cases[] = {
        {"DayToggle", 41, 0, false, true},  {"DayToggle", 41, 2, false, true},   {"DayToggle", 41, 3, false, false},
        {"WeekToggle", 51, 0, false, true}, {"WeekToggle", 51, 2, false, true},  {"WeekToggle", 51, 3, false, false},
        {"MonthToggle", 61, 0, true, true}, {"MonthToggle", 61, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("pack {} claimed {} times", c.pack, c.bought));
        std::vector<Wire::MonthlyCardInfo> cards;
        if (c.card) {
            cards.push_back({.id = kMonthCard, .endTime = kNow + 100});
        }
        OpenWith({{.cfgId = c.pack, .buyCount = c.bought}}, cards);
        Tap(fmt::format("WelfareShop/{}", c.toggle));
        DrainBadges();
        EXPECT_EQ(Exists(Pack(1, "RedPoint/RedPointObjs/News")), c.lit);
        manager->Close(WindowIDsStatic::WelfareShop());
        Settle();
    }
    RedPointSystem::Destroy();
}

} // namespace
} // namespace TansyGame
