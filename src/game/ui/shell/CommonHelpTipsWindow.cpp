/*
 * Fills the title and the body from two text ids, passed as arguments 0 and 1.
 */
#include "game/ui/shell/CommonHelpTipsWindow.h"

#include "game/ui/UI.h"

namespace TansyGame {

ENGINE_REGISTER(CommonHelpTipsWindow)
{
    ENGINE_FIELDS(m_Title, m_Tips);
}

void CommonHelpTipsWindow::OnBeforeOpen()
{
    m_Title->SetTextById(GetArg<int32_t>(0));
    m_Tips->SetTextById(GetArg<int32_t>(1));
}

} // namespace TansyGame
