/*
 * Fits a root canvas to the screen or to its camera's view, converts points between the world, the
 * screen and a node's plane, and hands the canvas's batches to the renderer. The mode, camera and
 * reference size setters and enabling all end in FitToView, which Canvases also calls in each
 * layout phase. Canvases fills the batches from outside, so Draw only submits what is there.
 * Camera, mode, layer and matrix are taken from the root even when a nested canvas is drawn; the
 * sorting is the canvas's own.
 */
#include "engine/ui/canvas/Canvas.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/ui/canvas/CanvasBatches.h"
#include "engine/ui/canvas/Canvases.h"

namespace Engine {
namespace {

Rect ViewportOf(const DrawView& view)
{
    const RectInt pixels = view.viewport;
    return {Vector2(Vector2Int(pixels.x, pixels.y)), Vector2(Vector2Int(pixels.width, pixels.height))};
}

Vector2 Project(const DrawView& view, Vector3 world)
{
    // Clip coordinates from -1 to 1 become shares from 0 to 1: an x of 0.5 becomes 0.75, pixel
    // 1440 of a viewport that starts at 0 and is 1920 wide.
    const Vector2 share = (view.worldToClip.MultiplyPoint(world).xy() + Vector2::One()) / 2;
    return PartOf(ViewportOf(view), {share, {}}).min();
}

} // namespace

ENGINE_REGISTER(Canvas)
{
    type.Field("mode", &Canvas::m_mode);
    type.Field("worldCamera", &Canvas::m_worldCamera).Optional();
    type.Field("planeDistance", &Canvas::m_planeDistance);
    type.Field("referenceSize", &Canvas::m_referenceSize);
    type.Field("overrideSorting", &Canvas::m_overrideSorting);
    type.Field("sortingLayer", &Canvas::m_sortingLayer);
    type.Field("sortingOrder", &Canvas::m_sortingOrder);
}

Canvas::Canvas() : m_batches(std::make_unique<CanvasBatches>()) {}

Canvas::~Canvas() = default;

Ref<Canvas> Canvas::RootOf(const Component& node)
{
    Ref<Canvas> root;
    // Climbs to the top instead of stopping at the first canvas, so the last one found, the
    // outermost, wins. Null when there is none.
    for (Ref<Transform> above = node.transform(); above; above = above->parent()) {
        if (const Ref<Canvas> canvas = above->GetComponent<Canvas>()) {
            root = canvas;
        }
    }
    return root;
}

void Canvas::SetMode(CanvasMode mode)
{
    Change(m_mode, mode);
    FitToView();
}

void Canvas::SetWorldCamera(Ref<Camera> camera)
{
    Change(m_worldCamera, camera);
    FitToView();
}

void Canvas::SetReferenceSize(Vector2 size)
{
    // The scale factor that FitToView derives from this is compared by Canvases itself before it
    // skips a walk.
    m_referenceSize = size;
    FitToView();
}

Vector2 Canvas::WorldToScreen(Vector3 world) const
{
    return Project(View(), world);
}

std::optional<Vector2> Canvas::ScreenToLocal(Vector2 screen, const Transform& space) const
{
    // A point (x, y) of the plane is seen at `clip` when x * across + y * up + origin is zero.
    const DrawView view = View();
    const Rect viewport = ViewportOf(view);
    const Vector2 fromCenter = screen - viewport.center();
    // Undoes the step from clip to pixels in Project: pixel 1440 of 1920 lies 480 from the centre,
    // which gives 0.5.
    const Vector2 clip(2 * fromCenter.x / viewport.width, 2 * fromCenter.y / viewport.height);
    const Matrix4x4 toClip = view.worldToClip * space.localToWorld();
    const auto term = [&](size_t column) { return toClip.columns[column].xy() - clip * toClip.columns[column].w; };
    const auto cross = [](Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; };
    // Each term is a column's x and y less `clip` times its w, which clears the perspective
    // division from the equation. Column 2 is left out because z is 0 on the plane. Cramer's rule
    // then solves it: across (2, 0), up (0, 4) and origin (-6, -8) give 24 / 8 = 3 and 16 / 8 = 2.
    const Vector2 across = term(0);
    const Vector2 up = term(1);
    const Vector2 origin = term(3);
    const Vector2 local = Vector2(cross(up, origin), cross(origin, across)) / cross(across, up);
    // A plane that is seen edge-on or scaled flat makes the divisor zero, and the quotient
    // infinite or NaN.
    return std::isfinite(local.x) && std::isfinite(local.y) ? std::optional(local) : std::nullopt;
}

void Canvas::OnEnabled()
{
    Service<Canvases>().Add(this);
    SetShown(true);
    FitToView();
}

void Canvas::OnDisabled()
{
    Service<Canvases>().Remove(this);
    SetShown(false);
}

std::optional<SortKey> Canvas::Place(const DrawView& view)
{
    // Never null, since the search begins at this canvas's own node.
    const Canvas& root = *RootOf(*this);
    const bool isOwnView = root.m_mode == CanvasMode::World || view.camera == root.m_worldCamera;
    if (root.isOverlay() ? !view.isOverlay() : !isOwnView || !view.SeesLayer(root.sceneObject()->layer())) {
        return std::nullopt;
    }
    const float distance = view.isOverlay() ? 0 : view.DistanceTo(root.transform()->position());
    return SortKey{.sortingLayer = m_sortingLayer, .sortingOrder = m_sortingOrder, .distance = distance};
}

void Canvas::Draw(DrawList& list, const DrawView&)
{
    // The vertices lie in the root's space, those of a nested canvas too, so the root's matrix is
    // the one that takes them to the world.
    m_batches->Submit(list, RootOf(*this)->transform()->localToWorld());
}

std::optional<uint64_t> Canvas::drawnRevision() const
{
    return m_batches->revision();
}

DrawView Canvas::View() const
{
    const Ref<Camera> camera = m_mode == CanvasMode::World && !m_worldCamera ? Camera::main() : m_worldCamera;
    return isOverlay() || !camera ? DrawView::Overlay() : DrawView::Of(*camera);
}

void Canvas::FitToView()
{
    const Ref<RectTransform> node = rectTransform();
    if (m_mode == CanvasMode::World || !node || !isActiveAndEnabled() || !isRoot()) {
        return;
    }
    const DrawView view = View();
    const Rect viewport = ViewportOf(view);
    // The smaller ratio makes the whole reference fit: 1080 x 1920 pixels for a reference of 1080
    // x 2340 give min(1, 0.82), and the node becomes 1316.25 x 2340 units.
    const float scale = std::min(viewport.width / m_referenceSize.x, viewport.height / m_referenceSize.y);
    // Written as a negation so that NaN is caught too. The node then keeps its former fit.
    if (!(scale > 0) || !std::isfinite(scale)) {
        return;
    }
    m_scaleFactor = scale;
    // With the pivot in the middle, the position set below is the centre of the rectangle.
    node->SetPivot({0.5f, 0.5f});
    node->SetSize(viewport.size() / scale);

    Vector3 center = viewport.center();
    float worldScale = scale;
    if (!isOverlay()) {
        center = view.position + view.forward * m_planeDistance;
        // Measures how many pixels one world unit covers at the plane's distance. With a scale of
        // 0.5 and 100 pixels to the unit, a canvas unit is 0.005 world units.
        worldScale /= Project(view, center + view.up).y - Project(view, center).y;
        // Not null here: world mode has returned above, and camera mode without a camera counts as
        // an overlay.
        node->SetRotation(m_worldCamera->transform()->rotation());
    }
    node->SetPosition(center);
    // The parent's scale is divided out because it multiplies the local one again.
    node->SetLocalScale(Vector3::One() * (worldScale / (node->parent() ? node->parent()->worldScale().y : 1)));
}

} // namespace Engine
