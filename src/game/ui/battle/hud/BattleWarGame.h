#pragma once

#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "kit/base/values/ID.h"

namespace Engine {
class Button;
}

namespace TansyGame {

class BattleCounters;
class UIText;
class UIWindow;
class WindowsManager;

/// The battle window's part in a war game: each wave is announced as it begins and counted, a cleared one offers a
/// choice of effects, or reports itself without one, and a button lists the effects gained.
class BattleWarGame final : public Widget {
    ENGINE_TYPE(BattleWarGame, Widget);

public:
    /// Hears the waves while `window` is open; the counters show them.
    void Listen(UIWindow& window, BattleCounters& counters);
    /// As the window opens, after `Listen`: in a war game, the counters of the waves from the next one, and the
    /// button of the effects.
    void InitWarGameInfo();
    /// Cancels the hide of the wave's notice.
    void CancelHides();

    void OnGameWarTimeLineBegin(int32_t id);
    void OnGameWarTimeLineFinished(int32_t id);

private:
    void OpenWarEffects();

    Ref<SceneObject> m_timeline_start_node;
    Ref<UIText> m_timeline_start_txt;
    Ref<Button> m_btnEffects;
    Ref<BattleCounters> m_counters;
    Ref<WindowsManager> m_windows;
    ID64 m_showTimelineStart;
};

} // namespace TansyGame
