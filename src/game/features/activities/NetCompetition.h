#pragma once

#include "engine/core/Shared.h"
#include "game/net/NetMessageReg.h"
#include "kit/base/collections/ArrayView.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/runtime/singletons/Singleton.h"

#include <optional>

namespace TansyGame {

class Networker;

namespace Msg {
struct CompetitionInfo;
struct G2U_Competition;
struct G2U_CompetitionRankInfo;
struct G2U_CompetitionRankRewardResult;
struct G2U_CompetitionRemove;
struct G2U_CompetitionSignUpResult;
} // namespace Msg

/// The competitions: timed ranking events, one at a time in each group, with a sign-up window, a run, a reward period
/// and then the next of the chain. Times are the server's seconds.
class NetCompetition final : public OrvenKit::Singleton<NetCompetition> {
public:
    /// Called at the start of every login.
    void Init();

    void RequestCompetition();
    void RequestCompetitionSignUp(int32_t cid);
    void RequestCompetitionRankInfo(int32_t cid);
    void RequestCompetitionGetReward(int32_t cid);

    const Msg::CompetitionInfo* GetCompetitionInfo(int32_t cid) const;
    const Msg::CompetitionInfo* GetCompetitionInfoByGroup(int32_t group) const;
    /// The competition that the group shows now, 0 for none, or the next one once it is due.
    int32_t GetCompetitionCid(int32_t group) const;
    /// Seconds left of the sign-up window or of the run.
    int32_t GetCompetitionTime(int32_t group) const;
    /// Seconds left of the sign-up window or until the end.
    int32_t GetCompetitionEndTime(int32_t group) const;
    bool IsRankRewardTime(int32_t group) const;
    /// 1 when the rank reward can be claimed now. Asks for the ranking when there is none yet.
    int32_t IsCanGetReward(int32_t group);
    std::optional<OrvenKit::TArrayView2D<int32_t>> GetRankReward(int32_t group) const;
    /// From 1; -1 when the player is not in the ranking held.
    int32_t GetRankByCompetitionId(int32_t cid) const;

    const OrvenKit::Dictionary<int32_t, Engine::Shared<Msg::CompetitionInfo>>& competitionInfos() const
    {
        return m_CompetitionInfos;
    }
    const OrvenKit::Dictionary<int32_t, int32_t>& lastGetRankInfoTimes() const { return m_LastGetRankInfoTimes; }
    /// Seconds that the windows let pass between two requests of one competition's ranking.
    static constexpr int32_t kRankRequestInterval = 60;
    const OrvenKit::Dictionary<int32_t, Engine::Shared<Msg::G2U_CompetitionRankInfo>>& rankInfos() const
    {
        return m_RankInfos;
    }

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    /// The id of the first record of the group, or -1.
    int32_t CachedIdOfGroup(int32_t group) const;

    void OnCompetition(const Msg::G2U_Competition& msg);
    void OnCompetitionRemove(const Msg::G2U_CompetitionRemove& msg);
    void OnCompetitionSignUpResult(const Msg::G2U_CompetitionSignUpResult& msg);
    void OnCompetitionRankInfo(const Engine::Shared<Msg::G2U_CompetitionRankInfo>& msg);
    void OnCompetitionRankRewardResult(const Msg::G2U_CompetitionRankRewardResult& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    OrvenKit::Dictionary<int32_t, Engine::Shared<Msg::CompetitionInfo>> m_CompetitionInfos;
    OrvenKit::Dictionary<int32_t, int32_t> m_LastGetRankInfoTimes;
    OrvenKit::Dictionary<int32_t, Engine::Shared<Msg::G2U_CompetitionRankInfo>> m_RankInfos;
};

} // namespace TansyGame
