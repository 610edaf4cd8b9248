#pragma once

#include "engine/core/Shared.h"
#include "game/net/NetMessageReg.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/Singleton.h"

namespace DBConfig {
class FireExpansion;
} // namespace DBConfig

namespace TansyGame {

class Networker;

namespace Msg {
struct FireExpansion;
struct G2U_FireExpansion;
struct G2U_FireExpansionBegin;
struct G2U_FireExpansionRewardResult;
} // namespace Msg

/// The reward calendar: cycles of packs whose three day rewards are claimed one day at a time, with a pause between
/// cycles. A cycle begins on the server when the event's window asks for it.
class NetFireExpansion final : public OrvenKit::Singleton<NetFireExpansion> {
public:
    /// Called at the start of every login.
    void Init();

    /// Sends nothing while the cycle that applies now is the one held.
    void ReqFireExpansionBegin();
    /// Claims today's reward of a pack.
    void ReqFireExpansionReward(int32_t cfgId);

    /// Null until the server sends it.
    const Engine::Shared<Msg::G2U_FireExpansion>& fireExpansion() const { return m_FireExpansionInfo; }
    /// The cycle that applies now: 1 before any state, 0 in the pause between two cycles.
    int32_t GetFireExpansionGroup() const;
    /// The packs of that cycle, in key order.
    OrvenKit::List<Row<DBConfig::FireExpansion>> GetFireExpansions() const;
    /// Day 1 is the day on which the cycle began, from midnight; 0 without a state.
    int32_t GetDay() const;
    /// The claim record of a pack of the cycle held, or null.
    const Msg::FireExpansion* GetFireExpansionInfo(int32_t cfgId) const;
    /// All three days are claimed.
    bool IsGetFireExpansion(int32_t cfgId) const;
    /// `day` counts from 0; -1 is today.
    bool IsCanGetFireExpansion(int32_t cfgId, int32_t day) const;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void OnFireExpansion(const Engine::Shared<Msg::G2U_FireExpansion>& msg);
    void OnFireExpansionBegin(const Msg::G2U_FireExpansionBegin& msg);
    void OnFireExpansionRewardResult(const Msg::G2U_FireExpansionRewardResult& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    Engine::Shared<Msg::G2U_FireExpansion> m_FireExpansionInfo;
};

} // namespace TansyGame
