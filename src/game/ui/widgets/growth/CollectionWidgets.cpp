/*
 * Fills the growth widgets for collections, partners, leaders and their sets from config rows
 * joined with the state that NetCollection and NetRole hold. A set widget's ShowUI stores the
 * group and the progress counts, has a list build the member cells, and passes the rows of the
 * current and the next level to ShowSet for the texts and the buttons' visibility. BindButtons
 * then ties the two buttons to a request, which looks the set up again by its stored group when
 * pressed. The member cells number stars from 1, group them in tiers and take star 0 as nothing to
 * show.
 */
#include "game/ui/widgets/growth/CollectionWidgets.h"

#include "engine/core/types/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/images/Image.h"
#include "game/features/growth/CollectionTrammalData.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetCollection.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/growth/PartnerTrammalData.h"
#include "game/guides/RedPointBadges.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/CollectionMessages.h"
#include "game/tables/BattleProp.h"
#include "game/tables/Collection.h"
#include "game/tables/CollectionTrammels.h"
#include "game/tables/LeaderMain.h"
#include "game/tables/PartnerStars.h"
#include "game/tables/PartnerTrammels.h"
#include "game/tables/Role.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/UISprites.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/framework/UIEffects.h"
#include "game/ui/framework/WindowIDsStaticCache.h"
#include "game/ui/widgets/CommonList.h"
#include "game/ui/widgets/UIText.h"
#include "kit/base/data/Dataset.h"

#include <algorithm>
#include <cmath>

