#pragma once

#include "engine/assets/AsyncOperation.h"
#include "engine/scene/Scenes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// The asynchronous load of a scene: its objects are built in one frame, and come to life in a later one.
class SceneRequest final : public AsyncOperation {
public:
    /// Where the progress rests while activation is not allowed.
    static constexpr float kReadyProgress = 0.9f;

    SceneRequest(std::string path, SceneLoadMode mode) : m_path(std::move(path)), m_mode(mode) {}

    bool allowActivation() const { return m_allowActivation; }
    void SetAllowActivation(bool allow) { m_allowActivation = allow; }

    /// Null until it is done, and when it failed.
    Ref<Scene> scene() const { return m_scene; }

private:
    bool Advance() override;

    std::string m_path;
    SceneLoadMode m_mode;
    bool m_allowActivation = true;
    std::optional<std::vector<Ref<SceneObject>>> m_roots;
    Ref<Scene> m_scene;
};

/// Loads the scenes of the open bundles and the built-in ones, by full path or by bare name ("Lobby"). A scene that is
/// missing or damaged gives null and an error in the log, and leaves the loaded scenes as they are.
namespace SceneLoading {

bool CanLoad(std::string_view nameOrPath);

/// The scene is loaded, and its components are awake, when this returns.
Ref<Scene> Load(std::string_view nameOrPath, SceneLoadMode mode = SceneLoadMode::Single);

Shared<SceneRequest> LoadAsync(std::string_view nameOrPath, SceneLoadMode mode = SceneLoadMode::Single);

} // namespace SceneLoading

} // namespace Engine
