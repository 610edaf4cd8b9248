#pragma once

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Vector.h"
#include "engine/render/cameras/CullingGroup.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/DesignerEvent.h"

#include <memory>
#include <vector>

namespace Engine {
class Camera;
class Renderer;
} // namespace Engine

namespace GOUtility {

using EngineEvent_CullingGroupEvent = Engine::DesignerEvent<Engine::CullingGroupEvent>;

/// Hides and shows authored parts of a scene by whether the camera sees their bounds and how far they are. The farther
/// a distance band, the larger a part must be to stay shown in it, so that small parts go first.
class GOU_CullingGroup final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_CullingGroup, Engine::Behaviour);

public:
    enum class ReferenceMode : int32_t { Default, Point, Transform, Camera };

    /// A part: a renderer that is switched, or else an object that is.
    struct Status {
        ENGINE_STRUCT(Status);

        Engine::Ref<Engine::SceneObject> sceneObject;
        Engine::Ref<Engine::Renderer> renderer;
        bool initActiveStatus = true;

        void Apply(bool visible) const;
    };

    /// One sphere and the parts it stands for.
    struct CullingObject {
        ENGINE_STRUCT(CullingObject);

        int32_t index = 0;
        Engine::Bounds bounds;
        Status status;
        std::vector<Status> statusList;
        // Worked out at run time.
        int32_t maxDistanceBand = -1;
        int32_t curDistanceBand = 0;

        void SetVisible(bool visible) const;
        /// Back to each part's authored state.
        void Reset() const;
    };

    void Init();
    void Rebuild();
    void Restore();
    void RefreshCulling();
    /// False and -1 before Init.
    bool IsVisible(int32_t index) const;
    int32_t GetDistance(int32_t index) const;

    Engine::Ref<Engine::Camera> targetCamera() const { return m_targetCamera; }
    void SetTargetCamera(Engine::Ref<Engine::Camera> camera);
    bool hasInitialized() const { return m_cullingGroup != nullptr; }
    const std::vector<CullingObject>& cullingObjects() const { return m_cullingObjects; }

    bool m_initOnAwake = false;
    ReferenceMode m_referenceMode = ReferenceMode::Default;
    Engine::Vector3 m_distanceReferencePoint;
    Engine::Ref<Engine::Transform> m_distanceReferenceNode;
    int32_t m_distanceBias = 0;
    /// x: the band's distance; y: the least radius that stays shown in it.
    std::vector<Engine::Vector2> m_boundingDistances;
    EngineEvent_CullingGroupEvent m_onCullingGroupEvent;
    std::vector<CullingObject> m_cullingObjects;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnTeardown() override;

private:
    void OnStateChanged(const Engine::CullingGroupEvent& event);
    bool IsShown(const CullingObject& object, bool sphereVisible) const;

    Engine::Ref<Engine::Camera> m_targetCamera;
    std::vector<Engine::BoundingSphere> m_cullingSphereArray;
    std::unique_ptr<Engine::CullingGroup> m_cullingGroup;
};

} // namespace GOUtility
