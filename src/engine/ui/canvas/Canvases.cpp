/*
 * Keeps the list of running canvases, fits and batches them for each picture, and finds what lies
 * under a point of the screen. Drawing and hit testing share one walk down the hierarchy, so both
 * see the same order, clips and modifiers. The layout phase fits the canvases. Before a picture,
 * the layout is flushed and the scene walked again, unless the change count, the scale factors and
 * the canvases about to be destroyed are as they were noted. A root's walk also gathers the meshes
 * of the canvases nested in it, each into its own entry.
 */
#include "engine/ui/canvas/Canvases.h"

#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/Service.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/drawing/RenderLoop.h"
#include "engine/render/materials/BuiltinShaders.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/layout/Layout.h"

#include <algorithm>

#include <fmt/format.h>

namespace Engine {
namespace {

/// Visits the running graphics on and below a node in drawing order, each with the state that it inherits.
template <class Visitor>
void Walk(const Transform& node, CanvasState& state, const Visitor& visit)
{
    // Every node of every frame passes here, so each component's type is asked once and then compared.
    Graphic* graphic = nullptr;
    for (Component* component : node.sceneObject()->components().subspan(1)) {
        const Type& type = component->GetType();
        if (!component->isActiveAndEnabled()) {
            // A canvas that is switched off hides what is below it.
            if (type.IsA(TypeOf<Canvas>())) {
                return;
            }
            // Other disabled components pass through here without effect.
            state.takesPointers &= !type.IsA(TypeOf<GraphicRaycaster>());
        } else if (type.IsA(TypeOf<Graphic>())) {
            // Only remembered for now, because a modifier or canvas later in the list still
            // changes the state that it is visited with.
            graphic = static_cast<Graphic*>(component);
        } else if (type.IsA(TypeOf<CanvasModifier>())) {
            static_cast<const CanvasModifier*>(component)->Modify(state);
        } else if (type.IsA(TypeOf<Canvas>())) {
            auto* canvas = static_cast<Canvas*>(component);
            if (canvas->overrideSorting()) {
                // Only the sorting canvas and the clip start afresh. Tint, grey and pointer
                // handling are still inherited.
                state.canvas = canvas;
                state.clip.reset();
            }
        }
    }
    if (graphic && (node.Is<RectTransform>() || !graphic->needsRect())) {
        visit(*graphic, state);
    }
    // The children are walked without a reference made for each. Building a mesh must not change the scene, but the
    // list is read afresh for each child all the same, so that one that does cannot leave the walk in a freed list.
    for (size_t index = 0; index < node.childList().size(); ++index) {
        const Transform& child = *node.childList()[index];
        if (child.isActiveAndEnabled()) {
            // A copy for each child keeps one branch's modifiers from reaching its siblings.
            CanvasState below = state;
            below.Enter(child);
            Walk(child, below, visit);
        }
    }
}

template <class Visitor>
void WalkCanvas(Canvas& root, const Visitor& visit)
{
    // The root is never entered itself, so its own position and scale stay out of `toCanvas`.
    // Canvas::Draw applies them when it submits the batches.
    CanvasState state{.canvas = &root};
    Walk(*root.transform(), state, visit);
}

} // namespace

bool Canvases::s_checksSkippedWalks = false;

Canvases::Canvases()
    : m_layoutPhase(Frame::On(Phase::Layout).Subscribe([this] { Settle(); })),
      m_picture(Service<RenderLoop>().onBeforePicture.Subscribe([this] { UpdateBatches(); }))
{}

void Canvases::Remove(Ref<Canvas> canvas)
{
    std::erase_if(m_canvases, [canvas](const Entry& entry) { return entry.canvas == canvas; });
    // Needed because another canvas may be added before the next picture, which would leave the
    // number of canvases as it was.
    m_walked.isKnown = false;
}

std::vector<Ref<SceneObject>> Canvases::Raycast(Vector2 screen) const
{
    struct Hit {
        // Compared from left to right: pass, sorting layer, sorting order, the canvas's place in
        // the list, then the order of the walk. The last is different for each hit, so there are
        // no ties.
        std::tuple<float, int32_t, int32_t, size_t, size_t> height;
        Ref<SceneObject> object;
    };
    Layout::Flush();
    std::vector<Hit> hits;
    for (const Entry& entry : m_canvases) {
        Canvas& root = *entry.canvas;
        // The point in the root's own space, which is where the clips lie. Nested canvases are
        // skipped here because their root's walk reaches them.
        const std::optional<Vector2> point =
            root.isRoot() ? root.ScreenToLocal(screen, *root.transform()) : std::nullopt;
        if (!point) {
            continue;
        }
        // Overlays cover every camera's picture and so come above any depth. A world canvas
        // without a camera counts as depth 0.
        const float pass = root.isOverlay() ? Math::kInfinity : root.worldCamera() ? root.worldCamera()->depth() : 0;
        WalkCanvas(root, [&](const Graphic& graphic, const CanvasState& state) {
            if (!graphic.raycastTarget() || !graphic.rectTransform() || !state.takesPointers ||
                (state.clip && !state.clip->Contains(*point))) {
                return;
            }
            // Found anew for each graphic, as its node may be turned or moved out of the root's
            // plane.
            const std::optional<Vector2> local = root.ScreenToLocal(screen, *graphic.transform());
            if (local && graphic.rectTransform()->rect().Contains(*local)) {
                const Canvas& canvas = *state.canvas;
                hits.push_back({{pass, canvas.sortingLayer(), canvas.sortingOrder(), IndexOf(canvas), hits.size()},
                                graphic.sceneObject()});
            }
        });
    }
    // Descending, so the topmost object comes first: of two hits on one canvas, the one drawn
    // later leads.
    std::ranges::sort(hits, std::greater(), &Hit::height);
    std::vector<Ref<SceneObject>> objects(hits.size());
    std::ranges::transform(hits, objects.begin(), &Hit::object);
    return objects;
}

void Canvases::Settle()
{
    for (Entry& entry : m_canvases) {
        // Repeated in every layout phase, so that a resized screen or a moved camera is followed.
        // It precedes the flush because layout builds on the size of the root.
        entry.canvas->FitToView();
    }
    Layout::Flush();
}

void Canvases::UpdateBatches()
{
    // Comes before the comparison, since pending layout can still change what is drawn.
    Layout::Flush();
    if (IsAsWalked()) {
        if (s_checksSkippedWalks) {
            CheckSkippedWalk();
        }
        return;
    }
    // Noted before the walk, so that a change that the walk itself notes is walked again in the next picture.
    NoteWalk();
    ++m_walkCount;
    CollectAll();
}

bool Canvases::IsAsWalked() const
{
    if (!m_walked.isKnown || m_walked.changes != SceneChanges::count() ||
        m_walked.aboutToBeDestroyed != m_aboutToBeDestroyed || m_walked.scaleFactors.size() != m_canvases.size()) {
        return false;
    }
    for (size_t index = 0; index < m_canvases.size(); ++index) {
        // FitToView sets the factor directly, and the meshes are built for it, so it is compared
        // besides the change count.
        if (m_walked.scaleFactors[index] != m_canvases[index].canvas->scaleFactor()) {
            return false;
        }
    }
    return true;
}

void Canvases::NoteWalk()
{
    m_walked.isKnown = true;
    m_walked.changes = SceneChanges::count();
    m_walked.aboutToBeDestroyed = m_aboutToBeDestroyed;
    m_walked.scaleFactors.clear();
    for (const Entry& entry : m_canvases) {
        m_walked.scaleFactors.push_back(entry.canvas->scaleFactor());
    }
}

void Canvases::CollectAll()
{
    // All lists are emptied before any root is walked. Emptying each just before its own walk
    // would drop what a nested canvas had already received from its root.
    for (Entry& entry : m_canvases) {
        entry.meshes.clear();
    }
    for (const Entry& entry : m_canvases) {
        if (entry.canvas->isRoot()) {
            CollectMeshes(*entry.canvas);
        }
    }
    for (const Entry& entry : m_canvases) {
        // A canvas in this list keeps the batches of its last picture.
        if (std::ranges::find(m_aboutToBeDestroyed, entry.canvas) == m_aboutToBeDestroyed.end()) {
            entry.canvas->m_batches->Update(entry.meshes);
        }
    }
    // The list of the next walk has the room of its batches' copy, and grows only when that does.
    for (Entry& entry : m_canvases) {
        entry.meshes.reserve(entry.canvas->m_batches->room().meshes);
    }
}

void Canvases::MakeRoomForWhatShows()
{
    Layout::Flush();
    ++m_walkCount;
    CollectAll();
    // This walk was not noted, so the next picture must make its own.
    m_walked.isKnown = false;
}

void Canvases::MakeRoomForWhatShows(const Component& hidden)
{
    MakeRoomForWhatShows();
    // Runs parallel to `m_canvases`, index by index.
    std::vector<CanvasBatches::Room> more(m_canvases.size());
    // Meshes are counted as they stand and not built here, so a graphic whose mesh is empty adds
    // to the number of meshes alone.
    for (const Ref<Graphic>& graphic : hidden.GetComponentsInChildren<Graphic>(Inactive::Include)) {
        const Canvas* canvas = DrawnOn(*graphic);
        const size_t index = canvas ? IndexOf(*canvas) : m_canvases.size();
        // A canvas that is not running yet takes its room as it first shows.
        if (index < m_canvases.size()) {
            more[index].meshes += 1;
            more[index].batches += graphic->m_mesh.runs().size();
            more[index].vertices += graphic->m_mesh.quads().size() * 4;
        }
    }
    for (size_t index = 0; index < m_canvases.size(); ++index) {
        if (more[index].meshes > 0) {
            Entry& entry = m_canvases[index];
            entry.canvas->m_batches->MakeRoomForMore(more[index]);
            entry.meshes.reserve(entry.canvas->m_batches->room().meshes);
        }
    }
}

// Finds from below the canvas that Walk would hand to the graphic: the nearest one that overrides
// the sorting, or else the outermost. It does not ask whether that canvas is enabled. Null when
// there is none.
const Canvas* Canvases::DrawnOn(const Graphic& graphic)
{
    const Canvas* drawnOn = nullptr;
    for (Ref<Transform> above = graphic.transform(); above; above = above->parent()) {
        if (const Ref<Canvas> canvas = above->GetComponent<Canvas>()) {
            if (canvas->overrideSorting()) {
                return canvas.get();
            }
            drawnOn = canvas.get();
        }
    }
    return drawnOn;
}

void Canvases::CheckSkippedWalk()
{
    std::vector<std::vector<PlacedMesh>> kept;
    kept.reserve(m_canvases.size());
    for (const Entry& entry : m_canvases) {
        // Copied first, because CollectAll overwrites the entries. It updates the batches too, so
        // a stale picture is put right as well as reported.
        kept.push_back(entry.meshes);
    }
    CollectAll();
    for (size_t index = 0; index < m_canvases.size(); ++index) {
        const std::vector<PlacedMesh>& meshes = m_canvases[index].meshes;
        if (meshes == kept[index]) {
            continue;
        }
        // Stops at the end of the shorter list: if 3 meshes were kept and a walk finds the same 3
        // and 2 more, the place reported is 3.
        const auto [keptAt, walkedAt] = std::ranges::mismatch(kept[index], meshes);
        Log::Error(fmt::format("The canvas '{}' would have kept a stale picture: a walk finds {} meshes where {} were "
                               "kept, the first that differs at {}",
                               m_canvases[index].canvas->transform()->path(), meshes.size(), kept[index].size(),
                               keptAt - kept[index].begin()));
    }
}

void Canvases::CollectMeshes(Canvas& root)
{
    // Graphics come in runs of one canvas, whose entry is found once for each run rather than for each graphic.
    const Canvas* runCanvas = nullptr;
    std::vector<PlacedMesh>* runMeshes = nullptr;
    WalkCanvas(root, [&](Graphic& graphic, const CanvasState& state) {
        // What is wholly transparent is left out before its mesh is built.
        if (state.tint.a <= 0 || graphic.color().a <= 0) {
            return;
        }
        // Must come before the bounds and the revision are read, as both belong to the mesh that
        // it brings up to date.
        graphic.UpdateMesh(root.scaleFactor());
        Rect bounds = TransformedBounds(graphic.m_meshBounds, state.toCanvas);
        bounds = state.clip ? Intersection(bounds, *state.clip) : bounds;
        // Drops a graphic that its clip cuts off entirely, or that is flat.
        if (bounds.width > 0 && bounds.height > 0) {
            const Ref<Material> material = state.isGrey ? BuiltinMaterial(BuiltinShader::Grey) : graphic.material();
            if (state.canvas != runCanvas) {
                runCanvas = state.canvas;
                // The pointer holds only while no canvas is added or removed during the walk. For
                // a canvas that is not in the list, `at` throws.
                runMeshes = &m_canvases.at(IndexOf(*state.canvas)).meshes;
            }
            // The entry points to the graphic's mesh instead of copying it, so the revision alone
            // tells a later comparison that the mesh has changed.
            runMeshes->push_back(
                {&graphic.m_mesh, graphic.m_revision, state.toCanvas, bounds, state.clip, state.tint, material});
        }
    });
}

// Gives the size of the list for a canvas that is not in it, which callers must check before they
// use it as an index.
size_t Canvases::IndexOf(const Canvas& canvas) const
{
    return std::ranges::find_if(m_canvases, [&](const Entry& entry) { return entry.canvas == &canvas; }) -
           m_canvases.begin();
}

} // namespace Engine
