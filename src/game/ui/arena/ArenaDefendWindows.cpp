/*
 * Shows a player's arena defence and lets each of its places be filled. The defence window draws
 * six places from the shared line-up, and a click on a place opens the choice window with that
 * place's type as its argument. The choice window collects candidates for the type, shows them as
 * toggles and displays the details of the chosen one. Confirming sends a copy of the line-up with
 * that one place changed, and the defence window redraws on the arena's signals. Models and
 * weapons belong to the place that loaded them and are released before each redraw.
 */
#include "game/ui/arena/ArenaDefendWindows.h"

#include "engine/core/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/growth/PetData.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/social/NetArena.h"
#include "game/guides/MenuIds.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/ArenaMessages.h"
#include "game/signals/ArenaSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Arena.h"
#include "game/tables/ArenaSupport.h"
#include "game/tables/Equip.h"
#include "game/tables/LeaderMain.h"
#include "game/tables/PartnerMain.h"
#include "game/tables/Pets.h"
#include "game/tables/Role.h"
#include "game/tables/Skill.h"
#include "game/tables/system/Global.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/HeroWeapon.h"
#include "game/ui/widgets/UINodes.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/presentation/PrefabLoader.h"

#include <algorithm>

namespace TansyGame {

namespace {

using DefenderSetType = AranaDefenderSetType;

constexpr int32_t kTipLocked = 1010259;
constexpr int32_t kTextPetNotOwned = 1000315;
constexpr int32_t kTextSupportLocked = 1000805;

bool IsPartner(DefenderSetType type)
{
    return type == DefenderSetType::partner_1 || type == DefenderSetType::partner_2 ||
           type == DefenderSetType::partner_3;
}

int32_t PartnerOf(const Msg::ArenaDefendInfo& info, DefenderSetType type)
{
    switch (type) {
    case DefenderSetType::partner_1:
        return info.m_rolePartner1;
    case DefenderSetType::partner_2:
        return info.m_rolePartner2;
    case DefenderSetType::partner_3:
        return info.m_rolePartner3;
    // The other places hold no partner, so they answer 0, which StandsElsewhere treats as no
    // partner.
    default:
        return 0;
    }
}

Ref<SceneObject> LoadModel(std::string_view path)
{
    return OrvenKit::PrefabLoader::LoadModelFromFile(path, AssetLoadOption::InstantiatePrefab,
                                                     AssetLoadFlag::StrongReferences, 0)
        .go;
}

} // namespace

// -- A place of the defence ------------------------------------------------------------------------------------------

ENGINE_REGISTER(ArenaDefendSettingComponent)
{
    ENGINE_FIELDS(m_click, m_add);
    // The leader's and the partners' places stand models; the pet's and the support's show a picture.
    ENGINE_OPTIONAL_FIELDS(m_icon, m_node);
}

void ArenaDefendSettingComponent::OnTeardown()
{
    // The models were loaded by this component, so they are let go with it.
    Release();
}

void ArenaDefendSettingComponent::Release()
{
    ReleaseHero(m_weaponModel, m_model);
}

void ArenaDefendSettingComponent::ShowUI(int32_t value)
{
    // Old models go first: the method runs at every redraw, and each run may load a new model and
    // weapon.
    Release();
    const DefenderSetType type = static_cast<DefenderSetType>(value);
    // Only partner and pet places can be locked by a menu; the leader's and the support's always
    // open the choice. The state is taken at drawing time, so a menu unlocked later counts from
    // the next redraw.
    const bool locked = (IsPartner(type) && !UnlockManager::sharedInstance().MenuIsUnlock(MenuIds::kPartners)) ||
                        (type == DefenderSetType::pet && !UnlockManager::sharedInstance().MenuIsUnlock(MenuIds::kPets));
    // The handler is set before the line-up is checked, so the place responds to clicks even when
    // there is no line-up to draw.
    UIExtension::OnClickSet(m_click, [locked, value] {
        if (locked) {
            CommonUtils::ShowTips(kTipLocked);
            return;
        }
        CommonUtils::GetWindowManager()->Open(WindowIDsStatic::ArenaSelectDefenderWindow(), value);
    });

    const Shared<Msg::ArenaDefendInfo>& info = NetArena::sharedInstance().defendInfo();
    if (!info) {
        return;
    }
    NetRole& roles = NetRole::sharedInstance();
    switch (type) {
    case DefenderSetType::master: {
        Shared<MasterData> leader = roles.GetMaster(info->m_roleLeader);
        // If the line-up's leader is not found, the leader the player currently fights with is
        // shown instead.
        if (!leader) {
            leader = roles.GetFightMaster();
        }
        const Row<DBConfig::Role> role = leader ? leader->roleCfg() : nullptr;
        // LoadRoleModel leaves the model hidden, so it is switched on here. The weapon comes
        // afterwards because LoadWeapon attaches it to this model.
        if (role && LoadRoleModel(role->RoleShowRes)) {
            m_model->SetActive(true);
            LoadWeapon(role->id, role->RoleShowHand);
        }
        break;
    }
    case DefenderSetType::partner_1:
    case DefenderSetType::partner_2:
    case DefenderSetType::partner_3: {
        const Shared<PartnerData> partner = roles.GetPartnerData(PartnerOf(*info, type));
        // The add mark depends on whether there is a partner, not on whether the model loads. A
        // partner whose model fails leaves the place without either.
        m_add->SetActive(!partner);
        if (partner && partner->roleCfg() && LoadRoleModel(partner->roleCfg()->RoleShowRes)) {
            m_model->SetActive(true);
        }
        break;
    }
    case DefenderSetType::pet: {
        const Shared<PetData> pet = NetPet::sharedInstance().GetPet(info->m_pet);
        // A pet without its table row is treated as no pet: the picture is hidden and the add mark
        // shown.
        const bool shown = pet && pet->cfg();
        m_icon->sceneObject()->SetActive(shown);
        m_add->SetActive(!shown);
        if (shown) {
            CommonUtils::SetSpriteByConfigPath(m_icon, pet->cfg()->ShowRes);
        }
        break;
    }
    case DefenderSetType::surport: {
        const Row<DBConfig::ArenaSupport> support = DBConfig::ArenaSupport::Get(info->m_support);
        m_icon->sceneObject()->SetActive(support != nullptr);
        m_add->SetActive(!support);
        if (support) {
            CommonUtils::SetSpriteByConfigPath(m_icon, support->Icon);
        }
        break;
    }
    }
}

bool ArenaDefendSettingComponent::LoadRoleModel(std::string_view path)
{
    // Fails when the place has no node to stand a model on, when the path is empty or when nothing
    // was loaded. The caller must not touch the model after a false.
    if (!m_node || path.empty()) {
        return false;
    }
    m_model = LoadModel(path);
    if (!m_model) {
        return false;
    }
    const Ref<Transform> placed = m_model->transform();
    // The model is attached without keeping its world placement, and its local position, rotation
    // and scale are reset, so it stands exactly on the node.
    placed->SetParent(m_node->transform(), Engine::KeepWorld::No);
    placed->SetLocalPosition({});
    placed->SetLocalRotation(Engine::Quaternion::Identity());
    placed->SetLocalScale({1, 1, 1});
    m_model->SetActive(false);
    return true;
}

void ArenaDefendSettingComponent::LoadWeapon(int32_t roleId, std::string_view hand)
{
    const int32_t worn = NetPlayer::sharedInstance().GetWeaponId();
    // The leader holds the weapon the player wears, or the default one if none is worn. If neither
    // has a table row, the leader stands without a weapon. A model must already be loaded when
    // this runs.
    const Row<DBConfig::Equip> equip = DBConfig::Equip::Get(worn != 0 ? worn : DBConfig::Global::GetDefaultWeaponId());
    if (!equip) {
        return;
    }
    HoldWeapon(m_weaponModel, m_model->transform(), *equip, roleId, hand);
}

// -- The defence -----------------------------------------------------------------------------------------------------

ENGINE_REGISTER(ArenaDefendSettingWindow)
{
    ENGINE_FIELDS(m_back_Btn, m_master, m_partner_1, m_partner_2, m_partner_3, m_pet, m_surport);
}

void ArenaDefendSettingWindow::OnAfterOpen()
{
    // Both signals are subscribed before the first drawing, because that drawing may send the
    // request whose answer has to reach this window.
    WhileOpen(Sig().Arena.ArenaSetDefend.Subscribe(this, &ArenaDefendSettingWindow::Redraw));
    WhileOpen(Sig().Arena.ArenaDefendInfo.Subscribe(this, &ArenaDefendSettingWindow::Redraw));
    Redraw();
}

void ArenaDefendSettingWindow::OnDispose()
{
    OnBeforeClose();
}

void ArenaDefendSettingWindow::Redraw()
{
    // Without the line-up nothing is drawn; its arrival draws the window.
    if (!NetArena::sharedInstance().defendInfo()) {
        // The request goes out at each drawing that finds no line-up.
        NetArena::sharedInstance().ReqArenaDefendInfo();
        return;
    }
    const std::pair<Ref<ArenaDefendSettingComponent>, DefenderSetType> places[] = {
        {m_master, DefenderSetType::master},       {m_partner_1, DefenderSetType::partner_1},
        {m_partner_2, DefenderSetType::partner_2}, {m_partner_3, DefenderSetType::partner_3},
        {m_surport, DefenderSetType::surport},     {m_pet, DefenderSetType::pet},
    };
    for (const auto& [place, type] : places) {
        // The type goes to the place as a number; the place hands the same number to the choice
        // window, which turns it back into a type.
        place->ShowUI(static_cast<int32_t>(type));
    }
}

// -- The choice of a place -------------------------------------------------------------------------------------------

ENGINE_REGISTER(ArenaSelectDefenderWindow)
{
    ENGINE_FIELDS(m_back_Btn, m_confirm_Btn, m_list, m_title, m_detailsUnlock, m_selectIcon, m_selectName, m_selectDesc,
                  m_detailslock, m_detailslockInfo);
}

void ArenaSelectDefenderWindow::OnAwake()
{
    UIExtension::OnClickSet(m_confirm_Btn, [this] {
        // Saving comes first, because closing clears the selection that Save reads.
        Save();
        Close();
    });
}

void ArenaSelectDefenderWindow::OnAfterOpen()
{
    // The place to fill arrives as the first argument and has to be stored before Build, which
    // picks candidates and rows by it.
    m_defenderType = static_cast<DefenderSetType>(GetArg<int32_t>(0));
    Build();
}

void ArenaSelectDefenderWindow::OnBeforeClose()
{
    Clear();
}

void ArenaSelectDefenderWindow::OnDispose()
{
    Clear();
}

void ArenaSelectDefenderWindow::Clear()
{
    // Dropping the selection makes a later Save do nothing until a candidate is chosen again.
    m_selectData = nullptr;
    m_defenderList.Clear();
}

void ArenaSelectDefenderWindow::Build()
{
    Clear();
    // ShowRow sets this toggle while the list is filled. It is emptied first, so that a toggle
    // from the last opening is not switched when the new list has no current occupant.
    m_defultToggle = nullptr;
    m_detailsUnlock->SetActive(false);
    m_detailslock->SetActive(false);
    CollectCandidates();
    m_list->SetListData(m_defenderList.Count(), [this](int32_t index, Ref<Transform> row) { ShowRow(index, row); });
    // The current occupant's toggle is switched again, so that its details show.
    if (const Ref<Toggle> current = m_defultToggle) {
        // Switching off first makes switching on a real change, which runs the row's listener and
        // through it ShowDetails.
        current->SetOn(false);
        current->SetOn(true);
    }
}

void ArenaSelectDefenderWindow::CollectCandidates()
{
    const auto add = [this](int32_t id) {
        // Each candidate carries the type it was collected for, which ShowRow's listener later
        // compares with the window's current type.
        m_defenderList.Add(MakeShared<DefenderData>(DefenderData{.id = id, .defenderType = m_defenderType}));
    };
    NetRole& roles = NetRole::sharedInstance();
    switch (m_defenderType) {
    case DefenderSetType::master: {
        std::vector<Shared<MasterData>> leaders;
        for (const int32_t id : DBConfig::LeaderMain::GetKeys()) {
            // Leaders for whom the player has no data are left out; locked ones stay in and are
            // marked in their rows.
            if (Shared<MasterData> leader = roles.GetMaster(id)) {
                leaders.push_back(std::move(leader));
            }
        }
        // Unlocked first, then the newest obtained first.
        std::ranges::stable_sort(leaders, std::ranges::greater{},
                                 [](const Shared<MasterData>& leader) { return leader->IsUnlock(); });
        std::ranges::stable_sort(leaders, std::ranges::greater{},
                                 [](const Shared<MasterData>& leader) { return leader->sortId(); });
        for (const Shared<MasterData>& leader : leaders) {
            add(leader->id());
        }
        m_title->SetTextById(1000801);
        break;
    }
    case DefenderSetType::pet: {
        std::vector<Shared<PetData>> pets;
        const auto keys = DBConfig::Pets::GetKeys();
        // The keys are walked from last to first, so pets that tie in both sorts below stand in
        // reverse table order.
        for (int32_t i = static_cast<int32_t>(keys.Count()) - 1; i >= 0; --i) {
            Shared<PetData> pet = NetPet::sharedInstance().GetPet(keys[i]);
            // Checking the table row here allows the sorts below and ShowRow to read it without a
            // further check.
            if (pet && pet->cfg() && pet->cfg()->PvpType == 1) {
                pets.push_back(std::move(pet));
            }
        }
        std::ranges::stable_sort(pets, std::ranges::greater{},
                                 [](const Shared<PetData>& pet) { return pet->cfg()->Quality; });
        // The sort is stable and runs last, so being active outweighs quality, and quality orders
        // each half. Active pets of quality 2 and 4 and an inactive one of quality 5 come out as
        // 4, 2, 5.
        std::ranges::stable_sort(pets, std::ranges::greater{},
                                 [](const Shared<PetData>& pet) { return pet->isActive(); });
        for (const Shared<PetData>& pet : pets) {
            add(pet->id());
        }
        m_title->SetTextById(1000803);
        break;
    }
    case DefenderSetType::surport:
        // Supports come from the group of the current season. If the season has no table row, the
        // list stays empty and only the title is set.
        if (const Row<DBConfig::Arena> season = DBConfig::Arena::Get(NetArena::sharedInstance().currentSeason())) {
            for (const Row<DBConfig::ArenaSupport> support :
                 DBConfig::ArenaSupport::GetWithGroup(season->SeasonSupport)) {
                add(support->id);
            }
        }
        m_title->SetTextById(1000804);
        break;
    // All three partner places share one list. It holds partners that are not hidden, are marked
    // for this mode and have player data; those standing in another place are listed too and
    // marked in their rows.
    default:
        for (const int32_t id : DBConfig::PartnerMain::GetKeys()) {
            const Row<DBConfig::PartnerMain> row = DBConfig::PartnerMain::Get(id);
            if (row && row->IfHide == 0 && row->PvpType == 1 && roles.GetPartnerData(id)) {
                add(id);
            }
        }
        m_title->SetTextById(1000802);
        break;
    }
}

bool ArenaSelectDefenderWindow::StandsElsewhere(int32_t partnerId) const
{
    const Shared<Msg::ArenaDefendInfo>& info = NetArena::sharedInstance().defendInfo();
    if (!info) {
        return false;
    }
    for (const DefenderSetType other :
         {DefenderSetType::partner_1, DefenderSetType::partner_2, DefenderSetType::partner_3}) {
        // The place being filled is skipped, and 0 never matches. If partner 7 stands in the first
        // place, this is true for 7 while the second is filled and false while the first is.
        if (other != m_defenderType && PartnerOf(*info, other) == partnerId && partnerId != 0) {
            return true;
        }
    }
    return false;
}

void ArenaSelectDefenderWindow::ShowRow(int32_t index, Ref<Transform> row)
{
    const Shared<DefenderData> data = m_defenderList[index];
    // The optional parts are hidden first, so that nothing remains from an earlier use of the row;
    // each case below shows only what it needs.
    for (const std::string_view child : {"tag", "skill_bg", "hide", "lock", "quality"}) {
        UIExtension::ShowChild(row, child, false);
    }
    const Ref<Toggle> toggle = row->GetComponent<Toggle>();
    // The old listener goes before the toggle changes, so resetting the row cannot run it with the
    // data of another candidate.
    toggle->onValueChanged.RemoveAll(toggle);
    toggle->SetOnSilently(false);
    const Shared<Msg::ArenaDefendInfo>& info = NetArena::sharedInstance().defendInfo();
    // Without a line-up the row gets neither a picture nor a listener.
    if (!info) {
        return;
    }
    const Ref<Image> icon = UINodes::ComponentAt<Image>(row, "icon");
    bool current = false;
    NetRole& roles = NetRole::sharedInstance();
    switch (m_defenderType) {
    case DefenderSetType::master:
        if (const Shared<MasterData> leader = roles.GetMaster(data->id)) {
            if (leader->roleCfg()) {
                CommonUtils::SetSpriteByConfigPath(icon, leader->roleCfg()->HeadIcon);
            }
            UIExtension::ShowChild(row, "lock", !leader->IsUnlock());
        }
        current = data->id == info->m_roleLeader;
        break;
    case DefenderSetType::pet:
        if (const Shared<PetData> pet = NetPet::sharedInstance().GetPet(data->id)) {
            UIExtension::ShowChild(row, "quality", true);
            UIExtension::ShowChild(row, "tag", true);
            // The sprite name is built from the pet's quality, so quality 4 looks up "effect_4".
            UISprites::SetSprite(UINodes::ComponentAt<Image>(row, "quality"), UISprites::kPetAtlas,
                                 StringUtils::Format("effect_{0}", pet->cfg()->Quality));
            UISprites::SetSprite(UINodes::ComponentAt<Image>(row, "tag"), UISprites::kPetAtlas,
                                 StringUtils::Format("pet_tag_{0}", pet->cfg()->Tag));
            CommonUtils::SetSpriteByConfigPath(icon, pet->cfg()->ShowRes);
            UIExtension::ShowChild(row, "lock", !pet->isActive());
        }
        current = data->id == info->m_pet;
        break;
    case DefenderSetType::surport:
        if (const Row<DBConfig::ArenaSupport> support = DBConfig::ArenaSupport::Get(data->id)) {
            CommonUtils::SetSpriteByConfigPath(icon, support->Icon);
            // A support opens once the number of fights reaches its threshold: with a threshold of
            // 10, 9 fights leave it locked and 10 open it. ShowDetails uses the same comparison.
            UIExtension::ShowChild(row, "lock", NetArena::sharedInstance().fightCount() < support->Unlock);
        }
        current = data->id == info->m_support;
        break;
    default:
        if (const Shared<PartnerData> partner = roles.GetPartnerData(data->id)) {
            if (partner->roleCfg()) {
                CommonUtils::SetSpriteByConfigPath(icon, partner->roleCfg()->HeadIcon);
            }
            UIExtension::ShowChild(row, "lock", !partner->IsUnlocked());
            // The skill is looked up at level 1 by the partner's first skill. Without a row for
            // it, the whole skill part stays hidden.
            const Row<DBConfig::Skill> skill = DBConfig::Skill::GetSkillByGroupAndLevel(partner->skillId1(), 1);
            UIExtension::ShowChild(row, "skill_bg", skill != nullptr);
            if (skill) {
                CommonUtils::SetSpriteByConfigPath(UINodes::ComponentAt<Image>(row, "skill_bg/skill_icon"),
                                                   skill->Icon);
                UIExtension::ShowChild(row, "skill_bg/skillTag", !skill->IconTag.empty());
                if (!skill->IconTag.empty()) {
                    CommonUtils::SetSpriteByConfigPath(UINodes::ComponentAt<Image>(row, "skill_bg/skillTag"),
                                                       skill->IconTag);
                }
            }
        }
        current = data->id == PartnerOf(*info, m_defenderType);
        if (StandsElsewhere(data->id)) {
            UIExtension::ShowChild(row, "hide", true);
            // A partner standing in another place is never preselected, even if the line-up also
            // names it here.
            current = false;
        }
        break;
    }
    if (current) {
        // Done silently, since the details are shown further down; the toggle is remembered so
        // that Build can switch it again.
        toggle->SetOnSilently(true);
        m_defultToggle = toggle;
    }
    toggle->onValueChanged.Add(toggle, [this, data, toggle](bool on) {
        // A partner who stands in another place cannot be chosen here; nothing is chosen without the line-up.
        if (on && (!NetArena::sharedInstance().defendInfo() || data->defenderType != m_defenderType ||
                   (IsPartner(m_defenderType) && StandsElsewhere(data->id)))) {
            // Undone silently, so that the refusal does not run this listener again. The details
            // shown before stay as they are.
            toggle->SetOnSilently(false);
            return;
        }
        if (on) {
            ShowDetails(data);
        }
    });
    // The toggle was switched on before its listener was added, so the details have to be shown
    // directly.
    if (toggle->isOn()) {
        row->sceneObject()->SetActive(false);
        row->sceneObject()->SetActive(true);
        ShowDetails(data);
    }
}

void ArenaSelectDefenderWindow::ShowUnlocked(std::string_view icon, int32_t name, int32_t desc)
{
    m_detailsUnlock->SetActive(true);
    CommonUtils::SetSpriteByConfigPath(m_selectIcon, icon);
    m_selectName->SetTextById(name);
    m_selectDesc->SetTextById(desc);
    // This mark is what allows Save to go through. The selection must already be set, as
    // ShowDetails does before it calls this.
    m_selectData->isUnlock = true;
}

void ArenaSelectDefenderWindow::ShowLocked(std::string_view reason)
{
    // The selection is not marked here, so confirming a locked candidate sends nothing.
    m_detailslock->SetActive(true);
    m_detailslockInfo->SetText(reason);
}

void ArenaSelectDefenderWindow::ShowDetails(const Shared<DefenderData>& data)
{
    m_selectData = data;
    // Both panels are hidden before the candidate is looked up. If its data or table row is
    // missing, neither shows and the candidate is not marked as usable.
    m_detailsUnlock->SetActive(false);
    m_detailslock->SetActive(false);
    NetRole& roles = NetRole::sharedInstance();
    switch (data->defenderType) {
    case DefenderSetType::master: {
        const Shared<MasterData> leader = roles.GetMaster(data->id);
        if (!leader || !leader->roleCfg() || !leader->leaderCfg()) {
            return;
        }
        if (leader->IsUnlock()) {
            ShowUnlocked(leader->roleCfg()->HeadIcon, leader->roleCfg()->Name, leader->leaderCfg()->LeaderDec);
        } else {
            // A locked leader shows a text from its own table row as the reason, as a locked
            // partner does; a pet has one fixed text for all.
            ShowLocked(DBConfig::Language::GetString(leader->leaderCfg()->Dec));
        }
        return;
    }
    case DefenderSetType::pet: {
        const Shared<PetData> pet = NetPet::sharedInstance().GetPet(data->id);
        if (!pet || !pet->cfg()) {
            return;
        }
        if (pet->isActive()) {
            ShowUnlocked(pet->cfg()->ShowRes, pet->cfg()->Name, pet->cfg()->Des);
        } else {
            ShowLocked(DBConfig::Language::GetString(kTextPetNotOwned));
        }
        return;
    }
    case DefenderSetType::surport: {
        const Row<DBConfig::ArenaSupport> support = DBConfig::ArenaSupport::Get(data->id);
        if (!support) {
            return;
        }
        if (NetArena::sharedInstance().fightCount() < support->Unlock) {
            // The threshold itself is put into the text, so the player sees the number of fights
            // needed.
            ShowLocked(DBConfig::Language::GetStringFormat(kTextSupportLocked, support->Unlock));
        } else {
            ShowUnlocked(support->Icon, support->Name, support->Des);
        }
        return;
    }
    default: {
        const Shared<PartnerData> partner = roles.GetPartnerData(data->id);
        if (!partner || !partner->partnerMainCfg() || !partner->roleCfg()) {
            return;
        }
        if (!partner->IsUnlocked()) {
            ShowLocked(DBConfig::Language::GetString(partner->partnerMainCfg()->Dec));
        } else {
            ShowUnlocked(partner->roleCfg()->HeadIcon, partner->roleCfg()->Name, partner->partnerMainCfg()->PartnerDes);
        }
        return;
    }
    }
}

void ArenaSelectDefenderWindow::Save()
{
    // With nothing chosen, or only a locked candidate, no request is sent; the window still
    // closes, because the confirm handler closes it in any case.
    if (!m_selectData || !m_selectData->isUnlock) {
        return;
    }
    // The change is made on a copy, so the shared line-up keeps its values here. Copying the
    // current one first carries the other five places along in the request; without it they would
    // go out with the message's initial values.
    auto info = MakeShared<Msg::ArenaDefendInfo>();
    if (const Shared<Msg::ArenaDefendInfo>& current = NetArena::sharedInstance().defendInfo()) {
        *info = *current;
    }
    const int32_t id = m_selectData->id;
    // Exactly one place is overwritten, chosen by the type stored with the candidate.
    switch (m_selectData->defenderType) {
    case DefenderSetType::master:
        info->m_roleLeader = id;
        break;
    case DefenderSetType::partner_1:
        info->m_rolePartner1 = id;
        break;
    case DefenderSetType::partner_2:
        info->m_rolePartner2 = id;
        break;
    case DefenderSetType::partner_3:
        info->m_rolePartner3 = id;
        break;
    case DefenderSetType::pet:
        info->m_pet = id;
        break;
    case DefenderSetType::surport:
        info->m_support = id;
        break;
    }
    NetArena::sharedInstance().ReqArenaDefendInfoSet(info);
}

// -- The pages that only lead back -----------------------------------------------------------------------------------

ENGINE_REGISTER(ArenaSelectBackWindow) {}

// These windows register no fields of their own.
ENGINE_REGISTER(ArenaSelectMasterWindow) {}
ENGINE_REGISTER(ArenaSelectPartnerWindow) {}
ENGINE_REGISTER(ArenaSelectSurportWindow) {}

} // namespace TansyGame
