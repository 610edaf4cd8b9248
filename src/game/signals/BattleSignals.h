#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Battle_SigGroup : SigGroup {
    Signal<> QuitBattle{this};
    Signal<int32_t /*skillGroup*/> SkillUp{this};
    /// The hero has a skill to choose.
    Signal<> LevelUp{this};
    /// Comes before any `LevelUp` that it causes.
    Signal<> AddExp{this};
    /// The hero picked up a box.
    Signal<int32_t /*boxType*/> GetBattleBox{this};
    Signal<> RefreshJoystickShow{this};
    Signal<> BattleBackWindow{this};
    Signal<> OnWeaponChange{this};
    /// A test battle was won or lost. It reports to no server, so nothing answers it: the HUD shows its result.
    Signal<> TestBattleEnd{this};
};

} // namespace TansyGame
