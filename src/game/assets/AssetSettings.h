#pragma once

#include "engine/core/Value.h"
#include "kit/base/Kit.h"

/// Applies the parts of "Global.cfg" that tune single bundles, templates and sheets. The manifest must be loaded.
namespace OrvenKit::AssetSettings {

/// By bundle id: `{"name": "common", "init_gc_gen": 3, "immortal": true}`.
void InitPersistentBundleFlags(const Value& settings, bool mayChangeImmortal);

/// By the template's full path, or by its key with "pool": `{"num": 8, "step": 4, "delay": 0.5, "interval": 2,
/// "max": 20, "avg": 10}`. Times are in seconds.
void InitPrefabPoolSettings(const Value& settings);

/// Drops the atlas sheets that the bundles lack, and reports those that "atlassprite_ignores" does not cover.
void ValidateAtlasSprites(const Value& config);

} // namespace OrvenKit::AssetSettings
