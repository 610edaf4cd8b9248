/*
 * Lets the player shake the gold tree for gold, as often in a day as `Gold` has rows for.
 * ShakeTree leaves the checks, the payment and the gold to Shake, and Today starts the count again
 * once the day has changed, so reads of the count go through it.
 */
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Shop.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/GoldTreeWire.h"
#include "game/tables/Gold.h"

namespace DevServer {

using DBConfig::Row;

namespace {

/// Today's shakes of the gold tree.
struct GoldTree {
    int32_t day = 0;
    int32_t count = 0;
    SAVED(GoldTree, day, count);
};

GoldTree& Today(Player& player)
{
    GoldTree& tree = player.State<GoldTree>();
    if (tree.day != player.today()) {
        tree.day = player.today();
        tree.count = 0;
    }
    return tree;
}

void SendShakes(Player& player)
{
    player.Send(Wire::G2U_GoldInfo{.count = static_cast<uint8_t>(Today(player).count)});
}

/// Each shake of the day is priced by its own row of `Gold`, the first by row 1.
int8_t Shake(Player& player, int32_t number)
{
    GoldTree& tree = Today(player);
    // With 2 shakes done only number 3 is taken, so the same request sent twice pays once.
    if (number != tree.count + 1) {
        return Wire::GoldShakeRefusal::kNotTheNextShake;
    }
    const Row<DBConfig::Gold> row = DBConfig::Gold::Get(number);
    if (!row) {
        return Wire::GoldShakeRefusal::kNoShakeLeft;
    }
    // A `CostType` of 0 is a free shake. A payment that fails ends here, before gold or count
    // change.
    if (row->CostType != 0 && !Pay(player, {{.cfgId = row->CostType, .num = row->CostValue}}, kNoItemReason)) {
        return Wire::GoldShakeRefusal::kTooLittleCurrency;
    }
    Give(player, {{.cfgId = kGold, .num = GoldOfDrop(player, row->BaseProduction)}}, kNoItemReason);
    ++tree.count;
    return 0;
}

void ShakeTree(Player& player, const Wire::U2G_GoldShake& request)
{
    const int8_t result = Shake(player, request.count);
    player.Send(Wire::G2U_GoldShakeResult{.nowCount = static_cast<uint8_t>(Today(player).count), .result = result});
}

} // namespace

DEVSERVER_FEATURE(GoldTree)
{
    feature.OnLogin(LoginStage::Features, SendShakes);
    feature.On(ShakeTree);
}

} // namespace DevServer
