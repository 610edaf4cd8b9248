/*
 * Drives the advert-offer queue from end to end: an occasion such as a login or a won stage fills
 * it through ADPush, from small tables, and Push shows the offer at its head. The fixture sets up
 * tables, clock and managers; a test then turns IsOn on, since Push leaves the queue alone without
 * it, and reads the outcome from the queue's length, isPushing and the logged offer ids. Tests
 * that care about windows install a WindowLink of their own and put a plain one back at the end.
 * The clock stands at kNow unless a test moves it, so hour limits and card ends are exact to the
 * second.
 */
#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/ShopWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/CommonUtilsAdverts.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/ADPushManager.h"
#include "game/guides/UnlockManager.h"
#include "game/login/services/SDK_APIBridge.h"
#include "game/net/GameTime.h"
#include "game/net/WindowLink.h"
#include "game/tools/GameSetting.h"
#include "kit/core/locale/LocalPrefs.h"
#include "support/game/Tables.h"

using namespace TansyGame;
using namespace Testing;

namespace {

constexpr int32_t kHour = 3600;
// Must differ from 0: an offer's stored time reads kNow once it was shown and 0 if it never was.
constexpr int32_t kNow = 1'000'000;

/// The login offers 11 to 14 (and 404, which the list lacks): 12 leads to the locked menu 2, and 13 checks goods that
/// do not exist; 19 leads nowhere. A won stage offers the first of 12, 11 and 14 that can be had, each once in two
/// hours. A lost one offers 15 once month card 1 has run out. A won arena fight offers 16, which jumps to menu 1
/// with 5. A war game offers 17 while goods 7 can be bought, once, and 18 for goods 8, which never sell out. A watched
/// advert offers 11. Menu 1 opens `OfferWindow`.
class ADPushManagerTest : public ManagerTest {
protected:
    ADPushManagerTest()
    {
        // In ADpush, parm is the occasion: 1 the login, 2 a watched advert, 3 and 4 a won and a
        // lost stage, 5 the arena, 6 the war game. Type 0 queues each offer that can be had, type
        // 2 just the first, and push_cd counts hours. Rows 1 and 3 both serve the login and both
        // name 14, so a login queue of 2 (11 and 14) also shows that a repeated offer is queued
        // once.
        LoadTables({{"MainMenu", "id,unlock_type,unlock_value,window_name\n1,0,0,OfferWindow\n2,2,99,\n"},
                    {"ADpush", "id,parm,push_cd,push_id,type\n1,1,0,11 12 404 13 14,0\n2,3,2,12 11 "
                               "14,2\n3,1,0,14,0\n4,4,0,15,0\n5,5,0,16,0\n6,6,0,17 18,0\n7,2,0,11,0\n"},
                    {"ADpushList",
                     "id,checkType,checkValue,meunID,jump_meun\n"
                     "11,0,0,1,\n12,0,0,0,2 5\n13,6,500,1,\n14,4,0,1,\n15,1,1,1,\n16,0,0,0,1 5\n17,6,7,1,\n18,6,8,1,\n"
                     "19,0,0,0,\n"},
                    {"Shop", "id,cost_num\n7,1\n8,-1\n"}});
        OrvenKit::LocalPrefs::SetString(GameSetting::kPlayerCodeTextKey, "777");
        GameSetting::InitSetting();
        GameTime::SetServerTime(kNow);
        NetPlayer::Create();
        NetStage::Create();
        pushes().Init();
    }
    ~ADPushManagerTest() override
    {
        ADPushManager::Destroy();
        UnlockManager::Destroy();
        NetStage::Destroy();
        NetPlayer::Destroy();
    }

    static ADPushManager& pushes() { return ADPushManager::sharedInstance(); }

