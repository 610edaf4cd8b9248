#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

template <class Signature, std::size_t Bytes, bool Copyable = false>
class InlineFunction;

/// A callable kept inside the object where it fits in `Bytes`, and on the heap only where it does not, so that
/// storing, moving or copying the small callbacks that most are takes nothing from the heap:
///
///     InlineFunction<void(float), 112> apply = [this, from, to](float t) { m_group->SetAlpha(Mix(from, to, t)); };
///
/// Called in place, so what it holds may change from one call to the next. It copies only where `Copyable` is set,
/// which takes only what can be copied; a larger one is then copied onto the heap, and a caller that copies often
/// boxes it itself. An empty `std::function` or a null pointer makes an empty one; a callable without a result
/// yields `Result()`.
template <class Result, class... Args, std::size_t Bytes, bool Copyable>
class InlineFunction<Result(Args...), Bytes, Copyable> {
public:
    /// Whether a callable of type F lies inside rather than on the heap.
    template <class F>
    static constexpr bool kFits =
        sizeof(F) <= Bytes && alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    template <class Function>
        requires(!std::same_as<std::decay_t<Function>, InlineFunction> &&
                 std::invocable<std::decay_t<Function>&, Args...> &&
                 (!Copyable || std::copy_constructible<std::decay_t<Function>>))
    InlineFunction(Function&& function)
    {
        using Stored = std::decay_t<Function>;
        if constexpr (std::is_constructible_v<bool, const Stored&>) {
            if (!static_cast<bool>(function)) {
                return;
            }
        }
        using Held = Holder<Stored, kFits<Stored>>;
        Held::Make(m_storage, std::forward<Function>(function));
        m_operations = &kOperations<Held>;
    }

    InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept
    {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineFunction(const InlineFunction& other)
        requires Copyable
    {
        if (other.m_operations != nullptr) {
            other.m_operations->copy(other.m_storage, m_storage);
            m_operations = other.m_operations;
        }
    }
    InlineFunction& operator=(const InlineFunction& other)
        requires Copyable
    {
        // `other` may be kept alive by nothing but what this one holds.
        InlineFunction source = other;
        return *this = std::move(source);
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return m_operations != nullptr; }

    /// Not for an empty one.
    Result operator()(Args... args) { return m_operations->call(m_storage, std::forward<Args>(args)...); }

    void Reset()
    {
        if (const Operations* operations = std::exchange(m_operations, nullptr)) {
            operations->destroy(m_storage);
        }
    }

private:
    /// How a callable of type F lies in the storage: itself, or a pointer to it on the heap.
    template <class F, bool InPlace>
    struct Holder {
        using Type = std::conditional_t<InPlace, F, std::unique_ptr<F>>;

        template <class Function>
        static void Make(void* storage, Function&& function)
        {
            if constexpr (InPlace) {
                new (storage) Type(std::forward<Function>(function));
            } else {
                new (storage) Type(std::make_unique<F>(std::forward<Function>(function)));
            }
        }
        static Type& Of(void* storage) { return *std::launder(static_cast<Type*>(storage)); }
        static const Type& Of(const void* storage) { return *std::launder(static_cast<const Type*>(storage)); }
        static F& Callable(void* storage)
        {
            if constexpr (InPlace) {
                return Of(storage);
            } else {
                return *Of(storage);
            }
        }
        static void Copy(const void* from, void* to)
        {
            if constexpr (!Copyable) {
                // Never called: only a copyable one copies.
            } else if constexpr (InPlace) {
                new (to) Type(Of(from));
            } else {
                new (to) Type(std::make_unique<F>(*Of(from)));
            }
        }
    };

    struct Operations {
        Result (*call)(void* stored, Args... args);
        void (*move)(void* from, void* to) noexcept;
        void (*copy)(const void* from, void* to);
        void (*destroy)(void* stored) noexcept;
    };

    template <class Held>
    static Result Call(void* stored, Args... args)
    {
        auto& callable = Held::Callable(stored);
        using Returned = std::invoke_result_t<decltype(callable), Args...>;
        if constexpr (std::is_void_v<Result> || std::is_void_v<Returned>) {
            std::invoke(callable, std::forward<Args>(args)...);
            return Result();
        } else {
            return std::invoke(callable, std::forward<Args>(args)...);
        }
    }

    template <class Held>
    static constexpr Operations kOperations = {
        &Call<Held>,
        [](void* from, void* to) noexcept { new (to) typename Held::Type(std::move(Held::Of(from))); },
        Copyable ? &Held::Copy : nullptr,
        [](void* stored) noexcept { std::destroy_at(&Held::Of(stored)); },
    };

    void TakeFrom(InlineFunction& other) noexcept
    {
        if (other.m_operations != nullptr) {
            other.m_operations->move(other.m_storage, m_storage);
            m_operations = std::exchange(other.m_operations, nullptr);
            // The moved-from callable still lies in `other`'s storage.
            m_operations->destroy(other.m_storage);
        }
    }

    alignas(std::max_align_t) std::byte m_storage[Bytes];
    const Operations* m_operations = nullptr;
};

} // namespace Engine
