/*
 * Checks the sign-in providers and the store's review prompt against fake platform services that
 * the tests install for themselves. The social fake stores the callbacks that a provider hands to
 * its login, so a test plays the service's part by calling them, while the provider's answers
 * gather in the fixture's list. Several answers are put off to a later frame, so a test has to run
 * frames between such a call and the check of its answer. The Facebook tests that sign in call
 * Init first. The review test works alike, except that its store answers inside the call.
 */
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/OnlineServices.h"
#include "game/login/LoginModes.h"
#include "game/login/services/AppRating.h"
#include "game/login/services/AuthenticationHelper.h"
#include "game/login/services/Providers.h"
#include "game/login/services/SocialPlatformsHelper.h"
#include "kit/core/locale/LocalPrefs.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

namespace TansyGame {
namespace {

using namespace OrvenKit;
using Code = Providers::SignInResultCode;
using Engine::SocialSignIn;

/// The social sign-in as a test drives it: its login waits until the test answers.
struct Social : SocialSignIn {
    bool isAvailable() const override { return true; }
    void Init(std::function<void()> done, std::function<void(bool)> covering) override
    {
        // Kept so that a test can play the service's page coming and going: false stops the game's
        // clock, true starts it again.
        onShown = std::move(covering);
        ++inits;
        // The ready flag is set before done runs, so a provider that looks at it from the callback
        // sees how the start ended. A failed start calls done as well; the flag alone tells the
        // two apart.
        isReady = initWorks;
        done();
    }
    bool isInitialized() const override { return isReady; }
    bool isLoggedIn() const override { return token.has_value(); }
    std::optional<AccessToken> currentToken() const override { return token; }
    void LogInWithReadPermissions(std::vector<std::string> permissions,
                                  std::function<void(const LoginResult&)> done) override
    {
        // Nothing is answered here. A test reads the permissions from asked and later calls
        // pending with the result of its choice; pending stays empty as long as no login was asked
        // for.
        asked = std::move(permissions);
        pending = std::move(done);
    }
    void LogOut() override { token.reset(); }

    int32_t inits = 0;
    bool initWorks = true;
    bool isReady = false;
    std::optional<AccessToken> token;
    std::vector<std::string> asked;
    std::function<void(const LoginResult&)> pending;
    std::function<void(bool)> onShown;
};

// Throws where a sign-in would report success or failure, so that a test can see whether the
// exception disturbs the player's answer.
struct BrokenAccounts : Engine::AccountService {
    bool isAvailable() const override { return true; }
    void SignInWithFacebook(std::string_view, std::function<void(bool)>) override
    {
        throw std::runtime_error("the account service is down");
    }
};

// Installs a fresh social fake before each test body. The fake's ownership goes to SocialSignIn
// and sdk merely points at it, so sdk must not be used once a test has restarted the kit or
// installed another; the tests that do so leave it alone.
class FacebookProvider : public Testing::KitTest {
protected:
    FacebookProvider()
    {
        auto social = std::make_unique<Social>();
        // The pointer is taken before the move, which leaves social empty.
        sdk = social.get();
        SocialSignIn::Install(std::move(social));
    }

    // The callback holds this, so it must not run after the fixture is gone. It appends rather
    // than overwrites, which makes an answer given twice show as an extra entry.
    Providers::SignInCallback Recorder()
    {
        return [this](Code code, std::string token) { answers.emplace_back(code, std::move(token)); };
    }

