#pragma once

#include "engine/core/Value.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/Behaviour.h"

#include <optional>
#include <string>

namespace GOUtility {

/// Copies a source's position and rotation to its object each late frame the source has moved, in local or world
/// space. Without a source it takes the first object tagged "Default" with its flags.
class GOU_TransformSynchronizer final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_TransformSynchronizer, Engine::Behaviour);

public:
    static constexpr std::string_view kSourceTag = "Default";

    void BindSource();

    Engine::Ref<Engine::Transform> m_source;
    std::string m_sourceCustomBindTagFlag;
    bool m_localSpace = false;
    bool m_ignorePosition = false;
    bool m_ignoreRotation = false;

protected:
    void OnFirstFrame() override;
    void OnLateFrame() override { DoSync(false); }

private:
    void DoSync(bool force);
};

/// Gives its object the source's world rotation on top of its own rest rotation. A tagged source that goes is looked
/// for again; with none, the object may turn back to rest.
class GOU_WorldRotationSynchronizer final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_WorldRotationSynchronizer, Engine::Behaviour);

public:
    void SaveInitialRotation();

    Engine::Ref<Engine::Transform> m_source;
    std::string m_sourceCustomBindTagFlag;
    bool m_resetWhenSourceLost = true;

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    void BindSource();

    Engine::Quaternion m_initialRotation;
    bool m_hasSource = false;
};

/// Turns a root node about a pivot node by Euler angles. The root is expected to rest at its identity local pose.
class GOU_LocalPivotRotatorAxisY final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_LocalPivotRotatorAxisY, Engine::Behaviour);

public:
    /// Adds to each angle whose part is not 0, held within ±range where a range is given.
    void SetRotate(Engine::Vector3 rotate, int32_t rangeX = 0, int32_t rangeY = 0, int32_t rangeZ = 0);
    void SetRotateX(float angle);
    void SetRotateY(float angle);
    void SetRotateZ(float angle);
    /// The root back at rest, and every angle 0.
    void ResetRoot();

    Engine::Ref<Engine::Transform> m_root;
    /// The root itself when not set.
    Engine::Ref<Engine::Transform> m_pivot;
    std::string m_pivotNodeName = "pivot";
    float m_rotateX = 0;
    float m_rotateY = 0;
    float m_rotateZ = 0;

private:
    void UpdateRotateAngle();
};

/// Prints each frame and fixed step in which its object moved.
class GOU_TransformFrameDebugger final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_TransformFrameDebugger, Engine::Behaviour);

protected:
    void OnFirstFrame() override { Remember(); }
    void OnEnabled() override { Remember(); }
    void OnFixedStep() override;
    void OnLateFrame() override;

private:
    void Remember();

    Engine::Vector3 m_lastFixedPosition;
    Engine::Vector3 m_lastPosition;
};

/// Holds a JSON text that designers edit, and the value it reads as.
class GOU_JsonDocument final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_JsonDocument, Engine::Behaviour);

public:
    /// Read on first use; null when the text is empty or is no JSON.
    const Engine::Value& jsonDocument();
    bool Reload();
    /// Keeps the text as it reads back, unless it is no JSON or reads as null. An empty text clears it.
    bool Save(std::string newSource, bool pretty = true);

    std::string m_jsonSource;

private:
    std::optional<Engine::Value> m_jsonDocument;
};

} // namespace GOUtility
