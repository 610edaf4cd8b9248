#pragma once

#include "engine/animation/Tween.h"
#include "engine/core/Event.h"
#include "game/ui/framework/UIWindow.h"

#include <optional>

namespace TansyGame {

/// The hero's battle level and the bar of experience towards the next, which fills at every gain. It follows the
/// gains from its creation to its disposal, open or not.
class BattleExpWindow final : public UIWindow {
    ENGINE_TYPE(BattleExpWindow, UIWindow);

public:
    static constexpr float kFillSeconds = 0.1F;

    void AddExp();
    /// Shows a gain to `target` of the bar at `level`; `AddExp` reads both from the hero.
    void ShowExp(int32_t level, float target);

protected:
    void OnAwake() override;
    void OnDispose() override;

private:
    void BuildGlowsAhead();

    Ref<Image> m_ExpProgress;
    Ref<UIText> m_Level;
    Ref<SceneObject> m_ReceiveExpAnim;
    Ref<SceneObject> m_MaxAnim;
    Tween m_Tween;
    float m_LastTargetValue = 0;
    /// Where the bar's fill began, read as its tween first moves.
    std::optional<float> m_FillFrom;
};

} // namespace TansyGame
