/*
 * Works out a piece's properties at a level and, separately, the passives that its quality
 * unlocks. The quality comes from the item table, where the piece has a row under the same id.
 */
#include "game/tables/growth/Equip.h"

#include "game/tables/Item.h"
#include "game/tables/SkillPassive.h"
#include "kit/base/logging/LogFile.h"

namespace DBConfig {

namespace ULogFile = OrvenKit::ULogFile;

namespace {

constexpr int32_t kQualityPerTier = 10;

} // namespace

List<PropertyValue> Equip::GetBaseProperty(int32_t id, int32_t lv)
{
    if (lv < 1) {
        ULogFile::sharedInstance().LogError(kBadLevelLine);
        return {};
    }
    const Row<Equip> equip = Get(id);
    if (!equip) {
        ULogFile::sharedInstance().LogError(kNoRowLine, id);
        return {};
    }
    return PropertiesAtLevel(equip->BaseProp, equip->UpProp, lv, id);
}

void Equip::GetQualityProperty(int32_t id, PropertySums& addProps, PropertySums& percents, List<int32_t>& passiveSkills)
{
    // Cleared before the lookups, so a piece that fails them does not leave the previous piece's
    // bonuses behind.
    addProps.Clear();
    percents.Clear();
    passiveSkills.Clear();
    const Row<Equip> equip = Get(id);
    const Row<Item> item = Item::Get(id);
    if (!equip || !item) {
        ULogFile::sharedInstance().LogError(kNoItemLine, id);
        return;
    }
    int32_t qualityNeeded = 0;
    for (const int32_t passive :
         {equip->Passive1, equip->Passive2, equip->Passive3, equip->Passive4, equip->Passive5, equip->Passive6}) {
        // Raised for empty slots too, so each passive keeps its own threshold: Passive3 needs
        // quality 30 whether or not Passive2 is set, and a piece of quality 25 can have only the
        // first two.
        qualityNeeded += kQualityPerTier;
        if (passive > 0 && item->Quality >= qualityNeeded) {
            SkillPassive::Grant(passive, addProps, percents, passiveSkills);
        }
    }
}

} // namespace DBConfig
