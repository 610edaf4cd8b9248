/*
 * Prints ids as unsigned hexadecimal, so a negative one shows its bits: -1 gives "ID32: ffffffff".
 */
#include "kit/base/values/ID.h"

#include <fmt/format.h>

namespace OrvenKit {

template <>
std::string ID32::ToString() const
{
    return fmt::format("ID32: {:x}", static_cast<uint32_t>(m_value));
}

template <>
std::string ID64::ToString() const
{
    return fmt::format("ID64: {:x}", static_cast<uint64_t>(m_value));
}

} // namespace OrvenKit
