// The login's game-server phase, with the test playing the server through a fake link.

#include "devserver/wire/LoginWire.h"
#include "engine/core/Frame.h"
#include "game/features/ManagerTest.h"
#include "game/login/LoginFlow.h"
#include "game/login/LoginPrefs.h"
#include "game/messages/LoginMessages.h"
#include "game/net/Networker.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/base/runtime/time/Clock.h"
#include "launcher/servers/ServerListDataHelper.h"
#include "support/game/Tables.h"

#include <gtest/gtest.h>

namespace TansyGame {
namespace {

using namespace OrvenKit;
using Testing::FakeLink;
namespace Wire = DevServer::Wire;

constexpr std::string_view kAddress = "127.0.0.1:20000";

/// A flow at the game server, whose windows and shell are the managers' stand-ins, with one open server listed and the
/// sample game's texts in English.
class LoginServerPhase : public Testing::NetTest {
protected:
    LoginServerPhase() { Begin(); }

    /// Also a fresh run of the game, whose first login may be a fast one.
    void Begin()
    {
        flow.reset();
        RestartWithPackage({
            {"Global.cfg", "{}"},
            {"Locale.cfg", R"({"current": {"region": "Universal", "language": "en", "languagesMask": "zh-en"},
                "regions": {"Universal": {"languages": ["zh", "en"], "default_language": "en"}}})"},
            {"ServerList.json", R"({"appVersion": "1.0.0", "status": "published", "serverList": [
                {"name": "s1", "type": "Prod", "status": "Normal", "enable": true, "ip": "127.0.0.1",
                 "port": 20000, "default": true}]})"},
        });
        Connect();
        NetShell::Install(std::make_unique<Testing::StateRequests>());
        WindowLink::Install(std::make_unique<Testing::WindowRequests>());
        Testing::LoadSampleTables();
        Launcher::ServerListDataHelper::sharedInstance()->Load();
        Engine::Frame::On(Engine::Phase::Update).Add([] { Networker::sharedInstance().Update(0); });
        flow.emplace();
        m_keyed = FakeLink::current().timesOpened;
    }

    /// Plays the server as far as the login request: each new connection is given its session key at once.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 60)
    {
        return NetTest::RunUntil(
            [&] {
                FakeLink& link = FakeLink::current();
                if (link.isOpen() && link.accepts && link.timesOpened > m_keyed) {
                    m_keyed = link.timesOpened;
                    Receive(Wire::G2U_ClientMsgKey{});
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

private:
    int32_t m_keyed = 0;
};

TEST_F(LoginServerPhase, AServerThatCannotBeReachedIsTriedThreeTimesForLongerEachTimeAndThenTheLoginGivesUp)
{
    flow->Restart(LoginActionId::LoginSDKFinished);
    RunFrames(2);
    flow->context()->loginAccountInfo.account = "alice";
    FakeLink::current().accepts = false;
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

    // Each attempt waits for its connection longer than the one before: 8, 12 and 16 s, counted in whole seconds.
    ASSERT_EQ(opened.size(), 3U);
    const int32_t gaveUp = Utils::GetSystemTicksSec();
    const std::vector<int32_t> waited{opened[1] - opened[0], opened[2] - opened[1], gaveUp - opened[2]};
    for (size_t attempt = 0; attempt < waited.size(); ++attempt) {
        SCOPED_TRACE(attempt);
        const auto limit = static_cast<int32_t>(8 + 4 * attempt);
        EXPECT_GE(waited[attempt], limit);
        EXPECT_LE(waited[attempt], limit + 2);
    }
    EXPECT_EQ(log.Take(StringUtils::Format(LoginFlow::kDebugTipsLine, LoginFlow::kRetryTip)), 2);
    EXPECT_EQ(flow->errorCode(), -4);
    EXPECT_EQ(log.Take("Login flow error -4"), 1);
    EXPECT_EQ(windows().tips, (std::vector<std::string>{"The game server cannot be reached. Try again in a moment."}));
}

TEST_F(LoginServerPhase, AFastLoginRefusedFromMinusTenToMinusSevenFallsBackToAFullOneAndAnyOtherRefusalGivesUp)
{
    struct Case {
        int8_t refusal;
        /// Empty where a full login follows, which is not told.
        std::string_view told;
    };
    for (const Case& c : {Case{-11, "The server refused the login (-11)."}, Case{-10, ""}, Case{-7, ""},
                          Case{-6, "This account does not exist."}}) {
        SCOPED_TRACE(int32_t{c.refusal});
        Begin();
        Msg::LoginBaseInfo record;
        record.m_accountType = static_cast<int8_t>(GameServerAccountType::Guest_Android);
        record.m_uid = "guest";
        LoginPrefs::SaveFastLoginInfo(&record, kAddress);
        LoginPrefs::SaveConnectSign("sign");

        flow->Restart(std::nullopt, LoginMode::Guest);
        ASSERT_TRUE(RunUntil([&] { return !TakeSent<Wire::U2G_LoginFast>().empty(); }));
        Receive(Wire::G2U_LoginFailed{.failed = c.refusal});
        const bool fullLogin = c.told.empty();
        ASSERT_TRUE(RunUntil([&] { return flow->context()->failed() || !TakeSent<Wire::U2G_RequestLogin>().empty(); }));

        EXPECT_EQ(flow->context()->failed(), !fullLogin);
        EXPECT_EQ(windows().questions, Testing::ShownTips::Only(c.told));
        if (!fullLogin) {
            EXPECT_EQ(flow->errorCode(), -200);
            EXPECT_EQ(log.Take("Login flow error -200"), 1);
        }
    }
}

} // namespace
} // namespace TansyGame
