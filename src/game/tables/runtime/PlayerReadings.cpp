/*
 * Supplies one shared, constant player whose readings are all 0.
 */
#include "game/tables/runtime/PlayerReadings.h"

namespace DBConfig {

namespace {

struct Nobody final : PlayerReadings {
    int32_t playerLevel() const override { return 0; }
    int32_t monthlyEffect(TansyGame::MonthCardAddEffect) const override { return 0; }
};

} // namespace

const PlayerReadings& PlayerReadings::Nobody()
{
    // The word struct is needed, because the function's own name hides the type here.
    static const struct Nobody nobody;
    return nobody;
}

} // namespace DBConfig
