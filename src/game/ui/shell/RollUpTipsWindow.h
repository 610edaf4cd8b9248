#pragma once

#include "game/ui/framework/UIWindow.h"

#include <string_view>
#include <vector>

namespace TansyGame {

/// The short messages that rise and fade over everything. Used through CommonUtils::ShowTips.
class RollUpTipsWindow final : public UIWindow {
    ENGINE_TYPE(RollUpTipsWindow, UIWindow);

public:
    /// What the log writes before the words of each tip that rises.
    static constexpr std::string_view kLogged = "[Tips]: ";

    void SetProperties(HandleRef<Dataset> properties) override;

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnFrame() override;

private:
    void AddTips(std::string_view word);
    Ref<RectTransform> TakeItem();
    void PlayScroll(Ref<RectTransform> tips);

    /// The first item, and the pattern of the others: a CanvasGroup with the text "Mid/Desc".
    Ref<RectTransform> m_Tips;

    std::vector<Ref<RectTransform>> m_TextPool;
    /// Since the last tip.
    float m_totalTime = 0;
};

} // namespace TansyGame
