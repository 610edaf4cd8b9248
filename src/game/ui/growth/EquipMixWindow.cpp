/*
 * Keeps one merge choice, made of m_curFromUID, m_curCfg and m_costList, and redraws the window
 * from it. Taps on the bag list or on a place change the choice; RefreshMix then draws source,
 * result and places, and RefreshList rebuilds and sorts m_bagList, whose indices the cells carry.
 * Mix checks the choice against the bag, puts up the mask and sends the request, and the answer
 * arrives as a signal for MixSucceeded or MixFailed. Bag changes are ignored while the mask is up,
 * so it has to be shown before a request goes out. The two delayed actions capture the window and
 * are cancelled when it is disabled or disposed.
 */
#include "game/ui/growth/EquipMixWindow.h"

#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointChecks.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ItemMessages.h"
#include "game/signals/ItemSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Equip.h"
#include "game/tables/EquipMix.h"
#include "game/tables/Item.h"
#include "game/tools/CommonUtils.h"
#include "game/ui/UI.h"
#include "game/ui/framework/UIEffects.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/LoopList.h"
#include "kit/core/services/DeferredActionQueue.h"

#include <algorithm>
#include <tuple>

namespace TansyGame {

namespace {

using OrvenKit::TimeType;
using OrvenKit::UpdateType;

// Counted from the request: the mask goes away after this time even if no answer has come, so a
// lost answer cannot block the window.
constexpr float kMixMaskSeconds = 1.1F;
// Counted from the success signal: the time the merge effect has before the choice is cleared and
// the window redrawn.
constexpr float kAfterMixSeconds = 1.0F;

constexpr int32_t kTextMaxLevel = 1000108;
// Formatted with the material count and a quality name; kTextByItem takes the item's name as a
// third argument.
constexpr int32_t kTextByQuality = 1000190;
constexpr int32_t kTextByItem = 1000208;
constexpr int32_t kTextPlacesFull = 1010005;
constexpr int32_t kTextMaterialsMissing = 1010006;
constexpr int32_t kTextMerged = 1010007;

using UIExtension::Show;

// The integer division rounds a quality down to the first one of its tier: if a tier had 3
// qualities, quality 7 would give 7 / 3 = 2 and the frame equip_qual_6. An id without an item row,
// 0 included, falls back to equip_qual_0.
std::string QualityFrame(int32_t cfgId)
{
    const Row<DBConfig::Item> item = DBConfig::Item::Get(cfgId);
    const int32_t tier = item ? item->Quality / CommonUtils::kQualitiesPerTier : 0;
    return fmt::format("StorageWindow/equip_qual_{}", tier * CommonUtils::kQualitiesPerTier);
}

// Builds a record for display only, apart from the bag's own. The level is narrowed to 16 bits, so
// it must lie between 0 and 65535.
Shared<Msg::Equip> Record(int64_t id, int32_t cfgId, int32_t level)
{
    auto record = Engine::MakeShared<Msg::Equip>();
    record->m_id = id;
    record->m_cfgId = cfgId;
    record->m_level = static_cast<uint16_t>(level);
    return record;
}

// Goes through the piece's MixId rather than its own id. Null when the piece has no Equip row or
// when its MixId has no recipe, so callers need only one check.
Row<DBConfig::EquipMix> RecipeByMixId(int32_t cfgId)
{
    const Row<DBConfig::Equip> equip = DBConfig::Equip::Get(cfgId);
    return equip ? DBConfig::EquipMix::Get(equip->MixId) : nullptr;
}

} // namespace

ENGINE_REGISTER(EquipMixWindow)
{
    ENGINE_FIELDS(m_equipScroll, m_empty, m_choosePanel, m_clickTo, m_quick, m_choose, m_mix, m_close, m_toggles,
                  m_MainTo, m_MainFrom, m_AddList, m_EquipProperty, m_EquipName, m_PropertyChangeList, m_mixDescObj,
                  m_mixDesc, m_SelectEquipTips, m_Mask, m_MixCostIconList);
}

void EquipMixWindow::SortNodes(std::vector<MixNode>& nodes)
{
    // Numbers are negated so that the larger one sorts first, while the slot stays ascending. By
    // the enum's values Selectable (2) comes before Chosen (1) and Locked (0), so reordering State
    // would also reorder the list.
    const auto key = [](const MixNode& n) {
        return std::tuple(-n.canMix, -n.armed, -static_cast<int32_t>(n.state), -n.order, -n.qual, n.slot);
    };
    std::stable_sort(nodes.begin(), nodes.end(),
                     [&key](const MixNode& a, const MixNode& b) { return key(a) < key(b); });
}

void EquipMixWindow::OnAwake()
{
    UIExtension::OnClickSet(m_choose, [this] {
        // The panel with the slot toggles is for picking a source; once there is one, its slot
        // alone decides what is listed.
        if (m_curFromUID == 0) {
            Show(m_choosePanel, true);
            RefreshToggles();
        }
    });
    UIExtension::OnClickSet(m_close, [this] { Show(m_choosePanel, false); });
    UIExtension::OnClickSet(m_mix, {this, &EquipMixWindow::Mix});
    UIExtension::OnClickSet(m_quick, {this, &EquipMixWindow::QuickMix});
    if (const Ref<Transform> qual = m_MainFrom->Find("qual")) {
        UIExtension::OnClickSet(qual->GetComponent<Button>(), [this] {
            if (m_curFromUID != 0) {
                ClearSource();
                // RefreshMix goes first because without a source it resets m_chooseType to 0, and
                // RefreshList then filters by that value.
                RefreshMix();
                RefreshList();
            }
        });
    }
    m_toggleList.clear();
    for (int32_t i = 0; i < m_toggles->childCount(); ++i) {
        const Ref<Toggle> toggle = m_toggles->child(i)->GetComponent<Toggle>();
        if (!toggle) {
            continue;
        }
        // The filter value is the position among the children that have a Toggle, so other
        // children do not shift it. Value 0 lists all slots and any other value is compared with
        // Equip's Slot, so the toggles must stand in slot order.
        const int32_t type = static_cast<int32_t>(m_toggleList.size());
        m_toggleList.push_back(toggle);
        UIExtension::OnValueChangeSet(toggle, [this, type](bool isOn) {
            // The toggle being switched off must not act, or it would put its own slot back as the
            // filter.
            if (isOn) {
                m_chooseType = type;
                RefreshList();
            }
        });
    }
}

// The first argument is the source piece, or null to start without one. Closing clears none of the
// choice, so what an earlier opening left is reset here before anything is drawn.
void EquipMixWindow::OnBeforeOpen()
{
    m_chooseType = 0;
    const Shared<Msg::Equip> source = GetArg<Shared<Msg::Equip>>(0);
    m_curCfg = source ? DBConfig::EquipMix::Get(source->m_cfgId) : nullptr;
    m_curFromUID = source ? source->m_id : 0;
    Show(m_choosePanel, false);
    m_costList.clear();
    m_LastCostList.clear();
    // OnDisabled may have cancelled the action that hides the mask, which would then still be up
    // from the last time.
    Show(m_Mask, false);
    RefreshList();
    RefreshToggles();
    RefreshMix();
    SigHub& sig = Sig();
    WhileOpen(sig.Item.EquipMix.Subscribe(this, &EquipMixWindow::MixSucceeded));
    WhileOpen(sig.Item.EquipMixFailed.Subscribe(this, &EquipMixWindow::MixFailed));
    WhileOpen(sig.Item.ItemChange.Subscribe(this, &EquipMixWindow::BagChanged));
}

// Both delayed actions use this window's widgets, so they must not run once it is disabled.
void EquipMixWindow::OnDisabled()
{
    OrvenKit::DeferredActionQueue::Cancel(m_hideMask);
    OrvenKit::DeferredActionQueue::Cancel(m_afterMix);
}

void EquipMixWindow::OnDispose()
{
    OrvenKit::DeferredActionQueue::Cancel(m_hideMask);
    OrvenKit::DeferredActionQueue::Cancel(m_afterMix);
}

// Makes the toggles agree with m_chooseType, which code also changes without a tap, as RefreshList
// does when there is a source.
void EquipMixWindow::RefreshToggles()
{
    for (size_t i = 0; i < m_toggleList.size(); ++i) {
        m_toggleList[i]->SetOnSilently(static_cast<int32_t>(i) == m_chooseType);
    }
}

// Holes have to be left out by their cfgId, because an emptied place also has the type Piece, with
// UID 0.
bool EquipMixWindow::IsFilling(int64_t uid) const
{
    return std::ranges::any_of(
        m_costList, [uid](const MixNode& n) { return n.type == Kind::Piece && n.cfgId != 0 && n.UID == uid; });
}

// The size alone is not enough, since a removed material leaves a hole that still counts: with
// CostNum 2, a list of one hole and one piece has size 2 but is not complete.
bool EquipMixWindow::IsComplete() const
{
    return m_curCfg && static_cast<int32_t>(m_costList.size()) >= m_curCfg->CostNum &&
           std::ranges::none_of(m_costList, [](const MixNode& n) { return n.cfgId == 0; });
}

void EquipMixWindow::RefreshList()
{
    m_bagList.clear();
    const bool hasSource = m_curFromUID != 0;
    Show(m_choose, !hasSource);
    Show(m_mixDescObj, hasSource);

    const NetItem& bag = NetItem::sharedInstance();
    const Shared<Msg::Equip> source = hasSource ? bag.GetEquip(m_curFromUID) : nullptr;
    const Row<DBConfig::Equip> sourceEquip = source ? DBConfig::Equip::Get(source->m_cfgId) : nullptr;
    const Row<DBConfig::Item> sourceItem = source ? DBConfig::Item::Get(source->m_cfgId) : nullptr;
    if (const Row<DBConfig::EquipMix> recipe = source ? RecipeByMixId(source->m_cfgId) : nullptr;
        recipe && recipe->ReplaceItem != 0) {
        // Replacement items already placed are still in the bag until the merge, so they are taken
        // off the count: 3 held and 2 placed list 1, and with the third placed the entry
        // disappears.
        const int32_t placed = static_cast<int32_t>(std::ranges::count_if(
            m_costList, [](const MixNode& n) { return n.type == Kind::Replacement && n.cfgId != 0; }));
        const int32_t count = CommonUtils::GetItemNum(recipe->ReplaceItem) - placed;
        if (count >= 1) {
            // The entry takes quality, slot and order from the source, and canMix 1 puts it among
            // the first. Its UID stays 0, which is why Mix leaves it out of the ids it sends.
            m_bagList.push_back({.cfgId = recipe->ReplaceItem,
                                 .num = count,
                                 .state = State::Selectable,
                                 .type = Kind::Replacement,
                                 .qual = sourceItem ? sourceItem->Quality : 0,
                                 .slot = sourceEquip ? sourceEquip->Slot : 0,
                                 .order = sourceItem ? sourceItem->Order : 0,
                                 .canMix = 1});
        }
    }
    if (m_curCfg) {
        m_mixDesc->SetText(Description());
        const int32_t costType = m_curCfg->CostType;
        const Row<DBConfig::Equip> keyEquip = DBConfig::Equip::Get(m_curCfg->id);
        // Cell 0 is the slot mark and the others are stars, so CostPara3 of 2 fills three cells,
        // two of them stars. The lambda holds its own copies and does not depend on m_curCfg,
        // which may be cleared later.
        m_MixCostIconList->SetListData(m_curCfg->CostPara3 + 1, [costType, keyEquip](int32_t i, Ref<Transform> cell) {
            // The list shows every cell it fills, so a mark that is not wanted is only not drawn.
            const Ref<Image> mark = cell->GetComponent<Image>();
            if (i != 0) {
                UISprites::SetSprite(mark, UISprites::kCollectionAtlas, "collection_star_1");
                return;
            }
            const bool isShown = costType == DBConfig::EquipMix::kByQualityAndRank && keyEquip;
            mark->SetEnabled(isShown);
            if (isShown) {
                UISprites::SetSprite(mark, "@StorageWindow", fmt::format("Property{}", keyEquip->Slot));
            }
        });
    }
    const bool isReady = hasSource && IsComplete();
    // Exactly one of the two buttons is shown: the merge once every place is filled, otherwise the
    // quick merge.
    Show(m_mix, isReady);
    Show(m_quick, !isReady);
    // Must come before the loop below, which would otherwise apply an old slot filter on top of
    // the source's slot.
    if (hasSource) {
        m_chooseType = 0;
    }

    const auto& worn = NetPlayer::sharedInstance().GetEquipSlotsByIdDic();
    for (const auto& [id, equip] : bag.GetEquipsDic()) {
        const Row<DBConfig::Equip> row = DBConfig::Equip::Get(equip->m_cfgId);
        const Row<DBConfig::Item> item = DBConfig::Item::Get(equip->m_cfgId);
        if (!row || !item) {
            continue;
        }
        if ((sourceEquip && row->Slot != sourceEquip->Slot) || (m_chooseType != 0 && m_chooseType != row->Slot)) {
            continue;
        }
        MixNode node{.cfgId = equip->m_cfgId,
                     .num = 1,
                     .UID = id,
                     .type = Kind::Piece,
                     .level = equip->m_level,
                     .qual = item->Quality,
                     .slot = row->Slot,
                     .order = item->Order,
                     .canMix = RedPointChecks::CheckEquipMixCost(*equip)};
        // Without a recipe of its own a piece stays locked in every case below, unless it is worn
        // and is itself the source.
        const bool hasRecipe = static_cast<bool>(DBConfig::EquipMix::Get(equip->m_cfgId));
        if (!worn.ContainsKey(id)) {
            if (!hasRecipe) {
                node.state = State::Locked;
            } else if (!hasSource) {
                node.state = State::Selectable;
            } else if (id == m_curFromUID || IsFilling(id)) {
                node.state = State::Chosen;
            } else {
                // With a source chosen, what may be tapped is decided by the recipe's own material
                // test; without a recipe everything else is locked.
                node.state = m_curCfg && m_curCfg->IsMaterial(equip->m_cfgId) ? State::Selectable : State::Locked;
            }
        } else {
            // A worn piece can only be the source.
            node.armed = 1;
            if (!hasSource) {
                node.state = hasRecipe ? State::Selectable : State::Locked;
            } else {
                node.state = id == m_curFromUID ? State::Chosen : State::Locked;
            }
        }
        m_bagList.push_back(node);
    }
    // Sorting has to be finished before the cells are filled, because they refer to entries by
    // index alone.
    SortNodes(m_bagList);
    const int32_t count = static_cast<int32_t>(m_bagList.size());
    Show(m_empty, count == 0);
    m_equipScroll->SetListData(count, [this](int32_t index, Ref<Transform> cell) { FillCell(index, cell); });
}

// Cells are reused for other entries, so each branch sets or removes everything the other may have
// left, the red point binding included. The index is checked because m_bagList is rebuilt on every
// refresh and may have become shorter.
void EquipMixWindow::FillCell(int32_t index, Ref<Transform> cell)
{
    if (index < 0 || index >= static_cast<int32_t>(m_bagList.size())) {
        return;
    }
    const MixNode& node = m_bagList[static_cast<size_t>(index)];
    const Ref<EquipItem> shown = cell->GetComponent<EquipItem>();
    const Ref<Transform> badge = cell->Find("RedPoint");
    if (node.type == Kind::Piece) {
        const Shared<Msg::Equip> record = Record(node.UID, node.cfgId, node.level);
        const bool hasSource = m_curFromUID != 0;
        Show(badge, !hasSource);
        if (RedPointSystem::valid()) {
            if (hasSource) {
                // Red points only help in finding a source; once there is one, a binding left from
                // before would go on driving this cell.
                RedPointSystem::sharedInstance().UnregisterRedPoint(cell, false);
            } else {
                RedPointSystem::sharedInstance().BindRedPointPara(cell, CondType::Compound, SValue::Ctor(record));
            }
        }
        shown->SetEquip(record, node.level > 1);
    } else {
        Show(badge, false);
        if (RedPointSystem::valid()) {
            RedPointSystem::sharedInstance().UnregisterRedPoint(cell, false);
        }
        auto item = Engine::MakeShared<Msg::Item>();
        item->m_cfgId = node.cfgId;
        item->m_num = node.num;
        shown->SetItem(item);
    }
    Show(cell->Find("using"), node.armed == 1);
    Show(cell->Find("Lock"), node.state == State::Locked);
    Show(cell->Find("Select"), node.state == State::Chosen);
    // Captures the index and not the entry, so a tap acts on what m_bagList holds at that moment.
    UIExtension::OnClickSet(cell->GetComponent<Button>(), [this, index] { ClickCell(index); });
}

// With a source, a tap adds a material; without one, it makes the entry the source. Chosen entries
// do not react here: a material is taken back by tapping its place, and the source by tapping it
// in the display.
void EquipMixWindow::ClickCell(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(m_bagList.size())) {
        return;
    }
    const MixNode node = m_bagList[static_cast<size_t>(index)];
    if (m_curFromUID != 0) {
        if (node.state != State::Selectable || !m_curCfg) {
            return;
        }
        // Holes are filled before the list grows, so a material goes where one was removed: with
        // CostNum 3 and places A, hole, C, the next one lands at index 1 and the size stays 3.
        const auto hole = std::ranges::find_if(m_costList, [](const MixNode& n) { return n.cfgId == 0; });
        if (hole != m_costList.end()) {
            *hole = node;
        } else if (static_cast<int32_t>(m_costList.size()) >= m_curCfg->CostNum) {
            CommonUtils::ShowTips(kTextPlacesFull);
            return;
        } else {
            m_costList.push_back(node);
        }
    } else {
        const Row<DBConfig::EquipMix> recipe = RecipeByMixId(node.cfgId);
        // A piece whose MixId leads to no recipe cannot become the source, so m_curCfg is set
        // whenever a source is picked here.
        if (!recipe) {
            return;
        }
        m_curFromUID = node.UID;
        m_curCfg = recipe;
    }
    RefreshMix();
    RefreshList();
}

