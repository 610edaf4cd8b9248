#include "devserver/game/features/Served.h"

#include "devserver/game/realm/Feature.h"
#include "devserver/wire/LoginWire.h"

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

std::optional<ServedAnswer> RepeatedServed(Player& player, int32_t slot, int64_t key, ResendWindow window)
{
    ServedRequests& served = player.State<ServedRequests>();
    const auto waited = served.atResume.find(slot);
    if (waited == served.atResume.end()) {
        return std::nullopt;
    }
    const bool inTime = window == ResendWindow::UntilTheNext ||
                        (!served.resentAll && player.now() - served.resumedAt <= kResendSeconds);
    const bool repeats = waited->second == key && inTime;
    served.atResume.erase(waited);
    if (!repeats) {
        return std::nullopt;
    }
    const auto answer = served.answers.find(slot);
    return answer == served.answers.end() ? ServedAnswer{} : answer->second;
}

void KeepServed(Player& player, int32_t slot, int64_t key, ServedAnswer answer)
{
    ServedRequests& served = player.State<ServedRequests>();
    served.last[slot] = key;
    served.answers[slot] = answer;
}

void ForgetServed(Player& player, int32_t slot)
{
    ServedRequests& served = player.State<ServedRequests>();
    served.last.erase(slot);
    served.answers.erase(slot);
    served.atResume.erase(slot);
}

namespace {

void ServedResume(Player& player)
{
    ServedRequests& served = player.State<ServedRequests>();
    served.atResume = served.last;
    served.resumedAt = player.now();
    served.resentAll = false;
}

/// The game sends again all that waits for an answer as it takes the resume's result, and acknowledges the sign that
/// the gate sends after the result only then: a request that comes after the acknowledgement is asked anew. A sign of
/// a login is acknowledged too, with nothing to send again.
void AcknowledgeSign(Player& player, const Wire::U2G_ReconectSign& /*request*/)
{
    player.State<ServedRequests>().resentAll = true;
}

} // namespace

DEVSERVER_FEATURE(Served)
{
    feature.OnResume(ServedResume);
    feature.On(AcknowledgeSign);
}

} // namespace DevServer
