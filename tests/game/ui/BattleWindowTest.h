#pragma once

#include "game/features/player/NetItem.h"
#include "game/guides/RedPointSystem.h"
#include "game/net/Networker.h"
#include "support/game/FakeLink.h"
#include "support/game/WindowTest.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace Testing {

/// Connects the run's network to its fake link, so that a test plays the server. A message that no handler takes is
/// dropped.
inline void ConnectToFakeLink()
{
    FakeLink::current();
    TansyGame::Networker& net = TansyGame::Networker::sharedInstance();
    net.defaultHandler = [](const TansyGame::BaseMessage&) { return true; };
    net.SetIPAddress("127.0.0.1", TansyGame::Networker::DefaultPort);
    net.AsyncConnect();
    net.Update(0);
}

/// The server's message, handled when this returns.
template <class Message>
void ReceiveFromFakeLink(const Message& message)
{
    FakeLink::current().Deliver(DevServer::Packet::Of(message));
    TansyGame::Networker::sharedInstance().Update(0);
}

/// Real windows of the battle, with a connection whose requests a test reads and whose messages it plays.
class BattleWindowTest : public WindowTest {
protected:
    BattleWindowTest() { Connect(); }

    /// Again after `RestartWith`, which ends the connection and the bag with the run.
    void Connect()
    {
        if (!TansyGame::NetItem::valid()) {
            TansyGame::NetItem::Create();
        }
        ConnectToFakeLink();
    }

    /// Runs the badges' queued checks until none is left, and settles what they lit.
    void DrainBadges()
    {
        TansyGame::RedPointSystem& badges = TansyGame::RedPointSystem::sharedInstance();
        while (badges.queueLength() > 0) {
            badges.OnUpdate();
        }
        Settle();
    }

    template <class Message>
    void Receive(const Message& message)
    {
        ReceiveFromFakeLink(message);
    }

    /// Takes out the requests of this type that have been sent, oldest first. Those of other types stay to be taken,
    /// so that a test can read one type and then find that nothing else was sent.
    template <class Request>
    std::vector<Request> TakeSent()
    {
        std::vector<Request> requests;
        std::vector<DevServer::Packet>& sent = Sent();
        for (const DevServer::Packet& packet : sent) {
            if (packet.id == Request::kId) {
                requests.push_back(packet.As<Request>());
            }
        }
        std::erase_if(sent, [](const DevServer::Packet& packet) { return packet.id == Request::kId; });
        return requests;
    }

    /// Takes out every request that has been sent, of any type, oldest first.
    std::vector<DevServer::Packet> TakeAllSent() { return std::exchange(Sent(), {}); }

    /// The names of the requests sent and not yet taken, oldest first; they stay to be taken.
    std::vector<std::string> SentNames()
    {
        std::vector<std::string> names;
        for (const DevServer::Packet& packet : Sent()) {
            names.push_back(packet.name());
        }
        return names;
    }

private:
    std::vector<DevServer::Packet>& Sent()
    {
        std::ranges::move(FakeLink::current().TakeRequests(), std::back_inserter(m_sent));
        return m_sent;
    }

    std::vector<DevServer::Packet> m_sent;
};

} // namespace Testing
