/*
 * Takes a battle from its start to the report of its end. StartBattle first settles a battle left
 * in BattleCache, by giving it up or resuming it, and SetBattleResult then installs the handler
 * that will receive the result. That handler goes through RequestBattleEnd, which picks the
 * service for the kind of battle, and clears the stored record. A battle given up is reported
 * through RequestBattleEnd directly, without the handler.
 */
#include "engine/core/Arithmetic.h"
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
#include "game/net/NetMessageReg.h"
#include "game/net/NetShell.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/StaticData.h"
#include "game/tools/TextManager.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame::CommonUtils {

namespace {

using Type = BattleArgs::Type;

constexpr int32_t kTextResumeTitle = 1000219;
constexpr int32_t kTextResumeContent = 1000220;
constexpr int32_t kTextGiveUp = 1000699;
constexpr int32_t kTextResume = 1000698;
constexpr int8_t kResultLose = -1;
constexpr int8_t kResultWaive = 0;
/// Menus that a failed challenge does not open.
constexpr int32_t kQuietMenus[] = {10044, 100043};

/// Kinds of battle that cannot be resumed, so that no earlier battle is offered before them.
bool ClearsResumeRecord(Type type)
{
    return type == Type::Trial || type == Type::Partner || type == Type::WarGame || type == Type::Arena;
}

/// After a lost challenge, the stage service leads the player to what could make them stronger.
void OnChallengeFailed()
{
    const int32_t menuId = NetStage::sharedInstance().GetMainMapsOpenMenuId();
    // An id below 1 stands for no menu to open.
    if (menuId < 1) {
        return;
    }
    ULogFile::sharedInstance().Log("challenge Failed open menu:{0}", menuId);
    if (std::ranges::find(kQuietMenus, menuId) != std::end(kQuietMenus)) {
        return;
    }
    // Closes the other windows, and keeps quiet if the feature is still locked.
    JumpToSystem(menuId, true, true);
}

} // namespace

void StartBattle(Type battleType, const Delegate<>& action)
{
    GuideSystem::sharedInstance().SetIsOn(false);
    ADPushManager& adverts = ADPushManager::sharedInstance();
    adverts.IsOn = false;
    adverts.CompletePush();

    if (ClearsResumeRecord(battleType)) {
        // Has to come before the Get below, so that no old record is found and the question is
        // skipped.
        BattleCache::Clear();
    }
    const Shared<BattleCache> cache = BattleCache::Get();
    if (!cache) {
        // The handler is installed before `action` runs, so that it is in place for whatever
        // battle the action starts.
        SetBattleResult(battleType);
        if (action) {
            action();
        }
        return;
    }
    // Holds the record by shared pointer, so its fields can still be read after Clear. The old
    // battle is reported under its own kind, the handler is installed for the new one: with a
    // stored Main battle on map 12 and a new Tower battle, RequestBattleEnd gets Main, 12 and the
    // result 0, and SetBattleResult gets Tower.
    const Delegate<> giveUp{[cache, battleType, action] {
        BattleCache::Clear();
        RequestBattleEnd(static_cast<Type>(cache->mapType), cache->mapId, ToInt32(cache->gameTime), kResultWaive, {});
        SetBattleResult(battleType);
        if (action) {
            action();
        }
    }};
    // The battle asked for is dropped here: `action` is not captured, and the handler is installed
    // for the stored kind.
    const Delegate<> resume{[cache] {
        // The record stays stored: the battle scene restores it.
        const auto args = MakeShared<BattleArgs>(static_cast<Type>(cache->mapType), cache->mapId);
        NetShell::current().ChangeStateToBattle(args);
        SetBattleResult(args->type);
    }};
    // Giving up sits on the "yes" button and resuming on the "no" button, so the texts and the
    // callbacks must keep the same order.
    OpenConfirmWindow(TextManager::GetText(kTextResumeTitle), TextManager::GetText(kTextResumeContent),
                      TextManager::GetText(kTextGiveUp), TextManager::GetText(kTextResume), giveUp, resume,
                      ConfirmType::YesOrNo);
}

void SetBattleResult(Type type)
{
    const Shared<BattleResult>& owner = BattleResult::Lobby();
    // The handler is stored inside the object it refers to. A strong reference would make that
    // object keep itself alive, hence the weak one, which is locked only when needed.
    owner->onBattleResult = [type, weak = Weak<BattleResult>(owner)](int32_t cid, int32_t time, int8_t result,
                                                                     const BattleResult::RewardList& rewards) {
        StaticData::current().s_LastBattleType = type;
        RequestBattleEnd(type, cid, time, result, rewards);
        BattleCache::Clear();
        NetBackDataService::sharedInstance().SendStageChallengeSkills(result);
        // Only a loss in these three kinds leads on to a menu; a waived battle, with result 0,
        // does not. The action is merely stored here, for the owner of the result to run.
        if (result == kResultLose && (type == Type::Main || type == Type::DailyChallenge || type == Type::Tower)) {
            if (const Shared<BattleResult> owner = weak.lock()) {
                owner->challengeFailedDoAction = Delegate<>(&OnChallengeFailed);
            }
        }
    };
}

// Each service gets only what its request takes: rewards go along for Main, Daily and
// DailyChallenge, while WarGame passes nothing at all. There is no default case, so a stored kind
// outside the enum sends no request.
void RequestBattleEnd(Type type, int32_t cid, int32_t time, int8_t result, const List<Shared<Msg::Item>>& rewards)
{
    switch (type) {
    case Type::Main:
        NetStage::sharedInstance().RequestMainStageEnd(cid, time, result, rewards);
        break;
    case Type::Challenge:
        NetStageChallenge::sharedInstance().ReqStageChallengeEnd(cid, time, result);
        break;
    case Type::Daily:
        NetDailyStage::sharedInstance().RequestStageDailyEnd(cid, time, result, rewards);
        break;
    case Type::DailyChallenge:
        NetDailyStage::sharedInstance().RequestStageChallengeDayEnd(cid, time, result, rewards);
        break;
    case Type::BossRush:
        NetBossRush::sharedInstance().RequestBossRushStageChallengeEnd(cid, time, result);
        break;
    case Type::Trial:
        NetStage::sharedInstance().RequestTrialEnd(cid, time, result);
        break;
    case Type::Partner:
        NetRole::sharedInstance().PartnerChallengeEnd(cid, result);
        break;
    case Type::Tower:
        NetTower::sharedInstance().RequestTowerStageEnd(cid, time, result);
        break;
    case Type::WarGame:
        NetWarGame::sharedInstance().RequestWarChanllengeEnd();
        break;
    case Type::Arena:
        NetArena::sharedInstance().ReqArenaChallengeEnd(result);
        break;
    // A test battle has no service to report to.
    case Type::GMTest:
        break;
    }
}

} // namespace TansyGame::CommonUtils
