#pragma once

#include "engine/core/Errors.h"

#include <concepts>
#include <memory>

namespace Engine {

/// Shared ownership of a plain object. It is a std::shared_ptr whose `->` and `*` throw on null.
template <class T>
class Shared : public std::shared_ptr<T> {
public:
    Shared() = default;
    Shared(std::nullptr_t) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Shared(std::shared_ptr<U> pointer) : std::shared_ptr<T>(std::move(pointer))
    {}

    T* operator->() const
    {
        if (!this->get()) [[unlikely]] {
            ThrowNullReference(typeid(T*));
        }
        return this->get();
    }

    T& operator*() const { return *operator->(); }

    /// The same object as a `U`, or null when it is not one.
    template <class U>
    Shared<U> As() const
    {
        return std::dynamic_pointer_cast<U>(*this);
    }
};

template <class T, class... Args>
Shared<T> MakeShared(Args&&... args)
{
    return std::make_shared<T>(std::forward<Args>(args)...);
}

/// A back reference to a Shared object. Tests false once the object is gone, and `->` then throws.
template <class T>
class Weak : public std::weak_ptr<T> {
public:
    using std::weak_ptr<T>::weak_ptr;
    Weak(std::nullptr_t) {}
    Weak(std::weak_ptr<T> pointer) : std::weak_ptr<T>(std::move(pointer)) {}

    Shared<T> Lock() const { return this->lock(); }
    explicit operator bool() const { return !this->expired(); }

    /// Keeps the object alive to the end of the expression.
    Shared<T> operator->() const { return Lock(); }
};

} // namespace Engine

template <class T>
struct std::hash<Engine::Shared<T>> : std::hash<std::shared_ptr<T>> {};
