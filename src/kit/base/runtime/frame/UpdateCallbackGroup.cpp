#include "kit/base/runtime/frame/UpdateCallbackGroup.h"

#include "engine/core/Service.h"

#include <algorithm>

namespace OrvenKit {
namespace {

struct FailureEvent : Event<const std::exception&> {};

struct ClearOnExit {
    ~ClearOnExit() { flag = false; }

    bool& flag;
};

} // namespace

void UpdateCallbackGroup::Register(const Delegate<>& func, int32_t orderId)
{
    if (!func) {
        return;
    }
    if (m_updating) {
        m_deferredUpdateItems.push_back({orderId, func});
    } else {
        Insert({orderId, func});
    }
}

bool UpdateCallbackGroup::Unregister(const Delegate<>& func, int32_t orderId)
{
    const auto isIt = [&](const Item& item) { return item.order == orderId && item.callback == func; };
    const auto sameOrder = std::ranges::lower_bound(m_updateItems, orderId, {}, &Item::order);
    if (const auto active = std::find_if(sameOrder, m_updateItems.end(), isIt); active != m_updateItems.end()) {
        active->callback = nullptr;
        return true;
    }
    if (const auto waiting = std::ranges::find_if(m_deferredUpdateItems, isIt);
        waiting != m_deferredUpdateItems.end()) {
        m_deferredUpdateItems.erase(waiting);
        return true;
    }
    return false;
}

int32_t UpdateCallbackGroup::Update()
{
    for (Item& item : m_deferredUpdateItems) {
        Insert(std::move(item));
    }
    m_deferredUpdateItems.clear();

    // No item moves during the walk: a removal only blanks it.
    m_updating = true;
    const ClearOnExit updating{m_updating};
    for (const Item& item : m_updateItems) {
        try {
            item.callback();
        } catch (const std::exception& error) {
            onCallbackFailed().Raise(error);
        }
    }
    std::erase_if(m_updateItems, [](const Item& item) { return !item.callback; });
    return Count();
}

Event<const std::exception&>& UpdateCallbackGroup::onCallbackFailed()
{
    return Service<FailureEvent>();
}

void UpdateCallbackGroup::Insert(Item item)
{
    const auto place = std::ranges::upper_bound(m_updateItems, item.order, {}, &Item::order);
    m_updateItems.insert(place, std::move(item));
}

} // namespace OrvenKit
