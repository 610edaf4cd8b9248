#pragma once

#include <cstdint>

namespace TansyGame {

/// The side a unit fights on. Missiles and hits take their camp from their caster.
enum class UnitCampType : int32_t {
    unkown = 0,
    player = 1,
    enemy = 2,
};

} // namespace TansyGame
