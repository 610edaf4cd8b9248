#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace TansyGame {

/// Why the server refused to activate or raise a bond of collections, leaders or partners: the words that the log
/// keeps, and the tip that the player reads in the player's language.
struct BondRefusal {
    std::string_view logged;
    int32_t tip = 0;
};

/// The refusals of a bond of collections or of leaders, from result -1 down.
inline constexpr BondRefusal kBondRefusals[] = {
    {"配置表不存在", 1010310},
    {"未满足", 1010311},
    {"已激活", 1010312},
    {"前一个等级未激活", 1010313},
};

/// The refusals of a bond of partners, from result -1 down.
inline constexpr BondRefusal kPartnerBondRefusals[] = {
    {"配置表不存在", 1010310},
    {"条件不足", 1010314},
    {"已激活", 1010312},
    {"前一个等级未激活", 1010313},
};

/// The refusal of a result, or null for a result that none stands for.
inline const BondRefusal* FindBondRefusal(int32_t result, std::span<const BondRefusal> refusals)
{
    const int64_t index = -int64_t{result} - 1;
    return index >= 0 && index < static_cast<int64_t>(refusals.size()) ? &refusals[static_cast<size_t>(index)]
                                                                       : nullptr;
}

} // namespace TansyGame
