#pragma once

#include "devserver/game/realm/Saved.h"

#include <cstdint>
#include <set>

namespace DevServer {

/// A player's portrait, frame and flag as they are saved.
struct Portrait {
    int32_t head = 0;
    int32_t frame = 0;
    int32_t flag = 0;
    /// Rows earned; the free ones are everybody's.
    std::set<int32_t> earned;
    SAVED(Portrait, head, frame, flag, earned);
};

} // namespace DevServer
