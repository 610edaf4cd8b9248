#include "engine/platform/OnlineServices.h"
#include "engine/platform/standins/StandIns.h"

#include <memory>

// Analytics and attribution: every call becomes an event at the server.

namespace Engine::StandIns {

namespace {

class ReportingAnalytics final : public Analytics {
public:
    bool isAvailable() const override { return hasServer(); }

    void CheckDependencies(std::function<void()> done) override { done(); }
    void SetCollectionEnabled(bool enabled) override { m_isCollecting = enabled; }
    void SetSessionTimeout(float) override {}

    void LogEvent(std::string_view name) override
    {
        if (m_isCollecting) {
            Report("analytics", "event", name);
        }
    }

    void LogEvent(std::string_view name, std::string_view parameter, const Value& value) override
    {
        if (m_isCollecting) {
            Report("analytics", "event", name, parameter, value);
        }
    }

    void SetUserId(std::string_view id) override { Report("analytics", "user", id); }
    void SetUserProperty(std::string_view name, std::string_view value) override
    {
        Report("analytics", "property", name, {}, Value(value));
    }

private:
    /// Until the boot has checked the dependencies, as with the real service.
    bool m_isCollecting = true;
};

class ReportingAttribution final : public Attribution {
public:
    bool isAvailable() const override { return hasServer(); }

    void Connect() override { Report("attribution", "connect", {}); }
    void SetStore(Store store) override
    {
        Report("attribution", "store", store == Store::GooglePlay ? "GooglePlay" : "AppStore");
    }
    void SendEvent(std::string_view name) override { Report("attribution", "event", name); }
    void SendEvent(std::string_view name, std::string_view value) override
    {
        Report("attribution", "event", name, {}, Value(value));
    }
    void UpdatePostbackConversionValue(int32_t value) override
    {
        Report("attribution", "conversion", {}, {}, Value(value));
    }
};

} // namespace

void InstallReporting()
{
    Analytics::Install(std::make_unique<ReportingAnalytics>());
    Attribution::Install(std::make_unique<ReportingAttribution>());
}

} // namespace Engine::StandIns
