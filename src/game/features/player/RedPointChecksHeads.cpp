/*
 * Answers two badge checks, with 1 for lit and 0 for dark, from the new heads that `NetHead`
 * holds.
 */
#include "game/features/player/NetHead.h"
#include "game/guides/RedPointChecks.h"
#include "game/tables/Head.h"

namespace TansyGame::RedPointChecks {

int32_t CheckNewHead(const SValue& para)
{
    const NetHead::Owned& fresh = NetHead::sharedInstance().newHeads();
    if (fresh.Count() == 0) {
        return 0;
    }
    // For a bound id, presence is enough, whatever its flag; the unbound check below needs a flag
    // that is true.
    if (const std::optional<int32_t> id = BoundNumber(para)) {
        return fresh.ContainsKey(*id) ? 1 : 0;
    }
    for (const auto& [id, isNew] : fresh) {
        if (isNew) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckHeadOrFrame(const SValue& para)
{
    const NetHead::Owned& fresh = NetHead::sharedInstance().newHeads();
    const std::optional<int32_t> type = BoundNumber(para);
    // Unbound, an entry of whatever type or flag lights the badge.
    if (!type) {
        return fresh.Count() > 0 ? 1 : 0;
    }
    for (const auto& [id, isNew] : fresh) {
        if (DBConfig::Head::Get(id)->Type == *type) {
            return 1;
        }
    }
    return 0;
}

} // namespace TansyGame::RedPointChecks
