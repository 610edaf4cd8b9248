/*
 * Fills the pet views from pet, slot and factory data and turns their clicks into NetPet requests
 * or window openings. The host hands data to a widget's show method, which stores it, decides
 * between locked and open states and sets nodes and click handlers to match; the handlers read the
 * stored data later, so that method has to run first. Effects go through a player the host passes
 * in, and a widget keeps the id of its effect to stop it before the next one starts. A factory
 * also runs on ticks, which update its countdown and call its show method again when time is up.
 */
#include "game/ui/widgets/growth/PetWidgets.h"

#include "engine/animation/Sequencer.h"
#include "engine/core/types/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/images/Image.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/growth/NetMedal.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/PetData.h"
#include "game/features/growth/PetGachaData.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/guides/RedPointBadges.h"
#include "game/messages/MedalMessages.h"
#include "game/net/GameTime.h"
#include "game/tables/Global.h"
#include "game/tables/Pets.h"
#include "game/tables/PetsEffect.h"
#include "game/tables/PetsGacha.h"
#include "game/tables/PetsSlot.h"
#include "game/tables/economy/VipEffect.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/UISprites.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/framework/UIEffects.h"
#include "game/ui/framework/WindowIDsStaticCache.h"
#include "game/ui/widgets/CommonList.h"
#include "game/ui/widgets/UIText.h"
#include "game/ui/widgets/UIValues.h"
#include "kit/core/locale/LocalPrefs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TansyGame {

namespace {

// Ids of localized strings, looked up through DBConfig::Language or shown as tips.
constexpr int32_t kTextNotEnough = 1000315;
constexpr int32_t kTextStart = 1000628;
constexpr int32_t kTextMedalLevel = 1000654;
constexpr int32_t kTextActivate = 1000670;
constexpr int32_t kTextStartContinuous = 1000737;
constexpr int32_t kTextContinuous = 1000738;
constexpr int32_t kTextNoActivePet = 1010266;
constexpr int32_t kTextProductionUnderWay = 1010281;
constexpr int32_t kTextPlayerLevel = 1513003;
// The id of the one factory whose grey buy node stays hidden while it is locked.
constexpr int32_t kFactoryWithoutGreyBuy = 3;
// Only a prefix: SetData appends the factory's id, so factory 2 stores its choice under
// "pet_factory_continu_state_key_2" and factories don't share one setting.
constexpr std::string_view kContinuStateKey = "pet_factory_continu_state_key";
constexpr std::string_view kActivateEffect = "UI/up12_pets_active";
constexpr std::string_view kSlotEffect = "UI/up11_pets_skillactive";

/// The frame, the tag and the picture that every view of a pet shares.
void ShowPetLooks(const Row<DBConfig::Pets>& pet, const Ref<Image>& icon, const Ref<Image>& quality,
                  const Ref<Image>& tag)
{
    CommonUtils::SetSpriteByConfigPath(icon, pet->ShowRes);
    // Sprite names are built from table values, so quality 4 needs a sprite named "effect_4" in
    // the pet atlas. A new quality or tag in the table needs its sprite there too.
    UISprites::SetSprite(quality, UISprites::kPetAtlas, fmt::format("effect_{}", pet->Quality));
    // The tag is optional: a view without that image passes null and still gets its picture and
    // frame.
    if (tag) {
        UISprites::SetSprite(tag, UISprites::kPetAtlas, fmt::format("pet_tag_{}", pet->Tag));
    }
}

void OpenWindow(Ref<WindowID> id, SValue argument)
{
    // The window takes a list of arguments; callers here pass exactly one, and pack several values
    // into a list inside that one SValue, as the effect slot does.
    WindowIDsStaticCache::TryGetOrOpenWindow(id, {std::move(argument)});
}

} // namespace

// -- A pet card ------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(PetComponent)
{
    ENGINE_FIELDS(m_lockGroup, m_unlockGroup, m_level, m_icon, m_quality, m_tag, m_slotList, m_slotBg, m_fightMark,
                  m_detailBtn, m_costIcon, m_costNum, m_progress, m_activeText, m_activeBtn);
}

