// A jump to a feature from another window: through its menu's button when the lobby has one, or to its window; and
// to a page outside the game.

#include "game/features/ManagerTest.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetItem.h"
#include "game/guides/IUnlock.h"
#include "game/guides/UnlockManager.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/UDebug.h"
#include "support/game/Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace TansyGame;
using namespace Testing;

namespace {

/// The windows opened by class, and how often the top layer was closed.
struct Jumps final : WindowRequests {
    bool OpenOrRefreshClassWith(std::string_view windowClass, Args) override
    {
        classes.emplace_back(windowClass);
        return true;
    }
    void CloseTopLayer() override { ++topLayerClosed; }
    void OpenOrRefreshWith(std::string_view window, Args args) override
    {
        refreshed += window == WindowNames::PropertyChangeTipsWindow ? 1 : 0;
        WindowRequests::OpenOrRefreshWith(window, args);
    }

    std::vector<std::string> classes;
    int topLayerClosed = 0;
    int refreshed = 0;
};

struct Button final : IUnlock {
    bool IsUnlock() override { return true; }
    void OnButtonClick() override { ++clicks; }
    int clicks = 0;
};

/// Menu 1 has a button; menu 2 opens `PageWindow` under menu 3, which waits for level 99; menu 4 opens `OtherWindow`.
/// Menu 5 opens `ChildWindow` under menu 1, which is no bar of menus; menu 7 opens `HostedWindow` in the bar of menus
/// 6, which the lobby shows without a button of its own. Menu 8 opens `StrangeWindow` by an unlock kind that is not
/// known.
class JumpsTest : public ManagerTest {
protected:
    JumpsTest()
    {
        LoadTables({{"MainMenu", "id,sys_type,show_button,unlock_type,unlock_value,window_name\n1,0,0,0,0,\n"
                                 "2,3,0,0,0,PageWindow\n3,0,0,2,99,\n4,0,0,0,0,OtherWindow\n5,1,0,0,0,ChildWindow\n"
                                 "6,0,512,0,0,\n7,6,0,0,0,HostedWindow\n8,0,0,9,0,StrangeWindow\n"},
                    {"texts", "id,en\n1010110,Not yet\n3600063,Visit {0}\n"}});
        auto link = std::make_unique<Jumps>();
        jumps = link.get();
        WindowLink::Install(std::move(link));
    }
    ~JumpsTest() override { UnlockManager::Destroy(); }

