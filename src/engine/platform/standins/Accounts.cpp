/*
 * Carries out account operations by posting JSON to the server and folding the replies into one
 * mutex-guarded session. A public method builds a body and passes it through SignIn or Authorized,
 * or straight, to Run, which calls the server on a worker, applies the reply under the lock and
 * completes the task. What must happen on the main thread, namely storing the token, raising
 * events and the operation's own follow-up, is posted there. Signing in with a code has a loop of
 * its own, since it may poll. Workers and posted calls share ownership of the state, so they do
 * not depend on the service object's lifetime.
 */
#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/platform/Json.h"
#include "engine/platform/KeyStore.h"
#include "engine/platform/OnlineServices.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/net/Http.h"
#include "engine/platform/standins/StandIns.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

// The account service: the server keeps the players, and a signed-in device holds an access token for an hour and a
// session token that brings the same player back at the next anonymous sign-in. Each profile keeps its session token,
// encrypted, in the game's preferences. The operations run on workers and complete there, so that a caller may wait for
// them on the main thread; the service's events and the storing of the session token follow on the main thread.

namespace Engine::StandIns {

namespace {

using Clock = std::chrono::steady_clock;
using Code = AccountService::ErrorCode;
using Error = AccountService::Error;

constexpr std::string_view kDefaultProfile = "default";
constexpr std::string_view kStoredSession = "AccountService.session.";
constexpr size_t kMostProfileLength = 30;
constexpr float kAccountsRequestSeconds = 15;
// The pause starts once an answer is in, so a slow server is asked less often than twice a second.
constexpr auto kPollInterval = std::chrono::milliseconds(500);
/// A token that the server says lasts longer is taken to last this long, which the clock can always add.
constexpr int64_t kLongestTokenSeconds = int64_t{365} * 24 * 60 * 60;

/// What the device holds of its player. Guarded by the state's mutex.
struct Session {
    std::string profile{kDefaultProfile};
    // Whether sessionToken already stands for this profile, from the preferences or from a
    // sign-in. Until then an empty token does not mean that none is stored.
    bool isLoaded = false;
    std::string sessionToken;
    // Being signed in means that this is not empty, even when the token has expired or been
    // refused.
    std::string accessToken;
    // On the steady clock, so that setting the device's time neither lengthens nor shortens it.
    Clock::time_point expiry;
    /// The server refused the access token.
    bool isRefused = false;
    std::string playerId;
    std::string playerName;
    std::optional<AccountService::PlayerInfo> info;
    /// The sign-in code asked for, until it signs in or expires.
    std::optional<AccountService::SignInCodeInfo> code;
    // Arrives together with the code and is sent back with it. It is left in place when the code
    // is dropped, and means nothing without one.
    std::string codeVerifier;
};

// Held through a shared pointer that workers and posted calls copy. The mutex covers the session
// but not the listeners, which is why events are raised without it.
struct AccountState {
    mutable std::mutex mutex;
    Session session;
    /// Main thread only.
    std::vector<AccountService::Listener> listeners;
};

enum class Kind : uint8_t {
    /// Signs a player in: the service's sign-in events follow.
    SignIn,
    /// Needs the access token.
    Authorized,
    // Sends no access token and raises no sign-in events; a failure is only logged.
    Open,
};

std::string StoredKey(std::string_view profile)
{
    // The profile "default" is kept under "AccountService.session.default", so profiles do not
    // overwrite each other's tokens.
    return std::string(kStoredSession) + std::string(profile);
}

bool IsProfileName(std::string_view profile)
{
    // The length counts bytes. The cast matters because isalnum is undefined for a negative char,
    // which a byte of non-ASCII text can be.
    return !profile.empty() && profile.size() <= kMostProfileLength && std::ranges::all_of(profile, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
    });
}

/// The answer of the server, on the calling worker: the reply's JSON object, or the service's error.
std::variant<Value, Error> Call(const std::string& url, const Value& body)
{
    // UrlOf gives an empty address when there is no server, so that case fails here like an
    // unreachable one, without a request.
    if (url.empty()) {
        return Error{static_cast<int32_t>(Code::Unreachable), "the account service cannot be reached"};
    }
    const std::string text = Json::Write(body);
    HttpRequest request({.url = url,
                         .headers = {{"Content-Type", "application/json"}},
                         .body = Bytes(text.begin(), text.end()),
                         .timeoutSeconds = kAccountsRequestSeconds});
    const HttpResponse& response = request.Wait();
    const std::optional<Value> reply = response.status == 0 ? std::nullopt : Json::TryParse(response.text());
    // Success needs both status 200 and a JSON object. Anything else is an error, whatever the
    // status says.
    if (response.status == 200 && reply && reply->isMap()) {
        return *reply;
    }
    // A code that is no whole number in the range of the service's codes is not the service's answer.
    constexpr int64_t kNoCode = std::numeric_limits<int64_t>::min();
    // A reply with status 400 and errorCode 7 becomes error 7 with the server's message. A 502
    // with an HTML page has no code, so the fallback, which lies outside 32 bits, leads to
    // Unreachable and "the account service answered 502".
    const int64_t code = reply ? (*reply)["errorCode"].IntegerOr(kNoCode) : kNoCode;
    if (std::in_range<int32_t>(code)) {
        return Error{static_cast<int32_t>(code), (*reply)["message"].StringOr("")};
    }
    return Error{static_cast<int32_t>(Code::Unreachable),
                 response.status == 0 ? "the account service cannot be reached"
                                      : fmt::format("the account service answered {}", response.status)};
}

AccountService::PlayerInfo ReadPlayer(const Value& player)
{
    // Fields that the server leaves out become empty strings, and identities that are no list
    // count as none.
    AccountService::PlayerInfo info{.id = player["id"].StringOr(""),
                                    .username = player["username"].StringOr(""),
                                    .createdAt = player["createdAt"].StringOr(""),
                                    .lastPasswordUpdate = player["lastPasswordUpdate"].StringOr("")};
    for (const Value& identity : player["identities"].isList() ? player["identities"].AsList() : Value::List{}) {
        info.identities.push_back(
            {.typeId = identity["typeId"].StringOr(""), .userId = identity["userId"].StringOr("")});
    }
    return info;
}

void TakeSession(Session& session, const Value& reply)
{
    // The caller holds the state's mutex. Nothing of the earlier player survives: a field missing
    // from the reply is overwritten with an empty one.
    session.playerId = reply["playerId"].StringOr("");
    session.playerName = reply["playerName"].StringOr("");
    session.accessToken = reply["accessToken"].StringOr("");
    session.sessionToken = reply["sessionToken"].StringOr("");
    // The new token replaces whatever the profile had stored.
    session.isLoaded = true;
    // An expiresIn of 3600 gives an hour. A negative or missing one gives 0, so the token counts
    // as expired at once, and a huge one is cut to a year, which keeps the sum from overflowing.
    session.expiry = Clock::now() + std::chrono::seconds(
                                        std::clamp<int64_t>(reply["expiresIn"].IntegerOr(0), 0, kLongestTokenSeconds));
    session.isRefused = false;
    session.info = ReadPlayer(reply["player"]);
}

void ForgetPlayer(Session& session)
{
    // The session token, the profile and a pending code stay, so the next anonymous sign-in can
    // bring the same player back. The expiry stays too, since it is read only when there is an
    // access token.
    session.accessToken.clear();
    session.isRefused = false;
    session.playerId.clear();
    session.playerName.clear();
    session.info.reset();
}

template <class F>
auto ReadState(const std::shared_ptr<AccountState>& state, F&& read)
{
    // The result is returned by value, so it is copied while the lock is held. The mutex is not
    // recursive: a callback given to this or to WriteState must not call a method that locks it
    // again.
    const std::scoped_lock lock(state->mutex);
    return read(std::as_const(state->session));
}

template <class F>
void WriteState(const std::shared_ptr<AccountState>& state, F&& write)
{
    const std::scoped_lock lock(state->mutex);
    write(state->session);
}

class StandInAccounts final : public AccountService {
    template <class F>
    auto Read(F&& read) const
    {
        return ReadState(m_state, std::forward<F>(read));
    }
    template <class F>
    void Write(F&& write)
    {
        WriteState(m_state, std::forward<F>(write));
    }

public:
    bool isAvailable() const override { return hasServer(); }

