/*
 * Draws the page of boxes from its table row and the box info shared by NetLoopActivity, and runs
 * the two windows opened from it. Opening the page or raising OpenBox leads to RefreshActivityUI,
 * which looks up m_BoxCfg through GetActivityData before SetBoxInfo and ShowBoard read it. A click
 * on a closed box only sends a request; the board is drawn again when OpenBox is next raised. The
 * choice window gets its rewards as an argument built by GetBoxRewardData, and Claim sends back
 * the chosen row's id and the reward's index.
 */
#include "game/ui/event/LoopActivityBox.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/messages/LoopActivityMessages.h"
#include "game/signals/LoopActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tables/LoopActivityBox.h"
#include "game/tables/LoopActivityShow.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/UILists.h"

namespace TansyGame {

namespace {

constexpr int32_t kTextTier = 1000660;
constexpr int32_t kTextOpensAtLevel = 1000659;
constexpr int32_t kTextChoose = 1000661;
constexpr int32_t kTextLevelsRewards = 1000662;
constexpr int32_t kTextChooseFirst = 1000666;

// Null when the cell's template has no such child, so callers test the result and a template may
// leave a mark out.
Ref<SceneObject> ChildObject(const Ref<Transform>& cell, std::string_view name)
{
    const Ref<Transform> child = cell->Find(name);
    return child ? child->sceneObject() : nullptr;
}

} // namespace

// -- The page --------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(LoopActivityBox)
{
    ENGINE_FIELDS(m_TxtLayer, m_CostItem, m_TxtCost, m_BtnBoxReview, m_BtnSelectReward, m_BoxRewardList,
                  m_BigRewardRedpoint);
}

void LoopActivityBox::OnEnabled()
{
    // A signal that comes before OpenActivityUI has stored a row draws nothing: GetActivityData
    // then leaves m_BoxCfg empty and the refresh stops there.
    WhileEnabled(Sig().LoopActivity.OpenBox.Subscribe(this, &LoopActivityBox::RefreshActivityUI));
}

// Null is how ShowBoard tells a closed place from an opened one. The list is searched by m_pos
// because its order need not be that of the board.
const Msg::LoopActivityBox* LoopActivityBox::GetBoxInfo(int32_t pos)
{
    for (const Engine::Shared<Msg::LoopActivityBox>& box :
         NetLoopActivity::sharedInstance().loopActivityBoxInfo().m_box) {
        if (box && box->m_pos == pos) {
            return box.get();
        }
    }
    return nullptr;
}

OrvenKit::List<ActivityBoxRewardData> LoopActivityBox::GetBoxRewardData() const
{
    OrvenKit::List<ActivityBoxRewardData> rewards;
    if (!m_LoopActivityShow) {
        return rewards;
    }
    const int32_t loop = CurrentLoop();
    for (const Row<DBConfig::LoopActivityBox>& row : DBConfig::LoopActivityBox::All()) {
        if (row->LoopId != loop || row->ShowId != m_LoopActivityShow->id) {
            continue;
        }
        // Entries with fewer than two numbers are left out, but the others keep their place in the
        // row. Lengths of 2, 0 and 2 give two rewards, made with 0 and 2, so a reward's place in
        // the returned list can differ from its place in LevelItem.
        for (int32_t i = 0; i < row->LevelItem.Length(); ++i) {
            if (row->LevelItem[i].Length() > 1) {
                rewards.Add(ActivityBoxRewardData(row, i));
            }
        }
    }
    return rewards;
}

void LoopActivityBox::GetActivityData()
{
    m_BoxCfg =
        m_LoopActivityShow ? NetLoopActivity::sharedInstance().GetLoopActivityBox(m_LoopActivityShow->id) : nullptr;
}

void LoopActivityBox::RefreshActivityUI()
{
    LoopActivityBase::RefreshActivityUI();
    // The base call above has just run GetActivityData, so m_BoxCfg is fresh here. When it is
    // empty the widgets keep their last content, and SetBoxInfo and ShowBoard may use the row
    // without testing it.
    if (!m_BoxCfg) {
        return;
    }
    SetBoxInfo();
    ShowBoard();
    if (NetLoopActivity::sharedInstance().loopActivityBoxInfo().m_bigReward) {
        CommonUtils::GetWindowManager()->Open(WindowIDsStatic::ActivityBigRewardTipsWindow());
    }
}

void LoopActivityBox::SetBoxInfo()
{
    const Msg::G2U_LoopActivityBoxInfo& info = NetLoopActivity::sharedInstance().loopActivityBoxInfo();
    m_TxtLayer->SetText(DBConfig::Language::GetStringFormat(kTextTier, int32_t{info.m_level}));
    CommonUtils::SetSpriteByConfigPath(m_CostItem, CommonUtils::GetItemIcon(m_BoxCfg->CostItem));
    m_TxtCost->SetText(StringUtils::FormatFast("{0}", CommonUtils::GetItemNum(m_BoxCfg->CostItem)));
    // The handler holds its own copy of the row and needs nothing of the page; each refresh sets
    // it anew with the row then current.
    const Row<DBConfig::LoopActivityBox> box = m_BoxCfg;
    UIExtension::OnClickSet(m_BtnBoxReview, [box] {
        CommonUtils::GetWindowManager()->Open(WindowIDsStatic::ActivityBoxReviewWindow(), box);
    });
    // The list is built at the click rather than at the refresh, so it follows the round and the
    // row held at that moment.
    UIExtension::OnClickSet(m_BtnSelectReward,
                            {this, [this] {
                                 CommonUtils::GetWindowManager()->Open(WindowIDsStatic::ActivityBoxSelectRevardWindow(),
                                                                       GetBoxRewardData());
                             }});
    m_BigRewardRedpoint->SetActive(info.m_bigReward);
}

void LoopActivityBox::ShowBoard()
{
    const Row<DBConfig::LoopActivityBox> box = m_BoxCfg;
    const Msg::G2U_LoopActivityBoxInfo& info = NetLoopActivity::sharedInstance().loopActivityBoxInfo();
    const bool bigReward = info.m_bigReward;
    // The place of the last entry in m_box, or -1, which matches no cell, when nothing is opened.
    // With entries at places 4, 0 and 7 it is 7, and only that cell shows "Vip" while the big
    // reward is set.
    const int32_t lastPos = info.m_box.Count() > 0 ? int32_t{info.m_box[info.m_box.Count() - 1]->m_pos} : -1;
    m_BoxRewardList->SetListData(box->Item.Length(), [box, bigReward, lastPos](int32_t pos, Ref<Transform> cell) {
        if (box->Item[pos].Length() < 2) {
            return;
        }
        const Msg::LoopActivityBox* opened = GetBoxInfo(pos);
        if (const Ref<SceneObject> lid = ChildObject(cell, "BoxBg")) {
            lid->SetActive(opened == nullptr);
        }
        if (opened != nullptr) {
            // An opened cell shows the item that its entry names, not the one at its own place:
            // place 3 opened with index 5 shows Item[5]. The index comes from the message, so it
            // is checked against the row before use, as is the pair of item and count.
            const int32_t index = opened->m_index;
            if (const Ref<EquipItem> item = cell->GetComponent<EquipItem>();
                item && index >= 0 && index < box->Item.Length() && box->Item[index].Length() >= 2) {
                item->SetData(box->Item[index][0], box->Item[index][1], true);
            }
        } else if (const Ref<Button> button = cell->GetComponent<Button>()) {
            // The key's count is the server's to check.
            UIExtension::OnClickSet(
                button, [id = box->id, pos] { NetLoopActivity::sharedInstance().ReqLoopActivityBoxOpen(id, pos); });
        }
        if (const Ref<SceneObject> prize = ChildObject(cell, "Vip")) {
            prize->SetActive(bigReward && pos == lastPos);
        }
    });
}

// -- What the boxes hold ---------------------------------------------------------------------------------------------

ENGINE_REGISTER(ActivityBoxReviewWindow)
{
    ENGINE_FIELDS(m_RewardList, m_BtnClose);
}

void ActivityBoxReviewWindow::OnBeforeOpen()
{
    // Opened without a row, the window leaves its list as it is.
    if (const auto box = GetArg<Row<DBConfig::LoopActivityBox>>(0)) {
        UILists::ShowPairs(m_RewardList, box->Item);
    }
}

// -- The choice of a reward ------------------------------------------------------------------------------------------

ENGINE_REGISTER(ActivityBoxSelectRevardWindow)
{
    ENGINE_FIELDS(m_TxtTitle, m_BtnGet, m_RewardList);
}

void ActivityBoxSelectRevardWindow::OnAwake()
{
    UIExtension::OnClickSet(m_BtnGet, {this, &ActivityBoxSelectRevardWindow::Claim});
}

void ActivityBoxSelectRevardWindow::OnBeforeOpen()
{
    // Decides between two uses of the window: with the flag set the player picks and claims,
    // without it the same list is only for looking at, with no claim button and no clicks on the
    // cells.
    const bool canSelect = NetLoopActivity::sharedInstance().loopActivityBoxInfo().m_bigReward;
    m_Rewards = GetArg<OrvenKit::List<ActivityBoxRewardData>>(0);
    m_Selected = -1;
    const OrvenKit::List<ActivityBoxRewardData> rewards = m_Rewards;
    // The list lives and dies with the window.
    m_RewardList->SetListData(rewards.Count(), [this, rewards, canSelect](int32_t k, Ref<Transform> cell) {
        const ActivityBoxRewardData& reward = rewards[k];
        const bool unlocked = reward.isUnlock();
        if (const Ref<Transform> layer = cell->Find("layer")) {
            layer->GetComponent<UIText>()->SetText(
                unlocked ? std::string() : DBConfig::Language::GetStringFormat(kTextOpensAtLevel, reward.cfg()->Level));
        }
        if (const Ref<EquipItem> item = cell->GetComponent<EquipItem>()) {
            item->SetData(reward.itemId(), reward.itemNum(), true);
        }
        if (const Ref<SceneObject> lock = ChildObject(cell, "lock")) {
            lock->SetActive(!unlocked);
        }
        // Locked rewards get no handler from here, so m_Selected is set only to an unlocked one. k
        // is the place in m_Rewards, which Claim later reads.
        const Ref<Button> button = cell->GetComponent<Button>();
        if (button && unlocked && canSelect) {
            UIExtension::OnClickSet(button, {this, [this, k] { SelectItem(k); }});
        }
    });
    // Runs after the list is given its data because it walks the cells; -1 equals no cell's place,
    // so it clears the marks left by an earlier choice.
    SelectItem(-1);
    m_BtnGet->sceneObject()->SetActive(canSelect);
    WhileOpen(Sig().LoopActivity.OpenBox.Subscribe(this, &UIWindow::Close));
    m_TxtTitle->SetTextById(canSelect ? kTextChoose : kTextLevelsRewards);
}

void ActivityBoxSelectRevardWindow::SelectItem(int32_t index)
{
    m_Selected = index;
    // Marks are matched by child order, so the cells must stand under the list in the order of
    // m_Rewards; another child placed before them would shift the mark away from the reward
    // claimed.
    const Ref<Transform> cells = m_RewardList->transform();
    for (int32_t k = 0; k < cells->childCount(); ++k) {
        if (const Ref<SceneObject> mark = ChildObject(cells->child(k), "select")) {
            mark->SetActive(k == index);
        }
    }
}

void ActivityBoxSelectRevardWindow::Claim()
{
    // Holds for -1, nothing chosen yet, and keeps the index below within the list.
    if (m_Selected < 0 || m_Selected >= m_Rewards.Count()) {
        CommonUtils::ShowTips(kTextChooseFirst);
        return;
    }
    // What is sent is the reward's own row id and index, not m_Selected, which counts through the
    // rewards of several rows. The window stays open until OpenBox is raised.
    const ActivityBoxRewardData& reward = m_Rewards[m_Selected];
    NetLoopActivity::sharedInstance().ReqLoopActivityBoxReward(reward.cfg()->id, reward.index());
}

} // namespace TansyGame
