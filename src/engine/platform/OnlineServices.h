#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Service.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The outside services that a shipped game starts at boot. There are none on this machine, which is what these classes
// say; a port or a test derives from one and installs its own. Main thread only.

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
};

/// The hosted back end that sign-in runs on.
class HostedServices : public OnlineService<HostedServices> {
public:
    virtual void Start(std::string_view /*environment*/) {}
    virtual bool isStarting() const { return false; }
};

class Adverts : public OnlineService<Adverts> {
public:
    /// The boot waits for its end.
    virtual Routine StartMediation() { return {}; }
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
    virtual void SignOut(bool /*clearCredentials*/) {}
};

/// Tells which campaign an installation came from.
class Attribution : public OnlineService<Attribution> {
public:
    virtual void Connect() {}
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

private:
    struct Active {
        std::shared_ptr<SocialPlatform> offline = std::make_shared<SocialPlatform>();
        std::shared_ptr<SocialPlatform> platform;
    };
};

} // namespace Engine
