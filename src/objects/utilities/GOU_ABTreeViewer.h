#pragma once

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/Behaviour.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace Engine {
class Camera;
class Renderer;
} // namespace Engine

namespace OrvenKit {
class BaseBehaviourBinder;
}

namespace GOUtility {

class CullingBounds;

/// Culls a level's static scenery on the processor with a baked tree of boxes: late in each frame in which the main
/// camera has moved or turned, it tests the nodes against the camera's view and distance, and switches the renderers of
/// the leaves. A node keeps its state, so that a subtree is switched only when it changes; inside a band just short of
/// the culling distance nothing is switched, so that a camera that hovers there does not make it flicker.
class GOU_ABTreeViewer final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_ABTreeViewer, Engine::Behaviour);

public:
    static constexpr std::string_view DynamicRootNodeNameTag = "_dynamic";
    static constexpr float Default_MaxViewDistance = 1000;
    static constexpr float Default_CullingDistance = 100;
    static constexpr float Default_LazyCullingDistanceOffset = 5;

    enum class CullStatus : int32_t { None, AllVisible, PartialVisible, AllHidden };

    /// A baked node; node 0 is the root, and a leaf has neither child.
    struct ABTNode {
        ENGINE_STRUCT(ABTNode);

        Engine::Ref<Engine::Transform> target;
        Engine::Bounds aabb;
        Engine::Vector4 plane;
        int32_t front = -1;
        int32_t back = -1;
        int32_t parent = -1;
        int32_t triangles = 0;

        bool isLeaf() const { return front < 0 && back < 0; }
    };

    struct CullerInfo {
        Engine::Ref<Engine::Camera> camera;
        std::array<Engine::Plane, 6> planes{};
        Engine::Vector3 position;
        Engine::Vector3 look{0, 0, -1};
        float cullingDistance = 0;
        float cullingDistanceSq = 0;
        float lazyCullingDistanceSq = 0;
        int32_t numTriangle = 0;
        int32_t numDrawCall = 0;
        int32_t numCullingTest = 0;
        int32_t numVisibleNode = 0;

        void Reset() { numTriangle = numDrawCall = numCullingTest = numVisibleNode = 0; }
    };

    struct RendererInfo {
        Engine::Ref<Engine::Renderer> renderer;
        float radius = 0;
        bool enabled = true;
        int32_t layer = 0;
        int32_t triangleCount = 0;
    };

    /// A marked moving object, held by the deepest node whose box holds its authored bounds.
    struct DynamicObject {
        Engine::Ref<CullingBounds> bounds;
        Engine::Ref<Engine::SceneObject> sceneObject;
        Engine::Ref<Engine::Transform> transform;
        bool init_activeSelf = true;
        float radius = 0;

        void SetActive(bool active) const
        {
            if (sceneObject) {
                SetActiveUnsafe(active);
            }
        }
        void SetActiveUnsafe(bool active) const
        {
            if (sceneObject->activeSelf() != active) {
                sceneObject->SetActive(active);
            }
        }
    };

    struct NodeData {
        std::vector<DynamicObject> dynamicObjects;
        std::vector<RendererInfo> renderers;
        Engine::Bounds bounds;
        std::array<Engine::Vector3, 8> aabbVertices{};
        float radius = 0;
        CullStatus cullStatus = CullStatus::None;
    };

    static bool globalEnabled();
    static void SetGlobalEnabled(bool enabled);

    /// Of node 0's box, or 1000 without nodes.
    float maxViewDistance() const;
    CullerInfo GetCullerInfo() const { return m_cullerInfo; }
    const NodeData& GetNodeExtraInfo(int32_t index) const { return m_nodeDataList.at(static_cast<size_t>(index)); }

    bool Initialize(OrvenKit::BaseBehaviourBinder& dataBinder);
    bool InitAllNodeData();
    /// Hands the marked objects under the dynamic root to their nodes, afresh.
    void InitDynamicObjectsNode();
    /// Takes the objects out of `objs` as it hands them out.
    void AddDynamicObjects(std::vector<Engine::Ref<CullingBounds>>& objs);
    void TideNullDynamicObjects();
    int32_t RecalculateTriangleCount();
    int32_t RecalculateTriangleCount(int32_t nodeIndex);
    void Restore();

    /// The decimal digits of its mesh's name, read as one number; 0 without any. A number too long for 32 bits counts
    /// as the largest.
    static int32_t ParseMeshTriangleCount(const Engine::Renderer& renderer);
    static bool TestWithSphere(std::span<const Engine::Plane> planes, Engine::Vector3 center, float radius);
    static bool TestWithBounds(std::span<const Engine::Plane> planes, std::span<const Engine::Vector3> corners,
                               Engine::Vector3 center, float radius);
    static void GetBoundsVertices(const Engine::Bounds& bounds, std::array<Engine::Vector3, 8>& corners);
    static bool Bounds_Contains(Engine::Vector3 min, Engine::Vector3 max, const Engine::Bounds& bounds);

    std::vector<ABTNode> m_nodes;
    bool m_isStaticRoot = false;
    float m_cullingDistance = Default_CullingDistance;
    float m_lazyCullingOffset = Default_LazyCullingDistanceOffset;
    float radiusCullDistanceBiasScale = 5;

protected:
    void OnCreate() override;
    void OnLateFrame() override;
    void OnDisabled() override;

private:
    void Cull(int32_t index);
    void Hide(int32_t index);
    void SetRenderers(NodeData& node, bool enabled);
    void SwitchDynamicObjects(const NodeData& node) const;
    void AssignDynamicObjects(int32_t index, std::vector<Engine::Ref<CullingBounds>>& objs);
    bool HasNode(int32_t index) const { return index >= 0 && static_cast<size_t>(index) < m_nodes.size(); }

    std::vector<NodeData> m_nodeDataList;
    bool m_hasNodeData = false;
    CullerInfo m_cullerInfo;
    CullerInfo m_lastCullerInfo;
};

} // namespace GOUtility
