/*
 * Fills the rows of the ranking lists: boss rush players and guilds, war game, competitions and
 * tower. Each call takes one entry with its place and writes the row's widgets from it, using the
 * shared helpers of RankItemBase for place, name, head and background. Where a row has a reward,
 * the drop is found from the place and put behind the reward button's click. Rows may be filled
 * again with another entry, so both outcomes of a choice are written, not just the one that shows
 * something. CompetitionRankItem1 is the only row with work left after the call: it moves its
 * marker a little later, and cancels that when disabled.
 */
#include "game/ui/widgets/modes/RankItems.h"

#include "engine/core/Text.h"
#include "engine/core/types/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/images/Image.h"
#include "engine/ui/layout/LayoutHints.h"
#include "game/features/activities/NetCompetition.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/social/NetGuild.h"
#include "game/messages/BossRushMessages.h"
#include "game/messages/CompetitionMessages.h"
#include "game/messages/GuildMessages.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/TowerMessages.h"
#include "game/messages/WarGameMessages.h"
#include "game/tables/BossRushGuild.h"
#include "game/tables/BossRushRank.h"
#include "game/tables/Competition.h"
#include "game/tables/Drop.h"
#include "game/tables/GuildIcon.h"
#include "game/tables/Head.h"
#include "game/tables/MainMaps.h"
#include "game/tables/WarGameRank.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/UISprites.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/UIText.h"
#include "kit/core/services/DeferredActionQueue.h"

