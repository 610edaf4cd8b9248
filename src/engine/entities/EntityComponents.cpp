/*
 * Formats the message for a bad buffer index and throws it as std::out_of_range.
 */
#include "engine/entities/EntityComponents.h"

#include <fmt/format.h>

namespace Engine {

void ThrowBadBufferIndex(int32_t index, int32_t size)
{
    throw std::out_of_range(fmt::format("A buffer's index {} is out of its {} items", index, size));
}

} // namespace Engine
