#pragma once

#include "engine/core/Event.h"
#include "game/net/NetMessageReg.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/runtime/singletons/Singleton.h"

namespace TansyGame {

class Networker;

namespace Msg {
struct G2U_TaskInfo;
struct G2U_TaskInfoChange;
struct G2U_TaskRewardResult;
struct G2U_TaskTotalRewardResult;
} // namespace Msg

/// The daily and weekly tasks: their progress, the day's and the week's score, and the score boxes claimed.
class NetTask final : public OrvenKit::Singleton<NetTask> {
public:
    /// A task's or a score box's `Type` of the day's; any other is the week's.
    static constexpr int32_t kDaily = 0;

    void Init();

    void RequestTaskReward(int32_t id);
    /// A score box.
    void RequestTaskTotalReward(int32_t id);

    int32_t dayTaskScore() const { return m_DayTaskScore; }
    int32_t weekTaskScore() const { return m_WeekTaskScore; }
    bool IsGotDayReward(int32_t id) const { return m_DayReward.GetValueOrDefault(id); }
    bool IsGotWeekReward(int32_t id) const { return m_WeekReward.GetValueOrDefault(id); }
    /// The server's count, `Msg::kClaimedProgress`, or what the client measures itself.
    int32_t GetTaskProgress(int32_t cfgId) const;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void TheNextDay();
    void TheNextWeek();
    void AddScore(int32_t taskId);

    void OnTaskInfo(const Msg::G2U_TaskInfo& msg);
    void OnTaskInfoChange(const Msg::G2U_TaskInfoChange& msg);
    void OnTaskRewardResult(const Msg::G2U_TaskRewardResult& msg);
    void OnTaskTotalRewardResult(const Msg::G2U_TaskTotalRewardResult& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    OrvenKit::Dictionary<int32_t, int32_t> m_TaskInfos;
    OrvenKit::Dictionary<int32_t, bool> m_DayReward;
    OrvenKit::Dictionary<int32_t, bool> m_WeekReward;
    int32_t m_DayTaskScore = 0;
    int32_t m_WeekTaskScore = 0;
    Engine::Subscription m_theNextDay;
    Engine::Subscription m_theNextWeek;
};

} // namespace TansyGame
