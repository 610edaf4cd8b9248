/*
 * Answers the account requests of the game: sign-in, passwords, linked identities, player names
 * and sign-in codes. ServeAccounts makes a route for each entry of the operation table; a route
 * checks that it got a POST of a JSON object and calls Accounts::Answer, which runs the operation
 * on an AccountRequest under one lock. Sign-ins end in Session, which issues an access token and a
 * session token; operations on a signed-in player begin with Caller, which turns the access token
 * back into that player. A refused request throws a Refusal, which Answer turns into the error
 * reply.
 */
#include "devserver/game/services/Accounts.h"

#include "devserver/game/realm/Secrets.h"
#include "devserver/game/services/OnlineServices.h"
#include "engine/core/Text.h"
#include "engine/platform/Json.h"
#include "engine/platform/OnlineServices.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <functional>

namespace DevServer {

using Engine::Value;
using Code = Engine::AccountService::ErrorCode;

namespace {

constexpr int32_t kAccountsBadRequest = 400;
constexpr int32_t kAccountsUnauthorized = 401;
// The count is not stored beside a hash, so IsPassword can match only hashes made with this same
// count.
constexpr int32_t kPasswordRounds = 20000;
constexpr size_t kSaltBytes = 16;
constexpr size_t kPlayerIdLength = 24;
// Without I, O, 0 and 1, which are easily misread, 32 characters remain, so six of them give 32^6,
// about a billion codes. There are no lower-case letters, so LiveCode may turn what was typed into
// upper case.
constexpr std::string_view kCodeLetters = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr size_t kCodeLength = 6;
constexpr size_t kMostNameLength = 50;
constexpr std::string_view kUsernameMarks = ".-@_";
constexpr size_t kFewestUsernameLength = 3;
constexpr size_t kMostUsernameLength = 20;
constexpr size_t kFewestPasswordLength = 8;
constexpr size_t kMostPasswordLength = 30;
constexpr std::array kNameWords = {"Brave", "Quiet", "Swift", "Amber", "Iron", "Misty", "Lucky", "Wild"};
constexpr std::array kNameThings = {"Fox", "Lantern", "Badger", "Comet", "Willow", "Raven", "Pike", "Moth"};
constexpr int32_t kNameNumbers = 10000;

/// A refused request: its error goes back as the service's.
struct Refusal {
    Code code;
    std::string message;
    int32_t status = kAccountsBadRequest;
};

// Since this never returns, the code after a check can rely on what was checked, such as an
// iterator that is not the end.
[[noreturn]] void Refuse(Code code, std::string message, int32_t status = kAccountsBadRequest)
{
    throw Refusal{code, std::move(message), status};
}

std::string Now()
{
    // The clock counts in UTC, which the final Z states. Without the floor to whole seconds, %S
    // would print a fraction too.
    return fmt::format("{:%Y-%m-%dT%H:%M:%SZ}",
                       std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
}

// The text is for the client to read; whether a code has expired is decided by the separate time
// point in its record.
std::string Expiration(std::chrono::seconds lifetime)
{
    return fmt::format("{:%Y-%m-%dT%H:%M:%SZ}",
                       std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now() + lifetime));
}

std::string RandomNumber(int32_t below)
{
    const Engine::Bytes bytes = Secrets::RandomBytes(4);
    uint32_t number = 0;
    for (const uint8_t byte : bytes) {
        // The bytes join with the first one highest: 0, 0, 1, 2 give 258, and with a limit of 100
        // the result is "58". The limit must be above zero, as it divides.
        number = number << 8 | byte;
    }
    return std::to_string(number % static_cast<uint32_t>(below));
}

size_t RandomIndex(size_t below)
{
    // The result lies between 0 and the size less one, so it always fits the `at` calls that use
    // it, provided that the list is not empty.
    return static_cast<size_t>(std::stoul(RandomNumber(static_cast<int32_t>(below))));
}

std::string HashPassword(std::string_view password, std::string_view salt)
{
    // SHA-256 gives 32 bytes, which become 64 hex digits in the stored text.
    std::array<uint8_t, 32> digest{};
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          kPasswordRounds, EVP_sha256(), static_cast<int>(digest.size()), digest.data()) != 1) {
        throw std::runtime_error("The password could not be hashed");
    }
    return Engine::Text::ToHex(Engine::AsText(digest));
}