    Jumps* jumps = nullptr;
};

TEST_F(JumpsTest, AJumpClosesTheTopLayerWhenAskedAndStopsAtALockedMenuOrParent)
{
    const auto button = std::make_shared<Button>();
    UnlockManager::sharedInstance().AddUnlockSystem(1, button);
    for (const auto [closeOther, closed] : {std::pair(false, 0), {true, 1}}) {
        CommonUtils::JumpToSystem(1, closeOther, true);
        EXPECT_EQ(jumps->topLayerClosed, closed) << closeOther;
    }
    EXPECT_EQ(button->clicks, 2);

    CommonUtils::JumpToSystem(2, false, true);
    CommonUtils::JumpToSystem(4, false, true);
    EXPECT_EQ(jumps->classes, std::vector<std::string>{"OtherWindow"}) << "menu 2's parent is locked";

    ShownTips tips;
    CommonUtils::JumpToSystem(3, false, true);
    EXPECT_TRUE(tips.Take().empty()) << "told not to say";
    CommonUtils::JumpToSystem(3, false, false);
    EXPECT_EQ(tips.Take(), std::vector<std::string>{"Not yet"});

    CommonUtils::JumpToSystem(404, true, false);
    EXPECT_TRUE(tips.Take().empty()) << "a menu without a row goes nowhere and says nothing";
    EXPECT_EQ(jumps->topLayerClosed, 1);
    EXPECT_EQ(jumps->classes, std::vector<std::string>{"OtherWindow"});
}

TEST_F(JumpsTest, AMenuOfAnUnlockKindThatIsNotKnownStaysLockedWhatEverItsValue)
{
    ShownTips tips;
    CommonUtils::JumpToSystem(8, false, false);
    EXPECT_EQ(tips.Take(), std::vector<std::string>{"Not yet"});
    EXPECT_TRUE(jumps->classes.empty());
    EXPECT_FALSE(UnlockManager::sharedInstance().MenuIsUnlock(8));
    EXPECT_TRUE(UnlockManager::sharedInstance().MenuIsUnlock(4)) << "one that is always open";
}

TEST_F(JumpsTest, AJumpPressesTheButtonOfItsParentOnlyWhenTheParentIsABarOfMenus)
{
    const auto parent = std::make_shared<Button>();
    UnlockManager::sharedInstance().AddUnlockSystem(1, parent);
    CommonUtils::JumpToSystem(5, false, true);
    EXPECT_EQ(parent->clicks, 0);
    // A bar that has no button of its own still lets its menus open.
    CommonUtils::JumpToSystem(7, false, true);
    EXPECT_EQ(jumps->classes, (std::vector<std::string>{"ChildWindow", "HostedWindow"}));
}

TEST_F(JumpsTest, APageThatCannotBeOpenedIsToldByItsAddressWithoutItsScheme)
{
    ShownTips tips;
    for (const std::string_view url : {"ftp://example.org/rules", "example.org/rules"}) {
        SCOPED_TRACE(url);
        CommonUtils::OpenPage(url);
        RunFrames(2);
        EXPECT_EQ(tips.Take(), std::vector<std::string>{"Visit example.org/rules"});
    }
    // A tip without its text shows nothing, not an empty line.
    CommonUtils::ShowTips(404, "example.org", false);
    EXPECT_TRUE(tips.Take().empty());
}

TEST_F(JumpsTest, ThePowersChangeIsShownInTheLobbyAlone)
{
    struct At final : StateRequests {
        GameStateId curStateId() const override { return state; }
        GameStateId state = GameStateId::World;
    };
    auto shell = std::make_unique<At>();
    At& at = *shell;
    NetShell::Install(std::move(shell));
    for (const auto [state, shown] : {std::pair(GameStateId::World, false), {GameStateId::Lobby, true}}) {
        at.state = state;
        CommonUtils::ShowPropertyChange({{1, 5}});
        EXPECT_EQ(jumps->refreshed, shown ? 1 : 0);
        jumps->refreshed = 0;
    }
}

/// A tip for the developers says what a player's build keeps to its log.
TEST_F(JumpsTest, ADevelopersTipIsShownInDebugModeAlone)
{
    ShownTips tips;
    CommonUtils::ShowDebugTips("the hero's path");
    EXPECT_TRUE(tips.Take().empty());
    OrvenKit::UDebug::SetEnable(true, false);
    CommonUtils::ShowDebugTips("the hero's path");
    const std::vector<std::string> shown = tips.Take();
    OrvenKit::UDebug::SetEnable(false, false);
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_NE(shown[0].find("the hero's path"), std::string::npos);

    // The editor is the developers' own, debug mode or not.
    options.application.profile.isEditor = true;
    RestartWithPackage({{"Locale.cfg", "{}"}});
    WindowLink::Install(std::make_unique<WindowRequests>());
    ShownTips inEditor;
    CommonUtils::ShowDebugTips("the hero's path");
    EXPECT_EQ(inEditor.Take().size(), 1U);
}

/// An item that the player lacks leads to where it can be had: straight there when there is one place, and to the
/// list of the places when there are more.
TEST_F(JumpsTest, ALackingItemLeadsStraightToItsOnePlaceOrListsItsPlaces)
{
    struct WithWindows final : WindowRequests {
        bool HasManager() const override { return true; }
    };
    auto installed = std::make_unique<WithWindows>();
    WithWindows& link = *installed;
    WindowLink::Install(std::move(installed));
    LoadTables({{"MainMenu", "id,sys_type,unlock_type,unlock_value,window_name\n1,0,0,0,\n4,0,0,0,OtherWindow\n"},
                {"Item", "id,lack_jump\n501,1\n502,1 4\n"}});
    NetItem::Create();
    const auto button = std::make_shared<Button>();
    UnlockManager::sharedInstance().AddUnlockSystem(1, button);
    const auto listed = [&link] { return std::ranges::count(link.opened, std::string(WindowNames::ResGetWayWindow)); };

    EXPECT_FALSE(CommonUtils::CheckResEnough(501, 5, true, ""));
    EXPECT_EQ(button->clicks, 1);
    EXPECT_EQ(listed(), 0);

    EXPECT_FALSE(CommonUtils::CheckResEnough(502, 5, true, ""));
    EXPECT_EQ(listed(), 1);
    EXPECT_EQ(button->clicks, 1) << "the player chooses from the list";
    NetItem::Destroy();
}

} // namespace
