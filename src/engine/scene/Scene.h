#pragma once

#include "engine/scene/SceneObject.h"

namespace Engine {

/// An ordered set of root objects that are loaded and unloaded together. Destroying it destroys them.
class Scene final : public Object {
    ENGINE_TYPE(Scene, Object);

public:
    Scene(std::string_view name, std::string_view path);

    /// The asset it was loaded from; empty for one that was made in code.
    const std::string& path() const { return m_path; }

    int32_t rootCount() const { return static_cast<int32_t>(m_roots.size()); }
    std::vector<Ref<SceneObject>> roots() const;

    /// Makes the object this scene's last root, keeping its place in the world. A template comes to life.
    void Adopt(Ref<SceneObject> object);

    /// The same for several at once: all are in the scene and active before the first wakes.
    void Adopt(std::span<const Ref<SceneObject>> objects);

private:
    friend class Transform;

    void Dismantle() override;

    std::string m_path;
    std::vector<Transform*> m_roots;
};

} // namespace Engine
