#include "engine/render/drawing/DrawQueue.h"

#include "engine/core/Log.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/lights/RenderSettings.h"
#include "engine/render/materials/Material.h"

#include <algorithm>
#include <tuple>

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
    Quad quad = MakeQuad({0, 0, 1, 1}, {0, 0, 1, 1}, Color32{255, 255, 255, 255});
    for (Vertex& corner : quad) {
        corner.position = camera.ViewportToWorldPoint({corner.position.x, corner.position.y, depth});
    }
    list.AddQuads({.material = sky}, quad);
}

} // namespace

DrawQueue::~DrawQueue()
{
    for (Drawable* drawable : m_shown) {
        drawable->m_queue = nullptr;
    }
}

void DrawQueue::Add(Drawable& drawable)
{
    drawable.m_queue = this;
    drawable.m_slot = m_shown.size();
    drawable.m_serial = ++m_lastSerial;
    m_shown.push_back(&drawable);
}

void DrawQueue::Remove(Drawable& drawable)
{
    m_shown[drawable.m_slot] = m_shown.back();
    m_shown.back()->m_slot = drawable.m_slot;
    m_shown.pop_back();
    drawable.m_queue = nullptr;
}

const DrawList& DrawQueue::Build(const DrawView& view)
{
    m_visible.clear();
    for (Drawable* drawable : m_shown) {
        Guard([&] {
            if (std::optional<SortKey> key = drawable->Place(view)) {
                // A distance that is not a number would leave the order undefined.
                key->distance = std::isnan(key->distance) ? 0 : key->distance;
                m_visible.push_back({*key, drawable->m_serial, drawable});
            }
        });
    }
    std::ranges::sort(m_visible, {}, [](const Entry& entry) {
        const SortKey& key = entry.key;
        const bool blended = key.queue > RenderQueue::kLastOpaque;
        return std::tuple(blended, key.sortingLayer, key.sortingOrder, key.queue,
                          blended ? -key.distance : key.distance, entry.serial);
    });

    m_list.Begin(view.worldToClip, view.viewport);
    Guard([&] { AddSky(m_list, view); });
    for (const Entry& entry : m_visible) {
        Guard([&] { entry.drawable->Draw(m_list, view); });
    }
    return m_list;
}

} // namespace Engine
