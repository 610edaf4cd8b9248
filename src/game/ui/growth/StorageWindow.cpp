/*
 * Shows the bag: the pieces of equipment not worn, the other items, the worn slots, the player's
 * totals and the role's model with its weapon. Signals received while the window is open lead to
 * RefreshEquip, which rebuilds the lists and slots from NetItem and NetPlayer. SetScrollInfo then
 * fills single rows from m_equipList and m_itemList by index, so lists and row count have to be
 * set together. The weapon hangs under the role's model, which therefore is loaded before it and
 * unloaded after it.
 */
#include "game/ui/growth/StorageWindow.h"

#include "engine/animation/Tween.h"
#include "engine/core/Arithmetic.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/PlayerMessages.h"
#include "game/signals/ItemSignals.h"
#include "game/signals/MasterSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Equip.h"
#include "game/tables/Global.h"
#include "game/tables/Item.h"
#include "game/tables/Role.h"
#include "game/ui/UI.h"
#include "game/ui/framework/UIEffects.h"
#include "game/ui/lobby/TopResWindow.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/HeroWeapon.h"
#include "game/ui/widgets/LoopList.h"
#include "game/units/UnitPropType.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/presentation/PrefabLoader.h"

#include <algorithm>
#include <fmt/format.h>

namespace TansyGame {

namespace {

constexpr std::array<int32_t, 3> kSortTexts{1000088, 1000089, 1000090};
constexpr int32_t kTextItemsTitle = 1000109;
constexpr int32_t kTextSlot7Locked = 1000787;
constexpr int32_t kTextSlot8Locked = 1000788;
constexpr int32_t kShownInBag = 1;
constexpr float kTweenSeconds = 0.5F;
constexpr float kTweenScale = 1.2F;

// A property the player does not have reads as 0, the value DoPropertyTween treats as nothing to
// animate from.
float PropertyOf(const PlayerData& player, UnitPropTypeCfgId id)
{
    float value = 0;
    player.allProperty().TryGetValue(static_cast<int32_t>(id), value);
    return value;
}

void ShowWhole(Ref<UIText> txt, float value)
{
    // Rounds up, so 12.1 is shown as 13.
    txt->SetText(std::to_string(Engine::CeilToInt(value)));
}

} // namespace

ENGINE_REGISTER(StorageWindow)
{
    ENGINE_FIELDS(m_ATK, m_HP, m_DEF, m_Power, m_armedEquips, m_equipScroll, m_empty, lineNodeCount, m_roleNode,
                  m_Title, m_BtnMix);
}

void StorageWindow::SortEquips(std::vector<EquipData>& equips, SortType sort)
{
    // Each key list ends in a comparison that decides; pieces equal on all of them keep their order.
    const auto bySlot = [](const EquipData& a, const EquipData& b) {
        // A minus sign turns a key round to run from high to low: level 5 comes before level 3
        // because -5 is less than -3. The slot has no minus and runs upwards.
        return std::tuple(a.slot, -a.order, -a.qual, -a.lv) < std::tuple(b.slot, -b.order, -b.qual, -b.lv);
    };
    const auto byLevel = [](const EquipData& a, const EquipData& b) {
        return std::tuple(-a.lv, -a.order, -a.qual, a.slot) < std::tuple(-b.lv, -b.order, -b.qual, b.slot);
    };
    const auto byQuality = [](const EquipData& a, const EquipData& b) {
        return std::tuple(-a.order, -a.qual, a.slot, -a.lv) < std::tuple(-b.order, -b.qual, b.slot, -b.lv);
    };
    switch (sort) {
    case SortType::Slot:
        std::stable_sort(equips.begin(), equips.end(), bySlot);
        break;
    case SortType::Lv:
        std::stable_sort(equips.begin(), equips.end(), byLevel);
        break;
    case SortType::Quailty:
        std::stable_sort(equips.begin(), equips.end(), byQuality);
        break;
    default:
        break;
    }
}

void StorageWindow::OnAwake()
{
    UIWindow::OnAwake();
    for (size_t i = 0; i < kSortTexts.size(); ++i) {
        // The texts are indexed by the number of the sort type, so a new type needs its text at
        // the same place in kSortTexts.
        m_sortDesc[i] = DBConfig::Language::GetString(kSortTexts[i]);
    }
    UIExtension::OnClickSet(m_BtnMix, [] { CommonUtils::GetWindowManager()->Open(WindowIDsStatic::EquipMixWindow()); });
}

void StorageWindow::OnEnabled()
{
    m_sortType = SortType::Quailty;
    // With no role model loaded yet, the weapon step inside RefreshEquip does nothing. SetRole
    // loads the model further down and then places the weapon itself.
    RefreshEquip();
    UpdateProperty();
    SetTitle();
    SetRole(NetPlayer::sharedInstance().playerData().roleId());
    Sig().Player.SetTopRes.Raise(TArrayView<int32_t>(ResCoin::kLobbyCoins));
}

void StorageWindow::OnBeforeOpen()
{
    SigHub& sig = Sig();
    // The changes to equipment and items share one full rebuild, so no handler has to find out
    // which cell is affected.
    WhileOpen(sig.Player.ChangeEquip.Subscribe(this, &StorageWindow::RefreshEquip));
    // This handler only plays the effect on the slot; the new contents come with the rebuild.
    WhileOpen(sig.Player.ChangeEquipSuccess.Subscribe(this, &StorageWindow::ChangeEquipSuccess));
    WhileOpen(sig.Item.EquipUpLv.Subscribe(this, &StorageWindow::RefreshEquip));
    WhileOpen(sig.Item.EquipResetLv.Subscribe(this, &StorageWindow::RefreshEquip));
    WhileOpen(sig.Item.EquipMix.Subscribe(this, &StorageWindow::RefreshEquip));
    // An item used from a cell, such as a box opened, or one gained meanwhile, shows its new count.
    WhileOpen(sig.Item.ItemChange.Subscribe(this, &StorageWindow::RefreshEquip));
    // The player's record already names the new leader's role when this arrives.
    WhileOpen(sig.Master.FightMasterSet.Subscribe(
        this, [this](int32_t) { SetRole(NetPlayer::sharedInstance().playerData().roleId()); }));
    WhileOpen(sig.Player.PropertyChange.Subscribe(this, &StorageWindow::UpdateProperty));
}

void StorageWindow::OnDisabled()
{
    // The weapon goes first because it is a child of the role's model. m_roleId keeps its value,
    // but SetRole also looks for a live model and so loads the same role again next time.
    UnloadWeapon();
    UnloadRole();
    m_weaponId = 0;
}

void StorageWindow::RefreshEquip()
{
    SetEquipListInfo();
    SetArmedEquipInfo();
    SetWeapon();
    // The check comes after the lists and slots have been set, so it runs against the new
    // contents.
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::EquipUse);
}

