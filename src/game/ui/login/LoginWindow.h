#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/login/LoginContext.h"
#include "game/login/LoginScreen.h"
#include "game/ui/framework/UIWindow.h"

#include <optional>
#include <string>

namespace Engine {
class Dropdown;
class Label;
} // namespace Engine

namespace Launcher {
struct ServerInfo;
}

namespace TansyGame {

/// The first screen: the ways to log in, the start button, the choice of the server and its notice. It only raises
/// events. The login state and its flow answer them, and switch the window's groups of elements on and off.
class LoginWindow final : public UIWindow, public LoginScreen {
    ENGINE_TYPE(LoginWindow, UIWindow);

public:
    using UIElement = LoginScreen::UIElement;

    /// What the start button asks for.
    struct Result {
        LoginMode mode = LoginMode::Default;
        std::string account;
        std::string serverIp;
        int32_t serverPort = 0;
    };

    /// The modes that this platform offers; see MaskOf.
    static int32_t GetSupportedLoginModeMask();

    void SetUIElements(UIElement activeElements, UIElement mask) override;
    void ResetUIElements() override;

    /// The mode that the start button uses.
    LoginMode mode() const { return m_mode; }
    void SetLoginMode(LoginMode mode) { m_mode = mode; }
    void ResetUserId();

    void ShowServerNote(std::string_view text) override;
    bool ShowGuestID(std::string_view text);
    std::string GetIPPortFromUI(std::string& ip, int32_t& port, bool savePrefs = false) const override;

    /// The player has agreed to the terms for guests.
    Event<Ref<LoginWindow>> onLoginAsGuest;
    Event<Ref<LoginWindow>, LoginMode> onLogin;
    Event<const Result&> onStartGame;
    Event<> onGuestIDViewClose;

protected:
    void OnAwake() override;
    void OnFirstFrame() override;
    void OnBeforeOpen() override;
    void OnBeforeClose() override;
    void OnDispose() override;

private:
    /// Null when there is no such node.
    Ref<Transform> GetOrActiveNode(std::string_view path, std::optional<bool> active = {}) const;
    void BindButton(std::string_view path, Delegate<> onClick) const;
    void BindModeButtons();
    void ShowMetaInfo();
    void InitNotice();
    void OnClickNotice();
    void OnClickStartGame();
    std::string CheckUI_UseName();
    void SetupUI_UserId();
    void SetupUI_IPAddressDropDown();

    // In LoginWindowServers.cpp.
    void InitServer();
    void ShowCurrentServer();
    void SetServerName(std::string_view serverName);
    void SetServerList();
    void ShowServer(Ref<Transform> cell, const Shared<Launcher::ServerInfo>& server, bool isCurrent);
    static void SetServerPingStatus(Ref<Transform> serverNode, const Launcher::ServerInfo& serverInfo);
    void OnClickRefresh();
    void OnGameServerPingFinished(Shared<Launcher::ServerInfo> serverInfo);
    Routine AsyncGetServerList(void (LoginWindow::*callback)());
    Routine AsyncGetServerPing(void (LoginWindow::*callback)());

    Ref<Dropdown> m_dropDown;
    Ref<InputField> m_txtUser;
    Ref<Label> m_versionText;
    Ref<Label> m_guidText;
    Ref<Button> m_btnNotice;
    Ref<Button> m_btnCloseNotice;
    Ref<SceneObject> m_noticeNode;
    Ref<UIText> m_txtNoticeContent;
    Ref<Button> m_btnServerSelect;
    Ref<UIText> m_txtCurSelectServer;
    Ref<Button> m_btnCloseServerList;
    Ref<SceneObject> m_serverListNode;
    Ref<CommonList> m_serverList;
    Ref<Button> m_btnRefresh;

    std::string m_userId;
    std::string m_serverIp;
    int32_t m_serverPort = 20000;
    int32_t m_supportedLoginModeMask = 0;
    LoginMode m_mode = LoginMode::Default;
    RoutineHandle m_pingRoutine;
};

} // namespace TansyGame
