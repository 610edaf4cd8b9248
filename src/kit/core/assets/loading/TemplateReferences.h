#pragma once

#include "kit/core/assets/loading/AssetLoader.h"

/// The steps that the loads of templates and of effects share.
namespace OrvenKit::AssetLoader::TemplateReferences {

/// A reference to a template that is about to be loaded into `pool`.
HandleRef<AssetReference> New(AssetReferenceType type, std::string_view path, Ref<SpawnPool> pool,
                              AssetLoadOption options);

PoolLoadArgs LoadArgs(AssetReference& reference, int32_t assetUsageScopeMask);

/// Ends the request, and notes the template's record and name. Returns its pool, or null when the load failed.
HandleRef<PrefabPool> Complete(AssetReference& reference);

HandleRef<AssetReference> Preload(AssetReferenceType type, std::string_view path, Ref<SpawnPool> pool, bool strongRef,
                                  int32_t assetUsageScopeMask, AssetVariant variant, const PreloadCallback& callback);

} // namespace OrvenKit::AssetLoader::TemplateReferences
