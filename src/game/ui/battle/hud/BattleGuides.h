#pragma once

#include "engine/ui/Widget.h"
#include "game/Game.h"

#include <string>

namespace Engine {
class Button;
}

namespace TansyGame {

class UIWindow;

/// The first battle's guides in the battle window, on the guided map alone, each once for an account: to the stick,
/// over a battle held until its button is tapped, and then to the experience, until the first level-up.
class BattleGuides final : public Widget {
    ENGINE_TYPE(BattleGuides, Widget);

public:
    /// The map of the guided first battle, the only one where the control and experience guides show.
    static constexpr int32_t kGuidedMap = 1000;

    static std::string GetControllGuidKey();
    static std::string GetExpGuidKey();

    /// As the window wakes: the guide's button, and the guide that shows.
    void Awake();
    /// Hears the first level-up while `window` is open, until it is heard.
    void Listen(UIWindow& window);
    void ShowGuid();
    void OnClickGuidBtn();
    void OnLevelUp();
    /// The first level's guide writes its key in the middle of play: its text is made as the window starts to listen,
    /// and the key's entry made ready where it is not stored yet.
    void PrepareExpGuide();

private:
    Ref<SceneObject> m_expGuid;
    Ref<SceneObject> m_controllGuid;
    Ref<Button> m_controllGuidBtn;
    bool m_levelUpHeard = false;
    std::string m_expGuideKey;
};

} // namespace TansyGame
