#pragma once

#include "devserver/game/realm/Packet.h"
#include "devserver/game/realm/Saved.h"
#include "engine/core/Random.h"

#include <any>
#include <map>

namespace DevServer {

class Realm;

/// An account, for the length of one request. What a handler changes is saved, and what it sends goes out, when it
/// returns. When it throws, neither happens.
class Player {
public:
    Player(Realm& realm, int64_t userId) : m_realm(realm), m_userId(userId) {}
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    int64_t userId() const { return m_userId; }

    /// The account's one `T`, which has `SAVED`. It has its defaults at first.
    template <class T>
    T& State()
    {
        Loaded& loaded = m_loaded[T::kSavedAs];
        if (!loaded.state.has_value()) {
            loaded.saved = Load(T::kSavedAs);
            Saved::Read(loaded.saved, loaded.state.emplace<T>());
            loaded.write = [](const std::any& state) { return Saved::Write(std::any_cast<const T&>(state)); };
        }
        return std::any_cast<T&>(loaded.state);
    }

    /// Lost when the player is not online.
    template <class Message>
    void Send(const Message& message)
    {
        if (const std::string* text = everyText()) {
            Message told = message;
            Message::VisitTexts(told, [text](std::string& each) { each = *text; });
            Post(Packet::Of(told));
            return;
        }
        Post(Packet::Of(message));
    }

    /// In Unix seconds, by the server's clock.
    int32_t now() const;
    int32_t createdAt() const;
    /// Counts the server's days, which begin at its midnight, and its weeks, which begin on Monday.
    int32_t today() const;
    /// Seconds since the server's midnight.
    int32_t secondOfDay() const;
    /// When the day turns: the server's next midnight, in Unix seconds. And when the week turns: the midnight that
    /// begins the next Monday.
    int32_t nextMidnight() const;
    int32_t nextMonday() const;
    /// The server's day of a time.
    int32_t dayOf(int32_t unixSeconds) const;
    int32_t thisWeek() const;
    /// The server's week of a time, and its month, which begins on the first at midnight.
    int32_t weekOf(int32_t unixSeconds) const;
    int32_t monthOf(int32_t unixSeconds) const;

    /// For the handler's dice, since the engine's belong to another thread.
    Engine::Random& random() const;

    /// For ranks and guilds: any account, all accounts, and the owner of the state that they share.
    Player& Other(int64_t userId) const;
    std::vector<int64_t> AllUserIds() const;
    Player& World() const { return Other(0); }
    /// Deletes every saved struct of the account, those loaded in this request too, which then start again from
    /// their defaults.
    void ForgetEverything();

private:
    friend class Realm;

    struct Loaded {
        std::any state;
        Engine::Value saved;
        Engine::Value (*write)(const std::any&) = nullptr;
    };

    /// What every text that a player reads is sent as, or null for each as it is.
    const std::string* everyText() const;
    Engine::Value Load(std::string_view name) const;
    void SaveChanges() const;
    void Post(Packet packet) const;

    Realm& m_realm;
    int64_t m_userId;
    std::map<std::string_view, Loaded> m_loaded;
};

} // namespace DevServer