    void AddListener(Listener listener) override { m_state->listeners.push_back(std::move(listener)); }

    // Stays true for an expired or refused token. A signed-in player is either authorized or
    // expired, and one who is not signed in is neither.
    bool isSignedIn() const override
    {
        return Read([](const Session& s) { return !s.accessToken.empty(); });
    }
    bool isAuthorized() const override
    {
        return Read([](const Session& s) { return !s.accessToken.empty() && !IsExpired(s); });
    }
    bool isExpired() const override
    {
        return Read([](const Session& s) { return !s.accessToken.empty() && IsExpired(s); });
    }
    // Has to run on the main thread, unlike the plain getters, since it may have to load the token
    // from the preferences first.
    bool sessionTokenExists() const override
    {
        Load();
        return Read([](const Session& s) { return !s.sessionToken.empty(); });
    }
    bool hasAccessToken() const override { return isSignedIn(); }
    std::string playerId() const override
    {
        return Read([](const Session& s) { return s.playerId; });
    }
    std::string playerName() const override
    {
        return Read([](const Session& s) { return s.playerName; });
    }
    std::string profile() const override
    {
        return Read([](const Session& s) { return s.profile; });
    }
    std::optional<PlayerInfo> playerInfo() const override
    {
        return Read([](const Session& s) { return s.info; });
    }

