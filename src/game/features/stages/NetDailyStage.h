#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/net/NetMessageReg.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/Singleton.h"

namespace TansyGame {

class Networker;

namespace Msg {
struct G2U_StageChallengeDayBeginResult;
struct G2U_StageChallengeDayEndResult;
struct G2U_StageChallengeDayInfo;
struct G2U_StageChallengeDayResetResult;
struct G2U_StageChallengeDayRewardResult;
struct G2U_StageDailyBeginResult;
struct G2U_StageDailyEndResult;
struct G2U_StageDailyInfo;
struct Item;
struct StageDailyInfo;
} // namespace Msg

/// The daily stages, each group played a number of times a day, and the daily challenge against bosses, whose kills
/// unlock boxes. Begins and ends the battles of both.
class NetDailyStage final : public OrvenKit::Singleton<NetDailyStage> {
public:
    /// Called at the start of every login.
    void Init();

    void RequestStageDailyInfo();
    /// `cfgId` is a `DailyMaps` row.
    void RequestStageDailyBegin(int32_t cfgId);
    void RequestStageDailyEnd(int32_t stageId, int32_t time, int32_t result,
                              const OrvenKit::List<Engine::Shared<Msg::Item>>& rewards);
    void RequestStageChallengeDayInfo();
    void RequestStageChallengeDayBegin(int32_t cid);
    void RequestStageChallengeDayEnd(int32_t cid, int32_t time, int32_t result,
                                     const OrvenKit::List<Engine::Shared<Msg::Item>>& rewards);
    /// Boxes count from 1.
    void RequestStageChallengeDayReward(int32_t num);
    void RequestStageChallengeDayReset();

    /// Today's runs of a `group_id`, or null when none was recorded.
    const Msg::StageDailyInfo* GetDailyStageInfo(int32_t groupId) const;
    /// Box `index + 1`; false without a challenge record.
    bool DailyBoxIsReceived(int32_t index) const;
    /// Null until the server sends it, and again after the day changes.
    const Engine::Shared<Msg::G2U_StageChallengeDayInfo>& dailyChallengeInfo() const { return m_DailyChallengeInfo; }

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void TheNextDay();
    Msg::StageDailyInfo& RecordOfGroup(int32_t groupId);

    void OnStageDailyInfo(const Msg::G2U_StageDailyInfo& msg);
    void OnStageDailyBeginResult(const Msg::G2U_StageDailyBeginResult& msg);
    void OnStageDailyEndResult(const Msg::G2U_StageDailyEndResult& msg);
    void OnStageChallengeDayInfo(const Engine::Shared<Msg::G2U_StageChallengeDayInfo>& msg);
    void OnStageChallengeDayBeginResult(const Msg::G2U_StageChallengeDayBeginResult& msg);
    void OnStageChallengeDayEndResult(const Msg::G2U_StageChallengeDayEndResult& msg);
    void OnStageChallengeDayRewardResult(const Msg::G2U_StageChallengeDayRewardResult& msg);
    void OnStageChallengeDayResetResult(const Msg::G2U_StageChallengeDayResetResult& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    OrvenKit::Dictionary<int32_t, Engine::Shared<Msg::StageDailyInfo>> m_DailyStageInfos;
    Engine::Shared<Msg::G2U_StageChallengeDayInfo> m_DailyChallengeInfo;
    Engine::Subscription m_theNextDay;
};

} // namespace TansyGame
