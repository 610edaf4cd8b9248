/*
 * Answers the HTTP routes that stand for the client's outside services and holds the state behind
 * them. The route functions check the request, refuse a bad one with a status and a short text,
 * and otherwise answer, mostly from the one shared OnlineServices object. A sign-in has to come
 * first for sharing and the profile, which ask for the user id and token it gave out. One mutex
 * guards the shared state; the object's methods take it themselves, so the route functions do no
 * locking.
 */
#include "devserver/game/services/OnlineServices.h"

#include "devserver/game/realm/Secrets.h"
#include "devserver/game/services/Accounts.h"
#include "engine/platform/Json.h"

#include <fmt/format.h>

#include <algorithm>

namespace DevServer {

using Engine::Value;

namespace {

constexpr int32_t kNoContent = 204;
constexpr int32_t kOnlineServicesBadRequest = 400;
constexpr int32_t kOnlineServicesUnauthorized = 401;
constexpr int32_t kNotFound = 404;
constexpr std::string_view kAdUnitParameter = "unit=";
constexpr std::string_view kPlatformClass = "com/brightmoor/game/Platform";
/// Android 13, as the client's device profile says.
constexpr int32_t kSdkInt = 33;

// Gives what follows the prefix in the first pair that starts with it. For "a=1&unit=rv7" and
// "unit=", the first pair ends at 3, the next starts at 4 and yields "rv7". The text is not
// percent-decoded, and a missing parameter looks the same as an empty one.
std::string QueryValue(std::string_view query, std::string_view prefix)
{
    for (size_t start = 0; start <= query.size();) {
        // Without a further '&' find gives npos, which the minimum turns into the end of the
        // query; start then passes the size and the loop ends.
        const size_t end = std::min(query.find('&', start), query.size());
        if (const std::string_view pair = query.substr(start, end - start); pair.starts_with(prefix)) {
            return std::string(pair.substr(prefix.size()));
        }
        start = end + 1;
    }
    return {};
}

/// A filled rewarded video, shaped as the mediation gives its advert information.
Value AdvertFor(std::string_view unit)
{
    Value info = Value::Map{};
    info.Set("adNetworkId", "brightmoor");
    info.Set("adSourceId", "devserver");
    info.Set("adSourceName", "Brightmoor house adverts");
    info.Set("adUnitId", unit);
    info.Set("currencyName", "USD");
    info.Set("ecpm", "1.50");
    info.Set("format", "RewardedVideo");
    info.Set("requestId", Secrets::RandomText());
    info.Set("rewardName", "revive");
    info.Set("amount", 1);
    info.Set("rewardNumber", 1);
    info.Set("loadTime", 120);
    info.Set("isBiddingNetwork", false);
    info.Set("isBottom", true);
    info.Set("configBean", Value::Map{{"appId", "brightmoor"}, {"placementId", Value(unit)}});
    return info;
}

WebReply OnlineServicesSignIn(const WebRequest& request)
{
    const std::optional<Value> body = Engine::Json::TryParse(request.body);
    const std::string deviceId = body ? (*body)["deviceId"].StringOr("") : "";
    if (request.method != "POST" || deviceId.empty()) {
        return {.status = kOnlineServicesBadRequest, .body = "a POST of {deviceId}"};
    }
    const OnlineServices::SignIn signIn = OnlineServices::shared().SignInWithFacebook(deviceId);
    Value permissions = Value::List{};
    for (const std::string& permission : signIn.permissions) {
        permissions.Add(permission);
    }
    const Value reply = Value::Map{
        {"userId", Value(signIn.userId)}, {"token", Value(signIn.token)}, {"permissions", std::move(permissions)}};
    return {.body = Engine::Json::Write(reply), .headers = {{"Content-Type", "application/json"}}};
}

/// A link shared by a signed-in user, who proves it with the token of its sign-in.
WebReply Share(const WebRequest& request)
{
    const std::optional<Value> body = Engine::Json::TryParse(request.body);
    if (request.method != "POST" || !body || !(*body)["url"].isString()) {
        return {.status = kOnlineServicesBadRequest, .body = "a POST of {userId, token, url}"};
    }
    const std::string userId = (*body)["userId"].StringOr("");
    // The token must belong to this very user id; a valid token of another user gets 401. A
    // missing field reads as empty text, which IsFacebookToken refuses.
    if (!OnlineServices::shared().IsFacebookToken(userId, (*body)["token"].StringOr(""))) {
        return {.status = kOnlineServicesUnauthorized, .body = "not signed in"};
    }
    const Value reply = Value::Map{{"postId", Value(OnlineServices::shared().ShareLink(userId))}};
    return {.body = Engine::Json::Write(reply), .headers = {{"Content-Type", "application/json"}}};
}

/// The signed-in user's profile as the social network shows it.
WebReply Profile(const WebRequest& request)
{
    const std::optional<Value> body = Engine::Json::TryParse(request.body);
    const std::string userId = body ? (*body)["userId"].StringOr("") : "";
    if (request.method != "POST" || !body) {
        return {.status = kOnlineServicesBadRequest, .body = "a POST of {userId, token}"};
    }
    if (!OnlineServices::shared().IsFacebookToken(userId, (*body)["token"].StringOr(""))) {
        return {.status = kOnlineServicesUnauthorized, .body = "not signed in"};
    }
    // The last four digits serve as the last name: 1012345678901234 gives "1234". The minimum
    // keeps the subtraction from wrapping below zero for an id shorter than four.
    const std::string number = userId.substr(userId.size() - std::min<size_t>(userId.size(), 4));
    const Value profile = Value::Map{{"userId", Value(userId)},
                                     {"firstName", "Player"},
                                     {"lastName", Value(number)},
                                     {"name", Value("Player " + number)},
                                     {"linkUrl", Value("https://social.invalid/" + userId)}};
    return {.body = Engine::Json::Write(profile), .headers = {{"Content-Type", "application/json"}}};
}

/// The link that the device's game was opened from; the clearing route forgets it as well.
HttpListener::Handler AppLink(bool clear)
{
    // The flag is captured by value because the handler outlives this call. A device with no link
    // still gets a normal answer, with three empty texts.
    return [clear](const WebRequest& request) {
        const std::optional<Value> body = Engine::Json::TryParse(request.body);
        const std::string deviceId = body ? (*body)["deviceId"].StringOr("") : "";
        if (request.method != "POST" || deviceId.empty()) {
            return WebReply{.status = kOnlineServicesBadRequest, .body = "a POST of {deviceId}"};
        }
        const OnlineServices::AppLink link = OnlineServices::shared().TakeAppLink(deviceId, clear);
        const Value reply =
            Value::Map{{"url", Value(link.url)}, {"targetUrl", Value(link.targetUrl)}, {"ref", Value(link.ref)}};
        return WebReply{.body = Engine::Json::Write(reply), .headers = {{"Content-Type", "application/json"}}};
    };
}

WebReply Advert(const WebRequest& request)
{
    const std::string unit = QueryValue(request.query, kAdUnitParameter);
    if (unit.empty()) {
        return {.status = kOnlineServicesBadRequest, .body = "unit= is missing"};
    }
    // Checked after the unit, so a request without one gets 400 even while there is no fill.
    if (!OnlineServices::shared().hasAdFill()) {
        return {.status = kNoContent};
    }
    return {.body = Engine::Json::Write(AdvertFor(unit)), .headers = {{"Content-Type", "application/json"}}};
}

WebReply Event(const WebRequest& request)
{
    std::optional<Value> event = Engine::Json::TryParse(request.body);
    // Only the map and its name are checked; the other fields are stored as they came, present or
    // not.
    if (request.method != "POST" || !event || !event->isMap() || !(*event)["name"].isString()) {
        return {.status = kOnlineServicesBadRequest, .body = "a POST of {service, op, name, param, value}"};
    }
    OnlineServices::shared().AddEvent(std::move(*event));
    return {.body = "ok"};
}

/// The Java side of a phone, as far as the game's scripts ask it anything: the platform's API level, and an echo.
WebReply JavaCall(const WebRequest& request)
{
    const std::optional<Value> call = Engine::Json::TryParse(request.body);
    if (request.method != "POST" || !call || !call->isMap()) {
        return {.status = kOnlineServicesBadRequest, .body = "a POST of {class, method, args}"};
    }
    // Class and method are joined into one key, such as "com/brightmoor/game/Platform.getSdkInt",
    // so a missing part matches nothing and ends in the 404.
    const std::string method = (*call)["class"].StringOr("") + "." + (*call)["method"].StringOr("");
    Value answer;
    if (method == std::string(kPlatformClass) + ".getSdkInt") {
        answer = kSdkInt;
    } else if (method == std::string(kPlatformClass) + ".echo") {
        answer = (*call)["args"][0];
    } else {
        return {.status = kNotFound, .body = "no such method: " + method};
    }
    return {.body = Engine::Json::Write(Value::Map{{"value", std::move(answer)}}),
            .headers = {{"Content-Type", "application/json"}}};
}

} // namespace

OnlineServices& OnlineServices::shared()
{
    static OnlineServices services;
    return services;
}

// Derives the user id from the device id alone, so a device gets the same id even after Reset,
// while the token is new for each sign-in. The caller gets the plain token; the list keeps its
// digest.
OnlineServices::SignIn OnlineServices::SignInWithFacebook(std::string_view deviceId)
{
    // A user id of 16 digits that the device keeps.
    const std::string digest = Secrets::Digest(deviceId);
    std::string userId = "10";
    for (size_t index = 0; userId.size() < 16 && index < digest.size(); ++index) {
        // Takes the character's code, not the digit it shows: '7' is 55 and adds '5', 'a' is 97
        // and adds '7'. The unsigned cast keeps the remainder from being negative.
        userId += static_cast<char>('0' + static_cast<unsigned char>(digest[index]) % 10);
    }
    SignIn signIn{.userId = userId, .token = Secrets::RandomText(), .permissions = {"public_profile"}};
    const std::scoped_lock lock(m_mutex);
    // Drops the user's earlier token, which leaves the last sign-in as the only valid one.
    // Removing and adding happen under one lock, so no other thread finds the user between the two
    // steps without a token.
    std::erase_if(m_tokens, [&](const auto& entry) { return entry.first == userId; });
    m_tokens.emplace_back(userId, Secrets::Digest(signIn.token));
    return signIn;
}

bool OnlineServices::IsFacebookToken(std::string_view userId, std::string_view token)
{
    if (userId.empty() || token.empty()) {
        return false;
    }
    const std::string digest = Secrets::Digest(token);
    const std::scoped_lock lock(m_mutex);
    return std::ranges::any_of(m_tokens,
                               [&](const auto& entry) { return entry.first == userId && entry.second == digest; });
}

std::string OnlineServices::FacebookUserOf(std::string_view token)
{
    if (token.empty()) {
        return {};
    }
    const std::string digest = Secrets::Digest(token);
    const std::scoped_lock lock(m_mutex);
    // The list holds digests, so the token is hashed first and compared with the second half of
    // each pair. The user id is copied out before the lock is released.
    const auto found = std::ranges::find(m_tokens, digest, &std::pair<std::string, std::string>::second);
    return found == m_tokens.end() ? "" : found->first;
}

void OnlineServices::SetAppLink(std::string_view deviceId, AppLink link)
{
    const std::scoped_lock lock(m_mutex);
    m_appLinks[std::string(deviceId)] = std::move(link);
}

OnlineServices::AppLink OnlineServices::TakeAppLink(std::string_view deviceId, bool clear)
{
    const std::scoped_lock lock(m_mutex);
    const auto found = m_appLinks.find(deviceId);
    if (found == m_appLinks.end()) {
        return {};
    }
    // A copy, since erasing the entry would destroy the link, and other threads may change the map
    // once the lock is gone.
    AppLink link = found->second;
    if (clear) {
        m_appLinks.erase(found);
    }
    return link;
}

std::string OnlineServices::ShareLink(std::string_view userId)
{
    const std::scoped_lock lock(m_mutex);
    // One counter serves all users: if the first share gives "1012_1", the next one, by user 1055,
    // gives "1055_2". The user id is not checked here; Share checks the token before calling.
    return fmt::format("{}_{}", userId, ++m_shareCount);
}

void OnlineServices::SetAdFill(bool hasFill)
{
    const std::scoped_lock lock(m_mutex);
    m_hasAdFill = hasFill;
}

bool OnlineServices::hasAdFill()
{
    const std::scoped_lock lock(m_mutex);
    return m_hasAdFill;
}

void OnlineServices::AddEvent(Value event)
{
    const std::scoped_lock lock(m_mutex);
    m_events.push_back(std::move(event));
}

std::vector<Value> OnlineServices::TakeEvents()
{
    const std::scoped_lock lock(m_mutex);
    // Hands over the whole list and leaves an empty one under the same lock, so an event is given
    // out once and none added meanwhile is lost.
    return std::exchange(m_events, {});
}

void OnlineServices::Reset()
{
    // The accounts have a mutex of their own and are cleared before this one is taken, so this
    // lock is not held during that call.
    Accounts::shared().Reset();
    const std::scoped_lock lock(m_mutex);
    m_tokens.clear();
    m_appLinks.clear();
    m_events.clear();
    m_shareCount = 0;
    m_hasAdFill = true;
}

void ServeOnlineServices(ContentServer& server)
{
    server.Route("/signin/facebook", OnlineServicesSignIn);
    server.Route("/signin/facebook/share", Share);
    server.Route("/signin/facebook/profile", Profile);
    server.Route("/signin/facebook/applink", AppLink(false));
    server.Route("/signin/facebook/applink/clear", AppLink(true));
    server.Route("/services/ad", Advert);
    server.Route("/services/event", Event);
    server.Route("/services/review", [](const WebRequest&) { return WebReply{.body = "ok"}; });
    server.Route("/services/java", JavaCall);
    ServeAccounts(server);
}

} // namespace DevServer
