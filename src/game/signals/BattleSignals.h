#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Battle_SigGroup : SigGroup {
    Event<> QuitBattle{this};
    Event<int32_t /*skillGroup*/> SkillUp{this};
    /// The hero has a skill to choose.
    Event<> LevelUp{this};
    /// Comes before any `LevelUp` that it causes.
    Event<> AddExp{this};
    /// The hero picked up a box.
    Event<int32_t /*boxType*/> GetBattleBox{this};
    Event<> RefreshJoystickShow{this};
    Event<> BattleBackWindow{this};
    Event<> OnWeaponChange{this};
    /// A test battle was won or lost. It reports to no server, so nothing answers it: the HUD shows its result.
    Event<> TestBattleEnd{this};

    // What the lobby's services ask of the running battle, whose scene takes them from entering to leaving it; with no
    // battle entered they do nothing.

    /// Revive the hero, by advert or by item.
    Event<bool /*byAdvert*/> Revive{this};
    /// End the battle as lost.
    Event<> Lose{this};
    /// Pause the battle unless it is paused already; `paused` is set when it did.
    Event<bool& /*paused*/> Pause{this};
    Event<> Resume{this};
    /// Give the hero these buffs and effects, each of its own.
    Event<OrvenKit::TArrayView<int32_t> /*buffs*/, OrvenKit::TArrayView<int32_t> /*effects*/> StrengthenHero{this};
    /// The server changed the stage's rates.
    Event<> StageFixChanged{this};
    /// The next wave of a war game, 0 for none.
    Event<int32_t /*wave*/> WarTimeLineBegin{this};
};

} // namespace TansyGame
