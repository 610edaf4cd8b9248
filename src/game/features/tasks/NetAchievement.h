#pragma once

#include "game/net/NetMessageReg.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/Singleton.h"

#include <string>

namespace TansyGame {

class Networker;

namespace Msg {
struct G2U_AchievementInfo;
struct G2U_AchievementRewardResult;
struct G2U_CondInfoChange;
struct G2U_CondParamInfoChange;
struct G2U_CondParamTwoInfoChange;
} // namespace Msg

/// The progress that the server reports for one condition. Only `count` changes.
class AchievementInfo {
public:
    AchievementInfo() = default;
    AchievementInfo(int32_t type, int32_t count, int32_t para1, int32_t para2)
        : count(count), m_id(type), m_para1(para1), m_para2(para2)
    {}

    int32_t ID() const { return m_id; }
    int32_t para1() const { return m_para1; }
    int32_t para2() const { return m_para2; }

    int32_t count = 0;

private:
    int32_t m_id = 0;
    int32_t m_para1 = 0;
    int32_t m_para2 = 0;
};

/// Condition progress and the claimed achievements.
///
/// Every feature manager has this shape: it binds its handlers once, in `OnInitialize`; `Init` forgets the last login;
/// `Request…` fills the request's shared instance and sends it; a handler stores what came and then notifies, and a
/// refusal shows its tip and changes nothing.
class NetAchievement final : public OrvenKit::Singleton<NetAchievement> {
public:
    /// Called at the start of every login.
    void Init();

    /// Claims the reward of an `Achievement` row.
    void RequestAchieveReward(int32_t id);

    /// False for an id without a row.
    bool IsReceived(int32_t id) const;
    /// The server's count for the achievement's condition, or else what the client measures itself.
    int32_t GetAchieveProgress(int32_t cfgId) const;
    /// The server's record of a `Cond` row's condition, or null.
    const AchievementInfo* GetAchievementInfo(int32_t condId) const;
    void SetAchievementInfo(int32_t type, int32_t count, int32_t para1, int32_t para2);

    /// Type, first and second parameter written one after another: (12, 3, 0) is "1230".
    static std::string ConditionKey(int32_t type, int32_t para1, int32_t para2);

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void OnAchievementInfo(const Msg::G2U_AchievementInfo& msg);
    void OnCondInfoChange(const Msg::G2U_CondInfoChange& msg);
    void OnCondParamInfoChange(const Msg::G2U_CondParamInfoChange& msg);
    void OnCondParamTwoInfoChange(const Msg::G2U_CondParamTwoInfoChange& msg);
    void OnAchievementRewardResult(const Msg::G2U_AchievementRewardResult& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    OrvenKit::Dictionary<std::string, AchievementInfo> m_AchievementInfos;
    /// Bit `index - 1` of each claimed achievement, 64 to a word, from the least significant bit. A missing word is 0.
    OrvenKit::List<int64_t> m_AchivementReward;
};

} // namespace TansyGame
