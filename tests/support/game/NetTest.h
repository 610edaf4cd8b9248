#pragma once

#include "devserver/game/realm/Realm.h"
#include "support/game/FakeLink.h"
#include "support/kit/KitTest.h"

#include <array>
#include <span>
#include <string_view>

namespace Testing {

namespace Wire = DevServer::Wire;

/// A zone eight hours east of UTC, for the tests of the server's turns: the driven clock starts on a Wednesday at noon
/// UTC, which is 20:00 there, so the zone's midnight is four hours on and its Monday's four days and four hours on.
inline constexpr int32_t kEastOfUtc = 8 * 3600;

/// A moment at which a test east of UTC looks again at what it spent at the start: a wait after the moment before.
struct ZoneTurn {
    double wait;
    /// Whether the day, or the week, has turned by then.
    bool turned;
    std::string_view when;
};
/// 20:00 there, a second before the zone's midnight, and its midnight.
inline constexpr std::array<ZoneTurn, 3> kZoneDayTurns{{
    {0, false, "20:00 there"},
    {4 * 3600 - 1, false, "a second before its midnight"},
    {1, true, "its midnight"},
}};
/// Wednesday 20:00 there, a second before its Monday, and its Monday midnight.
inline constexpr std::array<ZoneTurn, 3> kZoneWeekTurns{{
    {0, false, "Wednesday 20:00 there"},
    {4 * 24 * 3600 + 4 * 3600 - 1, false, "a second before its Monday"},
    {1, true, "its Monday midnight"},
}};

/// A test with a connected `Networker`. Messages pass through the real codec and dispatcher, but no socket or thread.
/// Make the manager, and then either play the server:
///
///     Receive(Wire::G2U_PlayerAllMail{...});
///     NetMail::sharedInstance().RequestRead(7);
///     EXPECT_EQ(TakeSent<Wire::U2G_ReadMail>().at(0).mailId, 7);
///
/// or let the development server's features answer: load the tables, `LogIn()`, make a request, `Exchange()`.
class NetTest : public KitTest {
protected:
    NetTest() { Connect(); }

    /// Needed again after a restart.
    void Connect();

    /// Its handlers have run when this returns.
    template <class Message>
    void Receive(const Message& message)
    {
        Receive(DevServer::Packet::Of(message));
    }
    void Receive(const DevServer::Packet& packet);

    /// Takes out the requests of this type that have been sent, oldest first.
    template <class Request>
    std::vector<Request> TakeSent()
    {
        std::vector<Request> requests;
        for (const DevServer::Packet& packet : TakeSent(Request::kId)) {
            requests.push_back(packet.As<Request>());
        }
        return requests;
    }
    /// Takes out all that have been sent, and gives their names.
    std::vector<std::string> TakeSentNames();

    /// Receives the snapshots of a login. The account is new at the first call, and outlasts restarts.
    void LogIn();
    /// Has the features serve what has been sent, and receives their answers, until nothing more is sent.
    void Exchange();
    /// The same for requests of these kinds alone, which it gives by name; the others stay to be taken.
    std::vector<std::string> Exchange(std::span<const uint16_t> kinds);
    /// Acts on the account as a handler would, and receives what it sends.
    void OnServer(const std::function<void(DevServer::Player&)>& work);
    /// Gives the player `count` of the item on the server, as a grant that no feature made.
    void GiveOnServer(int32_t item, int32_t count);
    /// Leaves the player holding just `count` of the item on the server: what it held is taken, and `count` given.
    void HoldOnServer(int32_t item, int32_t count);
    /// Has the features serve what has been sent and loses their answers, as a link cut just after it, and then resumes
    /// the session.
    void LoseAnswersAndResume();

    /// What the development server is made with: read when the first `LogIn` or `OnServer` makes it.
    DevServer::RealmOptions realmOptions;
    /// The messages that no handler took, by name. They hold nothing up here.
    std::vector<std::string> unhandled;
    /// What the server sent to other accounts, oldest first: what their clients would hear, were they online.
    std::vector<DevServer::Realm::Letter> lettersToOthers;

private:
    std::vector<DevServer::Packet> TakeSent(uint16_t id);
    std::vector<DevServer::Packet>& sent();

    std::vector<DevServer::Packet> m_sent;
    std::optional<DevServer::Realm> m_realm;
    int64_t m_userId = 0;
};

} // namespace Testing