namespace TansyGame {

namespace {

constexpr int32_t kTextUnnamed = 1000230;
constexpr int32_t kTextWaves = 1000536;
constexpr int32_t kTextWave = 3957014;
constexpr int32_t kTextScoreFloors = 3951014;
constexpr int32_t kTextScoreFloor = 3951015;
// Both ends are included. For competition types in this range the entry's value is a MainMaps id,
// not a score.
constexpr int32_t kStageCompetitionsFrom = 300;
constexpr int32_t kStageCompetitionsTo = 399;
constexpr int32_t kBossesOfType = 1000;
constexpr int32_t kRanksOfGroup = 100;
constexpr float kEmptyRowHeight = 100;
constexpr float kRowHeight = 250;
constexpr float kMarkerDelay = 0.01F;
constexpr std::string_view kChestAtlas = "@UIMain";

// While there is no NetPlayer, no row counts as the player's own.
bool IsOwnCode(int32_t code)
{
    return NetPlayer::valid() && code == NetPlayer::sharedInstance().playerData().code;
}

// Entry 0 of BoxIcon is the chest for places off the podium, the others belong to the podium place
// of the same number. Rows without a chest image are skipped.
void ShowChest(const Ref<Image>& chest, int32_t rank)
{
    if (chest) {
        UISprites::SetSprite(chest, kChestAtlas, RankItemBase::BoxIcon.at(rank <= kPodiumPlaces ? rank : 0));
    }
}

} // namespace

// -- What every row does ---------------------------------------------------------------------------------------------

ENGINE_REGISTER(RankItemBase) {}

void RankItemBase::SetRank(int32_t rank)
{
    // The lower bound matters too: a place of 0 has no "rank0" picture to show and gets the plain
    // number alone.
    const bool onPodium = rank >= 1 && rank <= kPodiumPlaces;
    m_RankIcon->sceneObject()->SetActive(onPodium);
    if (onPodium) {
        UISprites::SetSprite(m_RankIcon, UISprites::kCompetitionAtlas, fmt::format("rank{}", rank));
    }
    ShowChest(m_BoxIcon, onPodium ? rank : 0);
    m_Rank->SetText(std::to_string(rank));
}

void RankItemBase::ShowScore(int64_t score)
{
    m_Scroe->SetText(CommonUtils::ConvertNumber(score, 100000));
}

// A blank name is replaced by a text made from the player's code, so unnamed players can still be
// told apart.
void RankItemBase::ShowName(std::string_view name, int32_t code)
{
    m_PlayerName->SetText(Text::IsBlank(name) ? DBConfig::Language::GetStringFormat(kTextUnnamed, code)
                                              : CommonUtils::SentText(name));
}

// An id below 1 stands for the default head or frame. An id that the table does not have leaves
// the picture as it was. The frame image is optional, the head image is not.
void RankItemBase::ShowHead(int32_t head, int32_t headBox)
{
    const Row<DBConfig::Head> face = head < 1 ? DBConfig::Head::GetDefaultHead() : DBConfig::Head::Get(head);
    const Row<DBConfig::Head> frame =
        headBox < 1 ? DBConfig::Head::GetDefaultHeadFrame() : DBConfig::Head::Get(headBox);
    if (face) {
        CommonUtils::SetSpriteByConfigPath(m_HeadIcon, face->Icon);
    }
    if (frame && m_HeadFrame) {
        CommonUtils::SetSpriteByConfigPath(m_HeadFrame, frame->Icon);
    }
}

void RankItemBase::ShowOwnRow(bool isOwn)
{
    UISprites::SetSprite(m_RankBg, UISprites::kCompetitionAtlas, isOwn ? "rank_2" : "rank_6");
}

// The handler is set for a drop of 0 as well, so a row filled again does not keep the preview of
// its former entry. The items are looked up at the tap, not at the filling.
void RankItemBase::PreviewOnClick(int32_t dropId)
{
    if (!m_BtnReward) {
        return;
    }
    UIExtension::OnClickSet(m_BtnReward, [this, dropId] {
        if (dropId != 0) {
            CommonUtils::ShowRewardPreview(m_BtnReward->transform(), DBConfig::Drop::GetDropItems(dropId));
        }
    });
}

// -- The boss rush ---------------------------------------------------------------------------------------------------

ENGINE_REGISTER(BossRushRankItem)
{
    ENGINE_FIELDS(m_RankBg, m_HeadIcon, m_HeadFrame, m_BoxIcon, m_PlayerName, m_Scroe, m_Rank, m_RankIcon, m_BtnReward);
}

void BossRushRankItem::SetRankData(int32_t type, const Msg::BossRushUserRank& rankInfo, int32_t rank,
                                   Row<DBConfig::BossRushAward> /*awardCfg*/)
{
    ShowScore(rankInfo.m_score);
    SetRank(rank);
    ShowName(rankInfo.m_name, rankInfo.m_code);
    ShowHead(rankInfo.m_head, rankInfo.m_headBox);
    // The table's key joins type and place: place 15 of type 2 is row 2015. Places must stay below
    // 1000, or they would run into the keys of the next type.
    const Row<DBConfig::BossRushRank> reward = DBConfig::BossRushRank::Get(rank + type * kBossesOfType);
    // A place without a row in the table gives 0, and a tap then does nothing.
    PreviewOnClick(reward ? reward->Drop : 0);
    ShowOwnRow(IsOwnCode(rankInfo.m_code));
}

ENGINE_REGISTER(BossRushGuildRankItem)
{
    ENGINE_FIELDS(m_RankBg, m_HeadIcon, m_BoxIcon, m_PlayerName, m_Scroe, m_Rank, m_RankIcon, m_BtnReward);
}

// A guild has an emblem instead of a head. It goes into m_HeadIcon from the GuildIcon table, and
// an unknown emblem leaves the picture as it was. No frame is bound for this row, so ShowHead is
// not used.
void BossRushGuildRankItem::SetRankData(const Msg::BossRushGuildRank& rankInfo, int32_t rank)
{
    ShowScore(rankInfo.m_score);
    SetRank(rank);
    m_PlayerName->SetText(CommonUtils::SentText(rankInfo.m_name));
    if (const Row<DBConfig::GuildIcon> emblem = DBConfig::GuildIcon::Get(rankInfo.m_icon)) {
        CommonUtils::SetSpriteByConfigPath(m_HeadIcon, emblem->Icon);
    }
    const Row<DBConfig::BossRushGuild> reward = DBConfig::BossRushGuild::Get(rank);
    // Unlike PreviewOnClick, the items are gathered now and the handler keeps its own list. A
    // missing row or a drop of 0 gives an empty list, which the tap ignores.
    const List<Shared<Msg::Item>> items = reward && reward->Drop != 0
                                              ? CommonUtils::ItemsOfPairs(DBConfig::Drop::GetView(reward->Drop))
                                              : List<Shared<Msg::Item>>();
    UIExtension::OnClickSet(m_BtnReward, [this, items] {
        if (items.Count() > 0) {
            CommonUtils::ShowRewardPreview(m_BtnReward->transform(), items);
        }
    });
    // Without NetGuild or a guild the pointer is null, and no row is marked as the player's own.
    const Shared<Msg::G2U_GuildInfo>& guild = NetGuild::valid() ? NetGuild::sharedInstance().GetGuildInfo() : nullptr;
    ShowOwnRow(guild && guild->m_code == rankInfo.m_guildCode);
}

// -- The war game ----------------------------------------------------------------------------------------------------

ENGINE_REGISTER(CommonRankItem)
{
    ENGINE_FIELDS(m_RankBg, m_HeadIcon, m_HeadFrame, m_BoxIcon, m_PlayerName, m_Scroe, m_ScroeDes, m_Rank, m_RankIcon,
                  m_BtnReward);
}

void CommonRankItem::SetWarGameRankInfo(const Msg::WarUserRank& rankInfo, int32_t rank, int32_t group)
{
    m_Scroe->SetText(std::to_string(rankInfo.m_wave));
    // What the score counts, beside it: one wave, or waves.
    m_ScroeDes->SetText(DBConfig::Language::GetString(rankInfo.m_wave == 1 ? kTextWave : kTextWaves));
    SetRank(rank);
    m_PlayerName->SetText(CommonUtils::GetPlayerName(rankInfo.m_name, rankInfo.m_code));
    CommonUtils::SetHeadIcon(m_HeadIcon, rankInfo.m_head);
    CommonUtils::SetHeadIcon(m_HeadFrame, rankInfo.m_headBox);
    // The key joins group and place: place 7 of group 3 is row 307. With 100 keys to a group,
    // place 100 of group 3 would already be 400, in the range of group 4.
    const Row<DBConfig::WarGameRank> reward = DBConfig::WarGameRank::Get(rank + group * kRanksOfGroup);
    PreviewOnClick(reward ? reward->Drop : 0);
    ShowOwnRow(IsOwnCode(rankInfo.m_code));
}

// -- Competitions ----------------------------------------------------------------------------------------------------

ENGINE_REGISTER(CompetitionRankItem)
{
    ENGINE_FIELDS(m_RankBg, m_HeadIcon, m_HeadFrame, m_BoxIcon, m_PlayerName, m_Scroe, m_ScroeDes, m_Rank, m_RankIcon,
                  m_BtnReward, m_SelfColor, m_OtherColor, m_RankInfo, m_Null, m_LayoutElement, m_StarObj,
                  m_ScoreBottomIcon, m_RedPoint);
}

// Each bracket holds the first place, the last place and the drop, with both places included. For
// {1, 1, 501} and {2, 5, 502}, place 4 fails the first and returns 502, while place 6 returns 0.
// The first match wins, and a bracket with fewer than three entries is passed over.
int32_t CompetitionRankItem::GetRewardDrop(int32_t rank, TArrayView2D<int32_t> rewardItems)
{
    for (int32_t i = 0; i < rewardItems.Length(); ++i) {
        const TArrayView<int32_t> bracket = rewardItems[i];
        if (bracket.Length() >= 3 && bracket[0] <= rank && bracket[1] >= rank) {
            return bracket[2];
        }
    }
    return 0;
}

void CompetitionRankItem::SetRankData(Row<DBConfig::Competition> cfg, const Msg::CompetitionRankInfo* rankInfo,
                                      int32_t rank, TArrayView2D<int32_t> rewardItems)
{
    // A place that nobody holds: the row shrinks and shows m_Null. The widgets under m_RankInfo
    // keep their old content, which is hidden until the next filling with an entry.
    if (!rankInfo) {
        m_Null->SetActive(true);
        m_RankInfo->SetActive(false);
        m_LayoutElement->SetPreferredHeight(kEmptyRowHeight);
        return;
    }
    // Undoes what an empty place may have set on this same row before.
    m_LayoutElement->SetPreferredHeight(kRowHeight);
    m_Null->SetActive(false);
    m_RankInfo->SetActive(true);
    // The end of the last bracket is taken as the last rewarded place, so the brackets must be in
    // ascending order. With {1, 1, 501} and {2, 5, 502} places up to 5 show the reward button.
    // Without brackets it is 0, and places from 1 on show none.
    const int32_t lastPlace = rewardItems.Length() > 0 && rewardItems[rewardItems.Length() - 1].Length() >= 2
                                  ? rewardItems[rewardItems.Length() - 1][1]
                                  : 0;
    const bool hasChest = rank <= lastPlace;
    m_BtnReward->sceneObject()->SetActive(hasChest);

    const bool isStageCompetition =
        cfg->Competitiontype >= kStageCompetitionsFrom && cfg->Competitiontype <= kStageCompetitionsTo;
    m_StarObj->SetActive(!isStageCompetition);
    if (isStageCompetition) {
        // A stage that the table does not have leaves only the caption in front of its title.
        const Row<DBConfig::MainMaps> stage = DBConfig::MainMaps::Get(rankInfo->m_value);
        m_Scroe->SetText(DBConfig::Language::GetString(UITexts::kStage) +
                         (stage ? DBConfig::Language::GetString(stage->MapsTitle) : std::string()));
    } else {
        ShowScore(rankInfo->m_value);
    }
    m_ScroeDes->SetText(DBConfig::Language::GetString(cfg->CometitionDec));

    // Written out instead of calling SetRank, because here the chest also depends on whether the
    // place is rewarded at all.
    const bool onPodium = rank >= 1 && rank <= kPodiumPlaces;
    m_RankIcon->sceneObject()->SetActive(onPodium);
    if (onPodium) {
        UISprites::SetSprite(m_RankIcon, UISprites::kCompetitionAtlas, fmt::format("rank{}", rank));
    }
    if (onPodium || hasChest) {
        ShowChest(m_BoxIcon, onPodium ? rank : 0);
    }
    m_Rank->SetText(std::to_string(rank));
    ShowName(rankInfo->m_name, rankInfo->m_code);
    ShowHead(rankInfo->m_head, rankInfo->m_headBox);
    const bool isOwn = IsOwnCode(rankInfo->m_code);
    // This row marks the player's own entry by tinting the background, not by changing its sprite
    // as ShowOwnRow does.
    m_RankBg->SetColor(isOwn ? m_SelfColor : m_OtherColor);
    UISprites::SetSprite(m_ScoreBottomIcon, UISprites::kCompetitionAtlas, isOwn ? "bip2" : "bip3");

    NetCompetition& competitions = NetCompetition::sharedInstance();
    // The red point appears only on the player's own row, and only while the group has a reward to
    // collect.
    m_RedPoint->SetActive(isOwn && competitions.IsCanGetReward(cfg->Group) > 0);
    const List<Shared<Msg::Item>> preview =
        CommonUtils::ItemsOfPairs(DBConfig::Drop::GetView(GetRewardDrop(rank, rewardItems)));
    const int32_t group = cfg->Group;
    const int32_t competition = cfg->id;
    // Whether a reward waits is asked again at the tap, since that can change after the row was
    // filled. A waiting reward is requested; otherwise the tap shows the preview gathered above.
    // Only the two ids are captured, not the whole configuration row.
    UIExtension::OnClickSet(m_BtnReward, [this, group, competition, preview] {
        NetCompetition& net = NetCompetition::sharedInstance();
        if (net.IsCanGetReward(group) >= 1) {
            net.RequestCompetitionGetReward(competition);
        } else if (preview.Count() > 0) {
            CommonUtils::ShowRewardPreview(m_BtnReward->transform(), preview);
        }
    });
}

ENGINE_REGISTER(CompetitionRankItem1)
{
    ENGINE_FIELDS(m_RankBg, m_HeadIcon, m_HeadFrame, m_PlayerName, m_Scroe, m_ScroeBg, m_SelfColor, m_OtherColor,
                  m_RankIcon, m_Rank, m_Start, m_End, m_Role);
}

// Gives the place on the track as a share of the highest score: 30 of 120 is 0.25. The casts come
// before the division, as whole numbers would give 0 for every score below the highest. The share
// is not clamped, so maxValue has to be the highest value of the list.
float CompetitionRankItem1::TrackShare(int32_t value, int32_t maxValue)
{
    // Every score of a list of zeros stands at the start.
    return maxValue > 0 ? static_cast<float>(value) / static_cast<float>(maxValue) : 0.0F;
}

// A marker move still waiting is dropped with the row, so it does not run on a disabled one.
void CompetitionRankItem1::OnDisabled()
{
    DeferredActionQueue::Cancel(m_moveId);
    m_moveId = {};
}

void CompetitionRankItem1::SetRankData(const Msg::CompetitionRankInfo& rankInfo, int32_t rank, int32_t maxValue)
{
    m_Scroe->SetText(std::to_string(rankInfo.m_value));
    const bool onPodium = rank >= 1 && rank <= kPodiumPlaces;
    m_RankIcon->sceneObject()->SetActive(onPodium);
    if (onPodium) {
        UISprites::SetSprite(m_RankIcon, UISprites::kCompetitionAtlas, fmt::format("rank{}", rank));
    }
    m_Rank->SetText(onPodium ? std::to_string(rank) : std::string());
    ShowName(rankInfo.m_name, rankInfo.m_code);
    ShowHead(rankInfo.m_head, rankInfo.m_headBox);
    const bool isOwn = IsOwnCode(rankInfo.m_code);
    m_ScroeBg->SetColor(isOwn ? m_SelfColor : m_OtherColor);
    m_RankBg->SetColor(isOwn ? m_SelfColor : m_OtherColor);

    // The ends of the track are placed by the layout, which settles after this frame.
    const float share = TrackShare(rankInfo.m_value, maxValue);
    // A row filled twice in quick succession would otherwise have two moves waiting, and the
    // marker could end at the share of the earlier entry.
    DeferredActionQueue::Cancel(m_moveId);
    m_moveId = DeferredActionQueue::PostSmoothAction(
        this,
        [this, share] {
            // The action is running, so its id no longer names anything that could be cancelled.
            m_moveId = {};
            const Vector3 start = m_Start->position();
            const Vector3 end = m_End->position();
            // Only x runs along the track: from 100 to 500, a share of 0.25 puts the marker at
            // 200. The height is that of m_Start, so a difference in height between the two ends
            // has no effect.
            m_Role->SetPosition({start.x + (end.x - start.x) * share, start.y, 0});
            return true;
        },
        kMarkerDelay, DeferredActionQueue::kDefaultMaxDelay, UpdateType::LateUpdate);
}

// -- The tower -------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(TowerRankItem)
{
    ENGINE_FIELDS(m_RankBg, m_HeadIcon, m_HeadFrame, m_PlayerName, m_Scroe, m_ScroeDes, m_Rank, m_RankIcon);
}

// The tower's row binds neither chest nor reward button, so it looks up no drop. The caption
// beside the score is optional.
void TowerRankItem::SetRankData(const Msg::TowerRankInfo& rankInfo, int32_t rank)
{
    m_Scroe->SetText(std::to_string(rankInfo.m_value));
    // What the score counts, beside it: one floor, or floors.
    if (m_ScroeDes) {
        m_ScroeDes->SetText(DBConfig::Language::GetString(rankInfo.m_value == 1 ? kTextScoreFloor : kTextScoreFloors));
    }
    const bool onPodium = rank >= 1 && rank <= kPodiumPlaces;
    m_RankIcon->sceneObject()->SetActive(onPodium);
    if (onPodium) {
        UISprites::SetSprite(m_RankIcon, UISprites::kCompetitionAtlas, fmt::format("rank{}", rank));
    }
    m_Rank->SetText(std::to_string(rank));
    ShowName(rankInfo.m_name, rankInfo.m_code);
    ShowHead(rankInfo.m_head, rankInfo.m_headBox);
    ShowOwnRow(IsOwnCode(rankInfo.m_code));
}

} // namespace TansyGame
