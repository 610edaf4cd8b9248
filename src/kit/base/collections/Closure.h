#pragma once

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
        if constexpr (sizeof(Binding) <= kInlineBytes && alignof(Binding) <= alignof(std::max_align_t)) {
            Store(std::move(binding));
        } else {
            Store(ClosureDetail::Boxed<Binding>{std::make_shared<Binding>(std::move(binding))});
        }
    }

    Closure(const Closure& other) { CopyFrom(other); }
    Closure& operator=(const Closure& other)
    {
        // `other` may be kept alive by nothing but what this closure holds.
        const Closure source = other;
        Reset();
        CopyFrom(source);
        return *this;
    }
    ~Closure() { Reset(); }

    explicit operator bool() const { return m_operations != nullptr; }

    Result Invoke(Args... args) const
    {
        return m_operations != nullptr ? m_operations->invoke(m_storage, std::forward<Args>(args)...) : Result();
    }
    /// Calls and drops the result.
    void VInvoke(Args... args) const { Invoke(std::forward<Args>(args)...); }

    void Reset()
    {
        if (const Operations* operations = std::exchange(m_operations, nullptr)) {
            operations->destroy(m_storage);
        }
    }

private:
    /// A `Delegate` and four values of 16 bytes.
    static constexpr size_t kInlineBytes = 144;

    struct Operations {
        Result (*invoke)(const void* stored, Args... args);
        void (*copy)(const void* stored, void* destination);
        void (*destroy)(void* stored);
    };

    template <class Stored>
    static Result InvokeCopy(const void* stored, Args... args)
    {
        Stored copy = *static_cast<const Stored*>(stored);
        if constexpr (std::is_void_v<Result> || std::is_void_v<std::invoke_result_t<Stored&, Args...>>) {
            copy(std::forward<Args>(args)...);
            return Result();
        } else {
            return copy(std::forward<Args>(args)...);
        }
    }

    template <class Stored>
    void Store(Stored stored)
    {
        static constexpr Operations kOperations{
            &InvokeCopy<Stored>,
            [](const void* from, void* to) { new (to) Stored(*static_cast<const Stored*>(from)); },
            [](void* self) { std::destroy_at(static_cast<Stored*>(self)); },
        };
        new (m_storage) Stored(std::move(stored));
        m_operations = &kOperations;
    }

    void CopyFrom(const Closure& other)
    {
        if (other.m_operations != nullptr) {
            other.m_operations->copy(other.m_storage, m_storage);
            m_operations = other.m_operations;
        }
    }

    alignas(std::max_align_t) std::byte m_storage[kInlineBytes];
    const Operations* m_operations = nullptr;
};

template <class Result, class... Args>
const Closure<Result(Args...)> Closure<Result(Args...)>::Empty{};

template <class... Args>
using ActionClosure = Closure<void(Args...)>;

/// The result type comes first: `FuncClosure<bool, Ref<Effect>>` takes an effect and answers a bool.
template <class Result, class... Args>
using FuncClosure = Closure<Result(Args...)>;

} // namespace OrvenKit
