/*
 * Drives the login window through a headless game and checks what it shows, stores and reports for
 * given preferences and server lists. A test first writes the stored state it needs, then opens
 * the window, which reads that state as it opens. The fixture waits for the package's server list,
 * hooks the window's login and start events, and lets a test put its own list in place through the
 * shared ServerListDataHelper. Taps then run the window's own handlers, and the results are read
 * back from node paths, from LoginPrefs and from the recorded events.
 */
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "game/login/LoginPrefs.h"
#include "game/ui/UI.h"
#include "game/ui/login/LoginWindow.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/locale/LocalPrefs.h"
#include "launcher/servers/ServerList.h"
#include "launcher/servers/ServerListDataHelper.h"
#include "support/game/WindowTest.h"

#include <gmock/gmock.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace TansyGame {
namespace {

using namespace OrvenKit;

// Keeps what the window reports, so that a test can tap a button and then look at the mode or the
// start result that came out. The stored preferences and the server list live outside the fixture,
// in LoginPrefs, LocalPrefs and ServerListDataHelper.
class LoginWindowTest : public Testing::WindowTest {
protected:
    // Returns once list data is there, so a caller may replace it straight away. The wait is
    // checked with EXPECT because a function that returns a value can't use ASSERT.
    Ref<LoginWindow> OpenLogin()
    {
        const Ref<LoginWindow> window = Open(WindowIDsStatic::LoginWindow()).As<LoginWindow>();
        // It fetches the server list as it opens. No content server answers here, so the package's list serves.
        EXPECT_TRUE(RunUntil([] { return Launcher::ServerListDataHelper::sharedInstance()->data() != nullptr; }, 30));
        // The failed download leaves these lines in the log as a matter of course; they are taken
        // out here so that a test is left with the lines of its own steps.
        log.Take("Download From URL");
        log.Take("ServerList");
        // Hooked after the wait, so the two vectors hold what happens from here on, in the order
        // it happens.
        window->onLogin.Add(
            Delegate<Ref<LoginWindow>, LoginMode>([this](Ref<LoginWindow>, LoginMode mode) { modes.push_back(mode); }));
        window->onStartGame.Add(Delegate<const LoginWindow::Result&>(
            [this](const LoginWindow::Result& result) { starts.push_back(result); }));
        return window;
    }

    /// Opens the window and, once its server button has come, lists these servers of a published game.
    void OpenWithServers(std::vector<Shared<Launcher::ServerInfo>> servers)
    {
        // The order matters: the package's list has to arrive and be pinged first, and this test's
        // list goes in after it. Set earlier, it could be replaced by the one still on its way.
        OpenLogin();
        // The button comes once the package's servers have answered their pings.
        ASSERT_TRUE(RunUntil([] { return Exists("LoginWindow/BtnServerSelect"); }, 30));
        const auto list = MakeShared<Launcher::ServerList>();
        // The status decides which servers may be seen: under Published, one of type Dev is left
        // out of the choice.
        list->status = Launcher::VersionStatus::Published;
        list->serverList = std::move(servers);
        Launcher::ServerListDataHelper::sharedInstance()->SetData(list);
    }

    void ExpectShown(std::string_view path, bool shown) { EXPECT_EQ(Exists(path), shown) << path; }
    // Leaves ping, type and status at their defaults. A test that needs others sets them on the
    // returned object, which the list shares, so a later change reaches the window too.
    static Shared<Launcher::ServerInfo> Server(std::string name, std::string ip, int32_t port, bool isDefault = false)
    {
        const auto info = MakeShared<Launcher::ServerInfo>();
        info->name = std::move(name);
        info->ip = std::move(ip);
        info->port = port;
        info->isDefault = isDefault;
        return info;
    }

