#pragma once

#include "engine/core/Service.h"
#include "engine/core/Value.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The outside services that a shipped game starts at boot. The classes themselves are services that are not there; a
// port installs the real ones, the client its stand-ins (engine/platform/standins/), a test its own. Main thread only,
// unless a class says otherwise.

namespace Engine {

/// The run's one provider of the service `T`.
template <class T>
class OnlineService {
public:
    virtual ~OnlineService() = default;

    static T& current() { return *Service<Installed>().provider; }

    /// Replaces it for the rest of the run.
    static void Install(std::unique_ptr<T> provider) { Service<Installed>().provider = std::move(provider); }

    virtual bool isAvailable() const { return false; }

private:
    struct Installed {
        std::unique_ptr<T> provider = std::make_unique<T>();
    };
};

class Analytics : public OnlineService<Analytics> {
public:
    /// Calls `done` once, on the main thread, when `isAvailable` is known. The boot waits for that.
    virtual void CheckDependencies(std::function<void()> done) { done(); }

    virtual void SetCollectionEnabled(bool /*enabled*/) {}
    virtual void SetSessionTimeout(float /*seconds*/) {}
    virtual void LogEvent(std::string_view /*name*/) {}
    /// With one parameter: a text, a real or an integer.
    virtual void LogEvent(std::string_view /*name*/, std::string_view /*parameter*/, const Value& /*value*/) {}
    virtual void SetUserId(std::string_view /*id*/) {}
    virtual void SetUserProperty(std::string_view /*name*/, std::string_view /*value*/) {}

    /// The service's own names of its predefined events.
    virtual std::string_view loginEventName() const { return "login"; }
    virtual std::string_view adImpressionEventName() const { return "ad_impression"; }
};

/// The hosted back end that sign-in runs on.
class HostedServices : public OnlineService<HostedServices> {
public:
    virtual void Start(std::string_view /*environment*/) {}
    virtual bool isStarting() const { return false; }
};

/// Rewarded videos, from a mediation of several ad networks. Without one, `isAvailable` is false and the rest does
/// nothing.
class Adverts : public OnlineService<Adverts> {
public:
    /// What the service tells of a video: `name` is the notice's, such as "OnRewardVideoLoaded". The maps are what the
    /// service gave, or null.
    struct Notice {
        std::string name;
        std::string unit;
        Value info;
        Value error;
        std::optional<bool> success;
    };
    /// May be called on any thread.
    using Listener = std::function<void(const Notice& notice)>;

    /// Calls `finished` once, on any thread, unless `CancelInitialize` came first.
    virtual void Initialize(std::string_view /*appId*/, std::function<void(bool success)> /*finished*/) {}
    virtual void CancelInitialize() {}

    /// Replaces the one listener of the videos' notices; an empty one ends them.
    virtual void SetListener(Listener /*listener*/) {}
    virtual bool IsRewardVideoReady(std::string_view /*unit*/) { return false; }
    virtual void LoadRewardVideo(std::string_view /*unit*/) {}
    virtual void ShowRewardVideo(std::string_view /*unit*/, std::string_view /*scene*/) {}
};

/// What an outside service said when it refused: its own code and text.
struct ServiceError {
    int32_t code = 0;
    std::string message;
};

/// An operation of an outside service that ends once, on any thread, with success or with the service's error.
template <class Result = std::monostate>
class ServiceTask {
public:
    using Error = ServiceError;

    bool isCompleted() const { return m_state.load() != kRunning; }
    bool isSucceeded() const { return m_state.load() == kSucceeded; }

    /// Read once completed.
    const Error& error() const { return m_error; }
    const Result& result() const { return m_result; }

    void Succeed(Result result = {})
    {
        m_result = std::move(result);
        m_state = kSucceeded;
    }
    void Fail(Error error)
    {
        m_error = std::move(error);
        m_state = kFailed;
    }

private:
    static constexpr int32_t kRunning = 0;
    static constexpr int32_t kSucceeded = 1;
    static constexpr int32_t kFailed = 2;

