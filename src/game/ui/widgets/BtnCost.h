#pragma once

#include "engine/ui/Widget.h"
#include "game/Game.h"

namespace Engine {
class Image;
}

namespace TansyGame {

class UIText;

/// What an action costs, on its button: the icon of the item paid, perhaps its frame of quality, the amount and a
/// caption. The button fits itself to the amount at once.
class BtnCost final : public Widget {
    ENGINE_TYPE(BtnCost, Widget);

public:
    /// `costType` is the item paid, 0 for nothing; the amount is coloured by whether the player has enough. `desId`
    /// above 0 is the caption's text.
    void SetCostInfo(int32_t costType, int32_t costValue, int32_t desId);
    /// Shows what is held of the item against what is needed.
    void SetCostInfoAndMax(int32_t id, int32_t num, int32_t desId);

private:
    void SetCaption(int32_t desId);

    Ref<Image> m_CostIcon;
    Ref<Image> m_Quality;
    Ref<UIText> m_CostCount;
    Ref<UIText> m_Des;
};

} // namespace TansyGame
