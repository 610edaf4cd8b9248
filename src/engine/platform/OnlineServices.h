#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Service.h"

#include <functional>
#include <memory>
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

/// Tells which campaign an installation came from.
class Attribution : public OnlineService<Attribution> {
public:
    virtual void Connect() {}
};

} // namespace Engine
