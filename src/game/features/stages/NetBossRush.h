#pragma once

#include "engine/core/Shared.h"
#include "game/net/NetMessageReg.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/Singleton.h"

#include <optional>

namespace DBConfig {
class BossRushAward;
} // namespace DBConfig

namespace TansyGame {

class Networker;

namespace Msg {
struct BossRushUserRank;
struct G2U_BossRushBaseRankInfo;
struct G2U_BossRushBossRank;
struct G2U_BossRushBossRewardResult;
struct G2U_BossRushGuildRank;
struct G2U_BossRushGuildRewardShow;
struct G2U_BossRushInfo;
struct G2U_BossRushInfoRead;
struct G2U_BossRushStageBeginResult;
struct G2U_BossRushStageEndResult;
} // namespace Msg

/// The boss rush: the player fights a boss with a line-up of partners, scores by damage, climbs the rankings of each
/// boss and of guilds, and claims daily and guild-rank rewards. A partner fights once a day.
class NetBossRush final : public OrvenKit::Singleton<NetBossRush> {
public:
    using UserRanks = OrvenKit::List<Engine::Shared<Msg::BossRushUserRank>>;

    /// Called at the start of every login. The rest lasts until the server replaces it.
    void Init();

    void RequestBossRushInfo();
    /// Roles of 0 or less are left out.
    void RequestBossRushStageBegin(int32_t type, const OrvenKit::List<int32_t>& roles, int32_t cfgId);
    /// Always reports the fight as finished: the score is what counts.
    void RequestBossRushStageChallengeEnd(int32_t cfgId, int32_t time, int32_t result);
    void RequestBossRushBossRank(int32_t type);
    void RequestBossRushGuildRank();
    void RequestBossRushBossReward(int32_t type);
    void RequestBossRushBaseRankInfo(int32_t type);

    /// Null until the server sends it.
    const Engine::Shared<Msg::G2U_BossRushInfo>& GetBossRushInfo() const { return m_BossRushInfo; }
    /// The line-up of the last fight begun.
    const OrvenKit::List<int32_t>& roles() const { return m_Roles; }
    /// Before the server's summary, one made here: the first boss, nothing to claim.
    const Msg::G2U_BossRushInfoRead& bossRushRedInfo();
    bool CheckRoleIsUsed(int32_t id) const;
    /// The player's guild's place from 1, or 0.
    int32_t GetGuildRank() const;
    bool IsNeedRefreshRank(int32_t type) const;
    /// Null when none has come.
    const UserRanks* GetBossRankData(int32_t type) const;
    /// The highest band of the boss's group that the score reaches, or null.
    static Row<DBConfig::BossRushAward> GetRewards(int32_t type, int64_t score);
    /// The attempts bought today, as `info` says: none before the server has sent it.
    static int32_t BoughtToday(const Engine::Shared<Msg::G2U_BossRushInfo>& info);
    /// The price of the attempt bought after `bought` others: the list's last entry once past its end. None for an
    /// empty list, which offers no purchase.
    static std::optional<int32_t> PriceAfter(int32_t bought);
    /// Every boss's ranking is to be asked for again.
    void InitBossRsuhRankRefreshState();

    /// The boss of the last fight begun.
    int32_t curChallengeBosType = 0;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void OnBossRushInfoRead(const Engine::Shared<Msg::G2U_BossRushInfoRead>& msg);
    void OnBossRushInfo(const Engine::Shared<Msg::G2U_BossRushInfo>& msg);
    void OnBossRushStageBeginResult(const Msg::G2U_BossRushStageBeginResult& msg);
    void OnBossRushStageEndResult(const Msg::G2U_BossRushStageEndResult& msg);
    void OnBossRushBossRank(const Msg::G2U_BossRushBossRank& msg);
    void OnBossRushGuildRank(const Engine::Shared<Msg::G2U_BossRushGuildRank>& msg);
    void OnBossRushBossRewardResult(const Msg::G2U_BossRushBossRewardResult& msg);
    void OnBossRushBaseRankInfo(const Engine::Shared<Msg::G2U_BossRushBaseRankInfo>& msg);
    void OnBossRushGuildRewardShow(const Engine::Shared<Msg::G2U_BossRushGuildRewardShow>& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    Engine::Shared<Msg::G2U_BossRushInfo> m_BossRushInfo;
    OrvenKit::List<int32_t> m_Roles;
    Engine::Shared<Msg::G2U_BossRushInfoRead> m_BossRushRedInfo;
    OrvenKit::Dictionary<int32_t, bool> m_IsRefreshRank;
    /// A ranking that came without a list is kept as null.
    OrvenKit::Dictionary<int32_t, Engine::Shared<UserRanks>> m_BossRushRankData;
};

} // namespace TansyGame
