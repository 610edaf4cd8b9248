/*
 * Draws the partner screens: the roster with its heads and skills, the page where a partner gains
 * levels and stars, and one battle of a partner's challenge ladder. A head's toggle reports its
 * partner to the roster, which keeps it as the current one, tells its owner, and later passes it
 * on when a growth button is tapped. The growth page reads the partner's record afresh at each
 * drawing and keeps the costs it drew, together with whether they were met. Its buttons act on
 * those kept results, so a page has to be drawn before its button can send a request.
 */
#include "game/ui/widgets/growth/PartnerWidgets.h"

#include "engine/core/types/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/images/Image.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/guides/RedPointBadges.h"
#include "game/tables/BattleProp.h"
#include "game/tables/PartnerChange.h"
#include "game/tables/PartnerLevel.h"
#include "game/tables/PartnerMain.h"
#include "game/tables/PartnerStars.h"
#include "game/tables/Role.h"
#include "game/tables/Skill.h"
#include "game/tables/growth/LevelledProperties.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/framework/WindowIDsStaticCache.h"
#include "game/ui/widgets/CommonList.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/UIText.h"

#include <algorithm>
#include <array>

namespace TansyGame {

namespace {

// Ids of language entries. Three of them are formats that take one number: the battle's level, the
// partner level a battle needs, and the level of the battle before. The text for a won battle is
// used as it stands.
constexpr int32_t kTextChallengeLevel = 1000481;
constexpr int32_t kTextNeedsPartnerLevel = 1000575;
constexpr int32_t kTextChallengeWon = 1000657;
constexpr int32_t kTextWinTheOneBefore = 1000658;

/// The label of a child, which the templates always give.
Ref<UIText> TextIn(const Ref<Transform>& node, std::string_view child)
{
    return node->Find(child)->GetComponent<UIText>();
}

Ref<Image> ImageIn(const Ref<Transform>& node, std::string_view child)
{
    return node->Find(child)->GetComponent<Image>();
}

/// Stars are drawn in rows of five. A row of `count` cells from star `first`, the icons of those up to `lit` shown.
void ShowStarRow(const Ref<CommonList>& list, int32_t partnerId, int32_t first, int32_t count, int32_t lit)
{
    // The callback holds its numbers by value and so does not depend on this function's locals.
    // Cell 0 stands for star `first`: with first 6, count 5 and lit 8, the cells are stars 6 to 10
    // and the icons of 6, 7 and 8 show.
    list->SetListData(count, [partnerId, first, lit](int32_t i, Ref<Transform> cell) {
        const int32_t star = first + i;
        const Ref<Transform> icon = cell->Find("icon");
        // Set both ways, since a cell may have been drawn before with a different number of stars.
        // An unlit cell stays in the row and loses just its icon.
        icon->sceneObject()->SetActive(star <= lit);
        if (star > lit) {
            return;
        }
        if (const Row<DBConfig::PartnerStars> row = DBConfig::PartnerStars::GetWithLevel(partnerId, star)) {
            CommonUtils::SetSpriteByConfigPath(icon->GetComponent<Image>(), row->StarBg);
        }
    });
}

// Opens the preview of one of a partner's skills. `index` counts from zero, as in the roster's
// skill list, and travels with the partner's id as a single list argument in the order id, index.
void OpenSkillReview(int32_t partnerId, int32_t index)
{
    WindowIDsStaticCache::TryGetOrOpenWindow(WindowIDsStatic::PartnerSkillReviewWindow(),
                                             {SValue::Ctor(OrvenKit::List<int32_t>{partnerId, index})});
}

} // namespace

// -- The roster ------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(PartnerMainPageComponent)
{
    ENGINE_FIELDS(m_partnerList, m_skillList, m_lockText, m_lockNode, m_unlockGroup, m_levelBtn, m_starBtn);
}

void PartnerMainPageComponent::Init(Selected onPartnerSelected, ShowGrowPage showGrowPage)
{
    m_onPartnerSelected = std::move(onPartnerSelected);
    m_showGrowPage = std::move(showGrowPage);
    // Both handlers look up the current partner when they are tapped, so setting them once is
    // enough and a new selection does not have to renew them.
    UIExtension::OnClickSet(m_levelBtn, [this] { OpenGrowPage(PartnerGrowPageComponent::kLevelTab); });
    UIExtension::OnClickSet(m_starBtn, [this] { OpenGrowPage(PartnerGrowPageComponent::kStarTab); });
}

void PartnerMainPageComponent::OpenGrowPage(int32_t menuType)
{
    // Before any partner is selected, for instance while every partner is hidden, there is no page to show.
    if (m_current && m_showGrowPage) {
        m_showGrowPage(m_current, menuType);
    }
}

void PartnerMainPageComponent::Show()
{
    sceneObject()->SetActive(true);
    ShowPartners();
}

void PartnerMainPageComponent::Hide()
{
    sceneObject()->SetActive(false);
}

// Rebuilds the roster from the table's rows that are not hidden, then selects one head by
// switching its toggle. The details beside the list are not drawn here: they follow from the
// toggle's handler, which leads to ShowSelected.
void PartnerMainPageComponent::ShowPartners()
{
    m_partnerIds.Clear();
    int32_t defaultId = 0;
    for (const int32_t id : DBConfig::PartnerMain::GetKeys()) {
        if (defaultId == 0) {
            defaultId = id;
        }
        const Row<DBConfig::PartnerMain> row = DBConfig::PartnerMain::Get(id);
        if (row && row->IfHide == 0) {
            m_partnerIds.Add(id);
        }
    }
    // A partner selected earlier takes precedence over the table's first, so that coming back to
    // the page keeps the player's choice.
    if (m_current && m_current->id() > 0) {
        defaultId = m_current->id();
    }
    Ref<Toggle> defaultToggle;
    m_partnerList->SetListData<PartnerInfo>(m_partnerIds.Count(), [&](int32_t i, PartnerInfo& cell) {
        const int32_t id = m_partnerIds[i];
        // This has to come before Select, because it adds the handler that Select's change of the
        // toggle is meant to reach.
        cell.SetInfo(id, {this, &PartnerMainPageComponent::ShowSelected});
        if (id == defaultId) {
            cell.Select();
            defaultToggle = cell.toggle();
        }
        RedPointBadges::BindIfBadged(cell.toggle(), CondType::PartnerHeadRed,
                                     SValue::Ctor(NetRole::sharedInstance().GetPartnerData(id)));
    });
    // Off and on again, so that the selection runs even when that toggle was on already.
    if (defaultToggle) {
        defaultToggle->SetOnSilently(false);
        defaultToggle->SetOn(true);
    }
}

// Runs when a head's toggle goes on, and draws what depends on the selection. `data` must not be
// null; PartnerInfo checks its record before it calls.
void PartnerMainPageComponent::ShowSelected(const Shared<PartnerData>& data)
{
    // Stored before anything else, because ShowSkill and the growth buttons read the partner from
    // here and not from the argument.
    m_current = data;
    if (m_onPartnerSelected) {
        m_onPartnerSelected(data);
    }
    // A locked partner shows the text that its main row gives in place of the growth buttons'
    // group; the two states exclude each other.
    const bool locked = !data->IsUnlocked();
    if (locked) {
        m_lockText->SetText(DBConfig::Language::GetString(data->partnerMainCfg()->Dec));
    }
    UIExtension::Show(m_lockText, locked);
    UIExtension::Show(m_lockNode, locked);
    UIExtension::Show(m_unlockGroup, !locked);
    RedPointBadges::BindIfBadged(m_levelBtn, CondType::PartnerUpLv, SValue::Ctor(data));
    RedPointBadges::BindIfBadged(m_starBtn, CondType::PartnerUpStar, SValue::Ctor(data));
    m_skillList->SetListData(2, [this](int32_t i, Ref<Transform> cell) { ShowSkill(i, cell); });
}

// Fills one of the two skill cells: index 0 takes the partner's first skill, any other index the
// second. The text and icons come from the skill's row at level 1, whatever level the partner has
// reached.
void PartnerMainPageComponent::ShowSkill(int32_t index, Ref<Transform> cell)
{
    const int32_t group = index == 0 ? m_current->skillId1() : m_current->skillId2();
    const Row<DBConfig::Skill> skill = DBConfig::Skill::GetSkillByGroupAndLevel(group, 1);
    const Ref<Transform> tag = cell->Find("skillTag");
    // Hidden first and shown again just for a skill with a tag, so that a cell used before does
    // not keep the tag of another skill.
    tag->sceneObject()->SetActive(false);
    if (skill) {
        TextIn(cell, "name")->SetText(DBConfig::Language::GetString(skill->Name));
        TextIn(cell, "skilldec")->SetText(DBConfig::Language::GetString(skill->Des));
        CommonUtils::SetSpriteByConfigPath(ImageIn(cell, "icon"), skill->Icon);
        if (!skill->IconTag.empty()) {
            tag->sceneObject()->SetActive(true);
            CommonUtils::SetSpriteByConfigPath(tag->GetComponent<Image>(), skill->IconTag);
        }
    }
    // The tap opens the preview for whichever partner is current at that moment; only the index is
    // fixed when the cell is drawn.
    UIExtension::OnClickSet(cell->GetComponent<Button>(), [this, index] {
        if (m_current) {
            OpenSkillReview(m_current->id(), index);
        }
    });
}

// -- A head ----------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(PartnerInfo)
{
    ENGINE_FIELDS(m_head, m_level, m_lock, m_starList);
}

// Binds a head to a partner and routes its toggle to `onSelected`. The handler is added before the
// stars are drawn, so a partner that is locked or has no stars, for which the method returns
// early, can still be selected.
void PartnerInfo::SetInfo(int32_t partnerId, Engine::Delegate<const Shared<PartnerData>&> onSelected)
{
    m_data = NetRole::sharedInstance().GetPartnerData(partnerId);
    if (!m_data) {
        return;
    }
    const bool unlocked = m_data->IsUnlocked();
    m_lock->SetActive(!unlocked);
    m_level->SetText(fmt::format("{}", m_data->level()));
    if (const Row<DBConfig::Role> role = m_data->roleCfg()) {
        CommonUtils::SetSpriteByConfigPath(m_head, role->HeadIcon);
    }
    // A cell can be given another partner later. Without this removal the handlers would pile up,
    // and one tap would report the selection several times.
    toggle()->onValueChanged.RemoveAll(this);
    toggle()->onValueChanged.Add(this, [this, onSelected](bool isOn) {
        // A toggle also reports going off, as when another head is chosen; that change is ignored.
        if (isOn && m_data && onSelected) {
            onSelected(m_data);
        }
    });
    const int32_t star = m_data->starLv();
    if (!unlocked || star <= 0) {
        m_starList->sceneObject()->SetActive(false);
        return;
    }
    // A full row keeps showing its five stars: ten stars show 6 to 10, not an empty row from 11.
    const int32_t first =
        star % STAR_SHOW_NUM == 0 ? star - (STAR_SHOW_NUM - 1) : star / STAR_SHOW_NUM * STAR_SHOW_NUM + 1;
    m_starList->sceneObject()->SetActive(true);
    // The row ends at the partner's own star, so all its cells are lit: 7 stars give first 6 and
    // two cells, 10 stars give first 6 and five cells.
    ShowStarRow(m_starList, partnerId, first, star - first + 1, star);
}

Ref<Toggle> PartnerInfo::toggle() const
{
    return GetComponent<Toggle>();
}

void PartnerInfo::Select()
{
    toggle()->SetOn(true);
}

// -- The growth page -------------------------------------------------------------------------------------------------

ENGINE_REGISTER(PartnerGrowPageComponent)
{
    ENGINE_FIELDS(m_levelTab, m_starTab, m_levelPage, m_starPage, m_normalGroup, m_maxGroup, m_maxLevel, m_curLevel,
                  m_nextLevel, m_prop1, m_prop2, m_maxProp1, m_maxProp2, m_lockGroup, m_lockText, m_unlockGroup,
                  m_cost1, m_cost2, m_levelUpBtn, m_breakBtn, m_starNormalGroup, m_starMaxGroup, m_maxStarList,
                  m_maxEffect, m_oldStarList, m_newStarList, m_oldEffect, m_newEffect, m_starCost1, m_starCost2,
                  m_starUpBtn);
}

// Turns a table's [property, value] rows into a list, keeping their order. Rows of another length,
// or with an id or value below 1, are dropped, and of a repeated property the first row counts:
// [1, 30], [1, 50], [4, 0], [2, 10] gives 1 with 30 and 2 with 10. The new value starts at 0 and
// is filled in by ShowLevelPage.
OrvenKit::List<PartnerGrowPageComponent::PropData> PartnerGrowPageComponent::GetProps(TArrayView2D<int32_t> rows)
{
    OrvenKit::List<PropData> props;
    for (int32_t i = 0; i < rows.Length(); ++i) {
        const TArrayView<int32_t> row = rows[i];
        if (row.Length() != 2 || row[0] < 1 || row[1] < 1) {
            continue;
        }
        const bool repeated = std::ranges::any_of(props, [&](const PropData& prop) { return prop.id == row[0]; });
        if (!repeated) {
            props.Add({.id = row[0], .value = row[1], .newValue = 0});
        }
    }
    return props;
}

// Sets the handlers once; they work on the partner last given to Show. Levelling and breaking
// through share one method and differ by a flag.
void PartnerGrowPageComponent::Init()
{
    UIExtension::OnClickSet(m_levelTab, [this] { ShowLevelTab(); });
    UIExtension::OnClickSet(m_starTab, [this] { ShowStarTab(); });
    UIExtension::OnClickSet(m_levelUpBtn, [this] { LevelUp(false); });
    UIExtension::OnClickSet(m_breakBtn, [this] { LevelUp(true); });
    UIExtension::OnClickSet(m_starUpBtn, [this] { StarUp(); });
}

void PartnerGrowPageComponent::Show(int32_t partnerId, int32_t menuType)
{
    // Set before a tab is shown, since both pages look their partner up by this id.
    m_partnerId = partnerId;
    if (const Shared<PartnerData> data = NetRole::sharedInstance().GetPartnerData(partnerId)) {
        RedPointBadges::BindIfBadged(m_levelUpBtn, CondType::PartnerUpLv, SValue::Ctor(data));
        RedPointBadges::BindIfBadged(m_levelTab, CondType::PartnerUpLv, SValue::Ctor(data));
        RedPointBadges::BindIfBadged(m_starUpBtn, CondType::PartnerUpStar, SValue::Ctor(data));
        RedPointBadges::BindIfBadged(m_starTab, CondType::PartnerUpStar, SValue::Ctor(data));
    }
    sceneObject()->SetActive(true);
    // Any menu type other than the level tab opens the star tab.
    if (menuType == kLevelTab) {
        ShowLevelTab();
    } else {
        ShowStarTab();
    }
}

void PartnerGrowPageComponent::Hide()
{
    sceneObject()->SetActive(false);
}

void PartnerGrowPageComponent::ShowLevelTab()
{
    m_levelPage->SetActive(true);
    m_starPage->SetActive(false);
    ShowLevelPage();
}

void PartnerGrowPageComponent::ShowStarTab()
{
    m_starPage->SetActive(true);
    m_levelPage->SetActive(false);
    ShowStarPage();
}

// Draws up to two costs and returns whether all those shown are met. The costs shown are also
// copied to `cost1` and `cost2`, so that a later tap can tell which one falls short. With neither
// shown, the result is true.
bool PartnerGrowPageComponent::ShowCosts(const Ref<Transform>& node1, const Ref<Transform>& node2,
                                         std::pair<Cost, Cost> costs, Cost& cost1, Cost& cost2)
{
    // Cleared first, so that a cost hidden this time does not keep the item and amount of an
    // earlier drawing. An empty cost is passed over by CheckCosts.
    cost1 = {};
    cost2 = {};
    bool enough = true;
    // A cost without an item or an amount is hidden, and counts as met.
    const auto show = [&enough](const Ref<Transform>& node, Cost wanted, Cost& kept) {
        const bool shown = wanted.item >= 1 && wanted.need >= 1;
        node->sceneObject()->SetActive(shown);
        if (shown) {
            kept = wanted;
            // Called before the results are joined, because `enough && ...` would skip the call
            // once the first cost fell short and leave the second one undrawn.
            const bool held =
                CommonUtils::ShowCostItemNode(ImageIn(node, "icon"), TextIn(node, "num"), wanted.item, wanted.need);
            enough = enough && held;
        }
    };
    show(node1, costs.first, cost1);
    show(node2, costs.second, cost2);
    return enough;
}

namespace {

/// A property line: its icon and value, and the value after the next step where the line has one.
void ShowPropLine(const Ref<Transform>& line, const PartnerGrowPageComponent::PropData& prop, bool withNew)
{
    line->sceneObject()->SetActive(true);
    if (const Row<DBConfig::BattleProp> row = DBConfig::BattleProp::Get(prop.id)) {
        CommonUtils::SetSpriteByConfigPath(ImageIn(line, "icon"), row->PropRes);
    }
    TextIn(line, "value")->SetText(fmt::format("{}", prop.value));
    if (withNew) {
        TextIn(line, "newValue")->SetText(fmt::format("{}", prop.newValue));
    }
}

} // namespace

// Draws the level tab in one of two forms: without a row for the next level the partner is at its
// maximum and just its values are listed, otherwise the current and next levels stand side by side
// with the cost. Of the properties, the first two are drawn.
void PartnerGrowPageComponent::ShowLevelPage()
{
    const Shared<PartnerData> data = NetRole::sharedInstance().GetPartnerData(m_partnerId);
    if (!data) {
        return;
    }
    const Row<DBConfig::PartnerLevel> current = data->partnerLevelCfg();
    OrvenKit::List<PropData> props = current ? GetProps(current->BaseProp) : OrvenKit::List<PropData>();
    // The lines start hidden and ShowPropLine turns on those it fills, so that a partner with
    // fewer properties does not show lines left from the one before.
    m_prop1->sceneObject()->SetActive(false);
    m_maxProp1->sceneObject()->SetActive(false);
    m_prop2->sceneObject()->SetActive(false);
    m_maxProp2->sceneObject()->SetActive(props.Count() >= 2);

    const Row<DBConfig::PartnerLevel> next = DBConfig::PartnerLevel::GetByPartnerLevel(m_partnerId, data->level() + 1);
    if (!next) {
        m_normalGroup->SetActive(false);
        m_maxGroup->SetActive(true);
        m_maxLevel->SetText(fmt::format("Lv.{}", data->level()));
        if (props.Count() >= 1) {
            ShowPropLine(m_maxProp1, props[0], false);
        }
        if (props.Count() >= 2) {
            ShowPropLine(m_maxProp2, props[1], false);
        }
        return;
    }
    // The next level may ask for more stars than the partner has. If it asks for 3, a partner with
    // 2 sees the limit's text in place of the unlocked group, and one with 3 does not.
    const bool lockedByStars = data->starLv() < next->StarLevel;
    m_lockGroup->SetActive(lockedByStars);
    m_unlockGroup->SetActive(!lockedByStars);
    if (lockedByStars) {
        m_lockText->SetText(DBConfig::Language::GetString(next->StarLimitTips));
    }
    m_normalGroup->SetActive(true);
    m_maxGroup->SetActive(false);
    // Whether the coming step is a breakthrough is marked on the row of the current level, not on
    // the next one. It decides which of the two buttons shows.
    const bool isBreak = current && current->IfBreak == DBConfig::kNextIsBreakthrough;
    UIExtension::Show(m_breakBtn, isBreak);
    UIExtension::Show(m_levelUpBtn, !isBreak);
    m_curLevel->SetText(fmt::format("Lv.{}", data->level()));
    m_nextLevel->SetText(fmt::format("Lv.{}", data->level() + 1));

    const OrvenKit::List<PropData> nextProps = GetProps(next->BaseProp);
    // Values are paired by property id and not by position, so the two rows may list their
    // properties in different orders. A property missing from the next row keeps a new value of 0.
    for (PropData& prop : props) {
        for (const PropData& after : nextProps) {
            if (after.id == prop.id) {
                prop.newValue = after.value;
            }
        }
    }
    if (props.Count() >= 1) {
        ShowPropLine(m_prop1, props[0], true);
        ShowPropLine(m_maxProp1, props[0], false);
    }
    if (props.Count() >= 2) {
        ShowPropLine(m_prop2, props[1], true);
        ShowPropLine(m_maxProp2, props[1], false);
    }
    // The price of a step up stands on the row of the level being left. Without that row the costs
    // are not drawn and count as not met.
    m_levelCostEnough =
        current && ShowCosts(m_cost1, m_cost2,
                             {{current->CostItem, current->CostItemNum}, {current->CostItem2, current->CostItemNum2}},
                             m_levelCost1, m_levelCost2);
}

// Draws the star tab: at the top star a single full row with its effect, below it the old and new
// rows, both effects, and the cost.
void PartnerGrowPageComponent::ShowStarPage()
{
    const Shared<PartnerData> data = NetRole::sharedInstance().GetPartnerData(m_partnerId);
    if (!data) {
        return;
    }
    const int32_t star = data->starLv();
    const int32_t top = DBConfig::PartnerStars::GetMaxStar(m_partnerId);
    const Row<DBConfig::PartnerStars> current = DBConfig::PartnerStars::GetWithLevel(m_partnerId, star);
    const auto effectOf = [](const Row<DBConfig::PartnerStars>& row) {
        return row ? DBConfig::Language::GetString(row->SkillEffectlanguageId) : std::string();
    };
    if (star == top) {
        m_starMaxGroup->SetActive(true);
        m_starNormalGroup->SetActive(false);
        UIExtension::Show(m_starUpBtn, false);
        // The last five stars, all lit: with a top of 10 the row runs from 6 to 10.
        ShowStarRow(m_maxStarList, m_partnerId, top - (STAR_SHOW_NUM - 1), STAR_SHOW_NUM, top);
        m_maxEffect->SetText(effectOf(current));
        return;
    }
    m_starMaxGroup->SetActive(false);
    m_starNormalGroup->SetActive(true);
    UIExtension::Show(m_starUpBtn, true);
    // Cleared before the next row is looked up, so that a missing row cannot leave the result of
    // an earlier drawing in force.
    m_starCostEnough = false;
    if (const Row<DBConfig::PartnerStars> next = DBConfig::PartnerStars::GetWithLevel(m_partnerId, star + 1)) {
        m_oldEffect->SetText(effectOf(current));
        m_newEffect->SetText(effectOf(next));
        // Here the price stands on the row of the star to be reached, whereas a level's price
        // stands on the row being left.
        m_starCostEnough = ShowCosts(m_starCost1, m_starCost2,
                                     {{next->CostItem, next->CostItemNum}, {next->CostItem2, next->CostItemNum2}},
                                     m_starCost1Need, m_starCost2Need);
    } else {
        m_oldEffect->SetText("");
        m_newEffect->SetText("");
    }
    // The two rows differ when the next star opens a new block. At 7 stars both run from 6 to 10,
    // lit up to 7 and 8. At 10 stars the old row shows 6 to 10 in full, and the new one 11 to 15
    // with 11 lit.
    const int32_t rowStart = star / STAR_SHOW_NUM * STAR_SHOW_NUM;
    // Zero is a multiple of five too, and without the first test its row would start at star -4.
    // With it, a partner without stars gets 1 to 5 unlit, beside 1 to 5 with the first lit.
    const bool fullRow = star > 0 && star % STAR_SHOW_NUM == 0;
    ShowStarRow(m_oldStarList, m_partnerId, fullRow ? rowStart - (STAR_SHOW_NUM - 1) : rowStart + 1, STAR_SHOW_NUM,
                star);
    ShowStarRow(m_newStarList, m_partnerId, rowStart + 1, STAR_SHOW_NUM, star + 1);
}

namespace {

/// Leads the player to the first of the two costs that falls short.
void CheckCosts(const std::array<std::pair<int32_t, int32_t>, 2>& costs)
{
    const std::string tips = DBConfig::Language::GetString(UITexts::kNotEnoughMaterials);
    for (const auto& [item, need] : costs) {
        // Costs that were not shown are empty and are skipped. The loop ends at the first
        // shortage, so the player is told about one item at a time.
        if (item >= 1 && need >= 1 && !CommonUtils::CheckResEnough(item, need, true, tips)) {
            return;
        }
    }
}

} // namespace

// Sends the request if the costs were met when the level page was last drawn, and otherwise points
// to what is missing. The amounts held are not counted again before sending, so the page has to be
// redrawn after they change.
void PartnerGrowPageComponent::LevelUp(bool isBreak)
{
    // A partner not yet found has nothing of its own to grow, and the server refuses it.
    const Shared<PartnerData> partner = NetRole::sharedInstance().GetPartnerData(m_partnerId);
    if (!partner || !partner->IsUnlocked()) {
        return;
    }
    if (m_levelCostEnough) {
        // Noted before the request goes out, because the request itself is the same for both
        // buttons and does not say which was tapped.
        m_showBreakVfx = isBreak;
        NetRole::sharedInstance().PartnerLevelUp(m_partnerId);
        return;
    }
    CheckCosts({{{m_levelCost1.item, m_levelCost1.need}, {m_levelCost2.item, m_levelCost2.need}}});
}

// Works as LevelUp does, with the result and the costs kept by ShowStarPage.
void PartnerGrowPageComponent::StarUp()
{
    // A partner not yet found has nothing of its own to grow, and the server refuses it.
    const Shared<PartnerData> partner = NetRole::sharedInstance().GetPartnerData(m_partnerId);
    if (!partner || !partner->IsUnlocked()) {
        return;
    }
    if (m_starCostEnough) {
        NetRole::sharedInstance().PartnerStarUp(m_partnerId);
        return;
    }
    CheckCosts({{{m_starCost1Need.item, m_starCost1Need.need}, {m_starCost2Need.item, m_starCost2Need.need}}});
}

// -- A battle of the ladder ------------------------------------------------------------------------------------------

ENGINE_REGISTER(PartnerFightComponent)
{
    ENGINE_FIELDS(m_finish, m_lockGroup, m_lockText, m_unlockGroup, m_currentGroup, m_level, m_skill, m_skillIcon,
                  m_item, m_roleNode);
}

// Draws battle `lv` of a partner's ladder against the highest level won so far. `role` is the
// partner's model, moved into this cell if the battle is the next one to fight; it may be null.
void PartnerFightComponent::Show(const Shared<PartnerData>& data, int32_t lv, Ref<SceneObject> role)
{
    // Turned off first; the branches for a finished battle turn it on again.
    m_finish->SetActive(false);
    const int32_t won = data->challengeLv();
    const Row<DBConfig::PartnerChange> row = DBConfig::PartnerChange::GetByChallengeLevel(data->id(), lv);
    if (!row) {
        m_unlockGroup->SetActive(false);
        m_lockGroup->SetActive(true);
        m_lockText->SetText(DBConfig::Language::GetString(kTextChallengeWon));
        m_finish->SetActive(true);
        return;
    }
    m_level->SetText(DBConfig::Language::GetStringFormat(kTextChallengeLevel, lv));
    // A battle shows either a skill or an item as its reward. A Showskill entry of exactly two
    // numbers, the skill group and its slot, means a skill.
    const bool teaches = row->Showskill.Length() == 2;
    UIExtension::Show(m_skill, teaches);
    m_item->SetActive(!teaches);
    if (teaches) {
        if (const Row<DBConfig::Skill> skill = DBConfig::Skill::GetSkillByGroupAndLevel(row->Showskill[0], 1)) {
            CommonUtils::SetSpriteByConfigPath(m_skillIcon, skill->Icon);
        }
        const int32_t partnerId = data->id();
        // The table counts slots from 1 and the preview from 0, so slot 2 becomes index 1.
        const int32_t slot = row->Showskill[1] - 1;
        UIExtension::OnClickSet(m_skill, [partnerId, slot] { OpenSkillReview(partnerId, slot); });
    } else {
        m_item->GetComponent<EquipItem>()->SetData(row->Item1, row->Item1Num, true);
    }

    // With 3 battles won, battle 5 is locked and its text names battle 4, battle 4 is the one to
    // fight, and battles 1 to 3 show as won.
    if (lv > won + 1) {
        m_lockGroup->SetActive(true);
        m_unlockGroup->SetActive(false);
        m_currentGroup->SetActive(false);
        // A battle above the next one opens as the one before it is won.
        m_lockText->SetText(DBConfig::Language::GetStringFormat(kTextWinTheOneBefore, lv - 1));
    } else if (lv == won + 1) {
        m_lockGroup->SetActive(false);
        m_unlockGroup->SetActive(true);
        m_currentGroup->SetActive(true);
        if (role) {
            // The model may come from another cell with a placement of its own. It is attached
            // without keeping its world placement, and the lines below reset position, rotation
            // and scale so that it stands exactly on the node.
            role->transform()->SetParent(m_roleNode, KeepWorld::No);
            role->transform()->SetLocalPosition({});
            role->transform()->SetLocalRotation(Quaternion::Identity());
            role->transform()->SetLocalScale(Vector3::One());
            role->SetActive(true);
        }
        // Being next in order is not enough: the partner also needs the row's level. At level 9
        // with 10 required, the lock is shown together with the unlocked group and names the level
        // needed.
        isShowFightBtn = data->level() >= row->Unlocklv;
        if (!isShowFightBtn) {
            m_lockGroup->SetActive(true);
            m_lockText->SetText(DBConfig::Language::GetStringFormat(kTextNeedsPartnerLevel, row->Unlocklv));
        }
    } else {
        m_currentGroup->SetActive(false);
        m_unlockGroup->SetActive(false);
        m_lockGroup->SetActive(true);
        m_lockText->SetText(DBConfig::Language::GetString(kTextChallengeWon));
        m_finish->SetActive(true);
    }
}

} // namespace TansyGame
