#pragma once

#include "game/ui/framework/UIWindow.h"

namespace TansyGame {

/// Covers a change of level, with a percentage and a bar.
class LoadingWindow final : public UIWindow {
    ENGINE_TYPE(LoadingWindow, UIWindow);

public:
    /// From 0 to 1. With `autoClose`, the window closes at 100%.
    void SetProgress(float progress, bool autoClose);

protected:
    void OnAwake() override;
    void OnDisabled() override;

private:
    Ref<UIText> m_TxtProgressValue;
    Ref<Image> m_ImgProgressValue;
    int32_t m_ProgressValue = -1;
};

} // namespace TansyGame
