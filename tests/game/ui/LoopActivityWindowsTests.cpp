/*
 * Plays the server's part and the player's at once: messages are fed in with Receive, nodes of the
 * windows are tapped and read by path, and requests and tips are taken back out to be checked. The
 * first fixture stands up the net singletons, a fixed clock and a round on demand; the second adds
 * the push gifts on top. A round has to be announced before its pages have anything to show, so
 * StartRound or an equivalent message comes before most openings. Where other table rows are
 * needed, a case either restarts the client with them and repeats the set-up, or loads them in
 * place. The last cases also call the shop tiers and the milestones' arithmetic directly, without
 * a window.
 */
#include "devserver/wire/GachaWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/LoopActivityWire.h"
#include "devserver/wire/PushGiftWire.h"
#include "devserver/wire/ShopWire.h"
#include "game/features/activities/NetLoopActivity.h"
#include "game/features/lobby/NetPushGift.h"
#include "game/features/lobby/NetShop.h"
#include "game/guides/ADPushManager.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/LoopActivityMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/LoopActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tables/LoopActivityExchange.h"
#include "game/tables/LoopActivityGachatotal.h"
#include "game/tables/MainMenu.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/event/LoopActivityGacha.h"
#include "game/ui/event/LoopActivityPages.h"
#include "game/ui/offers/LoopPushWindows.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/UIColorEffect.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "support/game/Tables.h"

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

// At a zone of 0 this moment falls at 08:00, since 1 800 000 000 leaves 28 800 seconds over whole
// days. The countdown to the day's end rests on that, so another value here changes the texts
// expected below.
constexpr int32_t kNow = 1'800'000'000;
// The item that the trades and the ten draws ask for, shown to the player as "Festival token".
constexpr int32_t kToken = 3502;
/// A gain of items that no tip announces.
constexpr int8_t kQuietGain = static_cast<int8_t>(Wire::ItemChangeType::Gacha);
const std::string kWindow = "LoopActivityWindow";
// Ends in a slash so that a page's name can follow directly, while kWindow has none.
const std::string kPages = "LoopActivityWindow/Pages/";

/// The sample's lantern festival: tabs of boxes, tasks, trades and goods, in that order of their sort; a board of six
/// lanterns a level; a daily login task, and battle tasks that lead to the campaign.
class LoopActivityWindows : public Testing::BattleWindowTest {
protected:
    // Set-up lives in Start, not in the constructor, because a case that restarts the client with
    // other tables has to run it a second time.
    LoopActivityWindows() { Start(); }
    ~LoopActivityWindows() override
    {
        // In the reverse order of their creation in Start, and before the base fixture takes down
        // the rest.
        NetShop::Destroy();
        NetLoopActivity::Destroy();
    }

    // Must run before StartRound: the round's message is of use only once NetLoopActivity exists.
    // After RestartWith the order is Connect, Start, StartRound.
    void Start()
    {
        NetLoopActivity::Create();
        NetShop::Create();
        // For the backgrounds and the banners.
        SceneObjectPool::sharedInstance();
        // Zone and clock are pinned together, so that the texts of time left come out the same on
        // any machine.
        GameTime::SetTimeZone(0);
        GameTime::SetServerTime(kNow);
    }

    // The end is counted from kNow and not from the clock as it stands, so a case that has moved
    // the clock gets a shorter round than it asks for. The default of 3600 seconds reads as "1h
    // 0m".
    void StartRound(int32_t secondsLeft = 3600)
    {
        Receive(Wire::G2U_LoopActivityInfo{.loop = 1, .endTime = kNow + secondsLeft});
    }
    // Tabs count from 1, and the window opens on the first by itself, so only the later ones need
    // a tap. Cases that call this in a loop close the window at the end of each pass, so that the
    // page is built anew from the latest message.
    void OpenTab(int32_t tab)
    {
        Open(WindowIDsStatic::LoopActivityWindow());
        if (tab > 1) {
            Tap(kWindow + "/TabList/#" + std::to_string(tab));
        }
    }
};

// With no round known there are no tabs to build, so the window asks the server and waits. The
// answer fills the window that is already open, with no need to open it again.
TEST_F(LoopActivityWindows, OpenedBeforeTheRoundIsKnownItAsksOnceAndOpensTheFirstTabWhenTold)
{
    Open(WindowIDsStatic::LoopActivityWindow());
    EXPECT_EQ(TakeSent<Wire::U2G_LoopActivityInfo>().size(), 1U);
    EXPECT_FALSE(Exists(kWindow + "/TabList/#1"));
    StartRound();
    Settle();
    EXPECT_EQ(TextOf(kWindow + "/TabList/#1/LabelOn"), "Lanterns");
    EXPECT_EQ(TextOf(kWindow + "/TabList/#4/LabelOff"), "Shop");
    // Row 6 is the last lantern of a level, so its presence shows that the board was filled to the
    // end.
    EXPECT_TRUE(Exists(kPages + "ActivityBox/BoxRewardList/#6"));
    EXPECT_FALSE(Exists(kPages + "ActivityTask"));
    EXPECT_EQ(TextOf(kPages + "ActivityBox/Head/Time"), "Time left: 1h 0m");
    Tap(kWindow + "/TabList/#2");
    EXPECT_TRUE(Exists(kPages + "ActivityTask"));
    EXPECT_FALSE(Exists(kPages + "ActivityBox")) << "one page at a time";
    // The single request was taken above. An empty list here means that neither the round's
    // arrival nor the change of tab asked for it a second time.
    EXPECT_TRUE(TakeSent<Wire::U2G_LoopActivityInfo>().empty());
}

// The end and the clock are both plain moments, so their difference is 3600 seconds in each zone.
// Were the zone applied to only one of them, the pass at +8 hours would be out by 8 hours and the
// one at -5 by 5.
TEST_F(LoopActivityWindows, TheRoundsEndIsAMomentWhateverTheZoneOfTheServersDays)
{
    for (const int32_t zone : {0, 8 * 3600, -5 * 3600}) {
        SCOPED_TRACE(zone);
        GameTime::SetTimeZone(zone);
        // Set anew in each pass, so that the end which StartRound counts from kNow lies a full
        // hour ahead again.
        GameTime::SetServerTime(kNow);
        StartRound();
        OpenTab(1);
        EXPECT_EQ(TextOf(kPages + "ActivityBox/Head/Time"), "Time left: 1h 0m");
        // Each window is closed after its text is read, so the next pass reads a text made under
        // its own zone.
        manager->Close(WindowIDsStatic::LoopActivityWindow());
        Open(WindowIDsStatic::LoopActivityWindow1());
        EXPECT_EQ(TextOf("LoopActivityWindow1/LeftTime"), "Ends in 1h 0m");
        manager->Close(WindowIDsStatic::LoopActivityWindow1());
        Settle();
    }
}

// The round lasts two seconds. After one it is still under way and the window has to stay; once
// the clock stands at the end itself, no later second is needed for it to close.
TEST_F(LoopActivityWindows, TheWindowClosesItselfOnceTheRoundEnds)
{
    StartRound(2);
    OpenTab(1);
    RunSeconds(1);
    EXPECT_TRUE(WindowIDsStatic::LoopActivityWindow()->windowInstance()->IsOpen());
    GameTime::SetServerTime(kNow + 2);
    // A tenth of a second is all the window gets to notice that the round is over.
    RunSeconds(0.1);
    EXPECT_FALSE(WindowIDsStatic::LoopActivityWindow()->windowInstance()->IsOpen());
}

// A round of no length is over at the moment it is announced. The windows open all the same and
// close when their time open first comes to a whole second, not on the frame of opening.
TEST_F(LoopActivityWindows, AWindowOpenedAfterTheRoundsEndClosesOnTheFrameThatBringsItsFirstSecond)
{
    StartRound(0);
    for (const Ref<WindowID>& id : {WindowIDsStatic::LoopActivityWindow(), WindowIDsStatic::LoopActivityWindow1(),
                                    WindowIDsStatic::LoopActivityWindow2()}) {
        SCOPED_TRACE(id->name());
        // Opened through the manager and not the fixture's helper, since the count of four frames
        // holds only if no frame has run between the opening and the loop.
        manager->Open(id);
        const Ref<Window> window = id->windowInstance();
        // Quarter seconds sum exactly: the fourth frame brings the time open to one second, the third falls short.
        int32_t frames = 0;
        // The bound of eight ends the loop for a window that stays open, and the count below then
        // fails instead of the run hanging.
        while (window->IsOpen() && frames < 8) {
            runtime->RunFrame(0.25);
            ++frames;
        }
        EXPECT_EQ(frames, 4);
        Settle();
    }
}

