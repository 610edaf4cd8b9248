#pragma once

#include "devserver/game/realm/Saved.h"
#include "devserver/wire/NoticeWire.h"

#include <cstdint>
#include <vector>

namespace DevServer {

/// What the notice board shows every player. It belongs to the world, where a test may write others.
struct NoticeBoard {
    std::vector<Wire::Notice> list = {
        {.id = 1,
         .sort = 10,
         .title = "Welcome to Brightmoor",
         .content = "The meadows are restless again. Clear the campaign's stages, grow stronger and come back every "
                    "day for new rewards."},
        {.id = 2,
         .sort = 5,
         .title = "Server opening",
         .content = "Log in during the first week and every stage you clear gives double gold."},
    };
    std::vector<int32_t> advert = {1, 2};
    SAVED(NoticeBoard, list, advert);
};

} // namespace DevServer
