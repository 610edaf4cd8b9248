#pragma once

#include "engine/core/types/Flags.h"
#include "kit/base/runtime/types/EnumInt32.h"

namespace OrvenKit {

/// What the game loads a template for. Leaving a scope lets the spawn pools release what only that scope used.
enum class UserAssetUsageScope : int32_t {
    Default,
    Scene,
    Cutscene,
    UI,
    RoleShow,
    Scene_Player,
    Scene_NPC,
    Scene_Boss
};
ENGINE_ENUM(UserAssetUsageScope, Default, Scene, Cutscene, UI, RoleShow, Scene_Player, Scene_NPC, Scene_Boss);

/// The loader takes it as `BitsOf(mask)`.
enum class UserAssetUsageScopeMask : int32_t {
    None = 0,
    Default = 1 << 0,
    Scene = 1 << 1,
    Cutscene = 1 << 2,
    UI = 1 << 3,
    RoleShow = 1 << 4,
    Scene_Player = 1 << 5,
    Scene_NPC = 1 << 6,
    Scene_Boss = 1 << 7,
};
ENGINE_FLAGS(UserAssetUsageScopeMask);
ENGINE_ENUM(UserAssetUsageScopeMask, None, Default, Scene, Cutscene, UI, RoleShow, Scene_Player, Scene_NPC, Scene_Boss);

namespace UserAssetUsageScopeMaskHelper {

/// Such as "Scene | UI".
inline std::string ConvertEnumValueToString(int32_t value)
{
    return StringUtils::EnumFlagsToString(static_cast<UserAssetUsageScopeMask>(value), false);
}

} // namespace UserAssetUsageScopeMaskHelper
} // namespace OrvenKit
