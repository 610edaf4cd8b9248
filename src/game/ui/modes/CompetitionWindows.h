#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/ArrayView.h"
#include "kit/base/runtime/refs/HandleRef.h"

#include <optional>

namespace DBConfig {
class Competition;
} // namespace DBConfig

namespace OrvenKit {
class Timer;
} // namespace OrvenKit

namespace TansyGame {

class CommonList;
class LoopList;
class UIText;

namespace Msg {
struct CompetitionInfo;
struct G2U_CompetitionRankInfo;
} // namespace Msg

/// A competition that the player has not joined: its name, what signing up means, the time left to sign up and the
/// rewards it may bring. Opened with the competition's id; a sign-up closes it and opens the competition's own window,
/// and so does the end of the sign-up time, without the window.
class CompetitionSignUpWindow final : public UIWindow {
    ENGINE_TYPE(CompetitionSignUpWindow, UIWindow);

protected:
    void OnBeforeOpen() override;
    void OnBeforeClose() override;

private:
    void OnSignUp();
    void StopTimer();

    Ref<Button> m_BtnSignUp;
    Ref<UIText> m_CompetitionName;
    Ref<UIText> m_CompetitionName1;
    Ref<UIText> m_Desc;
    Ref<UIText> m_TimeLeft;
    Ref<CommonList> m_RewardList;

    int32_t m_Cid = 0;
    HandleRef<OrvenKit::Timer> m_TimerRef;
};

/// What a ranking of the common rank window ranks.
enum class RankType : int32_t { WarGame = 0 };

/// A ranking named by its type: for the war game, the players by the waves reached, with the player's own place.
/// It shows the ranking held when it opens.
class CommonRankWindow final : public UIWindow {
    ENGINE_TYPE(CommonRankWindow, UIWindow);

protected:
    void OnBeforeOpen() override;

private:
    void ShowWarGame();

    Ref<LoopList> m_RankList;
    Ref<UIText> m_Desc;
    Ref<UIText> m_TxtName;
    Ref<UIText> m_TxtName1;
    Ref<Image> m_BannerIcon;
    Ref<Image> m_BoxIcon;
    Ref<SceneObject> m_MyRankNode;
    Ref<UIText> m_TxtMyRank;
    Ref<SceneObject> m_RankAwardNode;
    Ref<SceneObject> m_NullRank;
};

/// What the two windows of a joined competition share: its banner, name and goal, the countdown of the race or of
/// the reward time, the ranking, asked of the server at most once a minute, and the signals that close the window.
/// Opened with the competition's id. Leaving it in the reward time without a reward to claim claims an empty one, which
/// ends the player's wait for the competition.
class CompetitionWindowBase : public UIWindow {
    ENGINE_TYPE(CompetitionWindowBase, UIWindow);

protected:
    void OnBeforeOpen() override;
    void OnBeforeClose() override;

    virtual void OnCompetitionRank(const Msg::G2U_CompetitionRankInfo& message) = 0;
    /// What a window adds to the opening, once the shared part is shown.
    virtual void OnOpened() {}

    /// The shown competition's record, or null once the server has dropped it.
    const Msg::CompetitionInfo* info() const;
    int32_t group() const;
    /// The rows [first place, last place, drop] of the player's rewards, best first.
    std::optional<OrvenKit::TArrayView2D<int32_t>> RewardRows() const;
    /// In the reward time, shows that the player has nothing to claim when that is so.
    void ShowNothingToClaim();

    Ref<Button> m_BtnHelp;
    Ref<Image> m_BannerIcon;
    Ref<UIText> m_TxtName;
    Ref<UIText> m_TxtName1;
    Ref<UIText> m_TargetDesc;
    Ref<UIText> m_TimeLeft;

    int32_t m_cid = 0;
    Row<DBConfig::Competition> m_CompetitionCfg;

private:
    void ShowTarget();
    void StartCountdown();
    void StopTimer();

    HandleRef<OrvenKit::Timer> m_TimerRef;
};

/// A competition's ranking with its rewarded places first, a divider, then the rest; the player's own place with its
/// chest, which claims the reward in the reward time and otherwise previews it.
class CompetitionWindow1 final : public CompetitionWindowBase {
    ENGINE_TYPE(CompetitionWindow1, CompetitionWindowBase);

public:
    int32_t myRank() const { return m_MyRank; }
    int32_t rewardCount() const { return m_RewardCount; }

protected:
    void OnOpened() override;
    void OnCompetitionRank(const Msg::G2U_CompetitionRankInfo& message) override;

private:
    void ClickAward();

    Ref<LoopList> m_RankList;
    Ref<SceneObject> m_MyRankNode;
    Ref<UIText> m_TxtMyRank;
    Ref<SceneObject> m_RankAwardNode;
    Ref<Image> m_BoxIcon;
    Ref<Button> m_BtnRankAward;

    int32_t m_MyRank = 0;
    int32_t m_RewardCount = 0;
};

/// A competition as a race along tracks: each row's marker stands in proportion to its score over the best, and three
/// boxes hold the rewards of the first three reward rows.
class CompetitionWindow2 final : public CompetitionWindowBase {
    ENGINE_TYPE(CompetitionWindow2, CompetitionWindowBase);

protected:
    void OnOpened() override;
    void OnCompetitionRank(const Msg::G2U_CompetitionRankInfo& message) override;

private:
    void SetRankReward(Ref<Button> box, OrvenKit::TArrayView<int32_t> row);

    Ref<CommonList> m_RankList;
    Ref<Button> m_BtnRankAward1;
    Ref<Button> m_BtnRankAward2;
    Ref<Button> m_BtnRankAward3;
    Ref<SceneObject> m_Redpoint1;
    Ref<SceneObject> m_Redpoint2;
    Ref<SceneObject> m_Redpoint3;
};

} // namespace TansyGame
