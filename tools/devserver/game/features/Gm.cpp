/*
 * Carries out testers' orders to add items or set the player's level, for accounts whose saved
 * GmRecord level is above 0. CarryOrder sends the answer, Carry checks the order and does it, and
 * Numbers turns its text into arguments. At login SendLevel tells a tester's client the account's
 * level.
 */
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/GmWire.h"
#include "engine/core/Text.h"
#include "game/tables/Item.h"
#include "game/tables/PlayerLv.h"

#include <sstream>

namespace DevServer {

namespace {

/// The orders that the server carries out. Their arguments are numbers parted by spaces.
enum OrderType : int32_t { kAddItem = 1, kSetLevel = 2 };

/// Testers' accounts carry a level from 1 on, which a test or the saves set.
struct GmRecord {
    int32_t level = 0;
    SAVED(GmRecord, level);
};

// One word that is not an int32 voids the whole list, and Carry then refuses on the count: "1001
// 5" gives two numbers, "1001 x" gives none.
std::vector<int32_t> Numbers(std::string_view text)
{
    std::vector<int32_t> numbers;
    std::istringstream words{std::string(text)};
    for (std::string word; words >> word;) {
        const std::optional<int32_t> number = Engine::Text::ParseInt32(word);
        if (!number) {
            return {};
        }
        numbers.push_back(*number);
    }
    return numbers;
}

void SendLevel(Player& player)
{
    const int32_t level = player.State<GmRecord>().level;
    if (level > 0) {
        // The wire field is an int8_t, so a level of 200 goes out as 127.
        player.Send(Wire::G2U_GmLevel{.gmLevel = static_cast<int8_t>(std::min(level, 127))});
    }
}

int8_t Carry(Player& player, const Wire::U2G_GmOrder& request)
{
    // An account without a level gets the same answer as an order type that does not exist.
    if (player.State<GmRecord>().level <= 0) {
        return Wire::GmRefusal::kUnknownOrder;
    }
    const std::vector<int32_t> numbers = Numbers(request.order);
    switch (request.type) {
    case kAddItem:
        // The count is tested first, since the later tests index the list.
        if (numbers.size() != 2 || !DBConfig::Item::Get(numbers[0]) || numbers[1] <= 0) {
            return Wire::GmRefusal::kBadArgument;
        }
        Give(player, {{numbers[0], numbers[1]}}, kNoItemReason);
        return 0;
    case kSetLevel:
        if (numbers.size() != 1 || !DBConfig::PlayerLv::Get(numbers[0])) {
            return Wire::GmRefusal::kBadArgument;
        }
        Record(player).level = numbers[0];
        SendRecord(player);
        return 0;
    default:
        return Wire::GmRefusal::kUnknownOrder;
    }
}

void CarryOrder(Player& player, const Wire::U2G_GmOrder& request)
{
    player.Send(Wire::AnswerTo(request, Carry(player, request)));
}

} // namespace

DEVSERVER_FEATURE(Gm)
{
    feature.OnLogin(LoginStage::Player, SendLevel);
    feature.On(CarryOrder);
}

} // namespace DevServer