    void SignOut(bool clearCredentials) override
    {
        // Without this, a token not yet loaded would look empty, and the Store below would delete
        // it from the preferences even when the credentials are to be kept.
        Load();
        const bool wasSignedIn = isSignedIn();
        // The access token goes first, so listeners already find isSignedIn false, while the id
        // and name last until ForgetPlayer. When nobody was signed in no event is raised, but the
        // credentials are still cleared if asked.
        Write([&](Session& s) {
            s.accessToken.clear();
            if (clearCredentials) {
                s.sessionToken.clear();
            }
        });
        Store(m_state);
        // The player is still named while the event is told.
        if (wasSignedIn) {
            Raise(m_state, &Listener::signedOut);
        }
        Write(ForgetPlayer);
    }

    void ClearSessionToken() override
    {
        Load();
        // A player who is signed in stays so, since requests carry the access token. The session
        // token matters only to the next anonymous sign-in.
        Write([](Session& s) { s.sessionToken.clear(); });
        Store(m_state);
    }

    void SwitchProfile(std::string_view profile) override
    {
        if (!IsProfileName(profile)) {
            throw std::invalid_argument(
                fmt::format("A profile's name has 1 to 30 letters, digits, '-' and '_', not '{}'", profile));
        }
        // The session describes one player at a time, and the next sign-in stores its token under
        // the current profile's name. A change in between would file one profile's player under
        // another.
        if (isSignedIn()) {
            throw std::logic_error("The profile cannot change while a player is signed in");
        }
        Write([&](Session& s) {
            s.profile = profile;
            // Makes the Load below read the new profile's token. The old profile's stored token is
            // left alone and is found again on switching back. A pending sign-in code belonged to
            // the old profile, so it goes.
            s.isLoaded = false;
            s.sessionToken.clear();
            s.code.reset();
        });
        Load();
    }

    /// What a sign-in or a link with a provider sends: the identity, its token, a Game Center proof when there is one,
    /// and the call's one flag.
    static Value::Map ProviderBody(Provider provider, std::string_view token, const GameCenterProof* proof,
                                   const char* flagName, bool flag)
    {
        Value::Map body{{"provider", Value(IdentityTypeOf(provider))}, {"token", Value(token)}};
        if (proof) {
            body.push_back({"proof", ProofToJson(*proof)});
        }
        body.push_back({flagName, Value(flag)});
        return body;
    }

    Task SignInAnonymously(SignInOptions options) override
    {
        Load();
        // A profile that has no session token sends an empty one, and createAccount tells the
        // server whether a new player may be made.
        const std::string sessionToken = Read([](const Session& s) { return s.sessionToken; });
        return SignIn("signin/anonymous",
                      Value::Map{{"sessionToken", Value(sessionToken)}, {"createAccount", options.createAccount}});
    }

    Task SignInWith(Provider provider, std::string_view token, SignInOptions options) override
    {
        return SignIn("signin/provider",
                      ProviderBody(provider, token, nullptr, "createAccount", options.createAccount));
    }

    Task SignInWithGameCenter(const GameCenterProof& proof, SignInOptions options) override
    {
        // Game Center has no token of its own here: the team player id takes its place, and the
        // signed proof goes along in the body.
        return SignIn("signin/provider", ProviderBody(Provider::AppleGameCenter, proof.teamPlayerId, &proof,
                                                      "createAccount", options.createAccount));
    }

    Task LinkWith(Provider provider, std::string_view token, LinkOptions options) override
    {
        return Authorized("link", ProviderBody(provider, token, nullptr, "forceLink", options.forceLink));
    }