    /// Shows the whole queue, and says which offers were shown.
    std::vector<int32_t> ShowAll()
    {
        std::vector<int32_t> shown;
        // IsOn must be true and no offer's window may stay open here, or Push never shortens the
        // queue and the loop does not end.
        while (pushes().queueLength() > 0) {
            pushes().Push();
            // Offers 15 to 18 are not looked for, so a test that shows one of them has to read the
            // log itself.
            for (const int32_t id : {11, 12, 13, 14}) {
                if (log.Take("adpush id:" + std::to_string(id)) > 0) {
                    shown.push_back(id);
                }
            }
        }
        // The last offer still counts as being pushed when the queue runs empty; one more Push,
        // with no window of it open, ends that.
        pushes().Push();
        EXPECT_FALSE(pushes().isPushing);
        return shown;
    }
};

TEST_F(ADPushManagerTest, TheLoginQueuesWhatCanBeHadOnceALoginAndWaitsForTheWayToBeFree)
{
    pushes().ADPush(ADPushType::Login);
    EXPECT_EQ(pushes().queueLength(), 2);
    pushes().Push();
    EXPECT_EQ(pushes().queueLength(), 2) << "switched off";
    pushes().IsOn = true;
    UnlockManager::sharedInstance().IsUnlocking = true;
    pushes().Push();
    EXPECT_EQ(pushes().queueLength(), 2) << "an unlock is being presented";
    UnlockManager::sharedInstance().IsUnlocking = false;
    pushes().Push();
    EXPECT_TRUE(pushes().isPushing);
    EXPECT_EQ(pushes().queueLength(), 1);
    EXPECT_EQ(log.Take("adpush id:11"), 1);
    EXPECT_EQ(ShowAll(), std::vector<int32_t>{14});

    pushes().ADPush(ADPushType::Login);
    EXPECT_EQ(pushes().queueLength(), 0) << "once a login";
    // Init begins a new login, so the occasion that was used up a moment ago queues 11 and 14
    // again.
    pushes().Init();
    pushes().ADPush(ADPushType::Login);
    EXPECT_EQ(pushes().queueLength(), 2);
}

TEST_F(ADPushManagerTest, AnOfferWaitsOutItsHoursAndTheNextOneTakesItsTurn)
{
    pushes().IsOn = true;
    struct Case {
        int32_t hoursLater;
        std::vector<int32_t> shown;
    };
    // Offer 12 is locked, so 11 comes first. An hour later 11 has an hour left to wait and 14
    // takes its turn. After two hours 11 may return, on the very second its wait ends, and comes
    // before 14 by its place in the list.
    const Case cases[] = {{0, {11}}, {1, {14}}, {2, {11}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hoursLater);
        GameTime::SetServerTime(kNow + c.hoursLater * kHour);
        pushes().ADPush(ADPushType::MainStageSuccess);
        EXPECT_EQ(ShowAll(), c.shown);
    }
}

TEST_F(ADPushManagerTest, TheNextOfferWaitsForTheOneOnShowToClose)
{
    /// The offer's window, on the top layer, and no other.
    struct OfferWindow final : WindowLink {
        std::optional<WindowState> WindowOfClass(std::string_view windowClass) const override
        {
            // The name matches window_name of menu 1, where offers 11 and 14 both lead; any other
            // class is reported as having no window.
            return windowClass == "OfferWindow" ? std::optional(WindowState{.isOpen = isOpen, .isOnTopLayer = true})
                                                : std::nullopt;
        }
        bool isOpen = false;
    };
    auto link = std::make_unique<OfferWindow>();
    // Taken before the link is handed over: moving the unique_ptr leaves the object where it is,
    // so the test can go on opening and closing the window until another link is installed.
    bool& open = link->isOpen;
    WindowLink::Install(std::move(link));
    pushes().IsOn = true;
    pushes().ADPush(ADPushType::Login);
    pushes().Push();
    EXPECT_EQ(log.Take("adpush id:11"), 1);
    // Showing the offer does not set this flag, so the test plays the window's opening by hand.
    open = true;
    // Another window of the top layer closes over the offer.
    pushes().Push();
    EXPECT_EQ(pushes().queueLength(), 1) << "the next waits";
    EXPECT_EQ(log.Take("adpush id:14"), 0);
    EXPECT_TRUE(pushes().isPushing);
    open = false;
    pushes().Push();
    EXPECT_EQ(log.Take("adpush id:14"), 1) << "the offer closed";

    // The next account's login forgets the window the last account's offer opened.
    open = true;
    pushes().Init();
    pushes().IsOn = true;
    // The login's rows have a push_cd of 0, so 11 can come again although the clock has not moved.
    pushes().ADPush(ADPushType::Login);
    pushes().Push();
    EXPECT_EQ(log.Take("adpush id:11"), 1) << "the first offer of a login waits for nothing the last one opened";
    WindowLink::Install(std::make_unique<WindowLink>());
}

TEST_F(ADPushManagerTest, AMonthCardsOfferComesOnlyOnceTheCardHasRunOutAndItsWindowsCloseEndsThePush)
{
    NetActivityManager::Create();
    pushes().IsOn = true;
    struct Case {
        int32_t cardEnds;
        int offered;
    };
    // A card ending at kNow + 1 still has a second left and blocks offer 15; one ending exactly at
    // kNow has run out. The blocked case goes first, so the queue is still empty when the second
    // one adds its offer.
    for (const Case c : {Case{kNow + 1, 0}, Case{kNow, 1}}) {
        SCOPED_TRACE(c.cardEnds - kNow);
        Receive(Wire::G2U_MonthlyCardInfo{{{1, c.cardEnds}}});
        pushes().ADPush(ADPushType::MainStageFailed);
        EXPECT_EQ(pushes().queueLength(), c.offered);
    }
    pushes().Push();
    EXPECT_EQ(log.Take("adpush id:15"), 1);
    EXPECT_TRUE(pushes().isPushing);
    // Ends the push directly, without another Push having to find the window closed.
    pushes().CompletePush();
    EXPECT_FALSE(pushes().isPushing);
    NetActivityManager::Destroy();
}

TEST_F(ADPushManagerTest, AnOfferOpensItsMenusWindowWithItsOwnIdOrWithItsJumpsArgument)
{
    /// The windows opened by class, each with the argument after the menu's row.
    struct Opened final : WindowLink {
        bool OpenOrRefreshClassWith(std::string_view windowClass, Args args) override
        {
            // The first argument is the menu's row, so the offer's own argument is the second; 0
            // stands for a window opened without one.
            opened.emplace_back(windowClass, args.size() >= 2 ? args[1].As<int32_t>() : 0);
            return true;
        }
        std::vector<std::pair<std::string, int32_t>> opened;
    };
    auto link = std::make_unique<Opened>();
    const auto& opened = link->opened;
    WindowLink::Install(std::move(link));
    pushes().IsOn = true;
    struct Case {
        ADPushType when;
        int32_t argument;
    };
    // Offer 11 names menu 1 and no jump, so its own id is passed. Offer 16 names no menu but the
    // jump "1 5", so menu 1 opens with 5. The login also leaves 14 queued, yet 16 is the offer
    // shown after the arena win.
    for (const Case c : {Case{ADPushType::Login, 11}, Case{ADPushType::ArenaWin, 5}}) {
        pushes().ADPush(c.when);
        pushes().Push();
        pushes().CompletePush();
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), std::pair(std::string("OfferWindow"), c.argument));
    }
    WindowLink::Install(std::make_unique<WindowLink>());
}

