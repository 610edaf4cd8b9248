#pragma once

#include "engine/core/Event.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Vector.h"
#include "engine/render/cameras/CameraRendering.h"
#include "engine/scene/Behaviour.h"
#include "kit/base/runtime/scene/CachedBehaviour.h"
#include "kit/core/assets/spawning/ISpawnable.h"
#include "objects/utilities/PoseLockParts.h"

#include <string>
#include <vector>

namespace Engine {
class Camera;
class Renderer;
} // namespace Engine

namespace GOUtility {

/// Passes on the begin and end of every camera's rendering as events of this object. Handlers tell the cameras apart.
class GOU_SRPCameraCallbackProxy final : public OrvenKit::CachedBehaviour {
    ENGINE_TYPE(GOU_SRPCameraCallbackProxy, OrvenKit::CachedBehaviour);

public:
    using RenderingEvent = Engine::Event<GOU_SRPCameraCallbackProxy&, const Engine::RenderContext&, Engine::Camera&>;

    /// Its object's, added when it has none.
    Engine::Ref<Engine::Camera> camera();

    RenderingEvent onBeginCameraRendering;
    RenderingEvent onEndCameraRendering;

protected:
    void OnAwake() override;
    void OnFinish() override;

private:
    Engine::Ref<Engine::Camera> m_camera;
};

/// The engine's sorting layers, by order.
namespace SortingLayerHelper {

std::vector<std::string> GetSortingLayerNames();
/// -1 when no layer has it.
int32_t GetSortingLayerIndexFromValue(int32_t value);
int32_t GetSortingLayerIndexFromSortingLayerID(int32_t id);

} // namespace SortingLayerHelper

/// The bounds and the static-batch flag of the renderer on its object.
class GOU_RendererSortingOrderHelper final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_RendererSortingOrderHelper, Engine::Behaviour);

public:
    bool isPartOfStaticBatch() const;
    /// All zero without a renderer.
    Engine::Bounds bounds() const;
    Engine::Bounds localBounds() const;
    void SetLocalBounds(const Engine::Bounds& bounds);

private:
    Engine::Ref<Engine::Renderer> renderer() const;
};

/// Named references to other objects.
class GOU_ObjectsLinker final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_ObjectsLinker, Engine::Behaviour);

public:
    struct Link {
        ENGINE_STRUCT(Link);

        std::string name;
        Engine::Ref<Engine::Object> reference;
    };

    void SetLink(const std::string& name, Engine::Ref<Engine::Object> reference);
    /// The main link when its name matches, else the first of the others; an empty key matches an empty name.
    Engine::Ref<Engine::Object> Get(std::string_view key) const;
    /// Only forgets the links that it had.
    void SetLinks(const std::vector<Link>& links);

    /// For the designers' data; nothing here reads it.
    int32_t m_id = 0;
    Link m_link;
    std::vector<Link> m_links;
};

/// Turns its object, or each of its children, by a random angle once a spawn.
class GOU_RandomRotate final : public Engine::Behaviour, public OrvenKit::ISpawnable {
    ENGINE_TYPE(GOU_RandomRotate, Engine::Behaviour);

public:
    enum RotateComponent : int32_t { RotationX = 1, RotationY = 2, RotationZ = 4 };

    void OnSpawned() {}
    void OnDespawned() override { isInit = false; }

    int32_t lockComponents = RotationY;
    bool rotateChildren = true;
    /// Degrees.
    float rotateAngle = 360;
    bool isInit = false;

protected:
    void OnEnabled() override;
};

/// Holds chosen parts of its world pose while its parents move.
class GOU_WorldPoseLocker final : public Engine::Behaviour, public OrvenKit::ISpawnable, public PoseLockParts {
    ENGINE_TYPE(GOU_WorldPoseLocker, Engine::Behaviour);

public:
    void Dolock();
    /// Local scales that give that world scale; an axis whose world scale is nearly 0 counts as 1.
    static void SetTrsLossyScale(const Engine::Ref<Engine::Transform>& node, Engine::Vector3 scale);
    static bool FloatIsZero(float value);

    void OnSpawned() {}
    void OnDespawned() override;

    int32_t m_lockComponents = LockComponent_Position;
    bool m_runInUpdate = true;
    bool m_runInLateUpdate = false;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    Engine::Vector3 m_originPosition;
    Engine::Vector3 m_originRotation;
    Engine::Vector3 m_originScale{1, 1, 1};
    bool isInit = false;
    Engine::Vector3 m_initPosition;
    Engine::Vector3 m_initRotation;
    Engine::Vector3 m_initScale{1, 1, 1};
};

} // namespace GOUtility