    std::vector<LoginMode> modes;
    std::vector<LoginWindow::Result> starts;
};

// What decides is whether an account is stored for the mode. With one, the start button stands
// alone; without one, the modes are offered, and the developers' mode adds its account field. A
// guest's account is enough for a start even when the stored mode is Google.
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
        // An empty mode means that the key isn't written. That row comes first, before another row
        // has stored a mode.
        if (!c.storedMode.empty()) {
            LocalPrefs::SetString(LoginPrefs::PrefsKey_Login_Mode, c.storedMode);
        }
        // The last argument tells the two kinds of account apart: false for a typed one, true for
        // the guest's.
        if (c.hasAccount) {
            LoginPrefs::SaveLoginAccountToPrefs("alice", false, false);
        }
        if (c.hasGuest) {
            LoginPrefs::SaveLoginAccountToPrefs("guest", false, true);
        }
        const Ref<LoginWindow> window = OpenLogin();
        // No row closes the window, so the elements are worked out afresh from the preferences
        // just written.
        window->ResetUIElements();
        ExpectShown("LoginWindow/Bottom/BtnEnterGame", c.start);
        ExpectShown("LoginWindow/Bottom/Mode", c.modes);
        ExpectShown("LoginWindow/EditorNode/InputUser", c.account);
        // The single modes are looked at only while their parent is shown. Guest is offered on
        // this platform, facebook is not.
        if (c.modes) {
            ExpectShown("LoginWindow/Bottom/Mode/guest", true);
            ExpectShown("LoginWindow/Bottom/Mode/facebook", false);
        }
    }
}