// Follows a level from its big prize to the next level: a lantern is opened, its result brings up
// the prize's window, a reward is chosen from those that the level allows, and the server's
// acceptance closes the choice and lays out a new board.
TEST_F(LoopActivityWindows, TheBigPrizeMarksItsBoxAndTheChoiceOffersTheLevelsReached)
{
    StartRound();
    // Positions and elements count from 0 on the wire and rows count from 1 on the board: position
    // 4 is row 5, already open and holding element 2.
    Receive(Wire::G2U_LoopActivityBoxInfo{.level = 1, .box = {{.pos = 4, .index = 2}}});
    OpenTab(1);
    const std::string board = kPages + "ActivityBox/BoxRewardList/";
    EXPECT_FALSE(Exists(board + "#5/BoxBg"));
    EXPECT_EQ(TextOf(board + "#5/Num"), "20") << "the element that the box held";
    Tap(board + "#2");
    // Row 2 is asked for as position 1. Nothing on the board changes until the server's result
    // arrives.
    EXPECT_EQ(TakeSent<Wire::U2G_LoopActivityBoxOpen>().at(0).pos, 1);

    // A result of 1 tells that the lantern held the big prize. It is a success like 0, not a
    // refusal, which would be negative.
    Receive(Wire::G2U_LoopActivityBoxOpenResult{.cfgId = 1, .pos = 1, .index = 0, .result = 1});
    Settle();
    EXPECT_TRUE(Exists("ActivityBigRewardTipsWindow"));
    EXPECT_TRUE(Exists(board + "#2/Vip"));
    EXPECT_FALSE(Exists(board + "#5/Vip")) << "only the last box opened";
    // The mark stays on the button because the level's reward has been won but not yet claimed.
    EXPECT_TRUE(Exists(kPages + "ActivityBox/BtnSelectReward/Pending"));
    Tap("ActivityBigRewardTipsWindow/BtnClose");

    Tap(kPages + "ActivityBox/BtnSelectReward");
    const std::string choice = "ActivityBoxSelectRevardWindow/RewardList/";
    EXPECT_EQ(TextOf("ActivityBoxSelectRevardWindow/Ribbon/Title"), "Choose your reward");
    EXPECT_TRUE(Exists(choice + "#3/lock"));
    // The level is still 1, so a reward that opens at level 2 is listed but cannot be taken.
    EXPECT_EQ(TextOf(choice + "#3/layer"), "Opens at level 2");
    Tap("ActivityBoxSelectRevardWindow/BtnGet");
    EXPECT_EQ(log.Take("Choose a reward first"), 1) << "said, not only refused";
    // Tapping the locked row must leave nothing chosen, or the next tap on the button would claim
    // a reward that the level does not allow.
    Tap(choice + "#3");
    EXPECT_FALSE(Exists(choice + "#3/select")) << "a locked reward is not chosen";
    Tap(choice + "#2");
    EXPECT_TRUE(Exists(choice + "#2/select"));
    Tap("ActivityBoxSelectRevardWindow/BtnGet");
    const auto claims = TakeSent<Wire::U2G_LoopActivityBoxReward>();
    // The button has been tapped twice by now, yet only one claim went out: the first tap, with
    // nothing chosen, sent none.
    ASSERT_EQ(claims.size(), 1U);
    EXPECT_EQ(claims[0].cfgId, 1);
    // The second row is claimed as index 1, since rewards too count from 0 on the wire.
    EXPECT_EQ(claims[0].index, 1);

    // Only this acceptance moves the level on. Sending the claim leaves the board and the choice
    // as they were.
    Receive(Wire::G2U_LoopActivityBoxRewardResult{.cfgId = 1, .index = 1, .result = 0});
    Settle();
    EXPECT_FALSE(Exists("ActivityBoxSelectRevardWindow"));
    EXPECT_EQ(TextOf(kPages + "ActivityBox/Layer"), "Level 2");
    // The new level's board starts with its lanterns closed: row 2 has its cover back and has lost
    // the big prize's mark.
    EXPECT_TRUE(Exists(board + "#2/BoxBg"));
    EXPECT_FALSE(Exists(board + "#2/Vip"));
}

// The first reward has index 0, the value most easily mistaken for "nothing chosen". The choice
// has to keep the two apart, so that this claim is sent and no tip asks for a choice.
TEST_F(LoopActivityWindows, TheFirstRewardOfTheChoiceIsClaimedLikeAnyOther)
{
    StartRound();
    Receive(Wire::G2U_LoopActivityBoxInfo{.level = 1, .box = {{.pos = 4, .index = 2}}});
    OpenTab(1);
    Tap(kPages + "ActivityBox/BoxRewardList/#2");
    Receive(Wire::G2U_LoopActivityBoxOpenResult{.cfgId = 1, .pos = 1, .index = 0, .result = 1});
    Settle();
    Tap("ActivityBigRewardTipsWindow/BtnClose");
    Tap(kPages + "ActivityBox/BtnSelectReward");
    Tap("ActivityBoxSelectRevardWindow/RewardList/#1");
    Tap("ActivityBoxSelectRevardWindow/BtnGet");
    const auto claims = TakeSent<Wire::U2G_LoopActivityBoxReward>();
    ASSERT_EQ(claims.size(), 1U);
    EXPECT_EQ(claims[0].index, 0);
    EXPECT_EQ(log.Take("Choose a reward first"), 0);
}

// The same button opens the same window before and after the big prize. Before it, the window is
// only a list to look at: another title and no button to claim with.
TEST_F(LoopActivityWindows, TheBoardShowsTheKeysHeldTheTimeLeftAndWithoutTheBigPrizeOnlyTheLevelsRewards)
{
    // Ninety seconds show as "1m 30s"; with less than an hour left the text goes down to seconds.
    StartRound(90);
    Receive(Wire::G2U_ItemList{.list = {{.cfgId = 3501, .num = 3}}});
    Receive(Wire::G2U_LoopActivityBoxInfo{.level = 1, .box = {{.pos = 4, .index = 2}}});
    OpenTab(1);
    EXPECT_EQ(TextOf(kPages + "ActivityBox/Key/KeyText"), "3") << "the lantern keys held";
    EXPECT_EQ(TextOf(kPages + "ActivityBox/Head/Time"), "Time left: 1m 30s");
    Tap(kPages + "ActivityBox/BtnSelectReward");
    EXPECT_EQ(TextOf("ActivityBoxSelectRevardWindow/Ribbon/Title"), "The levels' rewards");
    EXPECT_FALSE(Exists("ActivityBoxSelectRevardWindow/BtnGet")) << "nothing to choose before the big prize";
}

// The server's refusals come as negative results, each with its own tip, and must leave the client
// where it stood: the lantern closed, the choice open and the level unchanged.
TEST_F(LoopActivityWindows, ARefusedLanternSaysWhyAndStaysUnlitAndARefusedRewardKeepsTheChoiceOpen)
{
    StartRound();
    Receive(Wire::G2U_LoopActivityBoxInfo{.level = 1, .box = {{.pos = 4, .index = 2}}});
    OpenTab(1);
    const std::string board = kPages + "ActivityBox/BoxRewardList/";
    // The result is the code as the wire carries it, and the tip is the text the player should see
    // for it.
    struct Case {
        int8_t result;
        std::string_view tip;
    };
    for (const Case c : {Case{-1, "That lantern is not in the festival"}, Case{-5, "That lantern is lit already"},
                         Case{-9, "Not enough lantern keys"}}) {
        SCOPED_TRACE(c.tip);
        Tap(board + "#2");
        // Asserted in each pass, as it also shows that the refusal before has left the lantern
        // free to be tapped and asked for again.
        ASSERT_EQ(TakeSent<Wire::U2G_LoopActivityBoxOpen>().size(), 1U);
        Receive(Wire::G2U_LoopActivityBoxOpenResult{.cfgId = 1, .pos = 1, .index = 0, .result = c.result});
        Settle();
        // Exactly one line: a refusal told twice would fail here just as one not told at all.
        EXPECT_EQ(log.Take(fmt::format("[Tips]: {}", c.tip)), 1);
        EXPECT_TRUE(Exists(board + "#2/BoxBg")) << "still closed";
        EXPECT_FALSE(Exists("ActivityBigRewardTipsWindow"));
    }

    // The lantern refused three times opens in the end, which is needed to reach the choice of
    // rewards.
    Tap(board + "#2");
    Receive(Wire::G2U_LoopActivityBoxOpenResult{.cfgId = 1, .pos = 1, .index = 0, .result = 1});
    Settle();
    Tap("ActivityBigRewardTipsWindow/BtnClose");
    Tap(kPages + "ActivityBox/BtnSelectReward");
    Tap("ActivityBoxSelectRevardWindow/RewardList/#2");
    // The reward is chosen once, before the loop, and not tapped again. Each pass therefore claims
    // with the choice that survived the refusal before it.
    for (const Case c : {Case{-2, "The festival has moved on"}, Case{-6, "The bag is full"},
                         Case{-11, "The reward cannot be claimed now"}}) {
        SCOPED_TRACE(c.tip);
        Tap("ActivityBoxSelectRevardWindow/BtnGet");
        ASSERT_EQ(TakeSent<Wire::U2G_LoopActivityBoxReward>().size(), 1U);
        Receive(Wire::G2U_LoopActivityBoxRewardResult{.cfgId = 1, .index = 1, .result = c.result});
        Settle();
        EXPECT_EQ(log.Take(fmt::format("[Tips]: {}", c.tip)), 1);
        EXPECT_TRUE(Exists("ActivityBoxSelectRevardWindow/RewardList/#2/select")) << "the choice stays to try again";
        // A refused claim must not count as the level's end, so the board stays at level 1.
        EXPECT_EQ(TextOf(kPages + "ActivityBox/Layer"), "Level 1");
    }
}

