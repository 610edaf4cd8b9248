/*
 * Fills the arena's rows from server messages and config tables: a rival to challenge, a place in
 * the ranking or on the podium, a band of season rewards, and a past challenge. A row can be
 * filled again with other data, so what one fill hides or loads, the next has to set anew or
 * release. Only ArenaRankComponent loads models, a hero with a weapon, and it lets go of them
 * through UnloadModels. Ids are resolved to table rows, which are checked for null before they are
 * used.
 */
#include "game/ui/widgets/arena/ArenaWidgets.h"

#include "engine/core/types/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/images/Image.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/growth/PetData.h"
#include "game/features/social/NetArena.h"
#include "game/messages/ArenaMessages.h"
#include "game/net/GameTime.h"
#include "game/tables/ArenaGroup.h"
#include "game/tables/ArenaRank.h"
#include "game/tables/ArenaSupport.h"
#include "game/tables/Equip.h"
#include "game/tables/Global.h"
#include "game/tables/LeaderMain.h"
#include "game/tables/Medal.h"
#include "game/tables/Pets.h"
#include "game/tables/Role.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/UISprites.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/CommonList.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/HeroWeapon.h"
#include "game/ui/widgets/UIText.h"
#include "game/ui/widgets/modes/RankItems.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/presentation/PrefabLoader.h"

#include <utility>

