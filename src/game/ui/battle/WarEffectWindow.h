#pragma once

#include "game/ui/framework/UIWindow.h"

namespace TansyGame {

/// The war-game effects gained so far, with their counts; a tap on one shows what it does. In a battle it keeps the
/// battle paused while it is open.
class WarEffectWindow final : public UIWindow {
    ENGINE_TYPE(WarEffectWindow, UIWindow);

public:
    void ShowEffectInfo(Ref<Transform> target, int32_t effectId);

protected:
    void OnBeforeOpen() override;
    void OnBeforeClose() override;

private:
    Ref<CommonList> m_EffectList;
};

} // namespace TansyGame
