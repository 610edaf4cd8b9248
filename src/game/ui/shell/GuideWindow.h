#pragma once

#include "engine/core/Event.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"

#include <string_view>

namespace DBConfig {
class Guide;
}

namespace Engine {
class Sequencer;
}

namespace TansyGame {

class UIPenetrationEventHandler;

/// One window step of a tutorial: over the window that the step names, a finger and a highlight on one of its buttons,
/// the target, until the player presses it. The press finishes the step and then passes on to the target, so that the
/// real button does its work. A step that does not force the player ends on any tap, which reaches the window below
/// too. After the step's time-out a skip button shows. The step is always the guide system's current one.
class GuideWindow final : public UIWindow {
    ENGINE_TYPE(GuideWindow, UIWindow);

public:
    /// The error of a step whose button is not under its window, with the step's id and the button's path.
    static constexpr std::string_view kNoButtonLine = "引导按钮对象没找到cfgid = {0},btn path:{1}";

    /// Shows the current step; closes when there is none, or when its target cannot be found.
    void RefreshGuide();

protected:
    void OnEnabled() override;
    void OnFrame() override;
    void OnBeforeOpen() override;
    void OnBeforeClose() override;
    void OnAfterClose() override;
    void OnDispose() override;

private:
    using Step = Row<DBConfig::Guide>;

    void OnRefreshSignal();
    /// Finishes the step at once, logs why, and closes.
    void Fail(const Step& step, std::string_view error);
    /// The target's button, or null with the failure handled.
    Ref<Transform> FindTarget(const Step& step, Ref<Transform> root);
    void OnClickGuide();
    void OnClickMask();
    void OnClickPenetration();
    void OnClickSkip();

    Ref<Sequencer> m_AnimaIn;
    Ref<Button> m_Mask;
    Ref<UIPenetrationEventHandler> m_MaskPenetration;
    Ref<Transform> m_FingerPoint;
    Ref<Button> m_BtnGuide;
    Ref<Button> m_BtnSkip;
    Ref<Transform> m_Hole;
    /// Milliseconds.
    float m_TimeOut = 0;
    float m_RunTime = 0;
    Ref<Transform> m_TargetBtn;
    /// The step that the player completed; finished as the window closes.
    Step m_Cfg;
};

} // namespace TansyGame
