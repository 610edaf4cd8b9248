/*
 * Turns the shown drawables into a sorted draw list for each view, and gives a kept list again
 * while its stamp still holds. Build takes a stamp of the present state, finds the view's pass,
 * and calls Fill only when stamp or view differ. Fill asks each drawable for its place, sorts the
 * answers, then lets them draw in that order after the sky. Add and Remove keep each drawable's
 * slot in step with the shown list and count as changes, which makes older stamps fail to match.
 */
#include "engine/render/drawing/DrawQueue.h"

#include "engine/core/Log.h"
#include "engine/core/SceneChanges.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/lights/RenderSettings.h"
#include "engine/render/materials/Material.h"

#include <algorithm>
#include <bit>
#include <tuple>

#include <fmt/format.h>

namespace Engine {

namespace {

/// The sky fills the view just short of the far plane, before anything else, with its world-space corners: its shader
/// finds the direction of each pixel from them.
void AddSky(DrawList& list, const DrawView& view)
{
    if (!view.camera || view.camera->clearMode() != ClearMode::Skybox) {
        return;
    }
    const Ref<Material> sky = RenderSettings::Get().skybox;
    if (!sky) {
        return;
    }
    const Camera& camera = *view.camera;
    const float depth = camera.farClip() * 0.99f;
    // The quad starts as the corners of the viewport, from 0 to 1, which the loop then carries to
    // world space at the chosen depth.
    Quad quad = MakeQuad({0, 0, 1, 1}, {0, 0, 1, 1}, Color32{255, 255, 255, 255});
    for (Vertex& corner : quad) {
        corner.position = camera.ViewportToWorldPoint({corner.position.x, corner.position.y, depth});
    }
    list.AddQuads({.material = sky}, quad);
}

} // namespace

bool DrawQueue::s_checksKeptLists = false;

DrawQueue::~DrawQueue()
{
    // A drawable may outlive the queue, and must not be left pointing to it.
    for (Drawable* drawable : m_shown) {
        drawable->m_queue = nullptr;
    }
}

void DrawQueue::MakeRoomForOneMore()
{
    ++m_drawables;
    if (m_drawables > room()) {
        // With room for 4, the fifth drawable raises it to 8.
        const size_t room = std::bit_ceil(m_drawables);
        m_shown.reserve(room);
        m_visible.reserve(room);
    }
}

void DrawQueue::Add(Drawable& drawable)
{
    drawable.m_queue = this;
    drawable.m_slot = m_shown.size();
    // The serial only grows and settles ties in the sort, so a drawable shown again comes after
    // its equals.
    drawable.m_serial = ++m_lastSerial;
    m_shown.push_back(&drawable);
    ++m_shownChanges;
}

void DrawQueue::Remove(Drawable& drawable)
{
    // The last drawable fills the gap, which spares a search and a shift. This upsets the order of
    // m_shown, but not that of drawing, which goes by key and serial. Removing the last one
    // assigns it to itself before the pop.
    m_shown[drawable.m_slot] = m_shown.back();
    m_shown.back()->m_slot = drawable.m_slot;
    m_shown.pop_back();
    drawable.m_queue = nullptr;
    ++m_shownChanges;
}

const DrawList& DrawQueue::Build(const DrawView& view)
{
    // Taken before Fill, so that a change noted during the build leaves the stamp outdated and the
    // next call builds again.
    const std::optional<Stamp> stamp = StampNow(view);
    Pass& pass = PassFor(view);
    // Two missing stamps would compare equal, so the stamp must be there before it is compared.
    if (stamp && pass.stamp == stamp && pass.view == view) {
        if (s_checksKeptLists) {
            CheckKeptList(pass);
        }
        return pass.list;
    }
    ++m_buildCount;
    pass.view = view;
    pass.stamp = Fill(pass.list, view) ? stamp : std::nullopt;
    return pass.list;
}

std::optional<DrawQueue::Stamp> DrawQueue::StampNow(const DrawView& view) const
{
    // The sky follows the render settings, which note nothing.
    const Camera* camera = view.camera.get();
    if (camera != nullptr && camera->clearMode() == ClearMode::Skybox) {
        return std::nullopt;
    }
    Stamp stamp{.sceneChanges = SceneChanges::count(), .shownChanges = m_shownChanges};
    for (const Drawable* drawable : m_shown) {
        const std::optional<uint64_t> revision = drawable->drawnRevision();
        if (!revision) {
            return std::nullopt;
        }
        stamp.drawn += *revision;
    }
    return stamp;
}

DrawQueue::Pass& DrawQueue::PassFor(const DrawView& view)
{
    // A pass for each camera, and one for the overlay; a camera's view moves with it, and its list keeps its memory.
    const auto own = std::ranges::find_if(m_passes, [&](const Pass& pass) { return pass.view.camera == view.camera; });
    if (own != m_passes.end()) {
        return *own;
    }
    // A pass whose camera was set but no longer exists is taken over with its memory. The
    // overlay's pass never had a camera set, so it is not taken.
    const auto gone =
        std::ranges::find_if(m_passes, [](const Pass& pass) { return pass.view.camera.isSet() && !pass.view.camera; });
    Pass* pass = gone != m_passes.end() ? &*gone : nullptr;
    if (!pass) {
        // This may move the passes, which is one reason why a list given earlier does not outlast
        // the next Build.
        pass = &m_passes.emplace_back();
        pass->list.MakeRoomForQuads(kCallsAhead, kVerticesAhead);
    }
    pass->view = view;
    // Without this, a reused pass could pass off the list of its former camera as current.
    pass->stamp.reset();
    return *pass;
}

bool DrawQueue::Fill(DrawList& list, const DrawView& view)
{
    // The &= evaluates its right side even after a failure, so the remaining drawables still get
    // their turn.
    bool isWhole = true;
    m_visible.clear();
    for (Drawable* drawable : m_shown) {
        isWhole &= Guard([&] {
            if (std::optional<SortKey> key = drawable->Place(view)) {
                // A distance that is not a number would leave the order undefined.
                key->distance = std::isnan(key->distance) ? 0 : key->distance;
                m_visible.push_back({*key, drawable->m_serial, drawable});
            }
        });
    }
    // Opaque pieces come first, near to far: distance 2 before 5. Blended ones follow, far to
    // near, as -5 sorts before -2. Layer, order and queue outrank distance, and the unique serial
    // makes the result the same at each build.
    std::ranges::sort(m_visible, {}, [](const Entry& entry) {
        const SortKey& key = entry.key;
        const bool blended = key.queue > RenderQueue::kLastOpaque;
        return std::tuple(blended, key.sortingLayer, key.sortingOrder, key.queue,
                          blended ? -key.distance : key.distance, entry.serial);
    });

    list.Begin(view.worldToClip, view.viewport);
    isWhole &= Guard([&] { AddSky(list, view); });
    for (const Entry& entry : m_visible) {
        isWhole &= Guard([&] { entry.drawable->Draw(list, view); });
    }
    return isWhole;
}

void DrawQueue::CheckKeptList(Pass& pass)
{
    // Builds into a list of its own, so that the kept one is still there to compare with.
    Fill(m_checked, pass.view);
    const DrawList& built = m_checked;
    const DrawList& kept = pass.list;
    if (built == kept) {
        return;
    }
    const Camera* camera = pass.view.camera.get();
    Log::Error(fmt::format("The pass of {} would have kept a stale picture: a build finds {} calls and {} vertices "
                           "where {} and {} were kept",
                           camera != nullptr ? "the camera '" + camera->name() + "'" : "the overlay",
                           built.commands().size(), built.vertices().size(), kept.commands().size(),
                           kept.vertices().size()));
    pass.list = m_checked;
    // With no stamp, the next Build for this view fills the list anew.
    pass.stamp.reset();
}

} // namespace Engine
