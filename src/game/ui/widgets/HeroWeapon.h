#pragma once

#include "game/ui/UI.h"

#include <string_view>

namespace DBConfig {
class Equip;
}

namespace TansyGame {

/// The node of a weapon's model that holds the hand, which takes the hero's picture.
constexpr std::string_view kWeaponHandPath = "_root/slots/slot_hand/_hand";

/// Puts the weapon's model in the hero model's slot for it and gives the weapon's hand the hero's picture. The model is
/// loaded into `weapon` the first time and kept. Logs a weapon model without a hand.
void HoldWeapon(Ref<SceneObject>& weapon, Ref<Transform> hero, const DBConfig::Equip& equip, int32_t roleId,
                std::string_view handSprite);

/// Gives back the weapon's model and then the hero's, and clears both references.
void ReleaseHero(Ref<SceneObject>& weapon, Ref<SceneObject>& hero);

} // namespace TansyGame
