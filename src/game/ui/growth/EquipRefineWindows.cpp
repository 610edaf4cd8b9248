/*
 * Draws the refine window for the equipment positions and the window that lists the resonances,
 * and sends the requests that raise a position's level. A cell's toggle raises
 * SelectRefineEquipSlot with its position, the window answers with ShowSlot, and ShowSlot redraws
 * cells, levels, costs and buttons from NetItem and the EquipFortify table. The refine buttons
 * only send a request; the redraw comes when RefineEquipSlot is raised, so no level is changed
 * here. Both windows measure resonance by the weakest position, since a stage counts once every
 * position has reached it. Positions run from 1 to kEquipSlots, list cells from 0.
 */
#include "game/ui/growth/EquipRefineWindows.h"

#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointBadges.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/PlayerMessages.h"
#include "game/signals/EquipSignals.h"
#include "game/signals/ShopSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/EquipFortifyVibration.h"
#include "game/tables/growth/EquipFortify.h"
#include "game/tables/growth/LevelledProperties.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/framework/UIEffects.h"
#include "game/ui/widgets/BtnCost.h"
#include "game/ui/widgets/EquipItem.h"

#include <map>
#include <vector>

namespace TansyGame {

namespace {

// Quality whose colour the title of a reached resonance takes; an unreached title keeps its plain
// text.
constexpr int32_t kReachedQuality = 20;

constexpr int32_t kTextStageLevel = 1000751;
constexpr int32_t kTextResonance = 1000749;
constexpr int32_t kTextResonanceTitle = 1000779;
constexpr int32_t kTextNotReached = 1000586;

// A row's costs pay for the step from its level to the next, not for reaching the row's own level.
// A pair without an item or a count is left out and the other still counts, so an empty result
// means a step that asks for nothing.
std::vector<std::pair<int32_t, int32_t>> Costs(const DBConfig::EquipFortify& row)
{
    std::vector<std::pair<int32_t, int32_t>> costs;
    for (const auto& [item, num] :
         {std::pair{row.CostItem, row.CostItemNum}, std::pair{row.CostItem2, row.CostItemNum2}}) {
        if (item > 0 && num > 0) {
            costs.emplace_back(item, num);
        }
    }
    return costs;
}

// A null row empties the list, so a position without a row shows no properties instead of old
// ones. The filler holds its own copy of the row and does not depend on the caller's variable.
void FillProperties(const Ref<CommonList>& list, const Row<DBConfig::EquipFortify>& row)
{
    const int32_t count = row ? row->BaseProp.Length() : 0;
    list->SetListData(count, [row](int32_t i, Ref<Transform> cell) {
        cell->GetComponentInChildren<UIText>()->SetText(CommonUtils::GetPropertyString(row->BaseProp[i]));
    });
}

/// The position whose refine level is lowest, the first of equals; with its level.
std::pair<int32_t, int32_t> Weakest()
{
    const NetItem& bag = NetItem::sharedInstance();
    // The strict comparison keeps the earlier position on a tie: levels 4, 2, 2 and 5 in the first
    // four positions, with higher ones after them, give {2, 2}.
    int32_t weakest = 1;
    for (int32_t slot = 2; slot <= kEquipSlots; ++slot) {
        if (bag.GetEquipFortify(slot) < bag.GetEquipFortify(weakest)) {
            weakest = slot;
        }
    }
    return {weakest, bag.GetEquipFortify(weakest)};
}

} // namespace

// A position.

ENGINE_REGISTER(EquipRefineComponent)
{
    ENGINE_FIELDS(m_Item, m_Empty, m_LvText, m_Toggle);
}

void EquipRefineComponent::SetData(int32_t slot)
{
    m_slot = slot;
    // The worn record only names the piece by id; the piece itself is looked up in the bag. When
    // either is absent the position is drawn as empty.
    const Shared<Msg::EquipWepaon> worn = NetPlayer::sharedInstance().GetEquipBySlot(slot);
    const Shared<Msg::Equip> piece = worn ? NetItem::sharedInstance().GetEquip(worn->m_id) : nullptr;
    m_Item->sceneObject()->SetActive(static_cast<bool>(piece));
    m_Empty->SetActive(!piece);
    if (piece) {
        m_Item->SetData(piece, false);
    } else if (const Ref<Transform> sign = m_Empty->transform()->Find("Sign")) {
        // An empty position shows the mark of what is worn there, as the hero's positions in the bag do.
        UISprites::SetSprite(sign->GetComponent<Image>(), "@StorageWindow", fmt::format("Property{}", slot));
    }
    // The level belongs to the position and not to the piece, so it is shown for an empty position
    // too. Without a row for it both numbers are 0.
    const Row<DBConfig::EquipFortify> row =
        DBConfig::EquipFortify::GetCurCfg(slot, NetItem::sharedInstance().GetEquipFortify(slot));
    m_LvText->SetText(
        DBConfig::Language::GetStringFormat(kTextStageLevel, row ? row->Stage : 0, row ? row->ShowLevel : 0));
    // A toggle that goes off stays silent, so moving the choice from one cell to another raises
    // one signal, for the new position.
    UIExtension::OnValueChangeSet(m_Toggle, [slot](bool isOn) {
        if (isOn) {
            Sig().Equip.SelectRefineEquipSlot.Raise(slot);
        }
    });
    RedPointBadges::BindIfBadged(transform(), CondType::EquipRefine, SValue::Ctor(slot));
}

// The window.

ENGINE_REGISTER(EquipRefineWindow)
{
    ENGINE_FIELDS(m_EquipList, m_PropertyBaseList, m_PropertyNextList, m_PropertyImgList, m_BtnPreveiw, m_BaseLv,
                  m_NextLv, m_Trammels, m_CostList, m_EffectNode, m_BtnRefine, m_BtnRefine10, m_BtnClose, m_BtnBreak);
}

// Walks the rows by consecutive id from the current one and adds up what the steps cost, until the
// stage ends, a breakthrough is due or the materials run out. Nothing is spent: the result only
// tells RefineMany which level to ask for.
int32_t EquipRefineWindow::ReachableLevel(int32_t slot, int32_t level)
{
    const Row<DBConfig::EquipFortify> current = DBConfig::EquipFortify::GetCurCfg(slot, level);
    if (!current) {
        return level;
    }
    // The sum per item runs over all steps, as one stock pays for the whole jump. With 100 held
    // and steps of 40 each, the sums are 40, 80 and 120, so the result is two levels up. Two pairs
    // that name the same item add up as well.
    std::map<int32_t, int32_t> total;
    int32_t reached = level;
    for (Row<DBConfig::EquipFortify> row = current; row && row->Stage <= current->Stage;
         row = DBConfig::EquipFortify::Get(row->id + 1)) {
        // The step from this row's level to the next is what its costs pay for.
        bool isPaid = true;
        for (const auto& [item, num] : Costs(*row)) {
            total[item] += num;
            if (total[item] > CommonUtils::GetItemNum(item)) {
                isPaid = false;
                break;
            }
        }
        if (!isPaid) {
            break;
        }
        const Row<DBConfig::EquipFortify> next = DBConfig::EquipFortify::Get(row->id + 1);
        // The step out of a breakthrough row is left to its own button, so a jump stops on that
        // row even when its cost is paid. Starting on such a row returns `level` unchanged.
        if (!next || row->IfBreak == DBConfig::kNextIsBreakthrough) {
            break;
        }
        // Moved only once the step is both paid and allowed, so each break above leaves the last
        // level that can be asked for.
        reached = next->Level;
    }
    return reached;
}

void EquipRefineWindow::OnAwake()
{
    // A breakthrough is sent as an ordinary single step, so both buttons share RefineOne; ShowSlot
    // shows at most one of them.
    UIExtension::OnClickSet(m_BtnRefine, {this, &EquipRefineWindow::RefineOne});
    UIExtension::OnClickSet(m_BtnBreak, {this, &EquipRefineWindow::RefineOne});
    UIExtension::OnClickSet(m_BtnRefine10, {this, &EquipRefineWindow::RefineMany});
}

void EquipRefineWindow::OnBeforeOpen()
{
    // Each opening starts at position 1, whatever was chosen before.
    m_SelctedSlot = 1;
    WhileOpen(Sig().Equip.SelectRefineEquipSlot.Subscribe(this, &EquipRefineWindow::ShowSlot));
    // A purchase can change the held amounts that the costs are judged by, so the same position is
    // drawn again.
    WhileOpen(Sig().Shop.ShopGoodsInfoBuyResult.Subscribe(
        this, [this](const Msg::G2U_ShopGoodsInfoBuyResult&) { ShowSlot(m_SelctedSlot); }));
    // The position that the signal names becomes the selected one. The effect plays only here, not
    // on a plain change of position.
    WhileOpen(Sig().Equip.RefineEquipSlot.Subscribe(this, [this](int32_t slot) {
        ShowSlot(slot);
        PlayUIEffect(vfxPlayer(), "UI/up14_equip_group", m_EffectNode);
    }));
    m_EquipList->SetListData(kEquipSlots, [](int32_t i, Ref<Transform> cell) {
        cell->GetComponent<EquipRefineComponent>()->SetData(i + 1);
    });
    // The list has to be filled before its first cell can be fetched. The toggle is set silently,
    // and the ShowSlot call below draws the position in place of the toggle's signal.
    if (const Ref<Transform> first = m_EquipList->GetItem(0)) {
        if (const Ref<Toggle> toggle = first->GetComponent<Toggle>()) {
            toggle->SetOnSilently(true);
        }
    }
    ShowSlot(1);
    UIExtension::OnClickSet(m_BtnPreveiw,
                            [] { CommonUtils::GetWindowManager()->Open(WindowIDsStatic::EquipTrammalWindow()); });
}

// Draws everything for one position and makes it the one that the refine buttons act on. Level and
// row are read afresh, so calling it again with the same position serves as a refresh.
void EquipRefineWindow::ShowSlot(int32_t slot)
{
    m_EquipList->SetListData(kEquipSlots, [](int32_t i, Ref<Transform> cell) {
        cell->GetComponent<EquipRefineComponent>()->SetData(i + 1);
    });
    m_SelctedSlot = slot;
    const int32_t lv = NetItem::sharedInstance().GetEquipFortify(slot);
    const Row<DBConfig::EquipFortify> current = DBConfig::EquipFortify::GetCurCfg(slot, lv);
    // No row at lv + 1 marks the top level; the buttons, the costs and the next level's block all
    // hang on this.
    const Row<DBConfig::EquipFortify> next = DBConfig::EquipFortify::GetCurCfg(slot, lv + 1);
    m_BaseLv->SetText(DBConfig::Language::GetStringFormat(kTextStageLevel, current ? current->Stage : 0,
                                                          current ? current->ShowLevel : 0));
    FillProperties(m_PropertyBaseList, current);
    const Ref<SceneObject> nextBlock = m_PropertyNextList->transform()->parent()->sceneObject();
    if (next) {
        m_NextLv->SetText(DBConfig::Language::GetStringFormat(kTextStageLevel, next->Stage, next->ShowLevel));
        FillProperties(m_PropertyNextList, next);
        // These cells need no filling; there is just one for each property of the next level.
        m_PropertyImgList->SetListData(next->BaseProp.Length(), [](int32_t, Ref<Transform>) {});
        UIExtension::Show(m_CostList, true);
        UIExtension::Show(m_PropertyImgList, true);
        nextBlock->SetActive(true);
    } else {
        // Replaces the stage and level text set above, so it must come after it.
        m_BaseLv->SetText("Lv.Max");
        UIExtension::Show(m_PropertyImgList, false);
        nextBlock->SetActive(false);
        UIExtension::Show(m_CostList, false);
    }
    // The current row tells whether the step ahead is a breakthrough. If so, the breakthrough
    // button takes the place of the other two; at the top level none of the three is shown.
    const bool isBreak = current && current->IfBreak == DBConfig::kNextIsBreakthrough;
    UIExtension::Show(m_BtnBreak, next && isBreak);
    UIExtension::Show(m_BtnRefine, next && !isBreak);
    UIExtension::Show(m_BtnRefine10, next && !isBreak);
    // The current row prices the step out of its level, so the costs come from it and not from
    // `next`.
    const std::vector<std::pair<int32_t, int32_t>> costs =
        current ? Costs(*current) : std::vector<std::pair<int32_t, int32_t>>{};
    m_CostList->SetListData(static_cast<int32_t>(costs.size()), [costs](int32_t i, Ref<Transform> cell) {
        cell->GetComponent<BtnCost>()->SetCostInfoAndMax(costs.at(i).first, costs.at(i).second, 0);
    });
    ShowResonance();
    // The badges are bound to a position, so each change of position has to bind them again.
    for (const Ref<Button>& button : {m_BtnRefine10, m_BtnBreak}) {
        RedPointBadges::BindIfBadged(button, CondType::EquipRefine, SValue::Ctor(slot));
    }
}

void EquipRefineWindow::ShowResonance()
{
    // The weakest position sets the pace, because its next stage is the next one that all
    // positions can share. Below level 1 the search starts from position 1 at level 1 instead.
    const auto [weakest, level] = Weakest();
    const Row<DBConfig::EquipFortify> next = level >= 1 ? DBConfig::EquipFortify::GetNextStageCfg(weakest, level)
                                                        : DBConfig::EquipFortify::GetNextStageCfg(1, 1);
    if (!next) {
        return;
    }
    const Row<DBConfig::EquipFortifyVibration> resonance = DBConfig::EquipFortifyVibration::Get(next->Stage);
    if (!resonance) {
        return;
    }
    m_Trammels->SetText(DBConfig::Language::GetStringFormat(
        kTextResonance, next->Stage, CommonUtils::GetPropertyString(resonance->ShowBaseProp), next->Stage));
}

void EquipRefineWindow::RefineOne()
{
    // The level is read at the click and not kept from the last redraw, so the request follows the
    // present state.
    const int32_t lv = NetItem::sharedInstance().GetEquipFortify(m_SelctedSlot);
    const Row<DBConfig::EquipFortify> current = DBConfig::EquipFortify::GetCurCfg(m_SelctedSlot, lv);
    if (!current) {
        return;
    }
    // Every cost must be met before anything is sent, and the first that is not ends the step.
    // RefineMany relies on this check to tell the player what is lacking.
    for (const auto& [item, num] : Costs(*current)) {
        if (!CommonUtils::CheckResEnough(item, num, true)) {
            return;
        }
    }
    // The request carries the level to reach, not a number of steps. At the top level there is no
    // next row and nothing is sent.
    if (const Row<DBConfig::EquipFortify> next = DBConfig::EquipFortify::GetCurCfg(m_SelctedSlot, lv + 1)) {
        NetItem::sharedInstance().RequestEquipFortifyUp(m_SelctedSlot, next->Level);
    }
}

void EquipRefineWindow::RefineMany()
{
    const int32_t lv = NetItem::sharedInstance().GetEquipFortify(m_SelctedSlot);
    const int32_t reached = ReachableLevel(m_SelctedSlot, lv);
    // One request covers the whole jump: from level 5 with 6, 7 and 8 paid, it asks for 8.
    if (reached > lv) {
        NetItem::sharedInstance().RequestEquipFortifyUp(m_SelctedSlot, reached);
        return;
    }
    // No level further within reach: what one step does, which tells what is lacking.
    RefineOne();
}

// Resonances.

ENGINE_REGISTER(EquipTrammalComponent)
{
    ENGINE_FIELDS(m_Title, m_State, m_Property);
}

// The row's id is the stage it stands for, so it is compared directly with the lowest stage of all
// positions: with minStage 3, rows 1 to 3 are activated and row 4 is not.
void EquipTrammalComponent::SetData(Row<DBConfig::EquipFortifyVibration> row, int32_t minStage)
{
    const bool isReached = minStage >= row->id;
    const std::string title = DBConfig::Language::GetStringFormat(kTextResonanceTitle, row->id, "", row->id);
    m_Title->SetText(isReached ? CommonUtils::SetTextFormatColorByQuality(title, kReachedQuality) : title);
    m_State->SetTextById(isReached ? UITexts::kActivated : kTextNotReached);
    m_Property->SetText(CommonUtils::GetPropertyString(row->ShowBaseProp));
}

ENGINE_REGISTER(EquipTrammalWindow)
{
    ENGINE_FIELDS(m_ListTrammal);
}

void EquipTrammalWindow::OnBeforeOpen()
{
    const auto [weakest, level] = Weakest();
    // A weakest level below 1 counts as stage 0, as does a level without a row, so no resonance
    // with an id of 1 or more is shown as reached.
    const Row<DBConfig::EquipFortify> current =
        level >= 1 ? DBConfig::EquipFortify::GetCurCfg(weakest, level) : nullptr;
    const int32_t minStage = current ? current->Stage : 0;
    std::vector<Row<DBConfig::EquipFortifyVibration>> rows;
    for (const int32_t key : DBConfig::EquipFortifyVibration::GetKeys()) {
        const Row<DBConfig::EquipFortifyVibration> row = DBConfig::EquipFortifyVibration::Get(key);
        // Rows that lack either property list are dropped, so a cell's index does not follow the
        // table's keys; the cells go by `rows`.
        if (row && row->BaseProp.Length() > 0 && row->ShowBaseProp.Length() > 0) {
            rows.push_back(row);
        }
    }
    m_ListTrammal->SetListData(static_cast<int32_t>(rows.size()), [rows, minStage](int32_t i, Ref<Transform> cell) {
        cell->GetComponent<EquipTrammalComponent>()->SetData(rows.at(i), minStage);
    });
}

} // namespace TansyGame
