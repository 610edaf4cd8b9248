/*
 * Exercises the badge tree on a small table of six rows: which badges get a node, how counts rise
 * from child to parent, how the queue drains and how a bound parameter reaches its checker. The
 * fixture loads the tables, creates the managers and registers checkers that answer from its own
 * plain fields. A test therefore sets a field, triggers or queues the nodes concerned, calls
 * Drain, and then reads the counts and the shown objects. Setting a field alone rechecks nothing.
 * The managers are shared instances, so the fixture destroys them after each test.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/ManagerTest.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/RedPointBadges.h"
#include "game/guides/RedPointSystem.h"
#include "game/guides/UnlockManager.h"
#include "kit/base/logging/UDebug.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;
using Engine::SceneObject;

namespace {

/// Badge 1 is the menu button, over page 2 and the equipment badge 5. The page gathers the daily tasks (3) and the
/// achievements (4). The equipment's check belongs to menu 2, which opens at level 5. Badge 6, the mail, is only
/// registered when a window binds it.
class RedPointSystemTest : public ManagerTest {
protected:
    RedPointSystemTest()
    {
        // The upper column is what makes the tree: rows 3 and 4 name 2, rows 2, 5 and 6 name 1,
        // and row 1 leaves it empty because it is the root. The main_menu column ties row 5 to
        // menu 2, whose unlock value 5 is the level that the first test sets to open it.
        LoadTables({{"MainMenu", "id,unlock_type,unlock_value\n1,0,0\n2,2,5\n"},
                    {"Redpoint", "id,cond,main_menu,priority,type,upper\n"
                                 "1,0,0,0,0,\n"
                                 "2,0,0,0,0,1\n"
                                 "3,118,1,0,0,2\n"
                                 "4,122,0,0,0,2\n"
                                 "5,102,2,0,0,1\n"
                                 "6,126,0,0,1,1\n"}});
        NetPlayer::Create();
        NetStage::Create();
        RedPointSystem& tree = system();
        tree.Init();
        // The checkers read the fixture's fields when they are called, so a test may change an
        // answer at any time before the next Drain. They hold this, which is why the system has to
        // be gone before the fixture is.
        tree.AddCondChecker(CondType::DayTask, [this](const OrvenKit::SValue&) { return dayTasks; });
        tree.AddCondChecker(CondType::AchievementTask, [this](const OrvenKit::SValue&) { return achievements; });
        tree.AddCondChecker(CondType::EquipUpLevel, [this](const OrvenKit::SValue&) { return equipment; });
        tree.AddCondChecker(CondType::MailNew, [this](const OrvenKit::SValue& para) {
            // Every call leaves an entry, with 0 for a check without a parameter, so a test can
            // tell a check that did not run (an empty list) from one that ran unbound.
            mails.push_back(para.HasValue() ? para.As<int32_t>() : 0);
            return mailLit;
        });
    }
    ~RedPointSystemTest() override
    {
        // The system goes first, while the fields that its checkers read still exist. One test has
        // already destroyed it by the time this runs, so Destroy must accept a second call.
        RedPointSystem::Destroy();
        UnlockManager::Destroy();
        NetStage::Destroy();
        NetPlayer::Destroy();
    }

    static RedPointSystem& system() { return RedPointSystem::sharedInstance(); }

    /// A button whose badge has the id and shows one of three objects.
    Ref<RedPointComponent> Button(int32_t id)
    {
        const Ref<SceneObject> button = SceneObject::Create("Button" + std::to_string(id));
        // The button stays inactive while its badge is put together, so that the id and the three
        // objects are in place when SetActive(true) brings the badge to life. Registration looks
        // at the id at that point; an id set later would come too late for it.
        button->SetActive(false);
        const Ref<SceneObject> child = SceneObject::Create("RedPoint", button->transform());
        const Ref<RedPointComponent> badge = child->AddComponent<RedPointComponent>();
        badge->SetID(id);
        for (Ref<SceneObject>& kind : badge->m_RedPointObjs) {
            kind = SceneObject::Create("Kind", child->transform());
            kind->SetActive(false);
        }
        button->SetActive(true);
        // The badge is returned, not the button; tests that need the button, as a window would,
        // take the parent of the badge's transform.
        return badge;
    }

    // Gives the index of the first active object, 0 to 2, or -1 when the badge shows none. If two
    // were active, only the lower index would be told.
    static int32_t Shown(const Ref<RedPointComponent>& badge)
    {
        for (int32_t kind = 0; kind < 3; ++kind) {
            if (badge->m_RedPointObjs.at(static_cast<size_t>(kind))->activeSelf()) {
                return kind;
            }
        }
        return -1;
    }

    void Drain()
    {
        // One update takes only a part of the queue, and a node that goes on or off can queue its
        // parent, so this repeats until nothing is left instead of counting updates.
        while (system().queueLength() > 0) {
            system().OnUpdate();
        }
    }

    // What the checkers answer: 0 leaves a badge off and any other number lights it. The size is
    // not passed on, as an answer of 2 still gives the leaf a count of 1.
    int32_t dayTasks = 0;
    int32_t achievements = 0;
    int32_t equipment = 0;
    int32_t mailLit = 0;
    std::vector<int32_t> mails;
};

TEST_F(RedPointSystemTest, AChildThatGoesOnOrOffHasItsParentsCheckAgain)
{
    // Children before parents and after them: links form either way.
    const Ref<RedPointComponent> dayTask = Button(3);
    const Ref<RedPointComponent> menu = Button(1);
    const Ref<RedPointComponent> page = Button(2);
    Button(4);
    const Ref<RedPointComponent> equip = Button(5);
    Drain();
    EXPECT_EQ(page->redPoint->count(), 0);
    EXPECT_EQ(menu->redPoint->count(), 0);
    EXPECT_EQ(equip->redPoint->count(), -1) << "its menu is locked, so it was never checked";

    struct Case {
        int32_t dayTasks, achievements, equipment, level;
        std::vector<int32_t> counts; // day task, page, menu, equipment
        std::vector<int32_t> shown;
    };
    // A parent's count is the sum of its children's. In the third row the achievements give the
    // page 1, the equipment adds 1, and the menu button has 2. The last row tells 0 from -1: at
    // level 5 the equipment has been checked and is off, whereas in the first two rows it was
    // never checked.
    const Case cases[] = {
        {1, 0, 0, 1, {1, 1, 1, -1}, {0, 0, 0, -1}},
        {2, 3, 0, 1, {1, 2, 2, -1}, {0, 0, 0, -1}},
        // The equipment's menu opens: its badge shows its own kind, and so does the menu button above it.
        {0, 3, 1, 5, {0, 1, 2, 1}, {-1, 0, 1, 1}},
        {0, 0, 0, 5, {0, 0, 0, 0}, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dayTasks << c.achievements << c.equipment);
        dayTasks = c.dayTasks;
        achievements = c.achievements;
        equipment = c.equipment;
        // The level is written straight into the player's data, which queues nothing; the
        // equipment is looked at again because of the trigger below.
        NetPlayer::sharedInstance().playerData().level = c.level;
        system().TriggerCondCheck(CondType::DayTask);
        system().TriggerCondCheck(CondType::AchievementTask);
        system().TriggerCondCheck(CondType::EquipUpLevel);
        Drain();
        const std::vector<int32_t> counts = {dayTask->redPoint->count(), page->redPoint->count(),
                                             menu->redPoint->count(), equip->redPoint->count()};
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ((std::vector<int32_t>{Shown(dayTask), Shown(page), Shown(menu), Shown(equip)}), c.shown);
    }

    // Only the child is queued: it goes on, so the page and then the menu check again.
    dayTasks = 1;
    system().EnqueueRedPoint(dayTask->redPoint);
    Drain();
    EXPECT_EQ(page->redPoint->count(), 1);
    EXPECT_EQ(menu->redPoint->count(), 1);
    // It stays on, so nothing above it checks again, although the achievements have changed.
    achievements = 1;
    system().EnqueueRedPoint(dayTask->redPoint);
    Drain();
    EXPECT_EQ(page->redPoint->count(), 1);
}

TEST_F(RedPointSystemTest, AFrameDrainsAtMostFiveOfTheQueue)
{
    std::vector<Ref<RedPointComponent>> badges;
    for (int i = 0; i < 6; ++i) {
        // Six buttons share id 4, and each has a node of its own. Their parent, badge 2, has no
        // button here, so no recheck of a parent can blur the queue lengths.
        badges.push_back(Button(4));
    }
    Drain();
    struct Case {
        int32_t queued, refreshed;
    };
    // An update takes half of the queue, rounded up, and at most five: 3 gives 2, 6 gives 3, and
    // 12 would give 6 but is held to 5.
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 2}, Case{6, 3}, Case{12, 5}}) {
        SCOPED_TRACE(c.queued);
        for (int32_t i = 0; i < c.queued; ++i) {
            // With 12 queued, the remainder sends each of the six nodes in twice, which the queue
            // keeps as separate entries.
            system().EnqueueRedPoint(badges.at(static_cast<size_t>(i % 6))->redPoint);
        }
        system().OnUpdate();
        EXPECT_EQ(system().queueLength(), c.queued - c.refreshed);
        Drain();
    }
    system().TriggerAll();
    system().TriggerAll();
    EXPECT_EQ(system().queueLength(), 12) << "nodes queued already are queued again";
}

TEST_F(RedPointSystemTest, ABoundParameterReachesItsCheckerAndAThrowIsLogged)
{
    Button(1);
    const Ref<RedPointComponent> mail = Button(6);
    EXPECT_FALSE(mail->redPoint) << "registered only when bound";

    mailLit = 1;
    system().BindRedPointPara(mail->transform()->parent(), CondType::MailNew, OrvenKit::SValue::Ctor(int32_t{7}));
    ASSERT_TRUE(mail->redPoint);
    Drain();
    EXPECT_EQ(mail->redPoint->count(), 1);
    EXPECT_THAT(mails, testing::Contains(7));
    EXPECT_EQ(mail->GetCheckPara(CondType::MailNew).As<int32_t>(), 7);
    // Emptied so that the next bind is judged alone: had it queued the node, its checker would
    // have left an 8 here.
    mails.clear();
    system().BindRedPointPara(mail->transform()->parent(), CondType::MailNew, OrvenKit::SValue::Ctor(int32_t{8}), 6);
    Drain();
    EXPECT_TRUE(mails.empty()) << "its own id again: nothing changes";

    // Registering a checker for a condition that has one replaces it, so from here on badge 3 is
    // answered by the throwing one.
    system().AddCondChecker(CondType::DayTask,
                            [](const OrvenKit::SValue&) -> int32_t { throw std::runtime_error("no tasks"); });
    const Ref<RedPointComponent> dayTask = Button(3);
    Drain();
    EXPECT_EQ(log.Take("redpoint id :3,error:no tasks"), 1);
    // A throw leaves the count as it was, here still -1 because this node has never had a
    // successful check.
    EXPECT_EQ(dayTask->redPoint->count(), -1);

    const int32_t nodes = system().sizes().nodes;
    system().UnregisterRedPoint(mail->transform()->parent(), true);
    EXPECT_FALSE(mail->redPoint);
    EXPECT_EQ(system().sizes().nodes, nodes - 1) << "its node goes with it";
    EXPECT_EQ(mail->ID(), 0);
    EXPECT_FALSE(mail->GetCheckPara(CondType::MailNew).HasValue());
}

TEST_F(RedPointSystemTest, ACellCopiedWithABoundIdIsBoundAfreshOnceCleared)
{
    Button(1);
    // A list copies its bound first cell: the copy has the id, but no node of its own.
    const Ref<RedPointComponent> copy = Button(6);
    ASSERT_FALSE(copy->redPoint);
    mailLit = 1;
    // Clearing sets the id to 0, so the bind below is a change from 0 to 6. Without it the bind
    // would name the id that the copy already has, which is the case that changes nothing in the
    // test above.
    system().UnregisterRedPoint(copy->transform()->parent(), true);
    EXPECT_EQ(copy->ID(), 0);
    system().BindRedPointPara(copy->transform()->parent(), CondType::MailNew, OrvenKit::SValue::Ctor(int32_t{9}), 6);
    ASSERT_TRUE(copy->redPoint);
    Drain();
    EXPECT_EQ(copy->redPoint->count(), 1);
    EXPECT_THAT(mails, testing::Contains(9));
}

TEST_F(RedPointSystemTest, AWindowBindsABadgeWherePrefabHasOneAndAsksWhetherOneMissingIsAnError)
{
    Button(1);
    const Ref<RedPointComponent> mail = Button(6);
    const Ref<Engine::Transform> button = mail->transform()->parent();
    const Ref<SceneObject> bare = SceneObject::Create("Bare");
    mailLit = 1;

    // Passed over without a word: no node, a node without a badge.
    RedPointBadges::BindIfBadged(Ref<Engine::Transform>(), CondType::MailNew, OrvenKit::SValue::Ctor(int32_t{5}));
    RedPointBadges::BindIfBadged(bare->transform(), CondType::MailNew, OrvenKit::SValue::Ctor(int32_t{5}));
    RedPointBadges::BindIfBadged(Ref<Engine::Component>(bare->transform()), CondType::MailNew,
                                 OrvenKit::SValue::Ctor(int32_t{5}));
    EXPECT_FALSE(mail->redPoint);

    // A control's badge is the one under its node.
    RedPointBadges::BindIfBadged(Ref<Engine::Component>(button), CondType::MailNew, OrvenKit::SValue::Ctor(int32_t{7}));
    ASSERT_TRUE(mail->redPoint);
    Drain();
    EXPECT_EQ(mail->GetCheckPara(CondType::MailNew).As<int32_t>(), 7);
    // Bind without an id, on a badge that is already bound, replaces the parameter, here 7 by 8.
    RedPointBadges::Bind(button, CondType::MailNew, OrvenKit::SValue::Ctor(int32_t{8}));
    EXPECT_EQ(mail->GetCheckPara(CondType::MailNew).As<int32_t>(), 8);

    // Bound at all costs, a node without a badge is the system's error.
    RedPointBadges::Bind(bare->transform(), CondType::MailNew, OrvenKit::SValue::Ctor(int32_t{9}));
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(RedPointSystem::kNoBadgeLine, "Bare")), 1);

    // Once the system has ended, a window's badge stays as it is.
    RedPointSystem::Destroy();
    // Reads a missing parameter as 0, so the comparison holds whether or not ending the system
    // took the parameter away; only a 10 would show that a later bind got through.
    const auto para = [&] {
        const OrvenKit::SValue value = mail->GetCheckPara(CondType::MailNew);
        return value.HasValue() ? value.As<int32_t>() : 0;
    };
    const int32_t kept = para();
    RedPointBadges::Bind(button, CondType::MailNew, OrvenKit::SValue::Ctor(int32_t{10}));
    RedPointBadges::BindIfBadged(button, CondType::MailNew, OrvenKit::SValue::Ctor(int32_t{10}));
    EXPECT_EQ(para(), kept);
    // Neither call may bring the system back just by asking for its shared instance.
    EXPECT_FALSE(RedPointSystem::valid());
}

} // namespace

TEST_F(RedPointSystemTest, AMissingBadgeOrRowIsAnErrorEvenWithDebugPrintsOff)
{
    // The former setting is kept and put back at the end, because the switch is not part of the
    // fixture. Only EXPECT checks stand in between, so a failed one does not skip the restoring
    // line.
    const bool wasOn = OrvenKit::UDebug::SetEnable(false, false);
    const Ref<SceneObject> bare = SceneObject::Create("Bare");
    system().RegisterRedPointById(bare->transform(), 6);
    system().BindRedPointPara(bare->transform(), CondType::MailNew, OrvenKit::SValue::Ctor(int32_t{7}), 6);
    // Registering and binding each log the line once, hence 2.
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(RedPointSystem::kNoBadgeLine, "Bare")), 2);
    const Ref<SceneObject> parent = SceneObject::Create("Bar");
    parent->SetActive(false);
    // Id 99 has no row in the table, and the error comes when the parent is activated, with the
    // names of the badge's object and of its parent.
    SceneObject::Create("RedPoint", parent->transform())->AddComponent<RedPointComponent>()->SetID(99);
    parent->SetActive(true);
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(RedPointComponent::kNoRowLine, 99, "RedPoint", "Bar")), 1);
    OrvenKit::UDebug::SetEnable(wasOn, false);
}
