#include "launcher/net/WebGamePost.h"

#include "engine/core/Application.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Shared.h"
#include "engine/core/Text.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Json.h"
#include "engine/platform/net/Http.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/threads/RunState.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/services/DeferredActionQueue.h"

#include <thread>

namespace OrvenKit {

namespace {

constexpr int32_t kLongestPollSeconds = 16;
constexpr std::chrono::milliseconds kBlockingPoll{2};

struct Settings {
    bool isLoaded = false;
    std::string internalURL = "https://127.0.0.1:8443/gather/dot";
    bool httpsOnly = false;
};

RunState<Settings> g_settings;

Settings CurrentSettings()
{
    const bool isLoaded = g_settings.Lock()->isLoaded;
    if (!isLoaded && Dispatcher::IsMainThread()) {
        WebGamePost::LoadSettings();
    }
    return *g_settings.Lock();
}

class PostTimeout : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

void Complete(const HttpRequest& request, int32_t action, const PostOptions& options)
{
    const HttpResponse& response = request.response();
    const PostResult result{response.status, response.succeeded() ? std::string(response.text()) : ""};
    if (!response.succeeded() || !result.isOk()) {
        UDebug::Print("WebGameProgressor[EngineWebRequest].action: {0} ({1}) -> result: {2}, code: {3}, return: '{4}'",
                      action, request.options().url, ToString(response.result), result.status, result.text);
    } else {
        WebGamePost::RecordAction(options.record, result.status, action);
        if (UDebug::enabled()) {
            UDebug::Print("WebGameProgressor[EngineWebRequest].action: {0} ({1}) -> return: '{2}'", action,
                          request.options().url, result.text);
        }
    }
    Utils::PCall(options.asyncCallback, result);
}

PostResult PostInBackground(HttpOptions http, int32_t action, const PostOptions& options)
{
    http.headers = {{"Content-Type", "text/json;charset=utf-8"}};
    const auto request = MakeShared<HttpRequest>(std::move(http));
    const auto poll = [request, action, options] {
        if (!request->isDone()) {
            return false;
        }
        Complete(*request, action, options);
        return true;
    };
    DeferredActionQueue::PostTask(poll,
                                  static_cast<float>(options.timeout > 0 ? options.timeout : kLongestPollSeconds));
    return {.status = PostResult::kProcessing};
}

PostResult PostAndWait(HttpOptions http, int32_t action)
{
    http.headers = {{"Content-Type", "application/json"}};
    HttpRequest request(std::move(http));

    // The end of the run waits for its workers, and so must not find one waiting for a silent server.
    while (!request.hasEnded()) {
        if (Dispatcher::isStopping()) {
            return {};
        }
        std::this_thread::sleep_for(kBlockingPoll);
    }
    const HttpResponse& response = request.Wait();
    if (response.timedOut) {
        throw PostTimeout(response.error);
    }
    if (!response.succeeded()) {
        throw std::runtime_error(response.error);
    }

    PostResult result{response.status, std::string(response.text())};
    const auto color = UDebug::ChangeColor(result.isOk() ? ColorIndex::Green : ColorIndex::Red);
    if (!result.isOk()) {
        UDebug::Print("WebGameProgressor.action: {0} ({1}) -> status: {2}, result: '{3}'", action,
                      request.options().url, result.status, result.text);
    } else if (UDebug::enabled()) {
        UDebug::Print("WebGameProgressor.action: {0} ({1}) -> result: '{2}'", action, request.options().url,
                      result.text);
    }
    return result;
}

} // namespace

void WebGamePost::LoadSettings()
{
    const Value& config = ApplicationStreamingAssetsLoader::Config::global();
    const Value& section = config["beacons"];
    std::string internalURL = section["internalURL"].StringOr(Settings().internalURL);
    // A beacon on the packaged content server moves with it when the client is pointed at another.
    const std::string packaged(Engine::Text::TrimEnd(config["envs"]["cdn"].StringOr(""), "/"));
    const std::string_view named = Engine::Text::TrimEnd(Engine::Application::info().contentUrl, "/");
    if (!packaged.empty() && !named.empty() && internalURL.starts_with(packaged + '/')) {
        internalURL.replace(0, packaged.size(), named);
    }
    *g_settings.Lock() = {
        .isLoaded = true, .internalURL = std::move(internalURL), .httpsOnly = section["httpsOnly"].BoolOr(false)};
}

std::string WebGamePost::URLDefault()
{
    return CurrentSettings().internalURL;
}

bool WebGamePost::HttpsOnly()
{
    return CurrentSettings().httpsOnly;
}

Value WebGamePost::ToJson(int32_t action) const
{
    return Value::Map{{"deviceId", DeviceId},
                      {"language", static_cast<int32_t>(language)},
                      {"version", Version},
                      {"accountType", AccountType},
                      {"subPlatformName", SubChannelName},
                      {"model", DeviceModel},
                      {"action", action},
                      {"desc", ""},
                      {"cpu", CPUCount},
                      {"memory", RAMSize},
                      {"modelLevel", Rank}};
}

PostResult WebGamePost::PostOrThrow(const std::string& url, int32_t action, const PostOptions& options) const
{
    if (HttpsOnly() && !url.starts_with("https://")) {
        return {};
    }
    HttpOptions http{.url = url,
                     .body = ToBytes(Base64::Encode(Json::Write(ToJson(action)))),
                     .timeoutSeconds = static_cast<float>(std::max(options.timeout, 0))};
    if (options.useEngineWebRequest && Dispatcher::IsMainThread()) {
        return PostInBackground(std::move(http), action, options);
    }
    return PostAndWait(std::move(http), action);
}

PostResult WebGamePost::Post(const std::string& url, int32_t action, const PostOptions& options) const
{
    try {
        return PostOrThrow(url, action, options);
    } catch (const PostTimeout&) {
        ULogFile::sharedInstance().Log("[WebGamePost] Timeout when post to URL: '{0}'", url);
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
        ULogFile::sharedInstance().LogError("[WebGamePost] Exception when post to URL: '{0}'", url);
    }
    return {};
}

void WebGamePost::RecordAction(bool record, int32_t code, int32_t action)
{
    if (!record || code != PostResult::kOk || !Dispatcher::IsMainThread() || Application::profile().isEditor) {
        return;
    }
    // Answers come in any order, and the stored code only grows.
    if (action > LocalPrefs::GetInt(kLastActionKey)) {
        LocalPrefs::SetInt(kLastActionKey, action);
        Utils::PCall(LocalPrefs::Save);
    }
}

} // namespace OrvenKit
