/*
 * Fills the battle window's panels from the running battle: the item buttons, the leader's skills,
 * the weapons, the damage summary, the beginner's guides and the debug tools. The leader's skills
 * and the summary are first copied into members, which the list callbacks then read by index, so
 * those members must change only together with their lists. The guides run in order, from ShowGuid
 * through OnClickGuidBtn to LevelUp_slot, and remember in the local preferences, for each user,
 * which are done. Whatever stops the battle here has a partner that lets it go on: Hold with
 * Release, and Pause with Resume.
 */
#include "engine/core/Service.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "engine/ui/controls/Slider.h"
#include "game/battle/session/AdItem.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetRole.h"
#include "game/features/lobby/NetGM.h"
#include "game/features/player/CommonUtilsAdverts.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/net/NetShell.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/BattlefieldItem.h"
#include "game/tables/economy/Privileges.h"
#include "game/tables/system/Global.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleCells.h"
#include "game/ui/battle/BattleHudWidgets.h"
#include "game/ui/battle/BattleWindow.h"
#include "game/ui/widgets/UIValues.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillAdapter.h"
#include "kit/core/locale/LocalPrefs.h"

#include <algorithm>

namespace TansyGame {

using namespace BattleCells;

namespace {

// Filled with the user's id, so that each account on a device has its own guides: user 42 gets
// player_controll_guid_42.
constexpr std::string_view kControlGuideKey = "player_controll_guid_{0}";
constexpr std::string_view kExpGuideKey = "player_exp_guid_{0}";

// A key that was never written reads as 0, so a new user's guides count as not done.
bool Done(const std::string& key)
{
    return OrvenKit::LocalPrefs::GetInt(key, 0) == 1;
}

// Without a user id the keys end in 0 instead of in nothing.
std::string UserId()
{
    const std::string user = NetShell::current().userId();
    return user.empty() ? "0" : user;
}

} // namespace

std::string BattleWindow::GetControllGuidKey()
{
    return StringUtils::Format(kControlGuideKey, UserId());
}

std::string BattleWindow::GetExpGuidKey()
{
    return StringUtils::Format(kExpGuideKey, UserId());
}

// Reuses the children that the root already has, clones more when they run out and hides those
// left over. With 2 children and 3 items the third is cloned; with 3 children and 1 item the last
// two are hidden.
void BattleWindow::ShowBattleItems()
{
    // Counted before the loop, because cloning adds children.
    const int32_t present = m_battleItemRoot->childCount();
    int32_t n = 0;
    const Ref<BattleScene> scene = battleScene();
    const List<Shared<AdItem>> items = scene ? scene->adItems() : List<Shared<AdItem>>{};
    // Read once and copied into the tick handler, so the advert mark follows what held when the
    // panel was filled.
    const bool skipsAdverts = CommonUtils::IsVIP();
    const bool lent = NetPlayer::valid() && NetPlayer::sharedInstance().playerData().GetMonthlyEffectByType(
                                                MonthCardAddEffect::BattleItemVip) > 0;
    for (const Shared<AdItem>& item : items) {
        if (!item || !item->isShow()) {
            continue;
        }
        const Ref<Transform> slot =
            n < present ? m_battleItemRoot->child(n) : m_battleItemNode->CloneUnder(m_battleItemRoot)->transform();
        if (!slot) {
            continue;
        }
        slot->sceneObject()->SetActive(true);
        Show(slot, "mask", false);
        Show(slot, "ad", !skipsAdverts);
        if (const Row<DBConfig::BattlefieldItem> row = DBConfig::BattlefieldItem::Get(item->id())) {
            SetConfigSprite(ImageOf(slot, "icon"), row->MarkRes);
        }
        SetConfigSprite(ImageOf(slot, "bg"), lent ? "BattleWindow/battle_153" : "BattleWindow/battle_154");
        SetText(slot, "count", StringUtils::Format("×{0}", item->leftCount()));
        if (const Ref<Transform> bg = Part(slot, "bg")) {
            if (const Ref<Button> button = bg->GetComponent<Button>()) {
                // The button holds the item weakly, so it does not keep the item alive, and a
                // click after the item has gone does nothing.
                const Weak<AdItem> weak = item;
                UIExtension::OnClickSet(button, [weak] {
                    if (const Shared<AdItem> used = weak.Lock()) {
                        used->Use();
                    }
                });
            }
        }
        // The handlers below sit on the item's own signals and run when it raises them, so they
        // take a plain pointer; a shared one would make the item keep itself alive.
        const AdItem* raw = item.get();
        WhileOpen(item->onUseSuccess.Subscribe(
            Delegate<>([slot, raw] { SetText(slot, "count", StringUtils::Format("×{0}", raw->leftCount())); })));
        WhileOpen(item->onHide.Subscribe(Delegate<>([slot] {
            if (slot) {
                slot->sceneObject()->SetActive(false);
            }
        })));
        WhileOpen(item->onTick.Subscribe(Delegate<>([slot, raw, skipsAdverts] {
            if (!slot) {
                return;
            }
            // The tick also hides an item that has stopped being shown, whether or not onHide was
            // raised.
            if (!raw->isShow()) {
                if (slot->sceneObject()->activeSelf()) {
                    slot->sceneObject()->SetActive(false);
                }
                return;
            }
            if (raw->cdTime() <= 0) {
                Show(slot, "mask", false);
                Show(slot, "ad", !skipsAdverts);
            } else {
                // While the item cools down the mask and its number cover the button, and the
                // advert mark gives way to them.
                Show(slot, "mask", true);
                Show(slot, "ad", false);
                // The fraction is cut off: 3.9 seconds show as 3, and the last second shows as 0.
                SetText(slot, "mask/cd", std::to_string(static_cast<int32_t>(raw->cdTime())));
            }
        })));
        // Only an item that got a slot is counted, so skipped items leave no gap in the row.
        ++n;
    }
    for (int32_t i = n; i < present; ++i) {
        m_battleItemRoot->child(i)->sceneObject()->SetActive(false);
    }
}

void BattleWindow::ShowMasterSkills()
{
    // Cleared first, so that without a scene, its arguments or a leader the list below is set to
    // no rows.
    m_masterSkills.Clear();
    const Ref<BattleScene> scene = battleScene();
    if (scene && scene->battleArgs() && NetRole::valid()) {
        const int32_t leaderId = scene->battleArgs()->leaderId;
        Shared<MasterData> leader = NetRole::sharedInstance().GetMaster(leaderId);
        if (!leader) {
            // A leader that NetRole does not hold is created for this, so that its skills can
            // still be shown.
            leader = NetRole::CreateMaster(leaderId, false);
        }
        if (leader) {
            m_masterSkills = leader->GetActiveSkills();
        }
    }
    m_master_skill_list->SetListData<BattleMasterSkillComponent>(
        m_masterSkills.Count(),
        [this](int32_t i, BattleMasterSkillComponent& button) { button.SetData(m_masterSkills[i]); });
}

void BattleWindow::SetWeaponList()
{
    const Ref<BattleScene> scene = battleScene();
    if (!m_WeaponSkillList || !scene) {
        return;
    }
    m_WeaponSkillList->sceneObject()->SetActive(scene->battleType() != static_cast<int32_t>(BattleArgs::Type::Arena));
    const std::vector<Row<DBConfig::Equip>> weapons =
        scene->battleArgs() ? scene->battleArgs()->weaponList : std::vector<Row<DBConfig::Equip>>{};
    const auto count = static_cast<int32_t>(weapons.size());
    // A single weapon is not listed, since the list starts at two: 1 gives no buttons, 3 give 3.
    // The callback carries its own copy of the weapons, so no member has to be kept in step with
    // it.
    m_WeaponSkillList->SetListData<BattleWeaponComponent>(
        count >= 2 ? count : 0, [weapons](int32_t i, BattleWeaponComponent& button) { button.SetData(i, weapons[i]); });
}

void BattleWindow::ShowSkillSummary()
{
    const PlayerUnit* hero = player();
    if (hero == nullptr) {
        m_skillSummary->SetListData(0, [](int32_t, Ref<Transform>) {});
        m_skillSummaryNode->SetActive(false);
        return;
    }
    // The rows are copied into a member because the list's callback reads them by index, also
    // after this call has returned.
    List<SkillHurtData>& rows = m_skillSummaryRows;
    rows.Clear();
    rows.AddRange(hero->skillHurtSummary1());
    if (rows.Count() > 1) {
        // Ordered by key and not by hurt, so a skill does not jump about as the damage changes.
        rows.Sort([](const SkillHurtData& a, const SkillHurtData& b) { return a.key < b.key; });
    }
    m_skillSummaryTotal = static_cast<double>(hero->skillTotalHurt());
    m_skillSummary->SetListData(rows.Count(), [this](int32_t i, Ref<Transform> row) {
        const SkillHurtData& data = m_skillSummaryRows[i];
        const double total = m_skillSummaryTotal;
        const Ref<Transform> sliderNode = Part(row, "slider");
        const Ref<Slider> slider = sliderNode ? sliderNode->GetComponent<Slider>() : nullptr;
        // Keeps the division below away from a total of zero before any damage is done.
        if (total < 1) {
            if (slider) {
                slider->SetValue(0);
            }
            SetText(row, "value", "0%");
        } else {
            // A hurt of 50 out of a total of 200 gives 0.25 for the slider; a hurt above the total
            // is held at 1.
            const double share = std::min(data.hurt / total, 1.0);
            if (slider) {
                slider->SetValue(static_cast<float>(share));
            }
            SetText(row, "value", StringUtils::Format("{0:F1}%", share * UIValues::kPercent));
        }
        const std::string_view icon = DBConfig::Global::GetStringValue(StringUtils::Format("HudDamage_{0}", data.key));
        // Without an entry for the key the row keeps the picture it has.
        if (!icon.empty()) {
            SetConfigSprite(ImageOf(row, "icon"), icon);
        }
        if (const Ref<Button> button = row->GetComponent<Button>()) {
            UIExtension::OnClickSet(button, [this] {
                if (const Ref<WindowsManager> manager = CommonUtils::GetWindowManager()) {
                    // Paused only once the manager is found, because Resume comes from the
                    // callback of the window that it opens.
                    if (const Ref<BattleScene> scene = battleScene()) {
                        scene->Pause();
                    }
                    manager->Open(WindowIDsStatic::SkillSummaryWindow(),
                                  Delegate<>(this, [this] { OnCloseSkillSummaryWindow(); }));
                }
            });
        }
    });
    m_skillSummaryNode->SetActive(rows.Count() > 0);
}

void BattleWindow::OnCloseSkillSummaryWindow()
{
    if (const Ref<BattleScene> scene = battleScene()) {
        scene->Resume();
    }
}

void BattleWindow::ShowGuid()
{
    const Ref<BattleScene> scene = battleScene();
    // A missing scene or missing arguments count as guided too, so the guides can show before the
    // battle is there.
    const bool guided = !scene || !scene->battleArgs() || scene->battleArgs()->mapId == kGuidedMap;
    if (!guided) {
        m_controllGuid->SetActive(false);
        m_expGuid->SetActive(false);
        return;
    }
    const bool control = !Done(GetControllGuidKey());
    m_controllGuid->SetActive(control);
    if (control) {
        // One guide at a time: the experience guide waits until OnClickGuidBtn ends this one.
        m_expGuid->SetActive(false);
        // The battle starts later than this window: a pause alone would end with the start.
        if (scene) {
            scene->Hold();
        }
        return;
    }
    m_expGuid->SetActive(!Done(GetExpGuidKey()));
}

void BattleWindow::OnClickGuidBtn()
{
    m_controllGuid->SetActive(false);
    // Written before the battle goes on, so the guide does not come back if the player leaves
    // midway.
    OrvenKit::LocalPrefs::SetInt(GetControllGuidKey(), 1);
    m_expGuid->SetActive(!Done(GetExpGuidKey()));
    if (const Ref<BattleScene> scene = battleScene()) {
        // Ends the Hold that ShowGuid placed on the battle.
        scene->Release();
        scene->PostLevelGAStar(BattleScene::LevelType::Start, 1);
    }
}

// Must run before the first level-up, since LevelUp_slot writes under the key kept here. It also
// makes room for the entry ahead of that write, which falls in the middle of a fight.
void BattleWindow::PrepareExpGuide()
{
    m_expGuideKey = GetExpGuidKey();
    if (!Done(m_expGuideKey)) {
        Engine::Service<Engine::Preferences>().MakeRoom(m_expGuideKey, 0);
    }
}

void BattleWindow::LevelUp_slot()
{
    // The first level-up ends the guide; the window hears the others until it closes.
    if (m_levelUpHeard) {
        return;
    }
    m_expGuid->SetActive(false);
    // Marked as done at the first level-up whether or not the guide was on the screen.
    OrvenKit::LocalPrefs::SetInt(m_expGuideKey, 1);
    m_levelUpHeard = true;
}

void BattleWindow::InitEditorNode()
{
    const bool debug = NetGM::sharedInstance().GmLevel() >= 1;
    if (debug) {
        m_monster_left_node->SetActive(true);
        m_clear_skill_cd_btn->sceneObject()->SetActive(true);
        UIExtension::OnClickSet(m_clear_skill_cd_btn, [] {
            // The hero is looked up at each click, as there may be none at the time.
            if (const PlayerUnit* hero = player()) {
                for (const Shared<SkillAdapter>& skill : hero->GetAllActiveSkills()) {
                    skill->RestCd();
                }
            }
        });
        UIExtension::OnClickSet(m_gmNode, {this, &BattleWindow::OnClickGM});
        const Ref<WindowID> tools = WindowIDsStatic::BattleGmWindow();
        // The editor node makes way while the tools window is open and returns when it closes.
        // ForgetTheTools takes back both subscriptions and must name the same events and methods.
        windowsManager()->SubscribeToWindowEvent(WindowEvent::OnWillOpen, tools, {this, &BattleWindow::HideEditorNode});
        windowsManager()->SubscribeToWindowEvent(WindowEvent::OnClosed, tools, {this, &BattleWindow::ShowEditorNode});
        if (const Ref<Transform> top = transform()->Find("Top")) {
            if (const Ref<Button> toggle = top->GetComponent<Button>()) {
                UIExtension::OnClickSet(toggle, [this] { m_editorNode->SetActive(!m_editorNode->activeSelf()); });
            }
        }
    }
    m_editorNode->SetActive(debug);
    // Set outside the debug branch, so the button can bring the windows back to full opacity at
    // any level.
    UIExtension::OnClickSet(m_BtnShowUI, [this] {
        if (const Ref<CanvasGroup> group = windowsManager()->GetComponent<CanvasGroup>()) {
            group->SetAlpha(1);
        }
    });
}

void BattleWindow::OnClickGM()
{
    windowsManager()->Open(WindowIDsStatic::BattleGmWindow());
}

// Runs without asking whether InitEditorNode subscribed, which it does only at a debug level of 1
// or more.
void BattleWindow::ForgetTheTools()
{
    if (const Ref<WindowsManager> manager = windowsManager()) {
        const Ref<WindowID> tools = WindowIDsStatic::BattleGmWindow();
        manager->UnsubscribeToWindowEvent(WindowEvent::OnWillOpen, tools, {this, &BattleWindow::HideEditorNode});
        manager->UnsubscribeToWindowEvent(WindowEvent::OnClosed, tools, {this, &BattleWindow::ShowEditorNode});
    }
}

void BattleWindow::ShowDebugInfo()
{
    const Ref<BattleScene> scene = battleScene();
    if (scene && player() != nullptr && m_monsterCount) {
        m_monsterCount->SetText(std::to_string(scene->monsterCount()));
    }
}

} // namespace TansyGame
