#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/net/NetMessageReg.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/Singleton.h"

#include <string_view>

namespace DBConfig {
class MainMaps;
} // namespace DBConfig

namespace TansyGame {

class Networker;

namespace Msg {
struct G2U_StageMainBeginResult;
struct G2U_StageMainEndResult;
struct G2U_StageMainFastPatrolReward;
struct G2U_StageMainInfo;
struct G2U_StageMainPatrolInfo;
struct G2U_StageMainPatrolReward;
struct G2U_StageMainRewardResult;
struct G2U_StageMapFix;
struct G2U_StageRevive;
struct G2U_StageTrialEndResult;
struct G2U_StageTrialInfo;
struct G2U_StageTrialResult;
struct Item;
struct StageCheatValue;
struct StageMain;
} // namespace Msg

/// What the patrol has gathered, as the server last said.
struct PatrolData {
    int32_t patrolBeginTime = 0;
    int32_t patrolNormalCount = 0;
    int32_t patrolDrop1Count = 0;
    int32_t patrolDrop2Count = 0;
    int32_t patrolDrop3Count = 0;

    /// Today's fast patrols, from the campaign's record.
    int32_t dayEnergyPatrolCount() const;
    int32_t dayAdvPatrolCount() const;
};

/// The campaign: it begins and ends main stages, keeps how far the player has come, claims stage awards, runs the
/// patrol and the revive, starts trials, and keeps the server's correction of the stage being played.
class NetStage final : public OrvenKit::Singleton<NetStage> {
public:
    /// What a revive's answer logs: granted, or refused with its result.
    static constexpr std::string_view kRevivedLine = "复活成功";
    static constexpr std::string_view kReviveRefusedLine = "复活失败：result:{0}";
    /// What the server's correction of a stage's strength logs, with its attack and its health.
    static constexpr std::string_view kStageFixLine = "服务器修正关卡系数：atk={0}  hp={1}";

    /// Forgets the trials. The rest lasts until the server replaces it.
    void Init();

    /// Sends nothing while a begun stage has not been ended.
    void RequestMainStageBegin();
    void RequestMainStageEnd(int32_t stageId, int32_t time, int32_t result,
                             const OrvenKit::List<Engine::Shared<Msg::Item>>& rewards);
    void RequestMainStageReward();
    void RequestPatrolInfo();
    void RequestMainStagePatrolReward();
    /// How a quick patrol is paid for: with energy, or by watching an advert.
    static constexpr int32_t kPatrolWithEnergy = 0;
    static constexpr int32_t kPatrolAfterAdvert = 1;
    /// `kPatrolWithEnergy` or `kPatrolAfterAdvert`.
    void RequestQuickPatrol(int32_t type);
    /// Type 0 follows an advert; any other pays with an item.
    void RequestRevive(int32_t type, int32_t count);
    void RequestTrialBegin(int32_t cid);
    void RequestTrialEnd(int32_t cid, int32_t time, int32_t result);

    /// Null before the login's snapshot.
    const Engine::Shared<Msg::StageMain>& stageMainInfo() const { return m_StageMainInfo; }
    /// The first stage until one is picked.
    int32_t selectedMapId();
    void SetSelectedMapId(int32_t id) { m_SelectedMapId = id; }
    PatrolData patrolData() const { return m_PatrolData; }
    const Engine::Shared<Msg::G2U_StageMapFix>& curentStageFix() const { return m_curentStageFix; }
    void ClearStageFixData();

    /// The highest stage cleared, kept within the table.
    Row<DBConfig::MainMaps> GetCurMapConfig() const;
    /// The stage after `stage`; the last one stays the last.
    Row<DBConfig::MainMaps> GetNextStageConfig(int32_t stage) const;
    /// Where to go after a lost battle, or 0.
    int32_t GetMainMapsOpenMenuId() const;
    /// Whether the player may play `stage` now: it is unlocked, and not a stage played once that is cleared already.
    bool IsPlayable(int32_t stage) const;
    /// True for a trial without a row.
    bool IsGetTrialStageReward(int32_t cid) const;

    /// A battle's counts, for every request that ends a stage.
    static Engine::Shared<Msg::StageCheatValue> NewCheatValue();
    /// The fields of the request that ends a stage, filled as every kind of stage fills it: the stage, the seconds it
    /// took, the result and the battle's counts. The rewards of one that has them are the caller's.
    template <class EndRequest>
    static typename EndRequest::Fields StageEnd(int32_t stageId, int32_t seconds, int32_t result)
    {
        typename EndRequest::Fields fields;
        fields.cfgId = stageId;
        fields.usedTime = seconds;
        fields.result = result;
        fields.cheatValue = NewCheatValue();
        return fields;
    }

    bool isEnterBattle = false;
    int32_t finishTrialMapId = 0;
    int32_t historyFinishStageId = 0;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void TheNextDay();

    void OnStageMainInfo(const Engine::Shared<Msg::G2U_StageMainInfo>& msg);
    void OnStageMainBeginResult(const Msg::G2U_StageMainBeginResult& msg);
    void OnStageMainEndResult(const Msg::G2U_StageMainEndResult& msg);
    void OnStageMainRewardResult(const Msg::G2U_StageMainRewardResult& msg);
    void OnStageMainPatrolReward(const Msg::G2U_StageMainPatrolReward& msg);
    void OnStageMainFastPatrolReward(const Msg::G2U_StageMainFastPatrolReward& msg);
    void OnStageMainPatrolInfo(const Msg::G2U_StageMainPatrolInfo& msg);
    void OnStageRevive(const Msg::G2U_StageRevive& msg);
    void OnStageTrialInfo(const Msg::G2U_StageTrialInfo& msg);
    void OnStageTrialResult(const Msg::G2U_StageTrialResult& msg);
    void OnStageTrialEndResult(const Msg::G2U_StageTrialEndResult& msg);
    void OnStageMapFix(const Engine::Shared<Msg::G2U_StageMapFix>& msg);

    void RecordLostAttempt(Msg::StageMain& info, int32_t cfgId);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    Engine::Shared<Msg::StageMain> m_StageMainInfo;
    /// Whether this login's first snapshot of the campaign has come; those after it come as the session resumes.
    bool m_progressArrived = false;
    int32_t m_SelectedMapId = 0;
    PatrolData m_PatrolData;
    /// Bit `index - 1` of each trial played, 32 to a word.
    OrvenKit::List<int32_t> m_TrialRewards;
    Engine::Shared<Msg::G2U_StageMapFix> m_curentStageFix;
    Engine::Subscription m_theNextDay;
};

} // namespace TansyGame
