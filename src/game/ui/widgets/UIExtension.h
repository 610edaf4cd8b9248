#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "game/Game.h"

#include <string_view>

namespace Engine {
class Button;
class Component;
class SceneObject;
class Toggle;
class Transform;
} // namespace Engine

namespace GOUtility {
class GOA_PlaySFX;
}

/// Gives a control its one handler, in place of any it had, and the click sound.
///
///     UIExtension::OnClickSet(m_BtnClose, {this, &ChestWindow::Close});
///     UIExtension::OnClickSet(m_BtnClaim, [this, id] { Claim(id); });
namespace TansyGame::UIExtension {

void OnClickSet(Ref<Button> btn, Delegate<> onClick);
/// The control's own click sound, added when missing: it plays when told, and "click_select" unless it names another.
Ref<GOUtility::GOA_PlaySFX> ClickSound(const Component& control);
/// The toggle's children "LabelOn" and "LabelOff" follow its state, and the first shows `des` if that is given.
void OnValueChangeSet(Ref<Toggle> toggle, Delegate<bool> onClick, std::string_view des = {});

/// Shows or hides a node that the prefab may leave out: an unset or destroyed one is passed over.
void Show(const Ref<SceneObject>& node, bool shown);
void Show(const Ref<Component>& control, bool shown);
/// The same for the node at `path` below `parent`.
void ShowChild(const Ref<Transform>& parent, std::string_view path, bool shown);
/// The same for the node that holds `control`; one at the top of its scene is passed over too.
void ShowParent(const Ref<Component>& control, bool shown);

} // namespace TansyGame::UIExtension
