/*
 * Fills the stage announcement from the id it was opened with and, on closing, runs the unlock
 * check before queuing the stage-success push.
 */
#include "game/ui/lobby/StageUnlockWindow.h"

#include "game/guides/ADPushManager.h"
#include "game/guides/UnlockManager.h"
#include "game/tables/MainMaps.h"
#include "game/tools/SFX.h"
#include "game/ui/UI.h"

namespace TansyGame {

ENGINE_REGISTER(StageUnlockWindow)
{
    ENGINE_FIELDS(m_MapDesc, m_StageIcon);
}

void StageUnlockWindow::OnBeforeOpen()
{
    SFX::PostUI("newsystem");
    // An id without a row leaves the text and picture unchanged; the sound has been posted by
    // then.
    if (const Row<DBConfig::MainMaps> stage = DBConfig::MainMaps::Get(GetArg<int32_t>(0))) {
        m_MapDesc->SetTextById(stage->Des);
        CommonUtils::SetSpriteByConfigPath(m_StageIcon, stage->Icon);
    }
}

void StageUnlockWindow::OnBeforeClose()
{
    if (UnlockManager::valid()) {
        UnlockManager::sharedInstance().CheckSystemUnlock();
    }
    ADPushManager::sharedInstance().ADPush(ADPushType::MainStageSuccess);
}

} // namespace TansyGame
