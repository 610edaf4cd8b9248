#pragma once

#include "engine/core/Event.h"
#include "game/ui/framework/UIWindow.h"

namespace Engine {
class Sequencer;
}

namespace TansyGame {

class ArenaRankComponent;

/// The arena's hub: the season, the ranking with its podium, the player's own place, and the ways to the fight, the
/// defence, the rewards, the history and the fund. For the first minutes of a server day the ranking is being
/// settled: the fight button then counts down to the end of the settlement. Opened from its lobby button.
class ArenaMainWindow final : public UIWindow {
    ENGINE_TYPE(ArenaMainWindow, UIWindow);

public:
    static constexpr std::string_view ARENA_RNAK_BG_1 = "arena_1";
    static constexpr std::string_view ARENA_RNAK_BG_20 = "arena_20";

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnAfterClose() override;
    void OnDispose() override;

private:
    void Show();
    void ShowRankRow(int32_t index, Ref<Transform> row);
    void ShowOwnRank();
    void ClearPodium();
    void StartSettlementCountDown();
    void ShowSettling(int32_t secondsLeft);
    void EndSettling();
    void Leave();

    Ref<Button> m_fight_Btn;
    Ref<Button> m_setting_Btn;
    Ref<Button> m_reward_Btn;
    Ref<Button> m_records_Btn;
    Ref<Button> m_fund_Btn;
    Ref<LoopList> m_rankList;
    Ref<ArenaRankComponent> m_rank1;
    Ref<ArenaRankComponent> m_rank2;
    Ref<ArenaRankComponent> m_rank3;
    Ref<UIText> m_owne_rank_num;
    Ref<UIText> m_time;
    Ref<UIText> m_fight_btn_name;
    /// Plays while the settlement lasts.
    Ref<Engine::Sequencer> m_fight_effect;
    Ref<SceneObject> m_empty;
};

} // namespace TansyGame
