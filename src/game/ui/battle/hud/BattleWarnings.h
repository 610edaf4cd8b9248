#pragma once

#include "engine/core/Routine.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"

#include <span>

namespace TansyGame {

class UIText;
class UIWindow;

/// The battle window's warning before a wave: a banner with the warning's text that stays one second less than its
/// count-down, with the alarm's sound each second.
class BattleWarnings final : public Widget {
    ENGINE_TYPE(BattleWarnings, Widget);

public:
    /// Hears the battle's warnings while `window` is open.
    void Listen(UIWindow& window);
    /// The warning whose text id is `typeId`, for `countDown` seconds; nothing for an id below 1. A warning ends the
    /// count-down of the one before it.
    void ShowWarning(int32_t typeId, int32_t countDown);
    /// Shows the warning, hidden again before anything is drawn, with each of the texts (their ids) in turn: its label
    /// and the canvas take the room of each now, where the first warning of a fight shaped it in its frame.
    void ShowWarningsAhead(std::span<const int32_t> texts);
    /// The time line's warnings, ahead.
    void ShowTimeLineWarningsAhead();
    void Dispose();

private:
    Routine WarningRoutine(int32_t countDown);

    Ref<SceneObject> m_warning_1;
    Ref<UIText> m_warning_text;
    RoutineHandle m_warning;
};

} // namespace TansyGame
