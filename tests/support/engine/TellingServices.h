#pragma once

#include "engine/platform/OnlineServices.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace Testing {

/// An analytics service that is always there, and writes what it is told into `told`: "analytics NAME", or "analytics
/// NAME PARAMETER=VALUE".
struct TellingAnalytics : Engine::Analytics {
    explicit TellingAnalytics(std::vector<std::string>& told) : told(told) {}
    bool isAvailable() const override { return true; }
    void LogEvent(std::string_view name) override { told.push_back("analytics " + std::string(name)); }
    void LogEvent(std::string_view name, std::string_view parameter, const Engine::Value& value) override
    {
        told.push_back(fmt::format("analytics {} {}={}", name, parameter, value.ToString()));
    }
    std::vector<std::string>& told;
};

/// The attribution service in the same way: "attribution NAME", or "attribution NAME VALUE".
struct TellingAttribution : Engine::Attribution {
    explicit TellingAttribution(std::vector<std::string>& told) : told(told) {}
    bool isAvailable() const override { return true; }
    void SendEvent(std::string_view name) override { told.push_back("attribution " + std::string(name)); }
    void SendEvent(std::string_view name, std::string_view value) override
    {
        told.push_back(fmt::format("attribution {} {}", name, value));
    }
    std::vector<std::string>& told;
};

} // namespace Testing