TEST_F(ADPushManagerTest, AnOfferThatLeadsNowhereIsPassedOverWithoutStartingItsHoursAndTheNextComes)
{
    pushes().IsOn = true;
    // Given an id, Push shows that offer at once, without the queue. Offer 19 has neither a menu
    // nor a jump, so nothing is logged and its stored time stays 0.
    pushes().Push(19);
    EXPECT_EQ(log.Take("adpush id:19"), 0);
    EXPECT_EQ(GameSetting::Get("_PUSH_KEY19"), 0);
    pushes().Push(11);
    EXPECT_EQ(log.Take("adpush id:11"), 1);
    EXPECT_EQ(GameSetting::Get("_PUSH_KEY11"), kNow);
}

TEST_F(ADPushManagerTest, AGoodsOfferComesWhileTheGoodsCanBeBought)
{
    NetShop::Create();
    // With none bought, goods 7 (cost_num 1) and 8 (cost_num -1) both bring their offers; with one
    // bought, 7 is used up and 18 alone remains, 100 purchases of goods 8 notwithstanding. The
    // second count is 1 although nothing was shown in between, so ADPush does not add to what an
    // earlier call left queued.
    for (const auto [bought, offered] : {std::pair(0, 2), {1, 1}}) {
        Receive(Wire::G2U_ShopGoodsInfo{
            .normal = {{.cfgId = 7, .buyCount = static_cast<uint16_t>(bought)}, {.cfgId = 8, .buyCount = 100}}});
        pushes().ADPush(ADPushType::WarGame);
        EXPECT_EQ(pushes().queueLength(), offered) << bought;
    }
    NetShop::Destroy();
}

TEST_F(ADPushManagerTest, AnAdvertsRewardBringsTheOffersOfAWatchedAdvert)
{
    pushes().IsOn = true;
    int32_t rewarded = 0;
    CommonUtils::RegisterVedioCallBack(Delegate<>([&rewarded] { ++rewarded; }));
    OrvenKit::SDK::SDK_APIBridge::RewardVideoEvent notice;
    notice.type = OrvenKit::SDK::SDK_APIBridge::RewardVideoEvent::Type::RewardVideoReward;
    // This one event both runs the registered callback and shows the offer: the test calls neither
    // ADPush nor Push, but IsOn has to be true beforehand.
    OrvenKit::SDK::SDK_APIBridge::onRewardVideoEvent().Raise(notice);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(log.Take("adpush id:11"), 1) << "shown once the reward is in";
}

} // namespace