    std::atomic<int32_t> m_state = kRunning;
    Error m_error;
    Result m_result;
};

/// The hosted back end's accounts: a player signs in anonymously, with a user name and a password, with a code shown on
/// another device, or with a social sign-in, and may link several of those to one account. Without a back end it never
/// has a signed-in player, and its operations give no task.
class AccountService : public OnlineService<AccountService> {
public:
    /// The codes of the service's errors, which its server sends as they stand.
    enum class ErrorCode : int32_t {
        /// No server answered, or it answered with something that is not the service's.
        Unreachable = 1,
        InvalidParameters = 2,
        /// A wrong user name or password, or a social sign-in's token that its provider does not know.
        InvalidCredentials = 3,
        /// A password that does not keep the rules.
        InvalidPassword = 4,
        InvalidUsername = 5,
        UsernameTaken = 6,
        AccountNotFound = 7,
        /// The identity belongs to another player, and the link was not forced.
        AlreadyLinked = 8,
        NotLinked = 9,
        /// The operation needs a signed-in player, or one signed out.
        NotSignedIn = 10,
        AlreadySignedIn = 11,
        /// The access token is no longer good: the player must sign in again.
        SessionExpired = 12,
        /// The code has not been confirmed on another device yet.
        CodePending = 13,
        CodeExpired = 14,
        CodeNotFound = 15,
        InvalidPlayerName = 16,
    };

    using Task = std::shared_ptr<ServiceTask<>>;
    using Error = ServiceError;

    /// Each may be empty.
    struct Listener {
        std::function<void()> signedIn;
        std::function<void(int32_t errorCode, std::string_view text)> signInFailed;
        std::function<void()> signedOut;
        std::function<void()> expired;
        std::function<void()> signInCodeExpired;
        std::function<void(std::string_view identifier, std::string_view code, std::string_view expiration)>
            signInCodeReceived;
    };

    /// The sign-ins of other services that a player can link.
    enum class Provider : uint8_t { Apple, AppleGameCenter, Google, GooglePlayGames, Facebook };

    struct SignInOptions {
        /// Makes a new account for an identity that has none.
        bool createAccount = false;
    };
    struct LinkOptions {
        /// Takes the identity from the player that has it.
        bool forceLink = false;
    };
    /// What a game center signs for its player.
    struct GameCenterProof {
        std::string signature;
        std::string teamPlayerId;
        std::string publicKeyUrl;
        std::string salt;
        uint64_t timestamp = 0;
    };

    struct Identity {
        std::string typeId;
        std::string userId;
    };
    struct PlayerInfo {
        std::string id;
        std::string username;
        /// Empty when not set.
        std::string createdAt;
        std::string lastPasswordUpdate;
        std::vector<Identity> identities;
    };
    struct SignInCodeInfo {
        std::string signInCode;
        std::string expiration;
        std::string identifier;
    };
    using CodeInfoTask = std::shared_ptr<ServiceTask<SignInCodeInfo>>;

    /// The identity type that the service names a provider by.
    static std::string_view IdentityTypeOf(Provider provider);

    virtual void AddListener(Listener /*listener*/) {}

    virtual bool isSignedIn() const { return false; }
    virtual bool isAuthorized() const { return false; }
    virtual bool isExpired() const { return false; }
    virtual bool sessionTokenExists() const { return false; }
    virtual bool hasAccessToken() const { return false; }
    virtual std::string playerId() const { return {}; }
    virtual std::string playerName() const { return {}; }
    virtual std::string profile() const { return "default"; }
    /// Null until a sign-in or GetPlayerInfo has brought it.
    virtual std::optional<PlayerInfo> playerInfo() const { return std::nullopt; }
    /// The Google account among the player's linked identities; empty without one.
    virtual std::string googleAccountId() const
    {
        const std::optional<PlayerInfo> info = playerInfo();
        for (const Identity& identity : info ? info->identities : std::vector<Identity>{}) {
            if (identity.typeId == IdentityTypeOf(Provider::Google)) {
                return identity.userId;
            }
        }
        return {};
    }

    /// Forgets the access token; `clearCredentials` forgets the kept session token too, so that the next anonymous
    /// sign-in makes a new account.
    virtual void SignOut(bool /*clearCredentials*/) {}
    virtual void ClearSessionToken() {}
    /// Each profile keeps a session token of its own, so that one device can hold several accounts. Throws while
    /// signed in, and for a name that is not 1 to 30 letters, digits, '-' and '_'.
    virtual void SwitchProfile(std::string_view /*profile*/) {}

    virtual Task SignInAnonymously(SignInOptions /*options*/) { return nullptr; }
    /// With an identity token, an auth code or an access token, as the provider gives it.
    virtual Task SignInWith(Provider /*provider*/, std::string_view /*token*/, SignInOptions /*options*/)
    {
        return nullptr;
    }
    virtual Task SignInWithGameCenter(const GameCenterProof& /*proof*/, SignInOptions /*options*/) { return nullptr; }
    virtual Task LinkWith(Provider /*provider*/, std::string_view /*token*/, LinkOptions /*options*/)
    {
        return nullptr;
    }
    virtual Task LinkWithGameCenter(const GameCenterProof& /*proof*/, LinkOptions /*options*/) { return nullptr; }
    virtual Task Unlink(Provider /*provider*/) { return nullptr; }

