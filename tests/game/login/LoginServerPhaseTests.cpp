// The login's game-server phase, with the test playing the server through a fake link.

#include "devserver/wire/GuideWire.h"
#include "devserver/wire/LoginWire.h"
#include "engine/core/Frame.h"
#include "game/features/ManagerTest.h"
#include "game/guides/NetGuide.h"
#include "game/login/LoginFlow.h"
#include "game/login/LoginPrefs.h"
#include "game/login/LoginScreen.h"
#include "game/messages/LoginMessages.h"
#include "game/net/Networker.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/services/SystemUI.h"
#include "launcher/servers/ServerListDataHelper.h"
#include "support/game/Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace TansyGame {
namespace {

using namespace OrvenKit;
using Testing::FakeLink;
namespace Wire = DevServer::Wire;

constexpr std::string_view kAddress = "127.0.0.1:20000";
constexpr std::string_view kListed =
    R"({"name": "s1", "type": "Prod", "status": "Normal", "enable": true, "ip": "127.0.0.1", "port": 20000})";

/// A quick login's record for the guest's account at that address, and the server's sign for it.
void SaveFastLogin(std::string_view address)
{
    Msg::LoginBaseInfo record;
    record.m_accountType = static_cast<int8_t>(GameServerAccountType::Guest_Android);
    record.m_uid = "guest";
    LoginPrefs::SaveFastLoginInfo(&record, address);
    LoginPrefs::SaveConnectSign("sign");
}

/// The login window as the flow sees it, which shows nothing and chooses the listed server.
class QuietScreen final : public LoginScreen::Finder, public LoginScreen {
public:
    LoginScreen* Find(bool) override { return this; }
    void SetUIElements(UIElement, UIElement) override {}
    void ResetUIElements() override {}
    void ShowServerNote(std::string_view) override {}
    std::string GetIPPortFromUI(std::string& ip, int32_t& port, bool) const override
    {
        ip = "127.0.0.1";
        port = 20000;
        return std::string(kAddress);
    }
};

/// The quiet window, which keeps each note shown on it.
class NotedScreen final : public LoginScreen::Finder, public LoginScreen {
public:
    explicit NotedScreen(std::vector<std::string>& notes) : m_notes(notes) {}

    LoginScreen* Find(bool) override { return this; }
    void SetUIElements(UIElement, UIElement) override {}
    void ResetUIElements() override {}
    void ShowServerNote(std::string_view text) override { m_notes.emplace_back(text); }
    std::string GetIPPortFromUI(std::string& ip, int32_t& port, bool) const override
    {
        ip = "127.0.0.1";
        port = 20000;
        return std::string(kAddress);
    }

private:
    std::vector<std::string>& m_notes;
};

/// A flow at the game server, whose windows and shell are the managers' stand-ins, with one open server listed and the
/// sample game's texts in English.
class LoginServerPhase : public Testing::NetTest {
protected:
    LoginServerPhase() { Begin(); }

    /// Also a fresh run of the game, whose first login may be a fast one. `listed` is the one server of the list, and
    /// `notes` its notes.
    void Begin(std::string_view listed = kListed, std::string_view notes = "{}")
    {
        flow.reset();
        RestartWithPackage({
            {"Global.cfg", "{}"},
            {"Locale.cfg", R"({"current": {"region": "Universal", "language": "en", "languagesMask": "zh-en"},
                "regions": {"Universal": {"languages": ["zh", "en"], "default_language": "en"}}})"},
            {"ServerList.json", R"({"appVersion": "1.0.0", "status": "published", "serverList": [)" +
                                    std::string(listed) + R"(], "serverNotes": )" + std::string(notes) + "}"},
        });
        Connect();
        NetShell::Install(std::make_unique<Testing::StateRequests>());
        WindowLink::Install(std::make_unique<Testing::WindowRequests>());
        Testing::LoadSampleTables();
        Launcher::ServerListDataHelper::sharedInstance()->Load();
        Engine::Frame::On(Engine::Phase::Update).Add([] { Networker::sharedInstance().Update(0); });
        flow.emplace();
        server = {};
        m_keyed = FakeLink::current().timesOpened;
        m_toCut = false;
    }

