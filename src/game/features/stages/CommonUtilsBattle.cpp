/*
 * Takes a battle from the lobby's start request to the end request sent to the server. StartBattle
 * first settles any stored resume record, then sets the battle kind in the lobby's shared result
 * and runs the caller's request. When the battle reports, that result passes the end and the kind
 * to OnBattleResult, which sends the request, drops the record and may set challengeFailed. The
 * kind must therefore be set before the battle reports, or the report goes nowhere.
 */
#include "game/features/stages/CommonUtilsBattle.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Service.h"
#include "game/features/growth/NetRole.h"
#include "game/features/social/NetArena.h"
#include "game/features/stages/BattleCache.h"
#include "game/features/stages/BattleResult.h"
#include "game/features/stages/NetBackDataService.h"
#include "game/features/stages/NetBossRush.h"
#include "game/features/stages/NetDailyStage.h"
#include "game/features/stages/NetStage.h"
#include "game/features/stages/NetStageChallenge.h"
#include "game/features/stages/NetTower.h"
#include "game/features/stages/NetWarGame.h"
#include "game/guides/ADPushManager.h"
#include "game/guides/GuideSystem.h"
#include "game/messages/StageMessages.h"
#include "game/net/NetMessageReg.h"
#include "game/net/NetShell.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/StaticData.h"
#include "game/tools/TextManager.h"
#include "game/tools/UITexts.h"
#include "kit/base/logging/LogFile.h"

#include <optional>

namespace TansyGame::CommonUtils {

namespace {

using CommonUtilsBattleType = BattleArgs::Type;

constexpr int32_t kTextGiveUp = 1000699;
constexpr int32_t kTextResume = 1000698;
/// Menus that a failed challenge does not open.
constexpr int32_t kQuietMenus[] = {10044, 100043};

/// Kinds of battle that cannot be resumed, so that no earlier battle is offered before them.
bool ClearsResumeRecord(CommonUtilsBattleType type)
{
    return type == CommonUtilsBattleType::Trial || type == CommonUtilsBattleType::Partner ||
           type == CommonUtilsBattleType::WarGame || type == CommonUtilsBattleType::Arena;
}

/// The lobby's battle result, which hands a result to the end of the kind of battle that the lobby set last.
class LobbyResult final : public BattleResult {
public:
    bool Report(int32_t cid, int32_t seconds, int8_t result, const RewardList& rewards) override
    {
        if (!type) {
            return false;
        }
        OnBattleResult(*type, cid, seconds, result, rewards);
        return true;
    }
    bool reports() const override { return type.has_value(); }

    // Empty until the first SetBattleResult. A report does not reset it, so a later report goes to
    // the same kind until another is set.
    std::optional<CommonUtilsBattleType> type;
};

// Both members point to one object: `lobby` gives SetBattleResult access to the kind, while
// `result` is the base-class pointer that Lobby can return by reference. `lobby` has to be
// declared first, because `result` is initialised from it.
struct LobbyResults {
    Shared<LobbyResult> lobby = MakeShared<LobbyResult>();
    Shared<BattleResult> result = lobby;
};

} // namespace

} // namespace TansyGame::CommonUtils

namespace TansyGame {

const Shared<BattleResult>& BattleResult::Lobby()
{
    return Service<CommonUtils::LobbyResults>().result;
}

} // namespace TansyGame

