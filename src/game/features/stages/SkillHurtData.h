#pragma once

#include <cstdint>

namespace TansyGame {

/// Damage dealt by the hero's skills under one key of the statistics, as the hero keeps it and the resume record
/// stores it.
struct SkillHurtData {
    int32_t key = 0;
    /// The skill shown for the entry.
    int32_t showId = 0;
    int32_t showType = 0;
    double hurt = 0;
};

} // namespace TansyGame
