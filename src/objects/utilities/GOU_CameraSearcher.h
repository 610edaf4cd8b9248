#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace Engine {
class Camera;
}

namespace GOUtility {

/// The base of whatever acts on a chosen set of cameras: finds them by its object's engine tag or by a custom tag,
/// keeps them, and searches again only when the set may have changed. Subclasses hear of a new set.
class GOU_CameraSearcher : public Engine::Behaviour {
    ENGINE_TYPE(GOU_CameraSearcher, Engine::Behaviour);

public:
    const std::string& customTag() const { return m_customTag; }
    /// An empty tag goes back to the engine tag. Searches at once.
    void SetCustomTag(std::string_view tag);
    bool includeInactive() const { return m_includeInactive; }
    /// A different value searches at once.
    void SetIncludeInactive(bool include);

    /// The first target, or null.
    Engine::Ref<Engine::Camera> cameraTarget();
    const std::vector<Engine::Ref<Engine::Camera>>& cameraTargets();

    void UpdateTargetCameras(bool force);
    const std::vector<Engine::Ref<Engine::Camera>>&
    ChangeCamera(const std::vector<Engine::Ref<Engine::Camera>>& cameras);

    /// An empty tag finds the main cameras; "Untagged" finds none.
    static void _FindCamera(std::vector<Engine::Ref<Engine::Camera>>& output, std::string_view tag, bool useCustomTag,
                            bool includeInactive);

    std::string m_customTag;
    bool m_includeInactive = false;
    bool m_useCustomTag = false;

protected:
    virtual void OnAwake() {}
    virtual void OnFinish() {}
    virtual void OnTargetCameraChanged(const std::vector<Engine::Ref<Engine::Camera>>& /*cameras*/) {}

    void OnCreate() final;
    void OnEnabled() final;
    void OnTeardown() final;

private:
    void InternalUpdateCameras();
    bool MaySearchAgain() const;

    std::string m_lastCustomTag;
    bool m_lastUseCustomTag = false;
    bool m_lastIncludeInactive = false;
    int32_t m_lastCameraTotalCount = -1;
    std::vector<Engine::Ref<Engine::Camera>> m_camera;
};

} // namespace GOUtility
