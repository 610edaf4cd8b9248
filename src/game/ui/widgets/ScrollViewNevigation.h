#pragma once

#include "engine/animation/Tween.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"

namespace Engine {
class ScrollView;
}

namespace TansyGame {

/// Beside a ScrollView, glides a cell to the middle of the view, as far as the content allows.
class ScrollViewNevigation final : public Widget {
    ENGINE_TYPE(ScrollViewNevigation, Widget);

public:
    /// A cell is a child of the content. In place of a hidden one it takes the first that is shown.
    void ScrollToCell(int32_t index, float time);
    void Nevigate(Ref<RectTransform> item, float time);

private:
    Ref<ScrollView> scrollRect() const;

    Tween m_glide;
};

} // namespace TansyGame
