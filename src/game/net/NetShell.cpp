#include "game/net/NetShell.h"

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "game/shell/GameSceneManager.h"
#include "game/shell/loading/LevelLoadingState.h"
#include "kit/base/runtime/threads/ThreadGuard.h"

namespace TansyGame {

using namespace Engine;

namespace {

struct InstalledShell {
    std::unique_ptr<NetShell> shell = std::make_unique<NetShell>();
};

} // namespace

NetShell& NetShell::current()
{
    return *Service<InstalledShell>().shell;
}

void NetShell::Install(std::unique_ptr<NetShell> shell)
{
    Service<InstalledShell>().shell = std::move(shell);
}

GameStateId NetShell::curStateId() const
{
    return GameSceneManager::curStateId();
}

void NetShell::ChangeStateToLogin(bool logOutSDK)
{
    LevelLoadingState::ChangeStateToLogin(nullptr, true, logOutSDK);
}

int32_t NetShell::lastMainThreadPulseMS() const
{
    using OrvenKit::ThreadGuard;
    return ThreadGuard::valid() ? ThreadGuard::sharedInstance()->lastMainThreadTimeStamp() : 0;
}

std::string NetShell::deviceId() const
{
    // TODO(WebGameProgressor): GetDeviceUniqueIdentifier().
    return Application::profile().deviceId;
}

void NetShell::ShowTips(Text /*text*/, bool /*isLog*/)
{
    // TODO(CommonUtils): ShowTips(text.id[, *text.value], isLog).
}

void NetShell::ShowDebugTips(const std::string& /*text*/)
{
    // TODO(SystemUI): ShowDebugTips(text).
}

int32_t NetShell::ShowWaitingUI()
{
    // TODO(SystemUI): ShowWaitingUI().
    return 0;
}

void NetShell::HideWaitingUI(int32_t /*token*/)
{
    // TODO(SystemUI): HideWaitingUI(token).
}

bool NetShell::isConfirmWindowOpen() const
{
    // TODO(ConfirmWindow): whether WindowIDsStaticCache::GetWindow finds one.
    return false;
}

void NetShell::OpenConfirmWindow(Question /*question*/)
{
    // TODO(CommonUtils): OpenConfirmWindow with these texts, of the type YesOrNo, or Yes when question.no is 0.
}

void NetShell::CloseConfirmWindow()
{
    // TODO(CommonUtils): CloseOpenConfirmWindow().
}

void NetShell::PromptForAppUpdate()
{
    // TODO(LoginFlow): DoApplicationNeedToUpdatePrompt().
}

void NetShell::SaveConnectSign(const std::string& /*sign*/)
{
    // TODO(LoginFlow): SaveConnectSign(sign).
}

void NetShell::SaveGuestBindingToken(const std::string& /*token*/, int32_t /*accountType*/, const std::string& /*ip*/,
                                     int32_t /*port*/)
{
    // TODO(LoginFlow): SaveGuestBindingToken with the address ServerListDataHelper::IP2Address(ip, port).
}

void NetShell::DeleteGuestBindingToken()
{
    // TODO(LoginFlow): DeleteGuestBindingToken().
}

} // namespace TansyGame
