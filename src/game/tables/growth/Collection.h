#pragma once

#include "game/tables/columns/CollectionColumns.h"
#include "game/tables/combat/PropertySums.h"

#include <string_view>

namespace DBConfig {

class CollectionLv;
class CollectionStar;

enum class CollectionEffectType : int32_t { PatrolGold, PatrolExp };

class Collection final : public CollectionColumns {
public:
    /// Percentage points, by `CollectionEffectType`.
    using PatrolBonuses = OrvenKit::Dictionary<int32_t, int32_t>;

    /// The errors of properties asked for of a collection not activated: at level 0, and at star 0.
    static constexpr std::string_view kNoLevelLine = "藏品等级为0 未激活不能计算属性";
    static constexpr std::string_view kNoStarLine = "藏品星级为0 未激活不能计算属性";
    /// The error of properties asked for of a collection without a row, with its id.
    static constexpr std::string_view kNoRowLine = "找不到藏品配置 id:{0}";

    /// The row of a collection's star.
    static Row<CollectionStar> GetStarCfg(int32_t collectionId, int32_t star);
    /// The row of a level in a group of levels, which a collection names by its `GroupLv`.
    static Row<CollectionLv> GetLevelCfg(int32_t levelGroup, int32_t level);

    // Each of these adds to what the caller's containers hold, so a walk over the owned collections sums them.

    /// The properties at a star and level. Nothing for one that is not activated.
    static void GetBaseProperty(int32_t id, int32_t star, int32_t lv, PropertySums& baseProperty);
    /// What the effects of a star give, as far as the player has come with the collection's condition
    /// (`conditionCount`).
    static void GetEffectPorperty(int32_t collectionId, int32_t star, int32_t conditionCount, PatrolBonuses& resEffects,
                                  PropertySums& baseProperty, PropertySums& addFinalPropertys, PropertySums& percents,
                                  List<int32_t>& passives);
    /// Both. A collection that is not activated is logged.
    static void GetProperty(int32_t id, int32_t star, int32_t lv, int32_t conditionCount, PropertySums& baseProperty,
                            PatrolBonuses& resEffects, PropertySums& addFinalPropertys, PropertySums& percents,
                            List<int32_t>& passives);
};

} // namespace DBConfig

namespace TansyGame {
using DBConfig::CollectionEffectType;
}
