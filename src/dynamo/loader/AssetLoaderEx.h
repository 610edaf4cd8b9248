#pragma once

#include "dynamo/Dynamo.h"
#include "kit/core/assets/loading/AssetLoader.h"

/// What stands behind `AssetLoader` once the library is set up; the operations are described there. An asset is looked
/// for in the bundles first, and then among the built-in resources. Callbacks never come inside the call that asks.
namespace Dynamo::AssetLoaderEx {

void SetupHooks();

HandleRef<AssetObject> Load(std::string_view filePath, const Type* type, AssetLoadFlag flags);
ID64 LoadAsync(std::string_view filePath, const AssetCallback& asyncCallback, const Type* type, AssetLoadFlag flags,
               std::optional<EnginePriority> priority);

/// Its template also serves the asynchronous spawns that wait for it.
std::pair<bool, Ref<Transform>> LoadPrefabFromPool(std::string_view filePath, Ref<SpawnPool> pool,
                                                   const PoolLoadArgs& args);
/// The requests for one path share one load of the template, and are served in order.
bool LoadPrefabFromPoolAsync(std::string_view filePath, const InstanceCallback& asyncCallback, Ref<SpawnPool> pool,
                             ID64& asyncGUID, const PoolLoadArgs& args);

void TickAsyncLoading();
bool IsAsyncLoadingFinish(ID64 asyncGUID);
bool CancelAsyncLoading(ID64& asyncGUID);
/// Drops the spawns and the loads of built-in resources, without calling back.
void StopAllLoading();
bool IsLoading();
void Dump();

} // namespace Dynamo::AssetLoaderEx
