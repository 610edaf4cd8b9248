#pragma once

#include "engine/core/Bytes.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/Behaviour.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {
class Mesh;
class MeshFilter;
class Renderer;
class SceneObject;
} // namespace Engine

// Data that a scene's tools leave on objects and templates for other parts of the game, or marks for them. They act on
// nothing by themselves.

namespace GOUtility {

/// Names a group of dynamic graphics.
class DynamicGFXGroup final : public Engine::Behaviour {
    ENGINE_TYPE(DynamicGFXGroup, Engine::Behaviour);

public:
    std::string m_name;
};

/// Where the instances of a scene's repeated objects stand, as its tools recorded them.
class DynamicInstanceInfoRootData final : public Engine::Behaviour {
    ENGINE_TYPE(DynamicInstanceInfoRootData, Engine::Behaviour);

public:
    struct InstanceInfo {
        ENGINE_STRUCT(InstanceInfo);

        Engine::Vector3 position;
        Engine::Vector3 scale{1, 1, 1};
        Engine::Quaternion rotation;
        Engine::Bounds bounds;
        std::string hierarchy;
        std::string name;
        std::string layer;
        std::string tag;
        std::string assetPath;
        std::string userData;
        int32_t editorFlags = 0;
        bool active = true;
    };

    void Save(std::vector<InstanceInfo> info)
    {
        m_InstanceInfo = std::move(info);
        valid = true;
    }
    /// The instances are made by the scene's tools, never by the game: these do nothing here.
    void Load() {}
    void FixHierarchy() {}

    std::vector<InstanceInfo> m_InstanceInfo;
    bool valid = false;
};

/// Names the static batch that the renderers below it join.
class StaticBatchingGroup final : public Engine::Behaviour {
    ENGINE_TYPE(StaticBatchingGroup, Engine::Behaviour);

public:
    const std::string& group() const { return m_groupName; }
    /// Stored without the white space around it.
    void SetGroup(std::string_view name);

    std::string m_groupName;
    bool m_reserveWorldPose = false;
};

/// A mesh and the object that shows it.
class MeshFilterData final : public Engine::Behaviour {
    ENGINE_TYPE(MeshFilterData, Engine::Behaviour);

public:
    Engine::Ref<Engine::Mesh> m_mesh;
    Engine::Ref<Engine::SceneObject> m_sceneObject;
};

/// Links a mesh filter to the renderer of its skinned form.
class MeshFilterLinkToSMR final : public Engine::Behaviour {
    ENGINE_TYPE(MeshFilterLinkToSMR, Engine::Behaviour);

public:
    Engine::Ref<Engine::MeshFilter> m_meshFilter;
    Engine::Ref<Engine::Renderer> m_skinnedMeshRenderer;
};

/// Bytes of any meaning, kept with an object.
class BehaviourBlob final : public Engine::Behaviour {
    ENGINE_TYPE(BehaviourBlob, Engine::Behaviour);

public:
    /// The stored bytes themselves; none when nothing is stored.
    const std::optional<Engine::Bytes>& GetData() const { return m_bin; }
    /// A copy of them.
    std::optional<Engine::Bytes> GetInstancedData() const { return m_bin; }
    /// Keeps a copy; none clears the store.
    void SetData(std::optional<std::span<const uint8_t>> bin);

    std::optional<Engine::Bytes> m_bin;
};

/// An engine object kept with a scene object for whoever knows what it is.
class BehaviourUserData final : public Engine::Behaviour {
    ENGINE_TYPE(BehaviourUserData, Engine::Behaviour);

public:
    Engine::Ref<Engine::Object> m_userData;
};

/// Marks renderers whose sorting layer the scene sets itself.
class RendererSortLayerSetting final : public Engine::Behaviour {
    ENGINE_TYPE(RendererSortLayerSetting, Engine::Behaviour);
};

} // namespace GOUtility
