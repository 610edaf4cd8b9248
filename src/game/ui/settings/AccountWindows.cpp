/*
 * Holds four small windows around help texts and the player's account: a list of help sections,
 * the clearing of the player's data behind a typed code, the redeeming of a gift code, and the
 * binding of a guest to a real account. The first three work on their own, each set up again on
 * opening. Binding takes several steps: a button requests a token through NetReconnector, a
 * waiting display runs meanwhile, and a good answer closes the window and sends the player back to
 * the login.
 */
#include "game/ui/settings/AccountWindows.h"

#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/ui/controls/InputField.h"
#include "game/features/player/NetPlayer.h"
#include "game/login/LoginModes.h"
#include "game/login/services/AuthenticationHelper.h"
#include "game/messages/LoginMessages.h"
#include "game/net/NetShell.h"
#include "game/net/reconnect/NetReconnector.h"
#include "game/tables/Help.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/login/LoginWindow.h"
#include "kit/base/logging/LogFile.h"

#include <fmt/format.h>

namespace TansyGame {

namespace {

constexpr int32_t kTextTypeTheCode = 1000171;
constexpr int32_t kTextClearTitle = 1000181;
constexpr int32_t kTextClearContent = 1000182;
constexpr int32_t kTextWrongCode = 1000185;
constexpr int32_t kTextNoGiftCode = 1010134;
constexpr int32_t kLargestCode = 9999;
constexpr float kBindingWaitSeconds = 1;

/// The node of the path's first name at any depth, nearest first, and from there the rest of the path.
template <class T>
Ref<T> Under(Ref<Transform> root, std::string_view path)
{
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // The search goes level by level, so a match near the root wins over a deeper one; the root
    // itself is not tested. For "Middle/Btns/BtnYes" it looks for "Middle" and leaves
    // "Btns/BtnYes" to Find.
    std::vector<Ref<Transform>> level{root};
    while (!level.empty()) {
        std::vector<Ref<Transform>> next;
        for (const Ref<Transform>& node : level) {
            for (const Ref<Transform> child : node->children()) {
                if (child->sceneObject()->name() == first) {
                    const Ref<Transform> found =
                        slash == std::string_view::npos ? child : child->Find(path.substr(slash + 1));
                    // The first match decides: if the rest of the path is not below it, the result
                    // is null and no other node of that name is tried.
                    return found ? found->GetComponent<T>() : nullptr;
                }
                next.push_back(child);
            }
        }
        level = std::move(next);
    }
    return nullptr;
}

} // namespace

ENGINE_REGISTER(StatementWindow)
{
    ENGINE_FIELDS(m_list, m_title);
}

void StatementWindow::OnBeforeOpen()
{
    // The cells read m_dataList by index through the window, so it is filled completely before the
    // list is given its count. Without a help row it stays empty and the list shows no sections.
    m_dataList.clear();
    const Row<DBConfig::Help> row = DBConfig::Help::Get(GetArg<int32_t>(0));
    if (row) {
        for (const TArrayView<int32_t> section : row->Des) {
            // A section is a heading and its paragraph; anything else is no section.
            if (section.Length() == 2) {
                m_dataList.push_back({section[0], section[1]});
            }
        }
        m_title->SetTextById(row->Title);
    } else {
        m_title->SetText("");
    }
    m_list->SetListData(static_cast<int32_t>(m_dataList.size()), [this](int32_t index, Ref<Transform> cell) {
        const StatmentData& data = m_dataList.at(index);
        cell->Find("title")->GetComponent<UIText>()->SetTextById(data.title);
        cell->Find("bg/content")->GetComponent<UIText>()->SetTextById(data.content);
    });
}

ENGINE_REGISTER(ClearDataWindow)
{
    ENGINE_FIELDS(m_TxtCode, m_InputCode, m_BtnClearData, m_BtnClose);
}

void ClearDataWindow::OnAwake()
{
    UIExtension::OnClickSet(m_BtnClearData, {this, &ClearDataWindow::ClearData});
}

void ClearDataWindow::OnBeforeOpen()
{
    // Each opening draws a new code and empties the input, so a code typed earlier does not carry
    // over.
    m_Code = Random::Global().Range(0, kLargestCode + 1);
    // The code is shown with four digits, 42 as 0042, but ClearData compares numbers, so 42 typed
    // without the zeros matches too.
    m_TxtCode->SetText(DBConfig::Language::GetStringFormat(kTextTypeTheCode, fmt::format("{:04d}", m_Code)));
    m_InputCode->SetText("");
}

void ClearDataWindow::ClearData()
{
    const std::optional<int32_t> typed = Text::ParseInt32(Text::Trim(m_InputCode->text()));
    if (!typed) {
        return;
    }
    // A wrong code leaves m_Code as it is, so the player can try again with the code still on
    // show.
    if (*typed != m_Code) {
        CommonUtils::ShowTips(kTextWrongCode);
        return;
    }
    using DBConfig::Language;
    // A right code does not clear anything yet: the request is sent only from the callback that is
    // handed to the confirm window.
    CommonUtils::OpenConfirmWindow(Language::GetString(kTextClearTitle), Language::GetString(kTextClearContent),
                                   Language::GetString(UITexts::kOk), Language::GetString(UITexts::kCancel),
                                   [] { NetPlayer::sharedInstance().RequestClearData(); });
}

ENGINE_REGISTER(CodeWindow) {}

void CodeWindow::OnAwake()
{
    // This window registers no fields and finds its controls by node name, so renaming these nodes
    // in the layout breaks the lookup.
    m_codeInput = Under<InputField>(transform(), "Middle/InputField");
    m_yesBtn = Under<Button>(transform(), "Middle/Btns/BtnYes");
    UIExtension::OnClickSet(m_yesBtn, {this, &CodeWindow::Redeem});
}

void CodeWindow::OnAfterOpen()
{
    m_codeInput->SetText("");
}

void CodeWindow::Redeem()
{
    const std::string_view code = Text::Trim(m_codeInput->text());
    // The text is trimmed first, so an input of spaces alone counts as empty and no request is
    // sent.
    if (code.empty()) {
        CommonUtils::ShowTips(kTextNoGiftCode);
        return;
    }
    NetPlayer::sharedInstance().RequestUseActivationCode(code);
}

// -- Binding a guest -------------------------------------------------------------------------------------------------

namespace {

/// The mode that a node's name spells, in any case.
std::optional<LoginMode> ModeNamed(std::string_view name)
{
    const std::string wanted = Engine::Text::ToLower(name);
    for (const EnumEntry& entry : EnumEntries<LoginMode>()) {
        // Both sides are lowered, so the layout may write a mode's name in any case. A name that
        // spells no mode gives no value, and the caller then leaves that node alone.
        if (Engine::Text::ToLower(entry.name) == wanted) {
            return static_cast<LoginMode>(entry.value);
        }
    }
    return std::nullopt;
}

/// Whether a guest can bind to the mode's service here: the build offers it, and it is a real account.
bool CanBindTo(LoginMode mode)
{
    const AuthenticationType service = LoginModes::GetAuthenticationTypeFromLoginMode(mode);
    return (LoginWindow::GetSupportedLoginModeMask() & MaskOf(mode)) != 0 && service != AuthenticationType::Anonymous &&
           AuthenticationHelper::IsSupported(service);
}

} // namespace

ENGINE_REGISTER(SwitchAccountWindow)
{
    ENGINE_FIELDS(m_accountTypeGroup);
}

void SwitchAccountWindow::OnBeforeOpen()
{
    // Bound here and disposed in OnBeforeClose, so token answers reach the window only between
    // opening and closing.
    m_reg.Bind(this, &SwitchAccountWindow::OnBindTokenResult);
    for (const Ref<Transform> child : m_accountTypeGroup->children()) {
        const std::optional<LoginMode> mode = ModeNamed(child->sceneObject()->name());
        if (!mode) {
            continue;
        }
        const bool offered = CanBindTo(*mode);
        child->sceneObject()->SetActive(offered);
        if (const Ref<Button> button = child->GetComponent<Button>(); button && offered) {
            // The mode is copied into the callback, since the loop's own variable is gone by the
            // time the button is clicked.
            UIExtension::OnClickSet(button, [this, chosen = *mode] { RequestBinding(chosen); });
        }
    }
}

void SwitchAccountWindow::OnBeforeClose()
{
    StopWaiting();
    m_reg.Dispose();
}

void SwitchAccountWindow::RequestBinding(LoginMode mode)
{
    // Only a guest has something to bind; for other accounts, or without a reconnector, the click
    // does nothing.
    if (!NetReconnector::valid() || !NetReconnector::sharedInstance()->IsGuestAccount()) {
        return;
    }
    const auto accountType = static_cast<int32_t>(LoginModes::ConvertAccountTypeFromLoginMode(mode));
    const bool sent = NetReconnector::sharedInstance()->RequestGuestAccountBindingToken(accountType);
    ULogFile::sharedInstance().Log("RequestGuestAccountBindingToken( {0} ) -> {1}", accountType, sent);
    // A wait from an earlier click has to end before the new one starts, or its handle would be
    // overwritten and could no longer be stopped.
    StopWaiting();
    m_waitingUI = CommonUtils::StartWaiting(kBindingWaitSeconds);
}

void SwitchAccountWindow::OnBindTokenResult(const Msg::G2U_BindTokenResult& msg)
{
    StopWaiting();
    // The reconnector has kept the token; the next sign-in with that service uses it.
    if (msg.m_result == 0 && !msg.m_bindToken.empty()) {
        Close();
        NetShell::current().ChangeStateToLogin(true);
    }
}

void SwitchAccountWindow::StopWaiting()
{
    if (m_waitingUI != 0) {
        // 0 stands for no wait. The exchange hands over the handle and clears it in one step: with
        // 7 stored, 7 is stopped and 0 is left, so the call from OnBeforeClose after an answer has
        // nothing more to do.
        CommonUtils::StopWaiting(std::exchange(m_waitingUI, 0));
    }
}

} // namespace TansyGame
