#pragma once

#include "devserver/http/ContentServer.h"
#include "engine/core/Value.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace DevServer {

/// The other side of the client's stand-ins for the outside services: a social sign-in, rewarded videos, analytics
/// and attribution, the store's review prompt and the Java side. They are served over HTTP beside the content. One for
/// the process, which keeps its sign-ins in memory; any thread may call it.
class OnlineServices {
public:
    struct SignIn {
        std::string userId;
        std::string token;
        std::vector<std::string> permissions;
    };

    static OnlineServices& shared();

    /// The player of a device keeps one user id; each sign-in gets a new token, and the last one holds.
    SignIn SignInWithFacebook(std::string_view deviceId);
    bool IsFacebookToken(std::string_view userId, std::string_view token);
    /// The user whose sign-in holds this token; empty for none.
    std::string FacebookUserOf(std::string_view token);
    /// A post of a link in the user's name: its id, "<user id>_<number>", numbered from 1.
    std::string ShareLink(std::string_view userId);

    /// The link that a device's game was opened from, which it asks the sign-in for; empty for none.
    struct AppLink {
        std::string url;
        std::string targetUrl;
        std::string ref;
    };
    void SetAppLink(std::string_view deviceId, AppLink link);
    AppLink TakeAppLink(std::string_view deviceId, bool clear);

    /// Without fill, every advert request is answered with no advert.
    void SetAdFill(bool hasFill);
    bool hasAdFill();

    /// Each of {service, op, name, param, value}.
    void AddEvent(Engine::Value event);
    /// Oldest first, since the last call.
    std::vector<Engine::Value> TakeEvents();

    /// Forgets the sign-ins, the accounts, the app links, the events and the fill.
    void Reset();

private:
    std::mutex m_mutex;
    std::vector<std::pair<std::string, std::string>> m_tokens;
    std::vector<Engine::Value> m_events;
    std::map<std::string, AppLink, std::less<>> m_appLinks;
    int64_t m_shareCount = 0;
    bool m_hasAdFill = true;
};

/// POST /signin/facebook, POST /signin/facebook/share, /signin/facebook/profile, /signin/facebook/applink and
/// /signin/facebook/applink/clear, GET /services/ad?unit=, POST /services/event, GET /services/review, POST
/// /services/java, and the account service's POST /account/....
void ServeOnlineServices(ContentServer& server);

} // namespace DevServer