std::string StorePassword(std::string_view password)
{
    // The salt is used as its 32 hex digits, not as the raw bytes, so that IsPassword can pass on
    // the stored text unchanged. The whole is 32 + 1 + 64 = 97 characters, and since hex has no
    // colon, the first colon is the divider.
    const std::string salt = Engine::Text::ToHex(Engine::AsText(Secrets::RandomBytes(kSaltBytes)));
    return salt + ":" + HashPassword(password, salt);
}

bool IsPassword(std::string_view stored, std::string_view password)
{
    const size_t colon = stored.find(':');
    // A player who never set a password has an empty text here, which matches no password, not
    // even an empty one.
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::string hashed = HashPassword(password, stored.substr(0, colon));
    const std::string_view kept = stored.substr(colon + 1);
    // The sizes are compared first because CRYPTO_memcmp reads the given length from both sides.
    // Its time does not depend on where the two differ, unlike that of a plain comparison.
    return kept.size() == hashed.size() && CRYPTO_memcmp(kept.data(), hashed.data(), hashed.size()) == 0;
}

/// 8 to 30 characters, with at least one upper-case letter, one lower-case letter, one digit and one symbol.
bool KeepsPasswordRules(std::string_view password)
{
    // The character tests are undefined for negative values, and a plain char may be negative,
    // hence the cast.
    const auto has = [&](int (*test)(int)) {
        return std::ranges::any_of(password, [&](char c) { return test(static_cast<unsigned char>(c)) != 0; });
    };
    const bool hasSymbol = std::ranges::any_of(password, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // A byte from 0x80 up belongs to a character outside ASCII, and counts as a symbol. A
        // space does not: "Abcdefg 1" fails, while "Abcdef1!" passes with exactly 8.
        return std::ispunct(byte) != 0 || byte >= 0x80;
    });
    return password.size() >= kFewestPasswordLength && password.size() <= kMostPasswordLength && has(std::isupper) &&
           has(std::islower) && has(std::isdigit) && hasSymbol;
}

/// 3 to 20 letters, digits and the marks ".-@_".
bool KeepsUsernameRules(std::string_view username)
{
    // Upper-case letters pass here, and SetPassword lowers them before the name is kept.
    return username.size() >= kFewestUsernameLength && username.size() <= kMostUsernameLength &&
           std::ranges::all_of(username, [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0 || kUsernameMarks.find(c) != std::string::npos;
           });
}

Value IdentitiesToJson(const std::vector<Accounts::Identity>& identities)
{
    Value list = Value::List{};
    for (const Accounts::Identity& identity : identities) {
        list.Add(Value::Map{{"typeId", Value(identity.typeId)}, {"userId", Value(identity.userId)}});
    }
    return list;
}

// This goes out to the client, so the password hash is left out. The player's name is not here
// either; Session and PlayerName send it.
Value PlayerToJson(const Accounts::Player& player)
{
    return Value::Map{{"id", Value(player.id)},
                      {"username", Value(player.username)},
                      {"createdAt", Value(player.createdAt)},
                      {"lastPasswordUpdate", Value(player.lastPasswordUpdate)},
                      {"identities", IdentitiesToJson(player.identities)}};
}

WebReply Json(const Value& value)
{
    return {.body = Engine::Json::Write(value), .headers = {{"Content-Type", "application/json"}}};
}

} // namespace

/// One request, under the accounts' lock.
class AccountRequest {
public:
    AccountRequest(Accounts& accounts, const Value& body) : m_accounts(accounts), m_body(body) {}