void PetComponent::OnTeardown()
{
    // The effect plays through the host's player rather than in this widget, so it is stopped by
    // its id when the card goes away.
    RemoveVfx();
}

void PetComponent::SetInfo(const Shared<PetData>& data, Ref<GOUtility::GOU_VFXPlayer> vfxPlayer)
{
    m_data = data;
    m_vfxPlayer = vfxPlayer;
    // Reset for both kinds of card; only the branch for a pet not yet hatched works it out, and
    // Activate relies on it.
    m_costItemEnough = false;
    const Row<DBConfig::Pets> pet = data->cfg();
    const bool active = data->isActive();
    m_lockGroup->SetActive(!active);
    m_unlockGroup->SetActive(active);
    // A pet not yet hatched has no level of its own: its card shows what hatching it takes instead.
    UIExtension::Show(m_level, active);
    m_level->SetText(fmt::format("Lv.{}", data->level()));
    ShowPetLooks(pet, m_icon, m_quality, m_tag);

    const int32_t petId = data->id();
    if (active) {
        // Slot list and fight mark are set in both branches, because a card that showed a hatched
        // pet may be filled again with one that is not, and the other way round.
        m_slotList->sceneObject()->SetActive(true);
        m_fightMark->SetActive(NetPet::sharedInstance().CheckFightState(petId) == PetFightState::InLineUp);
        // The handler captures the id by value, so it opens the pet this card was filled with and
        // needs neither the widget nor the local data to live on.
        UIExtension::OnClickSet(m_detailBtn,
                                [petId] { OpenWindow(WindowIDsStatic::PetStrengthenWindow(), SValue::Ctor(petId)); });
        const OrvenKit::List<Shared<PetSlotData>> slots = data->GetActivedAndUnlockedSlots();
        m_slotBg->SetActive(slots.Count() > 0);
        // The list is captured by value because cells may be filled after this method has
        // returned, when a reference to the local would dangle.
        m_slotList->SetListData(slots.Count(), [slots](int32_t i, Ref<Transform> cell) {
            const Ref<Transform> icon = cell->Find("icon");
            // An effect group of 0 or less means the slot is open but empty, so no table row is
            // looked up and the cell's icon is hidden below.
            const Row<DBConfig::PetsEffect> effect =
                slots[i]->effectGroupId() > 0 ? DBConfig::PetsEffect::Get(slots[i]->effectId()) : nullptr;
            icon->sceneObject()->SetActive(static_cast<bool>(effect));
            if (effect) {
                UISprites::SetSprite(icon->GetComponent<Image>(), UISprites::kPetAtlas,
                                     fmt::format("effectmini_{}", effect->Quality));
            }
        });
        return;
    }
    m_slotList->sceneObject()->SetActive(false);
    m_fightMark->SetActive(false);
    // Draws the cost and also reports whether the player can pay it; the button's text and
    // Activate both follow from that one result.
    m_costItemEnough = CommonUtils::ShowCostItemNode(m_costIcon, m_costNum, pet->ActivateItem, pet->ActivateNum, true);
    const int32_t owned = CommonUtils::GetItemNum(pet->ActivateItem);
    // Owning 20 of 50 gives 20 / 50 = 0.4 of the bar, and owning 80 is first cut to 50 and gives
    // 1. A cost of 0 or less counts as a full bar, which also avoids dividing by zero.
    const float share = pet->ActivateNum > 0 ? static_cast<float>(std::min(owned, pet->ActivateNum)) /
                                                   static_cast<float>(pet->ActivateNum)
                                             : 1.0f;
    // Progress is shown by changing the node's width, up to kProgressWidth; its height is kept as
    // it was.
    m_progress->SetSizeDelta({std::min(share * kProgressWidth, kProgressWidth), m_progress->sizeDelta().y});
    m_activeText->SetText(DBConfig::Language::GetString(m_costItemEnough ? kTextActivate : kTextNotEnough));
    UIExtension::OnClickSet(m_activeBtn, {this, &PetComponent::Activate});
}

