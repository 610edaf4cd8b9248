/*
 * Draws an event page of gachas, one cell each, with a featured item or a leader's skills and a
 * bar of milestones. GetActivityData gathers the round's gachas from the tables into m_DataList,
 * and RefreshActivityUI hands that list to the cells. A cell picks its own milestones, and the bar
 * takes the draw count and claim flags from NetLoopActivity. The bar's steps feed each other:
 * GetShowList cuts a page, GetIndex finds the target within that page, and GetProgress turns both
 * into a fill. While the page is enabled, one signal repaints it and another opens the shop.
 */
#include "game/ui/event/LoopActivityGacha.h"

#include "engine/core/Arithmetic.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/activities/NetLoopActivity.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetRole.h"
#include "game/messages/LoopActivityMessages.h"
#include "game/messages/RoleMessages.h"
#include "game/signals/LoopActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Gacha.h"
#include "game/tables/LoopActivityGacha.h"
#include "game/tables/LoopActivityGachatotal.h"
#include "game/tables/LoopActivityShow.h"
#include "game/ui/UI.h"
#include "game/ui/event/LoopActivityPages.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/SliderBox.h"
#include "game/ui/widgets/growth/MasterWidgets.h"
#include "game/ui/widgets/shop/GachaItem.h"

#include <algorithm>

