/*
 * Keeps a player's portrait, frame and flag, and tells the client which rows the player owns.
 * Login sends the saved choice with the ownership flags; afterwards two requests change it, and
 * each is answered whether or not the choice was accepted. Sending and choosing both ask Owns, so
 * the flags shown and the rows accepted follow one rule.
 */
#include "devserver/game/features/Head.h"

#include "devserver/game/realm/BitWords.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/HeadWire.h"
#include "game/tables/system/Head.h"
#include "game/tables/system/WorldZone.h"

#include <set>

namespace DevServer {

using DBConfig::Row;

namespace {

constexpr int32_t kTypeHead = 1;
constexpr int32_t kOffered = 1;

// Both fields count: a row of unlock type 1 with value 5 is not free and has to be in the earned
// set.
bool IsFree(const DBConfig::Head& row)
{
    return row.UnlockType == 1 && row.UnlockValue == 0;
}

bool Owns(Player& player, const DBConfig::Head& row)
{
    return IsFree(row) || player.State<Portrait>().earned.contains(row.id);
}

/// A row's flag lies in the word of its place among the rows, at the bit of its own number.
std::vector<int64_t> OwnershipWords(Player& player)
{
    constexpr int32_t kWidth = BitWords::kWidth<int64_t>;
    std::vector<int64_t> words;
    int32_t position = 0;
    for (const Row<DBConfig::Head> row : DBConfig::Head::All()) {
        const size_t word = static_cast<size_t>(position++ / kWidth);
        if (words.size() <= word) {
            // Words are added for rows not owned too, so the list's length follows the table and
            // not the player.
            words.resize(word + 1);
        }
        // TypeIndex counts from 1, so 1 gives bit 0; a row at 0 or below gets no bit.
        if (Owns(player, *row) && row->TypeIndex > 0) {
            words[word] = BitWords::With(words[word], (row->TypeIndex - 1) % kWidth);
        }
    }
    return words;
}

void SendPortrait(Player& player)
{
    const Portrait& portrait = player.State<Portrait>();
    player.Send(Wire::G2U_HeadList{
        .list = OwnershipWords(player), .head = portrait.head, .headBox = portrait.frame, .flagId = portrait.flag});
}

void HeadChoose(Player& player, const Wire::U2G_HeadSet& request)
{
    const Row<DBConfig::Head> row = DBConfig::Head::Get(request.cfgId);
    if (!row || !Owns(player, *row)) {
        player.Send(Wire::AnswerTo(request, Wire::HeadRefusal::kNotOwned));
        return;
    }
    // Any type other than kTypeHead is stored as the frame.
    Portrait& portrait = player.State<Portrait>();
    (row->Type == kTypeHead ? portrait.head : portrait.frame) = request.cfgId;
    player.Send(Wire::AnswerTo(request, 0));
}

/// A region that is not offered keeps the flag that the player had.
void ChooseFlag(Player& player, const Wire::U2G_Flag& request)
{
    Portrait& portrait = player.State<Portrait>();
    const Row<DBConfig::WorldZone> zone = DBConfig::WorldZone::Get(request.flagId);
    if (zone && zone->Show == kOffered) {
        portrait.flag = request.flagId;
    }
    player.Send(Wire::G2U_Flag{.flagId = portrait.flag});
}

} // namespace

DEVSERVER_FEATURE(Head)
{
    feature.OnLogin(LoginStage::Features, SendPortrait);
    feature.On(HeadChoose);
    feature.On(ChooseFlag);
}

} // namespace DevServer
