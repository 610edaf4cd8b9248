#include "engine/core/Application.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/platform/Json.h"
#include "engine/platform/KeyStore.h"
#include "engine/platform/OnlineServices.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/standins/StandIns.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"

#include <memory>

// The social sign-in: its page asks the player to go on as the account of this device, and the server gives the
// account's user id and a token, which the game server then accepts for that user alone. The token is kept encrypted,
// so that a restarted game is still signed in.

namespace Engine::StandIns {

namespace {

constexpr std::string_view kStoredToken = "SocialSignIn.token";
constexpr std::string_view kUserAgent = "BrightmoorSignIn/1.0";

} // namespace

/// The sign-in service's own page: Continue signs in, Cancel gives up. It answers once.
class SocialSignInPage final : public Behaviour {
    ENGINE_TYPE(SocialSignInPage, Behaviour);

public:
    using Choice = std::function<void(bool proceed)>;

    void Ask(Choice choice) { m_choice = std::move(choice); }

protected:
    void OnCreate() override
    {
        for (const auto& [name, proceed] : {std::pair{"Continue", true}, std::pair{"Cancel", false}}) {
            if (const Ref<Transform> node = FindNode(transform(), name)) {
                if (const Ref<Button> button = node->sceneObject()->GetComponent<Button>()) {
                    button->onClick.Add(this, [this, proceed = proceed] { Choose(proceed); });
                }
            }
        }
    }

private:
    void Choose(bool proceed)
    {
        if (const Choice choice = std::exchange(m_choice, nullptr)) {
            choice(proceed);
        }
        Destroy(sceneObject());
    }

    Choice m_choice;
};

ENGINE_REGISTER(SocialSignInPage) {}

namespace {

/// The game's settings of the sign-in, from its configuration.
struct SignInSettings {
    std::string appId;
    std::string clientToken;
    std::string graphApiVersion;
    bool limitAppEventUsage = false;
};

struct SignInState {
    bool isInitialized = false;
    std::optional<SocialSignIn::AccessToken> token;
    std::function<void(bool shown)> shown;
    Ref<SocialSignInPage> page;
};

std::optional<SocialSignIn::AccessToken> ReadToken(const Value& stored)
{
    if (!stored["token"].isString() || !stored["userId"].isString()) {
        return std::nullopt;
    }
    SocialSignIn::AccessToken token{.token = stored["token"].AsString(), .userId = stored["userId"].AsString()};
    for (const Value& permission : stored["permissions"].isList() ? stored["permissions"].AsList() : Value::List{}) {
        token.permissions.push_back(permission.StringOr(""));
    }
    return token;
}

std::optional<SocialSignIn::AccessToken> LoadToken()
{
    const std::string stored = Service<Preferences>().GetString(kStoredToken);
    if (stored.empty()) {
        return std::nullopt;
    }
    const std::optional<std::string> text = Service<KeyStore>().Unprotect(stored);
    const std::optional<Value> value = text ? Json::TryParse(*text) : std::nullopt;
    return value ? ReadToken(*value) : std::nullopt;
}

void SaveToken(const SocialSignIn::AccessToken& token)
{
    Value permissions = Value::List{};
    for (const std::string& permission : token.permissions) {
        permissions.Add(permission);
    }
    const Value value = Value::Map{
        {"token", Value(token.token)}, {"userId", Value(token.userId)}, {"permissions", std::move(permissions)}};
    Service<Preferences>().SetString(kStoredToken, Service<KeyStore>().Protect(Json::Write(value)));
}

std::string Refusal(int32_t status)
{
    return status == 0 ? "the sign-in service cannot be reached"
                       : "the sign-in service refused: " + std::to_string(status);
}

/// The fields of an answer, each as its text.
Value ResultDictionary(const Value& reply)
{
    Value fields = Value::Map{};
    for (const Value::Entry& entry : reply.isMap() ? reply.AsMap() : Value::Map{}) {
        fields.Set(entry.key, entry.value.isString() ? entry.value : Value(entry.value.ToString()));
    }
    return fields.size() == 0 ? Value() : fields;
}

SocialSignIn::Profile ReadProfile(const Value& reply)
{
    return {.userId = reply["userId"].StringOr(""),
            .firstName = reply["firstName"].StringOr(""),
            .middleName = reply["middleName"].StringOr(""),
            .lastName = reply["lastName"].StringOr(""),
            .name = reply["name"].StringOr(""),
            .email = reply["email"].StringOr(""),
            .imageUrl = reply["imageUrl"].StringOr(""),
            .linkUrl = reply["linkUrl"].StringOr("")};
}

class StandInSignIn final : public SocialSignIn {
public:
    bool isAvailable() const override { return hasServer(); }

    std::string appId() const override { return Service<SignInSettings>().appId; }
    bool hasClientToken() const override { return !Service<SignInSettings>().clientToken.empty(); }
    std::string graphApiVersion() const override { return Service<SignInSettings>().graphApiVersion; }
    bool limitAppEventUsage() const override { return Service<SignInSettings>().limitAppEventUsage; }

    void Init(std::function<void()> done, std::function<void(bool shown)> shown) override
    {
        m_state->shown = std::move(shown);
        if (!m_state->isInitialized) {
            m_state->isInitialized = true;
            m_state->token = LoadToken();
        }
        Dispatcher::Post(std::move(done));
    }

    bool isInitialized() const override { return m_state->isInitialized; }
    bool isLoggedIn() const override { return m_state->token.has_value(); }
    std::optional<AccessToken> currentToken() const override { return m_state->token; }

