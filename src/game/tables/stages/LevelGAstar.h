#pragma once

#include "game/tables/columns/LevelGAstarColumns.h"

namespace DBConfig {

class LevelGAstar final : public LevelGAstarColumns {
public:
    enum class LevelType : int32_t { Start = 1, Progress, End };

    /// A battle's points, by ascending id. A level below 1 has none.
    static const List<Row<LevelGAstar>>& GetListByLevelId(int32_t levelId);
    /// The id of the point that matches in everything, or 0.
    static int32_t GetStarID(int32_t levelId, LevelType type, int32_t progress, int32_t guideId);
    /// The guides that a battle's points name, ascending and each once.
    static List<int32_t> GetGuideIds(int32_t levelId);
};

} // namespace DBConfig
