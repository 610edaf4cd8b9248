/*
 * Keeps an account's level, experience and energy, sells energy for currency or adverts, and
 * reports changes to the client. Energy is worked out from the time passed whenever the record is
 * fetched, so no timer has to run while the player is away. Two paths fetch it: Record also
 * reports a point that came back, while Recovered stays silent for callers that send the energy
 * themselves. SendEnergy has to use the silent one, or it and Record would call each other.
 */
#include "devserver/game/features/Player.h"

#include "devserver/game/features/Equipment.h"
#include "devserver/game/features/Items.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/PlayerWire.h"
#include "game/tables/PlayerLv.h"
#include "game/tables/system/Global.h"

#include <algorithm>

namespace DevServer {

using DBConfig::Row;
using DBConfig::TArrayView;
using DBConfig::TArrayView2D;

namespace {

constexpr int32_t kFirstCode = 100000;
constexpr int32_t kPlayerSecondsInMinute = 60;
constexpr int8_t kPayWithCurrency = 1;
constexpr int8_t kPlayerAfterAdvert = 0;

int32_t EnergyCap(int32_t level)
{
    // A level without a row has a cap of 0, which Recover takes as full, so nothing recovers
    // there.
    const Row<DBConfig::PlayerLv> row = DBConfig::PlayerLv::Get(level);
    return row ? row->MaxEnergy : 0;
}

void StartAccount(Player& player);

/// Seconds for a point; 0 when energy does not recover.
int32_t RecoverySeconds()
{
    // A setting of 5 gives 300 seconds; a negative one counts as 0, which switches recovery off.
    return std::max(DBConfig::Global::GetIntValue("EnergyAddTime"), 0) * kPlayerSecondsInMinute;
}

/// True when a point has come back.
bool Recover(Player& player, PlayerRecord& record)
{
    const int32_t cap = EnergyCap(record.level);
    const int32_t interval = RecoverySeconds();
    if (record.energy >= cap || interval == 0) {
        // At the cap the clock follows the present, so time spent full never turns into points
        // later. Energy already above the cap is left as it is.
        record.lastRecoverTime = player.now();
        return false;
    }
    const int32_t points = (player.now() - record.lastRecoverTime) / interval;
    // Also covers a clock that reads earlier than the last recovery, where the count is negative.
    if (points <= 0) {
        return false;
    }
    record.energy = std::min(cap, record.energy + points);
    // Below the cap the clock moves only by the whole intervals paid out, which keeps the started
    // one. With an interval of 300, 700 seconds give 2 points and move the clock by 600, leaving
    // 100 towards the next point.
    record.lastRecoverTime = record.energy >= cap ? player.now() : record.lastRecoverTime + points * interval;
    return true;
}

/// The record with the energy recovered up to now, for a caller that tells the client of the energy itself.
PlayerRecord& Recovered(Player& player)
{
    PlayerRecord& record = player.State<PlayerRecord>();
    // The first fetch of a new record fills its energy to the cap of its level, before recovery is
    // worked out.
    if (record.isNew) {
        StartAccount(player);
    }
    Recover(player, record);
    return record;
}

void SendEnergy(Player& player, Wire::EnergyChangeReason reason)
{
    const PlayerRecord& record = Recovered(player);
    // The message field holds 16 bits, so only the number sent is limited; the record keeps its
    // full value.
    player.Send(Wire::G2U_PlayerEnergy{.power = static_cast<uint16_t>(std::clamp(record.energy, 0, 0xFFFF)),
                                       .lastRecoverTime = record.lastRecoverTime,
                                       .reason = static_cast<uint8_t>(reason)});
}

void StartAccount(Player& player)
{
    PlayerRecord& record = player.State<PlayerRecord>();
    record.energy = EnergyCap(record.level);
    record.lastRecoverTime = player.now();
    record.isNew = false;
}

} // namespace

void SendRecord(Player& player)
{
    // The message carries the energy itself, so the silent fetch avoids a separate energy report
    // ahead of it.
    const PlayerRecord& record = Recovered(player);
    player.Send(Wire::G2U_PlayerData{.data = {.name = record.name,
                                              .code = PlayerCode(player),
                                              .level = record.level,
                                              .exp = record.exp,
                                              .power = static_cast<uint16_t>(std::clamp(record.energy, 0, 0xFFFF)),
                                              .lastRecoverTime = record.lastRecoverTime,
                                              .createTime = player.createdAt()},
                                     .equipList = WornEquips(player),
                                     .changeNameTime = record.renameTime});
}

namespace {

/// Today's counts, which start again each day.
PlayerRecord& PlayerPurchases(Player& player)
{
    PlayerRecord& record = Record(player);
    // The counts are reset on the first fetch of a new day, so both the report and a purchase must
    // come through here before reading them.
    if (record.purchaseDay != player.today()) {
        record.purchaseDay = player.today();
        record.purchases = 0;
        record.adverts = 0;
    }
    return record;
}

void SendPurchases(Player& player, const Wire::U2G_PlayerEnergyBuyInfo& /*request*/)
{
    const PlayerRecord& record = PlayerPurchases(player);
    player.Send(Wire::G2U_PlayerEnergyBuyInfo{.freeCount = static_cast<int8_t>(record.adverts),
                                              .buyCount = static_cast<int8_t>(record.purchases)});
}

int8_t PlayerBuy(Player& player, int8_t type)
{
    PlayerRecord& record = PlayerPurchases(player);
    if (type == kPayWithCurrency) {
        const TArrayView2D<int32_t> tolls = DBConfig::Global::GetIntArray2Value("EnergyToll");
        // Today's count is also the index of the next row: with 3 rows, counts 0, 1 and 2 may buy
        // and the fourth purchase is refused. In a row, entry 0 is the energy gained and entry 1
        // the price in diamonds.
        if (record.purchases >= tolls.Length()) {
            return Wire::EnergyBuyRefusal::kNoMoreToday;
        }
        const TArrayView<int32_t> toll = tolls[record.purchases];
        // Payment comes first, so a refused one returns before the count or the energy changes.
        if (!Pay(player, {{kDiamonds, toll[1]}}, kNoItemReason)) {
            return Wire::EnergyBuyRefusal::kTooLittleCurrency;
        }
        ++record.purchases;
        AddEnergy(player, toll[0], Wire::EnergyChangeReason::CostBuy);
        return 0;
    }
    if (type == kPlayerAfterAdvert) {
        const TArrayView<int32_t> gifts = DBConfig::Global::GetIntArrayValue("EnergyAdvertising");
        if (record.adverts >= gifts.Length()) {
            return Wire::EnergyBuyRefusal::kNoMoreToday;
        }
        // The gift is looked up before the count moves on, as the count is its index.
        AddEnergy(player, gifts[record.adverts], Wire::EnergyChangeReason::AdBuy);
        ++record.adverts;
        return 0;
    }
    return Wire::EnergyBuyRefusal::kNoMoreToday;
}

void BuyEnergy(Player& player, const Wire::U2G_PlayerEnergyBuy& request)
{
    player.Send(Wire::AnswerTo(request, PlayerBuy(player, request.type)));
}

} // namespace

int32_t PlayerCode(const Player& player)
{
    // User id 7 gets code 100007.
    return kFirstCode + static_cast<int32_t>(player.userId());
}

PlayerRecord& Record(Player& player)
{
    PlayerRecord& record = player.State<PlayerRecord>();
    if (record.isNew) {
        StartAccount(player);
    }
    if (Recover(player, record)) {
        // The report runs the recovery once more, which normally finds nothing left because the
        // clock has just been moved.
        SendEnergy(player, kNoEnergyReason);
    }
    return record;
}

void AddEnergy(Player& player, int32_t amount, Wire::EnergyChangeReason reason)
{
    // Points due are credited before the amount is added. The other way round, an amount that
    // reached the cap would make Recover drop them.
    int32_t& energy = Recovered(player).energy;
    energy = Grown(kEnergy, energy, amount);
    SendEnergy(player, reason);
}

bool SpendEnergy(Player& player, int32_t amount)
{
    PlayerRecord& record = Recovered(player);
    if (record.energy < amount) {
        return false;
    }
    // Spending from the cap starts the clock of the next point.
    if (record.energy >= EnergyCap(record.level)) {
        record.lastRecoverTime = player.now();
    }
    record.energy -= amount;
    SendEnergy(player, kNoEnergyReason);
    return true;
}

void AddExp(Player& player, int32_t amount)
{
    PlayerRecord& record = Record(player);
    record.exp = Grown(kExperience, record.exp, amount);
    std::vector<Wire::Item> gifts;
    int32_t energy = 0;
    // The row is fetched again after each level gained; one that needs no experience ends the
    // climb.
    for (Row<DBConfig::PlayerLv> row = DBConfig::PlayerLv::Get(record.level); row && row->NeedExp > 0;
         row = DBConfig::PlayerLv::Get(record.level)) {
        const Row<DBConfig::PlayerLv> next = DBConfig::PlayerLv::Get(record.level + 1);
        if (!next || record.exp < row->NeedExp) {
            break;
        }
        // With needs of 100 and then 150, 270 experience at level 1 ends at level 3 with 20 left
        // over. The need comes from the level being left, the rewards from the one reached.
        record.exp -= row->NeedExp;
        ++record.level;
        energy += next->AddEnergy;
        if (next->Diamond > 0) {
            gifts.push_back({kDiamonds, next->Diamond});
        }
    }
    player.Send(Wire::G2U_PlayerExp{.level = static_cast<uint8_t>(record.level), .exp = record.exp, .addExp = amount});
    if (energy > 0) {
        // The energy of all levels gained goes out in one report. The level is already raised, so
        // recovery inside this call uses the new cap.
        AddEnergy(player, energy, Wire::EnergyChangeReason::UpLevel);
    }
    if (!gifts.empty()) {
        Give(player, gifts, Wire::ItemChangeType::LevelUp);
    }
}

DEVSERVER_FEATURE(Player)
{
    feature.OnLogin(LoginStage::Player, SendRecord);
    // The game takes the record in without a word to its windows: the energy report that follows it has the top bar
    // show what an answer lost on the way had changed.
    feature.OnResume([](Player& player) {
        SendRecord(player);
        SendEnergy(player, kNoEnergyReason);
    });
    // A point that comes back while the player is logged in is told at once.
    feature.OnSecond([](Player& player) { Record(player); });
    feature.On(SendPurchases);
    feature.On(BuyEnergy);
}

} // namespace DevServer
