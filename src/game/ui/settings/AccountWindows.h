#pragma once

#include "game/ui/framework/UIWindow.h"

namespace Engine {
class InputField;
}

namespace TansyGame {

/// Deletes the player's data on the server, once the player has typed the four digits that it shows and said yes.
/// The digits are drawn anew at every opening. Opened from the settings.
class ClearDataWindow final : public UIWindow {
    ENGINE_TYPE(ClearDataWindow, UIWindow);

public:
    int32_t code() const { return m_Code; }

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;

private:
    void ClearData();

    Ref<UIText> m_TxtCode;
    Ref<InputField> m_InputCode;
    Ref<Button> m_BtnClearData;
    Ref<Button> m_BtnClose;
    int32_t m_Code = 0;
};

/// Sends a gift code. The player's manager tells the result and closes this window when the code was good. Opened
/// from the settings.
class CodeWindow final : public UIWindow {
    ENGINE_TYPE(CodeWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnAfterOpen() override;

private:
    void Redeem();

    Ref<InputField> m_codeInput;
    Ref<Button> m_yesBtn;
    Ref<Button> m_noBtn;
};

} // namespace TansyGame
