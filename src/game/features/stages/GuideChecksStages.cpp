/*
 * Answers unlock and guide questions from the main stage progress, and starts the new player's
 * first battle. The progress has two marks: m_nowFinishStageId is the last finished stage, and
 * historyFinishStageId is the one whose follow-up was already announced. A difference between them
 * makes a new stage worth announcing, and ShowUnlock levels them again.
 */
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/BattleCache.h"
#include "game/features/stages/CommonUtilsBattle.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/GuideSystem.h"
#include "game/guides/UnlockManager.h"
#include "game/guides/UnlockRules.h"
#include "game/messages/StageMessages.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/tables/MainMaps.h"
#include "kit/base/logging/LogFile.h"

// What the unlocks and the guides ask of the stages.
namespace TansyGame {

using namespace OrvenKit;

namespace {

/// The stage that the last finished one opens, when it is opened by it and the player's level allows it.
Row<DBConfig::MainMaps> NewlyOpenedStage()
{
    const NetStage& stages = NetStage::sharedInstance();
    const auto& info = stages.stageMainInfo();
    if (!info || stages.historyFinishStageId == info->m_nowFinishStageId) {
        return nullptr;
    }
    // With 4 in the history and 5 finished, row 6 is looked up. It counts only if its UnlockId is
    // 5 and the player has reached its UnlockLevel.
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
    // From here IsUnlock answers false until another stage is finished, so the window is not
    // offered twice.
    stages.historyFinishStageId = stages.stageMainInfo()->m_nowFinishStageId;
}

bool UnlockManager::CheckMainStage(int32_t target) const
{
    // Compares with the announced mark, so a stage just finished may not count until ShowUnlock
    // has run.
    return NetStage::sharedInstance().historyFinishStageId >= target;
}

bool UnlockManager::CheckMainStageSurvialTime(int32_t stageId, int32_t time) const
{
    const auto& info = NetStage::sharedInstance().stageMainInfo();
    if (!info) {
        return false;
    }
    // With stage 5 finished and 120 as the challenge time, stage 5 passes for any time, stage 6
    // passes up to 120, and stage 7 fails.
    if (stageId <= info->m_nowFinishStageId) {
        return true;
    }
    return stageId == info->m_nowFinishStageId + 1 && info->m_nowChallengeStageTime >= time;
}

bool GuideSystem::IsEnteringBattle() const
{
    return NetStage::sharedInstance().isEnterBattle;
}

void GuideSystem::RunNewPlayerGuide()
{
    NetPlayer::sharedInstance().playerData().InitAllProperty();
    // A new player has no earlier battle worth offering.
    BattleCache::Clear();
    // Main does not clear the record by itself in StartBattle, so the Clear above is what lets
    // this request run without a resume question.
    CommonUtils::StartBattle(BattleArgs::Type::Main, Delegate<>([] {
                                 NetStage& stages = NetStage::sharedInstance();
                                 stages.RequestMainStageBegin();
                                 ULogFile::sharedInstance().Log("开始进入新手引导，直接进入关卡 {0}",
                                                                stages.selectedMapId());
                             }));
}

} // namespace TansyGame