    virtual Task SignInWithUsernamePassword(std::string_view /*username*/, std::string_view /*password*/)
    {
        return nullptr;
    }
    virtual Task SignUpWithUsernamePassword(std::string_view /*username*/, std::string_view /*password*/)
    {
        return nullptr;
    }
    virtual Task AddUsernamePassword(std::string_view /*username*/, std::string_view /*password*/) { return nullptr; }
    virtual Task UpdatePassword(std::string_view /*currentPassword*/, std::string_view /*newPassword*/)
    {
        return nullptr;
    }
    virtual Task DeleteAccount() { return nullptr; }

    virtual Task GetPlayerInfo() { return nullptr; }
    /// `autoGenerate` gives a player without a name a new one.
    virtual Task GetPlayerName(bool /*autoGenerate*/) { return nullptr; }
    virtual Task UpdatePlayerName(std::string_view /*name*/) { return nullptr; }

    /// Asks for a code that a signed-in device confirms; the code comes with the sign-in code received event.
    virtual Task GenerateSignInCode(std::string_view /*identifier*/) { return nullptr; }
    /// Signs in with the generated code once it is confirmed; `usePolling` asks again until then, or until it expires.
    virtual Task SignInWithCode(bool /*usePolling*/) { return nullptr; }
    virtual CodeInfoTask GetSignInCodeInfo(std::string_view /*code*/) { return nullptr; }
    /// Confirms, from a signed-in device, a code that another one shows. With a provider and its token, the code signs
    /// in the player of that identity in place of this one.
    virtual Task ConfirmCode(std::string_view /*code*/, std::string_view /*idProvider*/,
                             std::string_view /*externalToken*/)
    {
        return nullptr;
    }

    /// Signs in with a social sign-in's access token, making the account when there is none; `done` comes on the main
    /// thread.
    virtual void SignInWithFacebook(std::string_view /*accessToken*/, std::function<void(bool success)> done)
    {
        done(false);
    }
};

inline std::string_view AccountService::IdentityTypeOf(Provider provider)
{
    switch (provider) {
    case Provider::Apple:
        return "apple";
    case Provider::AppleGameCenter:
        return "applegamecenter";
    case Provider::Google:
        return "google";
    case Provider::GooglePlayGames:
        return "googleplaygames";
    case Provider::Facebook:
        return "facebook";
    }
    return {};
}

/// Tells which campaign an installation came from, and which of its players came back.
class Attribution : public OnlineService<Attribution> {
public:
    enum class Store : uint8_t { GooglePlay, AppStore };

    /// The service's client for the key, or null when there is none. Throws when the service is broken.
    virtual Attribution* InstanceFor(std::string_view /*key*/) { return isAvailable() ? this : nullptr; }

    virtual void Connect() {}
    virtual void SetStore(Store /*store*/) {}
    virtual void SendEvent(std::string_view /*name*/) {}
    virtual void SendEvent(std::string_view /*name*/, std::string_view /*value*/) {}
    virtual void UpdatePostbackConversionValue(int32_t /*value*/) {}
};

/// Signs a player in with a social account. Its answers come on the main thread, after the call has returned.
class SocialSignIn : public OnlineService<SocialSignIn> {
public:
    struct AccessToken {
        std::string token;
        std::string userId;
        std::vector<std::string> permissions;
    };
    struct LoginResult {
        /// Empty unless the sign-in failed.
        std::string error;
        bool cancelled = false;
        std::optional<AccessToken> token;
    };

    /// `shown` is told false while the service covers the game with its own page, and true when it is gone.
    virtual void Init(std::function<void()> /*done*/, std::function<void(bool shown)> /*shown*/) {}
    virtual bool isInitialized() const { return false; }
    virtual bool isLoggedIn() const { return false; }
    virtual std::optional<AccessToken> currentToken() const { return std::nullopt; }
    virtual void LogInWithReadPermissions(std::vector<std::string> /*permissions*/,
                                          std::function<void(const LoginResult&)> /*done*/)
    {}
    /// The same for permissions to post in the player's name; a service that makes no difference asks as above.
    virtual void LogInWithPublishPermissions(std::vector<std::string> permissions,
                                             std::function<void(const LoginResult&)> done)
    {
        LogInWithReadPermissions(std::move(permissions), std::move(done));
    }
    /// What the service answers to a request, beside the request's own result.
    struct Result {
        /// Empty unless the request failed.
        std::string error;
        bool cancelled = false;
        /// The service's answer as it came.
        std::string rawResult;
        /// The details of an error, by name.
        std::vector<std::pair<std::string, std::string>> errorDictionary;
        /// The answer's fields as the service named them; null without any.
        Value resultDictionary;
    };
    struct ShareResult : Result {
        std::string postId;
    };
    /// The signed-in player as the social network shows it. Empty texts are unknown.
    struct Profile {
        std::string userId;
        std::string firstName;
        std::string middleName;
        std::string lastName;
        std::string name;
        std::string email;
        std::string imageUrl;
        std::string linkUrl;
        std::string ageRange;
        std::string hometown;
        std::string location;
        std::string gender;
        std::optional<std::vector<std::string>> friendIds;
        std::optional<std::string> birthday;
    };
    struct ProfileResult : Result {
        std::optional<Profile> profile;
    };
    /// The link that the game was opened from, such as a shared post's.
    struct AppLinkResult : Result {
        std::string url;
        std::string targetUrl;
        std::string ref;
    };

