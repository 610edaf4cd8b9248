#pragma once

#include "engine/ui/Widget.h"
#include "game/Game.h"

namespace TansyGame {

class UIWindow;

/// The battle window's bar of battle items, each fired by a rewarded video unless the player skips adverts: a slot for
/// each item with uses left, with its count and the seconds of its cool-down, which goes once none is left.
class BattleItemBar final : public Widget {
    ENGINE_TYPE(BattleItemBar, Widget);

public:
    /// As the window opens: the slot's pattern hidden.
    void Reset();
    /// A slot for each of the battle's items with uses left, from the slots there already; each follows its item
    /// while `window` is open.
    void ShowBattleItems(UIWindow& window);

private:
    Ref<Transform> m_battleItemRoot;
    Ref<SceneObject> m_battleItemNode;
};

} // namespace TansyGame
