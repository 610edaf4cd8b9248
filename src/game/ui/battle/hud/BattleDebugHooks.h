#pragma once

#include "engine/ui/Widget.h"
#include "game/Game.h"

namespace Engine {
class Button;
}

namespace TansyGame {

class UIText;
class WindowsManager;

/// The battle window's hooks for an account with a debug level: a column that opens the battle tools and clears the
/// hero's cool-downs, and the count of the monsters alive. Beside them, for every account, the button that gives back
/// an interface that was hidden.
class BattleDebugHooks final : public Widget {
    ENGINE_TYPE(BattleDebugHooks, Widget);

public:
    /// As the window opens, with the window's manager.
    void InitEditorNode(const Ref<WindowsManager>& windows);
    void OnClickGM();
    /// The battle tools stand over the debug column, which goes while they are open rather than peek out below them.
    void HideEditorNode() { m_editorNode->SetActive(false); }
    void ShowEditorNode() { m_editorNode->SetActive(true); }
    /// Stops following the battle tools, as the window closes.
    void ForgetTheTools();
    /// Once a frame while the account has a debug level.
    void ShowDebugInfo();
    /// An arena counts no monsters.
    void HideMonsterCount();

private:
    Ref<SceneObject> m_monster_left_node;
    Ref<SceneObject> m_editorNode;
    Ref<Button> m_clear_skill_cd_btn;
    Ref<Button> m_gmNode;
    Ref<Button> m_BtnShowUI;
    Ref<UIText> m_monsterCount;
    Ref<WindowsManager> m_windows;
};

} // namespace TansyGame
