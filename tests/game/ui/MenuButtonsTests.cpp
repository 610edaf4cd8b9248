#include "devserver/wire/CompetitionWire.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/images/Image.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/activities/NetCompetition.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/RedPointBadges.h"
#include "game/guides/RedPointSystem.h"
#include "game/guides/UnlockManager.h"
#include "game/net/GameTime.h"
#include "game/tables/MainMenu.h"
#include "game/tools/CommonUtils.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/MenuComponent.h"
#include "game/ui/lobby/MenuController.h"
#include "game/ui/widgets/UIText.h"
#include "support/game/WindowTest.h"

#include <fmt/format.h>

#include <string>

namespace TansyGame {

void PrintTo(const RedPointSystem::Sizes& sizes, std::ostream* out)
{
    *out << sizes.nodes << " nodes, " << sizes.byId << " by id, " << sizes.childLinks << " child links, "
         << sizes.parentLinks << " parent links, " << sizes.queued << " queued";
}

namespace {

/// On the left bar: 1 (order 1) and 2 (order 5, stays while collapsed) open at once; 3 waits for level 8 and shows
/// with a lock; 4 waits for level 5 unseen; 5 is on another bar. 1 opens the level-up window. 6 names no window, and
/// 7 one whose template is not in the game. 1, 2 and 4 carry badges 10, 20 and 40. 8 counts down.
constexpr std::string_view kMenus =
    "id,name,show_button,order,if_Scale,unlock_tips,unlock_type,unlock_value,unlock_des,"
    "window_name,redpoint_id,sp_cond,sp_value,shownameType\n"
    "1,3400001,4,1,0,0,0,0,0,LevelUpWindow,10,,,\n"
    "2,3400002,4,5,1,0,0,0,0,StageWindow,20,,,\n"
    "3,3400003,4,3,0,1,2,8,3600035,LevelUpWindow,0,,,\n"
    "4,3400004,4,2,0,0,2,5,0,LevelUpWindow,40,,,\n"
    "5,3400006,8,9,0,0,0,0,0,LevelUpWindow,0,,,\n"
    "6,3400001,4,6,1,0,0,0,0,,0,,,\n"
    "7,3400002,4,7,1,0,0,0,0,SupermarketWindow,0,,,\n"
    // On no bar: its label counts down to the end of the first week's activity, 1001.
    "8,3400001,0,0,0,0,0,0,0,SevenDayActivityWindow,0,2,1001,1\n";

constexpr std::string_view kBadges = "id,cond,main_menu,priority,type,upper\n"
                                     "10,0,0,0,0,\n"
                                     "20,0,0,0,0,\n"
                                     "40,0,0,0,0,\n";

class MenuButtons : public Testing::WindowTest {
protected:
    MenuButtons()
    {
        RestartWith({}, {{"MainMenu", std::string(kMenus)}, {"Redpoint", std::string(kBadges)}});
        RedPointSystem::sharedInstance().Init();
        WindowIDsStatic::SupermarketWindow()->SetName("NotInTheGame");
        NetPlayer::Create();
        NetItem::Create();
        NetStage::Create();
        NetActivityManager::Create();
        NetPlayer::sharedInstance().playerData().level = 1;
        NetPlayer::sharedInstance().playerData().curLv = 1;
    }
    ~MenuButtons() override
    {
        RedPointSystem::Destroy();
        UnlockManager::Destroy();
    }

