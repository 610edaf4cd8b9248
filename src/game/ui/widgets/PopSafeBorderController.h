#pragma once

#include "engine/ui/Widget.h"
#include "game/Game.h"

namespace TansyGame {

/// The point that a bubble hangs from. It shifts the bubble sideways to keep it on the screen. Its node must be
/// anchored to the middle of the canvas.
class PopSafeBorderController final : public Widget {
    ENGINE_TYPE(PopSafeBorderController, Widget);

public:
    /// In the world.
    void SetPopPosition(float x, float y);
    /// So that nothing shows at a stale place.
    void MoveOutOfSight();

    /// Moves a node that stands beside what was touched sideways and up or down as little as keeps the whole of it on
    /// the screen: a card beside a talent at the screen's edge, a member's choices beside their row.
    static void KeepOnScreen(RectTransform& node);

private:
    Ref<RectTransform> m_PopBg;
};

} // namespace TansyGame
