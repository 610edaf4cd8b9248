#pragma once

#include <cstdint>

namespace TansyGame {

/// The kinds of battle, each with its own table of stages and its own result handling. `BattleArgs::Type` names it
/// where a battle is started.
enum class BattleType : int32_t {
    GMTest = -1,
    Main = 0,
    Challenge = 1,
    Daily = 2,
    DailyChallenge = 3,
    BossRush = 4,
    Trial = 5,
    Partner = 6,
    Tower = 7,
    WarGame = 8,
    Arena = 9,
};

} // namespace TansyGame
