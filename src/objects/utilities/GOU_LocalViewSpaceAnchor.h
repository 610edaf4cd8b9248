#pragma once

#include "engine/core/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "objects/utilities/PoseLockParts.h"

#include <optional>
#include <set>
#include <vector>

namespace Engine {
class Camera;
}

namespace GOUtility {

/// Keeps a child named "Home" at an offset from an aim point, the offset being in the view space of the camera that
/// renders the object: Home keeps its place as that camera sees it, swings smoothly round the aim point as the camera
/// turns, and faces the aim point. Modifiers above or beside it can override its settings for a while, the override of
/// the lowest priority value winning.
class GOU_LocalViewSpaceAnchor final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_LocalViewSpaceAnchor, Engine::Behaviour);

public:
    static constexpr std::string_view HomeName = "Home";

    struct Settings {
        Engine::Vector3 targetOffset;
        Engine::Vector3 anchorViewOffset;
        float smoothSpeed = 0;
        Engine::Ref<Engine::Transform> target;
        Engine::Ref<Engine::Object> owner;
        int32_t priority = 0;
    };

    /// The enabled anchors.
    static const std::vector<Engine::Ref<GOU_LocalViewSpaceAnchor>>& anchors();

    /// Adds or replaces the override of `owner`. Refused for a priority above the top's.
    bool Push(Engine::Ref<Engine::Object> owner, Settings settings);
    bool Pop(Engine::Ref<Engine::Object> owner);
    bool IsCurrent(Engine::Ref<Engine::Object> owner) const;
    bool IsResetable() const { return m_initValid; }
    /// Back to the authored settings.
    void ResetToInitialStatus();

    Engine::Ref<Engine::Transform> home() const { return m_home; }
    Engine::Ref<Engine::Camera> targetCamera() const { return m_tagetCamera; }

    Engine::Vector3 m_targetOffset{0, 1, 0};
    Engine::Vector3 m_anchorViewOffset{1, 2, 4};
    float m_smoothSpeed = 5;
    Engine::Ref<Engine::Transform> m_target;
    /// Layers that the camera must draw; 0 takes the main camera.
    int32_t m_cameraCullingMask = 0;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    void Step(float dt);
    Engine::Ref<Engine::Camera> ChooseCamera() const;
    void Apply(const Settings& settings);
    Settings Completed(Settings settings) const;

    struct InitParams {
        Engine::Vector3 targetOffset;
        Engine::Vector3 anchorViewOffset;
        float smoothSpeed = 0;
        bool targetExists = false;
        Engine::Ref<Engine::Transform> target;
    };
    InitParams m_initParams;
    bool m_initValid = false;
    Engine::Ref<Engine::Transform> m_home;
    std::optional<std::vector<Settings>> m_stack;
    Engine::Ref<Engine::Camera> m_tagetCamera;
};

/// Overrides the settings of the anchor above it while it is enabled.
class GOU_LocalViewSpaceAnchorModifier final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_LocalViewSpaceAnchorModifier, Engine::Behaviour);

public:
    void BindOwnerTarget();
    void Unbind();
    void ResetToInitialStatus();
    Engine::Ref<GOU_LocalViewSpaceAnchor> FindOwnerTargetInParent(bool deepSearch) const;
    Engine::Ref<GOU_LocalViewSpaceAnchor> ownerTarget() const { return m_ownerTarget; }

    Engine::Vector3 m_targetOffset{0, 1, 0};
    Engine::Vector3 m_targetPosition;
    Engine::Vector3 m_anchorViewOffset{1, 2, 4};
    float m_smoothSpeed = 0;
    Engine::Ref<Engine::Transform> m_target;
    int32_t m_priority = 0;
    bool m_deepSearch = false;
    bool m_valid = false;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnParentChanged() override;

private:
    static Engine::Ref<GOU_LocalViewSpaceAnchor> SearchInChildren(const Engine::Ref<Engine::Transform>& node,
                                                                  std::set<Engine::Ref<Engine::Transform>>& visited,
                                                                  bool skipChildren);

    Engine::Ref<GOU_LocalViewSpaceAnchor> m_ownerTarget;
};

/// Forces chosen parts of its local position, rotation and scale back to zero (one for scale) each frame.
class GOU_LocalPoseLocker final : public Engine::Behaviour, public PoseLockParts {
    ENGINE_TYPE(GOU_LocalPoseLocker, Engine::Behaviour);

public:
    void Dolock();

    int32_t m_lockComponents = LockComponent_Position;
    bool m_runInUpdate = true;
    bool m_runInLateUpdate = false;

protected:
    void OnFrame() override;
    void OnLateFrame() override;
};

} // namespace GOUtility
