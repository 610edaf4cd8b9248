/*
 * Prints a WideInt as the number its caller gave, and logs the request field that it does not fit.
 */
#include "game/net/messages/WideInt.h"

#include "kit/base/logging/LogFile.h"

#include <limits>

namespace TansyGame {

std::string WideInt::ToString() const
{
    // The cast back restores the value: UINT64_MAX is held as -1 and prints as
    // 18446744073709551615.
    if (m_isAboveInt64) {
        return std::to_string(static_cast<uint64_t>(m_value));
    }
    return std::to_string(m_value);
}

void Detail::LogMisfit(std::string_view message, std::string_view field, std::string_view width, const WideInt& value)
{
    OrvenKit::ULogFile::sharedInstance().LogError("[Networker] {0} is not sent: its {1} of {2} does not fit {3}.",
                                                  message, field, value.ToString(), width);
}

} // namespace TansyGame