// No tokens are held here, so the client refuses the draw by itself and sends nothing. The shop
// then opens inside the draws page instead of replacing it, which is why its path starts with that
// of the draws and why going back needs no change of tab.
TEST_F(LoopActivityWindows, ADrawNotPaidForSaysWhatIsShortAndOpensTheFestivalsShopOverTheDrawsUntilItsBack)
{
    StartRound();
    OpenTab(5);
    const std::string draws = kPages + "ActivityGacha/";
    const std::string shop = draws + "EmbeddedShop/ActivityShop";
    ASSERT_TRUE(Exists(draws + "Gachas/#1/Panel/BtnBuyTen"));
    EXPECT_FALSE(Exists(shop));
    Tap(draws + "Gachas/#1/Panel/BtnBuyTen");
    EXPECT_EQ(log.Take("[Tips]: Not enough Festival token"), 1);
    // The shortage is found before anything is asked of the server, so no request may be left
    // behind by the tap.
    EXPECT_TRUE(TakeSent<Wire::U2G_GachaLottery>().empty());
    EXPECT_EQ(TextOf(shop + "/ShopgoodsList/#1/TxtDes"), "Pouch of tokens") << "the festival's goods, over the draws";
    EXPECT_TRUE(Exists(shop + "/Back"));
    EXPECT_TRUE(Exists(draws + "Gachas/#1")) << "the draws stay beneath";
    Tap(shop + "/Back/BtnBack");
    EXPECT_FALSE(Exists(shop));
    EXPECT_TRUE(Exists(draws + "Gachas/#1/Panel/BtnBuyTen"));
}

// Rows are ordered by state and not by the table alone: to claim, then under way, then claimed.
// Each pair in the message is a task and its progress, where -1 stands for claimed.
TEST_F(LoopActivityWindows, TasksToClaimComeFirstAndShowTheirTargetOnceReached)
{
    StartRound();
    // At exactly its target a task is to claim, and comes before one under way that the table lists first.
    Receive(Wire::G2U_LoopActivityTaskInfo{.list = {{1001, -1}, {1002, 1}, {1003, 20}}});
    OpenTab(2);
    const std::string tasks = kPages + "ActivityTask/TaskList/";
    // The count hangs on the text by a no-break space, so that a line never breaks between them.
    // Text compared here has to carry the same character.
    EXPECT_EQ(TextOf(tasks + "#1/TaskDes"), "Fight 20 campaign battles\u00A0(20/20)");
    EXPECT_TRUE(Exists(tasks + "#1/BtnGet"));

    // Progress past the target is cut to it in the text: 25 of 20 still shows as "(20/20)".
    Receive(Wire::G2U_LoopActivityTaskInfo{.list = {{1001, -1}, {1002, 1}, {1003, 25}}});
    Settle();
    EXPECT_EQ(TextOf(tasks + "#1/TaskDes"), "Fight 20 campaign battles\u00A0(20/20)");
    EXPECT_TRUE(Exists(tasks + "#1/BtnGet"));
    EXPECT_FALSE(Exists(tasks + "#1/BtnGo"));
    EXPECT_EQ(TextOf(tasks + "#2/TaskDes"), "Fight 3 campaign battles\u00A0(1/3)");
    EXPECT_TRUE(Exists(tasks + "#2/BtnGo"));
    // The -1 of a claimed task is a mark, not a progress, so it must not appear in the count.
    EXPECT_EQ(TextOf(tasks + "#3/TaskDes"), "Log in\u00A0(1/1)") << "a claimed task shows its target";
    EXPECT_TRUE(Exists(tasks + "#3/Got"));
    EXPECT_FALSE(Exists(tasks + "#3/BtnGet"));
    EXPECT_EQ(TextOf(tasks + "#1/RewardList/#3/Num"), "20");
    // The page's first task in the table's order is the daily one.
    EXPECT_TRUE(Exists(kPages + "ActivityTask/Refresh/RefreshTime"));

    Tap(tasks + "#1/BtnGet");
    EXPECT_EQ(TakeSent<Wire::U2G_LoopActivityTaskGet>().at(0).cfgId, 1003);
    Receive(Wire::G2U_LoopActivityTaskGetResult{.cfgId = 1003, .result = 0});
    Settle();
    // Task 1003 has gone from the rows to claim to the claimed ones, so the task under way moves
    // up from row 2 to row 1 without the page being opened again.
    EXPECT_EQ(TextOf(tasks + "#1/TaskDes"), "Fight 3 campaign battles\u00A0(1/3)");
    EXPECT_TRUE(Exists(tasks + "#3/Got"));
}

