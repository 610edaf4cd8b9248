/*
 * Feeds a Session raw request frames and checks what NextRequest yields, while Client keeps the
 * keys the session sends. Frame needs one of those keys, so each test reads it from the client
 * first. The tests cover a wrong checksum before and after userId is set, and the change from one
 * key to the next.
 */
#include "devserver/game/sessions/Session.h"

#include "devserver/wire/LoginWire.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using namespace DevServer;
using Engine::Bytes;

/// The client's end, which keeps each key that the server gives it.
struct Client final : Peer {
    void Send(Bytes bytes) override
    {
        // The body starts at byte 6, right after the length and the id: unlike a request, what the
        // session sends has no checksum byte.
        const Packet packet{.id = Wire::Decode<uint16_t>(std::span(bytes).subspan(4)),
                            .body = {bytes.begin() + 6, bytes.end()}};
        if (packet.Is<Wire::G2U_ClientMsgKey>()) {
            keys.push_back(Key(packet.As<Wire::G2U_ClientMsgKey>().key));
        } else if (packet.Is<Wire::G2U_RefreshClientMsgKey>()) {
            keys.push_back(Key(packet.As<Wire::G2U_RefreshClientMsgKey>().key));
        }
    }
    void Close() override {}

    static Bytes Key(const std::vector<int8_t>& key) { return {key.begin(), key.end()}; }

    std::vector<Bytes> keys;
};

/// A request as the client frames it: length, id, the checksum of its body, and the body under `key`; `damaged` spoils
/// the checksum.
Bytes Frame(const Packet& packet, const Bytes& key, bool damaged = false)
{
    // The length counts its own 4 bytes, 2 of id and 1 of checksum, so a body of 10 gives 17.
    Bytes frame = Wire::Encode(static_cast<uint32_t>(7 + packet.body.size()));
    std::ranges::copy(Wire::Encode(packet.id), std::back_inserter(frame));
    // Summed before the XOR and cut to eight bits: bytes 200 and 100 make 300, kept as 44.
    const auto sum = static_cast<uint8_t>(std::accumulate(packet.body.begin(), packet.body.end(), 0));
    frame.push_back(static_cast<uint8_t>(damaged ? sum + 1 : sum));
    for (size_t i = 0; i < packet.body.size(); ++i) {
        frame.push_back(packet.body[i] ^ key[i % key.size()]);
    }
    return frame;
}

const Packet kRequest = Packet::Of(Wire::U2G_Reconect{.deviceId = "device"});

class SessionTest : public testing::Test {
protected:
    // Must stay declared before the session, whose initializer uses it.
    std::shared_ptr<Client> client = std::make_shared<Client>();
    Session session{client, {}, false};
};

TEST_F(SessionTest, ADamagedRequestBeforeTheLoginIsPassedOverAndAfterItEndsTheSession)
{
    ASSERT_EQ(client->keys.size(), 1U);
    session.Receive(Frame(kRequest, client->keys[0], true));
    session.Receive(Frame(kRequest, client->keys[0]));
    std::optional<Packet> next = session.NextRequest();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->As<Wire::U2G_Reconect>().deviceId, "device");
    EXPECT_FALSE(session.NextRequest());

    session.userId = 7;
    session.Receive(Frame(kRequest, client->keys[0], true));
    EXPECT_THROW(session.NextRequest(), std::runtime_error);
}

TEST_F(SessionTest, ARefreshedKeyHoldsOnlyFromTheClientsAcknowledgement)
{
    session.userId = 7;
    session.RefreshKey();
    ASSERT_EQ(client->keys.size(), 2U);
    // Bound after RefreshKey, since adding a key may reallocate the vector and leave the reference
    // dangling.
    const Bytes& old = client->keys[0];
    // All four frames arrive before the first is taken, and the acknowledgement itself is still
    // under the old key.
    for (const Bytes& frame :
         {Frame(kRequest, old), Frame(kRequest, old), Frame(Packet::Of(Wire::U2G_ClientMsgKeySetSuccess{}), old),
          Frame(kRequest, client->keys[1])}) {
        session.Receive(frame);
    }
    for (const char* request : {"U2G_Reconect", "U2G_Reconect", "U2G_ClientMsgKeySetSuccess", "U2G_Reconect"}) {
        const std::optional<Packet> next = session.NextRequest();
        ASSERT_TRUE(next) << request;
        EXPECT_EQ(next->name(), request);
    }
}

} // namespace