// Changes only the state; the caller has to call RefreshMix and RefreshList afterwards. The
// materials go too, because they were chosen for this source's recipe.
void EquipMixWindow::ClearSource()
{
    m_curFromUID = 0;
    m_curCfg = nullptr;
    m_costList.clear();
    m_LastCostList.clear();
}

// Returns whether anything was dropped and leaves the redrawing to the caller. When the source is
// gone its materials go with it, and the loop then finds an empty list.
bool EquipMixWindow::ForgetWhatLeftTheBag()
{
    const NetItem& bag = NetItem::sharedInstance();
    bool isForgotten = false;
    if (m_curFromUID != 0 && !bag.GetEquip(m_curFromUID)) {
        ClearSource();
        isForgotten = true;
    }
    // Every replacement place holds the one item of the recipe.
    int32_t replacementsLeft = -1;
    for (MixNode& place : m_costList) {
        if (place.cfgId == 0) {
            continue;
        }
        bool isHeld = true;
        if (place.type == Kind::Piece) {
            isHeld = static_cast<bool>(bag.GetEquip(place.UID));
        } else {
            replacementsLeft = replacementsLeft < 0 ? CommonUtils::GetItemNum(place.cfgId) : replacementsLeft;
            isHeld = replacementsLeft-- > 0;
        }
        if (!isHeld) {
            // Emptied rather than erased, so that the places after it keep their index.
            place = {};
            isForgotten = true;
        }
    }
    return isForgotten;
}

