/*
 * Shows the regions on offer as a list of toggles and remembers the id of the last one switched
 * on. Nothing is sent while the player is picking; both buttons run Apply, which sends a changed
 * choice and closes. The filtered rows are kept in a member because the cells look them up by
 * index.
 */
#include "game/ui/settings/RegionSelectWindow.h"

#include "game/features/player/NetHead.h"
#include "game/tables/system/WorldZone.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/LoopList.h"

namespace TansyGame {

namespace {

constexpr int32_t kOffered = 1;

} // namespace

ENGINE_REGISTER(RegionSelectWindow)
{
    ENGINE_FIELDS(m_close, m_confirm, m_list);
}

void RegionSelectWindow::OnAwake()
{
    UIWindow::OnAwake();
    UIExtension::OnClickSet(m_close, {this, &RegionSelectWindow::Apply});
    UIExtension::OnClickSet(m_confirm, {this, &RegionSelectWindow::Apply});
}

void RegionSelectWindow::OnBeforeOpen()
{
    UIWindow::OnBeforeOpen();
    // Forgets the pick of an earlier opening, so that closing without a new one sends nothing.
    m_selectedId = 0;
    m_cfgList.clear();
    for (const Row<DBConfig::WorldZone>& row : DBConfig::WorldZone::All()) {
        if (row->Show == kOffered) {
            m_cfgList.push_back(row);
        }
    }
    const Ref<ToggleGroup> group = m_list->GetComponent<ToggleGroup>();
    m_list->SetListData(static_cast<int32_t>(m_cfgList.size()), [this, group](int32_t index, Ref<Transform> cell) {
        const Row<DBConfig::WorldZone> row = m_cfgList.at(static_cast<size_t>(index));
        cell->Find("name")->GetComponent<UIText>()->SetTextById(row->Name);
        CommonUtils::SetSpriteByConfigPath(cell->Find("icon")->GetComponent<Image>(), row->Icon);
        const Ref<Toggle> toggle = cell->GetComponent<Toggle>();
        // The group lets one toggle be on at a time. Without it several may look chosen, and the
        // last one switched on is what counts.
        if (group) {
            toggle->SetGroup(group);
        }
        toggle->SetOnSilently(false);
        // The handler keeps the id itself, not the row or the index, so it does not depend on the
        // list later.
        const int32_t id = row->id;
        UIExtension::OnValueChangeSet(toggle, [this, id](bool isOn) {
            if (isOn) {
                m_selectedId = id;
            }
        });
    });
}

void RegionSelectWindow::Apply()
{
    NetHead& heads = NetHead::sharedInstance();
    // With flag 5 shown, picking 5 or nothing sends no request, and picking 7 sends 7.
    if (m_selectedId > 0 && m_selectedId != heads.flagId()) {
        heads.RequestSetFlag(m_selectedId);
    }
    // The window does not wait for the answer to the request.
    Close();
}

} // namespace TansyGame
