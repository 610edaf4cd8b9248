#pragma once

#include "game/tools/CommonUtils.h"

#include <cstdint>

namespace TansyGame {

/// Shows why the server refused an activity's request, when its refusal has a tip.
inline void ShowActivityRefusal(int32_t tip, bool isLog)
{
    if (tip != 0) {
        CommonUtils::ShowTips(tip, isLog);
    }
}

} // namespace TansyGame
