#pragma once

#include "engine/core/Event.h"
#include "kit/base/Kit.h"
#include "kit/base/runtime/frame/BehaviourCallType.h"

#include <string>
#include <string_view>

/// Flags that many systems read, and the asset variant. They start afresh with each run. Main thread only.
namespace OrvenKit::GlobalStatus {

inline BehaviourCallType curBehaviourCallType()
{
    return BehaviourCallTypeGuard::current();
}

/// Tells teardown code that it may skip its work.
bool appQuited();
void SetAppQuited(bool quited);

bool appProfiling();
void SetAppProfiling(bool profiling);

bool isoTiledMapMode();
void SetIsoTiledMapMode(bool isometric);

/// How many pool collections are under way. The pools raise and lower it.
int32_t& spawnPoolCollecting();

/// Selects the localized assets, as in "Localized/China/zh-CN".
const std::string& curAssetVariant();
void SetCurAssetVariant(std::string_view variant);

/// Is given the new variant and the old.
Event<const std::string&, const std::string&>& onAssetVariantChanged();

/// What the names of the variant's sound effects begin with: "[China^zh-CN]:", or nothing.
const std::string& curSFXNameVariant();
std::string ParseSFXNamePrefixFromVariant(std::string_view variant);

} // namespace OrvenKit::GlobalStatus
