/*
 * Turns a compile-time list of manager types into one paired set-up and tear-down. Create runs
 * each manager's own Create from left to right, and Destroy runs their Destroy functions from
 * right to left, so a manager may rely on those before it in the list for its whole life.
 * LobbyManagers fixes that order for the lobby, with NetPlayer first and NetGM last. A fixture
 * loads its tables, calls Create, and calls Destroy when it ends.
 */
#pragma once

#include "game/features/activities/NetActivityManager.h"
#include "game/features/activities/NetCompetition.h"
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
#include "game/features/lobby/NetPushGift.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/lobby/NetSignIn.h"
#include "game/features/player/NetHead.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/social/NetArena.h"
#include "game/features/social/NetGuild.h"
#include "game/features/stages/NetBossRush.h"
#include "game/features/stages/NetDailyStage.h"
#include "game/features/stages/NetStage.h"
#include "game/features/stages/NetStageChallenge.h"
#include "game/features/stages/NetTower.h"
#include "game/features/stages/NetWarGame.h"
#include "game/features/tasks/NetAchievement.h"
#include "game/features/tasks/NetMainTask.h"
#include "game/features/tasks/NetTask.h"
#include "game/guides/NetGuide.h"

#include <algorithm>
#include <array>

namespace Testing {

/// Feature managers that a fixture makes in this order, once its tables are loaded, and ends the last first.
template <class... Managers>
struct ManagerList {
    // A fold over the comma runs its operands strictly from left to right; the cast to void drops
    // any result and rules out an overloaded comma.
    static void Create() { (static_cast<void>(Managers::Create()), ...); }
    static void Destroy()
    {
        // The array's element type demands that each Destroy is static, takes nothing and returns
        // nothing.
        constexpr std::array<void (*)(), sizeof...(Managers)> ends{&Managers::Destroy...};
        // Walked from the back: for a list of A, B, C, Create runs A, B, C and this runs C, B, A.
        std::for_each(ends.rbegin(), ends.rend(), [](void (*end)()) { end(); });
    }
};

/// Every manager that answers a message of the lobby's features.
using LobbyManagers =
    ManagerList<TansyGame::NetPlayer, TansyGame::NetItem, TansyGame::NetStage, TansyGame::NetGuide, TansyGame::NetHead,
                TansyGame::NetMainTask, TansyGame::NetRole, TansyGame::NetWarGame, TansyGame::NetBossRush,
                TansyGame::NetMainMenu, TansyGame::NetTask, TansyGame::NetAchievement, TansyGame::NetCollection,
                TansyGame::NetMedal, TansyGame::NetMail, TansyGame::NetArena, TansyGame::NetTower, TansyGame::NetSignIn,
                TansyGame::NetActivityManager, TansyGame::NetShop, TansyGame::NetGoldTree, TansyGame::NetTalent,
                TansyGame::NetStageChallenge, TansyGame::NetPet, TansyGame::NetLoopActivity, TansyGame::NetPushGift,
                TansyGame::NetCompetition, TansyGame::NetGacha, TansyGame::NetGuild, TansyGame::NetDailyStage,
                TansyGame::NetGM>;

} // namespace Testing