void PetComponent::Activate()
{
    if (!m_data) {
        return;
    }
    // Uses the result of the last SetInfo, not a fresh count of the items. With enough of them the
    // request is made and the effect starts at once, without waiting here for an outcome;
    // otherwise the click leads to the pet's preview.
    if (m_costItemEnough) {
        NetPet::sharedInstance().ActivePet(m_data->id());
        ShowVfx(kActivateEffect);
        return;
    }
    OpenWindow(WindowIDsStatic::PetPreviewWindow(), SValue::Ctor(m_data->id()));
}

void PetComponent::ShowVfx(std::string_view path)
{
    // The old effect is stopped before the new id overwrites m_effectId, since after that nothing
    // here could stop it.
    RemoveVfx();
    if (!m_vfxPlayer) {
        return;
    }
    m_effectId = PlayUIEffect(m_vfxPlayer, path, transform());
}

void PetComponent::RemoveVfx()
{
    StopUIEffect(m_vfxPlayer, m_effectId);
}

// -- A fight place ---------------------------------------------------------------------------------------------------

ENGINE_REGISTER(FightPetComponent)
{
    ENGINE_FIELDS(m_lockNode, m_lockText, m_roleNode, m_icon, m_name, m_level, m_fightUpBtn, m_fightDownBtn, m_openBtn);
}

void FightPetComponent::ShowUI(int32_t index)
{
    // Cleared first, so that a locked or empty place holds no pet: the handlers of the down and
    // open buttons test this and then do nothing.
    m_data = nullptr;
    const TArrayView2D<int32_t> limits = DBConfig::Global::GetPetFightLimit();
    bool open = false;
    m_lockText->SetText("");
    // A place is described by a pair of player level and medal level. An index outside the table,
    // or a row of another length, leaves the place locked with an empty text.
    if (index >= 0 && index < limits.Length() && limits[index].Length() == 2) {
        const int32_t needLevel = limits[index][0];
        const int32_t needMedal = limits[index][1];
        const Shared<Msg::G2U_MedalInfo>& medal =
            NetMedal::valid() ? NetMedal::sharedInstance().medalInfo() : Shared<Msg::G2U_MedalInfo>();
        // Without medal information a place opens only if it asks for medal level 0. For a row of
        // {30, 2}, a player at level 35 with medal level 1 is still locked out, and one with medal
        // level 2 gets in.
        const bool medalMet = medal ? needMedal <= medal->m_level : needMedal == 0;
        open = UIValues::PlayerLevel() >= needLevel && medalMet;
        // The missing player level is named first; the medal text is used once the level is
        // reached, so a player who lacks both sees the level.
        m_lockText->SetText(UIValues::PlayerLevel() < needLevel
                                ? DBConfig::Language::GetStringFormat(kTextPlayerLevel, needLevel)
                                : DBConfig::Language::GetStringFormat(kTextMedalLevel, needMedal));
    }
    m_lockNode->SetActive(!open);
    if (!open) {
        m_roleNode->SetActive(false);
        UIExtension::Show(m_fightUpBtn, false);
        UIExtension::Show(m_fightDownBtn, false);
        return;
    }
    NetPet& pets = NetPet::sharedInstance();
    const OrvenKit::List<int32_t>& lineUp = pets.fightPets();
    // The line-up may be shorter than the number of places, and an id of 0 or less marks an empty
    // one; both count as no pet. The index can't be negative here, because such a place was not
    // open.
    const Shared<PetData> pet = index < lineUp.Count() && lineUp[index] > 0 ? pets.GetPet(lineUp[index]) : nullptr;
    if (pet) {
        m_data = pet;
        m_roleNode->SetActive(true);
        UIExtension::Show(m_fightDownBtn, true);
        UIExtension::Show(m_fightUpBtn, false);
        const Row<DBConfig::Pets> row = pet->cfg();
        CommonUtils::SetSpriteByConfigPath(m_icon, row->ShowRes);
        const std::string name = DBConfig::Language::GetString(row->Name);
        // The break level is added to the name once there is one: level 2 gives the name followed
        // by "+2", level 0 the plain name.
        m_name->SetText(pet->breakLevel() > 0 ? fmt::format("{}+{}", name, pet->breakLevel()) : name);
        m_level->SetText(fmt::format("Lv.{}", pet->level()));
    } else {
        UIExtension::Show(m_fightUpBtn, true);
        RedPointBadges::BindIfBadged(m_fightUpBtn, CondType::PetIntoBattle, SValue::Ctor(index));
        m_roleNode->SetActive(false);
        UIExtension::Show(m_fightDownBtn, false);
    }
    // Handlers are set for filled and empty places alike, as which of the up and down buttons can
    // be clicked was settled above by showing one and hiding the other.
    UIExtension::OnClickSet(m_fightUpBtn, [] {
        // With no activated pet there is nothing to choose from, so a tip takes the place of the
        // window.
        if (NetPet::sharedInstance().GetPetActiveCount() < 1) {
            CommonUtils::ShowTips(kTextNoActivePet);
            return;
        }
        // 0 is passed where the open button passes a pet's id, since this place has no pet to
        // start from.
        OpenWindow(WindowIDsStatic::PetSetFightWindow(), SValue::Ctor(0));
    });
    UIExtension::OnClickSet(m_fightDownBtn, [this] {
        if (m_data) {
            // The pet is read from m_data at the click, so the request names the one the place
            // shows at that moment.
            NetPet::sharedInstance().PetUp(m_data->id());
        }
    });
    UIExtension::OnClickSet(m_openBtn, [this] {
        if (m_data) {
            OpenWindow(WindowIDsStatic::PetSetFightWindow(), SValue::Ctor(m_data->id()));
        }
    });
}

