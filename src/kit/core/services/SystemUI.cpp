#include "kit/core/services/SystemUI.h"

#include "engine/core/Service.h"
#include "kit/base/logging/LogFile.h"

namespace OrvenKit::SystemUI {

Hooks& hooks()
{
    return Service<Hooks>();
}

int32_t ShowWaitingUI(float waitTime)
{
    int32_t token = 0;
    if (hooks().startWaiting) {
        Utils::PCall([&] { token = hooks().startWaiting(waitTime); });
    }
    return token;
}

bool HideWaitingUI(int32_t& token)
{
    if (token < 1) {
        return false;
    }
    const int32_t ending = std::exchange(token, 0);
    bool isStopped = false;
    if (hooks().stopWaiting) {
        Utils::PCall([&] { isStopped = hooks().stopWaiting(ending); });
    }
    return isStopped;
}

void ShowDebugTips(std::string_view text)
{
    if (hooks().showDebugTips) {
        Utils::PCall([&] { hooks().showDebugTips(text); });
    }
}

} // namespace OrvenKit::SystemUI
