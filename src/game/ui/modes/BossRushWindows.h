#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/ui/framework/UIWindow.h"

#include <string>

namespace DBConfig {
class BossRush;
}

namespace TansyGame {

class BtnCost;
class LoopList;

namespace Msg {
struct BossRushInfo;
struct G2U_BossRushBaseRankInfo;
struct G2U_BossRushGuildRank;
} // namespace Msg

/// The boss rush: the day's bosses, each in its own hours, the one chosen with its model, the time left in its hours as
/// its health, the player's damage and place on it, the guild's place, its rewards and the attempts left. A fight is
/// begun through the choice of partners. Opened from the game modes' page, and again after a boss fight.
class BossRushWindow final : public UIWindow {
    ENGINE_TYPE(BossRushWindow, UIWindow);

public:
    enum class BossState : int32_t { NotBegin = 0, Runing = 1, End = 2 };

    /// Where the server's day stands in the boss's hours.
    static BossState StateOf(const DBConfig::BossRush& boss);
    /// The part of the boss's hours still to come, from 1 before they begin to 0 once they are over; 0 for hours that
    /// last no time.
    static float HealthOf(const DBConfig::BossRush& boss);

protected:
    void OnBeforeOpen() override;
    void OnBeforeClose() override;
    void OnDispose() override;
    void OnFrame() override;

private:
    void OnBossRushInfo();
    void OnBossRushReward();
    void OnBossRushBaseRankInfo(const Msg::G2U_BossRushBaseRankInfo& message);
    void SetBossList();
    void FillEntry(int32_t index, const Ref<Transform>& entry, int32_t& defaultIndex);
    void SetBossInfo(const Shared<Msg::BossRushInfo>& info, BossState state);
    void ShowModel(std::string_view path);
    void SetBossState(BossState state);
    void SetBossHP();
    void SetTime();
    void StartBattle();
    void Clear();

    Ref<CommonList> m_BossList;
    Ref<CommonList> m_RewardList;
    Ref<Transform> m_BossNode;
    Ref<UIText> m_TxtBossName;
    Ref<UIText> m_TxtBossDes;
    Ref<UIText> m_TxtBossScore;
    Ref<UIText> m_TxtBossRushStateDesc;
    Ref<UIText> m_TxtCount;
    Ref<UIText> m_TxtRank;
    Ref<UIText> m_TxtGuildRank;
    Ref<UIText> m_TxtHpProgress;
    Ref<Image> m_HpBar;
    Ref<BtnCost> m_Cost;
    Ref<SceneObject> m_Died;
    Ref<Button> m_BtnStartBattle;
    Ref<Button> m_BtnRank;
    Ref<Button> m_BtnGuildRank;

    Shared<Msg::BossRushInfo> m_CurBossInfo;
    BossState m_CurBossState = BossState::NotBegin;
    Ref<SceneObject> m_BossObj;
    std::string m_BossPath;
    float m_lastTime = 0;
    float m_lastTime5 = 0;
};

/// The boss rush's rankings: with a boss's record, the players' damage on each boss, a tab a boss, and the player's
/// own place; without, the guilds' ranking.
class BossRushRankWindow final : public UIWindow {
    ENGINE_TYPE(BossRushRankWindow, UIWindow);

protected:
    void OnBeforeOpen() override;

private:
    void ShowBoss(int32_t type);
    void OnRefresBossRankData(int32_t type);
    void OnRefreshBossGuildRankData(const Msg::G2U_BossRushGuildRank& message);
    void SetSelfRank(int32_t type);
    void ShowWaiting(bool waiting);

    Ref<LoopList> m_RankList;
    Ref<LoopList> m_BossGuildRankList;
    Ref<CommonList> m_BossRankList;
    Ref<UIText> m_TxtName;
    Ref<UIText> m_TxtName1;
    Ref<UIText> m_Desc;
    Ref<UIText> m_TxtMyRank;
    /// The line of the player's own place: a guild's place is told by its highlighted row instead.
    Ref<SceneObject> m_MyRankNode;
    Ref<SceneObject> m_NullRank;
    Ref<SceneObject> m_waiting; ///< Says that a ranking is on its way.

    int32_t m_SelectedBossType = 0;
    bool m_refresh = false;
};

} // namespace TansyGame
