#pragma once

#include "engine/core/Ref.h"
#include "game/Game.h"

namespace Engine {
class Button;
}

namespace TansyGame {
class UIWindow;
}

/// The way out of a fight's result that the arena's and a partner's challenge share: it opens over what is left of the
/// battle, and leaving it is the way back to the lobby.
namespace TansyGame::FightResultWayOut {

/// `close` and `confirm` close the result and change to the lobby, which unloads the battle; `rank` opens the summary
/// of the skills' damage.
void Wire(UIWindow& result, const Ref<Button>& close, const Ref<Button>& confirm, const Ref<Button>& rank);
/// As the result opens: a choice of skills that opened as the battle ended closes, so that it stays under no result.
void MakeWay(const UIWindow& result);

} // namespace TansyGame::FightResultWayOut
