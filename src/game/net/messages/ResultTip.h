#pragma once

#include <cstdint>
#include <span>

namespace TansyGame {

/// A refusal that an answer can carry in its `result`, and the text id of the tip that the client shows for it.
struct ResultTip {
    int8_t result;
    int32_t tip;
};

/// The tip of `result` in `tips`, or `otherwise` when they hold none for it.
constexpr int32_t TipIn(std::span<const ResultTip> tips, int32_t result, int32_t otherwise)
{
    for (const ResultTip& each : tips) {
        if (each.result == result) {
            return each.tip;
        }
    }
    return otherwise;
}

} // namespace TansyGame
