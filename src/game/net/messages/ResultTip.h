#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace TansyGame {

/// A refusal that an answer can carry in its `result`, the text id of the tip that the client shows for it (0 for
/// none), and the words that the client's log keeps for it, when it has any.
struct ResultTip {
    int8_t result;
    int32_t tip;
    std::string_view logged;
    /// The words are the tip's own text, as the texts hold it in Chinese: the player reads them in the player's
    /// language.
    bool isTipText = false;
};

/// The refusal `result` in `tips`, or null.
constexpr const ResultTip* FindIn(std::span<const ResultTip> tips, int32_t result)
{
    for (const ResultTip& each : tips) {
        if (each.result == result) {
            return &each;
        }
    }
    return nullptr;
}

/// The tip of `result` in `tips`, or `otherwise` when they hold none for it.
constexpr int32_t TipIn(std::span<const ResultTip> tips, int32_t result, int32_t otherwise)
{
    const ResultTip* found = FindIn(tips, result);
    return found != nullptr ? found->tip : otherwise;
}

} // namespace TansyGame