TEST_F(LoginWindowTest, TheAddressListNamesServersByTwoCharactersAndTheChosenAddressComesFromTheServerList)
{
    const Ref<LoginWindow> window = OpenLogin();
    const auto list = MakeShared<Launcher::ServerList>();
    // Two servers share the remembered one's host, or its port, but not both.
    list->serverList = {Server("Meadowlands", "127.0.0.2", 20001), Server("北方大区", "127.0.0.3", 20002, true),
                        Server("Twin", "127.0.0.4", 20001), Server("Yonder", "127.0.0.5", 20003),
                        Server("X", "127.0.0.4", 20003)};
    Launcher::ServerListDataHelper& servers = *Launcher::ServerListDataHelper::sharedInstance();
    servers.SetData(list);
    // Stored before SetUIElements, which is the call that fills the dropdown and picks the
    // remembered address in it.
    LoginPrefs::SaveLoginIPAddressToPrefs("127.0.0.4", 20003);

    // The default server first; each name cut to its first two characters, a name of one kept whole.
    window->SetUIElements(LoginWindow::UIElement::ServerList, LoginWindow::UIElement::ServerList);
    const Ref<Dropdown> addresses = Node("LoginWindow/EditorNode/Dropdown")->GetComponent<Dropdown>();
    // The cut counts characters and not bytes: the two kept of the Chinese name take six bytes in
    // UTF-8.
    EXPECT_THAT(addresses->options(),
                testing::ElementsAre("北方:127.0.0.3:20002", "Me:127.0.0.2:20001", "Tw:127.0.0.4:20001",
                                     "Yo:127.0.0.5:20003", "X:127.0.0.4:20003"));
    // Counted from 0 in the order shown. A match by host alone would stop at Twin, 2, and one by
    // port alone at Yonder, 3.
    EXPECT_EQ(addresses->value(), 4) << "the address remembered from the last start, its host and its port";

    // With a server list, the address is the chosen server's, remembered only when asked.
    Launcher::ServerListDataHelper::SaveCurrentServerName("Meadowlands");
    std::string ip;
    int32_t port = 0;
    EXPECT_EQ(window->GetIPPortFromUI(ip, port), "127.0.0.2:20001");
    EXPECT_EQ(std::pair(ip, port), std::pair(std::string("127.0.0.2"), 20001));
    // The call above left out the third argument, so the preferences still hold the address stored
    // at the start of the test.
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

TEST_F(LoginWindowTest, WithoutAServerListTheAddressIsTheChosenOptionsOrTheBuiltInOne)
{
    const Ref<LoginWindow> window = OpenLogin();
    Launcher::ServerListDataHelper::sharedInstance()->SetData(nullptr);
    // Matches no option in the cases below, so filling the dropdown has no reason to move the
    // choice.
    LoginPrefs::SaveLoginIPAddressToPrefs("127.0.0.9", 20009);
    window->SetUIElements(LoginWindow::UIElement::ServerList, LoginWindow::UIElement::ServerList);
    const Ref<Dropdown> addresses = Node("LoginWindow/EditorNode/Dropdown")->GetComponent<Dropdown>();
    const std::string builtIn = LoginPrefs::Default_Login_IP();
    // The returned address and the two output values are checked apart because they can differ:
    // with nothing to choose the address is empty, while ip and port still get the built-in
    // values.
    struct Case {
        std::vector<std::string> options;
        int32_t chosen;
        std::string address, ip;
        int32_t port;
    };
    // An option names a server, its host and its port; one without all three leaves the built-in address, a port
    // below 1 is left out of the address, and with nothing to choose there is no address at all.
    const Case cases[] = {
        {{"Me:127.0.0.2:20001", "Tw:127.0.0.4:20002"}, 1, "127.0.0.4:20002", "127.0.0.4", 20002},
        {{"Me:127.0.0.2:0"}, 0, "127.0.0.2", "127.0.0.2", 0},
        {{"127.0.0.2:20001"}, 0, builtIn + ":20000", builtIn, LoginPrefs::Default_Login_Port},
        {{""}, 0, "", builtIn, LoginPrefs::Default_Login_Port},
        {{}, 0, "", builtIn, LoginPrefs::Default_Login_Port},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Options before value, since the value is an index into them.
        addresses->SetOptions(c.options);
        addresses->SetValueSilently(c.chosen);
        // The remembered address is none of these: the choice stays as it was.
        window->SetUIElements(LoginWindow::UIElement::ServerList, LoginWindow::UIElement::ServerList);
        EXPECT_EQ(addresses->value(), c.chosen);
        std::string ip;
        // No case expects -1, so a port that the call leaves unwritten fails the comparison, even
        // where 0 is expected.
        int32_t port = -1;
        EXPECT_EQ(window->GetIPPortFromUI(ip, port), c.address);
        EXPECT_EQ(std::pair(ip, port), std::pair(c.ip, c.port));
    }
    log.Take("no server list data");
}

TEST_F(LoginWindowTest, AStartWithTheAccountFieldPutAwayCarriesNoAccountAndKeepsTheChosenServersAddress)
{
    // A returning player of the developers' mode: only the start button shows.
    LocalPrefs::SetString(LoginPrefs::PrefsKey_Login_Mode, "Default");
    LoginPrefs::SaveLoginAccountToPrefs("alice", false, false);
    OpenWithServers({Server("Highlands", "127.0.0.3", 20002, true), Server("Meadowlands", "127.0.0.2", 20001)});
    // Not the default server, so the address checked below shows that the choice was followed and
    // not the default.
    Launcher::ServerListDataHelper::SaveCurrentServerName("Meadowlands");
    ExpectShown("LoginWindow/EditorNode/InputUser", false);
    Tap("LoginWindow/Bottom/BtnEnterGame");
    // ASSERT, because the lines below index into the vector and would read past its end if no
    // start had come.
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0].mode, LoginMode::Default);
    EXPECT_EQ(starts[0].account, "") << "the login flow takes the stored account";
    EXPECT_EQ(std::pair(starts[0].serverIp, starts[0].serverPort), std::pair(std::string("127.0.0.2"), 20001));
    EXPECT_FALSE(Exists("RollUpTipsWindow/Desc")) << "no account was asked for";
    const LoginServerIPAddress saved = LoginPrefs::GetLoginIPAddressFromPrefs();
    EXPECT_EQ(std::pair(saved.ip, saved.port), std::pair(std::string("127.0.0.2"), 20001)) << "for the next start";
}

TEST_F(LoginWindowTest, TheGuestPanelsSayTheirPieceOnlyWhenAgreedToAndPutThemselvesAway)
{
    const Ref<LoginWindow> window = OpenLogin();
    int32_t agreed = 0;
    int32_t confirmed = 0;
    window->onLoginAsGuest.Add(Delegate<Ref<LoginWindow>>([&agreed](Ref<LoginWindow>) { ++agreed; }));
    window->onGuestIDViewClose.Add(Delegate<>([&confirmed] { ++confirmed; }));

    // The guest's terms: closed, they agree to nothing; agreed to, they log the guest in.
    for (const std::string_view button : {"close", "agree"}) {
        SCOPED_TRACE(button);
        window->SetUIElements(LoginWindow::UIElement::GuestTips, LoginWindow::UIElement::GuestTips);
        Settle();
        Tap("LoginWindow/GuestTips/Middle/" + std::string(button));
        ExpectShown("LoginWindow/GuestTips", false);
        EXPECT_EQ(agreed, button == "agree" ? 1 : 0);
    }

    // The account made for the guest stays in sight until the player has taken note of it.
    EXPECT_TRUE(window->ShowGuestID("G-20270104"));
    Settle();
    EXPECT_EQ(TextOf("LoginWindow/GuestIDView/Middle/_bgTip/Tips"), "G-20270104");
    EXPECT_EQ(confirmed, 0);
    Tap("LoginWindow/GuestIDView/Middle/agree");
    ExpectShown("LoginWindow/GuestIDView", false);
    EXPECT_EQ(confirmed, 1);
    // Both panels have a button named agree. The one on the account panel raises its own event and
    // doesn't log the guest in a second time.
    EXPECT_EQ(agreed, 1);
}

