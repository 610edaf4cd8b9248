/*
 * Throws the std::out_of_range errors of BinaryCursor with the sizes written into the message, so
 * the header itself needs neither fmt nor <stdexcept>.
 */
#include "kit/base/data/BinaryCursor.h"

#include <stdexcept>

#include <fmt/format.h>

namespace OrvenKit::Detail {

void ThrowPastEnd(size_t wanted, size_t remaining)
{
    throw std::out_of_range(fmt::format("{} bytes wanted, but the buffer has {} left.", wanted, remaining));
}

void ThrowBadSeek(int64_t position, size_t length)
{
    throw std::out_of_range(fmt::format("Position {} lies outside a buffer of {} bytes.", position, length));
}

} // namespace OrvenKit::Detail
