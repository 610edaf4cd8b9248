#include "game/ui/shell/ConfirmWindow.h"

#include "game/ui/UI.h"

namespace TansyGame {

ENGINE_REGISTER(ConfirmWindow)
{
    ENGINE_FIELDS(m_Title, m_TipsContent, m_BtnYes, m_BtnYesText, m_BtnNo, m_BtnNoText);
}

void ConfirmWindow::OnBeforeOpen()
{
    const auto [title, content, yes, no] = GetArg<Texts>(0);
    m_Title->SetText(title);
    m_TipsContent->SetText(content);
    m_BtnYesText->SetText(yes);
    m_BtnNoText->SetText(no);
    m_BtnNo->sceneObject()->SetActive(GetArg(3, ConfirmType::Yes) == ConfirmType::YesOrNo);
    UIExtension::OnClickSet(m_BtnYes, [this] { Answer(GetArg<Delegate<>>(1)); });
    UIExtension::OnClickSet(m_BtnNo, [this] { Answer(GetArg<Delegate<>>(2)); });
}

void ConfirmWindow::Answer(const Delegate<>& action)
{
    // A second tap while the window fades is no second answer.
    if (IsOpen()) {
        // Closing comes first, so that the action may ask another question.
        Close();
        action();
    }
}

} // namespace TansyGame
