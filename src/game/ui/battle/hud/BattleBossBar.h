#pragma once

#include "engine/ui/Widget.h"
#include "game/Game.h"

#include <string>

namespace Engine {
class Image;
}

namespace TansyGame {

class UIText;

/// The battle window's bar of a boss's health, shown while a boss lives. A boss rush colours it anew at each box that
/// the damage reaches, with the next colour under it.
class BattleBossBar final : public Widget {
    ENGINE_TYPE(BattleBossBar, Widget);

public:
    /// How many colours the bar takes in turn, from 1.
    static constexpr int32_t kColours = 5;

    /// The sprite of the bar in one of its colours, from 1.
    static std::string BossBar(int32_t index);
    /// The colour after `index`, from the last back to the first.
    static int32_t NextColour(int32_t index);

    /// As the window opens: hidden, in the first colour, with nothing under it.
    void Reset();
    /// Nothing where the layout has no bar.
    void SetShown(bool shown);
    bool isShown() const;
    /// Shows the colour under the bar, as a boss rush does.
    void ShowBack();
    /// The bar in the colour after the one it has, with the next one under it.
    void TakeNextColour();
    void UpdateBossHp(float hp, float maxHp);

    int32_t bossHpBgIndex() const { return m_bossHpBgIndex; }

private:
    Ref<SceneObject> m_bossNode;
    Ref<Image> m_bossHp;
    Ref<Image> m_bossHpBack;
    Ref<UIText> m_bossHpValue;
    int32_t m_bossHpBgIndex = 1;
};

} // namespace TansyGame