// Only the middle task's progress changes, so its row shows the order at work. At 2 it stays
// second among three under way; at 3 and beyond it rises to the first; at -1 it falls to the
// third.
TEST_F(LoopActivityWindows, ATaskOffersItsClaimFromItsTargetOnAndItsMarkAloneOnceClaimed)
{
    StartRound();
    // The battles' task of three, beside two under way: claimable first, then under way, then claimed.
    const struct {
        int32_t progress, place;
        std::string_view count;
        bool go, claim, got;
    } cases[] = {{2, 2, "(2/3)", true, false, false},
                 {3, 1, "(3/3)", false, true, false},
                 {4, 1, "(3/3)", false, true, false},
                 {-1, 3, "(3/3)", false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        Receive(Wire::G2U_LoopActivityTaskInfo{.list = {{1001, 0}, {1002, c.progress}, {1003, 0}}});
        // The page is opened after the message in each pass, so it is sorted from the new progress
        // as it is built.
        OpenTab(2);
        const std::string row = kPages + "ActivityTask/TaskList/#" + std::to_string(c.place) + "/";
        // The start of the text tells that the row found is the task of three battles and not its
        // neighbour of twenty; the end tells the count. The text itself is printed if that fails.
        EXPECT_TRUE(TextOf(row + "TaskDes").starts_with("Fight 3 ")) << TextOf(row + "TaskDes");
        EXPECT_TRUE(TextOf(row + "TaskDes").ends_with(c.count));
        EXPECT_EQ(Exists(row + "BtnGo"), c.go);
        EXPECT_EQ(Exists(row + "BtnGet"), c.claim);
        EXPECT_EQ(Exists(row + "Got"), c.got);
        manager->Close(WindowIDsStatic::LoopActivityWindow());
        Settle();
    }
}

// A menu id of 0 means that there is nowhere to go, while 1 is a menu like the others. The button
// to go therefore depends on the id and on the target not being reached, and a progress of 0 does
// not hide it.
TEST_F(LoopActivityWindows, ATaskUnderWayLeadsOnFromNoProgressOnlyWhenItNamesAMenu)
{
    // Three battles' tasks of three: one names no menu, one the first menu there is, one the campaign's.
    RestartWith({}, {{"LoopActivityTask", "id,loop_id,show_id,cond_id,menu_id,type,item_1,item_1_num\n"
                                          "1001,1,102,103,0,0,3501,4\n1002,1,102,103,1,0,3501,4\n"
                                          "1003,1,102,103,100001,0,3501,4\n"}});
    // The tables take effect through a restart, after which the connection, the singletons with
    // the clock, and the round are set up again in this order.
    Connect();
    Start();
    StartRound();
    struct Case {
        int32_t progress;
        bool go;
    };
    // The three tasks share one progress in each pass, so they fall into the same group and keep
    // the table's order: rows 1 to 3 are tasks 1001 to 1003 throughout.
    for (const Case c : {Case{0, true}, Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.progress);
        Receive(Wire::G2U_LoopActivityTaskInfo{.list = {{1001, c.progress}, {1002, c.progress}, {1003, c.progress}}});
        OpenTab(2);
        const std::string tasks = kPages + "ActivityTask/TaskList/";
        EXPECT_FALSE(Exists(tasks + "#1/BtnGo")) << "no menu";
        EXPECT_EQ(Exists(tasks + "#2/BtnGo"), c.go);
        EXPECT_EQ(Exists(tasks + "#3/BtnGo"), c.go);
        // The claim does not depend on a menu: at 3 of 3 the task that leads nowhere offers it
        // too.
        EXPECT_EQ(Exists(tasks + "#1/BtnGet"), !c.go);
        manager->Close(WindowIDsStatic::LoopActivityWindow());
        Settle();
    }
}

// Two countdowns stand on one page and must not be mixed up: the head's runs to the end of the
// round, the other to the end of the server's day, when the daily task starts again.
TEST_F(LoopActivityWindows, TheTasksPageCountsDownToTheDaysEndBesideTheFestivalsOwnEnd)
{
    // 08:00 on the server's clock, the festival over in three days and five hours.
    StartRound(3 * 86'400 + 5 * 3600);
    Receive(Wire::G2U_LoopActivityTaskInfo{.list = {{1001, 0}}});
    OpenTab(2);
    EXPECT_EQ(TextOf(kPages + "ActivityTask/Head/Time"), "Time left: 3d 5h");
    // From 08:00 to midnight: 86 400 - 28 800 = 57 600 seconds, which is 16 hours.
    EXPECT_EQ(TextOf(kPages + "ActivityTask/Refresh/RefreshTime"), "Resets in 16h 0m");
}

// Being open and being payable are two questions. The first looks at what has been spent on trades
// this round, the second at what is held now, and the red point needs each cost of the trade to be
// covered.
TEST_F(LoopActivityWindows, ATradeLightsOnlyWhileEachOfItsCostsIsHeld)
{
    RedPointSystem::sharedInstance().Init();
    StartRound();
    // 300 tokens spent and 300 held, and no gold: the last trade, for 300 tokens and 1000 gold, is open but unpaid.
    Receive(Wire::G2U_LoopActivityExchangeInfo{.info = {{1, 0}}, .item = {{kToken, 300}}});
    // The tokens held come by a message of their own, apart from the tokens spent above, with a
    // reason that raises no tip.
    Receive(Wire::G2U_ItemChange{.changeList = {{kToken, 300}}, .reason = kQuietGain});
    OpenTab(3);
    const std::string trades = kPages + "ActivityExchange/ItemList/";
    EXPECT_TRUE(Exists(trades + "#1/BtnExchange/RedPoint")) << "50 tokens, held";
    // The 300 tokens spent meet its condition exactly, so the lock is gone and only the gold keeps
    // the red point away.
    EXPECT_FALSE(Exists(trades + "#4/Unlock"));
    EXPECT_FALSE(Exists(trades + "#4/BtnExchange/RedPoint")) << "its gold is not held";
}

TEST_F(LoopActivityWindows, TradesUnlockByTheTokensSpentAndStopAtTheirLimit)
{
    // As at login, before the window registers its tabs' badges.
    RedPointSystem::sharedInstance().Init();
    StartRound();
    // The pair under info is a trade and the times it was used, here the second trade at its limit
    // of three. The pair under item is a token and the amount spent, which decides what is
    // unlocked.
    Receive(Wire::G2U_LoopActivityExchangeInfo{.info = {{2, 3}}, .item = {{kToken, 120}}});
    OpenTab(3);
    const std::string trades = kPages + "ActivityExchange/ItemList/";
    EXPECT_EQ(TextOf(trades + "#2/TxtDes"), "Left: 0");
    // The first trade gives 1000 gold for 50 tokens.
    EXPECT_EQ(TextOf(trades + "#1/GetItemList/#1/Num"), "1000");
    EXPECT_EQ(TextOf(trades + "#1/CostItemList/#1/Num"), "50");
    EXPECT_FALSE(Exists(trades + "#2/BtnExchange/RedPoint"));
    // The button still takes a tap once the trade is used up: it answers with a reason and sends
    // nothing to the server.
    Tap(trades + "#2/BtnExchange");
    EXPECT_TRUE(TakeSent<Wire::U2G_LoopActivityExchange>().empty()) << "used up";
    EXPECT_EQ(log.Take("None of this exchange is left"), 1) << "and says so";
    EXPECT_FALSE(Exists(trades + "#3/Unlock")) << "100 of 120 spent";
    // The tip names what is still missing and not the whole condition: 300 asked less 120 spent
    // leaves 180.
    EXPECT_EQ(TextOf(trades + "#4/TxtUnlockTips"), "Spend first: Festival token ×180");
    // An empty text is how a trade says that nothing is missing; the third asks for 100 and 120
    // have been spent.
    EXPECT_EQ(LoopExchangeItem::MissingUnlock(*DBConfig::LoopActivityExchange::Get(3)), "");
    // A trade stands in colour while it is open and not used up, whether or not its costs are held.
    for (const auto [trade, greyed] :
         {std::pair{1, false}, std::pair{2, true}, std::pair{3, false}, std::pair{4, true}}) {
        // A factor of 1 turns the button grey and 0 leaves its colours. The second trade is grey
        // because it is used up, the fourth because it is locked.
        EXPECT_EQ(Get<UIColorEffect>(trades + "#" + std::to_string(trade) + "/BtnExchange")->colorFactor(),
                  greyed ? 1.0F : 0.0F)
            << trade;
    }
    // Each cost item once: tokens, then the gold of the last trade.
    EXPECT_TRUE(Exists(kPages + "ActivityExchange/CostItemList/#2"));
    EXPECT_FALSE(Exists(kPages + "ActivityExchange/CostItemList/#3"));
    // This trade is open and has uses left, but no tokens are held yet. The lack of materials is
    // therefore the one reason left to refuse it.
    Tap(trades + "#1/BtnExchange");
    EXPECT_EQ(log.Take("Not enough materials"), 1);
    EXPECT_TRUE(TakeSent<Wire::U2G_LoopActivityExchange>().empty());

    // The trades' tab lights once the first trade's 50 tokens are held.
    const std::string badge = kWindow + "/TabList/#3/RedPoint/RedPointObjs/News";
    // Badges change only when the queue of their updates is worked off, so it is drained before
    // each look, also where no badge is expected.
    DrainBadges();
    EXPECT_FALSE(Exists(badge));
    // One token short of the first trade's cost, which must not light the tab.
    Receive(Wire::G2U_ItemChange{.changeList = {{kToken, 49}}, .reason = kQuietGain});
    DrainBadges();
    EXPECT_FALSE(Exists(badge));
    Receive(Wire::G2U_ItemChange{.changeList = {{kToken, 50}}, .reason = kQuietGain});
    DrainBadges();
    EXPECT_TRUE(Exists(badge));
}

// Each condition is reckoned apart. With 60 tokens and 20 gold spent, 100 - 60 = 40 and 50 - 20 =
// 30 are left, and the lock goes only when both come to nothing.
TEST_F(LoopActivityWindows, ATradeLockedByTwoSpendsTellsWhatIsLeftOfEachUntilBothAreMet)
{
    // The one trade opens once 100 tokens and 50 gold have been spent on trades this round.
    RestartWith({}, {{"LoopActivityExchange", "id,loop_id,show_id,cost_item,get_item,limit_num,unlock\n"
                                              "1,1,103,3502 50,202 20,0,3502 100; 201 50\n"}});
    Connect();
    Start();
    StartRound();
    // Both amounts are what has been spent on trades, not what is held. An empty tip stands for a
    // trade that is open.
    struct Case {
        int32_t tokens, gold;
        std::string_view tips;
    };
    // An item whose condition is met stays in the tip as ×0 while the other is short, and 120
    // spent of 100 does not show as -20. The last row meets both amounts exactly, which is enough.
    const Case cases[] = {
        {60, 20, "Spend first: Festival token ×40, Gold ×30"},
        {120, 20, "Spend first: Festival token ×0, Gold ×30"},
        {99, 50, "Spend first: Festival token ×1, Gold ×0"},
        {100, 50, ""},
    };
    const std::string trade = kPages + "ActivityExchange/ItemList/#1/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tips);
        Receive(Wire::G2U_LoopActivityExchangeInfo{.info = {{1, 0}}, .item = {{kToken, c.tokens}, {201, c.gold}}});
        OpenTab(3);
        EXPECT_EQ(Exists(trade + "Unlock"), !c.tips.empty());
        if (!c.tips.empty()) {
            EXPECT_EQ(TextOf(trade + "TxtUnlockTips"), c.tips);
        }
        manager->Close(WindowIDsStatic::LoopActivityWindow());
        Settle();
    }
}

// One count of purchases decides the tier, as the takes are used up in a fixed order: free ones
// first, then those for an advert, then the paid ones.
TEST_F(LoopActivityWindows, AGoodsPassesThroughItsFreeAdvertAndPaidTiersToSoldOut)
{
    const struct {
        int32_t bought;
        LoopShopTier::Kind kind;
        int32_t left;
    } cases[] = {{0, LoopShopTier::Free, 6},   {1, LoopShopTier::Advert, 5}, {2, LoopShopTier::Advert, 4},
                 {3, LoopShopTier::Paid, 3},   {5, LoopShopTier::Paid, 1},   {6, LoopShopTier::SoldOut, 0},
                 {9, LoopShopTier::SoldOut, 0}};
    for (const auto& c : cases) {
        // One free take, two for adverts and three paid make six. After 2 bought, the third take
        // is still an advert's and 6 - 2 = 4 are left; after 9, more than there are, the rest is 0
        // and not negative.
        const LoopShopTier tier = LoopShopTier::Of(c.bought, 1, 2, 3);
        EXPECT_EQ(tier.kind, c.kind) << c.bought;
        EXPECT_EQ(tier.left, c.left) << c.bought;
    }
    // A goods with no takes of any sort is sold out from the start and not free.
    EXPECT_EQ(LoopShopTier::Of(0, 0, 0, 0).kind, LoopShopTier::SoldOut);

    StartRound();
    // Goods 9701 has used all of its six takes and 9702 one, so 9701 gives up its place at the
    // head of the list and goes behind those that can still be had.
    Receive(Wire::G2U_ShopGoodsInfo{.normal = {{.cfgId = 9701, .buyCount = 6}, {.cfgId = 9702, .buyCount = 1}}});
    OpenTab(4);
    const std::string goods = kPages + "ActivityShop/ShopgoodsList/";
    EXPECT_EQ(TextOf(goods + "#1/TxtDes"), "Bundle of keys");
    EXPECT_TRUE(Exists(goods + "#1/BtnBuy"));
    EXPECT_EQ(TextOf(goods + "#1/TxtCount"), "Left: 5");
    EXPECT_EQ(TextOf(goods + "#3/TxtDes"), "Pouch of tokens") << "sold out goes last";
    EXPECT_TRUE(Exists(goods + "#3/BtnReceived"));
    EXPECT_EQ(TextOf(goods + "#3/TxtCount"), "");

    // The pouch's discount and its price struck through speak of its price: beside a free take or a video's they
    // stand nowhere.
    for (const auto [bought, priced] : {std::pair{0, false}, std::pair{1, false}, std::pair{3, true}}) {
        SCOPED_TRACE(bought);
        // A lower count than before puts the pouch back on sale, and so back into the first row.
        // At 3 its free take and both adverts are used, and the price begins to matter.
        Receive(Wire::G2U_ShopGoodsInfo{.normal = {{.cfgId = 9701, .buyCount = static_cast<uint16_t>(bought)}}});
        // As a purchase tells the page.
        Sig().LoopActivity.ShopBuy.Raise();
        Settle();
        EXPECT_EQ(TextOf(goods + "#1/TxtDes"), "Pouch of tokens");
        EXPECT_EQ(Exists(goods + "#1/_discountTag"), priced);
        EXPECT_EQ(Exists(goods + "#1/OriginalPrice"), priced);
        EXPECT_FALSE(Exists(goods + "#1/BtnReceived")) << "takes are left";
    }
}

// The old price is shown when it is more than nothing, with no regard to whether it is above the
// present one: 1 is struck through beside a price of 30, while 0 leaves no mark at all.
TEST_F(LoopActivityWindows, APaidGoodsStrikesThroughAnOldPriceOfOneAndNoneOfNothing)
{
    RestartWith({}, {{"Shop", "id,type,hide,order,name,drop,free_num,ad_num,cost_num,cost_type,cost_value,"
                              "show_cost_value,discount,ad_CD\n"
                              "9701,11,1,1,3970031,9701,1,2,3,202,30,1,3970041,0\n"
                              "9702,11,1,2,3970032,9702,0,1,5,202,20,0,,0\n"}});
    Connect();
    Start();
    StartRound();
    // Both past their free and advert takes.
    Receive(Wire::G2U_ShopGoodsInfo{.normal = {{.cfgId = 9701, .buyCount = 3}, {.cfgId = 9702, .buyCount = 1}}});
    OpenTab(4);
    const std::string goods = kPages + "ActivityShop/ShopgoodsList/";
    ASSERT_EQ(TextOf(goods + "#1/TxtDes"), "Pouch of tokens");
    EXPECT_TRUE(Exists(goods + "#1/BtnBuy"));
    EXPECT_EQ(TextOf(goods + "#1/OriginalPrice"), "1");
    EXPECT_TRUE(Exists(goods + "#2/BtnBuy"));
    EXPECT_FALSE(Exists(goods + "#2/OriginalPrice"));
}

// The same goods is taken in three ways as its count rises, each with a button of its own, and
// what may stop the take differs: nothing for the free one, a missing video for the advert, too
// few diamonds for the paid one.
TEST_F(LoopActivityWindows, EachTakeOfAGoodsIsAskedForItsOwnWay)
{
    RestartWith({}, {{"Shop", "id,type,hide,order,name,drop,free_num,ad_num,cost_num,cost_type,cost_value,"
                              "show_cost_value,discount,ad_CD\n"
                              "9701,11,1,1,3970031,9701,1,2,3,202,30,1,3970041,0\n"}});
    Connect();
    Start();
    StartRound();
    // One free take, two for a video each, then three at 30 diamonds; no video is ready here.
    struct Case {
        uint16_t bought;
        int32_t diamonds;
        std::string button;
        bool asked;
        std::string tip, lacking;
    };
    // 29 and 30 diamonds stand on either side of the price. A count of 5 is the sixth and last
    // take, which must still be offered.
    const Case cases[] = {
        {0, 0, "BtnFree", true, "", ""},
        {1, 0, "BtnAdv", false, "No advert is ready. Try again later.", ""},
        {3, 29, "BtnBuy", false, "", "Not enough Diamonds"},
        {3, 30, "BtnBuy", true, "", ""},
        {5, 30, "BtnBuy", true, "", ""},
    };
    const std::string goods = kPages + "ActivityShop/ShopgoodsList/#1/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bought);
        Receive(Wire::G2U_ShopGoodsInfo{.normal = {{.cfgId = 9701, .buyCount = c.bought}}});
        Receive(Wire::G2U_ItemList{.list = {{.cfgId = 202, .num = c.diamonds}}});
        OpenTab(4);
        Tap(goods + c.button);
        const auto asked = TakeSent<Wire::U2G_ShopGoodsInfoBuy>();
        // Asserted, not merely expected, because the first element is read below when a request is
        // due.
        ASSERT_EQ(asked.size(), c.asked ? 1U : 0U);
        if (c.asked) {
            EXPECT_EQ(asked[0].cfgId, 9701);
            // One tap asks for a single take, however many are left at that tier.
            EXPECT_EQ(asked[0].count, 1);
        }
        if (!c.tip.empty()) {
            EXPECT_EQ(log.Take(c.tip), 1);
        }
        // Looked at in each case, so that the window of ways to get more is also shown to stay
        // away when the diamonds suffice.
        EXPECT_EQ(Exists("ResGetWayWindow"), !c.lacking.empty());
        if (!c.lacking.empty()) {
            EXPECT_EQ(TextOf("ResGetWayWindow/Ribbon/Title"), c.lacking);
            manager->Close(WindowIDsStatic::ResGetWayWindow());
        }
        manager->Close(WindowIDsStatic::LoopActivityWindow());
        RunSeconds(1);
    }
}

