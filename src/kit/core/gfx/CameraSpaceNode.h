#pragma once

#include "engine/core/math/Vector.h"
#include "kit/base/runtime/scene/CachedBehaviour.h"

#include <string>

namespace Engine {
class Camera;
}

namespace OrvenKit::Gfx {

/// Keeps its camera's aspect ratio that of the screen.
class CameraAspectAutoFixer final : public CachedBehaviour {
    ENGINE_TYPE(CameraAspectAutoFixer, CachedBehaviour);

protected:
    void OnAwake() override;
    void OnFrame() override;

private:
    Ref<Engine::Camera> m_camera;
};

/// Makes its object follow a target, normally a camera, every frame: its position and rotation, an offset along the
/// target's own axes, and optionally its world scale. Without a target it takes a camera below itself, or, with
/// `m_autoSearch`, the first camera of its own tag whose name and path pass the two wildcard patterns.
class CameraSpaceNode final : public CachedBehaviour {
    ENGINE_TYPE(CameraSpaceNode, CachedBehaviour);

protected:
    void OnAwake() override;
    void OnEnabled() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    void SearchTarget();
    void Place();

    Ref<Transform> m_target;
    Vector3 m_offset;
    bool m_followScale = false;
    bool m_autoSearch = false;
    std::string m_searchPattern;
    std::string m_excludePattern;
    Ref<Transform> m_transform;
};

} // namespace OrvenKit::Gfx