    Task LinkWithGameCenter(const GameCenterProof& proof, LinkOptions options) override
    {
        return Authorized("link", ProviderBody(Provider::AppleGameCenter, proof.teamPlayerId, &proof, "forceLink",
                                               options.forceLink));
    }

    Task Unlink(Provider provider) override
    {
        return Authorized("unlink", Value::Map{{"provider", Value(IdentityTypeOf(provider))}});
    }

    Task SignInWithUsernamePassword(std::string_view username, std::string_view password) override
    {
        return SignIn("signin/password", Value::Map{{"username", Value(username)}, {"password", Value(password)}});
    }

    Task SignUpWithUsernamePassword(std::string_view username, std::string_view password) override
    {
        return SignIn("signup/password", Value::Map{{"username", Value(username)}, {"password", Value(password)}});
    }

    Task AddUsernamePassword(std::string_view username, std::string_view password) override
    {
        return Authorized("password/add", Value::Map{{"username", Value(username)}, {"password", Value(password)}});
    }

    Task UpdatePassword(std::string_view currentPassword, std::string_view newPassword) override
    {
        // The server gives new tokens: the others of the player are no longer good.
        return Authorized("password/update",
                          Value::Map{{"currentPassword", Value(currentPassword)}, {"newPassword", Value(newPassword)}},
                          TakeSession);
    }

    Task DeleteAccount() override
    {
        return Authorized(
            "delete", Value::Map{},
            [](Session& s, const Value&) {
                // Emptying the session token is what makes the Store that follows in Run delete
                // the stored one. The id and name are kept until the signedOut event has been
                // told, as in SignOut. If the server refuses, nothing of the session changes.
                s.accessToken.clear();
                s.sessionToken.clear();
            },
            [](const std::shared_ptr<AccountState>& state, bool success) {
                if (success) {
                    Raise(state, &Listener::signedOut);
                    WriteState(state, ForgetPlayer);
                }
            });
    }

    // The default apply step, TakePlayer, puts the answer into the session, so callers read it
    // from playerInfo once the task succeeds.
    Task GetPlayerInfo() override { return Authorized("player", Value::Map{}); }

    Task GetPlayerName(bool autoGenerate) override
    {
        return Authorized("name", Value::Map{{"autoGenerate", autoGenerate}}, TakeName);
    }

    Task UpdatePlayerName(std::string_view name) override
    {
        return Authorized("name/update", Value::Map{{"name", Value(name)}}, TakeName);
    }

    Task GenerateSignInCode(std::string_view identifier) override
    {
        if (isSignedIn()) {
            return Refused(Code::AlreadySignedIn, "a player is signed in already", "code/generate");
        }
        return Run<std::monostate>(
            "code/generate", Value::Map{{"identifier", Value(identifier)}}, Kind::Open,
            [](Session& s, const Value& reply) {
                // A new code replaces an earlier one, whose verifier is overwritten with it under
                // the same lock, so a code and its verifier always belong together.
                s.code = SignInCodeInfo{.signInCode = reply["signInCode"].StringOr(""),
                                        .expiration = reply["expiration"].StringOr(""),
                                        .identifier = reply["identifier"].StringOr("")};
                s.codeVerifier = reply["codeVerifier"].StringOr("");
                return std::monostate{};
            },
            [](const std::shared_ptr<AccountState>& state, bool success) {
                // The follow-up is told only of success, so it reads the code back from the
                // session. A SwitchProfile may have dropped it between the worker's answer and
                // this call, and then there is nothing to announce.
                const std::optional<SignInCodeInfo> code = ReadState(state, [](const Session& s) { return s.code; });
                if (!success || !code) {
                    return;
                }
                for (const Listener& listener : state->listeners) {
                    if (listener.signInCodeReceived) {
                        Guard(
                            [&] { listener.signInCodeReceived(code->identifier, code->signInCode, code->expiration); });
                    }
                }
            });
    }

