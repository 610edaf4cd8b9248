/*
 * Culls scenery and marked moving objects against the main camera with a box tree held in a flat
 * array. Set-up builds m_nodeDataList in parallel with m_nodes, so that one index serves both, and
 * then hands the moving objects down the tree; the node data has to come first. A late frame in
 * which the camera has moved or turned enough fills m_cullerInfo and walks the tree from node 0:
 * Cull shows nodes, Hide switches whole subtrees off. The cullStatus of a node remembers the last
 * outcome, which lets hidden subtrees be skipped. Disabling the component puts the recorded states
 * back.
 */
#include "objects/utilities/GOU_ABTreeViewer.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/drawing/Drawable.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/renderers/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/data/DataTable.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/scene/BehaviourBinder.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "objects/utilities/CullingBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

namespace GOUtility {

using namespace Engine;

namespace {

// Squared, to be compared without a root: a move of 0.01 units.
constexpr float kStillDistanceSq = 0.0001F;
// Squared length of the difference between two look directions; for unit vectors its root, about
// 0.035, is a turn of about 2 degrees.
constexpr float kStillTurnSq = 0.00121F;

// One value behind both static accessors, not a setting of each viewer.
struct ViewerSettings {
    bool globalEnabled = true;
};

// Gives 0 for a point inside the box, so a node that surrounds the camera is never too far away.
float SquaredDistanceTo(const Bounds& box, Vector3 point)
{
    const Vector3 nearest = box.ClosestPoint(point);
    const Vector3 gap = point - nearest;
    return Dot(gap, gap);
}

} // namespace

ENGINE_REGISTER(GOU_ABTreeViewer::ABTNode)
{
    type.Field("target", &GOU_ABTreeViewer::ABTNode::target).Optional();
    type.Field("aabb", &GOU_ABTreeViewer::ABTNode::aabb);
    type.Field("front", &GOU_ABTreeViewer::ABTNode::front);
    type.Field("back", &GOU_ABTreeViewer::ABTNode::back);
    type.Field("parent", &GOU_ABTreeViewer::ABTNode::parent);
    type.Field("triangles", &GOU_ABTreeViewer::ABTNode::triangles);
}

ENGINE_REGISTER(GOU_ABTreeViewer)
{
    type.Field("m_nodes", &GOU_ABTreeViewer::m_nodes);
    type.Field("m_isStaticRoot", &GOU_ABTreeViewer::m_isStaticRoot);
    type.Field("m_cullingDistance", &GOU_ABTreeViewer::m_cullingDistance);
    type.Field("m_lazyCullingOffset", &GOU_ABTreeViewer::m_lazyCullingOffset);
    type.Method("Restore", &GOU_ABTreeViewer::Restore);
}

bool GOU_ABTreeViewer::globalEnabled()
{
    return Service<ViewerSettings>().globalEnabled;
}

void GOU_ABTreeViewer::SetGlobalEnabled(bool enabled)
{
    // A reference, so that the assignment below changes the stored setting itself; the comparison
    // keeps repeated calls from logging again.
    bool& stored = Service<ViewerSettings>().globalEnabled;
    if (stored != enabled) {
        stored = enabled;
        OrvenKit::ULogFile::sharedInstance().Log("ABTreeViewer.Enabled = {0}", enabled);
    }
}

// The box's full diagonal: a size of 300 by 0 by 400 gives 500.
float GOU_ABTreeViewer::maxViewDistance() const
{
    return m_nodes.empty() ? Default_MaxViewDistance : Length(m_nodes.front().aabb.size());
}

// Geometry.

int32_t GOU_ABTreeViewer::ParseMeshTriangleCount(const Renderer& renderer)
{
    const Ref<MeshFilter> filter = renderer.GetComponent<MeshFilter>();
    const Ref<Mesh> mesh = filter ? filter->mesh() : nullptr;
    // A renderer without a mesh filter, or a filter without a mesh, counts as 0.
    if (!mesh) {
        return 0;
    }
    int64_t count = 0;
    for (const char c : mesh->name()) {
        if (c >= '0' && c <= '9') {
            // Clamping after each digit keeps the next multiplication well inside 64 bits, however
            // long the name is. Separate groups of digits run together: "rock_120_2" gives 1202.
            count = std::min<int64_t>(count * 10 + (c - '0'), std::numeric_limits<int32_t>::max());
        }
    }
    return static_cast<int32_t>(count);
}

// The bits of a corner's index choose its coordinates: bit 0 takes the maximum x, bit 1 the
// maximum y, bit 2 the maximum z. Corner 5 is therefore max x, min y, max z.
void GOU_ABTreeViewer::GetBoundsVertices(const Bounds& bounds, std::array<Vector3, 8>& corners)
{
    const Vector3 min = bounds.min();
    const Vector3 max = bounds.max();
    corners = {{{min.x, min.y, min.z},
                {max.x, min.y, min.z},
                {min.x, max.y, min.z},
                {max.x, max.y, min.z},
                {min.x, min.y, max.z},
                {max.x, min.y, max.z},
                {min.x, max.y, max.z},
                {max.x, max.y, max.z}}};
}

// The first two arguments are the outer box, the last is the box that must fit. Touching faces
// count as inside.
bool GOU_ABTreeViewer::Bounds_Contains(Vector3 min, Vector3 max, const Bounds& bounds)
{
    const Vector3 inner = bounds.min();
    const Vector3 outer = bounds.max();
    return inner.x >= min.x && inner.y >= min.y && inner.z >= min.z && outer.x <= max.x && outer.y <= max.y &&
           outer.z <= max.z;
}

bool GOU_ABTreeViewer::TestWithSphere(std::span<const Plane> planes, Vector3 center, float radius)
{
    return std::ranges::none_of(planes, [&](const Plane& plane) { return plane.DistanceTo(center) < -radius; });
}

// Tries the sphere first, as one distance per plane can spare the test of the corners. The box is
// rejected only when a single plane has all corners behind it, so a box just outside an edge of
// the view may still pass: the test errs towards showing.
bool GOU_ABTreeViewer::TestWithBounds(std::span<const Plane> planes, std::span<const Vector3> corners, Vector3 center,
                                      float radius)
{
    for (const Plane& plane : planes) {
        if (plane.DistanceTo(center) < -radius) {
            return false;
        }
        if (std::ranges::all_of(corners, [&](Vector3 corner) { return plane.DistanceTo(corner) < 0; })) {
            return false;
        }
    }
    return true;
}

// Set-up.

void GOU_ABTreeViewer::OnCreate()
{
    m_lastCullerInfo.position = {};
    m_lastCullerInfo.look = {0, 0, -1};
    // No camera is recorded yet, so the first late frame with a main camera culls even if that
    // camera stands exactly at the position and direction set above.
    m_lastCullerInfo.camera = nullptr;
    // The binder supplies the data only if its class override names this very type; otherwise the
    // nodes must already be in the registered fields.
    if (const Ref<OrvenKit::BaseBehaviourBinder> binder = GetComponent<OrvenKit::BaseBehaviourBinder>();
        binder && !binder->m_classOverride.empty() && binder->m_classOverride == GetType().name()) {
        Initialize(*binder);
    } else if (!m_nodes.empty()) {
        InitAllNodeData();
        InitDynamicObjectsNode();
    }
}

bool GOU_ABTreeViewer::Initialize(OrvenKit::BaseBehaviourBinder& dataBinder)
{
    // Nodes that are already loaded are kept, and the binder is not read.
    if (!m_nodes.empty()) {
        return true;
    }
    OrvenKit::DataTableEx table;
    dataBinder.SerializeToTable(table);
    if (const auto nodes = table.GetValue(0)) {
        try {
            m_nodes = nodes->Get<std::vector<ABTNode>>();
        } catch (const std::bad_cast&) {
            // A value of another type is treated as an empty tree, for which InitAllNodeData
            // disables the component.
            m_nodes.clear();
        }
    }
    // The table is read by position: 0 nodes, 1 static root, 2 culling distance, 3 lazy offset.
    // The order must match the one in which the data was stored.
    m_isStaticRoot = table.Get<bool>(1);
    m_cullingDistance = table.Get<float>(2);
    m_lazyCullingOffset = table.Get<float>(3);
    InitAllNodeData();
    InitDynamicObjectsNode();
    return true;
}

// Rebuilds the list from nothing with one entry for each node, in the same order. The moving
// objects are dropped with the old entries, so InitDynamicObjectsNode has to follow if they are
// wanted.
bool GOU_ABTreeViewer::InitAllNodeData()
{
    m_nodeDataList.clear();
    m_hasNodeData = false;
    if (m_nodes.empty()) {
        SetEnabled(false);
        return false;
    }
    m_nodeDataList.reserve(m_nodes.size());
    for (const ABTNode& node : m_nodes) {
        NodeData& data = m_nodeDataList.emplace_back();
        if (node.isLeaf() && node.target) {
            // Inactive children are included, so that renderers under objects switched off at this
            // moment are culled too once they appear.
            for (const Ref<Renderer>& renderer : node.target->GetComponentsInChildren<Renderer>(Inactive::Include)) {
                // The enabled flag and layer are recorded here, before culling changes them,
                // because OnDisabled restores them from this record.
                data.renderers.push_back({renderer, Length(renderer->bounds().extents), renderer->enabled(),
                                          renderer->sceneObject()->layer(), ParseMeshTriangleCount(*renderer)});
            }
        }
        data.bounds = node.aabb;
        GetBoundsVertices(node.aabb, data.aabbVertices);
        // Half the diagonal, which makes a sphere round the centre that encloses the box: extents
        // of 2, 3 and 6 give 7.
        data.radius = Length(node.aabb.extents);
    }
    m_hasNodeData = true;
    return true;
}

void GOU_ABTreeViewer::InitDynamicObjectsNode()
{
    if (m_nodes.empty() || !m_hasNodeData) {
        return;
    }
    // Emptied first, so that a repeated call does not enter the same object twice.
    for (NodeData& data : m_nodeDataList) {
        data.dynamicObjects.clear();
    }
    Ref<Transform> dynamicRoot;
    if (m_isStaticRoot) {
        dynamicRoot = transform();
    } else {
        // Searches only the direct children of the topmost transform and takes the first match.
        // Case is ignored, so "Level_Dynamic" matches as well.
        const Ref<Transform> top = transform()->root();
        for (const Ref<Transform>& child : top->children()) {
            if (OrvenKit::StringUtils::EndsWith_OrdinalIgnoreCase(child->sceneObject()->name(),
                                                                  DynamicRootNodeNameTag)) {
                dynamicRoot = child;
                break;
            }
        }
    }
    if (dynamicRoot) {
        std::vector<Ref<CullingBounds>> objs = dynamicRoot->GetComponentsInChildren<CullingBounds>(Inactive::Include);
        if (!objs.empty()) {
            AssignDynamicObjects(0, objs);
        }
    }
    TideNullDynamicObjects();
}

// Adds to what the nodes already hold, without looking for duplicates. Before the node data exists
// it does nothing and leaves the list as it is.
void GOU_ABTreeViewer::AddDynamicObjects(std::vector<Ref<CullingBounds>>& objs)
{
    if (!objs.empty() && !m_nodes.empty() && m_hasNodeData) {
        AssignDynamicObjects(0, objs);
    }
}

void GOU_ABTreeViewer::TideNullDynamicObjects()
{
    for (NodeData& data : m_nodeDataList) {
        std::erase_if(data.dynamicObjects, [](const DynamicObject& object) { return !object.bounds; });
    }
}

// Moves objects from the shared list into this subtree, so what a child takes is no longer there
// for its sibling or parent. The back child is served first and wins where the boxes of both would
// hold an object.
void GOU_ABTreeViewer::AssignDynamicObjects(int32_t index, std::vector<Ref<CullingBounds>>& objs)
{
    const ABTNode& node = m_nodes[static_cast<size_t>(index)];
    // Children first, so that each object lands on the deepest node that holds it.
    for (const int32_t child : {node.back, node.front}) {
        if (HasNode(child) && !objs.empty()) {
            AssignDynamicObjects(child, objs);
        }
    }
    NodeData& data = m_nodeDataList[static_cast<size_t>(index)];
    const auto take = [&](const Ref<CullingBounds>& bounds) {
        const Ref<SceneObject> object = bounds->sceneObject();
        data.dynamicObjects.push_back({.bounds = bounds,
                                       .sceneObject = object,
                                       .transform = object->transform(),
                                       .init_activeSelf = object->activeSelf(),
                                       .radius = Length(bounds->m_bounds.extents)});
    };
    // The root takes all that is left, even objects outside its box, so that no marked object goes
    // unculled.
    if (index == 0) {
        for (const Ref<CullingBounds>& bounds : objs) {
            if (bounds) {
                take(bounds);
            }
        }
        objs.clear();
        return;
    }
    const Vector3 min = node.aabb.min();
    const Vector3 max = node.aabb.max();
    for (size_t i = 0; i < objs.size();) {
        // A null entry falls through to the removal below and is dropped without being stored.
        if (objs[i] && !Bounds_Contains(min, max, objs[i]->m_bounds)) {
            ++i;
            continue;
        }
        if (objs[i]) {
            take(objs[i]);
        }
        // The last one fills the hole: the order of the rest changes.
        objs[i] = objs.back();
        objs.pop_back();
    }
}

int32_t GOU_ABTreeViewer::RecalculateTriangleCount()
{
    return m_nodes.empty() ? 0 : RecalculateTriangleCount(0);
}

// Works from the leaves upwards and stores the sum in each node on the way: leaves of 200 and 300
// give their parent 500. An index outside the tree throws.
int32_t GOU_ABTreeViewer::RecalculateTriangleCount(int32_t nodeIndex)
{
    ABTNode& node = m_nodes.at(static_cast<size_t>(nodeIndex));
    int32_t count = 0;
    if (!node.isLeaf()) {
        for (const int32_t child : {node.front, node.back}) {
            if (HasNode(child)) {
                count += RecalculateTriangleCount(child);
            }
        }
    } else if (node.target) {
        for (const Ref<Renderer>& renderer : node.target->GetComponentsInChildren<Renderer>(Inactive::Include)) {
            count += ParseMeshTriangleCount(*renderer);
        }
    }
    m_nodes.at(static_cast<size_t>(nodeIndex)).triangles = count;
    return count;
}

// Shows the whole scenery again, whatever culling did, and refreshes the triangle counts. Moving
// objects are left alone.
void GOU_ABTreeViewer::Restore()
{
    for (const ABTNode& node : m_nodes) {
        if (node.target) {
            node.target->sceneObject()->SetActive(true);
        }
    }
    if (!m_hasNodeData) {
        InitAllNodeData();
    }
    for (NodeData& data : m_nodeDataList) {
        for (RendererInfo& info : data.renderers) {
            // Overwrites the recorded state as well, so a later OnDisabled keeps the renderer on
            // instead of returning it to its earlier state.
            info.enabled = true;
            if (info.renderer) {
                info.renderer->SetEnabled(true);
                info.renderer->sceneObject()->SetLayer(info.layer);
            }
        }
        // The renderers were switched without the tree's knowledge; None makes the next pass
        // decide afresh.
        data.cullStatus = CullStatus::None;
    }
    RecalculateTriangleCount();
}

// Culling.

void GOU_ABTreeViewer::SetRenderers(NodeData& node, bool enabled)
{
    for (const RendererInfo& info : node.renderers) {
        if (info.renderer) {
            info.renderer->SetEnabled(enabled);
        }
    }
}

void GOU_ABTreeViewer::Hide(int32_t index)
{
    NodeData& data = m_nodeDataList[static_cast<size_t>(index)];
    // AllHidden promises that the whole subtree is off, so the walk can stop here. Cull keeps the
    // promise by clearing the status of a parent before it visits a child.
    if (data.cullStatus == CullStatus::AllHidden) {
        return;
    }
    data.cullStatus = CullStatus::AllHidden;
    const ABTNode& node = m_nodes[static_cast<size_t>(index)];
    for (const int32_t child : {node.front, node.back}) {
        if (HasNode(child)) {
            Hide(child);
        }
    }
    SetRenderers(m_nodeDataList[static_cast<size_t>(index)], false);
    for (const DynamicObject& object : m_nodeDataList[static_cast<size_t>(index)].dynamicObjects) {
        object.SetActive(false);
    }
}

// Decides for each object on its own, since a node's box may be far larger than the objects it
// holds. The tested box is the stored one; it does not follow the transform.
void GOU_ABTreeViewer::SwitchDynamicObjects(const NodeData& node) const
{
    for (const DynamicObject& object : node.dynamicObjects) {
        // The transform and the scene object were taken from the same object, and the code below
        // uses the latter without a null test.
        if (!object.transform) {
            continue;
        }
        const Bounds& box = object.bounds ? object.bounds->m_bounds : Bounds{};
        bool visible = TestWithSphere(m_cullerInfo.planes, box.center, object.radius);
        if (visible) {
            const float gap = std::sqrt(SquaredDistanceTo(box, m_cullerInfo.position));
            // Larger objects count as nearer and so stay visible from farther away. With the
            // default scale of 5, a radius of 4 takes 5 * 2 = 10 off: a gap of 108 becomes 98.
            const float d = std::max(gap - radiusCullDistanceBiasScale * std::sqrt(object.radius), 0.0F);
            // An active object stays until it passes the full distance, an inactive one returns
            // only below the lazy distance. With limits of 100 and 95, an object at 98 keeps
            // whichever state it has.
            visible = object.sceneObject->activeSelf() ? d * d <= m_cullerInfo.cullingDistanceSq
                                                       : d * d < m_cullerInfo.lazyCullingDistanceSq;
        }
        object.SetActiveUnsafe(visible);
    }
}

// Tests the view first, then the children, then this node's own distance. Only a node that passes
// both tests switches its renderers on and has its moving objects examined.
void GOU_ABTreeViewer::Cull(int32_t index)
{
    NodeData& data = m_nodeDataList[static_cast<size_t>(index)];
    ++m_cullerInfo.numCullingTest;
    if (!TestWithBounds(m_cullerInfo.planes, data.aabbVertices, data.bounds.center, data.radius)) {
        Hide(index);
        return;
    }
    ++m_cullerInfo.numVisibleNode;
    const ABTNode node = m_nodes[static_cast<size_t>(index)];
    for (const int32_t child : {node.front, node.back}) {
        if (HasNode(child)) {
            // A child may be about to appear. If this node stayed AllHidden, a later Hide would
            // return at once and leave that child on.
            m_nodeDataList[static_cast<size_t>(index)].cullStatus = CullStatus::None;
            Cull(child);
        }
    }
    NodeData& culled = m_nodeDataList[static_cast<size_t>(index)];
    if (m_cullingDistance > 0) {
        const float distanceSq = SquaredDistanceTo(culled.bounds, m_cullerInfo.position);
        // With the defaults of 100 and 5 the squared limits are 10000 and 9025. A box 101 away
        // (10201) is hidden, one 97 away (9409) is left as it was, and one 94 away (8836) is
        // shown.
        if (distanceSq > m_cullerInfo.cullingDistanceSq) {
            Hide(index);
            return;
        }
        if (distanceSq > m_cullerInfo.lazyCullingDistanceSq) {
            return;
        }
    }
    // A leaf that is already visible is not switched again; its moving objects are still examined
    // below on each pass.
    if (culled.cullStatus != CullStatus::AllVisible) {
        culled.cullStatus = CullStatus::AllVisible;
        SetRenderers(culled, true);
    }
    SwitchDynamicObjects(culled);
    m_cullerInfo.numTriangle += node.triangles;
    m_cullerInfo.numDrawCall += static_cast<int32_t>(culled.renderers.size());
}

void GOU_ABTreeViewer::OnLateFrame()
{
    if (m_nodes.empty() || !m_hasNodeData) {
        SetEnabled(false);
        return;
    }
    const Ref<Camera> camera = Camera::main();
    // Without a main camera everything keeps its last state.
    if (!camera) {
        return;
    }
    const Vector3 position = camera->transform()->position();
    const Vector3 look = camera->transform()->forward();
    const Vector3 moved = position - m_lastCullerInfo.position;
    const Vector3 turned = look - m_lastCullerInfo.look;
    // Compares with the pose of the last pass, not of the last frame, so slow drift adds up: at
    // 0.004 units a frame, the third frame reaches 0.012 and culls.
    if (Dot(moved, moved) <= kStillDistanceSq && Dot(turned, turned) <= kStillTurnSq &&
        m_lastCullerInfo.camera == camera) {
        return;
    }
    m_lastCullerInfo.camera = camera;
    m_lastCullerInfo.position = position;
    m_lastCullerInfo.look = look;
    m_cullerInfo.camera = camera;
    m_cullerInfo.position = position;
    m_cullerInfo.look = look;
    m_cullerInfo.planes = DrawView::Of(*camera).frustum;
    m_cullerInfo.cullingDistance = m_cullingDistance;
    m_cullerInfo.cullingDistanceSq = m_cullingDistance * m_cullingDistance;
    // Held at 0 because squaring would hide the sign: a distance of 3 with an offset of 5 gives
    // -2, which would square to a limit of 4.
    const float lazy = std::max(m_cullingDistance - m_lazyCullingOffset, 0.0F);
    m_cullerInfo.lazyCullingDistanceSq = lazy * lazy;
    // The counters describe a single pass, so they start from 0 before the walk.
    m_cullerInfo.Reset();
    Cull(0);
}

// Returns renderers and layers to what InitAllNodeData recorded, and moving objects to the active
// state they had when they were assigned.
void GOU_ABTreeViewer::OnDisabled()
{
    for (const NodeData& data : m_nodeDataList) {
        for (const RendererInfo& info : data.renderers) {
            if (info.renderer) {
                info.renderer->SetEnabled(info.enabled);
                info.renderer->sceneObject()->SetLayer(info.layer);
            }
        }
        for (const DynamicObject& object : data.dynamicObjects) {
            object.SetActive(object.init_activeSelf);
        }
    }
}

} // namespace GOUtility