namespace TansyGame {

namespace {

// ObjectShow holds a kind and then an id. SetDetails and SetMasterSkills read the same pair, so at
// most one of them shows: {1, 500} shows item 500 and hides the skills.
constexpr int32_t kShowsItem = 1;
constexpr int32_t kShowsLeader = 2;
// Tied to kPage: five milestones of 0.2 fill the bar to 1, so another page size needs another
// share.
constexpr float kShareOfAMilestone = 0.2F;
constexpr std::string_view kShopPage = "ActivityShop";

// Index counts from 1: Index 3 reads bit 2, so a mask of 5 marks Index 1 and Index 3 as claimed.
bool IsClaimed(const Msg::LoopActivityGacha& record, const DBConfig::LoopActivityGachatotal& row)
{
    // The flag is the index less one, counted round the 32 bits of the mask.
    return (Engine::ShiftRight(static_cast<uint32_t>(record.m_reward), row.Index - 1) & 1U) != 0;
}

/// The first shop tab of the same round and window as the row.
Row<DBConfig::LoopActivityShow> ShopTabOf(const DBConfig::LoopActivityShow& row,
                                          const OrvenKit::List<Row<DBConfig::LoopActivityShow>>& rows)
{
    // The caller chooses what to search: the whole table to open the shop panel, or the listed
    // tabs when the position of the result matters.
    for (const Row<DBConfig::LoopActivityShow>& tab : rows) {
        if (tab->LoopId == row.LoopId && tab->TemplateType == row.TemplateType && tab->Template == kShopPage) {
            return tab;
        }
    }
    return nullptr;
}

} // namespace

// -- The milestones --------------------------------------------------------------------------------------------------

ENGINE_REGISTER(LoopGachaTotalItem)
{
    ENGINE_FIELDS(m_TotalSlider, m_RewardList, m_TxtCount);
}

LoopGachaTotalItem::Milestones LoopGachaTotalItem::GetShowList(const Milestones& rows,
                                                               const Msg::LoopActivityGacha& record)
{
    const int32_t count = rows.Count();
    // This stands when every row is claimed: 12 rows give 12 / 5 - 1 = 1, which is rows 5 to 9.
    // Fewer than five rows give -1 here.
    int32_t page = count / kPage - 1;
    for (int32_t i = 0; i < count; ++i) {
        if (!IsClaimed(record, *rows[i])) {
            // With 12 rows and the first unclaimed one at index 11, the page is 11 / 5 = 2 and
            // holds rows 10 and 11.
            page = i / kPage;
            break;
        }
    }
    // Fewer rows than a page still make one, and the page never reaches past the last row.
    page = std::max(page, 0);
    Milestones shown;
    for (int32_t i = page * kPage; i < std::min(page * kPage + kPage, count); ++i) {
        shown.Add(rows[i]);
    }
    return shown;
}

// Relies on NeedTotal rising along the page. A count equal to NeedTotal has reached it. An empty
// page gives 0, which GetProgress turns into an empty bar.
int32_t LoopGachaTotalItem::GetIndex(const Milestones& page, int32_t count)
{
    for (int32_t i = 0; i < page.Count(); ++i) {
        if (count < page[i]->NeedTotal) {
            return i;
        }
    }
    return std::max(page.Count() - 1, 0);
}

float LoopGachaTotalItem::GetProgress(const Milestones& page, int32_t count, int32_t index)
{
    if (index < 0 || index >= page.Count()) {
        return 0;
    }
    // The index is counted within the page, so the first milestone of any page is measured from 0.
    const int32_t prev = index >= 1 ? page[index - 1]->NeedTotal : 0;
    const int32_t span = page[index]->NeedTotal - prev;
    // Two neighbours with the same NeedTotal leave no span to divide by, so the whole share counts
    // as filled: index 2 gives 0.6.
    if (span <= 0) {
        return static_cast<float>(index + 1) * kShareOfAMilestone;
    }
    // For milestones at 10, 20 and 40 and a count of 25, the index is 2, prev is 20 and span is
    // 20: 0.4 + 5 * 0.2 / 20 = 0.45.
    return static_cast<float>(index) * kShareOfAMilestone +
           static_cast<float>(count - prev) * kShareOfAMilestone / static_cast<float>(span);
}

void LoopGachaTotalItem::SetData(const Milestones& rows, Row<DBConfig::Gacha> gacha)
{
    const Msg::LoopActivityGacha& record = NetLoopActivity::sharedInstance().GetTotalInfo(gacha->id);
    // Copied out as plain numbers so that the cell callback holds no reference to the record. The
    // callback rebuilds a small record from the mask, as IsClaimed takes one.
    const int32_t count = record.m_count;
    const int32_t reward = record.m_reward;
    const Milestones page = GetShowList(rows, record);
    m_TotalSlider->SetFillAmount(GetProgress(page, count, GetIndex(page, count)));
    m_TxtCount->SetText(std::to_string(count));
    m_RewardList->SetListData<SliderBox>(page.Count(), [page, count, reward](int32_t i, SliderBox& cell) {
        Msg::LoopActivityGacha claimed;
        claimed.m_reward = reward;
        // The count is tested first, so a claim flag matters only once the milestone is reached.
        const TaskStatus status = count < page[i]->NeedTotal     ? TaskStatus::NotComplete
                                  : IsClaimed(claimed, *page[i]) ? TaskStatus::Received
                                                                 : TaskStatus::CanReceive;
        cell.SetLoopActivityGachaTotal(page[i], status);
    });
}

// -- A gacha ---------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(LoopGachaItem)
{
    // Fields listed as optional may be unbound in a layout and are tested before use; those under
    // ENGINE_FIELDS are used without a test.
    ENGINE_OPTIONAL_FIELDS(m_Details, m_MasterSkills, m_GachaItem, m_LoopGachaTotalItem);
}

void LoopGachaItem::ShowUI(Row<DBConfig::Gacha> gacha, int32_t loopId)
{
    // A cell can be filled again for another gacha, so the old rows must go first. The new ones
    // keep the table's order, which the paging and the search for the next milestone depend on.
    m_GachaTotals.Clear();
    for (const Row<DBConfig::LoopActivityGachatotal>& row : DBConfig::LoopActivityGachatotal::All()) {
        if (row->LoopId == loopId && row->GachaId == gacha->id) {
            m_GachaTotals.Add(row);
        }
    }
    if (m_GachaItem) {
        m_GachaItem->SetData(gacha, 0);
    }
    if (m_GachaTotals.Count() > 0 && m_LoopGachaTotalItem) {
        m_LoopGachaTotalItem->SetData(m_GachaTotals, gacha);
    }
    SetDetails(*gacha);
    SetMasterSkills(*gacha);
}

void LoopGachaItem::SetDetails(const DBConfig::Gacha& gacha)
{
    if (!m_Details) {
        return;
    }
    const bool isItem = gacha.ObjectShow.Length() == 2 && gacha.ObjectShow[0] == kShowsItem && gacha.ObjectShow[1] != 0;
    m_Details->sceneObject()->SetActive(isItem);
    if (isItem) {
        m_Details->SetData(gacha.ObjectShow[1], 0, true);
    }
}

void LoopGachaItem::SetMasterSkills(const DBConfig::Gacha& gacha)
{
    if (!m_MasterSkills) {
        return;
    }
    const bool isLeader =
        gacha.ObjectShow.Length() == 2 && gacha.ObjectShow[0] == kShowsLeader && gacha.ObjectShow[1] != 0;
    // A leader for whom GetMaster returns nothing hides the list, just as a gacha without a leader
    // does.
    m_curMaster = isLeader ? NetRole::sharedInstance().GetMaster(gacha.ObjectShow[1]) : nullptr;
    m_MasterSkills->sceneObject()->SetActive(m_curMaster != nullptr);
    if (!m_curMaster) {
        return;
    }
    // The callback keeps its own handle, so a later change of m_curMaster does not alter what
    // these cells read.
    const Engine::Shared<MasterData> master = m_curMaster;
    const int32_t leaderId = gacha.ObjectShow[1];
    m_MasterSkills->SetListData<MasterSkillComponent>(
        master->skills().Count(), [master, leaderId](int32_t i, MasterSkillComponent& cell) {
            if (const MasterData::Skill skill = master->GetSkillData(master->skills()[i])) {
                cell.SetData(skill, leaderId);
            }
        });
}

// -- The page --------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(LoopActivityGacha)
{
    ENGINE_OPTIONAL_FIELDS(m_GachaList, m_LoopActivityShop, m_ActivityList, m_ShopBack);
}

void LoopActivityGacha::OnEnabled()
{
    WhileEnabled(Sig().LoopActivity.GachaResult.Subscribe(this, &LoopActivityGacha::RefreshActivityUI));
    WhileEnabled(Sig().LoopActivity.OpenLoopActivityShop.Subscribe(this, &LoopActivityGacha::OnOpenLoopActivityShop));
}

void LoopActivityGacha::GetActivityData()
{
    // Leaves before the clearing below, so a list gathered earlier stays as it was.
    if (!m_LoopActivityShow) {
        return;
    }
    m_DataList.Clear();
    m_GachaCfg = nullptr;
    const int32_t loop = CurrentLoop();
    for (const Row<DBConfig::LoopActivityGacha>& row : DBConfig::LoopActivityGacha::All()) {
        // The first matching row wins; later ones for the same round and tab are not read.
        if (row->LoopId == loop && row->ShowId == m_LoopActivityShow->id) {
            m_GachaCfg = row;
            break;
        }
    }
    if (!m_GachaCfg) {
        return;
    }
    for (const int32_t id : m_GachaCfg->GachaId) {
        // Ids that the gacha table lacks are dropped here, because ShowUI dereferences its row
        // without a test.
        if (const Row<DBConfig::Gacha> gacha = DBConfig::Gacha::Get(id)) {
            m_DataList.Add(gacha);
        }
    }
}

void LoopActivityGacha::RefreshActivityUI()
{
    LoopActivityBase::RefreshActivityUI();
    if (!m_GachaList) {
        return;
    }
    // The callback captures the list and the round rather than the page itself.
    const OrvenKit::List<Row<DBConfig::Gacha>> gachas = m_DataList;
    const int32_t loop = CurrentLoop();
    m_GachaList->SetListData<LoopGachaItem>(
        gachas.Count(), [gachas, loop](int32_t i, LoopGachaItem& cell) { cell.ShowUI(gachas[i], loop); });
}

void LoopActivityGacha::OnOpenLoopActivityShop()
{
    if (!m_LoopActivityShow) {
        return;
    }
    // There are two layouts: with a shop panel of its own, the page opens that panel in place;
    // without one, it switches to the shop's tab.
    if (m_LoopActivityShop) {
        if (const Row<DBConfig::LoopActivityShow> shop =
                ShopTabOf(*m_LoopActivityShow, DBConfig::LoopActivityShow::All())) {
            m_LoopActivityShop->sceneObject()->SetActive(true);
            m_LoopActivityShop->OpenActivityUI(shop);
        }
    } else {
        ChangeLoopActivityShop();
    }
    if (m_ShopBack) {
        m_ShopBack->SetActive(true);
    }
}

// Reads m_LoopActivityShow without a test, so the caller must have made sure that it is set.
void LoopActivityGacha::ChangeLoopActivityShop()
{
    if (!m_ActivityList) {
        return;
    }
    const OrvenKit::List<Row<DBConfig::LoopActivityShow>> tabs = NetLoopActivity::sharedInstance().GetLoopActivityInfo(
        static_cast<int32_t>(LoopActivityWindowType::NormalLoopActivity));
    const Row<DBConfig::LoopActivityShow> shop = ShopTabOf(*m_LoopActivityShow, tabs);
    // The position in the list is used as the child's position, so the toggles must stand in the
    // order GetLoopActivityInfo returns. The bounds test covers a missing shop tab and a list with
    // fewer cells than tabs.
    const int32_t index = shop ? tabs.IndexOf(shop) : -1;
    const Ref<Transform> cells = m_ActivityList->transform();
    if (index >= 0 && index < cells->childCount()) {
        if (const Ref<Toggle> toggle = cells->child(index)->GetComponent<Toggle>()) {
            toggle->SetOn(true);
        }
    }
}

} // namespace TansyGame
