#pragma once

#include "devserver/game/realm/Realm.h"
#include "devserver/game/sessions/Session.h"

#include <limits>
#include <string>

namespace DevServer {

struct GameServerOptions {
    /// 0 takes a free one.
    uint16_t tcpPort = 0;
    uint16_t webSocketPort = 0;
    /// The client's, from its "Network.cfg".
    Engine::Bytes receiveKey;
    /// Its clock is read on the server's thread.
    RealmOptions realm;
    /// Writes every byte by itself.
    bool trickles = false;
};

/// A way for the game server to misbehave towards a request.
struct GameFault {
    enum class Kind {
        /// Serves it, and those behind it, `seconds` later by the server's clock.
        Delay,
        /// Ignores it.
        Drop,
        /// Serves it, but keeps the answer: all of it, or the one message `answerId`.
        DropAnswer,
        /// Closes the connection without serving it.
        Cut,
        /// Refuses it as a login, with the failure `code` and the text `reason`.
        Refuse,
    };

    static constexpr int32_t kAlways = std::numeric_limits<int32_t>::max();

    Kind kind = Kind::Drop;
    /// 0 strikes any request.
    uint16_t requestId = 0;
    /// 0 keeps every message of the answer.
    uint16_t answerId = 0;
    /// How many it strikes.
    int32_t times = 1;
    double seconds = 0;
    int8_t code = 0;
    std::string reason;
};

/// Stands in for the game server, over TCP and WebSocket, on loopback only. It runs on a thread of its own for as long
/// as it lives, and any other thread may call it. What goes wrong in a request is logged as an error. It reads the
/// game's tables on its thread, so they must have been read in full before (`Pack::CacheAllTables`, as a `Deployment`
/// does).
class GameServer {
public:
    /// Throws when a port is in use or the saves cannot be opened.
    explicit GameServer(GameServerOptions options = {});

    uint16_t tcpPort() const { return m_listener.tcpPort(); }
    uint16_t webSocketPort() const { return m_listener.webSocketPort(); }

    /// A request meets at most one fault: the oldest that matches.
    void AddFault(GameFault fault);
    void ClearFaults();

    // These act on every client.
    void Cut();
    void Kick(int8_t reason);
    void RefreshKeys();
    void Push(const std::vector<Packet>& packets);

    /// See `Realm::SendEveryTextAs`.
    void SendEveryTextAs(std::optional<std::string> text);

    /// Runs `work` as a request would run, and sends what it sends.
    void Transact(const std::function<void(Realm&)>& work);

    /// The latest requests since the last call, oldest first, whether or not they were served.
    std::vector<Packet> TakeRequests();
    /// What the requests and the server's own ticks sent to a player since the last call, oldest first, each with the
    /// request that it answered ("" for what came of itself); a dropped answer is left out.
    std::vector<std::pair<std::string, Packet>> TakeAnswers();

private:
    Engine::ByteSink Greet(std::weak_ptr<Peer> peer);
    void ForEachSession(const std::function<void(Session&)>& action);
    void ServeWaiting(const std::shared_ptr<Session>& session);
    void ServeOrMisbehave(Session& session, Packet request);
    /// Sends the answer but the messages that `kept` holds back.
    void Serve(Session& session, const Packet& request, const std::function<bool(const Packet&)>& kept);
    void HandOver(Session& session, int64_t userId, bool isReconnect);
    void Deliver(const std::vector<Realm::Letter>& letters, const Packet* request = nullptr);
    std::optional<GameFault> TakeFault(uint16_t requestId);
    void TickEachSecond();

    int32_t m_lastTick = 0;

    GameServerOptions m_options;
    Realm m_realm;
    std::vector<std::shared_ptr<Session>> m_sessions;
    std::vector<GameFault> m_faults;
    std::deque<Packet> m_requests;
    std::deque<std::pair<std::string, Packet>> m_answers;
    /// Last, so that it starts after and stops before all that its thread uses.
    GameListener m_listener;
};

} // namespace DevServer