    /// A bar of the left type under the lobby's canvas, with a button template that has a lock badge, a red dot and a
    /// name.
    Ref<MenuController> MakeBar()
    {
        const Ref<SceneObject> bar =
            SceneObject::Create("Bar", manager->GetParentForLayer(LayerIDsStatic::MiddleLayer()));
        bar->SetActive(false);
        const Ref<SceneObject> button = SceneObject::Create("Menu", bar->transform());
        button->AddComponent<Image>();
        const Ref<MenuComponent> menu = button->AddComponent<MenuComponent>();
        menu->m_BtnMenu = button->AddComponent<Button>();
        menu->m_Lock = SceneObject::Create("Lock", button->transform());
        SceneObject::Create("RedPoint", button->transform())->AddComponent<RedPointComponent>();
        menu->m_MenuName = SceneObject::Create("Name", button->transform())->AddComponent<UIText>();
        const Ref<MenuController> controller = bar->AddComponent<MenuController>();
        controller->m_MeunPrefab = button->transform();
        controller->m_MenuType = MenuType::Left;
        const Ref<SceneObject> hide = SceneObject::Create("BtnHide", bar->transform()->parent());
        hide->AddComponent<Image>();
        controller->m_BtnHideMenu = hide->AddComponent<Engine::Button>();
        arrow = SceneObject::Create("Arrow", hide->transform())->transform();
        redPoint = SceneObject::Create("RedPoint", hide->transform());
        bar->SetActive(true);
        return controller;
    }

    /// A button of its own for menu `id`, with a name and, when asked, a label of its own for the count-down.
    Ref<MenuComponent> MakeCountingButton(int32_t id, bool ownLabel)
    {
        const Ref<SceneObject> button =
            SceneObject::Create("Counting", manager->GetParentForLayer(LayerIDsStatic::MiddleLayer()));
        const Ref<MenuComponent> menu = button->AddComponent<MenuComponent>();
        menu->m_MenuName = SceneObject::Create("Name", button->transform())->AddComponent<UIText>();
        if (ownLabel) {
            menu->m_CountDown = SceneObject::Create("CountDown", button->transform())->AddComponent<UIText>();
        }
        menu->SetMenuId(id);
        return menu;
    }

    Ref<Transform> arrow;
    Ref<SceneObject> redPoint;

    static std::vector<int32_t> Shown(const MenuController& bar)
    {
        std::vector<int32_t> ids;
        for (const Ref<MenuComponent>& menu : bar.menus()) {
            if (menu->GetMenuId() > 0 && menu->sceneObject()->activeSelf()) {
                ids.push_back(menu->GetMenuId());
            }
        }
        return ids;
    }

    static Ref<MenuComponent> MenuOf(const MenuController& bar, int32_t id)
    {
        for (const Ref<MenuComponent>& menu : bar.menus()) {
            if (menu->GetMenuId() == id) {
                return menu;
            }
        }
        return nullptr;
    }
};

TEST_F(MenuButtons, ABarStartsCollapsedToItsKeptButtonsAndListsTheRestByOrderWhenExpanded)
{
    const Ref<MenuController> bar = MakeBar();
    EXPECT_EQ(Shown(*bar), std::vector<int32_t>{2});
    EXPECT_TRUE(redPoint->activeSelf()) << "collapsed, the bar gathers its red dots on the button";

    bar->OnClickMenuHide();
    EXPECT_EQ(Shown(*bar), (std::vector<int32_t>{2, 3, 1})) << "4 is locked and unseen; 5 is another bar's";
    EXPECT_TRUE(MenuOf(*bar, 3)->m_Lock->activeSelf());
    EXPECT_FALSE(MenuOf(*bar, 1)->m_Lock->activeSelf());
    EXPECT_EQ(bar->LoadMenu(DBConfig::MainMenu::Get(1)), MenuOf(*bar, 1)) << "a row has one button";
    EXPECT_FALSE(redPoint->activeSelf());
    EXPECT_FLOAT_EQ(arrow->localEulerAngles().z, 180);

    bar->OnClickMenuHide();
    EXPECT_EQ(Shown(*bar), std::vector<int32_t>{2}) << "collapsing again hides the rest without destroying them";
    EXPECT_EQ(bar->menus().size(), 5U) << "the template and four buttons";
}

TEST_F(MenuButtons, AButtonWithNothingToCountDownReadsItsMenusName)
{
    // None of these rows counts down to anything: each name label reads its row's name, locked or not.
    const Ref<MenuController> bar = MakeBar();
    bar->OnClickMenuHide();
    for (const auto& [id, name] : {std::pair{1, "Stages"}, {2, "Start"}, {3, "Choose"}}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(MenuOf(*bar, id)->m_MenuName->text(), name);
    }
}

TEST_F(MenuButtons, ABarTakenDownLeavesNoBadgeBehindEvenForAButtonThatNeverShowed)
{
    // Expanded, the bar shows 1 and 2 and builds 4 hidden, being locked and unseen: all three register their badges.
    RedPointSystem& badges = RedPointSystem::sharedInstance();
    const RedPointSystem::Sizes before = badges.sizes();
    for (int built = 1; built <= 2; ++built) {
        SCOPED_TRACE(built);
        const Ref<MenuController> bar = MakeBar();
        bar->OnClickMenuHide();
        Settle();
        EXPECT_EQ(badges.sizes().nodes, before.nodes + 3);
        EXPECT_FALSE(MenuOf(*bar, 4)->sceneObject()->activeSelf());
        Engine::Destroy(bar->sceneObject());
        Settle();
        while (badges.queueLength() > 0) {
            badges.OnUpdate();
        }
        EXPECT_EQ(badges.sizes(), before);
    }
}

TEST_F(MenuButtons, AnOpenButtonOpensItsWindowAndALockedOneTellsWhy)
{
    const Ref<MenuController> bar = MakeBar();
    bar->OnClickMenuHide();
    MenuOf(*bar, 3)->m_BtnMenu->onClick.Raise();
    Settle();
    EXPECT_FALSE(Exists("LevelUpWindow"));
    EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), "Opens at level 8") << "its own row's words for its lock";

