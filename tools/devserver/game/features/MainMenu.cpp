/*
 * Hands out the opening reward of a main menu entry once its condition is met, and tells the
 * client which rewards are gone. Login sends the taken rewards as a set of bits. A claim first
 * looks for a repeat of one already served, then checks the table row, the player's progress and
 * the bag, and only then marks the row's index in the saved set and gives the items.
 */
#include "game/tables/MainMenu.h"
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/features/Served.h"
#include "devserver/game/features/Stage.h"
#include "devserver/game/realm/BitWords.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/MainMenuWire.h"

#include <set>

namespace DevServer {

using DBConfig::Row;

namespace {

enum UnlockType : int32_t { kMainStage = 1, kLevel = 2, kDaysPlayed = 3 };

/// The `index` of each row whose opening reward the account has taken.
struct MenuRewards {
    std::set<int32_t> claimed;
    SAVED(MenuRewards, claimed);
};

bool IsMet(Player& player, const DBConfig::MainMenu& row)
{
    switch (row.UnlockType) {
    case kMainStage:
        return FinishedStage(player) >= row.UnlockValue;
    case kLevel:
        return Record(player).level >= row.UnlockValue;
    case kDaysPlayed:
        // Days are counted by day number, not by elapsed hours: an account made today has 0, and a
        // value of 1 is met from the next day on.
        return player.today() - player.dayOf(player.createdAt()) >= row.UnlockValue;
    // A row with any other unlock type has no condition to meet.
    default:
        return true;
    }
}

void SendRewards(Player& player)
{
    std::vector<int64_t> words;
    for (const int32_t index : player.State<MenuRewards>().claimed) {
        // Indexes start at 1 and bits at 0, so index 1 sets bit 0. A claim refuses an index of 0
        // or less, which would have no bit.
        BitWords::Set(words, index - 1);
    }
    player.Send(Wire::G2U_MainMenuInfo{.reward = words});
}

int8_t MainMenuClaim(Player& player, int32_t menuId)
{
    const Row<DBConfig::MainMenu> row = DBConfig::MainMenu::Get(menuId);
    if (!row || row->Index <= 0 || !IsMet(player, *row)) {
        return Wire::MainMenuRefusal::kNotToBeClaimed;
    }
    MenuRewards& rewards = player.State<MenuRewards>();
    if (rewards.claimed.contains(row->Index)) {
        return Wire::MainMenuRefusal::kClaimed;
    }
    std::vector<Wire::Item> items;
    if (row->UnlockItem.Length() >= 2) {
        items.push_back({row->UnlockItem[0], row->UnlockItem[1]});
    }
    // Checked before the claim is recorded, so that a full bag leaves the reward to be claimed
    // later.
    if (!Fits(player, items)) {
        return Wire::MainMenuRefusal::kBagFull;
    }
    rewards.claimed.insert(row->Index);
    KeepServed<Wire::U2G_MainMenuReward>(player, menuId);
    Give(player, items, kNoItemReason);
    return 0;
}

void MainMenuClaimReward(Player& player, const Wire::U2G_MainMenuReward& request)
{
    // A claim whose answer was lost comes again after the reconnect: it is answered as before, and gives no more.
    if (Repeats<Wire::U2G_MainMenuReward>(player, request.id)) {
        player.Send(Wire::AnswerTo(request, 0));
        return;
    }
    player.Send(Wire::AnswerTo(request, MainMenuClaim(player, request.id)));
}

} // namespace

DEVSERVER_FEATURE(MainMenu)
{
    feature.OnLogin(LoginStage::Goals, SendRewards);
    feature.On(MainMenuClaimReward);
}

} // namespace DevServer