void EquipMixWindow::BagChanged()
{
    // A merge on its way takes its pieces from the bag before its answer comes, which then clears the choice itself.
    if (m_Mask->activeSelf()) {
        return;
    }
    // The result is not needed: even when nothing was dropped, new pieces or changed counts have
    // to be shown.
    ForgetWhatLeftTheBag();
    RefreshMix();
    RefreshList();
}

// Draws the source, its result and the places in one of three ways: no source in the bag, a source
// that merges into nothing, or a source with a recipe.
void EquipMixWindow::RefreshMix()
{
    const Shared<Msg::Equip> source = m_curFromUID != 0 ? NetItem::sharedInstance().GetEquip(m_curFromUID) : nullptr;
    if (!source) {
        ShowRecord(m_MainTo, nullptr, false);
        ShowRecord(m_MainFrom, nullptr, true);
        Show(m_AddList, false);
        Show(m_EquipProperty, false);
        Show(m_SelectEquipTips, true);
        m_EquipName->SetText("");
        m_chooseType = 0;
        return;
    }
    Show(m_AddList, true);
    Show(m_EquipProperty, true);
    Show(m_SelectEquipTips, false);
    ShowRecord(m_MainFrom, source, true);

    const Row<DBConfig::Equip> sourceEquip = DBConfig::Equip::Get(source->m_cfgId);
    const Row<DBConfig::EquipMix> recipe = sourceEquip ? DBConfig::EquipMix::Get(sourceEquip->MixId) : nullptr;
    if (!recipe) {
        // A piece that merges into nothing is its own result.
        ShowRecord(m_MainTo, source, false);
        Show(m_AddList, false);
        m_PropertyChangeList->SetListData(0, [](int32_t, Ref<Transform>) {});
        m_EquipName->SetText(CommonUtils::GetItemName(source->m_cfgId));
        return;
    }
    const int32_t target = recipe->TargetId;
    const int32_t level = source->m_level;
    const Row<DBConfig::Equip> targetEquip = DBConfig::Equip::Get(target);
    const List<DBConfig::PropertyValue> from = DBConfig::Equip::GetBaseProperty(source->m_cfgId, level);
    // The result is compared at the source's present level, and without an Equip row for the
    // target the list stays empty.
    const List<DBConfig::PropertyValue> to =
        targetEquip ? DBConfig::Equip::GetBaseProperty(target, level) : List<DBConfig::PropertyValue>();
    const int32_t fromTop = sourceEquip->MaxLv;
    const int32_t toTop = targetEquip ? targetEquip->MaxLv : 0;
    // Row 0 is the top level and row i is property i - 1, so two properties make three rows. The
    // lists are captured by value because they are locals of this method.
    m_PropertyChangeList->SetListData(from.Count() + 1, [from, to, fromTop, toTop](int32_t i, Ref<Transform> cell) {
        const auto write = [&cell](std::string_view child, const std::string& text) {
            cell->Find(child)->GetComponent<UIText>()->SetText(text);
        };
        if (i == 0) {
            cell->Find("propertyName")->GetComponent<UIText>()->SetTextById(kTextMaxLevel);
            write("StartValue", std::to_string(fromTop));
            write("EndValue", std::to_string(toTop));
            return;
        }
        // Old and new values are paired by position, which only works when both lists are equally
        // long; otherwise just the top level row is written.
        if (from.Count() != to.Count()) {
            return;
        }
        const auto [type, start] = from[i - 1];
        write("propertyName", CommonUtils::GetPropName(type));
        write("StartValue", std::to_string(start));
        write("EndValue", std::to_string(to[i - 1][1]));
    });
    m_EquipName->SetText(CommonUtils::GetItemName(target));
    // Id 0 marks a piece that does not exist in the bag; the detail page gets the record itself.
    const Shared<Msg::Equip> preview = Record(0, target, level);
    ShowRecord(m_MainTo, preview, false);
    UIExtension::OnClickSet(
        m_clickTo, [preview] { CommonUtils::GetWindowManager()->Open(WindowIDsStatic::EquipDetailWindow(), preview); });
    m_AddList->SetListData(recipe->CostNum, [this](int32_t i, Ref<Transform> place) { FillPlace(i, place); });
}

