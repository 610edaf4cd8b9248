/*
 * Wires the battle's debug controls for a debug level of 1 or more, and the button that restores
 * the interface for every level. InitEditorNode keeps the window manager and subscribes to the
 * battle tools window, so that the debug column hides as the tools open and returns as they close.
 * ForgetTheTools takes back those two subscriptions through the same manager. ShowDebugInfo writes
 * the monster count each time it is called.
 */
#include "game/ui/battle/hud/BattleDebugHooks.h"

#include "engine/ui/canvas/CanvasModifiers.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/lobby/NetGM.h"
#include "game/ui/UI.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillAdapter.h"

#include <string>

namespace TansyGame {

namespace {

const PlayerUnit* DebuggedHero()
{
    const Ref<BattleScene> scene = BattleScene::TryGet();
    return scene ? scene->player() : nullptr;
}

} // namespace

ENGINE_REGISTER(BattleDebugHooks)
{
    ENGINE_FIELDS(m_monster_left_node, m_editorNode, m_clear_skill_cd_btn, m_gmNode, m_BtnShowUI, m_monsterCount);
}

void BattleDebugHooks::HideMonsterCount()
{
    m_monster_left_node->SetActive(false);
}

void BattleDebugHooks::InitEditorNode(const Ref<WindowsManager>& windows)
{
    // Kept before anything is wired: the handlers below and ForgetTheTools reach the manager
    // through this member.
    m_windows = windows;
    const bool debug = NetGM::sharedInstance().GmLevel() >= 1;
    if (debug) {
        m_monster_left_node->SetActive(true);
        m_clear_skill_cd_btn->sceneObject()->SetActive(true);
        UIExtension::OnClickSet(m_clear_skill_cd_btn, [] {
            // The hero is looked up at the tap, not as the window opens, so a tap without a battle
            // or hero does nothing.
            if (const PlayerUnit* hero = DebuggedHero()) {
                for (const Shared<SkillAdapter>& skill : hero->GetAllActiveSkills()) {
                    skill->RestCd();
                }
            }
        });
        UIExtension::OnClickSet(m_gmNode, {this, &BattleDebugHooks::OnClickGM});
        const Ref<WindowID> tools = WindowIDsStatic::BattleGmWindow();
        m_windows->SubscribeToWindowEvent(WindowEvent::OnWillOpen, tools, {this, &BattleDebugHooks::HideEditorNode});
        m_windows->SubscribeToWindowEvent(WindowEvent::OnClosed, tools, {this, &BattleDebugHooks::ShowEditorNode});
        if (const Ref<Transform> top = transform()->Find("Top")) {
            if (const Ref<Button> toggle = top->GetComponent<Button>()) {
                // Flips the column's own state, whatever the state of the nodes above it.
                UIExtension::OnClickSet(toggle, [this] { m_editorNode->SetActive(!m_editorNode->activeSelf()); });
            }
        }
    }
    // Set for both outcomes, so that a column left on in the layout goes for an account without a
    // debug level.
    m_editorNode->SetActive(debug);
    UIExtension::OnClickSet(m_BtnShowUI, [this] {
        // The group sits on the window manager's own object, so the alpha applies to the whole
        // interface under it.
        if (const Ref<CanvasGroup> group = m_windows->GetComponent<CanvasGroup>()) {
            group->SetAlpha(1);
        }
    });
}

void BattleDebugHooks::OnClickGM()
{
    m_windows->Open(WindowIDsStatic::BattleGmWindow());
}

void BattleDebugHooks::ForgetTheTools()
{
    // Still unset if InitEditorNode never ran, and then there is nothing to take back.
    if (const Ref<WindowsManager> manager = m_windows) {
        const Ref<WindowID> tools = WindowIDsStatic::BattleGmWindow();
        // Event, window and method have to match those given in InitEditorNode.
        manager->UnsubscribeToWindowEvent(WindowEvent::OnWillOpen, tools, {this, &BattleDebugHooks::HideEditorNode});
        manager->UnsubscribeToWindowEvent(WindowEvent::OnClosed, tools, {this, &BattleDebugHooks::ShowEditorNode});
    }
}

void BattleDebugHooks::ShowDebugInfo()
{
    const Ref<BattleScene> scene = BattleScene::TryGet();
    // Without a battle or a hero the label keeps its last number.
    if (scene && DebuggedHero() != nullptr && m_monsterCount) {
        m_monsterCount->SetText(std::to_string(scene->monsterCount()));
    }
}

} // namespace TansyGame
