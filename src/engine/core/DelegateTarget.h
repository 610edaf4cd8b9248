#pragma once

#include "engine/core/Ref.h"

#include <memory>
#include <type_traits>

namespace Engine {

/// The base of a plain object (a manager, a member, a local) whose methods are used as callbacks: they are not called
/// once it is destroyed. Engine objects, and `Shared` objects with `weak_from_this`, do without it.
class EventTarget {
public:
    EventTarget() = default;
    /// A copy is another target.
    EventTarget(const EventTarget&) {}
    EventTarget& operator=(const EventTarget&) { return *this; }

private:
    friend class DelegateTarget;

    /// Made when the first callback is bound.
    mutable std::shared_ptr<const void> m_lifeToken;
};

/// The object that a callback belongs to, held weakly.
class DelegateTarget {
public:
    /// No target: the callback lasts for ever.
    DelegateTarget() = default;

    template <class T>
    DelegateTarget(T* target)
    {
        if (target == nullptr) {
            ThrowNullReference(typeid(T*));
        }
        if constexpr (requires { target->objectId(); }) {
            m_object = Ref<std::remove_const_t<T>>(const_cast<std::remove_const_t<T>*>(target));
        } else if constexpr (std::is_base_of_v<EventTarget, T>) {
            Watch(*static_cast<const EventTarget*>(target));
        } else {
            static_assert(
                requires { target->weak_from_this(); },
                "A callback's target is an engine object, an EventTarget, or Shared with weak_from_this.");
            Watch(target->weak_from_this());
        }
    }
    template <class T>
    DelegateTarget(Ref<T> target) : m_object(target)
    {}
    template <class T>
    DelegateTarget(const std::shared_ptr<T>& target)
    {
        if constexpr (std::is_base_of_v<EventTarget, T>) {
            *this = DelegateTarget(target.get());
        } else {
            Watch(target);
        }
    }

    bool isAlive() const { return m_isWatching ? !m_life.expired() : !m_object.isSet() || m_object; }
    /// Keeps a `Shared` target alive for as long as the result is. Other targets are not kept, so nothing is locked.
    std::shared_ptr<const void> Hold() const { return m_holdsTarget ? m_life.lock() : nullptr; }

    /// The same object, whether or not it is still alive.
    bool operator==(const DelegateTarget& other) const;

private:
    void Watch(const EventTarget& target);
    void Watch(std::weak_ptr<const void> life, bool holdsTarget = true);

    Ref<Object> m_object;
    std::weak_ptr<const void> m_life;
    bool m_isWatching = false;
    /// False for an `EventTarget`, whose token is not the object.
    bool m_holdsTarget = false;
};

} // namespace Engine