    Social* sdk = nullptr;
    std::vector<std::pair<Code, std::string>> answers;
};

// The game stands still while the service's own page covers it, and is ready only once its own start has run.
TEST_F(FacebookProvider, TheGameStandsStillUnderTheServicesPageAndIsReadyOnlyOnceStarted)
{
    // The service claims to be ready before the provider has started it, and that alone must not
    // count.
    sdk->isReady = true;
    EXPECT_FALSE(Providers::Facebook::IsReady()) << "started by nobody here";
    Providers::Facebook::Init("ChannelSDK_Init");
    ASSERT_TRUE(Providers::Facebook::IsReady());
    ASSERT_TRUE(sdk->onShown);
    sdk->onShown(false);
    EXPECT_EQ(Engine::Time::scale(), 0);
    sdk->onShown(true);
    EXPECT_EQ(Engine::Time::scale(), 1);
}

// A signed-in player's id and token go to the server each in its place, and signing out signs the service out.
TEST_F(FacebookProvider, TheServerHearsThePlayersIdAndTokenAndASignOutEndsTheSignIn)
{
    Providers::Facebook::Init("ChannelSDK_Init");
    sdk->token = SocialSignIn::AccessToken{.token = "t", .userId = "7"};
    std::vector<std::string> heard;
    Providers::Facebook::RequestUserIdWithAccessToken(
        [&heard](std::string userId, std::string token, std::string) { heard = {userId, token}; });
    RunFrames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"7", "t"}));
    Providers::Facebook::SignOut();
    EXPECT_FALSE(sdk->isLoggedIn());
}

TEST_F(FacebookProvider, StartsOnceAndNotAgainAfterAFailure)
{
    sdk->initWorks = false;
    Providers::Facebook::Init("ChannelSDK_Init");
    EXPECT_EQ(log.Take("Failed to Initialize the Facebook SDK"), 1);
    Providers::Facebook::Init("ChannelSDK_Init");
    // The second Init does not reach the service: one call is counted although that one failed.
    EXPECT_EQ(sdk->inits, 1);
    EXPECT_FALSE(Providers::Facebook::IsReady());
    EXPECT_EQ(AuthenticationHelper::GetProviderStatus(AuthenticationType::Facebook), ProviderStatus::Error);
}

// A token already held makes SignIn skip the login. That pending is still empty afterwards shows
// that LogInWithReadPermissions was not called, and the answer carries the held token "t".
TEST_F(FacebookProvider, ASignedInPlayerIsAnsweredOnceAtTheEndOfTheFrame)
{
    Providers::Facebook::Init("ChannelSDK_Init");
    ASSERT_TRUE(Providers::Facebook::IsReady());
    sdk->token = SocialSignIn::AccessToken{.token = "t", .userId = "7"};
    Engine::AccountService::Install(std::make_unique<BrokenAccounts>());

    Providers::Facebook::SignIn(Recorder());
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    RunFrames(2);
    EXPECT_EQ(answers, (std::vector<std::pair<Code, std::string>>{{Code::OK, "t"}}));
    // The account service failed after the answer: that is only logged, with no second sign-in.
    EXPECT_EQ(log.Take("the account service is down"), 1);
    EXPECT_FALSE(sdk->pending);

    // The token itself stays, so the fake still counts as logged in; only the user id is emptied,
    // and that turns the answer into Fail.
    sdk->token->userId.clear();
    Providers::Facebook::SignIn(Recorder());
    RunFrames(2);
    EXPECT_EQ(answers.back().first, Code::Fail) << "a token without a user";
}

TEST_F(FacebookProvider, AFreshLoginIsAnsweredByTheFirstOfTheServiceAndItsGuard)
{
    Providers::Facebook::Init("ChannelSDK_Init");
    Providers::Facebook::SignIn(Recorder());
    EXPECT_EQ(sdk->asked, std::vector<std::string>{"public_profile"});
    sdk->token = SocialSignIn::AccessToken{.token = "fresh", .userId = "8", .permissions = {"public_profile"}};
    // This answer comes inside the call, with no frames run in between, unlike the answer to a
    // player who was signed in already.
    sdk->pending({.token = sdk->token});
    EXPECT_EQ(answers, (std::vector<std::pair<Code, std::string>>{{Code::OK, "fresh"}}));
    EXPECT_EQ(log.Take("perm: public_profile"), 1);
    // A result that brings no token is no sign-in, though the service has one by then.
    sdk->token.reset();
    // The token was dropped first, since with one present SignIn would answer from it and ask for
    // no login.
    Providers::Facebook::SignIn(Recorder());
    sdk->token = SocialSignIn::AccessToken{.token = "stale", .userId = "8"};
    sdk->pending({});
    EXPECT_EQ(answers.back().first, Code::Fail);
    log.Take("perm: public_profile");

    sdk->token.reset();
    Providers::Facebook::SignIn(Recorder());
    // The service stays silent, so an answer found after 61 seconds can only have come from the
    // guard.
    RunSeconds(61);
    EXPECT_EQ(answers.back().first, Code::Fail) << "the guard's answer";
    // The three answers are the fresh OK, the empty result's Fail and the guard's Fail. The late
    // result still gets as far as the log, but adds no fourth.
    sdk->pending({.cancelled = true});
    EXPECT_EQ(answers.size(), 3U) << "a late result answers nobody";
    EXPECT_EQ(log.Take("User cancelled login"), 1);
}

