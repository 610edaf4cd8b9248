/*
 * Runs the features' rules on players, one transaction at a time. The work given to Transact calls
 * the other methods, which fetch a player by id and hand it to the steps or the handler that the
 * features hold. Packets sent meanwhile gather in one outbox, which Transact returns after the
 * players' changes are saved.
 */
#include "devserver/game/realm/Realm.h"

namespace DevServer {

Realm::Realm(RealmOptions options, const Features& features)
    : m_options(std::move(options)), m_features(features), m_store(m_options.savesFile), m_random(m_options.seed)
{}

std::vector<Realm::Letter> Realm::Transact(const std::function<void()>& work)
{
    // Work that threw has left its players and letters behind, and they must not reach this
    // transaction.
    m_players.clear();
    m_outbox.clear();
    m_store.Transact([&] {
        work();
        for (const auto& [userId, player] : m_players) {
            player.SaveChanges();
        }
    });
    return std::exchange(m_outbox, {});
}

Player& Realm::player(int64_t userId)
{
    // A player is built on first use, so all steps of a transaction share one object and its
    // unsaved changes.
    return m_players.try_emplace(userId, *this, userId).first->second;
}

int64_t Realm::CreateAccount()
{
    const int64_t userId = m_store.AddAccount(now());
    for (const Features::Step step : m_features.m_newAccountSteps) {
        step(player(userId));
    }
    // The client is not logged in yet, and learns all of it from the snapshots.
    std::erase_if(m_outbox, [userId](const Letter& letter) { return letter.userId == userId; });
    return userId;
}

void Realm::SendSnapshots(int64_t userId)
{
    for (const auto& [stage, step] : m_features.m_loginSteps) {
        step(player(userId));
    }
}

void Realm::Resume(int64_t userId)
{
    for (const Features::Step step : m_features.m_resumeSteps) {
        step(player(userId));
    }
}

bool Realm::Serve(int64_t userId, const Packet& request)
{
    const auto found = m_features.m_handlers.find(request.id);
    if (found == m_features.m_handlers.end()) {
        return false;
    }
    found->second(player(userId), request);
    return true;
}

void Realm::Tick(int64_t userId)
{
    for (const Features::Step step : m_features.m_secondSteps) {
        step(player(userId));
    }
}

} // namespace DevServer