// The material an empty place hints at. A replacement item takes precedence over the recipe's own
// material; 0 means that no single item can be named, as when the recipe asks for a quality.
int32_t EquipMixWindow::ExpectedMaterial() const
{
    if (!m_curCfg) {
        return 0;
    }
    if (m_curCfg->ReplaceItem >= 1) {
        return m_curCfg->ReplaceItem;
    }
    if (m_curCfg->CostType == DBConfig::EquipMix::kByItem) {
        return m_curCfg->CostPara1;
    }
    return m_curCfg->CostType == DBConfig::EquipMix::kBySelf ? m_curCfg->id : 0;
}

void EquipMixWindow::FillPlace(int32_t index, Ref<Transform> place)
{
    const Ref<Transform> cellNode = place->Find("EquipItem");
    const Ref<EquipItem> cell = cellNode->GetComponent<EquipItem>();
    const Ref<Transform> lock = cellNode->Find("Lock");
    const size_t i = static_cast<size_t>(index);
    const bool isFilled = i < m_costList.size() && m_costList[i].cfgId != 0;
    // An empty place shows the expected material under the lock mark, or nothing when that is 0.
    const int32_t shownId = isFilled ? m_costList[i].cfgId : ExpectedMaterial();
    if (shownId > 0) {
        cell->SetData(shownId, 1, false);
    } else {
        cell->ClearData();
    }
    Show(lock, !isFilled);
    // Plays only when the place was last drawn empty: from false to filled it plays once, then
    // true is stored and the next refresh is quiet. A place drawn for the first time has no entry
    // yet and plays nothing.
    if (isFilled && i < m_LastCostList.size() && !m_LastCostList[i]) {
        PlayUIEffect(vfxPlayer(), "UI/item_get_show", place);
    }
    if (i < m_LastCostList.size()) {
        m_LastCostList[i] = isFilled;
    } else {
        m_LastCostList.resize(i + 1, false);
        m_LastCostList[i] = isFilled;
    }
    const Ref<Transform> qual = place->Find("qual");
    CommonUtils::SetSpriteByConfigPath(qual->GetComponent<Image>(), QualityFrame(shownId));
    UIExtension::OnClickSet(qual->GetComponent<Button>(), [this, index] { ClickPlace(index); });
}

