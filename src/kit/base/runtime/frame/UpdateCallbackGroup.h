#pragma once

#include "engine/core/Event.h"
#include "kit/base/runtime/frame/GlobalUpdate.h"

#include <exception>
#include <vector>

namespace OrvenKit {

/// Callbacks in the order of their order values. They may register and unregister while the group runs.
class UpdateCallbackGroup {
public:
    /// With room for a few callbacks at once: the queues of deferred work register as their first work comes and
    /// unregister once they are empty, again and again in a game's frames.
    UpdateCallbackGroup()
    {
        m_updateItems.reserve(kRoomAhead);
        m_deferredUpdateItems.reserve(kRoomAhead);
    }

    /// During a run, the callback waits for the next. An empty callback is ignored.
    void Register(const Delegate<>& func, int32_t orderId = EngineUtils::kLastUpdateOrder);
    /// Removes the first equal callback of exactly that order.
    bool Unregister(const Delegate<>& func, int32_t orderId = EngineUtils::kLastUpdateOrder);

    /// Calls each callback, and returns `Count`. One that throws is not logged, and stays registered.
    int32_t Update();

    /// Removed callbacks count until the next run.
    int32_t Count() const { return static_cast<int32_t>(m_updateItems.size() + m_deferredUpdateItems.size()); }

    /// The only trace of what the callbacks of any group throw: for tests and debugging aids.
    static Event<const std::exception&>& onCallbackFailed();

private:
    struct Item {
        int32_t order;
        Delegate<> callback;
    };

    static constexpr size_t kRoomAhead = 16;

    void Insert(Item item);

    std::vector<Item> m_updateItems;
    std::vector<Item> m_deferredUpdateItems;
    bool m_updating = false;
};

} // namespace OrvenKit