// -- An effect slot --------------------------------------------------------------------------------------------------

ENGINE_REGISTER(PetSlotComponent)
{
    ENGINE_FIELDS(m_btn, m_lockGroup, m_lockText, m_unlockGroup, m_emptyNode, m_activeNode, m_icon, m_quality, m_level,
                  m_vfxNode);
}

void PetSlotComponent::OnTeardown()
{
    RemoveVfx();
}

void PetSlotComponent::SetInfo(const Shared<PetSlotData>& data, bool isUnlocked, int32_t optType,
                               Ref<GOUtility::GOU_VFXPlayer> vfxPlayer, bool showVfx)
{
    m_data = data;
    m_optType = optType;
    m_vfxPlayer = vfxPlayer;
    // Drops the handler of an earlier fill. It is set again only for an unlocked slot with data,
    // so a locked one does not react to clicks.
    m_btn->onClick.Clear();
    m_lockGroup->SetActive(!isUnlocked);
    m_unlockGroup->SetActive(isUnlocked);
    if (data) {
        if (isUnlocked) {
            UIExtension::OnClickSet(m_btn, {this, &PetSlotComponent::Open});
            const Row<DBConfig::PetsEffect> effect =
                data->effectGroupId() > 0 ? DBConfig::PetsEffect::Get(data->effectId()) : nullptr;
            // Exactly one of the two nodes is shown. A slot whose effect group is set but has no
            // row in the effect table also appears empty.
            m_emptyNode->SetActive(!effect);
            m_activeNode->SetActive(static_cast<bool>(effect));
            if (effect) {
                CommonUtils::SetSpriteByConfigPath(m_icon, effect->Icon);
                UISprites::SetSprite(m_quality, UISprites::kPetAtlas, fmt::format("effect_{}", effect->Quality));
                m_level->SetText(fmt::format("Lv.{}", data->effectlv()));
            }
        } else if (const Row<DBConfig::PetsSlot> slot = data->cfg()) {
            // A locked slot shows the pet level from its table row at which it opens, for example
            // "Lv.20".
            m_lockText->SetText(fmt::format("Lv.{}", slot->UnlockLv));
        }
    }
    // Comes last and depends on the caller's flag alone, so a host can refresh a slot without
    // replaying the effect.
    if (showVfx) {
        ShowVfx(kSlotEffect);
    }
}

