#pragma once

#include "game/tables/columns/HeadColumns.h"

namespace DBConfig {

class Head final : public HeadColumns {
public:
    /// What an id of 0 stands for: the first listed one that everybody owns. Null when there is none.
    static Row<Head> GetDefaultHead();
    static Row<Head> GetDefaultHeadFrame();
};

} // namespace DBConfig
