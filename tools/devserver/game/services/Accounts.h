#pragma once

#include "devserver/http/ContentServer.h"
#include "engine/core/Value.h"

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace DevServer {

/// The other side of the client's account service: players who sign in anonymously, with a user name and a password,
/// with a social sign-in or with a code that another device confirms. Each request is a POST of JSON; an answer is the
/// JSON of the result, or a status of 400 or 401 with {errorCode, message}. Passwords and tokens are kept only as
/// digests. One for the process, in memory; any thread may call it.
class Accounts {
public:
    using Clock = std::chrono::steady_clock;

    static Accounts& shared();

    /// The answer to a request for one of the paths below "/account/".
    WebReply Answer(std::string_view operation, const Engine::Value& request);

    /// How long an access token and a sign-in code last; the next ones made use the new values.
    void SetLifetimes(std::chrono::seconds accessToken, std::chrono::seconds signInCode);

    /// Forgets every player, token and code, and the lifetimes set.
    void Reset();

    struct Identity {
        std::string typeId;
        std::string userId;
    };
    struct Player {
        std::string id;
        std::string name;
        std::string username;
        /// "salt:digest" of the password, empty without one.
        std::string password;
        std::string createdAt;
        std::string lastPasswordUpdate;
        std::vector<Identity> identities;
    };

private:
    struct Grant {
        std::string playerId;
        Clock::time_point expiry;
    };
    struct Code {
        std::string verifier;
        std::string identifier;
        std::string expiration;
        Clock::time_point expiry;
        /// Whom the code signs in, once confirmed.
        std::string playerId;
    };

    std::mutex m_mutex;
    std::map<std::string, Player> m_players;
    /// By the digest of the token.
    std::map<std::string, Grant> m_accessTokens;
    std::map<std::string, std::string> m_sessionTokens;
    std::map<std::string, Code> m_codes;
    std::chrono::seconds m_accessLifetime{3600};
    std::chrono::seconds m_codeLifetime{300};

    friend class AccountRequest;
};

/// POST /account/... for each operation of the account service.
void ServeAccounts(ContentServer& server);

} // namespace DevServer
