/*
 * Lists the challenge stages by chapter, shows how each one stands, claims the rewards of cleared
 * ones and starts their battles. StageChallengeWindow asks NetStageChallenge for the current state
 * when enabled, and on RefreshChallengeInfo it groups the table's rows by GroupId and fills the
 * list. Each chapter cell passes its shared list on to one StageChallengeInfo per stage, which
 * needs the whole chapter to look at the stage before its own. A click there claims, explains the
 * lock, or opens StageChallengeDetailWindow with the stage's row as its argument.
 */
#include "game/ui/modes/StageChallengeWindows.h"

#include "engine/ui/scrolling/RecyclingScrollView.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/CommonUtilsBattle.h"
#include "game/features/stages/NetStageChallenge.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointBadges.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/StageMessages.h"
#include "game/signals/ChallengeStageSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/ChallengeMaps.h"
#include "game/tables/MainMaps.h"
#include "game/tables/MapsEffect.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/TopResWindow.h"
#include "game/ui/widgets/LoopList.h"
#include "game/ui/widgets/UIValues.h"

#include <algorithm>
#include <array>

namespace TansyGame {

namespace {

// Only the room reserved for a chapter's list when it is made; nothing else here counts on it.
constexpr int32_t kStagesOfChapter = 3;
/// "Beat {0} first": the stage before it in its chapter, and "Clear {0} first": the campaign's stage that opens it.
constexpr int32_t kTextBeatFirst = 3521008;
// Both texts take the name of the stage in question as their {0}.
constexpr int32_t kTextClearFirst = 3521009;

using UIExtension::Show;

} // namespace

ENGINE_REGISTER(ChallengeRootWindow) {}

// A stage of a chapter.

ENGINE_REGISTER(StageChallengeInfo)
{
    ENGINE_FIELDS(m_StageIcon, m_DiffIcon, m_Mask, m_UnlockTips, m_CanReceive, m_Received, m_BtnChapter);
    // A layout may do without the reward list, so SetData tests it before use.
    ENGINE_OPTIONAL_FIELDS(m_AwardList);
}

bool StageChallengeInfo::IsUnlocked(const OrvenKit::List<Row<DBConfig::ChallengeMaps>>& chapter,
                                    const DBConfig::ChallengeMaps& stage)
{
    // The campaign comes first: until it has cleared the stage with id MainId, even a chapter's
    // first stage stays shut.
    if (UIValues::FinishedStage() < stage.MainId) {
        return false;
    }
    if (stage.Order == 1) {
        return true;
    }
    // The chapter's stages are listed in their order, so the one before this is at its order less two.
    const int32_t before = std::max(stage.Order - 2, 0);
    // A chapter too short to hold the stage before counts as locked.
    return before < chapter.Count() && NetStageChallenge::sharedInstance().IsFinished(chapter[before]->id);
}

std::string StageChallengeInfo::LockReason(const OrvenKit::List<Row<DBConfig::ChallengeMaps>>& chapter,
                                           const DBConfig::ChallengeMaps& stage)
{
    const int32_t before = std::max(stage.Order - 2, 0);
    // Tested ahead of the campaign, the other way round from IsUnlocked. When both are unmet, the
    // player is told of the stage before in the chapter.
    if (stage.Order != 1 && before < chapter.Count() &&
        !NetStageChallenge::sharedInstance().IsFinished(chapter[before]->id)) {
        return DBConfig::Language::GetStringFormat(kTextBeatFirst,
                                                   DBConfig::Language::GetString(chapter[before]->Name));
    }
    if (UIValues::FinishedStage() < stage.MainId) {
        const Row<DBConfig::MainMaps> opener = DBConfig::MainMaps::Get(stage.MainId);
        return DBConfig::Language::GetStringFormat(kTextClearFirst,
                                                   opener ? DBConfig::Language::GetString(opener->Name) : "");
    }
    // Empty when neither reason holds, so callers ask only for a stage they know is locked.
    return {};
}

void StageChallengeInfo::OnCreate()
{
    UIExtension::OnClickSet(m_BtnChapter, {this, &StageChallengeInfo::OnClick});
}

// The chapter must be set and hold the index. The cell keeps both the list and the row, since
// OnClick needs them to work out the lock again.
void StageChallengeInfo::SetData(ChallengeChapter chapter, int32_t index)
{
    m_MapList = std::move(chapter);
    m_CurMap = (*m_MapList)[index];
    const DBConfig::ChallengeMaps& stage = *m_CurMap;
    // The picture follows the place in the list, not the stage's Order: index 0 takes difficulty1.
    UISprites::SetSprite(m_DiffIcon, "@StageChallenge", "difficulty" + std::to_string(index + 1));
    OrvenKit::List<Shared<Msg::Item>> rewards;
    // Either slot may be empty; an item without a count is left out too.
    if (stage.Item1 > 0 && stage.Item1Num > 0) {
        rewards.Add(CommonUtils::MakeItem(stage.Item1, stage.Item1Num));
    }
    if (stage.Item2 > 0 && stage.Item2Num > 0) {
        rewards.Add(CommonUtils::MakeItem(stage.Item2, stage.Item2Num));
    }
    if (m_AwardList) {
        m_AwardList->SetItemListData(rewards);
    }
    CommonUtils::SetSpriteByConfigPath(m_StageIcon, stage.Icon);
    RedPointBadges::Bind(m_CanReceive->transform(), CondType::StageChallengeAward, OrvenKit::SValue::Ctor(m_CurMap));
    const NetStageChallenge& challenges = NetStageChallenge::sharedInstance();
    const bool finished = challenges.IsFinished(stage.id);
    const bool received = challenges.IsReceived(stage.id);
    // A cleared stage never counts as locked, even if the rules of IsUnlocked no longer hold for
    // it.
    const bool locked = !finished && !IsUnlocked(*m_MapList, stage);
    // The mask covers a cleared stage as well as a locked one; only a stage open to play is shown
    // without it.
    Show(m_Mask, finished || locked);
    Show(m_UnlockTips->sceneObject(), locked);
    if (locked) {
        m_UnlockTips->SetText(LockReason(*m_MapList, stage));
    }
    // At most one of these two shows. Each mark is set in both directions, so a cell given another
    // stage keeps nothing of the last one.
    Show(m_CanReceive, finished && !received);
    Show(m_Received, finished && received);
}

// Reads the state anew at each press, as it may have changed since SetData drew the cell. The
// order matters: received comes before finished, or a reward already taken would be asked for
// again, and finished comes before the lock, or a cleared stage could be turned away.
void StageChallengeInfo::OnClick()
{
    if (!m_CurMap) {
        return;
    }
    NetStageChallenge& challenges = NetStageChallenge::sharedInstance();
    const int32_t id = m_CurMap->id;
    if (challenges.IsReceived(id)) {
        return;
    }
    if (challenges.IsFinished(id)) {
        challenges.ReqStageChallengeReward(id);
        return;
    }
    if (!IsUnlocked(*m_MapList, *m_CurMap)) {
        // A locked stage says what opens it.
        CommonUtils::ShowTips(LockReason(*m_MapList, *m_CurMap));
        return;
    }
    // The row travels as argument 0, which the details window reads back in OnBeforeOpen.
    CommonUtils::GetWindowManager()->Open(WindowIDsStatic::ChallengeStageDetailWindow(), m_CurMap);
}

// A chapter.

ENGINE_REGISTER(StageChallengeChapterInfo)
{
    ENGINE_FIELDS(m_ChapterTitle, m_StageList);
}

void StageChallengeChapterInfo::SetData(ChallengeChapter chapter)
{
    // The title comes from the first stage, so a missing or empty chapter leaves the cell
    // untouched.
    if (!chapter || chapter->Count() == 0) {
        return;
    }
    m_ChapterTitle->SetTextById((*chapter)[0]->Name);
    // The callback holds the chapter's shared list itself, so the stages stay valid after Group
    // clears its dictionary.
    m_StageList->SetListData<StageChallengeInfo>(
        chapter->Count(), [chapter](int32_t i, StageChallengeInfo& cell) { cell.SetData(chapter, i); });
}

// The list of chapters.

ENGINE_REGISTER(StageChallengeWindow)
{
    ENGINE_FIELDS(m_LoopList, m_LoopScroll);
}

void StageChallengeWindow::OnEnabled()
{
    NetStageChallenge& challenges = NetStageChallenge::sharedInstance();
    // Forgets the stage last played, so the next fill goes to the first unfinished one unless the
    // id is set again before it.
    challenges.challengeStageId = 0;
    challenges.ReqStageChallengeInfo();
    Sig().Player.SetTopRes.Raise(OrvenKit::TArrayView<int32_t>(ResCoin::kLobbyCoins));
}

void StageChallengeWindow::OnBeforeOpen()
{
    // The answer to the request comes with a later frame.
    WhileOpen(Sig().ChallengeStage.RefreshChallengeInfo.Subscribe(this, &StageChallengeWindow::Refresh));
}

void StageChallengeWindow::Refresh()
{
    // The chapters depend only on the table and the campaign's progress, so they are regrouped
    // just when that changes. Clears and claims alter no group and need only the refill below.
    if (const int32_t finished = UIValues::FinishedStage(); finished != oldFinishedStageId) {
        Group(finished);
        oldFinishedStageId = finished;
    }
    FillList();
}

void StageChallengeWindow::Group(int32_t finishedStage)
{
    // The two are cleared and filled together: each id in the list must have its chapter in the
    // dictionary, as FillList looks up every one and reads through it.
    m_ChallengeMapsDic.Clear();
    m_AllStageGroupIds.Clear();
    for (const Row<DBConfig::ChallengeMaps>& stage : DBConfig::ChallengeMaps::All()) {
        // IsUnlocked finds the stage before by its place, so the stages left out here need to be
        // the last of their chapter.
        if (stage->MainId > finishedStage) {
            continue;
        }
        ChallengeChapter* chapter = m_ChallengeMapsDic.Find(stage->GroupId);
        if (!chapter) {
            auto stages = Engine::MakeShared<OrvenKit::List<Row<DBConfig::ChallengeMaps>>>();
            stages->reserve(kStagesOfChapter);
            m_ChallengeMapsDic.Add(stage->GroupId, stages);
            // Keeps the chapters in the order they first appear in the table, which is the order
            // the list shows.
            m_AllStageGroupIds.Add(stage->GroupId);
            chapter = m_ChallengeMapsDic.Find(stage->GroupId);
        }
        (*chapter)->Add(stage);
    }
    // Before the campaign reaches any, the first chapter shows what is to come, each stage locked with what opens it,
    // so that the window is never a title over nothing.
    if (m_AllStageGroupIds.Count() == 0) {
        const OrvenKit::List<Row<DBConfig::ChallengeMaps>> rows = DBConfig::ChallengeMaps::All();
        if (rows.Count() == 0) {
            return;
        }
        const int32_t group = rows[0]->GroupId;
        auto stages = Engine::MakeShared<OrvenKit::List<Row<DBConfig::ChallengeMaps>>>();
        for (const Row<DBConfig::ChallengeMaps>& stage : rows) {
            // Taken whatever its MainId, unlike above, since here the campaign has reached none of
            // them.
            if (stage->GroupId == group) {
                stages->Add(stage);
            }
        }
        m_ChallengeMapsDic.Add(group, stages);
        m_AllStageGroupIds.Add(group);
    }
}

void StageChallengeWindow::FillList()
{
    m_LoopList->SetListData(
        m_AllStageGroupIds.Count(),
        [this](int32_t i, Ref<Transform> cell) {
            if (const Ref<StageChallengeChapterInfo> info = cell->GetComponent<StageChallengeChapterInfo>()) {
                // Looked up when a cell is filled, so a cell that scrolls into view later gets the
                // groups as they are then.
                info->SetData(m_ChallengeMapsDic.GetValueOrDefault(m_AllStageGroupIds[i]));
            }
        },
        0);
    const NetStageChallenge& challenges = NetStageChallenge::sharedInstance();
    const int32_t played = challenges.challengeStageId;
    for (int32_t i = 0; i < m_AllStageGroupIds.Count(); ++i) {
        for (const Row<DBConfig::ChallengeMaps>& stage : *m_ChallengeMapsDic.GetValueOrDefault(m_AllStageGroupIds[i])) {
            // Cleared is not enough: a stage whose reward still waits also stops the search, so
            // the list goes to its chapter.
            const bool isDone = challenges.IsFinished(stage->id) && challenges.IsReceived(stage->id);
            // With no stage played, the first that is not done matches; otherwise only the played
            // one does. If nothing matches, the list stays at the start.
            if (played < 1 ? !isDone : stage->id == played) {
                // The target i is the chapter's place in the list, not the stage's.
                m_LoopScroll->ScrollToCellWithinTime(i, 0);
                return;
            }
        }
    }
}

// A stage's details.

ENGINE_REGISTER(StageChallengeDetailWindow)
{
    ENGINE_FIELDS(m_Title, m_AwardsList, m_EffectList, m_BtnChallenge);
}

void StageChallengeDetailWindow::OnAwake()
{
    UIExtension::OnClickSet(m_BtnChallenge, {this, &StageChallengeDetailWindow::Challenge});
}

void StageChallengeDetailWindow::OnBeforeOpen()
{
    m_SelectedMap = GetArg<Row<DBConfig::ChallengeMaps>>(0);
    // Opened without a row, the window stays blank and Challenge does nothing.
    if (!m_SelectedMap) {
        return;
    }
    const DBConfig::ChallengeMaps& stage = *m_SelectedMap;
    m_Title->SetTextById(stage.Name);
    // Here a reward is shown for its item, whatever its count.
    OrvenKit::List<Shared<Msg::Item>> rewards;
    if (stage.Item1 > 0) {
        rewards.Add(CommonUtils::MakeItem(stage.Item1, stage.Item1Num));
    }
    if (stage.Item2 > 0) {
        rewards.Add(CommonUtils::MakeItem(stage.Item2, stage.Item2Num));
    }
    m_AwardsList->SetItemListData(rewards);
    const OrvenKit::TArrayView<int32_t> effects = stage.MapsEffect;
    m_EffectList->SetListData(effects.Length(), [effects](int32_t i, Ref<Transform> cell) {
        const Row<DBConfig::MapsEffect> effect = DBConfig::MapsEffect::Get(effects[i]);
        if (!effect || cell->childCount() == 0) {
            return;
        }
        // The layout nests the texts: the cell's first child holds the effect's name, and that
        // node's own first child its description, which a layout may omit.
        const Ref<Transform> name = cell->child(0);
        name->GetComponent<UIText>()->SetTextById(effect->Name);
        if (name->childCount() > 0) {
            name->child(0)->GetComponent<UIText>()->SetTextById(effect->Des);
        }
    });
}

void StageChallengeDetailWindow::OnDispose()
{
    if (m_BtnChallenge) {
        m_BtnChallenge->onClick.Clear();
    }
}

void StageChallengeDetailWindow::Challenge()
{
    if (!m_SelectedMap) {
        return;
    }
    // The id is copied so that the callback needs neither the window nor its row when the battle
    // begins.
    const int32_t id = m_SelectedMap->id;
    CommonUtils::StartBattle(BattleArgs::Type::Challenge,
                             Delegate<>([id] { NetStageChallenge::sharedInstance().ReqStageChallengeBegin(id); }));
}

} // namespace TansyGame
