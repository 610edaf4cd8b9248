/*
 * Drives the feature managers' creation, destruction and login reset from two constant tables.
 * CreateAll and DestroyAll walk kLives, each skipping the rows that lack its function, while
 * ResetAll walks kResets, whose order differs. Calls turns the same rows into a list without
 * running them, so a listed order cannot drift from the one that is run.
 */
#include "game/shell/FeatureManagers.h"

#include "engine/core/types/Type.h"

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
#include "game/guides/ADPushManager.h"
#include "game/guides/GuideSystem.h"
#include "game/guides/NetGuide.h"
#include "game/guides/RedPointSystem.h"
#include "game/guides/UnlockManager.h"
#include "game/net/Heartbeater.h"
#include "game/net/Networker.h"
#include "game/net/reconnect/NetReconnector.h"
#include "game/units/skills/SkillHelper.h"
#include "game/units/skills/WarGameEffectHelper.h"

#include <typeinfo>

namespace TansyGame::FeatureManagers {

namespace {

/// A manager's class as the orders name it.
template <class T>
std::string ManagerName()
{
    // Keeps what follows the last dot, so "A.B" gives "B". With no dot, rfind returns npos, adding
    // 1 wraps it to 0, and the whole name is kept.
    const std::string name = Types::ReadableName(typeid(T));
    return name.substr(name.rfind('.') + 1);
}

/// A manager's place in creation and destruction: either may be left out where the manager is ended later, or made
/// earlier, than its place among the others says.
struct ManagerLife {
    // A function rather than a string, because the table is constexpr and the name is built at run
    // time; it is called only when Calls lists the row.
    std::string (*name)();
    // Null in a DestroyOnly row, which CreateAll passes over.
    void (*create)();
    // Null in a CreateOnly row, which DestroyAll passes over.
    void (*destroy)();
    bool (*made)();
};

// The lambdas capture nothing, so they convert to plain function pointers and the row can be a
// compile-time constant.
template <class T>
constexpr ManagerLife Manager{&ManagerName<T>, [] { T::Create(); }, [] { T::Destroy(); }, &T::valid};
// Needs a matching DestroyOnly row further down in kLives, or DestroyAll never ends the manager.
// RedPointSystem, for example, is made before NetHead but destroyed after NetMainTask, so it
// outlasts the managers listed between its two rows.
template <class T>
constexpr ManagerLife CreateOnly{&ManagerName<T>, Manager<T>.create, nullptr, &T::valid};
// Goes with a CreateOnly row higher up. Networker is made before Heartbeater and destroyed after
// it, so the heartbeat never outlives the connection during teardown.
template <class T>
constexpr ManagerLife DestroyOnly{&ManagerName<T>, nullptr, Manager<T>.destroy, &T::valid};

/// Both creation and destruction go from the top down: a manager reads, as it is made, only the managers above it.
constexpr ManagerLife kLives[] = {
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

/// A call of the reset, named by its class and method.
struct ManagerReset {
    // Gives class and method together, since one manager may have several rows: UnlockManager has
    // a Clear before NetTalent's Init and an Init after NetStage's.
    std::string (*name)();
    void (*reset)();
    bool (*made)();
};

/// A manager's `Init`, which makes the manager first where there is none yet; one that has been destroyed stays so.
template <class T>
constexpr ManagerReset Init{[] { return ManagerName<T>() + ".Init"; },
                            [] {
                                // Create gives null for a manager that has been destroyed, and the
                                // test then skips Init, so a reset after DestroyAll does not bring
                                // it back.
                                if (T* manager = T::Create()) {
                                    manager->Init();
                                }
                            },
                            &T::valid};

/// The reset's order: an `Init` reads only managers that the calls before it have made.
constexpr ManagerReset kResets[] = {
    Init<NetItem>,
    Init<NetPlayer>,
    Init<NetShop>,
    Init<NetAchievement>,
    Init<NetGacha>,
    Init<NetMail>,
    Init<NetDailyStage>,
    Init<NetActivityManager>,
    Init<NetNotice>,
    Init<NetGuide>,
    {[] { return ManagerName<RedPointSystem>() + ".Init"; }, [] { RedPointSystem::sharedInstance().Init(); },
     &RedPointSystem::valid},
    Init<NetTask>,
    {[] { return ManagerName<UnlockManager>() + ".Clear"; }, [] { UnlockManager::sharedInstance().Clear(); },
     &UnlockManager::valid},
    Init<NetTalent>,
    Init<NetHead>,
    Init<NetCompetition>,
    Init<NetCollection>,
    Init<NetFireExpansion>,
    Init<NetGoldTree>,
    Init<NetGuild>,
    Init<NetPushGift>,
    Init<NetStage>,
    {[] { return ManagerName<UnlockManager>() + ".Init"; }, [] { UnlockManager::sharedInstance().Init(); },
     &UnlockManager::valid},
    Init<NetTower>,
    Init<NetBossRush>,
    Init<NetWarGame>,
    Init<NetPet>,
    Init<NetRole>,
    Init<NetMedal>,
    Init<NetLoopActivity>,
    Init<NetMainMenu>,
    Init<NetArena>,
    {[] { return ManagerName<ADPushManager>() + ".Init"; }, [] { ADPushManager::sharedInstance().Init(); },
     &ADPushManager::valid},
};

} // namespace

// Adding a manager means placing its row below the ones it reads while being made. UnlockManager
// and ADPushManager have no row in kLives, so neither this nor DestroyAll touches them.
void CreateAll()
{
    for (const ManagerLife& manager : kLives) {
        if (manager.create) {
            manager.create();
        }
    }
}

// Runs in the same direction as creation, not in reverse, so a manager that must outlast later
// ones needs its DestroyOnly row moved down the table.
void DestroyAll()
{
    for (const ManagerLife& manager : kLives) {
        if (manager.destroy) {
            manager.destroy();
        }
    }
}

// Follows kResets only, so a manager with a row in kLives alone, such as Networker or Heartbeater,
// is not called here. A new manager that holds account data needs a row in both tables.
void ResetAll()
{
    for (const ManagerReset& call : kResets) {
        call.reset();
    }
}

// Create begins with Networker, then Heartbeater; Destroy begins with Heartbeater, then Networker.
// Reset lists every row of kResets, so UnlockManager appears twice, as "UnlockManager.Clear" and
// "UnlockManager.Init".
std::vector<Call> Calls(Step step)
{
    std::vector<Call> calls;
    if (step == Step::Reset) {
        for (const ManagerReset& call : kResets) {
            calls.push_back({call.name(), call.reset, call.made});
        }
        return calls;
    }
    for (const ManagerLife& manager : kLives) {
        // Picks the function for the step and tests it for null in one go, so half-rows are left
        // out just as CreateAll and DestroyAll leave them out.
        if (void (*run)() = step == Step::Create ? manager.create : manager.destroy) {
            calls.push_back({manager.name(), run, manager.made});
        }
    }
    return calls;
}

} // namespace TansyGame::FeatureManagers
