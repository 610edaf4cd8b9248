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

    // What the lobby's services ask of the running battle, whose scene takes them from entering to leaving it; with no
    // battle entered they do nothing.

    /// Revive the hero, by advert or by item.
    Signal<bool /*byAdvert*/> Revive{this};
    /// End the battle as lost.
    Signal<> Lose{this};
    /// Pause the battle unless it is paused already; `paused` is set when it did.
    Signal<bool& /*paused*/> Pause{this};
    Signal<> Resume{this};
    /// Give the hero these buffs and effects, each of its own.
    Signal<OrvenKit::TArrayView<int32_t> /*buffs*/, OrvenKit::TArrayView<int32_t> /*effects*/> StrengthenHero{this};
    /// The server changed the stage's rates.
    Signal<> StageFixChanged{this};
    /// The next wave of a war game, 0 for none.
    Signal<int32_t /*wave*/> WarTimeLineBegin{this};
};

} // namespace TansyGame
