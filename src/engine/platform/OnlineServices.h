#pragma once

#include "engine/core/Service.h"
#include "engine/core/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

/// The hosted back end's accounts, on which social sign-ins can be linked to one player. Without a back end it never
/// has a signed-in player.
class AccountService : public OnlineService<AccountService> {
public:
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

    virtual void AddListener(Listener /*listener*/) {}

    virtual bool isSignedIn() const { return false; }
    virtual bool isAuthorized() const { return false; }
    virtual bool isExpired() const { return false; }
    virtual bool sessionTokenExists() const { return false; }
    virtual std::string playerId() const { return {}; }
    virtual std::string playerName() const { return {}; }
    /// The Google account among the player's linked identities; empty without one.
    virtual std::string googleAccountId() const { return {}; }
    virtual void SignOut(bool /*clearCredentials*/) {}
    /// Links the player to a social sign-in; `done` comes on the main thread.
    virtual void SignInWithFacebook(std::string_view /*accessToken*/, std::function<void(bool success)> done)
    {
        done(false);
    }
};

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
    struct ShareResult {
        /// Empty unless the share failed.
        std::string error;
        bool cancelled = false;
        /// The service's answer as it came.
        std::string rawResult;
        std::string postId;
    };
    /// Posts a link in the signed-in player's name.
    virtual void ShareLink(std::string_view /*url*/, std::function<void(const ShareResult&)> /*done*/) {}
    /// The sign-in that the service kept from an earlier run, without asking the player: a result without a token
    /// when it kept none.
    virtual void RetrieveLoginStatus(std::function<void(const LoginResult&)> /*done*/) {}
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
