#pragma once

#include "game/net/NetMessageReg.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/runtime/singletons/Singleton.h"

namespace TansyGame {

class Networker;

namespace Msg {
struct G2U_StageChallengeBeginResult;
struct G2U_StageChallengeEndResult;
struct G2U_StageChallengeInfo;
struct G2U_StageChallengeRewardResult;
} // namespace Msg

/// The challenge stages, each cleared once and rewarded once. What the server has said lasts for the whole run, also
/// across logins: it is only ever added to.
class NetStageChallenge final : public OrvenKit::Singleton<NetStageChallenge> {
public:
    void ReqStageChallengeInfo();
    void ReqStageChallengeBegin(int32_t cid);
    void ReqStageChallengeEnd(int32_t cid, int32_t time, int32_t result);
    void ReqStageChallengeReward(int32_t id);

    bool IsFinished(int32_t cid) const;
    bool IsReceived(int32_t cid) const;
    const OrvenKit::Dictionary<int32_t, bool>& challengeStageFinisheds() const { return m_ChallengeStageFinisheds; }
    const OrvenKit::Dictionary<int32_t, bool>& challengeStageRewardeds() const { return m_ChallengeStageRewardeds; }

    /// The stage of the last end; the challenge window scrolls to it and sets it back to 0.
    int32_t challengeStageId = 0;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void OnStageChallengeInfo(const Msg::G2U_StageChallengeInfo& msg);
    void OnStageChallengeBeginResult(const Msg::G2U_StageChallengeBeginResult& msg);
    void OnStageChallengeEndResult(const Msg::G2U_StageChallengeEndResult& msg);
    void OnStageChallengeRewardResult(const Msg::G2U_StageChallengeRewardResult& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    OrvenKit::Dictionary<int32_t, bool> m_ChallengeStageFinisheds;
    OrvenKit::Dictionary<int32_t, bool> m_ChallengeStageRewardeds;
};

} // namespace TansyGame