TEST_F(LoginWindowTest, TheNoticeButtonShowsTheChosenServersNoteWhileItIsClosed)
{
    const Shared<Launcher::ServerInfo> highlands = Server("Highlands", "127.0.0.3", 20002, true);
    OpenWithServers({highlands, Server("Meadowlands", "127.0.0.2", 20001)});
    // The same list object that the helper holds, so the note added here is seen by the window
    // without setting the data again. The note finds its server by name.
    const Shared<Launcher::ServerList> list = Launcher::ServerListDataHelper::sharedInstance()->data();
    list->serverNotes.push_back({.name = "Highlands", .texts = {{.text = "Back at noon."}}});
    Launcher::ServerListDataHelper::SaveCurrentServerName("Highlands");
    // An open server's note is not for the login screen.
    for (const auto [status, shown] :
         {std::pair{Launcher::ServerStatus::Closed, "Back at noon."},
          std::pair{Launcher::ServerStatus::Normal, "There is no notice from this server at the moment."}}) {
        SCOPED_TRACE(shown);
        highlands->status = status;
        Tap("LoginWindow/BtnNotice");
        EXPECT_EQ(TextOf("LoginWindow/NoticeContent"), shown);
        Tap("LoginWindow/BtnCloseNotice");
        ExpectShown("LoginWindow/Notice", false);
    }
}

TEST_F(LoginWindowTest, TheServerListShowsWhatThisVersionMaySeeBestFirstMarksTheChosenOneAndKeepsANewChoice)
{
    const Shared<Launcher::ServerInfo> workshop = Server("Workshop", "127.0.0.6", 20004);
    workshop->type = Launcher::ServerType::Dev;
    OpenWithServers({Server("Meadowlands", "127.0.0.2", 20001), workshop, Server("Riverside", "127.0.0.5", 20003),
                     Server("Highlands", "127.0.0.3", 20002, true)});
    Launcher::ServerListDataHelper& servers = *Launcher::ServerListDataHelper::sharedInstance();
    // Chosen before the list is opened, and not the default, so that the mark and the first place
    // fall on different rows.
    Launcher::ServerListDataHelper::SaveCurrentServerName("Riverside");

    Tap("LoginWindow/BtnServerSelect");
    const std::string rows = "LoginWindow/ServerList/Servers/";
    // The default first, then the list's order; a development server is not for a published game.
    struct Case {
        std::string_view name;
        bool chosen;
    };
    int32_t row = 0;
    // Rows are numbered from 1 in their paths, hence the increment before use.
    for (const Case c : {Case{"Highlands", false}, Case{"Meadowlands", false}, Case{"Riverside", true}}) {
        SCOPED_TRACE(c.name);
        const std::string path = rows + "#" + std::to_string(++row);
        EXPECT_EQ(TextOf(path), c.name);
        ExpectShown(path + "/selectTag", c.chosen);
    }
    // Four servers went in and three rows came out: the Workshop is of type Dev and has no row.
    ExpectShown(rows + "#4", false);

    // The second row is Meadowlands. One tap closes the list, renames the current server on the
    // window and stores the name.
    Tap(rows + "#2");
    ExpectShown("LoginWindow/ServerList", false);
    EXPECT_EQ(TextOf("LoginWindow/CurSelectServer"), "Meadowlands");
    std::string current;
    servers.TryGetCurrentServerName(current);
    EXPECT_EQ(current, "Meadowlands") << "for the next start";
}

