#include "engine/ui/controls/Dropdown.h"
#include "game/login/LoginPrefs.h"
#include "game/ui/UI.h"
#include "game/ui/login/LoginWindow.h"
#include "kit/core/locale/LocalPrefs.h"
#include "launcher/servers/ServerListDataHelper.h"
#include "support/game/WindowTest.h"

#include <gmock/gmock.h>

namespace TansyGame {
namespace {

using namespace OrvenKit;

class LoginWindowTest : public Testing::WindowTest {
protected:
    Ref<LoginWindow> OpenLogin()
    {
        const Ref<LoginWindow> window = Open(WindowIDsStatic::LoginWindow()).As<LoginWindow>();
        // It fetches the server list as it opens. No content server answers here, so the package's list serves.
        EXPECT_TRUE(RunUntil([] { return Launcher::ServerListDataHelper::sharedInstance()->data() != nullptr; }, 30));
        log.Take("Download From URL");
        log.Take("ServerList");
        window->onLogin.Add(
            Delegate<Ref<LoginWindow>, LoginMode>([this](Ref<LoginWindow>, LoginMode mode) { modes.push_back(mode); }));
        window->onStartGame.Add(Delegate<const LoginWindow::Result&>(
            [this](const LoginWindow::Result& result) { starts.push_back(result); }));
        return window;
    }

    void ExpectShown(std::string_view path, bool shown) { EXPECT_EQ(Exists(path), shown) << path; }

    std::vector<LoginMode> modes;
    std::vector<LoginWindow::Result> starts;
};

TEST_F(LoginWindowTest, ANewPlayerChoosesAModeAndAReturningOneStarts)
{
    struct Case {
        std::string_view storedMode;
        bool hasAccount, hasGuest;
        bool start, modes, account;
    };
    for (const Case& c :
         {Case{"", false, false, false, true, false}, Case{"Default", false, false, false, true, true},
          Case{"Default", true, false, true, false, false}, Case{"Google", false, true, true, false, false},
          Case{"Google", false, false, false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "'" << c.storedMode << "', " << c.hasAccount << ", " << c.hasGuest);
        // The guest's copy too, which outlives the preferences.
        LoginPrefs::ForgetAccounts();
        if (!c.storedMode.empty()) {
            LocalPrefs::SetString(LoginPrefs::PrefsKey_Login_Mode, c.storedMode);
        }
        if (c.hasAccount) {
            LoginPrefs::SaveLoginAccountToPrefs("alice", false, false);
        }
        if (c.hasGuest) {
            LoginPrefs::SaveLoginAccountToPrefs("guest", false, true);
        }
        const Ref<LoginWindow> window = OpenLogin();
        window->ResetUIElements();
        ExpectShown("LoginWindow/Bottom/BtnEnterGame", c.start);
        ExpectShown("LoginWindow/Bottom/Mode", c.modes);
        ExpectShown("LoginWindow/EditorNode/InputUser", c.account);
        if (c.modes) {
            ExpectShown("LoginWindow/Bottom/Mode/guest", true);
            ExpectShown("LoginWindow/Bottom/Mode/facebook", false);
        }
    }
}

TEST_F(LoginWindowTest, TheAddressListNamesServersByTwoCharactersAndTheChosenAddressComesFromTheServerList)
{
    const Ref<LoginWindow> window = OpenLogin();
    const auto server = [](std::string name, std::string ip, int32_t port, bool isDefault) {
        const auto info = MakeShared<Launcher::ServerInfo>();
        info->name = std::move(name);
        info->ip = std::move(ip);
        info->port = port;
        info->isDefault = isDefault;
        return info;
    };
    const auto list = MakeShared<Launcher::ServerList>();
    list->serverList = {server("Meadowlands", "127.0.0.2", 20001, false), server("北方大区", "127.0.0.3", 20002, true),
                        server("X", "127.0.0.4", 20003, false)};
    Launcher::ServerListDataHelper& servers = *Launcher::ServerListDataHelper::sharedInstance();
    servers.SetData(list);
    LoginPrefs::SaveLoginIPAddressToPrefs("127.0.0.4", 20003);

    // The default server first; each name cut to its first two characters, a name of one kept whole.
    window->SetUIElements(LoginWindow::UIElement::ServerList, LoginWindow::UIElement::ServerList);
    const Ref<Dropdown> addresses = Node("LoginWindow/EditorNode/Dropdown")->GetComponent<Dropdown>();
    EXPECT_THAT(addresses->options(),
                testing::ElementsAre("北方:127.0.0.3:20002", "Me:127.0.0.2:20001", "X:127.0.0.4:20003"));
    EXPECT_EQ(addresses->value(), 2) << "the address remembered from the last start";

    // With a server list, the address is the chosen server's, remembered only when asked.
    Launcher::ServerListDataHelper::SaveCurrentServerName("Meadowlands");
    std::string ip;
    int32_t port = 0;
    EXPECT_EQ(window->GetIPPortFromUI(ip, port), "127.0.0.2:20001");
    EXPECT_EQ(std::pair(ip, port), std::pair(std::string("127.0.0.2"), 20001));
    EXPECT_EQ(LoginPrefs::GetLoginIPAddressFromPrefs().ip, "127.0.0.4");
    window->GetIPPortFromUI(ip, port, true);
    const LoginServerIPAddress saved = LoginPrefs::GetLoginIPAddressFromPrefs();
    EXPECT_EQ(std::pair(saved.ip, saved.port), std::pair(std::string("127.0.0.2"), 20001));

    // Without one, the list's choice.
    servers.SetData(nullptr);
    log.Take("no server list data");
    EXPECT_EQ(window->GetIPPortFromUI(ip, port), "127.0.0.4:20003");
    EXPECT_EQ(log.Take("LoginWindow.GetIPPortFromUI fail: no server list data."), 1);
}

TEST_F(LoginWindowTest, AModeThatThePlatformLacksLogsInAsTheDevelopersMode)
{
    OpenLogin();
    Tap("LoginWindow/Bottom/Mode/guest");
    Node("LoginWindow/Bottom/Mode/guest")->sceneObject()->SetActive(false);
    Node("LoginWindow/Bottom/Mode")->Find("facebook")->sceneObject()->SetActive(true);
    Tap("LoginWindow/Bottom/Mode/facebook");
    EXPECT_EQ(modes, (std::vector{LoginMode::Guest, LoginMode::Default}));
}

TEST_F(LoginWindowTest, StartingWithoutTheAccountThatTheFieldAsksForSaysSoAndStillStarts)
{
    LocalPrefs::SetString(LoginPrefs::PrefsKey_Login_Mode, "Default");
    const Ref<LoginWindow> window = OpenLogin();
    window->SetUIElements(LoginWindow::UIElement::StartButton, LoginWindow::UIElement::StartButton);
    Settle();
    Tap("LoginWindow/Bottom/BtnEnterGame");
    EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), "Type an account name first.");
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0].mode, LoginMode::Default);
    EXPECT_EQ(starts[0].account, "");
}

TEST_F(LoginWindowTest, TheNoticeButtonSaysSoWhenTheServerHasNoNoticeAndStaysUntilClosed)
{
    OpenLogin();
    Tap("LoginWindow/BtnNotice");
    RunSeconds(3);
    ASSERT_TRUE(Exists("LoginWindow/Notice"));
    EXPECT_EQ(TextOf("LoginWindow/NoticeContent"), "There is no notice from this server at the moment.");
    Tap("LoginWindow/BtnCloseNotice");
    EXPECT_FALSE(Exists("LoginWindow/Notice"));
}

} // namespace
} // namespace TansyGame