void EquipMixWindow::ClickPlace(int32_t index)
{
    const size_t i = static_cast<size_t>(index);
    if (i < m_costList.size()) {
        // The place becomes a hole instead of being erased: removing the first of A, B leaves
        // hole, B, so B does not move and the next material fills index 0.
        m_costList[i] = {};
        RefreshMix();
        RefreshList();
        return;
    }
    const Row<DBConfig::Item> expected = DBConfig::Item::Get(ExpectedMaterial());
    // Only an item with a LackJump entry has a page telling where to get it.
    if (expected && expected->LackJump.Length() > 0) {
        CommonUtils::GetWindowManager()->Open(WindowIDsStatic::ResGetWayWindow(), expected);
    }
}

void EquipMixWindow::ShowRecord(Ref<Transform> display, const Shared<Msg::Equip>& record, bool isSource)
{
    const Ref<Transform> qual = display->Find("qual");
    const Ref<Transform> cellNode = display->Find("EquipItem");
    Show(qual, static_cast<bool>(record));
    Show(cellNode, static_cast<bool>(record));
    if (record) {
        if (const Ref<Image> face = cellNode->GetComponent<Image>()) {
            face->SetEnabled(false);
        }
        CommonUtils::SetSpriteByConfigPath(qual->GetComponent<Image>(), QualityFrame(record->m_cfgId));
        cellNode->GetComponent<EquipItem>()->SetEquip(record, true);
    }
    if (!isSource) {
        return;
    }
    // Refreshes often pass the same source again, so the effect plays only when the id differs
    // from the last one. Storing a null record lets the same piece play it again when it is picked
    // anew.
    const int64_t lastId = m_LastSelectEquip ? m_LastSelectEquip->m_id : 0;
    if (record && record->m_id != lastId) {
        PlayUIEffect(vfxPlayer(), "UI/item_get_show", cellNode);
    }
    m_LastSelectEquip = record;
}

