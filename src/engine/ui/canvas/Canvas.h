#pragma once

#include "engine/core/SceneChanges.h"
#include "engine/render/drawing/Drawable.h"
#include "engine/ui/Widget.h"

#include <memory>

namespace Engine {

class CanvasBatches;

enum class CanvasMode {
    Overlay, ///< Covers the screen, over every camera's picture. A world unit is a pixel.
    Camera,  ///< Covers its camera's view, and is sorted among that camera's renderers. An overlay while it has none.
    World,   ///< Stays where it is put, and is drawn by every camera that sees its layer.
};
ENGINE_ENUM(CanvasMode, Overlay, Camera, World);

/// Draws the graphics below it, in the order of the hierarchy, and lets pointers hit them.
///
/// A root canvas that covers the screen scales itself so that `referenceSize` just fits, and grows along the other
/// axis. A canvas inside another does nothing unless it overrides the sorting: then what is below it is drawn at its
/// own sorting order, and escapes the masks above it.
class Canvas final : public Widget, private Drawable {
    ENGINE_TYPE(Canvas, Widget);

public:
    Canvas();
    ~Canvas() override;

    /// The outermost canvas on or above a node, active or not.
    static Ref<Canvas> RootOf(const Component& node);

    CanvasMode mode() const { return m_mode; }
    void SetMode(CanvasMode mode);

    Ref<Camera> worldCamera() const { return m_worldCamera; }
    void SetWorldCamera(Ref<Camera> camera);

    bool isOverlay() const { return m_mode == CanvasMode::Overlay || (m_mode == CanvasMode::Camera && !m_worldCamera); }

    Vector2 referenceSize() const { return m_referenceSize; }
    void SetReferenceSize(Vector2 size);

    /// Screen pixels to a canvas unit.
    float scaleFactor() const { return m_scaleFactor; }

    bool overrideSorting() const { return m_overrideSorting; }
    int32_t sortingLayer() const { return m_sortingLayer; }
    int32_t sortingOrder() const { return m_sortingOrder; }
    void SetOverrideSorting(bool overrides) { Change(m_overrideSorting, overrides); }
    void SetSortingLayer(int32_t layer) { Change(m_sortingLayer, layer); }
    void SetSortingOrder(int32_t order) { Change(m_sortingOrder, order); }

    // Of a root canvas.
    Vector2 WorldToScreen(Vector3 world) const;
    std::optional<Vector2> ScreenToLocal(Vector2 screen, const Transform& space) const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class Canvases;

    std::optional<SortKey> Place(const DrawView& view) override;
    void Draw(DrawList& list, const DrawView& view) override;
    /// What else they read is noted in the scenes' changes.
    std::optional<uint64_t> drawnRevision() const override;

    template <class T>
    void Change(T& field, T value)
    {
        if (std::exchange(field, value) != value) {
            SceneChanges::Note();
        }
    }

    bool isRoot() const { return RootOf(*this) == this; }
    DrawView View() const;
    void FitToView();

    CanvasMode m_mode = CanvasMode::Overlay;
    Ref<Camera> m_worldCamera;
    float m_planeDistance = 10;
    Vector2 m_referenceSize{1080, 2340};
    bool m_overrideSorting = false;
    int32_t m_sortingLayer = 0;
    int32_t m_sortingOrder = 0;

    float m_scaleFactor = 1;
    std::unique_ptr<CanvasBatches> m_batches;
};

} // namespace Engine
