/*
 * Keeps the account's equipment in one saved state: the pieces by id, and the id worn at each
 * position. The worn map only refers to pieces, so a piece is added before it is worn. Levels and
 * worn places are changed by callers through the pointer and the map handed out here, which check
 * nothing.
 */
#include "devserver/game/features/Equipment.h"

#include "devserver/game/realm/Feature.h"
#include "game/tables/Equip.h"

#include <map>

namespace DevServer {

namespace {

struct Armoury {
    std::map<int64_t, OwnedPiece> pieces;
    /// Position → id of the piece worn there.
    std::map<int32_t, int64_t> worn;
    // Saved with the pieces and only ever raised, so a removed piece's id is not given out again.
    int64_t lastId = 0;
    SAVED(Armoury, pieces, worn, lastId);
};

/// What a new account starts with: the wand in hand and a few spare pieces in the bag.
constexpr int32_t kStartingWeapon = 10101;
constexpr int32_t kWeaponPosition = 1;
constexpr int32_t kStartingSpares[] = {10201, 10301, 20101, 30101, 40101};

void GiveStartingKit(Player& player)
{
    const int64_t wand = AddEquip(player, kStartingWeapon, 1);
    player.State<Armoury>().worn[kWeaponPosition] = wand;
    for (const int32_t spare : kStartingSpares) {
        AddEquip(player, spare, 1);
    }
}

} // namespace

std::vector<Wire::Equip> OwnedEquips(Player& player)
{
    std::vector<Wire::Equip> owned;
    for (const auto& [id, piece] : player.State<Armoury>().pieces) {
        owned.push_back({.id = id, .cfgId = piece.cfgId, .level = static_cast<uint16_t>(piece.level)});
    }
    return owned;
}

std::vector<Wire::EquipWepaon> WornEquips(Player& player)
{
    std::vector<Wire::EquipWepaon> worn;
    for (const auto& [position, id] : player.State<Armoury>().worn) {
        worn.push_back({.pos = static_cast<int8_t>(position), .id = id});
    }
    return worn;
}

// Ids start at 1, which leaves 0 to mean that the table has no such piece; that case uses up no
// id.
int64_t AddEquip(Player& player, int32_t cfgId, int32_t level)
{
    Armoury& armoury = player.State<Armoury>();
    if (!DBConfig::Equip::Get(cfgId)) {
        return 0;
    }
    const int64_t id = ++armoury.lastId;
    armoury.pieces[id] = {cfgId, level};
    return id;
}

// The pointer outlives changes to other pieces, but not RemoveEquip of this id.
OwnedPiece* FindEquip(Player& player, int64_t id)
{
    auto& pieces = player.State<Armoury>().pieces;
    const auto found = pieces.find(id);
    return found == pieces.end() ? nullptr : &found->second;
}

std::map<int32_t, int64_t>& WornPositions(Player& player)
{
    return player.State<Armoury>().worn;
}

void RemoveEquip(Player& player, int64_t id)
{
    Armoury& armoury = player.State<Armoury>();
    armoury.pieces.erase(id);
    // Otherwise WornEquips would still send the erased id.
    std::erase_if(armoury.worn, [id](const auto& worn) { return worn.second == id; });
}

DEVSERVER_FEATURE(Equipment)
{
    feature.OnNewAccount(GiveStartingKit);
}

} // namespace DevServer
