#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace TansyGame {

/// Why the server refused a request: the words that the log keeps, and the tip that the player reads in the player's
/// language.
struct Refusal {
    std::string_view logged;
    int32_t tip = 0;
};

/// The refusal of a result in a table of results from -1 down, or null for a result that none stands for.
inline const Refusal* FindRefusal(int32_t result, std::span<const Refusal> fromMinusOne)
{
    const int64_t index = -int64_t{result} - 1;
    return index >= 0 && index < static_cast<int64_t>(fromMinusOne.size()) ? &fromMinusOne[static_cast<size_t>(index)]
                                                                           : nullptr;
}

} // namespace TansyGame
