#include "engine/platform/Java.h"
#include "engine/platform/Json.h"
#include "engine/platform/net/Http.h"
#include "engine/platform/standins/StandIns.h"

#include <memory>

// The Java side: a static method is called at the server, which answers for the few that it has.

namespace Engine::StandIns {

namespace {

/// A call of the Java side blocks its caller, so it must not wait long.
constexpr float kCallSeconds = 2;
constexpr int32_t kNoSuchMethod = 404;

class StandInJava final : public Java {
public:
    bool isAvailable() const override { return hasServer(); }

    std::optional<Value> CallStatic(std::string_view className, std::string_view methodName,
                                    const Value::List& arguments) override
    {
        if (!hasServer()) {
            return std::nullopt;
        }
        const Value call =
            Value::Map{{"class", Value(className)}, {"method", Value(methodName)}, {"args", Value(arguments)}};
        const std::string body = Json::Write(call);
        HttpRequest request({.url = serverUrl() + "/services/java",
                             .headers = {{"Content-Type", "application/json"}},
                             .body = Bytes(body.begin(), body.end()),
                             .timeoutSeconds = kCallSeconds});
        const HttpResponse& response = request.Wait();
        if (!response.succeeded() || response.status == kNoSuchMethod) {
            return std::nullopt;
        }
        const std::optional<Value> answer = Json::TryParse(response.text());
        return answer && answer->isMap() ? std::optional((*answer)["value"]) : std::nullopt;
    }
};

} // namespace

void InstallJavaSide()
{
    Java::Install(std::make_unique<StandInJava>());
}

} // namespace Engine::StandIns
