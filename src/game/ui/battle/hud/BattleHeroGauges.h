#pragma once

#include "engine/ui/Widget.h"
#include "game/Game.h"

namespace Engine {
class Image;
class RectTransform;
} // namespace Engine

namespace TansyGame {

class UIWindow;
class WindowsManager;
struct HurtShown;

/// The hero's gauges in the battle window, which follow it on the screen: its health and the shots left of its main
/// skill. The hero's hits are felt too, as the phone's vibration.
class BattleHeroGauges final : public Widget {
    ENGINE_TYPE(BattleHeroGauges, Widget);

public:
    /// Hears the hero's shots and hits while `window` is open.
    void Listen(UIWindow& window);
    /// As the window opens.
    void Reset();
    /// Once a frame: the gauges over the place on the screen of `world`, the hero's place, as `windows` shows it.
    void UpdatePlayerUI(const WindowsManager& windows, Vector3 world);
    void UpdatePlayerHp(float hp, float maxHp);
    void ShowMissileCount(int32_t skillId, int32_t total, int32_t current);
    /// The player feels the hero's hits.
    void OnUnitHurted(HurtShown hurt);

private:
    Ref<RectTransform> m_playerRoot;
    Ref<Image> m_playerHpImg;
    Ref<Image> m_bulletNum;
    Ref<SceneObject> m_skillCoolRoot;
};

} // namespace TansyGame
