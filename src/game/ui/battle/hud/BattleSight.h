#pragma once

#include "engine/animation/Tween.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"

namespace Engine {
class Image;
class Material;
} // namespace Engine

namespace TansyGame {

class UIWindow;

/// The battle window's narrowed sight: a veil over the whole screen with a clear circle about the hero, whose radius
/// eases to each size that the battle asks for and back to the whole view. The veil's material is named "ViewMask"
/// and reads the radius from "_ViewRadius", 1 for the whole view; without either the sight never narrows.
class BattleSight final : public Widget {
    ENGINE_TYPE(BattleSight, Widget);

public:
    /// Seconds that the radius takes to a new size.
    static constexpr float kViewSeconds = 0.5F;

    /// Hears the battle's changes of sight while `window` is open.
    void Listen(UIWindow& window);
    /// Narrows the sight to `size`, or, when `back`, to the size before the last narrowing; or widens it to the whole
    /// view and takes the veil away.
    void OnViewChanged(float size, bool back, bool show);
    void Dispose();

private:
    Ref<Material> viewMat();
    void ShowViewMask(float size, bool back);
    void HideViewMask();

    Ref<Image> m_ViewMaskNode;
    Ref<Material> m_ViewMaskMat;
    float m_lastViewSize = 1;
    Tween m_viewTween;
};

} // namespace TansyGame