    /// What the test's server does with a login: a connection is given its session key at once where it `keys`, and a
    /// login request is answered where it `answers`, with the player's progress where it `sendsProgress`.
    struct Server {
        bool keys = true;
        /// Where it gives no key, whether it cuts the link instead.
        bool cuts = false;
        enum class Answer : uint8_t { None, Success, KickOut } answers = Answer::None;
        bool sendsProgress = true;
    };

    /// Plays the server between the frames.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 60)
    {
        return NetTest::RunUntil(
            [&] {
                FakeLink& link = FakeLink::current();
                if (link.isOpen() && link.accepts && link.timesOpened > m_keyed) {
                    m_keyed = link.timesOpened;
                    if (server.keys) {
                        Receive(Wire::G2U_ClientMsgKey{});
                    }
                    m_toCut = server.cuts;
                }
                // Once the client has seen it stand.
                if (m_toCut && Networker::sharedInstance().isConnected()) {
                    m_toCut = false;
                    link.Close();
                }
                if (server.answers != Server::Answer::None && !TakeSent<Wire::U2G_RequestLogin>().empty()) {
                    if (server.answers == Server::Answer::KickOut) {
                        Receive(Wire::G2U_KickOut{.reason = -1});
                    } else {
                        Receive(Wire::G2U_LoginSuccess{.userId = 7});
                        if (server.sendsProgress) {
                            Receive(Wire::G2U_GuideInfoList{});
                        }
                    }
                }
                return condition();
            },
            seconds);
    }

    // The flow stops its routine as it goes, which needs the run.
    void TearDown() override
    {
        flow.reset();
        NetTest::TearDown();
    }

    static Testing::WindowRequests& windows() { return static_cast<Testing::WindowRequests&>(WindowLink::Get()); }

    std::optional<LoginFlow> flow;
    Server server;

private:
    int32_t m_keyed = 0;
    bool m_toCut = false;
};

