/*
 * Tells the player at login and on resume how far the gifts and sign-ins of the running activities
 * have been claimed, and handles the two claim requests. Both claims follow one path: find the
 * requested table row, match it against the activity and type in the request, check that the
 * activity runs, check the limits, then update the player's state and grant the items. The claim
 * functions return 0 or a refusal code, and their handlers send it as the answer. Both kinds of
 * progress live in one per-player state, which the login send reads back.
 */
#include "devserver/game/features/Activity.h"
#include "devserver/game/features/Adverts.h"
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Stage.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/CommonWire.h"
#include "game/tables/Activity.h"
#include "game/tables/ActivityShop.h"
#include "game/tables/ActivitySignin.h"
#include "game/tables/economy/Drop.h"

#include <map>

namespace DevServer {

using DBConfig::Row;

// The gifts of the activities and their sign-ins. An activity counted from the role's creation is its own running
// instance, so its row's id names it on the wire.

/// A sign-in: the last day claimed, and when.
struct ActivitySignInRecord {
    // Also the Day of the last row claimed, because days are claimed without gaps; 0 means none
    // yet.
    int32_t days = 0;
    // Means nothing while days is 0.
    int32_t time = 0;
    SAVED(ActivitySignInRecord, days, time);
};

namespace {

constexpr int8_t kActivityGiftsFromRoleCreation = 1;
// Values of a gift's UnlockType; with any other value neither unlock condition applies.
constexpr int32_t kUnlockByStage = 1;
constexpr int32_t kUnlockByGift = 2;

struct ActivityGifts {
    /// By activity, then by gift: the claims used.
    std::map<int32_t, std::map<int32_t, int32_t>> claims;
    // By activity. Looking one up with [] creates a record of 0 days, which counts as never
    // signed.
    std::map<int32_t, ActivitySignInRecord> signIns;
    SAVED(ActivityGifts, claims, signIns);
};

bool HasGifts(int32_t activityId)
{
    for (const Row<DBConfig::ActivityShop> gift : DBConfig::ActivityShop::All()) {
        if (gift->ActivityId == activityId) {
            return true;
        }
    }
    return false;
}

bool HasSignIn(int32_t activityId)
{
    for (const Row<DBConfig::ActivitySignin> day : DBConfig::ActivitySignin::All()) {
        if (day->ActivityId == activityId) {
            return true;
        }
    }
    return false;
}

void SendGifts(Player& player)
{
    ActivityGifts& state = player.State<ActivityGifts>();
    for (const Row<DBConfig::Activity> activity : DBConfig::Activity::All()) {
        if (!IsActivityRunning(player, activity->id)) {
            continue;
        }
        if (HasGifts(activity->id)) {
            Wire::G2U_ActivityShopInfo shop{.type = kActivityGiftsFromRoleCreation, .id = activity->id};
            // An activity that has gifts but no claims still gets its message, with an empty list.
            for (const auto& [gift, used] : state.claims[activity->id]) {
                shop.list.push_back({.cfgId = gift, .buyCount = static_cast<uint8_t>(used)});
            }
            player.Send(shop);
        }
        // Without a record the client counts no day signed, as the server does.
        if (HasSignIn(activity->id) && state.signIns[activity->id].days > 0) {
            const ActivitySignInRecord& record = state.signIns[activity->id];
            player.Send(Wire::G2U_ActivitySignInInfo{.type = kActivityGiftsFromRoleCreation,
                                                     .id = activity->id,
                                                     .days = static_cast<uint8_t>(record.days),
                                                     .signInTime = record.time});
        }
    }
}

std::vector<Wire::Item> DropOf(int32_t dropId)
{
    std::vector<Wire::Item> items;
    for (const auto& row : DBConfig::Drop::GetView(dropId)) {
        // The first two values of a row become the item and its number; a shorter row gives
        // nothing.
        if (row.Length() >= 2) {
            items.push_back({row[0], row[1]});
        }
    }
    return items;
}

/// The free claims first, then one for each advert watched for the gift.
int8_t ActivityGiftsClaim(Player& player, const Wire::U2G_ActivityShopBuy& request)
{
    const Row<DBConfig::ActivityShop> gift = DBConfig::ActivityShop::Get(request.cfgId);
    // The gift must belong to the activity named in the request, because the running check and the
    // claim counts below go by the request's id.
    if (!gift || gift->ActivityId != request.id || request.type != kActivityGiftsFromRoleCreation) {
        return Wire::ActivityShopRefusal::kNoSuchGift;
    }
    if (!IsActivityRunning(player, request.id)) {
        return Wire::ActivityShopRefusal::kNotRunning;
    }
    std::map<int32_t, int32_t>& claims = player.State<ActivityGifts>().claims[request.id];
    // A gift of a line opens once the one before it has been claimed.
    const auto claimed = [&claims](int32_t id) {
        const auto found = claims.find(id);
        // Finding an entry is not enough: a refused claim can leave one with a count of 0, made by
        // the lookup of `used` below.
        return found != claims.end() && found->second >= 1;
    };
    // A gift with an UnlockValue of 0 or less has no predecessor, so it starts its line and is
    // open at once.
    const bool before = gift->UnlockType == kUnlockByGift && gift->UnlockValue > 0 && !claimed(gift->UnlockValue);
    if (gift->Hide == 0 || (gift->UnlockType == kUnlockByStage && FinishedStage(player) < gift->UnlockValue) ||
        before) {
        return Wire::ActivityShopRefusal::kLocked;
    }
    int32_t& used = claims[request.cfgId];
    // With FreeNum 1 and AdNum 2, the claim at used 0 is free, those at 1 and 2 need an advert,
    // and at 3 the gift is used up.
    if (used >= gift->FreeNum + gift->AdNum) {
        return Wire::ActivityShopRefusal::kUsedUp;
    }
    // TakeAdvert marks an advert as spent, so it must be reached only once the free claims are
    // gone; the && sees to that.
    if (used >= gift->FreeNum && !TakeAdvert(player, static_cast<int8_t>(Wire::AdvType::ActivityShop), request.cfgId)) {
        return Wire::ActivityShopRefusal::kNoAdvertWatched;
    }
    const std::vector<Wire::Item> items = DropOf(gift->Drop);
    if (!Fits(player, items)) {
        return Wire::ActivityShopRefusal::kBagFull;
    }
    ++used;
    Give(player, items, kNoItemReason);
    return 0;
}

void BuyGift(Player& player, const Wire::U2G_ActivityShopBuy& request)
{
    player.Send(Wire::AnswerTo(request, ActivityGiftsClaim(player, request)));
}

/// One day a server day, in order: the day after the last one claimed.
int8_t ActivityGiftsSignIn(Player& player, const Wire::U2G_ActivitySignInGet& request)
{
    const Row<DBConfig::ActivitySignin> day = DBConfig::ActivitySignin::Get(request.cfgId);
    if (!day || day->ActivityId != request.id || request.type != kActivityGiftsFromRoleCreation) {
        return Wire::ActivitySignInRefusal::kNoSuchDay;
    }
    if (!IsActivityRunning(player, request.id)) {
        return Wire::ActivitySignInRefusal::kNotRunning;
    }
    ActivitySignInRecord& record = player.State<ActivityGifts>().signIns[request.id];
    // Compares server days, not elapsed hours: a claim just before the day turns allows another
    // just after it. The check on days keeps a new record's time of 0 from being read as a claim.
    if (record.days > 0 && player.dayOf(record.time) == player.today()) {
        return Wire::ActivitySignInRefusal::kSignedToday;
    }
    // Missed days neither reset nor skip anything: after day 3, the next claim is day 4 however
    // long the player was away.
    if (day->Day != record.days + 1) {
        return Wire::ActivitySignInRefusal::kNotTheNextDay;
    }
    std::vector<Wire::Item> items{{day->Item1, day->Item1Num},
                                  {day->Item2, day->Item2Num},
                                  {day->Item3, day->Item3Num},
                                  {day->Item4, day->Item4Num}};
    // Item slots left empty in the table must not reach Fits or Give.
    std::erase_if(items, [](const Wire::Item& item) { return item.cfgId <= 0 || item.num <= 0; });
    if (!Fits(player, items)) {
        return Wire::ActivitySignInRefusal::kBagFull;
    }
    // Changed only after the last refusal, so a full bag leaves the day open to be claimed later.
    ++record.days;
    record.time = player.now();
    Give(player, items, kNoItemReason);
    return 0;
}

void GetSignIn(Player& player, const Wire::U2G_ActivitySignInGet& request)
{
    player.Send(Wire::AnswerTo(request, ActivityGiftsSignIn(player, request)));
}

} // namespace

DEVSERVER_FEATURE(ActivityGifts)
{
    feature.OnLogin(LoginStage::Goals, SendGifts);
    // Sending again after a reconnect is harmless, since SendGifts changes no count.
    feature.OnResume(SendGifts);
    feature.On(BuyGift);
    feature.On(GetSignIn);
}

} // namespace DevServer
