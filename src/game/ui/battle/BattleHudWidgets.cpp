/*
 * Drives three kinds of battle widget: a skill button with a cooldown, a weapon slot, and a card
 * offering an effect. Each is filled through a set-data call, which also installs its click
 * handler. The skill button polls its skill's remaining time by a timer, while the weapon slots
 * count down per frame to an end time in server time. The slots share no selection state: they
 * read the weapon in hand from the scene and tell their siblings which one to highlight.
 */
#include "game/ui/battle/BattleHudWidgets.h"

#include "engine/core/Time.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/stages/NetWarGame.h"
#include "game/net/GameTime.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Equip.h"
#include "game/tables/Item.h"
#include "game/tables/WarGameEffect.h"
#include "game/tables/combat/Skill.h"
#include "game/tables/system/Global.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleCells.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillAdapter.h"
#include "kit/core/services/Timer.h"

#include <algorithm>
#include <utility>

namespace TansyGame {

using namespace BattleCells;

namespace {

constexpr std::string_view kTaken = "battle_58";
constexpr std::string_view kNotTaken = "battle_57";

} // namespace

ENGINE_REGISTER(BattleMasterSkillComponent)
{
    ENGINE_FIELDS(m_cdNode, m_cdTxt, m_icon, m_btn);
}

void BattleMasterSkillComponent::SetData(int32_t skillId)
{
    m_skillId = skillId;
    if (const Row<DBConfig::Skill> row = DBConfig::Skill::Get(skillId)) {
        SetConfigSprite(m_icon, row->Icon);
    }
    m_cdNode->SetActive(false);
    // Without a battle or hero the icon is still shown, but no click handler is installed. A skill
    // the hero cannot supply hides the whole widget.
    const Ref<BattleScene> scene = BattleScene::TryGet();
    if (!scene || !scene->player()) {
        return;
    }
    m_skill = scene->player()->GetOrAddSkillWithNoTick(skillId);
    if (!m_skill) {
        sceneObject()->SetActive(false);
        return;
    }
    UIExtension::OnClickSet(m_btn, {this, &BattleMasterSkillComponent::Use});
}

void BattleMasterSkillComponent::Use()
{
    if (m_isCoolDown || !m_skill) {
        return;
    }
    // The flag goes up before the skill runs, so another press arriving during its use is refused.
    m_isCoolDown = true;
    m_skill->Use(m_skillId);
    m_skill->StartCoolDown();
    CoolDown();
}

void BattleMasterSkillComponent::CoolDown()
{
    // Dropping the earlier timer first keeps one timer at most. If the skill has no time left to
    // wait, none is started and the button is free at once.
    CancelTimer();
    if (!ShowCdTime()) {
        m_isCoolDown = false;
        return;
    }
    m_TimerRef = OrvenKit::Timer::Register(1,
                                           {this,
                                            [this](OrvenKit::Timer&) {
                                                if (!ShowCdTime()) {
                                                    CancelTimer();
                                                }
                                            }},
                                           {}, true, true, this);
}

// Returns whether time remains, and when none does it also unlocks the button. As the timer calls
// this once a second, the button opens at the first tick that finds the cooldown over, not at the
// exact moment. The number is cut to whole seconds: 2.7 shows 2, and 0.4 shows 0 with the overlay
// still up.
bool BattleMasterSkillComponent::ShowCdTime()
{
    if (!m_skill || m_skill->coolTime() <= 0) {
        m_isCoolDown = false;
        m_cdNode->SetActive(false);
        return false;
    }
    if (!m_cdNode->activeSelf()) {
        m_cdNode->SetActive(true);
    }
    m_cdTxt->SetText(std::to_string(static_cast<int32_t>(m_skill->coolTime())));
    return true;
}

void BattleMasterSkillComponent::CancelTimer()
{
    if (m_TimerRef) {
        OrvenKit::Timer::Cancel(m_TimerRef);
        m_TimerRef = {};
    }
}

void BattleMasterSkillComponent::OnTeardown()
{
    m_isCoolDown = false;
    CancelTimer();
    Widget::OnTeardown();
}

// Builds the label's mesh for each given text ahead of its use, then puts the label's own text
// back. That text is kept as a copy, because setting the others replaces it.
void MakeRoomForTexts(UIText& label, std::span<const std::string> longest)
{
    const std::string own = label.text();
    const Ref<Canvas> canvas = Canvas::RootOf(label);
    // Before the canvas has first been laid out, a unit is a pixel.
    const float pixelsPerUnit = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
    for (const std::string& text : longest) {
        label.SetText(text);
        label.UpdateMesh(pixelsPerUnit);
    }
    label.SetText(own);
}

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
    m_weaponChange = Sig().Battle.OnWeaponChange.Subscribe(this, &BattleWeaponComponent::OnWeaponChange);
}

void BattleWeaponComponent::OnTeardown()
{
    if (m_TimerRef) {
        OrvenKit::Timer::Cancel(m_TimerRef);
        m_TimerRef = {};
    }
    Widget::OnTeardown();
}