// Needs m_curCfg to be set, which RefreshList checks before the call.
std::string EquipMixWindow::Description() const
{
    const Row<DBConfig::Item> item = DBConfig::Item::Get(m_curCfg->id);
    if (!item) {
        return {};
    }
    // Cost types above kByItem are described by count and quality alone, so the order of those
    // constants matters here.
    if (m_curCfg->CostType > DBConfig::EquipMix::kByItem) {
        return DBConfig::Language::GetStringFormat(kTextByQuality, m_curCfg->CostNum,
                                                   CommonUtils::GetQualityName(m_curCfg->CostPara1));
    }
    return DBConfig::Language::GetStringFormat(kTextByItem, m_curCfg->CostNum,
                                               CommonUtils::GetQualityName(item->Quality),
                                               DBConfig::Language::GetString(item->Name));
}

void EquipMixWindow::ShowMask()
{
    Show(m_Mask, true);
    // A timer still running from an earlier request would hide the new mask too soon: with a
    // second request 0.5 seconds after the first, after only 0.6 of its 1.1 seconds.
    OrvenKit::DeferredActionQueue::Cancel(m_hideMask);
    m_hideMask = OrvenKit::DeferredActionQueue::PostSmoothAction(
        this, [this] { Show(m_Mask, false); }, kMixMaskSeconds, OrvenKit::DeferredActionQueue::kDefaultMaxDelay,
        UpdateType::LateUpdate, TimeType::RealTime);
}

