/*
 * Follows the guides from the server's saved progress to a step on the screen. Progress gives each
 * unfinished group its next step, an opened window queues the pending steps it triggers, OnUpdate
 * begins one when nothing stands in its way, and FinishGuide moves the group on and saves
 * checkpoints. The new player's step goes another way, through TriggerNewPlayerGuide and straight
 * into a battle. The first fixture checks this bookkeeping; the second, built on it, adds windows
 * and menus to check when a step may really begin.
 */
#include "devserver/wire/GuideWire.h"
#include "devserver/wire/StageWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/stages/BattleCache.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/ADPushManager.h"
#include "game/guides/GuideSystem.h"
#include "game/guides/NetGuide.h"
#include "game/guides/UnlockManager.h"
#include "game/signals/GuideSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Guide.h"
#include "kit/base/runtime/text/Format.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <set>

using namespace TansyGame;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// Group 1 is the new player's battle. Group 2 runs 2001 and 2002 in the mail window and 2003 in the bag window, and
/// only 2002 and 2003 are kept on the server. Group 3 is one step in the mail window.
class GuideSystemTest : public ManagerTest {
protected:
    GuideSystemTest()
    {
        // A next_id of 0 ends the group, and a record_id of 0 marks a step that is not sent to the
        // server when finished. Type 1 is the new player's kind of step, which an opened window
        // does not queue.
        LoadTables({{"Guide", "id,group_id,order,next_id,type,trigger_window,record_id\n"
                              "1001,1,1,0,1,,1001\n"
                              "2001,2,1,2002,0,MailWindow,0\n"
                              "2002,2,2,2003,0,MailWindow,2002\n"
                              "2003,2,3,0,0,BagWindow,2003\n"
                              "3001,3,1,0,0,MailWindow,3001\n"},
                    {"Global", "id,clint_value_1\nMainStart,1001\nRoleStart,101\n"},
                    // The first battle takes the player's properties, which start from the role.
                    {"Role", "id,props\n101,102 1000\n"},
                    {"EquipFortifyVibration", "id\n10\n"}});
        NetGuide::Create();
        NetStage::Create();
    }
    ~GuideSystemTest() override
    {
        NetStage::Destroy();
        NetGuide::Destroy();
    }

    static GuideSystem& guides() { return GuideSystem::sharedInstance(); }

    // Plays a login. Each entry is a group and the order, not the id, of the last step saved for
    // it: {2, 2} means 2002 is done and 2003 comes next. It also empties the queue, so windows
    // have to be opened after it.
    void Progress(std::vector<Wire::GuideInfo> list) { Receive(Wire::G2U_GuideInfoList{.list = std::move(list)}); }

    static std::vector<int32_t> Pending()
    {
        std::vector<int32_t> ids;
        for (const auto& [group, step] : guides().notFinishedGuides()) {
            ids.push_back(step->id);
        }
        // Sorted so that the expected lists do not depend on the order in which the groups are
        // held.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    static std::vector<int32_t> Queued()
    {
        // Left in the queue's own order, unlike the pending steps, because tests check where a
        // step was added.
        std::vector<int32_t> ids;
        for (const auto& step : guides().queue()) {
            ids.push_back(step->id);
        }
        return ids;
    }
};

TEST_F(GuideSystemTest, TheServersProgressGivesEachGroupItsNextStep)
{
    struct Case {
        std::vector<Wire::GuideInfo> progress;
        std::vector<int32_t> pending;
        int errors;
    };
    // A group missing from the list starts at its first step. {1, 1} and {2, 3} name last steps,
    // so those groups are over, and a saved 0, as in {3, 0}, also leaves its group with nothing
    // pending. Only an empty list makes a new player.
    const Case cases[] = {
        {{}, {1001, 2001, 3001}, 0},
        {{{1, 1}}, {2001, 3001}, 0},
        {{{1, 1}, {2, 2}}, {2003, 3001}, 0},
        {{{1, 1}, {2, 3}, {3, 0}}, {}, 0},
        // A saved step without a row ends its group, and is reported.
        {{{1, 1}, {2, 9}}, {3001}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pending.size());
        Progress(c.progress);
        EXPECT_EQ(Pending(), c.pending);
        EXPECT_EQ(guides().IsNewPlayer(), c.progress.empty());
        EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(GuideSystem::kNoSavedStepLine, 2, 9)), c.errors);
    }
}