// This window has a menu in place of tabs, and one button that does two things: with a page open
// it returns to the menu, and with the menu showing it closes the window.
TEST_F(LoopActivityWindows, TheWeaponsBackButtonLeavesAnOpenPageBeforeTheWindow)
{
    StartRound();
    const Ref<Window> window = Open(WindowIDsStatic::LoopActivityWindow1());
    EXPECT_EQ(TextOf("LoopActivityWindow1/Name"), "Weapon trials");
    EXPECT_EQ(TextOf("LoopActivityWindow1/LeftTime"), "Ends in 1h 0m");
    EXPECT_EQ(TextOf("LoopActivityWindow1/Menu/#2/Label"), "Armoury");
    EXPECT_EQ(TextOf("LoopActivityWindow1/Menu/#3/Label"), "Draws");
    Tap("LoopActivityWindow1/Menu/#2");
    EXPECT_TRUE(Exists("LoopActivityWindow1/Pages/ActivityShop/ShopgoodsList/#2"));
    // Menu and page take each other's place, so the menu has to be gone while the armoury is open.
    EXPECT_FALSE(Exists("LoopActivityWindow1/Menu"));
    Tap("LoopActivityWindow1/BtnClose");
    EXPECT_TRUE(Exists("LoopActivityWindow1/Menu/#1"));
    EXPECT_FALSE(Exists("LoopActivityWindow1/Pages/ActivityShop"));
    EXPECT_TRUE(window->IsOpen());
    // Exactly thirty minutes are left at this point. The run that follows carries the clock past
    // it and gives the text its next second, so it has to start with 29 minutes.
    GameTime::SetServerTime(kNow + 1800);
    RunSeconds(1.5);
    EXPECT_TRUE(TextOf("LoopActivityWindow1/LeftTime").starts_with("Ends in 29m")) << "it counts down";
    Tap("LoopActivityWindow1/BtnClose");
    EXPECT_FALSE(window->IsOpen());
}

