/*
 * Gives a result window's buttons their clicks, and closes a skill choice left over from the
 * battle as the result opens.
 */
#include "game/ui/battle/FightResultWayOut.h"

#include "game/net/NetShell.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleSkillWindow.h"

namespace TansyGame::FightResultWayOut {

void Wire(UIWindow& result, const Ref<Button>& close, const Ref<Button>& confirm, const Ref<Button>& rank)
{
    // The handlers hold the window by reference, so it must live as long as they can run.
    const auto leave = [&result] {
        result.Close();
        NetShell::current().ChangeState(GameStateId::Lobby);
    };
    UIExtension::OnClickSet(close, leave);
    UIExtension::OnClickSet(confirm, leave);
    UIExtension::OnClickSet(rank, [&result] { result.windowsManager()->Open(WindowIDsStatic::SkillSummaryWindow()); });
}

void MakeWay(const UIWindow& result)
{
    BattleSkillWindow::CloseForTheResult(result.windowsManager());
}

} // namespace TansyGame::FightResultWayOut
