#include "devserver/game/features/Equipment.h"
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Served.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/ItemWire.h"
#include "game/tables/Equip.h"
#include "game/tables/EquipMix.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace DevServer {

using DBConfig::Row;

namespace {

std::optional<int32_t> WornAt(Player& player, int64_t id)
{
    for (const auto& [position, worn] : WornPositions(player)) {
        if (worn == id) {
            return position;
        }
    }
    return std::nullopt;
}

/// Tells the client of a merge: the source and the pieces gone, and the result.
void TellMerged(Player& player, int64_t sourceId, const std::vector<int64_t>& pieces, int64_t result,
                Wire::ItemChangeType reason)
{
    Wire::G2U_ItemUidDelete gone{.deleteList = {sourceId}};
    gone.deleteList.insert(gone.deleteList.end(), pieces.begin(), pieces.end());
    player.Send(gone);
    if (const OwnedPiece* made = FindEquip(player, result)) {
        player.Send(Wire::G2U_ItemChange{
            .equip = {{.id = result, .cfgId = made->cfgId, .level = static_cast<uint16_t>(made->level)}},
            .reason = static_cast<int8_t>(reason)});
    }
}

/// Turns the source into the recipe's result at the source's level, using up the pieces and the replacement items;
/// what was checked before. A worn source leaves its result worn in its place. Gives the result's id.
int64_t Merge(Player& player, const DBConfig::EquipMix& recipe, int64_t sourceId, const std::vector<int64_t>& pieces,
              int32_t replacements, Wire::ItemChangeType reason)
{
    if (replacements > 0) {
        Pay(player, {{recipe.ReplaceItem, replacements}}, reason);
    }
    const OwnedPiece source = *FindEquip(player, sourceId);
    const std::optional<int32_t> position = WornAt(player, sourceId);
    RemoveEquip(player, sourceId);
    for (const int64_t piece : pieces) {
        RemoveEquip(player, piece);
    }
    const int64_t result = AddEquip(player, recipe.TargetId, source.level);
    if (position) {
        WornPositions(player)[*position] = result;
    }
    TellMerged(player, sourceId, pieces, result, reason);
    return result;
}

/// Tells the client where a merged piece that was worn now stands, after the result that drops the old one.
void RetellWorn(Player& player, int64_t id)
{
    if (const std::optional<int32_t> position = WornAt(player, id)) {
        player.Send(Wire::G2U_EquipResult{.pos = static_cast<int8_t>(*position), .id = id});
    }
}

int8_t CheckMix(Player& player, const Wire::U2G_EquipMix& request, int32_t& replacements)
{
    const Row<DBConfig::EquipMix> recipe = DBConfig::EquipMix::Get(request.cfgId);
    if (!recipe) {
        return Wire::EquipMixRefusal::kNoRecipe;
    }
    const OwnedPiece* source = FindEquip(player, request.baseEquipId);
    if (!source) {
        return Wire::EquipMixRefusal::kNoSource;
    }
    if (source->cfgId != recipe->id) {
        return Wire::EquipMixRefusal::kNoRecipe;
    }
    if (!DBConfig::Equip::Get(recipe->TargetId)) {
        return Wire::EquipMixRefusal::kNoResult;
    }
    replacements = recipe->CostNum - static_cast<int32_t>(request.costEquipId.size());
    if (replacements < 0 || (replacements > 0 && recipe->ReplaceItem <= 0)) {
        return Wire::EquipMixRefusal::kWrongCount;
    }
    std::set<int64_t> seen;
    for (const int64_t id : request.costEquipId) {
        const OwnedPiece* piece = FindEquip(player, id);
        if (!piece || id == request.baseEquipId || !seen.insert(id).second || WornAt(player, id)) {
            return Wire::EquipMixRefusal::kMaterialMissing;
        }
        if (!recipe->IsMaterial(piece->cfgId)) {
            return Wire::EquipMixRefusal::kMaterialUnfit;
        }
    }
    if (replacements > 0 && Held(player, recipe->ReplaceItem) < replacements) {
        return Wire::EquipMixRefusal::kReplacementShort;
    }
    return 0;
}

int64_t MixKey(const Wire::U2G_EquipMix& request)
{
    int64_t key = ServedKey({request.cfgId, request.baseEquipId});
    for (const int64_t piece : request.costEquipId) {
        key = ServedKey({key, piece});
    }
    return key;
}

void MixOne(Player& player, const Wire::U2G_EquipMix& request)
{
    // The merge whose answer the link lost comes again after the reconnect, its source gone: what it did is told
    // again, the pieces gone and the result, and nothing more is merged.
    if (!FindEquip(player, request.baseEquipId)) {
        if (const std::optional<ServedAnswer> served =
                RepeatedServed(player, Wire::U2G_EquipMix::kId, MixKey(request), ResendWindow::Moments)) {
            TellMerged(player, request.baseEquipId, request.costEquipId, served->detail,
                       Wire::ItemChangeType::EquipMix);
            player.Send(Wire::AnswerTo(request, 0));
            RetellWorn(player, served->detail);
            return;
        }
    }
    int32_t replacements = 0;
    if (const int8_t refusal = CheckMix(player, request, replacements); refusal != 0) {
        player.Send(Wire::AnswerTo(request, refusal));
        return;
    }
    const Row<DBConfig::EquipMix> recipe = DBConfig::EquipMix::Get(request.cfgId);
    const std::optional<int32_t> position = WornAt(player, request.baseEquipId);
    const int64_t result =
        Merge(player, *recipe, request.baseEquipId, request.costEquipId, replacements, Wire::ItemChangeType::EquipMix);
    KeepServed(player, Wire::U2G_EquipMix::kId, MixKey(request), {.detail = static_cast<int32_t>(result)});
    player.Send(Wire::AnswerTo(request, 0));
    if (position) {
        RetellWorn(player, WornPositions(player)[*position]);
    }
}

/// What the last quick merge used up and made, to tell again when it comes again after a reconnect.
struct QuickMerge {
    std::vector<int64_t> gone;
    std::vector<int64_t> made;
    SAVED(QuickMerge, gone, made);
};

/// A quick merge names nothing: the pieces that it left tell the one whose answer was lost, which finds them so, from
/// one asked anew after the pieces have changed since.
int64_t OwnedKey(Player& player)
{
    int64_t key = 0;
    for (const Wire::Equip& piece : OwnedEquips(player)) {
        key = ServedKey({key, piece.id});
    }
    return key;
}

/// One merge of a spare piece whose materials are at hand, pieces first and then replacement items; false when none
/// can merge.
bool MixAnyOne(Player& player)
{
    const std::vector<Wire::Equip> owned = OwnedEquips(player);
    for (const Wire::Equip& source : owned) {
        const Row<DBConfig::EquipMix> recipe = DBConfig::EquipMix::Get(source.cfgId);
        if (!recipe || recipe->CostNum < 1 || !DBConfig::Equip::Get(recipe->TargetId) || WornAt(player, source.id)) {
            continue;
        }
        std::vector<int64_t> pieces;
        for (const Wire::Equip& other : owned) {
            if (static_cast<int32_t>(pieces.size()) == recipe->CostNum) {
                break;
            }
            if (other.id != source.id && !WornAt(player, other.id) && recipe->IsMaterial(other.cfgId)) {
                pieces.push_back(other.id);
            }
        }
        const int32_t replacements = recipe->CostNum - static_cast<int32_t>(pieces.size());
        if (replacements > 0 && (recipe->ReplaceItem <= 0 || Held(player, recipe->ReplaceItem) < replacements)) {
            continue;
        }
        QuickMerge& merged = player.State<QuickMerge>();
        merged.gone.push_back(source.id);
        merged.gone.insert(merged.gone.end(), pieces.begin(), pieces.end());
        merged.made.push_back(
            Merge(player, *recipe, source.id, pieces, replacements, Wire::ItemChangeType::QuickEquipMix));
        return true;
    }
    return false;
}

void MixAll(Player& player, const Wire::U2G_EquipFastMix& request)
{
    if (Repeats<Wire::U2G_EquipFastMix>(player, OwnedKey(player))) {
        const QuickMerge& merged = player.State<QuickMerge>();
        player.Send(Wire::G2U_ItemUidDelete{.deleteList = merged.gone});
        Wire::G2U_ItemChange made{.reason = static_cast<int8_t>(Wire::ItemChangeType::QuickEquipMix)};
        for (const Wire::Equip& piece : OwnedEquips(player)) {
            if (std::ranges::count(merged.made, piece.id) > 0) {
                made.equip.push_back(piece);
            }
        }
        player.Send(made);
        player.Send(Wire::AnswerTo(request, 0));
        return;
    }
    player.State<QuickMerge>() = {};
    // Each merge uses up its materials, pieces or items, so this ends.
    bool hasMerged = false;
    while (MixAnyOne(player)) {
        hasMerged = true;
    }
    if (hasMerged) {
        KeepServed<Wire::U2G_EquipFastMix>(player, OwnedKey(player));
    }
    player.Send(Wire::AnswerTo(request, hasMerged ? int8_t{0} : Wire::EquipFastMixRefusal::kNothingToMerge));
}

} // namespace

DEVSERVER_FEATURE(EquipmentMix)
{
    feature.On(MixOne);
    feature.On(MixAll);
}

} // namespace DevServer
