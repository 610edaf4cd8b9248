#pragma once

#include "game/tables/economy/Privileges.h"

#include <cstdint>

namespace TansyGame {

/// The privileges of the player's VIP level, summed by kind.
class VipEffect {
public:
    /// Sums anew the services of the level's `Vip` row. Level 0, or a level without a row, grants nothing; a service
    /// of fewer than two numbers, or of a kind outside 1 to 16, is skipped.
    static void GetVipServices(int32_t vipLevel);
    /// 0 for a kind the level does not grant.
    static int32_t GetVipEffect(VipEffectType type);
};

} // namespace TansyGame