// The banner's name is worked out from the round known when it is asked for, and falls back to one
// that belongs to the window. That is why the same window gives different names as rounds come and
// go, even after it has closed.
TEST_F(LoopActivityWindows, AnOffersBannerIsTheRoundsOrElseItsWindowsOwnAndIsShownOnce)
{
    const Row<DBConfig::MainMenu> weaponMenu = DBConfig::MainMenu::Get(100404);
    // The reference is kept although the window closes at once, because its banner is asked for
    // again when the round is known.
    const Ref<Window> early = Open(WindowIDsStatic::RolePushWindow(), weaponMenu, 2);
    EXPECT_FALSE(early->IsOpen()) << "nothing to advertise before the round is known";

    StartRound();
    EXPECT_EQ(early.As<RolePushWindow>()->BannerName(), "Role_109_PushItem") << "the round has no row of the leader's";
    const Ref<Window> weapon = Open(WindowIDsStatic::WeaponPushWindow(), weaponMenu, 3);
    EXPECT_EQ(weapon.As<WeaponPushWindow>()->BannerName(), "Weapon_Festival_PushItem");
    EXPECT_EQ(TextOf("WeaponPushWindow/Show/#1/_title"), "A blade for the festival");
    // Closed and opened again to see that the banner of the first showing is not left beside the
    // new one.
    weapon.As<UIWindow>()->Close();
    Settle();
    Open(WindowIDsStatic::WeaponPushWindow(), weaponMenu, 3);
    EXPECT_TRUE(Exists("WeaponPushWindow/Show/#1"));
    EXPECT_FALSE(Exists("WeaponPushWindow/Show/#2")) << "the banner replaces the last";
    Tap("WeaponPushWindow/BtnGo");
    EXPECT_FALSE(weapon->IsOpen());
    // The weapon's window opens once the role is five days old.
    log.Take("");

    // A round of another loop, which has no row of the weapon's, shows the window's own banner.
    Receive(Wire::G2U_LoopActivityInfo{.loop = 2, .endTime = kNow + 3600});
    EXPECT_EQ(weapon.As<WeaponPushWindow>()->BannerName(), "Weapon_1_PushItem");
}

// The manager shows one push at a time and keeps the others waiting. Going to the festival drops
// what waits, since another advert would otherwise come up over the place the player has just gone
// to.
TEST_F(LoopActivityWindows, GoOnAFestivalsPushEndsThePushesQueuedBehindIt)
{
    StartRound();
    ADPushManager& pushes = ADPushManager::sharedInstance();
    pushes.IsOn = true;
    // The festival's weapon is shown; its leader waits behind it.
    pushes.Push(3);
    Settle();
    ASSERT_TRUE(Exists("WeaponPushWindow"));
    pushes.Push(2);
    // Time for the second push to appear if it were not held back. Without this check, its absence
    // at the end could simply mean that it was never queued behind the first.
    Settle();
    ASSERT_FALSE(Exists("RolePushWindow"));
    Tap("WeaponPushWindow/BtnGo");
    // Closing a push is the moment when the next one would come up, so half a second is given for
    // that before looking.
    RunSeconds(0.5);
    EXPECT_FALSE(Exists("WeaponPushWindow"));
    EXPECT_FALSE(Exists("RolePushWindow"));
    EXPECT_FALSE(pushes.isPushing);
    log.Take("");
}

// Adds the push gifts' singleton, which Start does not create. Cases here that need other tables
// therefore load them in place and do not restart the client.
class PushGiftWindows : public LoopActivityWindows {
protected:
    // Runs after the base fixture's set-up, and its counterpart before the base's clean-up, so the
    // gifts exist only while the shop does.
    PushGiftWindows() { NetPushGift::Create(); }
    ~PushGiftWindows() override { NetPushGift::Destroy(); }
};

// An offer of two goods, the first bought beforehand. The window has to stay through a purchase of
// something else and through refused attempts, and to close only when the second goods is bought
// as well.
TEST_F(PushGiftWindows, AnOfferWhoseGoodsAreAllBoughtIsTakenUpAndTheWindowCloses)
{
    // The offer's end is a moment, whatever the zone of the server's days.
    GameTime::SetTimeZone(8 * 3600);
    // The time is when the offer was proposed and not when it ends: proposed an hour ago and open
    // for a day, it has 23 hours left. State 1 stands for an offer that is on show.
    Receive(Wire::G2U_PushGiftInfo{.list = {{.cfgId = 1, .state = 1, .time = kNow - 3600, .count = 1}}});
    Receive(Wire::G2U_ShopGoodsInfo{.normal = {{.cfgId = 9731, .buyCount = 1}}});
    const Ref<Window> window = Open(WindowIDsStatic::PushGiftWindow(), 1);
    const std::string offer = "PushGiftWindow/Offers/#1/";
    EXPECT_EQ(TextOf(offer + "Time"), "Ends in 23h 0m");
    EXPECT_TRUE(Exists(offer + "Goods/#1/SoldOut"));
    EXPECT_FALSE(Exists(offer + "Goods/#1/BtnBuy"));
    EXPECT_EQ(TextOf(offer + "Goods/#2/Name"), "Supply of keys");
    EXPECT_EQ(TextOf(offer + "Goods/#1/Items/#1/Num"), "5000");
    EXPECT_EQ(TextOf(offer + "Goods/#1/Items/#2/Num"), "3") << "each of the goods' items with its own count";
    // Another goods bought leaves the offer, half of whose goods are left, on show.
    Receive(Wire::G2U_ShopGoodsInfoBuyResult{.cfgId = 301, .count = 1, .result = 0});
    Settle();
    EXPECT_TRUE(window->IsOpen());
    // No report may go out yet, because one of the offer's two goods can still be bought.
    EXPECT_TRUE(TakeSent<Wire::U2G_PushGift>().empty());
    Tap(offer + "Goods/#2/BtnBuy");
    log.Take("");
    EXPECT_TRUE(TakeSent<Wire::U2G_ShopGoodsInfoBuy>().empty()) << "no diamonds";
    EXPECT_EQ(TextOf("ResGetWayWindow/GetWayList/#1/tips"), "The tasks' score boxes give diamonds.");
    manager->Close(WindowIDsStatic::ResGetWayWindow());
    Settle();
    // The goods cost 30 diamonds: one short is refused as well, and told what is lacking.
    Receive(Wire::G2U_ItemList{.list = {{.cfgId = 202, .num = 29}}});
    Tap(offer + "Goods/#2/BtnBuy");
    EXPECT_TRUE(TakeSent<Wire::U2G_ShopGoodsInfoBuy>().empty());
    // What is told is the shortfall and not the price: 30 - 29 = 1.
    EXPECT_EQ(TextOf("ResGetWayWindow/Tips"), "Diamonds still needed: 1");
    manager->Close(WindowIDsStatic::ResGetWayWindow());
    Settle();

    Receive(Wire::G2U_ItemList{.list = {{.cfgId = 202, .num = 100}}});
    Tap(offer + "Goods/#2/BtnBuy");
    EXPECT_EQ(TakeSent<Wire::U2G_ShopGoodsInfoBuy>().at(0).cfgId, 9732);
    // Only the server's result counts as a purchase. With it both goods are bought, and so the
    // window closes and the offer is reported.
    Receive(Wire::G2U_ShopGoodsInfoBuyResult{.cfgId = 9732, .count = 1, .result = 0});
    Settle();
    EXPECT_FALSE(window->IsOpen());
    const auto reports = TakeSent<Wire::U2G_PushGift>();
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0].state, 2) << "taken up";
    // An offer taken up is no longer valid, although most of its 23 hours were still to run.
    EXPECT_EQ(NetPushGift::sharedInstance().GetAllValidGift().Count(), 0);
}