void EquipMixWindow::Mix()
{
    // A piece that left the bag since the places were shown leaves its place empty, and is never named to the server.
    if (ForgetWhatLeftTheBag()) {
        RefreshMix();
        RefreshList();
    }
    // Checked again although the button shows only for a complete choice, because the step above
    // may just have emptied a place or cleared the source; m_curCfg is null in the latter case.
    const bool hasHole = std::ranges::any_of(m_costList, [](const MixNode& n) { return n.cfgId == 0; });
    if (!m_curCfg || static_cast<int32_t>(m_costList.size()) != m_curCfg->CostNum || hasHole) {
        CommonUtils::ShowTips(kTextMaterialsMissing);
        return;
    }
    List<int64_t> materials;
    for (const MixNode& place : m_costList) {
        // Replacement items have no id of their own, so only pieces are listed: three places with
        // one replacement send two ids.
        if (place.type == Kind::Piece) {
            materials.Add(place.UID);
        }
    }
    // The mask comes first so that BagChanged already ignores the changes this merge causes.
    ShowMask();
    NetItem::sharedInstance().RequestMixEquip(m_curCfg->id, m_curFromUID, materials);
}

// Sends nothing of the current choice, so neither a source nor filled places are needed.
void EquipMixWindow::QuickMix()
{
    ShowMask();
    NetItem::sharedInstance().RequestQuickMix();
}

void EquipMixWindow::MixSucceeded()
{
    // Over the source and its result, where the merge happens.
    PlayUIEffect(vfxPlayer(), "UI/equip_mix_start", m_MainFrom->parent());
    // A second success within the delay restarts it, so the choice is cleared and the tip shown
    // once.
    OrvenKit::DeferredActionQueue::Cancel(m_afterMix);
    m_afterMix = OrvenKit::DeferredActionQueue::PostSmoothAction(
        this,
        [this] {
            Show(m_Mask, false);
            CommonUtils::ShowTips(kTextMerged);
            ClearSource();
            RefreshMix();
            RefreshList();
        },
        kAfterMixSeconds, OrvenKit::DeferredActionQueue::kDefaultMaxDelay, UpdateType::LateUpdate, TimeType::RealTime);
}

void EquipMixWindow::MixFailed()
{
    // The mask has to go first, or BagChanged would return at once and pieces that have left the
    // bag would stay in their places.
    Show(m_Mask, false);
    BagChanged();
}

} // namespace TansyGame
