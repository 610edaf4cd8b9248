#pragma once

#include "engine/render/drawing/RenderLoop.h"
#include "game/ui/framework/UIWindow.h"

namespace TansyGame {

/// Covers a change of level, with a percentage and a bar. While it is up the window gets sparse pictures.
class LoadingWindow final : public UIWindow {
    ENGINE_TYPE(LoadingWindow, UIWindow);

public:
    /// From 0 to 1. With `autoClose`, the window closes at 100%.
    void SetProgress(float progress, bool autoClose);

protected:
    void OnAwake() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Ref<UIText> m_TxtProgressValue;
    Ref<Image> m_ImgProgressValue;
    int32_t m_ProgressValue = -1;
    SparsePictures m_sparsePictures;
};

} // namespace TansyGame