/// A Facebook sign-in makes Facebook's the platform that the game asks for friends and boards, and tells the server the
/// phone's kind of Facebook account; a guest's sign-in after it goes back to the local platform.
TEST_F(FacebookProvider, AFacebookSignInBringsItsPlatformAndThePhonesKindOfAccount)
{
    struct Case {
        Engine::Platform platform;
        GameServerAccountType account;
    };
    for (const Case& c : {Case{Engine::Platform::Android, GameServerAccountType::Facebook_Android},
                          Case{Engine::Platform::IOS, GameServerAccountType::Facebook_iOS}}) {
        SCOPED_TRACE(Engine::EnumName(c.platform));
        // The platform is set before Restart so that the new run starts with it; the social
        // service is installed after it, for the run that the checks look at.
        options.application.profile.platform = c.platform;
        Restart();
        SocialSignIn::Install(std::make_unique<Social>());
        LoginModes::SwitchAuthSocialPlatformForLogin(LoginMode::Facebook);
        EXPECT_EQ(SocialPlatformsHelper::current(), SocialPlatformType::Facebook);
        EXPECT_EQ(Engine::SocialPlatform::active()->name(), "FacebookPlatform");
        EXPECT_EQ(LoginModes::GetAccountTypeFromLoginMode(LoginMode::Facebook), c.account);

        LoginModes::SwitchAuthSocialPlatformForLogin(LoginMode::Guest);
        EXPECT_EQ(SocialPlatformsHelper::current(), SocialPlatformType::Local);
        EXPECT_TRUE(Engine::SocialPlatform::active()->isOffline());
    }
}

TEST_F(FacebookProvider, TheOtherServicesAnswerAsTheyCanOnThisBuild)
{
    // One flag serves both checks, as neither callback may run. The two sign-ins do answer within
    // the same two frames, so the silence is not a matter of waiting too briefly.
    bool checked = false;
    Providers::GooglePlay::CheckIsAuthorized([&](bool) { checked = true; });
    Providers::WeChat_Brenn::CheckIsAuthorized([&](bool) { checked = true; });
    Providers::Apple::SignIn(Recorder());
    Providers::WeChat::SignIn(Recorder());
    RunFrames(2);
    EXPECT_FALSE(checked) << "inert providers never answer a check";
    EXPECT_EQ(answers, (std::vector<std::pair<Code, std::string>>{
                           {Code::Fail, ""}, {Code::OK, std::string(Providers::kPlaceholderLoginCode)}}));
    EXPECT_EQ(Providers::WeChat::WX_GetLoginResult(), Providers::kPlaceholderLoginCode);
    EXPECT_EQ(log.Take(Providers::kPlaceholderLoginCode), 0) << "the login code stays out of the log";
    Providers::WeChat::WX_SetLoginResult("");
    EXPECT_EQ(Providers::WeChat::WX_GetLoginResult(), "");
}