int32_t StorageWindow::EquipRows() const
{
    // A count of 0 or less is taken as 1, which keeps the division valid.
    const int32_t perRow = std::max(lineNodeCount, 1);
    // Rounds up to whole rows: 11 pieces at 5 a row give (11 + 4) / 5 = 3, and no pieces give 0.
    return (static_cast<int32_t>(m_equipList.size()) + perRow - 1) / perRow;
}

void StorageWindow::SetEquipListInfo()
{
    m_equipList.clear();
    m_itemList.clear();
    const NetItem& items = NetItem::sharedInstance();
    const auto& worn = NetPlayer::sharedInstance().GetEquipSlotsByIdDic();
    for (const auto& [id, equip] : items.GetEquipsDic()) {
        // Worn pieces are left out here because SetArmedEquipInfo shows them in their slots.
        if (worn.ContainsKey(id)) {
            continue;
        }
        const Row<DBConfig::Item> item = DBConfig::Item::Get(equip->m_cfgId);
        const Row<DBConfig::Equip> row = DBConfig::Equip::Get(equip->m_cfgId);
        m_equipList.push_back({.id = equip->m_id,
                               .cid = equip->m_cfgId,
                               .qual = item->Quality,
                               .lv = equip->m_level,
                               .slot = row->Slot,
                               .order = item->Order,
                               .netEquip = equip});
    }
    for (const auto& [cfgId, record] : items.GetItemsDic()) {
        const Row<DBConfig::Item> row = DBConfig::Item::Get(cfgId);
        // An item used up keeps its record at no count, which is no item of the bag.
        if (row && row->ShowType == kShownInBag && record->m_num > 0) {
            m_itemList.emplace_back(row, record);
        }
    }
    SortEquips(m_equipList, m_sortType);
    // Items run from the lowest quality upwards whatever sort the player has chosen, and items of
    // equal quality keep the order in which they were gathered.
    std::stable_sort(m_itemList.begin(), m_itemList.end(),
                     [](const BagItem& a, const BagItem& b) { return a.first->Quality < b.first->Quality; });

    const int32_t perRow = std::max(lineNodeCount, 1);
    const int32_t equipRows = EquipRows();
    const int32_t itemRows = (static_cast<int32_t>(m_itemList.size()) + perRow - 1) / perRow;
    // Either the empty sign or the scroll list is visible. An empty bag does not fill the list at
    // all, so its old rows are merely hidden.
    m_empty->SetActive(equipRows + itemRows == 0);
    m_equipScroll->sceneObject()->SetActive(equipRows + itemRows > 0);
    if (equipRows + itemRows > 0) {
        // The title above the items takes a row of its own, but only when there are items. With 11
        // pieces, 4 items and 5 cells a row, that makes 3 + 1 + 1 = 5 rows.
        m_equipScroll->SetListData(equipRows + itemRows + (itemRows > 0 ? 1 : 0),
                                   [this](int32_t index, Ref<Transform> clone) { SetScrollInfo(index, clone); });
    }
}

