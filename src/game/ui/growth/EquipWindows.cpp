/*
 * Shows one piece of equipment with its level, costs, passives and buttons, and offers a second
 * window that resets its level or breaks it down. EquipDetailWindow takes the piece as its first
 * argument and Fill draws it. Fill also leaves behind the limit and shortage that the level
 * buttons act on, so it has to run before them and after a change of level or stock. The buttons
 * send requests through NetItem, and the EquipUpLv signal brings the redraw. EquipResetLvWindow
 * receives the same piece; its toggles choose a page, and each page rebuilds the returns and the
 * confirm button's action.
 */
#include "game/ui/growth/EquipWindows.h"

#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointBadges.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/PlayerMessages.h"
#include "game/signals/ItemSignals.h"
#include "game/signals/ShopSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Item.h"
#include "game/tables/SkillPassive.h"
#include "game/tables/growth/Equip.h"
#include "game/tables/growth/EquipLv.h"
#include "game/tables/system/Global.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/SFX.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/UIColorEffect.h"
#include "game/units/UnitPropType.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>
#include <map>

namespace TansyGame {

namespace {

// Value of DebaseType for a piece that can be broken down; with another value only the level reset
// is left.
constexpr int32_t kBreaksDown = 1;

constexpr int32_t kTipPieceAtTopLevel = 1010002;

constexpr int32_t kTextResetTitle = 1000221;
constexpr int32_t kTextResetReturns = 1000222;
constexpr int32_t kTextResetKind = 1000223;
constexpr int32_t kTextCannotDebase = 1000271;
constexpr int32_t kTextDebaseReturns = 1000272;
constexpr int32_t kTextCannotReset = 1000273;
constexpr int32_t kTextDebaseTitle = 1000274;
constexpr int32_t kTextDebaseKind = 1000275;

using UIExtension::Show;

/// A level's price: pairs 1 and 2, each when it names an item and a count.
std::vector<std::pair<int32_t, int32_t>> LevelCosts(const DBConfig::EquipLv& row)
{
    // A row prices the step from its level to the next. An empty pair 1 does not hide pair 2,
    // unlike in AddPairs.
    std::vector<std::pair<int32_t, int32_t>> costs;
    for (const auto& [item, num] : {std::pair{row.CostId1, row.CostNum1}, std::pair{row.CostId2, row.CostNum2}}) {
        if (item > 0 && num > 0) {
            costs.emplace_back(item, num);
        }
    }
    return costs;
}

// A group takes a block of kIdsPerGroup ids with the level as offset: were the block 1000 wide,
// group 3 at level 12 would be id 3012. The result can be null, and callers check it before use.
Row<DBConfig::EquipLv> EquipLevelRow(const DBConfig::Equip& equip, int32_t level)
{
    return DBConfig::EquipLv::Get(equip.GroupLv * DBConfig::EquipLv::kIdsPerGroup + level);
}

/// Pairs until the first without an item or a count.
void AddPairs(OrvenKit::List<Shared<Msg::Item>>& items, std::initializer_list<std::pair<int32_t, int32_t>> pairs)
{
    // The pairs {7, 2}, {0, 5} add one item, while {0, 5}, {7, 2} add none, as the first empty
    // pair ends the call. Items already in the list stay, so several calls can build one list.
    for (const auto& [item, num] : pairs) {
        if (item <= 0 || num <= 0) {
            return;
        }
        auto record = Engine::MakeShared<Msg::Item>();
        record->m_cfgId = item;
        record->m_num = num;
        items.Add(record);
    }
}

} // namespace

ENGINE_REGISTER(EquipDetailWindow)
{
    ENGINE_FIELDS(m_close, m_equipName, m_level, m_showItem, m_propertyIcon, m_propertyValye, m_reset, m_desc, m_remove,
                  m_expand, m_quick, m_use, m_btnMix, m_costList, m_costNode, m_maxLvDesc, m_equipQualityProperty,
                  m_equipLvUp, m_equipQual, m_txtQual);
}

// Plays the level-ups through on a copy of the stock and returns the last level that can be paid,
// without sending anything. `missing` is written only when a cost falls short, and holds the full
// cost, not the difference. The level cap is tested after a step, so `level` has to be below MaxLv
// on entry.
int32_t EquipDetailWindow::QuickLevelTarget(int32_t cfgId, int32_t level, std::pair<int32_t, int32_t>& missing)
{
    const Row<DBConfig::Equip> equip = DBConfig::Equip::Get(cfgId);
    if (!equip) {
        return level;
    }
    // What is left of each item after the steps so far. With 100 held and steps of 30, 40 and 50,
    // first 70 and then 30 remain, the third step fails, and the result is level + 2 with 50 as
    // the missing count.
    std::map<int32_t, int32_t> budget;
    int32_t reached = level;
    while (true) {
        const Row<DBConfig::EquipLv> row = EquipLevelRow(*equip, reached);
        if (!row) {
            break;
        }
        bool isPaid = true;
        for (const auto& [item, num] : LevelCosts(*row)) {
            // try_emplace keeps an existing entry, so later steps draw on the remainder and not on
            // the full stock again.
            const auto [held, isNew] = budget.try_emplace(item, CommonUtils::GetItemNum(item));
            if (held->second < num) {
                missing = {item, num};
                isPaid = false;
            } else {
                held->second -= num;
            }
        }
        // The other cost of a failed step may already be deducted. That does no harm, as the
        // budget is not used after this.
        if (!isPaid) {
            break;
        }
        ++reached;
        if (reached >= equip->MaxLv) {
            break;
        }
    }
    return reached;
}

// Tries the piece's positions by preference: one that holds the same type, an unlocked empty one,
// one that holds a lower quality, and last the first listed. 0 means that the piece has no
// position, and Wear then sends nothing.
int32_t EquipDetailWindow::PositionToWear(int32_t cfgId)
{
    const Row<DBConfig::Equip> equip = DBConfig::Equip::Get(cfgId);
    // An equipment id is also its item id, so the quality is found in the Item table under the
    // same key.
    const Row<DBConfig::Item> item = DBConfig::Item::Get(cfgId);
    if (!equip || equip->SlotUse.Length() == 0) {
        return 0;
    }
    const NetPlayer& player = NetPlayer::sharedInstance();
    const NetItem& bag = NetItem::sharedInstance();
    // Null when nothing is worn, or when the bag or the table does not know the worn piece. The
    // second pass takes all of these as empty.
    const auto wornRow = [&](int32_t slot) -> Row<DBConfig::Equip> {
        const Shared<Msg::EquipWepaon> worn = player.GetEquipBySlot(slot);
        const Shared<Msg::Equip> piece = worn ? bag.GetEquip(worn->m_id) : nullptr;
        return piece ? DBConfig::Equip::Get(piece->m_cfgId) : nullptr;
    };
    // This pass goes first so that a piece of the same type is replaced even while another
    // position is free.
    for (const int32_t slot : equip->SlotUse) {
        if (const Row<DBConfig::Equip> worn = wornRow(slot); worn && worn->Type == equip->Type) {
            return slot;
        }
    }
    for (const int32_t slot : equip->SlotUse) {
        if (DBConfig::Global::CheckEquipUnlock(slot, NetPlayer::readings()) && !wornRow(slot)) {
            return slot;
        }
    }
    // Takes the first lower quality, not the lowest: with qualities 30, 20 and 10 worn and a new
    // piece of 25, the second position is chosen.
    for (const int32_t slot : equip->SlotUse) {
        const Row<DBConfig::Equip> worn = wornRow(slot);
        const Row<DBConfig::Item> wornItem = worn ? DBConfig::Item::Get(worn->id) : nullptr;
        if (wornItem && item && wornItem->Quality < item->Quality) {
            return slot;
        }
    }
    return equip->SlotUse[0];
}

void EquipDetailWindow::OnAwake()
{
    UIExtension::OnClickSet(m_reset, [this] {
        // The piece is held in a local before Close, so what the next window receives does not
        // hang on this one's state.
        const Shared<Msg::Equip> equip = m_equip;
        Close();
        CommonUtils::GetWindowManager()->Open(WindowIDsStatic::EquipResetLvWindow(), equip);
    });
    UIExtension::OnClickSet(m_expand, {this, &EquipDetailWindow::LevelUpOne});
    UIExtension::OnClickSet(m_quick, {this, &EquipDetailWindow::LevelUpQuick});
    UIExtension::OnClickSet(m_use, {this, &EquipDetailWindow::Wear});
    UIExtension::OnClickSet(m_remove, {this, &EquipDetailWindow::TakeOff});
    UIExtension::OnClickSet(m_btnMix, [this] {
        const Shared<Msg::Equip> equip = m_equip;
        Close();
        CommonUtils::GetWindowManager()->Open(WindowIDsStatic::EquipMixWindow(), equip);
    });
}

void EquipDetailWindow::OnBeforeOpen()
{
    // Sound and effect mark a finished level-up, so they are played here and not in the button
    // handlers, which only send a request.
    WhileOpen(Sig().Item.EquipUpLv.Subscribe(this, [this] {
        SFX::PostUI("gear_upgrade");
        // Hiding and showing it again replays its effect.
        Show(m_equipLvUp, false);
        Show(m_equipLvUp, true);
        Fill();
        // The badge system need not exist at this point, so it is tested before use.
        if (RedPointSystem::valid()) {
            RedPointSystem::sharedInstance().TriggerCondCheck(CondType::EquipUpLevel);
        }
    }));
    WhileOpen(Sig().Shop.ShopGoodsInfoBuyResult.Subscribe(this, [this](const Msg::G2U_ShopGoodsInfoBuyResult&) {
        Fill();
        if (RedPointSystem::valid()) {
            RedPointSystem::sharedInstance().TriggerCondCheck(CondType::EquipUpLevel);
        }
    }));
    // A piece whose id is 0 is only shown, not owned; Fill hides the buttons for it.
    m_equip = GetArg<Shared<Msg::Equip>>(0);
    m_equipUID = m_equip ? m_equip->m_id : 0;
    Fill();
}

void EquipDetailWindow::OnDisabled()
{
    // Leaves the level-up effect hidden, so that a later opening does not begin with it.
    Show(m_equipLvUp, false);
}

// Redraws the whole window from m_equip: at opening, after a level-up and after a purchase.
// Without a piece or its Equip row the window is left untouched, while a missing Item row skips
// name, description and quality only.
void EquipDetailWindow::Fill()
{
    if (!m_equip) {
        return;
    }
    const Row<DBConfig::Equip> equip = DBConfig::Equip::Get(m_equip->m_cfgId);
    const Row<DBConfig::Item> item = DBConfig::Item::Get(m_equip->m_cfgId);
    if (!equip) {
        return;
    }
    const int32_t level = m_equip->m_level;
    const bool isOwned = m_equipUID != 0;
    if (isOwned) {
        // Asked of the player's record at each fill, so that exactly one of the use and remove
        // buttons shows.
        m_isArmed = NetPlayer::sharedInstance().GetEquipSlotsByIdDic().ContainsKey(m_equip->m_id);
        Show(m_use, !m_isArmed);
        Show(m_remove, m_isArmed);
        const bool isBelowTop = level < equip->MaxLv;
        Show(m_costList, isBelowTop);
        Show(m_quick, isBelowTop);
        Show(m_expand, isBelowTop);
        Show(m_maxLvDesc, !isBelowTop);
        // The button leads to both reset and break-down, so it is enough that one is possible. A
        // piece at level 1 gets it only when it breaks down.
        Show(m_reset, equip->DebaseType == kBreaksDown || level > 1);
        // Serves the level buttons as well as the display, since it sets m_levelLimit,
        // m_isAffordable and m_missing.
        FillCosts();
        Show(m_btnMix, true);
        RedPointBadges::Bind(m_use->transform(), CondType::EquipUse, SValue::Ctor(m_equip));
        RedPointBadges::Bind(m_quick->transform(), CondType::EquipUpLevel, SValue::Ctor(m_equip));
    } else {
        // FillCosts does not run for a piece that is not owned, so the level buttons, which need
        // its results, must be hidden here.
        for (const Ref<Component> control :
             {Ref<Component>(m_reset), Ref<Component>(m_use), Ref<Component>(m_remove), Ref<Component>(m_costList),
              Ref<Component>(m_quick), Ref<Component>(m_expand), Ref<Component>(m_btnMix)}) {
            Show(control, false);
        }
        Show(m_maxLvDesc, false);
    }

    const List<DBConfig::PropertyValue> properties = DBConfig::Equip::GetBaseProperty(m_equip->m_cfgId, level);
    if (properties.Count() > 0) {
        // Only the first property is shown, and one that is not ATK gets the HP icon.
        const auto [property, value] = properties[0];
        UISprites::SetSprite(m_propertyIcon, "@Common",
                             property == static_cast<int32_t>(UnitPropTypeCfgId::ATK) ? "ATK" : "HP");
        m_propertyValye->SetText(std::to_string(value));
    }
    if (item) {
        m_equipName->SetTextById(item->Name);
        m_desc->SetTextById(item->Des);
        // Integer division turns the quality into a tier. Were there 10 qualities to a tier,
        // quality 35 would give tier 3, sprite quality_2 and text kBeforeQualityNames + 3.
        const int32_t tier = item->Quality / CommonUtils::kQualitiesPerTier;
        UISprites::SetSprite(m_equipQual, "@Setting", fmt::format("quality_{}", tier - 1));
        m_txtQual->SetTextById(UITexts::kBeforeQualityNames + tier);
    }
    m_showItem->SetEquip(m_equip, true);
    m_level->SetText(DBConfig::Language::GetStringFormat(UITexts::kLevelOfMost, level, equip->MaxLv));
    FillPassives();
}

// Draws the price of the next level and records whether it can be paid. It reads m_equip and its
// Equip row without a test, so it relies on Fill having checked both.
void EquipDetailWindow::FillCosts()
{
    const Row<DBConfig::Equip> equip = DBConfig::Equip::Get(m_equip->m_cfgId);
    // The number of rows in the level group, which the level buttons take as the highest level.
    m_levelLimit = DBConfig::EquipLv::GetListByGroupId(equip->GroupLv).Count();
    // Cleared on each run; otherwise a shortage from an earlier fill would still block the
    // level-up after a purchase.
    m_isAffordable = true;
    m_missing = {};
    const Row<DBConfig::EquipLv> row = EquipLevelRow(*equip, m_equip->m_level);
    const std::vector<std::pair<int32_t, int32_t>> costs =
        row ? LevelCosts(*row) : std::vector<std::pair<int32_t, int32_t>>{};
    for (int32_t i = 0; i < static_cast<int32_t>(costs.size()); ++i) {
        // Cells are reused and cloned only when there are too few, so repeated fills do not pile
        // them up.
        Ref<Transform> cell = i < m_costList->childCount() ? m_costList->child(i) : nullptr;
        if (!cell) {
            cell = m_costNode->sceneObject()->CloneUnder(m_costList)->transform();
        }
        cell->sceneObject()->SetActive(true);
        const auto [item, num] = costs[i];
        const int32_t held = CommonUtils::GetItemNum(item);
        CommonUtils::SetSpriteByConfigPath(cell->Find("Icon")->GetComponent<Image>(), CommonUtils::GetItemIcon(item));
        cell->GetComponentInChildren<UIText>()->SetText(
            fmt::format("{}/{}", CommonUtils::ConvertNumber(held), CommonUtils::ConvertNumber(num)));
        // Holding 5 of 8 counts as short, holding 8 is enough. With two shortages the later one is
        // kept, with its full count.
        if (held < num) {
            m_isAffordable = false;
            m_missing = {item, num};
        }
    }
    // Cells left from a fill with more costs are hidden, not destroyed, which is why the loop
    // above switches each one on again.
    for (int32_t i = static_cast<int32_t>(costs.size()); i < m_costList->childCount(); ++i) {
        m_costList->child(i)->sceneObject()->SetActive(false);
    }
}

void EquipDetailWindow::FillPassives()
{
    const Row<DBConfig::Equip> equip = DBConfig::Equip::Get(m_equip->m_cfgId);
    const Row<DBConfig::Item> item = DBConfig::Item::Get(m_equip->m_cfgId);
    // A missing Item row gives tier 0, which leaves every passive locked.
    const int32_t tier = item ? item->Quality / CommonUtils::kQualitiesPerTier : 0;
    std::vector<std::pair<int32_t, int32_t>> passives;
    const int32_t ids[] = {equip->Passive1, equip->Passive2, equip->Passive3,
                           equip->Passive4, equip->Passive5, equip->Passive6};
    // A passive's place among the six decides when it unlocks, so p is kept beside the id. With
    // Passive1 empty and Passive2 set, the first cell has p = 1 and unlocks at tier 2.
    for (int32_t p = 0; p < static_cast<int32_t>(std::size(ids)); ++p) {
        if (ids[p] > 0) {
            passives.emplace_back(ids[p], p);
        }
    }
    const int32_t equipId = equip->id;
    m_equipQualityProperty->SetListData(
        static_cast<int32_t>(passives.size()), [passives, tier, equipId](int32_t i, Ref<Transform> cell) {
            const auto [id, p] = passives.at(i);
            const Row<DBConfig::SkillPassive> passive = DBConfig::SkillPassive::Get(id);
            if (!passive) {
                OrvenKit::ULogFile::sharedInstance().LogError("装备被动技能配置错误:equip id:{0}", equipId);
                return;
            }
            // The cell must have these children under these names: lock and unlock below Text,
            // property beside it. The lookups are used without a test.
            const Ref<Transform> text = cell->Find("Text");
            const Ref<Transform> lock = text->Find("lock");
            const Ref<Transform> unlock = text->Find("unlock");
            const Ref<Transform> property = cell->Find("property");
            const bool isUnlocked = tier >= p + 1;
            // All three are set in both cases, because a reused cell may still show the other
            // state.
            property->sceneObject()->SetActive(!isUnlocked);
            lock->sceneObject()->SetActive(!isUnlocked);
            unlock->sceneObject()->SetActive(isUnlocked);
            const std::string des = DBConfig::Language::GetString(passive->Des);
            if (isUnlocked) {
                UISprites::SetSprite(unlock->GetComponent<Image>(), "@Common", fmt::format("equip_qual_{}", p + 1));
                // The colour follows the lowest quality of the tier that unlocks this passive, not
                // the quality of the piece.
                text->GetComponent<UIText>()->SetText(
                    CommonUtils::SetTextFormatColorByQuality(des, (p + 1) * CommonUtils::kQualitiesPerTier));
            } else {
                UISprites::SetSprite(lock->GetComponent<Image>(), "@Common", fmt::format("lock{}", p + 1));
                text->GetComponent<UIText>()->SetText(des);
            }
        });
}

// Acts on the limit and shortage stored by the last FillCosts, so its answer is as fresh as the
// last redraw.
void EquipDetailWindow::LevelUpOne()
{
    if (m_equip->m_level >= m_levelLimit) {
        CommonUtils::ShowTips(kTipPieceAtTopLevel);
        return;
    }
    if (m_isAffordable) {
        // The request names the level to reach, not a number of steps.
        NetItem::sharedInstance().RequestEquipUpLv(m_equip->m_id, m_equip->m_level + 1);
        return;
    }
    // Reached only after FillCosts found a shortage, so m_missing names a real cost here.
    CommonUtils::CheckResEnough(m_missing.first, m_missing.second, true);
    CommonUtils::ShowTips(UITexts::kItemShortOf, CommonUtils::GetItemName(m_missing.first));
}

void EquipDetailWindow::LevelUpQuick()
{
    if (m_equip->m_level >= m_levelLimit) {
        CommonUtils::ShowTips(kTipPieceAtTopLevel);
        return;
    }
    std::pair<int32_t, int32_t> missing;
    // Counted anew from the bag and not taken from m_isAffordable, which speaks for a single step
    // only.
    const int32_t target = QuickLevelTarget(m_equip->m_cfgId, m_equip->m_level, missing);
    // `missing` may also be set when a later step falls short; it matters only if not even the
    // first step is paid.
    if (target > m_equip->m_level) {
        NetItem::sharedInstance().RequestEquipUpLv(m_equip->m_id, target);
        return;
    }
    CommonUtils::ShowTips(UITexts::kItemShortOf, CommonUtils::GetItemName(missing.first));
    CommonUtils::CheckResEnough(missing.first, missing.second, true);
}

void EquipDetailWindow::Wear()
{
    // Without a position no request is sent, but the window closes either way.
    if (const int32_t slot = PositionToWear(m_equip->m_cfgId); slot > 0) {
        NetItem::sharedInstance().RequestSetEquip(slot, m_equip->m_id);
    }
    Close();
}

void EquipDetailWindow::TakeOff()
{
    const Row<DBConfig::Equip> equip = DBConfig::Equip::Get(m_equip->m_cfgId);
    const NetPlayer& player = NetPlayer::sharedInstance();
    // A piece without an Equip row gives an empty range, so the window just closes.
    for (const int32_t slot : equip ? equip->SlotUse : TArrayView<int32_t>()) {
        const Shared<Msg::EquipWepaon> worn = player.GetEquipBySlot(slot);
        // The record must name both this piece and this position, so that a position holding
        // something else is not cleared.
        if (DBConfig::Global::CheckEquipUnlock(slot, NetPlayer::readings()) && worn && worn->m_id == m_equip->m_id &&
            worn->m_pos == slot) {
            // Piece id 0 empties the position. One request is enough, so the search ends here.
            NetItem::sharedInstance().RequestSetEquip(slot, 0);
            break;
        }
    }
    Close();
}

// Reset and break-down.

ENGINE_REGISTER(EquipResetLvWindow)
{
    ENGINE_FIELDS(m_mainItem, m_returnList, m_sure, m_ResetType, m_ResetLvToggle, m_DebaseToggle, m_BtnSureEffect,
                  m_ReturnTips, m_CannotResetTips, m_Title);
}

void EquipResetLvWindow::OnAwake()
{
    // Only the toggle that goes on draws its page. Acting on the one that goes off as well would
    // let two pages write to the same texts and list.
    UIExtension::OnValueChangeSet(m_ResetLvToggle, [this](bool isOn) {
        if (isOn) {
            ShowReset();
        }
    });
    UIExtension::OnValueChangeSet(m_DebaseToggle, [this](bool isOn) {
        if (isOn) {
            ShowDebase();
        }
    });
}

void EquipResetLvWindow::OnBeforeOpen()
{
    // The confirm button does not close the window itself; after a reset this signal does.
    WhileOpen(Sig().Item.EquipResetLv.Subscribe(this, [this] { Close(); }));
    m_mainInfo = GetArg<Shared<Msg::Equip>>(0);
    if (!m_mainInfo) {
        return;
    }
    const Row<DBConfig::Equip> equip = DBConfig::Equip::Get(m_mainInfo->m_cfgId);
    // Break-down comes first only when there is no level to reset. A level 1 piece that breaks
    // down opens there, while a level 5 piece opens on reset even if it could be broken down.
    const bool isDebase = m_mainInfo->m_level < 2 && equip && equip->DebaseType == kBreaksDown;
    const Ref<Toggle> toggle = isDebase ? m_DebaseToggle : m_ResetLvToggle;
    // Setting a toggle that is already on is no change of value, so its handler cannot be counted
    // on and the page is drawn directly. In the other case the handler draws it.
    if (toggle->isOn()) {
        isDebase ? ShowDebase() : ShowReset();
    } else {
        toggle->SetOn(true);
    }
}

// Draws the reset page. At level 1 the list stays empty and the confirm button does nothing; from
// level 2 on the list starts with the piece itself, followed by the materials given back.
void EquipResetLvWindow::ShowReset()
{
    const Row<DBConfig::Equip> equip = DBConfig::Equip::Get(m_mainInfo->m_cfgId);
    const int32_t level = m_mainInfo->m_level;
    const bool isPossible = level > 1;
    m_Title->SetTextById(kTextResetTitle);
    m_ResetType->SetTextById(kTextResetKind);
    m_ReturnTips->SetTextById(kTextResetReturns);
    // The effect is on exactly when a reset is not possible, the reverse of isPossible.
    m_BtnSureEffect->SetEnabled(level < 2);
    const int64_t id = m_mainInfo->m_id;
    // Both pages share this button, so each has to set its own action. The id and isPossible are
    // captured as values and match what the page shows.
    UIExtension::OnClickSet(m_sure, [id, isPossible] {
        if (isPossible) {
            NetItem::sharedInstance().RequestResetEquipLv(id);
        }
    });
    m_itemList.Clear();
    if (!isPossible) {
        m_CannotResetTips->SetTextById(kTextCannotReset);
    } else {
        m_CannotResetTips->SetText("");
        // AddPairs refuses a count of 0, so the piece goes in with 1 and is set to 0 afterwards.
        // Index 0 is the piece only because the list was cleared above and nothing was added
        // before it.
        AddPairs(m_itemList, {{m_mainInfo->m_cfgId, 1}});
        m_itemList[0]->m_num = 0;
        // The returns are read from the current level's row alone; nothing is summed over the
        // levels below.
        if (const Row<DBConfig::EquipLv> row = equip ? EquipLevelRow(*equip, level) : nullptr) {
            AddPairs(m_itemList, {{row->ReturnId1, row->ReturnNum1}, {row->ReturnId2, row->ReturnNum2}});
        }
    }
    ShowReturns();
}

void EquipResetLvWindow::ShowDebase()
{
    const Row<DBConfig::Equip> equip = DBConfig::Equip::Get(m_mainInfo->m_cfgId);
    const int32_t level = m_mainInfo->m_level;
    // Being possible implies that the row exists, so `equip` is used further down without another
    // test.
    const bool isPossible = equip && equip->DebaseType == kBreaksDown;
    m_Title->SetTextById(kTextDebaseTitle);
    m_ReturnTips->SetTextById(kTextDebaseReturns);
    m_ResetType->SetTextById(kTextDebaseKind);
    m_BtnSureEffect->SetEnabled(!isPossible);
    const int64_t id = m_mainInfo->m_id;
    UIExtension::OnClickSet(m_sure, [id, isPossible] {
        if (isPossible) {
            NetItem::sharedInstance().RequestDebase(id);
        }
    });
    m_itemList.Clear();
    if (!isPossible) {
        m_CannotResetTips->SetTextById(kTextCannotDebase);
    } else {
        m_CannotResetTips->SetText("");
        AddPairs(m_itemList, {{equip->DebaseId1, equip->DebaseNum1}, {equip->DebaseId2, equip->DebaseNum2}});
        // From level 2 on the level's returns come on top of the break-down's own, read as in
        // ShowReset. At level 1 only the Debase pairs are listed.
        if (const Row<DBConfig::EquipLv> row = level >= 2 ? EquipLevelRow(*equip, level) : nullptr) {
            AddPairs(m_itemList, {{row->ReturnId1, row->ReturnNum1}, {row->ReturnId2, row->ReturnNum2}});
        }
    }
    ShowReturns();
}

// The last step of both pages. m_itemList must be complete by now, since its count sizes the list
// and the cells read from it by index.
void EquipResetLvWindow::ShowReturns()
{
    m_mainItem->SetEquip(m_mainInfo, true);
    m_returnList->SetListData(m_itemList.Count(), [this](int32_t i, Ref<Transform> cell) {
        const Shared<Msg::Item>& item = m_itemList[i];
        const Ref<EquipItem> shown = cell->GetComponent<EquipItem>();
        // An id found in the Equip table is drawn as a piece at level 1, which is how the reset
        // piece appears. A fresh record is used, so m_mainInfo keeps its real level.
        if (DBConfig::Equip::Get(item->m_cfgId)) {
            auto piece = Engine::MakeShared<Msg::Equip>();
            piece->m_cfgId = item->m_cfgId;
            piece->m_level = 1;
            shown->SetEquip(piece, true);
        } else {
            shown->SetItem(item);
        }
    });
}

} // namespace TansyGame