void PetSlotComponent::Open()
{
    if (!m_data) {
        return;
    }
    // Pet id first, then the slot's position: all three windows below receive the same list in
    // this order.
    const SValue slot = SValue::Ctor(OrvenKit::List<int32_t>{m_data->petId(), m_data->pos()});
    // An empty slot leads to activation whatever the mode is. The mode matters only for a filled
    // slot: kFix opens the fix window and any other value the strengthening one.
    if (m_data->effectGroupId() <= 0) {
        OpenWindow(WindowIDsStatic::PetSlotActiveWindow(), slot);
    } else if (m_optType == kFix) {
        OpenWindow(WindowIDsStatic::PetSlotFixWindow(), slot);
    } else {
        OpenWindow(WindowIDsStatic::PetSlotStrengthWindow(), slot);
    }
}

void PetSlotComponent::ShowVfx(std::string_view path)
{
    RemoveVfx();
    if (!m_vfxPlayer) {
        return;
    }
    m_effectId = PlayUIEffect(m_vfxPlayer, path, m_vfxNode);
}

void PetSlotComponent::RemoveVfx()
{
    StopUIEffect(m_vfxPlayer, m_effectId);
}

// -- A pet for the line-up -------------------------------------------------------------------------------------------

ENGINE_REGISTER(ActivePetComponent)
{
    ENGINE_FIELDS(m_level, m_icon, m_quality, m_tag, m_fightMark);
}

Ref<Toggle> ActivePetComponent::toggle() const
{
    // Looked up on the widget's own node at each call rather than kept in a field.
    return GetComponent<Toggle>();
}

void ActivePetComponent::Show(int32_t id, Engine::Delegate<int32_t> select)
{
    m_id = id;
    m_onSelected = std::move(select);
    // Cells are filled again for other pets; without removing the old listener, each refill would
    // add another and one click would report several times.
    toggle()->onValueChanged.RemoveAll(this);
    toggle()->onValueChanged.Add(this, [this](bool isOn) {
        // Only switching on is reported, so the toggle that goes off when the selection moves
        // stays silent.
        if (isOn && m_onSelected) {
            m_onSelected(m_id);
        }
    });
    NetPet& pets = NetPet::sharedInstance();
    const Shared<PetData> pet = pets.GetPet(id);
    if (!pet) {
        return;
    }
    m_level->SetText(fmt::format("Lv.{}", pet->level()));
    ShowPetLooks(pet->cfg(), m_icon, m_quality, m_tag);
    m_fightMark->SetActive(pets.CheckFightState(id) == PetFightState::InLineUp);
}

// -- A factory -------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(PetFactoryComponent)
{
    ENGINE_FIELDS(m_lockNode, m_lockText, m_name, m_count, m_countDes, m_des, m_time, m_timeBar, m_progressNode,
                  m_greyBuyNode, m_continuNode, m_continuToggle, m_continuDes, m_buyBtn, m_buyText, m_costIcon,
                  m_costNum, m_speedBtn, m_speedIcon, m_speedNum, m_collectBtn, m_runningVfxNode, m_startVfxNode);
}

bool PetFactoryComponent::IsContinuous() const
{
    return m_continuToggle->isOn();
}

bool PetFactoryComponent::GetContinuState() const
{
    // Reads the choice saved for this factory; any stored value other than 1 counts as off. The
    // key is built in SetData, which has to run before this.
    return LocalPrefs::GetInt(m_continu_state_key) == 1;
}

void PetFactoryComponent::SetContinuState(bool state)
{
    LocalPrefs::SetInt(m_continu_state_key, state ? 1 : 0);
    LocalPrefs::Save();
}