    Task SignInWithCode(bool usePolling) override
    {
        if (isSignedIn()) {
            return Refused(Code::AlreadySignedIn, "a player is signed in already", "signin/code");
        }
        // Both are copied under one lock, so a code generated meanwhile cannot mix with the older
        // verifier.
        const auto [code, verifier] =
            Read([](const Session& s) { return std::pair{s.code ? s.code->signInCode : "", s.codeVerifier}; });
        if (code.empty()) {
            return Refused(Code::CodeNotFound, "no sign-in code has been asked for", "signin/code");
        }
        auto task = std::make_shared<ServiceTask<>>();
        const std::string url = UrlOf("signin/code");
        const Value body = Value::Map{{"code", Value(code)}, {"codeVerifier", Value(verifier)}};
        Dispatcher::RunOnWorker([state = m_state, task, url, body, usePolling] {
            // Asks until the other device confirms, the code expires, or the run ends; nothing else cancels it.
            std::variant<Value, Error> answer = Call(url, body);
            // Without polling the server is asked once, and an answer of CodePending is a failure
            // like any other. With polling this worker stays occupied until the wait is over. If
            // the run is stopping, the last pending answer becomes the task's error.
            while (usePolling && IsPending(answer) && !Dispatcher::isStopping()) {
                std::this_thread::sleep_for(kPollInterval);
                answer = Call(url, body);
            }
            if (const auto* error = std::get_if<Error>(&answer)) {
                // An expired or unknown code is dropped, so the next attempt is refused until a
                // new one is generated. After other errors, such as an unreachable server, the
                // code stays and can be tried again.
                const bool isGone = error->code == static_cast<int32_t>(Code::CodeExpired) ||
                                    error->code == static_cast<int32_t>(Code::CodeNotFound);
                if (isGone) {
                    WriteState(state, [](Session& s) { s.code.reset(); });
                }
                // Listeners hear that the code has expired before they hear that the sign-in
                // failed.
                Dispatcher::Post([state, error = *error, isGone] {
                    if (isGone) {
                        Raise(state, &Listener::signInCodeExpired);
                    }
                    RaiseFailed(state, error);
                });
                task->Fail(*error);
                return;
            }
            // The player comes in and the used code goes out under one lock, so no reader sees a
            // signed-in session that still has its code.
            WriteState(state, [&](Session& s) {
                TakeSession(s, std::get<Value>(answer));
                s.code.reset();
            });
            // The preferences are written on the main thread, and before the event, so a listener
            // finds the new token already stored. The task may complete before either has
            // happened.
            Dispatcher::Post([state] {
                Store(state);
                Raise(state, &Listener::signedIn);
            });
            task->Succeed();
        });
        return task;
    }

    CodeInfoTask GetSignInCodeInfo(std::string_view code) override
    {
        return Run<SignInCodeInfo>("code/info", Value::Map{{"code", Value(code)}}, Kind::Authorized,
                                   [](Session&, const Value& reply) {
                                       // The answer goes to the caller alone. The session's own
                                       // code, if there is one, is left as it is, since this asks
                                       // about the code passed in.
                                       return SignInCodeInfo{.signInCode = reply["signInCode"].StringOr(""),
                                                             .expiration = reply["expiration"].StringOr(""),
                                                             .identifier = reply["identifier"].StringOr("")};
                                   });
    }

    Task ConfirmCode(std::string_view code, std::string_view idProvider, std::string_view externalToken) override
    {
        return Authorized("code/confirm", Value::Map{{"code", Value(code)},
                                                     {"idProvider", Value(idProvider)},
                                                     {"externalToken", Value(externalToken)}});
    }

    void SignInWithFacebook(std::string_view accessToken, std::function<void(bool success)> done) override
    {
        // The task is dropped and the result reaches the caller through the follow-up instead.
        // That runs on the main thread after the sign-in events, and also with false when a player
        // is signed in already.
        SignIn("signin/provider",
               Value::Map{{"provider", Value(IdentityTypeOf(Provider::Facebook))},
                          {"token", Value(accessToken)},
                          {"createAccount", true}},
               [done = std::move(done)](const std::shared_ptr<AccountState>&, bool success) {
                   if (done) {
                       done(success);
                   }
               });
    }

private:
    using Apply = std::function<void(Session&, const Value&)>;
    /// Runs on the main thread once the operation is over, after its events.
    using After = std::function<void(const std::shared_ptr<AccountState>& state, bool success)>;

    // The caller holds the mutex. A refusal by the server counts even before the expiry has come,
    // and a token with no lifetime is expired from the start.
    static bool IsExpired(const Session& s) { return s.isRefused || Clock::now() >= s.expiry; }

    static bool IsPending(const std::variant<Value, Error>& answer)
    {
        const auto* error = std::get_if<Error>(&answer);
        return error && error->code == static_cast<int32_t>(Code::CodePending);
    }

