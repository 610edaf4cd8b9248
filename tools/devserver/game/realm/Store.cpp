/*
 * Keeps accounts, credential digests and saved JSON in three SQL tables, which the constructor
 * creates if they are absent. Each method runs one statement; Transact groups several, so that
 * they succeed or fail together. Secrets are digested on the way in and again for each lookup, so
 * the plain text is never written.
 */
#include "devserver/game/realm/Store.h"

#include "devserver/game/realm/Secrets.h"
#include "engine/platform/Json.h"

namespace DevServer {

using namespace Engine;

namespace {

constexpr int64_t kBeforeFirstUserId = 100000;

} // namespace

Store::Store(const std::filesystem::path& file) : m_database(file)
{
    m_database.Run("CREATE TABLE IF NOT EXISTS accounts (user_id INTEGER PRIMARY KEY, created INTEGER)");
    // The primary key gives an account one credential of a kind, and the unique pair gives a
    // secret of that kind one account, so FindAccount meets at most one row.
    m_database.Run("CREATE TABLE IF NOT EXISTS credentials (user_id INTEGER, kind TEXT, digest TEXT, "
                   "PRIMARY KEY (user_id, kind), UNIQUE (kind, digest))");
    m_database.Run(
        "CREATE TABLE IF NOT EXISTS saves (user_id INTEGER, name TEXT, json TEXT, PRIMARY KEY (user_id, name))");
}

int64_t Store::AddAccount(int64_t unixSeconds)
{
    // max() over an empty table is null, so the first account gets 100000 + 1 = 100001 and later
    // ones the highest id plus one.
    const char* sql = "INSERT INTO accounts SELECT coalesce(max(user_id), ?) + 1, ? FROM accounts RETURNING user_id";
    return m_database.Run(sql, {kBeforeFirstUserId, unixSeconds}).at(0).AsInteger();
}

int64_t Store::CreationTime(int64_t userId)
{
    return m_database.Run("SELECT created FROM accounts WHERE user_id = ?", {userId}).at(0).AsInteger();
}

std::vector<int64_t> Store::AllAccounts()
{
    std::vector<int64_t> ids;
    for (const Value& id : m_database.Run("SELECT user_id FROM accounts ORDER BY user_id")) {
        ids.push_back(id.AsInteger());
    }
    return ids;
}

void Store::SetCredential(int64_t userId, std::string_view kind, std::string_view secret)
{
    // REPLACE first deletes the rows that clash with either key: the account's former credential
    // of this kind, and also another account's row with the same kind and digest.
    m_database.Run("REPLACE INTO credentials VALUES (?, ?, ?)", {userId, kind, Secrets::Digest(secret)});
}

void Store::RemoveCredential(int64_t userId, std::string_view kind)
{
    m_database.Run("DELETE FROM credentials WHERE user_id = ? AND kind = ?", {userId, kind});
}

bool Store::HasCredential(int64_t userId, std::string_view kind)
{
    return !m_database.Run("SELECT 1 FROM credentials WHERE user_id = ? AND kind = ?", {userId, kind}).empty();
}

std::optional<int64_t> Store::FindAccount(std::string_view kind, std::string_view secret)
{
    const Value::List rows = m_database.Run("SELECT user_id FROM credentials WHERE kind = ? AND digest = ?",
                                            {kind, Secrets::Digest(secret)});
    return rows.empty() ? std::nullopt : std::optional(rows.front().AsInteger());
}

Value Store::Load(int64_t userId, std::string_view name)
{
    const Value::List rows = m_database.Run("SELECT json FROM saves WHERE user_id = ? AND name = ?", {userId, name});
    // A null value makes Saved::Read leave a struct at its defaults, so a new account needs no
    // rows here.
    return rows.empty() ? Value() : Json::Parse(rows.front().AsString());
}

void Store::Save(int64_t userId, std::string_view name, const Value& state)
{
    m_database.Run("REPLACE INTO saves VALUES (?, ?, ?)", {userId, name, Json::Write(state)});
}

void Store::RemoveSaves(int64_t userId)
{
    m_database.Run("DELETE FROM saves WHERE user_id = ?", {userId});
}

} // namespace DevServer
