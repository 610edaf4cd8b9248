#pragma once

#include "devserver/game/realm/Feature.h"
#include "devserver/game/realm/Store.h"
#include "engine/core/Clock.h"

#include <optional>
#include <string>

namespace DevServer {

struct RealmOptions {
    /// Without one, the saves last as long as the realm.
    std::filesystem::path savesFile;
    /// Milliseconds since 1970.
    std::function<int64_t()> clock = Engine::Clock::UnixMilliseconds;
    /// Local time less UTC, in seconds.
    int32_t timeZone = 0;
    uint64_t seed = 1;
};

/// The server without its network: the accounts, and the features' rules. One thread at a time.
class Realm {
public:
    struct Letter {
        int64_t userId;
        Packet packet;
    };

    explicit Realm(RealmOptions options = {}, const Features& features = Features::all());

    int64_t nowMs() const { return m_options.clock(); }
    int32_t now() const { return static_cast<int32_t>(nowMs() / 1000); }
    int32_t timeZone() const { return m_options.timeZone; }

    /// Runs `work` as one transaction, and gives what it has sent. What it throws passes on, and nothing is saved.
    std::vector<Letter> Transact(const std::function<void()>& work);

    // Inside a transaction.

    Store& store() { return m_store; }
    Player& player(int64_t userId);
    int64_t CreateAccount();
    void SendSnapshots(int64_t userId);
    void Resume(int64_t userId);
    /// False when no feature takes the request.
    bool Serve(int64_t userId, const Packet& request);
    /// What changes with time alone.
    void Tick(int64_t userId);

    /// From now on every text that a player reads, in whatever is sent, is sent as `text` (see `VisitTexts`), so that a
    /// test can show that the game shows any text as sent and within its box; none sends them as they are.
    void SendEveryTextAs(std::optional<std::string> text) { m_everyText = std::move(text); }

private:
    friend class Player;

    RealmOptions m_options;
    const Features& m_features;
    Store m_store;
    Engine::Random m_random;
    std::map<int64_t, Player> m_players;
    std::vector<Letter> m_outbox;
    std::optional<std::string> m_everyText;
};

} // namespace DevServer
