#pragma once

#include "engine/core/Event.h"
#include "kit/base/collections/Delegate.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace OrvenKit {

/// The part of `Multicast` that does not depend on its arguments.
class MulticastBase {
public:
    MulticastBase() = default;
    MulticastBase(MulticastBase&&) noexcept = default;
    MulticastBase& operator=(MulticastBase&&) noexcept = default;

    /// The callees that a raise would call.
    int32_t count() const;
    explicit operator bool() const { return count() > 0; }

    /// Removes every callee that belongs to `target`, lambdas included.
    void RemoveAll(const DelegateTarget& target);
    /// Removes every callee, so that a raise in progress calls no more.
    void Clear();

protected:
    /// Whether a raise also calls the callees that are added while it runs.
    enum class Latecomers { Wait, Run };

    Engine::ListenerId AddCallee(const DelegateBase& callee);
    Engine::Subscription SubscribeCallee(const DelegateBase& callee);
    void RemoveCallee(const DelegateBase& callee);
    /// The raises in progress go on over the callees that they started with.
    void Detach() { m_callees.reset(); }

    /// `call` must not touch this object, which a callee may destroy.
    template <class Call>
    void Raise(Latecomers latecomers, Call call) const
    {
        if (m_callees) {
            RaiseEach(latecomers, &call,
                      [](void* context, const DelegateBase& callee) { (*static_cast<Call*>(context))(callee); });
        }
    }

private:
    void RaiseEach(Latecomers latecomers, void* context, void (*call)(void*, const DelegateBase&)) const;

    std::shared_ptr<Engine::Detail::ListenerList> m_callees;
};

/// An ordered list of `Delegate`s: what events and signals share. Main thread only.
///
/// A callee may add, remove, raise again or destroy the list's owner. What it throws is logged and the others still
/// run. A callee whose target is destroyed drops out by itself.
template <class... Args>
class Multicast : public MulticastBase {
public:
    using Callee = Delegate<Args...>;

    /// A callee added twice is called twice.
    void Add(const Callee& callee) { AddCallee(callee); }
    /// `Add(this, &Class::Method)` or `Add(this, lambda)`.
    template <class Target, class Function>
    void Add(const Target& target, Function function)
    {
        Add(Callee(target, std::move(function)));
    }

    /// Calls `callee` for as long as the result lives: keep it as a member of the subscriber, and it ends with it, also
    /// when the subscriber is destroyed inside a raise. It removes only its own entry, and may outlive the list.
    ///
    ///     m_itemChange = Sig().Item.ItemChange.Subscribe(this, &BagWindow::Refresh);
    Engine::Subscription Subscribe(const Callee& callee) { return SubscribeCallee(callee); }
    template <class Target, class Function>
    Engine::Subscription Subscribe(const Target& target, Function function)
    {
        return Subscribe(Callee(target, std::move(function)));
    }

    /// Removes the first equal callee; during a raise, every equal one.
    void Remove(const Callee& callee) { RemoveCallee(callee); }
    template <class Target, class Method, class Class>
    void Remove(const Target& target, Method Class::* method)
    {
        if (target) {
            Remove(Callee(target, method));
        }
    }

    void operator+=(const Callee& callee) { Add(callee); }
    void operator-=(const Callee& callee) { Remove(callee); }

protected:
    void CallAll(Latecomers latecomers, Args&... args) const
    {
        Raise(latecomers, [&](const DelegateBase& callee) { Callee::Call(callee, args...); });
    }
};

} // namespace OrvenKit
