#include "devserver/game/realm/Secrets.h"

#include <gtest/gtest.h>

#include <string>

using namespace DevServer;

namespace {

// What the server keeps of a token is its digest: the whole of the token must count, or two tokens that begin alike
// would open one account.
TEST(Secrets, ADigestIsTheSha256OfTheWholeSecretInLowerCaseHex)
{
    EXPECT_EQ(Secrets::Digest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_NE(Secrets::Digest("token-1"), Secrets::Digest("token-2"));
}

} // namespace