    using Operation = WebReply (AccountRequest::*)();

    /// By the path below "/account/".
    static const std::map<std::string, Operation, std::less<>>& Operations()
    {
        // The routes are made from this table too, so a new operation needs only its entry here
        // and its method. The transparent std::less<> lets Run search by a string_view without
        // building a string.
        static const std::map<std::string, Operation, std::less<>> operations = {
            {"signin/anonymous", &AccountRequest::SignInAnonymously},
            {"signin/provider", &AccountRequest::SignInWithProvider},
            {"signin/password", &AccountRequest::SignInWithPassword},
            {"signup/password", &AccountRequest::SignUpWithPassword},
            {"signin/code", &AccountRequest::SignInWithCode},
            {"password/add", &AccountRequest::AddPassword},
            {"password/update", &AccountRequest::UpdatePassword},
            {"link", &AccountRequest::Link},
            {"unlink", &AccountRequest::Unlink},
            {"delete", &AccountRequest::Delete},
            {"player", &AccountRequest::PlayerInfo},
            {"name", &AccountRequest::PlayerName},
            {"name/update", &AccountRequest::UpdatePlayerName},
            {"code/generate", &AccountRequest::GenerateCode},
            {"code/info", &AccountRequest::CodeInfo},
            {"code/confirm", &AccountRequest::ConfirmCode},
        };
        return operations;
    }

    WebReply Run(std::string_view operation)
    {
        const auto& operations = Operations();
        const auto found = operations.find(operation);
        if (found == operations.end()) {
            // Requests that come through the routes always find their entry; this is for a direct
            // call of Answer with another name.
            Refuse(Code::InvalidParameters, fmt::format("no such operation: {}", operation), 404);
        }
        return (this->*found->second)();
    }

private:
    // A field that the request lacks reads as empty text, so the operations test for empty, not
    // for absent.
    std::string Text(std::string_view key) const { return m_body[key].StringOr(""); }
    bool Flag(std::string_view key) const { return m_body[key].BoolOr(false); }

    /// The player whose access token came with the request.
    Accounts::Player& Caller()
    {
        const std::string token = Text("accessToken");
        // The map is keyed by the tokens' digests, so the token that came in is digested before
        // the search.
        const auto grant =
            token.empty() ? m_accounts.m_accessTokens.end() : m_accounts.m_accessTokens.find(Secrets::Digest(token));
        if (grant == m_accounts.m_accessTokens.end()) {
            Refuse(Code::NotSignedIn, "the player is not signed in", kAccountsUnauthorized);
        }
        const auto player = m_accounts.m_players.find(grant->second.playerId);
        // The player may have gone while the grant remained. In both cases the grant is dropped,
        // so a second try with the same token is answered with NotSignedIn instead of
        // SessionExpired.
        if (grant->second.expiry < Accounts::Clock::now() || player == m_accounts.m_players.end()) {
            m_accounts.m_accessTokens.erase(grant);
            Refuse(Code::SessionExpired, "the access token has expired", kAccountsUnauthorized);
        }
        return player->second;
    }

    Accounts::Player& NewPlayer()
    {
        // RandomText gives 32 hex digits, of which the first 24 are the id. The id is both the key
        // and a field of the player, so it is moved only after the map has made its own copy.
        std::string id = Secrets::RandomText().substr(0, kPlayerIdLength);
        Accounts::Player& player = m_accounts.m_players[id];
        player.id = std::move(id);
        player.createdAt = Now();
        return player;
    }

