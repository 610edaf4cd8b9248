/*
 * Sends the account service operations by name, each with a map of fields, and compares the status
 * and error code that come back. The fixture works on the one service that the process shares,
 * which is why it resets it around each test. Within a test the requests build on one another:
 * `SignUp` makes a player and gives the access token that later requests carry, and a refusal is
 * often followed by a request that shows what it left unchanged. Expiry is tested by lifetimes
 * that are already over, not by waiting.
 */
#include "devserver/game/services/Accounts.h"
#include "engine/core/Value.h"
#include "engine/platform/Json.h"
#include "engine/platform/OnlineServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

using namespace DevServer;
using Engine::Value;
using Code = Engine::AccountService::ErrorCode;

namespace {

/// The account service of a fresh process, and what it answers.
class AccountsService : public testing::Test {
protected:
    // Reset on both sides of a test: accounts left by an earlier user of the shared service would
    // make a sign-up fail as taken, and this test's own must not reach the next.
    AccountsService() { Accounts::shared().Reset(); }
    ~AccountsService() override { Accounts::shared().Reset(); }

    /// The answer's status and its error code, 0 for none.
    static std::pair<int32_t, int32_t> Refusal(std::string_view operation, Value::Map request)
    {
        const WebReply reply = Accounts::shared().Answer(operation, Value(std::move(request)));
        const std::optional<Value> body = Engine::Json::TryParse(reply.body);
        // A body that is not JSON gives -1, so that a broken answer with status 200 does not pass
        // for `kDone`.
        return {reply.status, body ? static_cast<int32_t>((*body)["errorCode"].IntegerOr(0)) : -1};
    }
    static std::pair<int32_t, int32_t> Refused(Code code, int32_t status = 400)
    {
        // The status is given apart from the code because one code comes with two of them:
        // `InvalidCredentials` is 401 for a wrong password, but 400 for a provider's empty token.
        return {status, static_cast<int32_t>(code)};
    }
    static constexpr std::pair<int32_t, int32_t> kDone{200, 0};