// Goods 9731 has one free take and none for adverts or money, though its row carries a price of
// 60. The price alone must not bring up a button to buy once the free take is used.
TEST_F(PushGiftWindows, AGoodsWithoutPaidTakesIsSoldOutOnceItsFreeTakeIsUsed)
{
    Testing::LoadSampleTables(
        {{"Shop", "id,type,hide,order,name,drop,free_num,ad_num,cost_num,cost_type,cost_value,show_cost_value,discount,"
                  "ad_CD\n9731,12,1,1,3970092,9731,1,0,0,202,60,120,,0\n9732,12,1,2,3970093,9732,0,0,1,0,30,,,0\n"}});
    Receive(Wire::G2U_PushGiftInfo{.list = {{.cfgId = 1, .state = 1, .time = kNow - 3600, .count = 1}}});
    Receive(Wire::G2U_ShopGoodsInfo{.normal = {{.cfgId = 9731, .buyCount = 1}}});
    Open(WindowIDsStatic::PushGiftWindow(), 1);
    EXPECT_TRUE(Exists("PushGiftWindow/Offers/#1/Goods/#1/SoldOut"));
    EXPECT_FALSE(Exists("PushGiftWindow/Offers/#1/Goods/#1/BtnBuy"));
    // Goods 9732 is for real money, which has no store to be paid in here: it is on offer, with nothing to tap.
    EXPECT_FALSE(Exists("PushGiftWindow/Offers/#1/Goods/#2/SoldOut"));
    EXPECT_FALSE(Exists("PushGiftWindow/Offers/#1/Goods/#2/BtnBuy"));
}

// Buying out an offer starts its count of proposals afresh, and only the cool-down then holds it
// back. Without that, the count of 3 already reached would bar it for good.
TEST_F(PushGiftWindows, AnOfferTakenUpMayBeProposedAgainAfterItsCoolDownHoweverOftenItWasBefore)
{
    // Proposed three times, as often as it may be, and without conditions.
    Testing::LoadSampleTables(
        {{"Push", "id,duration,gift_icon,group_id,itme_lack,push_bg,push_cd,push_cond,push_count,push_icon,push_iconBG,"
                  "push_type\n1,24,Item/gift,1,,Common/card,24,,3,Item/chest,Common/well,9731 9732\n"}});
    Receive(Wire::G2U_PushGiftInfo{.list = {{.cfgId = 1, .state = 1, .time = kNow - 3600, .count = 3}}});
    Receive(Wire::G2U_ShopGoodsInfo{.normal = {{.cfgId = 9731, .buyCount = 1}}});
    Receive(Wire::G2U_ItemList{.list = {{.cfgId = 202, .num = 100}}});
    const Ref<Window> window = Open(WindowIDsStatic::PushGiftWindow(), 1);
    Tap("PushGiftWindow/Offers/#1/Goods/#2/BtnBuy");
    Receive(Wire::G2U_ShopGoodsInfoBuyResult{.cfgId = 9732, .count = 1, .result = 0});
    Settle();
    ASSERT_FALSE(window->IsOpen()) << "taken up";
    // Takes out the report of the purchase, so that the list read further down holds the new
    // proposal alone.
    TakeSent<Wire::U2G_PushGift>();
    NetPushGift& offers = NetPushGift::sharedInstance();
    // The cool-down of 24 hours runs from the purchase and not from the first proposal, which was
    // an hour earlier and would already be 25 hours past. At exactly 24 hours the offer is still
    // refused, and one second later it is let through.
    GameTime::SetServerTime(kNow + 24 * 3600);
    EXPECT_FALSE(offers.TryPushGift(1)) << "cooling down";
    GameTime::SetServerTime(kNow + 24 * 3600 + 1);
    EXPECT_TRUE(offers.TryPushGift(1)) << "the count of its proposals starts again with its purchase";
    const auto proposed = TakeSent<Wire::U2G_PushGift>();
    ASSERT_EQ(proposed.size(), 1U);
    EXPECT_EQ(proposed[0].state, 1);
}

// The window gets the id of the offer just proposed and puts it first without sorting the rest:
// for 3 the order is 3, 1, 2.
TEST_F(PushGiftWindows, TheOfferJustProposedComesFirstAndTheOthersKeepTheirOrder)
{
    // Three offers on show together, a day, two and three days long, told apart by the time each has left.
    std::string offers = "id,duration,gift_icon,group_id,itme_lack,push_bg,push_cd,push_cond,push_count,push_icon,"
                         "push_iconBG,push_type\n";
    for (const int32_t id : {1, 2, 3}) {
        offers +=
            fmt::format("{},{},Item/gift,1,,Common/card,24,3901,3,Item/chest,Common/well,9731 9732\n", id, 24 * id);
    }
    // All three rows have to be in place before the message that names their ids.
    Testing::LoadSampleTables({{"Push", offers}});
    Receive(Wire::G2U_PushGiftInfo{.list = {{.cfgId = 1, .state = 1, .time = kNow - 3600, .count = 1},
                                            {.cfgId = 2, .state = 1, .time = kNow - 3600, .count = 1},
                                            {.cfgId = 3, .state = 1, .time = kNow - 3600, .count = 1}}});
    // Each was proposed an hour ago, so 24, 48 and 72 hours have 23, 47 and 71 left, that is 23h,
    // 1d 23h and 2d 23h.
    const std::string_view day = "Ends in 23h 0m";
    const std::string_view twoDays = "Ends in 1d 23h";
    const std::string_view threeDays = "Ends in 2d 23h";
    struct Case {
        int32_t proposed;
        std::vector<std::string_view> shown;
    };
    for (const Case& c :
         {Case{1, {day, twoDays, threeDays}}, Case{2, {twoDays, day, threeDays}}, Case{3, {threeDays, day, twoDays}}}) {
        SCOPED_TRACE(c.proposed);
        // The clock is put back for each pass, so that time gone by in the one before does not
        // lower the texts.
        GameTime::SetServerTime(kNow);
        Open(WindowIDsStatic::PushGiftWindow(), c.proposed);
        std::vector<std::string> times;
        for (int32_t row = 1; row <= 3; ++row) {
            times.push_back(TextOf(fmt::format("PushGiftWindow/Offers/#{}/Time", row)));
        }
        // The views borrow from the strings in times, which have to live until the comparison is
        // done.
        EXPECT_EQ(std::vector<std::string_view>(times.begin(), times.end()), c.shown);
        manager->Close(WindowIDsStatic::PushGiftWindow());
        Settle();
    }
}

/// The milestones of one gacha, by id.
LoopGachaTotalItem::Milestones Milestones(int32_t gacha)
{
    LoopGachaTotalItem::Milestones rows;
    // Rows keep the table's order, and only the gacha is looked at, not the loop they belong to.
    for (const Row<DBConfig::LoopActivityGachatotal>& row : DBConfig::LoopActivityGachatotal::All()) {
        if (row->GachaId == gacha) {
            rows.Add(row);
        }
    }
    return rows;
}

