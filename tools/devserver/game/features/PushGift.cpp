#include "devserver/game/realm/Feature.h"
#include "devserver/wire/PushGiftWire.h"
#include "game/tables/Push.h"

#include <map>

namespace DevServer {

using DBConfig::Row;

namespace {

/// The offers that the client proposed, as it last told their state.
struct PushedOffers {
    std::map<int32_t, Wire::PushInfo> offers;
    SAVED(PushedOffers, offers);
};

void SendOffers(Player& player)
{
    Wire::G2U_PushGiftInfo info;
    for (const auto& [id, offer] : player.State<PushedOffers>().offers) {
        info.list.push_back(offer);
    }
    player.Send(info);
}

/// The client decides when an offer is due; the server keeps what it was told, and refuses an offer proposed more
/// often than its row allows, or one without a row.
void Report(Player& player, const Wire::U2G_PushGift& request)
{
    const Row<DBConfig::Push> row = DBConfig::Push::Get(request.cfgId);
    Wire::PushInfo& offer = player.State<PushedOffers>().offers[request.cfgId];
    offer.cfgId = request.cfgId;
    auto state = static_cast<Wire::GiftState>(request.state);
    if (state == Wire::GiftState::PushSuccess && (!row || (row->PushCount >= 1 && offer.count >= row->PushCount))) {
        state = Wire::GiftState::PushFailed;
    }
    offer.state = static_cast<int8_t>(state);
    offer.time = player.now();
    if (state == Wire::GiftState::PushSuccess) {
        ++offer.count;
    }
    player.Send(Wire::G2U_PushGiftResult{.cfgId = request.cfgId, .state = offer.state});
}

} // namespace

DEVSERVER_FEATURE(PushGift)
{
    feature.OnLogin(LoginStage::Features, SendOffers);
    feature.On(Report);
}

} // namespace DevServer
