/*
 * Sums the services of a VIP level by kind into one shared table, which the getter reads.
 * GetVipServices has to run after each change of level, since GetVipEffect answers for the level
 * last passed to it.
 */
#include "game/tables/economy/VipEffect.h"

#include "engine/core/Service.h"
#include "game/tables/Vip.h"

#include <array>

namespace TansyGame {
namespace {

// Must match the number of VipEffectType values; a kind beyond it is ignored when summing and
// reads as 0.
constexpr int32_t kKinds = 16;

struct Sums {
    std::array<int32_t, kKinds> byKind{};
};

} // namespace

void VipEffect::GetVipServices(int32_t vipLevel)
{
    auto& sums = Engine::Service<Sums>().byKind;
    // Cleared before the row is checked, so a level without one does not keep the previous level's
    // grants.
    sums.fill(0);
    const DBConfig::Row<DBConfig::Vip> row = vipLevel > 0 ? DBConfig::Vip::Get(vipLevel) : nullptr;
    if (!row) {
        return;
    }
    for (const DBConfig::TArrayView<int32_t> service : row->Services) {
        // A service names its kind by the kind's value plus one.
        if (service.Length() >= 2 && service[0] >= 1 && service[0] <= kKinds) {
            // A service {3, 20} adds 20 at index 2, which is PatrolExp; repeated kinds add up.
            sums.at(static_cast<size_t>(service[0] - 1)) += service[1];
        }
    }
}

int32_t VipEffect::GetVipEffect(VipEffectType type)
{
    const auto kind = static_cast<int32_t>(type);
    return kind >= 0 && kind < kKinds ? Engine::Service<Sums>().byKind.at(static_cast<size_t>(kind)) : 0;
}

} // namespace TansyGame