namespace TansyGame {

namespace {

constexpr int32_t kTextRankUp = 1000828;
constexpr int32_t kTextRankDown = 1000829;
constexpr int32_t kTextRankKept = 1000830;
constexpr int32_t kTextPlaceBefore = 1000831;
constexpr int32_t kTextPlaceAfter = 1000832;

/// Shows the sprite at `path`, or hides the icon when there is none.
void ShowIconOrHide(const Ref<Image>& icon, std::string_view path)
{
    if (!icon) {
        return;
    }
    // Set both ways, so that an icon hidden for one entry comes back for the next. With an empty
    // path the old sprite stays on the hidden image.
    icon->sceneObject()->SetActive(!path.empty());
    if (!path.empty()) {
        CommonUtils::SetSpriteByConfigPath(icon, path);
    }
}

/// The medal's picture and its stars.
void ShowMedal(const Ref<Image>& icon, const Ref<CommonList>& stars, Row<DBConfig::Medal> medal)
{
    // Switched on again because an earlier fill of a ranking row may have hidden it for want of a
    // medal.
    icon->sceneObject()->SetActive(true);
    CommonUtils::SetSpriteByConfigPath(icon, medal->Bg);
    // The cells need no filling: their number is the whole message, so a medal with 3 stars gets 3
    // cells.
    stars->SetListData(medal->Stars, [](int32_t, Ref<Transform>) {});
}

} // namespace

// -- A rival ---------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(ArenaFightPlayerComponent)
{
    ENGINE_FIELDS(m_name, m_rank_num, m_fight_num, m_headBox, m_head, m_medal_icon, m_medal_stars, m_master_icon,
                  m_partner1_icon, m_partner2_icon, m_partner3_icon, m_pet_icon, m_surport_icon, m_flag);
    ENGINE_OPTIONAL_FIELDS(m_challenge_Btn);
}

// Fills the row and keeps the rival's record for the challenge button. The record and both its
// parts, the top info and the defend info, must be set, as they are read without a check. The
// references to them stay valid because m_data shares ownership of the record.
void ArenaFightPlayerComponent::ShowUI(Challenge showFightPage, Shared<Msg::ArenaRivalInfo> data)
{
    m_showFightPage = std::move(showFightPage);
    m_data = std::move(data);
    const Msg::ArenaTopInfo& top = *m_data->m_topInfo;
    const Msg::ArenaDefendInfo& defend = *m_data->m_defendInfo;
    m_rank_num->SetText(std::to_string(top.m_top));
    m_name->SetText(CommonUtils::GetPlayerName(top.m_name, top.m_code));
    m_fight_num->SetText(std::to_string(top.m_fight));
    CommonUtils::SetHeadIcon(m_head, top.m_head);
    CommonUtils::SetHeadIcon(m_headBox, top.m_headBox);
    CommonUtils::SetFlagIcon(m_flag, top.m_flagId);
    // A rival without a medal row keeps what the row showed.
    if (const Row<DBConfig::Medal> medal = DBConfig::Medal::Get(top.m_medal)) {
        ShowMedal(m_medal_icon, m_medal_stars, medal);
    }

    // A leader id of 0 stands for none chosen, and the default master is shown in its place.
    const int32_t leaderId = defend.m_roleLeader != 0 ? defend.m_roleLeader : NetRole::GetDefaultMasterId();
    const Shared<MasterData> leader = NetRole::CreateMaster(leaderId, true);
    // Data without a role row gives an empty path, which hides the icon. The partners, the pet and
    // the support below follow the same rule.
    ShowIconOrHide(m_master_icon,
                   leader && leader->roleCfg() ? std::string(leader->roleCfg()->HeadIcon) : std::string());
    const Ref<Image> partnerIcons[] = {m_partner1_icon, m_partner2_icon, m_partner3_icon};
    const int32_t partners[] = {defend.m_rolePartner1, defend.m_rolePartner2, defend.m_rolePartner3};
    // The two arrays run in step: partner i goes to icon i, so a gap in the team leaves its own
    // icon hidden and does not move the others up.
    for (size_t i = 0; i < std::size(partners); ++i) {
        const Shared<PartnerData> partner = NetRole::CreateDefaultPartnerData(partners[i]);
        ShowIconOrHide(partnerIcons[i], partner && partner->roleCfg() ? std::string(partner->roleCfg()->HeadIcon) : "");
    }
    const Shared<PetData> pet = NetPet::CreateDefaultPet(defend.m_pet, true, 1, 0);
    ShowIconOrHide(m_pet_icon, pet && pet->cfg() ? std::string(pet->cfg()->ShowRes) : std::string());
    const Row<DBConfig::ArenaSupport> support = DBConfig::ArenaSupport::Get(defend.m_support);
    ShowIconOrHide(m_surport_icon, support ? support->Icon : std::string_view());

    if (m_challenge_Btn) {
        // OnClickSet replaces the handler of the former fill, so refilling does not stack
        // challenges. The members are read at the time of the click, which therefore concerns the
        // rival shown last.
        UIExtension::OnClickSet(m_challenge_Btn, [this] { m_showFightPage(m_data); });
    }
}

// -- A place ---------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(ArenaRankComponent)
{
    ENGINE_FIELDS(m_name, m_rank_num, m_fight_num, m_headBox, m_head, m_medal_icon, m_medal_stars);
    // A row of the ranking has neither a hero nor an empty look.
    ENGINE_OPTIONAL_FIELDS(m_rank_bg, m_bg, m_flag, m_bodyNode, m_rank_top_node, m_rank_empty_node);
}

void ArenaRankComponent::OnTeardown()
{
    UnloadModels();
}

// Runs before either kind of fill and at teardown, so that a row does not gather heroes as it is
// refilled.
void ArenaRankComponent::UnloadModels()
{
    ReleaseHero(m_weaponModel, m_roleModel);
}

// The look of a place that nobody holds. The name, number and heads keep their old values, and
// only the two nodes are switched, provided that both exist.
void ArenaRankComponent::ShowUI()
{
    UnloadModels();
    if (m_rank_top_node && m_rank_empty_node) {
        m_rank_top_node->SetActive(false);
        m_rank_empty_node->SetActive(true);
    }
}

void ArenaRankComponent::ShowUI(const Msg::ArenaTopInfo& data, std::string_view bgName, bool showRoleModel)
{
    // Done first, since the method can return early in several places below and would otherwise
    // leave the former hero standing.
    UnloadModels();
    if (m_bg) {
        UISprites::SetSprite(m_bg, "@Arena", bgName);
    }
    if (m_flag) {
        CommonUtils::SetFlagIcon(m_flag, data.m_flagId);
    }
    m_rank_num->SetText(std::to_string(data.m_top));
    m_name->SetText(CommonUtils::GetPlayerName(data.m_name, data.m_code));
    m_fight_num->SetText(std::to_string(data.m_fight));
    CommonUtils::SetHeadIcon(m_head, data.m_head);
    CommonUtils::SetHeadIcon(m_headBox, data.m_headBox);
    // A medal id of 0 counts as medal 1. An id without a table row hides the icon, whereas a
    // rival's row keeps its old one.
    if (const Row<DBConfig::Medal> medal = DBConfig::Medal::Get(data.m_medal != 0 ? data.m_medal : 1)) {
        ShowMedal(m_medal_icon, m_medal_stars, medal);
    } else {
        m_medal_icon->sceneObject()->SetActive(false);
    }
    const bool onPodium = data.m_top <= kPodiumPlaces;
    if (m_rank_bg) {
        m_rank_bg->sceneObject()->SetActive(onPodium);
        if (onPodium) {
            // The place is part of the sprite's name: place 1 shows "rank1". Places beyond the
            // podium have their background hidden above and ask for no sprite.
            UISprites::SetSprite(m_rank_bg, UISprites::kCompetitionAtlas, fmt::format("rank{}", data.m_top));
        }
    }
    // A row of the ranking is finished here; what follows needs both podium nodes.
    if (!m_rank_top_node || !m_rank_empty_node) {
        return;
    }
    // A robot holds its place as a player does, under its own name, as the ranking below shows it, and stands on the
    // podium as its leader, as a player does.
    const bool filled = (data.m_code != 0 || !data.m_name.empty()) && onPodium;
    m_rank_top_node->SetActive(filled);
    m_rank_empty_node->SetActive(!filled);
    // The nodes have been switched by now, so a caller that wants no model still gets the right
    // look.
    if (!filled || !showRoleModel) {
        return;
    }
    const int32_t leaderId = data.m_roleLeader != 0 ? data.m_roleLeader : NetRole::GetDefaultMasterId();
    const Row<DBConfig::LeaderMain> leader = DBConfig::LeaderMain::Get(leaderId);
    // The path to the model takes two tables: the leader's row names a role, and the role's row
    // names the prefab. If either row is missing, the place stays filled but without a hero.
    const Row<DBConfig::Role> role = leader ? DBConfig::Role::Get(leader->RoleId) : nullptr;
    if (!role) {
        return;
    }
    m_roleModel = TryGetRoleModel(role->RoleShowRes);
    if (m_roleModel) {
        // The model is delivered inactive and has to be switched on here. The weapon comes after,
        // as it needs the hero's transform.
        m_roleModel->SetActive(true);
        LoadWeapon(m_roleModel->transform(), role, data.m_equipCfgId);
    }
}

// Loads a hero below the body node and returns it inactive, or null when there is no body node, no
// path or no loaded model. The caller keeps the result, so that UnloadModels can release it later.
Ref<SceneObject> ArenaRankComponent::TryGetRoleModel(std::string_view path)
{
    if (!m_bodyNode || path.empty()) {
        return nullptr;
    }
    const OrvenKit::ResHolder model = OrvenKit::PrefabLoader::LoadModelFromFile(
        path, AssetLoadOption::InstantiatePrefab, AssetLoadFlag::StrongReferences, 0);
    if (!model) {
        return nullptr;
    }
    const Ref<Transform> placed = model.transform();
    placed->SetParent(m_bodyNode->transform(), Engine::KeepWorld::No);
    // The local position, rotation and scale are reset so that the hero stands exactly at the body
    // node, whatever the prefab was saved with.
    placed->SetLocalPosition({});
    placed->SetLocalRotation(Engine::Quaternion::Identity());
    placed->SetLocalScale({1, 1, 1});
    model.go->SetActive(false);
    return model.go;
}

void ArenaRankComponent::LoadWeapon(Ref<Transform> roleObj, Row<DBConfig::Role> roleCfg, int32_t weaponId)
{
    // A weapon id of 0 means the default weapon. An id without an equipment row leaves the hero
    // without one.
    const int32_t id = weaponId != 0 ? weaponId : DBConfig::Global::GetDefaultWeaponId();
    const Row<DBConfig::Equip> equip = DBConfig::Equip::Get(id);
    if (!equip) {
        return;
    }
    HoldWeapon(m_weaponModel, roleObj, *equip, roleCfg->id, roleCfg->RoleShowHand);
}

// -- A row of the season's rewards -----------------------------------------------------------------------------------

ENGINE_REGISTER(ArenaRankRewardComponent)
{
    ENGINE_FIELDS(m_rank_num, m_items, m_rank_bg);
}

// Shows a band of places and its rewards. A band of one place reads "1", and one from 4 to 10
// reads "4-10". If the group has 50 places, a band that starts at 51 reads "50+".
void ArenaRankRewardComponent::ShowUI(Row<DBConfig::ArenaRank> cfg)
{
    // Hidden first, so that only a single podium place switches it on and a reused row does not
    // keep an old picture.
    m_rank_bg->sceneObject()->SetActive(false);
    if (cfg->RankMin == cfg->RankMax) {
        if (cfg->RankMin <= kPodiumPlaces) {
            m_rank_bg->sceneObject()->SetActive(true);
            UISprites::SetSprite(m_rank_bg, UISprites::kCompetitionAtlas, fmt::format("rank{}", cfg->RankMin));
        }
        m_rank_num->SetText(std::to_string(cfg->RankMin));
    } else {
        const Engine::Shared<Msg::ArenaBaseInfo>& base = NetArena::sharedInstance().baseInfo();
        // Until the arena's base info is there, the group is null and the band shows its plain
        // limits.
        const Row<DBConfig::ArenaGroup> group = base ? DBConfig::ArenaGroup::Get(base->m_level) : nullptr;
        // The comparison is strict: a band that starts exactly at the group's size still shows
        // both limits.
        if (group && cfg->RankMin > group->GroupNum) {
            m_rank_num->SetText(fmt::format("{}+", group->GroupNum));
        } else {
            m_rank_num->SetText(fmt::format("{}-{}", cfg->RankMin, cfg->RankMax));
        }
    }
    // Kept in a member because the callback below reads it by index whenever a cell is filled. It
    // has to be rebuilt before SetListData, so that the count and the entries agree.
    m_itemList.Clear();
    for (const auto& [id, num] : NetArena::RankRewards(cfg)) {
        m_itemList.Add({id, num});
    }
    m_items->SetListData<EquipItem>(m_itemList.Count(), [this](int32_t i, EquipItem& cell) {
        cell.SetData(m_itemList[i].id, m_itemList[i].num, true);
    });
}

// -- A challenge of the history --------------------------------------------------------------------------------------

ENGINE_REGISTER(ArenaRecordsConponent)
{
    ENGINE_FIELDS(m_down, m_up, m_rank_num_before, m_rank_num_after, m_type, m_time, m_name, m_head, m_head_box,
                  m_flag);
}

void ArenaRecordsConponent::ShowUI(const Msg::ArenaChallengeHistory& data)
{
    m_time->SetText(CommonUtils::GetDateTimeText(GameTime::GetDateTimeByTime(data.m_time, true)));
    // Each place says which it is, so that two equal ones read as the place before the fight and the place after it.
    m_rank_num_before->SetText(DBConfig::Language::GetStringFormat(kTextPlaceBefore, data.m_beginTop));
    m_rank_num_after->SetText(DBConfig::Language::GetStringFormat(kTextPlaceAfter, data.m_endTop));
    // A smaller number is a better place: from 12 to 8 is a rise, from 8 to 12 a fall.
    const bool improved = data.m_endTop < data.m_beginTop;
    // A fight that left the place as it was is neither a rise nor a fall.
    const bool fell = data.m_endTop > data.m_beginTop;
    m_up->SetActive(improved);
    m_down->SetActive(fell);
    // Colour and wording are chosen together from the same two flags as the arrows, so they cannot
    // disagree. With neither flag set, both arrows are hidden and the text for a kept place is
    // shown.
    const auto [colour, textId] = improved ? std::pair{"#00ff00", kTextRankUp}
                                  : fell   ? std::pair{"#ff0000", kTextRankDown}
                                           : std::pair{"#ffcc33", kTextRankKept};
    m_type->SetText(fmt::format("<color={}>{}</color>", colour, DBConfig::Language::GetString(textId)));
    m_name->SetText(CommonUtils::GetPlayerName(data.m_name, data.m_code));
    CommonUtils::SetHeadIcon(m_head, data.m_head);
    CommonUtils::SetHeadIcon(m_head_box, data.m_headBox);
    CommonUtils::SetFlagIcon(m_flag, data.m_flagId);
}

} // namespace TansyGame
