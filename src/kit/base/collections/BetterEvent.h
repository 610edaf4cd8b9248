#pragma once

#include "kit/base/collections/Multicast.h"

namespace OrvenKit {

/// An event that its owner keeps as a field and raises without allocating:
///
///     BetterEvent<int32_t> onBossDead;
///     onBossDead += {this, &BattleWindow::OnBossDead};    // or Add(this, &...); -= and Remove undo it
///     onBossDead.Invoke(bossId);
///
/// A callee that is added during a raise waits for the next. `Multicast` has the other rules.
template <class... Args>
class BetterEvent : public Multicast<Args...> {
public:
    void Invoke(Args... args) const { this->CallAll(MulticastBase::Latecomers::Wait, args...); }

    /// Forgets every callee. A raise in progress still calls those it started with.
    void Reset() { this->Detach(); }
};

} // namespace OrvenKit