TEST_F(LoginServerPhase, EachStepThatTheServerLeavesUndoneIsTriedThreeTimesAndThenTheLoginGivesUpWithItsTip)
{
    using Answer = Server::Answer;
    constexpr std::string_view kUnreachable = "The game server cannot be reached. Try again in a moment.";
    struct Case {
        std::string_view what;
        bool accepts, keys;
        Answer answers;
        bool sendsProgress;
        /// How long each attempt waits, at least; every one but the last is followed by another.
        std::vector<int32_t> waits;
        int32_t error;
        std::string_view tip;
        std::string_view listed = kListed;
        std::string_view notes = "{}";
        bool cuts = false;
    };
    for (const Case& c : {
             Case{"no connection", false, true, Answer::None, true, {8, 12, 16}, -4, kUnreachable},
             Case{"no session key", true, false, Answer::None, true, {8, 8, 8}, -5, kUnreachable},
             // A link that drops is given up at once.
             Case{"the link cut before the key",
                  true,
                  false,
                  Answer::None,
                  true,
                  {0, 0, 0},
                  -5,
                  kUnreachable,
                  kListed,
                  "{}",
                  true},
             Case{"no answer to the login", true, true, Answer::None, true, {8, 12, 16}, -6, kUnreachable},
             Case{"no progress",
                  true,
                  true,
                  Answer::Success,
                  false,
                  {8, 12, 16},
                  -5,
                  "The game server did not send your progress. Try again in a moment."},
             Case{"kicked out", true, true, Answer::KickOut, true, {0}, -300, ""},
             // The note says why, on the login window.
             Case{"a closed server with a note",
                  true,
                  true,
                  Answer::Success,
                  true,
                  {},
                  -201,
                  "",
                  R"({"name": "s1", "type": "Prod", "status": "Closed", "enable": true, "ip": "127.0.0.1",
                      "port": 20000})",
                  R"({"s1": {"en": "Back at noon"}})"},
         }) {
        SCOPED_TRACE(c.what);
        Begin(c.listed, c.notes);
        flow->Restart(LoginActionId::LoginSDKFinished);
        RunFrames(2);
        flow->context()->loginAccountInfo.account = "alice";
        FakeLink::current().accepts = c.accepts;
        server = {.keys = c.keys, .cuts = c.cuts, .answers = c.answers, .sendsProgress = c.sendsProgress};
        const int32_t before = FakeLink::current().timesOpened;
        std::vector<int32_t> opened;

        flow->Restart(LoginActionId::ConnectToGS);
        ASSERT_TRUE(RunUntil(
            [&] {
                if (static_cast<size_t>(FakeLink::current().timesOpened - before) > opened.size()) {
                    opened.push_back(Utils::GetSystemTicksSec());
                }
                return flow->context()->failed();
            },
            90));

        // A deadline passes once the clock's whole seconds are past it.
        ASSERT_EQ(opened.size(), c.waits.size());
        opened.push_back(Utils::GetSystemTicksSec());
        for (size_t attempt = 0; attempt < c.waits.size(); ++attempt) {
            SCOPED_TRACE(attempt);
            EXPECT_GE(opened[attempt + 1] - opened[attempt], c.waits[attempt]);
            EXPECT_LE(opened[attempt + 1] - opened[attempt], c.waits[attempt] + 2);
        }
        EXPECT_EQ(log.Take(StringUtils::Format(LoginFlow::kDebugTipsLine, LoginFlow::kRetryTip)),
                  std::max(static_cast<int>(c.waits.size()) - 1, 0));
        EXPECT_EQ(flow->errorCode(), c.error);
        EXPECT_EQ(log.Take(StringUtils::Format("Login flow error {0}", c.error)), 1);
        EXPECT_EQ(windows().tips, Testing::ShownTips::Only(c.tip));
    }
}

TEST_F(LoginServerPhase, AClosedServersNoteIsShownOnTheLoginWindowAndNothingIsConnected)
{
    Begin(R"({"name": "s1", "type": "Prod", "status": "Closed", "enable": true, "ip": "127.0.0.1", "port": 20000})",
          R"({"s1": {"en": "Back at noon"}})");
    flow->Restart(LoginActionId::LoginSDKFinished);
    RunFrames(2);
    flow->context()->loginAccountInfo.account = "alice";
    std::vector<std::string> notes;
    LoginScreen::Install(std::make_unique<NotedScreen>(notes));
    const int32_t before = FakeLink::current().timesOpened;

    flow->Restart(LoginActionId::ConnectToGS);
    ASSERT_TRUE(RunUntil([&] { return flow->context()->failed(); }));
    EXPECT_EQ(notes, std::vector<std::string>{"Back at noon"});
    EXPECT_EQ(flow->errorCode(), -201);
    EXPECT_EQ(log.Take("Login flow error -201"), 1);
    EXPECT_EQ(FakeLink::current().timesOpened, before);
}

