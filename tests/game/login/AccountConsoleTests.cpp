#include "devserver/game/services/Accounts.h"
#include "devserver/game/services/OnlineServices.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/platform/Json.h"
#include "engine/platform/OnlineServices.h"
#include "engine/platform/console/DebugConsole.h"
#include "engine/platform/net/Http.h"
#include "engine/platform/standins/StandIns.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/controls/Button.h"
#include "game/login/services/AuthenticationHelper.h"
#include "kit/base/logging/LogFile.h"
#include "support/kit/KitTest.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <thread>

namespace TansyGame {
namespace {

using DevServer::Accounts;
using DevServer::OnlineServices;
using Engine::DebugConsole;
using Engine::Value;

/// The console of a client whose account service and social sign-in are the stand-ins, against a development server.
class AccountConsole : public Testing::KitTest {
protected:
    AccountConsole()
    {
        OnlineServices::shared().Reset();
        DevServer::ServeOnlineServices(m_content);
        Engine::StandIns::Install();
        Engine::StandIns::SetServerUrl(m_content.Url());
        AuthenticationHelper::Setup();
    }

    ~AccountConsole() override
    {
        Engine::StandIns::SetServerUrl("");
        OnlineServices::shared().Reset();
    }

    /// Runs a line, and the frame after it that brings the service's events.
    void Run(std::string_view line)
    {
        // For lines that the console accepts; a failed sign-in still counts as accepted and shows
        // only in the log. A line that the console itself turns down is run through
        // DebugConsole::Run directly, with EXPECT_FALSE.
        EXPECT_TRUE(DebugConsole::Run(line)) << line;
        RunFrames(2);
    }

    static std::string Logged() { return LogFileText(); }

    // Counts occurrences that do not overlap. The part must not be empty, because the search moves
    // on by its length and would otherwise stay in place for ever.
    static size_t Count(std::string_view text, std::string_view part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) {
            ++count;
        }
        return count;
    }

    /// The social sign-in's page, with no more than its Continue.
    static void ProvideSignInPage()
    {
        struct Pages final : Engine::ResourceProvider {
            Engine::Ref<Engine::SceneObject> page = Engine::SceneObject::CreateTemplate("Page");
            Engine::Ref<Engine::Object> Load(std::string_view path, const Engine::Type& type) override
            {
                // Only the sign-in page is answered from the template; other paths go on to the
                // base provider, so the rest of the client finds its assets as usual.
                return path.ends_with("/SocialSignInPage") ? page : ResourceProvider::Load(path, type);
            }
        };
        auto pages = std::make_unique<Pages>();
        // The button is added while the page is still at hand, since the next line gives the
        // provider away.
        Engine::SceneObject::Create("Continue", pages->page->transform())->AddComponent<Engine::Button>();
        Engine::Resources::SetProvider(std::move(pages));
    }

    /// Presses the open sign-in page's Continue.
    static void Proceed()
    {
        const auto proceed = Engine::Scenes::Find("[SocialSignInPage]/Continue");
        // A failed ASSERT leaves only this function and not the test that called it; the test then
        // fails at its own wait for the answer.
        ASSERT_TRUE(proceed);
        proceed->GetComponent<Engine::Button>()->OnPointerClick({});
    }

    // Gives the first group of the first match in the whole log, or an empty string without a
    // match. The text is held in a local because the match points into it until str() copies the
    // group.
    std::string Captured(const std::regex& pattern)
    {
        std::smatch match;
        const std::string text = Logged();
        return std::regex_search(text, match, pattern) ? match[1].str() : "";
    }

    /// As the console tells it.
    std::string PlayerId()
    {
        constexpr std::string_view kAnswer = "app.service.auth.property.PlayerId -> ";
        Run("app.service.auth.property.PlayerId");
        const std::string text = LogFileText();
        // The log keeps the answers to earlier questions, so the last one is taken.
        const size_t at = text.rfind(kAnswer);
        if (at == std::string::npos) {
            // No answer at all is told apart from an empty one, which is what a client that is
            // signed out gives.
            return "?";
        }
        const size_t start = at + kAnswer.size();
        // If the line is the last and has no newline, find gives npos; the length is then larger
        // than what is left, and substr stops at the end of the text.
        return text.substr(start, text.find('\n', start) - start);
    }

