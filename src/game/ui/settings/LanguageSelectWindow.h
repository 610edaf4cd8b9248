#pragma once

#include "game/ui/framework/UIWindow.h"

namespace TansyGame {

/// The languages of the player's region. Choosing another one asks first, then stores it and goes back to the
/// login, where every text is read again; a player who cancels keeps the language in use. Opened from the settings.
class LanguageSelectWindow final : public UIWindow {
    ENGINE_TYPE(LanguageSelectWindow, UIWindow);

protected:
    void OnBeforeOpen() override;

private:
    void ShowLanguages();
    void OnSwitchedOn(int32_t language);

    Ref<CommonList> m_LanguageList;
};

} // namespace TansyGame
