#include "engine/render/drawing/DrawQueue.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <tuple>

namespace Engine {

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
    for (const Entry& entry : m_visible) {
        Guard([&] { entry.drawable->Draw(m_list, view); });
    }
    return m_list;
}

} // namespace Engine
