/*
 * Exercises the helpers that the game's windows share: numbers, times and names turned into text,
 * the way out of a shortage of items, jumps between menus, milestones, rewarded adverts and the
 * prompt for a review. A test usually loads a few small table rows, calls a helper, and then reads
 * what came of it from the open windows, the log and the messages sent. Tests of adverts or of
 * received goods build on the connected fixture, and the rest on the plain one. The managers, the
 * shell and the platform services are installed globally, so a test has to set them up before it
 * calls the helper that reads them.
 */
#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/CommonWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/ShopWire.h"
#include "engine/input/Input.h"
#include "engine/platform/OnlineServices.h"
#include "engine/render/textures/Sprite.h"
#include "game/battle/session/AdItem.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/lobby/NetPushGift.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/CommonUtilsAdverts.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetPlayer.h"
#include "game/guides/GuideSystem.h"
#include "game/guides/UnlockManager.h"
#include "game/login/services/SDK_APIBridge.h"
#include "game/messages/CommonMessages.h"
#include "game/messages/PushGiftMessages.h"
#include "game/net/GameTime.h"
#include "game/net/NetShell.h"
#include "game/net/WindowLink.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/Sig.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/GameSetting.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "support/engine/TellingServices.h"
#include "support/game/Heard.h"
#include "support/game/WindowTest.h"

