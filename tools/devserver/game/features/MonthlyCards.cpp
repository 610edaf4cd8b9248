#include "devserver/game/features/Items.h"
#include "devserver/game/realm/Calendar.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/ActivityWire.h"
#include "game/tables/MonthlyCard.h"

#include <algorithm>
#include <map>

namespace DevServer {

using DBConfig::Row;

namespace {

constexpr int32_t kCardDays = 30;

/// The cards bought: card → when it runs out, server time in seconds. A card that has run out stays, in the past.
struct MonthlyCards {
    std::map<int32_t, int32_t> ends;
    SAVED(MonthlyCards, ends);
};

void SendCards(Player& player)
{
    Wire::G2U_MonthlyCardInfo cards;
    for (const auto& [id, end] : player.State<MonthlyCards>().ends) {
        cards.list.push_back({.id = static_cast<int8_t>(id), .endTime = end});
    }
    player.Send(cards);
}

/// A card is paid as the shop's goods are, in the item `cost_type`; one bought with money (`cost_type` 0) has no store
/// here. Each purchase adds 30 days to what is left, once no more than `renewal_time` days are.
int8_t BuyCard(Player& player, int32_t id)
{
    const Row<DBConfig::MonthlyCard> row = DBConfig::MonthlyCard::Get(id);
    if (!row || row->CostType == 0) {
        return Wire::MonthlyCardRefusal::kNoSuchCard;
    }
    std::map<int32_t, int32_t>& ends = player.State<MonthlyCards>().ends;
    const auto held = ends.find(id);
    const int32_t from = std::max(held == ends.end() ? 0 : held->second, player.now());
    if (from - player.now() > row->RenewalTime * Calendar::kDaySeconds) {
        return Wire::MonthlyCardRefusal::kRunsLongEnough;
    }
    if (!Pay(player, {{.cfgId = row->CostType, .num = row->CostValue}}, kNoItemReason)) {
        return Wire::MonthlyCardRefusal::kTooDear;
    }
    ends[id] = from + kCardDays * Calendar::kDaySeconds;
    return 0;
}

/// The cards go first, so that the answer finds the new one in force.
void MonthlyCardBuy(Player& player, const Wire::U2G_MonthlyCardBuy& request)
{
    const int8_t result = BuyCard(player, request.id);
    if (result == 0) {
        SendCards(player);
    }
    player.Send(Wire::AnswerTo(request, result));
}

} // namespace

DEVSERVER_FEATURE(MonthlyCards)
{
    feature.OnLogin(LoginStage::Items, SendCards);
    feature.OnResume(SendCards);
    feature.On(MonthlyCardBuy);
}

} // namespace DevServer
