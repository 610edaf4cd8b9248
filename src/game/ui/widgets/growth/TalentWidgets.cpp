/*
 * Shows the level talents as rows with a left and a right talent, and one floating card for the
 * talent that was pressed. The two meet only through signals: a press in a row raises
 * TalentTipsShow with the pressed transform, the talent and the row's index, and the card moves
 * there and fills itself. A card that sits too high raises TalentTipsOutOfBounds and then follows
 * its talent frame by frame. Rows and card both judge a talent by the player's level and by the
 * current talent of its branch, which NetTalent holds. A row shows that state as it was at its
 * last SetItemData.
 */
#include "game/ui/widgets/growth/TalentWidgets.h"

#include "engine/render/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/features/growth/NetTalent.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/signals/RoleTalentSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/BattleProp.h"
#include "game/tables/SkillPassive.h"
#include "game/tables/growth/RoleTalent.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/BtnCost.h"
#include "game/ui/widgets/PopSafeBorderController.h"
#include "game/ui/widgets/UIColorEffect.h"
#include "game/ui/widgets/UIValues.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/presentation/VFXPlayParams.h"

namespace TansyGame {

namespace {

// The RoleTalent type whose first TypePara is a SkillPassive id. The card shows every other type
// as a property bonus.
constexpr int32_t kPassiveSkill = 2;
// The caption of the unlock button. The stage-cleared suffix of the function notices already holds the text that the
// talents' rules name, so the talents have one of their own.
constexpr int32_t kTextUnlock = 3625440;
/// How far below the top edge a card must stay, beyond its own height.
constexpr float kTopMargin = 350;
/// A card that would leave the screen has the list brought down by this many rows.
constexpr int32_t kRowsToScroll = 2;

// A group other than kLeftTalentBranch counts as the right branch.
int32_t CurrentOfBranch(const DBConfig::RoleTalent& config)
{
    const NetTalent& talents = NetTalent::sharedInstance();
    return config.Group == kLeftTalentBranch ? talents.CurLeftTalentId() : talents.CurRighTalentId();
}

} // namespace

// -- The card --------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(TalentDetail)
{
    ENGINE_FIELDS(m_talentName, m_propertyText, m_descPropertyText, m_btnUnlock, m_InvalidPos);
}

// The card is hidden by moving it away, not by deactivating it, so it starts parked and waits for
// the first signal.
void TalentDetail::OnCreate()
{
    WhileAlive(Sig().RoleTalent.TalentTipsShow.Subscribe(this, &TalentDetail::OnTalentTipsShow));
    WhileAlive(Sig().RoleTalent.TalentTipsClose.Subscribe(this, &TalentDetail::OnTalentTipsClose));
    Hide();
    UIExtension::OnClickSet(m_btnUnlock, {this, &TalentDetail::Unlock});
}

void TalentDetail::OnFrame()
{
    // Set only for a card that was out of bounds. The list moves after the press, so the card has
    // to take its talent's position again each frame.
    if (m_Target) {
        transform()->SetPosition(m_Target->position());
        KeepOnScreen();
    }
}

// Clearing m_Target is part of hiding: with a target left, the next OnFrame would bring the card
// back from m_InvalidPos.
void TalentDetail::Hide()
{
    transform()->SetPosition({m_InvalidPos.x, m_InvalidPos.y, 0});
    m_Target = nullptr;
    m_shown = false;
}

// The position comes first, because KeepOnScreen and CheckOutOfBounds both work from where the
// card stands. The member keeps a Row found by id, while the signal hands over only a reference.
void TalentDetail::OnTalentTipsShow(Ref<Transform> item, const DBConfig::RoleTalent& config, int32_t index)
{
    transform()->SetPosition(item->position());
    m_Config = DBConfig::RoleTalent::Get(config.id);
    m_shown = true;
    SetTalentData();
    KeepOnScreen();
    if (CheckOutOfBounds()) {
        m_Target = item;
        // A press in row 7 raises 5; rows 0 and 1 give negative numbers.
        Sig().RoleTalent.TalentTipsOutOfBounds.Raise(index - kRowsToScroll);
    }
}

void TalentDetail::KeepOnScreen()
{
    // Beside a talent at the screen's edge the card would run off it. Only sideways: a card too near the top has the
    // list brought down instead.
    const Ref<RectTransform> card = transform()->As<RectTransform>();
    if (!card) {
        return;
    }
    // The height is read before the controller runs and put back afterwards, so only its change to
    // x and z remains.
    const float y = card->localPosition().y;
    PopSafeBorderController::KeepOnScreen(*card);
    const Vector3 at = card->localPosition();
    card->SetLocalPosition({at.x, y, at.z});
}

void TalentDetail::OnTalentTipsClose()
{
    Hide();
}

void TalentDetail::SetTalentData()
{
    const DBConfig::RoleTalent& config = *m_Config;
    m_descPropertyText->SetText(DBConfig::Language::GetString(config.Des));
    m_talentName->SetText(DBConfig::Language::GetString(config.Name));
    // A passive skill has no property line, only its description. A missing skill id or row is
    // logged, and the rest of the card is still filled.
    if (config.Type == kPassiveSkill) {
        m_propertyText->sceneObject()->SetActive(false);
        if (config.TypePara.Length() < 1 || !DBConfig::SkillPassive::Get(config.TypePara[0])) {
            ULogFile::sharedInstance().LogError("天赋技能配置错误！id:{0}", config.id);
        }
    } else {
        // For a property talent TypePara holds the BattleProp id and then the value. With fewer
        // than two entries the line shows an empty name and 0.
        const Row<DBConfig::BattleProp> prop =
            config.TypePara.Length() >= 2 ? DBConfig::BattleProp::Get(config.TypePara[0]) : nullptr;
        const std::string name = prop ? DBConfig::Language::GetString(prop->Name) : std::string();
        const int32_t value = config.TypePara.Length() >= 2 ? config.TypePara[1] : 0;
        m_propertyText->SetText(DBConfig::Language::GetStringFormat(UITexts::kBonus, name, value));
        m_propertyText->sceneObject()->SetActive(true);
    }
    // UnlockId names the talent that must be the branch's current one. With 12 as the current id,
    // the talent whose UnlockId is 12 is next. The button also needs the player's level, so a
    // talent can be next and still show no button.
    const bool isNext = config.UnlockId == CurrentOfBranch(config);
    if (isNext) {
        m_btnUnlock->GetComponent<BtnCost>()->SetCostInfo(config.CostId, config.CostNum, kTextUnlock);
    }
    m_btnUnlock->sceneObject()->SetActive(isNext && UIValues::PlayerLevel() >= config.UnlockLv);
}

// Out of bounds means above half the screen height less the card's height and kTopMargin. On a
// screen 1920 high, a card 300 high may stand up to 960 - 300 - 350 = 310. Without a RectTransform
// the height counts as 0 and the local position is used.
bool TalentDetail::CheckOutOfBounds() const
{
    const Ref<RectTransform> rect = transform()->As<RectTransform>();
    const float height = rect ? rect->sizeDelta().y : 0;
    const float y = rect ? rect->anchoredPosition().y : transform()->localPosition().y;
    return y > static_cast<float>(Screen::height()) / 2 - height - kTopMargin;
}

// Only sends the request; neither the card nor the rows change any talent state here. The card
// hides whichever way the check goes.
void TalentDetail::Unlock()
{
    if (m_Config && CommonUtils::CheckResEnough(m_Config->CostId, m_Config->CostNum, true, "")) {
        NetTalent::sharedInstance().ReqRoleTalentActive(m_Config->id);
    } else {
        CommonUtils::ShowTips(UITexts::kNotEnoughMaterials, true);
    }
    Hide();
}

// -- A row -----------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(TalentItem)
{
    ENGINE_FIELDS(leftTalent, middleLevel, rightTalent, m_LevelLine, m_LevelText, m_LeftTalentIcon, m_RightTalentIcon,
                  m_BtnLeftTalent, m_BtnRightTalent, m_ProgressValue, m_UnlockBg, m_UnlockLine, m_LeftUp, m_RightUp);
}

// The same test that shows the card's unlock button, so a row's up mark and that button must be
// changed together.
bool TalentItem::IsCanUnlock(const DBConfig::RoleTalent& config)
{
    return UIValues::PlayerLevel() >= config.UnlockLv && config.UnlockId == CurrentOfBranch(config);
}

// Relies on ids growing along a branch: with 15 as the current id, talents 12 and 15 pass and 18
// does not.
bool TalentItem::IsUnlock(const DBConfig::RoleTalent& config)
{
    return UIValues::PlayerLevel() >= config.UnlockLv && CurrentOfBranch(config) >= config.id;
}

void TalentItem::SetGrayed(Ref<Transform> obj, bool isUnlock)
{
    // Inactive children are included, so a part that is hidden now has the right colour when it is
    // shown later.
    for (const Ref<UIColorEffect>& effect : obj->GetComponentsInChildren<UIColorEffect>(Engine::Inactive::Include)) {
        effect->SetEnabled(!isUnlock);
    }
}

// A row can be filled again with other data, so the effect of its earlier content goes first. An
// index outside the list throws from at().
void TalentItem::SetItemData(const std::vector<LevelTalentData>& talentList, int32_t index, int32_t leftUnlockIndex,
                             int32_t rightUnlockIndex)
{
    RemoveVfx();
    const LevelTalentData& data = talentList.at(static_cast<size_t>(index));
    ShowTalent(leftTalent, m_BtnLeftTalent, m_LeftTalentIcon, m_LeftUp, data.Skill1, index);
    // The level between the talents is taken from the left one. A row without a left talent, or
    // with LvShow below 1, has no label.
    if (data.Skill1) {
        const bool labelled = data.Skill1->LvShow >= 1;
        middleLevel->SetActive(labelled);
        if (labelled) {
            m_LevelText->SetText(std::to_string(data.Skill1->LvShow));
        }
    } else {
        middleLevel->SetActive(false);
    }
    ShowTalent(rightTalent, m_BtnRightTalent, m_RightTalentIcon, m_RightUp, data.Skill2, index);

    // The further branch decides. With left at row 4 and right at row 3, rows 0 to 4 get the
    // background and row 4 the line. When both are -1 no row gets either.
    const int32_t reached = std::max(leftUnlockIndex, rightUnlockIndex);
    m_UnlockBg->SetActive(reached >= 0 && reached >= index);
    m_UnlockLine->SetActive(reached == index);
    if (data.Skill1) {
        const int32_t level = UIValues::PlayerLevel();
        m_ProgressValue->SetActive(level >= data.Level);
        // Marks the row of the player's present level as long as neither branch has come that far.
        m_LevelLine->SetActive(level == data.Skill1->LvShow && reached < index);
    } else {
        m_ProgressValue->SetActive(false);
        m_LevelLine->SetActive(false);
    }
}

void TalentItem::ShowTalent(Ref<SceneObject> node, Ref<Button> button, Ref<Image> icon, Ref<SceneObject> up,
                            const Row<DBConfig::RoleTalent>& talent, int32_t index)
{
    node->SetActive(static_cast<bool>(talent));
    if (!talent) {
        return;
    }
    const Ref<Transform> pressed = button->transform();
    // The talent's Row is captured by value, so the handler does not depend on the list given to
    // SetItemData. The index is the one of this filling.
    UIExtension::OnClickSet(button, [this, pressed, talent, index] {
        m_SelectItem = pressed;
        Sig().RoleTalent.TalentTipsShow.Raise(pressed, *talent, index);
    });
    CommonUtils::SetSpriteByConfigPath(icon, talent->Icon);
    up->SetActive(IsCanUnlock(*talent));
    SetGrayed(node->transform(), IsUnlock(*talent));
    // Plays the effect on the talent that NetTalent names as just unlocked, and again on each
    // filling while CurUnlockCid keeps that id.
    if (talent->id == NetTalent::sharedInstance().CurUnlockCid) {
        OnTalentLevelUp(pressed);
    }
}

// A row keeps a single effect id, so an effect still playing is removed before its id is
// overwritten.
void TalentItem::OnTalentLevelUp(Ref<Transform> btn)
{
    RemoveVfx();
    if (btn && VFXManager::valid()) {
        m_vfxId = VFXManager::sharedInstance()->PlayAt(
            VFXPlayAtParams("UI/dna_up_success", {.parent = btn, .space = VFXSpace::Local}));
    }
}

void TalentItem::RemoveVfx()
{
    // The id is zeroed before the manager is asked, so a second call does nothing, even if the
    // manager was gone at the first.
    if (const int32_t playing = std::exchange(m_vfxId, 0); playing != 0 && VFXManager::valid()) {
        VFXManager::sharedInstance()->Remove(playing);
    }
}

// A row that leaves the screen must not leave its effect playing.
void TalentItem::OnDisabled()
{
    RemoveVfx();
}

} // namespace TansyGame
