/*
 * Drives the login screen: which groups of controls are visible, which login modes are offered,
 * and which server and account are reported when the player starts. On the first frame
 * ResetUIElements derives the visible groups from the stored mode and accounts, then
 * BindModeButtons connects the mode buttons. The window does not log in by itself; it raises
 * onLogin, onLoginAsGuest and onStartGame for its listeners. m_supportedLoginModeMask and m_mode
 * link these steps: clicks on mode buttons consult the mask, and the start event carries the mode.
 */
#include "game/ui/login/LoginWindow.h"

#include "engine/core/Text.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "game/login/LoginFlow.h"
#include "game/login/LoginModes.h"
#include "game/login/LoginPrefs.h"
#include "game/login/services/AuthenticationHelper.h"
#include "game/login/services/SocialPlatformsHelper.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/shell/GlobalEffectWindow.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "launcher/device/SoftID.h"
#include "launcher/servers/ServerListDataHelper.h"

#include <algorithm>

namespace TansyGame {

using Launcher::ServerListDataHelper;

namespace {

constexpr int32_t kTextAccountMissing = 1010102;
constexpr int32_t kTextNoNotice = 3300024;

constexpr std::string_view kModeButtons = "Bottom/Mode/";
constexpr std::string_view kGuestModeButtons = "GuestTips/Middle/Mode/";

/// The name of a mode's buttons.
std::string KeyOf(LoginMode mode)
{
    // A listed name wins. A mode without one uses its enum name in lower case, so Facebook would
    // lead to "Bottom/Mode/facebook".
    for (const auto& [listed, name] : LoginModes::LoginModeGUINameMapping) {
        if (listed == mode) {
            return std::string(name);
        }
    }
    return Engine::Text::ToLower(Engine::EnumName(mode));
}

std::vector<LoginMode> AllModes()
{
    std::vector<LoginMode> modes;
    for (const Engine::EnumEntry& entry : Engine::EnumEntries<LoginMode>()) {
        modes.push_back(static_cast<LoginMode>(entry.value));
    }
    return modes;
}

bool HasElement(LoginWindow::UIElement elements, LoginWindow::UIElement element)
{
    return (static_cast<int32_t>(elements) & static_cast<int32_t>(element)) != 0;
}

} // namespace

ENGINE_REGISTER(LoginWindow)
{
    ENGINE_FIELDS(m_dropDown, m_txtUser, m_versionText, m_guidText, m_btnNotice, m_btnCloseNotice, m_noticeNode,
                  m_txtNoticeContent, m_btnServerSelect, m_txtCurSelectServer, m_btnCloseServerList, m_serverListNode,
                  m_serverList, m_btnRefresh);
    type.Method("ResetUIElements", &LoginWindow::ResetUIElements);
    type.Property("mode", &LoginWindow::mode);
}

// Guest is offered everywhere. The build platform decides which services are considered, and
// SocialPlatformsHelper whether each of them gets its bit. Platforms without a case add no
// service.
int32_t LoginWindow::GetSupportedLoginModeMask()
{
    int32_t mask = MaskOf(LoginMode::Guest);
    const auto offer = [&mask](LoginMode mode, AuthenticationType service) {
        if (SocialPlatformsHelper::IsSupported(service)) {
            mask |= MaskOf(mode);
        }
    };
    switch (EngineUtils::buildPlatform()) {
    case BuildPlatform::iOS:
        offer(LoginMode::Apple, AuthenticationType::Apple);
        offer(LoginMode::AppleGameCenter, AuthenticationType::AppleGameCenter);
        offer(LoginMode::Facebook, AuthenticationType::Facebook);
        offer(LoginMode::Google, AuthenticationType::Google);
        break;
    case BuildPlatform::WebGL:
        offer(LoginMode::WeChat, AuthenticationType::WeChat);
        offer(LoginMode::WeChat_Brenn, AuthenticationType::WeChat_Brenn);
        offer(LoginMode::WeChat_Quess, AuthenticationType::WeChat_Quess);
        break;
    case BuildPlatform::Android:
        offer(LoginMode::GooglePlay, AuthenticationType::GooglePlay);
        offer(LoginMode::Facebook, AuthenticationType::Facebook);
        offer(LoginMode::Google, AuthenticationType::Google);
        break;
    default:
        break;
    }
    // The default mode is added in the editor, and where there is no social login at all, so that
    // there is a choice besides guest.
    if (EngineUtils::isEditor() || !AuthenticationHelper::HasAnySocialAuthSupported()) {
        mask |= MaskOf(LoginMode::Default);
    }
    return mask;
}

// An empty path means the window's own transform. Without a value for active the node is only
// looked up; with one it is also shown or hidden. The result is null if the path leads nowhere, so
// callers check it before use.
Ref<Transform> LoginWindow::GetOrActiveNode(std::string_view path, std::optional<bool> active) const
{
    Ref<Transform> node = transform();
    if (!path.empty()) {
        node = node->Find(path);
    }
    if (node && active) {
        node->sceneObject()->SetActive(*active);
    }
    return node;
}

// The mask selects the groups to touch, and activeElements says which of those are shown. With a
// mask of ServerList and StartButton and only StartButton active, the server list is hidden, the
// button appears and the other groups stay as they are.
void LoginWindow::SetUIElements(UIElement activeElements, UIElement mask)
{
    struct Group {
        UIElement element;
        std::initializer_list<std::string_view> nodes;
    };
    // These arrays are static constants, and the spans in the table below merely point into them.
    static constexpr std::string_view kServerList[] = {"EditorNode/ServerTitle", "EditorNode/Dropdown"};
    static constexpr std::string_view kAccount[] = {"EditorNode/User", "EditorNode/InputUser"};
    static constexpr std::string_view kMode[] = {"Bottom/Mode"};
    static constexpr std::string_view kGuestTips[] = {"GuestTips"};
    static constexpr std::string_view kStart[] = {"Bottom/BtnEnterGame"};
    const std::pair<UIElement, std::span<const std::string_view>> groups[] = {
        {UIElement::ServerList, kServerList}, {UIElement::AccountInputField, kAccount}, {UIElement::LoginMode, kMode},
        {UIElement::GuestTips, kGuestTips},   {UIElement::StartButton, kStart},
    };
    for (const auto& [element, nodes] : groups) {
        if (!HasElement(mask, element)) {
            continue;
        }
        const bool isShown = HasElement(activeElements, element);
        for (const std::string_view node : nodes) {
            GetOrActiveNode(node, isShown);
        }
        // The dropdown and the account field are filled only when their group is shown, so each
        // showing picks up the stored values again.
        if (isShown && element == UIElement::ServerList) {
            SetupUI_IPAddressDropDown();
        }
        if (isShown && element == UIElement::AccountInputField) {
            SetupUI_UserId();
        }
    }
}

// Decides the visible groups from what was stored at an earlier login. A remembered account leads
// straight to the start button; without one the player has to choose a mode or type a name.
void LoginWindow::ResetUIElements()
{
    const int32_t supported = GetSupportedLoginModeMask();
    const std::optional<LoginMode> stored = Engine::ParseEnum<LoginMode>(LoginPrefs::GetLoginMode());
    std::string account;
    const bool hasAccount = LoginPrefs::TryGetLoginAccountFromPrefs(account, {}, false);
    const bool hasGuest = LoginPrefs::TryGetLoginAccountFromPrefs(account, {}, true);

    UIElement groups = UIElement::LoginMode;
    // The default mode needs a typed account, so a guest account does not count here. For the
    // other modes either kind is enough. A stored text that is no known mode leaves just the mode
    // buttons.
    if (stored == LoginMode::Default) {
        groups = hasAccount ? UIElement::StartButton : UIElement::AccountInputField | UIElement::LoginMode;
    } else if (stored) {
        groups = hasAccount || hasGuest ? UIElement::StartButton : UIElement::LoginMode;
    }
    // The manual server choice is for debugging and the editor, and appears only while no server
    // list is ready.
    if ((UDebug::enabled() || EngineUtils::isEditor()) && !ServerListDataHelper::isReady()) {
        groups = groups | UIElement::ServerList;
    }
    // Passing All as the mask also hides the groups that were not chosen, so nothing remains from
    // an earlier state.
    SetUIElements(groups, UIElement::All);

    for (const LoginMode mode : AllModes()) {
        const bool isOffered = (supported & MaskOf(mode)) != 0;
        // The mode buttons exist in two places, the main panel and the guest tips, and both must
        // offer the same modes.
        GetOrActiveNode(std::string(kModeButtons) + KeyOf(mode), isOffered);
        GetOrActiveNode(std::string(kGuestModeButtons) + KeyOf(mode), isOffered);
    }
    m_supportedLoginModeMask = supported;
    m_mode = stored.value_or(LoginMode::Default);
}

void LoginWindow::BindModeButtons()
{
    for (const LoginMode mode : AllModes()) {
        const std::string key = KeyOf(mode);
        // A mode without a button in the main panel is skipped altogether, including its button in
        // the guest tips.
        const Ref<Transform> node = GetOrActiveNode(std::string(kModeButtons) + key);
        if (!node) {
            continue;
        }
        const auto bind = [this, &key](Ref<Transform> button) {
            std::optional<LoginMode> parsed;
            for (const LoginMode candidate : AllModes()) {
                // The key is matched back to a mode by enum name, ignoring case. A mapped name
                // therefore binds the mode whose enum name it equals, and one that equals none
                // leaves the button unbound.
                if (Engine::Text::EqualsIgnoreCase(Engine::EnumName(candidate), key)) {
                    parsed = candidate;
                }
            }
            const Ref<Button> control = button ? button->GetComponent<Button>() : nullptr;
            if (!parsed || !control) {
                return;
            }
            const LoginMode mode = *parsed;
            // The handler outlives this loop, so it copies the mode instead of using key, which
            // bind holds by reference.
            UIExtension::OnClickSet(control, [this, mode] {
                // The mask is read at the click, not at binding, so a later ResetUIElements takes
                // effect without new handlers. A mode that is not offered is raised as Default.
                const bool isOffered = (m_supportedLoginModeMask & MaskOf(mode)) != 0;
                onLogin.Raise(Ref<LoginWindow>(this), isOffered ? mode : LoginMode::Default);
            });
        };
        bind(node);
        bind(GetOrActiveNode(std::string(kGuestModeButtons) + key));
    }
}

void LoginWindow::ResetUserId()
{
    m_userId.clear();
    if (m_txtUser) {
        m_txtUser->SetText({});
    }
}

void LoginWindow::ShowServerNote(std::string_view text)
{
    if (m_noticeNode) {
        // An empty text hides the panel, so this method also serves to take a notice away.
        m_noticeNode->SetActive(!text.empty());
        m_txtNoticeContent->SetText(text);
    }
}

// Opens the view first and then looks for the text node. The result tells whether that node
// exists, not whether it had a label to write to.
bool LoginWindow::ShowGuestID(std::string_view text)
{
    GetOrActiveNode("GuestIDView", true);
    const Ref<Transform> tips = GetOrActiveNode("GuestIDView/Middle/_bgTip/Tips");
    if (!tips) {
        return false;
    }
    if (const Ref<Label> label = tips->GetComponent<Label>()) {
        label->SetText(text);
    }
    return true;
}

// Looks for the server in the server list first and in the dropdown second. The outputs start with
// the default address, so they are usable even when an empty string is returned because the
// dropdown offers nothing.
std::string LoginWindow::GetIPPortFromUI(std::string& ip, int32_t& port, bool savePrefs) const
{
    ip = LoginPrefs::Default_Login_IP();
    port = LoginPrefs::Default_Login_Port;
    std::string serverName;
    Shared<Launcher::ServerInfo> server;
    if (ServerListDataHelper::isReady()) {
        ULogFile::sharedInstance().Log("LoginWindow.GetIPPortFromUI from server list data.");
        const Ref<ServerListDataHelper> list = ServerListDataHelper::sharedInstance();
        if (list->TryGetCurrentServerName(serverName)) {
            server = list->GetServerInfo(serverName);
        }
    }
    if (server) {
        ip = server->ip;
        port = server->port;
        // Only a server from the list is remembered; an address taken from the dropdown is not
        // saved here.
        if (savePrefs) {
            LoginPrefs::SaveLoginIPAddressToPrefs(ip, port);
        }
    } else {
        ULogFile::sharedInstance().LogError("LoginWindow.GetIPPortFromUI fail: no server list data.");
        if (!m_dropDown || m_dropDown->options().empty()) {
            return {};
        }
        const std::string& caption = m_dropDown->options()[static_cast<size_t>(m_dropDown->value())];
        if (caption.empty()) {
            return {};
        }
        LoginPrefs::ParseIPPortFromUIOptionText(caption, ip, port);
    }
    // A port below 1 is left out: "host" with 8080 gives "host:8080", and with 0 just "host".
    return port < 1 ? ip : StringUtils::Format("{0}:{1}", ip, port);
}

void LoginWindow::SetupUI_IPAddressDropDown()
{
    if (!m_dropDown) {
        return;
    }
    const LoginServerIPAddress remembered = LoginPrefs::GetLoginIPAddressFromPrefs();
    const Shared<Launcher::ServerList> list = ServerListDataHelper::sharedInstance()->data();
    if (list && !list->serverList.empty()) {
        // Sorting works on a copy, so the shared list keeps its order. The stable sort leaves
        // servers that compare equal in their listed order.
        auto servers = list->serverList;
        std::ranges::stable_sort(servers, [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
        std::vector<std::string> options;
        for (const auto& server : servers) {
            // ParseIPPortFromUIOptionText later reads the address back out of this text, so its
            // layout of name, address and port must fit that parser.
            options.push_back(StringUtils::Format("{0}:{1}:{2}", Engine::Text::Substring16(server->name, 0, 2),
                                                  server->ip, server->port));
        }
        m_dropDown->SetOptions(std::move(options));
    }
    // The options are read back from the control, so entries it already had are searched too when
    // the server list is empty. Without a match the selection stays as it is.
    const std::vector<std::string>& options = m_dropDown->options();
    for (size_t i = 0; i < options.size(); ++i) {
        std::string ip;
        int32_t port = 0;
        if (LoginPrefs::ParseIPPortFromUIOptionText(options[i], ip, port) && ip == remembered.ip &&
            port == remembered.port) {
            m_dropDown->SetValueSilently(static_cast<int32_t>(i));
            return;
        }
    }
}

void LoginWindow::SetupUI_UserId()
{
    if (!m_txtUser) {
        return;
    }
    // Emptied first, so that no earlier text remains when no account is stored.
    m_txtUser->SetText({});
    std::string account;
    if (LoginPrefs::TryGetLoginAccountFromPrefs(account, {}, false)) {
        m_txtUser->SetText(account);
    }
}

// Returns the name without surrounding blanks. An empty one brings up a tip and makes the field
// and its parent visible again; the caller still receives the empty string.
std::string LoginWindow::CheckUI_UseName()
{
    const std::string name(Engine::Text::Trim(m_txtUser->text()));
    if (name.empty()) {
        CommonUtils::ShowTips(kTextAccountMissing);
        m_txtUser->sceneObject()->SetActive(true);
        if (const Ref<Transform> parent = m_txtUser->transform()->parent()) {
            parent->sceneObject()->SetActive(true);
        }
    }
    return name;
}

// Collects account and server, keeps them in the members and raises onStartGame with both. The
// address is also saved if it came from the server list.
void LoginWindow::OnClickStartGame()
{
    std::string account;
    // The name is checked only while the field is visible. When the start button is shown for a
    // remembered account, the result goes out with an empty account.
    if (m_txtUser && m_txtUser->sceneObject()->activeInHierarchy()) {
        account = CheckUI_UseName();
    }
    std::string ip;
    int32_t port = 0;
    GetIPPortFromUI(ip, port, true);
    m_serverIp = ip;
    m_userId = account;
    m_serverPort = port;
    if (!account.empty()) {
        GetOrActiveNode("EditorNode/InputUser", false);
        GetOrActiveNode("EditorNode/User", false);
    }
    if (onStartGame) {
        onStartGame.Raise(
            Result{.mode = m_mode, .account = m_userId, .serverIp = m_serverIp, .serverPort = m_serverPort});
    }
}

void LoginWindow::ShowMetaInfo()
{
    if (m_guidText) {
        m_guidText->SetText(SoftID::id());
        // The id is written to its label, but the label is kept hidden.
        m_guidText->sceneObject()->SetActive(false);
    }
    if (!m_versionText) {
        return;
    }
    // The line that the settings show too, in the player's language.
    m_versionText->SetText(DBConfig::Language::GetStringFormat(UITexts::kVersion, LoginFlow::fullVersion()));
}

void LoginWindow::InitNotice()
{
    UIExtension::OnClickSet(m_btnNotice, {this, &LoginWindow::OnClickNotice});
    UIExtension::OnClickSet(m_btnCloseNotice, [this] { m_noticeNode->SetActive(false); });
}

void LoginWindow::OnClickNotice()
{
    std::string note;
    // A failed lookup is logged and goes no further; if the note is still empty, the default text
    // is shown.
    try {
        ServerListDataHelper::sharedInstance()->TryGetCurrentServerNote(note);
    } catch (const std::exception& e) {
        ULogFile::sharedInstance().LogException(e);
    }
    // A server without a notice still gets its panel, which says so until the player closes it.
    ShowServerNote(note.empty() ? DBConfig::Language::GetString(kTextNoNotice) : note);
}

void LoginWindow::OnAwake()
{
    WhileAlive(ServerListDataHelper::onPingFinished().Subscribe(this, &LoginWindow::OnGameServerPingFinished));
    ShowMetaInfo();
    if (const Ref<Transform> start = GetOrActiveNode("Bottom/BtnEnterGame")) {
        UIExtension::OnClickSet(start->GetComponent<Button>(), {this, &LoginWindow::OnClickStartGame});
    }
    BindButton("GuestTips/Middle/agree", [this] {
        // An exception from a listener is caught, so the tips are hidden whatever the listener
        // did. The guest id view below follows the same pattern.
        try {
            onLoginAsGuest.Raise(Ref<LoginWindow>(this));
        } catch (const std::exception& e) {
            ULogFile::sharedInstance().LogException(e);
        }
        GetOrActiveNode("GuestTips", false);
    });
    BindButton("GuestTips/Middle/close", [this] { GetOrActiveNode("GuestTips", false); });
    BindButton("GuestIDView/Middle/agree", [this] {
        try {
            onGuestIDViewClose.Raise();
        } catch (const std::exception& e) {
            ULogFile::sharedInstance().LogException(e);
        }
        GetOrActiveNode("GuestIDView", false);
    });
    WindowIDsStaticCache::TryGetOrOpenWindow<GlobalEffectWindow>();
}

void LoginWindow::BindButton(std::string_view path, Delegate<> onClick) const
{
    // A path that is not in the layout is passed over without binding.
    if (const Ref<Transform> node = GetOrActiveNode(path)) {
        UIExtension::OnClickSet(node->GetComponent<Button>(), std::move(onClick));
    }
}

void LoginWindow::OnFirstFrame()
{
    // The mask is set before the mode buttons get their handlers, so the first click already finds
    // the supported modes.
    ResetUIElements();
    BindModeButtons();
}

void LoginWindow::OnBeforeOpen()
{
    InitNotice();
    InitServer();
}

void LoginWindow::OnBeforeClose()
{
    // Listeners for the start are dropped at each close and must subscribe again for the next
    // opening, whereas those of onLogin stay until the window is disposed of.
    onStartGame.Clear();
}

void LoginWindow::OnDispose()
{
    onLogin.Clear();
    onStartGame.Clear();
}

} // namespace TansyGame