TEST_F(LoginWindowTest, EachServerShowsItsPingCutAtTenSecondsOrDashesWhileUnknownAndAPingThatEndsShowsOnItsOwnRow)
{
    const Shared<Launcher::ServerInfo> unknown = Server("Meadowlands", "127.0.0.2", 20001);
    const Shared<Launcher::ServerInfo> slow = Server("Riverside", "127.0.0.5", 20003);
    const Shared<Launcher::ServerInfo> quick = Server("Highlands", "127.0.0.3", 20002, true);
    // Twice the cut of 10000, so it shows as 10000/ms. The 0 below is a measured ping and shows as
    // such, not as dashes.
    slow->ping = 20000;
    quick->ping = 0;
    OpenWithServers({unknown, slow, quick});

    Tap("LoginWindow/BtnServerSelect");
    // The default first; an unknown ping is the slowest.
    const std::string rows = "LoginWindow/ServerList/Servers/";
    struct Case {
        std::string_view name, ping;
    };
    // Numbers the rows from 1 on each call, so it can be run again on the open list after a ping
    // has ended.
    const auto expectRows = [&](std::initializer_list<Case> cases) {
        int32_t row = 0;
        for (const Case c : cases) {
            SCOPED_TRACE(c.name);
            const std::string path = rows + "#" + std::to_string(++row);
            EXPECT_EQ(TextOf(path), c.name);
            EXPECT_EQ(TextOf(path + "/ping"), c.ping);
        }
    };
    expectRows({{"Highlands", "0/ms"}, {"Riverside", "10000/ms"}, {"Meadowlands", "--"}});

    unknown->ping = 42;
    // By its new ping of 42 the server would belong between 0 and 20000, but the open list keeps
    // its order: the event changes the text on the row of the server it names and moves nothing.
    Launcher::ServerListDataHelper::onPingFinished().Raise(unknown);
    expectRows({{"Highlands", "0/ms"}, {"Riverside", "10000/ms"}, {"Meadowlands", "42/ms"}});
}

TEST_F(LoginWindowTest, EachPingIsColouredByHowQuickItIsAndAnUnknownOneIsRed)
{
    const Engine::Color green{0, 1, 0, 1};
    // 235/255 and 4/255 as floats.
    const Engine::Color yellow{1, 0.92156863F, 0.015686275F, 1};
    const Engine::Color red{1, 0, 0, 1};
    struct Case {
        int32_t ping;
        std::string_view shown;
        Engine::Color colour;
    };
    // Listed quickest first, with the unknown one last.
    const Case cases[] = {{0, "0/ms", green},      {100, "100/ms", green}, {101, "101/ms", yellow},
                          {500, "500/ms", yellow}, {501, "501/ms", red},   {12345, "10000/ms", red},
                          {-1, "--", red}};
    std::vector<Shared<Launcher::ServerInfo>> servers;
    for (const Case& c : cases) {
        servers.push_back(Server("Server " + std::to_string(c.ping), "127.0.0.2", 20001));
        servers.back()->ping = c.ping;
    }
    OpenWithServers(servers);
    Tap("LoginWindow/BtnServerSelect");
    int32_t row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ping);
        const std::string ping = "LoginWindow/ServerList/Servers/#" + std::to_string(++row) + "/ping";
        EXPECT_EQ(TextOf(ping), c.shown);
        EXPECT_EQ(Node(ping)->GetComponent<UIText>()->color(), c.colour);
    }
}

// The typed account and the guest's are stored apart by the last argument, and the field reads the
// typed one.
TEST_F(LoginWindowTest, TheAccountFieldShowsTheAccountLastTypedAndNotTheGuests)
{
    LoginPrefs::SaveLoginAccountToPrefs("guest", false, true);
    LoginPrefs::SaveLoginAccountToPrefs("alice", false, false);
    const Ref<LoginWindow> window = OpenLogin();
    window->SetUIElements(LoginWindow::UIElement::AccountInputField, LoginWindow::UIElement::AccountInputField);
    EXPECT_EQ(Node("LoginWindow/EditorNode/InputUser")->GetComponent<InputField>()->text(), "alice");
}

