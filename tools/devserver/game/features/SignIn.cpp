/*
 * Gives one reward per server day from a repeating cycle of rows, and boxes for the total number
 * of days signed, grouped in loops. SignInCurrent comes first on each path, so that a finished
 * cycle has restarted before it is reported or claimed from. SignToday raises the total that
 * SignInOpenBox checks, and claiming the last box of a loop opens the next loop.
 */
#include "game/tables/Signin.h"
#include "devserver/game/features/Items.h"
#include "devserver/game/realm/BitWords.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/SignInWire.h"
#include "game/tables/SigninTotal.h"

namespace DevServer {

using DBConfig::Row;

namespace {

// A box's row id is 10000 + loop * 10 + box, so box 3 of loop 2 is row 10023.
constexpr int32_t kFirstBoxRow = 10000;
constexpr int32_t kLoopStride = 10;
constexpr int32_t kBoxesALoop = 5;

/// The sign-in: the day of the cycle last claimed, and the boxes of the days signed in all, a loop at a time.
struct SignInRecord {
    // 0 means that nothing of this cycle is claimed; the next reward is the row after this number.
    int32_t dayReward = 0;
    /// The server day of the last sign-in.
    int32_t lastDay = -1;
    // Neither a new cycle nor a new loop resets it, so the Days of later boxes count from the very
    // first sign-in.
    int32_t total = 0;
    int32_t loop = 1;
    // Holds bits for the current loop only, bit Index - 1 for a row.
    int32_t loopClaimed = 0;
    SAVED(SignInRecord, dayReward, lastDay, total, loop, loopClaimed);
};

/// A cycle that was claimed to its end starts again on the next day.
SignInRecord& SignInCurrent(Player& player)
{
    SignInRecord& record = player.State<SignInRecord>();
    // The day must have changed first: with 7 rows, a player who claimed day 7 still sees 7 until
    // the next day, then 0.
    if (record.lastDay != player.today() && !DBConfig::Signin::Get(record.dayReward + 1)) {
        record.dayReward = 0;
    }
    return record;
}

void SendSignIn(Player& player)
{
    const SignInRecord& record = SignInCurrent(player);
    player.Send(Wire::G2U_SignInInfo{.dayReward = static_cast<uint8_t>(record.dayReward),
                                     .daySignIn = record.lastDay == player.today(),
                                     .totalSignin = record.total,
                                     .totalLoop = static_cast<uint16_t>(record.loop),
                                     .totalLoopReward = static_cast<int8_t>(record.loopClaimed)});
}

int8_t SignToday(Player& player)
{
    SignInRecord& record = SignInCurrent(player);
    if (record.lastDay == player.today()) {
        return Wire::SignInDayRefusal::kSignedToday;
    }
    const int32_t day = DBConfig::Signin::Get(record.dayReward + 1) ? record.dayReward + 1 : 1;
    const Row<DBConfig::Signin> row = DBConfig::Signin::Get(day);
    std::vector<Wire::Item> rewards;
    for (const auto [id, num] : {std::pair{row->Item1, row->Item1Num}, std::pair{row->Item2, row->Item2Num},
                                 std::pair{row->Item3, row->Item3Num}, std::pair{row->Item4, row->Item4Num}}) {
        // A slot with no item or no number is empty and is left out.
        if (id != 0 && num != 0) {
            rewards.push_back({.cfgId = id, .num = num});
        }
    }
    // Refusing before the record changes lets the player make room and sign in later the same day.
    if (!Fits(player, rewards)) {
        return Wire::SignInDayRefusal::kBagFull;
    }
    Give(player, rewards, kNoItemReason);
    record.dayReward = day;
    record.lastDay = player.today();
    ++record.total;
    return 0;
}

void ClaimDay(Player& player, const Wire::U2G_SignInDayReward& request)
{
    player.Send(Wire::AnswerTo(request, SignToday(player)));
}

/// Whether every box of the loop is claimed, its rows running from box 1 to the first that is missing, as the game
/// counts them: a loop may hold fewer than five.
bool IsLoopClaimed(const SignInRecord& record)
{
    // A loop with rows for boxes 1 to 3 only is complete once bits 0 to 2 are set.
    for (int32_t box = 1; box <= kBoxesALoop; ++box) {
        const Row<DBConfig::SigninTotal> row =
            DBConfig::SigninTotal::Get(kFirstBoxRow + record.loop * kLoopStride + box);
        if (!row) {
            break;
        }
        if (!BitWords::Has(record.loopClaimed, row->Index - 1)) {
            return false;
        }
    }
    return true;
}

int8_t SignInOpenBox(Player& player, int32_t cfgId)
{
    SignInRecord& record = SignInCurrent(player);
    const Row<DBConfig::SigninTotal> row = DBConfig::SigninTotal::Get(cfgId);
    // Counts from the current loop: in loop 2, row 10023 gives box 3, while row 10013 gives -7 and
    // is refused although the row exists.
    const int32_t box = cfgId - kFirstBoxRow - record.loop * kLoopStride;
    if (!row || box < 1 || box > kBoxesALoop) {
        return Wire::SignInBoxRefusal::kNoSuchBox;
    }
    if (BitWords::Has(record.loopClaimed, row->Index - 1)) {
        return Wire::SignInBoxRefusal::kClaimedBefore;
    }
    if (record.total < row->Days) {
        return Wire::SignInBoxRefusal::kNotReached;
    }
    Give(player, {{.cfgId = row->Item, .num = row->ItemNum}}, kNoItemReason);
    record.loopClaimed = BitWords::With(record.loopClaimed, row->Index - 1);
    // Must follow the new bit, or the last box would not complete the loop. The bits are cleared
    // because the next loop's boxes use the same ones.
    if (IsLoopClaimed(record)) {
        ++record.loop;
        record.loopClaimed = 0;
    }
    return 0;
}

void SignInClaimBox(Player& player, const Wire::U2G_SignInTotalReward& request)
{
    player.Send(Wire::AnswerTo(request, SignInOpenBox(player, request.cfgId)));
}

} // namespace

// The state is also sent on resume, as the day may have changed while the link was down.
DEVSERVER_FEATURE(SignIn)
{
    feature.OnLogin(LoginStage::Features, SendSignIn);
    feature.OnResume(SendSignIn);
    feature.On(ClaimDay);
    feature.On(SignInClaimBox);
}

} // namespace DevServer