// Fills one row, which the index places among the equipment rows, the title or the item rows. With
// 3 equipment rows, indexes 0 to 2 are equipment, 3 is the title and items start at 4. The split
// must agree with the count given in SetEquipListInfo, and EquipRows serves both.
void StorageWindow::SetScrollInfo(int32_t index, Ref<Transform> clone)
{
    const int32_t perRow = std::max(lineNodeCount, 1);
    const int32_t equipRows = EquipRows();
    const Ref<Transform> title = clone->Find("Title");
    const Ref<Transform> group = clone->Find("ItemGroup");
    // Both parts are set on each call, so a clone that last served as the title shows its cells
    // again.
    title->sceneObject()->SetActive(false);
    group->sceneObject()->SetActive(true);
    const Ref<CommonList> cells = group->GetComponent<CommonList>();
    if (index < equipRows) {
        const int32_t first = index * perRow;
        // The last row may be partly filled: with 11 pieces at 5 a row, row 2 runs from 10 up to
        // 11 and has one cell.
        const int32_t last = std::min((index + 1) * perRow, static_cast<int32_t>(m_equipList.size()));
        cells->SetListData(last - first, [this, first](int32_t i, Ref<Transform> cell) {
            const Shared<Msg::Equip>& equip = m_equipList.at(first + i).netEquip;
            RedPointSystem::sharedInstance().BindRedPointPara(cell, CondType::EquipUse, OrvenKit::SValue::Ctor(equip),
                                                              0);
            cell->GetComponent<EquipItem>()->SetData(equip, equip->m_level > 1);
        });
        return;
    }
    if (index == equipRows) {
        group->sceneObject()->SetActive(false);
        title->sceneObject()->SetActive(true);
        title->Find("TitleText")->GetComponent<UIText>()->SetTextById(kTextItemsTitle);
        return;
    }
    // Takes off the equipment rows and the title: index 4 after 3 equipment rows gives item 0.
    const int32_t first = (index - equipRows - 1) * perRow;
    const int32_t last = std::min(first + perRow, static_cast<int32_t>(m_itemList.size()));
    cells->SetListData(last - first, [this, first](int32_t i, Ref<Transform> cell) {
        cell->GetComponent<EquipItem>()->SetData(m_itemList.at(first + i).second, false);
        // The cell may have been bound to a piece's red point in an earlier fill, and the mark
        // must not carry over to an item.
        RedPointSystem::sharedInstance().UnregisterRedPoint(cell, false);
    });
}