namespace TansyGame::CommonUtils {

void OnChallengeFailed()
{
    const int32_t menuId = NetStage::sharedInstance().GetMainMapsOpenMenuId();
    // An id below 1 means there is no menu to open. The quiet menus are filtered only after the
    // log line, so they are still logged.
    if (menuId < 1) {
        return;
    }
    ULogFile::sharedInstance().Log("challenge Failed open menu:{0}", menuId);
    if (std::ranges::find(kQuietMenus, menuId) != std::end(kQuietMenus)) {
        return;
    }
    JumpToSystem(menuId, true, true);
}

void StartBattle(CommonUtilsBattleType battleType, const Delegate<>& action)
{
    // Guides and advert pushes are switched off before the resume question is asked, so they are
    // off whichever answer the player gives.
    GuideSystem::sharedInstance().SetIsOn(false);
    ADPushManager& adverts = ADPushManager::sharedInstance();
    adverts.IsOn = false;
    adverts.CompletePush();

    // This must come before Get, which would otherwise return the old record and ask about it.
    // After Clear, Get finds nothing and the new battle starts directly.
    if (ClearsResumeRecord(battleType)) {
        BattleCache::Clear();
    }
    const Shared<BattleCache> cache = BattleCache::Get();
    if (!cache) {
        SetBattleResult(battleType);
        if (action) {
            action();
        }
        return;
    }
    // The captured pointer keeps the record alive after Clear drops the shared one, so its fields
    // can still be read for the end request. That request uses the record's kind, not battleType.
    // It goes straight to RequestBattleEnd, so giving up changes neither the last battle type nor
    // challengeFailed.
    const Delegate<> giveUp{[cache, battleType, action] {
        BattleCache::Clear();
        RequestBattleEnd(static_cast<CommonUtilsBattleType>(cache->mapType), cache->mapId, ToInt32(cache->gameTime),
                         static_cast<int8_t>(Msg::BattleOutcome::Waive), {});
        SetBattleResult(battleType);
        if (action) {
            action();
        }
    }};
    // The kind and configuration id come from the record and `action` is not run. With a stored
    // Main record of id 5 and a new Daily battle requested, the player enters Main 5 and its end
    // is reported as Main.
    const Delegate<> resume{[cache] {
        // The record stays stored: the battle scene restores it.
        const auto args = MakeShared<BattleArgs>(static_cast<CommonUtilsBattleType>(cache->mapType), cache->mapId);
        NetShell::current().ChangeStateToBattle(args);
        SetBattleResult(args->type);
    }};
    OpenConfirmWindow(TextManager::GetText(UITexts::kUnfinishedBattle), TextManager::GetText(UITexts::kResumeOrGiveUp),
                      TextManager::GetText(kTextGiveUp), TextManager::GetText(kTextResume), giveUp, resume,
                      ConfirmType::YesOrNo);
}

void SetBattleResult(CommonUtilsBattleType type)
{
    Service<LobbyResults>().lobby->type = type;
}

void OnBattleResult(CommonUtilsBattleType type, int32_t cid, int32_t time, int8_t result,
                    const List<Shared<Msg::Item>>& rewards)
{
    // Set for each reported end, whatever its result.
    StaticData::current().s_LastBattleType = type;
    RequestBattleEnd(type, cid, time, result, rewards);
    // Without this, the next StartBattle would offer to resume a battle that has already ended.
    BattleCache::Clear();
    NetBackDataService::sharedInstance().SendStageChallengeSkills(result);
    // Only Lose marks the result; a win or a waived battle leaves the flag as it was rather than
    // clearing it.
    if (static_cast<Msg::BattleOutcome>(result) == Msg::BattleOutcome::Lose &&
        (type == CommonUtilsBattleType::Main || type == CommonUtilsBattleType::DailyChallenge ||
         type == CommonUtilsBattleType::Tower)) {
        BattleResult::Lobby()->challengeFailed = true;
    }
}

void RequestBattleEnd(CommonUtilsBattleType type, int32_t cid, int32_t time, int8_t result,
                      const List<Shared<Msg::Item>>& rewards)
{
    // The requests differ in what they carry: rewards go only with Main, Daily and DailyChallenge,
    // Partner leaves out the time, Arena sends the result alone and WarGame passes nothing.
    switch (type) {
    case CommonUtilsBattleType::Main:
        NetStage::sharedInstance().RequestMainStageEnd(cid, time, result, rewards);
        break;
    case CommonUtilsBattleType::Challenge:
        NetStageChallenge::sharedInstance().ReqStageChallengeEnd(cid, time, result);
        break;
    case CommonUtilsBattleType::Daily:
        NetDailyStage::sharedInstance().RequestStageDailyEnd(cid, time, result, rewards);
        break;
    case CommonUtilsBattleType::DailyChallenge:
        NetDailyStage::sharedInstance().RequestStageChallengeDayEnd(cid, time, result, rewards);
        break;
    case CommonUtilsBattleType::BossRush:
        NetBossRush::sharedInstance().RequestBossRushStageChallengeEnd(cid, time, result);
        break;
    case CommonUtilsBattleType::Trial:
        NetStage::sharedInstance().RequestTrialEnd(cid, time, result);
        break;
    case CommonUtilsBattleType::Partner:
        NetRole::sharedInstance().PartnerChallengeEnd(cid, result);
        break;
    case CommonUtilsBattleType::Tower:
        NetTower::sharedInstance().RequestTowerStageEnd(cid, time, result);
        break;
    case CommonUtilsBattleType::WarGame:
        NetWarGame::sharedInstance().RequestWarChanllengeEnd();
        break;
    case CommonUtilsBattleType::Arena:
        NetArena::sharedInstance().ReqArenaChallengeEnd(result);
        break;
    case CommonUtilsBattleType::GMTest:
        break;
    }
}

} // namespace TansyGame::CommonUtils