// The list itself isn't empty. It is the filter for a published game that leaves nothing over, so
// the window has to judge by what remains after filtering.
TEST_F(LoginWindowTest, AListWithNoServerThatThisVersionMaySeeOpensNoEmptyChoice)
{
    const Shared<Launcher::ServerInfo> workshop = Server("Workshop", "127.0.0.6", 20004);
    workshop->type = Launcher::ServerType::Dev;
    OpenWithServers({workshop});
    Tap("LoginWindow/BtnServerSelect");
    ExpectShown("LoginWindow/ServerList", false);
}

TEST_F(LoginWindowTest, AModeThatThePlatformLacksLogsInAsTheDevelopersMode)
{
    OpenLogin();
    Tap("LoginWindow/Bottom/Mode/guest");
    // The platform hides facebook, so its button is switched on by hand to get a tap on a mode
    // that isn't supported. It is inactive at this point and is therefore reached through its
    // parent.
    Node("LoginWindow/Bottom/Mode/guest")->sceneObject()->SetActive(false);
    Node("LoginWindow/Bottom/Mode")->Find("facebook")->sceneObject()->SetActive(true);
    Tap("LoginWindow/Bottom/Mode/facebook");
    // The guest's tap comes through as itself; the one on facebook is reported as Default.
    EXPECT_EQ(modes, (std::vector{LoginMode::Guest, LoginMode::Default}));
}

TEST_F(LoginWindowTest, StartingWithoutTheAccountThatTheFieldAsksForSaysSoAndStillStarts)
{
    LocalPrefs::SetString(LoginPrefs::PrefsKey_Login_Mode, "Default");
    const Ref<LoginWindow> window = OpenLogin();
    // Without a stored account the window opens with the modes and the account field, and no start
    // button. This adds the button and leaves the empty field in sight, which is what makes the
    // start ask for an account.
    window->SetUIElements(LoginWindow::UIElement::StartButton, LoginWindow::UIElement::StartButton);
    Settle();
    Tap("LoginWindow/Bottom/BtnEnterGame");
    EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), "Type an account name first.");
    EXPECT_EQ(log.Take("[Tips]: Type an account name first."), 1) << "told once";
    // The tip doesn't stop the start: the event still comes, with an empty account.
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0].mode, LoginMode::Default);
    EXPECT_EQ(starts[0].account, "");
}

TEST_F(LoginWindowTest, TheNoticeButtonSaysSoWhenTheServerHasNoNoticeAndStaysUntilClosed)
{
    OpenLogin();
    Tap("LoginWindow/BtnNotice");
    // Time enough for a notice that hid itself after a moment to be gone.
    RunSeconds(3);
    ASSERT_TRUE(Exists("LoginWindow/Notice"));
    EXPECT_EQ(TextOf("LoginWindow/NoticeContent"), "There is no notice from this server at the moment.");
    Tap("LoginWindow/BtnCloseNotice");
    EXPECT_FALSE(Exists("LoginWindow/Notice"));
}

TEST_F(LoginWindowTest, AStartWithAnAccountPutsTheAccountFieldAway)
{
    LocalPrefs::SetString(LoginPrefs::PrefsKey_Login_Mode, "Default");
    const Ref<LoginWindow> window = OpenLogin();
    // Passed twice below: these two elements are both the ones to change and the ones to show.
    constexpr auto kShown = LoginWindow::UIElement::AccountInputField | LoginWindow::UIElement::StartButton;
    window->SetUIElements(kShown, kShown);
    Settle();
    // The blanks around the name are cut off before it is reported, so the start carries "bob".
    Node("LoginWindow/EditorNode/InputUser")->GetComponent<InputField>()->SetText("  bob ");
    Tap("LoginWindow/Bottom/BtnEnterGame");
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0].account, "bob");
    ExpectShown("LoginWindow/EditorNode/InputUser", false);
    ExpectShown("LoginWindow/EditorNode/User", false);
}

TEST_F(LoginWindowTest, TheRefreshComesWithTheServersAndPingsThemAgainIntoTheList)
{
    OpenWithServers({Server("Highlands", "127.0.0.3", 20002, true)});
    ASSERT_TRUE(Exists("LoginWindow/BtnRefresh"));
    Tap("LoginWindow/BtnRefresh");
    // The list opens by itself once the new pings are through, hence the wait in place of a check
    // right after the tap.
    ASSERT_TRUE(RunUntil([] { return Exists("LoginWindow/ServerList"); }, 30));
    EXPECT_EQ(TextOf("LoginWindow/ServerList/Servers/#1"), "Highlands");
}

