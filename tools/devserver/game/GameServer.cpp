#include "devserver/game/GameServer.h"

#include "devserver/game/features/Items.h"
#include "devserver/game/sessions/Gate.h"
#include "devserver/wire/CommonWire.h"
#include "devserver/wire/LoginWire.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

namespace DevServer {

using namespace Engine;

namespace {

// Bounds both the requests and the answers kept for the callers: the 4097th entry pushes out the
// first, so a server that nobody asks does not grow without end.
constexpr size_t kRequestsKept = 4096;
/// The server's clock may be a driven one, so the end of a delay has to be looked for.
constexpr std::chrono::milliseconds kGlance(1);
/// Often enough for a driven clock that runs faster than the wall's.
constexpr std::chrono::milliseconds kTickGlance(20);

/// An answer sent whole.
bool KeepsNone(const Packet& /*answer*/)
{
    // `Serve` erases the messages for which its predicate is true, so false for everything lets
    // the full answer through.
    return false;
}

} // namespace

GameServer::GameServer(GameServerOptions options)
    : m_options(std::move(options)),
      m_realm(m_options.realm),
      m_listener(m_options.tcpPort, m_options.webSocketPort,
                 [this](std::weak_ptr<Peer> peer) { return Greet(std::move(peer)); })
{
    // The first tick is armed on the listener's thread, since `m_lastTick` belongs to it from then
    // on. Starting from the present second keeps a tick from firing before the clock has moved.
    m_listener.Run([this] {
        m_lastTick = m_realm.now();
        m_listener.RunAfter(kTickGlance, [this] { TickEachSecond(); });
    });
}

void GameServer::AddFault(GameFault fault)
{
    m_listener.Run([&] { m_faults.push_back(fault); });
}

void GameServer::ClearFaults()
{
    m_listener.Run([&] { m_faults.clear(); });
}

void GameServer::Cut()
{
    ForEachSession(&Session::Close);
}

void GameServer::Kick(int8_t reason)
{
    ForEachSession([&](Session& session) { session.Kick(reason); });
}

void GameServer::RefreshKeys()
{
    ForEachSession(&Session::RefreshKey);
}

void GameServer::Push(const std::vector<Packet>& packets)
{
    ForEachSession([&](Session& session) { session.Send(packets); });
}

void GameServer::SendEveryTextAs(std::optional<std::string> text)
{
    m_listener.Run([&] { m_realm.SendEveryTextAs(std::move(text)); });
}

void GameServer::Transact(const std::function<void(Realm&)>& work)
{
    // The letters are delivered in the same turn of the server's thread, so no client's request
    // can come between the work and its messages.
    m_listener.Run([&] { Deliver(m_realm.Transact([&] { work(m_realm); })); });
}

std::vector<Packet> GameServer::TakeRequests()
{
    std::deque<Packet> requests;
    // The swap empties the queue in one step on the server's thread. A request that arrives while
    // the caller copies the result is kept for the next call.
    m_listener.Run([&] { requests.swap(m_requests); });
    return {requests.begin(), requests.end()};
}

std::vector<std::pair<std::string, Packet>> GameServer::TakeAnswers()
{
    std::deque<std::pair<std::string, Packet>> answers;
    m_listener.Run([&] { answers.swap(m_answers); });
    return {answers.begin(), answers.end()};
}

void GameServer::ForEachSession(const std::function<void(Session&)>& action)
{
    m_listener.Run([&] {
        for (const std::shared_ptr<Session>& session : m_sessions) {
            action(*session);
        }
    });
}

ByteSink GameServer::Greet(std::weak_ptr<Peer> peer)
{
    // Closed sessions are dropped here, when a new client comes, and not as they close. Until then
    // the loops over `m_sessions` still meet them.
    std::erase_if(m_sessions, [](const auto& session) { return !session->isOpen(); });
    const auto session = std::make_shared<Session>(std::move(peer), m_options.receiveKey, m_options.trickles);
    m_sessions.push_back(session);
    return [this, session](ByteView bytes) {
        session->Receive(bytes);
        // While a request is held, a timer already runs `ServeWaiting`. New bytes are only taken
        // in then; another call would start a second chain of timers for the same session.
        if (!session->heldRequest) {
            ServeWaiting(session);
        }
    };
}

void GameServer::ServeWaiting(const std::shared_ptr<Session>& session)
{
    try {
        while (session->isOpen()) {
            if (!session->heldRequest) {
                std::optional<Packet> request = session->NextRequest();
                if (!request) {
                    return;
                }
                ServeOrMisbehave(*session, std::move(*request));
            } else if (m_realm.nowMs() >= session->heldUntilMs) {
                // The held request is taken out before it is served, so the loop then goes on to
                // the requests that queued behind it. It does not pass through `TakeFault` again,
                // or a fault with times left could delay it anew.
                Serve(*session, *std::exchange(session->heldRequest, {}), KeepsNone);
            } else {
                m_listener.RunAfter(kGlance, [this, session] { ServeWaiting(session); });
                return;
            }
        }
    } catch (const std::exception& error) {
        Log::Error(fmt::format("Game server: a client has sent {}", error.what()));
        session->Close();
    }
}

void GameServer::ServeOrMisbehave(Session& session, Packet request)
{
    // Recorded before any fault is looked up, so that a dropped or cut request is still seen by
    // `TakeRequests`.
    m_requests.push_back(request);
    if (m_requests.size() > kRequestsKept) {
        m_requests.pop_front();
    }
    // A fault of kind `Drop` matches none of the branches below, which is how the request goes
    // unanswered.
    const std::optional<GameFault> fault = TakeFault(request.id);
    if (!fault) {
        Serve(session, request, KeepsNone);
    } else if (fault->kind == GameFault::Kind::DropAnswer) {
        Serve(session, request,
              [kept = fault->answerId](const Packet& answer) { return kept == 0 || answer.id == kept; });
    } else if (fault->kind == GameFault::Kind::Cut) {
        session.Close();
    } else if (fault->kind == GameFault::Kind::Refuse) {
        session.Send(
            Packet::Of(Wire::G2U_LoginFailed{.failed = fault->code, .time = m_realm.now(), .reason = fault->reason}));
    } else if (fault->kind == GameFault::Kind::Delay) {
        session.heldRequest = std::move(request);
        // The deadline is in the realm's milliseconds: 1.5 seconds asked for at 10000 holds the
        // request until 11500.
        session.heldUntilMs = m_realm.nowMs() + std::llround(fault->seconds * 1000);
    }
}

void GameServer::Serve(Session& session, const Packet& request, const std::function<bool(const Packet&)>& kept)
{
    std::optional<Admission> admission;
    std::vector<Realm::Letter> letters;
    try {
        letters = m_realm.Transact([&] {
            // The gate is asked first because it serves requests from a session that has no player
            // yet. Only when it returns nothing, and a player is signed in, do the features get
            // the request.
            admission = ServeAtGate(m_realm, session.userId, request);
            // A request that comes before the login is ignored. The client sends it again after a reconnect.
            if (!admission && session.userId != 0 && !m_realm.Serve(session.userId, request)) {
                Log::Warning(fmt::format("Game server: no feature serves {}", request.name()));
                m_realm.player(session.userId).Send(Wire::G2U_ErrorMsgId{.id = request.id});
            }
        });
    } catch (const GrantPastBound& refused) {
        // The player's doing, not the server's fault: refused as a request that cannot be served is.
        Log::Warning(fmt::format("Game server: {} is refused: {}", request.name(), refused.what()));
        session.Send(Packet::Of(Wire::G2U_ErrorMsgId{.id = request.id}));
        return;
    } catch (const std::exception& error) {
        Log::Error(fmt::format("Game server: {} has failed: {}", request.name(), error.what()));
        session.Send(Packet::Of(Wire::G2U_ErrorMsgId{.id = request.id}));
        return;
    }
    // This must come before `Deliver`, which finds the receiving session by `userId`: letters
    // written during the login would otherwise miss the session that has just signed in. A zero
    // `userId` is a gate's answer that admits nobody, and the session stays as it was.
    if (admission && admission->userId != 0) {
        HandOver(session, admission->userId, admission->isReconnect);
    }
    if (admission) {
        std::erase_if(admission->replies, kept);
        session.Send(admission->replies);
    }
    // The letters are filtered before `Deliver` records them, which keeps a dropped answer out of
    // `TakeAnswers` too.
    std::erase_if(letters, [&](const Realm::Letter& letter) { return kept(letter.packet); });
    Deliver(letters, &request);
}

void GameServer::HandOver(Session& session, int64_t userId, bool isReconnect)
{
    // Leaves one session in charge of a player. A reconnect closes the old connection without a
    // message, while a new login tells the other client why it is put out.
    for (const std::shared_ptr<Session>& other : m_sessions) {
        if (other.get() == &session || other->userId != userId) {
            continue;
        }
        if (isReconnect) {
            other->Close();
        } else {
            other->Kick(Wire::KickOutReason::kSignedInElsewhere);
        }
    }
    session.userId = userId;
}

void GameServer::Deliver(const std::vector<Realm::Letter>& letters, const Packet* request)
{
    for (const Realm::Letter& letter : letters) {
        // Recorded even when no session carries the letter's player, in which case it is sent to
        // nobody.
        m_answers.emplace_back(request != nullptr ? request->name() : std::string(), letter.packet);
        if (m_answers.size() > kRequestsKept) {
            m_answers.pop_front();
        }
    }
    for (const std::shared_ptr<Session>& session : m_sessions) {
        // Gathered first, so that each session gets its letters in one `Send` and in the order in
        // which they were written.
        std::vector<Packet> packets;
        for (const Realm::Letter& letter : letters) {
            if (session->userId != 0 && letter.userId == session->userId) {
                packets.push_back(letter.packet);
            }
        }
        session->Send(packets);
    }
}

void GameServer::TickEachSecond()
{
    // The timer looks many times a second, but a tick is due only when the clock shows another
    // second. A clock driven from 100 to 160 at once gives one tick, not sixty.
    if (m_realm.now() != m_lastTick) {
        m_lastTick = m_realm.now();
        for (const std::shared_ptr<Session>& session : m_sessions) {
            if (!session->isOpen() || session->userId == 0) {
                continue;
            }
            try {
                Deliver(m_realm.Transact([&] { m_realm.Tick(session->userId); }));
            } catch (const std::exception& error) {
                Log::Error(fmt::format("Game server: a tick has failed: {}", error.what()));
            }
        }
    }
    m_listener.RunAfter(kTickGlance, [this] { TickEachSecond(); });
}

std::optional<GameFault> GameServer::TakeFault(uint16_t requestId)
{
    for (GameFault& fault : m_faults) {
        if (fault.times > 0 && (fault.requestId == 0 || fault.requestId == requestId)) {
            // Counted down in the list itself, while the caller gets a copy. A fault with `times`
            // 2 strikes twice, then stays in the list at 0 and is passed over, which lets a later
            // matching fault have its turn.
            --fault.times;
            return fault;
        }
    }
    return std::nullopt;
}

} // namespace DevServer
