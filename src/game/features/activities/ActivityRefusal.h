#pragma once

#include "game/tools/CommonUtils.h"

#include <cstdint>

namespace TansyGame {

/// Shows why the server refused an activity's request: result -1 is the first tip, -2 the second, and so on. Other
/// results show nothing.
template <size_t N>
void ShowActivityRefusal(int8_t result, const int32_t (&tips)[N], bool isLog)
{
    if (result < 0 && -result <= static_cast<int32_t>(N)) {
        CommonUtils::ShowTips(tips[-result - 1], isLog);
    }
}

} // namespace TansyGame