    static void TakeName(Session& s, const Value& reply) { s.playerName = reply["name"].StringOr(""); }

    static void TakePlayer(Session& s, const Value& reply)
    {
        // Replies to operations such as linking need not hold a player. The known one is then kept
        // rather than replaced with empty fields.
        if (reply["player"].isMap()) {
            s.info = ReadPlayer(reply["player"]);
        }
    }

    static Value ProofToJson(const GameCenterProof& proof)
    {
        return Value::Map{{"signature", Value(proof.signature)},
                          {"publicKeyUrl", Value(proof.publicKeyUrl)},
                          {"salt", Value(proof.salt)},
                          {"timestamp", static_cast<int64_t>(proof.timestamp)}};
    }

    static std::string UrlOf(std::string_view operation)
    {
        // "signin/code" becomes the server's address followed by "/account/signin/code".
        return hasServer() ? serverUrl() + "/account/" + std::string(operation) : std::string();
    }

    /// Reads the profile's session token from the preferences, once for each profile. Main thread only.
    void Load() const
    {
        // The lock is released before the preferences and the key store are used, and taken again
        // only to put the result in, so a slow read does not hold up the workers.
        const auto [isLoaded, profile] = Read([](const Session& s) { return std::pair{s.isLoaded, s.profile}; });
        if (isLoaded) {
            return;
        }
        std::string token;
        Guard([&] {
            const std::string stored = Service<Preferences>().GetString(StoredKey(profile));
            if (!stored.empty()) {
                // A stored token that cannot be decrypted counts as none. The profile is still
                // marked as loaded, so it is not tried again until the profile is switched.
                token = Service<KeyStore>().Unprotect(stored).value_or("");
            }
        });
        WriteState(m_state, [&](Session& s) {
            s.isLoaded = true;
            s.sessionToken = std::move(token);
        });
    }

    /// Keeps the profile's session token as it is now, encrypted. Main thread only.
    static void Store(const std::shared_ptr<AccountState>& state)
    {
        // The token is read when this runs, not when it was posted, so several stores in a row all
        // write the latest one. An empty token removes the key, so that no entry is left to
        // decrypt.
        const auto [profile, token] =
            ReadState(state, [](const Session& s) { return std::pair{s.profile, s.sessionToken}; });
        Guard([&] {
            Preferences& preferences = Service<Preferences>();
            if (token.empty()) {
                preferences.DeleteKey(StoredKey(profile));
            } else {
                preferences.SetString(StoredKey(profile), Service<KeyStore>().Protect(token));
            }
        });
    }

    static void Raise(const std::shared_ptr<AccountState>& state, std::function<void()> Listener::* event)
    {
        // The member pointer picks the event, and listeners that left it unset are skipped. The
        // mutex is not held here, so a handler may call the service's getters, which lock it.
        for (const Listener& listener : state->listeners) {
            if (listener.*event) {
                Guard([&] { (listener.*event)(); });
            }
        }
    }

    static void RaiseFailed(const std::shared_ptr<AccountState>& state, const Error& error)
    {
        for (const Listener& listener : state->listeners) {
            if (listener.signInFailed) {
                Guard([&] { listener.signInFailed(error.code, error.message); });
            }
        }
    }

    Task SignIn(std::string_view operation, Value body, After after = {})
    {
        // An expired access token also counts as signed in, so such a player has to be signed out
        // before signing in again.
        if (isSignedIn()) {
            return Refused(Code::AlreadySignedIn, "a player is signed in already", operation, std::move(after));
        }
        return Run<std::monostate>(
            operation, std::move(body), Kind::SignIn,
            [](Session& s, const Value& reply) {
                TakeSession(s, reply);
                return std::monostate{};
            },
            std::move(after));
    }

    Task Authorized(std::string_view operation, Value body, Apply apply = TakePlayer, After after = {})
    {
        // Wraps an apply step that returns nothing into the one Run expects, which has to give the
        // task a result. Without a step of its own, an operation takes over the player in the
        // reply, if there is one.
        return Run<std::monostate>(
            operation, std::move(body), Kind::Authorized,
            [apply = std::move(apply)](Session& s, const Value& reply) {
                apply(s, reply);
                return std::monostate{};
            },
            std::move(after));
    }

