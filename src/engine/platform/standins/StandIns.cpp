#include "engine/platform/standins/StandIns.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/platform/Json.h"
#include "engine/platform/net/Http.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"

#include <memory>

namespace Engine::StandIns {

namespace {

constexpr float kStandInsRequestSeconds = 15;
constexpr std::string_view kPages = "Default/UI/Services/";

struct Server {
    std::string url;
};

// The three Chinese settings share one folder, so a device set to traditional script also gets
// "zh"; other languages fall back to "en".
std::string_view PageLanguage()
{
    switch (Application::profile().language) {
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional:
        return "zh";
    default:
        return "en";
    }
}

} // namespace

// Each in its own file.
void InstallAccounts();
void InstallJavaSide();
void InstallReporting();
void InstallRewardVideos();
void InstallSocialSignIn();
void InstallStoreReviews();

void Install()
{
    InstallAccounts();
    InstallJavaSide();
    InstallReporting();
    InstallRewardVideos();
    InstallSocialSignIn();
    InstallStoreReviews();
}

void SetServerUrl(std::string_view url)
{
    // Paths given to Fetch start with a slash, so one left here would turn "/services/event" into
    // "//services/event".
    Service<Server>().url = Text::TrimEnd(url, "/");
}

const std::string& serverUrl()
{
    return Service<Server>().url;
}

bool hasServer()
{
    return !serverUrl().empty();
}

void Fetch(std::string_view path, const Value& body, Answer answer)
{
    // Here the answer runs before Fetch returns, on the caller's own thread, while a real request
    // answers later. Callers have to cope with both orders.
    if (!hasServer()) {
        if (answer) {
            answer(0, {});
        }
        return;
    }
    HttpOptions options{.url = serverUrl() + std::string(path), .timeoutSeconds = kStandInsRequestSeconds};
    if (!body.isNull()) {
        const std::string text = Json::Write(body);
        options.body = Bytes(text.begin(), text.end());
        options.headers.emplace_back("Content-Type", "application/json");
    }
    // Shared by both closures: the worker's waits on the request and the later one reads its
    // response, so it has to outlive whichever ends first.
    auto request = std::make_shared<HttpRequest>(std::move(options));
    Dispatcher::RunOnWorker([request] { request->Wait(); },
                            [request, answer = std::move(answer)] {
                                if (answer) {
                                    const HttpResponse& response = request->response();
                                    answer(response.status, std::string(response.text()));
                                }
                            });
}

void Report(std::string_view service, std::string_view op, std::string_view name, std::string_view param,
            const Value& value)
{
    Value event = Value::Map{};
    event.Set("service", service);
    event.Set("op", op);
    event.Set("name", name);
    event.Set("param", param);
    event.Set("value", value);
    Fetch("/services/event", event, {});
}

Ref<Transform> FindNode(const Ref<Transform>& root, std::string_view name)
{
    // Goes through one whole level before the next, and never compares the root itself. If the
    // root's first child holds a "Rate" and its second child is named "Rate", the second child is
    // found.
    std::vector<Ref<Transform>> level = root->children();
    while (!level.empty()) {
        std::vector<Ref<Transform>> next;
        for (const Ref<Transform>& node : level) {
            if (node->sceneObject()->name() == name) {
                return node;
            }
            for (const Ref<Transform>& child : node->children()) {
                next.push_back(child);
            }
        }
        level = std::move(next);
    }
    return nullptr;
}

Ref<SceneObject> OpenPage(std::string_view name)
{
    const std::string path = std::string(kPages) + std::string(PageLanguage()) + "/" + std::string(name);
    const Ref<SceneObject> original = Resources::Load<SceneObject>(path);
    if (!original) {
        return nullptr;
    }
    const Ref<SceneObject> page = Clone(original);
    page->SetName("[" + std::string(name) + "]");
    // The page outlives scene changes from here on, so whoever opens it has to destroy it, as
    // StoreReviewPage does in Choose.
    Scenes::KeepAcrossLoads(page);
    return page;
}

} // namespace Engine::StandIns
