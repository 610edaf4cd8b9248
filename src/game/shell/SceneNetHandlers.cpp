/*
 * Turns server messages about a kick-out and about the main menus into actions of the client.
 * BindSceneNetHandlers registers the handlers; a kick-out goes through the current NetShell back
 * to the login after a short wait, while the menu messages all end in SetMenuOpen, which passes
 * the state on to UnlockManager.
 */
#include "game/shell/SceneNetHandlers.h"

#include "game/guides/UnlockManager.h"
#include "game/login/LoginPrefs.h"
#include "game/messages/CommonMessages.h"
#include "game/messages/LoginMessages.h"
#include "game/net/NetMessageReg.h"
#include "game/net/NetShell.h"
#include "game/net/reconnect/NetReconnector.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/services/DeferredActionQueue.h"

namespace TansyGame {

using namespace OrvenKit;

namespace {

constexpr float kKickOutWaitSeconds = 2;

void OnKickOut(const Msg::G2U_KickOut& msg)
{
    // Comes before the early returns below, so the accounts are forgotten during a reconnect and
    // at the login as well.
    if (msg.m_reason == Msg::KickOutReason::kAccountDeleted) {
        LoginPrefs::ForgetAccounts();
    }
    if (NetReconnector::valid()) {
        return;
    }
    NetShell& shell = NetShell::current();
    shell.ShowDebugTips(StringUtils::FormatFast("被服务器踢下线，原因码:{0}", msg.m_reason));
    if (shell.curStateId() == GameStateId::Login) {
        return;
    }
    // The waiting UI opens here, when the lambda is made, and the captured token lets the delayed
    // action close that same one before it changes state.
    const auto returnToLogin = [token = shell.ShowWaitingUI()] {
        NetShell::current().HideWaitingUI(token);
        NetShell::current().ChangeStateToLogin(true);
    };
    DeferredActionQueue::DelayAction(returnToLogin, kKickOutWaitSeconds);
}

void SetMenuOpen(int32_t menuId, bool isOpen)
{
    UnlockManager::sharedInstance().SetServerControlMenuState(menuId, isOpen);
}

void OnMainMenuOpen(const Msg::G2U_MainMenuOpen& msg)
{
    for (const int32_t menuId : msg.m_list) {
        SetMenuOpen(menuId, true);
    }
}

void OnMainMenuClose(const Msg::G2U_MainMenuClose& msg)
{
    for (const int32_t menuId : msg.m_list) {
        SetMenuOpen(menuId, false);
    }
}

void OnMainMenuError(const Msg::G2U_MainMenuError& msg)
{
    ULogFile::sharedInstance().Log("服务器检测到系统被关闭：{0}", msg.m_id);
    SetMenuOpen(msg.m_id, false);
}

} // namespace

void BindSceneNetHandlers(NetMessageReg& reg)
{
    reg.Bind(OnKickOut);
    reg.BindDummy<Msg::G2U_AdBegin>();
    reg.Bind(OnMainMenuOpen);
    reg.Bind(OnMainMenuClose);
    reg.Bind(OnMainMenuError);
}

} // namespace TansyGame
