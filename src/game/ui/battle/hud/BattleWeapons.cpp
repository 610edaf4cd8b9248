/*
 * Makes a button for each carried weapon and counts a cool-down on them after a switch. A click
 * changes the scene's weapon, moves the mark on the sibling buttons and raises `OnWeaponChange`,
 * which each living button hears and answers by comparing its index with the weapon in hand. The
 * cool-down is stored as its end on the server's clock, and `OnFrame` refreshes the count from it.
 */
#include "game/ui/battle/hud/BattleWeapons.h"

#include "engine/core/Time.h"
#include "game/battle/session/BattleScene.h"
#include "game/net/GameTime.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Equip.h"
#include "game/tables/Item.h"
#include "game/tables/system/Global.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleCells.h"

#include <algorithm>
#include <vector>

namespace TansyGame {

using namespace BattleCells;

ENGINE_REGISTER(BattleWeaponComponent)
{
    ENGINE_FIELDS(m_SkillIcon, m_Mask, m_BtnSkill, m_CD, m_Selected, m_bg);
}

int32_t BattleWeaponComponent::WeaponInHand()
{
    const Ref<BattleScene> scene = BattleScene::TryGet();
    return scene ? scene->weaponIndex : 0;
}

void BattleWeaponComponent::OnCreate()
{
    Widget::OnCreate();
    WhileAlive(Sig().Battle.OnWeaponChange.Subscribe(this, &BattleWeaponComponent::OnWeaponChange));
}

void BattleWeaponComponent::SetData(int32_t index, Row<DBConfig::Equip> equip)
{
    m_Index = index;
    if (const Row<DBConfig::Item> item = equip ? DBConfig::Item::Get(equip->id) : nullptr) {
        SetConfigSprite(m_SkillIcon, item->Icon);
        // The whole-number division rounds down to a ten: a quality of 37 gives `weapon_30`.
        SetBattleSprite(m_bg, StringUtils::Format("weapon_{0}", item->Quality / 10 * 10));
    }
    m_Mask->SetActive(false);
    ChangeSelected(WeaponInHand());
    UIExtension::OnClickSet(m_BtnSkill, {this, &BattleWeaponComponent::Switch});
}

void BattleWeaponComponent::ChangeSelected(int32_t index)
{
    const Ref<Transform> parent = transform()->parent();
    if (!parent) {
        SetSelected(index);
        return;
    }
    for (const Ref<Transform>& child : parent->children()) {
        if (const Ref<BattleWeaponComponent> button = child->GetComponent<BattleWeaponComponent>()) {
            button->SetSelected(index);
        }
    }
}

void BattleWeaponComponent::SetSelected(int32_t index)
{
    m_Selected->SetActive(index == m_Index);
}

void BattleWeaponComponent::Switch()
{
    // `m_CD_Time` is an end time, not the time left, so it blocks clicks until `OnFrame` sets it
    // back to 0.
    if (m_CD_Time > 0 || m_Index == WeaponInHand()) {
        return;
    }
    // The scene changes before the event is raised, because the buttons read the weapon in hand
    // from it as they answer.
    if (const Ref<BattleScene> scene = BattleScene::TryGet()) {
        scene->ChangeWeapon(m_Index);
    }
    ChangeSelected(m_Index);
    Sig().Battle.OnWeaponChange.Raise();
}

void BattleWeaponComponent::OnWeaponChange()
{
    SetCd(GameTime::GetServerTime(true) + DBConfig::Global::GetIntValue("WeaponSwitchCd"));
}

void BattleWeaponComponent::SetCd(int32_t serverTime)
{
    const bool inHand = m_Index == WeaponInHand();
    m_CD->sceneObject()->SetActive(!inHand);
    // Returns before the end time is stored, so no cool-down starts on the weapon just taken.
    if (inHand) {
        return;
    }
    m_CD_Time = serverTime;
    ShowCdTime();
}

bool BattleWeaponComponent::ShowCdTime()
{
    // With an end of 105, a clock at 102 shows 3 under the mask, and one at 107 shows 0 without
    // it.
    const int32_t left = std::max(m_CD_Time - GameTime::GetServerTime(true), 0);
    m_CD->SetText(std::to_string(left));
    m_Mask->SetActive(left > 0);
    return left > 0;
}

void BattleWeaponComponent::OnFrame()
{
    if (m_CD_Time < 1) {
        return;
    }
    curTime += Time::delta();
    if (curTime >= 1) {
        if (!ShowCdTime()) {
            m_CD_Time = 0;
        }
        // The part above 1 is dropped, which makes no error build up, since the count is worked
        // out anew from the server's clock.
        curTime = 0;
    }
}

ENGINE_REGISTER(BattleWeapons)
{
    ENGINE_FIELDS(m_WeaponSkillList);
}

void BattleWeapons::SetWeaponList()
{
    const Ref<BattleScene> scene = BattleScene::TryGet();
    if (!m_WeaponSkillList || !scene) {
        return;
    }
    m_WeaponSkillList->sceneObject()->SetActive(scene->battleType() != static_cast<int32_t>(BattleArgs::Type::Arena));
    const std::vector<Row<DBConfig::Equip>> weapons =
        scene->battleArgs() ? scene->battleArgs()->weaponList : std::vector<Row<DBConfig::Equip>>{};
    const auto count = static_cast<int32_t>(weapons.size());
    // A single weapon gives an empty list, as there is nothing to switch to. The callback holds
    // its own copy of the weapons and so does not depend on this method's local.
    m_WeaponSkillList->SetListData<BattleWeaponComponent>(
        count >= 2 ? count : 0, [weapons](int32_t i, BattleWeaponComponent& button) { button.SetData(i, weapons[i]); });
}

} // namespace TansyGame
