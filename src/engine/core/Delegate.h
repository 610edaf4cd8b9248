#pragma once

#include "engine/core/DelegateTarget.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Engine {

/// The part of a `Delegate` that does not depend on its arguments.
class DelegateBase {
public:
    /// False when empty, and once the target is gone.
    explicit operator bool() const { return m_thunk != nullptr && m_target.isAlive(); }
    const DelegateTarget& target() const { return m_target; }

    /// The same method of the same object, the same function, or copies of one lambda delegate.
    bool operator==(const DelegateBase& other) const
    {
        return m_self == other.m_self && m_function == other.m_function && m_target == other.m_target;
    }

    /// Whether it calls `method` on `self`, which belongs to `target`: equal to a delegate made of them.
    template <class Class, class Method>
    bool Calls(const DelegateTarget& target, const Class* self, Method Class::* method) const
    {
        DelegateBase other;
        other.m_self = const_cast<Class*>(self);
        other.StoreFunction(method);
        return m_self == other.m_self && m_function == other.m_function && m_target == target;
    }

protected:
    template <class... Args>
    friend class Delegate;

    template <class Function>
    void StoreFunction(Function function)
    {
        static_assert(sizeof function <= sizeof m_function);
        std::memcpy(m_function.data(), &function, sizeof function);
    }

    template <class Function>
    Function LoadFunction() const
    {
        Function function;
        std::memcpy(&function, m_function.data(), sizeof function);
        return function;
    }

    DelegateTarget m_target;
    /// The object of a method, or the lambda.
    void* m_self = nullptr;
    /// The bytes of a pointer to a method or function.
    std::array<std::byte, 2 * sizeof(void*)> m_function{};
    std::shared_ptr<void> m_lambda;
    /// Really a `Delegate::Thunk`.
    void (*m_thunk)() = nullptr;
};

/// A callback that can be compared, and that falls silent when its target is destroyed:
///
///     Delegate<int32_t> a{this, &BagWindow::OnItemChanged};    // equal to any other made the same way
///     Delegate<int32_t> b{this, [this](int32_t id) { ... }};   // equal to its copies only
///
/// The target is a pointer, `Ref` or `Shared`; see `DelegateTarget`. Only lambdas allocate.
template <class... Args>
class Delegate : public DelegateBase {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    template <class Target, class Method, class Class>
        requires std::is_function_v<Method>
    Delegate(const Target& target, Method Class::* method)
    {
        m_target = DelegateTarget(target);
        m_self = const_cast<Class*>(static_cast<const Class*>(&*target));
        StoreFunction(method);
        SetThunk([](const DelegateBase& self, Args... args) {
            const auto stored = self.LoadFunction<Method Class::*>();
            (static_cast<Class*>(self.m_self)->*stored)(std::forward<Args>(args)...);
        });
    }

    /// A function, or a lambda that captures nothing that may go away.
    template <std::invocable<Args...> Function>
        requires(!std::derived_from<Function, DelegateBase>)
    Delegate(Function function)
    {
        if constexpr (requires { function.operator bool(); } || std::is_pointer_v<Function>) {
            if (!function) {
                return;
            }
        }
        Bind(std::move(function));
    }

    /// A lambda that is called only while `owner` lives.
    template <std::invocable<Args...> Function>
        requires(!std::is_member_pointer_v<Function>)
    Delegate(DelegateTarget owner, Function function) : Delegate(std::move(function))
    {
        m_target = std::move(owner);
    }

    /// Does nothing when the delegate tests false. The callee may overwrite or destroy the delegate.
    void operator()(Args... args) const
    {
        const std::shared_ptr<void> lambda = m_lambda;
        Call(*this, std::forward<Args>(args)...);
    }

    /// For containers of `DelegateBase`. `delegate` must have been made as this type, and must outlive the call.
    static void Call(const DelegateBase& delegate, Args... args)
    {
        if (delegate) {
            const auto held = delegate.m_target.Hold();
            reinterpret_cast<Thunk>(delegate.m_thunk)(delegate, std::forward<Args>(args)...);
        }
    }

private:
    using Thunk = void (*)(const DelegateBase&, Args...);

    void SetThunk(Thunk thunk) { m_thunk = reinterpret_cast<void (*)()>(thunk); }

    template <class Function>
    void Bind(Function function)
    {
        if constexpr (std::is_pointer_v<Function>) {
            StoreFunction(function);
            SetThunk([](const DelegateBase& self, Args... args) {
                self.LoadFunction<Function>()(std::forward<Args>(args)...);
            });
        } else {
            m_lambda = std::make_shared<Function>(std::move(function));
            m_self = m_lambda.get();
            SetThunk([](const DelegateBase& self, Args... args) {
                (*static_cast<Function*>(self.m_self))(std::forward<Args>(args)...);
            });
        }
    }
};

template <class Target, class Result, class Class, class... Args>
Delegate(const Target&, Result (Class::*)(Args...)) -> Delegate<Args...>;

template <class Target, class Result, class Class, class... Args>
Delegate(const Target&, Result (Class::*)(Args...) const) -> Delegate<Args...>;

} // namespace Engine
