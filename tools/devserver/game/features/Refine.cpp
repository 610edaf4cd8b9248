#include "devserver/game/features/Items.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/ItemWire.h"
#include "game/tables/growth/EquipFortify.h"

#include <map>

namespace DevServer {

using DBConfig::Row;

namespace {

constexpr int32_t kIdsPerSlot = 100000;
constexpr int32_t kSlots = 8;

struct Refinement {
    /// Position to its refine level; a position not listed is at 0.
    std::map<int32_t, int32_t> levels;
    SAVED(Refinement, levels);
};

int32_t LevelOf(Player& player, int32_t slot)
{
    const auto& levels = player.State<Refinement>().levels;
    const auto found = levels.find(slot);
    return found == levels.end() ? 0 : found->second;
}

void SendRefinement(Player& player)
{
    Wire::G2U_EquipFortify snapshot;
    for (const auto& [slot, level] : player.State<Refinement>().levels) {
        snapshot.list.push_back({.pos = static_cast<int8_t>(slot), .level = static_cast<int16_t>(level)});
    }
    player.Send(snapshot);
}

/// Pays the rows from the level held up to the one before the target, in one go.
int8_t Refine(Player& player, int32_t slot, int32_t target)
{
    if (slot < 1 || slot > kSlots || !DBConfig::EquipFortify::Get(slot * kIdsPerSlot + target)) {
        return Wire::FortifyRefusal::kNoRow;
    }
    const int32_t level = LevelOf(player, slot);
    // A refinement whose answer the link lost comes again after the reconnect, asking for the level reached: it is
    // done.
    if (target == level) {
        return 0;
    }
    if (target < level) {
        return Wire::FortifyRefusal::kLevelHeld;
    }
    std::map<int32_t, int32_t> total;
    for (int32_t step = level; step < target; ++step) {
        const Row<DBConfig::EquipFortify> row = DBConfig::EquipFortify::Get(slot * kIdsPerSlot + step);
        if (!row) {
            return Wire::FortifyRefusal::kNoRow;
        }
        total[row->CostItem] += row->CostItemNum;
        total[row->CostItem2] += row->CostItemNum2;
    }
    std::vector<Wire::Item> costs;
    for (const auto& [item, num] : total) {
        if (item > 0 && num > 0) {
            costs.push_back({item, num});
        }
    }
    if (!Pay(player, costs, kNoItemReason)) {
        return Wire::FortifyRefusal::kTooFew;
    }
    player.State<Refinement>().levels[slot] = target;
    return 0;
}

void RefineSlot(Player& player, const Wire::U2G_EquipFortifyUp& request)
{
    const int8_t result = Refine(player, request.up.pos, request.up.level);
    player.Send(Wire::AnswerTo(request, result));
}

} // namespace

DEVSERVER_FEATURE(Refine)
{
    feature.OnLogin(LoginStage::Features, SendRefinement);
    feature.On(RefineSlot);
}

} // namespace DevServer
