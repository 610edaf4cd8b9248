#pragma once

#include "engine/animation/Ease.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector.h"

#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>

namespace Engine {

class Transform;

enum class TweenLoop : uint8_t { Restart, PingPong };
ENGINE_ENUM(TweenLoop, Restart, PingPong);

template <class Signature>
class TweenCall;

/// A tween's callback, kept inside it when it is small, as most are, so that a tween made takes nothing from the
/// heap for it. Moved, never copied; an empty `std::function` or null pointer gives an empty call.
template <class Result, class... Args>
class TweenCall<Result(Args...)> {
public:
    TweenCall() = default;
    TweenCall(std::nullptr_t) {}

    template <class Function>
        requires(!std::same_as<std::decay_t<Function>, TweenCall> && std::invocable<std::decay_t<Function>&, Args...>)
    TweenCall(Function&& function)
    {
        using Stored = std::decay_t<Function>;
        if constexpr (std::is_constructible_v<bool, const Stored&>) {
            if (!static_cast<bool>(function)) {
                return;
            }
        }
        if constexpr (sizeof(Stored) <= kBytes && alignof(Stored) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<Stored>) {
            new (m_storage) Stored(std::forward<Function>(function));
            m_operations = &kOperations<Stored>;
        } else {
            using Boxed = std::unique_ptr<Stored>;
            new (m_storage) Boxed(std::make_unique<Stored>(std::forward<Function>(function)));
            m_operations = &kBoxedOperations<Stored>;
        }
    }

    TweenCall(TweenCall&& other) noexcept { TakeFrom(other); }
    TweenCall& operator=(TweenCall&& other) noexcept
    {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    TweenCall(const TweenCall&) = delete;
    TweenCall& operator=(const TweenCall&) = delete;
    ~TweenCall() { Reset(); }

    explicit operator bool() const { return m_operations != nullptr; }

    Result operator()(Args... args) { return m_operations->call(m_storage, std::forward<Args>(args)...); }

    void Reset()
    {
        if (const Operations* operations = std::exchange(m_operations, nullptr)) {
            operations->destroy(m_storage);
        }
    }

private:
    /// A lambda of a few references and values, or a `std::function` with what it holds.
    static constexpr size_t kBytes = 112;

    struct Operations {
        Result (*call)(void* stored, Args... args);
        void (*move)(void* from, void* to);
        void (*destroy)(void* stored);
    };

    template <class Stored>
    static constexpr Operations kOperations = {
        [](void* stored, Args... args) -> Result {
            return (*static_cast<Stored*>(stored))(std::forward<Args>(args)...);
        },
        [](void* from, void* to) { new (to) Stored(std::move(*static_cast<Stored*>(from))); },
        [](void* stored) { std::destroy_at(static_cast<Stored*>(stored)); },
    };

    template <class Stored>
    static constexpr Operations kBoxedOperations = {
        [](void* stored, Args... args) -> Result {
            return (**static_cast<std::unique_ptr<Stored>*>(stored))(std::forward<Args>(args)...);
        },
        [](void* from, void* to) {
            new (to) std::unique_ptr<Stored>(std::move(*static_cast<std::unique_ptr<Stored>*>(from)));
        },
        [](void* stored) { std::destroy_at(static_cast<std::unique_ptr<Stored>*>(stored)); },
    };

    void TakeFrom(TweenCall& other)
    {
        if (other.m_operations != nullptr) {
            other.m_operations->move(other.m_storage, m_storage);
            m_operations = std::exchange(other.m_operations, nullptr);
            // The moved-from object still lies in `other`'s storage.
            m_operations->destroy(other.m_storage);
        }
    }

    alignas(std::max_align_t) std::byte m_storage[kBytes];
    const Operations* m_operations = nullptr;
};

/// A handle to a value that moves over time:
///
///     m_fade = Tween::Between(this, 1.0F, 0.0F, 0.3F, [this](float a) { m_group->SetAlpha(a); }).OnComplete(...);
///
/// A tween plays from the next animation phase, in scaled time and with Ease::OutQuad unless told otherwise. It ends
/// silently when it is killed, when its owner is destroyed or when a callback throws, but goes on while the owner is
/// merely inactive. Every operation on an empty or ended tween does nothing.
class Tween {
public:
    using Action = std::function<void()>;
    static constexpr int32_t kForever = -1;