void StorageWindow::SetArmedEquipInfo()
{
    const NetPlayer& player = NetPlayer::sharedInstance();
    const NetItem& items = NetItem::sharedInstance();
    for (int32_t i = 0; i < m_armedEquips->childCount(); ++i) {
        // The children of m_armedEquips stand in slot order, and slots count from 1, so child 0 is
        // slot 1. ChangeEquipSuccess relies on the same order.
        const int32_t slot = i + 1;
        const Ref<Transform> node = m_armedEquips->child(i);
        const Ref<Transform> lock = node->Find("Lock");
        lock->sceneObject()->SetActive(!DBConfig::Global::CheckEquipUnlock(slot, NetPlayer::readings()));
        UIExtension::OnClickSet(lock->GetComponent<Button>(), [slot] {
            // Only slots 7 and 8 have a message explaining their lock; clicking the lock of
            // another slot does nothing.
            if (slot == 7) {
                CommonUtils::ShowTips(kTextSlot7Locked);
            } else if (slot == 8) {
                CommonUtils::ShowTips(kTextSlot8Locked);
            }
        });
        const Ref<Transform> full = node->Find("Full");
        const Ref<EquipItem> cell = full->GetComponent<EquipItem>();
        Shared<Msg::EquipWepaon> wornSlot;
        const bool worn = player.GetEquipDic().TryGetValue(slot, wornSlot);
        node->Find("Empty")->sceneObject()->SetActive(!worn);
        full->sceneObject()->SetActive(worn);
        // wornSlot is read only when the lookup found a piece. In an empty slot, the old piece and
        // its red point are both removed, or they would stay attached to the hidden cell.
        if (worn) {
            const Shared<Msg::Equip> equip = items.GetEquip(wornSlot->m_id);
            cell->SetData(equip, true);
            RedPointSystem::sharedInstance().BindRedPointPara(full, CondType::EquipUpLevel,
                                                              OrvenKit::SValue::Ctor(equip), 0);
        } else {
            cell->ClearData();
            RedPointSystem::sharedInstance().UnregisterRedPoint(full, false);
        }
    }
}

void StorageWindow::SetTitle()
{
    const Ref<Transform> sort = m_Title->Find("Sort");
    const Ref<UIText> label = sort->child(0)->GetComponent<UIText>();
    label->SetText(m_sortDesc.at(static_cast<size_t>(m_CurSortType)));
    UIExtension::OnClickSet(sort->GetComponent<Button>(), {this, &StorageWindow::OnClickSort});
}

void StorageWindow::OnClickSort()
{
    // Steps to the next sort and wraps back to the first after the last one.
    m_CurSortType = (m_CurSortType + 1) % static_cast<int32_t>(SortType::Max);
    m_Title->Find("Sort")->child(0)->GetComponent<UIText>()->SetText(m_sortDesc.at(static_cast<size_t>(m_CurSortType)));
    m_sortType = static_cast<SortType>(m_CurSortType);
    // The order affects just the list, so the worn slots and the weapon are not rebuilt.
    SetEquipListInfo();
}

void StorageWindow::UpdateProperty()
{
    const PlayerData& player = NetPlayer::sharedInstance().playerData();
    const float hp = PropertyOf(player, UnitPropTypeCfgId::MAX_HP);
    const float atk = PropertyOf(player, UnitPropTypeCfgId::ATK);
    const float def = PropertyOf(player, UnitPropTypeCfgId::DEF);
    // The old totals are the starting points, so they are replaced only after these calls. Stored
    // earlier, start and end would be equal and the texts would never change.
    DoPropertyTween(m_HP, m_OldHp, hp);
    DoPropertyTween(m_ATK, m_oldAtk, atk);
    DoPropertyTween(m_DEF, m_oldDef, def);
    m_OldHp = hp;
    m_oldAtk = atk;
    m_oldDef = def;
    ShowWhole(m_Power, player.power);
}

void StorageWindow::DoPropertyTween(Ref<UIText> txt, float start, float end)
{
    // A start of 0 writes the end value at once, without counting up.
    if (start == 0) {
        ShowWhole(txt, end);
        return;
    }
    // Nothing has changed, so the text already shown is kept.
    if (start == end) {
        return;
    }
    const Ref<Transform> scaled = txt->transform();
    scaled->SetLocalScale({kTweenScale, kTweenScale, kTweenScale});
    Tween::Between(txt, start, end, kTweenSeconds, [txt](float value) {
        txt->SetText(fmt::format("{}", value));
    }).OnComplete([txt, scaled, end] {
        ShowWhole(txt, end);
        scaled->SetLocalScale({1, 1, 1});
    });
}

