// What the scene does with the server's word that the player is signed out.

#include "devserver/wire/LoginWire.h"
#include "engine/core/types/Enum.h"
#include "game/features/ManagerTest.h"
#include "game/login/LoginPrefs.h"
#include "game/net/NetMessageReg.h"
#include "game/shell/SceneNetHandlers.h"

#include <gtest/gtest.h>

using namespace TansyGame;
using namespace Testing;

namespace {

/// Stands for the scene in the state it is told, and keeps the ways back to the login that it is asked for.
struct SceneShell : StateRequests {
    GameStateId curStateId() const override { return state; }
    void ChangeStateToLogin(bool logOutSDK) override
    {
        // Counts the requests and leaves the state as it is, so a test can tell one return to the
        // login from several.
        ++toLogin;
        signedOut = logOutSDK;
    }

    GameStateId state = GameStateId::Lobby;
    int32_t toLogin = 0;
    bool signedOut = false;
};

class SceneKickOutTest : public ManagerTest {
protected:
    SceneKickOutTest()
    {
        auto spy = std::make_unique<SceneShell>();
        // The pointer is taken before Install receives ownership. It does not own the spy and is
        // good only while that spy stays installed.
        scene = spy.get();
        NetShell::Install(std::move(spy));
        BindSceneNetHandlers(m_reg);
    }
    // The handlers go before the base fixture is torn down.
    ~SceneKickOutTest() override { m_reg.Dispose(); }

    SceneShell* scene = nullptr;

private:
    NetMessageReg m_reg;
};

TEST_F(SceneKickOutTest, OnlyAnAccountThatTheServerDeletedIsForgottenHere)
{
    for (const auto [reason, forgotten] :
         {std::pair(Wire::KickOutReason::kSignedInElsewhere, false), {Wire::KickOutReason::kAccountDeleted, true}}) {
        SCOPED_TRACE(int{reason});
        // Saved anew in each pass, so that what is found afterwards depends on this kick's reason
        // alone.
        LoginPrefs::SaveLoginAccountToPrefs("someone", true, false);
        Receive(Wire::G2U_KickOut{.reason = reason});
        std::string account;
        EXPECT_EQ(LoginPrefs::TryGetLoginAccountFromPrefs(account, "", false), !forgotten);
    }
}

TEST_F(SceneKickOutTest, AKickLeadsBackToTheLoginAfterAWhileUnlessThePlayerIsThere)
{
    for (const auto [state, toLogin] : {std::pair(GameStateId::Lobby, 1), {GameStateId::Login, 0}}) {
        SCOPED_TRACE(Engine::EnumName(state));
        scene->state = state;
        // One spy serves both passes, so its count and flag are set back first.
        scene->toLogin = 0;
        scene->signedOut = false;
        Receive(Wire::G2U_KickOut{.reason = Wire::KickOutReason::kSignedInElsewhere});
        // Nothing may happen by 1.5 s, and by 2.5 s the lobby must have asked for the login
        // exactly once. A player already at the login causes no request at all.
        RunSeconds(1.5);
        EXPECT_EQ(scene->toLogin, 0) << "the tip is read first";
        RunSeconds(1);
        EXPECT_EQ(scene->toLogin, toLogin);
        EXPECT_EQ(scene->signedOut, toLogin > 0) << "the way back signs the player out";
    }
}

} // namespace