TEST_F(LoginServerPhase, AFastLoginRefusedFromMinusTenToMinusSevenOrUnansweredFallsBackToAFullOneAndAnyOtherGivesUp)
{
    struct Case {
        /// None where the server never answers.
        std::optional<int8_t> refusal;
        std::string_view reason;
        /// Empty where a full login follows, which is not told.
        std::string_view told;
    };
    for (const Case& c : {Case{-11, "", "The server refused the login (-11)."}, Case{-10, "", ""}, Case{-7, "", ""},
                          Case{-6, "", "This account does not exist."}, Case{-5, "Closed tonight", "Closed tonight"},
                          Case{-5, "", "The server refused the login (-5)."}, Case{std::nullopt, "", ""}}) {
        SCOPED_TRACE(int32_t{c.refusal.value_or(0)});
        Begin();
        SaveFastLogin(kAddress);

        flow->Restart(std::nullopt, LoginMode::Guest);
        ASSERT_TRUE(RunUntil([&] { return !TakeSent<Wire::U2G_LoginFast>().empty(); }));
        if (c.refusal) {
            Receive(Wire::G2U_LoginFailed{.failed = *c.refusal, .reason = std::string(c.reason)});
        }
        const bool fullLogin = c.told.empty();
        // A fast login that the server leaves unanswered falls back once its first attempt's time is up.
        ASSERT_TRUE(
            RunUntil([&] { return flow->context()->failed() || !TakeSent<Wire::U2G_RequestLogin>().empty(); }, 12));

        EXPECT_EQ(flow->context()->failed(), !fullLogin);
        EXPECT_EQ(windows().questions, Testing::ShownTips::Only(c.told));
        EXPECT_TRUE(TakeSent<Wire::U2G_LoginFast>().empty()) << "a fast login is tried once";
        if (!fullLogin) {
            EXPECT_EQ(flow->errorCode(), -200);
            EXPECT_EQ(log.Take("Login flow error -200"), 1);
            // Nor is a quick login tried again with what the server refused.
            FastLoginInfo stored;
            std::string sign;
            EXPECT_FALSE(LoginPrefs::TryGetFastLoginInfo(stored, sign));
        }
    }
}

TEST_F(LoginServerPhase, OnlyTheFirstLoginOfARunIsFastAndOnlyToAnOpenServerAtTheAddressOfTheRecord)
{
    struct Case {
        std::string_view what;
        std::string_view listed;
        std::string_view recorded;
        bool secondLogin;
        bool fast;
    };
    constexpr std::string_view kNamed =
        R"({"name": "s1", "type": "Prod", "status": "Normal", "enable": true, "ip": "Game.Local", "port": 20000})";
    for (const Case& c : {
             Case{"the recorded server", kListed, kAddress, false, true},
             Case{"its name in other letters", kNamed, "game.local:20000", false, true},
             Case{"another port", kListed, "127.0.0.1:20001", false, false},
             Case{"a closed server",
                  R"({"name": "s1", "type": "Prod", "status": "Closed", "enable": true, "ip": "127.0.0.1",
                      "port": 20000})",
                  kAddress, false, false},
             Case{"a server switched off",
                  R"({"name": "s1", "type": "Prod", "status": "Normal", "enable": false, "ip": "127.0.0.1",
                      "port": 20000, "default": true})",
                  kAddress, false, false},
             Case{"the second login of the run", kListed, kAddress, true, false},
         }) {
        SCOPED_TRACE(c.what);
        Begin(c.listed);
        if (c.secondLogin) {
            flow->Restart(LoginActionId::LoginSDKFinished);
            RunFrames(2);
        }
        SaveFastLogin(c.recorded);

        flow->Restart(std::nullopt, LoginMode::Guest);
        bool fast = false;
        ASSERT_TRUE(RunUntil([&] {
            fast = !TakeSent<Wire::U2G_LoginFast>().empty();
            return fast || !TakeSent<Wire::U2G_RequestLogin>().empty();
        }));
        EXPECT_EQ(fast, c.fast);
        // A full login forgets the last one's sign, which the server gives again: the next start is fast only
        // with the sign of this login.
        FastLoginInfo record;
        std::string sign;
        EXPECT_EQ(LoginPrefs::TryGetFastLoginInfo(record, sign), c.fast);
    }
}

