/*
 * Collects draw requests made without a renderer and passes them on. Mesh requests become pooled
 * drawables that the draw queue asks like any other, and they are hidden again when the next frame
 * begins. Lines and copies go straight to the render loop instead.
 */
#include "engine/render/drawing/Drawing.h"

#include "engine/core/Frame.h"
#include "engine/core/Service.h"
#include "engine/render/drawing/Drawable.h"
#include "engine/render/drawing/RenderLoop.h"
#include "engine/render/materials/Material.h"
#include "engine/render/meshes/GpuBuffer.h"
#include "engine/render/meshes/Mesh.h"

#include <deque>

namespace Engine::Drawing {
namespace {

struct MeshRequest {
    Ref<Mesh> mesh;
    Ref<Material> material;
    Bounds bounds;
    int32_t layer = 0;
    Matrix4x4 toWorld;
    int32_t subMesh = 0;
    Ref<GpuBuffer> arguments;
};

class QueuedMesh final : public Drawable {
public:
    using Drawable::SetShown;

    std::optional<SortKey> Place(const DrawView& view) override
    {
        // Mesh and material are checked for each view, since either may be destroyed between the
        // request and the drawing. A null material is accepted by DrawMesh and dropped here.
        if (!request.mesh || !request.material || !view.SeesLayer(request.layer) || !view.Sees(request.bounds)) {
            return std::nullopt;
        }
        return SortKey{.queue = request.material->renderQueue(), .distance = view.DistanceTo(request.bounds.center)};
    }

    void Draw(DrawList& list, const DrawView&) override
    {
        // A buffer that was given but has since been destroyed is still set, so nothing is drawn,
        // rather than the mesh once without instances.
        if (!request.arguments.isSet()) {
            list.AddMesh({request.material}, *request.mesh, request.subMesh, request.toWorld);
        } else if (request.arguments) {
            list.AddInstances({request.material}, *request.mesh, *request.arguments);
        }
    }

    MeshRequest request;
};

/// A frame's requests stay until the next frame begins, so that a screenshot between the two shows them.
class FrameMeshes {
public:
    void Add(const MeshRequest& request)
    {
        // Entries are reused from frame to frame. A deque grows without moving them, which they
        // need: they cannot be copied and hand themselves to the queue by reference.
        QueuedMesh& entry = m_used < m_entries.size() ? m_entries[m_used] : m_entries.emplace_back();
        ++m_used;
        entry.request = request;
        entry.SetShown(true);
    }

private:
    void Clear()
    {
        // Hidden entries keep their place, and their old request, until Add fills them again.
        while (m_used > 0) {
            m_entries[--m_used].SetShown(false);
        }
    }

    std::deque<QueuedMesh> m_entries;
    size_t m_used = 0;
    Subscription m_clearing = Frame::On(Phase::Begin).Subscribe([this] { Clear(); });
};

} // namespace

void DrawMesh(Ref<Mesh> mesh, const Matrix4x4& toWorld, Ref<Material> material, int32_t layer, int32_t subMesh)
{
    if (mesh) {
        // The bounds are worked out now, so a later change to the mesh's bounds in this frame does
        // not affect culling.
        Service<FrameMeshes>().Add({mesh, material, Transformed(mesh->bounds(), toWorld), layer, toWorld, subMesh});
    }
}

void DrawInstances(Ref<Mesh> mesh, Ref<Material> material, const Bounds& bounds, Ref<GpuBuffer> arguments,
                   int32_t layer)
{
    if (arguments) {
        Service<FrameMeshes>().Add({mesh, material, bounds, layer, {}, 0, arguments});
    }
}

void DrawLine(Vector3 from, Vector3 to, Color color)
{
    Service<RenderLoop>().AddLine(from, to, color);
}

void DrawLineStrip(std::span<const Vector3> points, Color color)
{
    // Three points give two lines; none or one gives nothing.
    for (size_t i = 1; i < points.size(); ++i) {
        DrawLine(points[i - 1], points[i], color);
    }
}

void Copy(Ref<Texture> source, Ref<RenderTexture> target, Ref<Material> material)
{
    Service<RenderLoop>().Copy(source, target, material);
}

} // namespace Engine::Drawing
