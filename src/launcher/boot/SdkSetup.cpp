/*
 * Brings up analytics, the hosted services and the game's own service bridge during the boot,
 * posting a progress code along the way. The analytics check is asked first and answered through a
 * callback, while the others are started one after another. The routine ends once that answer has
 * come, so whoever awaits it continues with the check settled.
 */
#include "engine/platform/OnlineServices.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/base/runtime/types/Reflection.h"
#include "kit/core/locale/LocalPrefs.h"
#include "launcher/boot/BootSteps.h"
#include "launcher/net/WebGameProgressor.h"

namespace Launcher {

namespace {

constexpr float kAnalyticsSessionSeconds = 30 * 60;
constexpr int32_t kHostedServicesTimeoutSeconds = 30;
constexpr std::string_view kServiceBridge = "OrvenKit.SDK.SDK_APIBridge";

void OpenAnalyticsSession()
{
    Analytics& analytics = Analytics::current();
    ULogFile::sharedInstance().Log("Analytics: available = {0}", analytics.isAvailable());
    if (analytics.isAvailable()) {
        analytics.SetCollectionEnabled(true);
        analytics.SetSessionTimeout(kAnalyticsSessionSeconds);
        analytics.LogEvent("app_open");
    }
}

Routine StartHostedServices()
{
    {
        // The block ends before the wait below, so the guard is not held across frames.
        const LocalPrefs::InvokeGuard guard;
        const std::string_view environment = UDebug::enabled() ? "dev" : "prod";
        ULogFile::sharedInstance().Log("HostedServices: starting in '{0}'", environment);
        HostedServices::current().Start(environment);
    }
    // Counted in whole seconds: a start at 1000 is waited for until 1030. Running out of time does
    // not end the setup, which goes on with whatever state the services have reached.
    const int32_t deadline = Utils::GetSystemTicksSec() + kHostedServicesTimeoutSeconds;
    while (HostedServices::current().isStarting() && Utils::GetSystemTicksSec() < deadline) {
        co_await NextFrame();
    }
    ULogFile::sharedInstance().Log("HostedServices: available = {0}", HostedServices::current().isAvailable());

    if (const Type* signIn = Utils::FindType("AuthenticationHelper")) {
        Utils::RflxStaticCall(signIn, "Setup");
    }
}

} // namespace

Routine Boot::SetupAllSDK()
{
    WebGameProgressor::Post(kServicesBegun);
    ULogFile::sharedInstance().Log("Analytics: checking dependencies");

    // The answer may come after this routine has been stopped.
    const auto isAnalyticsChecked = std::make_shared<bool>(false);
    Analytics::current().CheckDependencies([isAnalyticsChecked] {
        *isAnalyticsChecked = true;
        // The flag is set first and the session opened under `PCall`, so an exception in it cannot
        // hold up the routine that waits on the flag.
        Utils::PCall(OpenAnalyticsSession);
    });
    // Marks that the check has been asked for; its answer may still be to come.
    WebGameProgressor::Post(kAnalyticsStarted);

    co_await StartHostedServices();

    // The game's bridge to the adverts and attribution is reached by name, as the launcher does not link the game.
    if (const Type* bridge = Utils::FindType(kServiceBridge)) {
        WebGameProgressor::Post(kAdvertsBegun);
        // Attribution is connected after this routine has finished, or straight away when the
        // bridge has no such routine. Without a bridge both are skipped, along with their codes.
        if (const Member* start = bridge->FindMember("AdMediationSDK_InitAsync"); start && start->isRoutine()) {
            co_await start->Begin();
        }
        WebGameProgressor::Post(kAttributionBegun);
        Utils::RflxStaticCall(bridge, "AttributionSDK_Connect");
    }

    while (!*isAnalyticsChecked) {
        co_await NextFrame();
    }
    co_await NextFrame();
}

} // namespace Launcher