namespace TansyGame {
namespace {

using namespace CommonUtils;

using Helpers = Testing::WindowTest;
using ConnectedHelpers = Testing::BattleWindowTest;

/// Reads "You have been signed out ({0})."
constexpr int32_t kTipSignedOut = 1010161;

// Adds nothing to its base, so a test can ask whether an id was opened, and with which arguments,
// without the real window's own needs.
class BlankWindow final : public UIWindow {
    ENGINE_TYPE(BlankWindow, UIWindow);
};

/// Has an id open a window that does nothing, whatever its real one does.
void Blank(Ref<WindowID> id)
{
    // The replacement goes onto the id itself, so it has to come before the id is opened.
    id->windowPrefab = SceneObject::CreateTemplate("Blank", &TypeOf<RectTransform>())->AddComponent<BlankWindow>();
}

TEST_F(Helpers, WriteNumbersTimesAndNames)
{
    // Both rows carry the same name and differ in show_type alone, so any difference between the
    // texts of properties 1 and 2 comes from that column.
    Testing::LoadSampleTables({{"BattleProp", "id,name,show_type\n1,1000194,0\n2,1000194,1"}});
    // Fixes the argument as a vector, so that the cases can pass plain braced lists.
    const auto property = [](const std::vector<int32_t>& numbers) { return GetPropertyString(numbers); };
    // By default a number is shortened from 100,000 on, and thousands give way to millions above
    // 100,000,000: that number is still 100000K, and one more is 100.0M. A decimal appears when
    // the division leaves a rest, so 150,000 gives 150K and 123,456 gives 123.5K. Negative numbers
    // are not shortened. A property of show_type 1 counts in hundredths of a percent, so 250 reads
    // 2.5%, while a third number is a whole percent. A property without a row gives an empty text.
    const std::pair<std::string, std::string> cases[] = {
        {ConvertNumber(99'999), "99999"},
        {ConvertNumber(100'000), "100K"},
        {ConvertNumber(-500'000), "-500000"},
        {ConvertNumber(150'000), "150K"},
        {ConvertNumber(123'456), "123.5K"},
        {ConvertNumber(123'456'789), "123.5M"},
        {ConvertNumber(5'000, 1'000), "5K"},
        {ConvertNumber(100'000'000), "100000K"},
        {ConvertNumber(100'000'001), "100.0M"},
        {GetTime(59.9F), "00:59"},
        {GetTime(3725), "62:05"},
        {GetShortTimeStr(-5), "0s"},
        {GetShortTimeStr(3), "3s"},
        {GetShortTimeStr(60), "1m 0s"},
        {GetShortTimeStr(89), "1m 29s"},
        {GetShortTimeStr(3725.9F), "1h 2m"},
        {GetShortTimeStr(90'000), "1d 1h"},
        {GetShortTimeStr(Engine::Vector4Int(6, 11, 58, 3)), "6d 11h"},
        {GetDateText(OrvenKit::DateTime(2026, 6, 1)), "2026-06-01"},
        {GetDateTimeText(OrvenKit::DateTime(2026, 6, 12, 9, 5, 30)), "2026-06-12 09:05"},
        {GetGoalText("Log in", 1, 1), "Log in\u00A0(1/1)"},
        {GetGoalText("Reach level 5", 30, 5), "Reach level 5\u00A0(5/5)"},
        {GetGoalText("Fight 3 battles", -1, 3), "Fight 3 battles\u00A0(0/3)"},
        {GetGoalText("Finish Quiet Meadow ", 1, 1), "Finish Quiet Meadow\u00A0(1/1)"},
        {GetOfflineTime(59), "1h ago"},
        {GetOfflineTime(86'400), "1d ago"},
        {GetOfflineTime(200'000), "2d ago"},
        {GetQualityName(42), "Epic"},
        {SetTextFormatColorByQuality(7, 25), "<color=#81FF11>7</color>"},
        {SetTextFormatColorByQuality("plain", 5), "plain"},
        {GetPlayerName("", 12), "Player 12"},
        {GetPlayerName("", 1), "Player 1"},
        {GetPlayerName("", 0), "Wanderer"},
        {GetPlayerName("<b>Moss</b>", 12), "<lt>b>Moss<lt>/b>"},
        // A name of only spaces shows none, and one longer than any name may be is cut after sixteen characters.
        {GetPlayerName(" \u3000 ", 12), "Player 12"},
        {GetPlayerName("Moss of the Seven Hills", 12), "Moss of the Seve\u2026"},
        {SentText("<size=400>Big"), "<lt>size=400>Big"},
        {SentText("龙骑士Wren", 4), "龙骑士W\u2026"},
        {SentText(std::string(kLongestSentText, 'W')), std::string(kLongestSentText, 'W')},
        {SentText(std::string(kLongestSentText + 1, 'W')), std::string(kLongestSentText, 'W') + "\u2026"},
        {SentBody(std::string(kLongestSentText + 1, 'W') + "<i>"), std::string(kLongestSentText + 1, 'W') + "<lt>i>"},
        {property({1, 250}), "Common+250"},
        {property({2, 250}), "Common+2.5%"},
        {property({1, 0, 8}), "Common+8%"},
        {property({3, 250}), ""},
    };
    // Times drop their fractions, so 59.9 reads 00:59, and minutes run past the hour: 3725 is 62 x
    // 60 + 5. The short form keeps the two largest units, so 90,000 seconds, a day and an hour,
    // read 1d 1h. Time offline starts at an hour even for 59 seconds. Progress towards a goal is
    // held between 0 and the goal, so 30 of 5 shows as 5/5, and a no-break space ties the count to
    // its words.
    for (const auto& [actual, expected] : cases) {
        EXPECT_EQ(actual, expected);
    }
    // The length is a width, not a count of characters or bytes: two letters at 1 and one
    // ideograph at 2 make 4.
    EXPECT_EQ(GetStringLength("ab字"), 4);
    EXPECT_EQ(GetStringLength("龙骑士Wren"), 10);
    // Tags are measured like other text: 3 for the opening one, 4 for the name and 4 for the
    // closing one.
    EXPECT_EQ(GetStringLength("<b>Moss</b>"), 11);
    // The characters just outside the range count 1 and those at its two ends 2, so 1 + 2 + 2 + 1.
    EXPECT_EQ(GetStringLength("\u4DFF\u4E00\u9FFF\uA000"), 6) << "wide from U+4E00 to U+9FFF alone";
}

// The helper tries the quick purchase first, then the listed ways, and falls back on the tip. Item
// 1 has goods with 4 purchases left. Item 2's goods have 0 left, so its ways 5 and 6 are listed
// instead. Item 3 points at goods 9, which have no row, and lists no ways.
TEST_F(Helpers, ALackOfItemsLeadsToTheBestWayOfGettingThem)
{
    // Offers 7 and 8 supply items 1 and 2; offer 9 supplies item 3, which has no way of getting it.
    Testing::LoadSampleTables({{"Item", "id,quick_buy,lack_jump\n1,1,\n2,2,5 6\n3,9,"},
                               {"Shop", "id,cost_num\n1,4\n2,0"},
                               {"Push", "id,duration,group_id,push_count,itme_lack\n7,2,1,1,1\n8,2,2,1,2\n9,2,3,1,3"}});
    NetPushGift& offers = *NetPushGift::Create();
    // An offer may have no info at all, which counts as not proposed, so the state is read after
    // that check.
    const auto proposed = [&offers](int32_t offer) {
        const auto info = offers.GetGiftInfo(offer);
        return info && info->m_state == static_cast<int8_t>(Msg::GiftState::PushSuccess);
    };
    Blank(WindowIDsStatic::ResBuyWindow());
    Blank(WindowIDsStatic::ResGetWayWindow());
    // Nothing is held in this test, and a need of zero is met all the same.
    EXPECT_TRUE(CheckResEnough(1, 0));
    // The third argument set to false turns the call into a bare question: it answers, but opens
    // no window and pushes no offer.
    EXPECT_FALSE(CheckResEnough(1, 5, false));
    EXPECT_TRUE(manager->GetAllOpenWindows().empty());
    EXPECT_FALSE(proposed(7)) << "nothing lacks while nothing opens";

    EXPECT_FALSE(CheckResEnough(1, 5));
    // The window's argument at index 2 is the number of purchases left, here the goods' cost_num
    // of 4 with none bought.
    EXPECT_EQ(WindowIDsStatic::ResBuyWindow()->windowInstance()->GetArg<int32_t>(2), 4);
    EXPECT_TRUE(proposed(7)) << "the quick purchase comes with the offer of the item";
    EXPECT_FALSE(CheckResEnough(2, 5));
    EXPECT_TRUE(manager->IsWindowOpen(WindowIDsStatic::ResGetWayWindow()));
    EXPECT_TRUE(proposed(8)) << "so do the ways of getting it";

    // A row that is missing, of the goods or of the item itself, does not make the player rich.
    EXPECT_FALSE(CheckResEnough(3, 5, true, "Too few"));
    EXPECT_FALSE(CheckResEnough(99, 5, true, "Too few"));
    // Neither item has a way to offer, so both calls end in the tip: one for the missing goods row
    // and one for the missing item row.
    EXPECT_EQ(log.Count("[Tips]: Too few"), 2);
    EXPECT_FALSE(proposed(9)) << "no window opened for item 3";
    NetPushGift::Destroy();
}

/// Records what a menu's button is handed and how often it is pressed.
class MenuButton final : public IUnlock {
public:
    explicit MenuButton(bool unlocked) : unlocked(unlocked) {}

    bool IsUnlock() override { return unlocked; }
    void OnButtonClick() override { ++clicks; }
    // An empty parameter is recorded as 0, which sets a jump that hands over nothing apart from
    // one that hands over a menu's id. A parameter that is not empty has to hold an int32_t.
    void SetWindowPara(SValue para) override { paras.push_back(para.HasValue() ? para.Get<int32_t>() : 0); }

    bool unlocked;
    int clicks = 0;
    std::vector<int32_t> paras;
};

// A menu's sys_type names its parent: 51 and 52 belong to 50, and 61 to 60. A jump consults both
// the parent and the menu itself, so either can stop it.
TEST_F(Helpers, AJumpGoesThroughTheMenuThatHostsIt)
{
    // Menu 50 hosts 51 and 52 in a bar of its own; 52 is not unlocked yet, and 60 is shut by the server.
    Testing::LoadSampleTables({{"MainMenu", "id,sys_type,show_button,unlock_type\n50,0,512,0\n51,50,0,0\n"
                                            "52,50,0,0\n60,0,0,0\n61,60,0,0\n"}});
    UnlockManager& unlocks = UnlockManager::sharedInstance();
    const auto host = std::make_shared<MenuButton>(true);
    const auto open = std::make_shared<MenuButton>(true);
    const auto locked = std::make_shared<MenuButton>(false);
    unlocks.AddUnlockSystem(50, host);
    unlocks.AddUnlockSystem(51, open);
    unlocks.AddUnlockSystem(52, locked);
    // Shuts the parent, not 61 itself, so the jump to 61 has to look upwards to be stopped.
    unlocks.SetServerControlMenuState(60, false);

    JumpToSystem(51);
    // The host is handed the id of the menu wanted, which tells it what to show in its bar.
    EXPECT_EQ(host->paras, std::vector<int32_t>{51});
    EXPECT_EQ(open->paras, std::vector<int32_t>{51}) << "the menu asked for, not nothing";
    EXPECT_EQ(open->clicks, 1);
    // A parameter given by the caller takes the place of the menu's own id, so the last one
    // recorded is 7 and not 51.
    JumpToSystem(51, true, false, SValue::Ctor(7));
    EXPECT_EQ(open->paras.back(), 7);

    // Two refused jumps, of which the second asks for silence with its third argument. Together
    // with the jump to 61 they leave a single tip in the log.
    JumpToSystem(52);
    JumpToSystem(52, true, true);
    EXPECT_EQ(locked->clicks, 0);
    JumpToSystem(61);
    EXPECT_EQ(log.Count("[Tips]: This is not unlocked yet."), 1)
        << "a locked menu tells once, unless told not to; a shut parent says nothing";
    // The buttons belong to this test, so the manager that holds them goes with it.
    UnlockManager::Destroy();
}

TEST_F(Helpers, AnItemShortIsSoldWithoutLimitOrLedToItsOneWayOrItsWaysWithTheRefusalsSound)
{
    // Item 4 is sold without a limit; item 5's one way of getting it is menu 51, item 6's one way is none, and item 7
    // has two.
    Testing::LoadSampleTables({{"Item", "id,quick_buy,lack_jump\n4,3,\n5,0,51\n6,0,0\n7,0,51 52"},
                               {"Shop", "id,cost_num\n3,-1"},
                               {"MainMenu", "id,sys_type,show_button,unlock_type\n51,0,0,0\n52,0,0,0\n"}});
    const auto menu = std::make_shared<MenuButton>(true);
    // Menu 51 is the one with a button, so its clicks tell a jump made at once from a window that
    // merely lists the ways.
    UnlockManager::sharedInstance().AddUnlockSystem(51, menu);
    const Ref<WindowID> buy = WindowIDsStatic::ResBuyWindow();
    const Ref<WindowID> ways = WindowIDsStatic::ResGetWayWindow();
    Blank(buy);
    Blank(ways);
    Testing::Heard heard;
    struct Case {
        int32_t item;
        bool buys, listsWays;
        int32_t jumps;
        std::multiset<std::string> sounds;
    };
    // A purchase opens without a sound, and the other three cases play the refusal's sound. A
    // single way is followed at once, two ways are listed, and a way of 0 leads nowhere: item 6
    // gives no window, no click and no tip, just the sound.
    for (const Case& c : {Case{4, true, false, 0, {}}, Case{5, false, false, 1, {"error"}},
                          Case{6, false, false, 0, {"error"}}, Case{7, false, true, 0, {"error"}}}) {
        SCOPED_TRACE(c.item);
        EXPECT_FALSE(CheckResEnough(c.item, 5, true, "Too few"));
        RunSeconds(0.5);
        EXPECT_EQ(manager->IsWindowOpen(buy), c.buys);
        if (c.buys) {
            EXPECT_EQ(buy->windowInstance()->GetArg<int32_t>(2), kUnlimitedPurchases);
        }
        EXPECT_EQ(manager->IsWindowOpen(ways), c.listsWays);
        EXPECT_EQ(menu->clicks, c.jumps);
        EXPECT_EQ(heard.Take(), c.sounds);
        EXPECT_EQ(log.Take("[Tips]: Too few"), 0) << "a way offered needs no tip";
        // Both windows are closed whichever was opened, since one left open would answer for the
        // next item.
        manager->Close(buy);
        manager->Close(ways);
        Settle();
        // Item 5 leaves one click behind, which would fail item 6, where none is expected.
        menu->clicks = 0;
    }
    UnlockManager::Destroy();
}

// The window of the ways stays the real one here, because the test taps a button in its list.
TEST_F(Helpers, AWayOfGettingAnItemClosesThePopUpsAndOpensItsMenu)
{
    // Item 7's ways are menus 51 and 52, each a button of its own.
    Testing::LoadSampleTables({{"Item", "id,quick_buy,lack_jump\n7,0,51 52"},
                               {"MainMenu", "id,sys_type,show_button,unlock_type\n51,0,0,0\n52,0,0,0\n"}});
    const auto menu = std::make_shared<MenuButton>(true);
    UnlockManager::sharedInstance().AddUnlockSystem(51, menu);
    EXPECT_FALSE(CheckResEnough(7, 5));
    RunSeconds(0.5);
    // Two entries prove that the list was shown; a single way would have been followed without it.
    ASSERT_TRUE(Exists("ResGetWayWindow/GetWayList/#2"));
    Tap("ResGetWayWindow/GetWayList/#1/BtnGo");
    RunSeconds(0.5);
    // The first entry is menu 51, as lack_jump names it first. Its button is pressed, and the list
    // must not stay open over the menu it led to.
    EXPECT_EQ(menu->clicks, 1);
    EXPECT_FALSE(manager->IsWindowOpen(WindowIDsStatic::ResGetWayWindow()));
    UnlockManager::Destroy();
}

TEST_F(ConnectedHelpers, GoodsBoughtBeyondTheirLimitAreSoldOut)
{
    // Bought one more than its limit leaves -1 purchases, which must not read as an unlimited goods.
    Testing::LoadSampleTables({{"Item", "id,quick_buy,lack_jump\n1,1,"}, {"Shop", "id,cost_num\n1,4"}});
    NetShop::Create();
    Blank(WindowIDsStatic::ResBuyWindow());
    // The table allows 4 purchases and the server reports 5, so 4 - 5 gives -1, the same number
    // that a cost_num without limit holds.
    Receive(DevServer::Wire::G2U_ShopGoodsInfo{.normal = {{.cfgId = 1, .buyCount = 5}}});
    EXPECT_FALSE(CheckResEnough(1, 5, true, "Too few"));
    EXPECT_FALSE(manager->IsWindowOpen(WindowIDsStatic::ResBuyWindow()));
    // Item 1 has no other way of being had, so sold out goods leave the tip as the answer.
    EXPECT_EQ(log.Count("[Tips]: Too few"), 1);
}

TEST_F(ConnectedHelpers, ExactlyThePriceHeldIsEnoughAndOneMoreLeadsToItsPurchase)
{
    Testing::LoadSampleTables({{"Item", "id,quick_buy,lack_jump\n1,1,"}, {"Shop", "id,cost_num\n1,4"}});
    NetShop::Create();
    Blank(WindowIDsStatic::ResBuyWindow());
    // Five are held, which puts the boundary between a need of 5 and a need of 6.
    Receive(DevServer::Wire::G2U_ItemList{.list = {{.cfgId = 1, .num = 5}}});
    EXPECT_TRUE(CheckResEnough(1, 5, true, "Too few"));
    EXPECT_FALSE(manager->IsWindowOpen(WindowIDsStatic::ResBuyWindow())) << "nothing lacks";
    EXPECT_FALSE(CheckResEnough(1, 6, true, "Too few"));
    EXPECT_TRUE(manager->IsWindowOpen(WindowIDsStatic::ResBuyWindow()));
    EXPECT_EQ(log.Count("[Tips]: Too few"), 0) << "a way offered needs no tip";
}

// Rows 1, 3, 4 and 5 belong to the level milestones and row 2 to another type, which must stay out
// of the counts.
TEST_F(Helpers, MilestonesAreReportedWhenReachedOrCrossed)
{
    Testing::LoadSampleTables({{"DataCollect", "id,collect_type,collect_param\n1,7,3\n2,3,5\n3,7,5\n4,7,10\n5,7,10"}});
    // Without an old value, shown as -1 in the log, a row has to match the level exactly. Rows 4
    // and 5 both stand at 10, and the first of them alone is reported. Taking a line removes it,
    // so the second look finds nothing left.
    DataCollect(DataCollectType::UpLevel, 10);
    EXPECT_EQ(log.Take("FB_DataCollect type :UpLevel para:10 ,oldValue:-1, cfgId:4"), 1);
    EXPECT_EQ(log.Take("FB_DataCollect"), 0);
    // With an old value the rows above it and up to the new level are reported. From 3 to 10 these
    // are 5, 10 and 10, so three lines; the milestone at 3 had been reached before.
    DataCollect(DataCollectType::UpLevel, 10, 3);
    EXPECT_EQ(log.Take("FB_DataCollect"), 3);
}

TEST_F(Helpers, EachMilestoneCrossedOrReachedIsToldToTheAnalytics)
{
    Testing::LoadSampleTables({{"DataCollect", "id,collect_type,collect_param,show_name\n1,7,3,three\n2,3,5,stage\n"
                                               "3,7,5,five\n4,7,10,ten\n"}});
    std::vector<std::string> told;
    Engine::Analytics::Install(std::make_unique<Testing::TellingAnalytics>(told));
    struct Case {
        int32_t level, before;
        std::vector<std::string> told;
    };
    // The old level is excluded and the new one included: 0 to 5 passes 3 and 5, while 3 to 5
    // leaves just 5. With -1 the level must match a row, so 10 is told and 9 is not, though it
    // lies beyond two milestones. The event's name joins the type and the row's show_name, and its
    // argument is the row's threshold.
    const Case cases[] = {
        {5, 0, {"analytics QJ_7_three arg1=3", "analytics QJ_7_five arg1=5"}},
        {5, 3, {"analytics QJ_7_five arg1=5"}},
        {10, -1, {"analytics QJ_7_ten arg1=10"}},
        {9, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " to " << c.level);
        // The recorder appends to one list, so the events of the case before have to go first.
        told.clear();
        DataCollect(DataCollectType::UpLevel, c.level, c.before);
        EXPECT_EQ(told, c.told);
    }
}

TEST_F(Helpers, AFlagShowsOnlyForARegionThatCanBeChosen)
{
    const Ref<Image> flag = SceneObject::Create("Flag")->AddComponent<Image>();
    struct Case {
        int32_t region;
        std::string_view sprite;
    };
    // Region 0 is the first; 8 cannot be chosen, and 99 is none.
    for (const Case& c : {Case{3, "north_america"}, Case{8, ""}, Case{0, "europe"}, Case{99, ""}}) {
        SCOPED_TRACE(c.region);
        SetFlagIcon(flag, c.region);
        RunFrames(1);
        // One image serves all four cases. It is hidden for region 8 and must come back for region
        // 0, so the helper has to switch the object on as well as off. Region 0 also shows that
        // zero is not taken for no region.
        EXPECT_EQ(flag->sceneObject()->activeSelf(), !c.sprite.empty());
        if (!c.sprite.empty()) {
            ASSERT_TRUE(flag->sprite());
            EXPECT_EQ(flag->sprite()->name(), c.sprite);
        }
    }
}

/// Stands for the game's scene, in the state that the test gives.
struct StateShell : NetShell {
    GameStateId curStateId() const override { return state; }
    GameStateId state = GameStateId::Lobby;
};

StateShell& InstallStateShell()
{
    auto made = std::make_unique<StateShell>();
    // The reference is taken before ownership moves to the shell's slot. It lets a test change the
    // state later, and holds for as long as this shell stays installed.
    StateShell& shell = *made;
    NetShell::Install(std::move(made));
    return shell;
}

// A tip that the connection's managers tell with a number, as a reason they do not know, shows it in its words.
TEST_F(Helpers, ATipToldWithANumberShowsTheNumberInItsWords)
{
    WindowLink::Get().ShowTips({kTipSignedOut, 7}, false);
    Settle();
    EXPECT_EQ(TextOf("RollUpTipsWindow"), "You have been signed out (7).");
}

TEST_F(Helpers, AReviewIsNotAskedForTwiceInARow)
{
    // No store is installed here, so the two log lines tell the calls apart.
    InstallStateShell();
    GameTime::SetServerTime(1'700'000'000);
    // Ten of the 60 seconds have gone by, which leaves 50. In the next check 1000 have, and the
    // rest stops at 0 instead of turning negative.
    EXPECT_EQ(GetCD(1'699'999'990, 60), 50);
    EXPECT_EQ(GetAdvCD(1'699'999'000, 60), 0);
    OpenGogglePlayEvaluate();
    // The first request starts the cool-down by itself, so a second in the same moment is turned
    // away.
    OpenGogglePlayEvaluate();
    EXPECT_EQ(log.Count(kReviewAskedLine), 1);
    EXPECT_EQ(log.Count(kReviewCoolingLine), 1);
}

TEST_F(Helpers, WithoutAnAdvertThereIsNoReward)
{
    // The reward callback fails the test if it runs. The waiting window covers the screen at first
    // and must be gone after 0.6 seconds, or the player would be stuck behind it.
    PlayVideo(Msg::AdvType::Energy, [] { ADD_FAILURE(); });
    EXPECT_TRUE(Exists("WaitingWindow"));
    EXPECT_EQ(TextOf("RollUpTipsWindow"), "No advert is ready. Try again later.");
    RunSeconds(0.6);
    EXPECT_FALSE(Exists("WaitingWindow"));
}

/// A mediation with a video always ready, which counts the videos it is asked to show.
struct ReadyAdverts : Engine::Adverts {
    bool isAvailable() const override { return true; }
    bool IsRewardVideoReady(std::string_view) override { return true; }
    // Raises no event, so a test decides with Notice what the video tells, and in which order.
    void ShowRewardVideo(std::string_view, std::string_view) override { ++shown; }
    int32_t shown = 0;
};

/// Adverts with a video ready, for a player whose month card 2 (adverts skipped, no advert cool-downs) may be bought.
class Adverts : public Testing::BattleWindowTest {
protected:
    using Event = OrvenKit::SDK::SDK_APIBridge::RewardVideoEvent;
    // End times of cards and time stamps are given relative to this, so remaining seconds can be
    // read straight from the cases.
    static constexpr int32_t kNow = 1'700'000'000;

    Adverts()
    {
        auto made = std::make_unique<ReadyAdverts>();
        // The plain pointer is kept before ownership passes on, so that tests can read the count
        // of videos shown.
        adverts = made.get();
        Engine::Adverts::Install(std::move(made));
        NetPlayer::Create();
        NetActivityManager::Create();
        GameTime::SetServerTime(kNow);
    }
    ~Adverts() override
    {
        // The last PlayVideo leaves its listener on a static event. Its callback may refer to
        // locals of a test that has ended, so it must not outlive the fixture.
        OrvenKit::SDK::SDK_APIBridge::onRewardVideoEvent().Reset();
        NetActivityManager::Destroy();
        NetPlayer::Destroy();
    }

    /// What the video tells its listener.
    static void Notice(Event::Type type)
    {
        Event event;
        event.type = type;
        OrvenKit::SDK::SDK_APIBridge::onRewardVideoEvent().Raise(event);
    }
    // Taking the messages also empties them, so a call returns the statuses sent since the one
    // before.
    std::vector<int32_t> StatusesSent()
    {
        std::vector<int32_t> statuses;
        for (const DevServer::Wire::U2G_AdStatue& sent : TakeSent<DevServer::Wire::U2G_AdStatue>()) {
            statuses.push_back(sent.statue);
        }
        return statuses;
    }
    void HoldMonthCardFor(int32_t seconds)
    {
        Receive(DevServer::Wire::G2U_MonthlyCardInfo{.list = {{.id = 2, .endTime = kNow + seconds}}});
    }

    ReadyAdverts* adverts = nullptr;
};

TEST_F(Adverts, OnlyTheLatestAdvertsListenerHearsTheVideoAndEveryNoticeIsReported)
{
    std::vector<std::string> rewarded;
    // Two videos are begun without a notice in between. Both are announced to the server and
    // shown, but the second listener replaces the first, so the reward later goes to the revive
    // alone.
    PlayVideo(Msg::AdvType::Shop, [&rewarded] { rewarded.emplace_back("shop"); }, 11);
    PlayVideo(Msg::AdvType::Rebirth, [&rewarded] { rewarded.emplace_back("revive"); }, 12);
    const auto begun = TakeSent<DevServer::Wire::U2G_AdBegin>();
    ASSERT_EQ(begun.size(), 2U);
    EXPECT_EQ(begun[1].type, 3);
    EXPECT_EQ(begun[1].id, 12);
    EXPECT_EQ(adverts->shown, 2);

    struct Case {
        Event::Type type;
        int32_t status;
        std::string_view rewarded, tip;
    };
    for (const Case& c :
         {Case{Event::Type::RewardVideoImpression, 3, "", ""},
          Case{Event::Type::RewardVideoShowFailed, 4, "", "The advert could not be shown."},
          Case{Event::Type::RewardVideoReward, 7, "revive", ""}, Case{Event::Type::RewardVideoClosed, 6, "", ""},
          Case{Event::Type::RewardVideoAllLoaded, 17, "", ""}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.type));
        Notice(c.type);
        // The reward belongs to its own notice, not to the closing of the video, and a failed
        // showing gives a tip but no reward.
        EXPECT_EQ(rewarded, c.rewarded.empty() ? std::vector<std::string>{} : std::vector{std::string(c.rewarded)});
        EXPECT_EQ(StatusesSent(), std::vector<int32_t>{c.status}) << "once, by the one listener";
        EXPECT_EQ(log.Take("[Tips]: The advert could not be shown."), c.tip.empty() ? 0 : 1);
        // Without this the revive rewarded in the third case would still stand in the closing
        // case, which expects none.
        rewarded.clear();
    }
}

TEST_F(Adverts, OnAndroidTheVideoNeitherPausesNorResumesTheBattle)
{
    std::vector<std::string> battle;
    // The listeners note any signal that comes, and pausing is answered with true as a battle
    // would, so a pause followed by a resume would both be seen.
    const Engine::Subscription pause = Sig().Battle.Pause.Subscribe([&battle](bool& paused) {
        battle.emplace_back("pause");
        paused = true;
    });
    const Engine::Subscription resume = Sig().Battle.Resume.Subscribe([&battle] { battle.emplace_back("resume"); });
    PlayVideo(Msg::AdvType::Rebirth, [] {});
    for (const Event::Type type : {Event::Type::RewardVideoImpression, Event::Type::RewardVideoPlayStart,
                                   Event::Type::RewardVideoReward, Event::Type::RewardVideoClosed}) {
        Notice(type);
    }
    EXPECT_TRUE(battle.empty());
    // Leaving the battle alone does not silence the reports: all four notices reach the server in
    // their order.
    EXPECT_EQ(StatusesSent(), (std::vector<int32_t>{3, 15, 7, 6}));
}

TEST_F(Adverts, ARewardThatFailsIsLoggedAndItsStatusIsStillSent)
{
    // The exception must stop inside the listener. If it escaped, it would leave Raise and end the
    // test before the status was looked for.
    PlayVideo(Msg::AdvType::Energy, [] { throw std::runtime_error("the energy went astray"); });
    Notice(Event::Type::RewardVideoReward);
    EXPECT_EQ(log.Take("the energy went astray"), 1);
    EXPECT_EQ(StatusesSent(), std::vector<int32_t>{7});
}

TEST_F(Adverts, AMonthCardSkipsTheAdvertsAndTheirCoolDownsWhileItLasts)
{
    int32_t rewards = 0;
    // A card with no second left grants nothing.
    for (const int32_t left : {0, 1}) {
        SCOPED_TRACE(left);
        GameTime::SetServerTime(kNow);
        HoldMonthCardFor(left);
        const bool skips = left > 0;
        PlayVideo(Msg::AdvType::Energy, [&rewards] { ++rewards; });
        EXPECT_EQ(rewards, skips ? 1 : 0) << "at once, without a video";
        EXPECT_EQ(TakeSent<DevServer::Wire::U2G_AdBegin>().size(), skips ? 0U : 1U);
        EXPECT_EQ(adverts->shown, skips ? 0 : 1);
        // Without a card the rest is 60 - 10 = 50. A stamp 10 seconds ahead gives 60 + 10 = 70, so
        // the rest is not capped at the cool-down's length. With a card both are 0.
        EXPECT_EQ(GetAdvCD(kNow - 10, 60), skips ? 0 : 50);
        EXPECT_EQ(GetAdvCD(kNow + 10, 60), skips ? 0 : 70) << "a time stamp ahead of the server's";
        EXPECT_EQ(GetAdvCD(kNow - 61, 60), 0) << "a second past its end";
        rewards = 0;
        adverts->shown = 0;
        Settle();
    }
}

TEST_F(Adverts, ABattleItemsAdvertIsOfItsKindAndNoneIsPlayedOnceItsAdvertsAreSpent)
{
    // Battle items of the kinds magnet, skill box, bomb and medkit, by their `add_type`.
    Testing::LoadTables({{"BattlefieldItem", "id,add_type\n1,7\n2,3\n3,6\n4,1"}});
    struct Case {
        int32_t item;
        int32_t adverts;
        std::optional<Msg::AdvType> played;
    };
    // The item's add_type chooses the advert's type, so item 1 with its 7 plays the magnet's. The
    // last case repeats item 4 with no adverts left, and nothing may be begun.
    for (const Case& c : {Case{1, 1, Msg::AdvType::Magnet}, Case{2, 1, Msg::AdvType::SkillBox},
                          Case{3, 1, Msg::AdvType::Bomb}, Case{4, 1, Msg::AdvType::MedKit}, Case{4, 0, std::nullopt}}) {
        SCOPED_TRACE(testing::Message() << c.item << " " << c.adverts);
        const auto item = MakeShared<AdItem>(c.item, c.adverts, CoolDownAction(30, ActionClosure<>([] {}), false));
        item->Use();
        const auto begun = TakeSent<DevServer::Wire::U2G_AdBegin>();
        // Asserted and not just expected, because the next check reads the first entry.
        ASSERT_EQ(begun.size(), c.played ? 1U : 0U);
        if (c.played) {
            EXPECT_EQ(begun[0].type, static_cast<int32_t>(*c.played));
        }
        Settle();
    }
}

/// A store whose prompt is shown at once and ends as the test says.
struct ReviewStore : Engine::StoreReview {
    bool isAvailable() const override { return true; }
    void RequestFlow(Done done) override
    {
        // Preparing succeeds at once, so the counts of requests and launches show how far a prompt
        // has come.
        ++requests;
        done(0);
    }
    void LaunchFlow(Done done) override
    {
        ++launches;
        // A value other than 0 makes the launch end as failed, after it has been counted.
        done(error);
    }
    int32_t requests = 0;
    int32_t launches = 0;
    int32_t error = 0;
};

TEST_F(Helpers, AReviewGivenIsNeverAskedForAgainAndOneNotGivenIsAskedForAfterItsCoolDown)
{
    InstallStateShell();
    auto made = std::make_unique<ReviewStore>();
    ReviewStore& store = *made;
    Engine::StoreReview::Install(std::move(made));
    constexpr int32_t kWeek = 604800;
    int32_t now = 1'700'000'000;
    GameTime::SetServerTime(now);

    // The failed prompt leaves the player open to be asked again, yet it starts the week's
    // cool-down like a good one.
    store.error = 3;
    OpenGogglePlayEvaluate();
    // The prompt waits for a calm second in the lobby, and 1.2 seconds see it through.
    RunSeconds(1.2);
    EXPECT_EQ(store.launches, 1);
    EXPECT_EQ(GameSetting::Get(GameSetting::GOGLE_EVALUATE_TAG), 0) << "a prompt that failed is no review";
    GameTime::SetServerTime(now += kWeek - 1);
    OpenGogglePlayEvaluate();
    EXPECT_EQ(log.Take(kReviewCoolingLine), 1) << "a second short of the week";
    // Now exactly one week has passed since the first request. The refusal a second earlier did
    // not start the cool-down anew.
    GameTime::SetServerTime(now += 1);
    store.error = 0;
    OpenGogglePlayEvaluate();
    RunSeconds(1.2);
    EXPECT_EQ(store.launches, 2);
    EXPECT_EQ(GameSetting::Get(GameSetting::GOGLE_EVALUATE_TAG), 1);

    // Two weeks rule out the cool-down, so the review already given is what stops this request.
    GameTime::SetServerTime(now += 2 * kWeek);
    OpenGogglePlayEvaluate();
    RunSeconds(1.2);
    EXPECT_EQ(log.Take(kReviewGivenLine), 1);
    EXPECT_EQ(store.launches, 2);
}

TEST_F(Helpers, AReviewWaitsForAStepOfTheGuideThatAWindowHasQueued)
{
    auto made = std::make_unique<ReviewStore>();
    ReviewStore& store = *made;
    Engine::StoreReview::Install(std::move(made));
    InstallStateShell();
    GameTime::SetServerTime(1'700'000'000);
    Testing::LoadSampleTables({{"Guide", "id,group_id,order,next_id,type,trigger_window,record_id\n"
                                         "3001,3,1,0,0,MailWindow,3001\n"}});
    GuideSystem& guides = GuideSystem::sharedInstance();
    guides.SetIsOn(false);
    guides.GuideInit();
    // Leaves the step in the queue without beginning it, so the prompt has to look at the queue
    // and not just at whether a step is running.
    guides.BeginGuideByOpenWindow("MailWindow");
    ASSERT_EQ(guides.queue().Count(), 1);

    OpenGogglePlayEvaluate();
    RunSeconds(2);
    EXPECT_EQ(store.launches, 0) << "over a step about to begin";
    // Starting the guide afresh empties the queue. The waiting prompt then goes ahead without a
    // second request.
    guides.GuideInit();
    RunSeconds(1.2);
    EXPECT_EQ(store.launches, 1);
}

// A tap quick enough to press and lift between two frames is a touch too: the prompt waits for a second without any.
TEST_F(Helpers, AReviewWaitsForASecondWithoutEvenAQuickTap)
{
    auto made = std::make_unique<ReviewStore>();
    ReviewStore& store = *made;
    Engine::StoreReview::Install(std::move(made));
    InstallStateShell().state = GameStateId::Lobby;
    GameTime::SetServerTime(1'700'000'000);
    OpenGogglePlayEvaluate();
    for (int32_t tap = 0; tap < 4; ++tap) {
        RunSeconds(0.7);
        // Press and lift arrive in the same frame, so a check for a finger held down would miss
        // the touch.
        Engine::Input::Inject(Engine::InputEvent::PointerDown({5, 5}));
        Engine::Input::Inject(Engine::InputEvent::PointerUp({5, 5}));
    }
    // About 3.5 seconds have passed since the request, but just 0.7 since the last tap. The next
    // 0.6 bring it to 1.3, past the calm second.
    RunSeconds(0.7);
    EXPECT_EQ(store.launches, 0);
    RunSeconds(0.6);
    EXPECT_EQ(store.launches, 1);
}

TEST_F(Helpers, AReviewWaitsForAFreeLobbyAndForgoesOneThatThePlayerLeavesForABattle)
{
    auto made = std::make_unique<ReviewStore>();
    ReviewStore& store = *made;
    Engine::StoreReview::Install(std::move(made));
    StateShell& shell = InstallStateShell();
    // The request is made outside the lobby, so it is kept waiting without even being prepared.
    shell.state = GameStateId::World;
    GameTime::SetServerTime(1'700'000'000);
    Blank(WindowIDsStatic::ResBuyWindow());

    OpenGogglePlayEvaluate();
    RunSeconds(2);
    EXPECT_EQ(store.launches, 0) << "over the battle's result";
    EXPECT_EQ(store.requests, 0) << "prepared in the battle's scene";
    shell.state = GameStateId::Lobby;
    // In the lobby the store is prepared at once, but the launch is held back by a guide step and
    // then by an open window, one at a time.
    GuideSystem::sharedInstance().isGuiding = true;
    RunSeconds(2);
    EXPECT_EQ(store.launches, 0) << "over a step of the guide";
    EXPECT_EQ(store.requests, 1) << "prepared while it waits in the lobby";
    GuideSystem::sharedInstance().isGuiding = false;
    manager->Open(WindowIDsStatic::ResBuyWindow());
    RunSeconds(2);
    EXPECT_EQ(store.launches, 0) << "over a pop-up of the lobby";
    manager->Close(WindowIDsStatic::ResBuyWindow());

    // The player taps the way into a battle just short of the calm second, and the battle's loading begins a moment
    // later, once the server has answered.
    RunSeconds(0.9);
    // The tap has to restart the calm second. Had it not, 0.9 and 0.3 seconds would have brought
    // the prompt up before the loading began.
    Engine::Input::Inject(Engine::InputEvent::PointerDown({5, 5}));
    RunFrames(1);
    Engine::Input::Inject(Engine::InputEvent::PointerUp({5, 5}));
    RunSeconds(0.3);
    shell.state = GameStateId::LevelLoading;
    RunSeconds(3);
    EXPECT_EQ(store.launches, 0) << "over a battle set out for";

    // The wait starts over on the return: 0.9 seconds are too few and 1.1 are enough.
    shell.state = GameStateId::Lobby;
    RunSeconds(0.9);
    EXPECT_EQ(store.launches, 0) << "before the lobby has been free for a second";
    RunSeconds(0.2);
    EXPECT_EQ(store.launches, 1);
    RunSeconds(2);
    EXPECT_EQ(store.launches, 1) << "asked once";
    // The interrupted prompt is launched from its first preparation, so going through a battle
    // costs no second request to the store.
    EXPECT_EQ(store.requests, 1) << "shown as prepared";
}

} // namespace
} // namespace TansyGame