// The milestones are shown in pages of five, and the page is the one with the first milestone not
// yet claimed. Along the bar each milestone takes a fifth, whatever the number of draws between it
// and the one before, so the fill is reckoned within one fifth at a time.
TEST_F(LoopActivityWindows, TheMilestonesBarShowsThePageOfTheFirstUnclaimedOneEachAFifthOfIt)
{
    std::string csv = "id,loop_id,gacha_id,index,need_total\n";
    // Ten milestones of gacha 7, at 10 to 100 draws and with flags 1 to 10: for k = 3 the row is
    // 3,1,7,3,30.
    for (int32_t k = 1; k <= 10; ++k) {
        csv += std::to_string(k) + ",1,7," + std::to_string(k) + "," + std::to_string(10 * k) + "\n";
    }
    // Gacha 8 has fewer milestones than fill a page, and gacha 10 has two that ask for the same
    // number.
    csv += "11,1,8,1,5\n12,1,8,2,10\n13,1,8,3,15\n";
    csv += "31,1,10,1,10\n32,1,10,2,10\n33,1,10,3,20\n";
    // Six of gacha 9 whose flags are numbered past the 32 bits of the mask, and so come round to its first bits.
    for (int32_t k = 1; k <= 6; ++k) {
        csv += std::to_string(20 + k) + ",1,9," + std::to_string(32 + k) + "," + std::to_string(10 * k) + "\n";
    }
    Testing::LoadSampleTables({{"LoopActivityGachatotal", csv}});
    const LoopGachaTotalItem::Milestones ten = Milestones(7);
    // At 25 draws the first two fifths are full and the third runs from 20 to 30, so 2 * 0.2 + 0.2
    // * 5 / 10 = 0.5. With all ten claimed there is no unclaimed one to look for, and the last
    // page stays.
    const struct {
        int32_t count, reward;
        int32_t firstShown, index;
        float fill;
    } cases[] = {
        {25, 0, 10, 2, 0.5F},
        {25, 0b11, 10, 2, 0.5F},
        // The second page's first fifth starts from no draws, not from the last milestone of the first.
        {55, 0b11111, 60, 0, 55 * 0.2F / 60},
        {100, 0b1111111111, 60, 4, 1},
        {130, 0b1111111111, 60, 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        Msg::LoopActivityGacha record;
        record.m_count = c.count;
        // The rewards claimed are a mask of bits, the lowest for flag 1. 0b11111 therefore means
        // that the whole first page is claimed and the second is due.
        record.m_reward = c.reward;
        const LoopGachaTotalItem::Milestones page = LoopGachaTotalItem::GetShowList(ten, record);
        ASSERT_EQ(page.Count(), 5);
        EXPECT_EQ(page[0]->NeedTotal, c.firstShown);
        const int32_t index = LoopGachaTotalItem::GetIndex(page, c.count);
        EXPECT_EQ(index, c.index);
        // Progress may pass 1 beyond the last milestone, so it is cut here before it is compared:
        // 130 draws on the second page give 0.8 + 0.2 * 40 / 10 = 1.6.
        EXPECT_FLOAT_EQ(std::min(LoopGachaTotalItem::GetProgress(page, c.count, index), 1.0F), c.fill);
    }
    EXPECT_GT(LoopGachaTotalItem::GetProgress(LoopGachaTotalItem::GetShowList(ten, {}), 130, 4), 1.0F)
        << "beyond the last milestone the bar is simply full";

    // Three milestones make one short page, which reads no row past them even once they are all claimed.
    const LoopGachaTotalItem::Milestones three = Milestones(8);
    Msg::LoopActivityGacha allClaimed;
    allClaimed.m_count = 40;
    allClaimed.m_reward = 0b111;
    const LoopGachaTotalItem::Milestones page = LoopGachaTotalItem::GetShowList(three, allClaimed);
    EXPECT_EQ(page.Count(), 3);
    // 40 draws are past all three needs, and the index stops at the last row that exists.
    EXPECT_EQ(LoopGachaTotalItem::GetIndex(page, 40), 2);
    // An empty list gives 0 for both figures and reads no row.
    EXPECT_EQ(LoopGachaTotalItem::GetIndex({}, 40), 0);
    EXPECT_FLOAT_EQ(LoopGachaTotalItem::GetProgress({}, 40, 0), 0);

    // Two milestones of one need are both reached at it: the bar stands at the second's end, two fifths along.
    const LoopGachaTotalItem::Milestones twins = Milestones(10);
    // The gap between the twins is 10 - 10 = 0, so a share of the way across it would divide by
    // zero. The bar has to step over the second fifth and not measure it.
    EXPECT_FLOAT_EQ(LoopGachaTotalItem::GetProgress(twins, 10, LoopGachaTotalItem::GetIndex(twins, 10)), 0.4F);

    Msg::LoopActivityGacha firstFive;
    firstFive.m_count = 55;
    firstFive.m_reward = 0b11111;
    const LoopGachaTotalItem::Milestones second = LoopGachaTotalItem::GetShowList(Milestones(9), firstFive);
    // Flags 33 to 37 fall on bits 0 to 4, which are all set, and so the first five count as
    // claimed. The sixth, flag 38, falls on bit 5 and is left alone on the second page.
    ASSERT_EQ(second.Count(), 1);
    EXPECT_EQ(second[0]->NeedTotal, 60);
}

// A box's state comes from the mask and the count together: a set bit makes it claimed, an unset
// one with enough draws claimable, and otherwise it is not due yet. The same box then either
// claims or merely shows its contents when tapped.
TEST_F(LoopActivityWindows, ADrawsMilestoneIsDrawnAsClaimedClaimableOrNotYetAndOnlyAClaimableOneClaims)
{
    // The lantern draw's milestones ask for 1, 5, 10, 20 and 30 draws: 20 drawn, just what the fourth asks, and the
    // first claimed.
    StartRound();
    Receive(Wire::G2U_LoopActivityGachaInfo{.list = {{.gachaId = 11, .count = 20, .reward = 0b1}}});
    OpenTab(5);
    const std::string boxes = kPages + "ActivityGacha/Gachas/#1/Totals/RewardList/";
    const struct {
        int32_t box;
        bool claimed, claimable;
    } cases[] = {{1, true, false}, {2, false, true}, {4, false, true}, {5, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const std::string box = boxes + "#" + std::to_string(c.box);
        EXPECT_EQ(Exists(box + "/Lock"), c.claimed);
        EXPECT_EQ(Exists(box + "/Light"), c.claimable);
        // Its featured reward dims and takes no tap of its own only while the milestone is to be claimed.
        EXPECT_EQ(Get<EquipItem>(box + "/ViewItem")->button()->interactable(), !c.claimable);
        // Tapped in all three states, because a box that cannot be claimed must open its preview
        // and send nothing.
        Tap(box + "/BtnItem");
        const auto claims = TakeSent<Wire::U2G_LoopActivityGachaTotalReward>();
        if (c.claimable) {
            ASSERT_EQ(claims.size(), 1U);
            EXPECT_EQ(claims[0].cfgId, c.box);
        } else {
            EXPECT_TRUE(claims.empty());
            EXPECT_TRUE(Exists("RewardPreviewWindow")) << "it only shows what it holds";
            // A tap away from the preview, which should not stand over the board when the next box
            // is tapped.
            TapAt({10, 10});
        }
    }
}

// Rows of two rounds can share a tab, so the tab alone does not tell which ones to list. A page
// that forgot to look at the loop would show one row too many here.
TEST_F(LoopActivityWindows, EachPageListsOnlyTheRowsOfTheRoundUnderWay)
{
    // A later round's task, trade and goods under the same tabs, in tables that the first round reads too.
    Testing::InlineTables tables =
        Testing::SampleTables({"LoopActivityTask", "LoopActivityExchange", "LoopActivityShop"});
    // The second column is the loop and the third the tab: a row of loop 2 under tab 102, where
    // the first round's tasks stand. The lines are added to the sample's own, which stay in place.
    tables["LoopActivityTask"] += "1101,2,102,101,,1,3501,8,,,,\n";
    tables["LoopActivityExchange"] += "11,2,103,3502 50,201 1000,5,\n";
    tables["LoopActivityShop"] += "11,2,104,9701\n";
    RestartWith({}, tables);
    Connect();
    Start();
    StartRound();
    struct Case {
        int32_t tab;
        std::string list;
        int32_t rows;
    };
    // Three tasks, four trades and three goods are the first round's.
    for (const Case& c : {Case{2, "ActivityTask/TaskList", 3}, Case{3, "ActivityExchange/ItemList", 4},
                          Case{4, "ActivityShop/ShopgoodsList", 3}}) {
        SCOPED_TRACE(c.list);
        OpenTab(c.tab);
        // The last expected row is there and the next one is not, which together fix the length of
        // the list.
        EXPECT_TRUE(Exists(fmt::format("{}{}/#{}", kPages, c.list, c.rows)));
        EXPECT_FALSE(Exists(fmt::format("{}{}/#{}", kPages, c.list, c.rows + 1)));
        manager->Close(WindowIDsStatic::LoopActivityWindow());
        Settle();
    }
}

} // namespace
} // namespace TansyGame