    /// The game's own settings for the service.
    virtual std::string appId() const { return {}; }
    virtual bool hasClientToken() const { return false; }
    virtual std::string graphApiVersion() const { return {}; }
    /// The game asks the service not to use its app events for anything but measuring.
    virtual bool limitAppEventUsage() const { return false; }

    /// Posts a link in the signed-in player's name.
    virtual void ShareLink(std::string_view /*url*/, std::function<void(const ShareResult&)> /*done*/) {}
    /// The sign-in that the service kept from an earlier run, without asking the player: a result without a token
    /// when it kept none.
    virtual void RetrieveLoginStatus(std::function<void(const LoginResult&)> /*done*/) {}
    /// The profile of the signed-in player.
    virtual void CurrentProfile(std::function<void(const ProfileResult&)> /*done*/) {}
    virtual void GetAppLink(std::function<void(const AppLinkResult&)> /*done*/) {}
    /// Forgets the link that the game was opened from.
    virtual void ClearAppLink() {}
    virtual void LogOut() {}
    virtual void ActivateApp() {}
    virtual std::string userAgent() const { return {}; }
};

/// The store's prompt to rate the game.
class StoreReview : public OnlineService<StoreReview> {
public:
    /// 0 is no error.
    using Done = std::function<void(int32_t error)>;

    /// Prepares a prompt; `done` comes on the main thread. Throws when the store has no prompt.
    virtual void RequestFlow(Done done) { done(-1); }
    /// Shows the prepared prompt.
    virtual void LaunchFlow(Done done) { done(-1); }
};

/// The social side of the device: a local user, friends, profiles and boards. The engine's own platform is offline, and
/// serves whenever no other is active.
class SocialPlatform {
public:
    virtual ~SocialPlatform() = default;

    /// Never null.
    static const std::shared_ptr<SocialPlatform>& active()
    {
        Active& state = Service<Active>();
        return state.platform ? state.platform : state.offline;
    }
    /// Null brings the offline platform back.
    static void SetActive(std::shared_ptr<SocialPlatform> platform)
    {
        Service<Active>().platform = std::move(platform);
    }
    bool isOffline() const { return this == Service<Active>().offline.get(); }

    virtual std::string_view name() const { return "Local"; }

    /// A user as the platform shows it. `state` is "Online", "OnlineAndAway", "OnlineAndBusy", "Offline" or "Playing".
    struct UserProfile {
        std::string userName;
        std::string id;
        bool isFriend = false;
        std::string state = "Offline";
    };
    struct LocalUser : UserProfile {
        bool authenticated = false;
        bool underage = false;
        /// Empty until the friends have been loaded.
        std::optional<std::vector<UserProfile>> friends;
    };

    virtual LocalUser localUser() const { return {}; }

    /// Each answer comes once, on the main thread. The offline platform refuses at once.
    virtual void Authenticate(std::function<void(bool success, std::string_view message)> done)
    {
        done(false, "The platform is offline.");
    }
    virtual void LoadFriends(std::function<void(bool success)> done) { done(false); }
    /// Null when the platform could not ask.
    virtual void LoadUsers(std::vector<std::string> /*ids*/,
                           std::function<void(const std::optional<std::vector<UserProfile>>& users)> done)
    {
        done(std::nullopt);
    }

    /// The platform's own screens, over the game. The offline platform has none.
    virtual void ShowAchievementsUI() {}
    virtual void ShowLeaderboardUI() {}

private:
    struct Active {
        std::shared_ptr<SocialPlatform> offline = std::make_shared<SocialPlatform>();
        std::shared_ptr<SocialPlatform> platform;
    };
};

} // namespace Engine