namespace TansyGame {

namespace {

constexpr int32_t kTextAtTopLevel = 1000469;
constexpr int32_t kTextCollectionNextLevel = 1000764;
constexpr int32_t kTextCollectionInactive = 1000765;
constexpr int32_t kTextPartnerNextLevel = 1000615;
constexpr int32_t kTextPartnerInactive = 1000616;

/// The tier of star `star`, from 1.
int32_t TierOf(int32_t star, int32_t starsATier)
{
    // Both operands become floats so that ceil sees the fraction: with 5 stars a tier, star 5
    // gives 1 and star 6 gives 1.2, hence tier 2. Star 0 gives tier 0.
    return static_cast<int32_t>(std::ceil(static_cast<float>(star) / static_cast<float>(starsATier)));
}

std::string StarSprite(int32_t tier)
{
    return fmt::format("collection_star_{}", tier);
}

/// "Attack+5", or "Crit+2.5%" for a property shown in hundredths of a percent; empty for a row without one.
std::string SetProperty(TArrayView2D<int32_t> properties)
{
    // Only the first pair, property id and value, is read. The length tests must stay in front,
    // since they guard the indexing that follows them.
    if (properties.Length() == 0 || properties[0].Length() < 2 || properties[0][0] <= 0 || properties[0][1] <= 0) {
        return {};
    }
    const Row<DBConfig::BattleProp> property = DBConfig::BattleProp::Get(properties[0][0]);
    if (!property) {
        return {};
    }
    const std::string name = DBConfig::Language::GetString(property->Name);
    const int32_t value = properties[0][1];
    // The cast to float keeps the fraction: a stored 250 reads as 2.5%, where an integer division
    // would give 2.
    if (property->ShowType == CommonUtils::kShownAsPercentage) {
        return fmt::format("{}+{}%", name, static_cast<float>(value) / 100);
    }
    return fmt::format("{}+{}", name, value);
}

/// Shows `count` stars from `first`, each a child "icon" with its tier's sprite.
void ShowStars(const Ref<CommonList>& list, int32_t first, int32_t current,
               std::function<void(int32_t star, Ref<Image> icon)> paint)
{
    // `current` is the number of the last star to show, not a count; at zero or less the whole
    // list is hidden.
    if (current <= 0) {
        list->sceneObject()->SetActive(false);
        return;
    }
    list->sceneObject()->SetActive(true);
    // With first 6 and current 7 the list gets 7 - 6 + 1 = 2 cells, for stars 6 and 7. The
    // callback captures by value, so it needs none of this call's locals if the list runs it
    // later.
    list->SetListData(current - first + 1, [first, current, paint](int32_t i, Ref<Transform> cell) {
        const Ref<Transform> icon = cell->Find("icon");
        const int32_t star = first + i;
        icon->sceneObject()->SetActive(star <= current);
        if (star <= current) {
            paint(star, icon->GetComponent<Image>());
        }
    });
}

} // namespace

int32_t FirstStarOfTier(int32_t star, int32_t starsATier)
{
    // Taking 1 off before the division keeps a tier's last star in its own tier: with 5 a tier,
    // star 5 gives 5 * (4 / 5) + 1 = 1 and star 7 gives 5 * (6 / 5) + 1 = 6. `starsATier` must not
    // be 0; the callers here handle star 0 themselves.
    return starsATier * ((star - 1) / starsATier) + 1;
}

std::string GetCountStr(int32_t has, int32_t need)
{
    // Equal counts are already white: 3 of 4 is red, 4 of 4 is not.
    return fmt::format("<color={}>{}</color>/{}", has < need ? "#ff0000" : "#ffffff", has, need);
}

// -- A collection ----------------------------------------------------------------------------------------------------

ENGINE_REGISTER(CollectionItem)
{
    ENGINE_FIELDS(m_QualityIcon, m_ObjLock, m_ObjLevel, m_TxtName, m_TxtLevel, m_TypeIcon, m_Icon, m_StarList,
                  m_BtnDetail, m_NextStarMaxLv);
}

void CollectionItem::OnCreate()
{
    UIExtension::OnClickSet(m_BtnDetail, [this] {
        // The row is read at the press, so the window opens for whatever SetData stored last, and
        // a press before the first SetData does nothing.
        if (m_cfg) {
            WindowIDsStaticCache::TryGetOrOpenWindow(WindowIDsStatic::CollectionDetailWindow(), {SValue::Ctor(m_cfg)});
        }
    });
}

void CollectionItem::SetUnlockState(const Shared<Msg::CollectionInfo>& info)
{
    // A null info stands for a collection the player does not own.
    m_ObjLock->SetActive(!info);
    m_ObjLevel->SetActive(static_cast<bool>(info));
}

void CollectionItem::SetData(Row<DBConfig::Collection> cfg, bool isNextStar)
{
    // The row, the flag and the star range go into fields before the star list is filled, because
    // ShowStar paints the cells from them. `cfg` must hold a row; it is read right away.
    m_cfg = cfg;
    m_isNextStar = isNextStar;
    UISprites::SetSprite(m_QualityIcon, UISprites::kCollectionAtlas, fmt::format("collection_{}", cfg->Quality));
    const NetCollection& collections = NetCollection::sharedInstance();
    const Shared<Msg::CollectionInfo> info = collections.GetCollectionInfo(cfg->id);
    SetUnlockState(info);
    m_isActive = static_cast<bool>(info);
    const int32_t star = info ? info->m_star : 0;
    // A collection not owned counts as star 0 but level 1, so the level text is still filled; an
    // owned one at level 0 gets an empty text.
    const int32_t level = info ? info->m_level : 1;
    // A GroupStar of 0 becomes 1, which keeps the tier arithmetic from dividing by zero.
    const int32_t starsATier = std::max(cfg->GroupStar, 1);
    // The preview stops at MaxStar. With 5 a tier and star 5 owned, the plain view keeps star 5
    // and starts its row at star 1; the preview takes star 6 if MaxStar allows, which is tier 2,
    // and starts at 5 * (2 - 1) + 1 = 6.
    m_nextStar = std::min(star + (isNextStar ? 1 : 0), cfg->MaxStar);
    m_startStar = m_isActive ? starsATier * (TierOf(m_nextStar, starsATier) - 1) + 1 : 0;
    m_StarList->SetListData(starsATier, [this](int32_t i, Ref<Transform> cell) { ShowStar(i, cell); });

    if (level == 0) {
        m_TxtLevel->SetText("");
    } else if (isNextStar) {
        // In the preview only the cap looks ahead, to m_nextStar, and takes the m_NextStarMaxLv
        // colour; the level beside it stays the current one.
        const std::string cap = fmt::format("<color=#{}>{}</color>", m_NextStarMaxLv.ToHex(false),
                                            NetCollection::GetMaxLvByStar(cfg->id, m_nextStar));
        m_TxtLevel->SetText(DBConfig::Language::GetStringFormat(UITexts::kLevelOfMost, level, cap));
    } else {
        m_TxtLevel->SetText(
            DBConfig::Language::GetStringFormat(UITexts::kLevelOfMost, level, collections.GetMaxLv(cfg->id)));
    }
    m_TxtName->SetText(DBConfig::Language::GetString(cfg->Name));
    CommonUtils::SetSpriteByConfigPath(m_Icon, cfg->Icon);
    UISprites::SetSprite(m_TypeIcon, UISprites::kCollectionAtlas,
                         fmt::format("collection_type{}", cfg->CollectionType));
}

void CollectionItem::ShowStar(int32_t index, Ref<Transform> cell) const
{
    const Ref<SceneObject> starImage = cell->child(0)->sceneObject();
    const Ref<SceneObject> marker = cell->child(1)->sceneObject();
    const int32_t starsATier = std::max(m_cfg->GroupStar, 1);
    // With 5 a tier and 7 stars the row starts at 6: cells 0 and 1 are stars 6 and 7 in the tier 2
    // sprite, and cells 2 to 4 are stars 8 to 10, not reached, which fall back to stars 3 to 5 in
    // the tier 1 sprite.
    const int32_t star = index + m_startStar;
    if (!m_isActive) {
        starImage->SetActive(false);
        marker->SetActive(false);
        return;
    }
    if (star <= m_nextStar) {
        // The marker singles out the star the preview ends on; without the preview it stays off.
        marker->SetActive(m_isNextStar && star == m_nextStar);
        starImage->SetActive(true);
        UISprites::SetSprite(starImage->GetComponent<Image>(), UISprites::kCollectionAtlas,
                             StarSprite(TierOf(star, starsATier)));
        return;
    }
    // The places not reached yet show the star of the tier before.
    marker->SetActive(false);
    // Zero or less means the row is the first tier, with no tier below to show, so the place stays
    // empty.
    starImage->SetActive(star - starsATier > 0);
    if (star - starsATier > 0) {
        UISprites::SetSprite(starImage->GetComponent<Image>(), UISprites::kCollectionAtlas,
                             StarSprite(TierOf(star - starsATier, starsATier)));
    }
}

// -- Members of sets -------------------------------------------------------------------------------------------------

ENGINE_REGISTER(TrammalCollectionComponent)
{
    ENGINE_FIELDS(m_icon, m_bg, m_starList, m_lock_node);
}

void TrammalCollectionComponent::ShowUI(int32_t id)
{
    const Row<DBConfig::Collection> row = DBConfig::Collection::Get(id);
    // An id without a row leaves the cell exactly as it was.
    if (!row) {
        return;
    }
    m_data = NetCollection::sharedInstance().GetCollectionInfo(id);
    m_lock_node->SetActive(!m_data);
    CommonUtils::SetSpriteByConfigPath(m_icon, row->Icon);
    UISprites::SetSprite(m_bg, UISprites::kCollectionAtlas, fmt::format("collection_{}", row->Quality));
    m_starsATier = std::max(row->GroupStar, 1);
    m_curStar = m_data ? m_data->m_star : 0;
    // Star 0 bypasses FirstStarOfTier, which counts from 1; ShowStars hides the list for it.
    m_startStar = m_curStar > 0 ? FirstStarOfTier(m_curStar, m_starsATier) : 0;
    // The local copy lets the callback capture the number alone instead of `this`.
    const int32_t starsATier = m_starsATier;
    ShowStars(m_starList, m_startStar, m_curStar, [starsATier](int32_t star, Ref<Image> icon) {
        UISprites::SetSprite(icon, UISprites::kCollectionAtlas, StarSprite(TierOf(star, starsATier)));
    });
}

ENGINE_REGISTER(TrammalRoleComponent)
{
    ENGINE_FIELDS(m_icon, m_bg, m_starList, m_lock_node);
}

void TrammalRoleComponent::ShowUI(Shared<PartnerData> data)
{
    if (!data) {
        return;
    }
    m_data = data;
    if (const Row<DBConfig::Role> role = data->roleCfg()) {
        CommonUtils::SetSpriteByConfigPath(m_icon, role->HeadIcon);
    }
    const bool unlocked = data->IsUnlocked();
    m_lock_node->SetActive(!unlocked);
    // A locked partner counts as star 0 whatever starLv() returns, so no stars are shown beside
    // the lock.
    m_curStar = unlocked ? data->starLv() : 0;
    m_startStar = m_curStar > 0 ? FirstStarOfTier(m_curStar, STAR_SHOW_NUM) : 0;
    const int32_t partner = data->id();
    ShowStars(m_starList, m_startStar, m_curStar, [partner](int32_t star, Ref<Image> icon) {
        // A partner's star takes its picture from the table row for that partner and star, not
        // from a tier sprite; without a row the icon keeps its picture.
        if (const Row<DBConfig::PartnerStars> row = DBConfig::PartnerStars::GetWithLevel(partner, star)) {
            CommonUtils::SetSpriteByConfigPath(icon, row->StarBg);
        }
    });
}

ENGINE_REGISTER(TrammalMasterComponent)
{
    ENGINE_FIELDS(m_icon, m_bg, m_lock_node);
}

void TrammalMasterComponent::ShowUI(const MasterData& data)
{
    m_lock_node->SetActive(!data.IsUnlock());
    // The head icon is two tables away: LeaderMain gives the RoleId and Role gives the icon. If
    // either row is absent the icon stays as it was, though the lock is already set.
    const Row<DBConfig::LeaderMain> leader = DBConfig::LeaderMain::Get(data.id());
    if (const Row<DBConfig::Role> role = leader ? DBConfig::Role::Get(leader->RoleId) : nullptr) {
        CommonUtils::SetSpriteByConfigPath(m_icon, role->HeadIcon);
    }
}

// -- Sets ------------------------------------------------------------------------------------------------------------

namespace {

/// What the two set widgets share: a set's title, description and buttons, from its row and the next.
struct SetView {
    // The callers fill this by position, and neighbours share a type, so reordering the fields
    // would still compile but swap texts or buttons.
    Ref<UIText> title;
    Ref<UIText> prop;
    Ref<UIText> desc;
    Ref<Button> activate;
    Ref<Button> levelUp;
};

// Both set tables go through here, so each row type needs BaseProp, Name, Level and Stars.
// `active` and `levelUp` are the members that meet each goal, out of `total`.
template <class SetRow>
void ShowSet(const SetView& view, Row<SetRow> row, Row<SetRow> next, bool isActive, int32_t active, int32_t levelUp,
             int32_t total, int32_t textNextLevel, int32_t textInactive)
{
    view.prop->SetText(SetProperty(row->BaseProp));
    const std::string name = DBConfig::Language::GetString(row->Name);
    if (isActive) {
        UIExtension::Show(view.activate, false);
        // `next` is null at the top level. Otherwise the raise button appears once all members
        // qualify: 2 of 3 hides it and the description shows the 2 in red.
        if (next) {
            UIExtension::Show(view.levelUp, levelUp == total);
            view.desc->SetText(
                DBConfig::Language::GetStringFormat(textNextLevel, next->Stars, GetCountStr(levelUp, total)));
        } else {
            UIExtension::Show(view.levelUp, false);
            view.desc->SetText(DBConfig::Language::GetString(kTextAtTopLevel));
        }
        view.title->SetText(row->Level > 0 ? fmt::format("{} Lv.{}", name, row->Level) : name);
        return;
    }
    // An inactive set can only be activated, so the raise button is hidden even when the members
    // would already qualify for the next level.
    UIExtension::Show(view.activate, active == total);
    UIExtension::Show(view.levelUp, false);
    view.title->SetText(fmt::format("{} {}", name, GetCountStr(active, total)));
    view.desc->SetText(DBConfig::Language::GetString(textInactive));
}

} // namespace

ENGINE_REGISTER(TrammalGroupBase)
{
    ENGINE_FIELDS(m_title, m_prop, m_desc, m_active_btn, m_level_up_btn, m_vfx_node);
    ENGINE_OPTIONAL_FIELDS(m_title_bg, m_help_btn);
}

void TrammalGroupBase::OnTeardown()
{
    // Stops an effect still playing, so that it does not outlast the widget.
    RemoveVfx();
}

void TrammalGroupBase::BindButtons(std::function<bool(bool next)> request)
{
    // `send` holds its own copy of `request`, and each button holds a copy of `send`, so both
    // outlive this call. A request that returns false plays no effect.
    const auto send = [this, request](bool next) {
        if (request(next)) {
            ShowVfx();
        }
    };
    UIExtension::OnClickSet(m_level_up_btn, [send] { send(true); });
    UIExtension::OnClickSet(m_active_btn, [send] { send(false); });
}

void TrammalGroupBase::ShowVfx()
{
    // m_effectId remembers a single effect, so the previous one must be stopped before its id is
    // overwritten.
    RemoveVfx();
    m_effectId = PlayUIEffect(WindowEffectPlayer(*this), "UI/up9_role_group", m_vfx_node, {.maxLod = VFXLOD::_3});
}

void TrammalGroupBase::RemoveVfx()
{
    StopUIEffect(WindowEffectPlayer(*this), m_effectId);
}

ENGINE_REGISTER(CollectionTrammalGroupComponent)
{
    ENGINE_FIELDS(m_collections);
}

void CollectionTrammalGroupComponent::ShowUI(Shared<CollectionTrammalData> data)
{
    // Zeroed first, so that a null set does not keep the counts of the one shown before.
    m_activeCount = m_levelUpCount = m_totalCount = 0;
    if (data) {
        m_group = data->group();
        m_collectionIds = data->collections();
        std::tie(m_activeCount, m_totalCount) = data->GetActiveProgress();
        // Both calls write m_totalCount and the later one stands, so ShowSet measures both
        // progress counts against the total of GetLevelUpProgress.
        std::tie(m_levelUpCount, m_totalCount) = data->GetLevelUpProgress();
        const Row<DBConfig::CollectionTrammels> row = DBConfig::CollectionTrammels::Get(data->id());
        if (!row) {
            return;
        }
        // The cells look their ids up in m_collectionIds, a field, so it must be filled before the
        // list and stay unchanged while cells are painted.
        m_collections->SetListData<TrammalCollectionComponent>(
            m_collectionIds.Count(),
            [this](int32_t i, TrammalCollectionComponent& cell) { cell.ShowUI(m_collectionIds[i]); });
        ShowSet({m_title, m_prop, m_desc, m_active_btn, m_level_up_btn}, row,
                DBConfig::CollectionTrammels::Get(data->nextId()), data->isActive(), m_activeCount, m_levelUpCount,
                m_totalCount, kTextCollectionNextLevel, kTextCollectionInactive);
    }
    // The set is fetched by m_group at the press instead of being captured, so the id sent follows
    // its state at that moment: nextId() to raise, id() to activate. With no such set nothing is
    // sent.
    BindButtons([this](bool next) {
        const Shared<CollectionTrammalData> set = NetCollection::sharedInstance().GetCollectionTrammalData(m_group);
        if (!set) {
            return false;
        }
        NetCollection::sharedInstance().RequestCollectionTrammels(next ? set->nextId() : set->id());
        return true;
    });
    // Both buttons share one badge condition here, with the set as its argument, or nil without a
    // set.
    const SValue para = data ? SValue::Ctor(data) : SValue::nil;
    RedPointBadges::BindIfBadged(m_level_up_btn, CondType::CollectionTrammal, para);
    RedPointBadges::BindIfBadged(m_active_btn, CondType::CollectionTrammal, para);
}

ENGINE_REGISTER(TrammalGroupComponent)
{
    ENGINE_FIELDS(m_roles);
}

void TrammalGroupComponent::ShowUI(Shared<PartnerTrammalData> data)
{
    m_activeCount = m_levelUpCount = m_totalCount = 0;
    // Emptied up front, so a null set leaves no partners behind.
    m_roleIds.Clear();
    if (data) {
        m_group = data->group();
        // Despite its name, m_roleIds holds the partners' shared data, not ids; each cell gets its
        // entry directly.
        m_roleIds = data->GetRoles();
        std::tie(m_activeCount, m_totalCount) = data->GetActiveProgress();
        std::tie(m_levelUpCount, m_totalCount) = data->GetLevelUpProgress();
        const Row<DBConfig::PartnerTrammels> row = DBConfig::PartnerTrammels::Get(data->id());
        if (!row) {
            return;
        }
        m_roles->SetListData<TrammalRoleComponent>(
            m_roleIds.Count(), [this](int32_t i, TrammalRoleComponent& cell) { cell.ShowUI(m_roleIds[i]); });
        ShowSet({m_title, m_prop, m_desc, m_active_btn, m_level_up_btn}, row,
                DBConfig::PartnerTrammels::Get(data->nextId()), data->active(), m_activeCount, m_levelUpCount,
                m_totalCount, kTextPartnerNextLevel, kTextPartnerInactive);
    }
    // Same pattern as for collections: only the group is kept, and the set's ids are read from
    // NetRole at the press.
    BindButtons([this](bool next) {
        NetRole& roles = NetRole::sharedInstance();
        const Shared<PartnerTrammalData> set = roles.GetTrammalData(m_group);
        if (!set) {
            return false;
        }
        roles.PartnerTrammalLevelUp(next ? set->nextId() : set->id());
        return true;
    });
    const SValue para = data ? SValue::Ctor(data) : SValue::nil;
    // Unlike the collection set, raising and activating have separate badge conditions, so each
    // button needs its own.
    RedPointBadges::BindIfBadged(m_level_up_btn, CondType::PartnerTrammalUpLevel, para);
    RedPointBadges::BindIfBadged(m_active_btn, CondType::PartnerTrammalActive, para);
}

} // namespace TansyGame
