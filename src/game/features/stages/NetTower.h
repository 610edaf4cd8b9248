#pragma once

#include "engine/core/Shared.h"
#include "game/net/NetMessageReg.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/Singleton.h"

namespace TansyGame {

class Networker;

namespace Msg {
struct G2U_TowerInfo;
struct G2U_TowerStageBeginResult;
struct G2U_TowerStageEndResult;
struct G2U_TowerStageRank;
struct G2U_TowerSweepResult;
struct Item;
struct TowerRankInfo;
} // namespace Msg

/// The tower: a ladder of floors climbed one a battle, with climbs and sweeps limited a day, and a ranking in pages.
class NetTower final : public OrvenKit::Singleton<NetTower> {
public:
    using Ranks = OrvenKit::List<Engine::Shared<Msg::TowerRankInfo>>;

    /// Called at the start of every login. The ranking's pages stay until the ranking window clears them.
    void Init();

    void RequestTowerStageBegin(int32_t id);
    void RequestTowerStageEnd(int32_t id, int32_t time, int32_t result);
    void RequestTowerSweep();
    /// Sends nothing once the whole ranking is here, or for a page beyond it.
    void RequestTowerStageRank(int32_t page);

    /// An empty record is made when none has come.
    Msg::G2U_TowerInfo& GetTowerInfo();
    /// The floor above the highest cleared; the last floor stays the last.
    int32_t GetTowerChallengeId();
    /// Whether the last floor is cleared, so that no floor is left to climb.
    bool IsEveryFloorCleared();
    static OrvenKit::List<Engine::Shared<Msg::Item>> GetTowerReward(int32_t id);
    /// The pages from the first, up to the number of pages held.
    Ranks GetTowerRank() const;
    int32_t GetOwnRank() const { return m_OwnRank; }
    static int32_t GetTowerChallengeCount();
    static int32_t GetTowerSweepCount();
    void ClearRank() { m_RankInfo.Clear(); }

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void OnTowerInfo(const Engine::Shared<Msg::G2U_TowerInfo>& msg);
    void OnTowerSweepResult(const Msg::G2U_TowerSweepResult& msg);
    void OnTowerStageBeginResult(const Msg::G2U_TowerStageBeginResult& msg);
    void OnTowerStageEndResult(const Msg::G2U_TowerStageEndResult& msg);
    void OnTowerStageRank(const Msg::G2U_TowerStageRank& msg);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    Engine::Shared<Msg::G2U_TowerInfo> m_TowerInfo;
    int32_t m_RankNum = 0;
    int32_t m_OwnRank = 0;
    /// Page, from 1, -> its entries.
    OrvenKit::Dictionary<int32_t, Ranks> m_RankInfo;
};

} // namespace TansyGame