    Tween() = default;

    /// Calls `apply` with the eased progress, last with exactly 1.
    template <class Apply>
    static Tween Progress(Ref<Object> owner, float duration, Apply&& apply)
    {
        return Start(owner, duration, TweenCall<void(float)>(std::forward<Apply>(apply)));
    }

    /// For integers, floats, vectors and colours.
    template <class T>
    static Tween Between(Ref<Object> owner, T from, T to, float duration,
                         std::type_identity_t<std::function<void(T)>> set)
    {
        return Progress(owner, duration, [from, to, set = std::move(set)](float t) { set(Mix(from, to, t)); });
    }

    /// From whatever `get` gives when the tween begins, which is after its delay.
    template <class T>
    static Tween Towards(Ref<Object> owner, T to, float duration, std::type_identity_t<std::function<T()>> get,
                         std::type_identity_t<std::function<void(T)>> set)
    {
        return Progress(owner, duration,
                        [to, get = std::move(get), set = std::move(set), from = std::optional<T>()](float t) mutable {
                            if (!from) {
                                from = get();
                            }
                            set(Mix(*from, to, t));
                        });
    }

    /// Makes room for as many tweens at once, for a stretch that must take nothing from the heap as tweens come and
    /// go, such as a battle. A tween's state, once over and let go by every handle, leaves its memory for the next.
    static void MakeRoom(int32_t count);

    // The transform is the owner.
    static Tween Move(Ref<Transform> transform, Vector3 position, float duration);
    static Tween MoveLocal(Ref<Transform> transform, Vector3 localPosition, float duration);
    static Tween Scale(Ref<Transform> transform, Vector3 localScale, float duration);

    /// An empty sequence. Fill it in the same frame; the tweens that it takes in play only as part of it.
    static Tween Sequence(Ref<Object> owner);

    /// After all that the sequence holds; together with what was last appended; or at a time.
    Tween Append(Tween step) const;
    Tween Join(Tween step) const;
    Tween Insert(float time, Tween step) const;
    Tween AppendInterval(float seconds) const;
    Tween AppendCallback(Action action) const;

    Tween SetEase(Ease ease) const;
    Tween SetDelay(float seconds) const;

    /// How many passes there are in all, or kForever. A sequence always restarts.
    Tween SetLoops(int32_t passes, TweenLoop loop = TweenLoop::Restart) const;
    Tween SetUnscaled(bool unscaled = true) const;
    Tween SetPaused(bool paused) const;
    template <class Completion>
    Tween OnComplete(Completion&& action) const
    {
        return SetCompletion(TweenCall<void()>(std::forward<Completion>(action)));
    }

    /// Keeps it once it is over, callbacks and all, so that Restart can play it again: for a tween that plays often,
    /// such as a banner's fade, and would otherwise be made anew each time. It still ends for good when it is killed
    /// or its owner is destroyed.
    Tween SetKept(bool kept = true) const;
    /// Plays a kept tween again from its start, delay included, and unpaused. False, doing nothing, for a tween that
    /// is not kept or has ended for good.
    bool Restart() const;

    bool isRunning() const;
    explicit operator bool() const { return isRunning(); }

    /// Leaves the value where it is.
    void Kill() const;

    /// Jumps to the end and calls the completion. An endless tween is killed instead.
    void Complete() const;

    static void KillAll(Ref<Object> owner);
    static bool IsTweening(Ref<Object> owner);

private:
    struct State;
    class Player;

    template <class T>
    static T Mix(T from, T to, float t)
    {
        if (t == 1) {
            return to;
        }
        if constexpr (std::is_integral_v<T>) {
            return from + static_cast<T>(std::llround(static_cast<double>(to - from) * static_cast<double>(t)));
        } else {
            return from + (to - from) * t;
        }
    }

    template <class Change>
    Tween With(Change change) const;

    static Tween Start(Ref<Object> owner, float duration, TweenCall<void(float)> apply);
    static std::shared_ptr<State> MakeState();
    Tween SetCompletion(TweenCall<void()> action) const;

    std::shared_ptr<State> m_state;
};

} // namespace Engine
