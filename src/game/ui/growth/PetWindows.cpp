/*
 * Drives the pet screens: the list, the preview of a pet at its best, the strengthening window
 * with its three pages, the factories and the choice of pets for the line-up. The windows draw
 * from NetPet's pet data and the config tables, and send the player's actions to NetPet as
 * requests. Its Sig().Pet signals, subscribed while a window is open, then cause the redraw. In
 * the strengthening window drawing also decides what a click may do: ShowLevelUp leaves the
 * allowed step and the costs in members that the click handlers read, so it has to run after a
 * change and before the next click.
 */
#include "game/ui/growth/PetWindows.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/PetData.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointBadges.h"
#include "game/net/WindowLink.h"
#include "game/signals/PetSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/BattleProp.h"
#include "game/tables/Pets.h"
#include "game/tables/PetsBreak.h"
#include "game/tables/PetsEffect.h"
#include "game/tables/PetsLv.h"
#include "game/tables/SkillPassive.h"
#include "game/tables/combat/Skill.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/framework/UIEffects.h"
#include "game/ui/lobby/TopResWindow.h"
#include "game/ui/widgets/growth/PetWidgets.h"
#include "kit/base/runtime/text/Format.h"
#include "objects/vfx/GOU_VFXPlayer.h"

#include <algorithm>
#include <fmt/format.h>

