/*
 * Runs three windows that work on a single pet slot, named by the [pet id, position] list they are
 * opened with: one activates the slot, one re-rolls its effect, one raises the effect's level.
 * Drawing looks the slot up again, shows its cost and remembers the item, the count and whether
 * the player holds them. A click then either sends a request through NetPet or prompts for what is
 * short. The answer comes back as a Sig().Pet signal, which closes the window or shows the new
 * state, so the click handlers do not assume success.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/PetData.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/signals/PetSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/PetsEffect.h"
#include "game/tables/PetsSlot.h"
#include "game/tables/PetsSlotLv.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/framework/UIEffects.h"
#include "game/ui/growth/PetWindows.h"
#include "kit/base/runtime/text/Format.h"
#include "objects/vfx/GOU_VFXPlayer.h"

#include <fmt/format.h>

namespace TansyGame {

namespace {

constexpr std::string_view kStrengthVfx = "UI/up10_pets_skillup";

// The row must not be null: it is read without a check, so callers test the result of
// PetsEffect::Get first. The level is not part of this; the strengthening window writes its own
// level texts.
void PetSlotShowEffect(const Row<DBConfig::PetsEffect>& effect, const Ref<Image>& icon, const Ref<Image>& quality,
                       const Ref<UIText>& name, const Ref<UIText>& desc)
{
    CommonUtils::SetSpriteByConfigPath(icon, effect->Icon);
    // The quality is part of the sprite's name, so a quality of 3 needs a sprite "effect_3" in the
    // pet atlas.
    UISprites::SetSprite(quality, UISprites::kPetAtlas, fmt::format("effect_{}", effect->Quality));
    name->SetText(DBConfig::Language::GetString(effect->Name));
    desc->SetText(DBConfig::Language::GetString(effect->Des));
}

/// The slot that a slot window's argument names, [pet id, position], or null; the ids are read even then.
Shared<PetSlotData> ArgumentSlot(const OrvenKit::List<int32_t>& argument, int32_t& petId, int32_t& pos)
{
    // A list of another length gives null and leaves petId and pos as the caller had them.
    if (argument.Count() != 2) {
        return nullptr;
    }
    petId = argument[0];
    pos = argument[1];
    const Shared<PetData> pet = NetPet::sharedInstance().GetPet(petId);
    return pet ? pet->GetSlot(pos) : nullptr;
}

// Meant for a cost already found to be short, to bring up the prompt. True means the player has
// enough after all, which Strengthen uses to move on to its second cost.
bool CheckOne(int32_t item, int32_t need)
{
    return CommonUtils::CheckResEnough(item, need, true, DBConfig::Language::GetString(UITexts::kNotEnoughMaterials));
}

} // namespace

// -- Activation ------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(PetSlotActiveWindow)
{
    ENGINE_FIELDS(m_active_Btn, m_cost_value, m_cost_icon);
}

void PetSlotActiveWindow::OnAwake()
{
    UIWindow::OnAwake();
    UIExtension::OnClickSet(m_active_Btn, {this, &PetSlotActiveWindow::Activate});
}

void PetSlotActiveWindow::OnBeforeOpen()
{
    UIWindow::OnBeforeOpen();
    // Activation sends the same PetSlotFix request as a re-roll, so its success arrives on the
    // same signal. Nothing is left to choose here, and the window closes.
    WhileOpen(Sig().Pet.PetSlotSetEffectSuccess.Subscribe([this](int32_t, int32_t, int32_t) { Close(); }));
    Draw();
}

void PetSlotActiveWindow::Draw()
{
    // Cleared before the lookup, so that a missing slot or config row leaves Activate without
    // permission to send.
    isCostItemEnough = false;
    const Shared<PetSlotData> slot = ArgumentSlot(GetArg<OrvenKit::List<int32_t>>(0), m_petID, m_slotPos);
    if (!slot || !slot->cfg()) {
        return;
    }
    m_costItemId_1 = slot->cfg()->FristItem;
    m_costNeed_1 = slot->cfg()->FristNum;
    isCostItemEnough =
        CommonUtils::ShowCostItemNode(m_cost_icon, m_cost_value, m_costItemId_1, m_costNeed_1, false, false);
}

void PetSlotActiveWindow::Activate()
{
    if (isCostItemEnough) {
        NetPet::sharedInstance().PetSlotFix(m_petID, m_slotPos);
    } else {
        CheckOne(m_costItemId_1, m_costNeed_1);
    }
}

// -- Re-rolling ------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(PetSlotFixWindow)
{
    ENGINE_FIELDS(m_back_Btn, m_fix_Btn, m_cancel_Btn, m_save_Btn, m_tips_cancel_Btn, m_tips_sure_Btn, m_cost_value,
                  m_cost_icon, m_effect_icon_1, m_effect_quality_1, m_effect_name_1, m_effect_desc_1, m_effect_icon_2,
                  m_effect_quality_2, m_effect_name_2, m_effect_desc_2, m_cancel_tips_node, m_save_node, m_fix_node,
                  m_effect_2_active_node, m_effect_2_unkown_node);
}

void PetSlotFixWindow::OnAwake()
{
    UIWindow::OnAwake();
    // Back and cancel share CloseWindow, so neither can drop an unsaved roll without the question
    // being asked.
    UIExtension::OnClickSet(m_back_Btn, {this, &PetSlotFixWindow::CloseWindow});
    UIExtension::OnClickSet(m_cancel_Btn, {this, &PetSlotFixWindow::CloseWindow});
    UIExtension::OnClickSet(m_save_Btn, [this] { NetPet::sharedInstance().PetSlotFixSave(m_petId, m_slotPos); });
    UIExtension::OnClickSet(m_fix_Btn, {this, &PetSlotFixWindow::Fix});
    UIExtension::OnClickSet(m_tips_cancel_Btn, {this, &PetSlotFixWindow::KeepDeciding});
    UIExtension::OnClickSet(m_tips_sure_Btn, {this, &PetSlotFixWindow::DontSave});
}

void PetSlotFixWindow::OnBeforeOpen()
{
    UIWindow::OnBeforeOpen();
    WhileOpen(Sig().Pet.PetSlotSetEffectSuccess.Subscribe(this, &PetSlotFixWindow::OnSetEffect));
    // After a save the rolled effect is the slot's own, so a full redraw is right here: it moves
    // to the first side and the second is unknown again.
    WhileOpen(Sig().Pet.PetSlotSaveEffectSuccess.Subscribe([this](int32_t, int32_t) { Draw(); }));
    Draw();
}

// Puts the window into its state without a pending roll: the fix button shown, the save choice and
// the question hidden, the second side unknown. Both group ids start at 0, and CloseWindow reads a
// new group of 0 as nothing to lose.
void PetSlotFixWindow::Draw()
{
    m_newEffectGroup = 0;
    m_oldEffectGroup = 0;
    m_cancel_tips_node->SetActive(false);
    m_save_node->SetActive(false);
    m_fix_node->SetActive(true);
    if (const Shared<PetSlotData> slot = ArgumentSlot(GetArg<OrvenKit::List<int32_t>>(0), m_petId, m_slotPos);
        slot && slot->cfg()) {
        m_costItemId_1 = slot->cfg()->AgainItem;
        m_costNeed_1 = slot->cfg()->AgainNum;
        isCostItemEnough =
            CommonUtils::ShowCostItemNode(m_cost_icon, m_cost_value, m_costItemId_1, m_costNeed_1, false, false);
        // Has to be remembered before a roll, since the slot holds the rolled effect afterwards
        // and DontSave needs the former group to go back to.
        m_oldEffectGroup = slot->effectGroupId();
        if (const Row<DBConfig::PetsEffect> effect = DBConfig::PetsEffect::Get(slot->effectId())) {
            PetSlotShowEffect(effect, m_effect_icon_1, m_effect_quality_1, m_effect_name_1, m_effect_desc_1);
        }
    }
    m_effect_2_active_node->SetActive(false);
    m_effect_2_unkown_node->SetActive(true);
    m_effect_desc_2->SetText("");
    m_effect_name_2->SetText("");
}

void PetSlotFixWindow::Fix()
{
    if (isCostItemEnough) {
        NetPet::sharedInstance().PetSlotFix(m_petId, m_slotPos);
    } else {
        CheckOne(m_costItemId_1, m_costNeed_1);
    }
}

// Turns the window to the choice between two effects. The first side is not redrawn and
// m_oldEffectGroup is not touched, so both still stand for the effect before the roll, while the
// second side is filled from the slot.
void PetSlotFixWindow::OnSetEffect(int32_t petId, int32_t pos, int32_t group)
{
    m_newEffectGroup = group;
    m_save_node->SetActive(true);
    m_fix_node->SetActive(false);
    m_effect_2_active_node->SetActive(true);
    m_effect_2_unkown_node->SetActive(false);
    // By now the slot holds the roll.
    const Shared<PetData> pet = NetPet::sharedInstance().GetPet(petId);
    const Shared<PetSlotData> slot = pet ? pet->GetSlot(pos) : nullptr;
    if (!slot) {
        return;
    }
    if (const Row<DBConfig::PetsEffect> effect = DBConfig::PetsEffect::Get(slot->effectId())) {
        PetSlotShowEffect(effect, m_effect_icon_2, m_effect_quality_2, m_effect_name_2, m_effect_desc_2);
    }
}

void PetSlotFixWindow::CloseWindow()
{
    // No roll is pending at 0, so the window closes at once. With a new group of, say, 12 it stays
    // open and asks whether to give the roll up.
    if (m_newEffectGroup < 1) {
        Close();
        return;
    }
    m_cancel_tips_node->SetActive(true);
    m_save_node->SetActive(false);
}

void PetSlotFixWindow::KeepDeciding()
{
    // The slot holds the unsaved roll until it is saved or thrown away, so a redraw from it would show the roll as
    // the pet's effect: back out of the question to the choice between the two instead.
    m_cancel_tips_node->SetActive(false);
    m_save_node->SetActive(m_newEffectGroup >= 1);
    m_fix_node->SetActive(m_newEffectGroup < 1);
}

void PetSlotFixWindow::DontSave()
{
    // This must come before Draw, which resets m_oldEffectGroup. A slot that had no effect group,
    // 0, has nothing to return to and sends no request.
    if (m_oldEffectGroup > 0) {
        NetPet::sharedInstance().PetSlotFixCancelSave(m_petId, m_slotPos, m_oldEffectGroup);
    }
    Draw();
}

// -- Strengthening ---------------------------------------------------------------------------------------------------

ENGINE_REGISTER(PetSlotStrengthWindow)
{
    ENGINE_FIELDS(m_strength_Btn, m_effect_icon_1, m_effect_quality_1, m_effect_name_1, m_effect_lv_1, m_effect_desc_1,
                  m_effect_icon_2, m_effect_quality_2, m_effect_name_2, m_effect_lv_2, m_effect_desc_2, m_cost_node_1,
                  m_cost_value_1, m_cost_icon_1, m_cost_node_2, m_cost_value_2, m_cost_icon_2, m_max_node,
                  m_normal_node, m_vfx_node);
}

void PetSlotStrengthWindow::OnAwake()
{
    UIWindow::OnAwake();
    UIExtension::OnClickSet(m_strength_Btn, {this, &PetSlotStrengthWindow::Strengthen});
}

void PetSlotStrengthWindow::OnAfterOpen()
{
    UIWindow::OnAfterOpen();
    WhileOpen(Sig().Pet.PetSlotLevelUpSuccess.Subscribe(this, &PetSlotStrengthWindow::OnLevelUp));
    // Frees the button at every opening, so a request left unanswered by an earlier one does not
    // block it.
    isMasageDone = true;
    Draw();
}

void PetSlotStrengthWindow::OnAfterClose()
{
    UIWindow::OnAfterClose();
    RemoveVfx();
}

void PetSlotStrengthWindow::OnDispose()
{
    UIWindow::OnDispose();
    RemoveVfx();
}

// Sets the present level beside the next one. At effect level 3 the cost comes from the level 3
// row, and the second side shows the effect's level 4 as "Lv.4". If the slot's level row for 3 or
// 4, or the effect row for 4, is missing, the maximum node replaces the normal one.
void PetSlotStrengthWindow::Draw()
{
    isCostItemEnough = false;
    const Shared<PetSlotData> slot = ArgumentSlot(GetArg<OrvenKit::List<int32_t>>(0), m_petId, m_slotPos);
    if (!slot || !slot->cfg()) {
        return;
    }
    const int32_t a = slot->effectlv();
    const int32_t slotRow = slot->cfg()->id;
    const Row<DBConfig::PetsSlotLv> cur = DBConfig::PetsSlot::GetLevelCfg(slotRow, a);
    const Row<DBConfig::PetsSlotLv> next = DBConfig::PetsSlot::GetLevelCfg(slotRow, a + 1);
    if (cur && next) {
        m_max_node->SetActive(false);
        m_normal_node->SetActive(true);
        const auto cost = [](const Ref<SceneObject>& node, const Ref<Image>& icon, const Ref<UIText>& value,
                             int32_t item, int32_t count, int32_t& rememberedItem, int32_t& rememberedCount) {
            // A cost with an item or count below 1 does not exist: its node is hidden, it is
            // remembered as 0 so that Strengthen passes over it, and it counts as held.
            const bool present = item >= 1 && count >= 1;
            node->SetActive(present);
            rememberedItem = present ? item : 0;
            rememberedCount = present ? count : 0;
            return !present || CommonUtils::ShowCostItemNode(icon, value, item, count, false, false);
        };
        const bool held1 = cost(m_cost_node_1, m_cost_icon_1, m_cost_value_1, cur->CostId1, cur->CostNum1,
                                m_costItemId_1, m_costNeed_1);
        const bool held2 = cost(m_cost_node_2, m_cost_icon_2, m_cost_value_2, cur->CostId2, cur->CostNum2,
                                m_costItemId_2, m_costNeed_2);
        // Both costs are drawn before they are combined; calling the second inside the && would
        // leave its node stale whenever the first is short.
        isCostItemEnough = held1 && held2;
        if (const Row<DBConfig::PetsEffect> upper =
                DBConfig::PetsEffect::Get(DBConfig::PetsEffect::IdOf(slot->effectGroupId(), a + 1))) {
            PetSlotShowEffect(upper, m_effect_icon_2, m_effect_quality_2, m_effect_name_2, m_effect_desc_2);
            m_effect_lv_2->SetText(StringUtils::FormatFast("Lv.{0}", a + 1));
        } else {
            m_max_node->SetActive(true);
            m_normal_node->SetActive(false);
        }
    } else {
        m_max_node->SetActive(true);
        m_normal_node->SetActive(false);
    }
    // Drawn outside the branches above, so the present effect also appears at the maximum level.
    if (const Row<DBConfig::PetsEffect> effect = DBConfig::PetsEffect::Get(slot->effectId())) {
        PetSlotShowEffect(effect, m_effect_icon_1, m_effect_quality_1, m_effect_name_1, m_effect_desc_1);
        m_effect_lv_1->SetText(StringUtils::FormatFast("Lv.{0}", slot->effectlv()));
    }
}

void PetSlotStrengthWindow::OnLevelUp(int32_t /*petId*/, int32_t /*pos*/)
{
    isMasageDone = true;
    // m_effectId holds a single effect, so the running one is stopped before its id is
    // overwritten.
    RemoveVfx();
    m_effectId = PlayUIEffect(vfxPlayer(), kStrengthVfx, m_vfx_node);
    Draw();
}

void PetSlotStrengthWindow::Strengthen()
{
    if (!isCostItemEnough) {
        // Prompts for one cost at a time: a short first cost ends the click here, and the second
        // is looked at when the first is absent or held.
        if (m_costItemId_1 > 0 && m_costNeed_1 > 0 && !CheckOne(m_costItemId_1, m_costNeed_1)) {
            return;
        }
        if (m_costItemId_2 > 0 && m_costNeed_2 > 0) {
            CheckOne(m_costItemId_2, m_costNeed_2);
        }
        return;
    }
    // Lets one request out at a time. Further clicks do nothing until OnLevelUp or a new opening
    // sets the flag again, so quick presses cannot pay for several levels.
    if (isMasageDone) {
        isMasageDone = false;
        NetPet::sharedInstance().PetSlotLevelUp(m_petId, m_slotPos);
    }
}

void PetSlotStrengthWindow::RemoveVfx()
{
    StopUIEffect(vfxPlayer(), m_effectId);
}

} // namespace TansyGame
