#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Rect.h"
#include "engine/render/materials/RenderState.h"

#include <array>
#include <cstdint>
#include <optional>

namespace Engine {

class Camera;
class DrawList;
class DrawQueue;

/// The upright box around a moved box.
Bounds Transformed(const Bounds& bounds, const Matrix4x4& matrix);

/// What one pass sees: a camera's view of the world, or the overlay that lies over every camera's picture.
struct DrawView {
    /// The camera's view as it stands now.
    static DrawView Of(Camera& camera);
    /// One unit is a pixel of the screen, counted from the bottom left.
    static DrawView Overlay();

    bool isOverlay() const { return !camera.isSet(); }
    /// The overlay sees no layer.
    bool SeesLayer(int32_t layer) const { return (layerMask >> (layer & 31) & 1) != 0; }
    bool operator==(const DrawView&) const = default;
    bool Sees(const Bounds& worldBounds) const;
    /// How far in front of the camera a point is.
    float DistanceTo(Vector3 point) const { return Dot(point - position, forward); }

    Ref<Camera> camera;
    uint32_t layerMask = 0;
    Matrix4x4 worldToClip;
    /// In pixels of the target.
    RectInt viewport;
    Vector3 position;
    Vector3 right = Vector3::Right();
    Vector3 up = Vector3::Up();
    Vector3 forward = Vector3::Forward();
    std::array<Plane, 6> frustum{};
};

/// A place in the drawing order. Opaque queues come first; then the members decide in turn, farthest first. Equals are
/// drawn in the order in which they were shown.
struct SortKey {
    int32_t sortingLayer = 0;
    int32_t sortingOrder = 0;
    int32_t queue = RenderQueue::kTransparent;
    float distance = 0;
};

/// Something that each drawn pass asks for its triangles: a renderer, or a canvas of the interface.
/// Neither call may make, destroy, show or hide anything.
class Drawable {
public:
    /// The queue makes room for it as it is made, shown or not, so that showing it never grows the queue's lists.
    Drawable();
    Drawable(const Drawable&) = delete;
    Drawable& operator=(const Drawable&) = delete;
    virtual ~Drawable();

    /// Nothing when this view does not show it.
    virtual std::optional<SortKey> Place(const DrawView& view) = 0;
    virtual void Draw(DrawList& list, const DrawView& view) = 0;

    /// A count that moves whenever Place or Draw could answer otherwise for the same view while no change is noted in
    /// the scenes (SceneChanges). Nothing where that is not known, and then every pass that may show it is built
    /// anew.
    virtual std::optional<uint64_t> drawnRevision() const { return std::nullopt; }

protected:
    /// It starts hidden.
    void SetShown(bool shown);

private:
    friend class DrawQueue;

    DrawQueue* m_queue = nullptr;
    size_t m_slot = 0;
    uint64_t m_serial = 0;
};

} // namespace Engine