    /// A fresh access token and session token for the player.
    WebReply Session(const Accounts::Player& player)
    {
        // The plain tokens exist only in this reply; the maps keep their digests, so a lost token
        // cannot be read back and the player has to sign in anew.
        const std::string accessToken = Secrets::RandomText();
        const std::string sessionToken = Secrets::RandomText();
        m_accounts.m_accessTokens[Secrets::Digest(accessToken)] = {
            .playerId = player.id, .expiry = Accounts::Clock::now() + m_accounts.m_accessLifetime};
        // A player has one session token at a time: each sign-in, including one by session token,
        // ends the former one, and the client must keep the new one from the reply.
        std::erase_if(m_accounts.m_sessionTokens, [&](const auto& entry) { return entry.second == player.id; });
        m_accounts.m_sessionTokens[Secrets::Digest(sessionToken)] = player.id;
        return Json(Value::Map{{"playerId", Value(player.id)},
                               {"playerName", Value(player.name)},
                               {"accessToken", Value(accessToken)},
                               {"sessionToken", Value(sessionToken)},
                               {"expiresIn", m_accounts.m_accessLifetime.count()},
                               {"player", PlayerToJson(player)}});
    }

    /// The identity that a provider's token stands for. The development server has none of the providers but the
    /// social sign-in, whose tokens it made itself: for the others, each token stands for one user of its own.
    Accounts::Identity IdentityOf(std::string_view typeId, std::string_view token, const Value& proof) const
    {
        using Provider = Engine::AccountService::Provider;
        const auto is = [&](Provider provider) { return typeId == Engine::AccountService::IdentityTypeOf(provider); };
        // Each branch leaves this empty for a token that it does not accept, and the shared check
        // at the end refuses it.
        std::string userId;
        if (is(Provider::Facebook)) {
            userId = OnlineServices::shared().FacebookUserOf(token);
        } else if (is(Provider::AppleGameCenter)) {
            // Here the token is itself the user id, and it counts only when the proof has its
            // three texts filled in and a timestamp above zero.
            const bool isSigned = !proof["signature"].StringOr("").empty() &&
                                  !proof["publicKeyUrl"].StringOr("").empty() && !proof["salt"].StringOr("").empty() &&
                                  proof["timestamp"].IntegerOr(0) > 0;
            userId = isSigned ? std::string(token) : "";
        } else if (is(Provider::Apple) || is(Provider::Google) || is(Provider::GooglePlayGames)) {
            // The same token always leads to the same user, so a later sign-in finds the player
            // again. With the type in the digest, one token used with two providers gives two
            // different users.
            userId = token.empty() ? "" : Secrets::Digest(fmt::format("{}:{}", typeId, token)).substr(0, 16);
        } else {
            Refuse(Code::InvalidParameters, fmt::format("no such provider: '{}'", typeId));
        }
        if (userId.empty()) {
            Refuse(Code::InvalidCredentials, fmt::format("the {} token is not valid", typeId));
        }
        return {.typeId = std::string(typeId), .userId = std::move(userId)};
    }

    Accounts::Player* OwnerOf(const Accounts::Identity& identity)
    {
        // Both parts must match, since a user id means something only within its provider. Sign-in
        // adds an identity only when nobody holds it, and Link takes it from its holder first, so
        // the first match is the only one.
        for (auto& [id, player] : m_accounts.m_players) {
            if (std::ranges::any_of(player.identities, [&](const Accounts::Identity& held) {
                    return held.typeId == identity.typeId && held.userId == identity.userId;
                })) {
                return &player;
            }
        }
        return nullptr;
    }

    Accounts::Player* OwnerOfUsername(std::string_view username)
    {
        // Kept names are lower-case already, so only the given one is lowered: "Bob.K" finds
        // "bob.k".
        const std::string lower = Engine::Text::ToLower(username);
        for (auto& [id, player] : m_accounts.m_players) {
            // Players without a user name all have an empty one, and a request with no name must
            // not match the first of them.
            if (!player.username.empty() && player.username == lower) {
                return &player;
            }
        }
        return nullptr;
    }