namespace TansyGame {

namespace {

constexpr std::string_view kPreviewActiveVfx = "UI/equip_up_success";
constexpr std::string_view kBreakVfx = "UI/up3_pets_break";
constexpr std::string_view kPetLevelUpVfx = "UI/up7_pets_lvup";
constexpr std::string_view kFactoryStartVfx = "UI/up13_pets_build";
constexpr int32_t kHomeMenu = 100001;
constexpr int32_t kFactoryCount = 3;

// The top bar while the factory is open, and the lobby's again after.
constexpr int32_t kFactoryRes[] = {102, 202, 200007};

void SetShown(const Ref<Button>& button, bool shown)
{
    button->sceneObject()->SetActive(shown);
}

/// "Name+2" in the lists and the preview; `spaced` gives the strengthening's "Name +2".
std::string PetName(const PetData& pet, bool spaced)
{
    const std::string name = DBConfig::Language::GetString(pet.cfg()->Name);
    // A pet that has not broken through shows its bare name, not "Name+0".
    if (pet.breakLevel() <= 0) {
        return name;
    }
    return StringUtils::FormatFast(spaced ? "{0} +{1}" : "{0}+{1}", name, pet.breakLevel());
}

void ShowTag(const Row<DBConfig::Pets>& pet, const Ref<Image>& icon, const Ref<UIText>& name)
{
    // The tag's number is part of the sprite's name: a tag of 3 needs "pet_tag_3" in the pet
    // atlas.
    UISprites::SetSprite(icon, UISprites::kPetAtlas, fmt::format("pet_tag_{}", pet->Tag));
    name->SetText(DBConfig::Language::GetString(pet->TagName));
}

/// A pet's skill from its break row: a passive one unless the row's type is 0.
bool ShowBreakSkill(const Row<DBConfig::PetsBreak>& row, const Ref<Image>& icon, const Ref<UIText>& name,
                    const Ref<UIText>& desc, int32_t breakLevel)
{
    // A false result, here or for a missing skill below, comes before anything is drawn, so the
    // icon and texts keep what they last showed.
    if (!row) {
        return false;
    }
    std::string_view iconPath;
    int32_t nameId = 0;
    int32_t desId = 0;
    // The type selects the table in which BaseSkill is looked up. The two kinds of row share no
    // type here, so the three fields needed are copied out and drawn by the same code below.
    if (row->BaseType != 0) {
        const Row<DBConfig::SkillPassive> skill = DBConfig::SkillPassive::Get(row->BaseSkill);
        if (!skill) {
            return false;
        }
        iconPath = skill->Icon;
        nameId = skill->Name;
        desId = skill->Des;
    } else {
        const Row<DBConfig::Skill> skill = DBConfig::Skill::Get(row->BaseSkill);
        if (!skill) {
            return false;
        }
        iconPath = skill->Icon;
        nameId = skill->Name;
        desId = skill->Des;
    }
    CommonUtils::SetSpriteByConfigPath(icon, iconPath);
    const std::string skillName = DBConfig::Language::GetString(nameId);
    // The break level is shown as the skill's own stage: 2 gives "Skill +2", while 0, which the
    // preview passes, gives the name alone.
    name->SetText(breakLevel > 0 ? StringUtils::FormatFast("{0} +{1}", skillName, breakLevel) : skillName);
    desc->SetText(DBConfig::Language::GetString(desId));
    return true;
}

/// Asks for the first missing cost, as the level and slot buttons do when the player is short.
void CheckMissing(int32_t item1, int32_t need1, int32_t item2, int32_t need2)
{
    const std::string tips = DBConfig::Language::GetString(UITexts::kNotEnoughMaterials);
    // A cost stored as 0 is absent and is skipped. If the first cost is short, its prompt ends the
    // check, so the player does not get two at once.
    if (item1 > 0 && need1 > 0 && !CommonUtils::CheckResEnough(item1, need1, true, tips)) {
        return;
    }
    if (item2 > 0 && need2 > 0) {
        CommonUtils::CheckResEnough(item2, need2, true, tips);
    }
}

} // namespace

// Fills one property row through its children "icon" and "value"; a missing child is skipped, but
// a found one must carry the Image or UIText. An unknown property id leaves the icon as it was and
// still writes the value. With `isPercent` the value counts hundredths of a percent, so 1250 is
// shown as 12.5 percent; without it the number is shown as it is.
void ShowPetProp(Ref<Transform> row, int32_t propId, int32_t value, bool isPercent)
{
    if (const Row<DBConfig::BattleProp> prop = DBConfig::BattleProp::Get(propId)) {
        if (const Ref<Transform> icon = row->Find("icon")) {
            CommonUtils::SetSpriteByConfigPath(icon->GetComponent<Image>(), prop->PropRes);
        }
    }
    if (const Ref<Transform> text = row->Find("value")) {
        text->GetComponent<UIText>()->SetText(isPercent ? StringUtils::FormatFast("+ {0}%", value * 0.01F)
                                                        : StringUtils::FormatFast("+ {0}", value));
    }
}

// -- The pet list ----------------------------------------------------------------------------------------------------

ENGINE_REGISTER(PetWindow)
{
    ENGINE_FIELDS(m_factory_Btn, m_petList, m_fight_1, m_fight_2, m_fight_3);
}

void PetWindow::OnAwake()
{
    UIWindow::OnAwake();
    UIExtension::OnClickSet(m_factory_Btn,
                            [] { CommonUtils::GetWindowManager()->Open(WindowIDsStatic::PetFactoryWindow()); });
}

void PetWindow::OnBeforeOpen()
{
    UIWindow::OnBeforeOpen();
    auto& pet = Sig().Pet;
    // Levels, breaks and fight changes touch both the cards and the three line-up places, so both
    // are redrawn. The slot and factory signals below need the cards alone. Activation changes a
    // pet's rank in the list, so it goes through ShowUI, which sorts again.
    const auto cardsAndFights = [this] {
        RefreshCards();
        ShowFights();
    };
    WhileOpen(pet.PetBreakSuccess.Subscribe([cardsAndFights](int32_t) { cardsAndFights(); }));
    WhileOpen(pet.PetLevelUpSuccess.Subscribe([cardsAndFights](int32_t) { cardsAndFights(); }));
    WhileOpen(pet.PetFightStateChanged.Subscribe(cardsAndFights));
    WhileOpen(pet.PetActive.Subscribe([this](int32_t) { ShowUI(); }));
    WhileOpen(pet.PetSlotSetEffectSuccess.Subscribe([this](int32_t, int32_t, int32_t) { RefreshCards(); }));
    WhileOpen(pet.PetSlotSaveEffectSuccess.Subscribe([this](int32_t, int32_t) { RefreshCards(); }));
    WhileOpen(pet.PetSlotLevelUpSuccess.Subscribe([this](int32_t, int32_t) { RefreshCards(); }));
    WhileOpen(pet.PetGachaRewards.Subscribe([this](int32_t, int32_t) { RefreshCards(); }));
    ShowUI();
}

void PetWindow::ShowUI()
{
    m_pets.clear();
    NetPet& net = NetPet::sharedInstance();
    const auto rows = DBConfig::Pets::All();
    // Walks the table from its last row to its first; this order survives among pets of equal
    // rank. Rows for which NetPet has no data are left out.
    for (int32_t i = rows.Count() - 1; i >= 0; --i) {
        if (Shared<PetData> pet = net.GetPet(rows[i]->id)) {
            m_pets.push_back(std::move(pet));
        }
    }
    // Ready to activate, then owned, then the rest; each by quality, best first; the walk above breaks ties.
    const auto rank = [](const Shared<PetData>& pet) {
        // Tuples compare from the left, and the quality is negated to put the highest first. A pet
        // ready to activate with quality 20 gives (0, 1, -20), an owned one of quality 50 gives
        // (1, 0, -50) and one that is neither gives (1, 1, -50), so they are listed in that order
        // despite their qualities.
        return std::tuple(pet->IsCanActive() ? 0 : 1, pet->isActive() ? 0 : 1, -pet->cfg()->Quality);
    };
    // The sort must be stable, or pets of equal rank would lose the order of the walk.
    std::stable_sort(m_pets.begin(), m_pets.end(),
                     [&rank](const Shared<PetData>& a, const Shared<PetData>& b) { return rank(a) < rank(b); });
    // The row function looks into m_pets when a row is drawn, not when it is set, so the vector
    // must not be changed without a new SetListData to match its length.
    m_petList->SetListData(static_cast<int32_t>(m_pets.size()), [this](int32_t index, Ref<Transform> node) {
        if (const Ref<PetComponent> card = node->GetComponent<PetComponent>()) {
            card->SetInfo(m_pets[index], vfxPlayer());
        }
        RedPointBadges::Bind(node, CondType::PetHead, SValue::Ctor(m_pets[index]));
    });
    ShowFights();
}

void PetWindow::RefreshCards()
{
    m_petList->Refresh();
}

void PetWindow::ShowFights()
{
    // The line-up places count from 0, unlike pet slots and factories, which count from 1.
    m_fight_1->ShowUI(0);
    m_fight_2->ShowUI(1);
    m_fight_3->ShowUI(2);
}

// -- The preview -----------------------------------------------------------------------------------------------------

ENGINE_REGISTER(PetPreviewWindow)
{
    ENGINE_FIELDS(m_active_Btn, m_icon, m_name, m_lv, m_active_prop_list, m_fight_prop_list, m_skill_icon, m_skill_name,
                  m_skill_desc, m_from, m_bg, m_tag_icon, m_tag_name);
}

void PetPreviewWindow::OnAwake()
{
    UIWindow::OnAwake();
    UIExtension::OnClickSet(m_active_Btn, [this] {
        if (m_costItemEnough && m_petData) {
            NetPet::sharedInstance().ActivePet(m_petData->id());
        } else {
            CommonUtils::ShowTips(UITexts::kNotEnoughMaterials);
        }
    });
}

void PetPreviewWindow::OnBeforeOpen()
{
    UIWindow::OnBeforeOpen();
    WhileOpen(Sig().Pet.PetActive.Subscribe(this, &PetPreviewWindow::OnPetActive));
    // Looked up again at each opening, since the argument may name another pet. It can be null,
    // and the Show methods then draw nothing.
    m_petData = NetPet::sharedInstance().GetPet(GetArg<int32_t>(0));
    ShowUI();
}

void PetPreviewWindow::OnAfterClose()
{
    UIWindow::OnAfterClose();
    RemoveVfx();
}

void PetPreviewWindow::OnDispose()
{
    UIWindow::OnDispose();
    RemoveVfx();
}

void PetPreviewWindow::ShowUI()
{
    if (!m_petData) {
        return;
    }
    const Row<DBConfig::Pets> cfg = m_petData->cfg();
    m_bg->SetColor(PetStrengthenWindow::GetPetColor(cfg->Quality));
    ShowTag(cfg, m_tag_icon, m_tag_name);
    m_name->SetText(PetName(*m_petData, false));
    m_from->SetText(DBConfig::Language::GetString(cfg->FromDes));
    m_lv->SetText(StringUtils::FormatFast("Lv.{0}", m_petData->level()));
    CommonUtils::SetSpriteByConfigPath(m_icon, cfg->ShowRes);
    ShowProps();
    ShowSkill();
    SetShown(m_active_Btn, false);
}

// Shows what the pet can reach, not what it has: the values come from the highest break row and
// the highest level row. The strengthening window's ShowProps lists the present values instead.
void PetPreviewWindow::ShowProps()
{
    if (!m_petData) {
        return;
    }
    // Emptied first, so a missing or malformed top row gives an empty list and not the previous
    // pet's values.
    m_activeProps.clear();
    if (const Row<DBConfig::PetsBreak> top = DBConfig::PetsBreak::GetMaxLevelCfg(m_petData->id());
        top && top->AddProp.Length() == 3) {
        // Of the three numbers the first is the property id and the last its value; the middle one
        // is not used here. {7, 1, 500} becomes property 7 with 500, which the row below draws as
        // 5 percent.
        m_activeProps.push_back({top->AddProp[0], top->AddProp[2]});
    }
    m_active_prop_list->SetListData(static_cast<int32_t>(m_activeProps.size()), [this](int32_t i, Ref<Transform> row) {
        ShowPetProp(row, m_activeProps[i].id, m_activeProps[i].value, true);
    });

    m_fightProps.clear();
    if (const Row<DBConfig::PetsLv> top = DBConfig::PetsLv::GetMaxLevelCfg(m_petData->cfg()->GroupLv)) {
        for (int32_t i = 0; i < top->BaseProp.Length(); ++i) {
            // An entry is a pair of property id and value; entries of another length are left out.
            if (top->BaseProp[i].Length() == 2) {
                m_fightProps.push_back({top->BaseProp[i][0], top->BaseProp[i][1]});
            }
        }
    }
    m_fight_prop_list->SetListData(static_cast<int32_t>(m_fightProps.size()), [this](int32_t i, Ref<Transform> row) {
        ShowPetProp(row, m_fightProps[i].id, m_fightProps[i].value, false);
    });
}

// The pet's ShowSkill is itself the id of a break row, so the skill does not depend on how far the
// pet has come. The strengthening window finds its row by pet and break level.
void PetPreviewWindow::ShowSkill()
{
    if (!m_petData) {
        return;
    }
    // The preview names the skill without a break level: it shows what the pet has, not a stage of it.
    ShowBreakSkill(DBConfig::PetsBreak::Get(m_petData->cfg()->ShowSkill), m_skill_icon, m_skill_name, m_skill_desc, 0);
}

void PetPreviewWindow::OnPetActive(int32_t /*petId*/)
{
    ShowVfx();
    ShowUI();
}

void PetPreviewWindow::ShowVfx()
{
    // The window keeps a single effect id, so the running effect is stopped before the new one
    // takes its place.
    RemoveVfx();
    m_effectId = PlayUIEffect(vfxPlayer(), kPreviewActiveVfx, transform());
}

void PetPreviewWindow::RemoveVfx()
{
    StopUIEffect(vfxPlayer(), m_effectId);
}

// -- Strengthening ---------------------------------------------------------------------------------------------------

ENGINE_REGISTER(PetStrengthenWindow)
{
    ENGINE_FIELDS(m_name, m_lv, m_body, m_fight_Tag, m_active_prop_list, m_fight_prop_list, m_menu_level_up, m_menu_fix,
                  m_strength_fix, m_level_page, m_fix_page, m_strength_page, m_skill_icon, m_skill_name, m_skill_desc,
                  m_level_up_cost_icon_1, m_level_up_cost_value_1, m_level_up_cost_icon_2, m_level_up_cost_value_2,
                  m_level_up_cost_node, m_level_up_btn, m_break_up_btn, m_fix_slots, m_strength_slots, m_strength_empty,
                  m_strength_cost_node, m_strength_btn, m_fight_up_Btn, m_fight_down_Btn, m_petShowSlots, m_petBg,
                  m_lv_vfx_node, m_break_vfx_node, m_tag_icon, m_tag_name);
}

// Maps the pet's quality to its background colour, for the preview as well as this window. The
// known qualities go from 10 to 50 in steps of ten; other values, such as 0 or 60, get the red of
// the default case.
Color PetStrengthenWindow::GetPetColor(int32_t quality)
{
    const auto bytes = [](int32_t r, int32_t g, int32_t b) {
        // Colour channels run from 0 to 1, so 182 becomes about 0.71. The casts come before the
        // division because whole numbers would give 0 for everything below 255.
        return Color(static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255, 1);
    };
    switch (quality) {
    case 10:
        return bytes(182, 188, 208);
    case 20:
        return bytes(164, 247, 0);
    case 30:
        return bytes(1, 153, 224);
    case 40:
        return bytes(194, 88, 244);
    case 50:
        return bytes(255, 229, 13);
    default:
        return bytes(254, 57, 64);
    }
}

void PetStrengthenWindow::OnAwake()
{
    UIWindow::OnAwake();
    // A toggle also reports being switched off. Without the test on `on`, the page being left
    // would draw itself over the one just chosen.
    UIExtension::OnValueChangeSet(m_menu_fix, [this](bool on) {
        if (on) {
            ShowFixPage();
        }
    });
    UIExtension::OnValueChangeSet(m_menu_level_up, [this](bool on) {
        if (on) {
            ShowLevelUpPage();
        }
    });
    UIExtension::OnValueChangeSet(m_strength_fix, [this](bool on) {
        if (on) {
            ShowStrengthPage();
        }
    });
    UIExtension::OnClickSet(m_level_up_btn, {this, &PetStrengthenWindow::LevelUpClick});
    UIExtension::OnClickSet(m_break_up_btn, {this, &PetStrengthenWindow::BreakClick});
    // Both buttons send the same PetUp request. Which of them can be pressed is decided by
    // ShowLevelUp from the pet's fight state.
    UIExtension::OnClickSet(m_fight_up_Btn, {this, &PetStrengthenWindow::FightClick});
    UIExtension::OnClickSet(m_fight_down_Btn, {this, &PetStrengthenWindow::FightClick});
    UIExtension::OnClickSet(m_strength_btn, [] {});
}

void PetStrengthenWindow::OnBeforeOpen()
{
    UIWindow::OnBeforeOpen();
    auto& pet = Sig().Pet;
    WhileOpen(pet.PetBreakSuccess.Subscribe([this](int32_t) {
        ShowVfx(kBreakVfx, m_break_vfx_node);
        ShowUI();
    }));
    WhileOpen(pet.PetLevelUpSuccess.Subscribe([this](int32_t) {
        ShowVfx(kPetLevelUpVfx, m_lv_vfx_node);
        ShowUI();
    }));
    WhileOpen(pet.PetSlotSetEffectSuccess.Subscribe([this](int32_t, int32_t pos, int32_t) {
        // Set before the refresh, because the fix list's row function compares it with its
        // position and uses it up when the effect plays.
        showSlotVfxId = pos;
        RefreshSlotLists();
    }));
    WhileOpen(pet.PetSlotSaveEffectSuccess.Subscribe([this](int32_t, int32_t) { RefreshSlotLists(); }));
    WhileOpen(pet.PetSlotLevelUpSuccess.Subscribe([this](int32_t, int32_t) { RefreshSlotLists(); }));
    WhileOpen(pet.PetFightStateChanged.Subscribe([this] { ShowLevelUp(); }));

    NetPet& net = NetPet::sharedInstance();
    m_petData = net.GetPet(GetArg<int32_t>(0));
    // Shares the pet on show through NetPet for as long as the window is open; OnAfterClose takes
    // it back.
    net.selectedPetData = m_petData;
    RedPointBadges::Bind(m_level_up_btn->transform(), CondType::PetUpLevel, SValue::Ctor(m_petData));
    RedPointBadges::Bind(m_break_up_btn->transform(), CondType::PetBreak, SValue::Ctor(m_petData));
    ShowUI();
}

void PetStrengthenWindow::OnAfterClose()
{
    UIWindow::OnAfterClose();
    RemoveVfx();
    // The selection lives in NetPet and outlasts this window, so without this it would go on
    // naming a pet that is no longer on show.
    NetPet::sharedInstance().selectedPetData = nullptr;
}

void PetStrengthenWindow::OnDispose()
{
    UIWindow::OnDispose();
    RemoveVfx();
}

// Redraws the slots in place and leaves the player on the current page; ShowUI would jump back to
// the level page.
void PetStrengthenWindow::RefreshSlotLists()
{
    m_fix_slots->Refresh();
    m_strength_slots->Refresh();
    ShowTitleSlots();
}

void PetStrengthenWindow::ShowUI()
{
    if (!m_petData) {
        return;
    }
    const Row<DBConfig::Pets> cfg = m_petData->cfg();
    m_fight_Tag->SetActive(NetPet::sharedInstance().CheckFightState(m_petData->id()) == PetFightState::InLineUp);
    m_name->SetText(PetName(*m_petData, true));
    ShowTag(cfg, m_tag_icon, m_tag_name);
    m_petBg->SetColor(GetPetColor(cfg->Quality));
    CommonUtils::SetSpriteByConfigPath(m_body, cfg->ShowRes);
    ShowSkill();
    ShowLevelUp();
    ShowProps();
    ShowSlots();
    ShowTitleSlots();
    // Switched off and on again so that there is a change to report even if the toggle was already
    // on. The report runs ShowLevelUpPage, so a full redraw ends on the level page.
    m_menu_level_up->SetOn(false);
    m_menu_level_up->SetOn(true);
}

// The three page methods each set all three pages, so exactly one stays visible whichever was open
// before. They also redraw the page's content, which may have changed while it was hidden.
void PetStrengthenWindow::ShowLevelUpPage()
{
    m_level_page->SetActive(true);
    m_fix_page->SetActive(false);
    m_strength_page->SetActive(false);
    ShowSkill();
    ShowLevelUp();
    ShowProps();
}

void PetStrengthenWindow::ShowFixPage()
{
    m_level_page->SetActive(false);
    m_fix_page->SetActive(true);
    m_strength_page->SetActive(false);
    ShowSlots();
}

void PetStrengthenWindow::ShowStrengthPage()
{
    m_level_page->SetActive(false);
    m_fix_page->SetActive(false);
    m_strength_page->SetActive(true);
    ShowSlots();
}

void PetStrengthenWindow::ShowSkill()
{
    if (!m_petData) {
        return;
    }
    ShowBreakSkill(DBConfig::PetsBreak::GetByPetIdAndLv(m_petData->id(), m_petData->breakLevel()), m_skill_icon,
                   m_skill_name, m_skill_desc, m_petData->breakLevel());
}

// Draws one of the two costs, the first for index 1 and the second for other values, and remembers
// it for CheckCosts. Returns whether the player holds it. An absent cost counts as held:
// ShowCost(2, 0, 0) hides the second cost, stores zeros and returns true, so a step with one cost
// depends on that one alone.
bool PetStrengthenWindow::ShowCost(int32_t index, int32_t item, int32_t count)
{
    const bool first = index == 1;
    const Ref<UIText> value = first ? m_level_up_cost_value_1 : m_level_up_cost_value_2;
    int32_t& rememberedItem = first ? m_costItemId_1 : m_costItemId_2;
    int32_t& rememberedCount = first ? m_costNeed_1 : m_costNeed_2;
    const bool present = item >= 1 && count >= 1;
    // The value's object holds the cost's icon too, so one switch shows or hides the whole cost.
    value->sceneObject()->SetActive(present);
    // Stored as 0 when absent, or CheckCosts could prompt for a cost left over from the previous
    // step.
    rememberedItem = present ? item : 0;
    rememberedCount = present ? count : 0;
    if (!present) {
        return true;
    }
    return CommonUtils::ShowCostItemNode(first ? m_level_up_cost_icon_1 : m_level_up_cost_icon_2, value, item, count,
                                         false, false);
}

// Leaves m_levelUpType alone: ShowLevelUp has already set it to None, so the click handlers do
// nothing at the maximum.
void PetStrengthenWindow::ShowMaxState()
{
    m_lv->SetText("MAX");
    SetShown(m_level_up_btn, false);
    SetShown(m_break_up_btn, false);
    m_level_up_cost_node->SetActive(false);
}

// Chooses between levelling, breaking through and the maximum, and records it in m_levelUpType.
// Say the present break row has a MaxLv of 20. At level 19 the level button is shown. At level 20
// it is the break button if a row for the next break level exists, and otherwise "MAX". If the
// level table has no row after the present level, the pet is at its maximum whatever the break
// rows say.
void PetStrengthenWindow::ShowLevelUp()
{
    m_levelUpType = levelUpType::None;
    if (!m_petData) {
        return;
    }
    const int32_t petId = m_petData->id();
    const int32_t lv = m_petData->level();
    // Level rows are found by group and level, not by pet id, while break rows are found by the
    // pet's own id.
    const int32_t group = m_petData->cfg()->GroupLv;
    const Row<DBConfig::PetsLv> cur = DBConfig::PetsLv::GetByGroupIdAndLv(group, lv);
    const Row<DBConfig::PetsLv> next = DBConfig::PetsLv::GetByGroupIdAndLv(group, lv + 1);
    if (!next) {
        ShowMaxState();
    } else {
        m_lv->SetText(StringUtils::FormatFast("Lv.{0}", lv));
        m_level_up_cost_node->SetActive(true);
        const Row<DBConfig::PetsBreak> stage = DBConfig::PetsBreak::GetByPetIdAndLv(petId, m_petData->breakLevel());
        if (stage && lv < stage->MaxLv) {
            SetShown(m_level_up_btn, true);
            SetShown(m_break_up_btn, false);
            // The level's own row holds what the step from it costs; without one the level is free.
            const bool held1 = cur ? ShowCost(1, cur->CostId1, cur->CostNum1) : ShowCost(1, 0, 0);
            const bool held2 = cur ? ShowCost(2, cur->CostId2, cur->CostNum2) : ShowCost(2, 0, 0);
            // Both results are taken beforehand so that both costs are drawn; a short cost keeps
            // the button visible, and the click then prompts for it.
            m_levelUpType = held1 && held2 ? levelUpType::LevelUp : levelUpType::CostItemNotEnough;
        } else if (stage && !DBConfig::PetsBreak::GetByPetIdAndLv(petId, m_petData->breakLevel() + 1)) {
            ShowMaxState();
        } else if (stage) {
            SetShown(m_level_up_btn, false);
            SetShown(m_break_up_btn, true);
            // The cost is read from the break row the pet stands on, not from the one it will
            // reach, just as a level's row holds the cost of leaving it.
            const bool held1 = ShowCost(1, stage->CostId1, stage->CostNum1);
            const bool held2 = ShowCost(2, stage->CostId2, stage->CostNum2);
            m_levelUpType = held1 && held2 ? levelUpType::BreakUp : levelUpType::CostItemNotEnough;
        }
    }
    // Done for the maximum too, since a pet that cannot grow can still join or leave the line-up.
    // A free place shows the button to join, a pet in the line-up the one to leave, and any other
    // state neither.
    const PetFightState rc = NetPet::sharedInstance().CheckFightState(petId);
    SetShown(m_fight_up_Btn, rc == PetFightState::PlaceFree);
    SetShown(m_fight_down_Btn, rc == PetFightState::InLineUp);
    m_fight_Tag->SetActive(rc == PetFightState::InLineUp);
}

void PetStrengthenWindow::CheckCosts() const
{
    CheckMissing(m_costItemId_1, m_costNeed_1, m_costItemId_2, m_costNeed_2);
}

// Acts on what the last ShowLevelUp recorded and does not look at the level or costs again. The
// pet needs no null check, as LevelUp is set only after ShowLevelUp has found one.
void PetStrengthenWindow::LevelUpClick()
{
    if (m_levelUpType == levelUpType::LevelUp) {
        // The request names the level to reach, not the present one: a pet at level 19 sends 20.
        NetPet::sharedInstance().PetLevelUp(m_petData->id(), m_petData->level() + 1);
    } else if (m_levelUpType == levelUpType::CostItemNotEnough) {
        CheckCosts();
    }
}

// Shares m_levelUpType with LevelUpClick, so a break is sent only while a break is the next step;
// a short cost leads to the prompt, and None does nothing.
void PetStrengthenWindow::BreakClick()
{
    if (m_levelUpType == levelUpType::BreakUp) {
        NetPet::sharedInstance().PetBreak(m_petData->id());
    } else if (m_levelUpType == levelUpType::CostItemNotEnough) {
        CheckCosts();
    }
}

void PetStrengthenWindow::FightClick()
{
    if (m_petData) {
        NetPet::sharedInstance().PetUp(m_petData->id());
    }
}

void PetStrengthenWindow::ShowProps()
{
    if (!m_petData) {
        return;
    }
    // Copies the id and value pairs into a vector, because the list asks for its rows by index.
    const auto entries = [](const PetData::Props& props) {
        std::vector<std::pair<int32_t, int32_t>> list;
        for (const auto& [id, value] : props) {
            list.emplace_back(id, value);
        }
        return list;
    };
    const auto breakProps = entries(m_petData->GetBreakProps());
    // The row function holds its own copy of the pairs: it may be called again after this method
    // has returned and the local vector is gone.
    m_active_prop_list->SetListData(static_cast<int32_t>(breakProps.size()),
                                    [breakProps](int32_t i, Ref<Transform> row) {
                                        // Break values are drawn as percentages and level values
                                        // below as plain numbers, the same split as in the
                                        // preview.
                                        ShowPetProp(row, breakProps[i].first, breakProps[i].second, true);
                                    });
    const auto levelProps = entries(m_petData->GetlevelUpProps());
    m_fight_prop_list->SetListData(static_cast<int32_t>(levelProps.size()),
                                   [levelProps](int32_t i, Ref<Transform> row) {
                                       ShowPetProp(row, levelProps[i].first, levelProps[i].second, false);
                                   });
}

// Sets up the slots for the fix page and the strength page together. Both lists have a row for
// each position up to SlotMax, locked ones included, and the card is told whether its position is
// unlocked.
void PetStrengthenWindow::ShowSlots()
{
    if (!m_petData) {
        return;
    }
    const int32_t count = m_petData->cfg()->SlotMax;
    m_fix_slots->SetListData(count, [this](int32_t index, Ref<Transform> node) {
        const Ref<PetSlotComponent> card = node->GetComponent<PetSlotComponent>();
        if (!card || !m_petData) {
            return;
        }
        // Rows count from 0 and slot positions from 1, so the first row shows slot 1.
        const int32_t pos = index + 1;
        const Shared<PetSlotData> slot = m_petData->GetSlot(pos);
        const bool playEffect = pos == showSlotVfxId;
        card->SetInfo(slot, m_petData->IsSlotUnlocked(pos), PetSlotComponent::kFix, vfxPlayer(), playEffect);
        if (playEffect) {
            // The effect is used up once played, or every later redraw of the row would play it
            // again. Positions start at 1, so -1 matches none.
            showSlotVfxId = -1;
        }
        RedPointBadges::Bind(node, CondType::PetSkillActive, SValue::Ctor(slot));
    });
    m_strength_slots->SetListData(count, [this](int32_t index, Ref<Transform> node) {
        const Ref<PetSlotComponent> card = node->GetComponent<PetSlotComponent>();
        if (!card || !m_petData) {
            return;
        }
        const int32_t pos = index + 1;
        const Shared<PetSlotData> slot = m_petData->GetSlot(pos);
        // This list plays no effect and leaves showSlotVfxId alone, so the fix list still finds it
        // whichever is drawn first.
        card->SetInfo(slot, m_petData->IsSlotUnlocked(pos), PetSlotComponent::kStrengthen, nullptr, false);
        // A strength row has a separate node for each of its two badges, one for activation and
        // one for a possible level, while a fix row carries its single badge itself.
        RedPointBadges::Bind(node->Find("active_red_node"), CondType::PetSkillActive, SValue::Ctor(slot));
        RedPointBadges::Bind(node->Find("strength_red_node"), CondType::PetSkillUpLevel, SValue::Ctor(slot));
    });
    m_strength_empty->SetActive(false);
    m_strength_cost_node->SetActive(false);
    SetShown(m_strength_btn, false);
}

// Fills the small icons of the window's header, with a row for each slot that
// GetActivedAndUnlockedSlots returns. The list is captured by value, so the rows do not depend on
// this method's locals.
void PetStrengthenWindow::ShowTitleSlots()
{
    if (!m_petData) {
        return;
    }
    const OrvenKit::List<Shared<PetSlotData>> slots = m_petData->GetActivedAndUnlockedSlots();
    m_petShowSlots->SetListData(slots.Count(), [slots](int32_t i, Ref<Transform> row) {
        const Ref<Transform> icon = row->Find("icon");
        if (!icon) {
            return;
        }
        // A group below 1 means that the slot has no effect yet: no row is looked up, and the icon
        // is hidden on the next line.
        const Row<DBConfig::PetsEffect> effect =
            slots[i]->effectGroupId() >= 1 ? DBConfig::PetsEffect::Get(slots[i]->effectId()) : nullptr;
        icon->sceneObject()->SetActive(slots[i]->effectGroupId() >= 1);
        if (effect) {
            UISprites::SetSprite(icon->GetComponent<Image>(), UISprites::kPetAtlas,
                                 fmt::format("effectmini_{}", effect->Quality));
        }
    });
}

void PetStrengthenWindow::ShowVfx(std::string_view path, Ref<Transform> parent)
{
    // Level and break effects share one id although they play at different nodes, so a new one
    // ends the other.
    RemoveVfx();
    m_effectId = PlayUIEffect(vfxPlayer(), path, parent);
}

void PetStrengthenWindow::RemoveVfx()
{
    StopUIEffect(vfxPlayer(), m_effectId);
}

// -- The factories ---------------------------------------------------------------------------------------------------

ENGINE_REGISTER(PetFactoryWindow)
{
    ENGINE_FIELDS(m_home_Btn, m_factory_1, m_factory_2, m_factory_3);
}

void PetFactoryWindow::OnAwake()
{
    UIWindow::OnAwake();
    UIExtension::OnClickSet(m_home_Btn, [] {
        // The lobby's page has no bar button for the jump to close the windows over it, so they are closed here.
        WindowLink::Get().CloseTopLayer();
        CommonUtils::JumpToSystem(kHomeMenu, true, false);
    });
}

void PetFactoryWindow::OnBeforeOpen()
{
    UIWindow::OnBeforeOpen();
    WhileOpen(Sig().Pet.PetGachaRewards.Subscribe(this, &PetFactoryWindow::OnPetGachaRewards));
    WhileOpen(Sig().Pet.PetGachaBegin.Subscribe(this, &PetFactoryWindow::OnPetGachaBegin));
    ShowUI();
    Sig().Player.SetTopRes.Raise(OrvenKit::TArrayView<int32_t>(kFactoryRes));
}

void PetFactoryWindow::OnAfterClose()
{
    UIWindow::OnAfterClose();
    RemoveVfx();
    Sig().Player.SetTopRes.Raise(OrvenKit::TArrayView<int32_t>(ResCoin::kLobbyCoins));
}

void PetFactoryWindow::OnDispose()
{
    UIWindow::OnDispose();
    RemoveVfx();
}

// The effects belong to the factory components, so the window passes the call on to them and skips
// a reference that is null.
void PetFactoryWindow::RemoveVfx()
{
    for (const Ref<PetFactoryComponent>& factory : {m_factory_1, m_factory_2, m_factory_3}) {
        if (factory) {
            factory->RemoveVfx();
        }
    }
}

void PetFactoryWindow::ShowUI()
{
    NetPet& net = NetPet::sharedInstance();
    const Ref<PetFactoryComponent> factories[kFactoryCount] = {m_factory_1, m_factory_2, m_factory_3};
    for (int32_t id = 1; id <= kFactoryCount; ++id) {
        // Factory ids run from 1 to 3 and the array from 0 to 2, so factory 1 is at index 0.
        factories[id - 1]->SetData(net.GetGachaData(id), vfxPlayer());
    }
}

void PetFactoryWindow::OnPetGachaBegin(int32_t id)
{
    const Ref<PetFactoryComponent> factories[kFactoryCount] = {m_factory_1, m_factory_2, m_factory_3};
    // Guards the array: an id outside 1 to 3 plays no effect, yet the factories are still redrawn
    // below.
    if (id >= 1 && id <= kFactoryCount) {
        factories[id - 1]->ShowStarVfx(kFactoryStartVfx);
    }
    ShowUI();
}

void PetFactoryWindow::OnPetGachaRewards(int32_t /*id*/, int32_t /*groupId*/)
{
    // Redraws all three factories whichever one paid out, so the id is not needed.
    ShowUI();
}

// -- The line-up -----------------------------------------------------------------------------------------------------

ENGINE_REGISTER(PetSetFightWindow)
{
    ENGINE_FIELDS(m_fight_up_Btn, m_fight_down_Btn, m_fight_limit, m_active_pets);
}

void PetSetFightWindow::OnAwake()
{
    UIWindow::OnAwake();
    // One handler serves both buttons, as PetUp is the request for joining and for leaving. With
    // no pet chosen yet m_curId is not above 0, and nothing is sent.
    const auto toggleFight = [this] {
        if (m_curId > 0) {
            NetPet::sharedInstance().PetUp(m_curId);
        }
    };
    UIExtension::OnClickSet(m_fight_up_Btn, toggleFight);
    UIExtension::OnClickSet(m_fight_down_Btn, toggleFight);
}

void PetSetFightWindow::OnAfterOpen()
{
    UIWindow::OnAfterOpen();
    WhileOpen(Sig().Pet.PetFightStateChanged.Subscribe([this] { ShowUI(); }));
    // An argument of 0 or less names no pet and keeps the earlier choice.
    if (const int32_t id = GetArg<int32_t>(0); id > 0) {
        m_curId = id;
    }
    ShowUI();
}

void PetSetFightWindow::ShowUI()
{
    m_pets.clear();
    NetPet& net = NetPet::sharedInstance();
    const auto rows = DBConfig::Pets::All();
    for (int32_t i = rows.Count() - 1; i >= 0; --i) {
        // The line-up takes active pets only, so the others are left out here and not merely
        // sorted last as in the pet list.
        if (Shared<PetData> pet = net.GetPet(rows[i]->id); pet && pet->isActive()) {
            m_pets.push_back(std::move(pet));
        }
    }
    // Best quality first, as the pet list shows them; ties keep the walk's order.
    std::stable_sort(m_pets.begin(), m_pets.end(), [](const Shared<PetData>& a, const Shared<PetData>& b) {
        return a->cfg()->Quality > b->cfg()->Quality;
    });
    // Forgotten before the rows are set up, so that an empty list does not leave a toggle from the
    // last drawing to be switched on.
    toggle = nullptr;
    m_active_pets->SetListData(static_cast<int32_t>(m_pets.size()), [this](int32_t index, Ref<Transform> node) {
        const Ref<ActivePetComponent> row = node->GetComponent<ActivePetComponent>();
        if (!row) {
            return;
        }
        row->Show(m_pets[index]->id(), {this, &PetSetFightWindow::OnPetSelected});
        // The first row is the fallback, and the chosen pet's row replaces it. With the chosen pet
        // at index 2, row 0 sets the toggle and row 2 then overwrites it; if that pet is not
        // listed, row 0 stays. This counts on the rows being drawn in ascending order, and within
        // SetListData, as the toggle is read right after it.
        if (index == 0 || m_pets[index]->id() == m_curId) {
            toggle = row->toggle();
        }
    });
    if (toggle) {
        // Off and on again makes the toggle report a change even if the row was already on, so
        // that OnPetSelected runs and the buttons follow the new fight state.
        toggle->SetOn(false);
        toggle->SetOn(true);
    }
}

void PetSetFightWindow::OnPetSelected(int32_t id)
{
    // Kept so that the redraw after a fight change can find this pet's row again and does not fall
    // back to the first.
    m_curId = id;
    const PetFightState state = NetPet::sharedInstance().CheckFightState(id);
    // Each of the three states switches on one thing: a free place the button to join, a pet in
    // the line-up the button to leave, a full line-up the notice of the limit. In another state
    // all three are hidden.
    SetShown(m_fight_up_Btn, state == PetFightState::PlaceFree);
    SetShown(m_fight_down_Btn, state == PetFightState::InLineUp);
    m_fight_limit->SetActive(state == PetFightState::LineUpFull);
}

} // namespace TansyGame