void PetFactoryComponent::SetData(const Shared<PetGachaData>& data, Ref<GOUtility::GOU_VFXPlayer> vfxPlayer)
{
    const Row<DBConfig::PetsGacha> row = data->cfg();
    // Leaves before any field is changed, so a factory without a table row keeps what it showed
    // before.
    if (!row) {
        return;
    }
    m_continu_state_key = fmt::format("{}_{}", kContinuStateKey, data->id());
    m_data = data;
    m_vfxPlayer = vfxPlayer;
    m_costItemEnough = false;
    // Kept so that OnTick can notice a changed price, and needed before ShowSpeedCost further
    // down, which draws this number.
    m_speedCostNum = data->speedCostNum();
    m_progressNode->SetActive(false);
    m_greyBuyNode->SetActive(false);
    m_animationCtr = GetComponent<Sequencer>();

    m_overclockNum = row->OverclockNum;
    const int32_t level = UIValues::PlayerLevel();
    if (level < row->UnlockLv) {
        m_lockText->SetText(DBConfig::Language::GetStringFormat(row->DesLv, row->UnlockLv));
    }
    m_continuDes->SetText(DBConfig::Language::GetStringFormat(kTextContinuous, row->OverclockNum));
    const bool hasPrivilege = VipEffect::GetVipEffect(VipEffectType::PetGacha10) > 0;
    UIExtension::Show(m_continuToggle, hasPrivilege);
    // A production in continuous mode also sets the saved choice, so the toggle is still on after
    // that production has ended.
    if (data->continueState()) {
        SetContinuState(true);
    }
    // The listener is taken off, the toggle set silently and the listener put back, so that a
    // refresh doesn't pass for a click by the player. Otherwise OnContinuChanged could refuse the
    // change and show its tip during a running production.
    m_continuToggle->onValueChanged.RemoveAll(this);
    m_continuToggle->SetOnSilently(data->continueState() || GetContinuState());
    m_continuToggle->onValueChanged.Add(this, [this](bool isOn) { OnContinuChanged(isOn); });

    bool cardMet = true;
    // An empty list asks for no card; otherwise one listed card with time left is enough. The card
    // text is written after the level text, so it is the one seen when both conditions fail.
    if (row->UnlockCard.Length() > 0) {
        cardMet = false;
        for (const int32_t card : row->UnlockCard) {
            if (card > 0 && NetActivityManager::valid() &&
                NetActivityManager::sharedInstance().GetMonthCardLeftTime(card) > 0) {
                cardMet = true;
            }
        }
        if (!cardMet) {
            m_lockText->SetText(DBConfig::Language::GetString(row->DesCard));
        }
    }
    const bool open = cardMet && level >= row->UnlockLv;
    m_lockNode->SetActive(!open);
    m_name->SetText(DBConfig::Language::GetString(row->Name));
    // A limit below 1 is printed as it stands; otherwise the number is what remains, so a limit of
    // 5 with 2 used shows 3.
    m_count->SetText(fmt::format("{}", row->CountLimt < 1 ? row->CountLimt : row->CountLimt - data->count()));
    m_countDes->SetText(DBConfig::Language::GetString(row->CountDes));
    m_des->SetText(DBConfig::Language::GetString(row->Des));
    m_time->SetText("");
    m_continuNode->SetActive(open && hasPrivilege);

    if (!open) {
        m_greyBuyNode->SetActive(data->id() != kFactoryWithoutGreyBuy);
        UIExtension::Show(m_buyBtn, false);
        UIExtension::Show(m_speedBtn, false);
        UIExtension::Show(m_collectBtn, false);
        return;
    }
    // End time and remaining time together give three states: both above 0 means running, an end
    // time with no time left means waiting to be collected, and no end time means idle.
    if (data->endTime() > 0 && data->time() > 0) {
        UIExtension::Show(m_buyBtn, false);
        ShowSpeedCost();
        m_timeBar->SetFillAmount(0);
        m_progressNode->SetActive(true);
        UIExtension::Show(m_speedBtn, true);
        UIExtension::Show(m_collectBtn, false);
        if (m_animationCtr) {
            // The sequencer plays at one speed; continuous mode would run it four times as fast.
            m_animationCtr->Replay();
        }
        // The building effect runs at double speed in continuous mode. The toggle has been set by
        // now, so IsContinuous already gives the mode of this production.
        ShowRuningVfx(IsContinuous() ? 2 : 1);
    } else if (data->endTime() > 0) {
        StopRuningVfx();
        if (m_animationCtr) {
            m_animationCtr->Stop();
        }
        // A production that waits to be collected cannot be started again.
        UIExtension::Show(m_buyBtn, false);
        UIExtension::Show(m_speedBtn, false);
        UIExtension::Show(m_collectBtn, true);
        m_timeBar->SetFillAmount(1);
        m_progressNode->SetActive(true);
    } else {
        StopRuningVfx();
        if (m_animationCtr) {
            m_animationCtr->Stop();
        }
        UIExtension::Show(m_buyBtn, true);
        UIExtension::Show(m_speedBtn, false);
        UIExtension::Show(m_collectBtn, false);
        // Has to follow the setting of the toggle above, because cost and button text depend on
        // it.
        ShowBuyCost();
        RedPointBadges::BindIfBadged(m_buyBtn, CondType::PetFactoryStart, SValue::Ctor(data->id()));
    }
    UIExtension::OnClickSet(m_buyBtn, {this, &PetFactoryComponent::Buy});
    UIExtension::OnClickSet(m_speedBtn, {this, &PetFactoryComponent::SpeedUp});
    UIExtension::OnClickSet(m_collectBtn, [this] {
        if (m_data) {
            // The second argument tells the two uses of this request apart: 0 collects a finished
            // production, 1 in SpeedUp pays to end it early.
            NetPet::sharedInstance().PetGacha(m_data->id(), 0);
        }
    });
    RedPointBadges::BindIfBadged(m_collectBtn, CondType::PetFactoryGet, SValue::Ctor(data->id()));
}

