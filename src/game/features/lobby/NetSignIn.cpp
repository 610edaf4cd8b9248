/*
 * Keeps the player's sign-in progress in step with the server. A request only sends a message; the
 * fields change later, when a snapshot, an accepted claim or a new day arrives. A snapshot
 * overwrites the whole state, while an accepted claim is applied locally and then announced with a
 * signal, so the signal has to be raised after the last field is written. OnInitialize binds the
 * handlers and the day change, and OnUninitialize releases both.
 */
#include "game/features/lobby/NetSignIn.h"

#include "game/messages/SignInMessages.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/signals/MainSignals.h"
#include "game/signals/Sig.h"
#include "game/signals/SignInSignals.h"
#include "game/tables/Signin.h"
#include "game/tables/SigninTotal.h"
#include "game/tools/CommonUtils.h"

namespace TansyGame {

namespace {

constexpr int32_t kRowsPerLoop = 9;
constexpr uint8_t kDaysInACycle = 6;

/// The `i`th reward row of a loop.
Row<DBConfig::SigninTotal> LoopRow(int32_t loop, int32_t i)
{
    // Each loop has ten ids to itself: loop 1 starts at 10011 and loop 2 at 10021, so the nine
    // rows read for one loop never run into the next.
    return DBConfig::SigninTotal::Get(loop * 10 + 10001 + i);
}

int8_t BitOf(const DBConfig::SigninTotal& row)
{
    // Index 1 gives 1 and index 3 gives 4. Index 8 lands on the sign bit, -128 as int8_t, which
    // still tests as nonzero in a mask.
    return static_cast<int8_t>(1U << ((row.Index - 1) & 7));
}

} // namespace

void NetSignIn::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetSignIn::OnSignInInfo, &NetSignIn::OnSignInDayRewardResult,
               &NetSignIn::OnSignInTotalRewardResult);
    m_theNextDay = Sig().Main.TheNextDay.Subscribe(this, &NetSignIn::TheNextDay);
}

void NetSignIn::OnUninitialize()
{
    m_Reg.Dispose();
    m_theNextDay.Reset();
    m_Net = nullptr;
}

void NetSignIn::RequestSignInDayReward()
{
    Send<Msg::U2G_SignInDayReward>({});
}

void NetSignIn::RequestSignInTotalReward(int32_t cfgId)
{
    Send<Msg::U2G_SignInTotalReward>({.cfgId = cfgId});
}

void NetSignIn::CheckEnterNextLoop()
{
    for (int32_t i = 0; i < kRowsPerLoop; ++i) {
        const Row<DBConfig::SigninTotal> row = LoopRow(m_totalLoop, i);
        if (!row) {
            // A missing row ends the loop's list, so a loop may have fewer than nine rewards.
            break;
        }
        if ((m_totalLoopReward & BitOf(*row)) == 0) {
            return;
        }
    }
    m_totalLoopReward = 0;
    ++m_totalLoop;
}

void NetSignIn::TheNextDay()
{
    // Day 6 is kept and day 7 becomes 0, so a completed cycle stays visible until the day changes.
    if (m_dayReward > kDaysInACycle) {
        m_dayReward = 0;
    }
    m_daySignIn = false;
}

void NetSignIn::OnSignInInfo(const Msg::G2U_SignInInfo& msg)
{
    m_dayReward = msg.m_dayReward;
    m_daySignIn = msg.m_daySignIn;
    m_totalSignin = msg.m_totalSignin;
    m_totalLoop = msg.m_totalLoop;
    m_totalLoopReward = msg.m_totalLoopReward;
    if (m_totalLoop == 0) {
        m_totalLoop = 1;
    } else if (!LoopRow(m_totalLoop, 0)) {
        // Past the table's last loop: show that one with every reward of it claimed, however many it has.
        --m_totalLoop;
        m_totalLoopReward = 0;
        for (int32_t i = 0; i < kRowsPerLoop; ++i) {
            if (const Row<DBConfig::SigninTotal> row = LoopRow(m_totalLoop, i)) {
                m_totalLoopReward = static_cast<int8_t>(m_totalLoopReward | BitOf(*row));
            }
        }
    }
}

void NetSignIn::OnSignInDayRewardResult(const Msg::G2U_SignInDayRewardResult& msg)
{
    if (msg.m_result != 0) {
        CommonUtils::ShowRefusal(Msg::SignInDayRefusal::TipOf(msg.m_result), false);
        return;
    }
    ++m_dayReward;
    // Past the last Signin row the count wraps to 1, not 0, because the claim just accepted is
    // itself the first of the new cycle.
    if (!DBConfig::Signin::Get(m_dayReward)) {
        m_dayReward = 1;
    }
    m_daySignIn = true;
    ++m_totalSignin;
    Sig().SignIn.SignInDayRefresh.Raise();
}

void NetSignIn::OnSignInTotalRewardResult(const Msg::G2U_SignInTotalRewardResult& msg)
{
    if (msg.m_result != 0) {
        return;
    }
    if (const Row<DBConfig::SigninTotal> row = DBConfig::SigninTotal::Get(msg.m_cfgId)) {
        m_totalLoopReward = static_cast<int8_t>(m_totalLoopReward | BitOf(*row));
    }
    // Has to follow the bit set above, or the claim that completes a loop would not move it on.
    CheckEnterNextLoop();
    Sig().SignIn.SignInTotalRefresh.Raise();
}

} // namespace TansyGame
