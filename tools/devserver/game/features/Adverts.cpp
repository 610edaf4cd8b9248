#include "devserver/game/features/Adverts.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/CommonWire.h"

namespace DevServer {

/// A rewarded video that a player has begun, with the notices it gave, in order.
struct AdvertRecord {
    int8_t type = 0;
    int32_t id = 0;
    std::vector<int8_t> statuses;
    /// Once a reward has been had for it.
    bool spent = false;
    SAVED(AdvertRecord, type, id, statuses, spent);
};

namespace {

struct Adverts {
    std::vector<AdvertRecord> adverts;
    SAVED(Adverts, adverts);
};

/// The most this server keeps of a player's adverts; the oldest go first.
constexpr size_t kMostAdverts = 50;

void BeginAdvert(Player& player, const Wire::U2G_AdBegin& request)
{
    std::vector<AdvertRecord>& adverts = player.State<Adverts>().adverts;
    if (adverts.size() >= kMostAdverts) {
        adverts.erase(adverts.begin());
    }
    adverts.push_back({.type = static_cast<int8_t>(request.type), .id = request.id});
    player.Send(Wire::AnswerTo(request));
}

/// A notice before any advert began is kept under one of type -1.
void ReportStatus(Player& player, const Wire::U2G_AdStatue& request)
{
    std::vector<AdvertRecord>& adverts = player.State<Adverts>().adverts;
    if (adverts.empty()) {
        adverts.push_back({.type = -1});
    }
    adverts.back().statuses.push_back(request.statue);
}

} // namespace

bool TakeAdvert(Player& player, int8_t type, int32_t id)
{
    std::vector<AdvertRecord>& adverts = player.State<Adverts>().adverts;
    for (auto advert = adverts.rbegin(); advert != adverts.rend(); ++advert) {
        if (advert->type == type && advert->id == id && !advert->spent) {
            advert->spent = true;
            return true;
        }
    }
    return false;
}

DEVSERVER_FEATURE(Adverts)
{
    feature.On(BeginAdvert);
    feature.On(ReportStatus);
}

} // namespace DevServer
