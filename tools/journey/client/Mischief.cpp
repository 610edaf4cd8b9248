#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/platform/net/Http.h"
#include "kit/base/logging/LogFile.h"

#include <fmt/format.h>

#include <csignal>

namespace Journey {

using namespace Engine;

/// Makes the client do what the runner has to cope with, for the journey that tests the runner.
struct Mischief {
    ENGINE_STRUCT(Mischief);

    static void LogError(const std::string& text) { OrvenKit::ULogFile::sharedInstance().LogError(text); }
    static void Quit() { Application::Quit(); }
    static void Die() { std::raise(SIGKILL); }

    /// Starts to fetch a file from the content server.
    static void Fetch(const std::string& path)
    {
        Service<Mischief>().request.emplace(HttpOptions{.url = Application::info().contentUrl + path});
    }

    /// The status and the body, once they are in.
    static std::optional<std::string> fetched()
    {
        const HttpRequest& request = Service<Mischief>().request.value();
        if (!request.isDone()) {
            return std::nullopt;
        }
        return fmt::format("{} {}", request.response().status, request.response().text());
    }

    std::optional<HttpRequest> request;
};

ENGINE_REGISTER(Mischief)
{
    type.Method("LogError", &Mischief::LogError);
    type.Method("Quit", &Mischief::Quit);
    type.Method("Die", &Mischief::Die);
    type.Method("Fetch", &Mischief::Fetch);
    type.Property("fetched", &Mischief::fetched);
    type.Property("time", &Time::unscaledNow);
}

} // namespace Journey
