#include "devserver/game/features/Equipment.h"
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/features/Served.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/ItemWire.h"
#include "game/tables/growth/Equip.h"
#include "game/tables/growth/EquipLv.h"
#include "game/tables/system/Global.h"

#include <algorithm>
#include <map>

namespace DevServer {

using DBConfig::Row;

namespace {

constexpr int32_t kEquipmentGrowthLevelIdsPerGroup = 1000;
constexpr int32_t kFirstPosition = 1;
constexpr int32_t kLastPosition = 8;
constexpr int32_t kBreaksDown = 1;

Row<DBConfig::EquipLv> LevelRow(const DBConfig::Equip& equip, int32_t level)
{
    return DBConfig::EquipLv::Get(equip.GroupLv * kEquipmentGrowthLevelIdsPerGroup + level);
}

std::vector<Wire::Item> EquipmentGrowthPairs(std::initializer_list<std::pair<int32_t, int32_t>> pairs)
{
    std::vector<Wire::Item> items;
    for (const auto& [item, num] : pairs) {
        if (item > 0 && num > 0) {
            items.push_back({item, num});
        }
    }
    return items;
}

/// Positions 7 and 8 open at the player levels that the settings name.
bool EquipmentGrowthIsOpen(Player& player, int32_t position)
{
    const DBConfig::TArrayView<int32_t> levels = DBConfig::Global::GetIntArrayValue("EquipSlotUnlock");
    const int32_t index = position - (kLastPosition - 1);
    return index < 0 || index >= levels.Length() || Record(player).level >= levels[index];
}

/// Wears the piece, or takes off what the place holds for an id of 0: 0, or why not.
int8_t WearPiece(Player& player, const Wire::U2G_Equip& request)
{
    auto& worn = WornPositions(player);
    if (request.pos < kFirstPosition || request.pos > kLastPosition || !EquipmentGrowthIsOpen(player, request.pos)) {
        return Wire::EquipRefusal::kNoSuchPosition;
    }
    if (request.id == 0) {
        worn.erase(request.pos);
        return 0;
    }
    const OwnedPiece* piece = FindEquip(player, request.id);
    if (!piece) {
        return Wire::EquipRefusal::kNoSuchPiece;
    }
    if (const Row<DBConfig::Equip> row = DBConfig::Equip::Get(piece->cfgId);
        !row || std::ranges::find(row->SlotUse, int32_t{request.pos}) == row->SlotUse.end()) {
        return Wire::EquipRefusal::kNotForThisPosition;
    }
    // A piece worn elsewhere leaves that place empty first.
    for (const auto [position, id] : std::map<int32_t, int64_t>(worn)) {
        if (id == request.id && position != request.pos) {
            worn.erase(position);
            player.Send(Wire::G2U_EquipResult{.pos = static_cast<int8_t>(position), .id = 0});
        }
    }
    worn[request.pos] = request.id;
    return 0;
}

void Wear(Player& player, const Wire::U2G_Equip& request)
{
    player.Send(Wire::AnswerTo(request, WearPiece(player, request)));
}

/// Pays the prices of the levels from the one held up to the target, in one go.
int8_t EquipmentGrowthRaiseLevel(Player& player, int64_t id, int32_t target)
{
    OwnedPiece* piece = FindEquip(player, id);
    const Row<DBConfig::Equip> row = piece ? DBConfig::Equip::Get(piece->cfgId) : nullptr;
    if (!row) {
        return Wire::EquipLevelRefusal::kPieceMissing;
    }
    // A level-up whose answer the link lost comes again after the reconnect, asking for the level reached: it is done.
    if (target == piece->level && target > 1) {
        return 0;
    }
    if (target <= piece->level) {
        return Wire::EquipLevelRefusal::kNotAbove;
    }
    if (target > row->MaxLv) {
        return Wire::EquipLevelRefusal::kPastTheTop;
    }
    std::map<int32_t, int32_t> total;
    for (int32_t level = piece->level; level < target; ++level) {
        const Row<DBConfig::EquipLv> price = LevelRow(*row, level);
        if (!price) {
            return Wire::EquipLevelRefusal::kPastTheTop;
        }
        total[price->CostId1] += price->CostNum1;
        total[price->CostId2] += price->CostNum2;
    }
    const std::vector<Wire::Item> costs = ItemsOf(total);
    if (!Pay(player, costs, kNoItemReason)) {
        return Wire::EquipLevelRefusal::kTooFewForLevels;
    }
    piece->level = target;
    return 0;
}

void EquipmentGrowthLevelUp(Player& player, const Wire::U2G_EquipUpLv& request)
{
    const int8_t result = EquipmentGrowthRaiseLevel(player, request.id, request.level);
    player.Send(Wire::AnswerTo(request, result));
}

/// Back to level 1, with what the levels reached give back.
int8_t EquipmentGrowthReset(Player& player, int64_t id)
{
    OwnedPiece* piece = FindEquip(player, id);
    const Row<DBConfig::Equip> row = piece ? DBConfig::Equip::Get(piece->cfgId) : nullptr;
    if (!row) {
        return Wire::EquipResetRefusal::kPieceMissing;
    }
    if (piece->level < 2) {
        // The reset whose answer the link lost comes again after the reconnect, the piece at level 1: it is done.
        return Repeats<Wire::U2G_EquipResetLv>(player, id) ? 0 : Wire::EquipResetRefusal::kAtLevelOne;
    }
    if (const Row<DBConfig::EquipLv> level = LevelRow(*row, piece->level)) {
        Give(player,
             EquipmentGrowthPairs({{level->ReturnId1, level->ReturnNum1}, {level->ReturnId2, level->ReturnNum2}}),
             kNoItemReason);
    }
    piece->level = 1;
    KeepServed<Wire::U2G_EquipResetLv>(player, id);
    return 0;
}

void ResetLevel(Player& player, const Wire::U2G_EquipResetLv& request)
{
    player.Send(Wire::AnswerTo(request, EquipmentGrowthReset(player, request.id)));
}

/// The piece goes; its own materials come back, and those of its levels.
int8_t BreakDown(Player& player, int64_t id)
{
    const OwnedPiece* piece = FindEquip(player, id);
    // The break-down whose answer the link lost comes again after the reconnect, the piece gone: it is done.
    if (!piece && Repeats<Wire::U2G_EquipDebase>(player, id)) {
        return 0;
    }
    const Row<DBConfig::Equip> row = piece ? DBConfig::Equip::Get(piece->cfgId) : nullptr;
    if (!row) {
        return Wire::EquipBreakRefusal::kPieceMissing;
    }
    if (row->DebaseType != kBreaksDown) {
        return Wire::EquipBreakRefusal::kCannotBreak;
    }
    for (const auto& [position, worn] : WornPositions(player)) {
        if (worn == id) {
            return Wire::EquipBreakRefusal::kWorn;
        }
    }
    std::vector<Wire::Item> returned =
        EquipmentGrowthPairs({{row->DebaseId1, row->DebaseNum1}, {row->DebaseId2, row->DebaseNum2}});
    if (const Row<DBConfig::EquipLv> level = piece->level >= 2 ? LevelRow(*row, piece->level) : nullptr) {
        for (const Wire::Item& item :
             EquipmentGrowthPairs({{level->ReturnId1, level->ReturnNum1}, {level->ReturnId2, level->ReturnNum2}})) {
            returned.push_back(item);
        }
    }
    RemoveEquip(player, id);
    player.Send(Wire::G2U_ItemUidDelete{.deleteList = {id}});
    Give(player, returned, kNoItemReason);
    KeepServed<Wire::U2G_EquipDebase>(player, id);
    return 0;
}

void Debase(Player& player, const Wire::U2G_EquipDebase& request)
{
    player.Send(Wire::AnswerTo(request, BreakDown(player, request.id)));
}

} // namespace

DEVSERVER_FEATURE(EquipmentGrowth)
{
    feature.On(Wear);
    feature.On(EquipmentGrowthLevelUp);
    feature.On(ResetLevel);
    feature.On(Debase);
}

} // namespace DevServer
