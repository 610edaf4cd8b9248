#pragma once

#include "engine/core/Event.h"
#include "game/net/NetMessageReg.h"
#include "kit/base/runtime/singletons/Singleton.h"

namespace TansyGame {

class Networker;

namespace Msg {
struct G2U_SignInDayRewardResult;
struct G2U_SignInInfo;
struct G2U_SignInTotalRewardResult;
} // namespace Msg

/// The daily sign-in: a cycle of daily rewards claimed once a day, and rewards for the total of days signed in, which
/// come in loops that begin again once every reward of a loop is claimed. Each snapshot replaces what it holds, so a
/// login does not clear it.
class NetSignIn final : public OrvenKit::Singleton<NetSignIn> {
public:
    void RequestSignInDayReward();
    /// A `SigninTotal` row.
    void RequestSignInTotalReward(int32_t cfgId);

    /// The day of the last daily reward of the cycle, or 0.
    uint8_t GetDayReward() const { return m_dayReward; }
    bool GetDaySignIn() const { return m_daySignIn; }
    int32_t GetTotalSignin() const { return m_totalSignin; }
    /// From 1.
    uint16_t GetTotalLoop() const { return m_totalLoop; }
    /// Bit `index - 1` of each claimed reward of the loop.
    int8_t GetTotalLoopReward() const { return m_totalLoopReward; }
    /// Moves to the next loop once every reward of this one is claimed.
    void CheckEnterNextLoop();

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void TheNextDay();

    void OnSignInInfo(const Msg::G2U_SignInInfo& msg);
    void OnSignInDayRewardResult(const Msg::G2U_SignInDayRewardResult& msg);
    void OnSignInTotalRewardResult(const Msg::G2U_SignInTotalRewardResult& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    uint8_t m_dayReward = 0;
    bool m_daySignIn = false;
    int32_t m_totalSignin = 0;
    uint16_t m_totalLoop = 0;
    int8_t m_totalLoopReward = 0;
    Engine::Subscription m_theNextDay;
};

} // namespace TansyGame
