#pragma once

#include "engine/render/drawing/DrawList.h"
#include "engine/render/drawing/Drawable.h"

#include <vector>

namespace Engine {

/// The service that knows every shown Drawable, and turns a view of them into draw calls. It needs no device.
class DrawQueue {
public:
    DrawQueue() = default;
    DrawQueue(const DrawQueue&) = delete;
    ~DrawQueue();

    /// The list is good until the next call. What a drawable throws is logged, and the others are still drawn.
    const DrawList& Build(const DrawView& view);

private:
    friend class Drawable;

    struct Entry {
        SortKey key;
        uint64_t serial;
        Drawable* drawable;
    };

    void Add(Drawable& drawable);
    void Remove(Drawable& drawable);

    std::vector<Drawable*> m_shown;
    std::vector<Entry> m_visible;
    DrawList m_list;
    uint64_t m_lastSerial = 0;
};

} // namespace Engine
