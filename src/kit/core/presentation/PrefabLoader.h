#pragma once

#include "engine/core/Ref.h"
#include "kit/base/runtime/host/BackgroundLoadingPriority.h"
#include "kit/base/values/ID.h"
#include "kit/core/assets/records/AssetLoadFlag.h"
#include "kit/core/presentation/ModelLODLevel.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class SceneObject;
class Transform;
} // namespace Engine

namespace OrvenKit {

class SpawnPool;

/// A loaded model: the instance, the path it came from and the quality levels it stands for.
struct ResHolder {
    ResHolder() = default;
    ResHolder(ModelLODLevel lod, Ref<SceneObject> go, std::string prefabPath, bool async = false,
              ID64 asyncGUID = ID64::Zero)
        : go(std::move(go)), prefabPath(std::move(prefabPath)), lod(lod), async(async), asyncGUID(asyncGUID)
    {}

    /// The larger value, which is the lower quality.
    static ModelLODLevel GetLower(ModelLODLevel a, ModelLODLevel b) { return a > b ? a : b; }

    /// Null while it loads, when it failed, or once the instance is gone.
    Ref<Transform> transform() const;
    explicit operator bool() const { return static_cast<bool>(go); }

    Ref<SceneObject> go;
    std::string prefabPath;
    ModelLODLevel lod = ModelLODLevel::Default;
    ModelLODLevel userLod = ModelLODLevel::Default;
    bool async = false;
    ID64 asyncGUID;
};

/// Loads models (characters, weapons, scene objects) as ready instances from the "Default" spawn pool, and takes them
/// back.
namespace PrefabLoader {

using LoadCallback = std::function<void(const ResHolder&)>;
/// What the game runs on a model once it has loaded.
using PostLoadModelInit = std::function<void(Ref<Transform>)>;

/// Null while the pools' owner is not there.
Ref<SpawnPool> pool();

/// A path fragment that loads replace with another where the replaced template exists. Both are empty at first.
void SetReplacementPathPair(std::string source, std::string destination);
std::pair<std::string, std::string> GetReplacementPathPair();
std::string GetReplacementPath(std::string_view path);

/// Tries the fallback path hook once when the template is missing.
ResHolder LoadModelFromFile(std::string_view path, AssetLoadOption options, AssetLoadFlag flags,
                            int32_t assetUsageScopeMask);
/// The holder comes back at once, without its instance; the callback gets the loaded one. Without a callback the
/// instance goes back to the pool as it arrives.
ResHolder LoadModelFromFileAsync(std::string_view path, LoadCallback callback, AssetLoadOption options,
                                 AssetLoadFlag flags, int32_t assetUsageScopeMask,
                                 std::optional<EnginePriority> priority = {});

/// Gives the instance back to the pool, and clears the reference.
void Unload(Ref<Transform>& instance);
void Unload(Ref<SceneObject>& instance);

void Sweep(bool force, bool includeImmortals);
void ClearPoolWithAssetUsageScopeMask(int32_t mask, bool includeImmortals);
void ResetPoolGeneration();
void TrimUnusedPrefabPools();

} // namespace PrefabLoader

/// Loads interface objects, such as the joystick, from the "UI" spawn pool.
namespace UILoader {

/// Null once the program is quitting, when the pools' owner is gone and no other is made.
Ref<SpawnPool> pool();
/// In the current variant where it has one. Null when it fails.
Ref<Transform> LoadPrefabFromPool(std::string_view path, AssetLoadFlag flags, int32_t assetUsageScopeMask);
void Unload(Ref<Transform>& instance);
void Sweep(bool force, bool includeImmortals);
void ClearPoolWithAssetUsageScopeMask(int32_t mask, bool includeImmortals);
void ResetPoolGeneration();
void TrimUnusedPrefabPools();

} // namespace UILoader

} // namespace OrvenKit
