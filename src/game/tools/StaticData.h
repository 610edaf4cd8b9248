#pragma once

#include "engine/core/Service.h"
#include "engine/core/math/Vector.h"
#include "game/Game.h"
#include "game/tools/BattleType.h"

namespace TansyGame {

/// The few values of a run that belong to no feature.
struct StaticData {
    static StaticData& current() { return Service<StaticData>(); }

    /// Stands for no position.
    static constexpr Vector3 s_InvalidPos{9999, 9999, 0};

    /// The server's time at the last request for a review.
    int32_t s_LastOpenGoogleScoreTime = 0;
    bool s_IsNeedToGooglePlay = false;
    /// The kind of the last battle whose result was handled.
    BattleType s_LastBattleType = BattleType::Main;
};

} // namespace TansyGame
