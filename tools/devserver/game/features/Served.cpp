#include "devserver/game/features/Served.h"

#include "devserver/game/realm/Feature.h"

namespace DevServer {

namespace {

/// The game sends what waits for an answer again as soon as the session resumes.
constexpr int32_t kResendSeconds = 30;

} // namespace

int64_t ServedKey(std::initializer_list<int64_t> parts)
{
    // Wraps rather than overflows; two different requests of a kind that fold to one key are as unlikely as harmless
    // here, where only the one served last is compared.
    uint64_t key = 0;
    for (const int64_t part : parts) {
        key = key * 1000003u + static_cast<uint64_t>(part);
    }
    return static_cast<int64_t>(key);
}

bool RepeatsServed(Player& player, int32_t request, int64_t key)
{
    ServedRequests& served = player.State<ServedRequests>();
    const auto waited = served.atResume.find(request);
    if (waited == served.atResume.end()) {
        return false;
    }
    const bool repeats = waited->second == key && player.now() - served.resumedAt <= kResendSeconds;
    served.atResume.erase(waited);
    return repeats;
}

void KeepServed(Player& player, int32_t request, int64_t key)
{
    player.State<ServedRequests>().last[request] = key;
}

namespace {

void ServedResume(Player& player)
{
    ServedRequests& served = player.State<ServedRequests>();
    served.atResume = served.last;
    served.resumedAt = player.now();
}

} // namespace

DEVSERVER_FEATURE(Served)
{
    feature.OnResume(ServedResume);
}

} // namespace DevServer