TEST_F(GuideSystemTest, AWindowQueuesTheNextStepsItStartsOnce)
{
    Progress({{1, 1}});
    // 2003 belongs to this window, but its group is still at 2001, so there is nothing to queue.
    guides().BeginGuideByOpenWindow("BagWindow");
    EXPECT_THAT(Queued(), IsEmpty());
    guides().BeginGuideByOpenWindow("MailWindow");
    guides().BeginGuideByOpenWindow("MailWindow");
    guides().BeginGuideByOpenWindow("mailwindow");
    EXPECT_THAT(Queued(), ElementsAre(2001, 3001));
    // A new login forgets the queue.
    Progress({{1, 1}});
    EXPECT_THAT(Queued(), IsEmpty());
}

TEST_F(GuideSystemTest, FinishingAStepAdvancesItsGroupAndSavesOnlyCheckpoints)
{
    Progress({{1, 1}});
    guides().isGuiding = true;
    struct Case {
        int32_t step;
        bool ended;
        std::vector<int32_t> pending;
        std::vector<int32_t> saved;
    };
    // Each row builds on the one before. 2001 is no checkpoint and sends nothing; 2002 and 2003
    // send their orders, 2 and 3. Step 77 has no row: it is reported as ended and changes no
    // group. Finishing does not take a step off the queue, which is why 2002 is still there at the
    // end; OnUpdate does that when it begins one.
    const Case cases[] = {
        {2001, false, {2002, 3001}, {}},
        {2002, false, {2003, 3001}, {2}},
        {2003, true, {3001}, {3}},
        {77, true, {3001}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(guides().FinishGuide(c.step), c.ended);
        EXPECT_FALSE(guides().isGuiding);
        EXPECT_EQ(Pending(), c.pending);
        std::vector<int32_t> saved;
        for (const auto& request : TakeSent<Wire::U2G_GuideInfo>()) {
            EXPECT_EQ(request.info.group, 2);
            saved.push_back(request.info.process);
        }
        EXPECT_EQ(saved, c.saved);
    }
    // 2001 and 2002 share a window, so the second was queued as soon as the first was done.
    EXPECT_THAT(Queued(), ElementsAre(2002));
}

TEST_F(GuideSystemTest, ANewPlayerGoesStraightIntoTheFirstStage)
{
    Progress({});
    ASSERT_TRUE(guides().IsNewPlayer());
    EXPECT_TRUE(guides().TriggerNewPlayerGuide());
    EXPECT_TRUE(guides().isGuiding);
    ASSERT_TRUE(guides().GetCurGuide());
    EXPECT_EQ(guides().GetCurGuide()->id, 1001);
    const auto begun = TakeSent<Wire::U2G_StageMainBegin>();
    ASSERT_EQ(begun.size(), 1U);
    // This is the stage from MainStart in Global, which merely shares its number with the guide
    // step.
    EXPECT_EQ(begun[0].cfgId, 1001);
    // The saved battle is forgotten first, and looked for: both need a login that this test has not.
    EXPECT_EQ(log.Take(BattleCache::kNoUserLine), 2);

    // Entering the battle ends the step and keeps it on the server.
    EXPECT_TRUE(guides().FinishGuide(1001));
    EXPECT_FALSE(guides().GetCurGuide());
    const auto saved = TakeSent<Wire::U2G_GuideInfo>();
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(saved[0].info.group, 1);
    EXPECT_EQ(saved[0].info.process, 1);
}

TEST_F(GuideSystemTest, AStepUnderWayIsNotBegunAgain)
{
    Progress({});
    ASSERT_TRUE(guides().TriggerNewPlayerGuide());
    EXPECT_EQ(log.Take(BattleCache::kNoUserLine), 2);
    EXPECT_TRUE(guides().TriggerNewPlayerGuide()) << "it is the step under way";
    EXPECT_EQ(TakeSent<Wire::U2G_StageMainBegin>().size(), 1U) << "one battle begun";
}

TEST_F(GuideSystemTest, AKnownPlayerNeverRunsTheFirstBattleAgain)
{
    Progress({{1, 1}});
    EXPECT_FALSE(guides().TriggerNewPlayerGuide()) << "no step of its kind is pending";
    EXPECT_TRUE(TakeSent<Wire::U2G_StageMainBegin>().empty());
    // Group 1 has no saved step here, but the list is not empty, so the player is not new. 1001 is
    // pending all the same, and finishing it clears isGuiding without advancing the group or
    // saving anything.
    Progress({{2, 1}});
    guides().isGuiding = true;
    EXPECT_FALSE(guides().FinishGuide(1001));
    EXPECT_FALSE(guides().isGuiding);
    EXPECT_TRUE(TakeSent<Wire::U2G_GuideInfo>().empty());
    EXPECT_THAT(Pending(), ElementsAre(1001, 2002, 3001));
}

/// Windows by their class, as the guides ask of them: whether each is open and on the top layer, and whether that layer
/// is clear.
struct GuideWindows : WindowRequests {
    std::optional<WindowState> WindowOfClass(std::string_view windowClass) const override
    {
        const auto found = classes.find(std::string(windowClass));
        // A class without an entry has no window at all, which is a different answer from a window
        // that is open beneath others.
        return found != classes.end() ? std::optional(found->second) : std::nullopt;
    }
    bool IsTopLayerClear() const override { return isTopLayerClear; }
    bool IsOpen(std::string_view window) const override { return open.contains(std::string(window)); }

    // Answers WindowOfClass, while the set below answers IsOpen. The two are independent: a test
    // that needs a window in both has to add it to both.
    std::map<std::string, WindowState> classes;
    std::set<std::string> open;
    bool isTopLayerClear = false;
};

/// The new player's step names the mail window, which is not how it begins. Group 2 runs 2001 and then 2002, which a
/// narrative comes before, in the mail window. Group 3's one step in the mail
/// window waits for menu 30, which the fifth stage opens. Group 4's one step is in the bag window.
class GuideRunTest : public GuideSystemTest {
protected:
    GuideRunTest()
    {
        // Replaces the base fixture's guides. Here group 2 ends with 2002, whose show of 1 brings
        // the narrative, and lock_window names the menu a step waits for.
        LoadTables({{"Guide", "id,group_id,order,next_id,type,trigger_window,record_id,show,lock_window\n"
                              "1001,1,1,0,1,MailWindow,1001,0,0\n"
                              "2001,2,1,2002,0,MailWindow,0,0,0\n"
                              "2002,2,2,0,0,MailWindow,2002,1,0\n"
                              "3001,3,1,0,0,MailWindow,3001,0,30\n"
                              "4001,4,1,0,0,BagWindow,4001,0,0\n"},
                    {"MainMenu", "id,unlock_type,unlock_value\n30,1,5\n"}});
        auto link = std::make_unique<GuideWindows>();
        link->classes["MailWindow"] = {.isOpen = true, .isOnTopLayer = true};
        // The installed link owns the object; this pointer is for changing its answers during a
        // test and must not be used once another link is installed.
        windowsByClass = link.get();
        WindowLink::Install(std::move(link));
        // OnUpdate begins nothing while the guides are off, so each test starts with them on.
        guides().SetIsOn(true);
    }
    ~GuideRunTest() override
    {
        // Tests reach both through sharedInstance and set flags on them; destroying them keeps
        // those flags from blocking the next test's steps.
        ADPushManager::Destroy();
        UnlockManager::Destroy();
    }

    /// The steps begun since the last call, each by the guide window that it opened, and the narratives shown.
    std::vector<int32_t> Begun()
    {
        std::vector<int32_t> begun;
        // Emptying the list as it is read makes each call report just what opened since the last
        // one.
        for (const std::string& window : std::exchange(windows().opened, {})) {
            if (window == WindowNames::GuideWindow) {
                // The id is that of the step current now, not when the window opened, so call this
                // after each OnUpdate. It gives 0 when there is no current step.
                begun.push_back(guides().GetCurGuide() ? guides().GetCurGuide()->id : 0);
            } else if (window == WindowNames::NarrativeWindow) {
                // No step has a negative id, so -1 can stand for the narrative in the same list.
                begun.push_back(-1);
            }
        }
        return begun;
    }

    GuideWindows* windowsByClass = nullptr;
};

TEST_F(GuideRunTest, TheLowestGroupsStepRunsOnceNothingStandsInItsWayAndOnlyOnce)
{
    Progress({});
    guides().BeginGuideByOpenWindow("MailWindow");
    EXPECT_THAT(Queued(), ElementsAre(2001, 3001)) << "the new player's step begins its own way";
    Progress({{1, 1}});
    guides().BeginGuideByOpenWindow("MailWindow");
    ASSERT_THAT(Queued(), ElementsAre(2001, 3001));
    struct Blocker {
        const char* what;
        std::function<void(bool)> set;
    };
    // Each entry must undo itself when set to false, since the next one is tried with all the
    // others cleared. For the guides' switch the sense is turned round: blocking means off.
    const Blocker blockers[] = {
        {"a step is being guided", [](bool on) { guides().isGuiding = on; }},
        {"the guides are off", [](bool on) { guides().SetIsOn(!on); }},
        {"an unlock is presented", [](bool on) { UnlockManager::sharedInstance().IsUnlocking = on; }},
        {"an offer is pushed", [](bool on) { ADPushManager::sharedInstance().isPushing = on; }},
        {"a level loads",
         [this](bool on) {
             if (on) {
                 windowsByClass->open.insert(std::string(WindowNames::LoadingWindow));
             } else {
                 windowsByClass->open.clear();
             }
         }},
        {"a battle is being entered", [](bool on) { NetStage::sharedInstance().isEnterBattle = on; }},
    };
    for (const Blocker& blocker : blockers) {
        SCOPED_TRACE(blocker.what);
        blocker.set(true);
        guides().OnUpdate();
        EXPECT_THAT(Begun(), IsEmpty());
        // A blocked step stays queued, so it can begin on a later update without its window being
        // opened again.
        EXPECT_THAT(Queued(), ElementsAre(2001, 3001));
        blocker.set(false);
    }

    guides().OnUpdate();
    EXPECT_THAT(Begun(), ElementsAre(2001)) << "group 2 before group 3";
    EXPECT_THAT(Queued(), ElementsAre(3001));
    guides().OnUpdate();
    EXPECT_THAT(Begun(), IsEmpty()) << "the step under way";

    // The next step shares the window, and its narrative comes first, once.
    guides().FinishGuide(2001);
    // 2002 was queued behind 3001 but is taken first, as the lowest group goes before the earliest
    // queued. The narrative opens in its place, turns the guides off and leaves the step in the
    // queue.
    guides().OnUpdate();
    EXPECT_THAT(Begun(), ElementsAre(-1));
    EXPECT_FALSE(guides().IsOn());
    EXPECT_THAT(Queued(), ElementsAre(3001, 2002));
    // The test plays the narrative's end itself: guides back on, nothing being guided. The next
    // update then begins 2002 without telling the story again.
    guides().SetIsOn(true);
    guides().isGuiding = false;
    guides().OnUpdate();
    EXPECT_THAT(Begun(), ElementsAre(2002));
    EXPECT_TRUE(guides().FinishGuide(2002));

    // Group 3 waits for its menu.
    NetStage::sharedInstance().historyFinishStageId = 4;
    guides().OnUpdate();
    EXPECT_THAT(Begun(), IsEmpty());
    NetStage::sharedInstance().historyFinishStageId = 5;
    guides().OnUpdate();
    EXPECT_THAT(Begun(), ElementsAre(3001));
    EXPECT_THAT(Queued(), IsEmpty());
}

// A step's story is told once for a login: the next login's progress brings it before the step again.
TEST_F(GuideRunTest, AStepsStoryIsToldOnceALogin)
{
    for (const int login : {1, 2}) {
        SCOPED_TRACE(login);
        Progress({{1, 1}, {2, 1}});
        guides().SetIsOn(true);
        // The first round ends with 2002 under way, and that would block the second round's
        // update.
        guides().isGuiding = false;
        guides().BeginGuideByOpenWindow("MailWindow");
        guides().OnUpdate();
        EXPECT_THAT(Begun(), ElementsAre(-1));
        guides().SetIsOn(true);
        guides().isGuiding = false;
        guides().OnUpdate();
        EXPECT_THAT(Begun(), ElementsAre(2002)) << "the story was told";
    }
}

TEST_F(GuideRunTest, AStepBegunWhileTheGuideWindowIsOpenRefreshesItInsteadOfOpeningAnother)
{
    int32_t refreshes = 0;
    Sig().Guide.RefreshGuide.Add(this, [&] { ++refreshes; });
    Progress({{1, 1}});
    guides().BeginGuideByOpenWindow("MailWindow");
    // Marks the guide window as already open, which is what decides between the signal and a new
    // window.
    windowsByClass->open.insert(std::string(WindowNames::GuideWindow));
    guides().OnUpdate();
    EXPECT_THAT(windows().opened, IsEmpty());
    EXPECT_EQ(refreshes, 1);
    ASSERT_TRUE(guides().GetCurGuide());
    EXPECT_EQ(guides().GetCurGuide()->id, 2001);
}

TEST_F(GuideRunTest, AStepWaitsForItsWindowOnTheTopLayerOrForThatLayerToClear)
{
    // Groups 1 to 3 are saved at their last steps, which leaves 4001 as the one step that can run.
    Progress({{1, 1}, {2, 2}, {3, 1}});
    guides().BeginGuideByOpenWindow("BagWindow");
    ASSERT_THAT(Queued(), ElementsAre(4001));
    struct Case {
        std::optional<WindowLink::WindowState> bag;
        bool isTopLayerClear;
        bool runs;
    };
    // Without its window the step waits even when the top layer is clear. With the window open,
    // either is enough: the window is on the top layer, or that layer is clear. The two waiting
    // cases come first and leave 4001 queued for the third.
    const Case cases[] = {
        {std::nullopt, true, false},
        {WindowLink::WindowState{.isOpen = true, .isOnTopLayer = false}, false, false},
        {WindowLink::WindowState{.isOpen = true, .isOnTopLayer = false}, true, true},
        {WindowLink::WindowState{.isOpen = true, .isOnTopLayer = true}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bag.has_value() << c.isTopLayerClear);
        windowsByClass->classes.erase("BagWindow");
        if (c.bag) {
            windowsByClass->classes["BagWindow"] = *c.bag;
        }
        windowsByClass->isTopLayerClear = c.isTopLayerClear;
        guides().OnUpdate();
        EXPECT_EQ(Begun(), c.runs ? std::vector<int32_t>{4001} : std::vector<int32_t>{});
        if (c.runs) {
            // A run uses the step up, so it is finished, the same progress is received again to
            // make it pending, and its window is opened again to queue it for the next case.
            guides().FinishGuide(4001);
            Progress({{1, 1}, {2, 2}, {3, 1}});
            guides().SetIsOn(true);
            guides().BeginGuideByOpenWindow("BagWindow");
        }
    }
}

} // namespace