TEST_F(FacebookProvider, GoogleIsAuthorizedOnlyForAPlayerLinkedToAGoogleAccount)
{
    // Authorized and with a player id throughout, so the Google account id is all that differs
    // between the two checks.
    struct Accounts : Engine::AccountService {
        bool isAvailable() const override { return true; }
        bool isAuthorized() const override { return true; }
        std::string playerId() const override { return "player"; }
        std::string googleAccountId() const override { return google; }
        std::string google;
    };
    auto owned = std::make_unique<Accounts>();
    Accounts& accounts = *owned;
    Engine::AccountService::Install(std::move(owned));
    std::vector<bool> checks;
    Providers::Google::CheckIsAuthorized([&](bool authorized) { checks.push_back(authorized); });
    // The account is linked after the first check was asked but before a frame runs. The expected
    // {false, true} therefore needs the account to be read when the check is called, not when a
    // later frame delivers its answer.
    accounts.google = "g-1";
    Providers::Google::CheckIsAuthorized([&](bool authorized) { checks.push_back(authorized); });
    RunFrames(2);
    EXPECT_EQ(checks, (std::vector<bool>{false, true}));
}

TEST_F(FacebookProvider, AnAppleCredentialIsKeptOnlyWhenItIsAnObject)
{
    // "[1]" is well-formed JSON but a list, so it is dropped; "{}" is an object, though one
    // without members, and is kept.
    for (const auto& [stored, kept] : {std::pair{"[1]", false}, std::pair{"{}", true}}) {
        SCOPED_TRACE(stored);
        Restart();
        // Stored before Init because Init is what picks it up. The provider becomes ready in both
        // cases, so a refused credential does not stop the start.
        LocalPrefs::SetString(Providers::Apple::PrefsKey_Credential, stored);
        Providers::Apple::Init("ChannelSDK_Init");
        EXPECT_EQ(Providers::Apple::lastCredential().has_value(), kept);
        EXPECT_TRUE(Providers::Apple::IsReady());
        // Signing out has to clear both the credential in memory and the stored one, or a later
        // Init would find it again.
        Providers::Apple::SignOut();
        EXPECT_FALSE(Providers::Apple::lastCredential());
        EXPECT_FALSE(LocalPrefs::HasKey(Providers::Apple::PrefsKey_Credential));
    }
}

/// A store whose prompt answers at once, with the errors the test gives.
struct Store : Engine::StoreReview {
    bool isAvailable() const override { return true; }
    void RequestFlow(Done done) override
    {
        ++requests;
        done(requestError);
    }
    void LaunchFlow(Done done) override
    {
        ++launches;
        done(launchError);
    }
    int32_t requests = 0;
    int32_t launches = 0;
    int32_t requestError = 0;
    int32_t launchError = 0;
};

class StoreReviewTest : public Testing::KitTest {};

TEST_F(StoreReviewTest, OnePromptAtATimeEachWithFreshInformation)
{
    auto made = std::make_unique<Store>();
    Store& store = *made;
    Engine::StoreReview::Install(std::move(made));
    std::vector<bool> results;
    const auto note = [&](bool shown) { results.push_back(shown); };
    // The prompt's information is asked for as soon as the game runs, before any review is.
    OrvenKit::SDK::AppRating::Prepare();
    RunFrames(2);
    EXPECT_EQ(store.requests, 1);

    EXPECT_TRUE(OrvenKit::SDK::AppRating::LaunchReviewFlow(note));
    EXPECT_FALSE(OrvenKit::SDK::AppRating::LaunchReviewFlow(note)) << "the first is still posted";
    RunFrames(4);
    // The refused call's callback hears false before the accepted one hears true, so both callers
    // get an answer.
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_EQ(store.launches, 1);
    EXPECT_EQ(OrvenKit::SDK::AppRating::sharedInstance()->processingCount(), 0);
    EXPECT_EQ(Engine::Device::current().lastOpenedUrl(), "") << "a prompt shown opens no page";

    store.launchError = 3;
    EXPECT_TRUE(OrvenKit::SDK::AppRating::LaunchReviewFlow(note));
    RunFrames(4);
    EXPECT_EQ(results.back(), false) << "a failed prompt opens the store's page instead";
    EXPECT_TRUE(
        Engine::Device::current().lastOpenedUrl().starts_with("https://play.google.com/store/apps/details?id="));
    // The first request came from Prepare and served the first prompt; the second prompt needed a
    // new one, and the refused call asked for none, which makes two.
    EXPECT_EQ(store.requests, 2) << "each prompt uses up its information";
}

} // namespace
} // namespace TansyGame