    WebReply SignInAnonymously()
    {
        if (const std::string token = Text("sessionToken"); !token.empty()) {
            const auto found = m_accounts.m_sessionTokens.find(Secrets::Digest(token));
            // A token that was sent but is not known is refused even when createAccount is set, so
            // a stale token never quietly starts a second, empty account.
            if (found == m_accounts.m_sessionTokens.end() || !m_accounts.m_players.contains(found->second)) {
                Refuse(Code::SessionExpired, "the session token is not valid", kAccountsUnauthorized);
            }
            return Session(m_accounts.m_players.at(found->second));
        }
        // The client has to ask for a new account; otherwise it learns that there is none and can
        // offer another way to sign in.
        if (!Flag("createAccount")) {
            Refuse(Code::AccountNotFound, "no account is kept for this device");
        }
        return Session(NewPlayer());
    }

    WebReply SignInWithProvider()
    {
        const Accounts::Identity identity = IdentityOf(Text("provider"), Text("token"), m_body["proof"]);
        if (Accounts::Player* owner = OwnerOf(identity)) {
            return Session(*owner);
        }
        if (!Flag("createAccount")) {
            Refuse(Code::AccountNotFound, fmt::format("no player is linked to this {} account", identity.typeId));
        }
        // The identity is attached at once, so the next sign-in with the same token takes the
        // owner's branch above.
        Accounts::Player& player = NewPlayer();
        player.identities.push_back(identity);
        return Session(player);
    }

    WebReply SignInWithPassword()
    {
        Accounts::Player* player = OwnerOfUsername(Text("username"));
        // One answer for an unknown user and a wrong password, so that neither tells which user names exist.
        if (!player || !IsPassword(player->password, Text("password"))) {
            Refuse(Code::InvalidCredentials, "the user name or the password is wrong", kAccountsUnauthorized);
        }
        return Session(*player);
    }

    // SetPassword checks nothing, so sign-up and AddPassword must call this first. UpdatePassword
    // cannot use it: the player's own user name would be found as taken.
    void CheckNewUsernamePassword(std::string_view username, std::string_view password)
    {
        if (!KeepsUsernameRules(username)) {
            Refuse(Code::InvalidUsername, "a user name has 3 to 20 letters, digits and the marks '.-@_'");
        }
        if (!KeepsPasswordRules(password)) {
            Refuse(Code::InvalidPassword, "a password has 8 to 30 characters, with at least one upper-case letter, "
                                          "one lower-case letter, one digit and one symbol");
        }
        if (OwnerOfUsername(username)) {
            Refuse(Code::UsernameTaken, "the user name is taken");
        }
    }

    // The user name and the hash are set together, so a player with a user name also has a
    // password. AddPassword and UpdatePassword rely on this when they test only the name.
    static void SetPassword(Accounts::Player& player, std::string_view username, std::string_view password)
    {
        player.username = Engine::Text::ToLower(username);
        player.password = StorePassword(password);
        player.lastPasswordUpdate = Now();
    }

    WebReply SignUpWithPassword()
    {
        const std::string username = Text("username");
        const std::string password = Text("password");
        CheckNewUsernamePassword(username, password);
        // The player is made only after all checks, so a refused sign-up leaves no empty account
        // behind.
        Accounts::Player& player = NewPlayer();
        SetPassword(player, username, password);
        return Session(player);
    }

    WebReply AddPassword()
    {
        // The signed-in player keeps the same id and tokens and only gains a second way in, so no
        // new session is issued.
        Accounts::Player& player = Caller();
        if (!player.username.empty()) {
            Refuse(Code::AlreadyLinked, "the player has a user name already");
        }
        const std::string username = Text("username");
        const std::string password = Text("password");
        CheckNewUsernamePassword(username, password);
        SetPassword(player, username, password);
        return Json(Value::Map{{"player", PlayerToJson(player)}});
    }

