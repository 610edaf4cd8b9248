/*
 * Keeps one installed shell for the whole program and supplies the behaviour it has before a scene
 * installs its own. Questions about the game's state get neutral answers and changes of state do
 * nothing, while stored login data, prompts and the waiting indicator are forwarded to static
 * helpers. Callers go through `current` each time, so a replacement takes effect at their next
 * call.
 */
#include "game/net/NetShell.h"

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "game/login/LoginFlow.h"
#include "game/login/LoginPrefs.h"
#include "kit/base/Kit.h"
#include "kit/base/runtime/threads/ThreadGuard.h"
#include "kit/core/services/SystemUI.h"
#include "launcher/net/WebGameProgressor.h"
#include "launcher/servers/ServerListDataHelper.h"

namespace TansyGame {

using namespace OrvenKit;

namespace {

struct InstalledShell {
    std::unique_ptr<NetShell> shell = std::make_unique<NetShell>();
};

} // namespace

// The reference ends with the next `Install`, which destroys the shell it replaces, so it must not
// be stored.
NetShell& NetShell::current()
{
    return *Service<InstalledShell>().shell;
}

// The shell must not be null, because `current` dereferences it unchecked.
void NetShell::Install(std::unique_ptr<NetShell> shell)
{
    Service<InstalledShell>().shell = std::move(shell);
}

GameStateId NetShell::curStateId() const
{
    return GameStateId::None;
}

void NetShell::ChangeStateToLogin(bool /*logOutSDK*/) {}

void NetShell::ChangeState(GameStateId /*state*/) {}

void NetShell::ChangeStateToBattle(Engine::Shared<BattleArgs> /*battleArgs*/) {}

int32_t NetShell::lastMainThreadPulseMS() const
{
    using OrvenKit::ThreadGuard;
    // `Heartbeater` takes 0 as no pulse and falls back on the present time.
    return ThreadGuard::valid() ? ThreadGuard::sharedInstance()->lastMainThreadTimeStamp() : 0;
}

std::string NetShell::deviceId() const
{
    return WebGameProgressor::GetDeviceUniqueIdentifier();
}

std::string NetShell::userId() const
{
    return {};
}

LoginFlow* NetShell::loginFlow() const
{
    return nullptr;
}

void NetShell::ShowDebugTips(const std::string& text)
{
    SystemUI::ShowDebugTips(text);
}

int32_t NetShell::ShowWaitingUI()
{
    return SystemUI::ShowWaitingUI();
}

void NetShell::HideWaitingUI(int32_t token)
{
    SystemUI::HideWaitingUI(token);
}

void NetShell::PromptForAppUpdate()
{
    LoginFlow::DoApplicationNeedToUpdatePrompt();
}

void NetShell::SaveConnectSign(const std::string& sign)
{
    LoginPrefs::SaveConnectSign(sign);
}

void NetShell::SaveGuestBindingToken(const std::string& token, int32_t accountType, const std::string& ip, int32_t port)
{
    LoginPrefs::SaveGuestBindingToken(token, accountType, Launcher::ServerListDataHelper::IP2Address(ip, port));
}

void NetShell::DeleteGuestBindingToken()
{
    LoginPrefs::DeleteGuestBindingToken();
}

} // namespace TansyGame
