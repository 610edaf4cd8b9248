#pragma once

#include "engine/core/Shared.h"
#include "kit/core/assets/records/AssetObject.h"
#include "kit/core/presentation/PrefabLoader.h"

#include <string>
#include <string_view>

namespace Engine {
class SceneObject;
class SceneRequest;
} // namespace Engine

/// The one place where the game switches scenes. It holds a level's asset record for as long as its scene is loaded.
/// Main thread only.
namespace TansyGame::SceneLoader {

using LevelAsset = OrvenKit::HandleRef<OrvenKit::AssetObject>;

/// In seconds of scaled time.
inline constexpr float DefaultAsyncLoadingTimeout = 60;
/// The scene that `CloseScene` switches to, which holds nothing.
inline constexpr std::string_view kEmptyScene = "Off";
/// Logged with the scene's name as each scene is switched to.
inline constexpr std::string_view kLoadSceneLine = "SceneManager.LoadScene: {0}";

/// Starts following the engine's scenes, for the rest of the run.
void Setup();

/// The owner under which a level's record is held, in the custom scope.
const void* assetOwner();
/// The path of the current level's asset, or empty.
std::string current();
/// Whether a level's root is entered in the memory records.
bool memoryTracingEnabled();
void SetMemoryTracingEnabled(bool enable);

/// The region's own version of the level, where there is one.
std::string GetLevelFullPath(std::string_view levelName);
bool LevelExists(std::string_view levelName);
/// Starts opening the level's bundles in the background.
bool PreloadLevelAsync(std::string_view levelName);
/// Stands for a level that does not come from a bundle.
LevelAsset MakeEmptyRecord(std::string_view path);

/// Opens the level's bundles and loads its scene, at once. False when it did not load, which has been logged.
bool LoadLevel(std::string_view levelName);
/// These two take the record over, and replace every loaded scene.
bool LoadScene(std::string_view name, LevelAsset assets);
Engine::Shared<Engine::SceneRequest> LoadSceneAsync(std::string_view name, LevelAsset assets);
/// Switches to the empty scene.
void CloseScene();

/// The loaded scene's root object "SceneRoot", or null.
Engine::Ref<Engine::SceneObject> GetSceneRoot(std::string_view name);

/// A model at the coarser of the game's level and `userLod`: its placeholder or its hidden form where the level asks
/// for one. `init` runs on a model that loaded.
OrvenKit::ResHolder LoadModel(std::string_view path, OrvenKit::ModelLODLevel userLod, OrvenKit::AssetLoadOption options,
                              OrvenKit::AssetLoadFlag flags, int32_t assetUsageScopeMask,
                              const OrvenKit::PrefabLoader::PostLoadModelInit& init = {});
/// The same in the background; the callback gets the holder, with its levels, once the model is there.
OrvenKit::ResHolder LoadModelAsync(std::string_view path, OrvenKit::ModelLODLevel userLod,
                                   OrvenKit::PrefabLoader::LoadCallback callback, OrvenKit::AssetLoadOption options,
                                   OrvenKit::AssetLoadFlag flags, int32_t assetUsageScopeMask,
                                   OrvenKit::PrefabLoader::PostLoadModelInit init = {});

/// Aims the shadow renderer, when there is one, by the scene's first directional light and switches the level's
/// shadow receivers. Runs after every level load.
void SetupShadowRenderer();

} // namespace TansyGame::SceneLoader
