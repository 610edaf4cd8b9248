#include "game/shell/FeatureManagers.h"

#include "game/features/activities/NetActivityManager.h"
#include "game/features/activities/NetCompetition.h"
#include "game/features/activities/NetFireExpansion.h"
#include "game/features/activities/NetGacha.h"
#include "game/features/activities/NetLoopActivity.h"
#include "game/features/growth/NetCollection.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/NetTalent.h"
#include "game/features/lobby/NetGM.h"
#include "game/features/lobby/NetGoldTree.h"
#include "game/features/lobby/NetGuide.h"
#include "game/features/lobby/NetMail.h"
#include "game/features/lobby/NetMainMenu.h"
#include "game/features/lobby/NetNotice.h"
#include "game/features/lobby/NetPushGift.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/lobby/NetSignIn.h"
#include "game/features/player/NetHead.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/social/NetArena.h"
#include "game/features/social/NetGuild.h"
#include "game/features/stages/NetBackDataService.h"
#include "game/features/stages/NetBossRush.h"
#include "game/features/stages/NetDailyStage.h"
#include "game/features/stages/NetStage.h"
#include "game/features/stages/NetStageChallenge.h"
#include "game/features/stages/NetTower.h"
#include "game/features/stages/NetWarGame.h"
#include "game/features/tasks/NetAchievement.h"
#include "game/features/tasks/NetMainTask.h"
#include "game/features/tasks/NetTask.h"
#include "game/guides/GuideSystem.h"
#include "game/guides/RedPointSystem.h"
#include "game/net/Heartbeater.h"
#include "game/net/Networker.h"
#include "game/net/reconnect/NetReconnector.h"
#include "game/units/skills/SkillHelper.h"
#include "game/units/skills/WarGameEffectHelper.h"

namespace TansyGame::FeatureManagers {

namespace {

struct Entry {
    void (*create)();
    void (*destroy)();
};

template <class T>
constexpr Entry Manager{[] { T::Create(); }, [] { T::Destroy(); }};

// For a manager that is destroyed later than its place among the others says.
template <class T>
constexpr Entry CreateOnly{Manager<T>.create, [] {}};
template <class T>
constexpr Entry DestroyOnly{[] {}, Manager<T>.destroy};

/// Both creation and destruction go from the top down.
constexpr Entry kManagers[] = {
    CreateOnly<Networker>,
    Manager<Heartbeater>,
    DestroyOnly<Networker>,
    Manager<NetItem>,
    Manager<NetStage>,
    Manager<NetPlayer>,
    Manager<NetTalent>,
    Manager<NetGM>,
    Manager<SkillHelper>,
    Manager<NetStageChallenge>,
    Manager<NetShop>,
    Manager<NetSignIn>,
    Manager<NetTask>,
    Manager<NetAchievement>,
    Manager<NetGacha>,
    Manager<NetMail>,
    Manager<NetReconnector>,
    Manager<NetDailyStage>,
    Manager<NetActivityManager>,
    Manager<NetNotice>,
    Manager<NetGuide>,
    Manager<GuideSystem>,
    CreateOnly<RedPointSystem>,
    Manager<NetHead>,
    Manager<NetBackDataService>,
    Manager<NetFireExpansion>,
    Manager<NetCompetition>,
    Manager<NetCollection>,
    Manager<NetMainTask>,
    DestroyOnly<RedPointSystem>,
    Manager<NetGoldTree>,
    Manager<NetGuild>,
    Manager<NetPushGift>,
    Manager<NetBossRush>,
    Manager<NetRole>,
    Manager<NetTower>,
    Manager<NetWarGame>,
    Manager<NetPet>,
    CreateOnly<WarGameEffectHelper>,
    Manager<NetMedal>,
    DestroyOnly<WarGameEffectHelper>,
    Manager<NetLoopActivity>,
    Manager<NetMainMenu>,
    Manager<NetArena>,
};

} // namespace

void CreateAll()
{
    for (const Entry& manager : kManagers) {
        manager.create();
    }
}

void DestroyAll()
{
    for (const Entry& manager : kManagers) {
        manager.destroy();
    }
}

} // namespace TansyGame::FeatureManagers