    EXPECT_FALSE(MenuOf(*bar, 6)) << "a row that names no window gets no button";
    EXPECT_FALSE(MenuOf(*bar, 7)) << "nor one whose window is not in the game yet";

    MenuOf(*bar, 1)->m_BtnMenu->onClick.Raise();
    Settle();
    EXPECT_TRUE(Exists("LevelUpWindow"));

    // A way to an open feature from elsewhere goes through its button, as a tap does.
    manager->Close(WindowIDsStatic::LevelUpWindow());
    RunSeconds(4);
    CommonUtils::JumpToSystem(1);
    Settle();
    EXPECT_TRUE(Exists("LevelUpWindow"));
    EXPECT_FALSE(Exists("RollUpTipsWindow"));
}

TEST_F(MenuButtons, AnOpenedFeatureKeepsItsLockUntilItsIconHasFlown)
{
    const Ref<MenuController> bar = MakeBar();
    bar->OnClickMenuHide();
    const Ref<MenuComponent> locked = MenuOf(*bar, 3);
    NetPlayer::sharedInstance().playerData().curLv = 8;
    NetPlayer::sharedInstance().playerData().level = 8;
    EXPECT_TRUE(locked->IsUnlock());

    locked->ShowUnlock();
    Settle();
    Screenshot("unlock");
    EXPECT_EQ(TextOf("UnlockWindow/MenuName"), "Choose");
    EXPECT_TRUE(locked->m_Lock->activeSelf());
    Tap("UnlockWindow/BtnClose");
    RunSeconds(0.4);
    Settle();
    EXPECT_FALSE(Exists("UnlockWindow"));
    EXPECT_FALSE(locked->m_Lock->activeSelf());
}

constexpr CondType kConds[] = {CondType::Competition1, CondType::Competition2, CondType::Competition3};

/// The races of groups 1 to 3 on the sample's phases (a day to sign up, two days of racing and a third day to claim),
/// each with a button of its own on no bar that keeps its place, and the connection a test plays the server on.
class RaceButtons : public Testing::BattleWindowTest {
protected:
    RaceButtons()
    {
        std::string races = "id,group,competitiontype,rewardGroup,nextTime\n";
        std::string menus = "id,name,show_button,order,if_Scale,window_name,redpoint_id,sp_cond,sp_value\n";
        // Badges 51 to 53 light by the races' conditions 1 to 3.
        std::string badges = "id,cond,main_menu,priority,type,upper\n";
        for (int32_t group = 1; group <= 3; ++group) {
            races += fmt::format("{0},{0},101,1,86400\n", group);
            menus += fmt::format("{0},3400001,0,0,1,CompetitionWindow1,0,{1},{2}\n", 20 + group, kSpCompetition, group);
            badges += fmt::format("{0},{1},0,0,0,\n", 50 + group, static_cast<int32_t>(kConds[group - 1]));
        }
        RestartWith({}, {{"MainMenu", menus}, {"Competition", races}, {"Redpoint", badges}});
        Connect();
        RedPointSystem::sharedInstance().Init();
        NetPlayer::Create();
        NetCompetition::Create();
    }
    ~RaceButtons() override
    {
        NetCompetition::Destroy();
        RedPointSystem::Destroy();
        UnlockManager::Destroy();
    }
};