TEST_F(LoginServerPhase,
       ABindingAsksThePlayerOnceWhereTheAccountHasAGameAndIsDroppedWhereTheyDeclineOrTheServerIsSilent)
{
    enum class Choice : uint8_t { None, Keep, Drop };
    struct Case {
        std::string_view what;
        /// None where the server never says.
        std::optional<int8_t> exists;
        Choice choice;
        bool binds;
    };
    for (const Case& c : {
             Case{"an account without a game", 0, Choice::None, true},
             Case{"one with a game, kept", 1, Choice::Keep, true},
             Case{"one with a game, declined", 1, Choice::Drop, false},
             Case{"no answer", std::nullopt, Choice::None, false},
         }) {
        SCOPED_TRACE(c.what);
        Begin();
        flow->Restart(LoginActionId::LoginSDKFinished);
        RunFrames(2);
        flow->context()->loginAccountInfo.account = "bob";
        LoginPrefs::SaveGuestBindingToken("bind", static_cast<int32_t>(GameServerAccountType::None), kAddress);
        flow->Restart(LoginActionId::ConnectToGS);

        // The login is never answered, so that a second attempt follows: the server is asked again while the binding
        // holds, but the player is not.
        for (int32_t attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE(attempt);
            const bool asksServer = attempt == 0 || c.binds;
            if (asksServer) {
                ASSERT_TRUE(RunUntil([&] { return !TakeSent<Wire::U2G_UserIsExist>().empty(); }));
                if (c.exists) {
                    Receive(Wire::G2U_UserIsExistResult{.result = *c.exists});
                }
            }
            if (c.choice != Choice::None && attempt == 0) {
                ASSERT_TRUE(RunUntil([&] { return !windows().questions.empty(); }));
                windows().buttons.at(c.choice == Choice::Keep ? 0 : 1)();
            }
            size_t binding = 0;
            size_t plain = 0;
            ASSERT_TRUE(RunUntil([&] {
                binding += TakeSent<Wire::U2G_RequestLoginAndBind>().size();
                plain += TakeSent<Wire::U2G_RequestLogin>().size();
                return binding + plain > 0;
            }));
            EXPECT_EQ(binding, c.binds ? 1U : 0U);
            EXPECT_EQ(plain, c.binds ? 0U : 1U);
            EXPECT_TRUE(TakeSent<Wire::U2G_UserIsExist>().empty());
        }
        EXPECT_EQ(windows().questions.size(), c.choice == Choice::None ? 0U : 1U);
        int32_t type = 0;
        std::string address;
        EXPECT_EQ(LoginPrefs::GetGuestBindingToken(type, address), c.binds ? "bind" : "");

        // A login that binds uses the binding up.
        Receive(Wire::G2U_LoginSuccess{.userId = 7});
        Receive(Wire::G2U_GuideInfoList{});
        ASSERT_TRUE(RunUntil([&] { return flow->context()->curAction() != LoginActionId::ConnectToGS; }));
        EXPECT_EQ(LoginPrefs::GetGuestBindingToken(type, address), "");
    }
}

TEST_F(LoginServerPhase, ANewGuestsAccountComesFromTheServerAndTheNextLoginSendsIt)
{
    // A player with some progress, who goes to the lobby.
    NetGuide::sharedInstance();
    std::vector<std::string> uids;
    for (int32_t login = 0; login < 2; ++login) {
        SCOPED_TRACE(login);
        const int32_t start = Utils::GetSystemTicksMS();
        flow->Restart(std::nullopt, LoginMode::Guest);
        ASSERT_TRUE(RunUntil([&] {
            for (const Wire::U2G_RequestLogin& request : TakeSent<Wire::U2G_RequestLogin>()) {
                uids.push_back(request.info.uid);
                if (request.info.uid.empty()) {
                    Receive(Wire::G2U_VisitorUid{.uid = "guest-7"});
                }
                Receive(Wire::G2U_LoginSuccess{.userId = 7});
                Receive(Wire::G2U_GuideInfoList{.list = {{.group = 1, .process = 1}}});
            }
            return flow->context()->curAction() == LoginActionId::Finished;
        }));
        EXPECT_LT(Utils::GetSystemTicksMS() - start, 1000)
            << "a guest's login answered at once waits frames, not seconds";
        EXPECT_EQ(flow->context()->loginAccountInfo.account, "guest-7");
    }
    EXPECT_EQ(uids, (std::vector<std::string>{"", "guest-7"}));
    EXPECT_EQ(LoginPrefs::GetLoginAccountFromPrefs({}, true), "guest-7");
}

