#pragma once

#include "engine/core/Event.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/runtime/refs/HandleRef.h"

#include <string_view>

namespace Engine {
class InputField;
}

namespace OrvenKit {
class Timer;
}

namespace TansyGame {

class BtnCost;

/// Chooses the player's name. The first name is free; every later one costs diamonds and waits for the cool-down since
/// the last one. A name must have the length that the game allows, a Chinese character counting twice, and no word of
/// the filter. The server's answer updates the player's record, and with it this window. Opened from the profile.
class RenameWindow final : public UIWindow {
    ENGINE_TYPE(RenameWindow, UIWindow);

public:
    /// The seconds left before a paid rename is allowed.
    static int32_t CoolDown();

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnBeforeClose() override;
    void OnDispose() override;

private:
    void Refresh();
    void ShowCoolDown();
    void ShowReady();
    void StopTimer();
    /// After the name: the cool-down, then the price.
    void PaidRename();
    /// Whether the typed name may be asked for; where not, the player is told why.
    bool IsNameFit();
    /// The typed name without the white space around it, as it is asked for.
    std::string TypedName() const;

    Ref<UIText> m_TxtDesc;
    Ref<Engine::InputField> m_InputName;
    Ref<Button> m_BtnOk;
    Ref<BtnCost> m_Cost;
    Ref<UIText> m_TxtTime;
    OrvenKit::HandleRef<OrvenKit::Timer> m_TimerRef;
    /// The seconds of cool-down that the line shows; 0 once it says a rename may be made.
    float m_shownLeft = 0;
};

} // namespace TansyGame