    /// Another device, which speaks to the server for itself.
    Value Post(std::string_view operation, const Value& body)
    {
        const std::string text = Engine::Json::Write(body);
        Engine::HttpRequest request({.url = m_content.Url("account/" + std::string(operation)),
                                     .body = Engine::Bytes(text.begin(), text.end())});
        // Waits for the reply on the test's thread. A reply that is not JSON becomes an empty
        // Value, so callers read its fields with a fallback or check their type.
        return Engine::Json::TryParse(request.Wait().text()).value_or(Value());
    }

    DevServer::ContentServer m_content{folder / "web"};
};

TEST_F(AccountConsole, APlayerSignsUpLinksSignsInAgainAndLeaves)
{
    struct Step {
        std::string_view line;
        /// Each must be in the log after the line.
        std::vector<std::string_view> logged;
    };
    // The steps hold views, and one of them looks into a string that is built in the call from the
    // player's id. That string lives until the call ends, so the steps have to be used up here and
    // not kept.
    const auto play = [&](std::initializer_list<Step> steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.line);
            log.Clear();
            Run(step.line);
            const std::string text = Logged();
            for (const std::string_view expected : step.logged) {
                // A text may be in the captured log or in the log file; either will do. A step
                // with no texts only asks that the console accepts its line.
                EXPECT_TRUE(log.Contains(expected) || text.find(expected) != std::string::npos) << expected;
            }
        }
    };

    // An anonymous sign-in makes an account only when asked to.
    play({
        {"app.service.auth.SignInAnonymouslyAsync false", {"SignIn failed: ErrorCode = 7\n\nno account is kept"}},
        {"app.service.auth.property.AccessToken", {"app.service.auth.property.AccessToken -> absent"}},
        {"app.service.auth.SignInAnonymouslyAsync true", {"Signed in: Service = {", R"("IsSignedIn": true)"}},
        {"app.service.auth.state", {"app.service.auth.state -> signed in"}},
        {"app.service.auth.property.SessionTokenExists", {"app.service.auth.property.SessionTokenExists -> True"}},
        {"app.service.auth.property.AccessToken", {"app.service.auth.property.AccessToken -> present"}},
        {"app.service.auth.property.Profile", {"app.service.auth.property.Profile -> default"}},
        {"app.service.auth.GetPlayerNameAsync true", {"app.service.auth.property.PlayerName -> "}},
        {"app.service.auth.UpdatePlayerNameAsync Ann", {"app.service.auth.property.PlayerName -> Ann#"}},
    });
    // The yardstick for every later sign-in. Checking its 24 characters rules out "?" and the
    // empty id, so the comparisons below cannot succeed by matching two failed reads.
    const std::string ann = PlayerId();
    ASSERT_EQ(ann.size(), 24U) << ann;

    // A password that breaks the rules is refused with its code; a good one and a second sign-in are added.
    play({
        {"app.service.auth.AddUsernamePasswordAsync ann weak", {"refused password/add: 4"}},
        {"app.service.auth.AddUsernamePasswordAsync Ann Sturdy-Pass1", {}},
        {"app.service.auth.LinkWithGoogleAsync google-of-ann false", {}},
        {"app.service.auth.GetPlayerInfoAsync",
         {R"("Username": "ann")", R"("TypeId": "google")", R"("CreatedAt": ")", R"("LastPasswordUpdate": ")"}},
        {"app.service.auth.SignOut true", {"Signed out: '" + ann + "(Ann#"}},
        {"app.service.auth.state", {}},
    });
    // The last step cleared the log before its line ran, so this counts only what the state line
    // itself wrote.
    EXPECT_EQ(log.Count("app.service.auth.state ->"), 0) << "signed out, the state names none";

    // Each of the player's sign-ins brings the same player back; a wrong password, nobody.
    play({
        {"app.service.auth.SignInWithUsernamePasswordAsync ann Wrong-Pass1", {"SignIn failed: ErrorCode = 3"}},
        {"app.service.auth.SignInWithUsernamePasswordAsync ann Sturdy-Pass1", {"Signed in: Service = {"}},
    });
    EXPECT_EQ(PlayerId(), ann);
    play({
        {"app.service.auth.SignOut false", {}},
        {"app.service.auth.SignInWithGoogleAsync google-of-ann false", {"Signed in: Service = {"}},
    });
    EXPECT_EQ(PlayerId(), ann);

    // Unlinked, the identity no longer signs in, and makes a new account only when asked to.
    play({
        {"app.service.auth.UnlinkGoogleAsync", {}},
        {"app.service.auth.UnlinkGoogleAsync", {"refused unlink: 9"}},
        {"app.service.auth.SignOut false", {}},
        {"app.service.auth.SignInWithGoogleAsync google-of-ann false", {"SignIn failed: ErrorCode = 7"}},
        {"app.service.auth.SignInAnonymouslyAsync false", {"Signed in: Service = {"}},
    });
    // The sign-out with false left the token in store, and the refused identity sign-in after it
    // did not disturb it. That is why false, which makes no account, is enough here.
    EXPECT_EQ(PlayerId(), ann) << "the kept session token brings the player back";

    // A new password needs the current one, and is the only one afterwards.
    play({
        {"app.service.auth.UpdatePasswordAsync Wrong-Pass1 Newer-Pass2", {"refused password/update: 3"}},
        {"app.service.auth.UpdatePasswordAsync Sturdy-Pass1 Newer-Pass2", {}},
        {"app.service.auth.SignOut false", {}},
        {"app.service.auth.SignInWithUsernamePasswordAsync ann Sturdy-Pass1", {"SignIn failed: ErrorCode = 3"}},
        {"app.service.auth.SignInWithUsernamePasswordAsync ann Newer-Pass2", {"Signed in: Service = {"}},
    });

    // A deleted account signs out, forgets its session token, and signs in no more.
    play({
        {"app.service.auth.DeleteAccountAsync", {"Signed out: '"}},
        {"app.service.auth.property.SessionTokenExists", {"app.service.auth.property.SessionTokenExists -> False"}},
        {"app.service.auth.SignInWithUsernamePasswordAsync ann Newer-Pass2", {"SignIn failed: ErrorCode = 3"}},
    });

    // Taken at the end, after the lines that failed as well as those that worked: even a password
    // that was refused must not be written out.
    const std::string text = Logged();
    for (const std::string_view secret : {"Sturdy-Pass1", "Newer-Pass2", "Wrong-Pass1", "google-of-ann"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
}

TEST_F(AccountConsole, AGameCenterSignInNeedsASignedProofWithAnUnsignedTimestamp)
{
    // The negative time is turned down while the line's arguments are read, so the command fails
    // as a whole and no sign-in is tried. The cases below are well formed for the console and are
    // refused as sign-ins.
    EXPECT_FALSE(
        DebugConsole::Run("app.service.auth.SignInWithAppleGameCenterAsync sig gc-1 https://keys salt -5 true"));
    EXPECT_EQ(log.Take("is not an unsigned 64-bit integer"), 1);
    // Each part of the proof is needed, and a time after the first instant of the epoch.
    for (const std::string_view proof :
         {R"("" gc-1 https://keys salt 1700000000000)", R"(sig gc-1 "" salt 1700000000000)",
          R"(sig gc-1 https://keys "" 1700000000000)", "sig gc-1 https://keys salt 0"}) {
        SCOPED_TRACE(proof);
        // Each refusal logs the same text, so the count before the line is needed to see that this
        // one added exactly one more.
        const size_t failures = Count(Logged(), "SignIn failed: ErrorCode = 3");
        Run("app.service.auth.SignInWithAppleGameCenterAsync " + std::string(proof) + " true");
        EXPECT_EQ(Count(Logged(), "SignIn failed: ErrorCode = 3"), failures + 1);
    }
    // The same words with no part missing and a time above 0 sign in, so the refusals above came
    // from the part that was left out.
    Run("app.service.auth.SignInWithAppleGameCenterAsync sig gc-1 https://keys salt 1700000000000 true");
    Run("app.service.auth.GetPlayerInfoAsync");
    EXPECT_NE(Logged().find(R"("UserId": "gc-1")"), std::string::npos) << Logged();
}

TEST_F(AccountConsole, TheAccountsAnswerOnlyAPostOfAJsonObject)
{
    // Another program of the loopback, which may send anything.
    const auto answer = [this](std::string_view method, std::string_view body) {
        // A plain socket is used because it can send a method and a body that the client's own
        // requests would not put together.
        const int descriptor = socket(AF_INET, SOCK_STREAM, 0);
        const timeval patience{.tv_sec = 10, .tv_usec = 0};
        // Without a limit, a server that never answers would hang the test. After ten seconds recv
        // fails, the loop below ends, and the empty answer fails the check on its status.
        setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        // Port and address go in network byte order; the port is the one that the server of this
        // test listens on.
        const sockaddr_in address{
            .sin_family = AF_INET, .sin_port = htons(m_content.port()), .sin_addr = {htonl(INADDR_LOOPBACK)}};
        EXPECT_EQ(connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        const std::string request = fmt::format("{} /account/signup/password HTTP/1.1\r\nHost: loopback\r\n"
                                                "Content-Type: application/json\r\nContent-Length: {}\r\n"
                                                "Connection: close\r\n\r\n{}",
                                                method, body.size(), body);
        // With MSG_NOSIGNAL, a connection that the server has already closed gives an error here
        // instead of a signal that would end the whole test program.
        send(descriptor, request.data(), request.size(), MSG_NOSIGNAL);
        std::string read;
        char buffer[4096];
        // The request asks the server to close the connection after its answer, so 0 marks the end
        // of the reply; a negative count is an error or the time limit. One recv may bring only a
        // part, hence the appending.
        for (ssize_t count = 0; (count = recv(descriptor, buffer, sizeof buffer, 0)) > 0;) {
            read.append(buffer, static_cast<size_t>(count));
        }
        close(descriptor);
        return read;
    };
    // A body that is right in itself: with GET and PUT only the method is at fault, and in the
    // other two rows only the body.
    const std::string signUp = R"({"username": "cid", "password": "Cids-Secret7"})";
    struct Case {
        std::string_view method, body;
    };
    for (const Case& c :
         {Case{"GET", signUp}, Case{"PUT", signUp}, Case{"POST", R"(["cid"])"}, Case{"POST", "username=cid"}}) {
        SCOPED_TRACE(fmt::format("{} {}", c.method, c.body));
        const std::string refused = answer(c.method, c.body);
        EXPECT_TRUE(refused.starts_with("HTTP/1.1 400")) << refused;
        EXPECT_NE(refused.find("errorCode"), std::string::npos) << refused;
    }
    // An absent code reads as 0, so a sign-in that went through would fail this check. It shows
    // that GET and PUT did not create the account before they were refused.
    EXPECT_NE(
        Post("signin/password", Value::Map{{"username", "cid"}, {"password", "Cids-Secret7"}})["errorCode"].IntegerOr(
            0),
        0)
        << "no account was made";
    // The very same body succeeds by POST, which proves that it was not the cause of the refusals.
    EXPECT_TRUE(answer("POST", signUp).starts_with("HTTP/1.1 200"));
}

TEST_F(AccountConsole, ASessionTokenIsKeptForEachProfileAcrossRuns)
{
    Run("app.service.auth.SignInAnonymouslyAsync true");
    const std::string first = PlayerId();
    // Signing out with false keeps the token stored, which the second half of the test depends on,
    // and the profile can be switched only while signed out.
    Run("app.service.auth.SignOut false");
    Run("app.service.auth.SwitchProfile second");
    Run("app.service.auth.SignInAnonymouslyAsync true");
    const std::string second = PlayerId();
    EXPECT_NE(second, first);
    Run("app.service.auth.SignOut false");

    // A restarted client is signed out, and each profile's token brings its own player back.
    Restart();
    Engine::StandIns::Install();
    Engine::StandIns::SetServerUrl(m_content.Url());
    for (const auto& [profile, player] : {std::pair{"default", first}, std::pair{"second", second}}) {
        SCOPED_TRACE(profile);
        // Nobody is signed in at the start of each turn, so the id read below must come from the
        // token of the profile just chosen.
        EXPECT_TRUE(PlayerId().empty());
        Run(std::string("app.service.auth.SwitchProfile ") + profile);
        // With false no account can be made, so success means that a stored token was used.
        Run("app.service.auth.SignInAnonymouslyAsync false");
        EXPECT_EQ(PlayerId(), player);
        Run("app.service.auth.SignOut false");
    }

    // The profile stays while signed in, and cleared credentials start a new account.
    Run("app.service.auth.SignInAnonymouslyAsync false");
    EXPECT_FALSE(DebugConsole::Run("app.service.auth.SwitchProfile third"));
    log.Take("The profile cannot change while a player is signed in");
    // True also clears the stored token. The sign-in after it has nothing to return to and makes a
    // new player, although the profile is still "second".
    Run("app.service.auth.SignOut true");
    Run("app.service.auth.SignInAnonymouslyAsync true");
    EXPECT_NE(PlayerId(), second);
}

TEST_F(AccountConsole, ASignInReplacesTheStoredSessionTokenAtOnce)
{
    // Leaves an older token in store, that of an anonymous player, which the sign-in below has to
    // replace.
    Run("app.service.auth.SignInAnonymouslyAsync true");
    Run("app.service.auth.SignOut false");
    Restart();
    Engine::StandIns::Install();
    Engine::StandIns::SetServerUrl(m_content.Url());

    // Signed out in the frame of the sign-in, before the new token has been stored.
    Engine::AccountService& service = Engine::AccountService::current();
    // Called on the service and not through Run, which would play frames before the test could
    // sign out.
    const Engine::AccountService::Task task = service.SignUpWithUsernamePassword("carl", "Carls-Secret1");
    // Waits by sleeping and plays no frames, so whatever a frame would bring is still outstanding
    // when SignOut is called. A sign-up that fails completes too and is reported by the next
    // check.
    while (!task->isCompleted()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(task->isSucceeded()) << task->error().message;
    // Read before the sign-out, after which the service no longer has a player to name.
    const std::string carl = service.playerId();
    service.SignOut(false);
    RunFrames(2);
    // If the older token were still the stored one, this would bring back the anonymous player
    // instead of carl.
    Run("app.service.auth.SignInAnonymouslyAsync false");
    EXPECT_EQ(PlayerId(), carl);
}

TEST_F(AccountConsole, ASignInEndsWhateverTheServerAnswers)
{
    // A code that is no whole number is not the service's; a token's stated life is at most what the clock can add.
    struct Case {
        int32_t status;
        std::string_view body;
        bool succeeded;
        int32_t code;
        bool authorized;
    };
    // 4294967299 is 2^32 + 3, so cutting it to 32 bits would give 3, a real code of the service; 1
    // is expected instead, as for 1.5 and 1e300. In the last two rows the sign-in succeeds either
    // way: the huge life must not wrap round into the past, so the player is authorized, while a
    // life of -5 is over from the start.
    for (const Case& c : {Case{400, R"({"errorCode": 1.5})", false, 1, false},
                          Case{400, R"({"errorCode": 1e300, "message": "m"})", false, 1, false},
                          Case{400, R"({"errorCode": 4294967299})", false, 1, false},
                          Case{400, R"({"errorCode": 3, "message": "wrong"})", false, 3, false},
                          Case{200, R"({"accessToken": "a", "expiresIn": 10000000000})", true, 0, true},
                          Case{200, R"({"accessToken": "a", "expiresIn": -5})", true, 0, false}}) {
        SCOPED_TRACE(c.body);
        // Takes the place of the server's own answer, and of the row before. The handler refers to
        // the row, so the sign-in has to finish within this turn, as the wait below makes sure.
        m_content.Route("/account/signin/anonymous", [&c](const DevServer::WebRequest&) {
            return DevServer::WebReply{.status = c.status, .body = std::string(c.body)};
        });
        Engine::AccountService& service = Engine::AccountService::current();
        // Clears what the previous row signed in, so that each row starts as a new anonymous
        // sign-in.
        service.SignOut(true);
        const Engine::AccountService::Task task = service.SignInAnonymously({});
        ASSERT_TRUE(RunUntil([&task] { return task->isCompleted(); }, 60));
        EXPECT_EQ(task->isSucceeded(), c.succeeded);
        EXPECT_EQ(task->error().code, c.code);
        EXPECT_EQ(service.isAuthorized(), c.authorized);
    }
    log.Clear();
}

TEST_F(AccountConsole, ASignInCodeShownOnOneDeviceSignsInThePlayerOfAnother)
{
    // The other device's player, signed in with a password.
    const Value other = Post("signup/password", Value::Map{{"username", "bob"}, {"password", "Bobs-Secret9"}});
    ASSERT_TRUE(other["accessToken"].isString()) << Engine::Json::Write(other);
    // The group catches the code, which Captured returns; the quotes round the identifier in the
    // console line keep its two words one argument.
    const std::regex received(R"(SignInCode received: Identifier = 'living room', SignInCode = '(\w+)')");

    // Not yet confirmed, the code does not sign in; polling waits until the other device confirms it.
    Run("app.service.auth.GenerateSignInCodeAsync \"living room\"");
    const std::string code = Captured(received);
    ASSERT_EQ(code.size(), 6U) << Logged();
    Run("app.service.auth.SignInWithCodeAsync false");
    EXPECT_NE(Logged().find("SignIn failed: ErrorCode = 13"), std::string::npos);
    // The confirmation needs a thread of its own because the polling line occupies the test's
    // thread. The delay of 700 milliseconds lets the polling start while the code is still
    // unconfirmed.
    std::jthread confirm([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        Post("code/confirm", Value::Map{{"accessToken", other["accessToken"]}, {"code", Value(code)}});
    });
    Run("app.service.auth.SignInWithCodeAsync true");
    // Joined before the result is read, and while the values that the thread refers to are still
    // in scope.
    confirm.join();
    EXPECT_EQ(PlayerId(), other["playerId"].AsString());

    // The other way: this device, signed in, reads and confirms a code that the other one shows.
    const Value shown = Post("code/generate", Value::Map{{"identifier", "bob's tablet"}});
    const std::string shownCode = shown["signInCode"].StringOr("");
    Run("app.service.auth.GetSignInCodeInfoAsync " + shownCode);
    EXPECT_NE(Logged().find(R"("Identifier": "bob's tablet")"), std::string::npos);
    Run("app.service.auth.ConfirmCodeAsync " + shownCode);
    const Value signedIn =
        Post("signin/code", Value::Map{{"code", Value(shownCode)}, {"codeVerifier", shown["codeVerifier"]}});
    // This device is signed in as bob from the first half, so confirming the code hands that same
    // player to the other device.
    EXPECT_EQ(signedIn["playerId"], other["playerId"]);

    // A code that nobody confirms expires while the device polls.
    Run("app.service.auth.SignOut false");
    // The second value is the life of a code. At one second it runs out while the line below is
    // still polling, and the sign-in ends with code 14 instead of the 13 of an unconfirmed code.
    Accounts::shared().SetLifetimes(std::chrono::hours(1), std::chrono::seconds(1));
    Run("app.service.auth.GenerateSignInCodeAsync kiosk");
    Run("app.service.auth.SignInWithCodeAsync true");
    RunFrames(2);
    const std::string text = Logged();
    EXPECT_NE(text.find("SignInCode expired: ''"), std::string::npos);
    EXPECT_NE(text.find("SignIn failed: ErrorCode = 14"), std::string::npos);
    // Bob's password was sent by the other device only, and the server's handling of it must leave
    // no trace in the log either.
    EXPECT_EQ(text.find("Bobs-Secret9"), std::string::npos);
}

TEST_F(AccountConsole, TheSocialSignInShowsItsSettingsButNotItsClientToken)
{
    Engine::StandIns::ConfigureSocialSignIn(Value::Map{{"appId", "4242"},
                                                       {"clientToken", "client-secret"},
                                                       {"graphApiVersion", "v21.0"},
                                                       {"limitAppEventUsage", true}});
    OnlineServices::shared().SetAppLink(Engine::Application::profile().deviceId,
                                        {.url = "https://example.com/invite?from=ann", .ref = "invite"});
    struct Case {
        std::string_view line;
        std::vector<std::string_view> logged;
    };
    // The order matters: the link is read, cleared and read again. For the client token the
    // console answers only True, meaning that one is set.
    for (const Case& c : {
             Case{"app.social.fb.AppId", {"app.social.fb.AppId -> 4242"}},
             Case{"app.social.fb.ClientToken", {"app.social.fb.ClientToken -> True"}},
             Case{"app.social.fb.GraphApiVersion", {"app.social.fb.GraphApiVersion -> v21.0"}},
             Case{"app.social.fb.LimitAppEventUsage", {"app.social.fb.LimitAppEventUsage -> True"}},
             Case{"app.social.fb.CurrentProfile", {"app.social.fb.CurrentProfile -> {", R"("Error": "not signed in")"}},
             Case{
                 "app.social.fb.GetAppLink",
                 {R"("Url": "https://example.com/invite?from=ann")", R"("Ref": "invite")", R"("ResultDictionary": {)"}},
             Case{"app.social.fb.ClearAppLink", {}},
             Case{"app.social.fb.GetAppLink", {R"("Url": "")"}},
         }) {
        SCOPED_TRACE(c.line);
        // The link is asked for twice, so without this the first answer could be taken for the
        // second.
        log.Clear();
        EXPECT_TRUE(DebugConsole::Run(c.line));
        // Answers may arrive some frames later, so the wait goes on until every text of the row is
        // there; a row without texts is satisfied at once.
        EXPECT_TRUE(RunUntil(
            [&] { return std::ranges::all_of(c.logged, [&](std::string_view text) { return log.Contains(text); }); },
            10));
        // The clearing is not answered: the server tells when it is done.
        if (c.line == "app.social.fb.ClearAppLink") {
            // Looks at the link on the server itself, so that the next row does not ask for it
            // before it is gone.
            EXPECT_TRUE(RunUntil(
                [] {
                    return OnlineServices::shared()
                        .TakeAppLink(Engine::Application::profile().deviceId, false)
                        .url.empty();
                },
                10));
        }
    }
    EXPECT_EQ(Logged().find("client-secret"), std::string::npos);
}

TEST_F(AccountConsole, AnAdvertOnceShownIsNoLongerReady)
{
    Engine::Adverts& adverts = Engine::Adverts::current();
    // Told on the service's thread.
    std::atomic<bool> isLoaded = false;
    adverts.SetListener([&isLoaded](const Engine::Adverts::Notice& notice) {
        if (notice.name == "OnRewardVideoLoaded") {
            isLoaded = true;
        }
    });
    adverts.LoadRewardVideo("revive");
    ASSERT_TRUE(RunUntil([&isLoaded] { return isLoaded.load(); }, 10));
    ASSERT_TRUE(adverts.IsRewardVideoReady("revive"));
    adverts.ShowRewardVideo("revive", "");
    // Asked straight after the showing, with no frame in between: the advert must be used up by
    // the call itself and not by a later notice.
    EXPECT_FALSE(adverts.IsRewardVideoReady("revive")) << "the same advert would be offered twice";
    // The listener refers to the local flag, so it is taken off before the flag goes out of scope.
    adverts.SetListener({});
}

TEST_F(AccountConsole, TheStoresReviewRequestTellsARefusalByItsStatusAndNoServerAsNoPrompt)
{
    struct Case {
        int32_t status;
        bool hasServer;
        int32_t told;
    };
    // The flow tells 0 for an accepted request, the HTTP status for a refused one (403 stays 403),
    // and -1 when there is no server. In the last row the 200 plays no part, as the route is not
    // reached.
    for (const Case& c : {Case{200, true, 0}, Case{403, true, 403}, Case{200, false, -1}}) {
        SCOPED_TRACE(c.status);
        m_content.Route("/services/review",
                        [&c](const DevServer::WebRequest&) { return DevServer::WebReply{.status = c.status}; });
        Engine::StandIns::SetServerUrl(c.hasServer ? m_content.Url() : "");
        // Optional, because 0 is a valid answer and could not stand for one that is still to come.
        std::optional<int32_t> told;
        Engine::StoreReview::current().RequestFlow([&told](int32_t error) { told = error; });
        ASSERT_TRUE(RunUntil([&told] { return told.has_value(); }, 10));
        EXPECT_EQ(*told, c.told);
    }
}

TEST_F(AccountConsole, TheSocialSignInRefusesAnEmptyTokenAndASecondSignInWhileItsPageAsks)
{
    // The server agrees to the sign-in but hands out an empty token, which the client must treat
    // as a failure.
    m_content.Route("/signin/facebook", [](const DevServer::WebRequest&) {
        return DevServer::WebReply{.body = R"({"token": "", "userId": "fb-1", "permissions": []})"};
    });
    ProvideSignInPage();
    Engine::SocialSignIn& sdk = Engine::SocialSignIn::current();
    sdk.Init([] {}, [](bool) {});
    std::optional<Engine::SocialSignIn::LoginResult> first;
    std::optional<Engine::SocialSignIn::LoginResult> second;
    sdk.LogInWithReadPermissions({"public_profile"}, [&first](const auto& result) { first = result; });
    sdk.LogInWithReadPermissions({"public_profile"}, [&second](const auto& result) { second = result; });
    // No frame is played before this check: the second request is turned down within its own call,
    // and the first stays open until its page is answered.
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->error, "a sign-in is already asking");
    EXPECT_FALSE(first.has_value()) << "the page that asks answers for itself";

    Proceed();
    ASSERT_TRUE(RunUntil([&first] { return first.has_value(); }, 10));
    // The empty text is not passed on as a token; the result has none and carries an error, and
    // the service does not count as logged in.
    EXPECT_FALSE(first->token.has_value());
    EXPECT_FALSE(first->error.empty());
    EXPECT_FALSE(sdk.isLoggedIn());
}

TEST_F(AccountConsole, ASharedLinkBringsBackThePostAndEveryFieldOfTheAnswer)
{
    m_content.Route("/signin/facebook", [](const DevServer::WebRequest&) {
        return DevServer::WebReply{.body = R"({"token": "fb-token", "userId": "fb-1", "permissions": []})"};
    });
    // The server's answer to a share holds the post alone.
    m_content.Route("/signin/facebook/share", [](const DevServer::WebRequest&) {
        return DevServer::WebReply{.body = R"({"postId": "post-7"})"};
    });
    ProvideSignInPage();
    Engine::SocialSignIn& sdk = Engine::SocialSignIn::current();
    sdk.Init([] {}, [](bool) {});
    std::optional<Engine::SocialSignIn::LoginResult> login;
    sdk.LogInWithReadPermissions({"public_profile"}, [&login](const auto& result) { login = result; });
    Proceed();
    ASSERT_TRUE(RunUntil([&login] { return login.has_value(); }, 10));
    // Sharing is tried only with a player logged in, so a failed login stops the test here and
    // shows its error.
    ASSERT_TRUE(sdk.isLoggedIn()) << login->error;

    std::optional<Engine::SocialSignIn::ShareResult> shared;
    sdk.ShareLink("https://example.com/brightmoor", [&shared](const auto& result) { shared = result; });
    ASSERT_TRUE(RunUntil([&shared] { return shared.has_value(); }, 10));
    EXPECT_EQ(shared->error, "");
    EXPECT_EQ(shared->postId, "post-7");
    // The dictionary is the server's whole answer, field for field, while postId is the one value
    // picked out of it.
    EXPECT_EQ(shared->resultDictionary, Value(Value::Map{{"postId", "post-7"}}));
    // The service is a shared instance, so the login is ended here and not left to whatever uses
    // it next.
    sdk.LogOut();
}

} // namespace
} // namespace TansyGame
