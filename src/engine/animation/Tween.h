#pragma once

#include "engine/animation/Ease.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace Engine {

class Transform;

enum class TweenLoop : uint8_t { Restart, PingPong };
ENGINE_ENUM(TweenLoop, Restart, PingPong);

/// A tween's callback, kept inside it when it is small, as most are, so that a tween made takes nothing from the heap
/// for it: a lambda of a few references and values, or a `std::function` with what it holds. Moved, never copied.
template <class Signature>
using TweenCall = InlineFunction<Signature, 112>;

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
    Tween AppendCallback(TweenCall<void()> action) const;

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
