/*
 * Places a bubble at a world point and pushes its background sideways until it fits the canvas,
 * and nudges unrelated nodes back onto the screen. The bubble path measures in canvas units from
 * the middle, while the static helper measures in screen pixels and converts back to the parent's
 * units.
 */
#include "game/ui/widgets/PopSafeBorderController.h"

#include "engine/core/types/Fields.h"
#include "engine/render/Screen.h"
#include "game/tools/CommonUtils.h"
#include "game/ui/framework/CommonUtilsWindows.h"
#include "game/ui/framework/WindowsManager.h"

namespace TansyGame {

namespace {

constexpr Vector3 kOutOfSight{-10000, 0, 0};

} // namespace

ENGINE_REGISTER(PopSafeBorderController)
{
    ENGINE_FIELDS(m_PopBg);
}

void PopSafeBorderController::SetPopPosition(float x, float y)
{
    transform()->SetPosition({x, y, 0});
    // Read after the move above, because the anchored position follows from the world position
    // just set.
    const float anchor = rectTransform()->anchoredPosition().x;
    const float edge = CommonUtils::GetWindowManager()->canvasRect()->size().x / 2;
    const float left = m_PopBg->pivot().x * m_PopBg->size().x;
    const float right = m_PopBg->size().x - left;
    // Only the edge on the point's own side is tested. With a canvas 1000 wide, a point at 400 and
    // a centred bubble 300 wide, the shift is 500 - 400 - 150 = -50; a bubble that fits gets 0,
    // which also clears an earlier shift.
    const float shift = anchor > 0 ? std::min(edge - anchor - right, 0.0F) : std::max(left - edge - anchor, 0.0F);
    m_PopBg->SetLocalPosition({shift, m_PopBg->localPosition().y, 0});
}

void PopSafeBorderController::KeepOnScreen(RectTransform& node)
{
    const auto* parent = node.parent() ? node.parent()->As<RectTransform>() : nullptr;
    if (!parent) {
        return;
    }
    const Rect onScreen = node.screenRect();
    const Vector2 low = onScreen.min();
    const Vector2 high = onScreen.max();
    const Vector2 screen = Screen::size();
    // Pixels to go, each way; a node larger than the screen keeps its left or lower edge in sight.
    const auto into = [](float from, float to, float side) {
        // On a screen 1000 wide, a span from 900 to 1100 moves by -100. A span from 100 to 1300
        // moves by -100 too, not -300, since -from stops the low edge at 0.
        return from < 0 ? -from : to > side ? std::max(side - to, -from) : 0.0F;
    };
    const Vector2 pixels(into(low.x, high.x, screen.x), into(low.y, high.y, screen.y));
    if (pixels == Vector2()) {
        return;
    }
    // The parent's units to the screen's pixels, along each axis.
    const Vector2 origin = parent->LocalToScreen({0, 0});
    const Vector2 perUnit(parent->LocalToScreen({1, 0}).x - origin.x, parent->LocalToScreen({0, 1}).y - origin.y);
    // A parent scaled to zero on an axis has no units to convert to, and the division below would
    // fail.
    if (perUnit.x == 0 || perUnit.y == 0) {
        return;
    }
    const Vector3 at = node.localPosition();
    node.SetLocalPosition({at.x + pixels.x / perUnit.x, at.y + pixels.y / perUnit.y, at.z});
}

void PopSafeBorderController::MoveOutOfSight()
{
    transform()->SetPosition(kOutOfSight);
}

} // namespace TansyGame