    WebReply UpdatePassword()
    {
        Accounts::Player& player = Caller();
        // A player without a user name has no password to change, and gets the same answer as for
        // a wrong one.
        if (player.username.empty() || !IsPassword(player.password, Text("currentPassword"))) {
            Refuse(Code::InvalidCredentials, "the current password is wrong", kAccountsUnauthorized);
        }
        if (!KeepsPasswordRules(Text("newPassword"))) {
            Refuse(Code::InvalidPassword, "a password has 8 to 30 characters, with at least one upper-case letter, "
                                          "one lower-case letter, one digit and one symbol");
        }
        // The user name is passed as a view of the very field that gets set. That works because
        // ToLower builds a new text before the field is assigned.
        SetPassword(player, player.username, Text("newPassword"));
        // Every other device of the player signs in again.
        std::erase_if(m_accounts.m_accessTokens, [&](const auto& entry) { return entry.second.playerId == player.id; });
        // Session also replaces the session token, so the old one ends too, and this device goes
        // on with the fresh pair.
        return Session(player);
    }

    WebReply Link()
    {
        Accounts::Player& player = Caller();
        const Accounts::Identity identity = IdentityOf(Text("provider"), Text("token"), m_body["proof"]);
        // A player holds at most one account of each provider. Testing this first also means that
        // an owner found below is always another player.
        if (std::ranges::any_of(player.identities, [&](const auto& held) { return held.typeId == identity.typeId; })) {
            Refuse(Code::AlreadyLinked, fmt::format("the player has a {} account linked already", identity.typeId));
        }
        if (Accounts::Player* owner = OwnerOf(identity)) {
            if (!Flag("forceLink")) {
                Refuse(Code::AlreadyLinked, fmt::format("the {} account belongs to another player", identity.typeId));
            }
            // With forceLink the identity moves: the former owner loses it before the caller gets
            // it, so it never has two owners. Erasing by type is enough, as the owner has just one
            // of that type.
            std::erase_if(owner->identities, [&](const auto& held) { return held.typeId == identity.typeId; });
        }
        player.identities.push_back(identity);
        return Json(Value::Map{{"player", PlayerToJson(player)}});
    }

    WebReply Unlink()
    {
        Accounts::Player& player = Caller();
        const std::string typeId = Text("provider");
        // The number erased tells whether there was anything to unlink.
        if (std::erase_if(player.identities, [&](const auto& held) { return held.typeId == typeId; }) == 0) {
            Refuse(Code::NotLinked, fmt::format("the player has no {} account linked", typeId));
        }
        return Json(Value::Map{{"player", PlayerToJson(player)}});
    }

    WebReply Delete()
    {
        // The id is copied, not referenced, because the next line destroys the player that holds
        // it and the erasures after it still need it.
        const std::string id = Caller().id;
        m_accounts.m_players.erase(id);
        std::erase_if(m_accounts.m_accessTokens, [&](const auto& entry) { return entry.second.playerId == id; });
        std::erase_if(m_accounts.m_sessionTokens, [&](const auto& entry) { return entry.second == id; });
        // Only codes confirmed for this player go. A code that waits for confirmation has no
        // player id yet, and stays.
        std::erase_if(m_accounts.m_codes, [&](const auto& entry) { return entry.second.playerId == id; });
        return Json(Value::Map{});
    }

    WebReply PlayerInfo() { return Json(Value::Map{{"player", PlayerToJson(Caller())}}); }

    WebReply PlayerName()
    {
        Accounts::Player& player = Caller();
        // A made-up name, such as "QuietPike#42", is kept in the player, so later calls give the
        // same one. Without autoGenerate, a player with no name gets an empty text.
        if (player.name.empty() && Flag("autoGenerate")) {
            player.name = fmt::format("{}{}#{}", kNameWords.at(RandomIndex(kNameWords.size())),
                                      kNameThings.at(RandomIndex(kNameThings.size())), RandomNumber(kNameNumbers));
        }
        return Json(Value::Map{{"name", Value(player.name)}});
    }

