/*
 * Computes what a collection gives at a star, a level and a condition count. GetProperty checks
 * its input, then has GetBaseProperty add the levelled properties and GetEffectPorperty add what
 * the star's effects give, which can include passives granted through SkillPassive. Rows of stars
 * and levels are fetched by an id computed from their parts, not searched for.
 */
#include "game/tables/growth/Collection.h"

#include "game/tables/CollectionEffect.h"
#include "game/tables/CollectionLv.h"
#include "game/tables/CollectionStar.h"
#include "game/tables/SkillPassive.h"
#include "game/tables/growth/LevelledProperties.h"
#include "kit/base/logging/LogFile.h"

namespace DBConfig {

namespace ULogFile = OrvenKit::ULogFile;

namespace {

// Collection 12 at star 3 is row 1203. Stars have to stay below 100, or the id would fall among
// those of the next collection.
constexpr int32_t kStarIdsPerCollection = 100;
// Level group 4 at level 25 is row 4025, so levels have to stay below 1000.
constexpr int32_t kLevelIdsPerGroup = 1000;

bool CheckExists(int32_t id)
{
    if (!Collection::Get(id)) {
        ULogFile::sharedInstance().LogError(Collection::kNoRowLine, id);
        return false;
    }
    return true;
}

// Each bonus is the effect's value per step times the steps: an ActivateProp of {2, 15} at 3 steps
// adds 45 to property 2. Columns of 0 or less are skipped, so they make no entry.
void AddSteps(const CollectionEffect& effect, int32_t steps, Collection::PatrolBonuses& patrol,
              PropertySums& properties)
{
    if (effect.ActivateAfkExp > 0) {
        patrol.GetOrAdd(static_cast<int32_t>(CollectionEffectType::PatrolExp)) += effect.ActivateAfkExp * steps;
    }
    if (effect.ActivateAfkGold > 0) {
        patrol.GetOrAdd(static_cast<int32_t>(CollectionEffectType::PatrolGold)) += effect.ActivateAfkGold * steps;
    }
    if (effect.ActivateProp.Length() >= 2 && effect.ActivateProp[0] > 0) {
        properties.GetOrAdd(effect.ActivateProp[0]) += static_cast<float>(effect.ActivateProp[1] * steps);
    }
}

} // namespace

Row<CollectionStar> Collection::GetStarCfg(int32_t collectionId, int32_t star)
{
    return CollectionStar::Get(collectionId * kStarIdsPerCollection + star);
}

Row<CollectionLv> Collection::GetLevelCfg(int32_t levelGroup, int32_t level)
{
    return CollectionLv::Get(levelGroup * kLevelIdsPerGroup + level);
}

void Collection::GetBaseProperty(int32_t id, int32_t star, int32_t lv, PropertySums& baseProperty)
{
    // Star and level are tested before CheckExists, so a collection that is not activated returns
    // without a log line.
    if (star < 1 || lv < 1 || !CheckExists(id)) {
        return;
    }
    const Row<CollectionStar> row = GetStarCfg(id, star);
    // A star without a row is passed over silently; only a missing collection is logged.
    if (!row) {
        return;
    }
    for (const auto [property, value] : PropertiesAtLevel(row->BaseProp, row->UpProp, lv, id)) {
        if (property > 0) {
            baseProperty.GetOrAdd(property) += static_cast<float>(value);
        }
    }
}

void Collection::GetEffectPorperty(int32_t collectionId, int32_t star, int32_t conditionCount,
                                   PatrolBonuses& resEffects, PropertySums& baseProperty,
                                   PropertySums& addFinalPropertys, PropertySums& percents, List<int32_t>& passives)
{
    const Row<CollectionStar> row = GetStarCfg(collectionId, star);
    if (!row) {
        return;
    }
    for (const int32_t effectId : row->StarEffect) {
        const Row<CollectionEffect> effect = CollectionEffect::Get(effectId);
        if (!effect) {
            continue;
        }
        // The effect's own property joins the base properties, while the bonus of its passive goes
        // to addFinalPropertys and percents, so the caller can apply the two at different points.
        AddSteps(*effect, effect->GetSteps(conditionCount), resEffects, baseProperty);
        // The passive does not depend on the steps: it is granted even when the condition count
        // has earned none.
        if (effect->ActivatePassive > 0) {
            SkillPassive::Grant(effect->ActivatePassive, addFinalPropertys, percents, passives);
        }
    }
}

void Collection::GetProperty(int32_t id, int32_t star, int32_t lv, int32_t conditionCount, PropertySums& baseProperty,
                             PatrolBonuses& resEffects, PropertySums& addFinalPropertys, PropertySums& percents,
                             List<int32_t>& passives)
{
    // Only the first failing check is logged, so a collection at level 0 and star 0 reports just
    // its level.
    if (lv < 1) {
        ULogFile::sharedInstance().LogError(kNoLevelLine);
    } else if (star < 1) {
        ULogFile::sharedInstance().LogError(kNoStarLine);
    } else if (CheckExists(id)) {
        // GetBaseProperty repeats these checks because it can also be called on its own.
        GetBaseProperty(id, star, lv, baseProperty);
        GetEffectPorperty(id, star, conditionCount, resEffects, baseProperty, addFinalPropertys, percents, passives);
    }
}

} // namespace DBConfig
