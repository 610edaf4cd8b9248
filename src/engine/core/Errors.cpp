/*
 * Turns a failed reference or index check into an exception whose text names the culprit.
 */
#include "engine/core/Errors.h"

#include "engine/core/types/Type.h"

#include <fmt/format.h>

namespace Engine {

void ThrowNullReference(const std::type_info& pointer)
{
    std::string name = Types::ReadableName(pointer);
    // Drops the pointer's trailing star, leaving the class name.
    name.pop_back();
    throw NullReference(fmt::format("Null or destroyed reference to {}", name));
}

void ThrowBadIndex(std::ptrdiff_t index, size_t count)
{
    throw std::out_of_range(fmt::format("Index {} is outside a range of {}", index, count));
}

} // namespace Engine
