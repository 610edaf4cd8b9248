#include "game/ui/arena/ArenaRewardWindows.h"

#include "game/features/social/NetArena.h"
#include "game/messages/ArenaMessages.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/arena/ArenaWidgets.h"

namespace TansyGame {

// -- The history -----------------------------------------------------------------------------------------------------

ENGINE_REGISTER(ArenaRecordsWindow)
{
    ENGINE_FIELDS(m_close, m_records, m_emptyNode);
}

void ArenaRecordsWindow::OnAwake()
{
    UIExtension::OnClickSet(m_close, {this, &UIWindow::Close});
}

void ArenaRecordsWindow::OnAfterOpen()
{
    const NetArena::Records records = NetArena::sharedInstance().records();
    m_emptyNode->SetActive(records.Count() == 0);
    m_records->SetListData<ArenaRecordsConponent>(
        records.Count(), [records](int32_t i, ArenaRecordsConponent& row) { row.ShowUI(*records[i]); });
}

} // namespace TansyGame