    void LogInWithReadPermissions(std::vector<std::string> permissions,
                                  std::function<void(const LoginResult&)> done) override
    {
        const auto answer = [done = std::move(done)](LoginResult result) {
            if (done) {
                done(result);
            }
        };
        if (m_state->page) {
            answer({.error = "a sign-in is already asking"});
            return;
        }
        const Ref<SceneObject> page = OpenPage("SocialSignInPage");
        if (!page) {
            answer({.error = "the sign-in page is missing"});
            return;
        }
        m_state->page = page->AddComponent<SocialSignInPage>();
        Shown(m_state, false);
        m_state->page->Ask([state = m_state, permissions = std::move(permissions), answer](bool proceed) {
            state->page = nullptr;
            Shown(state, true);
            if (!proceed) {
                answer({.cancelled = true});
                return;
            }
            Value asked = Value::List{};
            for (const std::string& permission : permissions) {
                asked.Add(permission);
            }
            const Value request =
                Value::Map{{"deviceId", Value(Application::profile().deviceId)}, {"permissions", std::move(asked)}};
            Fetch("/signin/facebook", request, [state, answer](int32_t status, const std::string& body) {
                const std::optional<Value> reply = status == 200 ? Json::TryParse(body) : std::nullopt;
                std::optional<AccessToken> token = reply ? ReadToken(*reply) : std::nullopt;
                if (!token || token->token.empty()) {
                    answer({.error = status == 0 ? "the sign-in service cannot be reached"
                                                 : "the sign-in service refused: " + std::to_string(status)});
                    return;
                }
                state->token = token;
                Guard([&] { SaveToken(*token); });
                answer({.token = std::move(token)});
            });
        });
    }

    void ShareLink(std::string_view url, std::function<void(const ShareResult&)> done) override
    {
        const auto answer = [done = std::move(done)](const ShareResult& result) {
            if (done) {
                done(result);
            }
        };
        if (!m_state->token) {
            Dispatcher::Post([answer] { answer({{.error = "not signed in"}}); });
            return;
        }
        const Value request = Value::Map{
            {"userId", Value(m_state->token->userId)}, {"token", Value(m_state->token->token)}, {"url", Value(url)}};
        Fetch("/signin/facebook/share", request, [answer](int32_t status, const std::string& body) {
            const std::optional<Value> reply = status == 200 ? Json::TryParse(body) : std::nullopt;
            if (!reply || !(*reply)["postId"].isString()) {
                answer({{.error = Refusal(status)}});
                return;
            }
            answer({{.rawResult = body, .resultDictionary = ResultDictionary(*reply)}, (*reply)["postId"].AsString()});
        });
    }

    void CurrentProfile(std::function<void(const ProfileResult&)> done) override
    {
        const auto answer = [done = std::move(done)](const ProfileResult& result) {
            if (done) {
                done(result);
            }
        };
        if (!m_state->token) {
            Dispatcher::Post([answer] { answer({{.error = "not signed in"}}); });
            return;
        }
        const Value request =
            Value::Map{{"userId", Value(m_state->token->userId)}, {"token", Value(m_state->token->token)}};
        Fetch("/signin/facebook/profile", request, [answer](int32_t status, const std::string& body) {
            const std::optional<Value> reply = status == 200 ? Json::TryParse(body) : std::nullopt;
            if (!reply || !reply->isMap()) {
                answer({{.error = Refusal(status)}});
                return;
            }
            answer({{.rawResult = body, .resultDictionary = ResultDictionary(*reply)}, ReadProfile(*reply)});
        });
    }

    void GetAppLink(std::function<void(const AppLinkResult&)> done) override
    {
        const Value request = Value::Map{{"deviceId", Value(Application::profile().deviceId)}};
        Fetch("/signin/facebook/applink", request, [done = std::move(done)](int32_t status, const std::string& body) {
            const std::optional<Value> reply = status == 200 ? Json::TryParse(body) : std::nullopt;
            AppLinkResult result;
            if (!reply || !reply->isMap()) {
                result.error = Refusal(status);
            } else {
                result.rawResult = body;
                result.resultDictionary = ResultDictionary(*reply);
                result.url = (*reply)["url"].StringOr("");
                result.targetUrl = (*reply)["targetUrl"].StringOr("");
                result.ref = (*reply)["ref"].StringOr("");
            }
            if (done) {
                done(result);
            }
        });
    }

    void ClearAppLink() override
    {
        Fetch("/signin/facebook/applink/clear", Value::Map{{"deviceId", Value(Application::profile().deviceId)}}, {});
    }

    void RetrieveLoginStatus(std::function<void(const LoginResult&)> done) override
    {
        LoginResult result;
        if (!m_state->isInitialized) {
            result.error = "the sign-in service is not initialized";
        } else {
            result.token = m_state->token;
        }
        Dispatcher::Post([done = std::move(done), result = std::move(result)] {
            if (done) {
                done(result);
            }
        });
    }

    void LogOut() override
    {
        m_state->token.reset();
        Service<Preferences>().DeleteKey(kStoredToken);
    }

    void ActivateApp() override { Report("signin", "activate", {}); }
    std::string userAgent() const override { return std::string(kUserAgent); }

private:
    static void Shown(const std::shared_ptr<SignInState>& state, bool shown)
    {
        if (state->shown) {
            Guard([&] { state->shown(shown); });
        }
    }

    std::shared_ptr<SignInState> m_state = std::make_shared<SignInState>();
};

} // namespace

void ConfigureSocialSignIn(const Value& settings)
{
    Service<SignInSettings>() = {.appId = settings["appId"].StringOr(""),
                                 .clientToken = settings["clientToken"].StringOr(""),
                                 .graphApiVersion = settings["graphApiVersion"].StringOr(""),
                                 .limitAppEventUsage = settings["limitAppEventUsage"].BoolOr(false)};
}

void InstallSocialSignIn()
{
    SocialSignIn::Install(std::make_unique<StandInSignIn>());
}

} // namespace Engine::StandIns