TEST_F(RaceButtons, ARacesButtonHasItsGroupsBadgesCheckedAgainWhileItsRewardsCanBeClaimed)
{
    constexpr int32_t kBegin = 1'700'000'000;
    struct Case {
        int32_t group, at;
        bool asked;
    };
    // A badge's check asks for the race's ranking once the race is over; the button's tick checks its group's badges
    // again from the claiming day's first second to its last.
    for (const Case& c : {Case{1, 172800, true}, Case{2, 172800, true}, Case{3, 172800, true}, Case{3, 259199, true},
                          Case{3, 172799, false}}) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << " at " << c.at);
        NetCompetition::sharedInstance().Init();
        GameTime::SetServerTime(kBegin + 100);
        Receive(DevServer::Wire::G2U_Competition{.list = {{.cfgId = c.group, .beginTime = kBegin, .join = true}}});
        const Ref<SceneObject> badged =
            SceneObject::Create("Badged", manager->GetParentForLayer(LayerIDsStatic::MiddleLayer()));
        SceneObject::Create("RedPoint", badged->transform())->AddComponent<RedPointComponent>()->SetID(50 + c.group);
        RedPointBadges::Bind(badged->transform(), kConds[c.group - 1], OrvenKit::SValue::Ctor(c.group));
        const Ref<SceneObject> button =
            SceneObject::Create("Race", manager->GetParentForLayer(LayerIDsStatic::MiddleLayer()));
        const Ref<MenuComponent> menu = button->AddComponent<MenuComponent>();
        menu->SetMenuId(20 + c.group);
        DrainBadges();
        TakeSent<DevServer::Wire::U2G_CompetitionRankInfo>();
        GameTime::SetServerTime(kBegin + c.at);
        menu->TimeTick();
        DrainBadges();
        EXPECT_EQ(!TakeSent<DevServer::Wire::U2G_CompetitionRankInfo>().empty(), c.asked);
        Engine::Destroy(button);
        Engine::Destroy(badged);
        Settle();
    }
}

