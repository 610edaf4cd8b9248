#pragma once

#include "game/tables/columns/MapsTimelineColumns.h"

namespace DBConfig {

class MapsTimeline final : public MapsTimelineColumns {
public:
    /// A time-line's rules by ascending id, without those that a negative time switches off.
    static const List<Row<MapsTimeline>>& GetListByGroupId(int32_t group);
};

} // namespace DBConfig
