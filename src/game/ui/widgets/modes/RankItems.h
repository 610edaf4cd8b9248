#pragma once

#include "engine/core/Shared.h"
#include "engine/core/math/Color.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/ArrayView.h"
#include "kit/base/values/ID.h"

#include <array>
#include <string_view>

namespace DBConfig {
class BossRushAward;
class Competition;
} // namespace DBConfig

namespace Engine {
class Button;
class Image;
class LayoutElement;
} // namespace Engine

namespace TansyGame::Msg {
struct BossRushGuildRank;
struct BossRushUserRank;
struct CompetitionRankInfo;
struct TowerRankInfo;
struct WarUserRank;
} // namespace TansyGame::Msg

namespace TansyGame {

class UIText;

/// The places of a ranking that show a medal in place of their number.
constexpr int32_t kPodiumPlaces = 3;

/// What the rows of the game modes' rankings share: the place with a badge for the first three, the head, the name,
/// the score and the chest of the place's rewards. The player's own row has a background of its own.
class RankItemBase : public Widget {
    ENGINE_TYPE(RankItemBase, Widget);

public:
    /// The chest of each place, by place; 0 stands for every place from 4 on.
    static constexpr std::array<std::string_view, 4> BoxIcon = {"CompetitionBox_4", "CompetitionBox_1",
                                                                "CompetitionBox_2", "CompetitionBox_3"};

    /// The badge, the chest and the number of a place.
    void SetRank(int32_t rank);

protected:
    void ShowScore(int64_t score);
    void ShowName(std::string_view name, int32_t code);
    void ShowHead(int32_t head, int32_t headBox);
    void ShowOwnRow(bool isOwn);
    /// Previews the rewards of a drop beside the chest.
    void PreviewOnClick(int32_t dropId);

    Ref<Image> m_RankBg;
    Ref<Image> m_HeadIcon;
    Ref<Image> m_HeadFrame;
    Ref<Image> m_BoxIcon;
    Ref<UIText> m_PlayerName;
    Ref<UIText> m_Scroe;
    Ref<UIText> m_Rank;
    Ref<Image> m_RankIcon;
    Ref<Button> m_BtnReward;
};

/// A player of a boss's ranking.
class BossRushRankItem final : public RankItemBase {
    ENGINE_TYPE(BossRushRankItem, RankItemBase);

public:
    void SetRankData(int32_t type, const Msg::BossRushUserRank& rankInfo, int32_t rank,
                     Row<DBConfig::BossRushAward> awardCfg = nullptr);
};

/// A guild of the boss rush's guild ranking.
class BossRushGuildRankItem final : public RankItemBase {
    ENGINE_TYPE(BossRushGuildRankItem, RankItemBase);

public:
    void SetRankData(const Msg::BossRushGuildRank& rankInfo, int32_t rank);
};

/// A player of the war game's ranking, by the waves reached.
class CommonRankItem final : public RankItemBase {
    ENGINE_TYPE(CommonRankItem, RankItemBase);

public:
    void SetWarGameRankInfo(const Msg::WarUserRank& rankInfo, int32_t rank, int32_t group);

private:
    Ref<UIText> m_ScroeDes;
};

/// A row of a competition's reward list. Its chest claims the player's reward while there is one, and otherwise
/// previews the rewards of its place; an empty row stands for a player who is not ranked.
class CompetitionRankItem final : public RankItemBase {
    ENGINE_TYPE(CompetitionRankItem, RankItemBase);

public:
    /// `rewardItems`: rows of (first place, last place, drop), ascending.
    void SetRankData(Row<DBConfig::Competition> cfg, const Msg::CompetitionRankInfo* rankInfo, int32_t rank,
                     OrvenKit::TArrayView2D<int32_t> rewardItems);
    /// The drop of the bracket that holds the place, or 0.
    static int32_t GetRewardDrop(int32_t rank, OrvenKit::TArrayView2D<int32_t> rewardItems);

private:
    Engine::Color m_SelfColor = Engine::Color::White();
    Engine::Color m_OtherColor = Engine::Color::White();
    Ref<SceneObject> m_RankInfo;
    Ref<SceneObject> m_Null;
    Ref<Engine::LayoutElement> m_LayoutElement;
    Ref<SceneObject> m_StarObj;
    Ref<UIText> m_ScroeDes;
    Ref<Image> m_ScoreBottomIcon;
    Ref<SceneObject> m_RedPoint;
};

/// A row of a competition's track: the marker of the row's score stands along the track in proportion to the best.
class CompetitionRankItem1 final : public RankItemBase {
    ENGINE_TYPE(CompetitionRankItem1, RankItemBase);

public:
    /// `maxValue`: the best score of the list. At 0 the marker stays at the start.
    void SetRankData(const Msg::CompetitionRankInfo& rankInfo, int32_t rank, int32_t maxValue);
    /// The marker's share of the track.
    static float TrackShare(int32_t value, int32_t maxValue);

protected:
    void OnDisabled() override;

private:
    Ref<Image> m_ScroeBg;
    Engine::Color m_SelfColor = Engine::Color::White();
    Engine::Color m_OtherColor = Engine::Color::White();
    Ref<Transform> m_Start;
    Ref<Transform> m_End;
    Ref<Transform> m_Role;
    ID64 m_moveId;
};

/// A player of the tower's ranking, by the floor reached.
class TowerRankItem final : public RankItemBase {
    ENGINE_TYPE(TowerRankItem, RankItemBase);

public:
    void SetRankData(const Msg::TowerRankInfo& rankInfo, int32_t rank);

private:
    Ref<UIText> m_ScroeDes;
};

} // namespace TansyGame
