/*
 * Shows a newly opened feature and, on the close button, flies a copy of its icon to the feature's
 * menu button. OnBeforeOpen prepares the copy, DoFlyAnima moves it, and the end of the movement
 * updates the button and closes the window. Closing then asks UnlockManager for a further check.
 */
#include "game/ui/lobby/UnlockWindow.h"

#include "engine/animation/Tween.h"
#include "game/features/activities/NetCompetition.h"
#include "game/guides/UnlockManager.h"
#include "game/tables/Competition.h"
#include "game/tables/MainMenu.h"
#include "game/tools/SFX.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/MenuComponent.h"

namespace TansyGame {

ENGINE_REGISTER(UnlockWindow)
{
    ENGINE_FIELDS(m_MenuName, m_MenuIcon, m_BtnClose, m_RootNode);
}

std::string UnlockWindow::GetMenuIcon(const Row<DBConfig::MainMenu>& row)
{
    if (row->SpCond == kSpCompetition && NetCompetition::valid()) {
        const int32_t cid = NetCompetition::sharedInstance().GetCompetitionCid(row->SpValue);
        if (const Row<DBConfig::Competition> competition = DBConfig::Competition::Get(cid)) {
            return std::string(competition->Icon);
        }
    }
    return std::string(row->Icon);
}

void UnlockWindow::OnBeforeOpen()
{
    m_RootNode->sceneObject()->SetActive(true);
    const Row<DBConfig::MainMenu> row = GetArg<Row<DBConfig::MainMenu>>(0);
    m_Target = GetArg<Ref<MenuComponent>>(1);
    if (!row) {
        return;
    }
    m_MenuName->SetTextById(row->Name);
    CommonUtils::SetSpriteByConfigPath(m_MenuIcon, GetMenuIcon(row));
    if (!m_FlyIcon) {
        // The copy is made once and reused by later openings, which is why its position and sprite
        // are renewed below.
        m_FlyIcon = m_MenuIcon->sceneObject()->CloneUnder(nullptr)->GetComponent<Image>();
    }
    m_FlyIcon->sceneObject()->SetActive(false);
    m_FlyIcon->transform()->SetParent(transform(), KeepWorld::No);
    m_FlyIcon->transform()->SetPosition(m_MenuIcon->transform()->position());
    m_FlyIcon->SetSprite(m_MenuIcon->sprite());
    UIExtension::OnClickSet(m_BtnClose, {this, &UnlockWindow::DoFlyAnima});
}

void UnlockWindow::DoFlyAnima()
{
    SFX::PostUI("newsystem");
    m_FlyIcon->sceneObject()->SetActive(true);
    m_RootNode->sceneObject()->SetActive(false);
    // The local copy ties the animation to this opening's button, even if m_Target changes
    // meanwhile.
    const Ref<MenuComponent> target = m_Target;
    // Without a button the icon moves to its own position: the 0.3-second tween still runs, and
    // its completion still closes the window.
    const Vector3 end = target ? target->transform()->position() : m_FlyIcon->transform()->position();
    Tween::Move(m_FlyIcon->transform(), end, 0.3F).OnComplete([this, target] {
        m_FlyIcon->sceneObject()->SetActive(false);
        if (target) {
            target->SetLockState(true);
        }
        Close();
    });
}

void UnlockWindow::OnAfterClose()
{
    if (UnlockManager::valid()) {
        UnlockManager::sharedInstance().CheckSystemUnlock();
    }
}

} // namespace TansyGame
