// What the scene does with the server's word that the player is signed out.

#include "devserver/wire/LoginWire.h"
#include "game/features/ManagerTest.h"
#include "game/login/LoginPrefs.h"
#include "game/net/NetMessageReg.h"
#include "game/shell/SceneNetHandlers.h"

#include <gtest/gtest.h>

using namespace TansyGame;
using namespace Testing;

namespace {

class SceneKickOutTest : public ManagerTest {
protected:
    SceneKickOutTest() { BindSceneNetHandlers(m_reg); }
    ~SceneKickOutTest() override { m_reg.Dispose(); }

private:
    NetMessageReg m_reg;
};

TEST_F(SceneKickOutTest, OnlyAnAccountThatTheServerDeletedIsForgottenHere)
{
    for (const auto [reason, forgotten] :
         {std::pair(Wire::KickOutReason::kSignedInElsewhere, false), {Wire::KickOutReason::kAccountDeleted, true}}) {
        SCOPED_TRACE(int{reason});
        LoginPrefs::SaveLoginAccountToPrefs("someone", true, false);
        Receive(Wire::G2U_KickOut{.reason = reason});
        std::string account;
        EXPECT_EQ(LoginPrefs::TryGetLoginAccountFromPrefs(account, "", false), !forgotten);
    }
}

} // namespace
