#pragma once

#include "engine/core/Shared.h"
#include "game/Game.h"
#include "game/features/stages/BattleArgs.h"
#include "kit/base/collections/Delegate.h"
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
/// Gives the lobby's battle result the handler of a battle kind, replacing the one it had.
void SetBattleResult(BattleArgs::Type type);
/// Sends the end request of a battle kind; nothing for a test battle.
void RequestBattleEnd(BattleArgs::Type type, int32_t cid, int32_t time, int8_t result,
                      const List<Shared<Msg::Item>>& rewards);

} // namespace TansyGame::CommonUtils
