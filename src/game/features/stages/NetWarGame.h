#pragma once

#include "engine/core/Shared.h"
#include "game/net/NetMessageReg.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/Singleton.h"

namespace TansyGame {

class Networker;

namespace Msg {
struct G2U_WarChallengeBeginResult;
struct G2U_WarChallengeEndResult;
struct G2U_WarDayRewardResult;
struct G2U_WarInfo;
struct G2U_WarMainUi;
struct G2U_WarRank;
struct G2U_WarRankRewardShow;
struct G2U_WarWaveSuccessResult;
struct Item;
struct WarUserRank;
} // namespace Msg

/// The war game: waves of one long battle, with an effect picked after each cleared wave. The waves are the `WarGame`
/// rows of the rank group of the main stage that the server assigns.
class NetWarGame final : public OrvenKit::Singleton<NetWarGame> {
public:
    using Ranks = OrvenKit::List<Engine::Shared<Msg::WarUserRank>>;

    /// Called at the start of every login. The assigned stage stays.
    void Init();

    void RequestWarMainUi();
    void RequestWarChanllengeBegin(int32_t id);
    /// Reports the next wave as cleared, with the effect picked or 0.
    void RequestWarWaveSuccess(int32_t effectId);
    /// Always reports the war game as finished.
    void RequestWarChanllengeEnd();
    void RequestWarRank();
    void RequestWarDayReward();

    /// An empty record is made when none has come.
    Msg::G2U_WarInfo& GetWarInfo();
    int32_t mainStageId() const { return m_MainStageId; }
    int32_t GetWarGameEffectId() const { return m_EffectId; }
    /// Best first; null until the server sends it.
    const Engine::Shared<Ranks>& GetWarRankData() const { return m_RankDataList; }
    /// Times each effect was picked.
    const OrvenKit::Dictionary<int32_t, int32_t>& GetEffects() const { return m_Effects; }
    int32_t GetEffectCount(int32_t id) const;
    /// The wave to play next; the last wave stays the current one. 0 without a stage.
    int32_t GetWarGameId();
    int32_t GetNextWave();
    /// The last wave cleared.
    int32_t GetWarGameFinishId();
    /// Every wave of the group has been won this week, so that no battle is left to fight until the week turns. False
    /// while the stage is not known yet.
    bool AllWavesWon();
    /// Empty for a wave without a row.
    static OrvenKit::List<Engine::Shared<Msg::Item>> GetWarGameWaveReward(int32_t id);
    static int32_t GetWarGameChallengeCount();
    static int32_t GetWarGameSweepCount();
    /// Gives the battle's hero the buffs and effects of a `WarGameEffect` row.
    static void AddPlayerEffect(int32_t id);

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    int32_t RankGroupBase() const;
    void AddRunRewards(int32_t waveId);

    void OnWarInfo(const Engine::Shared<Msg::G2U_WarInfo>& msg);
    void OnWarMainUi(const Engine::Shared<Msg::G2U_WarMainUi>& msg);
    void OnWarChallengeBeginResult(const Msg::G2U_WarChallengeBeginResult& msg);
    void OnWarWaveSuccessResult(const Msg::G2U_WarWaveSuccessResult& msg);
    void OnWarChallengeEndResult(const Msg::G2U_WarChallengeEndResult& msg);
    void OnWarDayRewardResult(const Msg::G2U_WarDayRewardResult& msg);
    void OnWarRank(const Engine::Shared<Msg::G2U_WarRank>& msg);
    void OnWarRankRewardShow(const Engine::Shared<Msg::G2U_WarRankRewardShow>& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    Engine::Shared<Msg::G2U_WarInfo> m_WarInfo;
    Engine::Shared<Ranks> m_RankDataList;
    OrvenKit::Dictionary<int32_t, int32_t> m_Effects;
    int32_t m_EffectId = 0;
    int32_t m_MainStageId = 0;
    /// What the waves won in the battle under way have paid, one entry an item, for its result to list.
    OrvenKit::List<Engine::Shared<Msg::Item>> m_RunRewards;
};

} // namespace TansyGame
