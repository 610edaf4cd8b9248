#pragma once

#include "kit/base/collections/Multicast.h"

#include <vector>

namespace TansyGame {

/// The signals of one feature, or the hub of all groups.
class SigGroup {
public:
    SigGroup(SigGroup* parent);
    SigGroup(const SigGroup&) = delete;
    SigGroup& operator=(const SigGroup&) = delete;

    /// Removes every handler of every signal below. An emission in progress ends after the running handler.
    void Clear();

private:
    template <class... Payload>
    friend class Signal;

    std::vector<SigGroup*> m_groups;
    std::vector<OrvenKit::MulticastBase*> m_signals;
};

/// One notification of the hub (see Sig.h). Handlers run at once, in the order they subscribed. Unlike an event's, a
/// handler that is added during an emission runs in that same emission. `Multicast` has the other rules.
template <class... Payload>
class Signal : public OrvenKit::Multicast<Payload...> {
public:
    explicit Signal(SigGroup* group) { group->m_signals.push_back(this); }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    void emit(Payload... payload) const { this->CallAll(OrvenKit::MulticastBase::Latecomers::Run, payload...); }
};

} // namespace TansyGame