void PetFactoryComponent::ShowBuyCost()
{
    const Row<DBConfig::PetsGacha> row = m_data->cfg();
    const bool continuous = IsContinuous();
    m_costItemId = row->CostItem;
    // Continuous mode has its own total price in the table; it is not worked out from the single
    // price.
    m_costNeed = continuous ? row->OverclockCost : row->CostNum;
    m_buyText->SetText(continuous ? DBConfig::Language::GetStringFormat(kTextStartContinuous, row->OverclockNum)
                                  : DBConfig::Language::GetString(kTextStart));
    m_costItemEnough = CommonUtils::ShowCostItemNode(m_costIcon, m_costNum, m_costItemId, m_costNeed);
}

void PetFactoryComponent::ShowSpeedCost()
{
    CommonUtils::ShowCostItemNode(m_speedIcon, m_speedNum, kSpeedUpItem, m_speedCostNum, false, true);
    m_costItemEnough = CommonUtils::GetItemNum(kSpeedUpItem) >= m_speedCostNum;
}

void PetFactoryComponent::OnContinuChanged(bool isOn)
{
    if (!m_data) {
        return;
    }
    // A production that runs or waits to be collected keeps the mode it started in.
    if (m_data->endTime() > 0) {
        // The toggle has already flipped when this runs, so the opposite of the new value puts it
        // back, silently so that this handler isn't entered again.
        m_continuToggle->SetOnSilently(!isOn);
        CommonUtils::ShowTips(kTextProductionUnderWay);
        return;
    }
    // The toggle already holds the new value, so the price and the button's text are drawn for the
    // mode just chosen.
    ShowBuyCost();
    SetContinuState(isOn);
}

