#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace OrvenKit {

/// An optional value that reads as the type's default when empty. A null reference counts as no value.
template <class T>
class SafeValue {
public:
    SafeValue() = default;

    SafeValue(T value) : m_value(std::move(value))
    {
        if constexpr (requires { *m_value, static_cast<bool>(m_value); }) {
            m_hasValue = static_cast<bool>(m_value);
        } else {
            m_hasValue = true;
        }
    }

    static SafeValue Empty() { return {}; }

    bool HasValue() const { return m_hasValue; }
    const T& Value() const { return m_value; }

private:
    T m_value{};
    bool m_hasValue = false;
};

namespace Utils {

/// Changes a value through its setter and changes it back when the scope ends. A null reference is not put back, and
/// failures of the getter and the setter are dropped.
template <class T>
class ScopedRevert {
public:
    ScopedRevert(const T& newValue, const std::function<T()>& getter, std::function<void(const T&)> setter)
        : m_setter(std::move(setter))
    {
        try {
            T oldValue = getter();
            m_setter(newValue);
            m_oldValue = std::move(oldValue);
        } catch (const std::exception&) {
            // Nothing was changed, so there is nothing to restore.
        }
    }

    ScopedRevert(const ScopedRevert&) = delete;
    ScopedRevert& operator=(const ScopedRevert&) = delete;

    ~ScopedRevert()
    {
        try {
            if (m_oldValue.HasValue()) {
                m_setter(m_oldValue.Value());
            }
        } catch (const std::exception&) {
            // A destructor has nobody to tell.
        }
    }

private:
    std::function<void(const T&)> m_setter;
    SafeValue<T> m_oldValue;
};

} // namespace Utils
} // namespace OrvenKit
