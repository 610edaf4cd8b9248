#pragma once

#include "game/ui/framework/UIWindow.h"

namespace TansyGame {

/// A clear layer over everything, which answers each touch with a small effect.
class GlobalEffectWindow final : public UIWindow {
    ENGINE_TYPE(GlobalEffectWindow, UIWindow);

protected:
    void OnFrame() override;

private:
    /// Plays its Sequencer once, and is then destroyed.
    Ref<RectTransform> m_ClickEffect;
};

} // namespace TansyGame
