#pragma once

#include <cstddef>
#include <stdexcept>
#include <typeinfo>

namespace Engine {

/// A null or destroyed reference was followed.
class NullReference : public std::logic_error {
public:
    using logic_error::logic_error;
};

/// A dynamic value does not fit the type that was asked for.
class ValueError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

/// `pointer` is the type of the pointer, which unlike the class can be named while the class is incomplete.
[[noreturn]] void ThrowNullReference(const std::type_info& pointer);

/// Throws std::out_of_range.
[[noreturn]] void ThrowBadIndex(std::ptrdiff_t index, size_t count);

} // namespace Engine