TEST_F(LoginServerPhase, ADevelopersSignInLogsInWithTheTypedAccountAndKeepsItAndWithoutOneGivesUpAfterTwoMinutes)
{
    std::set<int32_t> waiting;
    int32_t tokens = 0;
    SystemUI::hooks().startWaiting = [&](float) { return *waiting.insert(++tokens).first; };
    SystemUI::hooks().stopWaiting = [&](int32_t token) { return waiting.erase(token) == 1; };
    LoginScreen::Install(std::make_unique<QuietScreen>());
    flow->Restart(std::nullopt, LoginMode::Default);
    RunSeconds(5);
    EXPECT_EQ(waiting.size(), 1U) << "the sign-in is waited for behind the waiting screen";
    // As the start button gives it.
    flow->context()->loginAccountInfo.account = "alice";
    std::vector<std::string> uids;
    ASSERT_TRUE(RunUntil([&] {
        for (const Wire::U2G_RequestLogin& request : TakeSent<Wire::U2G_RequestLogin>()) {
            uids.push_back(request.info.uid);
        }
        return !uids.empty();
    }));
    EXPECT_EQ(uids, std::vector<std::string>{"alice"});
    EXPECT_EQ(LoginPrefs::GetLoginAccountFromPrefs({}, false), "alice") << "for the next start";

    Begin();
    LoginScreen::Install(std::make_unique<QuietScreen>());
    const int32_t start = Utils::GetSystemTicksSec();
    flow->Restart(std::nullopt, LoginMode::Default);
    ASSERT_TRUE(RunUntil([&] { return flow->context()->failed(); }, 200));
    EXPECT_EQ(flow->errorCode(), -71);
    EXPECT_EQ(log.Take("Login flow error -71"), 1);
    // Counted from the sign-in, a second after the start, in whole seconds.
    EXPECT_GE(Utils::GetSystemTicksSec() - start, 121);
    EXPECT_LE(Utils::GetSystemTicksSec() - start, 124);
    EXPECT_TRUE(FakeLink::current().written.empty()) << "nothing reaches the game server";
}

TEST_F(LoginServerPhase, AnAddressSetDuringALoginIsTheOneItConnectsTo)
{
    LoginScreen::Install(std::make_unique<QuietScreen>());
    flow->Restart(std::nullopt, LoginMode::Default);
    RunSeconds(2);
    flow->SetIPAddress("10.1.2.3", 20001);
    EXPECT_EQ(flow->context()->loginServerInfo.ip, "10.1.2.3");
    EXPECT_EQ(flow->context()->loginServerInfo.port, 20001);
    EXPECT_EQ(Networker::sharedInstance().ip(), "10.1.2.3");
    EXPECT_EQ(Networker::sharedInstance().port(), 20001);
}

TEST_F(LoginServerPhase, AnApplicationTooOldForTheServerAsksOnceUntilThePlayerAnswersAndLogsInNoMore)
{
    LoginFlow::DoApplicationNeedToUpdatePrompt();
    LoginFlow::DoApplicationNeedToUpdatePrompt();
    flow->Restart(std::nullopt, LoginMode::Guest);
    RunSeconds(3);
    EXPECT_EQ(windows().questions.size(), 1U);
    EXPECT_EQ(windows().tips, Testing::ShownTips::Only("A newer version of the game is needed."));
    EXPECT_TRUE(TakeSentNames().empty()) << "no login while the application is too old";

    windows().buttons.at(0)();
    LoginFlow::DoApplicationNeedToUpdatePrompt();
    EXPECT_EQ(windows().questions.size(), 2U) << "asked again once answered";
}

} // namespace
} // namespace TansyGame
