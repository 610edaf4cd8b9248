#pragma once

#include "engine/core/Shared.h"
#include "game/net/NetMessageReg.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/Singleton.h"

#include <utility>

namespace TansyGame {

class Networker;

namespace Msg {
struct G2U_MedalCond1Change;
struct G2U_MedalCond2Change;
struct G2U_MedalCond3Change;
struct G2U_MedalCondRewardResult;
struct G2U_MedalInfo;
struct G2U_MedalUpLvResult;
} // namespace Msg

/// The medal: its level, and the three conditions of the next level, whose rewards are claimed one by one before the
/// medal is upgraded.
class NetMedal final : public OrvenKit::Singleton<NetMedal> {
public:
    static constexpr int32_t kConditions = 3;

    NetMedal();
    ~NetMedal() override;

    /// Called at the start of every login.
    void Init();

    /// `type`: the condition, 1 to 3.
    void RequestMedalCondReward(int32_t type);
    void RequestMedalUpLv();

    /// Null before the first record.
    const Engine::Shared<Msg::G2U_MedalInfo>& medalInfo() const { return m_MedalInfo; }
    /// The server's progress of the three conditions: 0 when it sent none, `Msg::kClaimedProgress` once claimed.
    const OrvenKit::List<int32_t>& taskCondProgress() const { return m_TaskCondProgress; }
    /// (current, next): the next stops at the highest level of the table.
    std::pair<int32_t, int32_t> GetLevel() const;
    /// The server's progress of condition `index` (0 to 2), or else what the client measures itself.
    int32_t GetProgress(int32_t index) const;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void OnMedalInfo(const Engine::Shared<Msg::G2U_MedalInfo>& msg);
    void OnMedalCond1Change(const Msg::G2U_MedalCond1Change& msg);
    void OnMedalCond2Change(const Msg::G2U_MedalCond2Change& msg);
    void OnMedalCond3Change(const Msg::G2U_MedalCond3Change& msg);
    void OnMedalCondRewardResult(const Msg::G2U_MedalCondRewardResult& msg);
    void OnMedalUpLvResult(const Msg::G2U_MedalUpLvResult& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    Engine::Shared<Msg::G2U_MedalInfo> m_MedalInfo;
    OrvenKit::List<int32_t> m_TaskCondProgress{0, 0, 0};
};

} // namespace TansyGame