TEST_F(LoginWindowTest, OpenedAgainItShowsTheChosenServerAtOnceWhileItsListIsFetchedAgain)
{
    // A server chosen in an earlier run waits for the list that names it.
    Launcher::ServerListDataHelper::SaveCurrentServerName("Highlands");
    // Opened directly and not through OpenLogin, which waits for the list: the next line has to
    // look before the list is there.
    Open(WindowIDsStatic::LoginWindow());
    ExpectShown("LoginWindow/BtnServerSelect", false);
    EXPECT_TRUE(RunUntil([] { return Launcher::ServerListDataHelper::sharedInstance()->data() != nullptr; }, 30));
    log.Take("Download From URL");
    log.Take("ServerList");
    ASSERT_TRUE(RunUntil([] { return Exists("LoginWindow/BtnServerSelect"); }, 30));
    const std::string chosen = TextOf("LoginWindow/BtnServerSelect");
    ASSERT_FALSE(chosen.empty());
    std::string name;
    ASSERT_TRUE(Launcher::ServerListDataHelper::sharedInstance()->TryGetCurrentServerName(name));
    // Stores the name that the helper gives now, so the second opening begins with a choice that
    // the loaded list can answer.
    Launcher::ServerListDataHelper::SaveCurrentServerName(name);
    manager->Close(WindowIDsStatic::LoginWindow());
    Settle();

    Open(WindowIDsStatic::LoginWindow());
    // Checked without a wait in between: the data of the first opening is still held by the
    // helper, so the buttons needn't wait for the new fetch.
    ExpectShown("LoginWindow/BtnServerSelect", true);
    EXPECT_EQ(TextOf("LoginWindow/BtnServerSelect"), chosen);
    ExpectShown("LoginWindow/BtnRefresh", true);
    // Until the fetch has given up, so that the run ends with no request under way.
    EXPECT_TRUE(RunUntil([] { return Launcher::ServerListDataHelper::isReady(); }, 30));
}

TEST_F(LoginWindowTest, ADeveloperTypesTheAddressOnlyWhenNoServerListCame)
{
    // SetEnable returns the state before it, which the end of the test puts back, as the switch is
    // shared by the whole process.
    const bool wasDebug = UDebug::SetEnable(true, false);
    const Ref<LoginWindow> window = OpenLogin();
    // The round with the list goes first, because the data is dropped in the second and not put
    // back.
    for (const bool hasList : {true, false}) {
        SCOPED_TRACE(hasList);
        if (!hasList) {
            Launcher::ServerListDataHelper::sharedInstance()->SetData(nullptr);
        }
        window->ResetUIElements();
        ExpectShown("LoginWindow/EditorNode/Dropdown", !hasList);
        ExpectShown("LoginWindow/EditorNode/ServerTitle", !hasList);
    }
    UDebug::SetEnable(wasDebug, false);
}

TEST_F(LoginWindowTest, TheServerListThatDoesNotComeIsAskedForFourTimes)
{
    // Atomic, so the count holds even if a log entry is written from another thread.
    std::atomic<int> asked = 0;
    LogFile& file = ULogFile::sharedInstance();
    // Counts the requests by their log lines. An entry must hold both the call and the file's
    // name, so other requests and other lines about the list don't count.
    const LogFile::HookId hook = file.AddLogHook([&asked](const LogFile::EngineLogArgs& entry) {
        if (entry.message.find("EngineWebRequest.Get(") != std::string::npos &&
            entry.message.find("ServerList.json") != std::string::npos) {
            ++asked;
        }
    });
    // The hook is in place before this, as the first request goes out while the window opens. The
    // package's list serves only after the last try has failed, so all the requests are made by
    // the time this returns.
    OpenLogin();
    // The hook holds a reference to the local counter and must be gone before the counter is.
    file.RemoveLogHook(hook);
    EXPECT_EQ(asked, 4) << "once, then three times again";
}

} // namespace
} // namespace TansyGame
