/*
 * Loads scenes in two steps: the root objects are built from the store that holds the scene, then
 * handed to Scenes to come to life. Load does both inside the call, while a request does them in
 * separate calls of Advance. A failure before the second step leaves the loaded scenes untouched.
 */
#include "engine/assets/SceneLoading.h"

#include "engine/assets/decoding/AssetLibrary.h"
#include "engine/assets/decoding/AssetStore.h"
#include "engine/core/Service.h"

#include <filesystem>

#include <fmt/format.h>

namespace Engine {
namespace {

std::optional<std::string> FindOrComplain(std::string_view nameOrPath)
{
    std::optional<std::string> path = Service<AssetLibrary>().FindScene(nameOrPath);
    if (!path) {
        Log::Error(fmt::format("The scene '{}' is neither built in nor in an open bundle.", nameOrPath));
    }
    return path;
}

std::optional<std::vector<Ref<SceneObject>>> BuildRoots(const std::string& path)
{
    // The path is looked up again because a queued request may run after the scene's bundle was
    // closed.
    return FindOrComplain(path) ? Service<AssetLibrary>().StoreOf(path)->BuildScene(path) : std::nullopt;
}

Ref<Scene> Activate(const std::string& path, SceneLoadMode mode, std::span<const Ref<SceneObject>> roots)
{
    // The scene is named after its file: "Levels/Lobby.scene" becomes "Lobby".
    return Scenes::Load(std::filesystem::path(path).stem().string(), path, mode, roots);
}

} // namespace

bool SceneRequest::Advance()
{
    if (!m_roots) {
        m_roots = BuildRoots(m_path);
        SetProgress(kReadyProgress);
        // Without roots the load has failed and is over, with a null scene. With them it goes on,
        // and the queue calls again in a later frame at the earliest.
        return !m_roots;
    }
    if (!m_allowActivation) {
        return false;
    }
    m_scene = Activate(m_path, m_mode, *m_roots);
    return true;
}

namespace SceneLoading {

bool CanLoad(std::string_view nameOrPath)
{
    return Service<AssetLibrary>().FindScene(nameOrPath).has_value();
}

Ref<Scene> Load(std::string_view nameOrPath, SceneLoadMode mode)
{
    const std::optional<std::string> path = FindOrComplain(nameOrPath);
    const auto roots = path ? BuildRoots(*path) : std::nullopt;
    return roots ? Activate(*path, mode, *roots) : nullptr;
}

Shared<SceneRequest> LoadAsync(std::string_view nameOrPath, SceneLoadMode mode)
{
    const std::optional<std::string> path = FindOrComplain(nameOrPath);
    return path ? AsyncOperation::Start(MakeShared<SceneRequest>(*path, mode)) : nullptr;
}

} // namespace SceneLoading

} // namespace Engine