TEST_F(RaceButtons, ARacesButtonShowsThePlayersPlaceInItsOwnRaceCountingToItFromTheOldOne)
{
    constexpr int32_t kOwnCode = 77;
    NetPlayer::sharedInstance().playerData().code = kOwnCode;
    GameTime::SetServerTime(1'700'000'100);
    // The ranking of race `cid`, the player at place `place` (0 for not listed) among five.
    const auto rank = [this](int32_t cid, int32_t place) {
        DevServer::Wire::G2U_CompetitionRankInfo ranking{.cfgId = cid};
        for (int32_t i = 1; i <= 5; ++i) {
            ranking.list.push_back({.code = i == place ? kOwnCode : 500 + i, .value = 100 - i});
        }
        Receive(ranking);
    };
    // Enabled before it is bound to its menu, as a button made from a bar's template is, with an icon and a rank text.
    const auto makeButton = [this] {
        const Ref<SceneObject> button =
            SceneObject::Create("Race", manager->GetParentForLayer(LayerIDsStatic::MiddleLayer()));
        button->SetActive(false);
        const Ref<MenuComponent> menu = button->AddComponent<MenuComponent>();
        menu->m_Icon = SceneObject::Create("Icon", button->transform())->AddComponent<Image>();
        menu->m_TxtRank = SceneObject::Create("Rank", button->transform())->AddComponent<UIText>();
        button->SetActive(true);
        return menu;
    };
    struct Case {
        std::string_view what, before;
        int32_t cid, place;
        std::string_view after;
        bool counts;
    };
    // The button is group 1's, whose race is 1; race 2 is group 2's.
    for (const Case& c :
         {Case{"a first place shown at once", "", 1, 3, "3", false},
          Case{"a new place counted to from the old", "1", 1, 5, "5", true},
          Case{"an old text that is no number replaced at once", "Rank", 1, 2, "2", false},
          Case{"not listed", "4", 1, 0, "", false}, Case{"another group's race", "4", 2, 1, "4", false}}) {
        SCOPED_TRACE(c.what);
        NetCompetition::sharedInstance().Init();
        Receive(DevServer::Wire::G2U_Competition{
            .list = {{.cfgId = 1, .beginTime = 1'700'000'000, .join = true}, {.cfgId = 2, .join = true}}});
        const Ref<MenuComponent> menu = makeButton();
        menu->SetMenuId(21);
        menu->m_TxtRank->SetText(c.before);

        rank(c.cid, c.place);
        if (c.counts) {
            RunSeconds(0.25);
            const std::string midway = menu->m_TxtRank->text();
            EXPECT_NE(midway, c.after) << "counted, not at once";
            EXPECT_NE(midway, c.before);
        }
        RunSeconds(0.6);
        EXPECT_EQ(menu->m_TxtRank->text(), c.after);
        Engine::Destroy(menu->sceneObject());
        Settle();
    }
    // A button bound to its menu once the ranking is known shows the place at once.
    const Ref<MenuComponent> menu = makeButton();
    rank(1, 4);
    menu->SetMenuId(21);
    EXPECT_EQ(menu->m_TxtRank->text(), "4");
}

TEST_F(MenuButtons, ACountingButtonShowsTheTimeLeftEverySecondAndItsNameOnceTheTimeIsUp)
{
    // Row 8 counts down to the end of the first week's activity, eight days from the role's first midnight.
    constexpr int32_t kCreated = 20000 * 86400;
    constexpr int32_t kEnd = kCreated + 8 * 86400;
    GameTime::SetTimeZone(0);
    NetPlayer::sharedInstance().playerData().createRoleTime = kCreated;
    const struct {
        bool ownLabel;
        std::string_view name, label;
    } cases[] = {{false, "1m 2s", ""}, {true, "Stages", "1m 2s"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ownLabel ? "with a label of its own" : "in the name's place");
        GameTime::SetServerTime(kEnd - 62);
        const Ref<MenuComponent> menu = MakeCountingButton(8, c.ownLabel);
        const auto label = [&menu] {
            if (!menu->m_CountDown) {
                return std::string();
            }
            return menu->m_CountDown->sceneObject()->activeSelf() ? menu->m_CountDown->text() : "hidden";
        };

        EXPECT_EQ(menu->m_MenuName->text(), c.name);
        EXPECT_EQ(label(), c.label);
        RunSeconds(1.05);
        EXPECT_EQ(menu->m_MenuName->text(), c.ownLabel ? "Stages" : "1m 1s");
        EXPECT_EQ(label(), c.ownLabel ? "1m 1s" : "");
        // Its last second is counted too.
        GameTime::SetServerTime(kEnd - 1);
        menu->TimeTick();
        EXPECT_EQ(menu->m_MenuName->text(), c.ownLabel ? "Stages" : "1s");
        EXPECT_EQ(label(), c.ownLabel ? "1s" : "");
        // The second tick at which no time is left: the button says its name again.
        GameTime::SetServerTime(kEnd);
        menu->TimeTick();
        EXPECT_EQ(menu->m_MenuName->text(), "Stages");
        EXPECT_EQ(label(), c.ownLabel ? "hidden" : "");
        Engine::Destroy(menu->sceneObject());
        Settle();
    }
    // Made once the time is up, a button says its name at once.
    GameTime::SetServerTime(kEnd);
    const Ref<MenuComponent> late = MakeCountingButton(8, false);
    EXPECT_EQ(late->m_MenuName->text(), "Stages");
}

} // namespace
} // namespace TansyGame
