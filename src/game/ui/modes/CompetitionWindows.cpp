/*
 * Shows competitions to the player, from signing up through the race to claiming a reward, along
 * with a separate ranking page for the war game. Signing up closes its window and opens the one
 * named in the competition's row, passing the competition's id as argument 0. Both ranking windows
 * take that id in a shared base, which looks up the row and the live record, subscribes to
 * signals, then asks for a ranking or replays the stored one into the OnCompetitionRank of the
 * derived window. Server time decides whether the race or the reward phase is counted down. A
 * countdown runs on a timer whose handle the window keeps and cancels on closing.
 */
#include "game/ui/modes/CompetitionWindows.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/activities/NetCompetition.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetWarGame.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/CompetitionMessages.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/WarGameMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/CompetitionSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Competition.h"
#include "game/tables/CompetitionReward.h"
#include "game/tables/CompetitionType.h"
#include "game/tables/MainMaps.h"
#include "game/tables/economy/Drop.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/LoopList.h"
#include "game/ui/widgets/UIValues.h"
#include "game/ui/widgets/modes/RankItems.h"
#include "kit/base/data/Dataset.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/services/Timer.h"

#include <algorithm>

namespace TansyGame {

namespace {

constexpr int32_t kTextWarRanking = 1000503;
constexpr int32_t kTextWarRankingDesc = 1000515;
constexpr int32_t kTextRewardTime = 1000381;
constexpr int32_t kTextNothingToClaim = 1000382;
// Both ends belong to the range: ShowTarget treats types 100 and 199 as stage competitions, 99 and
// 200 as ones with a fixed text.
constexpr int32_t kStageTypesFrom = 100;
constexpr int32_t kStageTypesTo = 199;
// Compared with WindowSub in CompetitionWindow1. It governs both the line with the player's place
// and the award box beside it.
constexpr int32_t kShowsOwnRank = 2;
// Sizes the box and red point arrays of CompetitionWindow2 and is the least number of reward rows
// it accepts, so it has to change together with the fields listed in those arrays.
constexpr int32_t kRankAwardBoxes = 3;
constexpr std::string_view kBoxAtlas = "@UIMain";

/// The index of the player's entry, or -1.
template <class Entries>
int32_t OwnIndex(const Entries& entries)
{
    // Entries are taken to stand in ranking order, so callers turn the index into a place by
    // adding 1: index 0 is first place.
    const int32_t code = UIValues::PlayerCode();
    for (int32_t i = 0; i < entries.Count(); ++i) {
        if (entries[i]->m_code == code) {
            return i;
        }
    }
    return -1;
}

/// The last rewarded place: the last rank of the last row.
int32_t RewardedPlaces(OrvenKit::TArrayView2D<int32_t> rows)
{
    if (rows.Length() == 0) {
        return 0;
    }
    // Rows must run in ascending order of place, with the last place of a row as its second
    // number. Rows starting {1, 1}, {2, 3} and {4, 10} give 10; a last row with fewer than two
    // numbers gives 0.
    const OrvenKit::TArrayView<int32_t> last = rows[rows.Length() - 1];
    return last.Length() >= 2 ? last[1] : 0;
}

/// Counts seconds down on real time, each second, from `seconds`; `show` is given what is left, never below 0.
HandleRef<Timer> CountDown(Ref<Behaviour> owner, float seconds, std::function<void(float left)> show)
{
    // The remaining time sits on the heap because it has to outlive this call and keep its value
    // from one tick to the next.
    auto left = std::make_shared<float>(seconds);
    // Shows the starting value at once instead of a second later. It runs before the caller has
    // the timer's handle, so a `show` that closes its window should not be started with 0 seconds.
    show(*left);
    // Nothing in the callback ends the timer at zero: from 2 seconds `show` gets 2, 1, 0 and then
    // 0 again on later ticks, until the holder of the handle cancels it.
    return Timer::Register(1,
                           {owner,
                            [left, show](Timer& timer) {
                                *left -= timer.duration();
                                show(std::max(*left, 0.0F));
                            }},
                           {}, true, true, owner);
}

} // namespace

// -- The sign-up -----------------------------------------------------------------------------------------------------

ENGINE_REGISTER(CompetitionSignUpWindow)
{
    ENGINE_FIELDS(m_BtnSignUp, m_CompetitionName, m_CompetitionName1, m_Desc, m_TimeLeft, m_RewardList);
}

// The button and the signal are wired before the row is looked up, so they are in place even if
// the id has no row; the texts, countdown and preview need the row.
void CompetitionSignUpWindow::OnBeforeOpen()
{
    UIWindow::OnBeforeOpen();
    m_Cid = GetArg<int32_t>(0);
    const int32_t cid = m_Cid;
    UIExtension::OnClickSet(m_BtnSignUp, [cid] { NetCompetition::sharedInstance().RequestCompetitionSignUp(cid); });
    WhileOpen(Sig().Competition.CompetitionSignUp.Subscribe(this, &CompetitionSignUpWindow::OnSignUp));
    const Row<DBConfig::Competition> row = DBConfig::Competition::Get(m_Cid);
    if (!row) {
        return;
    }
    m_Desc->SetTextById(row->JoinDec);
    m_CompetitionName->SetTextById(row->Name);
    m_CompetitionName1->SetTextById(row->Name);

    StopTimer();
    m_TimeLeft->SetText("");
    // With no time left the text stays empty and the window stays open. Starting a countdown from
    // 0 would call Close from inside this method, through the first call CountDown makes to its
    // callback.
    if (const int32_t seconds = NetCompetition::sharedInstance().GetCompetitionTime(row->Group); seconds > 0) {
        const Ref<UIText> text = m_TimeLeft;
        const Ref<CompetitionSignUpWindow> self = this;
        m_TimerRef = CountDown(this, static_cast<float>(seconds), [text, self](float left) {
            text->SetText(CommonUtils::GetShortTimeStr(static_cast<int32_t>(left)));
            if (left <= 0 && self) {
                self->Close();
            }
        });
    }

    List<Shared<Msg::Item>> preview;
    // The cells take item records while the table holds bare ids, so each id is wrapped in a
    // record with just the id set. The filling callback captures the list and so keeps the records
    // alive after this method returns.
    for (const int32_t item : row->Showitem) {
        auto record = MakeShared<Msg::Item>();
        record->m_cfgId = item;
        preview.Add(record);
    }
    if (preview.Count() > 0) {
        m_RewardList->SetListData<EquipItem>(
            preview.Count(), [preview](int32_t i, EquipItem& cell) { cell.SetData(preview[i], false); });
    }
}

void CompetitionSignUpWindow::OnBeforeClose()
{
    UIWindow::OnBeforeClose();
    StopTimer();
}

// Runs before a countdown starts as well as on closing, so a window opened again never has two
// timers writing to the same text. Emptying the handle keeps a later call from cancelling the old
// timer again.
void CompetitionSignUpWindow::StopTimer()
{
    Timer::Cancel(m_TimerRef);
    m_TimerRef = {};
}

void CompetitionSignUpWindow::OnSignUp()
{
    // Copied before Close, so that the rest of the method depends on no member of a window that is
    // already closing.
    const int32_t cid = m_Cid;
    Close();
    const Row<DBConfig::Competition> row = DBConfig::Competition::Get(cid);
    if (!row) {
        return;
    }
    // The row names the window that belongs to the competition; a name without a window id opens
    // nothing. The id goes along as argument 0, which CompetitionWindowBase::OnBeforeOpen reads.
    if (const Ref<WindowID> id = WindowIDsStaticCache::GetID(row->WindowName)) {
        WindowIDsStaticCache::TryGetOrOpenWindow(id, {SValue::Ctor(cid)});
    }
}

// -- The common ranking ----------------------------------------------------------------------------------------------

ENGINE_REGISTER(CommonRankWindow)
{
    ENGINE_FIELDS(m_RankList, m_Desc, m_TxtName, m_TxtName1, m_BannerIcon, m_BoxIcon, m_MyRankNode, m_TxtMyRank,
                  m_RankAwardNode, m_NullRank);
}

void CommonRankWindow::OnBeforeOpen()
{
    UIWindow::OnBeforeOpen();
    if (static_cast<RankType>(GetArg<int32_t>(0)) == RankType::WarGame) {
        ShowWarGame();
    }
}

void CommonRankWindow::ShowWarGame()
{
    NetWarGame& warGame = NetWarGame::sharedInstance();
    // The rank group given to the rows comes from the player's current main stage, so without that
    // stage's row the page closes before anything is filled.
    const Row<DBConfig::MainMaps> stage = DBConfig::MainMaps::Get(warGame.mainStageId());
    if (!stage) {
        Close();
        return;
    }
    const Shared<NetWarGame::Ranks> ranks = warGame.GetWarRankData();
    // A missing ranking counts as 0 rows, which keeps the row callback below from ever
    // dereferencing a null list.
    const int32_t count = ranks ? ranks->Count() : 0;
    m_NullRank->SetActive(!ranks);
    m_TxtName->SetTextById(kTextWarRanking);
    m_TxtName1->SetTextById(kTextWarRanking);
    m_Desc->SetTextById(kTextWarRankingDesc);
    m_BoxIcon->sceneObject()->SetActive(false);
    m_MyRankNode->SetActive(true);
    m_RankAwardNode->SetActive(false);
    if (!ranks) {
        m_TxtMyRank->SetTextById(UITexts::kUnranked);
    } else if (const int32_t own = OwnIndex(*ranks); own >= 0) {
        m_TxtMyRank->SetText(std::to_string(own + 1));
    }
    const int32_t group = stage->RankGroup;
    m_RankList->SetListData(count, [ranks, group](int32_t i, Ref<Transform> row) {
        if (const Ref<CommonRankItem> item = row->GetComponent<CommonRankItem>()) {
            item->SetWarGameRankInfo(*(*ranks)[i], i + 1, group);
        }
    });
}

// -- What the competition windows share ------------------------------------------------------------------------------

ENGINE_REGISTER(CompetitionWindowBase) {}

// Looked up on each call instead of being kept as a member. Null is a possible result, so code
// that can run long after opening has to test for it.
const Msg::CompetitionInfo* CompetitionWindowBase::info() const
{
    return NetCompetition::sharedInstance().GetCompetitionInfo(m_cid);
}

// Gives 0 until OnBeforeOpen has found the competition's row, and stays 0 if there is none.
int32_t CompetitionWindowBase::group() const
{
    return m_CompetitionCfg ? m_CompetitionCfg->Group : 0;
}

std::optional<OrvenKit::TArrayView2D<int32_t>> CompetitionWindowBase::RewardRows() const
{
    const Msg::CompetitionInfo* record = info();
    if (!m_CompetitionCfg || record == nullptr) {
        return std::nullopt;
    }
    for (const Row<DBConfig::CompetitionReward> reward : DBConfig::CompetitionReward::All()) {
        // Two keys have to agree: the reward group from the competition's row and the rank group
        // from the live record. The first row matching both wins; without one the caller gets
        // nullopt, which is distinct from an empty set of rewards.
        if (reward->RewardGroup == m_CompetitionCfg->RewardGroup && reward->RankGroup == record->m_rankGroup) {
            return reward->Reward;
        }
    }
    return std::nullopt;
}

void CompetitionWindowBase::OnBeforeOpen()
{
    UIWindow::OnBeforeOpen();
    m_cid = GetArg<int32_t>(0);
    // The id and row are set before the test below because info(), group() and the derived windows
    // read them. When the test fails, nothing is subscribed and no timer starts.
    m_CompetitionCfg = DBConfig::Competition::Get(m_cid);
    const Msg::CompetitionInfo* record = info();
    if (m_cid == 0 || record == nullptr || !m_CompetitionCfg) {
        return;
    }
    const Row<DBConfig::Competition> row = m_CompetitionCfg;
    CommonUtils::SetSpriteByConfigPath(m_BannerIcon, row->Banner);
    const int32_t helpTitle = row->HelpTitle;
    const int32_t helpText = row->HelpDec;
    UIExtension::OnClickSet(m_BtnHelp, [helpTitle, helpText] { CommonUtils::OpenHelpWindow(helpTitle, helpText); });
    ShowTarget();

    const int32_t cfgId = record->m_cfgId;
    // The signal carries the id of whichever competition was removed, so it is compared with the
    // one on show before closing.
    WhileOpen(Sig().Competition.CompetitionRemove.Subscribe(this, [this, cfgId](int32_t removed) {
        if (removed == cfgId) {
            Close();
        }
    }));
    WhileOpen(Sig().Competition.CompetitionRank.Subscribe(this, &CompetitionWindowBase::OnCompetitionRank));
    WhileOpen(Sig().Competition.CompetitionGetReward.Subscribe(this, [this] { Close(); }));

    NetCompetition& competitions = NetCompetition::sharedInstance();
    const int32_t* last = competitions.lastGetRankInfoTimes().Find(cfgId);
    // Limits how often the server is asked. A competition never asked about counts as asked at
    // time 0, so its first opening sends a request, whose answer arrives through the signal
    // subscribed above. Within the interval, its exact end included, the stored ranking is
    // replayed directly, which means OnCompetitionRank can run before OnOpened.
    if (GameTime::GetServerTime(false) - (last != nullptr ? *last : 0) > NetCompetition::kRankRequestInterval) {
        competitions.RequestCompetitionRankInfo(cfgId);
    } else if (const Shared<Msg::G2U_CompetitionRankInfo>* ranking = competitions.rankInfos().Find(cfgId)) {
        OnCompetitionRank(**ranking);
    }
    m_TxtName->SetTextById(row->Name);
    m_TxtName1->SetTextById(row->Name);
    StartCountdown();
    // Reached only with both the row and the record present, so an override may use
    // m_CompetitionCfg without testing it.
    OnOpened();
}

void CompetitionWindowBase::ShowTarget()
{
    const Row<DBConfig::Competition> row = m_CompetitionCfg;
    if (row->Competitiontype < kStageTypesFrom || row->Competitiontype > kStageTypesTo) {
        m_TargetDesc->SetTextById(row->Dec);
        return;
    }
    std::vector<Row<DBConfig::MainMaps>> stages;
    for (const Row<DBConfig::MainMaps> stage : DBConfig::MainMaps::All()) {
        // Collects the stages of the record's rank group in table order. Reading info() unchecked
        // relies on the test OnBeforeOpen makes before calling this method.
        if (stage->RankGroup == info()->m_rankGroup) {
            stages.push_back(stage);
        }
    }
    // Only the ends of the range are named: stages A, B and C put A and C into the text, and a
    // single stage fills both places.
    if (!stages.empty()) {
        m_TargetDesc->SetText(
            DBConfig::Language::GetStringFormat(row->Dec, stages.front()->MapsTitle, stages.back()->MapsTitle));
    }
}

// Both phase lengths are measured from the beginning of the competition. With a begin time of
// 1000, ContinueTime 600 and EndTime 900, the time 1400 leaves 200 seconds of race, and 1700
// leaves 200 seconds of the reward phase.
void CompetitionWindowBase::StartCountdown()
{
    StopTimer();
    const Row<DBConfig::CompetitionType> phases = DBConfig::CompetitionType::Get(m_CompetitionCfg->Competitiontype);
    const Msg::CompetitionInfo* record = info();
    if (!phases) {
        return;
    }
    const int32_t now = GameTime::GetServerTime(false);
    const int32_t raceEnd = record->m_beginTime + phases->ContinueTime;
    const Ref<SceneObject> countdown = m_TimeLeft->transform()->parent()->sceneObject();
    if (now < raceEnd) {
        countdown->SetActive(true);
        const Ref<UIText> text = m_TimeLeft;
        m_TimerRef = CountDown(this, static_cast<float>(raceEnd - now), [text](float left) {
            text->SetText(CommonUtils::GetShortTimeStr(static_cast<int32_t>(left)));
        });
    } else if (NetCompetition::sharedInstance().IsRankRewardTime(group())) {
        // In the reward phase the remaining time is written into the target text, so the race's
        // own time display is hidden along with its parent node.
        countdown->SetActive(false);
        const Ref<UIText> text = m_TargetDesc;
        m_TimerRef =
            CountDown(this, static_cast<float>(record->m_beginTime + phases->EndTime - now), [text](float left) {
                text->SetText(DBConfig::Language::GetStringFormat(
                    kTextRewardTime, CommonUtils::GetShortTimeStr(static_cast<int32_t>(left))));
            });
    }
}

void CompetitionWindowBase::ShowNothingToClaim()
{
    NetCompetition& competitions = NetCompetition::sharedInstance();
    if (competitions.IsRankRewardTime(group()) && competitions.IsCanGetReward(group()) == 0) {
        // The reward countdown rewrites this same text every second, so it has to be cancelled
        // before the message is set.
        StopTimer();
        m_TargetDesc->SetTextById(kTextNothingToClaim);
    }
}

void CompetitionWindowBase::StopTimer()
{
    Timer::Cancel(m_TimerRef);
    m_TimerRef = {};
}

void CompetitionWindowBase::OnBeforeClose()
{
    UIWindow::OnBeforeClose();
    StopTimer();
    NetCompetition& competitions = NetCompetition::sharedInstance();
    // Closing during the reward phase with nothing to claim still sends a claim, which, as the log
    // line says, skips the wait for claiming. The row and record are tested again because
    // OnBeforeOpen may have returned early without them.
    if (m_CompetitionCfg && info() != nullptr && competitions.IsRankRewardTime(group()) &&
        competitions.IsCanGetReward(group()) == 0) {
        ULogFile::sharedInstance().Log("没有比拼奖励，自动发起领取空奖励,跳过领奖等待时间，cid:{0}", m_cid);
        competitions.RequestCompetitionGetReward(m_cid);
    }
}

// -- The ranking with its rewarded places ----------------------------------------------------------------------------

ENGINE_REGISTER(CompetitionWindow1)
{
    ENGINE_FIELDS(m_BtnHelp, m_BannerIcon, m_TxtName, m_TxtName1, m_TargetDesc, m_TimeLeft, m_RankList, m_MyRankNode,
                  m_TxtMyRank, m_RankAwardNode, m_BoxIcon, m_BtnRankAward);
}

void CompetitionWindow1::OnOpened()
{
    m_MyRankNode->SetActive(m_CompetitionCfg->WindowSub == kShowsOwnRank);
}

void CompetitionWindow1::OnCompetitionRank(const Msg::G2U_CompetitionRankInfo& message)
{
    // The signal is not tied to one competition, so rankings of others are dropped. An empty
    // ranking is dropped too and leaves the window as it was.
    if (message.m_cfgId != m_cid || message.m_list.Count() == 0) {
        return;
    }
    const std::optional<OrvenKit::TArrayView2D<int32_t>> rewards = RewardRows();
    if (!rewards) {
        const Msg::CompetitionInfo* record = info();
        ULogFile::sharedInstance().LogError("排行奖励异常：cid = {0},rank group :{1}", m_cid,
                                            record != nullptr ? record->m_rankGroup : 0);
        return;
    }
    m_RewardCount = RewardedPlaces(*rewards);
    const List<Shared<Msg::CompetitionRankInfo>> entries = message.m_list;
    if (const int32_t own = OwnIndex(entries); own >= 0) {
        // Kept as a member because ClickAward later needs the place to find the matching drop.
        m_MyRank = own + 1;
        m_TxtMyRank->SetText(std::to_string(m_MyRank));
        // The index counts from 0 and the rewarded places from 1, so `<` includes the last
        // rewarded place: with 10 places, index 9 shows the box and index 10 does not.
        m_RankAwardNode->SetActive(m_CompetitionCfg->WindowSub == kShowsOwnRank && own < m_RewardCount);
        // Podium places have an icon of their own at the index of the place; every later place
        // shares entry 0.
        UISprites::SetSprite(m_BoxIcon, kBoxAtlas, RankItemBase::BoxIcon[m_MyRank <= kPodiumPlaces ? m_MyRank : 0]);
        UIExtension::OnClickSet(m_BtnRankAward, {this, &CompetitionWindow1::ClickAward});
    }
    const int32_t count = entries.Count();
    const int32_t places = m_RewardCount;
    const Row<DBConfig::Competition> row = DBConfig::Competition::Get(message.m_cfgId);
    const OrvenKit::TArrayView2D<int32_t> rows = *rewards;
    // When more players are listed than rewarded, one extra row without an entry separates the two
    // groups. With 12 entries and 10 places there are 13 rows: 0 to 9 show places 1 to 10, row 10
    // is the separator, and rows 11 and 12 step back by one to show entries 10 and 11 as places 11
    // and 12. With 10 entries or fewer, no separator appears.
    m_RankList->SetListData(places < count ? count + 1 : count,
                            [entries, places, row, rows](int32_t j, Ref<Transform> cell) {
                                const Ref<CompetitionRankItem> item = cell->GetComponent<CompetitionRankItem>();
                                if (!item) {
                                    return;
                                }
                                if (j == places) {
                                    item->SetRankData(row, nullptr, 0, rows);
                                    return;
                                }
                                const int32_t index = j < places ? j : j - 1;
                                item->SetRankData(row, entries[index].get(), index + 1, rows);
                            });
    ShowNothingToClaim();
}

void CompetitionWindow1::ClickAward()
{
    NetCompetition& competitions = NetCompetition::sharedInstance();
    // One button serves two purposes: it claims when a reward can be had, and otherwise previews
    // the drop for the player's place. After a claim the base closes the window once
    // CompetitionGetReward is signalled.
    if (competitions.IsCanGetReward(group()) >= 1) {
        competitions.RequestCompetitionGetReward(m_cid);
        return;
    }
    const std::optional<OrvenKit::TArrayView2D<int32_t>> rewards = RewardRows();
    const int32_t drop = rewards ? CompetitionRankItem::GetRewardDrop(m_MyRank, *rewards) : 0;
    if (drop != 0) {
        CommonUtils::ShowRewardPreview(m_BtnRankAward->transform(),
                                       CommonUtils::ItemsOfPairs(DBConfig::Drop::GetView(drop)));
    }
}

// -- The race along tracks -------------------------------------------------------------------------------------------

ENGINE_REGISTER(CompetitionWindow2)
{
    ENGINE_FIELDS(m_BtnHelp, m_BannerIcon, m_TxtName, m_TxtName1, m_TargetDesc, m_TimeLeft, m_RankList, m_BtnRankAward1,
                  m_BtnRankAward2, m_BtnRankAward3, m_Redpoint1, m_Redpoint2, m_Redpoint3);
}

void CompetitionWindow2::OnOpened()
{
    const std::optional<OrvenKit::TArrayView2D<int32_t>> rows = NetCompetition::sharedInstance().GetRankReward(group());
    // Each box takes the reward row at its own index, so at least three rows are needed. With
    // fewer, the boxes get no click handler from here.
    if (!rows || rows->Length() < kRankAwardBoxes) {
        ULogFile::sharedInstance().Log("比拼奖励配置数量不够3,id = {0}", m_cid);
        return;
    }
    const Ref<Button> boxes[kRankAwardBoxes] = {m_BtnRankAward1, m_BtnRankAward2, m_BtnRankAward3};
    for (int32_t i = 0; i < kRankAwardBoxes; ++i) {
        SetRankReward(boxes[i], (*rows)[i]);
    }
}

void CompetitionWindow2::SetRankReward(Ref<Button> box, OrvenKit::TArrayView<int32_t> row)
{
    // The third number of a reward row is its drop; a shorter row gives 0, and a click then shows
    // no preview.
    const int32_t drop = row.Length() >= 3 ? row[2] : 0;
    const int32_t cid = m_cid;
    const int32_t competitionGroup = group();
    // Whether a reward can be claimed is asked at the click, not when the window opens, so a box
    // turns from preview to claim as the competition moves on. The handler captures plain values
    // and the box instead of the window.
    UIExtension::OnClickSet(box, [box, drop, cid, competitionGroup] {
        NetCompetition& competitions = NetCompetition::sharedInstance();
        if (competitions.IsCanGetReward(competitionGroup) < 1) {
            if (drop == 0) {
                return;
            }
            CommonUtils::ShowRewardPreview(box->transform(), CommonUtils::ItemsOfPairs(DBConfig::Drop::GetView(drop)));
            RedPointSystem::sharedInstance().BindRedPointPara(box->transform(), CondType::Competition1,
                                                              SValue::Ctor(0));
            return;
        }
        competitions.RequestCompetitionGetReward(cid);
        RedPointSystem::sharedInstance().BindRedPointPara(box->transform(), CondType::Competition1,
                                                          SValue::Ctor(competitionGroup));
    });
}

void CompetitionWindow2::OnCompetitionRank(const Msg::G2U_CompetitionRankInfo& message)
{
    if (message.m_cfgId != m_cid) {
        return;
    }
    const List<Shared<Msg::CompetitionRankInfo>> entries = message.m_list;
    // Starting at 1 means the rows never receive a top value of 0: values 30 and 12 give 30, while
    // an empty list or nothing but zeros gives 1.
    int32_t best = 1;
    for (const Shared<Msg::CompetitionRankInfo>& entry : entries) {
        best = std::max(best, entry->m_value);
    }
    if (!NetCompetition::sharedInstance().GetRankReward(group())) {
        const Msg::CompetitionInfo* record = info();
        ULogFile::sharedInstance().LogError("排行奖励异常：cid = {0},rank group :{1}", m_cid,
                                            record != nullptr ? record->m_rankGroup : 0);
        return;
    }
    m_RankList->SetListData<CompetitionRankItem1>(
        entries.Count(),
        [entries, best](int32_t j, CompetitionRankItem1& item) { item.SetRankData(*entries[j], j + 1, best); });
    const bool canClaim = NetCompetition::sharedInstance().IsCanGetReward(group()) >= 1;
    const Ref<SceneObject> dots[kRankAwardBoxes] = {m_Redpoint1, m_Redpoint2, m_Redpoint3};
    const int32_t code = UIValues::PlayerCode();
    for (int32_t j = 0; j < kRankAwardBoxes; ++j) {
        // At most the dot of the player's own place lights up: a player in second place with a
        // claimable reward lights the second. The count is tested before the entry is read, since
        // fewer than three players may be listed.
        dots[j]->SetActive(canClaim && j < entries.Count() && entries[j]->m_code == code);
    }
    ShowNothingToClaim();
}

} // namespace TansyGame