void StorageWindow::SetRole(int32_t roleId)
{
    // The same role is skipped only while its model is alive; after OnDisabled has unloaded it,
    // the same id loads it again.
    if (roleId == 0 || (roleId == m_roleId && m_roleObj)) {
        return;
    }
    const Row<DBConfig::Role> role = DBConfig::Role::Get(roleId);
    if (!role) {
        return;
    }
    // Set before SetWeapon runs, which takes the hand's image from this row.
    m_RoleCfg = role;
    // The weapon belongs to the old model, so it is unloaded first. That also makes SetWeapon load
    // a fresh one for the new model.
    UnloadWeapon();
    UnloadRole();
    if (role->RoleShowRes.empty()) {
        return;
    }
    const OrvenKit::ResHolder model = OrvenKit::PrefabLoader::LoadModelFromFile(
        role->RoleShowRes, AssetLoadOption::InstantiatePrefab, AssetLoadFlag::StrongReferences, 0);
    if (!model) {
        return;
    }
    m_roleId = roleId;
    m_roleObj = model.go;
    const Ref<Transform> placed = model.transform();
    placed->SetParent(m_roleNode, Engine::KeepWorld::No);
    // Scale and position are set after the parent, so that they apply relative to m_roleNode.
    placed->SetLocalScale({1, 1, 1});
    if (const Ref<RectTransform> rect = placed->As<RectTransform>()) {
        rect->SetAnchoredPosition({0, 0});
    }
    SetWeapon();
}

// Puts the worn weapon, or the default one when none is worn, into the hands of the role's model.
// It can be called at any refresh: without a model it returns, and a weapon that already looks
// right stays.
void StorageWindow::SetWeapon()
{
    if (!m_roleObj) {
        return;
    }
    int32_t weaponId = NetPlayer::sharedInstance().GetWeaponId();
    if (weaponId == 0) {
        weaponId = DBConfig::Global::GetDefaultWeaponId();
    }
    const Row<DBConfig::Equip> equip = DBConfig::Equip::Get(weaponId);
    if (m_weaponId != 0) {
        const Row<DBConfig::Equip> shown = DBConfig::Equip::Get(m_weaponId);
        // What counts is the model and not the id, so changing between two weapons that share one
        // EquipShowRes does not load it again.
        if (!shown || !equip || shown->EquipShowRes != equip->EquipShowRes) {
            UnloadWeapon();
        }
    }
    // A weapon still present at this point already has the right model.
    if (m_weaponObj) {
        return;
    }
    m_weaponId = weaponId;
    if (!equip || equip->EquipShowRes.empty()) {
        return;
    }
    const OrvenKit::ResHolder model = OrvenKit::PrefabLoader::LoadModelFromFile(
        equip->EquipShowRes, AssetLoadOption::InstantiatePrefab, AssetLoadFlag::StrongReferences, 0);
    if (!model) {
        return;
    }
    m_weaponObj = model.go;
    if (const Ref<Transform> point = GetWeaponPoint(equip->EquipSlot)) {
        m_weaponObj->transform()->SetParent(point, Engine::KeepWorld::No);
    }
    if (!m_RoleCfg) {
        return;
    }
    // The weapon's own prefab contains a hand image, which is given the current role's sprite.
    // Without that node the weapon stays in place and the miss is logged.
    const Ref<Transform> hand = m_weaponObj->transform()->Find(kWeaponHandPath);
    if (!hand) {
        ULogFile::sharedInstance().LogError("没找到手{0},role id {1}", equip->EquipShowRes, m_RoleCfg->id);
        return;
    }
    CommonUtils::SetSpriteByConfigPath(hand->GetComponent<Image>(), m_RoleCfg->RoleShowHand);
}

Ref<Transform> StorageWindow::GetWeaponPoint(std::string_view slot) const
{
    // The attachment points are looked up by name under the model's "slot" node, so without a
    // model there is no point to return.
    return m_roleObj ? m_roleObj->transform()->Find(fmt::format("slot/{}", slot)) : nullptr;
}

void StorageWindow::UnloadWeapon()
{
    if (m_weaponObj) {
        OrvenKit::PrefabLoader::Unload(m_weaponObj);
    }
    // Clearing the reference lets this be called again with nothing loaded, and tells SetWeapon
    // that a model has to be loaded.
    m_weaponObj = nullptr;
}

void StorageWindow::UnloadRole()
{
    if (m_roleObj) {
        OrvenKit::PrefabLoader::Unload(m_roleObj);
    }
    m_roleObj = nullptr;
}

void StorageWindow::ChangeEquipSuccess(int32_t pos)
{
    // Slots count from 1, so position 1 plays on child 0. A position outside the slots shown is
    // ignored.
    if (pos < 1 || pos > m_armedEquips->childCount()) {
        return;
    }
    PlayUIEffect(vfxPlayer(), "UI/item_get_show", m_armedEquips->child(pos - 1));
}

} // namespace TansyGame
