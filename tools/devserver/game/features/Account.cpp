#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/LoginWire.h"
#include "devserver/wire/PlayerWire.h"
#include "game/tables/system/Global.h"
#include "game/tables/system/Names.h"

#include <map>
#include <set>

namespace DevServer {

using DBConfig::TArrayView;

namespace {

constexpr int32_t kAccountSecondsInMinute = 60;

/// What the account has done with its name, its gift codes and the game's pages.
struct AccountRecord {
    std::set<std::string> usedCodes;
    bool followRewarded = false;
    SAVED(AccountRecord, usedCodes, followRewarded);
};

/// When the account's link began, at its login or its last resume.
struct AccountLink {
    int32_t since = 0;
    SAVED(AccountLink, since);
};

struct GiftCode {
    std::string_view code;
    std::vector<Wire::Item> items;
};

/// The codes that every account may redeem once.
const std::vector<GiftCode>& GiftCodes()
{
    static const std::vector<GiftCode> codes = {
        {"BRIGHTMOOR", {{kDiamonds, 100}, {kGold, 1000}}},
        {"WELCOME", {{kDiamonds, 50}}},
    };
    return codes;
}

/// Who carries each chosen name. It belongs to the world.
struct NameBook {
    std::map<std::string, int64_t> owners;
    SAVED(NameBook, owners);
};

bool IsTaken(Player& player, const std::string& name)
{
    const auto& owners = player.World().State<NameBook>().owners;
    const auto owner = owners.find(name);
    return owner != owners.end() && owner->second != player.userId();
}

/// The first name is free and may be chosen at once; every later one costs diamonds and waits for the cool-down.
int8_t Rename(Player& player, const DBConfig::Names::Checked& checked)
{
    using DBConfig::Names;
    const std::string& name = checked.name;
    switch (checked.fault) {
    case Names::Fault::None:
        break;
    case Names::Fault::BadCharacter:
        return Wire::RenameRefusal::kBadCharacter;
    case Names::Fault::Empty:
    case Names::Fault::BadLength:
        return Wire::RenameRefusal::kBadLength;
    }
    if (IsTaken(player, name)) {
        return Wire::RenameRefusal::kNameTaken;
    }
    PlayerRecord& record = Record(player);
    if (record.renameTime != 0) {
        const int32_t coolDown = DBConfig::Global::GetIntValue("ReNameCD") * kAccountSecondsInMinute;
        const int32_t cost = DBConfig::Global::GetIntValue("ReNameCost");
        if (player.now() < record.renameTime + coolDown || !Pay(player, {{kDiamonds, cost}}, kNoItemReason)) {
            return Wire::RenameRefusal::kTooSoonOrTooPoor;
        }
    }
    auto& owners = player.World().State<NameBook>().owners;
    owners.erase(record.name);
    owners[name] = player.userId();
    record.name = name;
    record.renameTime = player.now();
    return 0;
}

void SetName(Player& player, const Wire::U2G_SetName& request)
{
    // The name is kept as the game shows it, without the white space around it.
    const DBConfig::Names::Checked checked = DBConfig::Names::Check(request.name, DBConfig::Names::kPlayerBounds);
    const int8_t result = Rename(player, checked);
    player.Send(Wire::G2U_SetNameResult{.name = checked.name, .result = result});
    if (result == 0) {
        SendRecord(player);
    }
}

void BeginLink(Player& player)
{
    player.State<AccountLink>().since = player.now();
}

/// A rename served on the link that went down may have lost its answer, and the game takes the record told again in
/// without a word to its windows: the top bar would keep the old name. The answer is told again, which pays nothing.
void RetellRename(Player& player)
{
    const PlayerRecord& record = Record(player);
    if (record.renameTime > player.State<AccountLink>().since) {
        player.Send(Wire::G2U_SetNameResult{.name = record.name, .result = 0});
    }
    BeginLink(player);
}

void RemovePlayer(Player& player, const Wire::U2G_PlayerRemove& /*request*/)
{
    player.ForgetEverything();
    // The client forgets the account.
    player.Send(Wire::G2U_KickOut{.reason = Wire::KickOutReason::kAccountDeleted});
}

int8_t Redeem(Player& player, const std::string& code)
{
    const auto known = std::ranges::find(GiftCodes(), std::string_view(code), &GiftCode::code);
    if (known == GiftCodes().end()) {
        return Wire::ActivationCodeRefusal::kUnknownCode;
    }
    AccountRecord& record = player.State<AccountRecord>();
    if (record.usedCodes.contains(code)) {
        return Wire::ActivationCodeRefusal::kCodeUsed;
    }
    if (!Fits(player, known->items)) {
        return Wire::ActivationCodeRefusal::kBagFull;
    }
    record.usedCodes.insert(code);
    Give(player, known->items, kNoItemReason);
    return 0;
}

void UseActivationCode(Player& player, const Wire::U2G_UseActivationCode& request)
{
    player.Send(Wire::AnswerTo(request, Redeem(player, request.code)));
}

/// Following the game's pages cannot be seen from here, so the reward waits from the start.
void TellOfFollowReward(Player& player)
{
    if (!player.State<AccountRecord>().followRewarded) {
        player.Send(Wire::G2U_PayAttentionTo{});
    }
}

/// A claim whose answer was lost leaves the game offering the reward that it has had: a resumed session is told again
/// whether it waits, and a reward taken is told as its claim's answer was, which grants nothing more.
void RetellFollowReward(Player& player)
{
    if (player.State<AccountRecord>().followRewarded) {
        player.Send(Wire::G2U_PayAttentionToReward{.result = 0});
    } else {
        player.Send(Wire::G2U_PayAttentionTo{});
    }
}

void ClaimFollowReward(Player& player, const Wire::U2G_PayAttentionToReward& request)
{
    AccountRecord& record = player.State<AccountRecord>();
    if (record.followRewarded) {
        player.Send(Wire::AnswerTo(request, Wire::FollowRewardRefusal::kTaken));
        return;
    }
    record.followRewarded = true;
    const TArrayView<int32_t> reward = DBConfig::Global::GetIntArrayValue("FollowUs");
    if (reward.Length() >= 2) {
        Give(player, {{reward[0], reward[1]}}, kNoItemReason);
    }
    player.Send(Wire::AnswerTo(request, 0));
}

} // namespace

DEVSERVER_FEATURE(Account)
{
    feature.OnLogin(LoginStage::Features, TellOfFollowReward);
    feature.OnLogin(LoginStage::Features, BeginLink);
    feature.OnResume(RetellFollowReward);
    feature.OnResume(RetellRename);
    feature.On(SetName);
    feature.On(RemovePlayer);
    feature.On(UseActivationCode);
    feature.On(ClaimFollowReward);
}

} // namespace DevServer
