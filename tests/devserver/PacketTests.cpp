#include "devserver/game/realm/Packet.h"
#include "devserver/wire/MailWire.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace DevServer;

namespace {

// The journeys and the server's record of its answers name messages as the schema does.
TEST(Packet, AMessageIsNamedAsTheSchemaNamesItAndFoundByThatName)
{
    EXPECT_EQ(Packet{Wire::U2G_ReadMail::kId}.name(), "U2G_ReadMail");
    EXPECT_EQ(MessageIdOf("U2G_ReadMail"), Wire::U2G_ReadMail::kId);
    EXPECT_EQ(MessageIdOf("G2U_ReadMailResult"), Wire::G2U_ReadMailResult::kId);
    EXPECT_THROW(MessageIdOf("U2G_NoSuchMessage"), std::invalid_argument);
}

} // namespace
