#pragma once

#include "engine/core/types/Enum.h"
#include "engine/core/types/Flags.h"

#include <cstdint>

namespace OrvenKit {

/// How an asset is loaded. The upper 16 bits are the game's own.
enum class AssetLoadFlag : int32_t {
    None = 0,
    /// The record keeps its bundle, and that bundle's dependencies, open.
    StrongReferences = 1,
    LoadAssetWithSubAssets = 2,
    DontDestroy = 1 << 8,
    LevelAssets = 1 << 9,
    /// The result is delivered in the update phase, not the late update.
    AsyncReturnBehaviourUpdateCall = 1 << 10,
    Custom00 = 1 << 16,
    Custom01 = 1 << 17,
    Custom02 = 1 << 18,
    Custom03 = 1 << 19,
    Custom04 = 1 << 20,
    Custom05 = 1 << 21,
    Custom06 = 1 << 22,
    Custom07 = 1 << 23,
    Custom08 = 1 << 24,
    Custom09 = 1 << 25,
    Custom10 = 1 << 26,
    Custom11 = 1 << 27,
    Custom12 = 1 << 28,
    Custom13 = 1 << 29,
    Custom14 = 1 << 30,
    Custom15 = INT32_MIN,
};
ENGINE_FLAGS(AssetLoadFlag);
ENGINE_ENUM(AssetLoadFlag, None, StrongReferences, LoadAssetWithSubAssets, DontDestroy, LevelAssets,
            AsyncReturnBehaviourUpdateCall);

/// What a template load does with its spawn pool.
enum class AssetLoadOption : int32_t {
    LoadPrefabAssetOnly = 0,
    Default = LoadPrefabAssetOnly,
    InstantiatePrefab = 1,
    /// Takes a strong reference on the template's pool.
    AddPrefabPoolRef = 2,
    Warmup = 4,
    DisableAutoActivation = 8,
    /// Reserves instances for later spawns; see SubscribeArgs.
    SubscribePrefab = 16,
    /// The instance is always a new one, and stays inactive.
    PreloadPrefab = 32,
};
ENGINE_FLAGS(AssetLoadOption);
ENGINE_ENUM(AssetLoadOption, LoadPrefabAssetOnly, InstantiatePrefab, AddPrefabPoolRef, Warmup, DisableAutoActivation,
            SubscribePrefab, PreloadPrefab);

/// What a generic asset is loaded as.
enum class AssetTag : int32_t { None = 0, Image2d = 1, Image2dMaterial = 2, AtlasSprite = 4 };
ENGINE_FLAGS(AssetTag);
ENGINE_ENUM(AssetTag, None, Image2d, Image2dMaterial, AtlasSprite);

} // namespace OrvenKit
