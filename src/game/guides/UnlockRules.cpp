#include "game/guides/UnlockRules.h"

#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/StageMessages.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/tables/MainMaps.h"
#include "game/tables/MainMenu.h"
#include "game/tools/CommonUtils.h"

namespace TansyGame {

namespace {

constexpr int32_t kMenuNotice = 100023;

/// The stage that the last finished one opens, when it is opened by it and the player's level allows it.
Row<DBConfig::MainMaps> NewlyOpenedStage()
{
    const NetStage& stages = NetStage::sharedInstance();
    const auto& info = stages.stageMainInfo();
    if (!info || stages.historyFinishStageId == info->m_nowFinishStageId) {
        return nullptr;
    }
    const Row<DBConfig::MainMaps> next = DBConfig::MainMaps::Get(info->m_nowFinishStageId + 1);
    if (!next || next->UnlockId != info->m_nowFinishStageId) {
        return nullptr;
    }
    return NetPlayer::sharedInstance().playerData().level >= next->UnlockLevel ? next : nullptr;
}

} // namespace

bool StageUnlock::IsUnlock()
{
    return NewlyOpenedStage() != nullptr;
}

void StageUnlock::ShowUnlock()
{
    NetStage& stages = NetStage::sharedInstance();
    if (!stages.stageMainInfo()) {
        return;
    }
    const Row<DBConfig::MainMaps> next = DBConfig::MainMaps::Get(stages.stageMainInfo()->m_nowFinishStageId + 1);
    if (!next) {
        return;
    }
    WindowLink::Get().Open(WindowNames::StageUnlockWindow, next->id);
    stages.historyFinishStageId = stages.stageMainInfo()->m_nowFinishStageId;
}

bool PlayerLevelUnlock::IsUnlock()
{
    const PlayerData& player = NetPlayer::sharedInstance().playerData();
    return player.level < player.curLv;
}

void PlayerLevelUnlock::ShowUnlock()
{
    WindowLink::Get().Open(WindowNames::LevelUpWindow);
}

bool AutoShowNotice::IsUnlock()
{
    return isShow && UnlockManager::sharedInstance().GetSystemUnlockState(kMenuNotice);
}

void AutoShowNotice::ShowUnlock()
{
    isShow = false;
    // The board takes its title from the row, as when its button opens it.
    WindowLink::Get().Open(WindowNames::NoticeWindow, DBConfig::MainMenu::Get(kMenuNotice));
}

} // namespace TansyGame