    WebReply UpdatePlayerName()
    {
        Accounts::Player& player = Caller();
        const std::string name = Text("name");
        // The limit is on the name as given. The mark and a number from 0 to 9999 come on top, so
        // 50 can become 55: "Ann" may turn into "Ann#27".
        if (name.empty() || name.size() > kMostNameLength ||
            std::ranges::any_of(name, [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; })) {
            Refuse(Code::InvalidPlayerName, "a player name has 1 to 50 characters and no white space");
        }
        // Names need not be unique: a number tells the players of one name apart.
        player.name = fmt::format("{}#{}", name, RandomNumber(kNameNumbers));
        return Json(Value::Map{{"name", Value(player.name)}});
    }

    // No access token is asked for, as this is called by a device that is not signed in yet. It
    // shows the code; a signed-in device confirms it with ConfirmCode, and the first one then
    // collects its session with SignInWithCode.
    WebReply GenerateCode()
    {
        std::string code;
        // A code that is still kept is drawn again, since reusing it would overwrite another
        // device's request.
        do {
            code.clear();
            for (size_t i = 0; i < kCodeLength; ++i) {
                code += kCodeLetters.at(RandomIndex(kCodeLetters.size()));
            }
        } while (m_accounts.m_codes.contains(code));
        // The verifier goes only to the device that asked, and its digest stays here. Someone who
        // merely sees the code on the screen cannot sign in with it.
        const std::string verifier = Secrets::RandomText();
        Accounts::Code& kept = m_accounts.m_codes[code];
        // The player id is left empty, which marks the code as not confirmed.
        kept = {.verifier = Secrets::Digest(verifier),
                .identifier = Text("identifier"),
                .expiration = Expiration(m_accounts.m_codeLifetime),
                .expiry = Accounts::Clock::now() + m_accounts.m_codeLifetime};
        return Json(Value::Map{{"signInCode", Value(code)},
                               {"expiration", Value(kept.expiration)},
                               {"identifier", Value(kept.identifier)},
                               {"codeVerifier", Value(verifier)}});
    }

    /// A code that has not expired yet; an expired one is forgotten.
    Accounts::Code& LiveCode(const std::string& code)
    {
        // Codes are kept in upper case, so "ab2cde" typed by hand finds "AB2CDE".
        const auto found = m_accounts.m_codes.find(Engine::Text::ToUpper(code));
        if (found == m_accounts.m_codes.end()) {
            Refuse(Code::CodeNotFound, "no such sign-in code");
        }
        if (found->second.expiry < Accounts::Clock::now()) {
            // As the code is erased here, only the first request after the expiry hears
            // CodeExpired; later ones hear CodeNotFound.
            m_accounts.m_codes.erase(found);
            Refuse(Code::CodeExpired, "the sign-in code has expired");
        }
        return found->second;
    }

    WebReply CodeInfo()
    {
        // Called for its check alone: it refuses a request without a valid access token.
        Caller();
        // Raised here as well as in LiveCode, so that the reply shows the code as it is kept.
        const std::string code = Engine::Text::ToUpper(Text("code"));
        const Accounts::Code& kept = LiveCode(code);
        return Json(Value::Map{{"signInCode", Value(code)},
                               {"expiration", Value(kept.expiration)},
                               {"identifier", Value(kept.identifier)}});
    }

    WebReply ConfirmCode()
    {
        // By default the code signs in as the caller. It is a copy, since a provider's identity
        // below can put another player in its place.
        std::string playerId = Caller().id;
        Accounts::Code& kept = LiveCode(Text("code"));
        if (const std::string provider = Text("idProvider"); !provider.empty()) {
            const Accounts::Player* owner = OwnerOf(IdentityOf(provider, Text("externalToken"), m_body["proof"]));
            if (!owner) {
                Refuse(Code::AccountNotFound, fmt::format("no player is linked to this {} account", provider));
            }
            playerId = owner->id;
        }
        // From here on the code counts as confirmed, and the waiting device gets its session the
        // next time it asks.
        kept.playerId = std::move(playerId);
        return Json(Value::Map{});
    }

