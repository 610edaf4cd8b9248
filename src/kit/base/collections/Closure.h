#pragma once

#include "engine/core/InlineFunction.h"
#include "engine/core/Shared.h"
#include "kit/base/Kit.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace OrvenKit {

namespace ClosureDetail {

template <class T>
struct Captured {
    const T& Get() const { return value; }

    T value;
};

/// A pooled object is passed as null once it has been recycled.
template <class T>
    requires requires(const T& object) { object.GetRefID(); }
struct Captured<Shared<T>> {
    using RefID = decltype(std::declval<const T&>().GetRefID());

    Captured(Shared<T> captured) : object(std::move(captured)), id(object ? object->GetRefID() : RefID{}) {}
    Shared<T> Get() const { return id != RefID{} && object->GetRefID() == id ? object : nullptr; }

    Shared<T> object;
    RefID id;
};

template <class Function, class... Values>
struct Binding {
    template <class... Args>
    decltype(auto) operator()(Args&&... args)
    {
        const auto call = [&](const auto&... captured) -> decltype(auto) {
            return std::invoke(function, captured.Get()..., std::forward<Args>(args)...);
        };
        return std::apply(call, values);
    }

    Function function;
    std::tuple<Captured<Values>...> values;
};

/// Puts a binding that is too large for the closure on the heap.
template <class Large>
struct Boxed {
    template <class... Args>
    decltype(auto) operator()(Args&&... args)
    {
        return Large(*binding)(std::forward<Args>(args)...);
    }

    std::shared_ptr<const Large> binding;
};

} // namespace ClosureDetail

template <class Signature>
class Closure;

/// A function together with its leading arguments, kept inline so that binding and calling allocate nothing:
///
///     FuncClosure<bool> task(&LoadStep, stageId, position);
///     ActionClosure<> later(Delegate(this, &Skill::Fire), target, 3);    // silent once `this` is gone
///
/// Each call works on a copy, so the callee may reset or rebind the closure, and every call sees the same values.
/// A function without a result, and an empty closure, yield `Result()`.
template <class Result, class... Args>
class Closure<Result(Args...)> {
public:
    static const Closure Empty;

    Closure() = default;
    Closure(std::nullptr_t) {}

    template <class Function, class... Values>
        requires(!std::same_as<Function, Closure> && std::invocable<Function&, const Values&..., Args...>)
    Closure(Function function, Values... values)
    {
        using Binding = ClosureDetail::Binding<Function, Values...>;
        if constexpr (std::is_pointer_v<Function>) {
            if (function == nullptr) {
                ThrowNullReference(typeid(Function));
            }
        }
        Binding binding{std::move(function), {ClosureDetail::Captured<Values>{std::move(values)}...}};
        // A binding too large to lie inside is shared by the copies that each call makes.
        if constexpr (Call::template kFits<Binding>) {
            m_call = Call(std::move(binding));
        } else {
            m_call = Call(ClosureDetail::Boxed<Binding>{std::make_shared<Binding>(std::move(binding))});
        }
    }

    explicit operator bool() const { return static_cast<bool>(m_call); }

    Result Invoke(Args... args) const
    {
        if (!m_call) {
            return Result();
        }
        Call copy = m_call;
        return copy(std::forward<Args>(args)...);
    }
    /// Calls and drops the result.
    void VInvoke(Args... args) const { Invoke(std::forward<Args>(args)...); }

    void Reset() { m_call.Reset(); }

private:
    /// A `Delegate` and four values of 16 bytes.
    using Call = Engine::InlineFunction<Result(Args...), 144, true>;

    Call m_call;
};

template <class Result, class... Args>
const Closure<Result(Args...)> Closure<Result(Args...)>::Empty{};

template <class... Args>
using ActionClosure = Closure<void(Args...)>;

/// The result type comes first: `FuncClosure<bool, Ref<Effect>>` takes an effect and answers a bool.
template <class Result, class... Args>
using FuncClosure = Closure<Result(Args...)>;

} // namespace OrvenKit
