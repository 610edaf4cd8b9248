/*
 * Keeps an event's listeners in a shared list that can be changed while it is being raised. A
 * removal only marks entries, and Compact takes them out once no Raising is left, so the indices
 * of nested raises stay valid. EventBase makes the list when it is first needed, while a
 * Subscription holds it weakly and may outlive it. Nothing here locks.
 */
#include "engine/core/Event.h"

#include "engine/core/BlockPool.h"

#include <algorithm>

namespace Engine {

using Detail::ListenerList;

void* Detail::TakeListenerBlock(size_t size)
{
    return ListenerBlocks().Take(size);
}

void Detail::GiveListenerBlock(void* block, size_t size) noexcept
{
    ListenerBlocks().Give(block, size);
}

void ListenerList::Release::operator()(Listener* listener) const noexcept
{
    // Read first, because the size lies in the object that is about to be destroyed.
    const size_t size = listener->blockSize;
    std::destroy_at(listener);
    GiveListenerBlock(listener, size);
}

bool ListenerList::Listener::BelongsTo(const DelegateTarget& target) const
{
    return owner.isSet() && DelegateTarget(owner) == target;
}

// The count is read through m_list, which is declared before it, as `list` has been moved from by
// then.
ListenerList::Raising::Raising(std::shared_ptr<ListenerList> list, Latecomers latecomers)
    : m_list(std::move(list)), m_count(m_list->m_listeners.size()), m_latecomers(latecomers)
{
    ++m_list->m_raiseDepth;
}

ListenerList::Raising::~Raising()
{
    --m_list->m_raiseDepth;
    m_list->Compact();
}

size_t ListenerList::Raising::reach() const
{
    // With three listeners and one added during the raise, Run reaches 4 and Wait stays at 3.
    return m_latecomers == Latecomers::Run ? m_list->m_listeners.size() : m_count;
}

ListenerList::Listener* ListenerList::Raising::At(size_t index) const
{
    Listener& listener = *m_list->m_listeners[index];
    if (listener.isLive()) {
        return &listener;
    }
    // An owner can be destroyed without any call to RemoveIf, so the gap is noted here for
    // Compact.
    m_list->m_hasGaps = true;
    return nullptr;
}

ListenerId ListenerList::Add(Owned listener, Ref<Object> owner)
{
    // An event that is seldom raised must not collect the listeners of destroyed owners for ever.
    m_hasGaps |= m_listeners.size() == m_listeners.capacity();
    Compact();

    // Incremented before use, so the first id is 1 and None, which is 0, is never given out.
    listener->id = ListenerId{++m_lastId};
    listener->owner = owner;
    // Growing during a raise moves only the pointers; the running listener stays where it is.
    return m_listeners.emplace_back(std::move(listener))->id;
}

void ListenerList::RemoveIf(const std::function<bool(const Listener&)>& matches)
{
    for (const auto& listener : m_listeners) {
        if (matches(*listener)) {
            listener->isRemoved = true;
            m_hasGaps = true;
        }
    }
    Compact();
}

void ListenerList::RemoveFirst(const DelegateBase& callee)
{
    // For A, B, A, removing A takes just the first outside a raise, but both during one.
    size_t wanted = isRaising() ? m_listeners.size() : 1;
    RemoveIf([&](const Listener& listener) {
        const bool matches = wanted > 0 && listener.Is(callee);
        wanted -= matches ? 1 : 0;
        return matches;
    });
}

size_t ListenerList::liveCount() const
{
    return static_cast<size_t>(std::ranges::count_if(m_listeners, &Listener::isLive));
}

void ListenerList::Compact()
{
    if (!m_hasGaps || m_raiseDepth > 0) {
        return;
    }
    // The live keep their order at the front, and the gone are destroyed from the back one at a time, each out of the
    // list: what a callback captured may come back to this list as it is destroyed, and finds it in order, the gone
    // not yet destroyed being gaps as in a raise. Without a list of the gone, a removal takes nothing from the heap.
    size_t live = 0;
    for (size_t i = 0; i < m_listeners.size(); ++i) {
        if (m_listeners[i]->isLive()) {
            // With a and c gone, a b c d becomes b d c a: only the live keep their order.
            if (live != i) {
                std::swap(m_listeners[live], m_listeners[i]);
            }
            ++live;
        }
    }
    while (!m_listeners.empty() && !m_listeners.back()->isLive()) {
        // Destroyed at the end of the loop body, when the list no longer holds it.
        const Owned gone = std::move(m_listeners.back());
        m_listeners.pop_back();
    }
    // Counted afresh, since a destroyed callback may have added a live listener behind remaining
    // gaps, which ends the loop early.
    m_hasGaps = std::ranges::any_of(m_listeners, [](const auto& listener) { return !listener->isLive(); });
}

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        Reset();
        m_list = std::move(other.m_list);
        m_id = other.m_id;
    }
    return *this;
}

void Subscription::Reset()
{
    // m_list is emptied before the removal, so a repeated Reset does nothing.
    if (const auto list = std::exchange(m_list, {}).lock()) {
        list->RemoveIf([id = m_id](const auto& listener) { return listener.id == id; });
    }
}

void EventBase::Remove(ListenerId id)
{
    Subscription(m_list, id).Reset();
}

int32_t EventBase::count() const
{
    return m_list ? static_cast<int32_t>(m_list->liveCount()) : 0;
}

void EventBase::RemoveAll(const DelegateTarget& target)
{
    // The local copy keeps the list alive should a destroyed callback take the event with it.
    if (const auto list = m_list) {
        list->RemoveIf([&target](const auto& listener) { return listener.BelongsTo(target); });
    }
}

void EventBase::RemoveFirst(const DelegateBase& callee)
{
    if (const auto list = m_list) {
        list->RemoveFirst(callee);
    }
}

void EventBase::Clear()
{
    if (const auto list = m_list) {
        list->RemoveIf([](const auto&) { return true; });
    }
}

void EventBase::MakeRoomForMore(size_t count)
{
    if (!m_list) {
        m_list = std::make_shared<ListenerList>();
    }
    // Gaps count as well: three entries and a request for five reserve eight.
    m_list->Reserve(m_list->size() + count);
}

EventBase::EventBase(EventGroup& group) : m_latecomers(group.m_latecomers)
{
    // The group stores the bare address, which its Clear follows later.
    group.m_events.push_back(this);
}

ListenerId EventBase::AddListener(ListenerList::Owned listener, Ref<Object> owner)
{
    if (!m_list) {
        m_list = std::make_shared<ListenerList>();
    }
    return m_list->Add(std::move(listener), owner);
}

Subscription EventBase::SubscriptionTo(ListenerId id) const
{
    // An Add that took nothing yields an empty subscription.
    return id == ListenerId::None ? Subscription() : Subscription(m_list, id);
}

EventGroup::EventGroup(EventGroup* parent, Latecomers latecomers) : m_latecomers(latecomers)
{
    if (parent != nullptr) {
        parent->m_groups.push_back(this);
    }
}

void EventGroup::Clear()
{
    for (EventBase* event : m_events) {
        event->Clear();
    }
    for (EventGroup* group : m_groups) {
        group->Clear();
    }
}

} // namespace Engine
