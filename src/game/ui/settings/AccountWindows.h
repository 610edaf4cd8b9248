#pragma once

#include "game/login/LoginMode.h"
#include "game/net/NetMessageReg.h"
#include "game/ui/framework/UIWindow.h"

#include <vector>

namespace Engine {
class InputField;
}

namespace TansyGame {

namespace Msg {
struct G2U_BindTokenResult;
}

/// A help page: a title, and headed paragraphs from a row of the help table, whose id is the first argument. Opened
/// by the help buttons of other windows.
class StatementWindow final : public UIWindow {
    ENGINE_TYPE(StatementWindow, UIWindow);

public:
    /// Two text ids.
    struct StatmentData {
        int32_t title = 0;
        int32_t content = 0;
    };

protected:
    void OnBeforeOpen() override;

private:
    Ref<CommonList> m_list;
    Ref<UIText> m_title;
    std::vector<StatmentData> m_dataList;
};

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
};

/// Offers a guest to bind the guest's account to a social one: a button for each sign-in service of this build. When
/// the server grants a binding token the game goes back to the login, where signing in with that service keeps the
/// guest's progress. Opened for guests only.
class SwitchAccountWindow final : public UIWindow {
    ENGINE_TYPE(SwitchAccountWindow, UIWindow);

protected:
    void OnBeforeOpen() override;
    void OnBeforeClose() override;

private:
    void RequestBinding(LoginMode mode);
    void OnBindTokenResult(const Msg::G2U_BindTokenResult& msg);
    void StopWaiting();

    Ref<Transform> m_accountTypeGroup;
    NetMessageReg m_reg;
    int32_t m_waitingUI = 0;
};

} // namespace TansyGame
