/*
 * Loads a weapon model, hangs it on a hero model and later unloads both. The caller owns the two
 * references: HoldWeapon fills the weapon's when it is null, and ReleaseHero clears both.
 */
#include "game/ui/widgets/HeroWeapon.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/tables/Equip.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/presentation/PrefabLoader.h"

#include <fmt/format.h>

namespace TansyGame {
namespace {} // namespace

void HoldWeapon(Ref<SceneObject>& weapon, Ref<Transform> hero, const DBConfig::Equip& equip, int32_t roleId,
                std::string_view handSprite)
{
    // A weapon already held is kept even if `equip` is another one, so release it before changing
    // weapons. After a failed load the reference stays null and the next call tries again.
    if (!weapon) {
        weapon = OrvenKit::PrefabLoader::LoadModelFromFile(equip.EquipShowRes, AssetLoadOption::InstantiatePrefab,
                                                           AssetLoadFlag::StrongReferences, 0)
                     .go;
        if (!weapon) {
            return;
        }
    }
    // Runs on every call, so a kept weapon can move to a new hero. Slot 3 is looked up as
    // "slot/3"; without a hero or that node the weapon keeps its parent.
    if (const Ref<Transform> point = hero ? hero->Find(fmt::format("slot/{}", equip.EquipSlot)) : nullptr) {
        weapon->transform()->SetParent(point, Engine::KeepWorld::No);
    }
    const Ref<Transform> hand = weapon->transform()->Find(kWeaponHandPath);
    if (!hand) {
        OrvenKit::ULogFile::sharedInstance().LogError("没找到手{0},role id {1}", equip.EquipShowRes, roleId);
        return;
    }
    if (const Ref<Image> image = hand->GetComponent<Image>()) {
        CommonUtils::SetSpriteByConfigPath(image, handSprite);
    }
}

void ReleaseHero(Ref<SceneObject>& weapon, Ref<SceneObject>& hero)
{
    // The weapon goes first because it may be a child of the hero.
    if (weapon) {
        OrvenKit::PrefabLoader::Unload(weapon);
    }
    if (hero) {
        OrvenKit::PrefabLoader::Unload(hero);
    }
    weapon = nullptr;
    hero = nullptr;
}

} // namespace TansyGame
