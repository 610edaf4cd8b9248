#pragma once

#include "devserver/game/realm/Database.h"

#include <optional>

namespace DevServer {

/// The accounts, and a JSON text for each account and saved struct. Credentials are kept only as digests.
class Store {
public:
    explicit Store(const std::filesystem::path& file);

    void Transact(const std::function<void()>& work) { m_database.Transact(work); }

    int64_t AddAccount(int64_t unixSeconds);
    int64_t CreationTime(int64_t userId);
    std::vector<int64_t> AllAccounts();

    /// An account has at most one credential of a kind, such as its sign.
    void SetCredential(int64_t userId, std::string_view kind, std::string_view secret);
    void RemoveCredential(int64_t userId, std::string_view kind);
    bool HasCredential(int64_t userId, std::string_view kind);
    std::optional<int64_t> FindAccount(std::string_view kind, std::string_view secret);

    /// Null when nothing is saved.
    Engine::Value Load(int64_t userId, std::string_view name);
    void Save(int64_t userId, std::string_view name, const Engine::Value& state);
    /// Everything saved of the account; the account and its credentials stay.
    void RemoveSaves(int64_t userId);

private:
    Database m_database;
};

} // namespace DevServer
