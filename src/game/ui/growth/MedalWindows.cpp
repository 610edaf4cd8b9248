/*
 * Draws the player's medal from NetMedal, first as a summary on a host page and then as an upgrade
 * window. Both are redrawn by the MedalRefresh signal and read NetMedal and the Medal table again
 * each time, so little is kept here. The window remembers just the level it last drew, to tell a
 * level gained from other changes. An upgrade is checked locally and then requested; the new state
 * is drawn when the signal comes back.
 */
#include "game/ui/growth/MedalWindows.h"

#include "engine/ui/controls/Slider.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointBadges.h"
#include "game/net/messages/ClaimedProgress.h"
#include "game/signals/MedalSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Cond.h"
#include "game/tables/Medal.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/framework/UIEffects.h"
#include "game/ui/tasks/TaskItem.h"
#include "game/ui/widgets/BtnCost.h"
#include "game/ui/widgets/growth/MasterWidgets.h"

#include <algorithm>

namespace TansyGame {

namespace {

constexpr int32_t kTextMedalLv = 1700035;
constexpr int32_t kTextTasksLeft = 1000651;
constexpr int32_t kTextUnderway = 1000668;
constexpr int32_t kTextDone = 1000111;

/// The condition and the reward of task `index` (from 0) of a level.
struct MedalTask {
    int32_t cond = 0;
    int32_t item = 0;
    int32_t num = 0;
};

// Reads the three slots in order and stops at the first without a condition: conditions 5, 0, 7
// give one task, not two. The position in the result therefore equals the slot number, which the
// window relies on when it asks NetMedal for the progress of the same index.
std::vector<MedalTask> TasksOf(const DBConfig::Medal& row)
{
    std::vector<MedalTask> tasks;
    for (const MedalTask& task :
         {MedalTask{row.Cond1Id, row.Item1, row.Item1Num}, MedalTask{row.Cond2Id, row.Item2, row.Item2Num},
          MedalTask{row.Cond3Id, row.Item3, row.Item3Num}}) {
        if (task.cond <= 0) {
            break;
        }
        tasks.push_back(task);
    }
    return tasks;
}

} // namespace

ENGINE_REGISTER(MedalRoot)
{
    ENGINE_FIELDS(m_BtnOpenMedal, m_MedalIcon, m_MedalLevel, m_StarList, m_TaskSlder);
}

void MedalRoot::OnCreate()
{
    UIExtension::OnClickSet(m_BtnOpenMedal, [] {
        if (const Ref<WindowsManager> manager = CommonUtils::GetWindowManager()) {
            manager->Open(WindowIDsStatic::MedalUpGradeWindow());
        }
    });
}

void MedalRoot::OnEnabled()
{
    // Drawn once by hand, because the subscription below only brings later changes.
    Refresh();
    WhileEnabled(Sig().Medal.MedalRefresh.Subscribe(this, &MedalRoot::Refresh));
}

void MedalRoot::Refresh()
{
    const NetMedal& medal = NetMedal::sharedInstance();
    const int32_t current = medal.GetLevel().first;
    // Level 0 has no row of its own to show, so it borrows the picture of level 1, while the text
    // still says 0 and no stars are listed.
    const Row<DBConfig::Medal> row = DBConfig::Medal::Get(std::max(current, 1));
    if (row) {
        CommonUtils::SetSpriteByConfigPath(m_MedalIcon, row->Bg);
    }
    m_MedalLevel->SetText(DBConfig::Language::GetStringFormat(kTextMedalLv, current));
    const int32_t stars = row && current > 0 ? row->Stars : 0;
    m_StarList->SetListData(stars, [](int32_t, Ref<Transform>) {});
    const OrvenKit::List<int32_t>& progress = medal.taskCondProgress();
    const auto claimed = std::ranges::count(progress, Msg::kClaimedProgress);
    // The casts keep the fraction: 2 of 3 claimed gives about 0.67, where whole numbers would give
    // 0 until the last one.
    m_TaskSlder->SetValueSilently(static_cast<float>(claimed) / static_cast<float>(progress.Count()));
}

ENGINE_REGISTER(MedalUpGradeWindow)
{
    ENGINE_FIELDS(m_MedalFrom, m_MedalTo, m_LvIconList, m_TaskList, m_CostList, m_BtnUpGrade);
}

void MedalUpGradeWindow::OnBeforeOpen()
{
    WhileOpen(Sig().Medal.MedalRefresh.Subscribe(this, [this] {
        // Must be compared before Show(), which overwrites lastLv. Going from 3 to 4 plays the
        // effect; a refresh at the same level only redraws.
        if (NetMedal::sharedInstance().GetLevel().first > lastLv) {
            PlayUIEffect(vfxPlayer(), "UI/up4_medal_break", transform());
        }
        Show();
    }));
    Show();
}

void MedalUpGradeWindow::Show()
{
    const NetMedal& medal = NetMedal::sharedInstance();
    const auto [current, next] = medal.GetLevel();
    lastLv = current;
    const Row<DBConfig::Medal> from = DBConfig::Medal::Get(current);
    const Row<DBConfig::Medal> to = DBConfig::Medal::Get(next);
    if (!to) {
        return;
    }
    // At level 0 there is no current medal, so the left side gets the next level's row, with true
    // instead of the false used for a level already reached.
    if (current == 0) {
        m_MedalFrom->SetData(to, true);
    } else if (from) {
        m_MedalFrom->SetData(from, false);
    }
    m_LvIconList->SetListData(to->BaseProp.Length() + to->ChangeProp.Length(), [](int32_t, Ref<Transform>) {});
    // GetLevel giving the same number twice is the sign of the top level; the right side, the
    // property icons and the tasks are then hidden.
    const bool isHighest = current == next;
    m_LvIconList->sceneObject()->SetActive(!isHighest);
    m_MedalTo->sceneObject()->SetActive(!isHighest);
    if (!isHighest) {
        m_MedalTo->SetData(to, false);
    }
    // The click carries the next level of this draw, so it is set anew on every Show().
    UIExtension::OnClickSet(m_BtnUpGrade, [this, next] { UpGrade(next); });
    m_TaskList->sceneObject()->SetActive(!isHighest);
    if (!isHighest) {
        const std::vector<MedalTask> tasks = TasksOf(*to);
        // The tasks are captured by copy, so that the cell callback does not depend on a vector
        // local to Show().
        m_TaskList->SetListData(static_cast<int32_t>(tasks.size()), [tasks](int32_t i, Ref<Transform> cell) {
            const MedalTask& task = tasks.at(i);
            const int32_t progress = NetMedal::sharedInstance().GetProgress(i);
            cell->GetComponentInChildren<TaskItem>()->SetMedalTask(task.cond, progress, task.item, task.num, i);
            const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(task.cond);
            if (!cond) {
                return;
            }
            const Ref<UIText> title = cell->Find("txtTitle")->GetComponent<UIText>();
            const Ref<Image> mark = cell->GetComponent<Image>();
            // The claimed mark is tested before any comparison, since it is a marker and not a
            // count. With a Count of 10, progress 4 is underway and 10 is done but not yet
            // collected.
            if (progress == Msg::kClaimedProgress) {
                title->SetTextById(UITexts::kCollected);
                CommonUtils::SetSpriteByConfigPath(mark, "Medal/task3");
            } else if (progress < cond->Count) {
                title->SetTextById(kTextUnderway);
                CommonUtils::SetSpriteByConfigPath(mark, "Medal/task3");
            } else {
                title->SetTextById(kTextDone);
                CommonUtils::SetSpriteByConfigPath(mark, "Medal/task2");
            }
        });
    }
    const bool hasCost = to->CostItemNum > 0;
    m_CostList->SetListData(hasCost ? 1 : 0, [to](int32_t, Ref<Transform> cell) {
        cell->GetComponent<BtnCost>()->SetCostInfoAndMax(to->CostItem, to->CostItemNum, 0);
    });
    RedPointBadges::BindIfBadged(m_BtnUpGrade, CondType::MedalUpLevel, SValue::Ctor(0));
}

// Tests the cost before the tasks, so a player short of both is told about the item first. Nothing
// is changed here: the window moves on only when MedalRefresh arrives.
void MedalUpGradeWindow::UpGrade(int32_t nextLevel)
{
    const Row<DBConfig::Medal> to = DBConfig::Medal::Get(nextLevel);
    if (!to) {
        return;
    }
    if (to->CostItem > 0 && to->CostItemNum > 0 && !CommonUtils::CheckResEnough(to->CostItem, to->CostItemNum, true)) {
        CommonUtils::ShowTips(UITexts::kItemLacking, CommonUtils::GetItemName(to->CostItem));
        return;
    }
    const OrvenKit::List<int32_t>& progress = NetMedal::sharedInstance().taskCondProgress();
    // Every entry must carry the claimed mark; a task that is done but not collected still blocks
    // the upgrade.
    if (std::ranges::any_of(progress, [](int32_t value) { return value != Msg::kClaimedProgress; })) {
        CommonUtils::ShowTips(kTextTasksLeft);
        return;
    }
    NetMedal::sharedInstance().RequestMedalUpLv();
}

} // namespace TansyGame
