/*
 * Runs the partner screens: the main window with its list and growth pages, the skill review, the
 * break-through notice and the bonds. NetRole supplies the partner data and the tables the texts
 * and pictures. Selecting a partner sets the current id, which the fight button uses later, and
 * swaps the model on the stage. Level and star signals play an effect and show the growth page
 * again, while a bond signal rebuilds the sorted bond list. Loaded models are cached for as long
 * as the main window is open and released when it closes.
 */
#include "game/ui/growth/PartnerWindows.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/growth/PartnerTrammalData.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointSystem.h"
#include "game/signals/PartnerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Role.h"
#include "game/tables/combat/Skill.h"
#include "game/tables/growth/PartnerLevel.h"
#include "game/tables/growth/PartnerMain.h"
#include "game/tables/growth/PartnerTrammels.h"
#include "game/ui/UI.h"
#include "game/ui/framework/UIEffects.h"
#include "game/ui/widgets/growth/CollectionWidgets.h"
#include "game/ui/widgets/growth/PartnerWidgets.h"
#include "kit/core/presentation/PrefabLoader.h"
#include "objects/vfx/GOU_VFXPlayer.h"

#include <algorithm>

namespace TansyGame {

namespace {

constexpr std::string_view kPartnerLevelUpVfx = "UI/up6_role_lvup";
constexpr std::string_view kStarUpVfx = "UI/up2_role_break";
// Skill sets are counted from 0, so 1 means the second pair.
constexpr int32_t kSecondSkillSet = 1;
constexpr int32_t kTextFirstPair = 1000582;
constexpr int32_t kTextSecondPair = 1000583;
constexpr int32_t kTextFirstPairLock = 1000584;
constexpr int32_t kTextSecondPairLock = 1000585;

/// One half of the skill review, from the skill group's first level.
bool FillSkill(int32_t group, Ref<Image> icon, Ref<Image> upIcon, Ref<UIText> name, Ref<UIText> desc)
{
    // The level is fixed at 1, so the text does not follow the level the partner's skill has
    // reached. Without a row the function returns before it touches any widget.
    const Row<DBConfig::Skill> skill = DBConfig::Skill::GetSkillByGroupAndLevel(group, 1);
    if (!skill) {
        return false;
    }
    name->SetText(DBConfig::Language::GetString(skill->Name));
    desc->SetText(DBConfig::Language::GetString(skill->Des));
    CommonUtils::SetSpriteByConfigPath(icon, skill->Icon);
    // The tag picture is optional: its node is hidden when the row names none, and shown again for
    // the next skill that has one, since the same widgets are reused.
    upIcon->sceneObject()->SetActive(!skill->IconTag.empty());
    if (!skill->IconTag.empty()) {
        CommonUtils::SetSpriteByConfigPath(upIcon, skill->IconTag);
    }
    return true;
}

} // namespace

// -- The partner window ----------------------------------------------------------------------------------------------

ENGINE_REGISTER(PartnerWindow)
{
    ENGINE_FIELDS(m_role_body, m_role_name_text, m_role_lv_text, m_main_page, m_grow_page, m_back_to_main_page_Btn,
                  m_role_show_root, m_fight_Btn, m_trammal_Btn, m_level_vfx_node, m_star_vfx_node);
}

void PartnerWindow::OnAwake()
{
    UIWindow::OnAwake();
    // The main page reports back through two callbacks: one for a selection, which fills this
    // window, and one for a request to grow a partner, which switches the page.
    m_main_page->Init({this, &PartnerWindow::OnPartnerSelected},
                      [this](const Shared<PartnerData>& data, int32_t menuType) {
                          if (data) {
                              ShowGrowPage(data->id(), menuType);
                          }
                      });
    m_grow_page->Init();
    UIExtension::OnClickSet(m_back_to_main_page_Btn, {this, &PartnerWindow::ShowMainPage});
    // The id is read at the moment of the click, so one handler set at awake serves whichever
    // partner was selected last.
    UIExtension::OnClickSet(m_fight_Btn, [this] {
        CommonUtils::GetWindowManager()->Open(WindowIDsStatic::PartnerFightWindow(), m_curPartnerId);
    });
    UIExtension::OnClickSet(m_trammal_Btn,
                            [] { CommonUtils::GetWindowManager()->Open(WindowIDsStatic::PartnerTrammalWindow()); });
}

void PartnerWindow::OnAfterOpen()
{
    UIWindow::OnAfterOpen();
    WhileOpen(Sig().Partner.PartnerLevelUp.Subscribe(this, &PartnerWindow::OnPartnerLevelUp));
    WhileOpen(Sig().Partner.PartnerStarUp.Subscribe(this, &PartnerWindow::OnPartnerStarUp));
    // Each opening starts on the main page, even if the window was closed on the growth page.
    ShowMainPage();
}

void PartnerWindow::OnAfterClose()
{
    UIWindow::OnAfterClose();
    RemoveVfx();
    ReleaseAllAsset();
}

// Repeats the clean-up of OnAfterClose for a window disposed of without it. Running both does no
// harm: the first pass leaves the effect id at 0 and the cache empty, so the second finds nothing
// to do.
void PartnerWindow::OnDispose()
{
    UIWindow::OnDispose();
    RemoveVfx();
    ReleaseAllAsset();
}

void PartnerWindow::ShowGrowPage(int32_t partnerId, int32_t menuType)
{
    m_main_page->Hide();
    // Only kLevelTab opens the level tab; any other menu type falls back to the star tab.
    m_grow_page->Show(partnerId, menuType == PartnerGrowPageComponent::kLevelTab ? PartnerGrowPageComponent::kLevelTab
                                                                                 : PartnerGrowPageComponent::kStarTab);
    m_back_to_main_page_Btn->sceneObject()->SetActive(true);
}

void PartnerWindow::ShowMainPage()
{
    m_main_page->Show();
    m_grow_page->Hide();
    m_back_to_main_page_Btn->sceneObject()->SetActive(false);
}

void PartnerWindow::OnPartnerSelected(const Shared<PartnerData>& data)
{
    // Set first, because the red point binding at the end looks the partner up by this id.
    m_curPartnerId = data->id();
    const Row<DBConfig::Role> role = data->roleCfg();
    m_role_name_text->SetText(DBConfig::Language::GetString(role->Name));
    if (!role->FullroleTexture.empty()) {
        UISprites::SetTexture(m_role_body, role->FullroleTexture);
    }
    m_role_lv_text->SetText(std::to_string(data->level()));
    // The old model is hidden before the new one is shown. If both are the same cached object, as
    // when a partner is selected twice, the reverse order would leave the stage empty. The hidden
    // model stays loaded for a quick return.
    if (m_curShow) {
        m_curShow->SetActive(false);
    }
    if (const Ref<SceneObject> model = TryGetRoleModel(role->RoleShowRes)) {
        model->SetActive(true);
        m_curShow = model;
    }
    m_fight_Btn->sceneObject()->SetActive(data->IsUnlocked());
    // Bound again on each selection, since the condition carries the data of one partner.
    RedPointSystem::sharedInstance().BindRedPointPara(
        m_fight_Btn->transform(), CondType::PartnerChallenge,
        SValue::Ctor(NetRole::sharedInstance().GetPartnerData(m_curPartnerId)));
}

void PartnerWindow::OnPartnerLevelUp(int32_t id)
{
    ShowVfx(kPartnerLevelUpVfx, m_level_vfx_node);
    // The level text belongs to the window and is otherwise written only on selection, so it has
    // to be updated here; ShowGrowPage does not set it.
    if (const Shared<PartnerData> data = NetRole::sharedInstance().GetPartnerData(id)) {
        m_role_lv_text->SetText(std::to_string(data->level()));
    }
    // A break-through, unlike a plain level, tells the player what it has opened.
    const bool brokeThrough = m_grow_page && m_grow_page->showBreakVfx();
    // The break-through flag has to be read before this call, because it belongs to the growth
    // page that is now shown anew. The notice opens last, once the page behind it has been
    // switched.
    ShowGrowPage(id, PartnerGrowPageComponent::kLevelTab);
    if (brokeThrough) {
        CommonUtils::GetWindowManager()->Open(WindowIDsStatic::PartnerBreakSuccessWindow(), id);
    }
}

void PartnerWindow::OnPartnerStarUp(int32_t id)
{
    ShowVfx(kStarUpVfx, m_star_vfx_node);
    ShowGrowPage(id, PartnerGrowPageComponent::kStarTab);
}

// Returns the model for a path from the cache, or loads, places and caches it. The result of a
// first load is inactive, and the caller turns it on. An empty path or a failed load gives null
// and is not cached, so a failed path is tried again next time.
Ref<SceneObject> PartnerWindow::TryGetRoleModel(std::string_view path)
{
    if (path.empty()) {
        return nullptr;
    }
    if (const auto cached = m_roleCache.find(path); cached != m_roleCache.end()) {
        return cached->second;
    }
    const OrvenKit::ResHolder model = OrvenKit::PrefabLoader::LoadModelFromFile(
        path, AssetLoadOption::InstantiatePrefab, AssetLoadFlag::StrongReferences, 0);
    if (!model) {
        return nullptr;
    }
    const Ref<Transform> placed = model.transform();
    // Parented without keeping the world position, then reset in local space, so each model stands
    // exactly at the show root whatever placement its prefab carries.
    placed->SetParent(m_role_show_root, Engine::KeepWorld::No);
    placed->SetLocalPosition({});
    placed->SetLocalRotation(Engine::Quaternion::Identity());
    placed->SetLocalScale({1, 1, 1});
    model.go->SetActive(false);
    // The key is an own copy of the path, since the cache outlives the view passed in.
    m_roleCache.emplace(std::string(path), model.go);
    return model.go;
}

// Unloads all cached models, the visible one included, and so must be followed by clearing both
// the map and m_curShow; otherwise the next selection would work on a released object. The map is
// emptied after the loop, not during it.
void PartnerWindow::ReleaseAllAsset()
{
    for (auto& [path, model] : m_roleCache) {
        Ref<SceneObject> held = model;
        OrvenKit::PrefabLoader::Unload(held);
    }
    m_roleCache.clear();
    // The shown model was one of them.
    m_curShow = nullptr;
}

void PartnerWindow::ShowVfx(std::string_view path, Ref<Transform> parent)
{
    // Only one effect is tracked at a time. The former must be stopped before its id is
    // overwritten, or nothing could stop it any more.
    RemoveVfx();
    m_effectId = PlayUIEffect(vfxPlayer(), path, parent);
}

void PartnerWindow::RemoveVfx()
{
    // Ids below 1 stand for no effect. Resetting to 0 afterwards makes a second call do nothing.
    if (m_effectId >= 1) {
        vfxPlayer()->Stop(m_effectId);
    }
    m_effectId = 0;
}

// -- The skill review ------------------------------------------------------------------------------------------------

ENGINE_REGISTER(PartnerSkillReviewWindow)
{
    ENGINE_FIELDS(m_title, m_close_btn, m_normal_node, m_super_node, m_normal_skill_icon, m_normal_skill_up_icon,
                  m_normal_skill_name, m_normal_skill_desc, m_super_skill_icon, m_super_skill_up_icon,
                  m_super_skill_name, m_super_skill_desc, m_super_lock_node, m_super_lock_info);
}

void PartnerSkillReviewWindow::OnAwake()
{
    UIWindow::OnAwake();
}

void PartnerSkillReviewWindow::OnAfterOpen()
{
    UIWindow::OnAfterOpen();
    // The argument is a list of exactly two numbers, the partner's id and the skill set: {7, 1}
    // shows the second pair of partner 7. A list of another length leaves the window unfilled.
    const auto args = GetArg<OrvenKit::List<int32_t>>(0);
    if (args.Count() != 2) {
        return;
    }
    const int32_t partnerId = args[0];
    const int32_t skillSet = args[1];
    m_title->SetTextById(skillSet == 0 ? kTextFirstPair : kTextSecondPair);
    m_super_lock_info->SetTextById(skillSet == 0 ? kTextFirstPairLock : kTextSecondPairLock);
    const Shared<PartnerData> data = NetRole::sharedInstance().GetPartnerData(partnerId);
    if (!data) {
        return;
    }
    const Row<DBConfig::PartnerMain> main = data->partnerMainCfg();
    const bool second = skillSet == kSecondSkillSet;
    // Each set has two groups in the table: the show group fills the super half and the base group
    // the normal half.
    const int32_t showGroup = second ? main->ShowSkill2 : main->ShowSkill1;
    const int32_t baseGroup = second ? main->BaseSkill2 : main->BaseSkill1;
    FillSkill(showGroup, m_super_skill_icon, m_super_skill_up_icon, m_super_skill_name, m_super_skill_desc);
    FillSkill(baseGroup, m_normal_skill_icon, m_normal_skill_up_icon, m_normal_skill_name, m_normal_skill_desc);
    m_super_node->SetActive(true);
    const bool unlocked = data->IsUnlocked();
    // A locked partner shows the super half alone, without the lock note. An unlocked one shows
    // both halves, and the note only if the groups differ: base 11 with show 12 has it, 12 with 12
    // does not.
    m_normal_node->SetActive(unlocked);
    m_super_lock_node->SetActive(unlocked && baseGroup != showGroup);
}

// -- The break-through -----------------------------------------------------------------------------------------------

ENGINE_REGISTER(PartnerBreakSuccessWindow)
{
    ENGINE_FIELDS(m_tips_1_text);
}

void PartnerBreakSuccessWindow::OnAfterOpen()
{
    UIWindow::OnAfterOpen();
    const int32_t partnerId = GetArg<int32_t>(0);
    const Shared<PartnerData> data = NetRole::sharedInstance().GetPartnerData(partnerId);
    if (!data) {
        return;
    }
    // The text is stored on the level that was left, and the partner already has the new one: at
    // level 21 the row of level 20 is read. Without a row the text stays as it is.
    if (const Row<DBConfig::PartnerLevel> row =
            DBConfig::PartnerLevel::GetByPartnerLevel(partnerId, data->level() - 1)) {
        m_tips_1_text->SetText(DBConfig::Language::GetString(row->Dec));
    }
}

// -- The bonds -------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(PartnerTrammalWindow)
{
    ENGINE_FIELDS(m_list);
}

void PartnerTrammalWindow::OnAwake()
{
    UIWindow::OnAwake();
}

void PartnerTrammalWindow::OnAfterOpen()
{
    UIWindow::OnAfterOpen();
    // The bond's id is ignored and the whole list rebuilt, because a level gained can also change
    // the order.
    WhileOpen(Sig().Partner.PartnerTrammalLevelUp.Subscribe(this, [this](int32_t) { ShowUI(); }));
    ShowUI();
}

void PartnerTrammalWindow::OnAfterClose()
{
    UIWindow::OnAfterClose();
}

void PartnerTrammalWindow::OnDispose()
{
    UIWindow::OnDispose();
}

// Collects one bond per group, ranks them in a separate vector and writes the order back to
// m_trammals, which the list cells read.
void PartnerTrammalWindow::ShowUI()
{
    m_trammals.clear();
    NetRole& roles = NetRole::sharedInstance();
    for (const int32_t group : DBConfig::PartnerTrammels::GetAllGroup()) {
        m_trammals.push_back(roles.GetTrammalData(group));
    }
    // The checks are asked once each, before the sort.
    struct Ranked {
        bool levelUp;
        bool active;
        int32_t level;
        Shared<PartnerTrammalData> data;
    };
    std::vector<Ranked> ranked;
    for (const Shared<PartnerTrammalData>& data : m_trammals) {
        ranked.push_back({data->CheckLevelUp(), data->CheckActive(), data->level(), data});
    }
    // The flags are negated because false sorts before true, and the level so that higher comes
    // first. Bonds ready to level up lead, then active ones, then by level: an active level 5, a
    // ready inactive level 0 and an active level 7 come out as 0, 7, 5. Ties keep the table's
    // group order, as the sort is stable.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return std::tuple(!a.levelUp, !a.active, -a.level) < std::tuple(!b.levelUp, !b.active, -b.level);
    });
    // Both lists have the same length, one entry per bond, so each place is overwritten exactly
    // once.
    for (size_t i = 0; i < ranked.size(); ++i) {
        m_trammals[i] = ranked[i].data;
    }
    // The cells read the member and not the local ranking, so the callback stays valid after this
    // method returns.
    m_list->SetListData(static_cast<int32_t>(m_trammals.size()), [this](int32_t index, Ref<Transform> node) {
        if (const Ref<TrammalGroupComponent> row = node->GetComponent<TrammalGroupComponent>()) {
            row->ShowUI(m_trammals.at(static_cast<size_t>(index)));
        }
    });
}

} // namespace TansyGame
