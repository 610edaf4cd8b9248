/*
 * Joins the client's networker to a development server's realm within one process, over the fake
 * link. The client's requests queue in `m_sent` until a test takes them or `Exchange` serves them.
 * The server's work runs in transactions, whose letters go to the client if they are for the
 * test's user and are kept aside otherwise.
 */
#include "support/game/NetTest.h"

#include "devserver/game/features/Items.h"
#include "devserver/wire/LoginWire.h"
#include "game/net/Networker.h"

#include <algorithm>

namespace Testing {

using DevServer::Packet;
using TansyGame::Networker;

void NetTest::Connect()
{
    // Asking for the fake makes it install its factory, which has to happen before the client
    // connects.
    FakeLink::current();
    Networker& net = Networker::sharedInstance();
    net.defaultHandler = [this](const TansyGame::BaseMessage& msg) {
        unhandled.push_back(Packet{static_cast<uint16_t>(msg.GetId())}.name());
        return true;
    };
    net.SetIPAddress("127.0.0.1", Networker::DefaultPort);
    net.AsyncConnect();
    net.Update(0);
}

void NetTest::Receive(const Packet& packet)
{
    FakeLink::current().Deliver(packet);
    Networker::sharedInstance().Update(0);
}

std::vector<Packet>& NetTest::sent()
{
    // Each call first collects what the client has written since the last, so reading `m_sent`
    // directly can miss new requests.
    std::ranges::move(FakeLink::current().TakeRequests(), std::back_inserter(m_sent));
    return m_sent;
}

std::vector<Packet> NetTest::TakeSent(uint16_t id)
{
    const auto matches = [id](const Packet& packet) { return packet.id == id; };
    std::vector<Packet> taken;
    std::ranges::copy_if(sent(), std::back_inserter(taken), matches);
    std::erase_if(m_sent, matches);
    return taken;
}

std::vector<std::string> NetTest::TakeSentNames()
{
    std::vector<std::string> names;
    for (const Packet& packet : std::exchange(sent(), {})) {
        names.push_back(packet.name());
    }
    return names;
}

void NetTest::LogIn()
{
    // Read before `OnServer`, which makes the realm on its first use; afterwards the account would
    // never count as new.
    const bool isNew = !m_realm;
    OnServer([&](DevServer::Player& player) {
        player.Send(Wire::G2U_LoginSuccess{.userId = m_userId, .utcTime = player.now(), .newAccount = isNew});
        m_realm->SendSnapshots(m_userId);
    });
}

void NetTest::Exchange()
{
    constexpr int kMostRounds = 100;
    // Serving a request can make the client send more, so each round takes the waiting batch and
    // the next looks again. It ends when a round finds nothing.
    for (int round = 0; !sent().empty(); ++round) {
        ASSERT_LT(round, kMostRounds) << "The client and the server keep answering each other";
        for (const Packet& request : std::exchange(m_sent, {})) {
            OnServer([&](DevServer::Player&) {
                EXPECT_TRUE(m_realm->Serve(m_userId, request)) << "No feature serves " << request.name();
            });
        }
    }
}

std::vector<std::string> NetTest::Exchange(std::span<const uint16_t> kinds)
{
    constexpr int kMostRounds = 100;
    const auto served = [kinds](const Packet& packet) { return std::ranges::find(kinds, packet.id) != kinds.end(); };
    std::vector<std::string> names;
    for (int round = 0; std::ranges::any_of(sent(), served); ++round) {
        // An `ASSERT` can only be used in a function that returns void, so this overload records
        // the failure and leaves by the `break` below.
        EXPECT_LT(round, kMostRounds) << "The client and the server keep answering each other";
        std::vector<Packet> requests;
        std::ranges::copy_if(m_sent, std::back_inserter(requests), served);
        // Requests of other kinds stay queued in their order for the test to take.
        std::erase_if(m_sent, served);
        for (const Packet& request : requests) {
            names.push_back(request.name());
            OnServer([&](DevServer::Player&) {
                EXPECT_TRUE(m_realm->Serve(m_userId, request)) << "No feature serves " << request.name();
            });
        }
        if (round >= kMostRounds) {
            break;
        }
    }
    return names;
}

void NetTest::LoseAnswersAndResume()
{
    sent();
    for (const Packet& request : std::exchange(m_sent, {})) {
        // The letters that the transaction returns are dropped: the realm has done the work, but
        // the client gets no answer until the resume below.
        m_realm->Transact(
            [&] { EXPECT_TRUE(m_realm->Serve(m_userId, request)) << "No feature serves " << request.name(); });
    }
    OnServer([&](DevServer::Player&) { m_realm->Resume(m_userId); });
}

void NetTest::OnServer(const std::function<void(DevServer::Player&)>& work)
{
    if (!m_realm) {
        m_realm.emplace(realmOptions);
        m_realm->Transact([&] { m_userId = m_realm->CreateAccount(); });
    }
    // Letters are delivered after the transaction is over. What the client sends in reply waits in
    // the link until `sent` collects it.
    for (const DevServer::Realm::Letter& letter : m_realm->Transact([&] { work(m_realm->player(m_userId)); })) {
        if (letter.userId == m_userId) {
            Receive(letter.packet);
        } else {
            lettersToOthers.push_back(letter);
        }
    }
}

void NetTest::GiveOnServer(int32_t item, int32_t count)
{
    OnServer([=](DevServer::Player& player) {
        DevServer::Give(player, {{.cfgId = item, .num = count}}, DevServer::kNoItemReason);
    });
}

void NetTest::HoldOnServer(int32_t item, int32_t count)
{
    OnServer([=](DevServer::Player& player) {
        // Paying all that is held makes `count` the final number: with 7 held and 3 wanted, 7 go
        // and 3 come. Both happen in one transaction, so the client hears nothing in between.
        DevServer::Pay(player, {{.cfgId = item, .num = DevServer::Held(player, item)}}, DevServer::kNoItemReason);
        DevServer::Give(player, {{.cfgId = item, .num = count}}, DevServer::kNoItemReason);
    });
}

} // namespace Testing
