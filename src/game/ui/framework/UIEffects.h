#pragma once

#include "game/Game.h"
#include "kit/core/presentation/VFXPlayParams.h"

#include <string_view>

namespace GOUtility {
class GOU_VFXPlayer;
}

namespace TansyGame {

/// Plays an interface effect ("UI/…", whose root draws on the canvas) through `player`, at `parent` and following it,
/// loaded at once and once through unless `args` say otherwise. It is bound to the player, so a window's effects stop
/// when it closes. Gives its id, or 0 when there is no player or parent or the effect cannot play.
int32_t PlayUIEffect(Ref<GOUtility::GOU_VFXPlayer> player, std::string_view path, Ref<Transform> parent,
                     OrvenKit::VFXPlayAtArgs args = {});

/// Makes the room that playing an effect writes its request into, for a window prepared ahead of a fight.
void MakeRoomForUIEffects();

/// Room under `parent` for one effect more than the children it holds, for a window prepared ahead of a fight that
/// plays one there at a time: the effect comes under it as it plays.
void MakeRoomForAUIEffectUnder(Ref<Transform> parent);

/// The effect player of the window that holds a widget, or null outside one.
Ref<GOUtility::GOU_VFXPlayer> WindowEffectPlayer(const Component& widget);

/// Stops an effect of the player, if it still plays, and clears the id.
void StopUIEffect(Ref<GOUtility::GOU_VFXPlayer> player, int32_t& id);

} // namespace TansyGame
