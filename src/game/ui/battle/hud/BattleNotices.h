#pragma once

#include "engine/core/DelegateTarget.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "kit/base/values/ID.h"

namespace TansyGame {

class UIText;
class UIWindow;

/// Hides `node` after `seconds` of real time, late in a frame, unless `owner` is gone by then; the hide that `pending`
/// names is cancelled first, so that one of a kind at most waits. When `clearsId`, the hide sets `pending` back to
/// none as it runs.
void HideLater(DelegateTarget owner, ID64& pending, Ref<SceneObject> node, float seconds, bool clearsId);

/// The battle window's notices under the top bar: a map event's start, its end and the count-down of its failing; the
/// help that a battle item's skill shows; and a boss's death.
class BattleNotices final : public Widget {
    ENGINE_TYPE(BattleNotices, Widget);

public:
    /// Seconds that a notice stays up.
    static constexpr float kNoticeSeconds = 3;

    /// Hears the map events and the battle items' skills while `window` is open.
    void Listen(UIWindow& window);
    /// As the window opens: no help and no count-down.
    void Reset();
    /// The notices that first show minutes into a fight, shown and hidden again before anything is drawn.
    void ShowNoticesAhead();
    /// Cancels the hides still to come.
    void CancelHides();

    void OnMapEventActived(int32_t unitId, int32_t eventId);
    void OnMapEventFinished(int32_t unitId, int32_t eventId, bool success);
    void OnMapEventFailedCountDown(int32_t eventId, int32_t seconds);
    void OnAdItemSkillUse();
    void ShowBossDead();

    /// Shows a notice that first shows minutes into a fight, hidden again before anything is drawn, so that its label
    /// and the canvas take its room now. Nothing for a notice that is missing or showing.
    static void ShowNoticeAhead(const Ref<SceneObject>& notice);

private:
    Ref<SceneObject> m_warning_eventNode;
    Ref<SceneObject> m_warning_event_active_Node;
    Ref<SceneObject> m_warning_event_finished_Node;
    Ref<UIText> m_event_name;
    Ref<UIText> m_event_desc;
    Ref<UIText> m_event_finished_text;
    Ref<SceneObject> m_event_success_node;
    Ref<SceneObject> m_event_failed_node;
    Ref<UIText> m_event_failed_text;
    Ref<SceneObject> m_event_time_node;
    Ref<UIText> m_event_time_text;
    Ref<SceneObject> m_helpNodeGo;
    Ref<SceneObject> m_bossDeadTipsNodeGo;

    ID64 m_showHelpNode;
    ID64 m_showBossDeadWarning;
    ID64 m_eventStart;
    ID64 m_eventEnd;
};

} // namespace TansyGame