    WebReply SignInWithCode()
    {
        const std::string code = Engine::Text::ToUpper(Text("code"));
        const Accounts::Code& kept = LiveCode(code);
        // The verifier is checked before the state of the code, so another device cannot learn
        // whether it has been confirmed. Neither this refusal nor CodePending uses the code up, so
        // the right device can keep asking until it expires.
        if (kept.verifier != Secrets::Digest(Text("codeVerifier"))) {
            Refuse(Code::InvalidCredentials, "the code was asked for by another device", kAccountsUnauthorized);
        }
        if (kept.playerId.empty()) {
            Refuse(Code::CodePending, "the sign-in code has not been confirmed yet");
        }
        // The player is looked up before the code is erased, because `kept` refers to the erased
        // entry and may not be read afterwards. Erasing makes a confirmed code good for one
        // sign-in.
        const auto player = m_accounts.m_players.find(kept.playerId);
        m_accounts.m_codes.erase(code);
        if (player == m_accounts.m_players.end()) {
            Refuse(Code::AccountNotFound, "the player of the code is gone");
        }
        return Session(player->second);
    }

    Accounts& m_accounts;
    const Value& m_body;
};

Accounts& Accounts::shared()
{
    static Accounts accounts;
    return accounts;
}

WebReply Accounts::Answer(std::string_view operation, const Value& request)
{
    try {
        // The lock covers the whole operation, so what it checked still holds when it makes its
        // change: a user name found free cannot be taken by another request in between.
        const std::scoped_lock lock(m_mutex);
        return AccountRequest(*this, request).Run(operation);
    } catch (const Refusal& refusal) {
        return {.status = refusal.status,
                .body = Engine::Json::Write(
                    Value::Map{{"errorCode", static_cast<int32_t>(refusal.code)}, {"message", Value(refusal.message)}}),
                .headers = {{"Content-Type", "application/json"}}};
    }
}

void Accounts::SetLifetimes(std::chrono::seconds accessToken, std::chrono::seconds signInCode)
{
    const std::scoped_lock lock(m_mutex);
    // Tokens and codes issued already keep the expiry that they were given; the new lifetimes
    // count for those issued from now on.
    m_accessLifetime = accessToken;
    m_codeLifetime = signInCode;
}

void Accounts::Reset()
{
    const std::scoped_lock lock(m_mutex);
    m_players.clear();
    m_accessTokens.clear();
    m_sessionTokens.clear();
    m_codes.clear();
    // An hour for access tokens and five minutes for codes, in place of whatever SetLifetimes has
    // set.
    m_accessLifetime = std::chrono::seconds(3600);
    m_codeLifetime = std::chrono::seconds(300);
}

void ServeAccounts(ContentServer& server)
{
    constexpr std::string_view kRoot = "/account/";
    for (const auto& [name, run] : AccountRequest::Operations()) {
        // The path is the root and the operation's name, such as "/account/signin/code". The
        // handler keeps its own copy of the name, as it runs long after this loop.
        server.Route(std::string(kRoot) + name, [operation = name](const WebRequest& request) {
            const std::optional<Value> body = Engine::Json::TryParse(request.body);
            // Even an operation that needs no fields must be sent an object, if only an empty one,
            // because AccountRequest looks its fields up by key.
            if (request.method != "POST" || !body || !body->isMap()) {
                return WebReply{
                    .status = kAccountsBadRequest,
                    .body = Engine::Json::Write(Value::Map{{"errorCode", static_cast<int32_t>(Code::InvalidParameters)},
                                                           {"message", "a POST of a JSON object"}}),
                    .headers = {{"Content-Type", "application/json"}}};
            }
            return Accounts::shared().Answer(operation, *body);
        });
    }
}

} // namespace DevServer
