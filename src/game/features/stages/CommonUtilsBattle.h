#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Shared.h"
#include "game/Game.h"
#include "game/features/stages/BattleArgs.h"
#include "kit/base/collections/List.h"

#include <cstdint>

namespace TansyGame::Msg {
struct Item;
} // namespace TansyGame::Msg

/// How the lobby starts a battle and hands its end to the game server.
namespace TansyGame::CommonUtils {

/// Starts a battle of a kind through `action`, the caller's begin request. A battle that the application left before
/// its result is offered first: given up, it is reported as quit and `action` runs; resumed, it is entered in place of
/// the new one.
void StartBattle(BattleArgs::Type battleType, const Delegate<>& action);
/// Lets the lobby's battle result hand a result to the end of a battle kind, in place of the kind it had.
void SetBattleResult(BattleArgs::Type type);
/// What the lobby does with the end of a battle of a kind: it tells the server, forgets the saved battle, reports the
/// hero's skills and, after a lost challenge of the main stages, the daily challenge or the tower, marks the lobby's
/// result to lead the player on.
void OnBattleResult(BattleArgs::Type type, int32_t cid, int32_t time, int8_t result,
                    const List<Shared<Msg::Item>>& rewards);
/// After a lost challenge, once the lobby is ready: leads the player to what could make them stronger.
void OnChallengeFailed();
/// Sends the end request of a battle kind; nothing for a test battle.
void RequestBattleEnd(BattleArgs::Type type, int32_t cid, int32_t time, int8_t result,
                      const List<Shared<Msg::Item>>& rewards);

} // namespace TansyGame::CommonUtils
