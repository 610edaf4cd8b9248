/*
 * Keeps an ordered list of callees without knowing their argument types, and raises them through a
 * plain function pointer and context. The shared list is made by the first add, so a null list
 * means that nothing was added, and counting and removal check for it.
 */
#include "kit/base/collections/Multicast.h"

#include "engine/core/Event.h"
#include "kit/base/logging/LogFile.h"

namespace OrvenKit {
namespace {

using Engine::Detail::ListenerList;

struct Entry final : ListenerList::Listener {
    explicit Entry(const DelegateBase& delegate) : callee(delegate) {}
    bool isLive() const override { return !isRemoved && callee; }

    DelegateBase callee;
};

// The cast holds because AddCallee, the one place that fills the list, adds nothing but Entry
// objects.
const DelegateBase& CalleeOf(const ListenerList::Listener& listener)
{
    return static_cast<const Entry&>(listener).callee;
}

} // namespace

int32_t MulticastBase::count() const
{
    return m_callees ? static_cast<int32_t>(m_callees->liveCount()) : 0;
}

Engine::ListenerId MulticastBase::AddCallee(const DelegateBase& callee)
{
    if (!callee) {
        return Engine::ListenerId::None;
    }
    if (!m_callees) {
        m_callees = std::make_shared<ListenerList>();
    }
    return m_callees->Add(ListenerList::Make<Entry>(callee), nullptr);
}

Engine::Subscription MulticastBase::SubscribeCallee(const DelegateBase& callee)
{
    const Engine::ListenerId id = AddCallee(callee);
    return id == Engine::ListenerId::None ? Engine::Subscription() : Engine::Subscription(m_callees, id);
}

void MulticastBase::RemoveCallee(const DelegateBase& callee)
{
    if (!m_callees) {
        return;
    }
    // Counts the matches still to be removed: one normally, so of A, B, A only one A goes. During
    // a raise the list's size is the bound, which no number of matches can exceed.
    size_t wanted = m_callees->isRaising() ? m_callees->size() : 1;
    m_callees->RemoveIf([&](const ListenerList::Listener& listener) {
        const bool matches = wanted > 0 && CalleeOf(listener) == callee;
        wanted -= matches ? 1 : 0;
        return matches;
    });
}

void MulticastBase::RemoveAll(const DelegateTarget& target)
{
    if (m_callees) {
        m_callees->RemoveIf([&target](const auto& listener) { return CalleeOf(listener).target() == target; });
    }
}

void MulticastBase::Clear()
{
    if (m_callees) {
        m_callees->RemoveIf([](const auto&) { return true; });
    }
}

// Needs a non-null list, which Raise checks. Once the calls begin, the loop reads only its
// parameters and locals, since a callee may destroy this object.
void MulticastBase::RaiseEach(Latecomers latecomers, void* context, void (*call)(void*, const DelegateBase&)) const
{
    const ListenerList& list = *m_callees;
    const ListenerList::Raising raising(m_callees);
    // With Run the size is read again on each pass, so a callee appended meanwhile is still
    // reached.
    for (size_t i = 0; i < (latecomers == Latecomers::Run ? list.size() : raising.count()); ++i) {
        if (const ListenerList::Listener* listener = raising.At(i)) {
            Utils::PCall(call, context, CalleeOf(*listener));
        }
    }
}

} // namespace OrvenKit