    /// A successful answer's body.
    static Value Answered(std::string_view operation, Value::Map request)
    {
        const WebReply reply = Accounts::shared().Answer(operation, Value(std::move(request)));
        // Recorded without ending the test, as a function that returns a value cannot use ASSERT.
        // The body is printed because it holds the reason.
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Engine::Json::TryParse(reply.body).value_or(Value());
    }
    static std::string SignUp(std::string_view username, std::string_view password)
    {
        // An answer without a token gives an empty text, so a failed sign-up shows here first and
        // then in the requests that use the token.
        return Answered("signup/password",
                        {{"username", Value(username)}, {"password", Value(password)}})["accessToken"]
            .StringOr("");
    }
};

TEST_F(AccountsService, AUserNameAndAPasswordAreTakenWithinTheirBoundsAndRulesAndAUserNameOnce)
{
    constexpr std::string_view kGood = "Lantern#42";
    struct Case {
        std::string_view username, password;
        std::pair<int32_t, int32_t> answer;
    };
    // The cases run in order against one service, so "Abc" is taken because "abc" was accepted
    // before it. The lengths stand on both sides of each bound: 2 and 3, 20 and 21 for a user
    // name, 7 and 8, 30 and 31 for a password. The four passwords that lack a kind of character
    // have 8 characters, so that their length cannot be the reason. In the last one the two bytes
    // are one accented letter in UTF-8, which counts as the symbol.
    const Case cases[] = {
        {"ab", kGood, Refused(Code::InvalidUsername)},
        {"abc", kGood, kDone},
        {"abcdefghij0123456789", kGood, kDone},
        {"abcdefghij0123456789x", kGood, Refused(Code::InvalidUsername)},
        {"w.r-e@n_", kGood, kDone},
        {"wren fox", kGood, Refused(Code::InvalidUsername)},
        {"Abc", kGood, Refused(Code::UsernameTaken)},
        {"seven", "Aa1#aaa", Refused(Code::InvalidPassword)},
        {"eight", "Aa1#aaaa", kDone},
        {"thirty", "Aa1#aaaaaaaaaaaaaaaaaaaaaaaaaa", kDone},
        {"thirtyone", "Aa1#aaaaaaaaaaaaaaaaaaaaaaaaaaa", Refused(Code::InvalidPassword)},
        {"noupper", "aa1#aaaa", Refused(Code::InvalidPassword)},
        {"nolower", "AA1#AAAA", Refused(Code::InvalidPassword)},
        {"nodigit", "Aaa#aaaa", Refused(Code::InvalidPassword)},
        {"nosymbol", "Aa1aaaaa", Refused(Code::InvalidPassword)},
        {"accented", "Aa1aaaa\xc3\xa9", kDone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.username << " / " << c.password);
        EXPECT_EQ(Refusal("signup/password", {{"username", Value(c.username)}, {"password", Value(c.password)}}),
                  c.answer);
    }
    EXPECT_EQ(Refusal("signin/password", {{"username", "ABC"}, {"password", Value(kGood)}}), kDone)
        << "a user name signs in whatever its case";
    // This password keeps every rule and differs in its last digit, so it is refused for not
    // matching.
    EXPECT_EQ(Refusal("signin/password", {{"username", "abc"}, {"password", "Lantern#43"}}),
              Refused(Code::InvalidCredentials, 401));
    EXPECT_EQ(Refusal("signin/password", {{"username", "nobody"}, {"password", Value(kGood)}}),
              Refused(Code::InvalidCredentials, 401))
        << "an unknown user is answered as a wrong password";
}

TEST_F(AccountsService, EachRequestOfASignedInPlayerIsRefusedWithoutAGoodAccessToken)
{
    // An operation that does not exist is answered before any token is asked for.
    EXPECT_EQ(Refusal("nothing", {}), Refused(Code::InvalidParameters, 404));
    EXPECT_EQ(Refusal("player", {}), Refused(Code::NotSignedIn, 401));
    EXPECT_EQ(Refusal("player", {{"accessToken", "made-up"}}), Refused(Code::NotSignedIn, 401));
    // Made under the lifetimes in force at this point. The change below does not reach it, as the
    // last request with it shows.
    const std::string token = SignUp("wren", "Lantern#42");
    EXPECT_EQ(Refusal("player", {{"accessToken", Value(token)}}), kDone);

    // A token whose lifetime is over is refused, and then forgotten.
    Accounts::shared().SetLifetimes(std::chrono::seconds(-1), std::chrono::seconds(300));
    // With a lifetime of -1 second the token is over when it is handed out, so the test need not
    // sleep.
    const std::string stale =
        Answered("signin/password", {{"username", "wren"}, {"password", "Lantern#42"}})["accessToken"].StringOr("");
    // The same request twice, with two answers: the first finds the token expired and drops it,
    // and the second no longer knows it.
    EXPECT_EQ(Refusal("player", {{"accessToken", Value(stale)}}), Refused(Code::SessionExpired, 401));
    EXPECT_EQ(Refusal("player", {{"accessToken", Value(stale)}}), Refused(Code::NotSignedIn, 401));
    EXPECT_EQ(Refusal("player", {{"accessToken", Value(token)}}), kDone) << "the other device's token lasts";

    // A session token that is not known counts as expired, while a request without one has no
    // account to look for.
    EXPECT_EQ(Refusal("signin/anonymous", {{"sessionToken", "made-up"}}), Refused(Code::SessionExpired, 401));
    EXPECT_EQ(Refusal("signin/anonymous", {}), Refused(Code::AccountNotFound));
}

TEST_F(AccountsService, EachChangeOfASignedInPlayerIsRefusedForItsReasonAndKeepsThePlayerAsItWas)
{
    const std::string token = SignUp("wren", "Lantern#42");
    const std::string other = SignUp("heron", "Lantern#42");
    // Takes the request by value and adds the player's token to it, so that a case can be written
    // in one expression.
    const auto as = [](const std::string& who, Value::Map request) {
        request.push_back({"accessToken", Value(who)});
        return request;
    };
    // An assertion, because the cases below need "g-1" to belong to the other player.
    ASSERT_EQ(Refusal("link", as(other, {{"provider", "google"}, {"token", "g-1"}})), kDone);
    struct Case {
        std::string_view what, operation;
        Value::Map request;
        std::pair<int32_t, int32_t> answer;
    };
    // Each refused request is meant to fail for one reason. "wren2" is a free name with a good
    // password, so what stands in its way is the user name the player has. "Lantern43" comes with
    // the right current password and lacks nothing but a symbol. The name of 50 is the one case
    // that succeeds, next to the 51 that is too long.
    const Case cases[] = {
        {"a second user name", "password/add", as(token, {{"username", "wren2"}, {"password", "Lantern#42"}}),
         Refused(Code::AlreadyLinked)},
        {"a wrong current password", "password/update",
         as(token, {{"currentPassword", "Lantern#41"}, {"newPassword", "Lantern#43"}}),
         Refused(Code::InvalidCredentials, 401)},
        {"a new password without a symbol", "password/update",
         as(token, {{"currentPassword", "Lantern#42"}, {"newPassword", "Lantern43"}}), Refused(Code::InvalidPassword)},
        {"a provider of no name", "link", as(token, {{"provider", "carrier"}, {"token", "c-1"}}),
         Refused(Code::InvalidParameters)},
        {"a provider's empty token", "link", as(token, {{"provider", "google"}, {"token", ""}}),
         Refused(Code::InvalidCredentials)},
        {"another player's account", "link", as(token, {{"provider", "google"}, {"token", "g-1"}}),
         Refused(Code::AlreadyLinked)},
        {"an account not linked", "unlink", as(token, {{"provider", "apple"}}), Refused(Code::NotLinked)},
        {"an empty name", "name/update", as(token, {{"name", ""}}), Refused(Code::InvalidPlayerName)},
        {"a name with a space", "name/update", as(token, {{"name", "Wren Fox"}}), Refused(Code::InvalidPlayerName)},
        {"a name of 51", "name/update", as(token, {{"name", Value(std::string(51, 'w'))}}),
         Refused(Code::InvalidPlayerName)},
        {"a name of 50", "name/update", as(token, {{"name", Value(std::string(50, 'w'))}}), kDone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Refusal(c.operation, c.request), c.answer);
    }
    // Had either refused update gone through, the password would now be another.
    EXPECT_EQ(Refusal("signin/password", {{"username", "wren"}, {"password", "Lantern#42"}}), kDone)
        << "the password is as it was";

    // Forced, the link moves the account from its owner.
    EXPECT_EQ(Refusal("link", as(token, {{"provider", "google"}, {"token", "g-1"}, {"forceLink", true}})), kDone);
    // The two unlinks show both ends of the move: the old owner has nothing to unlink, and the new
    // one has.
    EXPECT_EQ(Refusal("unlink", as(other, {{"provider", "google"}})), Refused(Code::NotLinked));
    EXPECT_EQ(Refusal("unlink", as(token, {{"provider", "google"}})), kDone);
}

TEST_F(AccountsService, ASignInCodeIsRefusedUnknownFromAnotherDeviceUnconfirmedOrExpired)
{
    const std::string token = SignUp("wren", "Lantern#42");
    // Read on the clock the service reads: the C library's own time() may lag it by a tick, into the second before.
    const auto now = [] { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); };
    // The two readings enclose the moment the code was made. If they are 100 and 101, an expiry of
    // 400 or 401 is right, so a second that turns in between does not fail the test.
    const std::time_t before = now();
    const Value asked = Answered("code/generate", {{"identifier", "tv"}});
    const std::time_t after = now();
    const std::string code = asked["signInCode"].StringOr("");
    const std::string proof = asked["codeVerifier"].StringOr("");
    ASSERT_FALSE(code.empty());
    // A code lasts five minutes from when it was made, and says until when in UTC.
    std::tm expires{};
    ASSERT_EQ(std::sscanf(asked["expiration"].StringOr("").c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ", &expires.tm_year,
                          &expires.tm_mon, &expires.tm_mday, &expires.tm_hour, &expires.tm_min, &expires.tm_sec),
              6);
    // `tm` counts years from 1900 and months from 0, so 2027-01 becomes 127 and 0. `timegm` then
    // reads the fields as UTC, where `mktime` would take them as local time.
    expires.tm_year -= 1900;
    expires.tm_mon -= 1;
    EXPECT_GE(timegm(&expires), before + 300);
    EXPECT_LE(timegm(&expires), after + 300);
    // The verifier is the right one here, so the code alone is at fault. These three refusals
    // leave the real code in place, or it could not be confirmed and used below.
    EXPECT_EQ(Refusal("signin/code", {{"code", "ZZZZZZ"}, {"codeVerifier", Value(proof)}}),
              Refused(Code::CodeNotFound));
    EXPECT_EQ(Refusal("signin/code", {{"code", Value(code)}, {"codeVerifier", "another device's"}}),
              Refused(Code::InvalidCredentials, 401));
    EXPECT_EQ(Refusal("signin/code", {{"code", Value(code)}, {"codeVerifier", Value(proof)}}),
              Refused(Code::CodePending));
    // The confirmation comes from a signed-in player, and the very request that was pending before
    // it now succeeds.
    EXPECT_EQ(Refusal("code/confirm", {{"accessToken", Value(token)}, {"code", Value(code)}}), kDone);
    EXPECT_EQ(Refusal("signin/code", {{"code", Value(code)}, {"codeVerifier", Value(proof)}}), kDone);
    EXPECT_EQ(Refusal("signin/code", {{"code", Value(code)}, {"codeVerifier", Value(proof)}}),
              Refused(Code::CodeNotFound))
        << "a code signs in once";

    // The first lifetime, that of access tokens, stays long. The second, that of codes, is put
    // into the past.
    Accounts::shared().SetLifetimes(std::chrono::seconds(3600), std::chrono::seconds(-1));
    const std::string late = Answered("code/generate", {{"identifier", "tv"}})["signInCode"].StringOr("");
    EXPECT_EQ(Refusal("code/info", {{"accessToken", Value(token)}, {"code", Value(late)}}), Refused(Code::CodeExpired));
    EXPECT_EQ(Refusal("code/info", {{"accessToken", Value(token)}, {"code", Value(late)}}), Refused(Code::CodeNotFound))
        << "an expired code is forgotten";
}

} // namespace
