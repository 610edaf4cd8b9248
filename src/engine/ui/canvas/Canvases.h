#pragma once

#include "engine/core/Event.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasBatches.h"

namespace Engine {

/// The service that knows the running canvases. It fits them to the screen and settles the layout in every frame, and
/// brings their batches up to date before every picture.
class Canvases {
public:
    Canvases();

    void Add(Ref<Canvas> canvas) { m_canvases.push_back({canvas}); }
    void Remove(Ref<Canvas> canvas);

    /// Canvases whose objects are being torn down: their batches are left as they are until the set is cleared.
    std::vector<Ref<Canvas>>& aboutToBeDestroyed() { return m_aboutToBeDestroyed; }

    /// The objects whose graphics take a pointer at that point of the screen, the topmost first.
    std::vector<Ref<SceneObject>> Raycast(Vector2 screen) const;

    /// Only for drawing without the frame loop.
    void UpdateBatches();

private:
    struct Entry {
        Ref<Canvas> canvas;
        std::vector<PlacedMesh> meshes;
    };

    void Settle();
    void CollectMeshes(Canvas& root);
    size_t IndexOf(const Canvas& canvas) const;

    std::vector<Entry> m_canvases; ///< In the order in which they were shown.
    std::vector<Ref<Canvas>> m_aboutToBeDestroyed;
    Subscription m_layoutPhase;
    Subscription m_picture;
};

} // namespace Engine
