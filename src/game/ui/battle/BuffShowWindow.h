#pragma once

#include "engine/core/Delegate.h"
#include "game/ui/framework/UIWindow.h"

namespace TansyGame {

/// The day's buff of the player and debuff of the monsters, shown at the start of a daily challenge. The callback that
/// it is opened with runs when it closes, however it closes.
class BuffShowWindow final : public UIWindow {
    ENGINE_TYPE(BuffShowWindow, UIWindow);

public:
    static constexpr std::string_view kShownKey = "SETTING_KEY_ShOW_DAILYCHALLENGE_TIME";

protected:
    void OnBeforeOpen() override;
    void OnBeforeClose() override;

private:
    Ref<UIText> m_PlayerBuffName;
    Ref<UIText> m_PlayerBuffDesc;
    Ref<UIText> m_MonsterBuffName;
    Ref<UIText> m_MonsterBuffDesc;
    /// The label of the button that closes it, which says whether a fight follows.
    Ref<UIText> m_BtnCloseText;
    Delegate<> m_closeAction;
};

} // namespace TansyGame
