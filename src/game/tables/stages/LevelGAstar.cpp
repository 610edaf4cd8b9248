/*
 * Groups the points by level and answers queries by scanning one level's list.
 */
#include "game/tables/stages/LevelGAstar.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

namespace {

Dictionary<int32_t, List<Row<LevelGAstar>>> GroupByLevel()
{
    Dictionary<int32_t, List<Row<LevelGAstar>>> levels;
    for (const Row<LevelGAstar> point : LevelGAstar::All()) {
        // Rows without a positive level stay out of the index, so asking for level 0 gives the
        // empty list.
        if (point->Level > 0) {
            levels.GetOrAdd(point->Level).Add(point);
        }
    }
    return levels;
}

} // namespace

const List<Row<LevelGAstar>>& LevelGAstar::GetListByLevelId(int32_t levelId)
{
    return EntryOrEmpty(Indexed<GroupByLevel>(), levelId);
}

// The first match wins, so among duplicates the lowest id is returned.
int32_t LevelGAstar::GetStarID(int32_t levelId, LevelType type, int32_t progress, int32_t guideId)
{
    for (const Row<LevelGAstar> point : GetListByLevelId(levelId)) {
        if (LevelType{point->Type} == type && point->LevelTime == progress && point->GuideID == guideId) {
            return point->id;
        }
    }
    return 0;
}

// Guide ids of 0 or less mean no entry: points with 3, 1, 3 and 0 give 1, 3.
List<int32_t> LevelGAstar::GetGuideIds(int32_t levelId)
{
    List<int32_t> guides;
    for (const Row<LevelGAstar> point : GetListByLevelId(levelId)) {
        if (point->GuideID > 0 && !guides.Contains(point->GuideID)) {
            guides.Add(point->GuideID);
        }
    }
    guides.Sort();
    return guides;
}

} // namespace DBConfig
