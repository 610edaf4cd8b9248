/*
 * Computes properties at a level by adding a linear gain to each base row.
 */
#include "game/tables/growth/LevelledProperties.h"

#include "kit/base/logging/LogFile.h"

namespace DBConfig {

namespace ULogFile = OrvenKit::ULogFile;

List<PropertyValue> PropertiesAtLevel(TArrayView2D<int32_t> base, TArrayView2D<int32_t> perLevel, int32_t lv,
                                      int32_t ownerId)
{
    List<PropertyValue> properties;
    for (int32_t i = 0; i < base.Length(); ++i) {
        const TArrayView<int32_t> first = base[i];
        // A base row too short to hold a kind and a value is skipped first, so it logs nothing.
        if (first.Length() < 2) {
            continue;
        }
        // Lists of different lengths give an empty result, with one log line per usable base row.
        if (perLevel.Length() != base.Length()) {
            ULogFile::sharedInstance().LogError(kPropertyRowsDifferLine, ownerId);
            continue;
        }
        const TArrayView<int32_t> gain = perLevel[i];
        if (gain.Length() < 2 || gain[0] != first[0]) {
            ULogFile::sharedInstance().LogError(kPropertyKindsDifferLine, ownerId);
            continue;
        }
        // A base of 100 with a gain of 10 gives 100 + 10 * 4 = 140 at level 5.
        properties.Add({first[0], first[1] + gain[1] * (lv - 1)});
    }
    return properties;
}

} // namespace DBConfig
