#pragma once

#include "engine/core/Event.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasBatches.h"

namespace Engine {

class Graphic;

/// The service that knows the running canvases. It fits them to the screen and settles the layout in every frame, and
/// brings their batches up to date before every picture. The walk that collects the meshes is skipped while no change
/// has been noted (SceneChanges) since the last one began.
class Canvases {
public:
    Canvases();

    void Add(Ref<Canvas> canvas)
    {
        m_canvases.push_back({canvas});
        m_walked.isKnown = false;
    }
    void Remove(Ref<Canvas> canvas);

    /// Canvases whose objects are being torn down: their batches are left as they are until the set is cleared.
    std::vector<Ref<Canvas>>& aboutToBeDestroyed() { return m_aboutToBeDestroyed; }

    /// The objects whose graphics take a pointer at that point of the screen, the topmost first.
    std::vector<Ref<SceneObject>> Raycast(Vector2 screen) const;

    /// Only for drawing without the frame loop.
    void UpdateBatches();
    /// Fits the root canvases to their views and settles the layout, as each frame does before it is drawn; for what
    /// is built ahead of the frames that show it.
    void Settle();

    /// Walks the canvases as they are, so that their lists take the room of what shows now, and walks them again for
    /// the next picture: a window that shows, for a moment as it opens, the most that it may show at once keeps the
    /// room for it, and its later frames grow nothing when they show as much.
    void MakeRoomForWhatShows();
    /// The same, and the canvases on which `hidden` would draw take the room of all its graphics besides, shown or
    /// hidden, with the meshes that they have built: a window made ahead, which is to open over what shows now, keeps
    /// its room without being woken.
    void MakeRoomForWhatShows(const Component& hidden);

    /// How many times the meshes were collected by a walk of the canvases, a check's walks left out.
    uint64_t walkCount() const { return m_walkCount; }

    /// A check for the tests and for debugging: where the walk would be skipped, it is made all the same, and a result
    /// that differs from the one kept is logged as an error, and then drawn. For every run that follows.
    static void SetChecksSkippedWalks(bool checks) { s_checksSkippedWalks = checks; }

private:
    struct Entry {
        Ref<Canvas> canvas;
        std::vector<PlacedMesh> meshes;
    };

    /// What the last walk depended on besides the scenes. Kept in place, so that a frame allocates nothing for it.
    struct Walked {
        bool isKnown = false;
        uint64_t changes = 0;
        std::vector<float> scaleFactors;
        std::vector<Ref<Canvas>> aboutToBeDestroyed;
    };

    bool IsAsWalked() const;
    void NoteWalk();
    void CollectAll();
    void CollectMeshes(Canvas& root);
    void CheckSkippedWalk();
    size_t IndexOf(const Canvas& canvas) const;
    /// The canvas whose batches a graphic joins: the nearest above it that overrides the sorting, or else the root.
    static const Canvas* DrawnOn(const Graphic& graphic);

    std::vector<Entry> m_canvases; ///< In the order in which they were shown.
    std::vector<Ref<Canvas>> m_aboutToBeDestroyed;
    Walked m_walked;
    uint64_t m_walkCount = 0;
    static bool s_checksSkippedWalks;
    Subscription m_layoutPhase;
    Subscription m_picture;
};

} // namespace Engine