void BattleWeaponComponent::SetData(int32_t index, Row<DBConfig::Equip> equip)
{
    m_Index = index;
    if (const Row<DBConfig::Item> item = equip ? DBConfig::Item::Get(equip->id) : nullptr) {
        SetConfigSprite(m_SkillIcon, item->Icon);
        // Integer division rounds the quality down to a ten: 47 / 10 * 10 is 40, so the background
        // is weapon_40.
        SetBattleSprite(m_bg, StringUtils::Format("weapon_{0}", item->Quality / 10 * 10));
    }
    m_Mask->SetActive(false);
    ChangeSelected(WeaponInHand());
    UIExtension::OnClickSet(m_BtnSkill, {this, &BattleWeaponComponent::Switch});
}

// Slots are siblings under one parent, so one call lights the matching slot and unlights the rest.
// Children without this component are skipped, and a slot with no parent updates itself alone.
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
    // A slot that is cooling down or already in hand ignores the press.
    if (m_CD_Time > 0 || m_Index == WeaponInHand()) {
        return;
    }
    if (const Ref<BattleScene> scene = BattleScene::TryGet()) {
        scene->ChangeWeapon(m_Index);
    }
    ChangeSelected(m_Index);
    // The signal goes out after the scene has been told of the change, because the slots answering
    // it ask the scene which weapon is in hand.
    Sig().Battle.OnWeaponChange.emit();
}

void BattleWeaponComponent::OnWeaponChange()
{
    // This is an end time, not a duration: with server time 1000 and a configured 5, the slot is
    // ready at 1005.
    SetCd(GameTime::GetServerTime(true) + DBConfig::Global::GetIntValue("WeaponSwitchCd"));
}

void BattleWeaponComponent::SetCd(int32_t serverTime)
{
    const bool inHand = m_Index == WeaponInHand();
    m_CD->sceneObject()->SetActive(!inHand);
    // The weapon in hand hides its countdown and keeps its stored end time; the other slots start
    // to wait.
    if (inHand) {
        return;
    }
    m_CD_Time = serverTime;
    ShowCdTime();
}

bool BattleWeaponComponent::ShowCdTime()
{
    // Time past the end counts as 0. With an end of 1005, server time 1002 shows 3 under the mask,
    // and 1007 shows 0 without it.
    const int32_t left = std::max(m_CD_Time - GameTime::GetServerTime(true), 0);
    m_CD->SetText(std::to_string(left));
    m_Mask->SetActive(left > 0);
    return left > 0;
}

void BattleWeaponComponent::OnFrame()
{
    // An end time of 0 means no cooldown. It is cleared below once a check finds nothing left, and
    // until then pressing the slot does nothing. Frame time merely paces the checks to about one a
    // second; the remainder comes from server time.
    if (m_CD_Time < 1) {
        return;
    }
    curTime += Time::delta();
    if (curTime >= 1) {
        if (!ShowCdTime()) {
            m_CD_Time = 0;
        }
        curTime = 0;
    }
}

ENGINE_REGISTER(WarGameEffectItem)
{
    ENGINE_FIELDS(m_Icon, m_Quality, m_EffectState, m_EffectName, m_EffectDesc, m_TxtLv, m_TxtLv1, m_TxtLv2,
                  m_BtnSelect);
}

void WarGameEffectItem::SetEffectData(Row<DBConfig::WarGameEffect> cfg, OrvenKit::Delegate<int32_t> choose)
{
    SetConfigSprite(m_Icon, cfg->Icon);
    UISprites::SetSprite(m_Quality, "@Common", StringUtils::Format("ItemQuality_{0}", cfg->Quality));
    m_EffectName->SetTextById(cfg->Name);
    m_EffectDesc->SetTextById(cfg->Des);
    const int32_t count = NetWarGame::sharedInstance().GetEffectCount(cfg->id);
    SetBattleSprite(m_EffectState, count > 0 ? kTaken : kNotTaken);
    // The row must not be null, as it is read without a check. The click handler keeps the id and
    // the callback, and not the row.
    const int32_t id = cfg->id;
    UIExtension::OnClickSet(m_BtnSelect, [id, choose = std::move(choose)] { choose(id); });
    const Ref<Transform> levelUp = m_TxtLv1->transform()->parent();
    // The card describes the level that choosing it would give. With a Max of 5, a count of 0
    // shows Lv.1, 3 shows the step from Lv.3 to Lv.4, and 4 shows Lv.Max because 5 <= 4 + 1.
    if (count < 1 || cfg->Max <= count + 1) {
        if (levelUp) {
            levelUp->sceneObject()->SetActive(false);
        }
        m_TxtLv->SetText(count != 0 ? "Lv.Max" : "Lv.1");
        return;
    }
    m_TxtLv1->SetText(StringUtils::Format("Lv.{0}", count));
    m_TxtLv2->SetText(StringUtils::Format("Lv.{0}", count + 1));
    // The single label is emptied so that a card filled before does not show its old level beside
    // the two-level display.
    m_TxtLv->SetText("");
    if (levelUp) {
        levelUp->sceneObject()->SetActive(true);
    }
}

} // namespace TansyGame