    /// A task that fails at once, as a sign-in's failure or a warning.
    Task Refused(Code code, std::string message, std::string_view operation, After after = {})
    {
        auto task = std::make_shared<ServiceTask<>>();
        const Error error{static_cast<int32_t>(code), std::move(message)};
        // The events are posted while the task fails right here, so a caller on the main thread
        // can look at the task at once. The operation's name decides what follows: "signin/code"
        // raises signInFailed, and "code/generate" only logs a warning.
        Dispatcher::Post([state = m_state, error, operation = std::string(operation), after = std::move(after)] {
            if (operation.starts_with("signin/") || operation.starts_with("signup/")) {
                RaiseFailed(state, error);
            } else {
                Log::Warning(
                    fmt::format("The account service refused {}: {} {}", operation, error.code, error.message));
            }
            if (after) {
                after(state, false);
            }
        });
        task->Fail(error);
        return task;
    }

    /// Sends the operation on a worker and completes the task there; `apply` takes the answer into the session, and
    /// `after` runs on the main thread after a success.
    template <class Result>
    std::shared_ptr<ServiceTask<Result>> Run(std::string_view operation, Value body, Kind kind,
                                             std::function<Result(Session&, const Value&)> apply, After after = {})
    {
        auto task = std::make_shared<ServiceTask<Result>>();
        if (kind == Kind::Authorized) {
            // Taken when the operation is called, so signing out later does not change a request
            // under way. An expired token is sent all the same, and the server decides about it.
            const std::string accessToken = Read([](const Session& s) { return s.accessToken; });
            if (accessToken.empty()) {
                const Error error{static_cast<int32_t>(Code::NotSignedIn), "the player is not signed in"};
                Dispatcher::Post([operation = std::string(operation), error] {
                    Log::Warning(
                        fmt::format("The account service refused {}: {} {}", operation, error.code, error.message));
                });
                task->Fail(error);
                return task;
            }
            body.Set("accessToken", accessToken);
        }
        // The worker captures the shared state rather than the service, and owns copies of the
        // rest, because the caller's string views may be gone by the time it runs.
        Dispatcher::RunOnWorker([state = m_state, task, kind, url = UrlOf(operation), body = std::move(body),
                                 operation = std::string(operation), apply = std::move(apply),
                                 after = std::move(after)] {
            const std::variant<Value, Error> answer = Call(url, body);
            if (const auto* error = std::get_if<Error>(&answer)) {
                // Only an operation that sent the access token can find it expired. The token is
                // marked as refused rather than cleared, so the player stays signed in but is no
                // longer authorized, and isExpired turns true.
                const bool isExpired =
                    kind == Kind::Authorized && error->code == static_cast<int32_t>(Code::SessionExpired);
                if (isExpired) {
                    WriteState(state, [](Session& s) { s.isRefused = true; });
                }
                // On the main thread the expiry is told first, then the failed sign-in or the
                // warning, and the operation's follow-up comes last, with false.
                Dispatcher::Post([state, kind, error = *error, isExpired, operation, after] {
                    if (isExpired) {
                        Raise(state, &Listener::expired);
                    }
                    if (kind == Kind::SignIn) {
                        RaiseFailed(state, error);
                    } else {
                        Log::Warning(
                            fmt::format("The account service refused {}: {} {}", operation, error.code, error.message));
                    }
                    if (after) {
                        after(state, false);
                    }
                });
                task->Fail(*error);
                return;
            }
            // Result has to be default constructible, since it is filled inside the locked block
            // and handed to the task outside it. Completing the task under the lock could block
            // whoever it wakes and then reads the session.
            Result result;
            {
                const std::scoped_lock lock(state->mutex);
                result = apply(state->session, std::get<Value>(answer));
            }
            Dispatcher::Post([state, kind, after] {
                // Every successful operation stores the token, since some of them replace or clear
                // it. This comes before the events and the follow-up, so both find the preferences
                // up to date.
                Store(state);
                if (kind == Kind::SignIn) {
                    Raise(state, &Listener::signedIn);
                }
                if (after) {
                    after(state, true);
                }
            });
            // The session already holds the answer, but the posted part may still be waiting. A
            // caller that blocks the main thread on the task therefore continues before the
            // events, and after DeleteAccount may still read the old player's id.
            task->Succeed(std::move(result));
        });
        return task;
    }

    std::shared_ptr<AccountState> m_state = std::make_shared<AccountState>();
};

} // namespace

void InstallAccounts()
{
    AccountService::Install(std::make_unique<StandInAccounts>());
}

} // namespace Engine::StandIns