void PetFactoryComponent::Buy()
{
    if (!m_data) {
        return;
    }
    if (m_costItemEnough) {
        NetPet::sharedInstance().PetGachaBegin(m_data->id(), IsContinuous());
        return;
    }
    // Names the item and amount that ShowBuyCost last stored, so the shortage reported matches the
    // price on the button.
    CommonUtils::CheckResEnough(m_costItemId, m_costNeed, true,
                                DBConfig::Language::GetString(UITexts::kNotEnoughMaterials));
}

void PetFactoryComponent::SpeedUp()
{
    if (!m_data) {
        return;
    }
    // The price is read again at the click and the display redrawn, so the test below uses the
    // current price and item count rather than those of the last refresh.
    m_speedCostNum = m_data->speedCostNum();
    ShowSpeedCost();
    if (CommonUtils::GetItemNum(kSpeedUpItem) >= m_speedCostNum) {
        NetPet::sharedInstance().PetGacha(m_data->id(), 1);
        return;
    }
    CommonUtils::CheckResEnough(kSpeedUpItem, m_speedCostNum, true,
                                DBConfig::Language::GetString(UITexts::kNotEnoughMaterials));
}

void PetFactoryComponent::OnTick()
{
    if (!m_data || !m_data->cfg()) {
        return;
    }
    const float left = m_data->time();
    // Text and bar are touched only when the remaining time has changed, which spares the work on
    // ticks where it stands still.
    if (std::fabs(left - m_lastTime) > std::numeric_limits<float>::epsilon()) {
        m_lastTime = left;
        if (left > 0) {
            m_time->SetText(CommonUtils::GetShortTimeStr(left));
            const float total = static_cast<float>(m_data->cfg()->CostTime) * GameTime::MINUTE_SECONDS;
            // With a CostTime of 10 and 60 seconds to a minute the total is 600; 150 seconds left
            // fill 1 - 150 / 600 = 0.75 of the bar. A total of 0 shows a full bar instead of
            // dividing by zero.
            m_timeBar->SetFillAmount(total > 0 ? 1 - left / total : 1);
            // Time is running, so the refresh at its end is armed again.
            m_refreshUI = false;
        }
    }
    // Once a production ends the factory shows its collect button, once.
    if (m_lastTime <= 0 && !m_refreshUI) {
        m_refreshUI = true;
        // SetData picks the state anew from the end time and the time left. The flag raised above
        // keeps this from happening on every tick while the time stays at 0.
        SetData(m_data, m_vfxPlayer);
    }
    // The price of finishing early can change while the factory is on screen; the cost is redrawn
    // only when it differs from the one last shown.
    if (m_speedCostNum != m_data->speedCostNum()) {
        m_speedCostNum = m_data->speedCostNum();
        ShowSpeedCost();
    }
}

void PetFactoryComponent::ShowRuningVfx(float speed)
{
    // SetData comes here on each refresh of a running factory, so the earlier effect is stopped
    // first; it loops and would otherwise go on beside the new one.
    StopRuningVfx();
    if (!m_vfxPlayer) {
        return;
    }
    m_runningEffectId =
        PlayUIEffect(m_vfxPlayer, "UI/up14_pets_building", m_runningVfxNode, {.speedScale = speed, .playOnce = false});
}

void PetFactoryComponent::StopRuningVfx()
{
    StopUIEffect(m_vfxPlayer, m_runningEffectId);
}

void PetFactoryComponent::ShowStarVfx(std::string_view path)
{
    // The start effect has an id of its own, so playing it again replaces the previous one and
    // leaves the running effect alone.
    StopUIEffect(m_vfxPlayer, m_startEffectId);
    m_startEffectId = PlayUIEffect(m_vfxPlayer, path, m_startVfxNode);
}

void PetFactoryComponent::RemoveVfx()
{
    // Ends both effects of the factory, the looping one and the start effect, as each is tracked
    // by a separate id.
    StopRuningVfx();
    StopUIEffect(m_vfxPlayer, m_startEffectId);
}

} // namespace TansyGame
